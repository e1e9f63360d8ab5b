#!/usr/bin/env python3
"""The shape of the generated technical-map modules: the GML 3.2 classes by schema table, the classes that
hold no object and so have no destructor of their own, and the modules that take all of the tables or a
subset of them.

Usage: module_shape_test.py <folder of the generated modules> <schema folder>"""
import re
import sys
import unittest
from pathlib import Path

GENERATED, SCHEMA = (Path(a) for a in sys.argv[1:3])
del sys.argv[1:3]
CLASS_ROWS = ("class", "element", "decimal", "datetime", "date", "time", "duration")


def classes(module):
    """The classes of a generated module in declaration order."""
    header = (GENERATED / f"{module}.h").read_text(encoding="utf-8")
    return re.findall(r"^class (\w+) : public ", header, re.M), header


def rows(table):
    """The kinds and names of a schema table's rows."""
    return [line.split()[:2] for line in (SCHEMA / f"{table}.txt").read_text(encoding="utf-8").splitlines()
            if line.strip() and not line.startswith("#")]


class ModuleShape(unittest.TestCase):
    def test_the_tables_hold_the_classes_of_their_families(self):
        counts = {}
        for table in sorted(SCHEMA.glob("*.txt")):
            kinds = [kind for kind, _ in rows(table.stem)]
            counts[table.stem] = (sum(1 for k in kinds if k in CLASS_ROWS), kinds.count("array"), kinds.count("enum"),
                                  sum(1 for k in kinds if k in ("string", "bool", "double", "long", "variant")))
        # The territory of a request is a table of its own, and so are the message frame, the files, the
        # references and the infrastructure register's files of the services. The basic ISO table: 9
        # type classes, 19 element classes, 25 property types; the citation table: 21 type classes, 27
        # element classes, 23 property types.
        self.assertEqual({k: v[0] for k, v in counts.items()},
                         {"gml32_base": 99, "gml32_geometry": 209, "gml32_crs": 250, "gml32_time": 148,
                          "iso19139_basic": 53, "iso19139_citation": 71, "iso19139_metadata": 239,
                          "dmvs_territory": 1, "dmvs_frame": 13, "dmvs_files": 5, "dmvs_references": 1,
                          "dmvs_isdtmk": 1, "dmvs_dti_files": 4, "dmvs_subjects": 15})
        self.assertEqual(counts["iso19139_basic"][1:], (9, 6, 17))
        self.assertEqual(counts["iso19139_citation"][1:], (11, 0, 0))

    def test_the_metadata_families_have_the_totals_of_their_classes_and_members(self):
        table = SCHEMA / "iso19139_metadata.txt"
        kinds = rows("iso19139_metadata")
        names = {name for kind, name in kinds if kind in CLASS_ROWS}
        codes = {name for kind, name in kinds if kind == "element" and name.endswith(("Code", "DistributionUnits"))
                 and f"{name}_Type" not in names}
        self.assertEqual(len(codes), 21)
        self.assertEqual(sum(1 for n in names if n.endswith("_Type")), 79)
        self.assertEqual(sum(1 for n in names if n.endswith("_PropertyType")), 60)
        self.assertEqual(sum(1 for kind, n in kinds if kind == "element") - len(codes), 79)
        self.assertEqual([kind for kind, _ in kinds].count("enum"), 3 + 3)
        self.assertEqual([kind for kind, _ in kinds].count("array"), 39)
        members = [line.split()[2:] for line in table.read_text(encoding="utf-8").splitlines()
                   if line.startswith("member ")]
        optional = [m for m in members if "optional" in m]
        attributes = sum(1 for m in optional if "attribute" in m)
        arrays = sum(1 for m in optional if "unbounded" in m)
        # 103 single objects, 76 arrays, and the nilReason and uuidref of the property types.
        self.assertEqual((len(optional), len(optional) - attributes - arrays, arrays, attributes), (274, 103, 76, 95))
        _, header = classes("R18bUcet")
        self.assertEqual(sum(1 for n in names if f"    ~{n}() override;" in header), 104)

    def test_the_module_has_its_classes_and_destructors_only_where_they_hold_objects(self):
        names, header = classes("R18bUcet")
        destructors = len(re.findall(r"^    ~\w+\(\) override;", header, re.M))
        # All 1,143 classes: GML, ISO and the service's own.
        self.assertEqual(len(names), 707 + 53 + 71 + 239 + 73)
        # The ISO classes without a destructor: 15 with members that hold no object, 178 element, code-list and
        # other classes without members of their own; of the service's own the 37 of plain values or none.
        self.assertEqual(len(names) - destructors, 479 + 15 + 178 + 37)
        # Of the ISO classes with members only these hold no object.
        iso = {name for table in ("iso19139_basic", "iso19139_citation", "iso19139_metadata")
               for kind, name in rows(table) if kind == "class"}
        bodies = dict(re.findall(r"^class (\w+) : public [^{]+\{(.*?)^\};", header, re.M | re.S))
        fields = {n for n in iso if re.search(r"^    [^(]+ F\w+(\{\})?;$", bodies[n], re.M)}
        self.assertEqual({n for n in fields if f"~{n}()" not in bodies[n]}, {
            "AbstractObject_Type", "ObjectReference_PropertyType", "CharacterString_PropertyType",
            "Boolean_PropertyType", "Real_PropertyType", "Integer_PropertyType", "Record_PropertyType",
            "URL_PropertyType", "Binary_Type", "CodeListValue_Type", "LocalisedCharacterString_Type",
            "RecordType_Type", "MD_TopicCategoryCode_PropertyType", "MD_ObligationCode_PropertyType",
            "MD_PixelOrientationCode_PropertyType"})

    def test_the_large_modules_register_in_blocks_of_a_hundred_types(self):
        for module, blocks in (("R18bUcet", [100] * 13 + [46]), ("R19Vads", [100] * 13 + [22]), ("R9Dti", [100, 29]),
                               ("R32Validace", []), ("R14Gad", [])):
            with self.subTest(module=module):
                source = (GENERATED / f"{module}.cpp").read_text(encoding="utf-8")
                rows = re.findall(r"^    \{soap::TRegistrationRow::(\w+),", source, re.M)
                spans = [(int(a), int(n)) for a, n in
                         re.findall(r"std::span\(Registrations\)\.subspan\((\d+), (\d+)\)", source)]
                self.assertEqual([sum(1 for k in rows[a:a + n] if k in ("XSClass", "XSInfo")) for a, n in spans],
                                 blocks)
                # One after the other, in order, and every row in one.
                self.assertEqual([a for a, _ in spans], [sum(n for _, n in spans[:i]) for i in range(len(spans))])
                self.assertEqual(sum(n for _, n in spans), len(rows) if blocks else 0)
                calls = re.findall(r"^    RegisterTypes(\d+)\(ns\);", source, re.M)
                self.assertEqual(calls, [str(i) for i in range(1, len(blocks) + 1)])

    def test_the_service_modules_take_all_of_the_tables_or_the_subset_they_name(self):
        schema = {name for table in SCHEMA.glob("*.txt") if not table.stem.startswith("dmvs_")
                  for kind, name in rows(table.stem) if kind in CLASS_ROWS}
        subject, _ = classes("R18bUcet")
        production, _ = classes("R19Vads")
        self.assertEqual([n for n in production if n in schema], [n for n in subject if n in schema],
                         "every class, in order")
        editing, header = classes("R9Dti")
        editing = [n for n in editing if n in schema]
        self.assertEqual(editing, [n for n in production if n in set(editing)], "in the tables' order")
        self.assertEqual(set(editing), {
            "CodeType", "formula", "locationName", "anchorDefinition", "catalogSymbol", "methodFormula",
            "anchorPoint", "axisAbbrev", "LocationKeyWord", "Category", "name_", "CoordinatesType", "coordinates",
            "tupleList", "StringOrRefType", "description", "LocationString", "MappingRule", "status",
            "quantityType", "dataSource", "LocalisedCharacterString_Type", "LocalisedCharacterString",
            "CodeListValue_Type", "Country", "LanguageCode", "CI_RoleCode", "CI_DateTypeCode",
            "CI_OnLineFunctionCode", "CI_PresentationFormCode", "LocalName", "ScopedName", "AbstractGenericName",
            "Binary_Type", "Binary", "RecordType_Type", "RecordType", "DQ_EvaluationMethodTypeCode",
            "DS_InitiativeTypeCode", "DS_AssociationTypeCode", "MD_MaintenanceFrequencyCode",
            "MD_ClassificationCode", "MD_DimensionNameTypeCode", "MD_ScopeCode", "MD_ImagingConditionCode",
            "MD_RestrictionCode", "MD_CoverageContentTypeCode", "MD_DatatypeCode", "MD_DistributionUnits",
            "MD_MediumFormatCode", "MD_MediumNameCode", "MD_CellGeometryCode", "MD_TopologyLevelCode",
            "MD_GeometricObjectTypeCode", "MD_SpatialRepresentationTypeCode", "MD_CharacterSetCode",
            "MD_ProgressCode", "MD_KeywordTypeCode"})
        source = (GENERATED / "R9Dti.cpp").read_text(encoding="utf-8")
        for alias in ("hrefType", "href", "typeType", "type_", "roleType", "role", "arcroleType", "arcrole",
                      "titleAttrType", "title", "showType", "show", "actuateType", "actuate"):
            self.assertTrue(f"&{alias}Info, 3, \"{alias}\"" in source, f"the XLink type {alias} of a record")
        self.assertIn("namespace tarvo::techmap::R9Dti {", header)
        self.assertIn('{soap::TRegistrationRow::XSClass, &name_::TypeInfo, 0, "name_", "name", nullptr}', source)
        self.assertIn("if (StartupCount-- != 0)", source, "registered once per process")

if __name__ == "__main__":
    unittest.main()
