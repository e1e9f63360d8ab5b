#include "printing/ProfGrid.h"

#include "foundation/DSysUtil_Text.h"    // SplitFieldsA, WholeNumberA
#include "foundation/DSysUtil_Numbers.h" // ReadFloatComma
#include "platform/Format.h"
#include "platform/Screen.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/xlsx/XlsxFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tarvo {

namespace {

constexpr int32_t DefaultColWidth = 64;
constexpr int32_t DefaultRowHeight = 20;
constexpr int32_t MaxLineWidth = 10;
constexpr double MaxFontSize = 409;
constexpr double MaxMargin = 100; // inches

// ---- The settings text

std::string Escaped(const std::string& v) {
    std::string out;
    for (const char ch : v) {
        if (ch == '\\')
            out += "\\\\";
        else if (ch == '\n')
            out += "\\n";
        else if (ch == '\r')
            out += "\\r";
        else
            out += ch;
    }
    return out;
}

std::optional<std::string> Unescaped(std::string_view v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '\\') {
            out += v[i];
            continue;
        }
        if (++i == v.size())
            return std::nullopt;
        if (v[i] == 'n')
            out += '\n';
        else if (v[i] == 'r')
            out += '\r';
        else if (v[i] == '\\')
            out += '\\';
        else
            return std::nullopt;
    }
    return out;
}

std::string Hex(int32_t rgb) {
    return platform::Format("%.6X", {rgb});
}

std::optional<int32_t> FromHex(std::string_view s) {
    if (s.size() != 6)
        return std::nullopt;
    int32_t v = 0;
    for (const char ch : s) {
        const int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
        if (d < 0)
            return std::nullopt;
        v = v * 16 + d;
    }
    return v;
}

std::optional<int32_t> Number(std::string_view s, int32_t lo, int32_t hi) {
    const std::optional<int32_t> v = WholeNumberA(s);
    if (!v || *v < lo || *v > hi)
        return std::nullopt;
    return v;
}

std::string Line(const TGridLine& l) {
    return platform::Format("%d;%s", {l.Width, Hex(l.Color)});
}

constexpr char AlignCodes[] = "LCR";
constexpr char VAlignCodes[] = "TCB";

std::string JoinNumbers(const std::vector<int32_t>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i)
        out += (i ? ";" : "") + std::to_string(v[i]);
    return out;
}

// Whether all columns and all rows stay within the total extent, so that printer pixels fit 32 bits.
bool WithinExtent(const TProfGrid& g) {
    int64_t w = 0, h = 0;
    for (int32_t c = 0; c < g.ColCount(); ++c)
        w += g.ColWidth(c);
    for (int32_t r = 0; r < g.RowCount(); ++r)
        h += g.RowHeight(r);
    return w <= TProfGrid::MaxTotalExtent && h <= TProfGrid::MaxTotalExtent;
}

// The n fields of a value, or none where it has another count: counted before they are split, so that a
// value of millions of ';' makes no strings.
std::vector<std::string> Fields(std::string_view value, size_t n) {
    const size_t k = size_t(std::count(value.begin(), value.end(), ';')) + 1 -
                     (!value.empty() && value.back() == ';' ? 1 : 0);
    return k == n ? SplitFieldsA(value) : std::vector<std::string>();
}

// Reads a settings text into a grid; any line it does not read refuses the whole text.
class TIniReader {
public:
    explicit TIniReader(TProfGrid& g) : G(g) {}

    // A text past the grid's limits is refused too.
    bool Read(const std::vector<std::string>& lines) {
        return Guarded([&] {
            for (const std::string& line : lines)
                if (!line.empty() && !ReadLine(line))
                    return false;
            return true;
        });
    }

    // The lines of a whole text (ended by CR LF, LF or CR), walked in place: a text of millions of
    // lines costs no more memory than the text.
    bool Read(std::string_view text) {
        return Guarded([&] {
            for (size_t i = 0; i < text.size();) {
                const size_t e = std::min(text.find_first_of("\r\n", i), text.size());
                if (e > i && !ReadLine(text.substr(i, e - i)))
                    return false;
                i = e + (e + 1 < text.size() && text[e] == '\r' && text[e + 1] == '\n' ? 2 : 1);
            }
            return true;
        });
    }

private:
    template <class F> bool Guarded(F lines) {
        try {
            if (!lines())
                return false;
        } catch (const std::length_error&) {
            return false;
        }
        return HaveSize && WithinExtent(G);
    }

