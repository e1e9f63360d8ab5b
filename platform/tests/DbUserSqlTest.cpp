/*
 * Checks the path a user's query takes: TranslateJetSql rewrites Jet SQL for SQLite or refuses a
 * construct by name, and PrepareUserSql prepares the query on a connection that may only read. The
 * translation is tested on texts alone. The rest uses the UserSqlDb fixture, a file with one table
 * of 20 rows made anew for each test, and compares either the values of a row, the number of rows
 * or the error text. After refused statements the rows are counted through a separate connection.
 */
#include "platform/DbUserSql.h"
#include "platform/testsupport/UserSqlBypass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace tarvo::platform;

namespace {

// Puts "! " before an error's message, so that one table of cases can hold translations and
// refusals alike.
std::string Refused(std::string_view sql) {
    try {
        return TranslateJetSql(sql);
    } catch (const EDbError& e) {
        return std::string("! ") + e.what();
    }
}

TEST(DbUserSql, JetConstructsBecomeSqliteOrAreRefusedByName) {
    // TOP n moves to the end as LIMIT n, but ahead of a final semicolon or comment: "SELECT TOP 3
    // * FROM T -- první tři" gives "SELECT * FROM T LIMIT 3 -- první tři". In LIKE patterns "*"
    // becomes "%" and "?" becomes "_", and #12/31/2020# becomes '2020-12-31'. Type names change
    // only inside CAST, so the alias in "a AS Text" stays. Quoted texts, bracketed names and
    // comments are left as they are. A TOP in a subquery is refused.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT a & 'x' & b FROM T", "SELECT a || 'x' || b FROM T"},
        {"SELECT * FROM T WHERE N Like 'Nov*ák?' AND M LIKE \"*\"",
         "SELECT * FROM T WHERE N LIKE 'Nov%ák_' AND M LIKE \"%\""},
        {"SELECT * FROM T WHERE D > #12/31/2020# AND E = #2021-02-03 10:20#",
         "SELECT * FROM T WHERE D > '2020-12-31' AND E = '2021-02-03 10:20:00'"},
        {"SELECT TOP 5 DISTINCTROW a FROM T ORDER BY a;", "SELECT DISTINCT a FROM T ORDER BY a LIMIT 5;"},
        {"SELECT TOP 3 * FROM T -- první tři", "SELECT * FROM T LIMIT 3 -- první tři"},
        {"SELECT TOP /* x */ 3 * FROM T; /* a */\n-- b", "SELECT /* x */ * FROM T LIMIT 3; /* a */\n-- b"},
        {"/* TOP 3 */ SELECT * FROM T /* TOP 4 */", "/* TOP 3 */ SELECT * FROM T /* TOP 4 */"},
        {"SELECT a -- Pavlův # & [$SQLVFK$] IN 'x'\nFROM T WHERE a LIKE /* ' */ 'b*'",
         "SELECT a -- Pavlův # & [$SQLVFK$] IN 'x'\nFROM T WHERE a LIKE /* ' */ 'b%'"},
        {"SELECT a FROM T /* TRANSFORM", "SELECT a FROM T /* TRANSFORM"},
        {"SELECT CAST(a AS Long), CAST(b AS Double), a AS Text FROM T",
         "SELECT CAST(a AS INTEGER), CAST(b AS REAL), a AS Text FROM T"},
        {"SELECT '&', [a & b], 'Like *' FROM T", "SELECT '&', [a & b], 'Like *' FROM T"},
        {"SELECT * FROM [$SQLVFK$]kody.csv",
         "! Konstrukci Jet SQL nelze převést: [$SQLVFK$] (cesta k souboru v SQL)"},
        {"SELECT * FROM [/opt/t/SqlVfk/]kody.csv",
         "! Konstrukci Jet SQL nelze převést: [/opt/t/SqlVfk/] (cesta k souboru v SQL)"},
        {"SELECT * FROM [C:\\data\\]kody.csv", "! Konstrukci Jet SQL nelze převést: [C:\\data\\] (cesta k souboru v SQL)"},
        {"SELECT [Kč/m2], [a\\b] FROM T", "SELECT [Kč/m2], [a\\b] FROM T"},
        {"SELECT * FROM T IN 'c:\\jina.mdb'", "! Konstrukci Jet SQL nelze převést: IN 'c:\\jina.mdb'"},
        {"TRANSFORM Sum(a) SELECT b FROM T PIVOT c", "! Konstrukci Jet SQL nelze převést: TRANSFORM"},
        {"SELECT TOP 10 PERCENT a FROM T", "! Konstrukci Jet SQL nelze převést: TOP PERCENT"},
        {"SELECT a FROM T WHERE a IN (SELECT TOP 1 b FROM U)", "! Konstrukci Jet SQL nelze převést: TOP"},
        {"SELECT * FROM T WHERE D = #31.2.x#", "! Konstrukci Jet SQL nelze převést: #31.2.x#"},
        {"SELECT * FROM T WHERE N LIKE '[ab]*'", "! Konstrukci Jet SQL nelze převést: LIKE '[ab]*'"},
    };
    for (const auto& [jet, sqlite] : cases)
        EXPECT_EQ(Refused(jet), sqlite) << jet;
}

