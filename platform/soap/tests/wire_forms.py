"""The check of the wire forms that a test program writes (one file per case into the folder named by
TARVO_WIRE_FORMS): every form well-formed by xmllint, and each read by xml.etree with its root element and
the case's check of it. A case is (file name, root element's tag, check of the root)."""
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET


def q(ns, name):
    return "{%s}%s" % (ns, name)


def children(e):
    return [c.tag for c in e]


def main(cases):
    """Runs the test program named by the first argument and checks its forms against the cases."""
    program = sys.argv.pop(1)

    class WireForms(unittest.TestCase):
        @classmethod
        def setUpClass(cls):
            cls.folder = tempfile.TemporaryDirectory()
            run = subprocess.run([program], env=dict(os.environ, TARVO_WIRE_FORMS=cls.folder.name),
                                 capture_output=True, text=True)
            if run.returncode != 0:
                raise AssertionError("the tests failed:\n" + run.stdout[-4000:])

        @classmethod
        def tearDownClass(cls):
            cls.folder.cleanup()

        def test_every_form_is_well_formed_xml(self):
            files = sorted(os.path.join(self.folder.name, f) for f in os.listdir(self.folder.name))
            self.assertEqual(len(files), len(cases), "every case written, and only those")
            run = subprocess.run(["xmllint", "--noout"] + files, capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)

        def test_the_forms_hold_their_elements_in_order_with_their_namespaces(self):
            for name, root, check in cases:
                with self.subTest(case=name):
                    r = ET.parse(os.path.join(self.folder.name, name + ".xml")).getroot()
                    self.assertEqual(r.tag, root)
                    self.assertTrue(check(r), ET.tostring(r, encoding="unicode"))

    suite = unittest.TestLoader().loadTestsFromTestCase(WireForms)
    sys.exit(0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1)
