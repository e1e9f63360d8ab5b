// Test support of the technical-map imports: small hand-written schema files of a JVF version in the
// form the catalogue builder reads, the catalogue built from them in the program folder, and JVF
// documents of objects.
#pragma once

#include "import/JvfA.h"

#include <string>
#include <vector>

namespace tarvo::test {

// An attribute of the attribute schema: its element written whole.
inline std::string XsAtribut(const std::string& name, const std::string& type, const std::string& popis = {}) {
    const std::string doc =
        popis.empty() ? std::string() : "<xs:annotation><xs:documentation>" + popis + "</xs:documentation></xs:annotation>";
    return "<xs:element name=\"" + name + "\" type=\"" + type + "\">" + doc + "</xs:element>";
}

// A code-list attribute of (value, description) pairs.
inline std::string XsCiselnik(const std::string& name, const std::string& popis,
                              const std::vector<std::pair<std::string, std::string>>& values) {
    std::string s = "<xs:element name=\"" + name + "\"><xs:annotation><xs:documentation>" + popis +
                    "</xs:documentation></xs:annotation><xs:simpleType><xs:restriction base=\"xs:integer\">";
    for (const auto& [v, d] : values)
        s += "<xs:enumeration value=\"" + v + "\"><xs:annotation><xs:documentation>" + d +
             "</xs:documentation></xs:annotation></xs:enumeration>";
    return s + "</xs:restriction></xs:simpleType></xs:element>";
}

inline std::string XsSchema(const std::string& body, const std::string& ns = "atr") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
           "targetNamespace=\"" +
           ns + "\">" + body + "</xs:schema>";
}

// An object type's schema: the type name element with its codes, the category, group and content part,
// and the attribute references of its records.
inline std::string XsObjekt(const std::string& ns, const std::string& objekt, const std::string& popis,
                            const std::string& code, const std::string& geom, const std::string& kateg,
                            const std::string& obsCast, const std::vector<std::string>& refs,
                            const std::string& prvniJmeno = "ObjektovyTypNazev") {
    std::string r;
    for (const std::string& ref : refs)
        r += "<xs:element ref=\"" + ref + "\"/>";
    return XsSchema(
        "<xs:element name=\"" + objekt + "\"><xs:complexType><xs:sequence><xs:element name=\"" + prvniJmeno +
            "\" fixed=\"" + popis +
            "\"><xs:complexType><xs:simpleContent><xs:extension base=\"xs:string\"><xs:attribute name=\"code_base\" "
            "fixed=\"" +
            code + "\"/><xs:attribute name=\"code_suffix\" fixed=\"" + geom +
            "\"/></xs:extension></xs:simpleContent></xs:complexType></xs:element><xs:sequence>"
            "<xs:element name=\"KategorieObjektu\" fixed=\"" +
            kateg + "\"/><xs:element name=\"SkupinaObjektu\" fixed=\"Skupina " + kateg +
            "\"/><xs:element name=\"ObsahovaCast\" fixed=\"" + obsCast +
            "\"/><xs:element name=\"ZaznamyObjektu\"><xs:complexType><xs:sequence><xs:element name=\"ZaznamObjektu\">"
            "<xs:complexType><xs:sequence><xs:element name=\"AtributyObjektu\"><xs:complexType><xs:all>" +
            r +
            "</xs:all></xs:complexType></xs:element></xs:sequence></xs:complexType></xs:element></xs:sequence>"
            "</xs:complexType></xs:element></xs:sequence></xs:sequence></xs:complexType></xs:element>",
        ns);
}

// The schema folder of the version below root, with the attribute schema and the object schemas by file
// name; the catalogue TJvfA::vytvoritKatalog builds from it.
template <class Writer>
void NapsatSchemata(Writer&& write, const std::string& root, const std::string& verze, const std::string& atributy,
                    const std::vector<std::pair<std::string, std::string>>& objekty) {
    std::string v = verze;
    for (char& c : v)
        c = c == '.' ? '-' : c;
    const std::string dir = root + "/JVF_DTM_" + v + "_XSD/xsd";
    write(dir + "/common/atributy.xsd", XsSchema(atributy));
    for (const auto& [file, body] : objekty)
        write(dir + "/objekty/" + file, body);
}

