// The object catalogue of a JVF version built from the format's schema files: the attributes of the
// common attribute schema with their code lists, and one object type per object schema with the ids of
// its attributes in the catalogue's positional columns. Also the accompanying-information types and a
// catalogue derived from a work database whose defaults a user has tuned. Schemas are read as they lie:
// imported schemas are never fetched.
#include "import/JvfA.h"

#include "foundation/DSysUtil_Text.h" // TrimA
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "platform/xml/Xml.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace tarvo {

using platform::TDbConnection;
using platform::TDbStatement;
using platform::TXmlNode;

namespace {

// Keys of the order-value files compare without regard to case.
std::string Klic(std::string_view a, std::string_view b) {
    // Trimming and upper-casing happen on both sides, when the file is read and when a row is
    // looked up, so " zeď ;Plot" and "ZEĎ", "plot" meet as the same key.
    return platform::UpperCaseUtf8(TrimA(a)) + "-" + platform::UpperCaseUtf8(TrimA(b));
}

// True only when the whole text is one decimal number that fits int64: "12" passes, while "",
// "12a", "+5" and " 7" fail, so callers trim first where blanks may occur. After a failure v must
// not be used, because "12a" has already stored 12 in it.
bool CeleCislo(std::string_view s, int64_t& v) {
    s = std::string_view(s).substr(0);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// An order-value file: "a;b;value" lines, the first line of a key wins; none when missing.
std::map<std::string, int32_t> Poradi(const std::string& file) {
    std::map<std::string, int32_t> m;
    // A file that cannot be opened just ends the loop at once. The empty map then makes BindHi
    // write Null for every order value.
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string x; std::getline(ss, x, ';');)
            f.push_back(x);
        int64_t v = 0;
        // Values outside 0 to 255 and lines with fewer than three fields are passed over without a
        // message. Such a line does not occupy its key: after "a;b;300", a later "a;b;7" still
        // gives 7. For two valid lines emplace keeps the earlier one.
        if (f.size() >= 3 && CeleCislo(TrimA(f[2]), v) && v >= 0 && v <= 255)
            m.emplace(Klic(f[0], f[1]), int32_t(v));
    }
    return m;
}

// The first child element of a local name.
TXmlNode Dite(TXmlNode n, std::string_view local) {
    // Local names are compared, so the prefix the schema uses for its own elements does not
    // matter. Only direct children are looked at, and an empty node gives an empty node, which
    // lets calls be chained without a check after each step.
    if (n)
        for (TXmlNode c : n.ChildNodes())
            if (c.IsElement() && c.LocalName() == local)
                return c;
    return {};
}

// Follows the first match at each step and never goes back to try a sibling: if the first
// "sequence" lacks the wanted child, the result is empty even when a second "sequence" has it.
TXmlNode Cesta(TXmlNode n, std::initializer_list<std::string_view> path) {
    for (std::string_view p : path)
        n = Dite(n, p);
    return n;
}

// Reads the documentation text of an element. In the common schema this text also serves as part
// of the key into the order values, so it is more than a label there.
std::string Popis(TXmlNode n) {
    const TXmlNode d = Cesta(n, {"annotation", "documentation"});
    return d ? d.Text() : std::string();
}

// The attribute kind of an attribute element, 0 for none the catalogue keeps.
int32_t DruhAtributu(TXmlNode e) {
    // A type attribute decides alone: with any other type name the result is 0, and an inline
    // simpleType is not looked at. The names are compared as text, including the prefix "xs:".
    if (e.HasAttribute("type")) {
        const std::string t = e.Attribute("type");
        return t == "xs:nonNegativeInteger" ? 1
               : t == "xs:string"           ? 3
               : t == "xs:dateTime"         ? 4
               : t == "xs:date"             ? 6
               : t == "xs:boolean"          ? 7
                                            : 0;
    }
    // Without a type attribute, a restriction of xs:integer is a code list (2), whose enumeration
    // values go to `cis`, and the union of date and dateTime is 5. Kinds 4, 5 and 6 stay distinct
    // in `atr` but share one list of an object type in Odkazy.
    const TXmlNode st = Dite(e, "simpleType");
    if (const TXmlNode r = Dite(st, "restriction"); r && r.Attribute("base") == "xs:integer")
        return 2;
    if (const TXmlNode u = Dite(st, "union"); u && u.Attribute("memberTypes") == "xs:date xs:dateTime")
        return 5;
    return 0;
}

