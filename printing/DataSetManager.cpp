/*
 * Writes the visible fields of a data set, or the lines that callbacks give for a record table, to
 * CSV, SYLK, XLSX, HTML and dBase files. The data set exports pick their columns through
 * ShownFields and walk the records by index; the record table exports walk through ProRadky, which
 * moves the table's own position. The CSV exports switch to the SYLK writer when the file name
 * ends in .XLS. The result functions near the end pass a data set on to handlers held in one
 * shared port and do nothing while a handler is unset or the data set is closed.
 */
#include "printing/DataSetManager.h"

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Records.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/AnsiCodec.h"
#include "platform/DataSet.h"
#include "platform/DataSetText.h"
#include "platform/Dbf.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "platform/xlsx/XlsxStream.h"
#include "printing/xlsSylk.h"

#include <algorithm>
#include <vector>

namespace tarvo {

using platform::TDataSet;
using platform::TFieldType;
using platform::TFieldValue;

namespace {

// Gives field indexes and not positions among the visible fields: with field 1 hidden the result
// is 0, 2. Use the values to read the data set and the positions to number output columns.
std::vector<int32_t> ShownFields(const TDataSet& d) {
    std::vector<int32_t> out;
    for (int32_t f = 0; f < d.FieldCount(); ++f)
        if (d.FieldVisible(f))
            out.push_back(f);
    return out;
}

// A field of unknown type counts as text, so it is quoted in CSV and aligned left in HTML.
bool IsText(TFieldType t) {
    return t == TFieldType::ftString || t == TFieldType::ftMemo || t == TFieldType::ftUnknown;
}

std::string Html(const std::string& s) {
    std::string out;
    platform::AppendXmlText(out, s);
    return out;
}

// Days since 30 December 1899 of a calendar date (the spreadsheet's day numbers).
double DayNumber(const platform::TDate& t) {
    // The year is counted from March, which puts the leap day at its end, and years are grouped in
    // eras of 400 years with 146097 days each. For 1 January 1970 this gives year 1969, era 4, day
    // of year 306 and day of era 135080; 4 * 146097 + 135080 - 719468 is 0, and adding 25569 gives
    // the day number 25569.
    const int64_t y = t.Month <= 2 ? t.Year - 1 : t.Year;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (t.Month + (t.Month > 2 ? -3 : 9)) + 2) / 5 + t.Day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return double(era * 146097 + doe - 719468 + 25569); // days since 1970, then since 1899-12-30
}

// The record's cell of a field by the kind of the field; a null number is 0.
void SylkCell(TFreeExcelS& w, int32_t row, int32_t col, TFieldType type, const TFieldValue& v) {
    const auto number = [&]() -> double {
        if (const auto* i = std::get_if<int32_t>(&v))
            return *i;
        if (const auto* l = std::get_if<int64_t>(&v))
            return double(*l);
        if (const auto* b = std::get_if<bool>(&v))
            return *b ? 1 : 0;
        if (const auto* f = std::get_if<double>(&v))
            return *f;
        return 0;
    };
    switch (type) {
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftBoolean:
        w.NumericType(row, col, number(), 1);
        break;
    case TFieldType::ftFloat:
        w.Float(row, col, number());
        break;
    case TFieldType::ftDate:
        // A null or invalid date has no day number and becomes an empty text cell, unlike a null
        // number, which is written as 0.
        if (const auto* t = std::get_if<platform::TDate>(&v); t && t->Valid())
            w.Date(row, col, DayNumber(*t));
        else
            w.Retezec(row, col, {});
        break;
    default:
        w.Retezec(row, col, TrimBlanks(platform::FieldText(v)));
    }
}

void ExportSylk(const TDataSet& d, const std::string& file, bool header) {
    TFreeExcelS w(file);
    w.SetFont(TFonts::CourierNewCE, 10, {});
    // A failure midway still assembles the cells written so far.
    try {
        int32_t row = 1;
        if (header) {
            for (int32_t f : ShownFields(d))
                w.Retezec(row, f + 1, TrimBlanks(d.Field(f).Name));
            ++row;
        }
        for (int32_t r = 0; r < d.RecordCount(); ++r, ++row)
            for (int32_t f : ShownFields(d))
                SylkCell(w, row, f + 1, d.Field(f).DataType, d.Value(r, f));
    } catch (const platform::Exception&) {
        // Close may fail as well. That second error is swallowed so that the throw below passes on
        // the first one, which tells what went wrong.
        try {
            w.Close();
        } catch (const platform::Exception&) {
        }
        throw;
    }
    w.Close();
}

// A provider's value as text: texts as they are, numbers in their shortest form, nothing as empty.
std::string VarText(const TVariant& v) {
    if (const auto* t = std::get_if<std::string>(&v))
        return *t;
    if (const auto* i = std::get_if<int64_t>(&v))
        return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v))
        return platform::Format("%g", {*d});
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? "1" : "0";
    return {};
}

