// Technical-map exchange files (JVF DTM) into a work drawing and its JVF work database: every object
// record becomes a row of `prvek` and a symbol, text, line, area or list point linked to the row by
// attribute 4226 with the row's key. Points come first, then the other objects by placement level, then
// the accompanying information (the data set's extent, the area of change, the areas of complete ZPS)
// with the survey metadata. A validation report of the register imports the JVF file beside it and marks
// each object with the errors the report lists for its geometry.
#include "import/DataLoad.h"

#include "foundation/DSysUtil_Text.h" // TrimA
#include "import/JvfA.h"
#include "import/JvfRamec.h"
#include "landtake/OperaceGml.h" // StejneJmenoGml
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "platform/xml/Xml.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>

namespace tarvo {

using platform::TFieldValue;
using platform::TXmlNode;

namespace {

constexpr uint16_t AtrIdVyk = 4226;
// The three values of FDlp.TypQy_Open that the run tells apart: 21 adds to the drawing and skips
// records whose JVF id the database already has, 22 puts back one chosen record, and 23 opens the
// work database under its own version instead of the file's.
constexpr uint8_t ModAktivni = 21, ModObnova = 22, ModVerzeVykresu = 23;

void PrnJvf(const std::string& text) {
    MainPomPort().AddPrn(1, text);
}

// Lower-cases ASCII letters alone; the bytes of accented UTF-8 letters lie outside A to Z and pass
// unchanged.
std::string Mala(std::string s) {
    for (char& c : s)
        c = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    return s;
}

// Types of these namespaces are read in the pass of their own before the others, their points go
// to the point list instead of the drawing, and their row keys count down instead of up.
bool JeBodovyTyp(const std::string& ns) {
    return ns == "pobzps" || ns == "idebod" || ns == "vybote";
}

// A child element by its name as written, else by its local name in the namespace given.
TXmlNode Najit(TXmlNode parent, std::string_view name, std::string_view ns, bool nsFirst = false) {
    // An absent parent gives an absent child, so look-ups can be nested without a test at each
    // step.
    if (!parent)
        return {};
    TXmlNode byName, byNs;
    // The first match of either kind is kept while the children are walked, and nsFirst decides
    // which kind wins when both exist. Documents with other prefixes than expected are thus still
    // read through the namespace.
    for (TXmlNode c : parent.ChildNodes()) {
        if (!c.IsElement())
            continue;
        if (!byName && c.NameIs(name))
            byName = c;
        if (!byNs && c.LocalName() == name && c.NamespaceURI() == ns)
            byNs = c;
    }
    return nsFirst ? (byNs ? byNs : byName) : (byName ? byName : byNs);
}

} // namespace

// Elements that are missing leave their strings empty and their nodes absent. Run takes an empty
// Verze as an unrecognised file and imports nothing from it.
TJvfRamec CistJvfRamec(const platform::TXmlDocument& doc) {
    TJvfRamec r;
    r.DataJvf = Najit(doc.DocumentElement(), "DataJVFDTM", "cmn");
    auto text = [&](std::string_view n) {
        const TXmlNode e = Najit(r.DataJvf, n, "cmn");
        return e ? TrimA(e.Text()) : std::string();
    };
    r.Verze = text("VerzeJVFDTM");
    r.Datum = text("DatumZapisu");
    r.Typ = text("TypZapisu");
    r.Data = Najit(r.DataJvf, "Data", "cmn");
    // Object types are told by their namespace and kept in document order, which is also the order
    // of import within a pass.
    if (r.Data)
        for (TXmlNode c : r.Data.ChildNodes())
            if (c.IsElement() && c.NamespaceURI() == "objtyp")
                r.Objekty.push_back(c);
    return r;
}

namespace {

// The whole trimmed text must be one number within int32_t, otherwise the value stays empty: " 12
// " gives 12, while "1.5" stops at the dot and gives an empty value, as do "12a" and "+5".
TFieldValue Cele(const std::string& text) {
    const std::string t = TrimA(text);
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        return {};
    return v;
}

// A date in year 0001 counts as not given. Other text is passed on as it stands, without a check
// of its form.
TFieldValue Datum(const std::string& text) {
    const std::string t = TrimA(text);
    return t.empty() || t.starts_with("0001-") ? TFieldValue{} : TFieldValue{t};
}

// Whatever is neither "1" nor "true" in any letter case reads as no, unreadable text included.
bool AnoNe(const std::string& text) {
    const std::string t = Mala(TrimA(text));
    return t == "1" || t == "true";
}

} // namespace

// What the catalogue says of an object name: its type, feature template and the names of the type's
// own attributes by column (I1 … B1).
struct TTypJvf {
    // Sablona may hold placeholders $C1 to $C7, which Rys fills from the code values of a record.
    std::string Ns, Sablona;
    // Entry i belongs to column jsI1 + i, so the order here, the order of names in Typ and the
    // order of the js columns have to agree. An empty name means that the type does not use the
    // column.
    std::string Atr[jsB1 - jsI1 + 1];
    std::array<TFieldValue, 7> Ciselnik; // the C1 … C7 attribute ids
};

// One run of the JVF import.
class TJvfImport {
public:
    TJvfImport(TWorkDataLoad& l, TAbstractRepos& sender, const std::string& jmi, const std::string& jmo)
        : L(l), R(sender), Soubor(jmi), Jmo(jmo), Mod(l.FDlp.TypQy_Open) {}

