#!/usr/bin/env python3
"""The wire forms of the technical-map types, as the tests write them, checked by xmllint and read by
xml.etree.

Usage: wire_forms_test.py <techmap test program>"""
import base64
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


GML = "http://www.opengis.net/gml/3.2"
GMD = "http://www.isotc211.org/2005/gmd"
GCO = "http://www.isotc211.org/2005/gco"
XLINK = "http://www.w3.org/1999/xlink"
DMVS = "urn:cz:isvs:dmvs:"
MESSAGES = DMVS + "common:schemas:Messages:v1"
FILES = DMVS + "common:schemas:Soubory:v1"
R19 = DMVS + "isdmvs:schemas:R19VyhotoveniDatovychSad:v1"
R32 = DMVS + "isdmvs:schemas:R32ValidaceVstupnichSouboru:v1"
R9 = DMVS + "isdmvs:schemas:R9EditaceDti:v1"
R18B = DMVS + "isdmvs:schemas:R18bCteniSubjektu:v1"
COMMON = DMVS + "common:schemas:Common:v1"
PAGED = [q(COMMON, "ZaznamyOd"), q(COMMON, "MaximalniPocetZaznamu"), q(COMMON, "VratCelkovyPocetZaznamu")]


def query(r, *data):
    """A query: its header with the request's identifier, then its data with the members given."""
    return (children(r) == [q(MESSAGES, "Hlavicka"), q(R18B, "Data")] and
            children(r[0]) == [q(MESSAGES, "UidZadosti")] and children(r[1]) == list(data))


def messages(r):
    """A request's result: its state as an attribute, then the one wrapper of two messages, each with its
    kind and code as attributes."""
    wrapper = r.find(q(MESSAGES, "Hlaseni"))
    return (r.attrib == {"stav": "Chyba"} and children(r) == [q(MESSAGES, "UidZadosti"), q(MESSAGES, "Hlaseni")] and
            children(wrapper) == [q(MESSAGES, "Hlaseni")] * 2 and
            [h.attrib for h in wrapper] == [{"typ": "Chyba", "kod": "E1"}, {"typ": "Varovani", "kod": "W7"}] and
            [children(h) for h in wrapper] == [[q(MESSAGES, "Zprava")]] * 2)


def production(r):
    """The content kinds and the regional systems, each a wrapper of items of its own name."""
    content, systems = r.find(q(R19, "Obsah")), r.find(q(R19, "IsDtmk"))
    return (children(r) == [q(R19, n) for n in ["Zadatel", "DatumPlatnosti", "Obsah", "IsDtmk", "UzemniVymezeni",
                                                 "Format"]] and
            [(e.tag, e.text) for e in content] == [(q(R19, "Obsah"), "Zps"), (q(R19, "Obsah"), "Ti")] and
            children(systems) == [q(R19, "IsDtmk")] * 2)


def editing(r):
    """The change files inside one wrapper, each a "ZmenovySoubor" with its content and name."""
    files = r.find(q(R9, "ZmenoveSoubory"))
    return (children(r) == [q(R9, n) for n in ["Subjekt", "IsDtmk", "ZmenoveSoubory", "IdentifikaceZmeny"]] and
            children(files) == [q(R9, "ZmenovySoubor")] * 2 and
            [children(f) for f in files] == [[q(FILES, "Obsah"), q(FILES, "Nazev")]] * 2 and
            base64.b64decode(files[0][0].text) == bytes(range(255, -1, -1)))

