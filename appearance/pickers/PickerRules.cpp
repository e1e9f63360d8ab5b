#include "appearance/pickers/PickerRules.h"

#include "foundation/DLibType_Colors.h" // NejblizsiBarvaRozsah
#include "platform/Screen.h"

#include <algorithm>

namespace tarvo {

namespace {

// The created size made square, as the grid makes it on its first resize.
TGridGeom Squared(TGridGeom g) {
    g.Resize(g.Width, g.Height);
    return g;
}

} // namespace

TGridGeom TGridGeom::Colour() {
    return Squared({TGridKind::Colour, 16, 16, 12, 12, 8, 8, 178, 178, 255, 254});
}

TGridGeom TGridGeom::Level() {
    return Squared({TGridKind::Level, 10, 13, 24, 16, 2, 2, 178, 178, 128, 127});
}

TGridGeom TGridGeom::Fill() {
    return Squared({TGridKind::Fill, 3, 3, 23, 23, 4, 4, 80, 80, 9, 7});
}

int32_t TGridGeom::HitTest(int32_t x, int32_t y) const {
    if (x < Ram1 || x >= Width - Ram1 || y < Ram1 || y >= Height - Ram2 || CellW <= 0 || CellH <= 0)
        return -1;
    const int32_t col = (x - Ram1) / CellW;
    if (col >= Cols)
        return -1;
    const int32_t cell = (y - Ram1) / CellH * Cols + col;
    return cell < Count ? cell : -1;
}

TRect TGridGeom::CellRect(int32_t cell) const {
    const int32_t x = Ram1 + cell % Cols * CellW, y = Ram1 + cell / Cols * CellH;
    return {x, y, x + CellW, y + CellH};
}

void TGridGeom::Resize(int32_t w, int32_t h) {
    const int32_t byRows = std::max(0, (h - Ram1 - Ram2) / Rows * Rows);
    const int32_t byCols = std::max(0, (w - 2 * Ram1) / Cols * Cols);
    const int32_t side = std::max(byRows, byCols);
    Width = side + 2 * Ram1;
    Height = side + Ram1 + Ram2;
    CellW = (Width - 2 * Ram1) / Cols;
    CellH = Kind == TGridKind::Level ? (Height - 2 * Ram1) / Rows : CellW;
}

TKeyResult GridKey(const TGridGeom& g, TGridKey key, int32_t cell) {
    const int32_t C = g.Cols, L = g.Last;
    const bool level = g.Kind == TGridKind::Level;
    const int32_t cur = std::max(cell, 0);
    int32_t to = cell;
    switch (key) {
    case TGridKey::Right:
    case TGridKey::Space:
        to = cell >= L ? 0 : cell + 1;
        break;
    case TGridKey::Left:
        to = cell <= 0 ? L : cell - 1;
        break;
    case TGridKey::Home:
        to = 0;
        break;
    case TGridKey::End:
        to = L;
        break;
    case TGridKey::Up:
        if (cur >= C)
            to = cur - C;
        else if (cur == 0)
            to = level ? 119 : L;
        else if (level)
            to = cur + 119 == 128 ? 118 : cur + 119;
        else
            to = cur + C * C - C - 2;
        break;
    case TGridKey::Down:
        if (level && cur + 10 < 129)
            to = cur + 10 == 128 ? 9 : cur + 10;
        else if (!level && cur + C < C * C - 1)
            to = cur + C;
        else if (cur == (level ? 119 : L))
            to = 0;
        else
            to = cur % C + 1;
        break;
    case TGridKey::Enter:
    case TGridKey::Esc:
        return {true, -1};
    case TGridKey::Other:
        return {};
    }
    return {true, to != cell ? to : -1};
}

uint8_t NearestColorIndex(const TColorTable256& table, TColor c, uint8_t current) {
    if (table[current] == c)
        return current;
    // An entry equal in all 32 bits wins over an earlier one equal only in its channels.
    if (auto it = std::find(table.begin(), table.end(), c); it != table.end())
        return uint8_t(it - table.begin());
    int32_t dist = 0;
    return uint8_t(NejblizsiBarvaRozsah(table, c, 0, 255, dist));
}

bool TColFilValue::SetColPtr(const TColorTable256* table) {
    FColPtr = table;
    return true;
}

bool TColFilValue::SetColorIndex(uint8_t index) {
    if (index == FColInd)
        return false;
    FColInd = index;
    return true;
}

void TColFilValue::SetColor(TColor c) {
    if (c == Color() || !FColPtr)
        return;
    FColInd = NearestColorIndex(*FColPtr, c, FColInd);
}

TPoint DropDownPos(TPoint btnOrigin, int32_t btnW, int32_t pickW, int32_t pickH, const TRect& screen) {
    TPoint p{btnOrigin.X + btnW + 2, btnOrigin.Y};
    if (p.X + pickW > screen.Right)
        p.X = p.X - pickW - btnW - 4;
    if (p.Y + pickH > screen.Bottom)
        p.Y -= pickH;
    return p;
}

TRect ScreenAreaAt(TPoint p) {
    const auto monitors = platform::Screen().Monitors();
    for (const auto& m : monitors)
        if (p.X >= m.Bounds.Left && p.X < m.Bounds.Right && p.Y >= m.Bounds.Top && p.Y < m.Bounds.Bottom)
            return m.WorkArea;
    if (!monitors.empty())
        return monitors.front().WorkArea;
    return {0, 0, platform::Screen().Width(), platform::Screen().Height()};
}

bool TPressTracker::Press(bool left, bool enabled) {
    if (!left || !enabled)
        return false;
    Dragging = true;
    State = 2;
    return true;
}

void TPressTracker::Move(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (Dragging)
        State = Inside(x, y, w, h) ? 2 : 0;
}

bool TPressTracker::Release(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!Dragging)
        return false;
    Dragging = false;
    State = 0;
    return Inside(x, y, w, h);
}

} // namespace tarvo