    bool ReadLine(std::string_view line) {
        if (line.front() == '[')
            return Section(line);
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            return false;
        const std::string key(line.substr(0, eq));
        const std::string_view value = line.substr(eq + 1);
        if (Where == TWhere::Grid)
            return GridKey(key, value);
        if (Where == TWhere::Merge)
            return key == "Area" && MergeArea(value);
        if (Where == TWhere::Cell)
            return CellKey(key, value);
        return false;
    }

    bool Section(std::string_view line) {
        if (line.back() != ']')
            return false;
        const std::string_view name = line.substr(1, line.size() - 2);
        if (name == "Grid" && Where == TWhere::None) {
            Where = TWhere::Grid;
            return true;
        }
        if (!HaveSize)
            return false;
        if (name == "Merge") {
            Where = TWhere::Merge;
            return true;
        }
        if (!name.starts_with("Cell "))
            return false;
        const std::vector<std::string> f = Fields(name.substr(5), 2);
        std::optional<int32_t> c, r;
        if (f.size() != 2 || !(c = Number(f[0], 0, G.ColCount() - 1)) ||
            !(r = Number(f[1], 0, G.RowCount() - 1)))
            return false;
        Where = TWhere::Cell;
        Current = &G.CellAt(*c, *r);
        return true;
    }

    bool Sizes(std::string_view value, int32_t count, bool cols) {
        const std::vector<std::string> f =
            HaveSize ? Fields(value, size_t(count)) : std::vector<std::string>();
        if (f.empty())
            return false;
        for (int32_t i = 0; i < count; ++i) {
            const std::optional<int32_t> v = Number(f[size_t(i)], 0, TProfGrid::MaxExtent);
            if (!v)
                return false;
            cols ? G.SetColWidth(i, *v) : G.SetRowHeight(i, *v);
        }
        return true;
    }

    bool GridKey(const std::string& key, std::string_view value) {
        if (key == "Size") {
            const std::vector<std::string> f = Fields(value, 2);
            std::optional<int32_t> c, r;
            if (HaveSize || f.size() != 2 || !(c = Number(f[0], 1, TProfGrid::MaxCols)) ||
                !(r = Number(f[1], 1, TProfGrid::MaxRows)))
                return false;
            G.SetSize(*c, *r);
            HaveSize = true;
            return true;
        }
        if (key == "Headers" || key == "RichText" || key == "StretchPictures") {
            const std::optional<int32_t> v = Number(value, 0, 1);
            if (!v)
                return false;
            (key == "Headers" ? G.Headers : key == "RichText" ? G.RichText : G.StretchPictures) = *v == 1;
            return true;
        }
        if (key == "Font")
            return Font(value, G.FontName, G.FontSize) && !G.FontName.empty() && G.FontSize > 0;
        if (key == "PrintMargins") {
            const std::vector<std::string> f = Fields(value, 4);
            if (f.size() != 4)
                return false;
            double* m[] = {&G.PrintMargins.Left, &G.PrintMargins.Top, &G.PrintMargins.Right,
                           &G.PrintMargins.Bottom};
            for (size_t i = 0; i < 4; ++i) {
                const std::optional<double> v = ReadFloatComma(f[i]);
                if (!v || *v < 0 || *v > MaxMargin)
                    return false;
                *m[i] = *v;
            }
            return true;
        }
        if (key == "ColWidths")
            return Sizes(value, G.ColCount(), true);
        if (key == "RowHeights")
            return Sizes(value, G.RowCount(), false);
        return false;
    }

    // More lines than the grid keeps areas are refused: each one is checked against all kept.
    bool MergeArea(std::string_view value) {
        const std::vector<std::string> f = Fields(value, 4);
        if (f.size() != 4 || ++Areas > TProfGrid::MaxMerges)
            return false;
        std::optional<int32_t> c, r, n, m;
        if (!(c = Number(f[0], 0, G.ColCount() - 1)) || !(r = Number(f[1], 0, G.RowCount() - 1)) ||
            !(n = Number(f[2], 1, G.ColCount() - *c)) || !(m = Number(f[3], 1, G.RowCount() - *r)))
            return false;
        G.Merge({*c, *r, *n, *m});
        return true;
    }