std::vector<std::string> VarLine(const std::vector<TVariant>& line) {
    std::vector<std::string> out;
    out.reserve(line.size());
    for (const TVariant& v : line)
        out.push_back(VarText(v));
    return out;
}

std::string Joined(const std::vector<std::string>& cells, char sep) {
    std::string out;
    // The separator goes before every cell but the first, so empty cells keep their place: a,
    // nothing and b with a semicolon give a;;b. Nothing is quoted here, so a value that holds the
    // separator reads as two columns.
    for (size_t i = 0; i < cells.size(); ++i)
        out += (i ? std::string(1, sep) : std::string()) + cells[i];
    return out;
}

// Every record of the table in order, the table positioned on it, with the lines its provider gives.
void ProRadky(TMemRec& q, const TGetVarArray& line, const std::function<void(const std::vector<std::string>&)>& row) {
    // Leaves the table at its end and does not restore the position. A record may give several
    // lines or none, since the provider returns a list of lines for each.
    q.First();
    while (!q.Eof()) {
        for (const std::vector<TVariant>& l : line(&q))
            row(VarLine(l));
        q.Next();
    }
}

// A plain integer (an optional minus, digits, no leading zero) within the range a workbook keeps exactly:
// the only value stored as a number; any other stays the text it is.
bool Cislo(const std::string& t, double& n) {
    const size_t b = !t.empty() && t[0] == '-' ? 1 : 0;
    // Refuses an empty text, a lone minus, more than 15 digits and a leading zero: 0 passes, 007
    // does not and so keeps its zeros as text. Fifteen digits also fit a 64-bit integer, so the
    // conversion below cannot overflow, and n is set only on success.
    if (t.size() == b || t.size() - b > 15 || (t[b] == '0' && t.size() - b > 1))
        return false;
    for (size_t i = b; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9')
            return false;
    n = double(std::stoll(t));
    return true;
}

bool Quoted(const std::string& s) {
    return s.find('"') != std::string::npos;
}

// Trims the text and, if quotes enclose it, removes them and halves doubled quotes inside. A text
// without both outer quotes is returned trimmed but otherwise as it is.
std::string Unquoted(const std::string& s) {
    const std::string t = TrimBlanks(s);
    if (t.size() < 2 || t.front() != '"' || t.back() != '"')
        return t;
    std::string out;
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        out += t[i];
        // A doubled quote is written once and its second half skipped. The bound i + 2 keeps the
        // closing quote from being taken for that second half.
        if (t[i] == '"' && i + 2 < t.size() && t[i + 1] == '"')
            ++i;
    }
    return out;
}

} // namespace

std::string VarLineText(const std::vector<TVariant>& line, char separator) {
    return Joined(VarLine(line), separator);
}

std::string CsvLine(const std::vector<std::string>& cells, const std::vector<bool>& quoted, char separator,
                    char quote, bool trimQuoted) {
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i)
            out += separator;
        // The quoted list may be shorter than the cells; a cell beyond its end counts as unmarked.
        const bool marked = i < quoted.size() && quoted[i];
        // A marked cell keeps its outer blanks unless trimQuoted is set; other cells are trimmed
        // before the check for special characters.
        const std::string cell = marked && !trimQuoted ? cells[i] : TrimBlanks(cells[i]);
        // A cell holding the separator, the quote or a line break is quoted even when unmarked,
        // otherwise it would split the row: with a comma as separator, 1,5 is written in quotes.
        const bool special =
            cell.find_first_of(std::string{separator, quote, '\r', '\n'}) != std::string::npos;
        out += marked || special ? AnsiQuotedStr(cell, quote) : cell;
    }
    return out + "\r\n";
}

