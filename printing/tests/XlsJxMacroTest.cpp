#include "printing/XlsJxMacro.h"

#include "foundation/tests/TestFolders.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::TTestDir;

TEST(XlsJxMacro, KeysOfMacroCells) {
    const std::pair<const char*, const char*> cases[] = {
        {"!$Pro1", "$PRO1_H"},   {"!$PRO1_H", "$PRO1_H"}, {"!$pro1_h", "$PRO1_H"}, {"!$_VOL_HT", "$_VOL_HT"},
        {"!$EDCB_2", "$EDCB_2"}, {"!$", "$_H"},           {"!$žluť", "$ŽLUŤ_H"},
        {"!$abcdefghijklmnopqrstuvwxyz1234", "$ABCDEFGHIJKLMNOPQRSTUV"},
    };
    for (const auto& [text, key] : cases)
        EXPECT_EQ(MacroKey(text), key) << text;
    EXPECT_EQ(MacroCallKey("$pro1", "_h"), "$PRO1_H");
    EXPECT_FALSE(IsMacroText("$Pro1"));
    EXPECT_FALSE(IsMacroText("x!$Pro1"));
}

class XlsJxMacroTest : public ::testing::Test {
protected:
    // A template of one sheet: single macros, cells that are no macros, and two table macros.
    std::string Template() {
        platform::TXlsxBook b;
        b.SetText(1, 1, 1, "!$Pro1");
        b.SetText(1, 1, 2, "$Pro1");
        b.SetText(1, 2, 1, "x!$Pro1");
        b.SetText(1, 5, 1, "!$_A_1");
        b.SetText(1, 6, 2, "!$_B_2");
        b.SetText(1, 7, 1, "!$okres_H");
        b.Save(Dir.Path + "/t.xlsx");
        return Dir.Path + "/t.xlsx";
    }
    TTestDir Dir;
};

TEST_F(XlsJxMacroTest, LoadingClearsTheMacroCellsAndFindsThemByKey) {
    TFXlsJxMacro x;
    EXPECT_EQ(x.GetFirstMacroRow(1), -1) << "nothing loaded";
    ASSERT_EQ(x.LoadXls(Template()), 4);
    platform::TXlsxBook& b = x.Book();
    EXPECT_EQ(b.CellText(1, 1, 1), "");
    EXPECT_EQ(b.CellText(1, 1, 2), "$Pro1") << "not a macro cell";
    EXPECT_EQ(b.CellText(1, 2, 1), "x!$Pro1");
    TJxXlsMacroRec r;
    ASSERT_GE(x.FindMacro("$_b_2", r), 0);
    EXPECT_EQ(r.List, 1);
    EXPECT_EQ(r.Row, 6);
    EXPECT_EQ(r.Col, 2);
    EXPECT_EQ(x.FindMacro("$nic_H", r), -1);
    EXPECT_EQ(r.TxID, "$NIC_H");
    EXPECT_EQ(x.GetFirstMacroRow(1), 5);
    EXPECT_EQ(x.FLinesInRow[1], 2);
    EXPECT_EQ(x.GetFirstMacroRow(0), 0);
    EXPECT_EQ(x.GetFirstMacroRow(2), -1);

    x.AddStr("$pro1", "_h", "Praha");
    x.AddStringList("$OKRES", "_H", {"a", "b"});
    x.AddStr("$chybi", "_H", "nic");
    EXPECT_EQ(b.CellText(1, 1, 1), "Praha");
    EXPECT_EQ(b.CellText(1, 7, 1), "a\nb");
    b.Save(Dir.Path + "/out.xlsx");
    platform::TXlsxBook c;
    c.Open(Dir.Path + "/out.xlsx");
    EXPECT_EQ(c.CellText(1, 1, 1), "Praha");
}

TEST_F(XlsJxMacroTest, AMissingOrUnreadableTemplateLoadsNothing) {
    TFXlsJxMacro x;
    EXPECT_EQ(x.LoadXls(Dir.Path + "/nothing.xlsx"), -1);
    EXPECT_EQ(x.LoadXls(Dir.Write("bad.xlsx", "text")), -1);
    EXPECT_EQ(x.Book().SheetCount(), 0) << "an empty workbook";
    EXPECT_FALSE(x.LoadedData());
    ASSERT_EQ(x.LoadXls(Template()), 4) << "a later load works";
    EXPECT_EQ(x.SourceList().size(), 1u);
}

} // namespace
} // namespace tarvo
