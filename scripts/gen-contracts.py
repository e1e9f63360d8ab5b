#!/usr/bin/env python3
"""Writes a service module of SOAP types (a header and a source) from its table of types.

Usage: gen-contracts.py <table.txt> <output folder>

The table, a row per line ("#" starts a comment), in the order of registration:
  module <name> [folder=<folder>] [reserved=<name>,...] [enumbytes=1|4] [ownership=free|keep]
         [guard=once|count] [block=<count>]
                                        the module's name: namespace, file names (a field in double
                                        quotes may hold spaces); the folder of its files (default
                                        webviewing/contracts; C++ namespace tarvo::<its last part>::<name>),
                                        the member names taken with a trailing underscore (default the
                                        list below), the size of its enumerations, and whether an optional
                                        member's setter frees the object or list it replaces or hands it
                                        back to the caller; and its start-up guard: a flag that the
                                        shut-down step resets ("once"), or a count that the start-up step
                                        lowers, registering only when it was zero, and the shut-down step
                                        raises again ("count"); and the registration in procedures of
                                        that count of type registrations each, called in order (by
                                        default one)
  include <file>                        the rows of a shared fragment (a table of the table's folder or of a
                                        folder in it), in place
  take <type>...                        a type of the fragments that the module takes: of the fragments
                                        included after its take rows a module takes only the types they
                                        name, each with its members, in the fragments' order (of those
                                        included before them, and of its own table, all rows)
  ns <key> <path>                       a namespace by key, its path under the office base URI, or a
                                        URI of its own ("http://...", "urn:..."), as XML Schema's
  port <name> <ns key> [encoding=<encoding>] [xml=<XML name>]
                                        the port type in its service namespace, with its WSDL encoding and
                                        external name when given (a module of types alone has none)
  op <name> <request element> <response element>
  actions <action>...                   the SOAPActions of the operations in order (paths)
  pattern <path>                        one SOAPAction pattern ("%operationName%")
  enum <name> <ns key> <literal>... [xml=<XML name>]
                                        an enumeration; literals that are no identifiers are named by the rules
  string <name> <ns key> [xml=<XML name>]
                                        a string alias
  unsigned <name> <ns key> [xml=<XML name>]
                                        an unsigned alias; int, long, double, bool and variant (a value of
                                        any type as its text) rows the same
  decimal <name> <ns key> [xml=<XML name>]
                                        a class of TXSDecimal; datetime, date, time and duration rows the
                                        same of TXSDateTime, TXSDate, TXSTime and TXSDuration
  array <name> <ns key> <item> [xml=<XML name>]
                                        an array type of the item type, which may be an array itself
  class <name> <ns key> [base=<class>] [xml=<XML name>] [literal] [restriction]
  element <name> <ns key> <type class> [xml=<XML name>] [head]
                                        a global element: a class of its type, no members; a head
                                        element's members hold an object of any class of its type, as
                                        the elements that stand in for it bring them
  member <name> <type> [optional] [unbounded] [attribute] [text] [reference] [qualified] [unqualified]
         [item=<name>] [ns=<ns key>] [xml=<XML name>]
                                        a member of the class above, in schema order; a list
                                        (wrapped, or inline with unbounded) has its array type; a
                                        name the program cannot take (begin, end, type, unit, name,
                                        rows, function, abstract, low, high) is taken with a trailing
                                        underscore, its XML name kept as its external name; a member
                                        that a class derived by restriction declares again takes the
                                        inherited one's place (another class declares none again); an
                                        unqualified element is of no namespace
A member's type may be a type of any row, also a later one, as classes of two families hold each other; a
class's base and an element's type come before it.
A class that holds objects (in members, lists or lists of lists) has a destructor of its own, which frees
its lists' items first and its single objects after them, each in declaration order; other classes have
none. An optional member has its setter and its test Is<name>Specified.
A member row after any row but a class row (also after a fragment's row that the take rows leave out), a
reference to a type left out (even one named as a built-in type), an option a row does not take, a type, an operation's element
or a namespace key that the table does not hold, a type named twice (in any case), a class's base or an
element's type whose row comes later, a take row naming no type of a fragment included after it, a
second port row or a port option given twice, an actions row of another count than the op rows, a name or namespace that an annotation cannot carry (a
double quote, a bracket or a comma in it), and a fragment included twice, are errors of the table, each
told as "<table>:<line>: <what>".
"""
import re
import sys
from pathlib import Path

