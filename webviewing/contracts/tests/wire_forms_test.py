#!/usr/bin/env python3
"""The wire forms of the service contracts, as the contract tests write them, checked by xmllint and read
by xml.etree: namespaces, element order and attributes, a table of cases.

Usage: wire_forms_test.py <contract test program>"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../platform/soap/tests"))
from wire_forms import children, main, q  # noqa: E402

BASE = "http://office.invalid"
SEARCH, COMMON, BASETYPES = (BASE + p for p in ("/vyhledat/types/v2.9", "/commonTypes/v2.9", "/baseTypes/v2.9"))
ACCOUNT, REPORTS = BASE + "/ucet/types/v2.9", BASE + "/sestavy/types/v2.9"
CODES = BASE + "/ciselnik/types/v2.9"
GEO, GEOBASE, GML = BASE + "/geows/types/v2.10", BASE + "/baseTypes/v2.10", "http://www.opengis.net/gml/3.2"
OS_BASE = ["idOS", "nazev", "ico", "doplnekIco", "prijmeni", "jmeno", "titulPred", "titulZa", "rcZkracene", "ulice",
           "cisloDomovni", "cisloOrientacni", "castObceNazev", "obecNazev", "mestskaCastNazev", "mestskyObvodNazev",
           "psc", "vlastnikTyp", "typCpCe", "statNazev", "okresNazev", "charOSType"]


# Case: (file, root element, check of the root).
CASES = [
    ("parcela_none", q(SEARCH, "NajdiParceluRequest"), lambda r: children(r) == []),
    ("parcela_two", q(SEARCH, "NajdiParceluRequest"),
     lambda r: children(r) == [q(SEARCH, "katastrUzemiKod"), q(SEARCH, "kmenoveCislo")]),
    ("os_set_empty", q(SEARCH, "NajdiOSRequest"),
     lambda r: children(r) == [q(SEARCH, "ico"), q(SEARCH, "nazev")] and r[0].text == "0" and not r[1].text),
    ("os_response", q(SEARCH, "NajdiOSResponse"),
     lambda r: [t for t in children(r.find(q(SEARCH, "OSList")).find(q(SEARCH, "OS")))] ==
     [q(COMMON, n) for n in OS_BASE + ["partner1", "partner2"]]),
    ("parcela_response", q(SEARCH, "NajdiParceluResponse"),
     lambda r: r.find(q(SEARCH, "ParcelaList")).find(q(SEARCH, "Parcela")) is not None and
     r.find(q(SEARCH, "vysledek")).find(q(SEARCH, "zprava")).get(q(BASETYPES, "uroven")) == "INFORMACE" and
     r.find(q(SEARCH, "vysledek")).find(q(SEARCH, "zprava")).get("kod") == "0"),
    ("listina_none", q(SEARCH, "NajdiListinuVeSbirceListinResponse"), lambda r: children(r) == [q(SEARCH, "vysledek")]),
    ("rizeni_none", q(SEARCH, "NajdiRizeniResponse"),
     lambda r: children(r) == [q(SEARCH, "vysledek"), q(SEARCH, "RizeniList")] and children(r[1]) == []),
    ("stav_response", q(SEARCH, "StavWSResponse"),
     lambda r: (lambda z: z.get("kod") == "0" and z.get(q(BASETYPES, "uroven")) == "VAROVANI" and
                z.text == "Služba běží")(r.find(q(COMMON, "vysledek")).find(q(COMMON, "zprava")))),
    ("obce_nazev", q(CODES, "SeznamObciRequest"),
     lambda r: children(r) == [q(CODES, "kde")] and children(r[0]) == [q(CODES, "nazevObce")] and
     children(r[0][0]) == [q(CODES, "obsahuje")] and r[0][0][0].text == "Lhota"),
    ("kraje_none", q(CODES, "SeznamKrajuRequest"), lambda r: children(r) == [] and not r.attrib),
    ("kraje_dated", q(CODES, "SeznamKrajuResponse"),
     lambda r: r.attrib == {"posledniAktualizaceCiselniku": "2024-03-01"} and
     children(r) == [q(CODES, "vysledek"), q(CODES, "kraj")]),
    ("geo_pm_none", q(GEO, "SeznamRizeniPMRequest"), lambda r: children(r) == [] and not r.text),
    ("geo_pgp_none", q(GEO, "SeznamRizeniPGPRequest"), lambda r: children(r) == [] and not r.text),
    ("geo_zpg_none", q(GEO, "ZalozNavrhZPGRequest"), lambda r: children(r) == [q(GEO, "XMLNavrhu")]),
    ("geo_zpg_three", q(GEO, "ZalozNavrhZPGRequest"),
     lambda r: children(r) == [q(GEO, "XMLNavrhu")] + [q(GEO, "prilohaNavrhu")] * 3 and
     [p.attrib for p in r[1:]] == [{q(GEOBASE, "idPrilohy"): "1", q(GEOBASE, "typKompresePDF"): "GZIP"},
                                   {q(GEOBASE, "idPrilohy"): "2"},
                                   {q(GEOBASE, "idPrilohy"): "3", q(GEOBASE, "typKompresePDF"): "GZIP"}] and
     [children(p) for p in r[1:]] == [[q(GEO, "prilohaNavrhu")]] * 3),
    ("geo_rezerv_parcely", q(GEO, "ZrusRezervaciPrvkuRequest"),
     lambda r: children(r.find(q(GEO, "rezervParcely"))) ==
     [q(GEO, n) for n in ["katuzeKod", "cisloZPMZ", "druhCislovaniPar"] + ["kmenoveCislo"] * 3]),
    ("geo_status_empty", q(GEO, "ExportVFStatusResponse"),
     lambda r: [children(e) for e in r.find(q(GEO, "exportVFStatusList"))] == [[]]),
    ("geo_polygon", q(GEO, "ExportVFRequest"),
     lambda r: (lambda p: p.get(q(GML, "id")) == "P1" and p.get("srsName") == "EPSG:5514" and
                children(p) == [q(GML, "exterior"), q(GML, "interior")] and
                [children(e) for e in p] == [[q(GML, "LinearRing")], [q(GML, "Ring")]] and
                all(e[0].get(q(GML, "id")) is None for e in p) and children(p[0][0]) == [q(GML, "posList")] and
                children(p[1][0]) == [q(GML, "curveMember")] and children(p[1][0][0]) == [q(GML, "LineString")] and
                p[1][0][0][0].get(q(GML, "id")) == "L1" and
                p[0][0][0].text.split() == "0 0 10 0 10 10 0 10 0 0".split())(r.find(q(GML, "Polygon"))) and
     children(r)[:3] == [q(GEO, "idRizeni"), q(GEO, "email"), q(GML, "Polygon")]),
    ("vyhledat_stav", q(SEARCH, "StavWSRequest"), lambda r: children(r) == [] and not r.text),
    ("heslo_none", q(ACCOUNT, "ZmenHesloRequest"), lambda r: children(r) == [q(ACCOUNT, "noveHeslo")]),
    ("vrat", q(REPORTS, "VratSestavuRequest"), lambda r: children(r) == [q(REPORTS, "idSestavy")]),
    ("seznam_none", q(REPORTS, "SeznamSestavRequest"), lambda r: children(r) == []),
    ("lv_objekty", q(REPORTS, "GenerujLVPresObjektyRequest"),
     lambda r: children(r)[:5] == [q(REPORTS, n) for n in ["seznamuObjektuTyp"] + ["seznamObjektu"] * 3 +
                                   ["castecnyVypis"]] and [e.text for e in r[1:4]] == ["1", "2", "3"]),
    ("mapa", q(REPORTS, "GenerujMapuRequest"), lambda r: r.find(q(REPORTS, "meritkoMapy")).text == "1000"),
    ("reports", q(REPORTS, "GenerujSestavuResponse"),
     lambda r: [e.find(q(REPORTS, "stav")).text for e in r.find(q(REPORTS, "reportList"))] ==
     ["vytváří se", "zaúčtován"]),
    ("reports_none", q(REPORTS, "GenerujSestavuResponse"), lambda r: children(r) == [q(REPORTS, "vysledek")]),
]


if __name__ == "__main__":
    main(CASES)
