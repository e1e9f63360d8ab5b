/*
 * Reads and writes .kdd descriptions, texts that give codes a cell and drawing values and name a
 * cell library, and checks what reaches the code table. The fixture supplies a real library with
 * the one cell C1 and a table of four codes; the tests write descriptions into the same temporary
 * folder and pass their paths to ReadKdd. A reading fills rows of codes the table already has, so
 * the codes must be added first. Rows not read go off, and a row read comes on when the open
 * library has its cell.
 */
#include "dgn/source/KodToCell.h"

#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/model/tests/DgnFileBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace tarvo {
namespace {

using namespace tarvo::test;

class KodToCellTest : public ::testing::Test {
protected:
    // The rows start switched on at level 60, so a test can tell a row the reading passed over
    // (off, still 60) from one it filled.
    void SetUp() override {
        lib = folder.Write("lib.cel", Library({CellHeader("C1", 1, 0)}, true));
        for (const char* code : {"DEF", "ABC", "#KOD", "XYZ"}) {
            TKodyZapMap r;
            r.k.Assign(code);
            r.zapnut = true;
            r.lvl = 60;
            table.Add(r);
        }
    }
    // The text goes out byte for byte, so line ends and a byte order mark reach the reader as the
    // test wrote them.
    std::string Kdd(const std::string& text, const std::string& name = "a.kdd") {
        return folder.Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // Gives a copy, so changes to it reach the table through SetRow. The code must be in the
    // table, since Find answers -1 for one that isn't.
    TKodyZapMap Row(const char* code) { return table.Row(table.Find(code)); }

    TTempFolder folder;
    std::string lib;
    TKodCellTable table;
};

TEST_F(KodToCellTest, TheTableIsSortedByCodeWithoutCase) {
    TKodyZapMap again;
    again.k.Assign("abc");
    table.Add(again);
    ASSERT_EQ(table.Count(), 4);
    EXPECT_EQ(table.Row(0).k.Str(), "#KOD");
    EXPECT_EQ(table.Row(1).k.Str(), "ABC");
    EXPECT_EQ(table.Find("xyz"), 3);
    EXPECT_EQ(table.Find("Q"), -1);
}

TEST_F(KodToCellTest, ReadsTheRowsOfItsCodesInEveryLineEnd) {
    const std::vector<std::string> lines = {"  [LibCel] ; the library",
                                            "File=" + lib,
                                            "Scale=2,5",
                                            "[KODCEL]",
                                            "#Kod=Cell;Lvl;Styl;Sila;Barva;Velikost",
                                            "; a comment",
                                            "",
                                            "abc = c1; 5 ;1;2;3;1,5",
                                            "def=zz;0;0;0;0;x",
                                            "unknown=c1;1;1;1;1;1",
                                            "[Jine]",
                                            "xyz=c1;1;1;1;1;1"};
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
            std::string text = bom;
            for (const std::string& l : lines)
                text += l + end;
            const TKddRead r = ReadKdd(Kdd(text), table, nullptr);
            SCOPED_TRACE(testing::PrintToString(end + bom));
            EXPECT_TRUE(r.Finished);
            EXPECT_EQ(r.Scale, 2.5);
            EXPECT_EQ(r.Library, lib);
            // The line has abc and c1 in small letters and blanks around the level; the decimal
            // comma in 1,5 gives 1.5.
            const TKodyZapMap abc = Row("ABC");
            EXPECT_EQ(abc.znb.Str(), "C1");
            EXPECT_EQ((std::array<int, 4>{abc.lvl, abc.styl, abc.sila, abc.barva}),
                      (std::array<int, 4>{5, 1, 2, 3}));
            EXPECT_FLOAT_EQ(abc.scale, 1.5f);
            EXPECT_TRUE(abc.zapnut);
            const TKodyZapMap def = Row("DEF");
            EXPECT_EQ(def.znb.Str(), "ZZ");
            EXPECT_EQ(def.lvl, 0) << "level 0 stays";
            EXPECT_FLOAT_EQ(def.scale, 1) << "not a number";
            EXPECT_FALSE(def.zapnut) << "the library has no ZZ";
            EXPECT_FALSE(Row("#KOD").zapnut) << "a comment line";
            EXPECT_EQ(Row("#KOD").lvl, 60);
            EXPECT_FALSE(Row("XYZ").zapnut) << "not mentioned under the codes";
            EXPECT_EQ(Row("XYZ").lvl, 60);
        }
    }
}

