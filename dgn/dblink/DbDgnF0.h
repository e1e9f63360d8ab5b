// What the record window of a drawing database link shows and allows, free of widgets: the cell texts of
// its "Položka"/"Hodnota" grid, which value cells take an editor, the row count that fits a height, the
// service-column menu item, and the place of the record's element in the map.
#pragma once

#include "foundation/DSysUtil_Select.h" // TObjSelect

#include <cstdint>
#include <optional>
#include <string>

namespace tarvo {

class TDgnDbLink;
class TDmDgn1;

namespace dbdgnf0 {

constexpr const char* HeadName = "Položka";
constexpr const char* HeadValue = "Hodnota";

// Row 0 is the header; row r >= 1 shows visible column r - 1: its name (col 0) or its value (col 1), a
// memo as "[MEMO]" when it holds text and "[memo]" when empty. Any failure gives an empty text.
std::string CellText(const TDmDgn1& dm, int32_t col, int32_t row);
// The text copied from a row: a memo's whole text.
std::string CopyText(const TDmDgn1& dm, int32_t row);
// The table's field of a grid row, -1 for the header or none.
int32_t FieldOfRow(const TDmDgn1& dm, int32_t row);
// An editor only in a writable window, on the value column of a data row that is not a memo, while the
// table is being edited, never for "MSLINK" or "MAPID" nor for a field an index covers.
bool CanEdit(const TDmDgn1& dm, bool readOnly, int32_t col, int32_t row);
// Rows that the grid keeps for a client height: all nRow + 1 when they fit, else as many as fit but at
// least 3.
int32_t FitRows(int32_t nRow, int32_t clientHeight, int32_t panelHeight, int32_t rowHeight);
// The client height of that many rows.
inline int32_t ClientHeightOf(int32_t rows, int32_t panelHeight, int32_t rowHeight) {
    return panelHeight + (rowHeight + 1) * rows + 4;
}
// The caption of "Skryté položky" and whether it is enabled.
std::string SkryteCaption(const TDmDgn1& dm, bool& enabled);
// The place of the current record's element in its drawing ("Zobrazit v mapě"): the source, the link
// value, the first point of the first element found and kind 8; none when the link has no source or
// the source has no element of the record.
std::optional<TObjSelect> RecordPlace(TDgnDbLink& link);

} // namespace dbdgnf0
} // namespace tarvo
