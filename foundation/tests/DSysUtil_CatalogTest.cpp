/*
 * Exercises the field catalog with its string hash, and the quoting of SQL names, through fixed
 * tables of inputs and expected results. The catalog hash and the user collator are state shared
 * by the whole program, so tests that touch them set them up first and clear them before they end.
 * Hash keys are 8-bit texts, and an unknown key or field name is answered with -1. The quoting
 * rules are checked twice: as strings, then by letting an in-memory SQLite database create, fill
 * and read a column of the quoted name.
 */
#include "foundation/DSysUtil_Catalog.h"

#include "foundation/DSysUtil_Compare.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/DataSet.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <set>

using namespace tarvo;

namespace {

// Must be held in a named variable for the length of the test, since the destructor takes the
// collator away again. It also runs when an ASSERT leaves the test early.
struct TCzechRules {
    TCzechRules() { SetUserCollator(std::make_shared<TCzechCollator>()); }
    ~TCzechRules() { SetUserCollator(nullptr); }
};

} // namespace

TEST(AnsiStringHash, KeyHashRotatesLeftByTwo) {
    const TAnsiStringHash h(16);
    struct Case {
        std::string key;
        uint32_t hash;
    };
    // For "AB" the hash is 0x41 shifted to 0x104, then XORed with 0x42, which gives 0x146. A 2
    // followed by 15 zero bytes moves 30 bits up to 0x80000000, and one more zero byte brings it
    // back to 2. The 0xFF key shows that bytes enter unsigned: sign extension would give
    // 0xFFFFFFFF.
    const Case cases[] = {
        {"", 0},
        {"A", 0x41},
        {"AB", (0x41u << 2) ^ 0x42u},
        {std::string("\x02") + std::string(15, '\0'), 0x80000000u},
        {std::string("\x02") + std::string(16, '\0'), 0x00000002u}, // the top bits come round
        {"\xFF", 0xFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(h.KeyHash(c.key), c.hash) << c.key.size();
}

TEST(AnsiStringHash, NewestItemShadowsAndRemoveUncovers) {
    // With size 1 both keys must share the same slot, so finding or removing PARCIS has to leave
    // KATUZE alone there too.
    for (uint32_t size : {1u, 256u}) {
        TAnsiStringHash h(size);
        EXPECT_EQ(h.ValueOf("PARCIS"), -1);
        h.Add("PARCIS", 1);
        h.Add("KATUZE", 7);
        h.Add("PARCIS", 2);
        EXPECT_EQ(h.ValueOf("PARCIS"), 2);
        EXPECT_EQ(h.ValueOf("parcis"), -1);
        EXPECT_EQ(h.ValueOf("KATUZE"), 7);
        h.Remove("PARCIS");
        EXPECT_EQ(h.ValueOf("PARCIS"), 1);
        // Modify changes the visible item and adds none: a single Remove afterwards leaves the key
        // unknown.
        EXPECT_TRUE(h.Modify("PARCIS", 5));
        EXPECT_EQ(h.ValueOf("PARCIS"), 5);
        h.Remove("PARCIS");
        EXPECT_EQ(h.ValueOf("PARCIS"), -1);
        h.Remove("PARCIS"); // nothing left: nothing happens
        EXPECT_FALSE(h.Modify("PARCIS", 1));
        EXPECT_EQ(h.ValueOf("KATUZE"), 7);
        h.Clear();
        EXPECT_EQ(h.ValueOf("KATUZE"), -1);
    }
    EXPECT_EQ(TAnsiStringHash(0).Size(), 1u);
}

TEST(AnsiStringHash, ListItemsSortedInUnicode) {
    TCzechRules rules;
    TAnsiStringHash h(4);
    for (const auto& [key, value] :
         {std::pair{"chata", 1}, {"hrad", 2}, {"Čáp", 3}, {"ahoj", 4}, {"cyklus", 5}})
        h.Add(Utf8ToCodePage(key, '?'), value);
    // The entry already in the list stays in front although "ahoj" sorts before it, so ListItems
    // appends and sorts only what it adds. Among the new items "ch" follows "h" and "Č" follows
    // "C".
    std::vector<std::pair<std::string, int32_t>> st = {{"first", 0}};
    h.ListItems(st);
    EXPECT_EQ(st, (std::vector<std::pair<std::string, int32_t>>{
                      {"first", 0}, {"ahoj", 4}, {"cyklus", 5}, {"Čáp", 3}, {"hrad", 2}, {"chata", 1}}));
}

TEST(DbCatalog, FieldIndex) {
    struct Case {
        const char* name;
        int32_t index;
        TMapJmDbPar par;
    };
    const Case cases[] = {
        {"PARCIS", 42, mp_PARCIS},
        {"AREA", 0, mp_AREA},
        {"ZPVYPA_KOD", 82, mp_NEMVYUZ},
        {"KATUZE_K_0", 23, mp_KATUZE_PUV},
        {"MAPID", 35, mp_Entity},
        {"TRIDA", 61, mp_kkObr},
        {"CISLO_TEL", 6, mp_LVCIS},
        {"BPEJKOD", 2, mp_Bonita},
        {"VYSKA", 65, mp_Z},
        {"NAZEV", 38, mp_TX},
        {"ID", 18, mp_Mslink},
        {"PODDELENI_", 52, mp_PARPOD},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DbFieldIndex(c.name), c.index) << c.name;
        // Indexed with the expected position, not the returned one, so a lookup that fails with -1
        // can't read outside the table.
        EXPECT_EQ(DbFieldCatalog[static_cast<size_t>(c.index)].Par, c.par) << c.name;
    }
    for (const char* unknown : {"parcis", "", "PARCIS ", "FOO"})
        EXPECT_EQ(DbFieldIndex(unknown), -1) << unknown;

    // Several field names may share a parameter, and the set counts it once. Its size, together
    // with the absence of mp_UNDEF, shows that each other parameter has at least one name.
    std::set<TMapJmDbPar> named;
    for (const auto& e : DbFieldCatalog)
        named.insert(e.Par);
    EXPECT_EQ(named.size(), MapJmDbParCount - 1);
    EXPECT_EQ(named.count(mp_UNDEF), 0u);
}

TEST(DbCatalog, HashLivesFromStartUpToTheEnd) {
    FillCatalogHash();
    ASSERT_NE(CatalogCtx().CatalogHash, nullptr);
    EXPECT_EQ(CatalogCtx().CatalogHash->Size(), 256u);
    EXPECT_EQ(CatalogCtx().CatalogHash->ValueOf("KATUZE"), 19);
    FreeCatalogHash();
    EXPECT_EQ(CatalogCtx().CatalogHash, nullptr);
}

TEST(DbCatalog, FieldDefinitions) {
    std::vector<std::string> list = {"existing"};
    // Definitions are appended in the order asked for, behind what the list holds, and a parameter
    // given twice is written twice.
    AddDbFieldDefs(list, {mp_KATUZE, mp_DEFX, mp_MAPA, mp_CISOBJ, mp_KATUZE});
    EXPECT_EQ(list, (std::vector<std::string>{"existing", "KATUZE N 6 0", "DEFX N 12 2", "MAPA C 5 0",
                                              "CISLO_OBJ N 5 0", "KATUZE N 6 0"}));
    EXPECT_TRUE(Db4FieldDefs[mp_UNDEF].FieldName.empty());
    EXPECT_EQ(Db4FieldDefs[mp_PARSKU9].FieldName, "PARSKUP");
    EXPECT_EQ(Db4FieldDefs[mp_PocBDP].FieldName, "POCET_DBP");
    // Ten characters is the longest field name a dBase table can store.
    for (size_t p = 1; p < MapJmDbParCount; ++p)
        EXPECT_LE(Db4FieldDefs[p].FieldName.size(), 10u) << p;
}

TEST(DbCatalog, ColumnMapClears) {
    TMapJmDbPolObj m;
    EXPECT_EQ(m.iPol[mp_PARCIS], -1);
    EXPECT_EQ(m.iMap[mp_CISOBJ], -1);
    EXPECT_TRUE(m.pset.none());
    platform::TDataSet table;
    // The table is a local variable, so Clear may only drop the pointer and must not delete what
    // it points to.
    m.ftab = &table;
    m.iPol[mp_PARCIS] = 3;
    m.iMap[mp_UNDEF] = 1;
    m.pset.set(mp_PARCIS);
    m.names = {"A", "B"};
    m.Clear();
    EXPECT_EQ(m.ftab, nullptr);
    EXPECT_EQ(m.iPol[mp_PARCIS], -1);
    EXPECT_EQ(m.iMap[mp_UNDEF], -1);
    EXPECT_TRUE(m.pset.none());
    EXPECT_TRUE(m.names.empty());
}

TEST(QuoteSqlName, QuotesWhatNeedsIt) {
    TCzechRules rules;
    struct Case {
        const char* name;
        bool lower, doubleQuote;
        const char* result;
    };
    // The lower-casing comes before the quotes, and blanks are kept: "Select " is quoted with its
    // trailing space. A leading digit alone, as in 1abc, calls for no quotes.
    const Case cases[] = {
        {"PARCIS", false, false, "PARCIS"},
        {"select", false, false, "\"select\""},
        {"select", false, true, "\"select\""},
        {"Select ", false, false, "\"Select \""},
        {"SELECTED", false, false, "SELECTED"},
        {"a b", false, false, "\"a b\""},
        {"a b", false, true, "\"a b\""},
        {"KATUZE", true, false, "katuze"},
        {"", false, false, ""},
        {"x.y", false, false, "\"x.y\""},
        {"a/b", false, false, "\"a/b\""},
        {"a,b", false, true, "\"a,b\""},
        {"a\\b", false, false, "\"a\\b\""},
        {"a~b", false, false, "\"a~b\""},
        {"END-EXEC", false, false, "\"END-EXEC\""},
        {"ZONE", false, false, "\"ZONE\""},
        {"_x1", false, false, "_x1"},
        {"1abc", false, false, "1abc"},
        // names that could change the SQL: always quoted, a double quote inside doubled
        {"a]b", false, false, "\"a]b\""},
        {"x] ; DROP TABLE t; --", false, false, "\"x] ; DROP TABLE t; --\""},
        {"na\"me", false, true, "\"na\"\"me\""},
        {"na\"me", false, false, "\"na\"\"me\""},
        {"a;b", false, false, "\"a;b\""},
        {"a'b", false, true, "\"a'b\""},
        {"Číslo", false, false, "\"Číslo\""},
        {"ČÍSLO", true, false, "\"číslo\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteSqlName(c.name, c.lower, c.doubleQuote), c.result) << c.name;
}

// The quoted names are column names that SQLite takes and gives back unchanged.
TEST(QuoteSqlName, SQLiteTakesTheQuotedNames) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Closes the database on each way out, including a failed ASSERT inside the loop.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(db, sqlite3_close);
    for (const char* name : {"a]b", "na\"me", "select", "x] ; DROP TABLE t; --", "Číslo", "a b"}) {
        const std::string col = QuoteSqlName(name, false, false);
        const std::string sql =
            "CREATE TABLE t (" + col + " INTEGER); INSERT INTO t (" + col + ") VALUES (7);";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << name << ": " << sqlite3_errmsg(db);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, ("SELECT " + col + " FROM t").c_str(), -1, &st, nullptr), SQLITE_OK)
            << name;
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(sqlite3_column_name(st, 0), name);
        // SQLite can take a double-quoted name that matches no column for a text literal, so the
        // stored 7 proves that the column itself was read.
        EXPECT_EQ(sqlite3_column_int(st, 0), 7);
        // Comes after the name check, because the text from sqlite3_column_name dies with the
        // statement, and before DROP TABLE, which SQLite refuses while a SELECT on the table is
        // still open.
        sqlite3_finalize(st);
        ASSERT_EQ(sqlite3_exec(db, "DROP TABLE t", nullptr, nullptr, nullptr), SQLITE_OK) << name;
    }
}

TEST(QuoteSqlName, ReservedWords) {
    // Case and surrounding blanks are ignored, but the whole word must match: ZONE is reserved and
    // ZONES is not.
    for (const char* w :
         {"ABSOLUTE", "select", " Select ", "ZONE", "YESNO", "TIMEZONE_MINUTE", "END-EXEC", "IIF"})
        EXPECT_TRUE(IsSqlReservedWord(w)) << w;
    for (const char* w : {"", " ", "ZONES", "ABSOLUT", "_SELECT", "1SELECT", "PARCIS"})
        EXPECT_FALSE(IsSqlReservedWord(w)) << w;
}