    void Run();

private:
    void CistReport(const std::string& report);
    int64_t Odhad() const;
    void Importovat(const TJvfRamec& ramec);
    // The rows of one pass in one transaction, committed also when the pass fails, so that the rows of
    // the elements already written stay with them.
    template <class F> void Pruchod(F&& pass) {
        // The transaction spans the whole pass, and the exception goes on to the caller after the
        // commit, so a failed pass also ends the import.
        platform::TDbTransaction t(Db->Db());
        try {
            pass();
        } catch (...) {
            t.Commit();
            throw;
        }
        t.Commit();
    }
    const TTypJvf* Typ(std::string_view objekt);
    void Objekt(TXmlNode el, int32_t pruchod, bool bodovy);
    int64_t Geometrie(TXmlNode g, const TTypJvf& t, TJvfHodnoty& h);
    void Atribut(const TTypJvf& t, TXmlNode a, TJvfHodnoty& h);
    std::string Rys(const TTypJvf& t, const TJvfHodnoty& h);
    void Konec();
    void Doprovodne(TXmlNode data, bool metadata, bool plochy);
    void Plocha(TXmlNode geomParent, const std::string& ns, const std::string& feature, const std::string& zapis,
                const TFieldValue& popis, const TFieldValue& datum, int32_t level);
    void ChybyGeometrie(TXmlNode g, TJvfHodnoty& h);
    void NahraditPuvodni();

    TWorkDataLoad& L;
    TAbstractRepos& R;
    std::string Soubor, Jmo;
    uint8_t Mod;
    // Report is set once a JVF file is found beside a validation report and turns on the error
    // marks in V1 and V2. Odvozene false leaves out the derived ZPS areas.
    bool Report = false, Odvozene = true;
    bool Nalezen = false; // the restore found its record: the search ends
    // Both maps are keyed by the gml:id of a geometry. The count covers all errors listed for it,
    // the text is that of the first one.
    std::map<std::string, int32_t> ChybPocet;
    std::map<std::string, std::string> ChybText;
    // Klic is the key that the next record will get. It moves on after a record is stored, so a
    // record that fails leaves its key to the following one.
    int64_t Importovano = 0, Duplicit = 0, Klic = 0;
    // The highest placement level met so far. It is raised while records are read, before they are
    // filtered by level, and tells Importovat how many passes are needed.
    int32_t MaxLevel = 0;
    // The stage and the step within Objekt, kept for the error message; they have no effect on the
    // import.
    std::string Misto, Krok;
    std::unique_ptr<TJvfA> Db;
    // Names that the catalogue does not know are held too, with a null pointer, so they are not
    // queried again. The transparent comparison allows a look-up by string_view.
    std::map<std::string, std::unique_ptr<TTypJvf>, std::less<>> Typy;
};

// Replaces Soubor by the JVF file found in the report's folder, then collects the report's errors
// by gml:id. The errors are needed before the first geometry is read.
void TJvfImport::CistReport(const std::string& report) {
    const std::string dir = platform::ExtractFilePath(report);
    // The folder's entries in listing order; the first JVF file is imported.
    for (const auto& e : std::filesystem::directory_iterator(dir.empty() ? "." : dir)) {
        const std::string n = platform::UpperCaseUtf8(e.path().filename().string());
        if (e.is_regular_file() && n.ends_with(".JVF.XML")) {
            Soubor = e.path().string();
            break;
        }
    }
    // No JVF file was found: Soubor still names the report, Report stays false and no error marks
    // will be written.
    if (Soubor == report)
        return;
    Report = true;
    platform::TXmlDocument doc;
    doc.LoadFromFile(report);
    for (TXmlNode k : Najit(doc.DocumentElement(), "Kontroly", {}).ChildElements("Kontrola")) {
        const TXmlNode kod = Najit(k, "KodKontroly", {});
        const std::string code = kod ? kod.Text() : std::string("bez kódu");
        for (TXmlNode ch : Najit(k, "SeznamChyb", {}).ChildElements("Chyba")) {
            const TXmlNode id = Najit(ch, "GmlID", {});
            // An error without an id cannot be assigned to a geometry.
            if (!id)
                continue;
            const std::string gmlId = id.Text();
            ++ChybPocet[gmlId];
            const TXmlNode popis = Najit(ch, "PopisChyby", {});
            std::string text = popis ? popis.Text() : std::string("bez popisu");
            // The prefix is 7 characters long and gives way to the code of the check: "Chyba :
            // xyz" under code 12 becomes "CH 12: xyz".
            if (text.starts_with("Chyba :"))
                text = "CH " + code + ": " + TrimA(text.size() > 7 ? text.substr(7) : std::string());
            // emplace leaves an entry that exists alone, so the first text stays while the count
            // above goes on.
            ChybText.emplace(gmlId, text);
        }
    }
}

// The objects of the file by its "ZaznamObjektu" tags, counted line by line.
int64_t TJvfImport::Odhad() const {
    std::ifstream in(Soubor, std::ios::binary);
    int64_t n = 0;
    bool prvni = true;
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("ZaznamObjektu");
        if (at == std::string::npos || at == 0)
            continue;
        // Without a prefix the opening tag has "<" before the name and the closing tag "/", so the
        // opening tags alone are counted.
        if (line[at - 1] == '<') {
            ++n;
        } else if (line[at - 1] == ':') {
            // With a prefix both the opening and the closing tag have ":" before the name, so
            // every other hit is counted: four hits on lines of their own make two objects.
            if (prvni)
                ++n;
            prvni = !prvni;
        }
    }
    return n;
}

