// Drawing of cell-grid tables: border lines with their dash patterns, cell texts and data rows.
#include "geomplan/DGridAtr.h"

#include "foundation/DLibType_Styles.h" // KodTypuCary, StylCary
#include "foundation/JxDevInf.h"        // DevInfCtx().FontKoef
#include "platform/Canvas.h"

#include <algorithm>

namespace tarvo {
namespace {

// A rectangle from two corners in any order.
platform::TRect Span(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Keeps the canvas's clipping and text state over a cell's text.
class TTextState {
public:
    // Restores the saved values on every way out of the text routines, including their early
    // returns. The text colour, pen and brush are not kept, so they stay as the last drawing step
    // left them.
    explicit TTextState(platform::TCanvas& c)
        : FC(c), FClip(c.ClipRect()), FFont(c.Font), FMode(c.BkMode), FAlign(c.TextAlign), FBk(c.BkColor) {}
    ~TTextState() {
        FC.SetClipRect(FClip);
        FC.Font = FFont;
        FC.BkMode = FMode;
        FC.TextAlign = FAlign;
        FC.BkColor = FBk;
    }
    // A copy would put the state back a second time, at a moment nobody expects.
    TTextState(const TTextState&) = delete;
    TTextState& operator=(const TTextState&) = delete;

private:
    platform::TCanvas& FC;
    std::optional<platform::TRect> FClip;
    platform::TFont FFont;
    int32_t FMode;
    uint32_t FAlign;
    TColor FBk;
};

} // namespace

// Height, weight, italics and underline come from the descriptor, strike-out and pitch from F. Kx
// serves only the comparison with Ky: when the two differ, an explicit character width is set,
// otherwise 0 leaves the width to the font mapper.
platform::TFont TBunkyGridu::CreateMujFont(const platform::TFont& F, const TFontDesc& aDsc, double Kx,
                                           double Ky) const {
    const double size = aDsc.Height * FScale * 0.01 * Ky * DevInfCtx().FontKoef;
    platform::TFont f;
    const auto& names = PaletteCtx().FontNames;
    // A font index past the end of the palette's list falls back to Arial instead of reading
    // outside it.
    f.Face = aDsc.iFont < names.size() ? names[aDsc.iFont] : std::string("Arial");
    // A negative height asks for the character height without internal leading. A size of 12 gives
    // -16.
    f.Height = -Round(size * 1.3333333333);
    f.Width = Ky != Kx ? Round(size) : 0;
    // Bold needs all three low bits: Styl 0x17 is bold italic, while 0x13 is italic of normal
    // weight.
    f.Weight = (aDsc.Styl & 7) == 7 ? 700 : 400;
    f.Italic = (aDsc.Styl & 0x10) != 0;
    f.Underline = (aDsc.Styl & 0x20) != 0;
    f.StrikeOut = F.StrikeOut;
    f.CharSet = aDsc.Rotace == 0 ? 238 : 0;
    f.PitchAndFamily = F.PitchAndFamily;
    return f;
}

// AF is both the base and the result, so its strike-out and pitch survive each change of
// descriptor.
void TBunkyGridu::NastavFnDsc(const TFontDesc& aDsc, double koefX, double KoefY) {
    AF = CreateMujFont(AF, aDsc, koefX, KoefY);
}

// Rect holds the cell with its top and left borders but without the bottom and right ones, which
// lie just outside it. Linky gives the four border widths in pixels, so the outer edge is
// Rect.Right + Linky.Right, and likewise at the bottom.
void TBunkyGridu::GetRamAtr(int32_t ACol, int32_t ARow, platform::TRect& Rect, platform::TRect& Linky) const {
    int64_t above = 0;
    // The rows above are summed unscaled and rounded once, so rounding errors do not add up down
    // the table. Two rows of 4 at a scale of 0.4 give 3.2, so Top is 3; rounding each row first
    // would give 4.
    for (int32_t r = 0; r < ARow; ++r)
        above += GetVyskaBunky(r).Full();
    int64_t before = 0;
    for (int32_t c = 0; c < ACol; ++c)
        before += GetSirkaBunky(c).Full();
    const TVyskaBunkyRec v = GetVyskaBunky(ARow);
    const TSirkaBunkyRec s = GetSirkaBunky(ACol);
    Rect.Top = Round(above * VKoefH);
    Rect.Bottom = Rect.Top + Round(v.Vyska * VKoefH + v.Hokraj * VKoefH);
    Rect.Left = Round(before * VKoefW);
    Rect.Right = Rect.Left + Round(s.Sirka * VKoefW + s.Lokraj * VKoefW);
    Linky = {Round(s.Lokraj * VKoefW), Round(v.Hokraj * VKoefH), Round(s.Pokraj * VKoefW),
             Round(v.Dokraj * VKoefH)};
}

void TBunkyGridu::GetCellAtr0(int32_t ACol, int32_t ARow, TCellAtr& CellAtr) const {
    CellAtr.ram = FMemCell->Cell(ACol, ARow);
    GetRamAtr(ACol, ARow, CellAtr.rect, CellAtr.Linky);
}

// For a merged cell the left and top sides come from its first cell, the right and bottom sides
// from its last one. nCols and nRows count the further cells: nCols 2 at column 1 takes the right
// side from column 3. The data reference stays that of the first cell.
void TBunkyGridu::GetCellAtr(int32_t ACol, int32_t ARow, TCellAtr& CellAtr) const {
    GetCellAtr0(ACol, ARow, CellAtr);
    if (CellAtr.ram.nCols <= 0 && CellAtr.ram.nRows <= 0)
        return;
    TCellAtr corner;
    GetCellAtr0(ACol + std::max<int32_t>(CellAtr.ram.nCols, 0),
                ARow + std::max<int32_t>(CellAtr.ram.nRows, 0), corner);
    CellAtr.ram.Right = corner.ram.Right;
    CellAtr.ram.Bottom = corner.ram.Bottom;
    CellAtr.rect.Right = corner.rect.Right;
    CellAtr.rect.Bottom = corner.rect.Bottom;
    CellAtr.Linky.Right = corner.Linky.Right;
    CellAtr.Linky.Bottom = corner.Linky.Bottom;
}

// Draws one border line at At, running from From to To. FBarvy must be filled before this, which
// StartPass does at the start of each drawing pass.
void TBunkyGridu::Linka(platform::TCanvas& Canv, const TCaraBunky& c, bool horizontal, int32_t At,
                        int32_t From, int32_t To, int32_t Index) const {
    if (c.Videt == 0 || c.Sila == 0)
        return;
    // The sign decides which way the thickness grows from At. With At 50 and a thickness of 3,
    // Index 0 fills 50 to 53 and any other Index fills 47 to 50, so only a line on the grid's
    // first edge grows forward.
    int32_t t = Round(c.Sila * (horizontal ? VKoefH : VKoefW));
    if (Index != 0)
        t = -t;
    Canv.Pen.Color = FBarvy[c.Barva];
    Canv.Pen.Width = 0;
    Canv.Pen.Style = platform::psSolid;
    Canv.Brush.Color = FBarvy[c.Barva];
    Canv.Brush.Style = platform::bsSolid;
    auto stretch = [&](int32_t a, int32_t b) {
        // A line whose scaled thickness rounds to 0 is still drawn, as a thin pen line; the others
        // are filled rectangles. That is why both pen and brush are set above.
        if (t != 0)
            Canv.FillRect(horizontal ? Span(a, At, b, At + t) : Span(At, a, At + t, b));
        else if (horizontal) {
            Canv.MoveTo(a, At);
            Canv.LineTo(b, At);
        } else {
            Canv.MoveTo(At, a);
            Canv.LineTo(At, b);
        }
    };
    const TStylCary* styl = StylCary(KodTypuCary(c.Styl));
    // The limit of 8 matches the size of d below. A missing style or one without elements gives a
    // solid line.
    const int32_t n = styl == nullptr ? 0 : std::min(styl->Pocet & 0xFFFF, 8);
    if (n == 0) {
        stretch(From, To);
        return;
    }
    const double perMm = horizontal ? FPixPerMw : FPixPerMh;
    int32_t d[8];
    for (int32_t i = 0; i < n; ++i)
        d[i] = std::max(Round(styl->Prvky[i] * perMm), 1);
    // Drawn and blank stretches alternate across repetitions, each ending at the next distance.
    bool drawn = true;
    // The distances count from the start of a repetition. With 5 and 8, pixels 0 to 5 are drawn, 5
    // to 8 are blank and the next repetition starts drawn at 8. With 5, 8 and 10 the count is odd,
    // so the repetition starting at 10 begins with a blank.
    for (int32_t start = From; start <= To; start += d[n - 1]) {
        int32_t a = start;
        for (int32_t i = 0; i < n && a <= To; ++i) {
            if (drawn)
                stretch(a, std::min(start + d[i], To));
            drawn = !drawn;
            a = start + d[i];
        }
    }
}

void TBunkyGridu::CellLines(platform::TCanvas& Canv, int32_t ACol, int32_t ARow, int32_t X0, int32_t Y0,
                            uint8_t Sides) const {
    TCellAtr ca;
    // Takes the single cell's own frame even inside a merged area, since DrawRows walks the area's
    // edge cell by cell.
    GetCellAtr0(ACol, ARow, ca);
    const auto& r = ca.rect;
    const auto& l = ca.Linky;
    // The lines run to the outer edge of the far border, so they meet in the corner without a gap.
    const int32_t right = r.Right + l.Right + X0;
    const int32_t bottom = r.Bottom + l.Bottom + Y0;
    if (Sides & sdTop)
        Linka(Canv, ca.ram.Top, true, r.Top + Y0, r.Left + X0, right, ARow);
    if (Sides & sdBottom)
        Linka(Canv, ca.ram.Bottom, true, bottom, r.Left + X0, right, ARow + 1);
    if (Sides & sdLeft)
        Linka(Canv, ca.ram.Left, false, r.Left + X0, r.Top + Y0, bottom, ACol);
    if (Sides & sdRight)
        Linka(Canv, ca.ram.Right, false, right, r.Top + Y0, bottom, ACol + 1);
}

// Takes the current palette colours and drops the descriptor fonts. DrawRows, DrawDataCols and
// DrawDataRow each call it first, because Linka and the text routines index FBarvy.
void TBunkyGridu::StartPass() {
    FreeDescFont();
    FBarvy = PaletteCtx().MapColors;
}

void TBunkyGridu::Draw(int32_t X, int32_t Y, platform::TCanvas& Canv) {
    DrawRows(0, FRowCount - 1, X, Y, Canv);
}

void TBunkyGridu::DrawRows(int32_t Row1, int32_t Row2, int32_t X0, int32_t Y0, platform::TCanvas& Canv) {
    StartPass();
    for (int32_t r = std::max(Row1, 0); r <= std::min(Row2, FRowCount - 1); ++r)
        for (int32_t c = 0; c < FColCount; ++c) {
            const TAtrBunky a = FMemCell->Cell(c, r);
            // A negative count in either direction leaves the cell out altogether, both lines and
            // text.
            if (a.nCols < 0 || a.nRows < 0)
                continue;
            if (a.nCols == 0 && a.nRows == 0)
                CellLines(Canv, c, r, X0, Y0, sdTop | sdBottom | sdLeft | sdRight);
            else {
                // Only the outline of a merged area is drawn, each piece with the line of the cell
                // it belongs to. The lines between the inner cells are left out.
                for (int32_t cc = c; cc <= c + a.nCols; ++cc) {
                    CellLines(Canv, cc, r, X0, Y0, sdTop);
                    CellLines(Canv, cc, r + a.nRows, X0, Y0, sdBottom);
                }
                for (int32_t rr = r; rr <= r + a.nRows; ++rr) {
                    CellLines(Canv, c, rr, X0, Y0, sdLeft);
                    CellLines(Canv, c + a.nCols, rr, X0, Y0, sdRight);
                }
            }
            if (const TDataBunky* d = FMemCell->Data(a)) {
                TCellAtr ca;
                GetCellAtr(c, r, ca);
                DrawCellText(Canv, *d, d->GetStr(c, r), ca, {}, X0, Y0, false);
            }
        }
}

void TBunkyGridu::DrawCellText(platform::TCanvas& Canv, const TDataBunky& d, const std::string& text,
                               const TCellAtr& ca, int32_t Shift, int32_t X0, int32_t Y0, bool DataRow) {
    const double k = HPix / 72;
    TTextState keep(Canv);
    const platform::TRect& r = ca.rect;
    // The clip ends at Rect, so a long text cannot run over the cell's right and bottom borders.
    Canv.SetClipRect(platform::TRect{r.Left + X0, r.Top + Shift + Y0, r.Right + X0, r.Bottom + Shift + Y0});
    Canv.TextColor = FBarvy[d.F.ColTx];
    Canv.BkMode = platform::TRANSPARENT;
    Canv.TextAlign = platform::TA_LEFT | platform::TA_TOP;
    const int32_t L = r.Left + ca.Linky.Left;
    const int32_t R = r.Right;
    // A data row starts at the shifted top without the top border's width. Other cells add that
    // width and no shift; DrawRows passes them a shift of 0.
    const int32_t T = DataRow ? r.Top + Shift : r.Top + ca.Linky.Top;
    const int32_t B = r.Bottom + Shift;
    const size_t slash = text.find('\\');
    // With dva set, the first backslash splits the text: "12\3" becomes 12 above 3. Data rows are
    // left to PisTextBunky, which places the two parts around the cell's middle instead of at its
    // top and bottom.
    if (d.F.dva != 0 && slash != std::string::npos && !DataRow) {
        Canv.Font = CreateMujFont(AF, d.F.Dsc, 0.7 * k, 0.7 * k);
        const std::string up = text.substr(0, slash);
        const std::string down = text.substr(slash + 1);
        const int32_t h = Canv.TextExtent("W").Y;
        Canv.TextOut(L + (R - L) / 2 - Canv.TextExtent(up).X / 2 + X0, T + 1 + Y0, up);
        Canv.TextOut(L + (R - L) / 2 - Canv.TextExtent(down).X / 2 + X0, B - h - Round(k) + Y0, down);
        Linka(Canv, SetCaraBunky(0, 15, 0, true), true, (T + B) / 2 + Y0, r.Left + 16 + X0, r.Right - 8 + X0,
              0);
        return;
    }
    PisTextBunky(Canv, d, text, platform::TRect{L, T, R, B}, X0, Y0, DataRow);
}

void TBunkyGridu::PisTextBunky(platform::TCanvas& Canv, const TDataBunky& d, const std::string& text,
                               const platform::TRect& Area, int32_t X0, int32_t Y0, bool DataRow) const {
    const double k = HPix / 72;
    // Scales the font height by the ratio of the vertical to the horizontal scale, so the text
    // follows a grid stretched in one direction.
    const double ky = k * VKoefH / VKoefW;
    const auto [L, T, R, B] = Area;
    const size_t slash = text.find('\\');
    if (d.F.dva != 0 && slash != std::string::npos && DataRow) {
        // A data row's fraction: the parts above and below the cell's middle, a line between them.
        Canv.Font = CreateMujFont(AF, d.F.Dsc, 0.7 * k, 0.7 * k);
        const std::string up = text.substr(0, slash);
        const std::string down = text.substr(slash + 1);
        const int32_t h = Canv.TextExtent("W").Y;
        const int32_t wUp = Canv.TextExtent(up).X;
        const int32_t wDown = Canv.TextExtent(down).X;
        const int32_t m = (T + B) / 2;
        Canv.TextOut(L + (R - L) / 2 - wUp / 2 + X0, m - h - 1 + Y0, up);
        Canv.TextOut(L + (R - L) / 2 - wDown / 2 + X0, m + 1 + Y0, down);
        // The line is as wide as the wider part, but keeps at least 10 pixels free on each side.
        // In a cell 100 wide with parts of 40 and 30, u is 30 and the line is 40 long; in a cell
        // 50 wide, u rises from 5 to 10.
        const int32_t u = std::max((R - L - std::max(wUp, wDown)) / 2, 10);
        Linka(Canv, SetCaraBunky(0, 10, 0, true), true, m + Y0, L + u + X0, R - u + X0, 0);
        return;
    }
    Canv.Font = CreateMujFont(AF, d.F.Dsc, k, ky);
    const int32_t h = Canv.TextExtent("W").Y;
    const int32_t w = Canv.TextExtent(text).X;
    const int32_t above = DataRow ? Round(ky) : Round(k);
    // The codes lie like the keys of a numeric keypad: 1 to 3 bottom, 4 to 6 middle, 7 to 9 top,
    // each from left to right. So 9 is top right, and a code out of range becomes 4, middle left.
    const int32_t alig = d.F.Alig >= 1 && d.F.Alig <= 9 ? d.F.Alig : 4;
    const int32_t col = (alig - 1) % 3;
    const int32_t x = col == 0 ? L + Round(k) : col == 1 ? L + (R - L) / 2 - w / 2 : R - w - Round(3 * k);
    const int32_t y = alig <= 3 ? B - h - above : alig <= 6 ? std::max((T + B - h) / 2, 1) : T + 1;
    Canv.TextOut(x + X0, y + Y0, text);
}

// Draws the vertical lines of Rows data rows in one stroke per column, using the first row below
// the header as the template. Returns the y where they end, or Y0 when there is no template row.
int32_t TBunkyGridu::DrawDataCols(int32_t Rows, int32_t X0, int32_t Y0, platform::TCanvas& Canv) {
    StartPass();
    const int32_t row = FHdrRowCount;
    if (row < 0 || row >= FRowCount)
        return Y0;
    int32_t bottom = Y0;
    for (int32_t c = 0; c < FColCount; ++c) {
        TCellAtr ca;
        GetCellAtr(c, row, ca);
        // The pitch is the row height plus its bottom border, the same sum as in DrawDataRow; the
        // two must agree or lines and records drift apart. With Top 40, Bottom 60, border 1 and 3
        // rows, the pitch is 21 and the lines end at 60 + 42 + 1 = 103, plus Y0.
        const int32_t p = ca.Linky.Bottom + ca.rect.Bottom - ca.rect.Top;
        bottom = ca.rect.Bottom + p * (Rows - 1) + Y0 + 1;
        Linka(Canv, ca.ram.Left, false, ca.rect.Left + X0, Y0 + ca.rect.Top - 1, bottom, c);
        Linka(Canv, ca.ram.Right, false, ca.rect.Right + ca.Linky.Right + X0, Y0 + ca.rect.Top - 1, bottom,
              c + 1);
    }
    return bottom;
}

void TBunkyGridu::DrawDataRow(int32_t Row, int32_t Index, int32_t X0, int32_t Y0, platform::TCanvas& Canv) {
    StartPass();
    // Row picks the template row below the header. The value 99 means a text record, which borrows
    // the first template row.
    const bool textRecord = Row == 99;
    const int32_t tr = FHdrRowCount + (textRecord ? 0 : Row);
    if (tr < 0 || tr >= FRowCount)
        return;
    std::vector<int32_t> dataCols;
    int32_t shift = 0;
    // Every kind's record lies where the first template row's would: Index of its pitches below it.
    platform::TRect first, firstLines;
    GetRamAtr(0, FHdrRowCount, first, firstLines);
    const int32_t pitch = firstLines.Bottom + first.Bottom - first.Top;
    for (int32_t c = 0; c < FColCount; ++c) {
        TCellAtr ca;
        GetCellAtr(c, tr, ca);
        // The first merged cell ends the scan, so neither it nor the columns to its right get
        // lines or text.
        if (ca.ram.nCols != 0 || ca.ram.nRows != 0)
            break;
        // Cancels the template row's own position. With the first row at 40, a pitch of 21, Index
        // 2 and a template row at 61, the shift is 21 and the record lands at 82, two pitches
        // below the first row.
        shift = Index * pitch + first.Top - ca.rect.Top;
        const int32_t right = ca.rect.Right + ca.Linky.Right + X0;
        Linka(Canv, ca.ram.Top, true, ca.rect.Top + shift + Y0, ca.rect.Left + X0, right, tr);
        Linka(Canv, ca.ram.Bottom, true, ca.rect.Bottom + ca.Linky.Bottom + shift + Y0, ca.rect.Left + X0,
              right, tr + 1);
        if (FMemCell->Data(ca.ram) != nullptr)
            dataCols.push_back(c);
    }
    // Texts come after the horizontal lines of all the columns, because a text record may spread
    // over several cells and has to cover what lies under it.
    for (int32_t c : dataCols) {
        TCellAtr ca;
        GetCellAtr(c, tr, ca);
        TDataBunky& d = *FMemCell->Data(ca.ram);
        if (!textRecord) {
            DrawCellText(Canv, d, d.GetStr(c, tr), ca, shift, X0, Y0, true);
            continue;
        }
        // This changes the grid's own cell data, not a copy, so Typ stays 2 after the call.
        d.F.Typ = 2;
        const std::string text = d.GetStr(c, -1);
        if (text.empty())
            continue;
        DrawTextRecord(Canv, d, text, ca, shift, X0, Y0);
        // One text stands for the whole record: the first column that yields a non-empty one wins.
        break;
    }
}

void TBunkyGridu::DrawTextRecord(platform::TCanvas& Canv, const TDataBunky& d, const std::string& text,
                                 const TCellAtr& ca, int32_t Shift, int32_t X0, int32_t Y0) {
    const double k = HPix / 72;
    TTextState keep(Canv);
    Canv.Font = CreateMujFont(AF, d.F.Dsc, k, k * VKoefH / VKoefW);
    const platform::TPoint size = Canv.TextExtent(text);
    const int32_t T = ca.rect.Top + Shift;
    const int32_t B = ca.rect.Bottom + Shift;
    const int32_t x = ca.rect.Left + Round(k) + X0;
    const int32_t y = std::max((T + B - Canv.TextExtent("W").Y) / 2, 1) + Y0;
    // The clip follows the width of the text, not of the cell, so the record can run on across the
    // following columns. Its opaque white background hides lines already drawn there.
    Canv.SetClipRect(platform::TRect{x, T + Y0, x + size.X + 10, B + Y0});
    Canv.TextColor = FBarvy[d.F.ColTx];
    Canv.BkMode = platform::OPAQUE;
    Canv.BkColor = platform::clWhite;
    Canv.TextAlign = platform::TA_LEFT | platform::TA_TOP;
    Canv.TextOut(x, y, text);
}

} // namespace tarvo
