/*
 * Runs SQL over a temporary folder of two dBASE tables written with TDbfWriter and checks what the
 * folder's read-only database shows of them. The fixture saves both files before a test opens
 * TDbfFolderDb on the folder and prepares statements through its connection. The expected counts
 * rest on the four parcel rows, of which 13 is deleted and 14 is mostly blank. Statements that
 * would change something must fail with EDbError and leave the rows as they were.
 */
#include "platform/DbfSql.h"

#include "platform/Dbf.h"
#include "platform/DbUserSql.h"
#include "platform/testsupport/UserSqlBypass.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tarvo::platform;

namespace {

class DbfSqlTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        char name[] = "/tmp/tarvo-dbfsql-XXXXXX";
        // mkdtemp overwrites the X's in place, so the template has to be a writable array and not
        // a string literal.
        dir = ::mkdtemp(name);
        // Parcels: one deleted, one with blanks.
        TDbfWriter pa({{"PARCIS", 'N', 5, 0},
                       {"VYMERA", 'N', 9, 2},
                       {"NAZEV", 'C', 8, 0},
                       {"DATUM", 'D', 8, 0},
                       {"PLATNA", 'L', 1, 0},
                       {"LVCIS", 'N', 5, 0}},
                      0);
        const struct {
            int cis;
            double vym;
            const char* naz;
            bool del;
            int lv;
        } rows[] = {{12, 345.5, "Louka", false, 7},
                    {13, 10, "Pole", true, 7},
                    {14, 0, "", false, 8},
                    {15, 1.25, "Zahrada", false, 7}};
        for (const auto& r : rows) {
            pa.Append();
            pa.SetInteger(0, r.cis);
            // An empty name leaves columns 1 to 4 unset, so the 0 given for parcel 14 is never
            // written and its VYMERA reads back as null, not as 0.
            if (r.naz[0]) {
                pa.SetFloat(1, r.vym);
                pa.SetString(2, r.naz);
                pa.SetDate(3, {2024, 2, 29});
                pa.SetBoolean(4, true);
            }
            pa.SetInteger(5, r.lv);
            pa.SetDeleted(r.del);
        }
        pa.SaveToFile(dir + "/nyspa007.dbf");
        TDbfWriter lv({{"LVCIS", 'N', 5, 0}, {"VLAST", 'C', 10, 0}}, 0);
        for (auto [n, v] : {std::pair{7, "Novák"}, std::pair{8, "Obec"}}) {
            lv.Append();
            lv.SetInteger(0, n);
            lv.SetString(1, v);
        }
        // Capitals here against the small letters of the other file: tables are found whatever the
        // case of name and extension.
        lv.SaveToFile(dir + "/NYSUV007.DBF");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static int64_t Count(TDbConnection& db, const std::string& sql) {
        TDbStatement s = db.Prepare(sql);
        // COUNT(*) yields 0 or more, so -1 can only mean that the statement gave no row.
        return s.Step() ? s.ColumnInt64(0) : -1;
    }
};

TEST_F(DbfSqlTest, TablesOfTheFolderAreTypedReadOnlyTables) {
    TDbfFolderDb f(dir);
    TDbConnection& db = f.Connection();
    EXPECT_EQ(f.TableNames(), (std::vector<std::string>{"NYSPA007", "NYSUV007"}));
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM nyspa007"), 3) << "the deleted record is left out";
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM NYSUV007"), 2);

    TDbStatement s =
        db.Prepare("SELECT rowid, PARCIS, VYMERA, NAZEV, DATUM, PLATNA, typeof(VYMERA) FROM NYSPA007 "
                   "ORDER BY PARCIS");
    ASSERT_TRUE(s.Step());
    // The rowid is the record number counted from 1: parcel 12 is record 1, and 14 stays record 3
    // although the deleted 13 before it is not shown.
    EXPECT_EQ(s.ColumnInt64(0), 1);
    EXPECT_EQ(s.ColumnStorage(1), TDbStatement::TStorage::Integer);
    EXPECT_EQ(s.ColumnDeclType(1), "INTEGER");
    EXPECT_EQ(s.ColumnDeclType(2), "REAL");
    EXPECT_DOUBLE_EQ(s.ColumnDouble(2), 345.5);
    EXPECT_EQ(s.ColumnText(3), "Louka");
    EXPECT_EQ(s.ColumnText(4), "2024-02-29");
    EXPECT_EQ(s.ColumnInt64(5), 1);
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.ColumnInt64(0), 3) << "record numbers stay";
    for (int c : {2, 3, 4, 5})
        EXPECT_TRUE(s.ColumnNull(c)) << "blanks are null, column " << c;

    // Prepare itself must throw. No Step follows, so a refusal that came only on execution would
    // fail here.
    for (const char* sql : {"DELETE FROM NYSPA007", "INSERT INTO NYSUV007 VALUES (1, 'x')",
                            "CREATE TABLE T (A)", "ATTACH 'x.db' AS X", "PRAGMA writable_schema = 1"})
        EXPECT_THROW(db.Prepare(sql), EDbError) << sql;
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM NYSPA007"), 3);
}