void TDataSetManager::ExportCSV(const TDataSet& d, const std::string& file, bool header, char quote,
                                char separator) {
    // The extension decides the format, without regard to case; quote and separator have no part
    // in a SYLK file.
    if (platform::SameTextUtf8(platform::ExtractFileExt(file), ".XLS")) {
        ExportSylk(d, file, header);
        return;
    }
    const std::vector<int32_t> fields = ShownFields(d);
    std::string out;
    const auto line = [&](const std::vector<std::string>& cells, const std::vector<bool>& quoted) {
        out += CsvLine(cells, quoted, separator, quote);
    };
    if (header) {
        std::vector<std::string> names;
        for (int32_t f : fields)
            names.push_back(d.Field(f).Name);
        // Names are passed as unmarked, so they are trimmed and quoted only when they contain a
        // special character.
        line(names, std::vector<bool>(names.size(), false));
    }
    std::vector<bool> quoted;
    for (int32_t f : fields)
        quoted.push_back(IsText(d.Field(f).DataType));
    for (int32_t r = 0; r < d.RecordCount(); ++r) {
        std::vector<std::string> cells;
        for (int32_t f : fields)
            cells.push_back(platform::FieldText(d.Value(r, f)));
        line(cells, quoted);
    }
    // Rows are gathered as UTF-8 and converted to the ANSI code page once, here, so nothing is
    // written until every record has been read.
    platform::WriteFileAtomic(file, platform::AnsiCodec().FromUtf8(out));
}

void TDataSetManager::ExportCSV_D(const TDataSet& d, bool header, const TSaveDialog& ask) {
    std::string file = ask("Export ", "CSV|*.CSV|XLS|*.XLS|*.*|*.*");
    // An empty answer means that no file was chosen. A name without an extension gets .CSV, and a
    // name ending in .XLS leads ExportCSV to the SYLK writer.
    if (file.empty())
        return;
    if (platform::ExtractFileExt(file).empty())
        file += ".CSV";
    ExportCSV(d, file, header, '"', ListSeparatorA());
}

void TDataSetManager::ExportXLS(const TDataSet& d, const std::string& file, bool header,
                                const std::string& sheet) {
    TGridColumns grid;
    for (int32_t f : ShownFields(d)) {
        grid.Fields.push_back(f);
        // Columns are as wide as their label but at least 10 characters; the overload called below
        // limits the width further, to 60.
        grid.Widths.push_back(double(std::max<size_t>(platform::Utf8Length(d.Field(f).Label()), 10)));
    }
    ExportXLS(grid, d, file, header, sheet);
}

