// VFZE land-take files into a work drawing and the drawing's VFZE work database: the project header,
// subjects, building objects, sections, takes, easements, protective zones, parcels and geometric plans
// go to the database, and the MultiSurfaces of their geometry become area elements linked to their rows
// by a running number of each kind.
#include "import/DataLoad.h"

#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/xml/Xml.h"
#include "store/DWorkObj_Repos.h"
#include "import/VfzeWorkDb.h"
#include "workdrawing/DWorkGds_Ports.h" // ReleaseWorkDb
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <vector>

namespace tarvo {

using platform::TXmlNode;

namespace {

// Link attributes of the area elements, by the table their row lies in.
constexpr uint16_t AtrPrvek = 4216, AtrSo = 4217, AtrParcela = 4218, AtrGpPar = 4219;

// The values index FeatureNames and Idf, so their order ties all three together. The run vfZabor11
// to vfZabor42 must stay unbroken, because ZaborFea reaches its members by adding an offset.
// vfPocet serves both as the array size and as the mark for "no feature".
enum TVfzeFea : uint8_t {
    vfLokalita,
    vfZabor11,
    vfZabor12,
    vfZabor21,
    vfZabor22,
    vfZabor31,
    vfZabor41,
    vfZabor42,
    vfBremeno70,
    vfBremeno71,
    vfBremeno72,
    vfOchrana,
    vfParcelaAnalog,
    vfParcelaGp,
    vfStavba,
    vfPocet
};

// One name per TVfzeFea value in the same order; a value added there without a name here would
// leave a null pointer at the end of the array.
constexpr const char* FeatureNames[vfPocet] = {
    "Lokalita A",         "Zábor A",           "Zábor bez výkupu A", "Záb.doča.nad rok A", "Záb.doča.do 1rok A",
    "Jiné dotčení A",     "Vyvedení A",        "Zbyt.část par. A",   "Břemeno A",          "VB v trv.záb. A",
    "VB mimo trv.záb. A", "Ochranné pásmo A", "Parcela analog. A",  "Parcela GP A",       "Zábor stavba A"};

// The feature of a take code as written; vfPocet for a code that draws nothing.
TVfzeFea ZaborFea(const std::string& typKod) {
    // Same order as vfZabor11 to vfZabor42: "22" stands at index 3 and gives vfZabor11 + 3, which
    // is vfZabor22. The comparison is exact, so a code with blanks around it yields vfPocet.
    static const char* const codes[] = {"11", "12", "21", "22", "31", "41", "42"};
    for (size_t i = 0; i < std::size(codes); ++i)
        if (typKod == codes[i])
            return TVfzeFea(vfZabor11 + i);
    return vfPocet;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    // A first non-blank exists here, so the backward search finds one too. For " 70 " the
    // positions are 1 and 2, giving a length of 2.
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// An object's id: the digits after leading blanks, up to the first other character; -1 without any
// (or beyond the range of the database's ids).
int64_t IdVfze(const std::string& text) {
    // Only spaces are skipped; a text that begins with a tab or a line break has no digits at this
    // point and gives -1.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // -1 means no digit seen yet and the first digit starts again from 0, so "0" returns 0, a
    // valid id for callers that test for a negative value.
    int64_t v = -1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = (v < 0 ? 0 : v) * 10 + (text[i] - '0');
        // Testing after every digit keeps v small enough that the next multiplication cannot
        // overflow: 2147483647 passes, 2147483648 gives -1.
        if (v > INT32_MAX)
            return -1;
    }
    return v;
}

bool Is(TXmlNode n, std::string_view name) {
    return n.IsElement() && n.NodeName() == name;
}

// The texts of an object's child elements by their names as written; an absent one reads empty and a
// later child of a name overrides an earlier one.
class THodnoty {
public:
    // Only the listed names are kept, each as a copy of its text.
    THodnoty(TXmlNode parent, std::initializer_list<std::string_view> names) {
        for (TXmlNode c : parent.ChildNodes())
            if (c.IsElement())
                for (std::string_view n : names)
                    if (c.NodeName() == n)
                        FValues[std::string(n)] = c.Text();
    }
    // A name left out of the constructor's list also reads empty, without any error, so both lists
    // of names must be changed together. The returned reference holds as long as this object
    // lives.
    const std::string& operator[](std::string_view name) const {
        // Static, because the reference handed back must outlast the call.
        static const std::string empty;
        const auto it = FValues.find(name);
        return it == FValues.end() ? empty : it->second;
    }

private:
    std::map<std::string, std::string, std::less<>> FValues;
};

// The first child element of the name, none without one.
TXmlNode Prvni(TXmlNode parent, std::string_view name) {
    return parent.FindNode(name);
}

void Prn(const std::string& text) {
    MainPomPort().AddPrn(1, text);
}

// One run of the import over the "vfze" element.
class TVfzeImport {
public:
    // plochy counts the area elements written.
    TVfzeImport(TWorkDataLoad& l, IVfzeWorkDb& db, int64_t& plochy) : L(l), Db(db), Plochy(plochy) {
        // The names are resolved once per run; Geometrie then picks the identifier by feature.
        for (int i = 0; i < vfPocet; ++i)
            Idf[i] = L.IdfByName(FeatureNames[i]);
    }