// Names that get no row in `atr`. As Odkazy looks every name up there, a reference to one of them
// finds nothing and takes up no positional column, unless Skupina first replaces it with names
// that do have a row.
constexpr std::string_view Vynechane[] = {
    "SpolecneAtributyVsechObjektu", "ID", "IDZmeny", "PopisObjektu", "IDEditora", "DatumVkladu", "VkladOsoba",
    "DatumZmeny", "ZmenaOsoba", "DatumPlatnosti", "SpolecneAtributyObjektuZPS", "UrovenUmisteniObjektuZPS", "ICS",
    "SpolecneAtributyObjektuDefinicnichBodu", "SpolecneAtributyObjektuTI", "IDVlastnika",
    "IDProvozovateleZeZakona", "IDSpravce", "IDProvozovatele", "IDExterni", "NeuplnaData", "TridaPresnosti",
    "TridaPresnostiPoloha", "TridaPresnostiVyska", "UrovenUmisteniObjektuTI", "EvidencniCisloObjektu",
    "SpolecneAtributyObjektuPasemTI", "SpolecneAtributyObjektuZPS_TI", "SpolecneAtributyObjektuDI",
    "UrovenUmisteniObjektuDI", "SpolecneAtributyObjektuPasemDI", "SpolecneAtributyObjektuZameru", "IDPodani",
    "IDZmenyZpracovatele"};

// The attributes the catalogue keeps for a referenced name.
std::vector<std::string> Skupina(const std::string& ref) {
    // A reference to a group stands for several attributes, but just the ones listed here go on to
    // the catalogue. Their order matters, since it is the order in which they take the positional
    // columns of their kind.
    if (ref == "SpolecneAtributyObjektuZPS")
        return {"ZpusobPorizeniZPS"};
    if (ref == "SpolecneAtributyObjektuTI" || ref == "SpolecneAtributyObjektuPasemTI")
        return {"ZpusobPorizeniTI", "KritickaTI"};
    if (ref == "SpolecneAtributyObjektuZPS_TI")
        return {"ZpusobPorizeniTI", "StavObjektu"};
    if (ref == "SpolecneAtributyObjektuDI" || ref == "SpolecneAtributyObjektuPasemDI")
        return {"ZpusobPorizeniDI"};
    // A name that is no expanded group stands for itself. This also holds for groups without a
    // case above, which then drop out because `atr` has no row for them.
    return {ref};
}