void TDataSetManager::ExportXLS(const TGridColumns& grid, const TDataSet& d, const std::string& file,
                                bool header, const std::string& sheet) {
    using platform::TXlsxCell;
    constexpr int32_t RowsPerSheet = 65535;
    // The extension is always replaced, so a name ending in .xls produces an .xlsx file beside it.
    platform::TXlsxSheetWriter w(platform::ChangeFileExt(file, ".xlsx"));
    platform::TXlsxFormat headFormat, detailFormat;
    headFormat.Font = R"(<font><b/><sz val="10"/><name val="Arial"/></font>)";
    detailFormat.Font = R"(<font><sz val="10"/><name val="Arial"/></font>)";
    platform::TXlsxFormat dateFormat = detailFormat;
    dateFormat.NumFmtId = 14; // the built-in short date
    const int32_t head = w.AddFormat(headFormat), detail = w.AddFormat(detailFormat),
                  date = w.AddFormat(dateFormat);
    std::vector<double> widths;
    for (double width : grid.Widths)
        widths.push_back(std::clamp(width, 4.0, 60.0));
    // Text cells only view their strings, so texts is sized once and must not be resized while
    // cells refer to it.
    std::vector<TXlsxCell> cells(grid.Fields.size());
    std::vector<std::string> texts(grid.Fields.size());
    int32_t sheets = 0;
    const auto startSheet = [&] {
        ++sheets;
        // Without a given name the sheets are List1, List2 and so on; with the name Body they are
        // Body, Body2, Body3.
        w.AddSheet(sheet.empty() ? platform::Format("List%d", {sheets})
                   : sheets == 1 ? sheet
                                 : sheet + std::to_string(sheets),
                   widths);
        if (!header)
            return;
        for (size_t c = 0; c < grid.Fields.size(); ++c) {
            texts[c] = d.Field(grid.Fields[c]).Label();
            cells[c] = {TXlsxCell::TKind::Text, texts[c], 0, head};
        }
        w.AddRow(cells);
    };
    startSheet();
    for (int32_t r = 0; r < d.RecordCount(); ++r) {
        // Checked before a record is added and not after, so records that exactly fill a sheet do
        // not leave an empty one behind. Each new sheet repeats the header.
        if (w.Rows() == RowsPerSheet)
            startSheet();
        for (size_t c = 0; c < grid.Fields.size(); ++c) {
            const TFieldValue& v = d.Value(r, grid.Fields[c]);
            TXlsxCell& cell = cells[c];
            // The cells are reused for every record, so each is reset in full first; otherwise a
            // text or date format from the previous row would remain.
            cell = {TXlsxCell::TKind::Number, {}, 0, detail};
            // An invalid date matches none of the number types and is not null, so it ends in the
            // text branch, as a boolean does.
            if (const auto* t = std::get_if<platform::TDate>(&v); t && t->Valid())
                cell.Number = DayNumber(*t), cell.Format = date;
            else if (const auto* i = std::get_if<int32_t>(&v))
                cell.Number = *i;
            else if (const auto* l = std::get_if<int64_t>(&v))
                cell.Number = double(*l);
            else if (const auto* f = std::get_if<double>(&v))
                cell.Number = *f;
            else if (std::holds_alternative<std::monostate>(v))
                cell.Kind = TXlsxCell::TKind::Empty, cell.Format = 0;
            else { // the cell views its text until the row is written; the value read is a copy
                texts[c] = platform::FieldText(v);
                cell.Kind = TXlsxCell::TKind::Text, cell.Text = texts[c];
            }
        }
        w.AddRow(cells);
    }
    w.Close();
}

void TDataSetManager::ReviseFields(TDataSet& d) {
    for (int32_t f = 0; f < d.FieldCount(); ++f) {
        platform::TFieldDef& def = d.FieldLook(f);
        const std::string name = platform::UpperCaseUtf8(def.Name);
        // Only fields whose name begins with SELECT, in either case, stay editable.
        def.ReadOnly = !name.starts_with("SELECT");
        if (def.DataType == TFieldType::ftFloat) {
            // STAN may stand anywhere in the name; such a field shows five decimals through the
            // format 0.00000, other real fields two through 0.00.
            def.Precision = name.find("STAN") != std::string::npos ? 5 : 2;
            def.DisplayFormat = "0." + std::string(size_t(def.Precision), '0');
        }
    }
}

void TDataSetManager::ExportHTML(const TDataSet& d, const std::string& file, bool header) {
    const std::vector<int32_t> fields = ShownFields(d);
    std::string out =
        "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"></head><body>\r\n<table border=\"1\">\r\n";
    if (header) {
        out += "<tr>";
        for (int32_t f : fields)
            out += "<th>" + Html(d.Field(f).Name) + "</th>";
        out += "</tr>\r\n";
    }
    for (int32_t r = 0; r < d.RecordCount(); ++r) {
        out += "<tr>";
        for (int32_t f : fields) {
            // Everything that is not text is aligned right, dates and booleans included.
            const bool number = !IsText(d.Field(f).DataType);
            out += std::string(number ? "<td align=\"right\">" : "<td>") +
                   Html(platform::FieldText(d.Value(r, f))) + "</td>";
        }
        out += "</tr>\r\n";
    }
    out += "</table>\r\n</body></html>\r\n";
    // Any other extension is replaced by .HTML. The text stays in UTF-8, as the meta tag declares,
    // while the CSV exports convert theirs.
    const bool html = platform::SameTextUtf8(platform::ExtractFileExt(file), ".HTML");
    platform::WriteFileAtomic(html ? file : platform::ChangeFileExt(file, ".HTML"), out);
}

