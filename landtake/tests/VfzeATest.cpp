/*
 * Exercises TVfzeA, the SQLite database kept beside a drawing: its creation, upgrade and
 * conversion from Access, then the writing of elements, attributes, subjects, building objects,
 * parcels and geometric plans. The tests open it through the fixture, call its methods and read
 * the tables back with plain SQL, so what is checked is the stored form as well as the return
 * values. Rows come back as text with columns joined by a bar and null shown as a dash. Where a
 * test looks at the file from outside or opens it again, the earlier object is closed or destroyed
 * first, because that is what commits a running batch.
 */
#include "landtake/VfzeA.h"
#include "landtake/VfzeA_Hodnoty.h"
#include "platform/mdb/Mdb.h"

#include "foundation/PrehledKU.h"
#include "foundation/tests/TestFolders.h"
#include "platform/testsupport/DbRows.h"
#include "platform/Db.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::test {
namespace {

using platform::TDbConnection;
using platform::TDbStatement;

std::vector<std::string> Radky(TDbConnection& db, const std::string& sql) {
    return DbRows(db, sql);
}

// Returns the first row, or "none" when the query gives no row, so a missing row cannot be taken
// for an empty text or for a null, which shows as "-".
std::string Jedna(TVfzeA& db, const std::string& sql) {
    const std::vector<std::string> r = Radky(db.Db(), sql);
    return r.empty() ? "none" : r.front();
}

// Gives a test its own folder, the two paths in it and a collector for printed messages.
// GoogleTest builds a new fixture for each test, so no database is carried from one test to the
// next.
class VfzeATest : public ::testing::Test {
protected:
    // No test writes this drawing; the path serves to derive the database's name and folder.
    std::string Vykres() const { return Dir.Path + "/stavba.QYD2"; }
    // The database takes the drawing's path with the extension replaced, stavba.QYD2 giving
    // stavba.vfze_a. The tests use this path to prepare or inspect the file without going through
    // TVfzeA.
    std::string Mdb() const { return Dir.Path + "/stavba.vfze_a"; }
    std::unique_ptr<TVfzeA> Otevrit() { return std::make_unique<TVfzeA>(Vykres(), Okoli()); }
    // The callback captures the fixture, so a TVfzeA made with it must not outlive the test body.
    // The version text turns up again in the header's software column.
    TVfzeA::TOkoli Okoli() {
        return {[this](bool, const std::string& s) { Prn.push_back(s); }, "1.0.0.0"};
    }
    TTestDir Dir;
    // Message texts in the order they were printed; the flag that comes with them is dropped.
    std::vector<std::string> Prn;
};

TEST_F(VfzeATest, ANewDatabaseHasItsTablesIndexesAndCodeLists) {
    auto db = Otevrit();
    // The status tells a file just created from one that was already there; a converted Access
    // file counts as the latter.
    EXPECT_EQ(db->status, vfzeNova);
    EXPECT_EQ(db->jmenoMdb, Mdb());
    // The comparison is ordered. Positions here match the creation statements that later tests
    // change by index: 4 is cis_subjtyp and 5 is prvek.
    EXPECT_EQ(db->Db().Tables(),
              (std::vector<std::string>{"cis_orgjedn", "cis_stdok", "cis_prvek", "cis_ochrana", "cis_subjtyp",
                                        "prvek", "obsah_int", "obsah_text", "hlavicka", "komunikace", "usek",
                                        "subjekt", "so", "so_atr", "parcela", "gp", "gp_par", "gp_pepv"}));
    EXPECT_EQ(db->Db().Columns("prvek").size(), 14u);
    // The two spaces after the comma are part of the stored text.
    EXPECT_EQ(Jedna(*db, "SELECT popis FROM cis_orgjedn WHERE id='sz.80106'"),
              "Správa železnic,  O6 - Odbor přípravy staveb");
    EXPECT_EQ(Jedna(*db, "SELECT popis FROM cis_prvek WHERE id='90'"), "Lokalita");
    // On an empty table this counter is 1, the id the next attribute will get, not the last one
    // used.
    EXPECT_EQ(db->maxIdAtr1, 1);
    EXPECT_EQ(db->maxIdSoAtr, 1);
    // Every browse view is a valid query over the new schema.
    for (platform::TDbQuery* q : {&db->zdrojOrgJednotka,
                                  &db->zdrojStupenDokumentace,
                                  &db->zdrojTypPrvku,
                                  &db->zdrojOchrana,
                                  &db->zdrojSubjTyp,
                                  &db->zdrojSubjekt,
                                  &db->zdrojSo,
                                  &db->zdrojHl,
                                  &db->zdrojHlKomuni,
                                  &db->zdrojHlEtapa,
                                  &db->zdrojPrvek,
                                  &db->zdrojObsahInt,
                                  &db->zdrojObsahText,
                                  &db->zdrojObsahSo,
                                  &db->zdrojObsahNabyvatel,
                                  &db->zdrojObsahOpravneny,
                                  &db->zdrojObsahInvestor,
                                  &db->zdrojObsahOchrana,
                                  &db->zdrojPar,
                                  &db->zdrojGp,
                                  &db->zdrojGp2,
                                  &db->zdrojGpPar,
                                  &db->zdrojPepv,
                                  &db->zdrojSoNabyvatel,
                                  &db->zdrojSoInvestor}) {
        // The views are prepared but not opened by the constructor, so opening a database does not
        // run these queries.
        EXPECT_FALSE(q->Active());
        EXPECT_NO_THROW(q->Open()) << q->SQL;
    }
    // The same 12 rows are counted in cis_prvek by the external tool below.
    EXPECT_EQ(db->zdrojTypPrvku.RecordCount(), 12);
    // The areas' view opens over the overview's table once the overview has one.
    EXPECT_THROW(db->zdrojKatuze.Open(), platform::EDbError);
    struct TPrehledSDb : TPrehledKUPort {
        bool SetKATUZE(int32_t) override { return false; }
        int32_t BlKOD() const override { return 0; }
        int32_t PorCis() const override { return 0; }
        int32_t BlizkeKATUZEN(const TDPoint&, int32_t) override { return 0; }
        platform::TDbConnection* Db() override { return &Tabulka; }
        TDbConnection Tabulka{":memory:", TDbConnection::TOpen::Create};
    } prehled;
    // Kolín is inserted first and has the lower code, so finding Beroun as the first record below
    // shows that the view sorts its rows instead of following insertion or ascending code.
    prehled.Tabulka.Exec("CREATE TABLE KATUZE (Kod INTEGER, Nazev TEXT); INSERT INTO KATUZE VALUES (600001, "
                         "'Kolín'), (600002, 'Beroun')");
    // The port is registered globally, and the view finds its table through it at the time of
    // opening; the same Open failed a moment ago without it.
    SetPrehledKU(&prehled);
    EXPECT_NO_THROW(db->zdrojKatuze.Open());
    // Cleared before the ASSERT below, which leaves the test on failure. The pointer is to a local
    // object and must not stay registered after it is gone.
    SetPrehledKU(nullptr);
    ASSERT_EQ(db->zdrojKatuze.RecordCount(), 2);
    EXPECT_EQ(db->zdrojKatuze.Fld("Nazev").AsString(), "Beroun");
    // The view reads from the stub's database, and prehled, declared after db, is destroyed before
    // it, so the query is closed while both still exist.
    db->zdrojKatuze.Close();
    EXPECT_NO_THROW(db->obnovitJenZdrojeObsah());
    // Closes the file, so that the separate process below and the second opening find the finished
    // database.
    db->zavrit();

    // The engine's own tool reads the file as written.
    const std::string counts = RunTool(
        "sqlite3 -batch " + Mdb() +
        " \"SELECT (SELECT COUNT(*) FROM sqlite_master WHERE type='table'), (SELECT group_concat(name) FROM "
        "(SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL ORDER BY name)), (SELECT "
        "COUNT(*) "
        "FROM cis_orgjedn), (SELECT COUNT(*) FROM cis_stdok), (SELECT COUNT(*) FROM cis_prvek), (SELECT "
        "COUNT(*) "
        "FROM cis_ochrana), (SELECT COUNT(*) FROM cis_subjtyp)\"");
    // Eighteen tables, the three named indexes, then the sizes of the five code lists. Indexes
    // that SQLite makes itself for keys have no SQL text, which is why the query's "sql IS NOT
    // NULL" keeps them out of the list.
    EXPECT_EQ(counts, "18|idx_spojeny1,idx_spojeny2,idx_typ|41|11|12|30|7\n");

    auto znovu = Otevrit();
    EXPECT_EQ(znovu->status, vfzeStavajici);
    EXPECT_EQ(Jedna(*znovu,
                    "SELECT (SELECT COUNT(*) FROM cis_orgjedn), (SELECT COUNT(*) FROM cis_stdok), (SELECT "
                    "COUNT(*) FROM cis_prvek), (SELECT COUNT(*) FROM cis_ochrana), (SELECT COUNT(*) FROM "
                    "cis_subjtyp)"),
              "41|11|12|30|7")
        << "no second insert of the code lists";
}

// Opening an existing database must add whichever of the last two prvek columns are absent. A file
// is first created with a shortened schema and then opened in the usual way.
TEST_F(VfzeATest, AnOlderElementTableGainsTheReservedColumns) {
    struct TCase {
        const char* Bez;
        std::vector<std::string> Konec;
    };
    // The first case cuts off both columns and leaves 12, the second cuts v2 and leaves 13. Both
    // must end with 14 columns in the same order, v1 before v2.
    const TCase cases[] = {
        {", [v1] DOUBLE, [v2] VARCHAR(255)", {"gp_info", "v1", "v2"}},
        {", [v2] VARCHAR(255)", {"gp_info", "v1", "v2"}},
    };
    for (const TCase& c : cases) {
        // Does nothing on the first pass. On the second it removes the previous case's file, whose
        // database object was destroyed at the end of the loop body.
        std::filesystem::remove(Mdb());
        std::vector<std::string> ddl = VfzeDdl();
        const size_t at = ddl[5].find(c.Bez);
        // Guards the erase below, which would throw out_of_range if the creation statement no
        // longer contained this exact text.
        ASSERT_NE(at, std::string::npos);
        ddl[5].erase(at, std::strlen(c.Bez));
        // The static creation takes the statements as an argument, so it can write a schema other
        // than the current one; Otevrit then meets that file as an existing database.
        TVfzeA::Vytvorit(Mdb(), ddl);
        auto db = Otevrit();
        EXPECT_EQ(db->status, vfzeStavajici);
        const std::vector<std::string> cols = db->Db().Columns("prvek");
        // An ASSERT, because the iterator arithmetic below needs at least three columns.
        ASSERT_EQ(cols.size(), 14u) << c.Bez;
        EXPECT_EQ(std::vector<std::string>(cols.end() - 3, cols.end()), c.Konec);
    }
}

TEST_F(VfzeATest, AFailedCreationLeavesNoFileAndRaises) {
    std::vector<std::string> ddl = VfzeDdl();
    // The statement stops after its opening parenthesis, a syntax error in the fifth of the
    // creation statements.
    ddl[4] = "CREATE TABLE [cis_subjtyp] (";
    EXPECT_THROW(TVfzeA::Vytvorit(Mdb(), ddl), platform::EDbError);
    // An empty folder is the condition that matters: a half-made file left under the database's
    // name would be taken for an existing database at the next opening.
    EXPECT_TRUE(std::filesystem::is_empty(Dir.Path)) << "neither the database nor its temporary file";
    TVfzeA::TOkoli okoli = Okoli();
    // The environment can carry its own creation statements, which the constructor uses for a new
    // file. This sends the same broken schema through the ordinary opening.
    okoli.Ddl = ddl;
    EXPECT_THROW(TVfzeA(Vykres(), okoli), platform::EDbError)
        << "opening a drawing raises the creation's error";
    EXPECT_TRUE(std::filesystem::is_empty(Dir.Path));

    // The base class is expected here, so the test fixes that opening fails and not which kind of
    // error is raised.
    EXPECT_THROW(TVfzeA(Dir.Path + "/chybi/stavba.QYD2", Okoli()), std::exception)
        << "a folder that does not exist";
}

// Two kinds of foreign file are tried, one that is no database and one that is a valid SQLite
// database with another schema. Both must be refused without a byte changed.
TEST_F(VfzeATest, AFileOfAnotherKindIsRefusedAndLeftAsItWas) {
    Dir.Write("stavba.vfze_a", "neni databaze");
    EXPECT_THROW(Otevrit(), platform::EDbError);
    EXPECT_EQ(ReadTestFile(Mdb()), "neni databaze");

    std::filesystem::remove(Mdb());
    {
        // The inner scope closes this connection before the bytes are read, so the copy kept for
        // comparison is that of a finished file.
        TDbConnection cizi(Mdb(), TDbConnection::TOpen::Create);
        cizi.Exec("CREATE TABLE body (cislo INTEGER); INSERT INTO body VALUES (1)");
    }
    const std::string bajty = ReadTestFile(Mdb());
    // Written as try and catch because the message, which names the file, is checked as well as
    // the type.
    try {
        Otevrit();
        ADD_FAILURE() << "a database of another program is refused";
    } catch (const platform::EDbError& e) {
        EXPECT_EQ(std::string(e.what()), "Soubor " + Mdb() + " není databáze VFZE");
    }
    // Compares the whole content, so even a table or column added before the refusal would show.
    EXPECT_EQ(ReadTestFile(Mdb()), bajty);
}

// An Access file under the database's name is replaced by a SQLite one, and the original is kept
// with .mdb added to the name. Three states of that kept file are covered: absent, different, and
// identical.
TEST_F(VfzeATest, AnAccessFileIsConvertedOnceAndKeptBesideTheNewDatabase) {
    const std::string access = TARVO_TESTDATA "/jackcess-mdb/fixedTextTestV2000.mdb";
    std::filesystem::copy_file(access, Mdb());
    {
        auto db = Otevrit();
        // A converted file reports the existing status although its SQLite database has just been
        // made.
        EXPECT_EQ(db->status, vfzeStavajici);
        EXPECT_EQ(db->Db().Tables().size(), 18u) << "the schema of ours, the file's other tables left out";
        // The code lists are complete after a conversion too.
        EXPECT_EQ(Jedna(*db, "SELECT COUNT(*) FROM cis_ochrana"), "30");
    }
    // The backup is compared byte for byte with the source, so it is the original file and not a
    // rewritten one.
    EXPECT_EQ(ReadTestFile(Mdb() + ".mdb"), ReadTestFile(access));
    // SQLite files start with this text followed by a zero byte; 15 characters leave that zero out
    // of the comparison.
    EXPECT_EQ(ReadTestFile(Mdb()).substr(0, 15), "SQLite format 3");
    // The backup from the first opening is still there, and it neither blocks this one nor sets
    // off another conversion.
    EXPECT_EQ(Otevrit()->status, vfzeStavajici) << "opened as it is from now on";

    // A kept file of other bytes is never overwritten: the conversion is refused.
    std::filesystem::remove(Mdb());
    // Puts the Access file back under the database's name, so the next opening has to convert
    // again.
    std::filesystem::copy_file(access, Mdb());
    std::filesystem::remove(Mdb() + ".mdb");
    Dir.Write("stavba.vfze_a.mdb", "starsi");
    EXPECT_THROW(Otevrit(), platform::EDbError);
    // The refusal comes before either file is touched: the source is still Access and the older
    // backup keeps its text.
    EXPECT_EQ(ReadTestFile(Mdb()), ReadTestFile(access));
    EXPECT_EQ(ReadTestFile(Mdb() + ".mdb"), "starsi");

    // One of the same bytes is what a conversion that did not end left: it goes on.
    std::filesystem::remove(Mdb() + ".mdb");
    std::filesystem::copy_file(access, Mdb() + ".mdb");
    // The temporary object is destroyed at the end of this statement, so the file is closed before
    // the next line reads the backup.
    EXPECT_EQ(Otevrit()->status, vfzeStavajici);
    EXPECT_EQ(ReadTestFile(Mdb() + ".mdb"), ReadTestFile(access));
}

TEST_F(VfzeATest, AnAccessFileWhoseBackupCannotBeMadeIsLeftAsItWas) {
    const std::string access = TARVO_TESTDATA "/jackcess-mdb/fixedTextTestV2000.mdb";
    std::filesystem::copy_file(access, Mdb());
    // Writing obsah below that name makes stavba.vfze_a.mdb a directory, so no backup file can be
    // created there.
    Dir.Write("stavba.vfze_a.mdb/obsah", "x"); // a folder takes the backup's name
    EXPECT_THROW(Otevrit(), std::exception);
    // Conversion may not go on without a backup, so the Access file must still be in place, and
    // the folder in its way is not cleared either.
    EXPECT_EQ(ReadTestFile(Mdb()), ReadTestFile(access));
    EXPECT_EQ(ReadTestFile(Dir.Path + "/stavba.vfze_a.mdb/obsah"), "x");
}

// The conversion's step: an Access table's rows arrive column by column of the same name, each value of its
// kind, dates as ISO text; the table's own rows go first.
TEST_F(VfzeATest, AnAccessTablesRowsArriveColumnByColumnWithIsoDates) {
    platform::TMdbFile mdb(TARVO_TESTDATA "/jackcess-mdb/testV1997.mdb");
    platform::TDataSet data;
    // Read here for the column names alone; the conversion below reads the table from the file
    // again.
    mdb.ReadTable("Table1", data);
    std::string sloupce;
    // The columns are declared without a type, so SQLite does not convert what is put in them. The
    // typeof check below therefore shows the kinds the conversion itself delivered. The trailing
    // comma is completed by the extra column navic.
    for (int32_t i = 0; i < data.FieldCount(); ++i)
        sloupce += platform::QuoteDbName(data.Field(i).Name) + ", ";
    TDbConnection db(":memory:", TDbConnection::TOpen::Create);
    db.Exec("CREATE TABLE [table1] (" + sloupce +
            "[navic] TEXT); INSERT INTO [table1] ([navic]) VALUES ('stary')");
    // Source and target names are given separately and differ in case here. The row 'stary' must
    // be gone afterwards.
    vfze::PrevestTabulku(mdb, "Table1", db, "table1");
    EXPECT_EQ(Radky(db, "SELECT * FROM table1"),
              (std::vector<std::string>{"a|b|0|0|0|0.0|1981-12-12|0.0|0|-",
                                        "abcdefg|hijklmnop|2|222|333333333|444.555|1974-09-21|3.5|1|-"}))
        << "the table's own row gone, a column the file lacks null";
    EXPECT_EQ(Radky(db, "SELECT DISTINCT typeof(A), typeof(C), typeof(F), typeof(G), typeof(I) FROM table1"),
              (std::vector<std::string>{"text|integer|real|text|integer"}));
}

// After zacitDavku the writes stay in an open transaction. Both ways of ending are checked, an
// explicit zavrit and plain destruction.
TEST_F(VfzeATest, ARunsWritesGoInOneTransactionThatClosingCommits) {
    auto db = Otevrit();
    db->zacitDavku();
    ASSERT_TRUE(db->pridatPrvek(1, 1, "11", {}, {}, {}, {}, {}, {}, {}, {}, {}));
    // Still open after the insert, so pridatPrvek does not commit by itself.
    EXPECT_TRUE(db->Db().InTransaction());
    db->zavrit();
    // Reads through a connection of its own, made from the path, which would not see rows that
    // were not committed.
    EXPECT_EQ(DbRows(Mdb(), "SELECT COUNT(*) FROM prvek"), (std::vector<std::string>{"1"}));

    // The right side is built before the old object is released, so two objects exist for a
    // moment; the first was already closed by zavrit.
    db = Otevrit();
    db->zacitDavku();
    ASSERT_TRUE(db->pridatPrvek(2, 2, "11", {}, {}, {}, {}, {}, {}, {}, {}, {}));
    // Destruction without zavrit, as happens when an exception unwinds the owner, must commit as
    // well.
    db.reset();
    EXPECT_EQ(DbRows(Mdb(), "SELECT COUNT(*) FROM prvek"), (std::vector<std::string>{"2"}))
        << "a run ended by an error keeps what it wrote";
}

// New ids are one more than the highest stored one. The id_vfze numbers run in two series, one for
// meaning "b" and one for the rest.
TEST_F(VfzeATest, IdsOfEmptyTablesStartAtOneAndMeaningBIsNumberedApart) {
    auto db = Otevrit();
    EXPECT_EQ(db->noveIdVykPrvku(), 1);
    EXPECT_EQ(db->noveIdSo(), 1);
    EXPECT_EQ(db->noveIdSubjektu(), 1);
    EXPECT_EQ(db->noveIdVfze("11"), 1);
    EXPECT_EQ(db->nenalezenePrvky(), 0);
    // The second argument is id_vfze. With 5 stored under "11" and 2 under "b", the next number
    // for "70" is 6 and for "b" it is 3, while id_vyk has one series and goes on from 2 to 3.
    ASSERT_TRUE(db->pridatPrvek(1, 5, "11", {}, {}, {}, {}, {}, {}, {}, {}, {}));
    ASSERT_TRUE(db->pridatPrvek(2, 2, "b", {}, {}, {}, {}, {}, {}, {}, {}, {}));
    EXPECT_EQ(db->noveIdVfze("70"), 6);
    EXPECT_EQ(db->noveIdVfze("b"), 3);
    EXPECT_EQ(db->noveIdVykPrvku(), 3);
    EXPECT_EQ(db->pocetPrvku(), 2);
    EXPECT_TRUE(db->jePrvek("2"));
    EXPECT_FALSE(db->jePrvek("3"));
    EXPECT_EQ(db->getVyznamPrvku(2), "b");
    // An unknown element gives an empty text, not an error.
    EXPECT_EQ(db->getVyznamPrvku(9), "");
}

// zapsatAtribut has no element argument: it writes to the element inserted last, returns true when
// a row was added, and picks obsah_int or obsah_text by the attribute's name. The order of the
// calls therefore decides what belongs to what.
TEST_F(VfzeATest, AttributesGoToTheCurrentElementOncePerValue) {
    auto db = Otevrit();
    // The area is given with a decimal comma and is stored as 12.5. The empty text in the last but
    // one place, gp_par, is stored as null.
    ASSERT_TRUE(db->pridatPrvek(1, 1, "11", std::string("12,5"), {}, {}, {}, {}, {}, {}, std::string(), {}));
    EXPECT_FALSE(db->zapsatAtribut("ochranaKod", std::string())) << "empty text writes nothing";
    EXPECT_FALSE(db->zapsatAtribut("ochranaKod", {})) << "null writes nothing";
    EXPECT_TRUE(db->zapsatAtribut("ochranaKod", std::string("101")));
    EXPECT_FALSE(db->zapsatAtribut("ochranaKod", std::string("101"))) << "the same row twice";
    EXPECT_TRUE(db->zapsatAtribut("ochranaKod", std::string("102")));
    EXPECT_TRUE(db->zapsatAtribut("objektId", std::string("7")));
    // objektId goes to the integer table, where the text "7" was stored as 7, so the number 7 is
    // found as already present.
    EXPECT_FALSE(db->zapsatAtribut("objektId", int32_t(7))) << "the number and its text are one value";

    ASSERT_TRUE(db->pridatPrvek(2, 2, "70", std::string("3.25"), {}, {}, {}, {}, {}, {}, {}, {}));
    // A refused element is reported by false and raises nothing; neither of these two failures
    // changes the current element.
    EXPECT_FALSE(db->pridatPrvek(2, 3, "70", {}, {}, {}, {}, {}, {}, {}, {}, {})) << "a duplicate id";
    EXPECT_FALSE(db->pridatPrvek(3, 3, "70", {}, {}, std::string("x"), {}, {}, {}, {}, {}, {}))
        << "a section that is no number";
    EXPECT_TRUE(db->zapsatAtribut("investorSubjektId", std::string("4"))) << "to element 2, inserted last";

    // The ids run without a gap although several writes were refused, and the two attribute tables
    // are numbered separately.
    EXPECT_EQ(Radky(db->Db(), "SELECT id, id_vyk, atribut, hodnota, typeof(hodnota) FROM obsah_int"),
              (std::vector<std::string>{"1|1|objektId|7|integer", "2|2|investorSubjektId|4|integer"}));
    EXPECT_EQ(Radky(db->Db(), "SELECT id, id_vyk, atribut, hodnota, typeof(hodnota) FROM obsah_text"),
              (std::vector<std::string>{"1|1|ochranaKod|101|text", "2|1|ochranaKod|102|text"}));
    EXPECT_EQ(Radky(db->Db(), "SELECT vymera, gp_par FROM prvek ORDER BY id_vyk"),
              (std::vector<std::string>{"12.5|-", "3.25|-"}));
    // This variant names its element, so the row goes to 1 although 2 is the current one.
    EXPECT_TRUE(db->pridatAtribut(1, "objektId", int32_t(8)));
    EXPECT_EQ(Jedna(*db, "SELECT id_vyk FROM obsah_int WHERE hodnota=8"), "1");
    // obsah_int now holds ids 1, 2 and 3, and the counter stands at the next free one.
    EXPECT_EQ(db->maxIdAtr1, 4);

    // Renumbering must move the attribute rows together with the element, or they would be left
    // under an id that no longer exists.
    db->zmenaIdVyk(1, 10);
    EXPECT_EQ(Radky(db->Db(), "SELECT DISTINCT id_vyk FROM obsah_text"), (std::vector<std::string>{"10"}));
    EXPECT_EQ(Jedna(*db, "SELECT vymera FROM prvek WHERE id_vyk=10"), "12.5");
    // The copy gets the next free id, 11 after the highest, 10, and the new id is returned.
    EXPECT_EQ(db->kopieIdVyk(10), 11);
    EXPECT_EQ(Jedna(*db, "SELECT COUNT(*) FROM obsah_text WHERE id_vyk=11"), "0")
        << "a copy has no attributes";

    db->smazatIdVyk(10);
    EXPECT_EQ(Jedna(*db, "SELECT COUNT(*) FROM obsah_text"), "0") << "its attributes go with it";
    // Elements 2 and 11 are left, and both now count as not found. The permanent removal is a
    // separate second call that clears the elements and their attribute rows.
    db->smazatPrvky();
    EXPECT_EQ(db->nenalezenePrvky(), 2);
    db->trvaleSmazatPrvky();
    for (const char* t : {"prvek", "obsah_int", "obsah_text"})
        EXPECT_EQ(Jedna(*db, std::string("SELECT COUNT(*) FROM ") + t), "0") << t;
}

TEST_F(VfzeATest, BuildingObjectsAreAddedChangedOrKeptAndLinkedToSubjects) {
    auto db = Otevrit();
    db->pridatSubjekt(int32_t(1), std::string("Kraj"), std::string("123"), std::string("3"));
    // The last value must be a number, so "x" is stored as null and the subject is kept.
    db->pridatSubjekt(int32_t(2), std::string("Obec"), {}, std::string("x"));
    // An id with nothing else makes no row, as the result below shows.
    db->pridatSubjekt(int32_t(3), {}, {}, {});
    EXPECT_EQ(Radky(db->Db(), "SELECT * FROM subjekt"),
              (std::vector<std::string>{"1|Kraj|123|3", "2|Obec|-|-"}));
    EXPECT_EQ(db->getIdSubjekt("Obec"), 2);
    EXPECT_EQ(db->getIdSubjekt("Nikdo"), -1);

    // The empty entry in the second list adds no link.
    const std::vector<std::string> nab{"1"}, inv{"2", ""};
    // The result tells what happened: 1 added, 2 changed, 3 present as given, 0 refused. The
    // priority "A" is no number and is stored as null, and -1 for the drawing element is stored as
    // null too.
    EXPECT_EQ(db->pridatSo(std::string("5"), std::string("SO 101"), std::string("Most"), std::string("1"),
                           std::string("A"), -1, &nab),
              1);
    EXPECT_EQ(
        db->pridatSo(std::string("5"), std::string("SO 101"), std::string("Most"), {}, {}, 3, &nab, &inv), 3)
        << "present as given, the missing links still added";
    // A different name makes this a change. The row read below still has section 1 and no drawing
    // element, so the null section and the 3 passed here did not overwrite them.
    EXPECT_EQ(
        db->pridatSo(std::string("5"), std::string("SO 101"), std::string("Most přes potok"), {}, {}, 3), 2);
    // Without an id nothing is stored.
    EXPECT_EQ(db->pridatSo({}, std::string("SO 102"), std::string("Val"), {}, {}, -1), 0);
    EXPECT_EQ(db->pridatSo(int32_t(6), std::string("SO 102"), std::string("Val"), {}, std::string("2"), 4),
              1);
    EXPECT_EQ(Radky(db->Db(), "SELECT * FROM so ORDER BY id"),
              (std::vector<std::string>{"5|SO 101|Most přes potok|-|1|-", "6|SO 102|Val|4|-|2"}));
    // Three calls passed links for object 5 or none, yet there are two rows: the repeated
    // nabyvatelSubjektId was recognised.
    EXPECT_EQ(Radky(db->Db(), "SELECT id, soid, atribut, hodnota FROM so_atr ORDER BY id"),
              (std::vector<std::string>{"1|5|nabyvatelSubjektId|1", "2|5|investorSubjektId|2"}));
    EXPECT_EQ(db->getIdSo("SO 102"), 6);
    EXPECT_EQ(db->getIdSo("SO 9"), -1);
    // jenCeleCislo filters and does not convert: "1.5" becomes null, while "-3" comes back as the
    // same text.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(TVfzeA::jenCeleCislo(std::string("1.5"))));
    EXPECT_EQ(TVfzeA::jenCeleCislo(std::string("-3")), TVfzeHodnota(std::string("-3")));

    // An element's deletion leaves the building objects' links.
    ASSERT_TRUE(db->pridatPrvek(4, 1, "11", {}, {}, {}, {}, {}, {}, {}, {}, {}));
    db->smazatIdVyk(4);
    EXPECT_EQ(Jedna(*db, "SELECT COUNT(*) FROM so_atr"), "2");
}

TEST_F(VfzeATest, TheHeaderSectionsAndRoads) {
    auto db = Otevrit();
    db->pridatHlavicku(true);
    // The software column joins a fixed name with the version from the fixture's environment, and
    // the true passed above is stored as 1.
    EXPECT_EQ(Jedna(*db, "SELECT id, verzeFormat, software, verzeZE FROM hlavicka"), "1|1.2|LYX 1.0.0.0|1");
    // The header has the fixed id 1, so a second insert meets the primary key.
    EXPECT_THROW(db->pridatHlavicku(false), platform::EDbError) << "a duplicate key";

    db->upravitHl("platnostDatKN", "2021-03-15");
    db->upravitHl("nazev", "D1 Přerov");
    EXPECT_EQ(Jedna(*db, "SELECT platnostDatKN, nazev FROM hlavicka"), "2021-03-15|D1 Přerov");
    const std::string hlavicka = Jedna(*db, "SELECT * FROM hlavicka");
    // A column name cannot be bound as an SQL parameter and has to become part of the statement,
    // so upravitHl must refuse a name that is not an editable column. The key column id is refused
    // as well.
    EXPECT_THROW(db->upravitHl("nazev=1, cislo", "x"), platform::EDbError);
    EXPECT_THROW(db->upravitHl("id", "2"), platform::EDbError);
    EXPECT_THROW(db->upravitHl("neznamy", "2"), platform::EDbError);
    EXPECT_EQ(Jedna(*db, "SELECT * FROM hlavicka"), hlavicka) << "the header row as it was";
    // The value of a time column is parsed before writing, so a text that is no date raises a
    // conversion error and not a database one.
    EXPECT_THROW(db->upravitHl("platnostExportu", "včera"), platform::EConvertError);
    {
        // Declared before the TZ scope and so destroyed after it: the variable is put back first,
        // and then tzset makes the C library read it again.
        struct TTzReset {
            ~TTzReset() { tzset(); }
        } reset;
        const TEnvironmentScope tz("TZ", "UTC");
        tzset();
        // 10:30 at two hours ahead is 08:30 UTC. The zone is fixed so that the expected text does
        // not depend on the machine's own setting.
        db->upravitHl("platnostExportu", "2021-03-15T10:30:00+02:00");
    }
    EXPECT_EQ(Jedna(*db, "SELECT platnostExportu, nazev FROM hlavicka"), "2021-03-15 08:30:00|D1 Přerov");

    db->pridatHlAtribut("D1");
    EXPECT_EQ(Jedna(*db, "SELECT * FROM komunikace"), "D1");
    // With no section stored, a default one is created and its id returned.
    EXPECT_EQ(db->pridatVychoziUsek(), 1);
    EXPECT_EQ(Jedna(*db, "SELECT * FROM usek"), "1|1|Výchozí etapa");
    db->pridatUsek(std::string("4"), std::string("2"), std::string("Etapa 2"));
    // With sections 1 and 4 present the call adds nothing and returns 4, an id already stored.
    EXPECT_EQ(db->pridatVychoziUsek(), 4);
    EXPECT_EQ(Jedna(*db, "SELECT COUNT(*) FROM usek"), "2");
    // A duplicate section id raises an error, unlike a duplicate element, which is answered with
    // false.
    EXPECT_THROW(db->pridatUsek(std::string("4"), std::string("3"), std::string("Znovu")),
                 platform::EDbError);

    // The query comes back unopened and reads the data when opened, so it sees elements added
    // after it was made.
    auto zabory = db->dotazProExportZabory();
    ASSERT_TRUE(db->pridatPrvek(1, 1, "21", {}, {}, {}, {}, {}, {}, {}, {}, {}));
    ASSERT_TRUE(db->pridatPrvek(2, 2, "11", {}, {}, {}, {}, {}, {}, {}, {}, {}));
    ASSERT_TRUE(db->pridatPrvek(3, 3, "90", {}, {}, {}, {}, {}, {}, {}, {}, {}));
    EXPECT_FALSE(zabory->Active());
    zabory->Open();
    // Of the meanings 21, 11 and 90 the last is left out. 11 comes first although 21 was inserted
    // earlier, so the rows are ordered by meaning.
    ASSERT_EQ(zabory->RecordCount(), 2);
    EXPECT_EQ(zabory->Fld("vyznam").AsString(), "11");
    ASSERT_TRUE(db->pridatPrvek(4, 4, "71", {}, {}, {}, {}, {}, {}, {}, {}, {}));
    ASSERT_TRUE(db->pridatPrvek(5, 5, "80", {}, {}, {}, {}, {}, {}, {}, {}, {}));
    ASSERT_TRUE(db->pridatPrvek(6, 6, "70", {}, {}, {}, {}, {}, {}, {}, {}, {}));
    struct TCase {
        std::unique_ptr<platform::TDbQuery> Dotaz;
        std::vector<std::string> Vyznamy;
    };
    // 71 was inserted before 70, so the expected pair shows the ordering here too.
    TCase cases[] = {{db->dotazProExportBremena(), {"70", "71"}},
                     {db->dotazProExportOchrPasma(), {"80"}},
                     {db->dotazProExportLokalita(), {"90"}}};
    // The loop takes a plain reference because a case owns its query and cannot be copied.
    for (TCase& c : cases) {
        c.Dotaz->Open();
        std::vector<std::string> vyznamy;
        for (; !c.Dotaz->Eof(); c.Dotaz->Next())
            vyznamy.push_back(c.Dotaz->Fld("vyznam").AsString());
        EXPECT_EQ(vyznamy, c.Vyznamy) << c.Dotaz->SQL;
    }
}

TEST_F(VfzeATest, ParcelsAreStoredOnceWithTheirNumberAsText) {
    auto db = Otevrit();
    const std::string s = "0";
    // Zeros and empty texts given for optional values are stored as null. The last column is the
    // description built from the numbers, with 123 padded to five places.
    EXPECT_TRUE(db->pridatParcelu(std::string("P1"), int32_t(600001), s, std::string("Kolín"), int32_t(250),
                                  std::string("2"), std::string("123"), s, s, std::string("PKN"),
                                  std::string(), int32_t(4)));
    // The id decides: a second call with P1 returns false, and the 9 it brings does not replace
    // 123.
    EXPECT_FALSE(db->pridatParcelu(std::string("P1"), int32_t(600001), {}, {}, {}, {}, std::string("9"), {},
                                   {}, {}, {}, {}))
        << "a stored parcel is never updated";
    // A parcel needs both an id and an area code; either one missing gives false and no row.
    EXPECT_FALSE(db->pridatParcelu(std::string(), int32_t(600001), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
    EXPECT_FALSE(db->pridatParcelu(std::string("P2"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
    EXPECT_EQ(Radky(db->Db(), "SELECT * FROM parcela"),
              (std::vector<std::string>{"P1|600001|-|Kolín|250|2|123|-|-|PKN|-|4|  123"}));
    // The stored parcel carries drawing id 4, hence 5.
    EXPECT_EQ(db->noveIdVykPar(), 5);

    struct TCase {
        TVfzeHodnota Rada, Kmen, Pod, Dil;
        const char* Popis;
    };
    // The main number is right-aligned to five places and never cut. Series 1 puts "st." in front,
    // a sub-number follows a slash and a part follows "díl". An empty text counts as no
    // sub-number, and with no main number five spaces remain.
    const TCase cases[] = {
        {std::string("1"), int32_t(1), {}, int32_t(2), "st.    1 díl 2"},
        {int32_t(1), int32_t(123), int32_t(4), {}, "st.  123/4"},
        {{}, std::string("15"), std::string(), {}, "   15"},
        {{}, std::string("1234567"), {}, {}, "1234567"},
        {{}, {}, {}, {}, "     "},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TVfzeA::sestavitPopisParcely(c.Rada, c.Kmen, c.Pod, c.Dil), c.Popis) << c.Popis;
}

TEST_F(VfzeATest, GeometricPlansKeepTheDatePartAndReportAFailedInsert) {
    auto db = Otevrit();
    // Both dates keep their first ten characters' worth: the time is dropped from one and the zone
    // offset from the other, without shifting the day.
    EXPECT_TRUE(db->pridatGp(int32_t(3), std::string("125-7/2019"), int32_t(600001), {}, {}, {}, {},
                             std::string("2019-05-20T00:00:00"), std::string("2019-06-01+02:00"), {}));
    EXPECT_EQ(Jedna(*db, "SELECT overeni, potvrzeni FROM gp"), "2019-05-20|2019-06-01");
    EXPECT_FALSE(db->pridatGp(int32_t(3), std::string("jiný"), int32_t(600001), {}, {}, {}, {}, {}, {}, {}));
    EXPECT_FALSE(db->pridatGp(int32_t(4), {}, int32_t(600001), {}, {}, {}, {}, {}, {}, {}));
    // The duplicate id and the missing number above were refused quietly; messages are kept for
    // inserts that fail with an error.
    EXPECT_TRUE(Prn.empty());
    // This argument has to be a number. The conversion error does not leave the method: it is
    // printed under a heading line and answered with false.
    EXPECT_FALSE(db->pridatGp(int32_t(5), std::string("x"), int32_t(600001), {}, {}, std::string("autor"), {},
                              {}, {}, {}));
    const std::string dlouhy(90, 'a');
    EXPECT_FALSE(db->pridatGp(int32_t(6), std::string("x"), int32_t(600001), {}, {}, dlouhy, {}, {}, {}, {}));
    // Long messages are cut to 78 bytes plus three dots. The opening "Hodnotu '" takes 9 of them
    // and 69 letters a follow, so the cut does not fall inside an accented character.
    const std::string zprava = "Hodnotu '" + dlouhy + "' nelze převést na číslo";
    EXPECT_EQ(Prn,
              (std::vector<std::string>{"Chyba při přidávání GP:", "Hodnotu 'autor' nelze převést na číslo",
                                        "Chyba při přidávání GP:", zprava.substr(0, 78) + "..."}));
    EXPECT_EQ(Jedna(*db, "SELECT COUNT(*) FROM gp"), "1");
}

TEST_F(VfzeATest, GpParcelsAreFoundByNumberOrGivenIdsBelowEveryStoredOne) {
    {
        auto db = Otevrit();
        // The id is passed by reference and works both ways: null asks for one, and the method
        // fills in the new id or that of the matching parcel.
        TVfzeHodnota id;
        EXPECT_TRUE(
            db->pridatGpParc(id, int32_t(0), int32_t(600001), {}, {}, {}, int32_t(2), int32_t(55), {}, {}));
        // Ids made here count down from -1, which keeps them apart from positive ids that come
        // with the data.
        EXPECT_EQ(id, TVfzeHodnota(int32_t(-1)));
        TVfzeHodnota znovu;
        EXPECT_FALSE(
            db->pridatGpParc(znovu, int32_t(0), int32_t(600001), {}, {}, {}, int32_t(2), int32_t(55), {}, {}))
            << "the same parcel without a sub-number is found";
        EXPECT_EQ(znovu, TVfzeHodnota(int32_t(-1)));
        TVfzeHodnota textem;
        // Numbers given as text must match those stored from integers, or the same parcel would be
        // added twice.
        EXPECT_FALSE(db->pridatGpParc(textem, std::string("0"), std::string("600001"), std::string(), {},
                                      std::string(), std::string("2"), std::string("55"), std::string(),
                                      std::string()))
            << "an empty sub-number given as text is no sub-number either";
        EXPECT_EQ(textem, TVfzeHodnota(int32_t(-1)));
        TVfzeHodnota druha;
        // Sub-number 1 makes this another parcel than plain 55, so it gets the next id down, -2.
        EXPECT_TRUE(db->pridatGpParc(druha, int32_t(0), int32_t(600001), {}, {}, {}, int32_t(2), int32_t(55),
                                     int32_t(1), int32_t(9)));
        EXPECT_EQ(druha, TVfzeHodnota(int32_t(-2)));
        // An id that is given is kept as it is, and the parcel is stored under 17.
        TVfzeHodnota dana = std::string("17");
        EXPECT_TRUE(db->pridatGpParc(dana, int32_t(3), int32_t(600001), std::string("2"),
                                     std::string("zahrada"), {}, {}, int32_t(56), {}, {}));
        EXPECT_EQ(Radky(db->Db(), "SELECT id, id_gp, cis_pod, id_vyk, popis FROM gp_par ORDER BY id"),
                  (std::vector<std::string>{"-2|0|1|9|   55/1", "-1|0|-|-|   55", "17|3|-|-|   56"}));
        // The highest drawing id among these parcels is 9.
        EXPECT_EQ(db->noveIdVykGpPar(), 10);

        // A link joins a GP parcel to a parcel, with an optional part. The empty text means no
        // part and is stored as null.
        EXPECT_TRUE(db->pridatGpPEPV({}, int32_t(-1), std::string("P1"), std::string(""), int32_t(12)));
        // Zero is read as no part, which makes this the same link as the one above, so it is not
        // added again.
        EXPECT_FALSE(db->pridatGpPEPV({}, int32_t(-1), std::string("P1"), std::string("0"), {}))
            << "part 0 is no part";
        EXPECT_TRUE(db->pridatGpPEPV({}, int32_t(-1), std::string("P1"), std::string("2"), {}));
        // Part 2 as a number equals the stored text "2".
        EXPECT_FALSE(db->pridatGpPEPV({}, int32_t(-1), std::string("P1"), int32_t(2), {}));
        EXPECT_FALSE(db->pridatGpPEPV({}, {}, std::string("P1"), {}, {}));
        EXPECT_EQ(Radky(db->Db(), "SELECT * FROM gp_pepv ORDER BY id"),
                  (std::vector<std::string>{"1|-1|P1|-|12", "2|-1|P1|2|-"}));
        EXPECT_FALSE(db->volnaParcela("P1")) << "a link refers to it";
        // A parcel is free when nothing refers to it; P9 is not even stored.
        EXPECT_TRUE(db->volnaParcela("P9"));
    }
    auto db = Otevrit();
    // Read back from the tables on opening. Both hold the last id used, so the next ones are -3
    // and 3, whereas maxIdAtr1 holds the next id to use.
    EXPECT_EQ(db->minIdGpPar, -2);
    EXPECT_EQ(db->maxIdGpPEPV, 2);
    TVfzeHodnota id;
    EXPECT_TRUE(
        db->pridatGpParc(id, int32_t(0), int32_t(600002), {}, {}, {}, int32_t(2), int32_t(1), {}, {}));
    EXPECT_EQ(id, TVfzeHodnota(int32_t(-3))) << "no collision with the stored ids";
    EXPECT_TRUE(db->pridatGpPEPV({}, id, std::string("P2"), {}, {}));
    EXPECT_EQ(Jedna(*db, "SELECT MAX(id) FROM gp_pepv"), "3");

    ASSERT_TRUE(
        db->pridatParcelu(std::string("P3"), int32_t(600001), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
    ASSERT_TRUE(db->pridatPrvek(1, 1, "11", {}, {}, {}, {}, {}, {}, std::string("P3"), {}, {}));
    EXPECT_FALSE(db->volnaParcela("P3")) << "an element refers to it";
    // The deletion goes ahead although volnaParcela has just answered no, so a caller who wants to
    // keep referenced parcels must ask first.
    db->smazatParcelu("P3");
    EXPECT_EQ(Jedna(*db, "SELECT COUNT(*) FROM parcela WHERE id='P3'"), "0");
    EXPECT_EQ(Jedna(*db, "SELECT par FROM prvek"), "P3") << "the element is left as it is";
}

} // namespace
} // namespace tarvo::test
