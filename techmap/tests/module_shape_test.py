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
    """The classes of a generated module in declaration order, the placeholders left out."""
    header = (GENERATED / f"{module}.h").read_text(encoding="utf-8")
    declared = re.findall(r"^(// A class of a table still to come\.\n)?class (\w+) : public ", header, re.M)
    return [name for placeholder, name in declared if not placeholder], header


class ModuleShape(unittest.TestCase):
    def test_the_tables_hold_the_classes_of_their_families(self):
        counts = {}
        for table in SCHEMA.glob("gml32_*.txt"):
            rows = [line.split()[0] for line in table.read_text(encoding="utf-8").splitlines() if line.strip()]
            counts[table.stem] = sum(1 for kind in rows if kind in CLASS_ROWS)
        # The base table leaves the territory, a class of the service, to the module.
        self.assertEqual(counts, {"gml32_base": 99, "gml32_geometry": 209, "gml32_crs": 250, "gml32_time": 148})

    def test_the_module_has_its_classes_and_destructors_only_where_they_hold_objects(self):
        names, header = classes("R18bUcet")
        destructors = len(re.findall(r"^    ~\w+\(\) override;", header, re.M))
        self.assertEqual(len(names), 707)
        self.assertEqual(len(names) - destructors, 479)

    def test_the_service_modules_take_all_of_the_tables_or_the_subset_they_name(self):
        subject, _ = classes("R18bUcet")
        production, _ = classes("R19Vads")
        self.assertEqual(production, [n for n in subject if n != "DmvsGmlUzemi"], "every class, in order")
        editing, header = classes("R9Dti")
        self.assertEqual(editing, [
            "CodeType", "name_", "StringOrRefType", "description", "CoordinatesType", "coordinates",
            "quantityType", "catalogSymbol", "Category", "LocationKeyWord", "LocationString", "dataSource",
            "locationName", "status", "tupleList", "MappingRule", "axisAbbrev", "anchorDefinition",
            "anchorPoint", "formula", "methodFormula"], "in the tables' order")
        self.assertIn("namespace tarvo::techmap::R9Dti {", header)
        source = (GENERATED / "R9Dti.cpp").read_text(encoding="utf-8")
        self.assertIn('{soap::TRegistrationRow::XSClass, &name_::TypeInfo, 0, "name_", "name", nullptr}', source)
        self.assertIn("if (StartupCount-- != 0)", source, "registered once per process")

if __name__ == "__main__":
    unittest.main()