namespace {

// How a field goes into the dBase table.
enum class TDbfKind : uint8_t { Text, Memo, Integer, Real, Boolean, Date };

TDbfKind DbfKind(TFieldType t) {
    switch (t) {
    case TFieldType::ftMemo:
        return TDbfKind::Memo;
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        return TDbfKind::Integer;
    case TFieldType::ftFloat:
        return TDbfKind::Real;
    case TFieldType::ftBoolean:
        return TDbfKind::Boolean;
    case TFieldType::ftDate:
        return TDbfKind::Date;
    default:
        return TDbfKind::Text; // a column without a declared type counts as text
    }
}

struct TDbfColumn {
    int32_t Field = 0;
    TDbfKind Kind = TDbfKind::Text;
    // For a real column Width first holds only the longest part before the point; ExportDBF adds
    // the point and the decimals once all records are measured.
    size_t Width = 0, Decimals = 0;
};

constexpr size_t DbfTextMax = 254, DbfNumberMax = 20, DbfMemoFrom = 32;
constexpr uint8_t DbfCzechDos = 31; // the language driver of code page 852

// The least width a numeric column of that name takes (codes of cadastral areas and parcels).
size_t LeastWidth(const std::string& name) {
    const std::string n = platform::UpperCaseUtf8(name);
    if (n.starts_with("KATUZE"))
        return 6;
    if (n.starts_with("PARCIS") || n.starts_with("KMENOVE_CI"))
        return 5;
    return 0;
}

// The field name, cut to 10 characters, made unique: "_" and a counter appended to the name cut to 8
// (7 from the counter 10, 6 from 100) until no field has it.
std::string UniqueDbfName(const std::string& name, const std::vector<platform::TDbfField>& defs) {
    std::string candidate = platform::Utf8Left(name, 10);
    const auto taken = [&](const std::string& n) {
        return std::any_of(defs.begin(), defs.end(),
                           [&](const auto& f) { return platform::SameTextUtf8(f.Name, n); });
    };
    for (int32_t counter = 0; taken(candidate); ++counter) {
        const size_t keep = counter < 10 ? 8 : counter < 100 ? 7 : 6;
        // PARCELA_CISLO is cut to PARCELA_CI and, if that is taken, becomes PARCELA__0, then
        // PARCELA__1. The cut applies to the last candidate, so a short name grows instead: AB,
        // AB_0, AB_0_1. Shortening the kept part as the counter gains digits holds the name within
        // 10 characters up to 999.
        candidate = platform::Format("%s%s%d", {platform::Utf8Left(candidate, keep), "_", counter});
    }
    return candidate;
}

} // namespace

