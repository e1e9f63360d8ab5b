#include "printing/XlsFit.h"

#include "foundation/DSysUtil_Forms.h" // MeasureTextFont, TextMeasurer
#include "platform/xlsx/Xlsx.h"
#include "platform/xlsx/XlsxFormat.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarvo {
namespace {

// The measurer works in screen pixels at 96 dpi; a column's character is 7 of them, plus a margin of 5.
constexpr double PointsPerPixel = 72.0 / 96.0;
constexpr double PixelsPerChar = 7, CellMargin = 5;

struct TCellFont {
    std::string Name;
    double Points;
    bool Bold;
};

TCellFont FontOf(const platform::TXlsxFormat& f) {
    const std::string name = platform::FontName(f);
    const double points = platform::FontSize(f);
    return {name.empty() ? "Arial" : name, points > 0 ? points : 10,
            platform::FontFlag(f, platform::TXlsxFontFlag::Bold)};
}

// The pixels a text has across its cell: the columns of its merged area with one margin.
int32_t CellPixels(const platform::TXlsxBook& book, int32_t sheet, const platform::TXlsxRange& area) {
    double chars = 0;
    for (int32_t c = area.Col; c < area.Col + area.Cols; ++c)
        chars += book.ColumnWidth(sheet, c);
    return static_cast<int32_t>(chars * PixelsPerChar + CellMargin);
}

// A merged area's text is the text of its first cell, measured across the whole area; an area over several
// rows is fitted at its last row, which takes what the rows above it (fitted already) do not give.
void FitRowHeight(platform::TXlsxBook& book, int32_t sheet, const platform::TXlsxRange& used, int32_t row,
                  TTextMeasurer& m) {
    double height = book.StandardHeight(sheet);
    for (int32_t col = used.Col; col < used.Col + used.Cols; ++col) {
        platform::TXlsxRange area;
        book.MergedArea(sheet, row, col, area);
        if (area.Col != col || area.Row + area.Rows - 1 != row || !book.HasValue(sheet, area.Row, col))
            continue;
        const platform::TXlsxFormat f = book.CellFormat(sheet, area.Row, col);
        const TCellFont font = FontOf(f);
        m.SetFont(font.Name, static_cast<int32_t>(std::lround(font.Points)), font.Bold);
        const std::string text = book.CellText(sheet, area.Row, col);
        const int32_t pixels =
            platform::WrapText(f) ? m.WrappedHeight(text, CellPixels(book, sheet, area)) : m.LineHeight();
        double above = 0;
        for (int32_t r = area.Row; r < row; ++r)
            above += book.RowHeight(sheet, r);
        height = std::max(height, pixels * PointsPerPixel - above);
    }
    book.SetRowHeight(sheet, row, height);
}

// A text merged across columns says nothing of one column's width.
void FitColumnWidth(platform::TXlsxBook& book, int32_t sheet, const platform::TXlsxRange& used, int32_t col) {
    double width = 0;
    for (int32_t row = used.Row; row < used.Row + used.Rows; ++row) {
        platform::TXlsxRange area;
        if (!book.HasValue(sheet, row, col) || (book.MergedArea(sheet, row, col, area) && area.Cols > 1))
            continue;
        const platform::TXlsxFormat f = book.CellFormat(sheet, row, col);
        if (platform::WrapText(f))
            continue;
        const TCellFont font = FontOf(f);
        const int32_t pixels =
            MeasureTextFont(book.CellText(sheet, row, col), font.Name, font.Bold, 0, 0, false, font.Points);
        if (pixels > 0)
            width = std::max(width, (pixels + CellMargin) / PixelsPerChar);
    }
    if (width > 0)
        book.SetColumnWidth(sheet, col, std::max(width, book.StandardWidth(sheet)));
}

} // namespace

void FitRowHeights(platform::TXlsxBook& book, int32_t sheet) {
    TTextMeasurer* m = TextMeasurer();
    if (!m)
        return;
    const platform::TXlsxRange used = book.UsedRange(sheet);
    for (int32_t row = used.Row; row < used.Row + used.Rows; ++row)
        FitRowHeight(book, sheet, used, row, *m);
}

void FitColumnWidths(platform::TXlsxBook& book, int32_t sheet) {
    if (!TextMeasurer())
        return;
    const platform::TXlsxRange used = book.UsedRange(sheet);
    for (int32_t col = used.Col; col < used.Col + used.Cols; ++col)
        FitColumnWidth(book, sheet, used, col);
}

} // namespace tarvo