    // Subjects go in first, then building objects, then the rest in document order, so the rows of
    // the first two kinds exist wherever their elements stand in the file. An exception on the way
    // skips zavrit and status 12, leaving 11 as the last status set here.
    void Run(TXmlNode vfze) {
        Db.SetStatus(11);
        Db.pridatHlavicku(false);
        for (TXmlNode c : vfze.ChildNodes())
            if (Is(c, "subjekt"))
                Subjekt(c);
        for (TXmlNode c : vfze.ChildNodes())
            if (Is(c, "objekt"))
                Objekt(c);
        // Elements with other names, including the subjects and objects already handled, match no
        // branch and are passed over.
        for (TXmlNode c : vfze.ChildNodes()) {
            if (!c.IsElement())
                continue;
            const std::string name = c.NodeName();
            if (name == "export")
                Export(c);
            else if (name == "akce")
                Akce(c);
            else if (name == "zabor")
                Zabor(c);
            else if (name == "vb")
                Bremeno(c);
            else if (name == "ochrannePasmo")
                Ochrana(c);
            else if (name == "parcela")
                Parcela(c);
            else if (name == "gpInfo")
                GpInfo(c);
        }
        Db.zavrit();
        Db.SetStatus(12);
    }

private:
    // The MultiSurfaces of a geom element: the first that makes an area ends the walk. The result is
    // its element number, or the last negative result, -1 when none was there.
    int64_t Geometrie(TXmlNode geom, TVfzeFea fea, uint16_t typAtr, int64_t cislo) {
        int64_t v = -1;
        for (TXmlNode c : geom.ChildNodes()) {
            if (!c.IsElement() || c.LocalName() != "MultiSurface")
                continue;
            // The number is only attached here, not advanced; the caller advances its counter once
            // the area exists. The feature must be below vfPocet, since it indexes Idf.
            v = L.gmlPridejAreal(c, Idf[fea], cislo, typAtr, 255);
            // Zero is a valid element number, so only negative results count as failure.
            if (v >= 0) {
                ++Plochy;
                break;
            }
        }
        return v;
    }

    void Subjekt(TXmlNode s) {
        const THodnoty h(s, {"id", "nazev", "ico", "nabyvatelTypKod"});
        Db.pridatSubjekt(h["id"], h["nazev"], h["ico"], h["nabyvatelTypKod"]);
    }

    void Objekt(TXmlNode o) {
        const THodnoty h(o, {"id", "cislo", "nazev", "usekEtapaId", "priorita"});
        std::vector<std::string> nabyvatele, investori;
        for (TXmlNode c : o.ChildNodes()) {
            // These elements may repeat, and THodnoty would keep only the last one, so they are
            // gathered into lists.
            if (Is(c, "nabyvatelSubjektId"))
                nabyvatele.push_back(Trim(c.Text()));
            else if (Is(c, "investorSubjektId"))
                investori.push_back(Trim(c.Text()));
        }
        // The row is written with or without an area, and -1 marks one without. Only a drawn area
        // uses up a number: if the first and third objects have areas, the three rows get 1, -1
        // and 2.
        int64_t vazba = -1;
        if (const TXmlNode geom = Prvni(o, "geom"); geom && Geometrie(geom, vfStavba, AtrSo, CisloSo) >= 0)
            vazba = CisloSo++;
        Db.pridatSo(h["id"], h["cislo"], h["nazev"], h["usekEtapaId"], h["priorita"], vazba, nabyvatele, investori);
    }

    void Export(TXmlNode e) {
        for (TXmlNode c : e.ChildNodes()) {
            if (!c.IsElement())
                continue;
            const std::string name = c.NodeName();
            // The element name is passed on as the header column to change, so only names from the
            // known column list may get through.
            if (std::find(std::begin(VfzeHlavickaSloupce), std::end(VfzeHlavickaSloupce), name) !=
                std::end(VfzeHlavickaSloupce))
                Db.upravitHl(name, c.Text());
        }
    }