void TDataSetManager::ExportDBF(const TDataSet& d, const std::string& file) {
    std::vector<TDbfColumn> cols;
    for (int32_t f : ShownFields(d)) {
        TDbfColumn c{f, DbfKind(d.Field(f).DataType)};
        if (c.Kind == TDbfKind::Integer || c.Kind == TDbfKind::Real)
            c.Width = LeastWidth(d.Field(f).Name);
        cols.push_back(c);
    }
    // The records are read twice: the fields of a dBase table have fixed widths, so all values are
    // measured here before the table can be defined and filled.
    for (int32_t r = 0; r < d.RecordCount(); ++r)
        for (TDbfColumn& c : cols) {
            const std::string text = platform::FieldText(d.Value(r, c.Field));
            if (c.Kind == TDbfKind::Real) {
                const size_t dot = text.find('.');
                // The longest whole part and the most decimals may come from different records:
                // 1234.5 and 1.125 give 4 and 3, so the field needs 4 + 3 + 1 = 8 characters.
                c.Width = std::max({c.Width, size_t(1), dot == std::string::npos ? text.size() : dot});
                if (dot != std::string::npos)
                    c.Decimals = std::max(c.Decimals, text.size() - dot - 1);
            } else if (c.Kind == TDbfKind::Text || c.Kind == TDbfKind::Memo || c.Kind == TDbfKind::Integer) {
                c.Width = std::max({c.Width, size_t(1), platform::Utf8Length(text)});
            }
        }
    std::vector<platform::TDbfField> defs;
    for (TDbfColumn& c : cols) {
        if (c.Decimals > 0)
            c.Width += c.Decimals + 1;
        // The name is checked against the fields already in defs, so each definition has to be
        // added before the next column is named.
        platform::TDbfField df{UniqueDbfName(d.Field(c.Field).Name, defs), 'C', 1, 0, 0};
        // At least 1, because a table without records leaves the measured width at 0, and never
        // more than the limit, which also fits the byte the length is stored in.
        const auto width = [&](size_t most) { return uint8_t(std::clamp<size_t>(c.Width, 1, most)); };
        switch (c.Kind) {
        case TDbfKind::Integer:
            df.Type = 'N', df.Length = width(DbfNumberMax);
            break;
        case TDbfKind::Real:
            df.Type = 'N', df.Length = width(DbfNumberMax);
            // Two characters stay reserved for a digit and the point: a field cut to 20 keeps at
            // most 18 decimals.
            df.Decimals = uint8_t(std::min<size_t>(c.Decimals, df.Length > 2 ? df.Length - 2 : 0));
            break;
        case TDbfKind::Boolean:
            df.Type = 'L', df.Length = 1;
            break;
        case TDbfKind::Date:
            df.Type = 'D', df.Length = 8;
            break;
        default: // texts too long for a character field become memos, as memos of 32 and more
            // A memo field with at most 31 characters is stored as a plain character field, while
            // a text of 255 or more moves to a memo.
            if ((c.Kind == TDbfKind::Memo && c.Width >= DbfMemoFrom) || c.Width > DbfTextMax)
                df.Type = 'M', df.Length = 10;
            else
                df.Length = width(DbfTextMax);
        }
        defs.push_back(df);
    }
    platform::TDbfWriter w(std::move(defs), DbfCzechDos);
    for (int32_t r = 0; r < d.RecordCount(); ++r) {
        w.Append();
        // The writer's field number is the position in cols, as defs was built in the same order;
        // the data set is read by the field index kept in the column.
        for (size_t i = 0; i < cols.size(); ++i) {
            const TFieldValue& v = d.Value(r, cols[i].Field);
            const auto field = static_cast<int32_t>(i);
            switch (cols[i].Kind) {
            case TDbfKind::Integer:
            case TDbfKind::Real:
                if (std::holds_alternative<std::monostate>(v))
                    w.SetString(field, "0"); // nulls as 0
                else
                    w.SetValue(field, v);
                break;
            case TDbfKind::Boolean:
            case TDbfKind::Date:
                w.SetValue(field, v);
                break;
            default:
                w.SetString(field, platform::FieldText(v));
            }
        }
    }
    w.SaveToFile(file);
}

TResultOutputPort& ResultOutputPort() {
    // One instance for the whole program, built on first use. A handler set through the returned
    // reference serves every later call.
    static TResultOutputPort port;
    return port;
}

void PrintResult(QWidget* form, TDataSet& d, const std::string& footer) {
    if (const auto& print = ResultOutputPort().Print; print && d.Active())
        print(form, d, footer);
}

void ShowResultLook(TDataSet& d) {
    if (const auto& look = ResultOutputPort().Look; look && d.Active())
        look(d);
}

void ExcelResult(TDataSet& d, const std::function<std::string()>& askFile) {
    const auto& excel = ResultOutputPort().Excel;
    if (!excel || !d.Active())
        return;
    // The file name is asked for only after the handler and the data set have been checked, so the
    // user is not asked in vain; an empty name cancels the export.
    if (const std::string f = askFile(); !f.empty())
        excel(d, f);
}

void ExportResultXLS(TDataSet& d, const std::string& file) {
    DataSetManager().ExportXLS(d, file, true);
}

TDataSetManager& DataSetManager() {
    static TDataSetManager manager;
    return manager;
}

void TDataSetManager::ExportMemRecCSV(TMemRec* Q, const std::string& Fn, char WSep, const TGetVarArray& GetHdr,
                                      const TGetVarArray& GetLine, bool IsHeader) {
    // An empty table or a missing line provider writes nothing at all, not even a header, and an
    // existing file is left as it is.
    if (!Q || Q->Count() == 0 || !GetLine)
        return;
    const bool hlavicka = IsHeader && GetHdr;
    if (!platform::SameTextUtf8(platform::ExtractFileExt(Fn), ".XLS")) {
        std::string out;
        const auto line = [&](const std::vector<std::string>& cells) { out += Joined(cells, WSep) + "\r\n"; };
        // The header provider runs before the walk, while the table still stands where the caller
        // left it.
        if (hlavicka)
            for (const std::vector<TVariant>& l : GetHdr(Q))
                line(VarLine(l));
        ProRadky(*Q, GetLine, line);
        platform::WriteFileAtomic(Fn, platform::AnsiCodec().FromUtf8(out));
        return;
    }
    TFreeExcelS w(Fn);
    w.SetFont(TFonts::CourierNewCE, 10, {});
    int32_t row = 0;
    // Each value is a cell of its own: a value holding the separator stays in one column.
    const auto line = [&](const std::vector<std::string>& cells) {
        // Raised before the cells are written, so the first line, header or data, lands in row 1.
        ++row;
        for (size_t c = 0; c < cells.size(); ++c)
            w.Retezec(row, int32_t(c) + 1, TrimBlanks(cells[c]));
    };
    try {
        if (hlavicka)
            for (const std::vector<TVariant>& l : GetHdr(Q))
                line(VarLine(l));
        ProRadky(*Q, GetLine, line);
    } catch (const platform::Exception&) {
        // The error that stopped the walk is the one to report, so a failure of this Close is
        // dropped.
        try {
            w.Close(); // the cells written so far
        } catch (const platform::Exception&) {
        }
        throw;
    }
    w.Close();
}

