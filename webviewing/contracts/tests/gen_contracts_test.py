#!/usr/bin/env python3
"""The contract generator's table rules, run on small tables: reserved member names, external names of
enumerations and arrays, annotations, and the rows it refuses.

Usage: gen_contracts_test.py <gen-contracts.py>"""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

GENERATOR = sys.argv.pop(1) if len(sys.argv) > 1 else "scripts/gen-contracts.py"
UNPORTED = "module t\nns service /t/v1\nns types /t/types/v1\nns base /t/base\\v1\n"
HEAD = UNPORTED + "port t service\n"


def generate(table, fragments=None, head=HEAD):
    """The generator's exit code, its error text, and the header and source it wrote (named after the
    module); the fragments are tables of the same folder by name."""
    with tempfile.TemporaryDirectory() as folder:
        for name, text in (fragments or {}).items():
            Path(folder, name).write_text(text, encoding="utf-8")
        Path(folder, "t.txt").write_text(head + table, encoding="utf-8")
        run = subprocess.run([sys.executable, GENERATOR, str(Path(folder, "t.txt")), folder],
                             capture_output=True, text=True)
        module = (head + table).split("\n", 1)[0].split()[1]
        files = [Path(folder, module + s) for s in (".h", ".cpp")]
        header, source = (f.read_text(encoding="utf-8") if f.exists() else "" for f in files)
        return run.returncode, run.stderr, header, source


def row(kind, type_info, ns, name, ext="nullptr", item="nullptr"):
    """A row of the module's registration table as the source holds it."""
    return f"{{soap::TRegistrationRow::{kind}, {type_info}, {ns}, {name}, {ext}, {item}}}"


