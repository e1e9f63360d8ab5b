/*
 * Runs small VFZE XML documents through the loader and checks what comes out at three places: the
 * calls made on the work database, the area elements in the drawing, and the messages in the pane
 * and protocol. A recording database stands in for the real one and turns its calls into text
 * lines in one list, which the release port also writes to, so the order of lines is the order of
 * calls. Import does the whole run: it opens a drawing with the named features, binds the ports,
 * writes the XML and loads it. The tests then compare exact lists, so an extra call or area fails
 * them too.
 */
#include "import/tests/LoadFixture.h"

#include "platform/Exception.h"
#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h"
#include "import/VfzeWorkDb.h"
#include "workdrawing/DWorkGds_Ports.h"

#include <fstream>

namespace tarvo::test {
namespace {

// Every call the import makes, as a line; answers by the fields below.
class TRecordingVfze : public IVfzeWorkDb {
public:
    // The log is held by reference because the import owns the recorder through a unique_ptr; the
    // lines must still be readable after the recorder is gone.
    explicit TRecordingVfze(std::vector<std::string>& calls, int32_t status) : Calls(calls), Status(status) {}
    void Nove(const std::string& f) override { Calls.push_back("Nove " + platform::ExtractFileName(f)); }
    int32_t status() const override { return Status; }
    void SetStatus(int32_t v) override {
        Status = v;
        Calls.push_back("status " + std::to_string(v));
    }
    void pridatHlavicku(bool z) override { Calls.push_back(std::string("hlavicka ") + (z ? "1" : "0")); }
    void pridatSubjekt(const std::string& id, const std::string& n, const std::string& ico,
                       const std::string& typ) override {
        Calls.push_back("subjekt " + id + "|" + n + "|" + ico + "|" + typ);
    }
    void pridatSo(const std::string& id, const std::string& c, const std::string& n, const std::string& u,
                  const std::string& p, int64_t idVyk, const std::vector<std::string>& nab,
                  const std::vector<std::string>& inv) override {
        // The two lists are logged by size alone: "so 5|SO 101|Most|||1|1|0" means u and p empty,
        // idVyk 1, one entry in nab and none in inv.
        Calls.push_back("so " + id + "|" + c + "|" + n + "|" + u + "|" + p + "|" + std::to_string(idVyk) + "|" +
                        std::to_string(nab.size()) + "|" + std::to_string(inv.size()));
    }
    void upravitHl(const std::string& s, const std::string& t) override { Calls.push_back("hl " + s + "=" + t); }
    void pridatHlAtribut(const std::string& t) override { Calls.push_back("komunikace " + t); }
    void pridatUsek(const std::string& id, const std::string& c, const std::string& n) override {
        Calls.push_back("usek " + id + "|" + c + "|" + n);
    }
    bool pridatPrvek(int64_t idVyk, int64_t idVfze, const std::string& v, const std::string& vym,
                     const std::string& d, const std::string& u, const std::string& o, const std::string& st,
                     const std::string& poz, const std::string& par, const std::string& gpp,
                     const std::string& gpi) override {
        // All twelve arguments are written, and empty ones keep their separator, so a value is
        // identified by its position: "prvek 2|20|70|||||||||" has idVyk 2, idVfze 20, v 70 and
        // nine empty fields.
        Calls.push_back("prvek " + std::to_string(idVyk) + "|" + std::to_string(idVfze) + "|" + v + "|" + vym + "|" + d +
                        "|" + u + "|" + o + "|" + st + "|" + poz + "|" + par + "|" + gpp + "|" + gpi);
        return true;
    }
    void zapsatAtribut(const std::string& n, const std::string& h) override { Calls.push_back("atribut " + n + "=" + h); }
    // The unnamed arguments are not logged, so a change in what the import passes there goes
    // unnoticed by these tests.
    void pridatParcelu(const std::string& id, const std::string& ku, const std::string& idVyk, const std::string&,
                       const std::string&, const std::string&, const std::string&, const std::string&,
                       const std::string&, const std::string&, const std::string&, const std::string&) override {
        Calls.push_back("parcela " + id + "|" + ku + "|" + idVyk);
    }
    bool pridatGp(const std::string& id, const std::string& c, const std::string&, const std::string&,
                  const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::string&) override {
        Calls.push_back("gp " + id + "|" + c);
        return true;
    }
    bool pridatGpParc(const std::string& id, const std::string& gp, const std::string& idVyk, const std::string&,
                      const std::string&, const std::string&, const std::string&, const std::string&,
                      const std::string&, const std::string&) override {
        Calls.push_back("gppar " + id + "|" + gp + "|" + idVyk);
        return true;
    }
    void pridatGpPEPV(const std::string& id, const std::string& gpp, const std::string& par, const std::string&,
                      const std::string&) override {
        Calls.push_back("pepv " + id + "|" + gpp + "|" + par);
    }
    void zavrit() override { Calls.push_back("zavrit"); }