void TDataSetManager::ExportMemRecXLS(TMemRec* Q, const std::string& Fn, const TGetVarArray& GetHdr,
                                      const TGetVarArray& GetLine, bool IsHeader) {
    using platform::TXlsxCell;
    if (!Q || Q->Count() == 0 || !GetLine)
        return;
    Q->First();
    // The first line of the first record settles the kind of every column: a value containing a
    // quote makes it a text column, for the later records too. If that record gives no lines, no
    // column is text.
    const TVarArray first = GetLine(Q);
    const std::vector<std::string> prvni = first.empty() ? std::vector<std::string>() : VarLine(first[0]);
    std::vector<bool> text;
    for (const std::string& v : prvni)
        text.push_back(Quoted(v));
    platform::TXlsxSheetWriter w(Fn);
    platform::TXlsxFormat stred, vlevo, vpravo;
    stred.Alignment = R"(<alignment horizontal="center" vertical="center"/>)";
    vlevo.Alignment = R"(<alignment horizontal="left" vertical="center"/>)";
    vpravo.Alignment = R"(<alignment horizontal="right" vertical="center"/>)";
    vpravo.NumFmtId = 1; // "0"
    const int32_t fStred = w.AddFormat(stred), fVlevo = w.AddFormat(vlevo), fVpravo = w.AddFormat(vpravo);
    constexpr double StandardWidth = 8.43;
    // Asks for at least one column width, even when the first record gave no values.
    w.AddSheet("List1", std::vector<double>(std::max<size_t>(prvni.size(), 1), StandardWidth - 1));
    std::vector<std::string> texts;
    std::vector<TXlsxCell> cells;
    const auto row = [&](const std::vector<std::string>& values, bool header) {
        texts.clear();
        cells.clear();
        // All strings are in place before the second loop makes cells that view them; doing both
        // in one loop would leave views dangling when texts grows and moves its strings.
        for (size_t c = 0; c < values.size(); ++c) {
            // A line may have more values than the first one had; the extra columns count as not
            // text.
            const bool t = c < text.size() && text[c];
            texts.push_back(header ? values[c] : t ? Unquoted(values[c]) : TrimBlanks(values[c]));
        }
        for (size_t c = 0; c < values.size(); ++c) {
            const bool t = c < text.size() && text[c];
            double n = 0;
            // In a text column a quoted 0012 stays the text 0012, aligned left. Elsewhere 12
            // becomes a number, while 12,5 or 0012 stays text but is still aligned right.
            if (!header && !t && Cislo(texts[c], n))
                cells.push_back({TXlsxCell::TKind::Number, {}, n, fVpravo});
            else
                cells.push_back({TXlsxCell::TKind::Text, texts[c], 0, header ? fStred : t ? fVlevo : fVpravo});
        }
        w.AddRow(cells);
    };
    if (IsHeader && GetHdr) {
        const TVarArray h = GetHdr(Q);
        // Only the first header line is used; an empty answer still takes up a row.
        row(h.empty() ? std::vector<std::string>() : VarLine(h[0]), true);
    }
    // The walk starts again at the first record, so GetLine is called for it a second time and
    // should give the same line as above.
    ProRadky(*Q, GetLine, [&](const std::vector<std::string>& values) { row(values, false); });
    w.Close();
}

} // namespace tarvo