# Case: (file, root element, check of the root).
CASES = [
    ("security", q(WSSE, "Security"), lambda r: token(r, "anna", "tajne")),
    ("security_empty", q(WSSE, "Security"), lambda r: token(r, "", "")),
    ("password", q(WSSE, "Password"), lambda r: r.attrib == {} and r.text == "tajne"),
    ("gml_sign_minus", q(GML, "OrientableCurve"),
     lambda r: r.attrib == {"orientation": "-"} and children(r) == [q(GML, "baseCurve")]),
    ("gml_sign_plus", q(GML, "OrientableCurve"), lambda r: r.attrib == {"orientation": "+"}),
    ("gml_degrees", q(GML, "degrees"), lambda r: r.attrib == {"direction": "+"} and r.text == "49"),
    ("gml_dictionary", q(GML, "Dictionary"),
     lambda r: r.get("aggregationType") == "record" and children(r) == [q(GML, "identifier")]),
    ("gml_point_name", q(GML, "Point"), lambda r: children(r) == [q(GML, "name")] and r[0].text == "bod 1"),
    ("gml_grid", q(GML, "Grid"),
     lambda r: children(r[0][0]) == ["low", "high"] and [e.text for e in r[0][0]] == ["0 0", "9 9"]),
    ("gml_cone", q(GML, "Cone"),
     lambda r: r.attrib == {"rows": "2"} and children(r) == [q(GML, "rows")] and children(r[0]) == [q(GML, "Row")]),
    ("gml_curve_empty", q(GML, "Curve"), lambda r: children(r) == [q(GML, "segments")] and children(r[0]) == []),
    ("gml_pos", q(GML, "pos"), lambda r: r.attrib == {} and r.text.split() == ["1", "2", "3"]),
    ("gml_vector", q(GML, "vector"), lambda r: r.attrib == {} and children(r) == [] and not r.text),
    ("gml_identifier", q(GML, "identifier"),
     lambda r: r.attrib == {"codeSpace": "urn:ogc:def:crs:EPSG::5514"} and not r.text and children(r) == []),
    ("gml_territory", q(GML, "DmvsGmlUzemi"),
     lambda r: children(r) == [q(GML, "Polygon")] and children(r[0]) == [q(GML, "exterior")] and
     children(r[0][0]) == [q(GML, "LinearRing")] and r[0][0][0][0].text == "0 0 10 0 10 10 0 0"),
    ("gml_point_empty", q(GML, "Point"), lambda r: r.attrib == {"srsName": ""} and children(r) == [q(GML, "pos")]),
    ("gml_tin", q(GML, "Tin"),
     lambda r: children(r) == [q(GML, n) for n in ["patches", "stopLines", "stopLines", "maxLength", "controlPoint"]]
     and [children(e) for e in r[1:3]] == [[q(GML, "LineStringSegment")] * 3] * 2),
    ("gml_related_time", q(GML, "RelatedTimeType"), lambda r: r.get("relativePosition") == "Contains"),
    ("gml_grid_function", q(GML, "GridFunction"),
     lambda r: children(r) == [q(GML, "sequenceRule")] and r[0].text == "Cantor-diagonal" and
     r[0].attrib == {"order": "+x-y"}),
    ("gml_period", q(GML, "TimePeriod"),
     lambda r: children(r) == [q(GML, n) for n in ["begin", "duration", "timeInterval"]] and
     r[2].attrib == {"unit": "day"} and r[2].text == "2"),
    ("gml_range_set", q(GML, "rangeSet"), lambda r: children(r) == [q(GML, "File")]),
    ("iso_citation", q(GMD, "CI_Citation_PropertyType"),
     lambda r: r.attrib == {q(GCO, "nilReason"): "", "uuidref": "c1"} and children(r) == [q(GMD, "CI_Citation")] and
     children(r[0]) == [q(GMD, n) for n in ["title", "alternateTitle", "alternateTitle", "date"]] and
     children(r[0][0]) == [q(GCO, "CharacterString")] and r[0][2][0].text == "B"),
    ("iso_date_both", q(GCO, "Date_PropertyType"),
     lambda r: children(r) == [q(GCO, "Date"), q(GCO, "DateTime")] and r[0].text == "2027-01-04"),
    ("iso_record_type", q(GCO, "RecordType"),
     lambda r: r.attrib == {q(XLINK, "type"): "simple", q(XLINK, "show"): "new"} and r.text == "x"),
    ("iso_online_resource", q(GMD, "CI_OnlineResource"),
     lambda r: children(r) == [q(GMD, "linkage"), q(GMD, "name"), q(GMD, "function")]),
    ("dmvs_by_name", q(R18B, "CtiSubjektyDleIdentifikace"), lambda r: query(r, *PAGED, q(R18B, "Nazev"))),
    ("dmvs_by_territory", q(R18B, "CtiSubjektyDleUzemi"),
     lambda r: query(r, *PAGED, q(R18B, "Kraje"), q(R18B, "TypSubjektu")) and r[1][4].text == "Vlastnik" and
     children(r[1][3]) == [q(R18B, "Kraj")]),
    ("dmvs_no_subjects", q(R18B, "CtiSubjektyDleUzemiOdpoved"),
     lambda r: children(r[1])[-1] == q(R18B, "Subjekty") and children(r[1][-1]) == []),
    ("iso_topic", q(GMD, "MD_TopicCategoryCode_PropertyType"), lambda r: r[0].text == "planningCadastre"),
    ("iso_role", q(GMD, "CI_RoleCode_PropertyType"),
     lambda r: r.attrib == {q(GCO, "nilReason"): "unknown"} and children(r) == [q(GMD, "CI_RoleCode")]),
    ("iso_party", q(GMD, "CI_ResponsibleParty_PropertyType"), lambda r: r.attrib == {"uuidref": "p1"}),
    ("iso_free_text", q(GMD, "PT_FreeText_PropertyType"),
     lambda r: children(r) == [q(GCO, "CharacterString"), q(GMD, "PT_FreeText")] and r[0].text == "Brno"),
    ("iso_angle", q(GCO, "Angle"), lambda r: r.attrib == {"uom": "deg"} and r.text == "12.5"),
    ("iso_resolution", q(GMD, "MD_Resolution_Type"),
     lambda r: children(r) == [q(GMD, "equivalentScale"), q(GMD, "distance")]),
    ("dmvs_messages", q(MESSAGES, "VysledekPozadavku"), messages),
    ("dmvs_production", q(R19, "VyhotovVerejnouDatovouSaduData"), production),
    ("dmvs_editing", q(R9, "EditujDtiData"), editing),
    ("dmvs_validation", q(R32, "VysledekValidace"),
     lambda r: children(r) == [q(R32, n) for n in ["Validni", "PocetVarovani", "PocetChyb"]]),
    ("dmvs_validation_records", q(R32, "VysledekValidace"),
     lambda r: children(r)[-1] == q(R32, "Zaznamy") and children(r[-1]) == [q(R32, "Zaznam")] and
     children(r[-1][0]) == [q(R32, n) for n in ["Uroven", "Radek", "Popis"]]),
]

if __name__ == "__main__":
    main(CASES)
