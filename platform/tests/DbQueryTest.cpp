/*
 * Runs TDbQuery and TDbTable against a small SQLite database in memory and checks types,
 * parameters, lookup, filtering, change notices and calculated fields. A test builds its own
 * database, points a dataset at the connection, sets its properties and calls Open; changed SQL,
 * parameters or filters are followed by another Open. In ID order the rows are 5, 6, 123456789012
 * and 9007199254740993, with KOD 3, x, 1 and 2, and most expected lists follow from that.
 */
#include "platform/DbQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo::platform {
namespace {

// Identifiers beyond 32 bits as the VFK import stores them, a code table and a text in an integer column.
struct TQueryDb {
    // An in-memory database lives only as long as its connection, so tests cannot see each other's
    // changes. Datasets hold a pointer to it, so it is declared before them and destroyed after
    // them.
    TDbConnection Db{":memory:", TDbConnection::TOpen::Create};
    TQueryDb() {
        // The rows are not inserted in ID order, so an expected order has to come from the query
        // or the index fields.
        Db.Exec("CREATE TABLE PAR (ID BIGINT, KOD INTEGER, NAZEV CHAR(20), VYMERA FLOAT, POPIS LONGTEXT);"
                "INSERT INTO PAR VALUES (9007199254740993, 2, 'Dvě', 1.5, NULL),"
                "(123456789012, 1, 'Jedna', 10, 'p'), (5, 3, NULL, NULL, NULL), (6, 'x', 'Text', 2, NULL);");
    }
};

// Starts from the first record whatever the position was and leaves the dataset at its end. Nulls
// are written as NULL to be visible in the expected lists.
std::vector<std::string> Walk(TDbDataSet& d, const char* field) {
    std::vector<std::string> r;
    for (d.First(); !d.Eof(); d.Next())
        r.push_back(d.Fld(field).IsNull() ? "NULL" : d.Fld(field).AsString());
    return r;
}

TEST(DbQuery, TypedValuesAndNamedParameters) {
    TQueryDb db;
    TDbQuery q;
    q.Connection = &db.Db;
    // The limits 5 and 6 leave the two long identifiers, the smaller one first.
    q.SQL = "SELECT ID, NAZEV, VYMERA, COUNT(*) OVER () AS N FROM PAR WHERE ID > :LOW AND ID <> :SKIP ORDER "
            "BY ID";
    q.SetParam("LOW", int64_t{5});
    q.SetParam("SKIP", int64_t{6});
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.Field(q.FieldByName("ID")).DataType, TFieldType::ftLargeint);
    EXPECT_EQ(q.Field(q.FieldByName("N")).DataType, TFieldType::ftLargeint) << "an expression of integers";
    EXPECT_EQ(q.Fld("id").AsLargeInt(), 123456789012) << "names without regard to case";
    q.Next();
    EXPECT_EQ(q.Fld("ID").AsLargeInt(), 9007199254740993) << "not through a double";
    EXPECT_EQ(q.Fld("ID").AsString(), "9007199254740993");
    EXPECT_THROW(q.Fld("ID").AsInteger(), EConvertError);
    EXPECT_EQ(q.Fld("NAZEV").AsString(), "Dvě");
    EXPECT_DOUBLE_EQ(q.Fld("VYMERA").AsFloat(), 1.5);
    q.Next();
    EXPECT_TRUE(q.Eof());
    EXPECT_THROW(q.Fld("MISSING"), EDataSetError);

    // Parameters keep their values; a text parameter against an integer column compares as a number.
    q.SetParam("LOW", std::string("200000000000"));
    // SKIP is still 6 from the first run. SQLite sorts numbers before texts, so if LOW were
    // compared as a text, no row would be found.
    q.Open();
    EXPECT_EQ(Walk(q, "ID"), (std::vector<std::string>{"9007199254740993"}));
}

TEST(DbQuery, ColumnTypesFollowTheValues) {
    TQueryDb db;
    TDbQuery q;
    q.Connection = &db.Db;
    q.SQL = "SELECT KOD, POPIS FROM PAR ORDER BY ID";
    q.Open();
    // A single text turns the whole column into a text field, and its numbers then read as texts
    // too.
    EXPECT_EQ(q.Field(0).DataType, TFieldType::ftString) << "a text in the integer column";
    EXPECT_EQ(Walk(q, "KOD"), (std::vector<std::string>{"3", "x", "1", "2"}));
    EXPECT_EQ(q.Field(1).DataType, TFieldType::ftMemo);
    // Without the row holding x the same column is an integer field again, so the type depends on
    // the rows returned.
    q.SQL = "SELECT KOD FROM PAR WHERE KOD <> 'x' ORDER BY KOD";
    q.Open();
    EXPECT_EQ(q.Field(0).DataType, TFieldType::ftInteger);
    q.First();
    EXPECT_EQ(q.Fld("KOD").AsInteger(), 1);
}