// Order matters here: the report is resolved first because it changes Soubor, the version is read
// before the work database is opened with it, and the database is closed on success and on failure
// alike. A std::exception ends in the printed messages and does not reach the caller.
void TJvfImport::Run() {
    if (platform::UpperCaseUtf8(platform::ExtractFileName(Soubor)) == "REPORT_CHYBY.XML") {
        const std::string report = Soubor;
        CistReport(report);
    }
    Misto = "LoadJvf - start";
    L.SetFOwn(R);
    // Set for the time of the import and cleared on both ways out, after an error and at the
    // normal end.
    R.FStat |= rsNoSez;
    Odvozene = L.FDlp.atr != 1;
    try {
        L.ZalozSeznam(R);
        R.TestOpenSez(false, 0);
        L.IndexSezPoints();
        PrnJvf(Mod == ModAktivni  ? "Import JVF DTM do aktivního výkresu"
            : Mod == ModObnova ? "Obnova vybraného prvku z JVF"
                               : "Import JVF DTM do nového výkresu");
        platform::TXmlDocument doc;
        doc.LoadFromFile(Soubor);
        const TJvfRamec ramec = CistJvfRamec(doc);
        const TXmlNode data = ramec.DataJvf;
        const std::string &verze = ramec.Verze, &datum = ramec.Datum, &typ = ramec.Typ;
        if (verze.empty()) {
            PrnJvf("Verze JVF nebyla rozpoznána.");
        } else {
            PrnJvf("Verze JVF: " + verze);
            // The port may be unset. Where it is set, it is called with the path of the drawing's
            // .jvf_a file before TJvfA opens the database.
            if (WorkGdsPorts().ReleaseWorkDb)
                WorkGdsPorts().ReleaseWorkDb(platform::ChangeFileExt(Jmo, ".jvf_a"));
            Db = std::make_unique<TJvfA>();
            if (Mod == ModVerzeVykresu) {
                // The version is passed empty, so verzeJvf afterwards tells the database's own
                // version. A difference from the file's gives a warning and the import goes on;
                // the metadata are left as they are.
                Db->Nove(Jmo, {});
                if (Db->status != jvfNedostupna && Db->verzeJvf != verze)
                    PrnJvf("POZOR: Verze JVF aktuálního výkresu se liší: " + Db->verzeJvf);
            } else {
                Db->Nove(Jmo, verze);
                // Metadata alone. The areas need the elements' keys and a transaction, so
                // Importovat adds them after its passes.
                if (Db->status != jvfNedostupna)
                    Doprovodne(data, true, false);
            }
            PrnJvf("Typ zápisu: " + typ +
                (datum.starts_with("0001-") ? std::string(", chybné datum")
                 : datum.empty()            ? std::string()
                                            : ", datum zápisu: " + datum));
            Misto = "LoadJvf - zpracovatUvod";
            PrnJvf("Úvodní analýza počtu prvků: " + std::to_string(Odhad()));
            // With any other status no objects are imported and Konec reports a total of 0.
            if (Db->status == jvfNova || Db->status == jvfStavajici) {
                PrnJvf(Db->status == jvfNova ? "Vytvořena nová DB" : "Zjištěna stávající DB");
                Db->status = jvfImport;
                try {
                    Importovat(ramec);
                } catch (...) {
                    // The database is closed here too, before the outer handler releases it and
                    // prints the error.
                    Db->zavrit();
                    throw;
                }
                Db->zavrit();
            }
            Db.reset();
        }
    } catch (const std::exception& e) {
        // The messages name what was reached: the elements counted so far, the stage in Misto and
        // the step in Krok. Rows of a pass that broke off were committed by Pruchod, so the count
        // can be above zero although the import failed.
        Db.reset();
        R.FStat &= uint16_t(~rsNoSez);
        Konec();
        std::vector<std::string> lines = {"Chyba při importu JVF DTM:", e.what(),
                                          "Zpracovaných prvků: " + std::to_string(Importovano),
                                          "Chybové místo kódu: " + Misto};
        if (!Krok.empty())
            lines.push_back("Podrobnosti: " + Krok);
        for (const std::string& l : lines) {
            PrnJvf(l);
            R.TiskProt(true, l);
        }
        return;
    }
    R.FStat &= uint16_t(~rsNoSez);
    Konec();
}

void TJvfImport::Konec() {
    if (Duplicit > 0)
        PrnJvf("Přeskočeno prvků s duplicitním ID: " + std::to_string(Duplicit));
    const std::string celkem = "Načteno celkem prvků: " + std::to_string(Importovano);
    R.TiskProt(true, celkem);
    PrnJvf(celkem);
    PrnJvf(std::string(28, '-'));
}

