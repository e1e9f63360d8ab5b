// The statement sheet's text rows with the fonts of a windowing system: a text is merged over the columns
// its width needs, on each of its line's rows.
#include "geomplan/DBgrType.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "geomplan/tests/GpFixture.h"
#include "geomplan/tests/GpVykazRadky.h"
#include "platform/xlsx/Xlsx.h"
#include "printing/XlsJxMacro.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

using GpVykazXlsQtTest = GpTablesTest;

TEST_F(GpVykazXlsQtTest, ATextRowIsMergedOverTheColumnsItsWidthNeeds) {
    TGpDataObj gp;
    Radek(gp, 0, {{0, "1444"}});
    TextRadek(gp, 0, "Poznamka k vykazu");
    TFXlsJxMacro xlm;
    ASSERT_GT(xlm.LoadXls("JenVykaz"), 0);
    gp.VykazToXLS(xlm);
    const platform::TXlsxBook& b = xlm.Book();
    const int32_t s = b.FindSheet("VYKAZ");
    for (const int32_t r : {5, 6}) {
        platform::TXlsxRange area;
        ASSERT_TRUE(b.MergedArea(s, r, 1, area)) << r;
        EXPECT_EQ(area.Row, r);
        EXPECT_EQ(area.Col, 1);
        EXPECT_EQ(area.Rows, 1);
        EXPECT_GE(area.Cols, 2) << "the text is wider than column A";
    }
    EXPECT_EQ(b.CellText(s, 5, 1), "Poznamka k vykazu");
    EXPECT_DOUBLE_EQ(b.RowHeight(s, 6), 1) << "the line's second row given to its first";
}

} // namespace
} // namespace tarvo::test
