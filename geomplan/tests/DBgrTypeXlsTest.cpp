// The statement and the soil-quality sheets of the plan's workbook from the shipped templates, read back by
// openpyxl and by our own reader: the fields and their number formats, the two-line cells, the borders, the
// pages with their numbers and breaks, the groups kept together in the two column blocks, the print area.
#include "geomplan/DBgrType.h"

#include "geomplan/tests/GpFixture.h"
#include "geomplan/tests/GpVykazRadky.h"
#include "platform/Exception.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "platform/xlsx/Xlsx.h"
#include "printing/XlsFiller.h"
#include "printing/XlsJxMacro.h"
#include "workdrawing/DWorkGds_Ports.h" // NewXlsFiller

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>

namespace tarvo::test {
namespace {

class GpBpejXlsTest : public GpTablesTest {
protected:
    // The sheet written from the template into the file.
    std::string Write(TGpDataObj& gp, const char* sablona = "BpejA4") {
        TFXlsJxMacro xlm;
        EXPECT_GT(xlm.LoadXls(sablona), 0);
        if (std::string(sablona) == "JenVykaz")
            gp.VykazToXLS(xlm);
        else
            gp.BPEJToXLS(xlm);
        const std::string file = Root.Dir("out") + "/" + sablona + ".xlsx";
        xlm.Book().Save(file);
        return file;
    }
    // openpyxl's answer to the script.
    std::vector<std::string> Python(const std::string& script, const std::string& file) {
        const std::string py = Root.Write("read.py", script);
        std::istringstream in(RunTool("/usr/bin/python3 '" + py + "' '" + file + "'"));
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
};

using GpVykazXlsTest = GpBpejXlsTest;

TEST_F(GpVykazXlsTest, TheStatementsColumnsTheirFormatsAndTwoLineCellsAsOpenpyxlReadsThem) {
    if (!HasOpenpyxl())
        GTEST_SKIP() << "no openpyxl";
    TGpDataObj gp;
    Radek(gp, 3,
          {{0, "1444"},
           {2, "15"},
           {3, "45"},
           {4, "12\\3"},
           {5, "1444/1"},
           {7, "8"},
           {8, "88"},
           {9, "12"},
           {11, "3"},
           {16, "8"}},
          1234);
    TextRadek(gp, 0, "  Poznamka k vykazu ");
    gp.PodVykaz = {TShortString<149>::Of("Pod vykazem")};
    const std::vector<std::string> lines =
        Python("import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1])['VYKAZ']\n"
               "pa = ws.print_area\nprint((pa if isinstance(pa, str) else ','.join(pa)).split('!')[-1])\n"
               "print(ws['S1'].value, sorted(str(m) for m in ws.merged_cells.ranges))\n"
               "for ref in ['A3', 'B3', 'C3', 'D3', 'E3', 'E4', 'F3', 'I3', 'J3', 'L3', 'Q3', 'R3', 'A5', "
               "'A7', 'A9']:\n"
               "    x = ws[ref]\n"
               "    v = '' if x.value is None else repr(x.value)\n"
               "    if x.number_format != 'General': v += '[' + x.number_format + ']'\n"
               "    if x.font.u: v += '<' + x.font.u + '>'\n"
               "    if x.border.bottom.style: v += '_'\n"
               "    print(ref, v)\n",
               Write(gp, "JenVykaz"));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "$A$1:$S$10",
                         "1 ['J3:J4']",
                         "A3 '1444'_",
                         "B3 ''_",     // the macro cell cleared by the template filler
                         "C3 15_",     // a whole number after an empty column
                         "D3 45[00]_", // two digits after a written one
                         "E3 '12'<singleAccounting>",
                         "E4 '3'_", // the lower line below, closing the row
                         "F3 '1444/1'_",
                         "I3 88[00]_",
                         "J3 '12'_", // an upper line alone takes both rows
                         "L3 3_",
                         "Q3 8_",
                         "R3 12.34_", // the area word in hundredths
                         "A5 'Poznamka k vykazu'",
                         "A7 ", // the blank line before the lines below the statement
                         "A9 'Pod vykazem'",
                     }));
}