void TJvfImport::Importovat(const TJvfRamec& ramec) {
    Misto = "LoadJvf - načten xml";
    // Imported points are numbered from survey record 50001 on; the header remembers that the drawing
    // already counts there, so a later import goes on from the list's number.
    TXyzObj0* sez = R.XSezObj.get();
    if (sez && R.Hdr0.SkcM.Zpmz < 50001) {
        TCisloBoduK k;
        sez->GetNovCb(k);
        TCisloBoduM m = CisloBoduKNaM(k);
        m.SetZpmz(50001);
        m.vcb = 1;
        R.Hdr0.SkcM.Zpmz = 50001;
        R.FStat |= rsHdr;
        TCisloBoduKM cb;
        cb.SetC15(m);
        sez->DalsiCislo(cb);
        sez->GetNovCb(k);
        sez->SetCb4Skup(k);
        R.DefLyxParMX.NahCbD = k;
    }
    const std::vector<TXmlNode>& objekty = ramec.Objekty;
    const bool obnova = Mod == ModObnova;
    // Spans all the passes. Dokoncit below is reached when none of them throws; after an exception
    // only the destructor runs.
    TJvfA::THromadnyZapis hromadne(*Db);
    // A full import goes through both the point part and the part for other objects; a restore
    // runs just the one that obnovaJvfJeBod names.
    if (!obnova || L.obnovaJvfJeBod) {
        Misto = "LoadJvf - zpracovat body ZPS";
        // Points take keys from noveIdBod downwards and the other objects from noveIdVyk upwards,
        // see the step in Objekt, so the two series move in opposite directions.
        Klic = Db->noveIdBod();
        Pruchod([&] {
            for (TXmlNode o : objekty)
                Objekt(o, 0, true);
        });
    }
    if (!Odvozene && !obnova)
        PrnJvf("Vynechán import odvozených ploch ZPS");
    // Called a second time because the point pass may have added points to the list since Run
    // called it, and the vertices and symbols of the following passes are compared with that list.
    L.IndexSezPoints();
    if (!obnova || !L.obnovaJvfJeBod) {
        Klic = Db->noveIdVyk();
        // Pass 0 runs in any case and reads the level of the records it visits, so MaxLevel is
        // known before pass 1 is decided. With a highest level of 2, passes 0, 1 and 2 run and
        // pass 3 is left out; a restore stops as soon as its record is found.
        for (int32_t pruchod = 0; pruchod <= 3 && (pruchod == 0 || MaxLevel >= pruchod) && !Nalezen; ++pruchod)
            Pruchod([&] {
                for (TXmlNode o : objekty)
                    Objekt(o, pruchod, false);
            });
    }
    // The accompanying areas come last, in a transaction of their own, and ask the database for
    // new keys after the rows of the passes are in. A restore leaves them out.
    if (!obnova)
        Pruchod([&] { Doprovodne(ramec.DataJvf, false, true); });
    hromadne.Dokoncit();
    L.FlushZnb();
}

// Gives null for a name that the catalogue does not hold, and Objekt then skips the whole element.
// The pointer belongs to Typy and stays valid for the run, since entries are not removed.
const TTypJvf* TJvfImport::Typ(std::string_view objekt) {
    if (const auto it = Typy.find(objekt); it != Typy.end())
        return it->second.get();
    platform::TDbStatement& q = Db->dNajitKatObjekt();
    q.Reset();
    q.BindText(1, objekt);
    std::unique_ptr<TTypJvf> t;
    if (q.Step()) {
        t = std::make_unique<TTypJvf>();
        // Columns are found by name, not by position; a column missing from the result makes at()
        // throw and so ends the import.
        std::map<std::string, int> col;
        for (int i = 0; i < q.ColumnCount(); ++i)
            col[q.ColumnName(i)] = i;
        t->Ns = q.ColumnText(col.at("Ns"));
        t->Sablona = q.ColumnText(col.at("LyxFeat"));
        static constexpr const char* names[] = {"I1", "I2", "I3", "C1", "C2", "C3", "C4", "C5", "C6", "C7",
                                                "S1", "S2", "S3", "D1", "B1"};
        // All ids are copied out before the statement is reset, because the row cannot be read
        // afterwards; only then are the attribute names looked up.
        std::vector<TFieldValue> ids;
        for (const char* n : names) {
            const int i = col.at(n);
            ids.push_back(q.ColumnNull(i) ? TFieldValue{} : TFieldValue{q.ColumnInt64(i)});
        }
        q.Reset();
        for (size_t i = 0; i < ids.size(); ++i)
            t->Atr[i] = Db->najitNazevAtributu(ids[i]);
        // The code columns start at the fourth name of the list, so C1 is ids[3] and C7 is ids[9].
        for (size_t n = 0; n < 7; ++n)
            t->Ciselnik[n] = ids[3 + n];
    }
    q.Reset();
    // Taken before the move, after which t is null.
    const TTypJvf* r = t.get();
    Typy.emplace(std::string(objekt), std::move(t));
    return r;
}