// Default drawing features by object name. Several objects may share a feature, so the map cannot
// be read backwards from feature to object. It is built at the first call and lives until the
// program ends, which makes the returned reference lasting.
const std::map<std::string, std::string>& VestaveneRysy() {
    static const std::map<std::string, std::string> m = {
        {"PodrobnyBodZPS", "1.07"},
        {"VyskovyBodNaTerenu", "1.03"},
        {"IdentickyBod", "1.10"},
        {"HraniceBudovy", "bud.nerozliš"},
        {"VnitrniCleneniBudovStaveb", "bud.nerozliš"},
        {"HraniceDopravniStavbyPlochy", "Komunikace"},
        {"HraniceOstatniPlochy", "rozh.ostatní"},
        {"HraniceUdrzovaneZelene", "rozh.kultur"},
        {"VnitrniCleneniDopravniPlochy", "rozh.vozovky"},
        {"HraniceStavby", "Stavby"},
        {"HraniceZdi", "opěrné zdi"},
        {"HraniceSchodiste", "schody"},
        {"HraniceVodnihoDila", "zs_hran.vod.ploch"},
        {"PlochaBudovy", "DTM Budova A"},
        {"DefinicniBodBudovy", "4.02"},
        {"PlochaDvoruNadvori", "DTM Nádvoří A"},
        {"PlochaZdi", "DTM Zeď A"},
        {"PlochaZahradnihoBazenu", "DTM Nádrž A"},
        {"NosicTechnickehoZarizeni", "4.11"},
        {"StudnaNaVerejnemProstranstvi", "8.11"},
        {"PlochaHrbitova", "DTM Zeleň A"},
        {"PlochaHriste", "DTM Hřiště A"},
        {"ProvozniPlochaPozemniKomunikace", "DTM Silnice A"},
        {"PlochaCyklostezky", "DTM Ost.silnice A"},
        {"PlochaDelicihoPasu", "DTM Ost.silnice A"},
        {"PlochaDopravnihoOstruvku", "DTM Dop.ostrůvek A"},
        {"PlochaChodniku", "DTM Ost.silnice A"},
        {"PlochaNajezduSjezduVjezdu", "DTM Ost.silnice A"},
        {"PlochaParkovisteOdstavnePlochy", "DTM Ost.silnice A"},
        {"PlochaPridruzenePlochy", "DTM Ost.silnice A"},
        {"PlochaManipulacniPlochy", "DTM Ost.silnice A"},
        {"PlochaVodniNadrze", "DTM Nádrž A"},
        {"PlochaJezera", "DTM Nádrž A"},
        {"PlochaVodnihoToku", "DTM Vodní tok A"},
        {"PlochaLesa", "DTM Les A"},
        {"PlochaZahrady", "DTM Zahrada A"},
        {"PlochaUdrzovanePlochyZelene", "DTM Zeleň A"},
        {"ZemedelskaPlocha", "DTM Zemědělství A"},
        {"HospodarskyNevyuzivanaPlocha", "DTM Hosp.neuživ. A"},
        {"DefinicniBodZahrady", "3.04"},
        {"DefinicniBodLesa", "3.08"},
        {"DefinicniBodUdrzovanePlochyZelene", "3.14"},
        {"DefinicniBodHrbitova", "3.15"},
        {"PlochaDrobneKulturniStavby", "DTM Kult.stavba A"},
        {"PlochaDrobneSakralniStavby", "DTM Kult.stavba A"}};
    return m;
}

// Chooses the feature from the most specific rule to the most general: object name, then geometry
// code, then, for geometry "03", the category. "PlochaLesa" gives "DTM Les A" whatever its
// category, while an unlisted object with geometry "01" gives "1.07".
std::string RysTypu(const std::string& objekt, const std::string& geom, const std::string& kateg) {
    if (const auto it = VestaveneRysy().find(objekt); it != VestaveneRysy().end())
        return it->second;
    if (geom == "01")
        return "1.07";
    if (geom == "02")
        return "Pomocná 1";
    if (geom == "04")
        return "Popis objektu";
    if (geom == "05")
        return "Pomocná 2";
    // Any other geometry code gives an empty feature name. The row is still inserted, with that
    // empty text as its LyxFeat.
    if (geom != "03")
        return {};
    static const std::map<std::string, std::string> podleKategorie = {
        {"Dopravní stavby", "DTM Ost.doprava A"},
        {"Ochranná a bezpečnostní pásma", "Ochranné pásmo A"},
        {"Součásti a příslušenství staveb", "DTM Zeď A"},
        {"Stavby pro průmyslové účely a hospodářství", "DTM Průmysl A"},
        {"Stavby technické infrastruktury", "DTM Stavby TI A"},
        {"Vodní díla", "DTM Vodní dílo A"},
        {"Záměry na provedení změn dopravní a technické infrastruktury", "DTM Záměr A"}};
    // The category must match the schema's text exactly, including case and accents. An unknown
    // one falls back to "Lokalita A", so an object of geometry "03" always gets a feature.
    const auto it = podleKategorie.find(kateg);
    return it == podleKategorie.end() ? std::string("Lokalita A") : it->second;
}

// A missing order value becomes Null and not 0, because 0 is itself a valid order value.
void BindHi(TDbStatement& s, int i, const std::map<std::string, int32_t>& m, const std::string& key) {
    const auto it = m.find(key);
    if (it == m.end())
        s.BindNull(i);
    else
        s.BindInt64(i, it->second);
}