    // "size;flags;name": flags of B and I; a size of 0 and no name take the grid's.
    static bool Font(std::string_view value, std::string& name, double& size) {
        const size_t a = value.find(';'), b = a == std::string::npos ? a : value.find(';', a + 1);
        if (b == std::string::npos)
            return false;
        const std::optional<int32_t> tenths = Number(value.substr(0, a), 0, int32_t(MaxFontSize * 10));
        if (!tenths)
            return false;
        std::optional<std::string> n = Unescaped(value.substr(b + 1));
        if (!n)
            return false;
        size = *tenths / 10.0;
        name = std::move(*n);
        return true;
    }

    bool Flags(std::string_view value) {
        const size_t a = value.find(';'), b = value.find(';', a + 1);
        const std::string_view flags = value.substr(a + 1, b - a - 1);
        Current->Bold = flags.find('B') != std::string_view::npos;
        Current->Italic = flags.find('I') != std::string_view::npos;
        return flags.find_first_not_of("BI") == std::string_view::npos;
    }

    bool CellKey(const std::string& key, std::string_view value) {
        TGridCell& c = *Current;
        if (key == "Value") {
            std::optional<std::string> v = Unescaped(value);
            if (v)
                c.Value = std::move(*v);
            return v.has_value();
        }
        if (key == "Font")
            return Font(value, c.FontName, c.FontSize) && Flags(value);
        if (key == "Color" || key == "Fill") {
            const std::optional<int32_t> v = value == "-" && key == "Fill" ? -1 : FromHex(value);
            if (v)
                (key == "Color" ? c.Color : c.Fill) = *v;
            return v.has_value();
        }
        if (key == "Align") {
            const std::string_view a(AlignCodes), v(VAlignCodes);
            if (value.size() != 3 || a.find(value[0]) == a.npos || v.find(value[1]) == v.npos ||
                (value[2] != 'W' && value[2] != 'N'))
                return false;
            c.Align = TGridAlign(a.find(value[0]));
            c.VAlign = TGridVAlign(v.find(value[1]));
            c.WordWrap = value[2] == 'W';
            return true;
        }
        TGridLine* line = key == "Left"     ? &c.Left
                          : key == "Top"    ? &c.Top
                          : key == "Right"  ? &c.Right
                          : key == "Bottom" ? &c.Bottom
                                            : nullptr;
        const std::vector<std::string> f = Fields(value, 2);
        std::optional<int32_t> w, rgb;
        if (!line || f.size() != 2 || !(w = Number(f[0], 0, MaxLineWidth)) || !(rgb = FromHex(f[1])))
            return false;
        *line = {*w, *rgb};
        return true;
    }

    enum class TWhere { None, Grid, Merge, Cell };
    TProfGrid& G;
    TWhere Where = TWhere::None;
    bool HaveSize = false;
    size_t Areas = 0;
    TGridCell* Current = nullptr;
};

// ---- A workbook's sheet

int32_t LineWidth(const platform::TXlsxBorderLine& l) {
    if (l.LineStyle == platform::XlsxLineNone)
        return 0;
    return l.Weight == platform::XlsxMedium ? 2 : l.Weight == platform::XlsxThick ? 3 : 1;
}

int32_t Rgb(const platform::TXlsxBook& book, const platform::TXlsxColor& c, int32_t automatic) {
    if (c.Rgb >= 0)
        return c.Rgb;
    const int32_t rgb = c.Index >= 0 ? book.PaletteRgb(c.Index) : -1;
    return rgb >= 0 ? rgb : automatic;
}

// A size or margin of a workbook within [0, hi]; one that is no number ("nan" reads as one) takes the
// default 0, which the settings text can keep.
double Bounded(double v, double hi) {
    return std::isfinite(v) ? std::clamp(v, 0.0, hi) : 0.0;
}

