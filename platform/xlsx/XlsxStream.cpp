/*
 * Turns rows of cells into worksheet XML and packs the result as an xlsx package. The shared
 * implementation object holds the declared formats, the list of sheets and one text buffer, which
 * belongs to the last sheet in the list. AddSheet finishes the previous sheet and starts the XML
 * of the next, AddRow appends to the buffer and flushes it to the sheet's file when it grows
 * large, and Close finishes the last sheet and has Pack build the package from those files.
 * Formats come first, then sheets with their rows, then Close; the sheet files are removed when
 * the writer is destroyed.
 */
#include "platform/xlsx/XlsxStream.h"

#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Stream.h"
#include "platform/Utf8.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <unistd.h>

namespace tarvo::platform {

namespace {

// Size at which AddRow empties the buffer, 1 MiB. It is tested after a whole row, so the buffer
// can exceed it by the length of one row.
constexpr size_t FlushBytes = size_t(1) << 20;
constexpr const char* Head = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
constexpr const char* MainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* PackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* RelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* SheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

// A number (integer or shortest real) straight into the sheet's buffer, with no string of its own.
template <class T> void AppendNumber(std::string& out, T v) {
    // The shortest form of a double takes at most 24 characters, so 32 are enough. to_chars
    // ignores the locale: 1250.5 gets a point whatever the system's decimal separator, as XML
    // numbers need.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// The index of the element in the list, added when new; empty XML is the list's first (default) entry.
int32_t Intern(std::vector<std::string>& list, const std::string& xml, int32_t defaults) {
    if (xml.empty())
        return 0;
    const auto at = std::find(list.begin(), list.end(), xml);
    if (at != list.end())
        return defaults + int32_t(at - list.begin());
    list.push_back(xml);
    return defaults + int32_t(list.size()) - 1;
}

} // namespace

struct TXlsxSheetWriter::TImpl {
    // The path is needed longer than the handle: Pack reads the closed file by its path and the
    // destructor removes it by the same path.
    struct TSheetFile {
        std::string Name, Path;
        TFileHandle File;
    };
    std::string FileName;
    std::string TempDir;
    std::vector<TXlsxFormat> Formats;
    std::vector<TSheetFile> Sheets;
    std::string Buffer;
    // Number of the last row written to the current sheet; 0 means none yet.
    int32_t Row = 0;

