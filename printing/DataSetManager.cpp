#include "printing/DataSetManager.h"

#include "platform/AnsiCodec.h"
#include "platform/DataSet.h"
#include "platform/DataSetText.h"
#include "platform/Dbf.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "platform/xlsx/Xlsx.h"
#include "printing/xlsSylk.h"

#include <algorithm>
#include <vector>

namespace tarvo {

using platform::TDataSet;
using platform::TFieldType;
using platform::TFieldValue;

namespace {

std::vector<int32_t> ShownFields(const TDataSet& d) {
    std::vector<int32_t> out;
    for (int32_t f = 0; f < d.FieldCount(); ++f)
        if (d.FieldVisible(f))
            out.push_back(f);
    return out;
}

bool IsText(TFieldType t) {
    return t == TFieldType::ftString || t == TFieldType::ftMemo || t == TFieldType::ftUnknown;
}

std::string Quoted(const std::string& s, char quote) {
    std::string out(1, quote);
    for (char c : s) {
        out += c;
        if (c == quote)
            out += quote;
    }
    return out + quote;
}

std::string Html(const std::string& s) {
    std::string out;
    for (char c : s)
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    return out;
}

// Days since 30 December 1899 of a calendar date (the spreadsheet's day numbers).
double DayNumber(const platform::TDate& t) {
    const int64_t y = t.Month <= 2 ? t.Year - 1 : t.Year;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (t.Month + (t.Month > 2 ? -3 : 9)) + 2) / 5 + t.Day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return double(era * 146097 + doe - 719468 + 25569); // days since 1970, then since 1899-12-30
}

std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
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
        if (const auto* t = std::get_if<platform::TDate>(&v); t && t->Valid())
            w.Date(row, col, DayNumber(*t));
        else
            w.Retezec(row, col, {});
        break;
    default:
        w.Retezec(row, col, Trimmed(platform::FieldText(v)));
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
                w.Retezec(row, f + 1, Trimmed(d.Field(f).Name));
            ++row;
        }
        for (int32_t r = 0; r < d.RecordCount(); ++r, ++row)
            for (int32_t f : ShownFields(d))
                SylkCell(w, row, f + 1, d.Field(f).DataType, d.Value(r, f));
    } catch (const platform::Exception&) {
        try {
            w.Close();
        } catch (const platform::Exception&) {
        }
        throw;
    }
    w.Close();
}

} // namespace

void TDataSetManager::ExportCSV(const TDataSet& d, const std::string& file, bool header, char quote,
                                char separator) {
    if (platform::SameTextUtf8(platform::ExtractFileExt(file), ".XLS")) {
        ExportSylk(d, file, header);
        return;
    }
    const std::vector<int32_t> fields = ShownFields(d);
    std::string out;
    const auto line = [&](const std::vector<std::string>& cells, const std::vector<bool>& quoted) {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i)
                out += separator;
            out += quoted[i] ? Quoted(cells[i], quote) : cells[i];
        }
        out += "\r\n";
    };
    if (header) {
        std::vector<std::string> names;
        for (int32_t f : fields)
            names.push_back(d.Field(f).Name);
        line(names, std::vector<bool>(names.size(), true));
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
    platform::WriteFileAtomic(file, platform::AnsiCodec().FromUtf8(out));
}

