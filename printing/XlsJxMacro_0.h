// The template filler: a template marks every place that receives a value with a macro cell (a cell
// whose text begins with "!$"). Loading a template clears those cells and keeps a table of them by key;
// callers fill them by macro name and part, and lay their tables out below the rows of table macros.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

namespace platform {
class TPictureDevice;
}

constexpr size_t MacroKeyLen = 23;

// The key of a macro cell's text ("!$Pro1" gives "$PRO1_H"): upper case, the name before the first "_"
// and the part after it ("H" when empty), each cut to 23 characters.
std::string MacroKey(std::string_view cellText);
// The key of a fill call: the name with its "$" joined to the part with its "_", upper case, 23
// characters.
std::string MacroCallKey(std::string_view id, std::string_view cast);
// The lines of a string list joined with LF, the value AddStringList writes.
std::string JoinedLines(const std::vector<std::string>& ss);
// Whether the cell text is a macro cell's.
inline bool IsMacroText(std::string_view text) {
    return text.starts_with("!$");
}

// The largest picture file, and picture, a filler puts into a cell.
constexpr int64_t MaxFillPictureBytes = int64_t(64) << 20;
constexpr int64_t MaxFillPicturePixels = int64_t(64) << 20;

// The case-insensitive order of macro records by key: keys are upper case already.
template <class TRec> bool MacroKeyLess(const TRec& a, const TRec& b) {
    return a.TxID < b.TxID;
}

// A macro cell of a workbook: its key, sheet, column and row, each from 1.
struct TJxXlsMacroRec {
    std::string TxID;
    int32_t List = 0;
    int32_t Col = 0;
    int32_t Row = 0;
};

// A macro cell of a grid: its key, column and row as the grid counts them (from 0).
struct TGridMacroRec {
    std::string TxID;
    int32_t Col = 0;
    int32_t Row = 0;
};

// What every template filler answers; the workbook filler is TFXlsJxMacro. Calling an operation the
// concrete filler does not have raises the abstract-call error. Fill calls join ID ("$Pro1") and Cast
// ("_H") into the key; an unknown key, or a call during a load, does nothing.
class TFXlsJxMacro_ {
public:
    virtual ~TFXlsJxMacro_() = default;

    // The workbook form: the record's index in the sorted table, -1 when not found.
    virtual int32_t FindMacro(const std::string& TxId, TJxXlsMacroRec& xx) const;
    // The grid form.
    virtual bool FindMacro(const std::string& TxId, int32_t& ACol, int32_t& ARow) const;
    // The workbook form in points, of the cell or its merged area.
    virtual void GetPrintCellSize(int32_t List, int32_t ACol, int32_t ARow, float& AWidth,
                                  float& AHeight) const;
    // The grid form in printer pixels.
    virtual void GetPrintCellSize(int32_t ACol, int32_t ARow, int32_t& AWidth, int32_t& AHeight) const;
    virtual void AddStr(std::string_view ID, std::string_view Cast, const std::string& TX);
    virtual void AddStringList(std::string_view ID, std::string_view Cast,
                               const std::vector<std::string>& ss);
    // Rich text (none: nothing happens).
    virtual void AddRtf(std::string_view ID, std::string_view Cast, const std::string* ss);
    // The picture file TX.
    virtual void AddGra(std::string_view ID, std::string_view Cast, const std::string& TX);
    // A picture; with uvolni the filler frees it (MF empty afterwards) whether the key was found or not.
    virtual void AddGra1(std::string_view ID, std::string_view Cast,
                         std::unique_ptr<platform::TPictureDevice>& MF, bool uvolni);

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
