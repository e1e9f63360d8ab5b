/*
 * Runs JVF DTM files through the loader into an open drawing and compares what comes out: the
 * messages on the pane, the rows of the SQLite work database beside the drawing, the elements and
 * the header's numbering. SetUp writes the schemas, builds the catalogue from them, cuts three
 * surfaces out of a RUIAN file and opens J.QY15. Import then runs a fresh loader inside
 * ReposLoadData, so repeated imports in one test meet the same drawing and database. Attribute
 * 4226 of an element holds the IdVyk of its row; Odkazy and Sqlite read the two sides of that
 * link.
 */
#include "import/tests/JvfSchemas.h"
#include "import/tests/LoadFixture.h"

#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace tarvo::test {
namespace {

class DataLoadJvfTest : public DataLoadTest {
protected:
    // The base SetUp runs first, as Root, Path and Write are used right after it. The order of the
    // rest matters too: the catalogue is built from the schema files, so they are written before
    // it.
    void SetUp() override {
        DataLoadTest::SetUp();
        // The schema writer hands over full paths, while Write takes one relative to Root; cutting
        // Root.Path.size() + 1 characters removes the root and the separator after it.
        NapsatSchemata([this](const std::string& f, const std::string& t) { Write(f.substr(Root.Path.size() + 1), t); },
                       Path("xsd"), "1.4.3", TestAtributy(), TestObjekty());
        ASSERT_EQ(TJvfA::vytvoritKatalog("1.4.3", false, Path("xsd")), "");
        const std::string xml = ReadGzTestFile(TARVO_TESTDATA "/cuzk-ruian-vfr/OB_UKSH.xml.gz");
        // Collects three MultiSurface fragments, tags included. The closing tag has 19 characters,
        // so the length b + 19 - a ends just behind it. One check covers both searches: with no
        // opening tag a is npos, a search from there finds nothing, and b is npos as well.
        for (size_t at = 0; Ms.size() < 3;) {
            const size_t a = xml.find("<gml:MultiSurface", at), b = xml.find("</gml:MultiSurface>", a);
            ASSERT_NE(b, std::string::npos);
            Ms.push_back(xml.substr(a, b + 19 - a));
            at = b;
        }
        OpenDrawing({Feat(1, Fea_Point, "1.07"), Feat(2, Fea_Line, "Pomocná 1"), Feat(3, Fea_Area, "DTM Les A"),
                     Feat(4, Fea_Area, "DTM Komplet ZPS A")},
                    "J.QY15");
    }
    // One import into the open drawing. The loader is made anew, so the fields a restore sets on
    // it do not reach the next import; setUp gets it before InitFeat and Load run.
    void Import(const std::string& file, uint8_t mode = 0, const std::function<void(TWorkDataLoad&)>& setUp = {}) {
        Dlp.TypQy_Open = mode;
        Ld = std::make_unique<TWorkDataLoad>(Dlp);
        if (setUp)
            setUp(*Ld);
        Ld->InitFeat(R().LFeaM.get(), static_cast<TFeatureObj0*>(nullptr), 0);
        // Tests import more than once and also check that a line does not appear, so the messages
        // of the previous import have to go first.
        Pom->Prn.clear();
        R().ReposLoadData(Dlp, file, R().GetFileName(),
                          [&](TAbstractRepos& s, const std::string& jmi, const std::string& jmo) {
                              Ld->Load(TImportLoader::Jvf, s, jmi, jmo);
                          });
    }
    std::string Db() const { return platform::ChangeFileExt(Path("J.QY15"), ".jvf_a"); }
    // The sqlite3 shell's answer to a query on the work database.
    std::string Sqlite(const std::string& sql) const {
        // The path stands in single and the statement in double quotes on the command line, which
        // leaves single quotes free for the string literals in the SQL.
        FILE* p = ::popen(("sqlite3 '" + Db() + "' \"" + sql + "\"").c_str(), "r");
        std::string out;
        char buf[256];
        // A row longer than 255 characters comes in pieces, which the appending joins again.
        // Without a pipe the loop is skipped and the answer is empty.
        while (p && std::fgets(buf, sizeof buf, p))
            out += buf;
        if (p)
            ::pclose(p);
        return out;
    }
    // Attribute 4226 of every element, in element order.
    std::vector<int64_t> Odkazy() {
        // These values match the positive IdVyk keys; survey points, whose keys are negative, have
        // rows but add nothing to this list.
        std::vector<int64_t> v;
        ForEachElem([&](const TElemSeen& e) { v.push_back(e.El->GetElAtrI64(4226)); });
        return v;
    }
    std::vector<std::string> Ms;
};

// The keys show the order of reading: h0 with level 0 and l1 without a level get 1 and 2, then the
// level 1 line gets 3 and h2 gets 4, although h2 stands before that line in the file. The
// LineString under PlochaLesa is reported and gets no row, so the count is 2 points + 3 lines + 1
// area = 6.
TEST_F(DataLoadJvfTest, PointsThenLevelsWithTheirKeysAndMarks) {
    const std::string body =
        JvfObjekt("PodrobnyBodZPS", JvfZaznam(JvfId("b1") + "<atr:TypBodu>1</atr:TypBodu>", JvfBod("-600000 -1100000")) +
                                     JvfZaznam(JvfId("b2"), JvfBod("-600010 -1100010"))) +
        JvfObjekt("HraniceBudovy", JvfZaznam(JvfId("h0") + JvfLevel(0), JvfLinie("-600000 -1100000 -600005 -1100005")) +
                                    JvfZaznam(JvfId("h2") + JvfLevel(2), JvfLinie("-600000 -1100000 -600006 -1100006")) +
                                    JvfZaznam(JvfLevel(1), JvfLinie("-600000 -1100000 -600007 -1100007"))) +
        JvfObjekt("PlochaLesa", JvfZaznam(JvfId("l1"), Ms[0])) +
        JvfObjekt("PlochaLesa", JvfZaznam(JvfId("l2"), "<gml:LineString><gml:posList>-1 -2 -3 -4</gml:posList></gml:LineString>"));
    const std::string file = Write("a.jvf.xml", Jvf(body));
    Import(file);
    for (const char* line : {"Import JVF DTM do nového výkresu", "Verze JVF: 1.4.3",
                             "Typ zápisu: kompletní, datum zápisu: 2024-03-01", "Úvodní analýza počtu prvků: 1",
                             "Vytvořena nová DB", "Neznámá GML geometrie: LineString", "Načteno celkem prvků: 6"})
        EXPECT_TRUE(PaneHas(line)) << line;
    // Points: keys -1 and -2, list numbers in survey record 50001; the others by level 0, 1, 2 (the
    // estimate counts lines, and the file is one line).
    EXPECT_EQ(Sqlite("SELECT IdVyk, Ns, IdJvf, Level, Cbs FROM prvek ORDER BY IdVyk"),
              "-2|pobzps|b2||600008500010002\n-1|pobzps|b1||600008500010001\n1|hrbudo|h0|0|\n2|pllesa|l1||\n"
              "3|hrbudo||1|\n4|hrbudo|h2|2|\n");
    EXPECT_EQ(Sqlite("SELECT COUNT(*) FROM prvek"), "6\n");
    EXPECT_EQ(Sqlite("SELECT COUNT(*) FROM prvek WHERE Zapis<>'r'"), "0\n");
    EXPECT_EQ(Sqlite("SELECT sql FROM sqlite_master WHERE name='idx_typ'"), "CREATE INDEX [idx_typ] ON [prvek] ([Ns])\n");
    EXPECT_EQ(Odkazy(), (std::vector<int64_t>{1, 2, 3, 4}));
    // The header now counts in survey record 50001, and the drawing's default number, the list's group
    // and its next number start there.
    EXPECT_EQ(int32_t(R().Hdr0.SkcM.Zpmz), 50001);
    EXPECT_EQ(int32_t(CisloBoduKNaM(R().DefLyxParMX.NahCbD).Zpmz()), 50001);
    EXPECT_EQ(int32_t(CisloBoduKNaM(R().XSezObj->Cb4Skup()).Zpmz()), 50001);

    // Again into the same drawing: what has an identifier is there already.
    Import(file, 21);
    EXPECT_TRUE(PaneHas("Zjištěna stávající DB"));
    EXPECT_TRUE(PaneHas("Přeskočeno prvků s duplicitním ID: 5"));
    EXPECT_TRUE(PaneHas("Načteno celkem prvků: 1"));
    EXPECT_EQ(Sqlite("SELECT COUNT(*) FROM prvek"), "7\n");
}

// A drawing whose header counts in survey record 50001 or above already keeps the list's numbering.
TEST_F(DataLoadJvfTest, DrawingThatCountsInItsOwnRecordKeepsTheListsNumbers) {
    R().Hdr0.SkcM.Zpmz = 60000;
    // Copied before the import, so that the bytes can be compared with what the field holds
    // afterwards.
    const TCisloBoduK nah = R().DefLyxParMX.NahCbD;
    Import(Write("a.jvf.xml",
                 Jvf(JvfObjekt("PodrobnyBodZPS", JvfZaznam(JvfId("b1"), JvfBod("-600000 -1100000"))))));
    EXPECT_TRUE(PaneHas("Načteno celkem prvků: 1"));
    EXPECT_EQ(int32_t(R().Hdr0.SkcM.Zpmz), 60000);
    EXPECT_EQ(std::memcmp(&nah, &R().DefLyxParMX.NahCbD, sizeof nah), 0) << "the default number stays";
}

// A restore takes one object of the file again, at any level: its new row and element replace the old.
TEST_F(DataLoadJvfTest, RestoreTakesOneObjectAgainInPlaceOfTheOld) {
    // h1 has level 2 and h2 has none, so h2 is read first and gets key 1 although it comes second
    // in the file.
    const std::string file = Write(
        "r.jvf.xml",
        Jvf(JvfObjekt("PodrobnyBodZPS", JvfZaznam(JvfId("b1"), JvfBod("-600000 -1100000"))) +
            JvfObjekt("HraniceBudovy",
                      JvfZaznam(JvfId("h1") + JvfLevel(2), JvfLinie("-600000 -1100000 -600005 -1100005")) +
                          JvfZaznam(JvfId("h2"), JvfLinie("-600000 -1100000 -600006 -1100006")))));
    Import(file);
    const std::string rows = "SELECT IdVyk, IdJvf FROM prvek ORDER BY IdVyk";
    ASSERT_EQ(Sqlite(rows), "-1|b1\n1|h2\n2|h1\n");
    // The identifier and the namespace pick the record, and the old key names what it replaces;
    // all three have to be on the loader before Load.
    const auto restore = [&](const std::string& id, int64_t old) {
        Import(file, 22, [&](TWorkDataLoad& l) {
            l.obnovaJvfId = id;
            l.obnovaJvfNs = "hrbudo";
            l.obnovaJvfPuvIdVyk = old;
        });
    };
    restore("h1", 2);
    for (const char* line : {"Obnova vybraného prvku z JVF", "Prvek byl z JVF obnoven", "Smazán původní prvek výkresu",
                             "Načteno celkem prvků: 1"})
        EXPECT_TRUE(PaneHas(line)) << line;
    // The restored h1 gets a new key, 3. The old key 2 is not used again, and the element that
    // carried it is gone too.
    EXPECT_EQ(Sqlite(rows), "-1|b1\n1|h2\n3|h1\n");
    EXPECT_EQ(Odkazy(), (std::vector<int64_t>{1, 3}));
    // An identifier the file lacks restores nothing and deletes nothing.
    restore("x", 1);
    EXPECT_TRUE(PaneHas("Načteno celkem prvků: 0"));
    EXPECT_FALSE(PaneHas("Prvek byl z JVF obnoven"));
    // Key 1, passed as the old one, belongs to h2: its row and element would be lost if the
    // deletion did not depend on finding the record.
    EXPECT_EQ(Sqlite(rows), "-1|b1\n1|h2\n3|h1\n");
    EXPECT_EQ(Odkazy(), (std::vector<int64_t>{1, 3}));
}

// Some values change on the way in: the date 0001-01-01 comes out empty and " new " becomes "NEW".
// The two PlochaZPS of one ZaznamZPS give two rows, 2 and 3, with the same description and with
// Zapis 'i' where the object's row has 'r'.
TEST_F(DataLoadJvfTest, AccompanyingInformationGivesMetadataAndAreas) {
    const std::string dop =
        "<dopinf:DoprovodneInformace><dopinf:UdajeOZmenach><dopinf:ZaznamZmeny><dopinf:NazevZakazky>Zakázka 7"
        "</dopinf:NazevZakazky><dopinf:DatumMereni>0001-01-01</dopinf:DatumMereni><dopinf:AZI>AZI 1</dopinf:AZI>"
        "</dopinf:ZaznamZmeny></dopinf:UdajeOZmenach><dopinf:OblastiKompletniZPS><dopinf:ZaznamZPS>"
        "<dopinf:AtributyObjektu><atr:SpolecneAtributyVsechObjektu><atr:PopisObjektu> new </atr:PopisObjektu>"
        "</atr:SpolecneAtributyVsechObjektu></dopinf:AtributyObjektu><dopinf:GeometrieObjektu><dopinf:PlochaZPS>" +
        Ms[1] + "</dopinf:PlochaZPS><dopinf:PlochaZPS>" + Ms[2] +
        "</dopinf:PlochaZPS></dopinf:GeometrieObjektu></dopinf:ZaznamZPS></dopinf:OblastiKompletniZPS>"
        "</dopinf:DoprovodneInformace>";
    Import(Write("d.jvf.xml", Jvf(JvfObjekt("PlochaLesa", JvfZaznam(JvfId("l1"), Ms[0])), dop)));
    EXPECT_EQ(Sqlite("SELECT VerzeJvf, zakazka, mereno, azi FROM metadata"), "1.4.3|Zakázka 7||AZI 1\n");
    EXPECT_EQ(Sqlite("SELECT IdVyk, Ns, Zapis, Popis FROM prvek ORDER BY IdVyk"),
              "1|pllesa|r|\n2|ikozps|i|NEW\n3|ikozps|i|NEW\n");
    EXPECT_EQ(Odkazy(), (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(DataLoadJvfTest, ReportImportsTheFirstJvfFileOfItsFolder) {
    Write("rep/a.jvf.xml", Jvf(JvfObjekt("PlochaLesa", JvfZaznam(JvfId("a"), Ms[0]))));
    Write("rep/b.jvf.xml", Jvf(JvfObjekt("PlochaLesa", JvfZaznam(JvfId("b"), Ms[1]))));
    // The order of a directory iterator is unspecified, so the expected file is found by the same
    // kind of walk instead of assuming "a". The first letter of both file names is also the
    // identifier of the object inside, which makes it the expected answer of the query.
    std::string first;
    for (const auto& e : std::filesystem::directory_iterator(Path("rep")))
        if (first.empty() && e.path().filename().string().ends_with(".jvf.xml"))
            first = e.path().filename().string().substr(0, 1);
    const std::string report = Write("rep/REPORT_CHYBY.XML", "<ProtokolChyb><Kontroly><Kontrola><KodKontroly>K1"
                                                             "</KodKontroly><SeznamChyb><Chyba><GmlID>x</GmlID>"
                                                             "<PopisChyby>Chyba : spatne</PopisChyby></Chyba>"
                                                             "</SeznamChyb></Kontrola></Kontroly></ProtokolChyb>");
    Import(report);
    EXPECT_EQ(Sqlite("SELECT IdJvf FROM prvek"), first + "\n");
}

TEST_F(DataLoadJvfTest, FaultyFileEndsWithTheErrorLines) {
    // Both elements are left open, so the XML is broken; the error has to reach the protocol as
    // well as the pane.
    Import(Write("x.jvf.xml", "<JVFDTM><DataJVFDTM>"));
    for (const char* line : {"Chyba při importu JVF DTM:", "Zpracovaných prvků: 0",
                             "Chybové místo kódu: LoadJvf - start"})
        EXPECT_TRUE(PaneHas(line)) << line;
    EXPECT_NE(Protocol().find("Chyba při importu JVF DTM:"), std::string::npos);
    // An unrecognised version is reported, yet the import still arrives at its closing count,
    // which is 0.
    Import(Write("y.jvf.xml", Jvf({}, {}, "")));
    EXPECT_TRUE(PaneHas("Verze JVF nebyla rozpoznána."));
    EXPECT_TRUE(PaneHas("Načteno celkem prvků: 0"));
}

} // namespace
} // namespace tarvo::test
