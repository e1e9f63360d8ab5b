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

// Number formats from this number on are the workbook's own; those below are built in.
constexpr int32_t XlsxFirstOwnNumFmt = 164;

// A cell's format as one value: its number format, font, fill, borders and alignment. Workbooks keep
// equal formats as one style.
struct TXlsxFormat {
    int32_t NumFmtId = 0;                      // a built-in number format (below 164)
    std::string NumFmtCode;                    // the code of one of the workbook's own (164 and up)
    std::string Font, Fill, Border, Alignment; // their elements as the workbook writes them; empty: default
    bool operator==(const TXlsxFormat&) const = default;
};

// A sheet's page setup; margins in inches as the workbook keeps them.
struct TXlsxPageSetup {
    int32_t PaperSize = 9; // the paper-size code: 9 A4
    bool Landscape = false;
    bool Gridlines = false;
    double Top = 0.75, Header = 0.3, Left = 0.7, Bottom = 0.75, Footer = 0.3, Right = 0.7;
    std::string LeftHeader, CenterHeader, RightHeader, LeftFooter, CenterFooter, RightFooter;
    int32_t Zoom = 100; // 0: fitted to FitTall pages tall and FitWide wide (0 there: any number)
    int32_t FitTall = 1, FitWide = 1;
    bool operator==(const TXlsxPageSetup&) const = default;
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
    // The cells the sheet stores, with a value or a format only: a template's page as the spreadsheet
    // program counts its used range.
    TXlsxRange StoredRange(int32_t sheet) const;
    // Whether the sheet stores the cell (with a value or a format only).
    bool CellExists(int32_t sheet, int32_t row, int32_t col) const;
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
    // Every merged area of the sheet, in the sheet's order.
    std::vector<TXlsxRange> MergedAreas(int32_t sheet) const;
    void Merge(int32_t sheet, const TXlsxRange& area);
    void Unmerge(int32_t sheet, int32_t row, int32_t col);
    // Every row from row down deleted: its cells, heights and the merged areas that start there.
    void DeleteRowsFrom(int32_t sheet, int32_t row);

    // Column widths in characters and row heights in points; the sheet's standard ones where none is set.
    double StandardWidth(int32_t sheet) const;
    double StandardHeight(int32_t sheet) const;
    double ColumnWidth(int32_t sheet, int32_t col) const;
    void SetColumnWidth(int32_t sheet, int32_t col, double width);
    double RowHeight(int32_t sheet, int32_t row) const;
    void SetRowHeight(int32_t sheet, int32_t row, double height);

    TXlsxFormat CellFormat(int32_t sheet, int32_t row, int32_t col) const;
    void SetCellFormat(int32_t sheet, int32_t row, int32_t col, const TXlsxFormat& format);
    // The value of a cell of the workbook from (this one or another) into a cell: a number stays a
    // number, anything else becomes its text; an empty value writes nothing.
    void CopyValue(const TXlsxBook& from, int32_t fromSheet, int32_t fromRow, int32_t fromCol,
                   int32_t toSheet, int32_t toRow, int32_t toCol);
    TXlsxPageSetup PageSetup(int32_t sheet) const;
    void SetPageSetup(int32_t sheet, const TXlsxPageSetup& setup);
    // The page setup of another sheet: paper, orientation, gridlines, margins, header and footer texts,
    // zoom or fit to pages.
    void CopyPageSetup(const TXlsxBook& from, int32_t fromSheet, int32_t toSheet);

    // The workbook's palette: the RGB 0xRRGGBB of a colour index (1 to 56), its own colours where it has
    // them, else the standard ones (-1 outside); and the index of the colour nearest an RGB value.
    int32_t PaletteRgb(int32_t index) const;
    int32_t PaletteIndex(int32_t rgb) const;

    // The sheet's print area; false (and no area) when it has none. An area of no rows removes it.
    bool PrintArea(int32_t sheet, TXlsxRange& area) const;
    void SetPrintArea(int32_t sheet, const TXlsxRange& area);
    // Horizontal page breaks: the rows that begin a new page, in order.
    std::vector<int32_t> RowBreaks(int32_t sheet) const;
    void AddRowBreak(int32_t sheet, int32_t row);

    // A PNG or JPEG picture (its bytes) with its top-left corner at the cell's and a size in points;
    // other bytes raise EXlsxError.
    void AddPicture(int32_t sheet, int32_t row, int32_t col, const std::string& bytes, double widthPt,
                    double heightPt);

private:
    // The cells stored, those with a value only when values is set.
    TXlsxRange CellRange(int32_t sheet, bool values) const;
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

} // namespace tarvo::platform
