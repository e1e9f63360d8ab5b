// Row heights and column widths fitted to the cells' texts: each text measured in its cell's font by
// the program's text measurer, a wrapped one wrapped at its column's width (a merged cell's at the width
// of its merged columns).
#pragma once

#include <cstdint>

namespace tarvo {
namespace platform {
class TXlsxBook;
}

// Sets each row of the sheet's used range to the height its tallest cell needs, never below the
// sheet's standard height; leaves the rows as they are without a measurer.
void FitRowHeights(platform::TXlsxBook& book, int32_t sheet);
// Sets each column of the used range to the width its widest unwrapped text needs, never below the
// sheet's standard width; a column without such a text, or all without a measurer, stay as they are.
void FitColumnWidths(platform::TXlsxBook& book, int32_t sheet);

} // namespace tarvo
