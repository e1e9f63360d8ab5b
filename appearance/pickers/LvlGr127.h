// The level grid: levels 0 to 127 in rows of ten, each cell showing its number.
#pragma once

#include "appearance/pickers/PickGrid.h"

namespace tarvo {

class TLvlGrid127 : public TPickGrid {
public:
    explicit TLvlGrid127(QWidget* parent = nullptr);

protected:
    void PaintCell(QPainter& p, int32_t cell, bool selected) override;
    void PaintFrame(QPainter& p) override;
};

} // namespace tarvo