    // Writes to the last sheet's file, so the buffer has to be emptied before another sheet joins
    // the list.
    void Flush() {
        if (Buffer.empty())
            return;
        if (!WriteAll(Sheets.back().File.Fd(), Buffer.data(), Buffer.size()))
            throw EFCreateError("Soubor nelze zapsat: " + Sheets.back().Path);
        Buffer.clear();
    }
    // Closes the XML and the file of the last sheet, so that its whole content is on disk before
    // Pack reads it. Without a sheet it does nothing, which lets AddSheet call it for the first
    // sheet too.
    void EndSheet() {
        if (Sheets.empty())
            return;
        Buffer += "</sheetData></worksheet>";
        Flush();
        Sheets.back().File.Close();
    }
    std::string Styles() const;
    void Pack(const std::string& unique) const;
    // Runs with or without a Close before it. The last sheet's file may still be open here;
    // unlinking an open file is allowed on POSIX systems.
    ~TImpl() {
        for (const TSheetFile& s : Sheets)
            ::unlink(s.Path.c_str());
    }
};

TXlsxSheetWriter::TXlsxSheetWriter(std::string fileName) : F(std::make_unique<TImpl>()) {
    F->FileName = std::move(fileName);
}

// Defined here because destroying the unique_ptr needs the complete TImpl.
TXlsxSheetWriter::~TXlsxSheetWriter() = default;

// The number is the position in the list plus one, since style 0 in the workbook is the default.
// Styles writes the formats in the same order, so the number can go straight into a cell's s
// attribute.
int32_t TXlsxSheetWriter::AddFormat(const TXlsxFormat& format) {
    if (!F->Sheets.empty())
        throw EXlsxError("Formáty se určují před prvním listem");
    const auto at = std::find(F->Formats.begin(), F->Formats.end(), format);
    if (at != F->Formats.end())
        return int32_t(at - F->Formats.begin()) + 1;
    F->Formats.push_back(format);
    return int32_t(F->Formats.size());
}

void TXlsxSheetWriter::AddSheet(const std::string& name0, const std::vector<double>& widths) {
    // Names are compared after being made safe, because two different names may become the same
    // one. The comparison also treats "List1" and "list1" as equal.
    const std::string name = TXlsxBook::SafeSheetName(name0);
    for (const TImpl::TSheetFile& s : F->Sheets)
        if (SameTextUtf8(s.Name, name))
            throw EXlsxError("List " + name + " už v sešitu je");
    // Must come before the new sheet enters the list, or the rest of the buffer would go to the
    // wrong file.
    F->EndSheet();
    // The folder is made with the first sheet and serves the later ones too.
    if (F->TempDir.empty())
        F->TempDir = MakePrivateTempDir("");
    TImpl::TSheetFile s{name, {}, {}};
    int err = 0;
    s.File = CreateUniqueFile(F->TempDir, "list", ".xml", s.Path, err);
    if (!s.File.Valid())
        throw EFCreateError("Soubor nelze vytvořit: " + F->TempDir);
    F->Sheets.push_back(std::move(s));
    F->Row = 0;
    std::string& out = F->Buffer;
    out = std::string(Head) + "<worksheet xmlns=\"" + MainNs + "\">";
    // The column widths have to precede sheetData in a worksheet, which is why they are given
    // before any row. Columns count from 1 in the XML: widths[0] becomes min="1" max="1".
    if (!widths.empty()) {
        out += "<cols>";
        for (size_t c = 0; c < widths.size(); ++c) {
            out +=
                "<col min=\"" + std::to_string(c + 1) + "\" max=\"" + std::to_string(c + 1) + "\" width=\"";
            AppendNumber(out, widths[c]);
            out += "\" customWidth=\"1\"/>";
        }
        out += "</cols>";
    }
    out += "<sheetData>";
}

void TXlsxSheetWriter::AddRow(const std::vector<TXlsxCell>& cells) {
    if (F->Sheets.empty())
        throw EXlsxError("Sešit nemá list");
    std::string& out = F->Buffer;
    // The number is raised before use, so the first row is 1, and CellRef below sees the number of
    // this same row.
    out += "<row r=\"";
    AppendNumber(out, ++F->Row);
    out += "\">";
    // Readers place a cell without a reference right after the one before, so only a cell after a skipped
    // one carries its reference: a reference in every cell doubles what the packing has to deflate.
    bool skipped = false;
    for (size_t c = 0; c < cells.size(); ++c) {
        const TXlsxCell& cell = cells[c];
        // An empty cell with a format is still written, so that its borders or fill show. In a row
        // of a number, a plain empty cell and a text, the text in row 3 gets r="C3" and the number
        // gets no reference.
        if (cell.Kind == TXlsxCell::TKind::Empty && cell.Format == 0) {
            skipped = true;
            continue;
        }
        out += "<c";
        if (skipped) {
            out += " r=\"" + TXlsxBook::CellRef(F->Row, int32_t(c) + 1) + "\"";
            skipped = false;
        }
        // A number outside the declared formats leaves the attribute out, and the cell takes the
        // default style.
        if (cell.Format > 0 && cell.Format <= int32_t(F->Formats.size())) {
            out += " s=\"";
            AppendNumber(out, cell.Format);
            out += '"';
        }
        switch (cell.Kind) {
        case TXlsxCell::TKind::Text:
            out += " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
            // The text is copied into the buffer here, so the caller's string_view has to stay
            // valid only during the call.
            AppendXmlText(out, cell.Text);
            out += "</t></is></c>";
            break;
        case TXlsxCell::TKind::Number:
            out += "><v>";
            AppendNumber(out, cell.Number);
            out += "</v></c>";
            break;
        case TXlsxCell::TKind::Empty:
            out += "/>";
        }
    }
    out += "</row>";
    if (out.size() >= FlushBytes)
        F->Flush();
}

int32_t TXlsxSheetWriter::Rows() const {
    return F->Row;
}

// The loop over the formats runs first because it fills the lists of fonts, fills, borders and
// codes, whose sizes are needed for the counts written later. The elements then follow in the
// order the styles schema prescribes.
std::string TXlsxSheetWriter::TImpl::Styles() const {
    std::vector<std::string> fonts, fills, borders, codes;
    std::string xfs = R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)";
    for (const TXlsxFormat& f : Formats) {
        // A code wins over the number. A number from the own range without a code falls back to 0,
        // since no numFmt element would define it.
        int32_t numFmt = f.NumFmtId < XlsxFirstOwnNumFmt ? f.NumFmtId : 0;
        if (!f.NumFmtCode.empty())
            numFmt = Intern(codes, f.NumFmtCode, XlsxFirstOwnNumFmt);
        xfs += "<xf numFmtId=\"" + std::to_string(numFmt) + "\" fontId=\"" +
               std::to_string(Intern(fonts, f.Font, 1)) + "\" fillId=\"" +
               std::to_string(Intern(fills, f.Fill, 2)) + "\" borderId=\"" +
               std::to_string(Intern(borders, f.Border, 1)) +
               "\" xfId=\"0\" applyNumberFormat=\"1\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\"";
        xfs += f.Alignment.empty() ? "/>" : " applyAlignment=\"1\">" + f.Alignment + "</xf>";
    }
    const auto list = [](const char* name, const std::string& defaults, int32_t count,
                         const std::vector<std::string>& items) {
        std::string out =
            std::string("<") + name + " count=\"" + std::to_string(count + int32_t(items.size())) + "\">";
        out += defaults;
        for (const std::string& i : items)
            out += i;
        return out + "</" + name + ">";
    };
    std::string out = std::string(Head) + "<styleSheet xmlns=\"" + MainNs + "\">";
    if (!codes.empty()) {
        out += "<numFmts count=\"" + std::to_string(codes.size()) + "\">";
        for (size_t i = 0; i < codes.size(); ++i) {
            out +=
                "<numFmt numFmtId=\"" + std::to_string(XlsxFirstOwnNumFmt + int32_t(i)) + "\" formatCode=\"";
            AppendXmlText(out, codes[i]);
            out += "\"/>";
        }
        out += "</numFmts>";
    }
    // The defaults are entry 0 of each list, where Intern sends an empty element. Fills have two
    // because spreadsheet programs reserve the first two for "none" and "gray125".
    out += list("fonts", R"(<font><sz val="11"/><name val="Calibri"/><family val="2"/></font>)", 1, fonts);
    out += list(
        "fills",
        R"(<fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>)",
        2, fills);
    out += list("borders", "<border><left/><right/><top/><bottom/><diagonal/></border>", 1, borders);
    out += R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)";
    out += "<cellXfs count=\"" + std::to_string(Formats.size() + 1) + "\">" + xfs + "</cellXfs>";
    out +=
        R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>)";
    return out;
}

