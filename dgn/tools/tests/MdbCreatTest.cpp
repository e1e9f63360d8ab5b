/*
 * Checks the logic behind a table designer: field rows become a bracketed column list in SQL,
 * index definitions become index statements, and index rows are an editable flat copy of those
 * definitions. Fields and indexes live in one object, so renaming or deleting a field also changes
 * the indexes that use it. Index rows are loaded from the definitions, edited, and written back by
 * Store, which leaves the definitions alone when a row is faulty.
 */
#include "dgn/tools/MdbCreat.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(SqlTableCreate, FieldTextsNameTheTypesKeywords) {
    TSqlTableCreate e;
    // AddSqlDef returns the index of the new row, or -1 without adding one, so nDef is 6 after
    // nine calls.
    EXPECT_EQ(e.AddSqlDef("parc cislo", "TEXT", 12, 0), 0);
    EXPECT_EQ(e.AddSqlDef("a", "number", 0, 0), 1);
    EXPECT_EQ(e.AddSqlDef("b", "NUMERIC", 0, 0), 2);
    EXPECT_EQ(e.AddSqlDef("c", "YESNO", 0, 0), 3);
    EXPECT_EQ(e.AddSqlDef("Id", "AUTOINCREMENT", 0, 0), 4);
    EXPECT_EQ(e.AddSqlDef("obr", "OLEOBJECT", 0, 0), 5);
    EXPECT_EQ(e.AddSqlDef("A", "TEXT", 0, 0), -1) << "TEXT needs a width";
    EXPECT_EQ(e.AddSqlDef("A", "VARCHAR2", 5, 0), -1) << "not a type";
    EXPECT_EQ(e.AddSqlDef("", "TEXT", 5, 0), -1);
    EXPECT_EQ(e.nDef(), 6);
    ASSERT_TRUE(e.Validate());
    e.BuildSqlStr();
    EXPECT_EQ(e.SqlStr, " ([parc cislo] TEXT(12),a DOUBLE,b DOUBLE,c BIT,Id COUNTER,obr LONGBINARY)");
    // SQLite allows AUTOINCREMENT only on an INTEGER PRIMARY KEY column, so this form of the list
    // words the counter differently from SqlStr.
    EXPECT_EQ(e.FieldList(true),
              " ([parc cislo] TEXT(12),a DOUBLE,b DOUBLE,c BIT,Id INTEGER PRIMARY KEY AUTOINCREMENT,obr BLOB)");
    // The OLEOBJECT field obr is not offered for an index.
    EXPECT_EQ(e.IndexableFields(), (std::vector<std::string>{"parc cislo", "a", "b", "c", "Id"}));
}

TEST(SqlTableCreate, IndexStatementsCarryOnlyUnique) {
    TSqlTableCreate e;
    e.jmtab = "T";
    // The count 2 limits the index to A and B, so C never reaches the statement.
    EXPECT_EQ(e.AddSqlIndex("idx", sifUnique | sifPrimary, 2, {SqlIndItem("A"), SqlIndItem("B", true), SqlIndItem("C")}), 0);
    EXPECT_EQ(e.GetIndexStr(0), "Create UNIQUE INDEX idx ON T (a, b DESC)");
    EXPECT_EQ(e.AddSqlIndex("IDX", 0, 1, {SqlIndItem("C")}), 0) << "a second definition of the name is not added";
    // The index is still added, but without its primary flag, because idx already holds that.
    EXPECT_EQ(e.AddSqlIndex("p2", sifPrimary, 1, {SqlIndItem("parc cislo")}), 1);
    EXPECT_EQ(e.md.Def(1).Flags, 0) << "one primary index";
    EXPECT_EQ(e.GetIndexStr(1), "Create  INDEX p2 ON T ([parc cislo])");
    EXPECT_EQ(e.GetIndexStr(2), "");
    // A ] would end a bracketed name early, so no statement is built. A space needs nothing but
    // the brackets, as the next name shows.
    e.jmtab = "T]; DROP TABLE T; --";
    EXPECT_EQ(e.GetIndexStr(0), "") << "a name that could change the statement writes none";
    e.jmtab = "my table";
    EXPECT_EQ(e.TableName(), "[my table]");
}