// Handles one object type with all its records. Whole types are turned away first, by catalogue,
// restored namespace, point or other pass, and derived areas; then every record is filtered by
// level, id and geometry. The element is drawn before its row is written, so a geometry that fails
// leaves no row behind.
void TJvfImport::Objekt(TXmlNode el, int32_t pruchod, bool bodovy) {
    Krok = "1";
    if (Nalezen)
        return;
    const TTypJvf* t = Typ(el.LocalName());
    if (!t)
        return;
    Krok = "2";
    if (Mod == ModObnova && t->Ns != L.obnovaJvfNs)
        return;
    const bool bod = JeBodovyTyp(t->Ns);
    if (bodovy != bod)
        return;
    if (!bod && !Odvozene) {
        // A derived ZPS area: a type of areas of the ZPS content.
        platform::TDbStatement s = Db->Db().Prepare("SELECT COUNT(*) FROM katalog WHERE Ns=? AND Geom='03' AND ObsCast='ZPS'");
        s.BindText(1, t->Ns);
        if (s.Step() && s.ColumnInt64(0) > 0)
            return;
    }
    Krok = "3";
    for (TXmlNode zaznamy : el.ChildElements("ZaznamyObjektu"))
        for (TXmlNode z : zaznamy.ChildElements("ZaznamObjektu")) {
            if (Nalezen)
                return;
            // Here the namespace match goes before the name as written. A record without the
            // element counts as "r".
            const TXmlNode zapisNode = Najit(z, "ZapisObjektu", "cmn", true);
            const std::string zapis = zapisNode ? Mala(TrimA(zapisNode.Text())) : std::string("r");
            // Fresh values for each record, so nothing carries over from the one before.
            TJvfHodnoty h;
            Krok = "4";
            for (TXmlNode a : z.ChildElements("AtributyObjektu"))
                for (TXmlNode c : a.ChildNodes()) {
                    if (!c.IsElement())
                        continue;
                    // The common attributes sit one level deeper, inside their group element,
                    // while the type's own attributes are direct children.
                    if (c.LocalName().starts_with("SpolecneAtributy")) {
                        for (TXmlNode g : c.ChildNodes())
                            if (g.IsElement())
                                Atribut(*t, g, h);
                    } else {
                        Atribut(*t, c, h);
                    }
                }
            Krok = "5";
            // A level that is missing or not a whole number counts as 0.
            const int32_t level = std::holds_alternative<int32_t>(h[jsLevel]) ? std::get<int32_t>(h[jsLevel]) : 0;
            MaxLevel = std::max(MaxLevel, level);
            if (Mod == ModObnova) {
                // Only the record restored, at any level; the first one ends the search.
                const auto* id = std::get_if<std::string>(&h[jsIdJvf]);
                if (!id || *id != L.obnovaJvfId)
                    continue;
                // Set before the geometry is tried: the search ends with this record even if its
                // geometry cannot be drawn, and the original then stays.
                Nalezen = true;
            } else if (!bod && std::clamp(level, 0, 3) != pruchod) {
                continue;
            }
            // Asked only when adding to the active drawing, and only for records with an id that
            // is not blank. Skipped records are counted for the closing message.
            if (Mod == ModAktivni && std::holds_alternative<std::string>(h[jsIdJvf])) {
                const std::string id = TrimA(std::get<std::string>(h[jsIdJvf]));
                if (!id.empty() && Db->jeIdJvf(id)) {
                    ++Duplicit;
                    continue;
                }
            }
            Krok = "6";
            const TXmlNode geom = Najit(z, "GeometrieObjektu", "cmn");
            if (!geom)
                continue;
            // The first child element is the geometry; further ones are not read.
            TXmlNode prvni;
            for (TXmlNode c : geom.ChildNodes())
                if (c.IsElement()) {
                    prvni = c;
                    break;
                }
            Krok = "7";
            // The element takes Klic as its attribute here, and the row below gets the same value;
            // Klic must not change in between, or the two lose their link. Geometrie also fills h
            // with the point number and the error marks, so it has to run before pridatPrvek.
            const int64_t v = prvni ? Geometrie(prvni, *t, h) : -1;
            Krok = "8";
            if (v < 0)
                continue;
            Krok = "9";
            Db->pridatPrvek(Klic, t->Ns, h, zapis);
            Klic += bod ? -1 : 1;
            ++Importovano;
            Krok = "11";
            // The new element and row are already stored when the old ones are removed.
            if (Mod == ModObnova)
                NahraditPuvodni();
        }
    Krok = "13";
}

// Sorts one attribute into its column by local name. A blank text leaves the column as it was, and
// a name known neither as common nor for the type is ignored.
void TJvfImport::Atribut(const TTypJvf& t, TXmlNode a, TJvfHodnoty& h) {
    const std::string text = a.Text();
    if (TrimA(text).empty())
        return;
    const std::string_view n = a.LocalName();
    struct TSpol {
        const char* Jmeno;
        uint8_t Sloupec;
        char Druh; // t text, i integer, d date, b yes/no
    };
    // Several names share a column, such as the three placement levels in jsLevel; should a record
    // hold more than one of them, the last one read stays.
    static constexpr TSpol spolecne[] = {
        {"ID", jsIdJvf, 't'},
        {"IDZmeny", jsIdZmeny, 't'},
        {"PopisObjektu", jsPopis, 't'},
        {"IDEditora", jsIdEditora, 't'},
        {"DatumVkladu", jsDatumVkladu, 'd'},
        {"VkladOsoba", jsVkladOsoba, 't'},
        {"DatumZmeny", jsDatumZmeny, 'd'},
        {"ZmenaOsoba", jsZmenaOsoba, 't'},
        {"ICS", jsIcs, 't'},
        {"UrovenUmisteniObjektuZPS", jsLevel, 'i'},
        {"UrovenUmisteniObjektuTI", jsLevel, 'i'},
        {"UrovenUmisteniObjektuDI", jsLevel, 'i'},
        {"IDVlastnika", jsIdVlastnika, 't'},
        {"IDProvozovateleZeZakona", jsIdProvZak, 't'},
        {"IDSpravce", jsIdSpravce, 't'},
        {"IDProvozovatele", jsIdProv, 't'},
        {"IDExterni", jsIdExterni, 't'},
        {"NeuplnaData", jsNeuplnaData, 'b'},
        {"EvidencniCisloObjektu", jsEvCislo, 't'},
        {"TridaPresnosti", jsPresnost, 'i'},
        {"TridaPresnostiPoloha", jsPresnost, 'i'},
        {"TridaPresnostiVyska", jsPresVyska, 'i'}};
    // Integers, dates and yes/no values are trimmed by their readers, text is stored with its
    // blanks.
    auto put = [&](size_t col, char druh) {
        h[col] = druh == 'i' ? Cele(text) : druh == 'd' ? Datum(text) : druh == 'b' ? TFieldValue{AnoNe(text)}
                                                                                   : TFieldValue{text};
    };
    // Common names are tried first, so an attribute of the type with the same name would not reach
    // its own column.
    for (const TSpol& s : spolecne)
        if (n == s.Jmeno) {
            put(s.Sloupec, s.Druh);
            return;
        }
    for (size_t i = 0; i < std::size(t.Atr); ++i) {
        if (t.Atr[i].empty() || n != t.Atr[i])
            continue;
        const size_t col = jsI1 + i;
        if (col >= jsC1 && col < jsS1) {
            // A code value: the id of its row of the attribute's code list.
            const TFieldValue v = Cele(text);
            // Cleared first, so a code that is no number or is missing from the code list ends as
            // an empty value.
            h[col] = {};
            if (std::holds_alternative<int32_t>(v)) {
                platform::TDbStatement& q = Db->dAtrId();
                q.Reset();
                BindJvf(q, 1, t.Ciselnik[col - jsC1]);
                // The number is written back as text, which drops leading zeros: "07" is looked up
                // as "7". For column C2 the attribute id comes from Ciselnik[1].
                q.BindText(2, std::to_string(std::get<int32_t>(v)));
                if (q.Step())
                    h[col] = int32_t(q.ColumnInt64(0));
                q.Reset();
            }
        } else {
            // The kind follows from the column's place: below jsC1 integers, from jsS1 up to jsD1
            // text, then the date and the yes/no value.
            put(col, col < jsC1 ? 'i' : col < jsD1 ? 't' : col == jsD1 ? 'd' : 'b');
        }
        return;
    }
}

