#!/usr/bin/env python3
"""The shape of the generated subject-reading module: its GML 3.2 classes by schema table, and the classes
that hold no object and so have no destructor of their own.

Usage: module_shape_test.py <generated R18bUcet.h> <schema folder>"""
import re
import sys
import unittest
from pathlib import Path

HEADER, SCHEMA = (Path(a) for a in sys.argv[1:3])
del sys.argv[1:3]
CLASS_ROWS = ("class", "element", "decimal", "datetime", "date", "time", "duration")


class ModuleShape(unittest.TestCase):
    def test_the_tables_hold_the_classes_of_their_families(self):
        counts = {}
        for table in SCHEMA.glob("gml32_*.txt"):
            rows = [line.split()[0] for line in table.read_text(encoding="utf-8").splitlines() if line.strip()]
            counts[table.stem] = sum(1 for kind in rows if kind in CLASS_ROWS)
        # The base table leaves the territory, a class of the service, to the module.
        self.assertEqual(counts, {"gml32_base": 99, "gml32_geometry": 209, "gml32_crs": 250, "gml32_time": 148})

    def test_the_module_has_its_classes_and_destructors_only_where_they_hold_objects(self):
        header = HEADER.read_text(encoding="utf-8")
        classes = len(re.findall(r"^class \w+ : public ", header, re.M))
        placeholders = header.count("// A class of a table still to come.")
        destructors = len(re.findall(r"^    ~\w+\(\) override;", header, re.M))
        self.assertEqual(classes - placeholders, 707)
        self.assertEqual(classes - placeholders - destructors, 479)


if __name__ == "__main__":
    unittest.main()
