/*
 * Exercises the DTM catalogue and the work database kept beside a drawing, using schemas written
 * into the test's own directory. The catalogue has to be created before a drawing's database is
 * opened, since without it the opening ends as unavailable; most tests therefore start with
 * Vytvorit and go on with Otevrit. Results are checked both through the class and by querying the
 * SQLite files directly, which shows what was really stored. Later tests change those files by SQL
 * to reach states such as older metadata or a huge set of names.
 */
#include "import/JvfA.h"
#include "import/tests/JvfSchemas.h"

#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/testsupport/DbRows.h"
#include "platform/testsupport/TestFiles.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tarvo::test {
namespace {

class JvfATest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        Schemata(TestObjekty());
    }
    void Schemata(const std::vector<std::pair<std::string, std::string>>& objekty, const std::string& verze = "1.4.3") {
        // The writer hands over full paths, while Write wants them relative to the root, so the
        // root and its separator are cut: with root "/tmp/t", "/tmp/t/xsd/a.xsd" becomes
        // "xsd/a.xsd". This relies on Root.Path having no trailing separator.
        NapsatSchemata([this](const std::string& f, const std::string& t) { Write(f.substr(Root.Path.size() + 1), t); },
                       Path("xsd"), verze, TestAtributy(), objekty);
    }
    // Returns an empty text on success, otherwise the message saying why no catalogue was written.
    std::string Vytvorit(const std::string& verze = "1.4.3", bool prepsat = false) {
        return TJvfA::vytvoritKatalog(verze, prepsat, Path("xsd"));
    }
    // The rows of a query on a database file, each as its columns joined by '|'.
    static std::vector<std::string> Radky(const std::string& file, const std::string& sql) {
        return DbRows(file, sql);
    }
    // The object is returned even when the opening failed, so a test has to look at status before
    // relying on the database.
    std::unique_ptr<TJvfA> Otevrit(const std::string& vykres = "Z.QYD", const std::string& verze = {}) {
        auto db = std::make_unique<TJvfA>();
        db->Nove(Path(vykres), verze);
        return db;
    }
    bool HasPrn(const std::string& line) const {
        return std::find(Pom->Prn.begin(), Pom->Prn.end(), line) != Pom->Prn.end();
    }
    std::string Katalog() const { return Path("app/KatalogDTM_1-4-3.sqlite"); }
};

TEST_F(JvfATest, CatalogueTakesTheTypesAndAttributesOfTheSchemas) {
    ASSERT_EQ(Vytvorit(), "");
    // Ids count from 0; the code value "x" is skipped and uses no id.
    EXPECT_EQ(Radky(Katalog(), "SELECT Id, Objekt, Typ FROM atr ORDER BY Id"),
              (std::vector<std::string>{"0|ZpusobPorizeniZPS|2", "1|TypBodu|2", "2|CisloBodu|1", "3|Nazev|3",
                                        "4|Overeno|7", "5|I_A|1", "6|I_B|1", "7|I_C|1", "8|I_D|1"}));
    // The second column is an attribute id from the list above: rows 0 and 1 belong to
    // ZpusobPorizeniZPS, rows 2 and 3 to TypBodu.
    EXPECT_EQ(Radky(Katalog(), "SELECT Id, Atr, Hodnota, Popis FROM cis ORDER BY Id"),
              (std::vector<std::string>{"0|0|1|geodetické měření", "1|0|2|fotogrammetrie", "2|1|1|stabilizovaný",
                                        "3|1|2|nestabilizovaný"}));
    // The group gives its kept attribute, the attribute referenced twice one column; the fourth integer
    // attribute is dropped; the schema whose first element is another adds no type.
    EXPECT_EQ(Radky(Katalog(), "SELECT Ns, LyxFeat, Code, Geom, ObsCast, Kateg, Popis, I1, I2, I3, C1, C2, C3, S1, "
                               "B1 FROM katalog ORDER BY Ns"),
              (std::vector<std::string>{
                  "buddef|4.02|2002|04|ZPS|Budovy|Definiční bod budovy|-|-|-|-|-|-|-|-",
                  "hrbudo|bud.nerozliš|2001|02|ZPS|Budovy|Hranice budovy|-|-|-|-|-|-|3|4",
                  "pllesa|DTM Les A|3001|03|ZPS|Zeleň|Plocha lesa|-|-|-|0|-|-|-|-",
                  "pobzps|1.07|1001|01|ZPS|Body|Podrobný bod ZPS|2|-|-|0|1|-|-|-",
                  "veduti|Pomocná 1|4001|02|TI|Stavby technické infrastruktury|Vedení TI|5|6|7|-|-|-|-|-"}));
    // The int figure is not the number of integer rows in atr, which holds five (ids 2, 5, 6, 7
    // and 8); 4 is the number of I_A to I_D, the integers of veduti alone.
    EXPECT_THAT(Dialogs.Messages, ::testing::ElementsAre("Počty atributů - int: 4, cis: 2, str: 1, date: 0, bool: 1"));
}