    void Akce(TXmlNode a) {
        static const std::string_view hlavicka[] = {"nazev",   "cislo",     "investorSubjektId",   "orgJednotkaKod",
                                                    "smlouva", "isprofond", "stupenDokumentaceKod"};
        for (TXmlNode c : a.ChildNodes()) {
            if (!c.IsElement())
                continue;
            const std::string name = c.NodeName();
            // The project's own header fields, filtered by name in the same way as those in
            // Export.
            if (std::find(std::begin(hlavicka), std::end(hlavicka), name) != std::end(hlavicka)) {
                Db.upravitHl(name, c.Text());
            } else if (name == "komunikaceUsek") {
                Db.pridatHlAtribut(c.Text());
            } else if (name == "usekEtapa") {
                const THodnoty h(c, {"id", "cislo", "nazev"});
                Db.pridatUsek(h["id"], h["cislo"], h["nazev"]);
            } else if (name == "pusobnostGeom" && Geometrie(c, vfLokalita, AtrPrvek, CisloPrvku) >= 0) {
                // The area already carries CisloPrvku, so the row takes the same number and the
                // counter moves on afterwards. Each such geometry with an area gets its own row,
                // with id 0 and code "90".
                Db.pridatPrvek(CisloPrvku, 0, "90", "", "", "", "", "", "", "", "", "");
                ++CisloPrvku;
            }
        }
    }

    // The children other than those named are the element's further attributes.
    void Atributy(TXmlNode o, std::initializer_list<std::string_view> known) {
        // The call names no row, so this is run directly after a pridatPrvek that returned true,
        // before another row is added.
        for (TXmlNode c : o.ChildNodes()) {
            if (!c.IsElement())
                continue;
            const std::string name = c.NodeName();
            // The list must name every child that the caller has already dealt with, or its text
            // would be stored a second time as an attribute.
            if (std::find(known.begin(), known.end(), name) == known.end())
                Db.zapsatAtribut(name, c.Text());
        }
    }

    void Zabor(TXmlNode z) {
        const TXmlNode idNode = Prvni(z, "id"), kodNode = Prvni(z, "typKod");
        const int64_t id = idNode ? IdVfze(idNode.Text()) : -1;
        const std::string typKod = kodNode ? kodNode.Text() : std::string();
        // The trimmed text serves only for this test; the code is compared and stored as written.
        if (id < 0 || Trim(typKod).empty())
            return;
        const THodnoty h(z, {"vymera", "usekEtapaId", "cislo", "poznamka", "parId", "gpParId"});
        int64_t prvek = -1;
        // All geom children of a take are drawn under one number, so several areas can belong to
        // the same row.
        for (TXmlNode c : z.ChildNodes())
            if (Is(c, "geom") && ZaborFea(typKod) != vfPocet)
                prvek = Geometrie(c, ZaborFea(typKod), AtrPrvek, CisloPrvku);
        // Unlike objects and parcels, a take without an area gets no row. A code that ZaborFea
        // does not know ends here as well, because nothing was drawn for it.
        if (prvek < 0)
            return;
        if (Db.pridatPrvek(CisloPrvku, id, typKod, h["vymera"], "", h["usekEtapaId"], h["cislo"], "", h["poznamka"],
                           h["parId"], h["gpParId"], ""))
            Atributy(z, {"id", "typKod", "geom", "vymera", "usekEtapaId", "cislo", "poznamka", "parId", "gpParId"});
        // The counter advances even when the row was refused, because the drawn area already bears
        // the number and the next element must not share it.
        ++CisloPrvku;
    }

