// A colour cell as the raster windows' palette grids draw it: the colour inside a sunken one-pixel frame.
#pragma once

class QColor;
class QPainter;
class QPalette;
class QRect;

namespace tarvo {

void PaintPaletteCell(QPainter& P, const QRect& Cell, const QColor& Colour, const QPalette& Palette);

} // namespace tarvo