TEST_F(JvfATest, ExistingCatalogueIsKeptUnlessReplaced) {
    ASSERT_EQ(Vytvorit(), "");
    const std::string before = ReadTestFile(Katalog());
    // With the object schemas gone, a rebuilt catalogue has no types, so a kept file and a
    // replaced one can be told apart.
    std::filesystem::remove_all(Path("xsd/JVF_DTM_1-4-3_XSD/xsd/objekty"));
    EXPECT_EQ(Vytvorit(), "Katalog objektů DTM už existuje a nebude přepsán.");
    EXPECT_EQ(ReadTestFile(Katalog()), before);
    EXPECT_EQ(Vytvorit("1.4.3", true), "");
    EXPECT_TRUE(Radky(Katalog(), "SELECT Ns FROM katalog").empty());
}

TEST_F(JvfATest, WorkDatabaseKeysAndWriteMarks) {
    ASSERT_EQ(Vytvorit(), "");
    auto db = Otevrit();
    ASSERT_EQ(db->status, jvfNova);
    EXPECT_TRUE(platform::FileExists(Path("Z.jvf_a")));
    // Two number ranges grow away from zero: noveIdVyk gives one above the highest key, noveIdBod
    // one below the lowest, starting at 1 and -1 in an empty table.
    EXPECT_EQ(db->noveIdVyk(), 1);
    EXPECT_EQ(db->noveIdBod(), -1);
    TJvfHodnoty h;
    h[jsIdJvf] = std::string("a1");
    db->pridatPrvek(-1, "pobzps", h, "r");
    db->pridatPrvek(1, "hrbudo", h, "r");
    db->pridatPrvek(2, "hrbudo", {}, "i");
    TJvfHodnoty level;
    level[jsLevel] = 2;
    db->pridatPrvek(-2, "pobzps", level, "");
    // Each row has the values it gives, the others Null, whatever the rows before it gave.
    EXPECT_EQ(Radky(Path("Z.jvf_a"), "SELECT IdVyk, Zapis, IdJvf, Level FROM prvek ORDER BY IdVyk"),
              (std::vector<std::string>{"-2|-|-|2", "-1|r|a1|-", "1|r|a1|-", "2|i|-|-"}));
    // Removing the lowest key frees it: the keys left are -1, 1 and 2, so the next ones are 3 and
    // again -2.
    ASSERT_TRUE(db->smazatPrvek(-2));
    EXPECT_EQ(db->noveIdVyk(), 3);
    EXPECT_EQ(db->noveIdBod(), -2);
    EXPECT_TRUE(db->jeIdJvf("a1"));
    EXPECT_TRUE(db->jePrvek("2"));

    // A row marked "r" turns to "u" and the call returns true; the second call finds nothing to
    // change and returns false.
    EXPECT_TRUE(db->zmenaPrvku(1));
    EXPECT_EQ(db->jePrvekZapis("1"), "u");
    EXPECT_FALSE(db->zmenaPrvku(1));
    EXPECT_EQ(db->jePrvekZapis("1"), "u");
    EXPECT_FALSE(db->zmenaPrvku(2)) << "a row inserted here stays new";

    bool zachovat = false;
    // A row marked "i" is really removed, so zachovat is false and its Ns is empty. Row -1, marked
    // "r", stays in the table with mark "d" and zachovat is true.
    EXPECT_TRUE(db->zmenaPrvkuDel(2, zachovat));
    EXPECT_FALSE(zachovat);
    EXPECT_EQ(db->jePrvekNs("2"), "");
    EXPECT_TRUE(db->zmenaPrvkuDel(-1, zachovat));
    EXPECT_TRUE(zachovat);
    EXPECT_EQ(db->jePrvekZapis("-1"), "d");
    // zachovat is still true from the call before, so this also shows that a missing row sets it
    // back to false.
    EXPECT_FALSE(db->zmenaPrvkuDel(9, zachovat));
    EXPECT_FALSE(zachovat);

    // The copy gets key 2, free since the removal above, and counts as new ("i") although its
    // source is marked "u".
    const int32_t kopie = db->kopiePrvku(1);
    EXPECT_EQ(kopie, 2);
    EXPECT_EQ(db->jePrvekZapis("2"), "i");
    EXPECT_EQ(db->kopiePrvku(42), -1);
    db->zavrit();

    db = Otevrit();
    EXPECT_EQ(db->status, jvfStavajici);
    // Rows -1, 1 and 2 remain; the one marked "d" is counted too.
    EXPECT_EQ(db->pocetPrvku(), 3);
}