void TXlsxSheetWriter::TImpl::Pack(const std::string& unique) const {
    std::string types =
        std::string(Head) +
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
        R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)";
    std::string book =
        std::string(Head) + "<workbook xmlns=\"" + MainNs +
        R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
    std::string rels = std::string(Head) + "<Relationships xmlns=\"" + PackageRelNs + "\">";
    // Part name, sheetId and relationship id all come from the sheet's position. With two sheets
    // they are rId1 and rId2, and the styles take rId3.
    for (size_t i = 0; i < Sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        types +=
            "<Override PartName=\"/xl/worksheets/sheet" + n + ".xml\" ContentType=\"" + SheetType + "\"/>";
        book += "<sheet name=\"";
        AppendXmlText(book, Sheets[i].Name);
        book += "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + RelType +
                "worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    }
    types += "</Types>";
    book += "</sheets></workbook>";
    rels += "<Relationship Id=\"rId" + std::to_string(Sheets.size() + 1) + "\" Type=\"" + RelType +
            "styles\" Target=\"styles.xml\"/></Relationships>";
    const std::string root = std::string(Head) + "<Relationships xmlns=\"" + PackageRelNs +
                             "\"><Relationship Id=\"rId1\" Type=\"" + RelType +
                             "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    const std::string styles = Styles();

    int err = 0;
    zip_t* z = zip_open(unique.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        throw EXlsxError("Soubor nelze vytvořit: " + FileName);
    // libzip owns a source only after a successful add, so a failed one is freed here. zip_discard
    // then drops the archive without writing it.
    const auto add = [&](const std::string& name, zip_source_t* src) {
        const zip_int64_t k = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (k < 0) {
            if (src)
                zip_source_free(src);
            zip_discard(z);
            throw EXlsxError("Soubor nelze vytvořit: " + FileName);
        }
        zip_set_file_compression(z, zip_uint64_t(k), ZIP_CM_DEFLATE, 0);
    };
    // The source only points to the string's data, and libzip reads it in zip_close. The strings
    // must therefore live until then, as the locals of this function do.
    const auto bytes = [&](const std::string& s) { return zip_source_buffer(z, s.data(), s.size(), 0); };
    add("[Content_Types].xml", bytes(types));
    add("_rels/.rels", bytes(root));
    add("xl/workbook.xml", bytes(book));
    add("xl/_rels/workbook.xml.rels", bytes(rels));
    add("xl/styles.xml", bytes(styles));
    for (size_t i = 0; i < Sheets.size(); ++i)
        add("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
            zip_source_file(z, Sheets[i].Path.c_str(), 0, -1));
    // Compression and writing happen here, including the reading of the sheet files. After a
    // failure the archive is still allocated and has to be discarded.
    if (zip_close(z) != 0) {
        zip_discard(z);
        throw EXlsxError("Soubor nelze vytvořit: " + FileName);
    }
}

void TXlsxSheetWriter::Close() {
    if (F->Sheets.empty())
        AddSheet("List1", {});
    F->EndSheet();
    // Pack receives the name of a working file, while its errors name the target the caller asked
    // for.
    WriteFileAtomicByName(F->FileName, [&](const std::string& unique) { F->Pack(unique); });
}

} // namespace tarvo::platform
