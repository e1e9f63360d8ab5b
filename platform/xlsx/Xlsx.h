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

    // Reads the workbook file; raises EXlsxError for a file that cannot be read as one, and the workbook
    // is then empty of sheets.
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

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

} // namespace tarvo::platform