    std::vector<std::string>& Calls;
    int32_t Status;
};

// MultiSurfaces of the outside registry file, as written there (prefix gml).
std::vector<std::string> MultiSurfaces(size_t count) {
    const std::string xml = ReadGzTestFile(TARVO_TESTDATA "/cuzk-ruian-vfr/OB_UKSH.xml.gz");
    std::vector<std::string> out;
    for (size_t at = 0; out.size() < count;) {
        const size_t a = xml.find("<gml:MultiSurface", at);
        // When the opening tag is not found, a is npos and this search gives npos as well, so the
        // check below covers both cases.
        const size_t b = xml.find("</gml:MultiSurface>", a);
        if (a == std::string::npos || b == std::string::npos)
            break;
        // 19 is the length of "</gml:MultiSurface>", so the copied text includes the closing tag
        // and can be pasted into a document as it is.
        out.push_back(xml.substr(a, b + 19 - a));
        at = b;
    }
    // Too few surfaces fail the test here, but the shorter list is still returned; ASSERT_EQ
    // cannot be used in a function that returns a value.
    EXPECT_EQ(out.size(), count);
    return out;
}

class DataLoadVfzeTest : public DataLoadTest {
protected:
    // Position decides the feature number: Import registers entry i as feature i + 1, and Areas
    // looks the name up again with Idf - 1. "Lokalita A" is therefore feature 1 and "Zábor stavba
    // A" feature 15.
    static constexpr const char* Names[] = {
        "Lokalita A",     "Zábor A",           "Zábor bez výkupu A", "Záb.doča.nad rok A", "Záb.doča.do 1rok A",
        "Jiné dotčení A", "Vyvedení A",        "Zbyt.část par. A",   "Břemeno A",          "VB v trv.záb. A",
        "VB mimo trv.záb. A", "Ochranné pásmo A", "Parcela analog. A", "Parcela GP A",   "Zábor stavba A"};
    void SetUp() override {
        DataLoadTest::SetUp();
        Ms = MultiSurfaces(4);
    }
    void TearDown() override {
        // The factories capture the fixture, so leaving them bound would let a later test call
        // into a destroyed object.
        VfzeImportPorts() = {};
        DataLoadTest::TearDown();
    }
    // A geom element of surface i.
    std::string Geom(size_t i) const { return "<geom>" + Ms[i] + "</geom>"; }