// One run of the builder over the schema folder into the new catalogue.
class TCteniSchemat {
public:
    // H1 orders object types by code and geometry, H2 orders code values by the descriptions of
    // attribute and value. The connection is held by reference and must outlive the reader.
    TCteniSchemat(TDbConnection& db, const std::string& slozka)
        : Db(db), Slozka(slozka), H1(Poradi(slozka + "/h1.csv")), H2(Poradi(slozka + "/h2.csv")) {}

    // The message of the largest attribute counts, empty when no type was read.
    std::string Cist() {
        // The attributes have to be in `atr` before any object schema is read, since Odkazy turns
        // names into ids by querying that table. Without this file the object types are still
        // entered, but with all their attribute columns Null.
        if (platform::FileExists(Slozka + "/common/atributy.xsd"))
            Atributy();
        // This is the one case that gives an empty message. A folder that exists but holds no
        // usable schema yields the message with zero counts.
        if (!platform::DirectoryExists(Slozka + "/objekty"))
            return {};
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(Slozka + "/objekty")) {
            std::string n = e.path().filename().string();
            std::string lower = n;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return char(std::tolower(uint8_t(c))); });
            if (e.is_regular_file() && lower.ends_with(".xsd"))
                files.push_back(e.path().string());
        }
        // A directory is listed in no guaranteed order; sorting the paths makes the rows of
        // `katalog` go in in the same order on each run.
        std::sort(files.begin(), files.end());
        platform::TDbTransaction t(Db);
        for (const std::string& f : files)
            Objekt(f);
        t.Commit();
        // The counts are the largest number of attributes of one kind found in a single object
        // type, to be compared with the columns available: 3 int, 7 cis, 3 str, 1 date and 1 bool.
        // A report of "cis: 8" means that some type had a code list that got no column.
        return "Počty atributů - int: " + std::to_string(Max[0]) + ", cis: " + std::to_string(Max[1]) +
               ", str: " + std::to_string(Max[2]) + ", date: " + std::to_string(Max[3]) +
               ", bool: " + std::to_string(Max[4]);
    }