TEST(SqlTableCreate, ValidationFindsDuplicatesWithoutRegardToCase) {
    struct Case {
        std::vector<std::array<const char*, 3>> rows;
        std::string error;
        // These positions count from zero, while the duplicate message counts from one: "Kod 2 =
        // 1" says that the second row repeats the first, and it is reported at row 0.
        int32_t row, col;
    };
    const Case cases[] = {
        {{{"Kod", "TEXT", "5"}, {"KOD", "INTEGER", ""}}, "Duplicitni jména polí Kod 2 = 1", 0, scName},
        {{{"A", "", ""}}, "Chybí typ pole", 0, scType},
        {{{"A", "VARCHAR2", ""}}, "Chybí nebo špatný typ pole", 0, scType},
        {{{"A", "TEXT", "256"}}, "Chybná šířka pole 1 až 255", 0, scWidth},
        {{{"A", "TEXT", ""}}, "Chybná hodnota", 0, scWidth},
        {{{"A", "DOUBLE", ""}, {"B", "TEXT", "255"}}, "", 0, 0},
    };
    for (const Case& c : cases) {
        TSqlTableCreate e;
        for (const auto& r : c.rows) {
            e.InsertEmpty(e.RowCount());
            e.SetCell(e.RowCount() - 1, scName, r[0]);
            e.SetCell(e.RowCount() - 1, scType, r[1]);
            // The width goes in after the type, because changing the type can clear a width
            // already entered.
            e.SetCell(e.RowCount() - 1, scWidth, r[2]);
        }
        // Validate passes over an empty last row; the final case succeeds with one present.
        e.InsertEmpty(e.RowCount());
        EXPECT_EQ(e.Validate(), c.error.empty()) << c.error;
        EXPECT_EQ(e.ErrKec, c.error);
        // The passing case has no error position, so its zeros are not compared.
        if (!c.error.empty()) {
            EXPECT_EQ((TCellPos{e.ErrRow, e.ErrCol}), (TCellPos{c.row, c.col})) << c.error;
        }
    }
}

TEST(SqlTableCreate, RenamesAndDeletionsReachTheIndexes) {
    TSqlTableCreate e;
    e.AddSqlDef("X", "DOUBLE", 0, 0);
    e.AddSqlDef("Y", "DOUBLE", 0, 0);
    e.AddSqlIndex("X", 0, 1, {SqlIndItem("X")});
    e.AddSqlIndex("XY", 0, 2, {SqlIndItem("x"), SqlIndItem("Y")});
    e.AddSqlIndex("Y", 0, 1, {SqlIndItem("Y")});
    // The index X shares the field's name and is renamed with it, while XY keeps its name and only
    // its item changes. That item was given as x, so fields are matched without regard to case.
    e.SetCell(0, scName, "XX");
    EXPECT_EQ(e.md.Def(0).Name.Str(), "XX") << "the index named after the field";
    EXPECT_EQ(e.md.Def(0).Items[0].FieldName.Str(), "XX");
    EXPECT_EQ(e.md.Def(1).Name.Str(), "XY");
    EXPECT_EQ(e.md.Def(1).Items[0].FieldName.Str(), "XX");
    // Removing field Y shortens XY to one item and leaves index Y with none, so three definitions
    // become two.
    e.DeleteRow(1);
    ASSERT_EQ(e.md.Defs(), 2) << "an index left without items goes";
    EXPECT_EQ(e.md.Def(1).nItems, 1);
    EXPECT_EQ(e.md.Def(1).Items[0].FieldName.Str(), "XX");
}