BUILTIN = {  # XML name: C++ field type, type information
    "string": ("std::string", "soap::StringInfo()"),
    "boolean": ("bool", "soap::BooleanInfo()"),
    "int": ("int32_t", "soap::Int32Info()"),
    "long": ("int64_t", "soap::Int64Info()"),
    "unsignedInt": ("uint32_t", "soap::UInt32Info()"),
    "double": ("double", "soap::DoubleInfo()"),
    "base64Binary": ("std::vector<uint8_t>", "soap::BytesInfo()"),
    "decimal": ("std::unique_ptr<soap::TXSDecimal>", "soap::TXSDecimal::TypeInfo()"),
    "dateTime": ("std::unique_ptr<soap::TXSDateTime>", "soap::TXSDateTime::TypeInfo()"),
    "date": ("std::unique_ptr<soap::TXSDate>", "soap::TXSDate::TypeInfo()"),
    "time": ("std::unique_ptr<soap::TXSTime>", "soap::TXSTime::TypeInfo()"),
    "duration": ("std::unique_ptr<soap::TXSDuration>", "soap::TXSDuration::TypeInfo()"),
    # A value of any type, kept as its XML text.
    "anyType": ("std::string", "soap::StringInfo()"),
}
# The rows of scalar classes: the run-time's class each derives from.
SCALARS = {"decimal": "soap::TXSDecimal", "datetime": "soap::TXSDateTime", "date": "soap::TXSDate",
           "time": "soap::TXSTime", "duration": "soap::TXSDuration"}
# The rows of aliases: the C++ field and the type information of the aliased built-in type; a variant
# keeps its XML text.
ALIASES = {"string": ("std::string", "soap::StringInfo()"), "unsigned": ("uint32_t", "soap::UInt32Info()"),
           "int": ("int32_t", "soap::Int32Info()"), "long": ("int64_t", "soap::Int64Info()"),
           "double": ("double", "soap::DoubleInfo()"), "bool": ("bool", "soap::BooleanInfo()"),
           "variant": ("std::string", "soap::StringInfo()")}
# The rows of classes.
CLASSES = ("class", "element") + tuple(SCALARS)
# The rows of types.
TYPES = ("enum", "array") + CLASSES + tuple(ALIASES)
# The names a member cannot take as they stand, as the type generator reserves them or they clash with the
# classes' own names; a C++ keyword is no such name, as every field and setter carries a prefix.
RESERVED = {"begin", "end", "type", "unit", "name", "rows", "function", "abstract", "low", "high"}
# The keyed options of the module row: the folder of the generated files (the module's C++ namespace is
# tarvo::<its last part>::<module>), the member names taken with a trailing underscore instead of RESERVED,
# an enumeration's size in bytes, whether an optional object member's setter frees the value it
# replaces ("free") or hands it back to the caller ("keep"), and the start-up guard: a flag ("once") or a
# count ("count"), and the type registrations of one registration procedure (all of them by default).
MODULE_KEYS = {"folder": "webviewing/contracts", "reserved": None, "enumbytes": "4", "ownership": "free",
               "guard": "once", "block": None}
# An enumeration literal is an identifier as it stands, so a C++ keyword cannot be one either.
CPP_KEYWORDS = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
    "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
    "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default",
    "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float",
    "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not",
    "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register",
    "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static", "static_assert",
    "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef",
    "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while",
    "xor", "xor_eq"}
RESERVED_LITERALS = {"set", "array", "record", "Contains"} | CPP_KEYWORDS
# The keyed options of a member row.
MEMBER_KEYS = ("item", "ns", "xml")
# The fields a row needs after its kind.
ARGUMENTS = {"module": 1, "include": 1, "take": 1, "ns": 2, "port": 2, "op": 3, "actions": 1, "pattern": 1, "enum": 3,
             "array": 3, "class": 2, "element": 3, "member": 2,
             **{k: 2 for k in list(SCALARS) + list(ALIASES)}}
OPTIONS = {"optional": "soap::moOptional", "unbounded": "soap::moUnbounded", "attribute": "soap::moAttribute",
           "text": "soap::moText", "reference": "soap::moReference", "qualified": "soap::moQualified",
           "unqualified": "soap::moUnqualified"}


def identifier(literal, taken):
    """The identifier of an enumeration literal; a word the type generator reserves takes a trailing
    underscore."""
    name = literal + "_" if literal in RESERVED_LITERALS else literal
    if not re.fullmatch(r"[^\W\d]\w*", name):
        name = re.sub(r"[^A-Za-z0-9_]", "_", name)
        if name[:1].isdigit():
            name = "_" + name
    base, n = name, 1
    while name in taken:
        n += 1
        name = f"{base}{n}"
    taken.add(name)
    return name


