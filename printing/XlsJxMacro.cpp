/*
 * Fills workbook templates through a sorted list of macro cells, and builds postal submission
 * sheets by copying template rows into a new workbook. Loading or appending a template collects
 * its macros, empties their cells and sorts the list; the Add methods then look a key up in that
 * list and write a text or picture into the cell it names. FLoadedData is set while the list is
 * being built, and loading, appending and lookups return -1 meanwhile. The postal part uses the
 * filler only as a source of rows and macro positions and writes into its own workbook.
 */
#include "printing/XlsJxMacro.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Files.h" // FindXlsTemplate
#include "foundation/FlagScope.h"
#include "foundation/RtfRead.h"
#include "platform/ImageFile.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/xlsx/XlsxFormat.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// Resolution at which AddGra1 renders a picture device into a bitmap.
constexpr double PictureDpi = 300;

} // namespace

TFXlsJxMacro::TFXlsJxMacro() : FBook(std::make_unique<platform::TXlsxBook>()) {}

// Returns the number of macros found, 0 for a template without any, or -1 on failure. The old
// macro list and workbook are dropped before the file is opened, so a failed open does not bring
// them back.
int32_t TFXlsJxMacro::LoadXls(const std::string& jm0) {
    if (FLoadedData)
        return -1;
    std::string jm = jm0;
    if (!platform::FileExists(jm))
        jm = FindXlsTemplate(jm);
    if (jm.empty())
        return -1;
    const TFlagScope loading(FLoadedData);
    JxGridMacro.clear();
    FBook = std::make_unique<platform::TXlsxBook>();
    try {
        FBook->Open(jm);
    } catch (const platform::EXlsxError&) {
        return -1;
    }
    FSourceList = {{jm, FBook->SheetCount()}};
    // Comes before the collecting, which writes FLinesInRow by sheet number.
    SizeHints(FBook->SheetCount());
    for (int32_t i = 1; i <= FBook->SheetCount(); ++i)
        CollectSheetMacros(i);
    // FindMacro searches by halving, so the list has to be sorted with the same comparison. The
    // stable sort keeps macros that compare equal in the order of collecting: by sheet, row, then
    // column.
    std::stable_sort(JxGridMacro.begin(), JxGridMacro.end(), MacroKeyLess<TJxXlsMacroRec>);
    return int32_t(JxGridMacro.size());
}

// Appends the sheet's macros unsorted; the caller sorts once all its sheets are read.
void TFXlsJxMacro::CollectSheetMacros(int32_t Index) {
    FLinesInRow[size_t(Index)] = 1;
    const platform::TXlsxRange u = FBook->UsedRange(Index);
    for (int32_t i = 1; i <= u.Rows; ++i)
        for (int32_t j = 1; j <= u.Cols; ++j) {
            // i and j count within the used range, row and col within the sheet: in a range
            // beginning at row 3, i = 3 is sheet row 5. The record keeps the sheet position, while
            // TableHint gets i.
            const int32_t row = u.Row - 1 + i, col = u.Col - 1 + j;
            if (!FBook->HasValue(Index, row, col))
                continue;
            const std::string text = FBook->CellText(Index, row, col);
            if (!IsMacroText(text))
                continue;
            // Emptied now, so a macro that is never filled leaves a blank cell instead of its key.
            FBook->SetText(Index, row, col, {});
            TJxXlsMacroRec r{MacroKey(text), Index, col, row};
            // Compares what follows the first underscore, so a key ending in "_H" after its only
            // underscore gives no table hint. Without an underscore find gives npos, npos + 1
            // wraps to 0 and the whole key is compared.
            if (r.TxID.substr(r.TxID.find('_') + 1) != "H")
                TableHint(Index, r.TxID, i);
            JxGridMacro.push_back(std::move(r));
        }
}

