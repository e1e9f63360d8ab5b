// The template filler: a template marks every place that receives a value with a macro cell (a cell
// whose text begins with "!$"). Loading a template clears those cells and keeps a table of them by key;
// callers fill them by macro name and part, and lay their tables out below the rows of table macros.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

constexpr size_t MacroKeyLen = 23;

// The key of a macro cell's text ("!$Pro1" gives "$PRO1_H"): upper case, the name before the first "_"
// and the part after it ("H" when empty), each cut to 23 characters.
std::string MacroKey(std::string_view cellText);
// The key of a fill call: the name with its "$" joined to the part with its "_", upper case, 23
// characters.
std::string MacroCallKey(std::string_view id, std::string_view cast);
// Whether the cell text is a macro cell's.
inline bool IsMacroText(std::string_view text) {
    return text.starts_with("!$");
}

// A macro cell of a workbook: its key, sheet, column and row, each from 1.
struct TJxXlsMacroRec {
    std::string TxID;
    int32_t List = 0;
    int32_t Col = 0;
    int32_t Row = 0;
};

// What every template filler answers; the workbook filler is TFXlsJxMacro.
class TFXlsJxMacro_ {
public:
    virtual ~TFXlsJxMacro_() = default;

    virtual void AddStr(std::string_view ID, std::string_view Cast, const std::string& TX) = 0;
    virtual void AddStringList(std::string_view ID, std::string_view Cast, const std::vector<std::string>& ss) = 0;

    bool LoadedData() const { return FLoadedData; }
    // The row, from 1 at the sheet's first used row, where the sheet's table begins (0 when it has no
    // table macro); -1 for a sheet it does not have.
    int32_t GetFirstMacroRow(int32_t Index) const;
    void SetFirstMacroRow(int32_t Index, int32_t Value);

    // Sheet rows per table record, by sheet number (element 0 unused).
    std::vector<int32_t> FLinesInRow;

protected:
    // The per-sheet hints sized to the sheets; existing values stay.
    void SizeHints(int32_t sheets);
    // The hints of sheet Index updated for the table macro of the key in row i of its used range.
    void TableHint(int32_t Index, const std::string& key, int32_t i);

    bool FLoadedData = false;
    std::vector<int32_t> FFirstMacroRows;
};

} // namespace tarvo
