// Exports of a table shown in a grid: CSV (with or without a header line, the separator and the text
// quote given) or SYLK, an XLSX workbook, an HTML table and a dBASE table, of the fields the grids
// show, in record order. Files are written whole or not at all; texts go into CSV in the program's ANSI
// code page, into HTML in UTF-8 and into dBASE in code page 852.
#pragma once

#include "foundation/DSysUtil_Types.h" // TGetVarArray

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace tarvo {

namespace platform {
class TDataSet;
}
class TMemRec;

class TDataSetManager {
public:
    // The window that asked for the print (callers set it before PrintCurrentTable); it is hidden while
    // the preview of a print without summary is open.
    QWidget* Form = nullptr;
    // The print of the shown fields' texts, one row per record, headed by the fields' captions and by the
    // heading when it is not empty, in the print preview (printing_qt holds the print and its preview).
    // Without a summary the dataset's controls are disabled and Form hidden meanwhile, and both are back
    // afterwards, also on failure; with one, the summary is kept and Form stays visible.
    void PrintCurrentTable(platform::TDataSet& data, const std::string& heading);
    void PrintCurrentTable(platform::TDataSet& data, const std::string& summary, const std::string& heading);
    // The summary of the last print with one (cleared by a print without).
    const std::string& Sumary() const { return FSumary; }

    // Texts are always quoted (inner quotes doubled); numbers, dates and logical values are not. A name
    // ending in ".XLS" (any case) gives a SYLK spreadsheet instead: a header row of the field names, one
    // row per record, each shown field in its column (the field's index + 1) as a text, number or date
    // cell in Courier New CE 10 pt.
    void ExportCSV(const platform::TDataSet& data, const std::string& file, bool header, char quote,
                   char separator);
    // The save dialog (title, filter "name|pattern|…") giving the chosen path, empty when cancelled.
    using TSaveDialog = std::function<std::string(const std::string& title, const std::string& filter)>;
    // Asks for the file ("Export ", CSV or XLS; ".CSV" added to a name without an extension) and exports
    // to it with the user's list separator and the double quote.
    void ExportCSV_D(const platform::TDataSet& data, bool header, const TSaveDialog& ask);
    // A workbook (".xlsx" in place of the name's extension) of the shown fields: sheet "List1" with a
    // header row of the fields' captions in Arial 10 pt bold when asked, the records in Arial 10 pt, numbers
    // and dates as such; 65,535 rows a sheet, further rows on "List2", ... under the header again. A sheet
    // name given names the first sheet, the further ones with their number after it ("KN", "KN2", ...).
    void ExportXLS(const platform::TDataSet& data, const std::string& file, bool header,
                   const std::string& sheet = {});
    // The columns a grid shows: the dataset's fields in the grid's order and their widths in characters.
    struct TGridColumns {
        std::vector<int32_t> Fields;
        std::vector<double> Widths;
    };
    // The workbook of a grid: its columns in its order and widths (4 to 60 characters), written as the
    // dataset's workbook is; rows go out one by one, so memory stays flat whatever the table's length.
    void ExportXLS(const TGridColumns& grid, const platform::TDataSet& data, const std::string& file,
                   bool header, const std::string& sheet = {});
    // Every field read-only unless its name begins with "SELECT"; reals keep 5 decimals when the name
    // holds "STAN", else 2, shown with as many ("0.00000", "0.00").
    void ReviseFields(platform::TDataSet& data);
    // An HTML page under the name with its extension replaced by ".HTML"; a name already ending in ".html"
    // in any case is kept as given.
    void ExportHTML(const platform::TDataSet& data, const std::string& file, bool header);
    // A dBase table in code page 852 (language byte 31): names cut to 10 characters (repeats as KU_0,
    // KU_0_1), every column as wide as its longest value (numbers of KATUZE* at least 6, PARCIS* and
    // KMENOVE_CI* 5 wide; reals with their most decimals), memos of 32 characters and more, and texts
    // longer than 254, as memo fields; null numbers as 0.
    void ExportDBF(const platform::TDataSet& data, const std::string& file);

    // A table held only in memory, exported through the caller's providers: GetHdr gives the column captions
    // (unset: no header), GetLine the values of the table's current record as lines of texts (one record may
    // give several lines). A value enclosed in double quotes is a text, others are numbers. A missing or
    // empty table creates no file; the table stands at its end afterwards.
    // Delimited text in the ANSI code page, each line of the values joined by the separator; a name ending
    // in ".XLS" (any case) gives a SYLK spreadsheet of the same lines, each value its own trimmed text cell.
    void ExportMemRecCSV(TMemRec* Q, const std::string& Fn, char WSep, const TGetVarArray& GetHdr,
                         const TGetVarArray& GetLine, bool IsHeader);
    // A workbook of one sheet "List1" saved under the name as given: the header row centred, a column whose
    // first value is quoted a text column (unquoted, left), the others right-aligned with the format "0".
    void ExportMemRecXLS(TMemRec* Q, const std::string& Fn, const TGetVarArray& GetHdr,
                         const TGetVarArray& GetLine, bool IsHeader);

private:
    std::string FSumary;
};

// One line of delimited text ended by CR LF: the cells trimmed of blanks (the marked ones only with
// trimQuoted) and joined by the separator; a cell in the quote (inner quotes doubled) when it is marked quoted
// or holds the separator, the quote or a line break, so that it reads back as one field.
std::string CsvLine(const std::vector<std::string>& cells, const std::vector<bool>& quoted, char separator,
                    char quote, bool trimQuoted = true);

// A provider's line of values as one text: each value as text (texts as they are, numbers in their shortest
// form, nothing as empty), joined by the separator.
std::string VarLineText(const std::vector<TVariant>& line, char separator);

// The program's one dataset manager.
TDataSetManager& DataSetManager();

// What a query window's result needs beyond the exports: the table printer (of the calling window, with a
// summary such as "F:Label=CELKEM;G:Expr=SUM(G)", empty for none), the result's look and the workbook export.
// Bound at the program's start-up; unbound, the windows disable "Tisk výsledku", "Vzhled výsledku" and
// "Excel".
struct TResultOutputPort {
    std::function<void(QWidget* form, platform::TDataSet& data, const std::string& footer)> Print;
    std::function<void(platform::TDataSet& data)> Look;
    std::function<void(platform::TDataSet& data, const std::string& file)> Excel;
};
TResultOutputPort& ResultOutputPort();

// The port's operations on a shown result: nothing when the member is unbound or the result is not open;
// the workbook's file is asked for (empty: cancelled) only then.
void PrintResult(QWidget* form, platform::TDataSet& data, const std::string& footer);
void ShowResultLook(platform::TDataSet& data);
void ExcelResult(platform::TDataSet& data, const std::function<std::string()>& askFile);

// The workbook of a query window's result, with its header row (the port's Excel).
void ExportResultXLS(platform::TDataSet& data, const std::string& file);

} // namespace tarvo
