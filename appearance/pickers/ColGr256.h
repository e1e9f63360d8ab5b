// The colour grid: the 256 entries of a colour table in 16 rows, entry 255 drawn but never selected.
#pragma once

#include "appearance/pickers/PickGrid.h"

namespace tarvo {

class TColGrid256 : public TPickGrid {
public:
    explicit TColGrid256(QWidget* parent = nullptr);
    // Not owned; none: every cell black.
    const TColorTable256* MapCol() const { return FMapCol; }
    void SetMapCol(const TColorTable256* table);
    TColor CellColor(int32_t cell) const;

protected:
    void PaintCell(QPainter& p, int32_t cell, bool selected) override;
    void PaintFrame(QPainter& p) override;

private:
    const TColorTable256* FMapCol = &PaletteCtx().MapColors;
};

} // namespace tarvo