TGridCell SheetCell(const platform::TXlsxBook& book, int32_t sheet, int32_t row, int32_t col) {
    using namespace platform;
    const TXlsxFormat f = book.CellFormat(sheet, row, col);
    TGridCell c;
    c.Value = book.CellText(sheet, row, col);
    c.FontName = FontName(f);
    c.FontSize = Bounded(FontSize(f), MaxFontSize);
    c.Bold = FontFlag(f, TXlsxFontFlag::Bold);
    c.Italic = FontFlag(f, TXlsxFontFlag::Italic);
    c.Color = Rgb(book, FontColor(f), 0);
    if (FillPattern(f) == "solid")
        c.Fill = Rgb(book, FillColor(f), -1);
    const std::string h = HorizontalAlignment(f), v = VerticalAlignment(f);
    c.Align = h == "center" || h == "centerContinuous" ? TGridAlign::Center
              : h == "right"                           ? TGridAlign::Right
                                                       : TGridAlign::Left;
    c.VAlign = v == "top" ? TGridVAlign::Top : v == "center" ? TGridVAlign::Center : TGridVAlign::Bottom;
    c.WordWrap = WrapText(f);
    const auto line = [&](TXlsxEdge e) {
        const TXlsxBorderLine l = BorderLine(f, e);
        return TGridLine{LineWidth(l), Rgb(book, l.Color, 0)};
    };
    c.Left = line(TXlsxEdge::Left);
    c.Top = line(TXlsxEdge::Top);
    c.Right = line(TXlsxEdge::Right);
    c.Bottom = line(TXlsxEdge::Bottom);
    return c;
}

int32_t Extent(double pixels) {
    return pixels > 0 ? int32_t(std::lround(std::min(pixels, double(TProfGrid::MaxExtent)))) : 0;
}

// A merged area is drawn with the lines of its first cell: the right line is the one its top-right cell
// has, the bottom line its bottom-left cell's, as the workbook stores them.
void FrameMerged(TProfGrid& g, const platform::TXlsxRange& a, int32_t h) {
    const TGridCell* right = a.Cols > 1 ? g.Cell(a.Col + a.Cols - 2 + h, a.Row - 1 + h) : nullptr;
    const TGridCell* bottom = a.Rows > 1 ? g.Cell(a.Col - 1 + h, a.Row + a.Rows - 2 + h) : nullptr;
    if (!right && !bottom && !g.Cell(a.Col - 1 + h, a.Row - 1 + h))
        return;
    // An edge cell the sheet does not store has no line: the first cell's inner one is no edge either.
    const TGridLine r = right ? right->Right : TGridLine{}, b = bottom ? bottom->Bottom : TGridLine{};
    TGridCell& first = g.CellAt(a.Col - 1 + h, a.Row - 1 + h);
    if (a.Cols > 1)
        first.Right = r;
    if (a.Rows > 1)
        first.Bottom = b;
}

bool Overlap(const TGridArea& a, const TGridArea& b) {
    return b.Col < a.Col + a.Cols && a.Col < b.Col + b.Cols && b.Row < a.Row + a.Rows &&
           a.Row < b.Row + b.Rows;
}

bool IsDefault(const TGridCell& c) {
    const TGridCell d;
    return c.Value.empty() && !c.Picture && c.FontName.empty() && c.FontSize == 0 && !c.Bold && !c.Italic &&
           c.Color == d.Color && c.Fill == d.Fill && c.Align == d.Align && c.VAlign == d.VAlign &&
           c.WordWrap == d.WordWrap && c.Left == d.Left && c.Top == d.Top && c.Right == d.Right &&
           c.Bottom == d.Bottom;
}

} // namespace

TProfGrid::TProfGrid() {
    SetSize(5, 5);
}

void TProfGrid::SetSize(int32_t cols, int32_t rows) {
    FColWidths.resize(size_t(std::max(cols, 0)), DefaultColWidth);
    FRowHeights.resize(size_t(std::max(rows, 0)), DefaultRowHeight);
    std::erase_if(FCells, [&](const auto& e) { return e.first.first >= cols || e.first.second >= rows; });
    std::erase_if(FMerges,
                  [&](const TGridArea& a) { return a.Col + a.Cols > cols || a.Row + a.Rows > rows; });
    FIndexed = false;
}

std::vector<int32_t> TProfGrid::PrintEdges(bool Cols, int32_t Dpi) const {
    const std::vector<int32_t>& sizes = Cols ? FColWidths : FRowHeights;
    const int64_t dpi = std::clamp(Dpi, 1, MaxPrintDpi);
    const int64_t screen = std::max(platform::Screen().PixelsPerInch(), 1);
    std::vector<int32_t> e{0};
    int64_t sum = 0;
    for (const int32_t w : sizes) {
        sum += std::max(w, 0);
        e.push_back(int32_t(std::min<int64_t>(sum * dpi / screen, std::numeric_limits<int32_t>::max())));
    }
    return e;
}

const TGridCell* TProfGrid::Cell(int32_t c, int32_t r) const {
    const auto it = FCells.find({c, r});
    return it == FCells.end() ? nullptr : &it->second;
}

