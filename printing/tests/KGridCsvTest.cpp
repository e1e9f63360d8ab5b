// The visible rows of a grid below its fixed rows as delimited text, each made the grid's current row.
#include "printing/qt/KGridCsv.h"

#include "foundation/qt/KGrid.h"
#include "foundation/tests/TestFolders.h"
#include "printing/tests/WidgetTestApp.h"

#include <gtest/gtest.h>

namespace tarvo {

// Row 0 is fixed and row 3 hidden, which leaves rows 1, 2 and 4.
TEST(KGridCsv, TheVisibleRowsBelowTheFixedOnesInOrder) {
    test::TWidgetTestApp app;
    test::TTestDir dir;
    TKGrid g;
    g.SetColCount(2);
    g.SetRowCount(5);
    g.setRowHidden(3, true);
    const TGetVarArray hlavicka = [](void*) { return TVarArray{{std::string("A"), std::string("B")}}; };
    // Reads the row from the grid itself, so the numbers come out right only if the export moves
    // the current row before each call.
    const TGetVarArray radek = [&g](void*) {
        const int r = g.currentIndex().row();
        return TVarArray{{std::to_string(r), std::string("x")}, {std::string("druhý"), std::string("řádek")}};
    };
    const std::string f = dir.Path + "/g.txt";
    ExportKGridCSV(g, f, ';', hlavicka, radek, true);
    EXPECT_EQ(test::TTestDir::Read(f), "A;B\r\n1;x\r\n2;x\r\n4;x\r\n") << "only the first line of each row";
    EXPECT_EQ(g.currentIndex().row(), 4);
    // Row 0 now counts as data, and the header function is passed but its line is not written.
    g.FixedRows = 0;
    ExportKGridCSV(g, f, ';', hlavicka, radek, true);
    EXPECT_EQ(test::TTestDir::Read(f).substr(0, 5), "0;x\r\n") << "no header without fixed rows";
}

} // namespace tarvo