class Generator(unittest.TestCase):

    def test_only_a_restriction_declares_an_inherited_member_again(self):
        table = "class A types\nmember m string optional\nclass B types base=A{}\nmember m string\n"
        rc, err, _, _ = generate(table.format(""))
        self.assertNotEqual(rc, 0)
        self.assertIn("B declares the inherited member m again but is no restriction", err)
        rc, err, header, source = generate(table.format(" restriction"))
        self.assertEqual(rc, 0, err)
        self.assertIn("soap::TClassKind::Type, soap::TDerivation::Restriction", source)
        self.assertIn("template <class V> void Setm(V&&) = delete;", header, "the member made required")

    def test_a_module_of_types_keeps_replaced_objects_sizes_enumerations_and_frees_only_what_it_holds(self):
        with tempfile.TemporaryDirectory() as folder:
            Path(folder, "schema").mkdir()
            Path(folder, "schema", "s.txt").write_text(
                "enum E g - +\nclass Leaf g\nmember Text string text\nelement item g Leaf\n"
                "array Array_Of_item g item\narray Lists g Array_Of_item\n", encoding="utf-8")
            Path(folder, "m.txt").write_text(
                "module m folder=techmap reserved=name,file enumbytes=1 ownership=keep\nns g urn:g\n"
                "include schema/s.txt\nclass Tree g\nmember name Leaf optional\n"
                "member lists Lists optional unbounded\nmember later Later\nmember sign E optional attribute\n"
                "member File string\n"
                # A member may hold a class of a later row: the classes refer to each other both ways.
                "class Later g\nmember tree Tree optional\n",
                encoding="utf-8")
            run = subprocess.run([sys.executable, GENERATOR, str(Path(folder, "m.txt")), folder],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            header, source = (Path(folder, "m" + s).read_text(encoding="utf-8") for s in (".h", ".cpp"))
        self.assertIn("namespace tarvo::techmap::m {", header)
        self.assertIn("enum class E : uint8_t { _, _2 };", header)
        self.assertIn("[[nodiscard]] std::unique_ptr<Leaf> Setname_(std::unique_ptr<Leaf> v) {", header)
        self.assertIn("std::vector<std::vector<std::unique_ptr<item>>> Flists;", header)
        self.assertIn("void Setsign(E v) {", header)
        self.assertIn("std::string FFile_;", header, "a reserved name in any case")
        self.assertIn("~Tree() override;", header)
        self.assertNotIn("~Leaf()", header, "a class that holds no object has no destructor of its own")
        body = source[source.index("Tree::~Tree() {"):source.index("std::unique_ptr<soap::TRemotable> Tree::New()")]
        self.assertLess(body.index("Flists.clear();"), body.index("Fname_.reset();"), "lists before objects")
        self.assertIn("Flater.reset();", body)
        self.assertIn('#include "techmap/m.h"', source)
        self.assertIn("soap::EnumInfo<E>(\"E\", ELiterals)", source)
    def test_reserved_member_names_take_an_underscore_and_keep_their_xml_name(self):
        rc, err, header, source = generate(
            "class A types\nmember type string\nmember begin string optional\nmember rows string xml=Rows\n"
            "member class string\nmember function string\nmember abstract string\nmember low string\n"
            "member high string\n")
        self.assertEqual(rc, 0, err)
        for field in ("std::string Ftype_;", "std::string Fbegin_;", "bool Fbegin__Specified", "Frows_;",
                      "std::string Fclass;", "Ffunction_;", "Fabstract_;", "Flow_;", "Fhigh_;"):
            self.assertIn(field, header)
        self.assertIn(row("MemberName", "&A::TypeInfo", -1, '"type_"', '"type"'), source)
        self.assertIn(row("MemberName", "&A::TypeInfo", -1, '"rows_"', '"Rows"'), source)
        self.assertNotIn("class_", header + source, "a C++ keyword is no reserved name")

    def test_every_type_row_takes_an_external_name(self):
        rc, err, header, source = generate(
            "enum E types A B xml=EType\nstring S types xml=SType\narray L types S xml=LType\n"
            "decimal D types xml=DType\nclass C types literal\nelement X types C xml=XName\n")
        self.assertEqual(rc, 0, err)
        self.assertIn(row("XSInfo", "&SInfo", 1, '"S"', '"SType"'), source)
        self.assertIn(row("XSInfo", "&D::TypeInfo", 1, '"D"', '"DType"'), source)
        self.assertIn(row("XSClass", "&X::TypeInfo", 1, '"X"', '"XName"'), source)
        self.assertIn("enum class E : int32_t { A, B };", header)
        self.assertIn(row("XSInfo", "&EInfo", 1, '"E"', '"EType"'), source)
        self.assertIn(row("XSInfo", "&LInfo", 1, '"L"', '"LType"'), source)
        self.assertIn('const std::string ns[] = {base + "/t/v1", base + "/t/types/v1", base + "/t/base\\\\v1"};',
                      source)

    def test_an_annotation_has_its_keys_with_its_namespace_by_index(self):
        rc, err, _, source = generate(
            "string S types\narray L types S\nclass A types\nmember end L item=Row ns=base\n")
        self.assertEqual(rc, 0, err)
        self.assertIn(row("MemberName", "&A::TypeInfo", 2, '"end_"', '"end"', '"Row"'), source)

    def test_namespaces_of_their_own_stand_without_the_base(self):
        rc, err, _, source = generate("ns gml http://www.opengis.net/gml/3.2\n"
                                      "class P gml\nclass A types\nmember pos P ns=gml\n")
        self.assertEqual(rc, 0, err)
        self.assertIn(', "http://www.opengis.net/gml/3.2"};', source)
        self.assertIn(row("XSClass", "&P::TypeInfo", 3, '"P"'), source)
        self.assertIn(row("XSClass", "&A::TypeInfo", 1, '"A"'), source)
        self.assertIn(row("MemberName", "&A::TypeInfo", 3, '"pos"'), source)

    def test_a_literal_in_double_quotes_keeps_its_spaces_and_hashes(self):
        rc, err, header, source = generate('enum E types "vá se" b "c #1" set new true int # a comment\n')
        self.assertEqual(rc, 0, err)
        self.assertIn("enum class E : int32_t { v__se, b, c__1, set_, new_, true_, int_ };", header)
        self.assertIn(row("LiteralName", "&EInfo", -1, '"c__1"', '"c #1"'), source)
        self.assertIn(row("LiteralName", "&EInfo", -1, '"v__se"', '"vá se"'), source)

    def test_a_head_elements_members_hold_its_types_class_and_int_is_signed(self):
        rc, err, header, source = generate("class T types\nelement H types T head\nclass U types base=T\n"
                                           "int N types\nclass A types\nmember h H\nmember n N\n")
        self.assertEqual(rc, 0, err)
        self.assertIn("std::unique_ptr<T> Fh;", header)
        self.assertIn("int32_t Fn{};", header)
        self.assertIn('soap::ClassInfo("H", &T::TypeInfo(), soap::ClassOps<H, T>, {}, soap::TClassKind::Head)',
                      source)
        self.assertIn('soap::AliasInfo("N", soap::Int32Info())', source)

    def test_a_table_of_no_types_registers_none(self):
        rc, err, _, source = generate("")
        self.assertEqual(rc, 0, err)
        self.assertIn("soap::RegisterTypes(ns, {});", source)
        self.assertNotIn("Registrations[]", source)

    def test_a_fragment_is_read_in_place(self):
        rc, err, header, source = generate("string A types\ninclude f.txt\nstring C types\n",
                                           {"f.txt": "# shared\nclass B types\nmember b A\n"})
        self.assertEqual(rc, 0, err)
        self.assertIn("std::string Fb;", header)
        registered = [line.split(", ")[1] for line in source.splitlines() if "TRegistrationRow::XS" in line]
        self.assertEqual(registered, ["&AInfo", "&B::TypeInfo", "&CInfo"])

    def test_take_rows_choose_the_types_of_the_fragments_with_their_members(self):
        fragment = {"f.txt": "string S types\nclass A types\nmember a S\nclass B types\nmember b string\n"
                             "element e types A\n"}
        rc, err, header, source = generate("take e A S\ninclude f.txt\nclass Own types\nmember o string\n",
                                           fragment)
        self.assertEqual(rc, 0, err)
        registered = [line.split(", ")[1] for line in source.splitlines() if "TRegistrationRow::XS" in line]
        self.assertEqual(registered, ["&SInfo", "&A::TypeInfo", "&e::TypeInfo", "&Own::TypeInfo"],
                         "in the fragments' order, the module's own rows all")
        self.assertNotIn("class B", header)
        self.assertNotIn("Fb;", header, "a type left out leaves its members out")
        # A fragment type left out leaves no class for a member row of the module's own right after it, and
        # one named as a built-in type is not that type.
        duration = {"f.txt": "duration duration types\nclass P types\nmember d duration\n"}
        for table, fragments, message in (
                ("take A S\ninclude f.txt\nmember extra string\n", fragment,
                 "t.txt:8: a member row after a row that is no class"),
                ("take P\ninclude f.txt\n", duration, "f.txt:3: no type duration")):
            with self.subTest(table=table):
                rc, err, _, _ = generate(table, fragments)
                self.assertNotEqual(rc, 0)
                self.assertIn(message, err)
        rc, err, _, _ = generate("take P duration\ninclude f.txt\n", duration)
        self.assertEqual(rc, 0, err)
        # A fragment included before the take rows is taken whole, and its types are none to take.
        rc, err, _, _ = generate("include f.txt\ntake A\n", fragment)
        self.assertNotEqual(rc, 0)
        self.assertIn("take A: no type of a fragment", err)
        rc, err, header, source = generate("include g.txt\ntake A S\ninclude f.txt\n",
                                           {**fragment, "g.txt": "class G types\nclass B2 types\n"})
        self.assertEqual(rc, 0, err)
        registered = [line.split(", ")[1] for line in source.splitlines() if "TRegistrationRow::XS" in line]
        self.assertEqual(registered, ["&G::TypeInfo", "&B2::TypeInfo", "&SInfo", "&A::TypeInfo"])
        for table, message in (("take A Nope\ninclude f.txt\n", "t.txt:6: take Nope: no type of a fragment"),
                               ("take A S\ninclude f.txt\nclass\n", "t.txt:8: a class row needs 2 fields"),
                               ("take Own\ninclude f.txt\nclass Own types\n", "take Own: no type of a fragment"),
                               ("take A\ninclude f.txt\n", "no type S")):
            with self.subTest(table=table):
                rc, err, _, _ = generate(table, fragment)
                self.assertNotEqual(rc, 0)
                self.assertIn(message, err)

    def test_a_counted_guard_registers_only_from_a_count_of_zero(self):
        _, _, _, source = generate("")
        self.assertIn("bool Registered = false;", source)
        rc, err, _, source = generate("module m guard=count\nns g urn:g\nstring S g\n", head="")
        self.assertEqual(rc, 0, err)
        self.assertIn("int StartupCount = 0;", source)
        self.assertIn("    if (StartupCount-- != 0)\n        return;", source)
        self.assertIn("void ResetRegistration() {\n    ++StartupCount;\n}", source)

    def test_blocks_of_a_count_of_types_register_in_procedures_of_their_own_and_a_port_its_names(self):
        rc, err, _, source = generate(
            "module m block=2\nns g urn:g\nport P g encoding=UTF-8 xml=P-v1\nenum E g a-b\nclass A g\n"
            "member x string xml=y\nclass B g literal\nstring S g\nstring T g\n", head="")
        self.assertEqual(rc, 0, err)
        # E with its value's entry and A with its member's; B with its options and S; T.
        self.assertIn("std::span(Registrations).subspan(0, 4)", source)
        self.assertIn("std::span(Registrations).subspan(4, 3)", source)
        self.assertIn("std::span(Registrations).subspan(7, 1)", source)
        self.assertIn("    RegisterTypes1(ns);\n    RegisterTypes2(ns);\n    RegisterTypes3(ns);\n}", source)
        self.assertIn('{}, nullptr, "UTF-8", "P-v1");', source)
        for table, message in (("port t service encoding\n", "port t: unknown option encoding"),
                               ("port t service doc=x\n", "port t: unknown option doc=x"),
                               ("port t service encoding=A encoding=B\n", "port t: encoding given twice"),
                               ("port t service\nport u service\n", "t.txt:6: port u: a second port row")):
            with self.subTest(table=table):
                rc, err, _, _ = generate(table, head=UNPORTED)
                self.assertNotEqual(rc, 0)
                self.assertIn(message, err)

    def test_rows_the_table_may_not_hold_are_refused(self):
        for table, message in (
                ("enum E types A\nmember a string\n", "a member row after a row that is no class"),
                ("array L types string\nmember a string\n", "a member row after a row that is no class"),
                ("member a string\n", "a member row after a row that is no class"),
                ('class A types\nmember a string xml=a"b\n', "cannot stand in an annotation"),
                ("class A types\nmember a string item=x,y\n", "cannot stand in an annotation"),
                ("class A types literl\n", "unknown option literl"),
                ("string S types literal\n", "unknown option literal"),
                ("class A types head\n", "unknown option head"),
                ("enum E types xml=F\n", "enum E: no literal"),
                ("class A types\nop o A A A\n", "an op row names an operation, its request and its response"),
                ("string S types\nclass A types base=S\n", "A: S is no class"),
                ("string S types\nelement X types S\n", "X: S is no class"),
                ("array L types string base=X\n", "unknown option base=X"),
                ("class A types\nmember a Nope\n", "no type Nope"),
                ("array L types Nope\n", "no type Nope"),
                ("class A types\nmember a\n", "a member row needs 2 fields"),
                ("class A typs\n", "no namespace typs"),
                ("class A types\nmember a string ns=nope\n", "no namespace nope"),
                ("class A types\nop o A B\n", "no element B"),
                ("string S types\nop o S S\n", "no element S"),
                ("array L types\n", "a array row needs 3 fields"),
                ("include\n", "an include row names one fragment"),
                ("include a.txt b.txt\n", "an include row names one fragment"),
                ("include ../f.txt\n", "an include row names one fragment"),
                ("class A types\nmember a string typ=x\n", "member a: unknown option typ=x"),
                ("class A types\nmember a string type=int\n", "member a: unknown option type=int"),
                ("class A types\nmember a string name=b\n", "member a: unknown option name=b"),
                ("class A types\nmember a string unqualified ns=types\n", "unqualified goes with no namespace"),
                ("class A types\nmember a string unqualified attribute\n", "unqualified goes with no namespace"),
                ("class A types\nmember a string qualified unqualified\n", "unqualified goes with no namespace"),
                ("class A types\nop o A A\nop p A A\nactions /a\n", "1 actions for 2 operations"),
                ("class A types\nop o A A\nactions /a /b\n", "2 actions for 1 operations"),
                ("class A types\nstring a types\n", "type a is named twice"),
                ("class A types\nclass A types\n", "type A is named twice"),
                ("class B types base=A\nclass A types\n", "B: A is defined later"),
                ("element X types A\nclass A types\n", "X: A is defined later")):
            with self.subTest(table=table):
                rc, err, header, _ = generate(table)
                self.assertNotEqual(rc, 0)
                self.assertIn(message, err)
                self.assertRegex(err, r"^t\.txt:\d+: ", "told with the table's name and line")
                self.assertEqual(header, "", "nothing is written")
        for table, message in (("include f.txt\ninclude f.txt\n", "t.txt:7: f.txt is included twice"),
                               ("include g.txt\n", "t.txt:6: no fragment g.txt"),
                               ("include f.txt\n", "f.txt:1: unknown row bad")):
            with self.subTest(table=table):
                rc, err, _, _ = generate(table, {"f.txt": "bad row\n"} if "bad" in message else {"f.txt": ""})
                self.assertNotEqual(rc, 0)
                self.assertIn(message, err)


if __name__ == "__main__":
    unittest.main()