TGridCell& TProfGrid::CellAt(int32_t c, int32_t r) {
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount())
        throw std::out_of_range(platform::Format("Buňka %d, %d mimo mřížku", {c, r}));
    const auto it = FCells.find({c, r});
    if (it != FCells.end())
        return it->second;
    if (FCells.size() >= MaxCells)
        throw std::length_error(platform::Format("Mřížka má víc než %d buněk", {MaxCells}));
    return FCells[{c, r}];
}

const std::vector<TProfGrid::TSpanRef>& TProfGrid::MergesOfColumn(int32_t c) const {
    if (!FIndexed) {
        FMergeIndex.assign(FColWidths.size(), {});
        for (size_t i = 0; i < FMerges.size(); ++i) {
            const TGridArea& a = FMerges[i];
            for (int32_t col = a.Col; col < a.Col + a.Cols; ++col)
                FMergeIndex[size_t(col)].push_back({a.Row, a.Row + a.Rows, i});
        }
        for (auto& column : FMergeIndex)
            std::sort(column.begin(), column.end(),
                      [](const TSpanRef& x, const TSpanRef& y) { return x.RowFrom < y.RowFrom; });
        FIndexed = true;
    }
    return FMergeIndex.at(size_t(c));
}

TGridArea TProfGrid::Span(int32_t c, int32_t r) const {
    if (c >= 0 && c < ColCount()) {
        const std::vector<TSpanRef>& column = MergesOfColumn(c);
        auto it = std::upper_bound(column.begin(), column.end(), r,
                                   [](int32_t row, const TSpanRef& x) { return row < x.RowFrom; });
        if (it != column.begin() && r < (--it)->RowTo)
            return FMerges[it->Index];
    }
    return {c, r, 1, 1};
}

bool TProfGrid::IsMergedTail(int32_t c, int32_t r) const {
    const TGridArea a = Span(c, r);
    return a.Col != c || a.Row != r;
}

void TProfGrid::Merge(const TGridArea& a) {
    const auto overlaps = [&](const TGridArea& b) { return Overlap(a, b); };
    if (a.Col < 0 || a.Row < 0 || a.Cols < 1 || a.Rows < 1 || a.Col + a.Cols > ColCount() ||
        a.Row + a.Rows > RowCount())
        throw std::out_of_range(platform::Format("Oblast %d, %d mimo mřížku", {a.Col, a.Row}));
    // The limit is checked before anything is erased: a refused merge leaves the grid as it was.
    const bool single = a.Cols == 1 && a.Rows == 1;
    if (!single && FMerges.size() - size_t(std::count_if(FMerges.begin(), FMerges.end(), overlaps)) >= MaxMerges)
        throw std::length_error(platform::Format("Mřížka má víc než %d sloučených oblastí", {MaxMerges}));
    std::erase_if(FMerges, overlaps);
    FIndexed = false;
    if (!single)
        FMerges.push_back(a);
}

std::vector<std::string> TProfGrid::SaveToIniStrings() const {
    std::vector<std::string> out{
        "[Grid]",
        platform::Format("Size=%d;%d", {ColCount(), RowCount()}),
        platform::Format("Headers=%d", {int32_t(Headers)}),
        platform::Format("RichText=%d", {int32_t(RichText)}),
        platform::Format("StretchPictures=%d", {int32_t(StretchPictures)}),
        platform::Format("Font=%d;;%s", {int32_t(std::lround(FontSize * 10)), Escaped(FontName)}),
        platform::Format("PrintMargins=%0.4f;%0.4f;%0.4f;%0.4f",
                         {PrintMargins.Left, PrintMargins.Top, PrintMargins.Right, PrintMargins.Bottom}),
        "ColWidths=" + JoinNumbers(FColWidths),
        "RowHeights=" + JoinNumbers(FRowHeights)};
    if (!FMerges.empty())
        out.emplace_back("[Merge]");
    for (const TGridArea& a : FMerges)
        out.push_back(platform::Format("Area=%d;%d;%d;%d", {a.Col, a.Row, a.Cols, a.Rows}));
    for (const auto& [at, c] : FCells) {
        const std::string flags = std::string(c.Bold ? "B" : "") + (c.Italic ? "I" : "");
        out.push_back(platform::Format("[Cell %d;%d]", {at.first, at.second}));
        out.push_back("Value=" + Escaped(c.Value));
        out.push_back(platform::Format("Font=%d;%s;%s",
                                       {int32_t(std::lround(c.FontSize * 10)), flags, Escaped(c.FontName)}));
        out.push_back("Color=" + Hex(c.Color));
        out.push_back("Fill=" + (c.Fill < 0 ? std::string("-") : Hex(c.Fill)));
        out.push_back(std::string("Align=") + AlignCodes[int(c.Align)] + VAlignCodes[int(c.VAlign)] +
                      (c.WordWrap ? 'W' : 'N'));
        out.push_back("Left=" + Line(c.Left));
        out.push_back("Top=" + Line(c.Top));
        out.push_back("Right=" + Line(c.Right));
        out.push_back("Bottom=" + Line(c.Bottom));
    }
    return out;
}