    // The status is what the recorder answers from the start. With bound false the factory is left
    // as the caller set it, which lets a test run with none or with one of its own. A second
    // import in the same test passes another rel to get a drawing of its own.
    void Import(const std::string& body, int32_t status = 1, bool bound = true, const std::string& rel = "Z.QYD") {
        std::vector<TFeatureRec> feats;
        for (uint16_t i = 0; i < std::size(Names); ++i)
            feats.push_back(Feat(uint16_t(i + 1), Fea_Area, Names[i]));
        OpenDrawing(feats, rel);
        if (bound)
            VfzeImportPorts().NewVfzeWorkDb = [this, status] {
                return std::make_unique<TRecordingVfze>(Calls, status);
            };
        // Releases go into the same log as the database calls, so a test can check that the old
        // work file is let go before the new database is touched.
        WorkGdsPorts().ReleaseWorkDb = [this](const std::string& f) {
            Calls.push_back("release " + platform::ExtractFileName(f));
        };
        const std::string file = Path("z.xml");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the load reads it. The root declares the gml prefix because the pasted surfaces
        // use it.
        std::ofstream(file, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vfze xmlns:gml=\"http://www.opengis.net/gml/3.2\">" + body +
                   "</vfze>";
        // Lines printed before the load are dropped; one test compares the whole pane content.
        Pom->Prn.clear();
        R().ReposLoadData(Dlp, file, R().GetFileName(),
                          [&](TAbstractRepos& s, const std::string& jmi, const std::string& jmo) {
                              Ld->Load(TImportLoader::Vfze, s, jmi, jmo);
                          });
    }
    // The area elements: feature name, link kind and value.
    std::vector<std::string> Areas() {
        std::vector<std::string> a;
        ForEachElem([&](const TElemSeen& e) {
            EXPECT_EQ(e.Typ, 114);
            std::string s = e.Idf > 0 ? Names[e.Idf - 1] : "0";
            // A negative value counts as no link, so an element with just 4216 set to 1 reads
            // "Zábor A 4216=1".
            for (uint16_t k : {4216, 4217, 4218, 4219})
                if (e.El->GetElAtrI64(k) >= 0)
                    s += " " + std::to_string(k) + "=" + std::to_string(e.El->GetElAtrI64(k));
            a.push_back(s);
        });
        return a;
    }
    std::vector<std::string> Rows(const std::string& prefix) const {
        std::vector<std::string> r;
        // The match is on plain text, so the trailing space in "hl " matters: without it the
        // "hlavicka" lines would match as well.
        for (const std::string& c : Calls)
            if (c.starts_with(prefix))
                r.push_back(c);
        return r;
    }

    std::vector<std::string> Ms;
    std::vector<std::string> Calls;
};

// Of the four zabor and vb entries without a foreign namespace, two give areas: typKod 13 and a vb
// with trvalyZabor do not, nor does the zabor in namespace urn:x. The id " 11x" is read as 11, and
// its two surfaces become two areas sharing one row.
TEST_F(DataLoadVfzeTest, ObjectsTakesAndEasementsGetTheirLinks) {
    Import("<subjekt><id>7</id><nazev>Obec</nazev><ico>123</ico><nabyvatelTypKod>O</nabyvatelTypKod></subjekt>"
           "<zabor><id>10</id><typKod>13</typKod>" + Geom(0) + "</zabor>"
           "<zabor><id> 11x</id><typKod>11</typKod>" + Geom(1) + Geom(2) +
           "<vymera>5</vymera><objektId>3</objektId></zabor>"
           "<vb><id>20</id>" + Geom(3) + "</vb>"
           "<vb><id>21</id><trvalyZabor>3</trvalyZabor>" + Geom(3) + "</vb>"
           "<x:zabor xmlns:x=\"urn:x\"><id>30</id><typKod>11</typKod>" + Geom(0) + "</x:zabor>"
           "<objekt><id>5</id><cislo>SO 101</cislo><nazev>Most</nazev><nabyvatelSubjektId> 7 </nabyvatelSubjektId>" +
           Geom(0) + "</objekt>"
           "<export><verzeFormat>1.2</verzeFormat><neznamy>x</neznamy></export>");
    // The building object comes before the elements; both first numbers are 1.
    EXPECT_EQ(Areas(), (std::vector<std::string>{"Zábor stavba A 4217=1", "Zábor A 4216=1", "Zábor A 4216=1",
                                                 "Břemeno A 4216=2"}));
    // The first field is the number the areas carry in 4216: row 1 belongs to both "Zábor A"
    // areas, row 2 to "Břemeno A".
    EXPECT_EQ(Rows("prvek"), (std::vector<std::string>{"prvek 1|11|11|5||||||||", "prvek 2|20|70|||||||||"}));
    EXPECT_EQ(Rows("atribut"), (std::vector<std::string>{"atribut objektId=3"}));
    EXPECT_EQ(Rows("so "), (std::vector<std::string>{"so 5|SO 101|Most|||1|1|0"}));
    EXPECT_EQ(Rows("hl "), (std::vector<std::string>{"hl verzeFormat=1.2"}));
    EXPECT_EQ(Calls.front(), "release Z.vfze_a");
    // The recorder starts at status 1, and the import itself moves it to 11 and then 12.
    EXPECT_EQ(Rows("status"), (std::vector<std::string>{"status 11", "status 12"}));
    EXPECT_TRUE(PaneHas("Vytvořena nová DB"));
    EXPECT_TRUE(PaneHas("Načteno celkem 4 ploch"));
    EXPECT_NE(Protocol().find("Načteno celkem 4 ploch"), std::string::npos);
}

TEST_F(DataLoadVfzeTest, ParcelsAndPlansCountApart) {
    Import("<parcela><id>P1</id><katuzeKod>600</katuzeKod><parcelaAnalog>" + Geom(0) + Geom(1) +
           "</parcelaAnalog></parcela><parcela><id>P2</id><katuzeKod>600</katuzeKod></parcela>"
           "<gpInfo><id>1</id><cislo>12/2020</cislo><gpParcela><id>9</id><gpInfoId>1</gpInfoId>" + Geom(2) +
           "<gpPEPV><id>4</id><gpParId>9</gpParId><parId>P1</parId></gpPEPV></gpParcela></gpInfo>"
           "<akce><nazev>D1</nazev><komunikaceUsek>D1</komunikaceUsek><pusobnostGeom>" + Ms[3] +
           "</pusobnostGeom></akce>");
    // Link numbers run separately for 4218, 4219 and 4216, so each starts at 1. The two surfaces
    // in parcelaAnalog give one area here, unlike the two in a zabor.
    EXPECT_EQ(Areas(), (std::vector<std::string>{"Parcela analog. A 4218=1", "Parcela GP A 4219=1",
                                                 "Lokalita A 4216=1"}));
    // A parcel without a surface is still recorded, with an empty idVyk.
    EXPECT_EQ(Rows("parcela"), (std::vector<std::string>{"parcela P1|600|1", "parcela P2|600|"}));
    EXPECT_EQ(Rows("gppar"), (std::vector<std::string>{"gppar 9|1|1"}));
    EXPECT_EQ(Rows("pepv"), (std::vector<std::string>{"pepv 4|9|P1"}));
    // The akce has no id, which reaches the database as idVfze 0.
    EXPECT_EQ(Rows("prvek"), (std::vector<std::string>{"prvek 1|0|90|||||||||"}));
}

TEST_F(DataLoadVfzeTest, ExistingOrMissingDatabaseImportsNothing) {
    const std::string body = "<zabor><id>10</id><typKod>11</typKod>" + Geom(0) + "</zabor>";
    // Status 2 is the answer of an already existing database: the load ends normally with a total
    // of 0.
    Import(body, 2);
    EXPECT_EQ(CountElems(), 0);
    EXPECT_TRUE(Rows("prvek").empty());
    EXPECT_TRUE(PaneHas("Načteno celkem 0 ploch"));
    EXPECT_FALSE(PaneHas("Vytvořena nová DB"));

    G.reset();
    Calls.clear();
    // Import is called with bound false below, so the factory stays null during the load.
    VfzeImportPorts().NewVfzeWorkDb = nullptr;
    Import(body, 1, false, "Z2.QYD");
    EXPECT_EQ(CountElems(), 0);
    EXPECT_EQ(Pom->Prn, (std::vector<std::string>{"Import VFZE", "Databáze VFZE není k dispozici",
                                                  "Načteno celkem 0 ploch", std::string(28, '-')}));
    EXPECT_NE(Protocol().find("Databáze VFZE není k dispozici"), std::string::npos);
    EXPECT_TRUE(platform::FileExists(R().GetFileName()));
}

TEST_F(DataLoadVfzeTest, ADatabaseThatCannotBeOpenedIsReportedWithItsReason) {
    struct TFailing : TRecordingVfze {
        using TRecordingVfze::TRecordingVfze;
        void Nove(const std::string&) override {
            throw platform::Exception("Soubor Z.vfze_a není databáze VFZE");
        }
    };
    // Bound here because Import, called with bound false, does not replace it. The exception from
    // Nove must end as pane lines; if it escaped the load, the test would fail.
    VfzeImportPorts().NewVfzeWorkDb = [this] { return std::make_unique<TFailing>(Calls, 1); };
    Import("<zabor><id>10</id><typKod>11</typKod>" + Geom(0) + "</zabor>", 1, false);
    EXPECT_EQ(CountElems(), 0);
    EXPECT_TRUE(PaneHas("Databáze VFZE není k dispozici"));
    EXPECT_TRUE(PaneHas("Chyba při importu VFZE:"));
    EXPECT_TRUE(PaneHas("Soubor Z.vfze_a není databáze VFZE"));
}

TEST_F(DataLoadVfzeTest, FaultyFileEndsWithItsMessage) {
    // The zabor is left open, so the closing vfze tag that Import appends does not match and the
    // document is not well-formed. The total is still printed after the error.
    Import("<zabor><id>10</id>");
    EXPECT_TRUE(PaneHas("Chyba při importu VFZE:"));
    EXPECT_TRUE(PaneHas("Načteno celkem 0 ploch"));
    EXPECT_NE(Protocol().find("Chyba při importu VFZE:"), std::string::npos);
}

} // namespace
} // namespace tarvo::test