TEST_F(KodToCellTest, ALibraryIsLookedForBesideTheDescriptionThenAsked) {
    // Named by another folder, found beside the description.
    TKddRead r = ReadKdd(Kdd("[LibCel]\r\nFile=C:\\jinde\\lib.cel\r\n[KodCel]\r\nABC=C1;1;1;1;1;1\r\n"),
                         table, nullptr);
    EXPECT_EQ(r.Library, lib);
    EXPECT_TRUE(Row("ABC").zapnut);
    // Missing: the question; no answer ends the reading with the rows read so far.
    std::vector<std::string> asked;
    const TKddFindLibrary no = [&](const std::string& n) -> std::optional<std::string> {
        asked.push_back(n);
        return std::nullopt;
    };
    r = ReadKdd(Kdd("[KodCel]\r\nABC=C1;4;1;1;1;1\r\n[LibCel]\r\nFile=chybi.cel\r\nScale=3\r\n[KodCel]"
                    "\r\nDEF=C1;1;1;1;1;1\r\n"),
                table, no);
    EXPECT_FALSE(r.Finished);
    EXPECT_EQ(asked, std::vector<std::string>{"chybi.cel"});
    // The sections are taken in file order: ABC stands before [LibCel], so its level 4 is in,
    // while DEF comes after the unanswered question and is left out.
    EXPECT_EQ(Row("ABC").lvl, 4);
    EXPECT_FALSE(Row("ABC").zapnut) << "no library opened yet";
    EXPECT_EQ(Row("DEF").lvl, 60) << "not read";
    // The chosen file takes its place.
    r = ReadKdd(Kdd("[LibCel]\r\nFile=chybi.cel\r\n[KodCel]\r\nABC=C1;1;1;1;1;1\r\n"), table,
                [&](const std::string&) { return std::optional<std::string>(lib); });
    EXPECT_TRUE(r.Finished);
    EXPECT_TRUE(Row("ABC").zapnut);
}

TEST_F(KodToCellTest, BadFilesFailWithTheirErrors) {
    EXPECT_ANY_THROW(ReadKdd(folder.Dir + "/none.kdd", table, nullptr));
    // The rows go off before the failure, so a description that can't be read leaves none on from
    // earlier.
    EXPECT_FALSE(Row("ABC").zapnut) << "switched off all the same";
    const std::string notLib = Kdd("not a library", "x.cel");
    EXPECT_THROW(ReadKdd(Kdd("[LibCel]\r\nFile=" + notLib + "\r\n"), table, nullptr), ECellException);
    const std::string untouched = "not a library";
    EXPECT_EQ(ReadBytes(notLib), std::vector<uint8_t>(untouched.begin(), untouched.end()));
}

TEST_F(KodToCellTest, WritesTheRowsSwitchedOnOrAll) {
    TKodyZapMap r = Row("ABC");
    r.znb.Assign("C1");
    r.lvl = 5, r.styl = 1, r.sila = 2, r.barva = 3, r.scale = 1.5f;
    table.SetRow(table.Find("ABC"), r);
    r = Row("DEF");
    r.zapnut = false;
    r.lvl = 0;
    table.SetRow(table.Find("DEF"), r);
    const std::string head = "[LibCel]\r\nFile=/l/lib.cel\r\nScale=1.2500\r\n[KodCel]\r\n"
                             "#Kod=Cell;Lvl;Styl;Sila;Barva;Velikost\r\n";
    // With true the DEF row, switched off, is left out. Rows without a cell name are written with
    // an empty one. The library scale gets four decimals and a row's size three: 1.25 gives
    // 1.2500, 1.5 gives 1.500.
    EXPECT_EQ(KddText("/l/lib.cel", 1.25, table, true),
              head + "#KOD=;60;0;0;0;1.000\r\nABC=C1;5;1;2;3;1.500\r\nXYZ=;60;0;0;0;1.000\r\n");
    EXPECT_EQ(
        KddText("/l/lib.cel", 1.25, table, false),
        head +
            "#KOD=;60;0;0;0;1.000\r\nABC=C1;5;1;2;3;1.500\r\nDEF=;0;0;0;0;1.000\r\nXYZ=;60;0;0;0;1.000\r\n");
    // Read back, the rows are what was written.
    const std::string f = folder.Dir + "/out.kdd";
    // Here the real library is named, since the reading below opens it, and all rows go out so
    // that DEF can be read back.
    WriteKdd(f, lib, 1.25, table, false);
    TKodCellTable back;
    // The reading adds no codes, so the new table gets the keys first and nothing else; the values
    // checked below come from the file.
    for (int32_t i = 0; i < table.Count(); ++i) {
        TKodyZapMap e;
        e.k = table.Row(i).k;
        back.Add(e);
    }
    EXPECT_EQ(ReadKdd(f, back, nullptr).Scale, 1.25);
    EXPECT_EQ(back.Row(back.Find("ABC")).znb.Str(), "C1");
    EXPECT_EQ(back.Row(back.Find("DEF")).lvl, 0);
}

} // namespace
} // namespace tarvo