template <class Text> bool TProfGrid::LoadFrom(const Text& text) {
    TProfGrid g;
    g.FCells.clear();
    g.FMerges.clear();
    if (!TIniReader(g).Read(text))
        return false;
    *this = std::move(g);
    return true;
}

bool TProfGrid::LoadFromIniStrings(const std::vector<std::string>& lines) {
    return LoadFrom(lines);
}

bool TProfGrid::LoadFromIniText(std::string_view text) {
    return LoadFrom(text);
}

void TProfGrid::ImportFromExcel(const platform::TXlsxBook& book, int32_t sheet) {
    const platform::TXlsxRange u = book.StoredRange(sheet);
    const int32_t h = Headers ? 1 : 0;
    const std::vector<platform::TXlsxRange> merges = book.MergedAreas(sheet);
    int32_t cols = u.Rows ? u.Col - 1 + u.Cols : 1, rows = u.Rows ? u.Row - 1 + u.Rows : 1;
    for (const platform::TXlsxRange& a : merges) {
        cols = std::max(cols, a.Col - 1 + a.Cols);
        rows = std::max(rows, a.Row - 1 + a.Rows);
    }
    if (cols + h > MaxCols || rows + h > MaxRows)
        throw platform::EXlsxError(
            platform::Format("List je větší než %d sloupců a %d řádků", {MaxCols, MaxRows}));
    TProfGrid g;
    g.FCells.clear();
    g.Headers = Headers;
    g.RichText = RichText;
    g.StretchPictures = StretchPictures;
    g.FontName = FontName;
    g.FontSize = FontSize;
    g.SetSize(cols + h, rows + h);
    // A width of characters of the standard font: 7 pixels each and 5 of padding; heights in points.
    for (int32_t c = 1; c <= cols; ++c)
        g.SetColWidth(c - 1 + h, Extent(book.ColumnWidth(sheet, c) * 7 + 5));
    for (int32_t r = 1; r <= rows; ++r)
        g.SetRowHeight(r - 1 + h, Extent(book.RowHeight(sheet, r) * 96 / 72));
    try {
        for (int32_t r = u.Row; r < u.Row + u.Rows; ++r)
            for (int32_t c = u.Col; c < u.Col + u.Cols; ++c)
                if (book.CellExists(sheet, r, c)) {
                    TGridCell cell = SheetCell(book, sheet, r, c);
                    if (!IsDefault(cell))
                        g.CellAt(c - 1 + h, r - 1 + h) = std::move(cell);
                }
        // A merge over one taken already is left out: merging would drop the one framed before.
        for (const platform::TXlsxRange& a : merges) {
            const TGridArea area{a.Col - 1 + h, a.Row - 1 + h, a.Cols, a.Rows};
            if (std::ranges::any_of(g.Merges(), [&](const TGridArea& b) { return Overlap(area, b); }))
                continue;
            g.Merge(area);
            FrameMerged(g, a, h);
        }
    } catch (const std::length_error& e) {
        throw platform::EXlsxError(e.what());
    }
    if (!WithinExtent(g))
        throw platform::EXlsxError(
            platform::Format("List je širší nebo vyšší než %d bodů", {MaxTotalExtent}));
    const platform::TXlsxPageSetup page = book.PageSetup(sheet);
    const auto margin = [](double m) { return Bounded(m, MaxMargin); }; // as the settings text takes them
    g.PrintMargins = {margin(page.Left), margin(page.Top), margin(page.Right), margin(page.Bottom)};
    *this = std::move(g);
}

} // namespace tarvo
