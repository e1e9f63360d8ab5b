// Workbooks through the XLSX reader: the package, shared strings, styles, sheets with merges, widths,
// heights and page setup, and the drawings a picture adds; then written again.
#include "fuzz/FuzzTarget.h"

#include "platform/Exception.h"
#include "platform/xlsx/Xlsx.h"

#include <algorithm>

namespace tarvo::fuzz {
namespace {

void LoadBook(const uint8_t* data, size_t size) {
    const std::string file = WriteFuzzFile("fuzz.xlsx", data, size);
    platform::TXlsxBook b;
    b.Open(file);
    for (int32_t s = 1; s <= b.SheetCount(); ++s) {
        const platform::TXlsxRange u = b.UsedRange(s);
        // Capped at 50 rows and 50 columns, at most 2500 cells a sheet, because a single far cell
        // in a small file can stretch the used range enormously.
        for (int32_t r = u.Row; r < u.Row + std::min(u.Rows, 50); ++r) {
            b.RowHeight(s, r);
            for (int32_t c = u.Col; c < u.Col + std::min(u.Cols, 50); ++c) {
                b.CellText(s, r, c);
                b.SetCellFormat(s, r, c, b.CellFormat(s, r, c));
                b.ColumnWidth(s, c);
                platform::TXlsxRange a;
                b.MergedArea(s, r, c, a);
            }
        }
        // Written after the loops, so the cells read above are the file's own, and even an empty
        // sheet has something to save.
        b.SetText(s, 1, 1, "x");
        b.SetPageSetup(s, b.PageSetup(s));
        // Just the eight bytes of the PNG signature, with no image behind them.
        b.AddPicture(s, 2, 2, std::string("\x89PNG\r\n\x1A\n", 8), 10, 10);
    }
    // A different name from fuzz.xlsx, so the input file is not overwritten.
    b.Save(FuzzFolder() + "/again.xlsx");
}

std::vector<std::string> BookSeeds() {
    platform::TXlsxBook b;
    b.SetText(1, 2, 3, "!$Pro1");
    b.SetNumber(1, 3, 1, 2.5);
    // The merge begins at the text cell, row 2 and column 3, whose width and height are set next.
    b.Merge(1, {2, 3, 2, 2});
    b.SetColumnWidth(1, 3, 12);
    b.SetRowHeight(1, 2, 20);
    b.AddSheet("Druhý");
    b.AddPicture(1, 5, 4, std::string("\x89PNG\r\n\x1A\n", 8), 164, 30);
    const std::string name = FuzzFolder() + "/seed.xlsx";
    b.Save(name);
    return {ReadFuzzFile(name)};
}

TARVO_FUZZ_TARGET("Xlsx", LoadBook, BookSeeds);

} // namespace
} // namespace tarvo::fuzz