// xx serves as the search probe and as the result: its TxID is overwritten even when nothing is
// found, its position only on a match. Returns the index in the sorted list, which a later load or
// append can change.
int32_t TFXlsJxMacro::FindMacro(const std::string& TxId, TJxXlsMacroRec& xx) const {
    if (FLoadedData)
        return -1;
    xx.TxID = MacroCallKey(TxId, {});
    const auto it = std::lower_bound(JxGridMacro.begin(), JxGridMacro.end(), xx, MacroKeyLess<TJxXlsMacroRec>);
    if (it == JxGridMacro.end() || it->TxID != xx.TxID)
        return -1;
    xx = *it;
    return int32_t(it - JxGridMacro.begin());
}

// Fills one cell, the first match, even if several macros share the key; an unknown key is
// ignored.
void TFXlsJxMacro::AddStr(std::string_view ID, std::string_view Cast, const std::string& TX) {
    TJxXlsMacroRec r;
    if (FindMacro(MacroCallKey(ID, Cast), r) >= 0)
        FBook->SetText(r.List, r.Row, r.Col, TX);
}

void TFXlsJxMacro::AddStringList(std::string_view ID, std::string_view Cast,
                                 const std::vector<std::string>& ss) {
    AddStr(ID, Cast, JoinedLines(ss));
}

// Gives the size in points of the cell's merged area. Each column is rounded to whole pixels
// before the sum is turned into points at 0.75: a width of 10 is 73 pixels, two such columns 146,
// so 109.5 points, which rounds to the even 110. Row heights are added as they are.
void TFXlsJxMacro::GetPrintCellSize(int32_t List, int32_t ACol, int32_t ARow, float& AWidth,
                                    float& AHeight) const {
    platform::TXlsxRange a;
    FBook->MergedArea(List, ARow, ACol, a);
    double pixels = 0, height = 0;
    for (int32_t c = a.Col; c < a.Col + a.Cols; ++c)
        pixels += std::nearbyint(FBook->ColumnWidth(List, c) * 7 + 3);
    for (int32_t r = a.Row; r < a.Row + a.Rows; ++r)
        height += FBook->RowHeight(List, r);
    AWidth = float(std::nearbyint(pixels * 0.75));
    AHeight = float(height);
}

void TFXlsJxMacro::AddRtf(std::string_view ID, std::string_view Cast, const std::string* ss) {
    if (!ss)
        return;
    const std::vector<std::string> lines = StoredTextLines(*ss);
    AddStringList(ID, Cast, lines);
}

void TFXlsJxMacro::PutPicture(const TJxXlsMacroRec& r, const std::string& bytes) {
    float w = 0, h = 0;
    GetPrintCellSize(r.List, r.Col, r.Row, w, h);
    FBook->AddPicture(r.List, r.Row, r.Col, bytes, w, h);
}

// An empty TX, an unknown macro or a picture that yields no bytes leaves the cell blank.
void TFXlsJxMacro::AddGra(std::string_view ID, std::string_view Cast, const std::string& TX) {
    TJxXlsMacroRec r;
    if (TX.empty() || FindMacro(MacroCallKey(ID, Cast), r) < 0)
        return;
    const std::string bytes = platform::PictureFileBytes(TX, MaxFillPictureBytes, MaxFillPicturePixels);
    if (!bytes.empty())
        PutPicture(r, bytes);
}

void TFXlsJxMacro::AddGra1(std::string_view ID, std::string_view Cast,
                           std::unique_ptr<platform::TPictureDevice>& MF, bool uvolni) {
    // Releases the caller's device on every way out, also when the macro is unknown or an
    // exception passes, if uvolni is set; MF is then null for the caller.
    struct TRelease {
        std::unique_ptr<platform::TPictureDevice>& mf;
        bool on;
        ~TRelease() {
            if (on)
                mf.reset();
        }
    } release{MF, uvolni};
    TJxXlsMacroRec r;
    if (!MF || FindMacro(MacroCallKey(ID, Cast), r) < 0)
        return;
    float w = 0, h = 0;
    GetPrintCellSize(r.List, r.Col, r.Row, w, h);
    const double px = PictureDpi / 72; // pixels a point
    // The bitmap takes the cell's size, not the device's own: 144 points across become 600 pixels.
    const std::string png = MF->PngBytes(int32_t(std::lround(w * px)), int32_t(std::lround(h * px)));
    if (!png.empty())
        FBook->AddPicture(r.List, r.Row, r.Col, png, w, h);
}