def cstr(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def fail(where, what):
    """Ends the run with the error of a row."""
    sys.exit(f"{where}: {what}")


def annotated(value, where):
    """The value as an annotation carries it between its double quotes."""
    if any(c in value for c in '"[],'):
        fail(where, f"{value!r} cannot stand in an annotation")
    return value


class Module:
    def __init__(self, rows, dropped, table):
        self.ns, self.ops, self.types, self.actions, self.pattern = {}, [], [], [], None
        # The fragments' types the module leaves out: one named as a built-in type is not that type.
        self.dropped = dropped
        self.kinds, self.name, self.port = {}, None, None
        self.options, self.reserved = dict(MODULE_KEYS), RESERVED
        for where, fields in rows:
            kind, args = fields[0], fields[1:]
            if len(args) < ARGUMENTS.get(kind, 0):
                fail(where, f"a {kind} row needs {ARGUMENTS[kind]} fields after its kind")
            if kind == "module":
                self.name = args[0]
                for a in args[1:]:
                    key, _, value = a.partition("=")
                    if key not in MODULE_KEYS or not value:
                        fail(where, f"module {args[0]}: unknown option {a}")
                    self.options[key] = value
                if self.options["reserved"]:
                    self.reserved = set(self.options["reserved"].lower().split(","))
                if (self.options["enumbytes"] not in ("1", "4") or self.options["ownership"] not in ("free", "keep")
                        or self.options["guard"] not in ("once", "count")):
                    fail(where, f"module {args[0]}: enumbytes is 1 or 4, ownership free or keep, guard once or count")
                if self.options["block"] and not re.fullmatch(r"[1-9]\d*", self.options["block"]):
                    fail(where, f"module {args[0]}: block is a count")
            elif kind == "ns":
                self.ns[args[0]] = args[1]
            elif kind == "port":
                if self.port:
                    fail(where, f"port {args[0]}: a second port row")
                self.port, self.port_ns = args[:2]
                self.port_where = where
                self.port_options = {"encoding": None, "xml": None}
                for a in args[2:]:
                    key, _, value = a.partition("=")
                    if key not in self.port_options or not value:
                        fail(where, f"port {args[0]}: unknown option {a}")
                    if self.port_options[key]:
                        fail(where, f"port {args[0]}: {key} given twice")
                    self.port_options[key] = value
            elif kind == "op":
                if len(args) != 3:
                    fail(where, "an op row names an operation, its request and its response element")
                self.ops.append((where, args))
            elif kind == "actions":
                self.actions = args
                self.actions_where = where
            elif kind == "pattern":
                self.pattern = args[0]
            elif kind == "member":
                if not self.types or self.types[-1]["kind"] != "class":
                    fail(where, "a member row after a row that is no class")
                self.types[-1]["members"].append(self.member(args, where))
            elif kind in TYPES:
                t = {"kind": kind, "name": args[0], "ns": args[1], "members": [], "base": None, "xml": None,
                     "literal": False, "restriction": False, "where": where}
                # Every type row takes xml=; a class row base= and literal too. An enumeration's other
                # fields are its literals, an array's and an element's first one their item and type.
                fixed = {"enum": 2, "array": 3, "element": 3}.get(kind, 2)
                options = [a for a in args[fixed:] if kind != "enum" or a.startswith("xml=")]
                if kind == "enum":
                    taken = set()
                    t["literals"] = [(lit, identifier(lit, taken)) for lit in args[2:] if lit not in options]
                    if not t["literals"]:
                        fail(where, f"enum {args[0]}: no literal")
                elif kind == "array":
                    t["item"] = args[2]
                elif kind == "element":
                    t["base"] = args[2]
                for a in options:
                    if a == "literal" and kind == "class":
                        t["literal"] = True
                    elif a == "restriction" and kind == "class":
                        t["restriction"] = True
                    elif a == "head" and kind == "element":
                        t["head"] = True
                    elif a.startswith("base=") and kind == "class":
                        t["base"] = a[5:]
                    elif a.startswith("xml="):
                        t["xml"] = a[4:]
                    else:
                        fail(where, f"{kind} {args[0]}: unknown option {a}")
                if any(n.lower() == t["name"].lower() for n in self.kinds):
                    fail(where, f"type {t['name']} is named twice")
                self.types.append(t)
                self.kinds[t["name"]] = t
            else:
                fail(where, f"unknown row {kind}")
        if not self.name:
            fail(table, "no module row")
        # An operation takes its action by position, so one missing would shift every later one.
        if self.actions and len(self.actions) != len(self.ops):
            fail(self.actions_where, f"{len(self.actions)} actions for {len(self.ops)} operations")
        self.check_types()

    def check_types(self):
        """Every type a row refers to is built in or a row of the table, a class's base and an element's
        type are classes of the table, and so are an operation's elements, and every namespace key is one of
        its ns rows."""
        keys = [(self.port_ns, self.port_where)] if self.port else []
        for t in self.types:
            refs = [(t.get("item"), t["where"]), (t["base"], t["where"])]
            refs += [(m["type"], m["where"]) for m in t["members"]]
            for name, where in refs:
                if name and not self.builtin(name) and name not in self.kinds:
                    fail(where, f"no type {name}")
            if t["base"] and self.kinds.get(t["base"], {}).get("kind") not in CLASSES:
                fail(t["where"], f"{t['name']}: {t['base']} is no class")
            # A class is complete only after its own row, so its derived classes and elements follow it.
            if t["base"] and self.types.index(self.kinds[t["base"]]) > self.types.index(t):
                fail(t["where"], f"{t['name']}: {t['base']} is defined later")
            keys += [(t["ns"], t["where"])] + [(m["ns"], m["where"]) for m in t["members"] if m["ns"]]
            # Only a restriction declares an inherited member again.
            inherited = self.inherited(t)
            for m in t["members"]:
                if m["name"] in inherited and not t["restriction"]:
                    fail(m["where"], f"{t['name']} declares the inherited member {m['name']} again but is no "
                                     "restriction")
        for where, (_, *elements) in self.ops:
            for name in elements:
                if self.kinds.get(name, {}).get("kind") not in ("class", "element"):
                    fail(where, f"no element {name}")
        for key, where in keys:
            if key not in self.ns:
                fail(where, f"no namespace {key}")
        self.ops = [args for _, args in self.ops]

    def member(self, args, where):
        m = {"name": args[0], "type": args[1], "options": [], "item": None, "ns": None, "xml": None,
             "where": where}
        for a in args[2:]:
            if a in OPTIONS:
                m["options"].append(a)
            elif a.split("=", 1)[0] in MEMBER_KEYS and "=" in a:
                key, value = a.split("=", 1)
                m[key] = value
            else:
                fail(where, f"member {args[0]}: unknown option {a}")
        # A member of no namespace cannot name one, nor be an attribute or a reference to a global element.
        if "unqualified" in m["options"] and (m["ns"] or {"qualified", "attribute", "reference"} & set(m["options"])):
            fail(where, f"member {args[0]}: unqualified goes with no namespace, attribute or reference")
        # Names ignore letter case: "File" is taken as "File_" as "file" would be.
        if m["name"].lower() in self.reserved:
            m["xml"] = m["xml"] or m["name"]
            m["name"] += "_"
        return m

    def uri(self, key):
        """The expression of a namespace's URI: under the office base URI at run time unless its own."""
        path = self.ns[key]
        return cstr(path) if re.match(r"[a-z][a-z0-9+.-]*:", path) else f"base + {cstr(path)}"

    def builtin(self, type_name):
        """Whether the name is of a built-in type: a type of the table takes its name first, also one that
        the module leaves out."""
        return type_name in BUILTIN and type_name not in self.kinds and type_name not in self.dropped

    def info(self, type_name):
        """The type information expression of a type by its name."""
        if self.builtin(type_name):
            return BUILTIN[type_name][1]
        t = self.kinds[type_name]
        if t["kind"] in CLASSES:
            return f"{type_name}::TypeInfo()"
        return f"{type_name}Info()"

    def field(self, type_name):
        """The C++ type of a field of the type."""
        if self.builtin(type_name):
            return BUILTIN[type_name][0]
        t = self.kinds[type_name]
        k = t["kind"]
        if k in ALIASES:
            return ALIASES[k][0]
        if k == "enum":
            return type_name
        if k == "array":
            return f"std::vector<{self.field(t['item'])}>"
        return f"std::unique_ptr<{t['base'] if t.get('head') else type_name}>"

    # The header

    def owned(self, type_name):
        """How a member of the type owns objects: "object", "array" of objects, "arrays" of arrays of
        objects, or None for plain values."""
        if self.builtin(type_name):
            return "object" if BUILTIN[type_name][0].startswith("std::unique_ptr") else None
        t = self.kinds[type_name]
        if t["kind"] in CLASSES:
            return "object"
        if t["kind"] == "array":
            inner = self.owned(t["item"])
            return {"object": "array", "array": "arrays"}.get(inner)
        return None

    def inherited(self, t, optional_only=False):
        """The names of the members that the class's bases declare (only the optional ones if asked)."""
        names, base = set(), t["base"]
        while base:
            names |= {m["name"] for m in self.kinds[base]["members"]
                      if not optional_only or "optional" in m["options"]}
            base = self.kinds[base]["base"]
        return names

    def owns(self, t):
        return any(self.owned(m["type"]) for m in t["members"])

    def own(self, t):
        """The declarations a class has of its own, defined out of line: its destructor when it owns
        objects, its factory, its type information."""
        n = t["name"]
        return ([f"    ~{n}() override;"] if self.owns(t) else []) + [
            "    static std::unique_ptr<soap::TRemotable> New();",
            "    const soap::TTypeInfo& Info() const override;", "    static const soap::TTypeInfo& TypeInfo();"]

    def setter(self, m):
        """The setter of an optional member: the value stored and the member specified, also for an empty
        value; under the keeping ownership an object or array of objects replaced goes back to the caller."""
        n, f = m["name"], self.field(m["type"])
        if self.options["ownership"] == "keep" and self.owned(m["type"]):
            return [f"    [[nodiscard]] {f} Set{n}({f} v) {{",
                    f"        std::swap(F{n}, v);", f"        F{n}_Specified = true;", "        return v;", "    }"]
        return [f"    void Set{n}({f} v) {{ F{n} = std::move(v); F{n}_Specified = true; }}"]

    @property
    def counted(self):
        return self.options["guard"] == "count"

    @property
    def cpp_ns(self):
        return f"tarvo::{self.options['folder'].split('/')[-1]}::{self.name}"

    def header(self):
        folder = self.options["folder"]
        enum_type = "uint8_t" if self.options["enumbytes"] == "1" else "int32_t"
        out = [f"// The types of the service module {self.name}, written by scripts/gen-contracts.py from",
               f"// {folder}/{self.name}.txt. Do not edit.", "#pragma once", "",
               '#include "platform/soap/Registry.h"', '#include "platform/soap/Remotable.h"', "",
               "#include <cstdint>", "#include <memory>", "#include <string>", "#include <utility>",
               "#include <vector>", "", f"namespace {self.cpp_ns} {{", "", "namespace soap = platform::soap;", ""]
        if self.options["ownership"] == "keep":
            out += ["// An object or list is handed to an optional member by its setter, which hands back the one it",
                    "// replaces to the caller, unfreed; a field assigned directly frees what it held.", ""]
        for t in self.types:
            k, n = t["kind"], t["name"]
            if k == "enum":
                out.append(f"enum class {n} : {enum_type} {{ {', '.join(i for _, i in t['literals'])} }};")
            elif k in CLASSES:
                out.append(f"class {n};")
        out.append("")
        for t in self.types:
            k, n = t["kind"], t["name"]
            if k in SCALARS:
                out += [f"class {n} : public {SCALARS[k]} {{", "public:"] + self.own(t) + ["};", ""]
            elif k in CLASSES:
                out += [f"class {n} : public {t['base'] or 'soap::TRemotable'} {{", "public:"]
                if t["literal"]:
                    out.append(f"    {n}() {{ FSerializationOptions = soap::xoLiteralParam; }}")
                out += self.own(t)
                inherited = self.inherited(t, optional_only=True)
                for m in t["members"]:
                    if "optional" in m["options"]:
                        out += self.setter(m)
                        out.append(f"    bool Is{m['name']}Specified() const {{ return F{m['name']}_Specified; }}")
                    elif m["name"] in inherited:
                        # A restriction that makes an optional member required hides the base's setter and
                        # test, which would reach the base's field the restriction hides.
                        out += [f"    template <class V> void Set{m['name']}(V&&) = delete;",
                                f"    bool Is{m['name']}Specified() const = delete;"]
                for m in t["members"]:
                    f = self.field(m["type"])
                    init = "{}" if self.kinds.get(m["type"], {}).get("kind") == "enum" or f in (
                        "bool", "int32_t", "int64_t", "uint32_t", "double") else ""
                    out.append(f"    {f} F{m['name']}{init};")
                    if "optional" in m["options"]:
                        out.append(f"    bool F{m['name']}_Specified = false;")
                out += ["};", ""]
        if self.port:
            out += ["// The port type with its operations in order.", "const soap::TPortTypeInfo& PortType();",
                    "// The start-up step: the port type and the types registered once under the office's base URI."]
        else:
            out.append("// The start-up step: the types registered once.")
        out += ["void Register(const std::string& baseUri);",
                "// The shut-down step: the start-up count raised again; nothing is unregistered." if self.counted
                else "// The shut-down step: the once-only guard reset.", "void ResetRegistration();", "", f"}} // namespace {self.cpp_ns}", ""]
        return "\n".join(out)

    # The source: constant tables, walked by the SOAP layer's functions

    def ref(self, type_name):
        """The address of the function that gives a type's information."""
        return "&" + self.info(type_name)[:-2]

    def annotation(self, m):
        """The annotation's fields of a member row (namespace index, ExtName, ArrayItemName); None when it
        needs none."""
        what = m["where"]
        if not (m["item"] or m["ns"] or m["xml"]):
            return None
        ns = -1
        if m["ns"]:
            annotated(self.ns[m["ns"]], what)
            ns = self.ns_index[m["ns"]]
        ext = cstr(annotated(m["xml"], what)) if m["xml"] else "nullptr"
        item = cstr(annotated(m["item"], what)) if m["item"] else "nullptr"
        return ns, ext, item

    def registrations(self):
        """The rows of the start-up's type registrations, in order, and where each type's own rows begin."""
        rows, starts = [], []
        for t in self.types:
            starts.append(len(rows))
            k, n = t["kind"], t["name"]
            ns = self.ns_index[t["ns"]]
            ext = cstr(t["xml"]) if t["xml"] else "nullptr"
            if k in ("class", "element") and not self.scalar(t):
                rows.append(f"{{soap::TRegistrationRow::XSClass, {self.ref(n)}, {ns}, {cstr(n)}, {ext}, nullptr}}")
                for m in t["members"]:
                    a = self.annotation(m)
                    if a:
                        rows.append(f"{{soap::TRegistrationRow::MemberName, {self.ref(n)}, {a[0]}, "
                                    f"{cstr(m['name'])}, {a[1]}, {a[2]}}}")
                if t["literal"]:
                    rows.append(f"{{soap::TRegistrationRow::LiteralPart, {self.ref(n)}, -1, nullptr, nullptr, nullptr}}")
            else:
                rows.append(f"{{soap::TRegistrationRow::XSInfo, {self.ref(n)}, {ns}, {cstr(n)}, {ext}, nullptr}}")
                for lit, ident in t.get("literals", []):
                    if lit != ident:
                        rows.append(f"{{soap::TRegistrationRow::LiteralName, {self.ref(n)}, -1, {cstr(ident)}, "
                                    f"{cstr(lit)}, nullptr}}")
        return rows, starts

    def blocks(self, rows, starts):
        """The registration rows cut into blocks of the module's count of type registrations, each type with
        its entries: (first row, end row) of each."""
        size = int(self.options["block"] or 0)
        if not size or len(starts) <= size:
            return [(0, len(rows))]
        cuts = starts[::size] + [len(rows)]
        cuts[0] = 0
        return list(zip(cuts, cuts[1:]))

    def member_rows(self, t):
        n, rows = t["name"], []
        for m in t["members"]:
            opts = " | ".join(OPTIONS[o] for o in m["options"]) or "0"
            flag = f"offsetof({n}, F{m['name']}_Specified)" if "optional" in m["options"] else "-1"
            # The field's declared type, which the run-time checks against the member's type.
            rows.append(f"{{{cstr(m['name'])}, {opts}, {self.ref(m['type'])}, &typeid(decltype({n}::F{m['name']})), "
                        f"offsetof({n}, F{m['name']}), {flag}}}")
        return rows

    @staticmethod
    def flag_checks(t):
        """The compile-time checks that the presence flags are flags."""
        return [f"static_assert(std::is_same_v<decltype({t['name']}::F{m['name']}_Specified), bool>);"
                for m in t["members"] if "optional" in m["options"]]

    def scalar(self, t):
        """Whether the class row is a scalar class, or derives from one."""
        while t["kind"] in ("class", "element") and t["base"]:
            t = self.kinds[t["base"]]
        return t["kind"] in SCALARS

    def destructor(self, t):
        """The destructor of a class that owns objects: its arrays first, each item freed from the first to
        the last and the array emptied, then its single objects, each in declaration order."""
        n = t["name"]
        arrays = [m for m in t["members"] if self.owned(m["type"]) in ("array", "arrays")]
        objects = [m for m in t["members"] if self.owned(m["type"]) == "object"]
        body = []
        for m in arrays:
            f = f"F{m['name']}"
            if self.owned(m["type"]) == "arrays":
                body += [f"    for (auto& inner : {f}) {{", "        for (auto& item : inner)",
                         "            item.reset();", "        inner.clear();", "    }"]
            else:
                body += [f"    for (auto& item : {f})", "        item.reset();"]
            body.append(f"    {f}.clear();")
        body += [f"    F{m['name']}.reset();" for m in objects]
        return [f"{n}::~{n}() {{"] + body + ["}", ""]

    def source(self):
        self.ns_index = {key: i for i, key in enumerate(self.ns)}
        folder = self.options["folder"]
        out = [f"// Written by scripts/gen-contracts.py from {folder}/{self.name}.txt. Do not edit.",
               f'#include "{folder}/{self.name}.h"', "", "#include <cstddef>", "#include <type_traits>",
               "#include <typeinfo>", "",
               "// The member tables take the offsets of the classes' fields: the classes derive along one line of",
               "// single, non-virtual bases, where the compilers lay fields out at fixed offsets.",
               '#pragma GCC diagnostic ignored "-Winvalid-offsetof"', "",
               f"namespace {self.cpp_ns} {{", "", "namespace {", "",
               "int StartupCount = 0;" if self.counted else "bool Registered = false;", ""]
        infos = [t for t in self.types if t["kind"] in ("enum", "array") + tuple(ALIASES)]
        out += [f"const soap::TTypeInfo& {t['name']}Info();" for t in infos] + [""]
        for t in infos:
            k, n = t["kind"], t["name"]
            if k == "enum":
                ids = ", ".join(cstr(i) for _, i in t["literals"])
                out += [f"constexpr const char* {n}Literals[] = {{{ids}}};", f"const soap::TTypeInfo& {n}Info() {{",
                        f"    static const soap::TTypeInfo t = soap::EnumInfo<{n}>({cstr(n)}, {n}Literals);",
                        "    return t;", "}", ""]
            elif k in ALIASES:
                out += [f"const soap::TTypeInfo& {n}Info() {{",
                        f"    static const soap::TTypeInfo t = soap::AliasInfo({cstr(n)}, {ALIASES[k][1]});",
                        "    return t;", "}", ""]
            else:
                out += [f"const soap::TTypeInfo& {n}Info() {{",
                        f"    static const soap::TTypeInfo t = soap::ArrayInfo({cstr(n)}, {self.info(t['item'])}, "
                        f"soap::ArrayOps<{self.field(t['item'])}>);", "    return t;", "}", ""]
        for t in self.types:
            if t["kind"] in ("class", "element") and t["members"]:
                body = ",\n    ".join(self.member_rows(t))
                out += [f"constexpr soap::TMemberRow {t['name']}Members[] = {{\n    {body}}};"]
                out += self.flag_checks(t) + [""]
        out += ["} // namespace", ""]
        for t in self.types:
            k, n = t["kind"], t["name"]
            if k in CLASSES:
                if k in SCALARS:
                    base = f"&{SCALARS[k]}::TypeInfo()"
                else:
                    base = f"&{t['base']}::TypeInfo()" if t["base"] else "nullptr"
                members = f"{n}Members" if t["members"] else "{}"
                if t.get("head"):
                    ops = f"soap::ClassOps<{n}, {t['base']}>, {members}, soap::TClassKind::Head"
                elif k == "element":
                    ops = f"soap::ClassOps<{n}>, {members}, soap::TClassKind::Element"
                else:
                    ops = f"soap::ClassOps<{n}>, {members}"
                if t["restriction"]:
                    kind = "Element" if k == "element" else "Type"
                    ops = (ops if ", soap::TClassKind" in ops else f"{ops}, soap::TClassKind::{kind}") + \
                        ", soap::TDerivation::Restriction"
                out += self.destructor(t) if self.owns(t) else []
                out += [f"std::unique_ptr<soap::TRemotable> {n}::New() {{", f"    return std::make_unique<{n}>();", "}",
                        "",
                        f"const soap::TTypeInfo& {n}::Info() const {{", "    return TypeInfo();", "}", "",
                        f"const soap::TTypeInfo& {n}::TypeInfo() {{",
                        f"    static const soap::TTypeInfo t = soap::ClassInfo({cstr(n)}, {base}, {ops});", "    return t;",
                        "}", ""]
        ops = ",\n    ".join(f"{{{cstr(o)}, &{q}::TypeInfo, &{r}::TypeInfo}}" for o, q, r in self.ops)
        out += ["namespace {", ""]
        if self.ops:
            out += [f"constexpr soap::TOperationRow Operations[] = {{\n    {ops}}};", ""]
        if self.actions:
            out += [f"constexpr const char* Actions[] = {{{', '.join(cstr(a) for a in self.actions)}}};", ""]
        rows, starts = self.registrations()
        regs = ",\n    ".join(rows)
        if regs:
            out += [f"constexpr soap::TRegistrationRow Registrations[] = {{\n    {regs}}};", ""]
        blocks = self.blocks(rows, starts)
        if len(blocks) > 1:
            out += ["// The registration in procedures of a fixed count of types each, each type with its entries."]
            for i, (first, end) in enumerate(blocks, 1):
                out += [f"void RegisterTypes{i}(std::span<const std::string> ns) {{",
                        f"    soap::RegisterTypes(ns, std::span(Registrations).subspan({first}, {end - first}));",
                        "}", ""]
        out += ["} // namespace", ""]
        if self.port:
            out += ["const soap::TPortTypeInfo& PortType() {",
                    f"    static const soap::TPortTypeInfo p = soap::PortTypeInfo({cstr(self.port)}, "
                    f"{'Operations' if self.ops else '{}'});",
                    "    return p;", "}", ""]
        nss = ", ".join(self.uri(key) for key in self.ns)
        pattern = cstr(self.pattern) if self.pattern else "nullptr"
        # A module whose namespaces are all URIs of their own does not use the base.
        uses_base = any(self.uri(key).startswith("base + ") for key in self.ns) or self.port
        guard = ["    if (StartupCount-- != 0)", "        return;"] if self.counted else [
            "    if (Registered)", "        return;", "    Registered = true;"]
        out += [f"void Register(const std::string&{' base' if uses_base else ''}) {{"] + guard + [
            f"    const std::string ns[] = {{{nss}}};"]
        if self.port:
            port = "".join(", " + (cstr(v) if v else "nullptr") for v in self.port_options.values()
                           ) if any(self.port_options.values()) else ""
            out += [f"    soap::RegisterPortType(PortType(), ns[{self.ns_index[self.port_ns]}], base, "
                    f"{'Actions' if self.actions else '{}'}, {pattern}{port});"]
        if len(blocks) > 1:
            out += [f"    RegisterTypes{i}(ns);" for i in range(1, len(blocks) + 1)]
        else:
            out += [f"    soap::RegisterTypes(ns, {'Registrations' if regs else '{}'});"]
        out += [
                "}", "", "void ResetRegistration() {", "    ++StartupCount;" if self.counted else "    Registered = false;",
                "}", "",
                f"}} // namespace {self.cpp_ns}", ""]
        return "\n".join(out)


def read_rows(table, rows, included, own=True):
    """The rows of the table, each with its place and whether it is the module's own table's, the fragments
    it includes read in their place."""
    for n, line in enumerate(table.read_text(encoding="utf-8").splitlines(), 1):
        # A field in double quotes may hold spaces and "#" (an enumeration's literal); a "#" outside
        # them starts a comment.
        fields = []
        for quoted, comment, plain in re.findall(r'"([^"]*)"|(#.*)|([^\s#]+)', line):
            if comment:
                break
            fields.append(quoted or plain)
        where = f"{table.name}:{n}"
        if fields[:1] == ["include"]:
            if len(fields) != 2 or Path(fields[1]).is_absolute() or ".." in Path(fields[1]).parts:
                fail(where, "an include row names one fragment of the table's folder or of a folder in it")
            fragment = (table.parent / fields[1]).resolve()
            if fragment in included:
                fail(where, f"{fields[1]} is included twice")
            if not fragment.is_file():
                fail(where, f"no fragment {fields[1]}")
            included.add(fragment)
            read_rows(fragment, rows, included, False)
        elif fields:
            rows.append((where, fields, own))
    return rows


def taken(rows):
    """The rows the module takes: all of its own table's and of the fragments included before its take
    rows; of the fragments' types after them only those that the take rows name, each with its member rows.
    And the names of the types left out."""
    names = {n: where for where, fields, _ in rows if fields[0] == "take" for n in fields[1:]}
    out, keep, found, dropped, taking = [], True, set(), set(), False
    for where, fields, own in rows:
        kind = fields[0]
        if kind == "take":
            taking = True
            continue
        # A member row of the module's own after a row left out would join the last type kept, which is
        # no row before it.
        if own and kind == "member" and not keep:
            fail(where, "a member row after a row that is no class")
        if own:
            keep = True
        elif kind in TYPES and len(fields) > 1:
            keep = not taking or fields[1] in names
            if taking:
                (found if keep else dropped).add(fields[1])
        if keep or kind not in TYPES + ("member",):
            out.append((where, fields))
    for name in names.keys() - found:
        fail(names[name], f"take {name}: no type of a fragment")
    return out, dropped


def main():
    table, folder = Path(sys.argv[1]), Path(sys.argv[2])
    m = Module(*taken(read_rows(table, [], {table.resolve()})), table.name)
    folder.mkdir(parents=True, exist_ok=True)
    for suffix, text in ((".h", m.header()), (".cpp", m.source())):
        target = folder / (m.name + suffix)
        if not target.exists() or target.read_text(encoding="utf-8") != text:
            target.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
