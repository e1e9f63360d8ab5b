/*
 * Exercises the model behind a dBASE table definition without a window: rows of name, type, width
 * and decimals, the index tags beside them and the file they produce. Cell edits, key filtering
 * and row operations are called directly, as a grid would call them. Validate precedes SaveTable
 * in these tests and also drops the empty row kept for typing. A saved table is read back by a
 * Python script that decodes the raw header, by the platform's table reader and by a second model
 * that takes over its structure.
 */
#include "dgn/tools/Db4Creat.h"

#include "dgn/model/tests/DgnFileBuilder.h" // TTempFolder
#include "platform/Dbf.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo {
namespace {

using namespace tarvo::test;

// Just the first character of the type text is passed on, so an empty type becomes a zero
// character, which the model treats as no type.
TDb4Create Rows(std::initializer_list<std::array<const char*, 4>> rows) {
    TDb4Create e;
    for (const auto& r : rows)
        e.AddDef(r[0], r[1][0], r[2], r[3]);
    return e;
}

TEST(Db4Create, TheTypeSetsItsWidthAndADifferentLetterClearsIt) {
    TDb4Create e = Rows({{"DATUM", "", "", ""}});
    // D fixes the width, so 8 is filled in and the cell is locked. Another letter clears it, so
    // that the fixed value is not carried over to a type whose width is free.
    e.SetCell(0, scType, "D");
    EXPECT_EQ(e.Cell(0, scWidth), "8");
    EXPECT_FALSE(e.Editable(0, scWidth));
    e.SetCell(0, scType, "C");
    EXPECT_EQ(e.Cell(0, scWidth), "");
    e.SetCell(0, scWidth, "12");
    e.SetCell(0, scType, "C");
    EXPECT_EQ(e.Cell(0, scWidth), "12") << "the same letter changes nothing";
    e.SetCell(0, scType, "N");
    e.SetCell(0, scDecimals, "2");
    // M fixes the width at 10 and has no decimals, so the 2 entered for N must go.
    e.SetCell(0, scType, "M");
    EXPECT_EQ(e.Cell(0, scWidth), "10");
    EXPECT_EQ(e.Cell(0, scDecimals), "");
    EXPECT_EQ(e.Hint(0, scWidth), "Šířka je dána typem pole");
}

TEST(Db4Create, CellsTakeOnlyTheirCharacters) {
    TDb4Create e = Rows({{"A", "C", "", ""}, {"B", "N", "", ""}});
    // KeyChar takes row, column, position in the cell and the typed character, and returns the
    // character to insert or 0 to refuse it. Letters in names and types come back in upper case.
    EXPECT_EQ(e.KeyChar(0, scName, 0, 'a'), 'A');
    EXPECT_EQ(e.KeyChar(0, scName, 0, '1'), 0) << "a name begins with a letter";
    EXPECT_EQ(e.KeyChar(0, scName, 1, '_'), '_');
    EXPECT_EQ(e.KeyChar(0, scName, 1, '-'), 0);
    EXPECT_EQ(e.KeyChar(0, scType, 0, 'f'), 'F');
    EXPECT_EQ(e.KeyChar(0, scType, 0, 'X'), 0);
    // A width may not begin with 0, but 10 or 20 needs one in the second place.
    EXPECT_EQ(e.KeyChar(0, scWidth, 0, '0'), 0);
    EXPECT_EQ(e.KeyChar(0, scWidth, 1, '0'), '0');
    // The lengths follow from the largest widths: 254 for C has three digits, 20 for N has two.
    EXPECT_EQ(e.MaxLength(0, scWidth), 3);
    EXPECT_EQ(e.MaxLength(1, scWidth), 2);
    EXPECT_FALSE(e.Editable(0, scDecimals));
    EXPECT_TRUE(e.Editable(1, scDecimals));
    EXPECT_EQ(e.EnterNext(0, scWidth), (TCellPos{1, scName})) << "C has no decimals";
    EXPECT_EQ(e.EnterNext(1, scWidth), (TCellPos{1, scDecimals}));
}

TEST(Db4Create, ValidationStopsAtTheFirstFaultyCell) {
    struct Case {
        std::vector<std::array<const char*, 4>> rows;
        std::string error;
        TCellPos at;
    };
    // An empty error means the rows are valid. With width 10, F accepts 8 decimals and refuses 9.
    // The duplicate message counts rows from 1 while the reported cell counts from 0, so "1 = 3"
    // goes with row 2. A width that is not a number is a bad value, not one out of range.
    const Case cases[] = {
        {{{"NAME", "C", "255", ""}}, "Chybná šířka pole 1 až 254", {0, scWidth}},
        {{{"F", "F", "10", "8"}}, "", {}},
        {{{"F", "F", "10", "9"}}, "Chybný počet desetinných míst 0 až 8", {0, scDecimals}},
        {{{"N", "N", "21", ""}}, "Chybná šířka pole 1 až 20", {0, scWidth}},
        {{{"NAME", "C", "5", ""}, {"X", "N", "5", ""}, {"NAME", "C", "5", ""}},
         "Duplicitni jména polí NAME 1 = 3",
         {2, scName}},
        {{{"A", "", "", ""}}, "Chybí typ pole", {0, scType}},
        {{{"A", "N", "x", ""}}, "Chybná hodnota", {0, scWidth}},
    };
    for (const Case& c : cases) {
        TDb4Create e;
        for (const auto& r : c.rows)
            e.AddDef(r[0], r[1][0], r[2], r[3]);
        e.InsertEmpty(e.RowCount()); // the row to type into
        EXPECT_EQ(e.Validate(), c.error.empty()) << c.error;
        EXPECT_EQ(e.ErrKec, c.error);
        if (!c.error.empty()) {
            EXPECT_EQ((TCellPos{e.ErrRow, e.ErrCol}), c.at) << c.error;
        }
        EXPECT_EQ(e.RowCount(), static_cast<int32_t>(c.rows.size())) << "the empty last row is dropped";
    }
}

TEST(Db4Create, RowOperationsKeepOneRowToTypeInto) {
    TDb4Create e = Rows({{"A", "C", "1", ""}});
    EXPECT_TRUE(e.ArrowDown(0, false));
    EXPECT_EQ(e.RowCount(), 2) << "Arrow Down on a named last row appends one";
    EXPECT_TRUE(e.ArrowUp(1)) << "swallowed on the empty row, which goes";
    EXPECT_EQ(e.RowCount(), 1);
    EXPECT_TRUE(e.InsertBefore(0));
    EXPECT_FALSE(e.InsertBefore(0)) << "not before a row without a name";
    // There are two rows now. The first call removes the inserted one; the second meets the last
    // row and empties it, so there is still a row to type into.
    e.DeleteRow(0);
    e.DeleteRow(0);
    ASSERT_EQ(e.RowCount(), 1);
    EXPECT_EQ(e.Cell(0, scName), "") << "the last row is emptied";
    EXPECT_FALSE(e.SaveEnabled());
}

TEST(Db4Create, AStructureFileGivesRowsAndTagsFromMdxOrIndex) {
    TDb4Create e;
    // The text gathers the special cases of the format: a comment line, tabs and repeated blanks
    // as separators, N without a width, which gets 10, and D with width 0, which gets 8. Blanks
    // around the semicolons of a tag are trimmed, and the line without a semicolon gives no tag.
    e.LoadCrtText("[Table]\r\n; comment\r\ncislo n\r\n\tjmeno\tc  20\r\nDATUM D 0\r\n"
                  "ABCDEFGHIJK C 5\r\nH F 8 3\r\n[Mdx]\r\n\r\n[INDEX]\r\ncis ; CISLO ; u,x\r\nbad\r\n");
    ASSERT_EQ(e.nDef(), 5);
    EXPECT_EQ(e.Cell(0, scName), "CISLO");
    EXPECT_EQ(e.Cell(0, scType), "N");
    EXPECT_EQ(e.Cell(0, scWidth), "10");
    EXPECT_EQ(e.Cell(0, scDecimals), "");
    EXPECT_EQ(e.Cell(1, scWidth), "20");
    EXPECT_EQ(e.Cell(2, scWidth), "8");
    EXPECT_EQ(e.Cell(3, scName), "ABCDEFGHIJ") << "cut to the 10 characters of a field name";
    EXPECT_EQ(e.Cell(4, scDecimals), "3");
    ASSERT_EQ(e.md.size(), 1u) << "an empty Mdx section takes Index";
    EXPECT_EQ(e.md[0].Tag(), "cis");
    EXPECT_EQ(e.md[0].Expr(), "CISLO");
    // Of the options "u,x" the u sets the unique bit and the x sets nothing.
    EXPECT_EQ(e.md[0].opt, IndexOptionBit(ixUnique));

    // A new load discards the rows and tags of the previous one, even when the text has no Table
    // section.
    e.LoadCrtText("[Mdx]\nT;A;\n");
    EXPECT_EQ(e.nDef(), 0);
    EXPECT_TRUE(e.md.empty()) << "no tags without rows";
    EXPECT_FALSE(e.LoadCrt("/nonexistent/x.crt"));
}

TEST(Db4Create, TheSavedTableHasTheGivenLayout) {
    TTempFolder dir;
    TDb4Create e = Rows({{"NAZEV", "C", "30", ""}, {"X", "N", "10", "2"}, {"DATUM", "D", "8", ""}, {"OK", "L", "1", ""}});
    e.AddTag("X", "X");
    ASSERT_TRUE(e.Validate());
    const std::string f = dir.Dir + "/body.dbf";
    // The second argument is the language byte: 0x58 comes back as 88 at offset 29 of the header.
    e.SaveTable(f, 0x58);

    const std::string script = "import struct,sys\n"
                               "b=open(sys.argv[1],'rb').read()\n"
                               "n,hl,rl=struct.unpack('<IHH',b[4:12])\n"
                               "print(b[0],n,hl,rl,b[29])\n"
                               "for i in range((hl-32)//32):\n"
                               "  d=b[32+32*i:64+32*i]\n"
                               "  if d[0]==13: break\n"
                               "  print(d[:11].split(b'\\0')[0].decode(),chr(d[11]),struct.unpack('<H',d[12:14])[0],d[16],d[17])\n";
    const std::string py = dir.Dir + "/read.py";
    std::ofstream(py) << script;
    // The header is 32 bytes, four descriptors of 32 and one terminator, 161 in all. A record is
    // the deletion flag and 30 + 10 + 8 + 1 bytes, 50 in all, so the fields begin at 1, 31, 41 and
    // 49.
    EXPECT_EQ(RunTool("python3 " + py + " " + f),
              "3 0 161 50 88\nNAZEV C 1 30 0\nX N 31 10 2\nDATUM D 41 8 0\nOK L 49 1 0\n");

    const platform::TDbfTable t(f);
    EXPECT_EQ(t.RecordCount(), 0u);
    ASSERT_EQ(t.FieldCount(), 4);
    EXPECT_EQ(t.Field(1).Name, "X");
    EXPECT_EQ(t.Field(1).Decimals, 2);

    TDb4Create back;
    EXPECT_EQ(Db4LanguageOf(back.TakeOver(f)), 3) << "WEurope ANSI";
    ASSERT_EQ(back.nDef(), 4);
    EXPECT_EQ(back.Cell(1, scDecimals), "2");
    EXPECT_EQ(back.Cell(0, scDecimals), "") << "no decimals shown as none";
    // The structure is taken over without the tag X that the saved table had.
    EXPECT_TRUE(back.md.empty());
    EXPECT_EQ(Db4LanguageOf(0x99), 0) << "an unknown byte selects dBASE cp 852";
}

TEST(Db4Create, ATagTheTableCannotBuildIsReported) {
    TTempFolder dir;
    TDb4Create e = Rows({{"A", "C", "3", ""}});
    e.AddTag("B", "B");
    // Validation passes although the tag names a field the table lacks; the error comes when
    // SaveTable builds the index.
    ASSERT_TRUE(e.Validate());
    EXPECT_THROW(e.SaveTable(dir.Dir + "/a.dbf", 0x1F), platform::EDbfError);
}

TEST(Db4Create, TagsAreStoredUpperCasedOnceEach) {
    TDb4Create e = Rows({{"A", "C", "3", ""}, {"B", "M", "10", ""}, {"C", "D", "8", ""}});
    // B is a memo field and cannot be indexed, so it is not offered.
    EXPECT_EQ(e.IndexableFields(), (std::vector<std::string>{"A", "C"}));
    std::string err;
    // Index -1 adds a tag, and 0 or more replaces the tag at that place. Since "a" is stored as
    // "A", the next attempt to add "A" is a duplicate.
    ASSERT_TRUE(e.StoreIndex(-1, "a", "A", false, err));
    e.md[0].opt = IndexOptionBit(ixUnique);
    EXPECT_FALSE(e.StoreIndex(-1, "A", "C", false, err));
    EXPECT_EQ(err, "Duplicitní jméno indexu");
    ASSERT_TRUE(e.StoreIndex(0, "A", "A+C", true, err)) << "its own tag is no duplicate";
    EXPECT_EQ(e.md[0].opt, IndexOptionBit(ixExpression)) << "a change drops the unique option";
    EXPECT_EQ(e.md.size(), 1u);
}

} // namespace
} // namespace tarvo