TEST_F(GpVykazXlsTest, AFurtherPageIsACopyOfTheTemplatesPageWithItsNumberAndBreak) {
    // 17 rows of two lines fill a page of rows 3 to 36; the 18th begins the second page.
    TGpDataObj gp;
    for (int32_t i = 1; i <= 18; ++i)
        Radek(gp, 0, {{0, std::to_string(i)}, {1, std::to_string(i)}});
    platform::TXlsxBook b;
    b.Open(Write(gp, "JenVykaz"));
    const int32_t s = b.FindSheet("VYKAZ");
    ASSERT_GE(s, 1);
    EXPECT_EQ(b.CellText(s, 3, 1), "1");
    EXPECT_EQ(b.CellText(s, 35, 1), "17");
    EXPECT_EQ(b.CellText(s, 39, 1), "18");
    EXPECT_EQ(b.CellText(s, 1, 19), "1");
    EXPECT_EQ(b.CellText(s, 37, 19), "2");
    EXPECT_EQ(b.CellText(s, 38, 1), "Parcela") << "the heading of the copied page";
    EXPECT_EQ(b.RowBreaks(s), (std::vector<int32_t>{37})) << "the break after the deleted rows goes with them";
    platform::TXlsxRange area;
    ASSERT_TRUE(b.PrintArea(s, area));
    EXPECT_EQ(area.Row + area.Rows - 1, 40);
    EXPECT_EQ(area.Col + area.Cols - 1, 19);
}

TEST_F(GpVykazXlsTest, TheLinesBelowTheStatementTakeTheirRowsOnTheNextPage) {
    // 12 rows of two lines and the six lines below (a blank one first) need one line more than a page has.
    TGpDataObj gp;
    for (int32_t i = 1; i <= 12; ++i)
        Radek(gp, 0, {{0, std::to_string(i)}});
    for (int32_t i = 1; i <= 5; ++i)
        gp.PodVykaz.push_back(TShortString<149>::Of("pod " + std::to_string(i)));
    platform::TXlsxBook b;
    b.Open(Write(gp, "JenVykaz"));
    const int32_t s = b.FindSheet("VYKAZ");
    EXPECT_EQ(b.CellText(s, 35, 1), "pod 4");
    EXPECT_EQ(b.CellText(s, 39, 1), "pod 5") << "the second page's first line";
    EXPECT_EQ(b.CellText(s, 37, 19), "2");
}

TEST_F(GpVykazXlsTest, ExactlyAPageOfOneLineRowsCopiesASecondBlockThatIsDeletedAgain) {
    // A template of five rows: the page number, the columns' macros on row 2, three data lines a page.
    const std::string templ = Root.Dir("tpl") + "/Radek.xlsx";
    {
        platform::TXlsxBook t;
        t.RenameSheet(1, "VYKAZ");
        t.SetText(1, 1, 2, "!$LIST_H");
        t.SetText(1, 2, 1, "!$_0");
        t.SetText(1, 2, 2, "!$_1");
        t.SetText(1, 5, 1, "konec stránky");
        t.Save(templ);
    }
    TGpDataObj gp;
    for (int32_t i = 1; i <= 3; ++i)
        Radek(gp, 0, {{0, std::to_string(i)}});
    TFXlsJxMacro xlm;
    ASSERT_GT(xlm.LoadXls(templ), 0);
    gp.VykazToXLS(xlm);
    platform::TXlsxBook& b = xlm.Book();
    EXPECT_EQ(b.CellText(1, 4, 1), "3");
    EXPECT_TRUE(b.RowBreaks(1).empty()) << "the breaks of the deleted rows deleted with them";
    EXPECT_FALSE(b.CellExists(1, 5, 1) || b.CellExists(1, 7, 2) || b.CellExists(1, 10, 1))
        << "the rows after the last line deleted, the second block with them";
    platform::TXlsxRange area;
    ASSERT_TRUE(b.PrintArea(1, area));
    EXPECT_EQ(area.Row + area.Rows - 1, 4);
}