TEST_F(DbfSqlTest, EveryWayOutOfReadingIsRefused) {
    TDbfFolderDb f(dir);
    tarvo::test::ExpectUserSqlBypassesRefused(
        "NYSPA007", dir,
        [&](const std::string& sql) {
            // An empty string tells the helper that the statement went through; a refusal comes
            // back as its message.
            try {
                PrepareUserSql(f.Connection(), sql).Step();
                return std::string();
            } catch (const EDbError& e) {
                return std::string(e.what());
            }
        },
        [&] { return Count(f.Connection(), "SELECT COUNT(*) FROM NYSPA007"); });
}

TEST_F(DbfSqlTest, EqualitiesAndJoinsOverTwoTables) {
    TDbfFolderDb f(dir);
    TDbConnection& db = f.Connection();
    // LVCIS 7 is on parcels 12, 13 and 15, and without the deleted 13 that leaves 2. 'Pole' stands
    // just on the deleted record, hence 0; the one null NAZEV is parcel 14.
    struct Case {
        const char* sql;
        int64_t count;
    } cases[] = {
        {"SELECT COUNT(*) FROM NYSPA007 WHERE LVCIS = 7", 2},
        {"SELECT COUNT(*) FROM NYSPA007 WHERE LVCIS = 7.0", 2},
        {"SELECT COUNT(*) FROM NYSPA007 WHERE LVCIS = 7.5", 0},
        {"SELECT COUNT(*) FROM NYSPA007 WHERE LVCIS = '7'", 2}, // the column's affinity converts it
        {"SELECT COUNT(*) FROM NYSPA007 WHERE NAZEV = 'Pole'", 0},
        {"SELECT COUNT(*) FROM NYSPA007 WHERE NAZEV = 'Louka'", 1},
        {"SELECT COUNT(*) FROM NYSPA007 WHERE VYMERA = 1.25", 1},
        {"SELECT COUNT(*) FROM NYSPA007 WHERE NAZEV IS NULL", 1},
        {"SELECT COUNT(*) FROM NYSPA007 P JOIN NYSUV007 U ON U.LVCIS = P.LVCIS WHERE U.VLAST = 'Novák'", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Count(db, c.sql), c.count) << c.sql;
    // The same join with the tables listed the other way round. ORDER BY fixes the order of the
    // rows whichever table is scanned first.
    TDbStatement s =
        db.Prepare("SELECT P.PARCIS, U.VLAST FROM NYSUV007 U, NYSPA007 P WHERE P.LVCIS = U.LVCIS "
                   "ORDER BY 1");
    std::vector<std::string> got;
    while (s.Step())
        got.push_back(std::to_string(s.ColumnInt64(0)) + " " + s.ColumnText(1));
    EXPECT_EQ(got, (std::vector<std::string>{"12 Novák", "14 Obec", "15 Novák"}));
}

TEST_F(DbfSqlTest, TableAddedAfterOpeningIsThereAtTheNextStatement) {
    TDbfFolderDb f(dir);
    // The same connection must find the table below, so a failed lookup may not be remembered.
    EXPECT_FALSE(f.Connection().TryExec("SELECT * FROM NYSBO007"));
    TDbfWriter bo({{"BONITA", 'C', 5, 0}}, 0);
    bo.Append();
    bo.SetString(0, "50100");
    bo.SaveToFile(dir + "/NysBo007.dbf");
    EXPECT_EQ(Count(f.Connection(), "SELECT COUNT(*) FROM NYSBO007 WHERE BONITA = '50100'"), 1);

    // A table of another folder under a name of its own; a taken name is refused.
    EXPECT_TRUE(f.RegisterTable("BONCENY", dir + "/NysBo007.dbf"));
    EXPECT_FALSE(f.RegisterTable("nyspa007", dir + "/NysBo007.dbf"));
    EXPECT_EQ(Count(f.Connection(), "SELECT COUNT(*) FROM BonCeny"), 1);
    EXPECT_THROW(TDbfFolderDb(dir + "/none"), EDbError);
}

} // namespace