// Gives each test its own directory and database file, so that no test sees another's changes.
class UserSqlDb : public ::testing::Test {
protected:
    std::string dir, file;
    void SetUp() override {
        // An array and not a pointer to the literal, because mkdtemp writes the final name into
        // it.
        char name[] = "/tmp/tarvo-usersql-XXXXXX";
        dir = ::mkdtemp(name);
        file = dir + "/work.sqlite";
        TDbConnection db(file, TDbConnection::TOpen::Create);
        // Two rows written out and 18 from the recursion, IDs 3 to 20, make the 20 rows the tests
        // count on. Row 2 has NULL in NAZEV and DATUM for the functions that deal with missing
        // values.
        db.Exec("CREATE TABLE PAR (ID INTEGER, KATUZE_KOD INTEGER, NAZEV TEXT, VYMERA REAL, DATUM TEXT);"
                "INSERT INTO PAR VALUES (1, 600001, 'louka', 12.5, '2021-03-04'), (2, 600002, NULL, "
                "1234567.125, NULL);"
                "WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
                "INSERT INTO PAR SELECT i, 600003, 'pole', i, NULL FROM n;");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Opens a connection of its own, so the count shows what is in the file and doesn't depend on
    // the connection under test.
    int64_t Rows() {
        TDbConnection db(file, TDbConnection::TOpen::ReadOnly);
        TDbStatement s = db.Prepare("SELECT COUNT(*) FROM PAR");
        s.Step();
        return s.ColumnInt64(0);
    }
    // The first row only, as texts. A NULL becomes the word "NULL", which keeps it apart from an
    // empty text; with no row the list is empty.
    std::vector<std::string> Row(TDbConnection& db, const std::string& sql) {
        TDbStatement s = PrepareUserSql(db, sql);
        std::vector<std::string> out;
        if (s.Step())
            for (int i = 0; i < s.ColumnCount(); ++i)
                out.push_back(s.ColumnNull(i) ? "NULL" : s.ColumnText(i));
        return out;
    }
};

// Covers writes, changes of the schema, other files, settings, extensions and second statements.
TEST_F(UserSqlDb, StatementsThatWriteOrLeaveTheDatabaseAreRefused) {
    auto db = OpenUserSqlConnection(file);
    for (const char* sql :
         {"DELETE FROM PAR", "DROP TABLE PAR", "UPDATE PAR SET ID = 5",
          "ATTACH DATABASE '/tmp/x.sqlite' AS x", "PRAGMA query_only = 0", "CREATE TEMP TABLE T (a)",
          "SELECT load_extension('libx')", "SELECT * FROM PAR; DELETE FROM PAR", "SELECT 1; SELECT 2"}) {
        // Some texts may be refused when prepared and others when run, so both calls stand inside
        // the check.
        EXPECT_THROW(PrepareUserSql(*db, sql).Step(), EDbError) << sql;
    }
    EXPECT_EQ(Rows(), 20);
    try {
        PrepareUserSql(*db, "DELETE FROM PAR");
    } catch (const EDbError& e) {
        EXPECT_STREQ(e.what(), "not authorized") << "the database's own text";
    }
    // A closing semicolon with a comment after it is still one statement.
    EXPECT_EQ(Row(*db, "SELECT COUNT(*) FROM PAR; -- konec\n"), std::vector<std::string>{"20"});
    // A text of nothing but a comment is no error: the statement comes back unprepared, and the
    // caller has to ask Prepared() before stepping it.
    EXPECT_FALSE(PrepareUserSql(*db, "  -- nic  ").Prepared());
}

TEST_F(UserSqlDb, EveryWayOutOfReadingIsRefused) {
    auto db = OpenUserSqlConnection(file);
    // The shared helper gets the table's name, the directory, a way to run a text and a way to
    // count the rows.
    tarvo::test::ExpectUserSqlBypassesRefused(
        "PAR", dir,
        [&](const std::string& sql) {
            try {
                PrepareUserSql(*db, sql).Step();
                // An empty string reports that the statement ran; a refused one gives its message
                // instead.
                return std::string();
            } catch (const EDbError& e) {
                return std::string(e.what());
            }
        },
        [&] { return Rows(); });
}

TEST_F(UserSqlDb, TheCoreAndJetFunctionsCompute) {
    auto db = OpenUserSqlConnection(file);
    // Values are compared as texts, so the storage shows: sqrt(16) is real and reads "4.0",
    // abs(-2) is an integer and reads "2". LIKE ignores the case of ASCII letters, hence 1 for
    // 'Abc' against 'a%'.
    EXPECT_EQ(Row(*db,
                  "SELECT abs(-2), 'Abc' LIKE 'a%', 'abc' GLOB 'a*', sqrt(16), round(2.5), "
                  "substr('louka', 2, 3), current_date IS NOT NULL, IIf(1, 'a', 'b') FROM PAR WHERE ID = 1"),
              (std::vector<std::string>{"2", "1", "1", "4.0", "3.0", "ouk", "1", "a"}));
    // The IDs below 4 are 1, 2 and 3: count 3, sum 6, greatest 3, joined without a separator
    // "123".
    EXPECT_EQ(Row(*db, "SELECT count(*), sum(ID), max(ID), group_concat(ID, '') FROM PAR WHERE ID < 4"),
              (std::vector<std::string>{"3", "6", "3", "123"}));
    try {
        PrepareUserSql(*db, "SELECT json_extract('{}', '$.a')");
        ADD_FAILURE() << "json_extract ran";
    } catch (const EDbError& e) {
        // A function that isn't permitted is reported by its name, unlike the bare "not
        // authorized" of a refused write.
        EXPECT_STREQ(e.what(), "Funkce json_extract není v dotazu povolena");
    }
}

TEST_F(UserSqlDb, CommentsNeitherLimitNorUnlimitTheRows) {
    auto db = OpenUserSqlConnection(file);
    // Steps through the whole result, so it counts the rows that are really delivered and not what
    // the text promises.
    const auto count = [&](const char* sql) {
        TDbStatement s = PrepareUserSql(*db, sql);
        int n = 0;
        while (s.Step())
            ++n;
        return n;
    };
    // The LIMIT has to land before the comment; behind the dashes it would be part of it and all
    // 20 rows would come.
    EXPECT_EQ(count("SELECT TOP 3 * FROM PAR -- first three"), 3);
    EXPECT_EQ(count("/* TOP 3 */ SELECT * FROM PAR"), 20);
    EXPECT_EQ(count("SELECT * FROM PAR /* TOP 3 */"), 20);
    // The apostrophe and the # inside the comments must not open a literal, or the condition would
    // be swallowed. The IDs 11 to 20 remain, ten rows.
    EXPECT_EQ(count("SELECT * FROM PAR -- O'Brien #1\nWHERE ID > 10 /* 'x' # */"), 10);
}

TEST_F(UserSqlDb, JetFunctionsAnswerAsTheStoredQueriesNeed) {
    auto db = OpenUserSqlConnection(file);
    // Row 2 has no NAZEV: Nz puts in '-', or an empty text when no substitute is given. Its VYMERA
    // of 1234567.125 is rounded to two places as .13, and to a whole number by the format '0'.
    EXPECT_EQ(Row(*db, "SELECT IIf(VYMERA > 100, 'velká', 'malá'), Nz(NAZEV, '-'), Nz(NAZEV), "
                       "Switch(ID = 1, 'a', ID = 2, 'b'), Format(VYMERA, '#,##0.00'), Format(VYMERA, '0') "
                       "FROM PAR WHERE ID = 2"),
              (std::vector<std::string>{"velká", "-", "", "b", "1 234 567.13", "1234567"}));
    // CLng(2.5) is 2 and CInt(3.5) is 4, as halves go to the even neighbour, while SQLite's
    // round(2.5) gives 3.0. Len, Left, Right and Mid count characters and not bytes: 'žluť' is 4
    // long though it takes 6 bytes in UTF-8. Val reads the comma as a decimal point and stops at
    // the unit, so '12,5 m' is 12.5. Switch without a true condition gives NULL.
    EXPECT_EQ(Row(*db,
                  "SELECT UCase(NAZEV), Len('žluť'), Left('žluťoučký', 4), Right('kůň', 2), Mid('kůň', 2), "
                  "Mid('abcdef', 2, 3), Val('12,5 m'), CStr(ID), CLng(2.5), CInt(3.5), CDbl('7'), "
                  "Format(DATUM, 'dd.mm.yyyy'), Switch(0, 1) FROM PAR WHERE ID = 1"),
              (std::vector<std::string>{"LOUKA", "4", "žluť", "ůň", "ůň", "bcd", "12.5", "1", "2", "4", "7.0",
                                        "04.03.2021", "NULL"}));
}

} // namespace