TEST_F(GpVykazXlsTest, ARowOfTwoLinesThatWouldReachTheNextHeadingBeginsTheNextPage) {
    // Pages of six rows, data lines from row 2, a row two lines: rows 2-3 and 4-5 fit, a third row would take
    // row 6 and the next page's heading row 7.
    const std::string templ = Root.Dir("tpl") + "/DvaRadky.xlsx";
    {
        platform::TXlsxBook t;
        t.RenameSheet(1, "VYKAZ");
        t.SetText(1, 1, 2, "!$LIST_H");
        t.SetText(1, 2, 1, "!$_0");
        t.SetText(1, 3, 2, "!$_1");
        t.SetText(1, 6, 1, "konec stránky");
        t.Save(templ);
    }
    TGpDataObj gp;
    for (int32_t i = 1; i <= 3; ++i)
        Radek(gp, 0, {{0, std::to_string(i)}, {1, std::to_string(i)}});
    TFXlsJxMacro xlm;
    ASSERT_GT(xlm.LoadXls(templ), 0);
    gp.VykazToXLS(xlm);
    platform::TXlsxBook& b = xlm.Book();
    EXPECT_EQ(b.CellText(1, 4, 1), "2");
    EXPECT_EQ(b.CellText(1, 8, 1), "3");
    EXPECT_EQ(b.CellText(1, 9, 2), "3");
    EXPECT_EQ(b.CellText(1, 7, 2), "2") << "the second page's number, not a line of the row";
}

TEST_F(GpVykazXlsTest, APartsGraphicAreaAboveTheStoredWordIsWrittenWhole) {
    // 1000.00 m², beyond the 16 bits of the stored word: the build's own value.
    TGpDataObj gp;
    Radek(gp, 1, {{0, "1444"}, {15, ""}, {16, ""}, {17, ""}});
    gp.VykazDil = {100000};
    platform::TXlsxBook b;
    b.Open(Write(gp, "JenVykaz"));
    EXPECT_EQ(b.CellText(b.FindSheet("VYKAZ"), 3, 18), "1000");
}

TEST_F(GpVykazXlsTest, AColumnOfNumbersWithAnotherTextStopsTheExport) {
    TGpDataObj gp;
    Radek(gp, 0, {{0, "1"}, {1, "x"}});
    TFXlsJxMacro xlm;
    ASSERT_GT(xlm.LoadXls("JenVykaz"), 0);
    try {
        gp.VykazToXLS(xlm);
        ADD_FAILURE() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "'x' is not a valid integer value");
    }
}

TEST_F(GpBpejXlsTest, ThePartsFieldsAndFormatsAsOpenpyxlReadsThem) {
    if (!HasOpenpyxl())
        GTEST_SKIP() << "no openpyxl";
    TGpDataObj gp;
    gp.BKnND = {BdpDil(Cislo(1444, 1), 83541, 12345), BdpDil(Cislo(1444, 1), 87311, 45),
                BdpDil(Cislo(1444, 2), 83541, 600)};
    gp.BPkND = {BdpDil(MakeNParCis(0, 693936, zdp_PK, 0, 0, 0, 55, 2), 1200, 2000)};
    const std::string file = Write(gp);
    const std::vector<std::string> lines =
        Python("import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1])['BPEJ']\n"
               "pa = ws.print_area\n"
               "print((pa if isinstance(pa, str) else ','.join(pa)).split('!')[-1])\n"
               "for r in range(3, 8):\n"
               "    out = []\n"
               "    for c in range(1, 8):\n"
               "        x = ws.cell(r, c)\n"
               "        v = '' if x.value is None else str(x.value)\n"
               "        if x.number_format != 'General': v += '[' + x.number_format + ']'\n"
               "        if x.border.bottom.style: v += '_'\n"
               "        out.append(v)\n"
               "    print('|'.join(out))\n",
               file);
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "$A$1:$N$7",
                  // 12345 m²: 1 ha, 23 a, 45 m²; the code five digits; the group's first line numbered.
                  "1444/1||83541[00000]_|1_|23[00]_|45[00]_|_",
                  // 45 m² alone; the group's last line closes its parcel's fields.
                  "_|_|87311[00000]_|_|_|45_|_",
                  "1444/2_|_|83541[00000]_|_|6_|0[00]_|_",
                  // One line between the two registers, then the land-register parcel in field 2.
                  "||||||",
                  "|55_|1200[00000]_|_|20_|0[00]_|_",
              }));
}