private:
    void Atributy() {
        platform::TXmlDocument doc;
        doc.LoadFromFile(Slozka + "/common/atributy.xsd");
        TDbStatement atr = Db.Prepare("INSERT INTO [atr] (Id, Objekt, Typ, Popis) VALUES (:Id, :Objekt, :Typ, :Popis)");
        TDbStatement cis = Db.Prepare("INSERT INTO [cis] (Id, Atr, Hodnota, Popis, LyxFeat, LyxBarva, LyxSila, Hi) "
                                      "VALUES (:Id, :Atr, :Hodnota, :Popis, NULL, NULL, NULL, :Hi)");
        // Both counters run through the whole file. Ids start at 0, so 0 is a real attribute id in
        // the catalogue columns, and absence is expressed by Null.
        int64_t idAtr = 0, idCis = 0;
        platform::TDbTransaction t(Db);
        for (TXmlNode e : doc.DocumentElement().ChildElements("element")) {
            const std::string name = e.Attribute("name");
            if (name.empty() || std::find(std::begin(Vynechane), std::end(Vynechane), name) != std::end(Vynechane))
                continue;
            const int32_t druh = DruhAtributu(e);
            if (druh == 0)
                continue;
            const std::string popis = Popis(e);
            // The id is taken only after the filters above, so skipped elements leave no gaps in
            // the numbering.
            const int64_t id = idAtr++;
            // SQLite does not accept new bindings on a statement that has been stepped until it is
            // reset, hence the reset before each row.
            atr.Reset();
            atr.BindInt64(1, id);
            atr.BindText(2, name);
            atr.BindInt64(3, druh);
            atr.BindText(4, popis);
            atr.Step();
            // Only code lists have values to enter; the other kinds are complete with their `atr`
            // row.
            if (druh != 2)
                continue;
            for (TXmlNode v : Cesta(e, {"simpleType", "restriction"}).ChildElements("enumeration")) {
                int64_t hodnota = 0;
                if (!CeleCislo(v.Attribute("value"), hodnota))
                    continue;
                const std::string vPopis = Popis(v);
                cis.Reset();
                cis.BindInt64(1, idCis++);
                cis.BindInt64(2, id);
                // The value is stored in its normal decimal form, not as written in the schema:
                // "01" becomes "1". An enumeration value that is not a whole number has been
                // skipped above and uses up no id.
                cis.BindText(3, std::to_string(hodnota));
                cis.BindText(4, vPopis);
                // The NULL columns are literals in the statement, so the order value is parameter
                // 5. Its key is made of the two descriptions, not of the attribute's name or the
                // numeric value.
                BindHi(cis, 5, H2, Klic(popis, vPopis));
                cis.Step();
            }
        }
        t.Commit();
    }

    // Enters at most one object type per file, taken from the first global element. A schema
    // without the expected outline is left out without a message, so other schemas in the folder
    // do not stop the run.
    void Objekt(const std::string& file) {
        platform::TXmlDocument doc;
        doc.LoadFromFile(file);
        const TXmlNode schema = doc.DocumentElement();
        const std::string ns = schema.Attribute("targetNamespace");
        const TXmlNode typ = Dite(schema, "element");
        if (ns.empty() || !typ || typ.Attribute("name").empty())
            return;
        const TXmlNode seq = Cesta(typ, {"complexType", "sequence"});
        // The first element of the sequence must be the type's name with a fixed value; this tells
        // an object schema from any other schema.
        const TXmlNode prvni = Dite(seq, "element");
        if (!prvni || prvni.Attribute("name") != "ObjektovyTypNazev" || !prvni.HasAttribute("fixed"))
            return;
        std::string code, geom, kateg, skupina, obsCast;
        // The code and the geometry are fixed attributes of the name element. They stay apart in
        // the row and together form the key of the type's order value.
        const TXmlNode ext = Cesta(prvni, {"complexType", "simpleContent", "extension"});
        for (TXmlNode a : ext.ChildElements("attribute")) {
            if (a.Attribute("name") == "code_base")
                code = a.Attribute("fixed");
            else if (a.Attribute("name") == "code_suffix")
                geom = a.Attribute("fixed");
        }
        const std::string popis = prvni.Attribute("fixed");
        // One list of attribute ids per kind: 0 int, 1 code list, 2 text, 3 date, 4 logical.
        // Odkazy fills them by these indexes, and the binding below relies on the same order.
        std::vector<int64_t> seznamy[5];
        for (TXmlNode e : Dite(seq, "sequence").ChildElements("element")) {
            const std::string name = e.Attribute("name");
            if (name == "KategorieObjektu")
                kateg = e.Attribute("fixed");
            else if (name == "SkupinaObjektu")
                skupina = e.Attribute("fixed");
            else if (name == "ObsahovaCast")
                obsCast = e.Attribute("fixed");
            else if (name == "ZaznamyObjektu")
                Odkazy(e, popis, seznamy);
        }
        // A type without a geometry code gets no row. The test stands before the maxima are
        // updated, so such a type does not influence the reported counts either.
        if (geom.empty())
            return;
        for (int k = 0; k < 5; ++k)
            Max[k] = std::max(Max[k], seznamy[k].size());
        TDbStatement s = Db.Prepare(
            "INSERT INTO [katalog] (Ns, LyxFeat, LyxBarva, LyxSila, Objekt, Code, Geom, ObsCast, Kateg, Skupina, "
            "Popis, Hi, I1, I2, I3, C1, C2, C3, C4, C5, C6, C7, S1, S2, S3, D1, B1) VALUES (?, ?, NULL, NULL, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const std::string objekt = typ.Attribute("name");
        // Parameters 1 to 9 are the texts, 10 is the order value and 11 to 25 are the attribute
        // columns I1 to B1. A new column must be added in the statement and in the bindings at the
        // same place.
        int i = 1;
        for (const std::string& v : {ns, RysTypu(objekt, geom, kateg), objekt, code, geom, obsCast, kateg, skupina, popis})
            s.BindText(i++, v);
        BindHi(s, i++, H1, Klic(code, geom));
        // Each kind fills its columns from the left and the rest become Null: two code lists go to
        // parameters 14 and 15 (C1, C2), and 16 to 20 stay Null. Ids beyond the number of columns
        // are not stored, though they count in the reported maxima.
        for (const auto& [kind, count] : {std::pair{0, 3}, {1, 7}, {2, 3}, {3, 1}, {4, 1}})
            for (int j = 0; j < count; ++j, ++i)
                if (size_t(j) < seznamy[kind].size())
                    s.BindInt64(i, seznamy[kind][size_t(j)]);
                else
                    s.BindNull(i);
        s.Step();
    }

    // The attribute references of the records' attribute group into the lists by kind.
    void Odkazy(TXmlNode zaznamy, const std::string& popis, std::vector<int64_t> (&seznamy)[5]) {
        // The group is reached through nested anonymous types: the records, one record, its
        // attribute group. If a level is missing or named otherwise, the lists stay empty and the
        // type is entered without attributes.
        const TXmlNode zaznam = Dite(Cesta(zaznamy, {"complexType", "sequence"}), "element");
        if (!zaznam || zaznam.Attribute("name") != "ZaznamObjektu")
            return;
        TXmlNode all;
        // The first AtributyObjektu counts; the test of `all` keeps a later one from replacing it.
        for (TXmlNode e : Cesta(zaznam, {"complexType", "sequence"}).ChildElements("element"))
            if (!all && e.Attribute("name") == "AtributyObjektu")
                all = Cesta(e, {"complexType", "all"});
        TDbStatement q = Db.Prepare("SELECT Id, Typ FROM [atr] WHERE Objekt=:Objekt");
        for (TXmlNode e : all.ChildElements("element")) {
            if (!e.HasAttribute("ref"))
                continue;
            const std::string ref = e.Attribute("ref");
            // Every reference that carries minOccurs is logged, before the prefix is tested, so
            // references into other schemas appear in the log too.
            if (e.HasAttribute("minOccurs"))
                MainPomPort().AddPrn(1, popis + " - " + ref + " - minOccurs: " + e.Attribute("minOccurs"));
            if (!ref.starts_with("atr:"))
                continue;
            // The prefix is four characters long: "atr:StavObjektu" is looked up as "StavObjektu".
            for (const std::string& a : Skupina(ref.substr(4))) {
                q.Reset();
                q.BindText(1, a);
                // Names without a row in `atr` are passed over; that is how the excluded
                // attributes drop out here.
                if (!q.Step())
                    continue;
                const int64_t id = q.ColumnInt64(0), druh = q.ColumnInt64(1);
                // Kinds 4, 5 and 6 all go to list 3, for which the catalogue has the single column
                // D1, so the first date reference of a type is the one stored.
                const int k = druh <= 1 ? 0 : druh == 2 ? 1 : druh == 3 ? 2 : druh <= 6 ? 3 : druh == 7 ? 4 : -1;
                // Different groups can bring the same attribute, as ZpusobPorizeniTI comes from
                // both SpolecneAtributyObjektuTI and SpolecneAtributyObjektuZPS_TI. It is entered
                // once, so that it does not take two columns.
                if (k >= 0 && std::find(seznamy[k].begin(), seznamy[k].end(), id) == seznamy[k].end())
                    seznamy[k].push_back(id);
            }
            q.Reset();
        }
    }

    TDbConnection& Db;
    std::string Slozka;
    std::map<std::string, int32_t> H1, H2;
    size_t Max[5] = {};
};

