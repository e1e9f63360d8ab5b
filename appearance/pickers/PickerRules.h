// The pickers' rules without widgets: the grids' geometry and keys, the colour buttons' values with
// the changes that fire OnChange, the nearest colour, the drop-down placement and the base button's
// press tracking.
#pragma once

#include "foundation/DSysUtil_Palette.h" // TColorTable256
#include "platform/Types.h"

#include <cstdint>

namespace tarvo {

using platform::TPoint;
using platform::TRect;

enum class TGridKind : uint8_t { Colour, Level, Fill };

// A grid of cells numbered row by row from the top left.
struct TGridGeom {
    TGridKind Kind = TGridKind::Colour;
    int32_t Cols = 0, Rows = 0;
    int32_t CellW = 0, CellH = 0;
    int32_t Ram1 = 0; // left, right and top margin
    int32_t Ram2 = 0; // bottom margin
    int32_t Width = 0, Height = 0;
    int32_t Count = 0; // cells a hit may give (the colour grid leaves out 255)
    int32_t Last = 0;  // the last selectable cell

    static TGridGeom Colour();
    static TGridGeom Level();
    static TGridGeom Fill();

    // The cell under a client point, -1 outside the cells.
    int32_t HitTest(int32_t x, int32_t y) const;
    // The cell's rectangle in client pixels.
    TRect CellRect(int32_t cell) const;
    // Squares the grid for a new size: the larger of the rows' and the columns' whole extent plus the
    // margins, the cell size from the new width (the level grid's width and height separately).
    void Resize(int32_t w, int32_t h);
    // A Selection write is taken: inside 0..Last and not the current cell.
    bool Accepts(int32_t cell, int32_t current) const { return cell >= 0 && cell <= Last && cell != current; }
};

enum class TGridKey : uint8_t { Right, Space, Left, Home, End, Up, Down, Enter, Esc, Other };

struct TKeyResult {
    bool Consumed = false;
    int32_t Cell = -1; // the cell to select, -1 when nothing changes
};
TKeyResult GridKey(const TGridGeom& g, TGridKey key, int32_t cell);

// The table entry that a written colour selects: the current index when it holds the colour, an
// entry equal in all 32 bits, else the lowest of the entries with the smallest sum of channel
// differences.
uint8_t NearestColorIndex(const TColorTable256& table, TColor c, uint8_t current);

// A colour-table button's index and shown colour; each write tells whether OnChange fires.
class TColFilValue {
public:
    const TColorTable256* ColPtr() const { return FColPtr; }
    uint8_t ColorIndex() const { return FColInd; }
    // The table's entry at the index, so that a table filled later shows through.
    TColor Color() const { return FColPtr ? (*FColPtr)[FColInd] : platform::clBlack; }

    // Always fires.
    bool SetColPtr(const TColorTable256* table);
    // Fires when the index differs.
    bool SetColorIndex(uint8_t index);
    // Never fires.
    void SetColor(TColor c);

private:
    uint8_t FColInd = 0;
    const TColorTable256* FColPtr = &PaletteCtx().MapColors;
};

// Where a picker of PickW x PickH opens beside a button whose client origin is at BtnOrigin on the
// screen, within the screen rectangle Screen.
TPoint DropDownPos(TPoint btnOrigin, int32_t btnW, int32_t pickW, int32_t pickH, const TRect& screen);
// The work area of the monitor that holds the point (platform::Screen()).
TRect ScreenAreaAt(TPoint p);

// The base button's left-button press, tracking and release.
struct TPressTracker {
    bool Dragging = false;
    uint8_t State = 0; // 0 up, 2 pressed

    // True when the press starts tracking (left button on an enabled button).
    bool Press(bool left, bool enabled);
    void Move(int32_t x, int32_t y, int32_t w, int32_t h);
    // True when the release is a click.
    bool Release(int32_t x, int32_t y, int32_t w, int32_t h);

private:
    static bool Inside(int32_t x, int32_t y, int32_t w, int32_t h) {
        return x >= 0 && x < w && y >= 0 && y <= h;
    }
};

} // namespace tarvo
