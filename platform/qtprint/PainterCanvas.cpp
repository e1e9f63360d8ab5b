/*
 * Draws canvas calls through a QPainter owned by the caller. The canvas's own fields (pen, brush,
 * background, clip) hold the state, and the drawing methods hand it to the painter through Prepare
 * just before they draw, so a change to a field needs no call of its own. Lines and areas are
 * coloured as their pen mode would leave them on white, while pixel rows are wrapped as images and
 * given an alpha channel where some pixels must stay undrawn. Text is measured from the font
 * alone, without the painter.
 */
#include "platform/qtprint/PainterCanvas.h"

#include "platform/Bitmap.h"
#include "platform/Canvas_Image.h" // BitmapImage
#include "platform/Canvas_Qt.h"
#include "platform/Print.h" // EPrintError

#include <QPainter>

#include <algorithm>

namespace tarvo::platform {

namespace {

constexpr QRgb Paper = 0xFFFFFFu;

// The background is taken as white even where something is already drawn, so a mode that combines
// with what lies beneath gives the same colour everywhere.
QColor OnPaper(TPenMode mode, TColor c) {
    return ToQColor(ApplyPenMode(mode, ToRgb(c), Paper));
}

QPolygon QtPolygon(const TPoint* p, int32_t n) {
    QPolygon poly(n);
    for (int32_t i = 0; i < n; ++i)
        poly[i] = QPoint(p[i].X, p[i].Y);
    return poly;
}

// The rows as an image without a copy; it lives as long as the rows do.
QImage BgrImage(const TBgrRows& s) {
    return QImage(s.Top, s.Width, s.Height, s.Line, QImage::Format_BGR888);
}

// The image with the pixels of the colour key see-through.
QImage Keyed(const QImage& source, QRgb key) {
    // Shares the pixels with the source until KeyOut writes, which gives this image its own copy;
    // the source keeps its colours.
    QImage img = source;
    KeyOut(img, key);
    return img;
}

} // namespace

void KeyOut(QImage& Image, QRgb Key) {
    // The size read once: the image's accessors are calls, not inline.
    const int32_t w = Image.width(), h = Image.height();
    // Only the colour is compared, so the alpha byte of the key and of the pixel plays no part.
    const QRgb key = Key & 0xFFFFFFu;
    // RGB32 is ARGB32 with its alpha opaque: keyed in place in one pass (a shared or read-only image is
    // copied once first); other formats are converted first.
    const bool rgb32 = Image.format() == QImage::Format_RGB32;
    if (!rgb32)
        Image.convertTo(QImage::Format_ARGB32);
    // A failed conversion leaves a null image and a failed copy gives null bits. The height was
    // read before the conversion, so h still tells a lost image from one that was empty to begin
    // with.
    if (h > 0 && (Image.isNull() || !Image.bits()))
        throw EPrintError("Na tisk není dost paměti");
    // The alpha byte of RGB32 carries no meaning, so it is set to 255 before the pixels are read
    // as ARGB32. Converted images keep the alpha they have.
    const QRgb opaque = rgb32 ? 0xFF000000u : 0;
    for (int32_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(Image.scanLine(y));
        for (int32_t x = 0; x < w; ++x)
            row[x] = (row[x] & 0xFFFFFFu) == key ? 0 : row[x] | opaque;
    }
    if (rgb32)
        Image.reinterpretAsFormat(QImage::Format_ARGB32);
}

// The painter keeps its settings between calls, so what is not wanted is switched off explicitly:
// a clip, pen or brush from the previous figure would otherwise show in this one. A clip set on
// the painter from outside is lost here.
void TPainterCanvas::Prepare(bool Outline, bool Fill) {
    if (const auto& clip = ClipRect())
        FPainter.setClipRect(QRect(clip->Left, clip->Top, clip->Width(), clip->Height()));
    else
        FPainter.setClipping(false);
    // A Qt pen of width 0 stays one device pixel wide at any scale; with at least 1 the line
    // scales with the page.
    if (Outline && Pen.Style != psClear)
        FPainter.setPen(QPen(OnPaper(Pen.Mode, Pen.Color), std::max(Pen.Width, 1), QtPenStyle(Pen.Style),
                             Qt::RoundCap, Qt::RoundJoin));
    else
        FPainter.setPen(Qt::NoPen);
    if (Fill && Brush.Style != bsClear) {
        FPainter.setBrush(QBrush(OnPaper(Pen.Mode, Brush.Color), QtBrushStyle(Brush.Style)));
        // In opaque mode the gaps between the hatch lines are painted in BkColor; otherwise what
        // lies under them shows through.
        const bool opaque = HatchBrush(Brush.Style) && BkMode == OPAQUE;
        FPainter.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        FPainter.setBackground(ToQColor(ToRgb(BkColor)));
    } else {
        FPainter.setBrush(Qt::NoBrush);
    }
}

bool TPainterCanvas::PolyPolyline(const TPoint* Points, const int32_t* Counts, int32_t NCounts) {
    if (!CountsValid(Counts, NCounts))
        return false;
    // Nothing to draw still counts as success; false is kept for bad counts.
    if (Pen.Style == psClear || Pen.Mode == pmNop)
        return true;
    Prepare(true, false);
    // Points moves on past skipped polylines too. Counts of 3, 1, 2 draw points 0 to 2, pass over
    // point 3 and draw points 4 and 5.
    for (int32_t i = 0; i < NCounts; Points += Counts[i++])
        if (Counts[i] > 1)
            FPainter.drawPolyline(QtPolygon(Points, Counts[i]));
    return true;
}

bool TPainterCanvas::PolyPolygon(const TPoint* Points, const int32_t* Counts, int32_t NCounts) {
    if (!CountsValid(Counts, NCounts))
        return false;
    // A clear pen is no reason to leave here, as the brush may still fill the area.
    if (Pen.Mode == pmNop)
        return true;
    Prepare(true, true);
    // All polygons go into one path so that the fill rule sees them together: with the odd-even
    // rule a polygon inside another becomes a hole, which separate drawing would fill.
    QPainterPath path;
    BuildPath(path, Points, Counts, NCounts, true);
    path.setFillRule(GetPolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    FPainter.drawPath(path);
    return true;
}

void TPainterCanvas::FillRect(const TRect& R) {
    if (Brush.Style == bsClear || R.Right <= R.Left || R.Bottom <= R.Top)
        return;
    Prepare(false, false);
    // The colour is passed directly, so the brush is not set on the painter and the pen mode has
    // no effect.
    FPainter.fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()), ToQColor(ToRgb(Brush.Color)));
}