// Adds the sheets of another template behind the present ones and returns how many macros they
// brought, or -1. The source is opened before anything is changed, so a failed open leaves the
// workbook and its macros as they were.
int32_t TFXlsJxMacro::AppendXls(const std::string& jm0) {
    const std::string jm = platform::FileExists(jm0) ? jm0 : FindXlsTemplate(jm0);
    if (FLoadedData || jm.empty())
        return -1;
    platform::TXlsxBook src;
    try {
        src.Open(jm);
    } catch (const platform::EXlsxError&) {
        return -1;
    }
    const TFlagScope loading(FLoadedData);
    const size_t before = JxGridMacro.size();
    const int32_t offset = FBook->SheetCount();
    FSourceList.emplace_back(jm, src.SheetCount());
    SizeHints(offset + src.SheetCount());
    for (int32_t i = 1; i <= src.SheetCount(); ++i) {
        std::string name;
        // Takes the first free name, counting up from the sheet's expected number: with two sheets
        // present the first added one tries List3, then List4 if that is taken.
        for (int32_t k = offset + i; name.empty() || FBook->FindSheet(name) > 0; ++k)
            name = platform::Format("List%d", {k});
        const int32_t t = FBook->AddSheet(name);
        const platform::TXlsxRange u = src.UsedRange(i);
        for (int32_t c = 0; c < u.Cols; ++c)
            FBook->SetColumnWidth(t, c + 1, src.ColumnWidth(i, u.Col + c));
        for (int32_t r = 0; r < u.Rows; ++r) {
            // The used range is moved to the sheet's first cell: its first row and column become
            // row 1 and column 1.
            FBook->SetRowHeight(t, r + 1, src.RowHeight(i, u.Row + r));
            for (int32_t c = 0; c < u.Cols; ++c) {
                // Fills and borders stay behind; one cell that fails does not stop the others.
                try {
                    platform::TXlsxFormat f = src.CellFormat(i, u.Row + r, u.Col + c);
                    f.Fill.clear();
                    f.Border.clear();
                    FBook->SetCellFormat(t, r + 1, c + 1, f);
                    FBook->CopyValue(src, i, u.Row + r, u.Col + c, t, r + 1, c + 1);
                } catch (const platform::Exception&) {
                }
            }
        }
        // Run on the copied sheet, so the records hold positions in this workbook and not in the
        // source.
        CollectSheetMacros(t);
    }
    std::stable_sort(JxGridMacro.begin(), JxGridMacro.end(), MacroKeyLess<TJxXlsMacroRec>);
    return int32_t(JxGridMacro.size() - before);
}

// ---- Sheets and rows like the template's

int32_t AddSheetLikeTemplate(platform::TXlsxBook& out, bool& fresh, const platform::TXlsxBook& tmpl,
                             int32_t iws, const std::string& name, int32_t& n_C) {
    // A new workbook already has sheet 1, so the first call renames it and clears fresh; later
    // calls add sheets.
    int32_t ws = 1;
    if (fresh)
        out.RenameSheet(1, name);
    else
        ws = out.AddSheet(name);
    fresh = false;
    out.CopyPageSetup(tmpl, iws, ws);
    const platform::TXlsxRange u = tmpl.UsedRange(iws);
    n_C = u.Cols;
    for (int32_t i = 1; i <= n_C; ++i)
        out.SetColumnWidth(ws, i, tmpl.ColumnWidth(iws, u.Col - 1 + i));
    return ws;
}