TEST(DbQuery, MissingColumnNamedAndQueryClosed) {
    TQueryDb db;
    TDbQuery q;
    q.Connection = &db.Db;
    q.SQL = "SELECT ID FROM PAR";
    // A successful Open comes first, so that the final check shows a failed Open closing the
    // earlier result too.
    q.Open();
    q.SQL = "SELECT ID, PARCELA_X FROM PAR";
    try {
        q.Open();
        FAIL() << "no error";
    } catch (const EDbError& e) {
        EXPECT_NE(e.Message().find("PARCELA_X"), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(q.Active());
}

TEST(DbQuery, TableLocateAndOrder) {
    TQueryDb db;
    TDbTable t;
    t.Connection = &db.Db;
    t.TableName = "PAR";
    // Nulls sort first in SQLite, so the row with ID 5, which has no NAZEV, becomes record 0.
    t.IndexFieldNames = "NAZEV;ID";
    t.Open();
    EXPECT_FALSE(t.Whole());
    // A lookup by key before the table is read whole reads the one row.
    ASSERT_TRUE(t.Locate("ID", int64_t{123456789012}));
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.Fld("NAZEV").AsString(), "Jedna");
    EXPECT_FALSE(t.Locate("ID", int64_t{77}));
    EXPECT_EQ(t.Fld("NAZEV").AsString(), "Jedna") << "a failed locate stays put";

    // Walking to the end reads the remaining rows, after which the table counts as whole.
    EXPECT_EQ(Walk(t, "NAZEV"), (std::vector<std::string>{"NULL", "Dvě", "Jedna", "Text"}));
    EXPECT_TRUE(t.Whole());
    ASSERT_TRUE(t.Locate("KOD", std::string("x")));
    EXPECT_EQ(t.Fld("ID").AsLargeInt(), 6);
    // A plain int also finds a row by the 64-bit column.
    ASSERT_TRUE(t.Locate("ID", 5));
    EXPECT_EQ(t.RecNo(), 0);
    // The same failing lookup as before, now on a table read whole: the position must stay here
    // too.
    EXPECT_FALSE(t.Locate("ID", int64_t{77}));
    EXPECT_EQ(t.RecNo(), 0);

    // A wrong table name is reported by Open, not when the name is set.
    TDbTable missing;
    missing.Connection = &db.Db;
    missing.TableName = "NOTHING";
    EXPECT_THROW(missing.Open(), EDbError);
    EXPECT_FALSE(missing.Active());
}

TEST(DbQuery, ChangeHookFollowsCursorUnlessControlsDisabled) {
    TQueryDb db;
    TDbQuery q;
    q.Connection = &db.Db;
    q.SQL = "SELECT ID FROM PAR ORDER BY ID";
    std::vector<int64_t> seen;
    q.OnDataChange = [&seen](TDbDataSet& d) { seen.push_back(d.Eof() ? -1 : d.Fld("ID").AsLargeInt()); };
    q.Open();
    q.Next();
    q.Locate("ID", int64_t{9007199254740993});
    // One notice each for Open, Next and Locate, with the record already current when the hook
    // runs.
    EXPECT_EQ(seen, (std::vector<int64_t>{5, 6, 9007199254740993}));
    seen.clear();
    {
        // Moves and even a new Open are silent inside the block, and nothing is made up for when
        // it ends.
        const TDisableControlsGuard quiet(q);
        q.First();
        q.Next();
        q.Open();
    }
    EXPECT_TRUE(seen.empty());
    // The silent Open put the cursor back on ID 5, so this step reports 6.
    q.Next();
    EXPECT_EQ(seen, (std::vector<int64_t>{6}));
}

TEST(DbQuery, FilterAndCursorMove) {
    TQueryDb db;
    TDbTable t;
    t.Connection = &db.Db;
    t.TableName = "PAR";
    t.IndexFieldNames = "ID";
    t.FilterField = "kod";
    t.FilterValue = 2;
    t.Filtered = true;
    t.Open();
    EXPECT_EQ(Walk(t, "NAZEV"), (std::vector<std::string>{"Dvě"}));
    // ID 5 is in the table, but its KOD is 3, so Locate must not reach past the filter.
    EXPECT_FALSE(t.Locate("ID", 5)) << "filtered out";
    t.FilterValue = std::string("x");
    t.Open();
    EXPECT_EQ(Walk(t, "ID"), (std::vector<std::string>{"6"})) << "a text compares exactly";
    // The filter field and value stay set; switching Filtered off is enough to get all four rows.
    t.Filtered = false;
    t.Open();
    EXPECT_EQ(Walk(t, "ID").size(), 4u);

    TDbQuery q;
    q.Connection = &db.Db;
    q.SQL = "SELECT ID, KOD FROM PAR ORDER BY ID";
    q.FilterField = "NOTHING";
    q.Filtered = true;
    EXPECT_THROW(q.Open(), EDataSetError);
    EXPECT_FALSE(q.Active());
    q.Filtered = false;
    std::vector<int64_t> seen;
    q.OnDataChange = [&seen](TDbDataSet& d) { seen.push_back(d.Fld("ID").AsLargeInt()); };
    q.Open();
    // Four steps from the first of four records pass the last one and reach the end.
    q.Next();
    q.Next();
    q.Next();
    q.Next();
    ASSERT_TRUE(q.Eof());
    // Position 1 is the row with ID 6. Moving there clears the end state, while 4 is just past the
    // last position, 3.
    q.MoveTo(1);
    EXPECT_FALSE(q.Eof());
    EXPECT_EQ(seen.back(), 6);
    EXPECT_THROW(q.MoveTo(4), EDataSetError);
}

TEST(DbQuery, CalculatedFieldsPerRecord) {
    TQueryDb db;
    TDbQuery q;
    q.Connection = &db.Db;
    q.SQL = "SELECT ID, NAZEV FROM PAR WHERE NAZEV IS NOT NULL ORDER BY ID";
    q.CalcFields = {"jmenoF"};
    // The hook writes to the current record, so RecNo has to be the record being calculated. A
    // different text in each row shows that it is.
    q.OnCalcFields = [](TDbDataSet& d) {
        d.SetValue(d.RecNo(), d.FieldByName("jmenoF"), "<" + d.Fld("NAZEV").AsString() + ">");
    };
    q.Open();
    EXPECT_EQ(Walk(q, "JMENOF"), (std::vector<std::string>{"<Text>", "<Jedna>", "<Dvě>"}));
}

} // namespace
} // namespace tarvo::platform