    void Bremeno(TXmlNode b) {
        const TXmlNode idNode = Prvni(b, "id"), tzNode = Prvni(b, "trvalyZabor");
        const int64_t id = idNode ? IdVfze(idNode.Text()) : -1;
        if (id < 0)
            return;
        // A copy that the loop below rewrites from the file's value into the code stored with the
        // row.
        std::string vyznam = tzNode ? tzNode.Text() : std::string();
        const THodnoty h(b, {"vymera", "delka", "oznaceni", "poznamka", "parId", "gpParId", "gpInfoId"});
        int64_t prvek = -1;
        for (TXmlNode c : b.ChildNodes()) {
            if (!Is(c, "geom"))
                continue;
            // The meaning replaces the code, so a further geom finds no code.
            TVfzeFea fea = vfPocet;
            // An absent or blank value counts as "0". With "1", vyznam becomes "71" and the area
            // goes to vfBremeno71; a second geom then sees "71", matches no case and leaves prvek
            // as it was.
            if (Trim(vyznam).empty() || vyznam == "0")
                vyznam = "70", fea = vfBremeno70;
            else if (vyznam == "1")
                vyznam = "71", fea = vfBremeno71;
            else if (vyznam == "2")
                vyznam = "72", fea = vfBremeno72;
            // vfPocet would index past the end of Idf. A value such as "5" therefore draws
            // nothing, and the easement gets no row.
            if (fea != vfPocet)
                prvek = Geometrie(c, fea, AtrPrvek, CisloPrvku);
        }
        if (prvek < 0)
            return;
        // By now vyznam holds "70", "71" or "72", since an area can only come from one of those
        // cases.
        if (Db.pridatPrvek(CisloPrvku, id, vyznam, h["vymera"], h["delka"], "", h["oznaceni"], "", h["poznamka"],
                           h["parId"], h["gpParId"], h["gpInfoId"]))
            Atributy(b, {"id", "geom", "trvalyZabor", "vymera", "delka", "oznaceni", "poznamka", "parId", "gpParId",
                         "gpInfoId"});
        ++CisloPrvku;
    }

    void Ochrana(TXmlNode o) {
        const TXmlNode idNode = Prvni(o, "id");
        const int64_t id = idNode ? IdVfze(idNode.Text()) : -1;
        if (id < 0)
            return;
        const THodnoty h(o, {"stav", "poznamka"});
        int64_t prvek = -1;
        for (TXmlNode c : o.ChildNodes())
            if (Is(c, "geom"))
                prvek = Geometrie(c, vfOchrana, AtrPrvek, CisloPrvku);
        if (prvek < 0)
            return;
        // Protective zones share the table and the running number with takes and easements and are
        // told apart by the fixed code "80".
        if (Db.pridatPrvek(CisloPrvku, id, "80", "", "", "", "", h["stav"], h["poznamka"], "", "", ""))
            Atributy(o, {"id", "geom", "stav", "poznamka"});
        ++CisloPrvku;
    }

    void Parcela(TXmlNode p) {
        const THodnoty h(p, {"id", "katuzeKod", "katuzeKodPuv", "katuzeNazev", "vymera", "druhCislovaniPar",
                             "parcisKmen", "parcisPod", "parcisDil", "typEvidence", "typZE"});
        // The link is text here, and an empty one means the parcel has no area; the row is written
        // either way.
        std::string vazba;
        for (TXmlNode a : p.ChildNodes()) {
            if (!Is(a, "parcelaAnalog"))
                continue;
            // The test for an empty link comes first, so after one area no further geom is drawn,
            // even in a later parcelaAnalog. The first parcel with an area gets "1" and leaves the
            // counter at 2.
            for (TXmlNode g : a.ChildNodes())
                if (vazba.empty() && Is(g, "geom") && Geometrie(g, vfParcelaAnalog, AtrParcela, CisloParcely) >= 0)
                    vazba = std::to_string(CisloParcely++);
        }
        Db.pridatParcelu(h["id"], h["katuzeKod"], vazba, h["katuzeKodPuv"], h["katuzeNazev"], h["vymera"],
                         h["druhCislovaniPar"], h["parcisKmen"], h["parcisPod"], h["parcisDil"], h["typEvidence"],
                         h["typZE"]);
    }

    void GpInfo(TXmlNode gp) {
        const THodnoty h(gp, {"id", "cislo", "katuzeKod", "katuzeNazev", "ucel", "vyhotovitelSubjektId",
                              "overovatel", "overeniDatum", "potvrzeniDatum", "cisloPGP"});
        // The plan's parcels are read only once its own row is accepted; a refused plan draws none
        // of their areas.
        if (!Db.pridatGp(h["id"], h["cislo"], h["katuzeKod"], h["katuzeNazev"], h["ucel"], h["vyhotovitelSubjektId"],
                         h["overovatel"], h["overeniDatum"], h["potvrzeniDatum"], h["cisloPGP"]))
            return;
        for (TXmlNode par : gp.ChildNodes())
            if (Is(par, "gpParcela"))
                GpParcela(par);
    }