// Without an installed dialog port the message is dropped, so the builder also runs where there is
// no user interface.
void Zprava(const std::string& text) {
    if (WorkGdsPorts().Dialogs)
        WorkGdsPorts().Dialogs->ShowMessage(text);
}

} // namespace

std::string TJvfA::vytvoritKatalog(const std::string& verzeJvf, bool prepsat, const std::string& schemaRoot) {
    std::string verze = verzeJvf;
    // Only the folder name is built from this dashed form: "1.4.3" reads from
    // JVF_DTM_1-4-3_XSD/xsd below the root. The target name is left to nazevKatalogu, which gets
    // the version as passed.
    std::replace(verze.begin(), verze.end(), '.', '-');
    const std::string slozka = platform::IncludeTrailingPathDelimiter(schemaRoot) + "JVF_DTM_" + verze + "_XSD/xsd";
    const std::string cil = nazevKatalogu(verzeJvf);
    if (platform::FileExists(cil) && prepsat && std::remove(cil.c_str()) != 0)
        throw platform::EDbError("Soubor nelze smazat " + cil);
    // Reached with a file present when prepsat is false. Nothing is written, and the text is
    // returned without a message box, unlike the errors caught below.
    if (platform::FileExists(cil))
        return "Katalog objektů DTM už existuje a nebude přepsán.";
    std::string pocty;
    try {
        // The catalogue takes its name only when complete.
        platform::WriteDbFileAtomic(cil, [&](const std::string& uniqueName) {
            // The connection lives inside the callback, so it is closed before the atomic write
            // goes on with the finished file.
            TDbConnection db(uniqueName, TDbConnection::TOpen::Create);
            db.Exec(jvfddl::Katalog() + "; " + jvfddl::Atr() + "; " + jvfddl::Cis());
            // Without the schema folder the catalogue is still created, with its three tables
            // empty, and no counts are shown.
            if (platform::DirectoryExists(slozka))
                pocty = TCteniSchemat(db, slozka).Cist();
        });
    } catch (const std::exception& e) {
        Zprava(e.what());
        return e.what();
    }
    if (!pocty.empty())
        Zprava(pocty);
    return {};
}