// The record's feature: the template with the placeholders of the code values found replaced.
std::string TJvfImport::Rys(const TTypJvf& t, const TJvfHodnoty& h) {
    // Works on the row ids that Atribut stored, so all attributes of the record must be read
    // before. A code that is missing, or has no feature name of its own, leaves its placeholder in
    // the text.
    std::string name = t.Sablona;
    for (size_t n = 0; n < 7; ++n) {
        if (!std::holds_alternative<int32_t>(h[jsC1 + n]))
            continue;
        platform::TDbStatement s = Db->Db().Prepare("SELECT LyxFeat FROM [cis] WHERE Id=?");
        s.BindInt64(1, std::get<int32_t>(h[jsC1 + n]));
        if (!s.Step() || s.ColumnNull(0))
            continue;
        const std::string part = TrimA(s.ColumnText(0)), ph = "$C" + std::to_string(n + 1);
        // The search goes on behind the inserted part, so a part that itself holds the placeholder
        // cannot cause an endless loop. "A $C1" with the part "B" becomes "A B".
        for (size_t at = name.find(ph); at != std::string::npos; at = name.find(ph, at + part.size()))
            name.replace(at, ph.size(), part);
    }
    return JvfJednaMezera(name);
}

// The restored object replaces the row and the element it was taken for.
void TJvfImport::NahraditPuvodni() {
    PrnJvf("Prvek byl z JVF obnoven");
    // The element is looked for by its old key only after the row with that key was deleted; if
    // that fails, the drawing is left alone.
    if (Db->smazatPrvek(L.obnovaJvfPuvIdVyk) && R.NajdiElemAtr(R.wSt, L.obnovaJvfPuvIdVyk, AtrIdVyk)) {
        R.DeleteElement(R.wSt);
        PrnJvf("Smazán původní prvek výkresu");
    }
}

// Goes down the chain of first child elements until one has a gml:id, so an id on the Point inside
// a pointProperty is found as well. Without an id, V1 and V2 stay empty.
void TJvfImport::ChybyGeometrie(TXmlNode g, TJvfHodnoty& h) {
    std::string id;
    for (TXmlNode n = g; n && id.empty();) {
        id = n.Attribute("gml:id");
        TXmlNode next;
        for (TXmlNode c : n.ChildNodes())
            if (c.IsElement()) {
                next = c;
                break;
            }
        n = next;
    }
    if (id.empty())
        return;
    const auto p = ChybPocet.find(id);
    // With an id the count is written even when it is 0, and V2 then holds the bare id.
    h[jsV1] = p == ChybPocet.end() ? 0 : p->second;
    const auto t = ChybText.find(id);
    if (t == ChybText.end()) {
        h[jsV2] = id;
        return;
    }
    std::string text = t->second;
    // The id is put in front of the text, so its mentions inside are cut out: for id g1 the text
    // "CH 12: xyz ID: g1" gives "g1 - CH 12: xyz".
    const std::string marker = " ID: " + id;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
        text.erase(at, marker.size());
    h[jsV2] = id + " - " + text;
}