// The attributes and object types of the tests' catalogue: points with a point kind code list, a line
// type of the technical infrastructure, an area type of the map's content and a definition point.
inline std::string TestAtributy() {
    return XsAtribut("ID", "xs:string") +
           XsCiselnik("ZpusobPorizeniZPS", "Způsob pořízení", {{"1", "geodetické měření"}, {"2", "fotogrammetrie"}}) +
           XsCiselnik("TypBodu", "Typ bodu", {{"1", "stabilizovaný"}, {"x", "chybný"}, {"2", "nestabilizovaný"}}) +
           XsAtribut("CisloBodu", "xs:nonNegativeInteger", "Číslo bodu") + XsAtribut("Nazev", "xs:string") +
           XsAtribut("Overeno", "xs:boolean") + XsAtribut("I_A", "xs:nonNegativeInteger") +
           XsAtribut("I_B", "xs:nonNegativeInteger") + XsAtribut("I_C", "xs:nonNegativeInteger") +
           XsAtribut("I_D", "xs:nonNegativeInteger");
}

inline std::vector<std::pair<std::string, std::string>> TestObjekty() {
    return {
        {"PodrobnyBodZPS.xsd",
         XsObjekt("pobzps", "PodrobnyBodZPS", "Podrobný bod ZPS", "1001", "01", "Body", "ZPS",
                  {"atr:SpolecneAtributyObjektuZPS", "atr:TypBodu", "atr:CisloBodu", "atr:TypBodu"})},
        {"HraniceBudovy.xsd", XsObjekt("hrbudo", "HraniceBudovy", "Hranice budovy", "2001", "02", "Budovy", "ZPS",
                                       {"atr:Nazev", "atr:Overeno"})},
        {"PlochaLesa.xsd",
         XsObjekt("pllesa", "PlochaLesa", "Plocha lesa", "3001", "03", "Zeleň", "ZPS", {"atr:ZpusobPorizeniZPS"})},
        {"VedeniTI.xsd", XsObjekt("veduti", "VedeniTI", "Vedení TI", "4001", "02", "Stavby technické infrastruktury",
                                  "TI", {"atr:I_A", "atr:I_B", "atr:I_C", "atr:I_D"})},
        {"DefinicniBodBudovy.xsd", XsObjekt("buddef", "DefinicniBodBudovy", "Definiční bod budovy", "2002", "04",
                                            "Budovy", "ZPS", {})},
        {"Spatny.xsd", XsObjekt("spatny", "Spatny", "Špatný", "9", "01", "Body", "ZPS", {}, "JinyNazev")},
    };
}

// One object record: its attributes and its geometry.
inline std::string JvfZaznam(const std::string& atributy, const std::string& geometrie) {
    return "<ZaznamObjektu><AtributyObjektu>" + atributy + "</AtributyObjektu><GeometrieObjektu>" +
           geometrie + "</GeometrieObjektu></ZaznamObjektu>";
}

inline std::string JvfObjekt(const std::string& name, const std::string& zaznamy) {
    return "<objtyp:" + name + "><ZaznamyObjektu>" + zaznamy + "</ZaznamyObjektu></objtyp:" + name + ">";
}

inline std::string JvfId(const std::string& id) {
    return "<atr:SpolecneAtributyVsechObjektu><atr:ID>" + id + "</atr:ID></atr:SpolecneAtributyVsechObjektu>";
}

inline std::string JvfLevel(int level) {
    return "<atr:SpolecneAtributyObjektuZPS><atr:UrovenUmisteniObjektuZPS>" + std::to_string(level) +
           "</atr:UrovenUmisteniObjektuZPS></atr:SpolecneAtributyObjektuZPS>";
}

inline std::string JvfBod(const std::string& pos) {
    return "<gml:pointProperty><gml:Point><gml:pos>" + pos + "</gml:pos></gml:Point></gml:pointProperty>";
}

inline std::string JvfLinie(const std::string& posList) {
    return "<gml:curveProperty><gml:LineString><gml:posList>" + posList +
           "</gml:posList></gml:LineString></gml:curveProperty>";
}

// The JVF document of the objects and accompanying information.
inline std::string Jvf(const std::string& objekty, const std::string& doprovodne = {},
                       const std::string& verze = "1.4.3") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<JVFDTM xmlns:objtyp=\"objtyp\" xmlns:atr=\"atr\" "
           "xmlns:dopinf=\"dopinf\" xmlns:gml=\"http://www.opengis.net/gml/3.2\"><DataJVFDTM><VerzeJVFDTM>" +
           verze + "</VerzeJVFDTM><DatumZapisu>2024-03-01</DatumZapisu><TypZapisu>kompletní</TypZapisu>" +
           doprovodne + "<Data>" + objekty + "</Data></DataJVFDTM></JVFDTM>";
}

} // namespace tarvo::test