// Needs an open work database. It inserts without checking for rows already present.
void TJvfA::doplnitKatDoprInfo() {
    TDbStatement s = FDb->Prepare("INSERT INTO [katalog] (Ns, LyxFeat, Objekt, Code, Geom, ObsCast, Kateg, Skupina, "
                                  "Popis) VALUES (?, ?, ?, ?, '03', ?, 'Doprovodné informace', "
                                  "'Doprovodné informace', ?)");
    // The entries of a row follow the question marks of the statement: Ns, LyxFeat, Objekt, Code,
    // ObsCast, Popis. The geometry '03' and both group texts are the same for all three and stand
    // in the statement.
    static constexpr const char* rows[3][6] = {
        {"ivydej", "Lokalita A", "ObvodDatoveSady", "1", "VŠE", "Obvod datové sady"},
        {"izmena", "DTM Oblast změny A", "OblastZmeny", "2", "VŠE", "Oblast změny"},
        {"ikozps", "DTM Komplet ZPS A", "OblastKompletniZPS", "3", "ZPS", "Oblast kompletní ZPS"}};
    for (const auto& r : rows) {
        s.Reset();
        for (int i = 0; i < 6; ++i)
            s.BindText(i + 1, r[i]);
        s.Step();
    }
}

// The target is tested before anything is read, so an existing catalogue is never overwritten. An
// error raised while writing is not caught here and reaches the caller.
bool TJvfA::kopirovatKatalog(const std::string& noveJmenoMdb, bool smazatHodnoty) {
    if (platform::FileExists(noveJmenoMdb))
        return false;
    const std::string bytes = platform::ReadWholeFile(jmenoMdb);
    platform::WriteDbFileAtomic(noveJmenoMdb, [&](const std::string& uniqueName) {
        JvfNapsatKopii(uniqueName, bytes);
        TDbConnection db(uniqueName, TDbConnection::TOpen::ReadWrite);
        // The index goes first, because SQLite drops a table's indexes along with it and would
        // then refuse the DROP INDEX. For the same reason the source must have idx_typ, which is
        // not so while a THromadnyZapis has it removed.
        db.Exec("DROP INDEX [idx_typ]; DROP TABLE [prvek]; DROP TABLE [metadata]");
        // dC1 to dC7 are the defaults kept beside the code-list columns. Without smazatHodnoty the
        // tuned defaults pass into the new catalogue.
        if (smazatHodnoty)
            db.Exec("UPDATE [katalog] SET dC1=NULL, dC2=NULL, dC3=NULL, dC4=NULL, dC5=NULL, dC6=NULL, dC7=NULL");
    });
    return platform::FileExists(noveJmenoMdb);
}

} // namespace tarvo
