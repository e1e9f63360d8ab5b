/*
 * Paints the level picker's cells, where the cell index is itself the level, so cell 37 reads
 * "37". Hit testing, keys and selection come from the base grid.
 */
#include "appearance/pickers/LvlGr127.h"

#include <QPainter>

namespace tarvo {

TLvlGrid127::TLvlGrid127(QWidget* parent) : TPickGrid(TGridGeom::Level(), parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
}

void TLvlGrid127::PaintFrame(QPainter& p) {
    p.fillRect(rect(), palette().color(QPalette::Dark));
    p.setPen(Qt::white);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TLvlGrid127::PaintCell(QPainter& p, int32_t cell, bool selected) {
    const TRect c = FGeom.CellRect(cell);
    const QRect r(c.Left, c.Top, c.Width(), c.Height());
    // The selected cell is inverted, white on black, and gets no outline.
    p.fillRect(r, selected ? QColor(Qt::black) : palette().color(QPalette::Button));
    if (!selected) {
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // The pen is set again because the outline above leaves it in the dark colour, which would
    // carry over to the number.
    p.setPen(selected ? Qt::white : Qt::black);
    p.drawText(r.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(cell));
}

} // namespace tarvo