void TDataSetManager::ExportXLS(const TDataSet& d, const std::string& file, bool header) {
    constexpr int32_t RowsPerSheet = 65535;
    const std::vector<int32_t> fields = ShownFields(d);
    platform::TXlsxBook b;
    platform::TXlsxFormat head, detail, date;
    head.Font = R"(<font><b/><sz val="10"/><name val="Arial"/></font>)";
    detail.Font = R"(<font><sz val="10"/><name val="Arial"/></font>)";
    date = detail;
    date.NumFmtId = 14; // the built-in short date
    int32_t sheet = 1, row = 0;
    const auto startSheet = [&] {
        if (row > 0)
            sheet = b.AddSheet(platform::Format("List%d", {sheet + 1}));
        row = 0;
        for (size_t c = 0; c < fields.size(); ++c)
            b.SetColumnWidth(
                sheet, int32_t(c) + 1,
                std::clamp(double(std::max<size_t>(d.Field(fields[c]).Name.size(), 10)), 4.0, 60.0));
        if (!header)
            return;
        ++row;
        for (size_t c = 0; c < fields.size(); ++c) {
            b.SetText(sheet, row, int32_t(c) + 1, d.Field(fields[c]).Name);
            b.SetCellFormat(sheet, row, int32_t(c) + 1, head);
        }
    };
    startSheet();
    for (int32_t r = 0; r < d.RecordCount(); ++r) {
        if (row == RowsPerSheet)
            startSheet();
        ++row;
        for (size_t c = 0; c < fields.size(); ++c) {
            const int32_t col = int32_t(c) + 1;
            const TFieldValue& v = d.Value(r, fields[c]);
            if (const auto* t = std::get_if<platform::TDate>(&v); t && t->Valid()) {
                b.SetNumber(sheet, row, col, DayNumber(*t));
                b.SetCellFormat(sheet, row, col, date);
                continue;
            }
            if (const auto* i = std::get_if<int32_t>(&v))
                b.SetNumber(sheet, row, col, *i);
            else if (const auto* l = std::get_if<int64_t>(&v))
                b.SetNumber(sheet, row, col, double(*l));
            else if (const auto* f = std::get_if<double>(&v))
                b.SetNumber(sheet, row, col, *f);
            else if (!std::holds_alternative<std::monostate>(v))
                b.SetText(sheet, row, col, platform::FieldText(v));
            b.SetCellFormat(sheet, row, col, detail);
        }
    }
    b.Save(platform::ChangeFileExt(file, ".xlsx"));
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
            const bool number = !IsText(d.Field(f).DataType);
            out += std::string(number ? "<td align=\"right\">" : "<td>") +
                   Html(platform::FieldText(d.Value(r, f))) + "</td>";
        }
        out += "</tr>\r\n";
    }
    out += "</table>\r\n</body></html>\r\n";
    platform::WriteFileAtomic(file, out);
}

void TDataSetManager::ExportDBF(const TDataSet& d, const std::string& file) {
    const std::vector<int32_t> fields = ShownFields(d);
    std::vector<platform::TDbfField> defs;
    std::vector<std::string> names;
    for (int32_t f : fields) {
        const platform::TFieldDef& def = d.Field(f);
        std::string name = platform::UpperCaseUtf8(def.Name).substr(0, 10);
        for (int n = 1; std::find(names.begin(), names.end(), name) != names.end(); ++n) {
            const std::string tail = std::to_string(n);
            name = name.substr(0, 10 - tail.size()) + tail;
        }
        names.push_back(name);
        platform::TDbfField df{name, 'C', 1, 0, 0};
        switch (def.DataType) {
        case TFieldType::ftInteger:
            df.Type = 'N', df.Length = 11;
            break;
        case TFieldType::ftLargeint:
            df.Type = 'N', df.Length = 20;
            break;
        case TFieldType::ftFloat:
            df.Type = 'N', df.Length = 20, df.Decimals = 6;
            break;
        case TFieldType::ftDate:
            df.Type = 'D', df.Length = 8;
            break;
        case TFieldType::ftBoolean:
            df.Type = 'L', df.Length = 1;
            break;
        default: {
            size_t longest = 1;
            for (int32_t r = 0; r < d.RecordCount(); ++r)
                longest = std::max(longest, platform::Utf8Length(platform::FieldText(d.Value(r, f))));
            if (longest > 254 || def.DataType == TFieldType::ftMemo)
                df.Type = 'M', df.Length = 10;
            else
                df.Length = static_cast<uint8_t>(longest);
        }
        }
        defs.push_back(df);
    }
    // Windows-1250: the Czech letters of the results stay as they are.
    platform::TDbfWriter w(std::move(defs), 0xC8);
    for (int32_t r = 0; r < d.RecordCount(); ++r) {
        w.Append();
        for (size_t i = 0; i < fields.size(); ++i) {
            const TFieldValue& v = d.Value(r, fields[i]);
            if (w.Fields()[i].Type == 'C' || w.Fields()[i].Type == 'M')
                w.SetString(static_cast<int32_t>(i), platform::FieldText(v));
            else
                w.SetValue(static_cast<int32_t>(i), v);
        }
    }
    w.SaveToFile(file);
}

TResultOutputPort& ResultOutputPort() {
    static TResultOutputPort port;
    return port;
}

TDataSetManager& DataSetManager() {
    static TDataSetManager manager;
    return manager;
}

} // namespace tarvo
