#!/usr/bin/env python3
"""The wire forms of the technical-map types, as the tests write them, checked by xmllint and read by
xml.etree.

Usage: wire_forms_test.py <techmap test program>"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../platform/soap/tests"))
from wire_forms import children, main, q  # noqa: E402

WSSE = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"
PASSWORD_TEXT = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText"


def token(r, user, password):
    """The header holds one token of the user name and the password of the PasswordText type."""
    t = r.find(q(WSSE, "UsernameToken"))
    return (children(r) == [q(WSSE, "UsernameToken")] and
            children(t) == [q(WSSE, "Username"), q(WSSE, "Password")] and
            (t[0].text or "") == user and (t[1].text or "") == password and
            t[1].attrib == {"Type": PASSWORD_TEXT})


# Case: (file, root element, check of the root).
CASES = [
    ("security", q(WSSE, "Security"), lambda r: token(r, "anna", "tajne")),
    ("security_empty", q(WSSE, "Security"), lambda r: token(r, "", "")),
    ("password", q(WSSE, "Password"), lambda r: r.attrib == {} and r.text == "tajne"),
]

if __name__ == "__main__":
    main(CASES)
