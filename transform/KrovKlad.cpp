/*
 * Keeps one S-JTSK sheet with its geometry and draws it as a cell of its 1:5000 sheet. A point
 * comes in through ListMapy and a base-sheet row through ZvolList50; both set the base sheet and
 * XY50 first, then call ZeTextu, which derives scale, quarters, corners and limits from the
 * designation text. Kresli, Bunka and BodObrazku only read that shared state, and a point from
 * BodObrazku can go back into ListMapy.
 */
#include "transform/KrovKlad.h"

#include "platform/Canvas.h"
#include "platform/Format.h"

namespace tarvo {

namespace {

// The quarter's column from the west and row from the north (1 north-west ... 4 south-east).
int32_t SloupecCtvrti(uint16_t q) {
    return q == 2 || q == 4 ? 1 : 0;
}
int32_t RadekCtvrti(uint16_t q) {
    return q == 3 || q == 4 ? 1 : 0;
}

// The row of the base sheet in the names' table, -1 for none.
int32_t RadekList50(uint16_t iy50, uint16_t ix50) {
    for (int32_t row = 0; row < ListSM5Count; ++row)
        if (const TListSM5Rec r = ListJTSKParam(row); r.iy50 == iy50 && r.ix50 == ix50)
            return row;
    return -1;
}

} // namespace

TKrovKlad::TKrovKlad() {
    ListMapy({1160000, 575000}, 500);
}

bool TKrovKlad::ListMapy(const TDPoint& p, uint16_t aMer) {
    if (p.X == Op.X && p.Y == Op.Y && aMer == FMer)
        return false;
    Op = p;
    const TListKrovak1 l = XYToListJTSK(p);
    if (l == list && aMer == FMer)
        return false;
    list = l;
    Row50 = RadekList50(list.iy50, list.ix50);
    XY50 = RohListu50(list);
    // Any other scale becomes 500 here, because DesignationText returns an empty text for it and
    // ZeTextu would then read the whole base sheet.
    Text = DesignationText(list, aMer == 5000 || aMer == 2000 || aMer == 1000 ? aMer : 500);
    ZeTextu(Text);
    return true;
}

void TKrovKlad::ZeTextu(const std::string& text) {
    Text = text;
    // The base sheet comes from list and LimList50 from XY50, so both must be set before this
    // call. Text without a valid column and row gives scale 50000 and the base sheet's corners.
    const TMapSheet s = EvalDesignation(text, list.iy50, list.ix50);
    list.sl5 = s.List.sl5;
    list.vr5 = s.List.vr5;
    list.l2 = s.List.l2;
    list.l1 = s.List.l1;
    list.l5 = s.List.l5;
    FMer = s.Scale;
    X5000 = s.X5000;
    Y5000 = s.Y5000;
    LHX = s.LHX;
    LHY = s.LHY;
    dXl = s.dXl;
    dYl = s.dYl;
    LimList = {LHX, LHY, LHX + dXl, LHY + dYl};
    LimList50 = {XY50.X, XY50.Y, XY50.X + 20000, XY50.Y + 25000};
}

void TKrovKlad::ZvolList50(int32_t row) {
    const TListSM5Rec r = ListJTSKParam(row);
    list.iy50 = r.iy50;
    list.ix50 = r.ix50;
    XY50 = RohListu50(list);
    Row50 = row >= 0 && row < ListSM5Count ? row : -1;
    ZeTextu(Text);
}

int32_t TKrovKlad::Bunek() const {
    switch (FMer) {
    case 5000:
        return 1;
    case 2000:
        return 2;
    case 1000:
        return 4;
    case 500:
        return 8;
    default:
        return 0;
    }
}

std::pair<int32_t, int32_t> TKrovKlad::Bunka() const {
    int32_t col = 0, row = 0;
    const uint16_t q[] = {list.l2, list.l1, list.l5};
    // Each quarter adds one binary digit to column and row, coarsest first. Quarters 2, 4, 1 at
    // 1:500 give columns 1, 3, 6 and rows 0, 1, 2, so the cell is {6, 2}.
    for (int32_t i = 0, n = Bunek(); n > 1; ++i, n /= 2) {
        col = 2 * col + SloupecCtvrti(q[i]);
        row = 2 * row + RadekCtvrti(q[i]);
    }
    return {col, row};
}

// X grows southwards and Y westwards, so the pixel column is counted back from 7. The extra metre
// puts the point inside the cell, off its edge. In a 400 x 400 picture, pixel (325, 120) is column
// 6, row 2, which gives X5000 + 501 and Y5000 + 313.5.
std::optional<TDPoint> TKrovKlad::BodObrazku(int32_t x, int32_t y, int32_t w, int32_t h) const {
    if (FMer == 5000 || w < 8 || h < 8)
        return std::nullopt;
    // West on the left, north on top; a point of the 1:500 cell pressed.
    return TDPoint{(y / (h / 8)) * 250.0 + X5000 + 1, (7 - x / (w / 8)) * 312.5 + Y5000 + 1};
}

void TKrovKlad::Kresli(platform::TCanvas& c, int32_t w, int32_t h) const {
    const int32_t n = Bunek();
    // The whole base sheet has no cells, and the divisions below need n above zero.
    if (n == 0)
        return;
    const int32_t cw = w / n, ch = h / n;
    const auto [col, row] = Bunka();
    c.Brush = {0x7FFFFF, platform::bsSolid};
    // Filled before the grid and the texts, which are drawn over it.
    c.FillRect({col * cw, row * ch, col * cw + cw + 1, row * ch + ch + 1});
    c.Pen = {0xC0C0C0};
    for (int32_t i = 1; i < n; ++i) {
        c.MoveTo(i * cw, 0);
        c.LineTo(i * cw, h);
        c.MoveTo(0, i * ch);
        c.LineTo(w, i * ch);
    }
    c.BkMode = platform::TRANSPARENT;
    const auto text = [&](int32_t x, int32_t y, uint32_t align, const std::string& s) {
        c.TextAlign = align | platform::TA_TOP;
        c.TextOut(x, y, s);
    };
    const auto cislo = [](double v) { return platform::Format("%9.1f", {v}); };
    // The corners: north-west and south-west on the left, north-east and south-east on the right.
    text(0, 0, platform::TA_LEFT, cislo(LHY + dYl));
    text(0, 18, platform::TA_LEFT, cislo(LHX));
    text(0, h - 32, platform::TA_LEFT, cislo(LHY + dYl));
    text(0, h - 16, platform::TA_LEFT, cislo(LHX + dXl));
    text(w - 4, 0, platform::TA_RIGHT, cislo(LHY));
    text(w - 4, 18, platform::TA_RIGHT, cislo(LHX));
    text(w - 4, h - 32, platform::TA_RIGHT, cislo(LHY));
    text(w - 4, h - 16, platform::TA_RIGHT, cislo(LHX + dXl));
    text(w / 2, h / 2 - 16, platform::TA_CENTER, platform::Format("%0.1f x %0.1f m", {dYl, dXl}));
    text(w / 2, h / 2 + 2, platform::TA_CENTER, platform::Format("%0.4f ha", {dYl * dXl / 10000}));
}

std::string TKrovKlad::TextMeritka() const {
    return platform::Format("1 : %d", {FMer});
}

} // namespace tarvo