TEST_F(GpBpejXlsTest, AGroupThatDoesNotFitMovesToTheRightBlockOrToANewPage) {
    // 38 lines a block (rows 3 to 40); fifteen parcels of five parts each.
    TGpDataObj gp;
    for (int32_t p = 1; p <= 15; ++p)
        for (int32_t k = 0; k < 5; ++k)
            gp.BKnND.push_back(BdpDil(Cislo(p), 10000 + k, 100 + k));
    platform::TXlsxBook b;
    b.Open(Write(gp));
    const int32_t s = b.FindSheet("BPEJ");
    ASSERT_GE(s, 1);
    // Seven parcels fill 35 lines of the left block; the eighth does not fit its last three and starts the
    // right block, the fifteenth would not fit the right one's last three and starts the second page.
    EXPECT_EQ(b.CellText(s, 3, 1), "1");
    EXPECT_EQ(b.CellText(s, 33, 1), "7");
    EXPECT_EQ(b.CellText(s, 38, 1), "");
    EXPECT_EQ(b.CellText(s, 3, 8), "8");
    EXPECT_EQ(b.CellText(s, 33, 8), "14");
    EXPECT_EQ(b.CellText(s, 38, 8), "");
    EXPECT_EQ(b.CellText(s, 43, 1), "15") << "the second page's first line";
    EXPECT_EQ(b.CellText(s, 1, 14), "1");
    EXPECT_EQ(b.CellText(s, 41, 14), "2") << "the page number of the copied page";
    EXPECT_EQ(b.CellText(s, 42, 1), "Parcela KN") << "the heading copied with the page";
    platform::TXlsxRange area;
    ASSERT_TRUE(b.PrintArea(s, area));
    EXPECT_EQ(area.Row + area.Rows - 1, 47);
    EXPECT_EQ(area.Col + area.Cols - 1, 14);
}

TEST_F(GpVykazXlsTest, ThePlansOwnWorkbookHoldsTheStatementThePartsAndTheTitleSheets) {
    TGpDataObj gp;
    Radek(gp, 0, {{0, "1444"}, {1, "15"}});
    gp.BKnND = {BdpDil(Cislo(1444, 1), 83541, 800)};
    gp.GP.cGP.Assign("5/2027");
    const std::string file = Root.Dir("out") + "/A_Gp.xlsx";
    try {
        gp.SaveToXLS(file, true);
        ADD_FAILURE() << "no filler";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "GPVYKAZ_R ??");
    }
    WorkGdsPorts().NewXlsFiller = NewXlsFiller; // as the start-up binds it
    gp.SaveToXLS(file, true);
    platform::TXlsxBook b;
    b.Open(file);
    EXPECT_EQ(b.CellText(b.FindSheet("VYKAZ"), 3, 1), "1444");
    EXPECT_EQ(b.CellText(b.FindSheet("BPEJ"), 3, 1), "1444/1");
    EXPECT_EQ(b.CellText(b.FindSheet("BPEJ"), 3, 3), "83541");
    EXPECT_EQ(b.CellText(b.FindSheet("GP"), 9, 2), "5/2027") << "the plan's number on its title sheet";
}

} // namespace
} // namespace tarvo::test
