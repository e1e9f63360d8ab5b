// Excel workbooks (XLSX): a workbook file read into memory, its sheets' cells read and written, and the
// whole workbook saved under a name. Every part of the package that is not a sheet is kept as it was, so
// a filled template keeps its styles, merges, page setup and pictures. Cells written here get inline
// texts or numbers and keep their style.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::platform {

// A file that is not a workbook, or a damaged one.
class EXlsxError : public Exception {
public:
    using Exception::Exception;
};

// The cells that hold anything: the first row and column (from 1) and their numbers; 0 rows when empty.
struct TXlsxRange {
    int32_t Row = 1, Col = 1;
    int32_t Rows = 0, Cols = 0;
};

class TXlsxBook {
public:
    // A workbook of one empty sheet "List1".
    TXlsxBook();
    ~TXlsxBook();
    TXlsxBook(const TXlsxBook&) = delete;
    TXlsxBook& operator=(const TXlsxBook&) = delete;

    // Reads the workbook file; raises EXlsxError for a file that cannot be read as one (an old binary
    // workbook is named as such), and the workbook is then empty of sheets.
    void Open(const std::string& fileName);
    // Writes the whole workbook atomically; raises what the writer raises.
    void Save(const std::string& fileName) const;

    // Sheets are numbered from 1 in the workbook's order.
    int32_t SheetCount() const;
    std::string SheetName(int32_t sheet) const;
    // The number of the sheet of that name (compared without regard to case); -1 when none.
    int32_t FindSheet(const std::string& name) const;

    TXlsxRange UsedRange(int32_t sheet) const;
    // Whether the cell exists with a value, and its value as text (numbers as stored).
    bool HasValue(int32_t sheet, int32_t row, int32_t col) const;
    std::string CellText(int32_t sheet, int32_t row, int32_t col) const;
    void SetText(int32_t sheet, int32_t row, int32_t col, const std::string& text);
    void SetNumber(int32_t sheet, int32_t row, int32_t col, double value);

    // The cell reference "B3" of row 3, column 2.
    static std::string CellRef(int32_t row, int32_t col);

    // Sheets. A name is cut to 31 characters with []:*?/\ replaced by "_".
    static std::string SafeSheetName(const std::string& name);
    // A new empty sheet at the end; its number. A name taken already raises EXlsxError.
    int32_t AddSheet(const std::string& name);
    void RenameSheet(int32_t sheet, const std::string& name);
    // The last sheet cannot go (a workbook holds at least one): raises EXlsxError.
    void DeleteSheet(int32_t sheet);

    // Merged areas: the area of the cell (the cell alone and false when it lies in none); merging first
    // unmerges the areas the new one overlaps.
    bool MergedArea(int32_t sheet, int32_t row, int32_t col, TXlsxRange& area) const;
    void Merge(int32_t sheet, const TXlsxRange& area);
    void Unmerge(int32_t sheet, int32_t row, int32_t col);

    // Column widths in characters and row heights in points; the sheet's standard ones where none is set.
    double StandardWidth(int32_t sheet) const;
    double StandardHeight(int32_t sheet) const;
    double ColumnWidth(int32_t sheet, int32_t col) const;
    void SetColumnWidth(int32_t sheet, int32_t col, double width);
    double RowHeight(int32_t sheet, int32_t row) const;
    void SetRowHeight(int32_t sheet, int32_t row, double height);

    // A PNG or JPEG picture (its bytes) with its top-left corner at the cell's and a size in points;
    // other bytes raise EXlsxError.
    void AddPicture(int32_t sheet, int32_t row, int32_t col, const std::string& bytes, double widthPt,
                    double heightPt);

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

} // namespace tarvo::platform
