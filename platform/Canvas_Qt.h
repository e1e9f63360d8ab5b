// What the canvases inside the platform layer share (it includes Qt): the canvas's colours, pen and
// brush styles and fonts in Qt's terms, batches of polylines as painter paths, the angles of arcs and
// text painted by the canvas's alignment.
#pragma once

#include "platform/Canvas.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>

#include <string_view>

class QPainter;

namespace tarvo::platform {

// Image pixels hold 0xAARRGGBB; pen modes are bitwise, so only the colour's layout is converted.
QRgb ToRgb(TColor c);
QColor ToQColor(QRgb rgb);
Qt::PenStyle QtPenStyle(TPenStyle s);
Qt::BrushStyle QtBrushStyle(TBrushStyle s);
bool HatchBrush(TBrushStyle s);
QFont ToQFont(const TFont& f);
// False for a negative count.
bool CountsValid(const int32_t* Counts, int32_t NCounts);
void BuildPath(QPainterPath& path, const TPoint* Points, const int32_t* Counts, int32_t NCounts, bool Closed);
// The start angle and the counter-clockwise span of an arc in Box from the ray towards Start to the ray
// towards End, in degrees on a screen whose y grows downwards.
void ArcAngles(const TRect& Box, TPoint Start, TPoint End, double& From, double& Span);
// The canvas's text at (X, Y) by its alignment, font, colours and background mode, onto a painter that
// is already clipped; false without a windowing system (no fonts).
bool PaintText(QPainter& painter, const TCanvas& canvas, int32_t X, int32_t Y, std::string_view Text);
// Width and height of the text in the font; (0, 0) without a windowing system.
TPoint TextExtentOf(const TFont& font, std::string_view Text);
TTextMetric TextMetricsOf(const TFont& font);

} // namespace tarvo::platform
