#include "printing/XlsFit.h"

#include "foundation/DSysUtil_Forms.h" // MeasureTextFont, TextMeasurer
#include "platform/xlsx/Xlsx.h"
#include "platform/xlsx/XlsxFormat.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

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

// The merged areas of a sheet by each of their cells, read once for a whole fitting.
class TMerges {
public:
    TMerges(const platform::TXlsxBook& book, int32_t sheet) {
        for (const platform::TXlsxRange& a : book.MergedAreas(sheet))
            for (int32_t r = a.Row; r < a.Row + a.Rows; ++r)
                for (int32_t c = a.Col; c < a.Col + a.Cols; ++c)
                    FByCell.emplace(std::make_pair(r, c), a);
    }
    // The area of the cell; the cell alone when it lies in none.
    platform::TXlsxRange Of(int32_t row, int32_t col) const {
        const auto it = FByCell.find({row, col});
        return it != FByCell.end() ? it->second : platform::TXlsxRange{row, col, 1, 1};
    }

private:
    std::map<std::pair<int32_t, int32_t>, platform::TXlsxRange> FByCell;
};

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
                  const TMerges& merges, TTextMeasurer& m) {
    double height = book.StandardHeight(sheet);
    for (int32_t col = used.Col; col < used.Col + used.Cols; ++col) {
        const platform::TXlsxRange area = merges.Of(row, col);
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
void FitColumnWidth(platform::TXlsxBook& book, int32_t sheet, const platform::TXlsxRange& used, int32_t col,
                    const TMerges& merges) {
    double width = 0;
    for (int32_t row = used.Row; row < used.Row + used.Rows; ++row) {
        if (!book.HasValue(sheet, row, col) || merges.Of(row, col).Cols > 1)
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
    const TMerges merges(book, sheet);
    for (int32_t row = used.Row; row < used.Row + used.Rows; ++row)
        FitRowHeight(book, sheet, used, row, merges, *m);
}

void FitColumnWidths(platform::TXlsxBook& book, int32_t sheet) {
    if (!TextMeasurer())
        return;
    const platform::TXlsxRange used = book.UsedRange(sheet);
    const TMerges merges(book, sheet);
    for (int32_t col = used.Col; col < used.Col + used.Cols; ++col)
        FitColumnWidth(book, sheet, used, col, merges);
}

} // namespace tarvo