// Draws one geometry by its element name and the record's feature. A negative result means that
// nothing was added and the record gets no row. IdfByName gives 0 for a feature that is not known,
// and the geometry is still tried.
int64_t TJvfImport::Geometrie(TXmlNode g, const TTypJvf& t, TJvfHodnoty& h) {
    if (Report)
        ChybyGeometrie(g, h);
    const std::string name = Mala(TrimA(std::string(g.LocalName())));
    const std::string feature = Rys(t, h);
    const uint16_t idf = L.IdfByName(feature);
    if (name == "pointproperty" && JeBodovyTyp(t.Ns)) {
        TDSezRec_2 b{};
        const int32_t presnost = std::holds_alternative<int32_t>(h[jsPresnost]) ? std::get<int32_t>(h[jsPresnost]) : 0;
        // Accuracy classes 1 to 8 are taken as the quality code; a missing class or one outside
        // the range becomes 3.
        b.KK.K_O = int8_t(presnost >= 1 && presnost <= 8 ? presnost : 3);
        // The value is the row id in the code list found by Atribut, not the code written in the
        // file.
        const int32_t c1 = std::holds_alternative<int32_t>(h[jsC1]) ? std::get<int32_t>(h[jsC1]) : 0;
        b.atrN = uint8_t(c1 == 1 ? 1 : c1 == 2 || c1 == 3 ? 2 : c1 == 4 ? 5 : c1 == 5 ? 4 : 0);
        const std::string popis = std::holds_alternative<std::string>(h[jsPopis]) ? std::get<std::string>(h[jsPopis])
                                                                                  : std::string();
        const int32_t r = L.gmlPridejBodDoSeznamu(g, b, popis);
        // The point's number goes into the row, as no key attribute is passed to the list. PutBod1
        // has succeeded by now, and a new number was filled into b by the call.
        if (r >= 0)
            h[jsCbs] = R.TiskCisBod(b.CbN);
        return r;
    }
    // The colour 255 leaves the feature's own colours in place, as Hlava overrides them only below
    // 255.
    if (name == "pointproperty" && feature != "Popis objektu")
        return L.gmlPridejZnacku(g, idf, Klic, AtrIdVyk, 255);
    if (name == "pointproperty") {
        // The label is the type's namespace without a trailing "def", so "abcdef" would read
        // "abc".
        std::string text = t.Ns;
        if (text.ends_with("def"))
            text.resize(text.size() - 3);
        return L.gmlPridejText(g, idf, Klic, AtrIdVyk, 80, text);
    }
    if (name == "curveproperty" || name == "multicurve")
        return L.gmlPridejLineString(g, idf, Klic, AtrIdVyk, 255);
    if (name == "multisurface" || name == "surfaceproperty" || name == "polygon")
        return L.gmlPridejAreal(g, idf, Klic, AtrIdVyk, 255);
    // An unknown geometry is reported and skipped; the import goes on with the next record.
    PrnJvf("Neznámá GML geometrie: " + std::string(g.LocalName()));
    return -1;
}

// ---------------------------------------------------------------------------------------------
// The accompanying information

namespace {

TXmlNode NajitDop(TXmlNode parent, std::string_view name) {
    return Najit(parent, name, "dopinf");
}

// Looks at direct children and accepts surfaces only, since every caller draws an area.
TXmlNode PrvniGeometrie(TXmlNode parent) {
    if (parent)
        for (TXmlNode c : parent.ChildNodes()) {
            if (!c.IsElement())
                continue;
            const std::string n = Mala(TrimA(std::string(c.LocalName())));
            if (n == "multisurface" || n == "surfaceproperty" || n == "polygon")
                return c;
        }
    return {};
}

// An unknown code is returned unchanged, so the description still shows what the file says.
std::string DruhSady(const std::string& text) {
    static const std::map<std::string, std::string> m = {
        {"1", "1: ZPS - podrobné body"},
        {"2", "2: ZPS - odvozené plošné typy objektů"},
        {"3", "3: ZPS s výjimkou podrobných bodů a odvozených plošných typů objektů"},
        {"4", "4: doprovodné informace k území"},
        {"5", "5: TI - veřejná část a doprovodné informace k území"},
        {"6", "6: TI - veřejná i neveřejná část (kompletní výpis) a doprovodné informace k území"},
        {"7", "7: DI - veřejná část a doprovodné informace k území"},
        {"8", "8: DI - veřejná i neveřejná část (kompletní výpis) a doprovodné informace k území"},
        {"9", "9: ZPS - kompletní výpis a doprovodné informace k území (pouze pro ad hoc výdej)"},
        {"10", "10: Výdej vlastních dat VSP"}};
    const auto it = m.find(text);
    return it == m.end() ? text : it->second;
}

} // namespace

// Draws one accompanying area and writes its row under the same key. Without a surface, or when
// the area cannot be made, no row is written.
void TJvfImport::Plocha(TXmlNode geomParent, const std::string& ns, const std::string& feature,
                        const std::string& zapis, const TFieldValue& popis, const TFieldValue& datum, int32_t level) {
    const TXmlNode g = PrvniGeometrie(geomParent);
    if (!g)
        return;
    // Asked anew for each area instead of counting Klic on; the previous area's row is already
    // inserted by then.
    const int64_t klic = Db->noveIdVyk();
    if (L.gmlPridejAreal(g, L.IdfByName(feature), klic, AtrIdVyk, 255) <= 0)
        return;
    TJvfHodnoty h;
    if (Report)
        ChybyGeometrie(g, h);
    platform::TDbStatement s = Db->Db().Prepare("INSERT INTO [prvek] (IdVyk, Ns, Zapis, Popis, DatumZmeny, Level, V1, V2) "
                                                "VALUES (:IdVyk, :Ns, :Zapis, :Popis, :DatumZmeny, :Level, :V1, :V2)");
    // The bind numbers follow the order in which the named parameters appear in the statement, so
    // a new column must be added in both places.
    s.BindInt64(1, klic);
    s.BindText(2, ns);
    s.BindText(3, zapis);
    BindJvf(s, 4, popis);
    BindJvf(s, 5, datum);
    s.BindInt64(6, level);
    BindJvf(s, 7, h[jsV1]);
    BindJvf(s, 8, h[jsV2]);
    s.Step();
}