void TPainterCanvas::Arc(const TRect& Box, TPoint Start, TPoint End) {
    if (Pen.Style == psClear || Pen.Mode == pmNop || Box.Right <= Box.Left || Box.Bottom <= Box.Top)
        return;
    double from = 0, span = 0;
    ArcAngles(Box, Start, End, from, span);
    Prepare(true, false);
    // Qt counts angles in sixteenths of a degree, so 90 degrees become 1440. The box excludes its
    // right and bottom edges, hence the 1 taken off: from 10 to 110 the curve spans 10 to 109.
    FPainter.drawArc(QRectF(Box.Left, Box.Top, Box.Width() - 1, Box.Height() - 1), int(std::lround(from * 16)),
                     int(std::lround(span * 16)));
}

void TPainterCanvas::SetPixel(int32_t X, int32_t Y) {
    if (Pen.Mode == pmNop)
        return;
    Prepare(false, false);
    // A filled unit square rather than a point, so the pen's width and style do not matter.
    FPainter.fillRect(QRect(X, Y, 1, 1), OnPaper(Pen.Mode, Pen.Color));
}

void TPainterCanvas::BitBlt(int32_t X, int32_t Y, int32_t W, int32_t H, const TBitmap& Source, int32_t SX,
                            int32_t SY, TCopyMode) {
    const QImage& src = BitmapImage(Source);
    if (src.isNull() || W <= 0 || H <= 0)
        return;
    Prepare(false, false);
    FPainter.drawImage(QRect(X, Y, W, H), src, QRect(SX, SY, W, H));
}

void TPainterCanvas::BitBltBgr(int32_t X, int32_t Y, const TBgrRows& Source, TCopyMode) {
    if (!Source.Top || Source.Width <= 0 || Source.Height <= 0)
        return;
    Prepare(false, false);
    FPainter.drawImage(QPoint(X, Y), BgrImage(Source));
}

void TPainterCanvas::MaskBlt(int32_t X, int32_t Y, const TBgrRows& Source, const uint8_t* Mask, ptrdiff_t MaskLine) {
    if (!Source.Top || !Mask || Source.Width <= 0 || Source.Height <= 0)
        return;
    // The conversion makes a copy, so clearing pixels below leaves the caller's rows alone.
    QImage img = BgrImage(Source).convertToFormat(QImage::Format_ARGB32);
    for (int32_t y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        const uint8_t* m = Mask + y * MaskLine;
        // A set bit keeps the pixel, a clear one makes it see-through; the highest bit is
        // leftmost. Pixel 10 is tested in byte 1 with 0x20.
        for (int32_t x = 0; x < img.width(); ++x)
            if (!(m[x / 8] & (0x80 >> (x % 8))))
                row[x] = 0;
    }
    Prepare(false, false);
    FPainter.drawImage(QPoint(X, Y), img);
}

void TPainterCanvas::DrawTransparent(int32_t X, int32_t Y, const TBitmap& Source, TColor Transparent) {
    const QImage& src = BitmapImage(Source);
    if (src.isNull())
        return;
    Prepare(false, false);
    FPainter.drawImage(QPoint(X, Y), Keyed(src, ToRgb(Transparent)));
}

void TPainterCanvas::AlphaBlendBgr(int32_t X, int32_t Y, const TBgrRows& Source, uint8_t Alpha) {
    if (!Source.Top || Source.Width <= 0 || Source.Height <= 0 || Alpha == 0)
        return;
    Prepare(false, false);
    FPainter.setOpacity(Alpha / 255.0);
    FPainter.drawImage(QPoint(X, Y), BgrImage(Source));
    // Prepare does not touch the opacity, so it must be put back here or later figures would be
    // drawn faded.
    FPainter.setOpacity(1);
}

void TPainterCanvas::TransparentBgr(int32_t X, int32_t Y, const TBgrRows& Source, TColor Transparent) {
    if (!Source.Top || Source.Width <= 0 || Source.Height <= 0)
        return;
    Prepare(false, false);
    FPainter.drawImage(QPoint(X, Y), Keyed(BgrImage(Source), ToRgb(Transparent)));
}

bool TPainterCanvas::TextOut(int32_t X, int32_t Y, std::string_view Text) {
    // Passes on the clip only; PaintText gets the canvas itself for the rest.
    Prepare(false, false);
    return PaintText(FPainter, *this, X, Y, Text);
}

TPoint TPainterCanvas::TextExtent(std::string_view Text) {
    return TextExtentOf(Font, Text);
}

TTextMetric TPainterCanvas::GetTextMetrics() {
    return TextMetricsOf(Font);
}

} // namespace tarvo::platform
