/*
 * Exercises the table side of a drawing link: preparing search texts, mapping entities to tables,
 * hiding columns, finding records and editing them in place. The link tests share one order of
 * calls: the subtype on DM1, then the path on the link, then the entity, and after that a search
 * or an edit. DM1 belongs to the link, so references to it end with the link's scope. Edits are
 * checked by reading the table file again, apart from the link that wrote it.
 */
#include "dgn/dblink/DmDbDat1.h"

#include "dgn/dblink/DbHled1.h"
#include "dgn/dblink/DgnDbLnk.h"
#include "dgn/dblink/tests/DbLinkFixture.h"
#include "platform/Db.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarvo {
namespace {

using test::DbLinkTest;

// The search windows' text: only the table's name is a parameter, the others stay as written.
TEST(DbHledSql, OnlyTheTableNameIsSubstituted) {
    struct Case {
        const char* Line;
        const char* Sql;
    };
    // The table name passed in holds a quote, so a substituted name appears quoted with the inner
    // quote doubled. A double colon becomes a single one even inside a text literal, as '12::30'
    // shows.
    const Case cases[] = {
        {"SELECT x::y FROM T", "SELECT x:y FROM T"},
        {"SELECT * FROM T WHERE A = :A AND B IN (:b, :C=mm)", "SELECT * FROM T WHERE A = :A AND B IN (:b, :C=mm)"},
        {"SELECT * FROM :$TABLENAME WHERE X = :A=\"mm\"", "SELECT * FROM \"Par\"\"cely\" WHERE X = :A=\"mm\""},
        {"SELECT '12::30' FROM :$tablename", "SELECT '12:30' FROM \"Par\"\"cely\""},
        // A name runs to a blank, "(" or ",": a column qualified by the table is another parameter.
        {"SELECT :$TABLENAME.ID FROM :$TABLENAME", "SELECT :$TABLENAME.ID FROM \"Par\"\"cely\""},
        {"SELECT * FROM T WHERE H = 10:30", "SELECT * FROM T WHERE H = 10:30"},
    };
    for (const Case& c : cases) {
        // A fresh list for each case keeps hidden columns of one text out of the next.
        std::vector<std::string> hidden;
        EXPECT_EQ(PrepareDbHledSql({c.Line}, "Par\"cely", hidden), std::vector<std::string>{c.Sql}) << c.Line;
    }
    std::vector<std::string> hidden;
    // A second colon inside a parameter, as in an unquoted time, is a broken definition.
    try {
        // The parameter starts at the first colon and runs on to the end of the text, so the
        // second colon falls inside it. The case 10:30 above has a single colon and passes
        // unchanged.
        PrepareDbHledSql({"SELECT * FROM T WHERE H = 10:30:00"}, "T", hidden);
        ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Chyba v definici parametru");
    }
    // The %skryj remark moves B to the hidden list and is cut off with the blanks before it. The
    // empty line and the block from _FQBMODEL to _FQBEND disappear, including the :X inside, while
    // the text behind the block's end stays as a line.
    EXPECT_EQ(PrepareDbHledSql({"SELECT A, B -- %skryj B", "", "/*_FQBMODEL", ":X", "_FQBEND*/FROM T"}, "T", hidden),
              (std::vector<std::string>{"SELECT A, B", "FROM T"}));
    EXPECT_EQ(hidden, std::vector<std::string>{"B"});
}

std::vector<std::string> Columns(const TDmDgn1& dm) {
    std::vector<std::string> v;
    for (int32_t i = 0; i < dm.ColCount(); ++i)
        v.push_back(dm.GetColName(i));
    return v;
}

// One record's bytes of a table file.
std::string RecordBytes(const std::string& file, uint32_t rec) {
    const std::string b = test::ReadTestFile(file);
    const platform::TDbfTable t(file);
    // Records count from 0 here, so record 1 is the second one and starts one RecordLen behind the
    // header. The widening to size_t keeps the product out of 32-bit arithmetic.
    return b.substr(t.Header().HeaderLen + size_t(rec) * t.Header().RecordLen, t.Header().RecordLen);
}

// A production index with one tag on the expression.
void WriteMdx(const std::string& file, const char* tag, const char* expr) {
    // The buffer starts as zeros, so the tag and the expression, copied without their terminators,
    // still end at a zero byte.
    std::string mdx(2048, '\0');
    mdx[0] = 2;
    mdx[25] = 48;
    mdx[26] = 32;
    mdx[28] = 1;
    // The tag's name starts at 548 and byte 559 is set after it, which leaves room for 11
    // characters.
    const size_t e = 544;
    mdx[e] = 2;
    std::memcpy(mdx.data() + e + 4, tag, std::strlen(tag));
    mdx[e + 15] = 0x10;
    // The expression starts at 1048, which leaves 1000 bytes of the 2048.
    std::memcpy(mdx.data() + 2 * 512 + 24, expr, std::strlen(expr));
    std::ofstream(file, std::ios::binary) << mdx;
}

TEST_F(DbLinkTest, TheCatalogueNamesTheEntitiesAndTheirTables) {
    TDgnDbLink link(nullptr, 0, 0);
    TDmDgn1& dm = *link.DM1;
    // With subtype 1 the path is a plain folder and its catalogue gives the entities; the tests
    // with subtype 2 list them behind the path.
    dm.SetSubTyp(1);
    link.SetDbPath(Dir);
    EXPECT_EQ(link.EntityToTable(), (std::vector<std::string>{"1=parcely", "7=budovy"}));
    EXPECT_TRUE(dm.TestEntNum(7));
    EXPECT_FALSE(dm.TestEntNum(3));
    EXPECT_FALSE(dm.TestEntNum(0));

    // 65535 is -1 in 16 bits, and both forms take the first table. The result is the entity really
    // chosen, here 1, not the number passed in.
    EXPECT_EQ(dm.SetEntNum(65535), 1) << "65535 takes the first table of the list";
    EXPECT_EQ(dm.TableName(), "parcely");
    EXPECT_EQ(Columns(dm), (std::vector<std::string>{"MSLINK", "MAPID", "ID", "POZN", "TEXT", "POPIS"}));
    EXPECT_EQ(dm.MapIdName, "MAPID");
    EXPECT_FALSE(dm.TableA.FoxPro());

    EXPECT_EQ(dm.SetEntNum(7), 7);
    EXPECT_TRUE(dm.TableA.FoxPro()) << "a compound index beside the table";
    EXPECT_EQ(dm.MapIdName, "") << "the table has no map id";

    EXPECT_EQ(dm.SetEntNum(3), 0) << "no table for the entity";
    // A refused entity does not leave the table of entity 7 open.
    EXPECT_FALSE(dm.TableA.Active());
    EXPECT_EQ(dm.SetEntNum(-1), 1) << "a negative entity takes the first table too";
}

TEST_F(DbLinkTest, ServiceColumnsAreHiddenByTheirList) {
    TDgnDbLink link(nullptr, 0, 0);
    TDmDgn1& dm = *link.DM1;
    dm.SetSubTyp(2);
    // The empty parts between and behind the semicolons add no entities.
    link.SetDbPath(Dir + ";3=sluzby;;");
    ASSERT_EQ(link.EntityToTable(), std::vector<std::string>{"3=sluzby"});
    ASSERT_EQ(dm.SetEntNum(3), 3);
    const struct {
        const char* list;
        std::vector<std::string> shown;
    } cases[] = {
        {"ID;POZN", {"TEXT"}},
        {"ID,POZN;TEXT", {"POZN", "TEXT"}}, // a comma wins: "POZN;TEXT" is one name
        {"NENI", {"ID", "POZN", "TEXT"}},
    };
    for (const auto& c : cases) {
        // Each call replaces the former list: POZN, hidden by the first case, is shown again in
        // the second. There only ID is hidden, as no column is called "POZN;TEXT".
        link.SetHidPol(c.list);
        EXPECT_EQ(Columns(dm), c.shown) << c.list;
    }
    link.SetIsHide(false);
    EXPECT_EQ(dm.ColCount(), 3);
    // Three columns have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(dm.GetFIndPol(3), -1);
    EXPECT_EQ(dm.GetColName(3), "");
}

TEST_F(DbLinkTest, RecordsAreFoundByLinkValueAndForOneTableByEntityToo) {
    TDgnDbLink link(nullptr, 0, 0);
    TDmDgn1& dm = *link.DM1;
    dm.SetSubTyp(1);
    link.SetDbPath(Dir);
    link.SetEntNum(1);
    ASSERT_TRUE(link.GotoDgnMsl({1, 102}, 0, 0));
    EXPECT_EQ(dm.GetColValue(4), "druhý");
    EXPECT_FALSE(dm.GotoMslink(999));
    EXPECT_EQ(dm.GetColValue(4), "druhý") << "a failed search stays on the record";
    EXPECT_FALSE(link.GotoDgnMsl({3, 102}, 0, 0)) << "no table for entity 3";
    // Unlike SetEntNum(3), the refused GotoDgnMsl leaves the table of entity 1 open, so its
    // records can still be reached. Record numbers count from 1 here: 3 is the link value 103 and
    // 4 lies behind the last record.
    EXPECT_TRUE(dm.GotoRecNum(3));
    EXPECT_EQ(dm.GetColValue(0), "103");
    EXPECT_FALSE(dm.GotoRecNum(4));

    TDgnDbLink one(nullptr, 0, 6);
    TDmDgn1& all = *one.DM1;
    all.SetSubTyp(2);
    one.SetDbPath(Dir + ";1=vse");
    ASSERT_EQ(all.SetEntNum(65535), 1);
    EXPECT_TRUE(all.TestEntNum(2)) << "one table holds every entity";
    EXPECT_EQ(all.SetEntNum(2), 2);
    ASSERT_TRUE(all.GotoMslink(6));
    EXPECT_EQ(all.GetColValue(2), "b6");
    ASSERT_TRUE(all.GotoMslink(5));
    EXPECT_EQ(all.GetColValue(2), "b5") << "ENTITY;MSLINK: the link value of entity 2";
    all.SetEntNum(1);
    // Link value 6 was found under entity 2; with entity 1 set the same value matches nothing,
    // because the entity is part of the search.
    EXPECT_FALSE(all.GotoMslink(6));
}

TEST_F(DbLinkTest, BrowsingAndSearchingLeaveTheTablesAsTheyWere) {
    const auto before = test::FolderBytes(Dir);
    {
        // The inner scope ends the link before the folder is compared, so its temporary table has
        // to be gone by then.
        TDgnDbLink link(nullptr, 0, 0);
        TDmDgn1& dm = *link.DM1;
        dm.SetSubTyp(1);
        link.SetDbPath(Dir);
        link.SetEntNum(1);
        EXPECT_TRUE(dm.GotoMslink(103));
        link.SetEntNum(7);
        EXPECT_TRUE(dm.GotoMslink(701));
        dm.PaQuery.SQL = "SELECT * FROM PARCELY WHERE MSLINK > :M";
        // The parameter is set before Open. Of the link values 101, 102 and 103 two are greater
        // than 101.
        dm.PaQuery.SetParam("M", int32_t(101));
        dm.PaQuery.Open();
        EXPECT_EQ(dm.PaQuery.RecordCount(), 2);
        dm.ThCopyStructure(&dm.PaQuery, true);
        // The six columns of the table and one more.
        EXPECT_EQ(dm.TbHl.FieldCount(), 7);
        EXPECT_TRUE(std::filesystem::exists(dm.TbHlName));
        EXPECT_TRUE(link.MapHl.pset[mp_Mslink]);
    }
    EXPECT_EQ(test::FolderBytes(Dir), before);
    for (const auto& e : std::filesystem::recursive_directory_iterator(Root.Path + "/tmp"))
        if (e.is_regular_file())
            ADD_FAILURE() << e.path() << " left behind";
}

TEST_F(DbLinkTest, AnAccessPathThatIsNoDatabaseIsRefused) {
    // One path names no file at all, the other a file whose content is not a database; both have
    // to fail in the same way.
    std::ofstream(Dir + "/jine.mdb") << "no database";
    for (const std::string& path : {Dir + "/neni.MDB", Dir + "/jine.mdb"}) {
        TDgnDbLink link(nullptr, 0, 0);
        link.DM1->SetSubTyp(2);
        try {
            link.SetDbPath(path + ";1=parcely");
            ADD_FAILURE() << path;
        } catch (const platform::EDbError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        // After the refusal the link looks as if no path had been set: no entities, no open table
        // and no connection.
        EXPECT_TRUE(link.EntityToTable().empty());
        EXPECT_EQ(link.DM1->SetEntNum(1), 0);
        EXPECT_FALSE(link.DM1->TableA.Active());
        EXPECT_EQ(link.DM1->Connection(), nullptr);
    }
}

TEST_F(DbLinkTest, AnEditedValueIsWrittenIntoItsRecordInPlace) {
    const std::string file = Dir + "/parcely.dbf";
    const std::string whole = test::ReadTestFile(file);
    TDgnDbLink link(nullptr, 0, 0);
    TDmDgn1& dm = *link.DM1;
    dm.SetSubTyp(1);
    link.SetDbPath(Dir);
    link.SetEntNum(1);
    ASSERT_TRUE(dm.GotoMslink(102));
    dm.TableA.Edit();
    EXPECT_EQ(dm.TableA.State(), TDgnTable::TState::Browse) << "read-only until told otherwise";
    link.SetRead_Only(false);
    dm.TableA.Edit();
    ASSERT_EQ(dm.TableA.State(), TDgnTable::TState::Edit);
    dm.TableA.SetFieldText(4, "nový text");
    // Column 0 is the numeric MSLINK, so letters are refused. The failed field does not end the
    // edit: the next one is accepted and Post writes both texts.
    EXPECT_THROW(dm.TableA.SetFieldText(0, "abc"), platform::EConvertError);
    dm.TableA.SetFieldText(5, "nová poznámka ř");
    dm.TableA.Post();
    EXPECT_TRUE(dm.ModifyDBF);
    EXPECT_EQ(dm.GetColValue(4), "nový text");

    // A table opened after Post reads what reached the file. Its records count from 0, so record 1
    // is the one with link value 102, and records 0 and 2 are the neighbours whose long texts must
    // survive.
    const platform::TDbfTable t(file);
    EXPECT_EQ(t.AsString(1, 4), "nový text");
    EXPECT_EQ(t.AsString(1, 5), "nová poznámka ř");
    EXPECT_EQ(t.AsString(0, 5), "{\\rtf1 dlouhý}");
    EXPECT_EQ(t.AsString(2, 5), "poznámka");
    const std::string now = test::ReadTestFile(file);
    // Equal sizes are asserted first, because the loop reads both strings with one index.
    ASSERT_EQ(now.size(), whole.size());
    const size_t rec1 = t.Header().HeaderLen + t.Header().RecordLen;
    for (size_t i = 0; i < now.size(); ++i) {
        if (i < rec1 || i >= rec1 + t.Header().RecordLen) {
            ASSERT_EQ(now[i], whole[i]) << "byte " << i << " outside the edited record";
        }
    }
    EXPECT_EQ(RecordBytes(file, 1).substr(0, 26), whole.substr(rec1, 26)) << "MSLINK, MAPID, ID, POZN as they were";
}

TEST_F(DbLinkTest, AFieldOfAnIndexTagIsNotEdited) {
    // Both fields named in the expression count as indexed, TEXT inside the function call and POZN
    // behind the plus. The index has to exist before SetEntNum opens the table.
    WriteMdx(Dir + "/parcely.mdx", "TEXT", "UPPER(TEXT)+POZN");
    TDgnDbLink link(nullptr, 0, 0);
    TDmDgn1& dm = *link.DM1;
    dm.SetSubTyp(1);
    link.SetDbPath(Dir);
    link.SetRead_Only(false);
    link.SetEntNum(1);
    EXPECT_TRUE(dm.TableA.IsIndexed(4));
    EXPECT_TRUE(dm.TableA.IsIndexed(3));
    EXPECT_FALSE(dm.TableA.IsIndexed(2));
    dm.TableA.Edit();
    // The refusal concerns the single field: the edit stays open, and column 2, which the
    // expression does not name, is still written by Post.
    EXPECT_THROW(dm.TableA.SetFieldText(4, "x"), platform::EDbfError);
    dm.TableA.SetFieldText(2, "9");
    dm.TableA.Post();
    EXPECT_EQ(platform::TDbfTable(Dir + "/parcely.dbf").AsInteger(0, 2), 9);
}

} // namespace
} // namespace tarvo