// Writes template row rec.Row to row o; of rec only Row is read. The first pass sets merged areas,
// fills and borders, the second alignment, fonts and values. The second reads the format back from
// out, which keeps what the first has set.
void CopyTemplateRow(platform::TXlsxBook& out, int32_t ws, const platform::TXlsxBook& tmpl, int32_t iws,
                     int32_t o, const TJxXlsMacroRec& rec, int32_t n_C) {
    using namespace platform;
    using E = TXlsxEdge;
    static constexpr E Edges[] = {E::Bottom,           E::Left,           E::Right,        E::Top,
                                  E::InsideHorizontal, E::InsideVertical, E::DiagonalDown, E::DiagonalUp};
    const int32_t r = rec.Row;
    out.SetRowHeight(ws, o, tmpl.RowHeight(iws, r));
    for (int32_t c = 1; c <= n_C; ++c) {
        if (!tmpl.CellExists(iws, r, c))
            continue;
        TXlsxRange a;
        // Merges only from the area's first cell, so each area is made once; its rows then extend
        // down from o.
        if (tmpl.MergedArea(iws, r, c, a) && a.Row == r && a.Col == c)
            out.Merge(ws, {o, c, a.Rows, a.Cols});
        const TXlsxFormat t = tmpl.CellFormat(iws, r, c);
        TXlsxFormat f = out.CellFormat(ws, o, c);
        SetFillColor(f, FillColor(t));
        SetFillPattern(f, FillPattern(t));
        SetFillPatternColor(f, FillPatternColor(t));
        // Edges without a line are skipped, so a line the output cell already has there stays.
        for (const E e : Edges)
            if (const TXlsxBorderLine line = BorderLine(t, e); line.LineStyle != XlsxLineNone)
                SetBorderLine(f, e, line);
        out.SetCellFormat(ws, o, c, f);
    }
    for (int32_t c = 1; c <= n_C; ++c) {
        if (!tmpl.CellExists(iws, r, c))
            continue;
        const TXlsxFormat t = tmpl.CellFormat(iws, r, c);
        TXlsxFormat f = out.CellFormat(ws, o, c);
        SetHorizontalAlignment(f, HorizontalAlignment(t));
        SetVerticalAlignment(f, VerticalAlignment(t));
        SetWrapText(f, WrapText(t));
        SetShrinkToFit(f, ShrinkToFit(t));
        SetNumberFormat(f, NumberFormat(t));
        SetFontName(f, FontName(t));
        SetFontSize(f, FontSize(t));
        SetFontColor(f, FontColor(t));
        for (const TXlsxFontFlag k : {TXlsxFontFlag::Bold, TXlsxFontFlag::Italic, TXlsxFontFlag::Strike,
                                      TXlsxFontFlag::Outline, TXlsxFontFlag::Shadow})
            SetFontFlag(f, k, FontFlag(t, k));
        SetFontUnderline(f, FontUnderline(t));
        SetFontVertAlign(f, FontVertAlign(t));
        SetFontCharset(f, FontCharset(t));
        SetFontFamily(f, FontFamily(t));
        if (tmpl.HasValue(iws, r, c) && !tmpl.CellText(iws, r, c).empty()) {
            out.CopyValue(tmpl, iws, r, c, ws, o, c);
            SetOrientation(f, Orientation(t));
        }
        out.SetCellFormat(ws, o, c, f);
    }
}

// ---- The postal submission workbook

namespace {

constexpr int32_t PlacesPerSheet = 10;
constexpr int32_t FooterFirst = 20, FooterLast = 25;
constexpr size_t MaxFields = 15;

// Splits at semicolons and keeps empty fields: "a;;b" gives three, "a;" two and an empty line one.
// Whatever follows the fifteenth field is dropped.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    size_t from = 0;
    while (f.size() < MaxFields) {
        const size_t at = line.find(';', from);
        f.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    return f;
}

} // namespace

TVytvorUzivXLS::TVytvorUzivXLS() = default;
TVytvorUzivXLS::~TVytvorUzivXLS() = default;

void TVytvorUzivXLS::AddSheetLikeTemplate(const std::string& name) {
    iws = 1;
    ws = tarvo::AddSheetLikeTemplate(*MSExcel, FFresh, xlm->Book(), iws, name, n_C);
    // a_R is the next output row and starts again on each sheet.
    a_R = 1;
}

