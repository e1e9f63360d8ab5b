/*
 * Fills the cell one pixel in from its edges, then draws dark lines on the top and left and light
 * ones on the bottom and right.
 */
#include "raster/qt/PaletteCell.h"

#include <QPainter>
#include <QPalette>

namespace tarvo {

void PaintPaletteCell(QPainter& P, const QRect& Cell, const QColor& Colour, const QPalette& Palette) {
    P.fillRect(Cell.adjusted(1, 1, -1, -1), Colour);
    P.setPen(Palette.color(QPalette::Dark));
    P.drawLine(Cell.topLeft(), Cell.topRight());
    P.drawLine(Cell.topLeft(), Cell.bottomLeft());
    P.setPen(Palette.color(QPalette::Light));
    P.drawLine(Cell.bottomLeft(), Cell.bottomRight());
    P.drawLine(Cell.topRight(), Cell.bottomRight());
}

} // namespace tarvo
