#include "printing/XlsFit.h"

#include "foundation/DSysUtil_Forms.h"
#include "foundation/tests/TestFolders.h"
#include "platform/testsupport/TestFiles.h"
#include "platform/xlsx/Xlsx.h"
#include "platform/xlsx/XlsxFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tarvo {
namespace {

using test::TTestDir;

// Each character 6 pixels wide, lines of 16 pixels (20 in bold), wrapped at whole characters.
class TFixedMeasurer : public TTextMeasurer {
public:
    void SetFont(std::string_view, int32_t, bool bold) override { FBold = bold; }
    int32_t TextWidth(std::string_view text) override { return int32_t(text.size()) * 6; }
    int32_t LineHeight() override { return FBold ? 20 : 16; }
    int32_t WrappedHeight(std::string_view text, int32_t width) override {
        const int32_t perLine = std::max(1, width / 6);
        return std::max<int32_t>(1, (int32_t(text.size()) + perLine - 1) / perLine) * LineHeight();
    }

private:
    bool FBold = false;
};

TEST(XlsFit, AWrappedLongTextInANarrowColumnGetsATallerRowAndWideTextsWidenTheirColumn) {
    TTestDir dir;
    TFixedMeasurer m;
    SetTextMeasurer(&m);
    platform::TXlsxBook b;
    b.SetColumnWidth(1, 1, 10);
    platform::TXlsxFormat wrap;
    platform::SetWrapText(wrap, true);
    b.SetText(1, 1, 1, "krátký");
    b.SetCellFormat(1, 1, 1, wrap);
    b.SetText(1, 2, 1, "Věcné břemeno chůze a jízdy přes pozemek ve prospěch vlastníka sousední parcely");
    b.SetCellFormat(1, 2, 1, wrap);
    b.SetText(1, 3, 2, std::string(40, 'm')); // unwrapped: widens its column, keeps its row
    FitRowHeights(b, 1);
    FitColumnWidths(b, 1); // column A holds wrapped texts only and keeps its width
    SetTextMeasurer(nullptr);
    b.SetRowHeight(1, 1, 30);
    FitRowHeights(b, 1); // without a measurer nothing changes
    b.Save(dir.Path + "/fit.xlsx");

    const std::string py =
        dir.Write("fit.py", "import openpyxl\nws = openpyxl.load_workbook('" + dir.Path +
                                "/fit.xlsx').active\n"
                                "h = [ws.row_dimensions[r].height for r in (1, 2, 3)]\n"
                                "print(h[0], h[1] > 60, h[2], ws.column_dimensions['A'].width, "
                                "ws.column_dimensions['B'].width > 34)\n");
    EXPECT_EQ(test::RunTool("/usr/bin/python3 '" + py + "'"), "30.0 True 15.0 10.0 True\n")
        << "a short text keeps the standard height, a long wrapped one gets several lines";
}

// A merged cell's text is measured across its merged columns: a wrapped text that fills three lines of one
// column fits on one across three; one longer than that takes the lines it needs across them; a text
// merged over two rows gets the rest of its height in its last row; an unwrapped merged text leaves its
// columns' widths alone.
TEST(XlsFit, AMergedCellsTextIsMeasuredAcrossItsMergedColumns) {
    TTestDir dir;
    TFixedMeasurer m;
    SetTextMeasurer(&m);
    platform::TXlsxBook b;
    platform::TXlsxFormat wrap;
    platform::SetWrapText(wrap, true);
    for (int32_t c = 1; c <= 3; ++c)
        b.SetColumnWidth(1, c, 10); // 75 pixels: 12 characters a line
    const auto put = [&](int32_t row, const std::string& text, int32_t cols, int32_t rows) {
        b.SetText(1, row, 1, text);
        b.SetCellFormat(1, row, 1, wrap);
        b.Merge(1, {row, 1, rows, cols});
    };
    put(1, std::string(30, 'a'), 3, 1);  // one line across 225 pixels
    put(2, std::string(100, 'b'), 3, 1); // three lines
    put(3, std::string(100, 'c'), 1, 1); // nine lines in one column
    put(4, std::string(200, 'd'), 3, 2); // six lines (72 points) over two rows
    b.SetText(1, 7, 1, std::string(60, 'e'));
    b.Merge(1, {7, 1, 1, 2});
    FitRowHeights(b, 1);
    FitColumnWidths(b, 1);
    SetTextMeasurer(nullptr);
    EXPECT_EQ(b.RowHeight(1, 1), 15);
    EXPECT_EQ(b.RowHeight(1, 2), 36);
    EXPECT_EQ(b.RowHeight(1, 3), 108);
    EXPECT_EQ(b.RowHeight(1, 4), 15);
    EXPECT_EQ(b.RowHeight(1, 5), 57) << "what the first row of the area does not give";
    EXPECT_EQ(b.RowHeight(1, 7), 15);
    EXPECT_EQ(b.ColumnWidth(1, 1), 10);
}

} // namespace
} // namespace tarvo