// Each sheet gets the template rows above F, ten copies of row F as address places, and the footer
// rows. Failures come as exceptions; the return value is 0.
int32_t TVytvorUzivXLS::PodaniPosta(const std::vector<std::string>& adresy, const std::string& vystup,
                                    const std::string& Kdo) {
    xlm = std::make_unique<TFXlsJxMacro>();
    // Frees the template filler on every way out, exceptions included.
    struct TFree {
        std::unique_ptr<TFXlsJxMacro>& x;
        ~TFree() { x.reset(); }
    } release{xlm};
    if (xlm->LoadXls("VzorPostaN") < 0)
        throw platform::Exception("VzorPosta.xlsx ??");
    MSExcel = std::make_unique<platform::TXlsxBook>();
    FFresh = true;

    std::string picture;
    int32_t pw = 0, ph = 0;
    if (const std::string t = FindXlsTemplate("VzorPosta"); !t.empty())
        picture = platform::PictureFileBytes(platform::ChangeFileExt(t, ".bmp"), MaxFillPictureBytes,
                                             MaxFillPicturePixels, &pw, &ph);
    TJxXlsMacroRec sender;
    const bool hasSender = xlm->FindMacro("$ODESILATEL_H", sender) >= 0;
    const int32_t F = xlm->GetFirstMacroRow(1);
    const auto copy = [&](int32_t row) {
        CopyTemplateRow(*MSExcel, ws, xlm->Book(), iws, a_R, {{}, iws, 1, row}, n_C);
        ++a_R;
    };
    // Rounds up, so 23 lines give three sheets and 20 give two. Skipped lines count too, so there
    // are always places enough for the rest.
    const size_t sheets = (adresy.size() + PlacesPerSheet - 1) / PlacesPerSheet;
    size_t next = 0;
    for (size_t p = 1; p <= sheets; ++p) {
        AddSheetLikeTemplate(platform::Format("List%d", {int32_t(p)}));
        for (int32_t r = 1; r < F; ++r)
            copy(r);
        if (!picture.empty())
            MSExcel->AddPicture(ws, 1, 1, picture, pw * 0.75, ph * 0.75); // its own size at 96 dpi
        // The rows above F are copied to the same numbers, so a sender macro among them keeps its
        // template position.
        if (hasSender)
            MSExcel->SetText(ws, sender.Row, sender.Col, Kdo);
        int32_t place = 1;
        for (; place <= PlacesPerSheet && next < adresy.size(); ++next) {
            const std::vector<std::string> f = Fields(adresy[next]);
            // A line with fewer than four fields is passed over without using up a place.
            if (f.size() < 4)
                continue;
            // Taken before copy, which moves a_R on.
            const int32_t row = a_R;
            copy(F);
            TJxXlsMacroRec m;
            if (xlm->FindMacro(platform::Format("$ADRESA_%d", {place}), m) >= 0) {
                std::string text = f[0];
                // Empty fields leave no blank line: "A;;C;D" becomes A, C and D on three lines.
                // Fields past the fourth are not used.
                for (size_t i = 1; i < 4; ++i)
                    if (!f[i].empty())
                        text += "\n" + f[i];
                MSExcel->SetText(ws, row, m.Col, text);
            }
            ++place;
        }
        // Fills up the unused places, so the footer begins at row F + 10 on every sheet.
        for (; place <= PlacesPerSheet; ++place)
            copy(F);
        for (int32_t r = FooterFirst; r <= FooterLast; ++r)
            copy(r);
    }
    MSExcel->Save(vystup);
    return 0;
}

int32_t TVytvorUzivXLS::PodaniPosta(const std::string& adresy, const std::string& vystup,
                                    const std::string& Kdo) {
    std::vector<std::string> lines;
    const std::unique_ptr<TxFile> f = TxFile::openR(adresy);
    // Blank lines inside the file are kept here and passed over later for want of fields; a last
    // line with text is taken even when reading it reached the end.
    for (std::string line = f->Readln(); !f->eof() || !line.empty(); line = f->Readln())
        lines.push_back(line);
    return PodaniPosta(lines, vystup, Kdo);
}

} // namespace tarvo