TEST_F(JvfATest, RowsOfAnEmptyTableGoInWithoutTheIndexWhichIsBuiltInEveryEnding) {
    ASSERT_EQ(Vytvorit(), "");
    const std::vector<std::string> index = {"CREATE INDEX [idx_typ] ON [prvek] ([Ns])"};
    // Gives the stored CREATE text, so a comparison also checks the table and column; an empty
    // list means there is no index.
    auto indexy = [&] { return Radky(Path("Z.jvf_a"), "SELECT sql FROM sqlite_master WHERE name='idx_typ'"); };
    auto db = Otevrit();
    {
        // The block limits the guard's life: its constructor drops the index of an empty table,
        // and Dokoncit or else the destructor builds it again.
        TJvfA::THromadnyZapis z(*db);
        db->pridatPrvek(1, "hrbudo", {}, "r");
        EXPECT_TRUE(indexy().empty()) << "the rows of an empty table go in without it";
        z.Dokoncit();
        EXPECT_EQ(indexy(), index);
    }
    {
        const TJvfA::THromadnyZapis z(*db);
        EXPECT_EQ(indexy(), index) << "a table with rows keeps it";
    }
    // The table must be empty again, or the next guard would leave the index in place and its
    // ending would prove nothing.
    ASSERT_TRUE(db->smazatPrvek(1));
    { const TJvfA::THromadnyZapis failed(*db); }
    EXPECT_EQ(indexy(), index) << "ended without Dokoncit, as a failed import";
    {
        const TJvfA::THromadnyZapis cut(*db);
        db->zavrit(); // the database gone before the end
    }
    EXPECT_TRUE(indexy().empty());
    db = Otevrit();
    EXPECT_EQ(db->status, jvfStavajici);
    EXPECT_EQ(indexy(), index) << "the next opening builds it";
}

TEST_F(JvfATest, CatalogueOfTheVersionAndItsAbsence) {
    EXPECT_EQ(platform::ExtractFileName(TJvfA::nazevKatalogu("1.4.2.2")), "KatalogDTM_1-4-2-3.sqlite");
    auto db = Otevrit("Z.QYD", "9.9");
    EXPECT_EQ(db->status, jvfNedostupna);
    EXPECT_FALSE(db->Otevrena());
    EXPECT_THAT(Dialogs.Messages,
                ::testing::ElementsAre("Nebyl nalezen soubor s katalogem prvků DTM:\n" + Path("app/KatalogDTM_9-9.sqlite")));
    EXPECT_FALSE(platform::FileExists(Path("Z.jvf_a")));
}

TEST_F(JvfATest, OlderMetadataGainsTheLaterColumnsAndNewerStaysAsItIs) {
    ASSERT_EQ(Vytvorit(), "");
    auto db = Otevrit();
    db->zavrit();
    const std::string file = Path("Z.jvf_a");
    const std::string full = ReadTestFile(file);
    db = Otevrit();
    db->zavrit();
    // Compared byte by byte, so even a write that left the same rows could be noticed.
    EXPECT_EQ(ReadTestFile(file), full) << "all nineteen columns: the file is not written to";

    {
        // The inner block closes this connection before the database is opened again. The new
        // table has eleven columns, so the opening has to add eight and keep the stored row, from
        // which verzeJvf is read.
        platform::TDbConnection c(file, platform::TDbConnection::TOpen::ReadWrite);
        c.Exec("DROP TABLE metadata; CREATE TABLE metadata (VerzeJvf TEXT NOT NULL, zakazka TEXT, zpracovatel TEXT, "
               "organizace TEXT, mereno TEXT, zpracovano TEXT, azi TEXT, overeno TEXT, overeniCislo TEXT, "
               "idEditora TEXT, idZmenyZprac TEXT); INSERT INTO metadata (VerzeJvf) VALUES ('1.4.2.3')");
    }
    db = Otevrit();
    EXPECT_EQ(db->verzeJvf, "1.4.2.3");
    EXPECT_EQ(db->Db().Columns("metadata").size(), 19u);
    EXPECT_EQ(db->Db().Columns("metadata").back(), "konsolid");
}