// Called twice in a full import: by Run with metadata for the survey data, and by Importovat with
// plochy for the areas. Both flags read the same change record.
void TJvfImport::Doprovodne(TXmlNode data, bool metadata, bool plochy) {
    const TXmlNode dop = NajitDop(data, "DoprovodneInformace");
    if (!dop)
        return;
    if (plochy)
        if (const TXmlNode vydej = NajitDop(dop, "UdajeOVydeji")) {
            const TXmlNode druh = NajitDop(vydej, "TypDatoveSady"), platnost = NajitDop(vydej, "DatumPlatnosti");
            Plocha(NajitDop(vydej, "ObvodDatoveSady"), "ivydej", "Lokalita A", "r",
                   druh ? TFieldValue{DruhSady(druh.Text())} : TFieldValue{},
                   platnost ? Datum(platnost.Text()) : TFieldValue{}, 0);
        }
    const TXmlNode zaznam = NajitDop(NajitDop(dop, "UdajeOZmenach"), "ZaznamZmeny");
    if (zaznam) {
        static constexpr std::pair<const char*, const char*> pole[] = {
            {"NazevZakazky", "zakazka"},  {"Zpracovatel", "zpracovatel"}, {"OrganizaceZpracovatele", "organizace"},
            {"DatumMereni", "mereno"},    {"DatumZpracovani", "zpracovano"}, {"AZI", "azi"},
            {"DatumOvereni", "overeno"},  {"CisloOvereni", "overeniCislo"}, {"IDEditora", "idEditora"},
            {"IDZmenyZpracovatele", "idZmenyZprac"}};
        // Keyed by the metadata column. Elements missing from the file come out as empty values
        // when they are looked up below.
        std::map<std::string, TFieldValue> v;
        for (TXmlNode c : zaznam.ChildNodes())
            if (c.IsElement())
                for (const auto& [el, col] : pole)
                    if (c.LocalName() == el)
                        v[col] = std::string(el).starts_with("Datum") ? Datum(c.Text()) : TFieldValue{c.Text()};
        if (metadata) {
            // The column names come from the constant table above and the values are bound in the
            // same order. The statement has no condition, so it sets the columns in all rows of
            // the table, and missing elements clear theirs.
            std::string sql = "UPDATE [metadata] SET ";
            for (size_t i = 0; i < std::size(pole); ++i)
                sql += std::string(i ? ", " : "") + "[" + pole[i].second + "]=?";
            platform::TDbStatement s = Db->Db().Prepare(sql);
            for (size_t i = 0; i < std::size(pole); ++i)
                BindJvf(s, int(i + 1), v[pole[i].second]);
            s.Step();
        }
        if (plochy)
            Plocha(NajitDop(zaznam, "OblastZmeny"), "izmena", "DTM Oblast změny A", "i", v["zakazka"],
                   v["zpracovano"], 0);
    }
    if (!plochy)
        return;
    const TXmlNode oblasti = NajitDop(dop, "OblastiKompletniZPS");
    if (!oblasti)
        return;
    for (TXmlNode z : oblasti.ChildNodes()) {
        if (!z.IsElement() || Mala(TrimA(std::string(z.LocalName()))) != "zaznamzps")
            continue;
        std::string zapis = "r";
        TFieldValue popis;
        int32_t level = 0;
        const TXmlNode atr = NajitDop(z, "AtributyObjektu");
        if (const TXmlNode spol = Najit(atr, "SpolecneAtributyVsechObjektu", "atr"))
            if (const TXmlNode p = Najit(spol, "PopisObjektu", "atr")) {
                // The description is stored in upper case, and the comparison uses the same form:
                // "new" and "NEW" both turn the entry type into "i".
                const std::string t = platform::UpperCaseUtf8(TrimA(p.Text()));
                if (!t.empty())
                    popis = t;
                if (t == "NEW" || t == "DEL")
                    zapis = "i";
            }
        // The level is stored in the row only; these areas are not sorted into the passes by
        // level.
        if (const TXmlNode spol = Najit(atr, "SpolecneAtributyObjektuZPS", "atr"))
            if (const TXmlNode u = Najit(spol, "UrovenUmisteniObjektuZPS", "atr")) {
                const TFieldValue lv = Cele(u.Text());
                level = std::holds_alternative<int32_t>(lv) ? std::get<int32_t>(lv) : 0;
            }
        // One record may hold several areas. Each gets its own element, key and row, with the
        // record's description and level repeated.
        if (const TXmlNode geom = NajitDop(z, "GeometrieObjektu"))
            for (TXmlNode g : geom.ChildNodes())
                if (g.IsElement() && Mala(std::string(g.LocalName())) == "plochazps")
                    Plocha(g, "ikozps", "DTM Komplet ZPS A", zapis, popis, {}, level);
    }
}

void TWorkDataLoad::LoadJvf(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo) {
    // The state of a run lives in this temporary object, so a second import starts with empty
    // counts and an empty type cache.
    TJvfImport(*this, Sender, jmi, jmo).Run();
}

} // namespace tarvo