TEST(SqlTableCreate, TypeNamesAreUpperCasedAndClearTheWidth) {
    TSqlTableCreate e;
    e.InsertEmpty(0);
    e.SetCell(0, scName, "A");
    e.SetCell(0, scType, "text");
    EXPECT_EQ(e.Cell(0, scType), "TEXT");
    EXPECT_TRUE(e.Editable(0, scWidth));
    EXPECT_EQ(e.Hint(0, scWidth), "Zadejte šířku pole 1 až 255");
    // Enter moves to whatever the row still needs: TEXT without a width leads to the width cell,
    // and once 20 is entered the move is to the name in row 1.
    EXPECT_EQ(e.EnterNext(0, scType), (TCellPos{0, scWidth})) << "not complete without a width";
    e.SetCell(0, scWidth, "20");
    EXPECT_EQ(e.EnterNext(0, scWidth), (TCellPos{1, scName}));
    e.SetCell(0, scType, "MEMO");
    EXPECT_EQ(e.Cell(0, scWidth), "");
    EXPECT_FALSE(e.Editable(0, scWidth));
    EXPECT_EQ(e.Hint(0, scWidth), "Šířka je dána typem pole");
    // KeyChar returns the character to enter, or 0 to swallow it. Names with spaces are written in
    // brackets, which is why ] is refused.
    EXPECT_EQ(e.KeyChar(0, scName, 0, ' '), ' ');
    EXPECT_EQ(e.KeyChar(0, scName, 0, ']'), 0);
    EXPECT_EQ(e.KeyChar(0, scType, 0, 'm'), 'M');
}

TEST(MdbIndexRows, RowsRoundTripAndNeedACaptionFirst) {
    TMdbIndexObj md;
    md.AddIndex(MakeSqlIndex("P", sifPrimary | sifUnique, {SqlIndItem("A"), SqlIndItem("B", true)}));
    md.AddIndex(MakeSqlIndex("Q", sifIgnoreNulls, {SqlIndItem("B")}));
    EXPECT_TRUE(md.FIsPrimaryKey);
    TMdbIndexRows rows;
    rows.Fields = {"A", "B"};
    rows.Load(md);
    // There is one row for each index item: A and B of P, then B of Q. The second row of P has an
    // empty caption and Flag -1, since the settings of an index sit on its first row.
    ASSERT_EQ(rows.Rows.size(), 3u);
    EXPECT_EQ(rows.Rows[1].Caption.Len, 0);
    EXPECT_EQ(rows.Rows[1].Flag, -1);
    EXPECT_EQ(rows.Rows[1].Desc, 1);
    EXPECT_EQ(rows.PrimaryRow, 0);
    EXPECT_FALSE(rows.PrimaryAllowed(2));
    // The new row takes the name Q from the row above and so becomes a further item of that index.
    // Until it is filled in, it blocks another insertion.
    EXPECT_TRUE(rows.Insert(3)) << "past the end after a complete row";
    EXPECT_EQ(rows.Rows[3].Name.Str(), "Q");
    EXPECT_FALSE(rows.Insert(4)) << "the new row is not complete";
    // FldInd is an index into Fields, so 0 means A, which Store writes as the second item of Q.
    rows.Rows[3].FldInd = 0;
    rows.Rows[3].Desc = 0;
    rows.SetFlag(2, sifPrimary, true);
    EXPECT_EQ(rows.Rows[2].Flag, sifIgnoreNulls) << "only one primary index";
    std::string err;
    ASSERT_TRUE(rows.Store(md, err));
    ASSERT_EQ(md.Defs(), 2);
    EXPECT_EQ(md.Def(1).nItems, 2);
    EXPECT_EQ(md.Def(1).Items[1].FieldName.Str(), "A");

    // P now begins with its continuation row, which has no caption. Store finds this before it
    // changes md.
    rows.Rows.erase(rows.Rows.begin());
    EXPECT_FALSE(rows.Store(md, err));
    EXPECT_EQ(err, "Chybné jméno indexu");
    EXPECT_EQ(md.Defs(), 2) << "nothing stored";
    md.DeleteIndex(0);
    EXPECT_FALSE(md.FIsPrimaryKey) << "the primary index went";
}

} // namespace
} // namespace tarvo