    void GpParcela(TXmlNode par) {
        const THodnoty h(par, {"id", "gpInfoId", "katuzeKod", "drupozKod", "zpvypaKod", "vymera", "druhCislovaniPar",
                               "parcisKmen", "parcisPod"});
        std::string vazba;
        for (TXmlNode g : par.ChildNodes())
            if (Is(g, "geom") && Geometrie(g, vfParcelaGp, AtrGpPar, CisloGpParcely) >= 0)
                vazba = std::to_string(CisloGpParcely++);
        // The areas come before the row because the row stores their link number. The gpPEPV parts
        // follow only if the row was accepted.
        if (!Db.pridatGpParc(h["id"], h["gpInfoId"], vazba, h["katuzeKod"], h["drupozKod"], h["zpvypaKod"],
                             h["vymera"], h["druhCislovaniPar"], h["parcisKmen"], h["parcisPod"]))
            return;
        for (TXmlNode d : par.ChildNodes()) {
            if (!Is(d, "gpPEPV"))
                continue;
            // The parent ids come from the part's own children, not from the enclosing parcel.
            const THodnoty p(d, {"id", "gpParId", "parId", "oznaceniDilu", "vymeraDilu"});
            Db.pridatGpPEPV(p["id"], p["gpParId"], p["parId"], p["oznaceniDilu"], p["vymeraDilu"]);
        }
    }

    // The three references are borrowed, so the caller's objects must outlive the import. Counting
    // straight into the caller's variable keeps the total even if Run ends with an exception.
    TWorkDataLoad& L;
    IVfzeWorkDb& Db;
    int64_t& Plochy;
    uint16_t Idf[vfPocet] = {};
    // The running numbers of the four link kinds, independent of each other.
    int64_t CisloSo = 1, CisloPrvku = 1, CisloParcely = 1, CisloGpParcely = 1;
};

} // namespace

// One shared set of ports for the whole program, created on first use. NewVfzeWorkDb has to be set
// before an import, otherwise LoadVfze reports the database as unavailable.
TVfzeImportPorts& VfzeImportPorts() {
    static TVfzeImportPorts ports;
    return ports;
}

// Reads jmi and names the database after the drawing jmo. A std::exception does not leave this
// method: its text is kept, the closing steps still run, and the error is reported last.
void TWorkDataLoad::LoadVfze(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo) {
    SetFOwn(Sender);
    TxMerKoef = 1;
    Seznam = false;
    // Set for the duration of the load and cleared after the try block, so a failed import clears
    // it too, before ZalozSeznam runs.
    Sender.FStat |= rsNoSez;
    // Declared outside the try block so that the total also covers areas written before an error.
    int64_t plochy = 0;
    std::string chyba;
    try {
        IndexSezPoints();
        Prn("Import VFZE");
        // Owned inside the try block, so the database object is destroyed before the closing
        // steps, after an exception as well.
        std::unique_ptr<IVfzeWorkDb> db =
            VfzeImportPorts().NewVfzeWorkDb ? VfzeImportPorts().NewVfzeWorkDb() : nullptr;
        const auto nedostupna = [&] {
            Prn("Databáze VFZE není k dispozici");
            Sender.TiskProt(true, "Databáze VFZE není k dispozici");
        };
        if (!db) {
            nedostupna();
        } else {
            // This optional port must run before Nove, which sets up the database for the same
            // drawing. The path is jmo with its extension replaced by .vfze_a.
            if (WorkGdsPorts().ReleaseWorkDb)
                WorkGdsPorts().ReleaseWorkDb(platform::ChangeFileExt(jmo, ".vfze_a"));
            // A database that cannot be opened or made: the reason follows with the import's error.
            try {
                db->Nove(jmo);
            } catch (const std::exception&) {
                nedostupna();
                // Passed on unchanged, so the outer handler records the reason and it is printed
                // after the total.
                throw;
            }
            // With any other status the input file is not even opened, and the total reads 0.
            if (db->status() == 1) {
                Prn("Vytvořena nová DB");
                platform::TXmlDocument doc;
                doc.LoadFromFile(jmi);
                // A document with another root element imports nothing and raises no error.
                if (const TXmlNode vfze = doc.DocumentElement(); vfze.NodeName() == "vfze") {
                    TVfzeImport(*this, *db, plochy).Run(vfze);
                    // Reached only when Run has finished; an exception skips it.
                    FlushZnb();
                }
            }
        }
    } catch (const std::exception& e) {
        chyba = e.what();
    }
    Sender.FStat &= uint16_t(~rsNoSez);
    const std::string celkem = platform::Format("Načteno celkem %d ploch", {plochy});
    Sender.TiskProt(true, celkem);
    Prn(celkem);
    Prn(std::string(28, '-'));
    ZalozSeznam(Sender);
    Sender.TestOpenSez(false, 0);
    if (!chyba.empty()) {
        for (const std::string& line : {std::string("Chyba při importu VFZE:"), chyba}) {
            Prn(line);
            Sender.TiskProt(true, line);
        }
    }
}

} // namespace tarvo
