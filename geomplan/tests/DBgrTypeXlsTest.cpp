// The soil-quality sheet of the plan's workbook from the shipped template, read back by openpyxl and by our
// own reader: the parts' fields and number formats, the groups kept together in the two column blocks and
// the pages, the print area.
#include "geomplan/DBgrType.h"

#include "geomplan/tests/GpFixture.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "platform/xlsx/Xlsx.h"
#include "printing/XlsJxMacro.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace tarvo::test {
namespace {

TGpBdpMemRecN Dil(const TNParCisRec& cc, int32_t kod, int32_t plo) {
    TGpBdpMemRecN d;
    d.Kod = kod;
    d.Plo = plo;
    d.ccN = cc;
    return d;
}

class GpBpejXlsTest : public GpTablesTest {
protected:
    // The sheet written from the template "BpejA4" into the file.
    std::string Write(TGpDataObj& gp) {
        TFXlsJxMacro xlm;
        EXPECT_GT(xlm.LoadXls("BpejA4"), 0);
        gp.BPEJToXLS(xlm);
        const std::string file = Root.Dir("out") + "/_BPEJ.xlsx";
        xlm.Book().Save(file);
        return file;
    }
};

TEST_F(GpBpejXlsTest, ThePartsFieldsAndFormatsAsOpenpyxlReadsThem) {
    if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no openpyxl";
    TGpDataObj gp;
    gp.BKnND = {Dil(Cislo(1444, 1), 83541, 12345), Dil(Cislo(1444, 1), 87311, 45),
                Dil(Cislo(1444, 2), 83541, 600)};
    gp.BPkND = {Dil(MakeNParCis(0, 693936, zdp_PK, 0, 0, 0, 55, 2), 1200, 2000)};
    const std::string file = Write(gp);
    const std::string py =
        Root.Write("bpej.py", "import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1])['BPEJ']\n"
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
                              "    print('|'.join(out))\n");
    std::istringstream in(RunTool("/usr/bin/python3 '" + py + "' '" + file + "'"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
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
            gp.BKnND.push_back(Dil(Cislo(p), 10000 + k, 100 + k));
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

} // namespace
} // namespace tarvo::test