TEST_F(JvfATest, FeatureDictionaryExpandsTheTemplates) {
    ASSERT_EQ(Vytvorit(), "");
    auto db = Otevrit();
    platform::TDbConnection& c = db->Db();
    c.Exec("UPDATE katalog SET LyxFeat='Bod $C2' WHERE Ns='pobzps'; "
           "UPDATE cis SET LyxFeat='stab' WHERE Id=2; UPDATE cis SET LyxFeat='nestab' WHERE Id=3");
    db->naplnitSlFeat(1);
    // A template without placeholders gives its one name; "$C2" one name per value with a feature part,
    // and the empty choice its own.
    EXPECT_EQ(db->slFeatNs.count("bud.nerozliš"), 1u);
    EXPECT_EQ(db->slFeatNs.at("Bod stab"), "pobzps");
    EXPECT_EQ(db->slFeatNs.at("Bod nestab"), "pobzps");
    EXPECT_EQ(db->slFeatNs.at("Bod"), "pobzps");
    // Index 1 stands for C2 and maps each name to the Id in cis; the bare "Bod" is not there, as
    // it carries no value. C1 does not occur in the template, so its map stays empty.
    EXPECT_EQ(db->slFeatC[1], (std::map<std::string, int32_t>{{"Bod nestab", 3}, {"Bod stab", 2}}));
    EXPECT_TRUE(db->slFeatC[0].empty());
    // Four types give one name each and pobzps gives three, 7 in all.
    EXPECT_TRUE(HasPrn("Počet NS: 7"));
    EXPECT_TRUE(HasPrn("Počet celkem: 5"));
}

TEST_F(JvfATest, FeatureDictionaryStopsAtItsBound) {
    ASSERT_EQ(Vytvorit(), "");
    auto db = Otevrit();
    platform::TDbConnection& c = db->Db();
    // Lists whose combinations would give 2^20 names: 8, 8, 8, 8, 16, 16 choices and the empty C7.
    std::string sql = "DELETE FROM katalog; DELETE FROM cis; INSERT INTO katalog (Ns, LyxFeat, Objekt, Code, Geom, "
                      "ObsCast, Kateg, Skupina, Popis, C1, C2, C3, C4, C5, C6) VALUES ('x', '$C1 $C2 $C3 $C4 $C5 "
                      "$C6', 'X', '1', '01', 'ZPS', 'K', 'S', 'X', 1, 2, 3, 4, 5, 6);";
    int id = 0;
    // Attributes 1 to 4 get 7 values and 5 and 6 get 15; the empty choice makes that 8 and 16.
    // Each text holds its attribute and value number, so no two combinations give the same name
    // and the size below counts them exactly.
    for (int atr = 1; atr <= 6; ++atr)
        for (int v = 0; v < (atr <= 4 ? 7 : 15); ++v, ++id)
            sql += "INSERT INTO cis (Id, Atr, Hodnota, Popis, LyxFeat) VALUES (" + std::to_string(id) + ", " +
                   std::to_string(atr) + ", '" + std::to_string(v) + "', 'p', 'a" + std::to_string(atr) + "v" +
                   std::to_string(v) + "');";
    c.Exec(sql);
    db->naplnitSlFeat(1);
    // The first combination, every choice empty, gives no name.
    EXPECT_EQ(db->slFeatNs.size(), TJvfA::MaxNazvuRadku - 1);
    EXPECT_TRUE(HasPrn("Typ x: příliš mnoho kombinací, vytvořeno prvních 65536 názvů prvků"));
}

} // namespace
} // namespace tarvo::test
