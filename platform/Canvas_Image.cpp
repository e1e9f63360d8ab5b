/*
 * Draws figures, text and bitmap copies into a QImage of 32-bit pixels, limited to DrawArea, the
 * image cut by the clip rectangle. Thin outlines and pen modes that ignore the old pixel go
 * straight to the image. For wide strokes and polygons in other modes, and for arcs, coverage goes
 * to FMask first: ClearMask, then painting, then ApplyMask, all with the same rectangle. Copies
 * clip the target once and then run a row loop chosen by the operation. FMask and FPath are
 * scratch that these calls overwrite, so one canvas cannot serve two drawing calls at once.
 */
#include "platform/Canvas_Image.h"

#include "platform/Bitmap.h"
#include "platform/Canvas_Qt.h"
#include "platform/Canvas_Thin.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tarvo::platform {

namespace {
constexpr QRgb Opaque = 0xFF000000u;
} // namespace

// qRgb sets alpha to 0xFF; the mask takes it off again, so colours can be combined and compared as
// plain 24-bit values. Whoever stores the result in the image has to add Opaque.
QRgb ToRgb(TColor c) {
    return qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c)) & 0xFFFFFFu;
}

QColor ToQColor(QRgb rgb) {
    return QColor::fromRgb(rgb | Opaque);
}

Qt::PenStyle QtPenStyle(TPenStyle s) {
    switch (s) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

Qt::BrushStyle QtBrushStyle(TBrushStyle s) {
    switch (s) {
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

// A range test: it holds only while the hatch styles stay contiguous in the enum between
// bsHorizontal and bsDiagCross.
bool HatchBrush(TBrushStyle s) {
    return s >= bsHorizontal && s <= bsDiagCross;
}

// A negative NCounts is refused before it can form a backward pointer range. Zero figures are
// valid, and so is a figure of zero points, which BuildPath skips.
bool CountsValid(const int32_t* Counts, int32_t NCounts) {
    if (NCounts < 0)
        return false;
    return std::all_of(Counts, Counts + NCounts, [](int32_t c) { return c >= 0; });
}

namespace {

// Disjoint rectangles give an inverted result, with Right below Left or Bottom below Top, not a
// zeroed one. IsEmpty therefore tests with <= and catches both kinds.
TRect Intersect(const TRect& a, const TRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

bool IsEmpty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// Modes whose result does not depend on the pixel under the pen: painting twice is painting once.
bool CopyLike(TPenMode m) {
    return m == pmCopy || m == pmNotCopy || m == pmBlack || m == pmWhite;
}

// There is no bounds check, so callers clip first. The row offset is computed in qsizetype so that
// y times the stride cannot overflow 32 bits, and bits() is the non-const call, which detaches the
// image from any shared copy before it is written.
QRgb* PixelAt(QImage& img, int32_t x, int32_t y) {
    return reinterpret_cast<QRgb*>(img.bits() + static_cast<qsizetype>(y) * img.bytesPerLine()) + x;
}

// Bounding box of all points grown by Margin, in 64 bits so that far points do not wrap.
TRect PointsBox(const TPoint* Points, const int32_t* Counts, int32_t NCounts, int32_t Margin,
                const TRect& Area) {
    int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
    int64_t n = 0;
    for (int32_t i = 0; i < NCounts; ++i)
        n += Counts[i];
    for (int64_t i = 0; i < n; ++i) {
        l = std::min<int64_t>(l, Points[i].X);
        t = std::min<int64_t>(t, Points[i].Y);
        r = std::max<int64_t>(r, Points[i].X);
        b = std::max<int64_t>(b, Points[i].Y);
    }
    // Without points the limits still hold their starting extremes, so an empty rectangle is
    // returned instead.
    if (n == 0)
        return {};
    auto clamp = [](int64_t v, int32_t lo, int32_t hi) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
    };
    // The extra 1 makes the right and bottom edges exclusive. A single point (5, 5) with Margin 1
    // gives 4 to 7 on both axes, which is 3 by 3 pixels. A box wholly outside Area collapses onto
    // one of its edges and so counts as empty.
    return {clamp(l - Margin, Area.Left, Area.Right), clamp(t - Margin, Area.Top, Area.Bottom),
            clamp(r + Margin + 1, Area.Left, Area.Right), clamp(b + Margin + 1, Area.Top, Area.Bottom)};
}

} // namespace

// Points holds all figures back to back, and Counts says how many points belong to each. With
// Counts {3, 0, 2} the first figure takes points 0 to 2, the second adds nothing and the third
// takes points 3 and 4. The old content of path is dropped first, so a member path can be reused.
void BuildPath(QPainterPath& path, const TPoint* Points, const int32_t* Counts, int32_t NCounts,
               bool Closed) {
    path.clear();
    const TPoint* p = Points;
    for (int32_t i = 0; i < NCounts; ++i) {
        const int32_t c = Counts[i];
        if (c > 0) {
            path.moveTo(p[0].X, p[0].Y);
            for (int32_t k = 1; k < c; ++k)
                path.lineTo(p[k].X, p[k].Y);
            if (Closed)
                path.closeSubpath();
        }
        p += c;
    }
}

QFont ToQFont(const TFont& f) {
    QFont q(QString::fromStdString(f.Face));
    // The sign of Height is dropped, so -16 and 16 both give 16 pixels, and 0 picks 13. The lower
    // bound of 1 is there because Qt rejects a pixel size of zero or less.
    q.setPixelSize(std::max(1, f.Height == 0 ? 13 : std::abs(f.Height)));
    // A weight of 0 or less leaves Qt's default weight in place.
    if (f.Weight > 0)
        q.setWeight(static_cast<QFont::Weight>(std::clamp(f.Weight, 1, 1000)));
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    q.setStrikeOut(f.StrikeOut);
    q.setFixedPitch(f.PitchAndFamily == 1);
    return q;
}

// Angles are in degrees, counter-clockwise from three o'clock; cy - p.Y flips the downward Y axis.
// For a box 0, 0, 11, 11 the centre is (5, 5): Start (10, 5) gives From 0, and End (5, 0) gives
// Span 90. With End (5, 10) the difference is -90 and the loop turns it into 270. Equal directions
// give 360, a full ellipse.
void ArcAngles(const TRect& Box, TPoint Start, TPoint End, double& From, double& Span) {
    // Right and Bottom are exclusive, hence the - 1. Converting to double before adding keeps
    // large coordinates from overflowing.
    const double cx = (double(Box.Left) + Box.Right - 1) / 2, cy = (double(Box.Top) + Box.Bottom - 1) / 2;
    const auto angle = [cx, cy](TPoint p) { return std::atan2(cy - p.Y, p.X - cx) * 180 / M_PI; };
    From = angle(Start);
    Span = angle(End) - From;
    while (Span <= 0)
        Span += 360;
}

bool PaintText(QPainter& painter, const TCanvas& canvas, int32_t X, int32_t Y, std::string_view Text) {
    // Qt's font classes need a running QGuiApplication, so without one nothing is drawn and the
    // caller is told by false.
    if (!QGuiApplication::instance())
        return false;
    const QFont font = ToQFont(canvas.Font);
    const QFontMetrics fm(font);
    const QString text = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
    const int w = fm.horizontalAdvance(text);
    const uint32_t horz = canvas.TextAlign & 6, vert = canvas.TextAlign & 24;
    // left and top are offsets of the text box from the reference point (X, Y). A centred text 40
    // pixels wide starts at -20. They are applied after translate and rotate, so the box turns
    // around the reference point.
    const int left = horz == TA_CENTER ? -w / 2 : horz == TA_RIGHT ? -w : 0;
    const int top = vert == TA_BASELINE ? -fm.ascent() : vert == TA_BOTTOM ? -fm.height() : 0;
    painter.save();
    painter.translate(X, Y);
    // Escapement is in tenths of a degree: 900 becomes rotate(-90), and the text runs upwards.
    painter.rotate(-canvas.Font.Escapement / 10.0); // counter-clockwise on a screen whose Y grows down
    if (canvas.BkMode == OPAQUE)
        painter.fillRect(left, top, w, fm.height(), ToQColor(ToRgb(canvas.BkColor)));
    painter.setFont(font);
    painter.setPen(ToQColor(ToRgb(canvas.TextColor)));
    // drawText expects the baseline, not the top edge. With TA_BASELINE top is -ascent, so the sum
    // is 0 and the baseline passes through Y.
    painter.drawText(left, top + fm.ascent(), text);
    painter.restore();
    return true;
}

// Measures with the same ToQFont conversion that PaintText uses, so the extent agrees with the
// width and height it lays out. Without a QGuiApplication the result is zero.
TPoint TextExtentOf(const TFont& font, std::string_view Text) {
    if (!QGuiApplication::instance())
        return {};
    const QFontMetrics fm(ToQFont(font));
    return {fm.horizontalAdvance(QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()))),
            fm.height()};
}

TTextMetric TextMetricsOf(const TFont& font) {
    if (!QGuiApplication::instance())
        return {};
    const QFontMetrics fm(ToQFont(font));
    return {fm.height(), fm.ascent(), fm.descent(), fm.averageCharWidth()};
}

// Worked out anew on each call, because both the image and the clip may change between calls. A
// clip outside the image can leave an inverted rectangle, so callers test it with IsEmpty or
// compare against its edges.
TRect TImageCanvas::DrawArea() const {
    const TRect image{0, 0, FImage.width(), FImage.height()};
    if (FImage.isNull())
        return {};
    return ClipRect() ? Intersect(*ClipRect(), image) : image;
}

// Styles beyond the named ones are solid.
bool TImageCanvas::ThinPen() const {
    // Widths of 0 and below count as one pixel. A dashed or dotted pen is not thin even at width
    // 1, so its pattern is left to QPainter.
    return Pen.Width <= 1 && (Pen.Style == psSolid || Pen.Style >= psInsideFrame);
}

void TImageCanvas::ThinOutline(const TPoint* Points, const int32_t* Counts, int32_t NCounts, bool Closed) {
    // The plotting callbacks below write without a bounds check; area is what keeps ThinOutlines
    // inside the image.
    const TRect area = DrawArea();
    const QRgb pen = ToRgb(Pen.Color);
    const TPenMode mode = Pen.Mode;
    // The image's bits taken once: each call of bits() checks for a shared copy of the image.
    uchar* const bits = FImage.bits();
    const qsizetype stride = FImage.bytesPerLine();
    const auto at = [bits, stride](int32_t x, int32_t y) {
        return reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(y) * stride) + x;
    };
    // Plain copying gets its own callback, so that it neither reads the old pixel nor evaluates
    // the mode for each pixel.
    if (mode == pmCopy) {
        const QRgb ink = Opaque | pen;
        ThinOutlines(Points, Counts, NCounts, Closed, area, [&](int32_t x, int32_t y) { *at(x, y) = ink; });
    } else {
        ThinOutlines(Points, Counts, NCounts, Closed, area, [&](int32_t x, int32_t y) {
            QRgb* px = at(x, y);
            *px = Opaque | ApplyPenMode(mode, pen, *px);
        });
    }
}

// Only for CopyLike modes: QPainter lays down one fixed colour, which is why the mode can be
// evaluated beforehand with 0 in place of the old pixel. Other modes go through CoverOnce.
void TImageCanvas::StrokeWide(const TPoint* Points, const int32_t* Counts, int32_t NCounts, bool Closed) {
    const TRect area = DrawArea();
    QPainter painter(&FImage);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(area.Left, area.Top, area.Width(), area.Height());
    painter.setPen(QPen(ToQColor(ApplyPenMode(Pen.Mode, ToRgb(Pen.Color), 0)), std::max(Pen.Width, 1),
                        QtPenStyle(Pen.Style), Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    BuildPath(FPath, Points, Counts, NCounts, Closed);
    painter.drawPath(FPath);
}

// Serves two targets. With Mask false it paints real colours on the image, which requires a
// CopyLike mode. With Mask true it writes the coverage codes 1 for the brush and 4 for the hatch
// background, and Offset moves Area's corner to the scratch's origin.
void TImageCanvas::FillPolygons(QImage& Target, const TPoint* Points, const int32_t* Counts, int32_t NCounts,
                                const TRect& Area, QPoint Offset, bool Mask) {
    QPainter painter(&Target);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(Area.Left - Offset.x(), Area.Top - Offset.y(), Area.Width(), Area.Height());
    painter.translate(-Offset);
    const bool hatch = HatchBrush(Brush.Style);
    // Only an opaque BkMode paints the gaps between hatch lines; otherwise they keep their old
    // pixels, or stay uncovered in the mask.
    if (hatch && BkMode == OPAQUE) {
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(ToQColor(Mask ? 4 : ToRgb(BkColor)));
    }
    const QRgb color = Mask ? 1 : ApplyPenMode(Pen.Mode, ToRgb(Brush.Color), 0);
    BuildPath(FPath, Points, Counts, NCounts, true);
    // Overlapping figures of one call are filled as a single path, so the polygon fill mode
    // decides whether their common part is filled or left as a hole.
    FPath.setFillRule(GetPolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    painter.fillPath(FPath, QBrush(ToQColor(color), QtBrushStyle(Brush.Style)));
}

bool TImageCanvas::ClearMask(const TRect& r) {
    if (IsEmpty(r))
        return false;
    // The scratch only grows, each side on its own: after 100 by 20, a request for 30 by 50 makes
    // it 100 by 50. A fresh QImage has undefined content.
    if (FMask.width() < r.Width() || FMask.height() < r.Height())
        FMask = QImage(std::max(FMask.width(), r.Width()), std::max(FMask.height(), r.Height()),
                       QImage::Format_RGB32);
    // Only the part of R's size is cleared. What lies beyond may hold coverage from earlier calls,
    // so painters on the scratch must clip to that size.
    for (int32_t y = 0; y < r.Height(); ++y)
        std::memset(PixelAt(FMask, 0, y), 0, static_cast<size_t>(r.Width()) * sizeof(QRgb));
    return true;
}

// Scratch pixel (0, 0) stands for image pixel (r.Left, r.Top), so r must be the rectangle given to
// ClearMask.
void TImageCanvas::ApplyMask(const TRect& r) {
    const QRgb pen = ToRgb(Pen.Color), brush = ToRgb(Brush.Color), bk = ToRgb(BkColor);
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
        const QRgb* m = PixelAt(FMask, 0, y - r.Top);
        QRgb* d = PixelAt(FImage, r.Left, y);
        for (int32_t x = 0; x < r.Width(); ++x) {
            // QPainter writes coverage with alpha 0xFF, so a brush pixel reads 0xFF000001; the
            // mask reduces it to 1. A thin pen on top makes it 3, and bit 2 is tested first, so
            // the pen's colour is taken.
            const QRgb v = m[x] & 7;
            if (v == 0)
                continue;
            const QRgb src = (v & 2) ? pen : (v & 1) ? brush : bk;
            d[x] = Opaque | ApplyPenMode(Pen.Mode, src, d[x]);
        }
    }
}

void TImageCanvas::CoverOnce(const TPoint* Points, const int32_t* Counts, int32_t NCounts, const TRect& Area,
                             bool Closed) {
    // The margin is the full pen width, more than the half width a round stroke reaches beyond its
    // points.
    const TRect r = PointsBox(Points, Counts, NCounts, std::max(Pen.Width, 1), Area);
    if (!ClearMask(r))
        return;

    // Coverage bits: 1 brush, 2 pen, 4 background of a hatch.
    if (Closed && Brush.Style != bsClear)
        FillPolygons(FMask, Points, Counts, NCounts, r, {r.Left, r.Top}, true);
    // The pen must follow the fill. The fill overwrites whole scratch pixels and would erase pen
    // bits set earlier.
    if (Pen.Style != psClear) {
        if (ThinPen()) {
            ThinOutlines(Points, Counts, NCounts, Closed, r,
                         [&](int32_t x, int32_t y) { *PixelAt(FMask, x - r.Left, y - r.Top) |= 2; });
        } else {
            // The painter lives in this block only, so that it has finished with the scratch
            // before ApplyMask reads it.
            QPainter painter(&FMask);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setClipRect(0, 0, r.Width(), r.Height());
            painter.translate(-r.Left, -r.Top);
            painter.setPen(QPen(ToQColor(2), Pen.Width, QtPenStyle(Pen.Style), Qt::RoundCap, Qt::RoundJoin));
            BuildPath(FPath, Points, Counts, NCounts, Closed);
            painter.drawPath(FPath);
        }
    }
    ApplyMask(r);
}

// Returns false only for invalid counts; having nothing to draw is a success.
bool TImageCanvas::PolyPolyline(const TPoint* Points, const int32_t* Counts, int32_t NCounts) {
    if (!CountsValid(Counts, NCounts))
        return false;
    // The test for an empty area also protects PointsBox further down, since std::clamp requires
    // its lower bound not to exceed the upper one.
    if (Pen.Style == psClear || Pen.Mode == pmNop || IsEmpty(DrawArea()))
        return true;
    if (ThinPen()) {
        ThinOutline(Points, Counts, NCounts, false);
    } else if (CopyLike(Pen.Mode)) {
        StrokeWide(Points, Counts, NCounts, false);
    } else {
        // A wide pen in a mode such as XOR: the stroke's coverage first, then each pixel once.
        CoverOnce(Points, Counts, NCounts, DrawArea(), false);
    }
    return true;
}

bool TImageCanvas::PolyPolygon(const TPoint* Points, const int32_t* Counts, int32_t NCounts) {
    if (!CountsValid(Counts, NCounts))
        return false;
    const TRect area = DrawArea();
    if (Pen.Mode == pmNop || IsEmpty(area))
        return true;
    // Fill and outline share pixels. Painted one after the other in an XOR mode with equal
    // colours, they would cancel out along the outline, so such modes go through the mask. In
    // CopyLike modes the pen simply overpaints the fill.
    if (!CopyLike(Pen.Mode)) {
        CoverOnce(Points, Counts, NCounts, area, true);
        return true;
    }
    if (Brush.Style != bsClear)
        FillPolygons(FImage, Points, Counts, NCounts, area, {0, 0}, false);
    if (Pen.Style == psClear)
        return true;
    if (ThinPen())
        ThinOutline(Points, Counts, NCounts, true);
    else
        StrokeWide(Points, Counts, NCounts, true);
    return true;
}

// The arc is drawn on the coverage scratch and then combined, so that every pen mode meets each of
// its pixels once.
void TImageCanvas::Arc(const TRect& Box, TPoint Start, TPoint End) {
    if (Pen.Style == psClear || Pen.Mode == pmNop || Box.Right <= Box.Left || Box.Bottom <= Box.Top)
        return;
    const int32_t margin = std::max(Pen.Width, 1);
    // The two box corners pass as one figure of two points, which lets PointsBox compute the
    // clipped bounds of the arc too.
    const TPoint corners[2] = {{Box.Left, Box.Top}, {Box.Right, Box.Bottom}};
    const int32_t two = 2;
    const TRect r = PointsBox(corners, &two, 1, margin, DrawArea());
    if (!ClearMask(r))
        return;
    double from = 0, span = 0;
    ArcAngles(Box, Start, End, from, span);
    {
        QPainter painter(&FMask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setClipRect(0, 0, r.Width(), r.Height());
        painter.translate(-r.Left, -r.Top);
        painter.setPen(QPen(ToQColor(2), Pen.Width, QtPenStyle(Pen.Style), Qt::FlatCap, Qt::RoundJoin));
        // drawArc takes sixteenths of a degree, so a span of 90 becomes 1440. The 1 taken off
        // width and height puts the curve on the last pixels inside the exclusive edges.
        painter.drawArc(QRectF(Box.Left, Box.Top, Box.Width() - 1, Box.Height() - 1),
                        int(std::lround(from * 16)), int(std::lround(span * 16)));
    }
    ApplyMask(r);
}

void TImageCanvas::SetPixel(int32_t X, int32_t Y) {
    const TRect area = DrawArea();
    // With an empty or inverted area no X or Y can pass these comparisons, so no separate test is
    // needed.
    if (Pen.Mode == pmNop || X < area.Left || X >= area.Right || Y < area.Top || Y >= area.Bottom)
        return;
    QRgb* px = PixelAt(FImage, X, Y);
    *px = Opaque | ApplyPenMode(Pen.Mode, ToRgb(Pen.Color), *px);
}

// Any style but bsClear fills solidly with Brush.Color; neither the hatch pattern nor the pen mode
// plays a part here.
void TImageCanvas::FillRect(const TRect& R) {
    if (Brush.Style == bsClear)
        return;
    const TRect r = Intersect(R, DrawArea());
    const QRgb c = Opaque | ToRgb(Brush.Color);
    for (int32_t y = r.Top; y < r.Bottom && r.Left < r.Right; ++y)
        std::fill_n(PixelAt(FImage, r.Left, y), r.Width(), c);
}

namespace {

// The bytes 0x10, 0x20, 0x30 become 0x302010, with alpha left at 0. Reading byte by byte puts no
// demand on alignment.
inline QRgb Bgr(const uint8_t* s) {
    return QRgb(s[0]) | QRgb(s[1]) << 8 | QRgb(s[2]) << 16;
}

// The operation is a template argument, so the choice is made at compile time and not per pixel.
// Codes other than the three named ones copy the source. Opaque is added at the end because AND
// with a source without alpha would clear it.
template <TCopyMode Rop> inline QRgb Combine(QRgb d, QRgb s) {
    if constexpr (Rop == SRCPAINT)
        return Opaque | d | s;
    else if constexpr (Rop == SRCAND)
        return Opaque | (d & s);
    else if constexpr (Rop == SRCINVERT)
        return Opaque | (d ^ s);
    else
        return Opaque | s;
}

// Eight pixels of rows that do not overlap: a loop the compiler turns into vector operations.
template <TCopyMode Rop> inline void CombineEight(QRgb* __restrict d, const QRgb* __restrict s) {
    for (int32_t i = 0; i < 8; ++i)
        d[i] = Combine<Rop>(d[i], s[i]);
}

// Blocks of eight, then the rest one by one: 19 pixels make two blocks and three single steps. The
// rows must not overlap, as CombineEight promises the compiler.
template <TCopyMode Rop> void CombineQRgbRow(QRgb* d, const QRgb* s, int32_t n) {
    int32_t x = 0;
    for (; x + 8 <= n; x += 8)
        CombineEight<Rop>(d + x, s + x);
    for (; x < n; ++x)
        d[x] = Combine<Rop>(d[x], s[x]);
}

// One row of N pixels combined by the operation, a loop of its own for each; four pixels are read from
// twelve bytes at a time.
template <TCopyMode Rop> void CombineRow(QRgb* d, const uint8_t* s, int32_t n) {
    int32_t x = 0;
    for (; x + 4 <= n; x += 4, s += 12) {
        uint32_t w[3];
        // memcpy allows a source at any alignment. The shifts below assume little-endian words:
        // pixel 1 is byte 3, the top of w[0], joined with bytes 4 and 5 from the bottom of w[1].
        // Exactly twelve bytes are read for four pixels, so the loop stays within the row.
        std::memcpy(w, s, 12);
        d[x] = Combine<Rop>(d[x], w[0] & 0xFFFFFF);
        d[x + 1] = Combine<Rop>(d[x + 1], ((w[0] >> 24) | (w[1] << 8)) & 0xFFFFFF);
        d[x + 2] = Combine<Rop>(d[x + 2], ((w[1] >> 16) | (w[2] << 16)) & 0xFFFFFF);
        d[x + 3] = Combine<Rop>(d[x + 3], w[2] >> 8);
    }
    for (; x < n; ++x, s += 3)
        d[x] = Combine<Rop>(d[x], Bgr(s));
}

} // namespace

void TImageCanvas::BitBlt(int32_t X, int32_t Y, int32_t W, int32_t H, const TBitmap& Source, int32_t SX,
                          int32_t SY, TCopyMode Rop) {
    const QImage& src = BitmapImage(Source);
    if (src.isNull() || W <= 0 || H <= 0)
        return;
    // The target rectangle limited by the area drawn on and by the source's extent.
    const int64_t dx = int64_t(X) - SX, dy = int64_t(Y) - SY; // source pixel + d = target pixel
    TRect r = Intersect(DrawArea(), {X, Y, static_cast<int32_t>(std::min<int64_t>(int64_t(X) + W, INT32_MAX)),
                                     static_cast<int32_t>(std::min<int64_t>(int64_t(Y) + H, INT32_MAX))});
    r = Intersect(r, {static_cast<int32_t>(std::clamp<int64_t>(dx, INT32_MIN, INT32_MAX)),
                      static_cast<int32_t>(std::clamp<int64_t>(dy, INT32_MIN, INT32_MAX)),
                      static_cast<int32_t>(std::clamp<int64_t>(dx + src.width(), INT32_MIN, INT32_MAX)),
                      static_cast<int32_t>(std::clamp<int64_t>(dy + src.height(), INT32_MIN, INT32_MAX))});
    if (IsEmpty(r))
        return;
    // Copying within one image reads a copy of the source part first.
    QImage part;
    const QImage* from = &src;
    int64_t ox = dx, oy = dy;
    // Source and target rows may overlap here, and the row loop would read pixels it has already
    // written. The copy holds just the clipped part, so its origin corresponds to (r.Left, r.Top)
    // and ox, oy change accordingly.
    if (&src == &FImage) {
        part = src.copy(static_cast<int>(r.Left - dx), static_cast<int>(r.Top - dy), r.Width(), r.Height());
        from = &part;
        ox = r.Left;
        oy = r.Top;
    }
    // The row function is picked once per call; an operation other than the three named ones is
    // treated as SRCCOPY.
    auto row = Rop == SRCPAINT ? CombineQRgbRow<SRCPAINT>
               : Rop == SRCAND ? CombineQRgbRow<SRCAND>
               : Rop == SRCINVERT ? CombineQRgbRow<SRCINVERT>
                                  : CombineQRgbRow<SRCCOPY>;
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        row(PixelAt(FImage, r.Left, y),
            reinterpret_cast<const QRgb*>(from->constScanLine(static_cast<int>(y - oy))) + (r.Left - ox), r.Width());
}


namespace {

// The part of the area drawn on that rows placed at (X, Y) cover; empty without rows.
TRect BgrTarget(const TRect& Area, int32_t X, int32_t Y, const TBgrRows& Source) {
    if (!Source.Top || Source.Width <= 0 || Source.Height <= 0)
        return {};
    return Intersect(Area, {X, Y, static_cast<int32_t>(std::min<int64_t>(int64_t(X) + Source.Width, INT32_MAX)),
                            static_cast<int32_t>(std::min<int64_t>(int64_t(Y) + Source.Height, INT32_MAX))});
}

} // namespace

void TImageCanvas::BitBltBgr(int32_t X, int32_t Y, const TBgrRows& Source, TCopyMode Rop) {
    const TRect r = BgrTarget(DrawArea(), X, Y, Source);
    if (IsEmpty(r))
        return;
    auto row = Rop == SRCPAINT ? CombineRow<SRCPAINT>
               : Rop == SRCAND ? CombineRow<SRCAND>
               : Rop == SRCINVERT ? CombineRow<SRCINVERT>
                                  : CombineRow<SRCCOPY>;
    // Row y - Y of the source starts Line bytes times that number from Top, and each pixel takes 3
    // bytes. Clipping never moves r.Left below X or r.Top below Y, so neither offset is negative.
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        row(PixelAt(FImage, r.Left, y), Source.Top + (y - Y) * Source.Line + 3 * ptrdiff_t(r.Left - X), r.Width());
}

// A set mask bit copies the source pixel and a clear one keeps the target. Mask rows and columns
// count from the source's own corner, not from the clipped part.
void TImageCanvas::MaskBlt(int32_t X, int32_t Y, const TBgrRows& Source, const uint8_t* Mask, ptrdiff_t MaskLine) {
    const TRect r = BgrTarget(DrawArea(), X, Y, Source);
    if (!Mask || IsEmpty(r))
        return;
    const int32_t c0 = r.Left - X, c1 = r.Right - X; // the columns of the source copied
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
        const uint8_t* s = Source.Top + (y - Y) * Source.Line;
        const uint8_t* m = Mask + static_cast<ptrdiff_t>(y - Y) * MaskLine;
        QRgb* d = PixelAt(FImage, r.Left, y); // d[c - c0] takes source column c
        auto one = [&](int32_t c) {
            if (m[c / 8] & (0x80 >> (c % 8)))
                d[c - c0] = Opaque | Bgr(s + 3 * c);
        };
        // The whole mask bytes b0..b1 - 1 between the odd columns at both ends.
        const int32_t b0 = (c0 + 7) / 8, b1 = std::max(c1 / 8, b0);
        for (int32_t c = c0; c < std::min(8 * b0, c1); ++c)
            one(c);
        for (int32_t k = b0; k < b1; ++k)
            // Only the pixels of the set bits, bit 7 the leftmost.
            for (uint32_t b = m[k]; b != 0; b &= b - 1) {
                // For k = 1 and a mask byte of 0x90, ctz gives 4 and then 7, hence columns 11 and
                // 8. Clearing the lowest set bit each time skips unset pixels altogether.
                const int32_t i = 8 * k + 7 - __builtin_ctz(b);
                d[i - c0] = Opaque | Bgr(s + 3 * i);
            }
        for (int32_t c = std::max(8 * b1, 8 * b0); c < c1; ++c)
            one(c);
    }
}

void TImageCanvas::AlphaBlendBgr(int32_t X, int32_t Y, const TBgrRows& Source, uint8_t Alpha) {
    const TRect r = BgrTarget(DrawArea(), X, Y, Source);
    if (IsEmpty(r))
        return;
    // The weights add up to 255, so a mixed channel never exceeds 255 and cannot spill into its
    // neighbour. Alpha 0 keeps the target and 255 takes the source.
    const uint32_t a = Alpha, b = 255 - a;
    // x / 255 rounded, for x up to 255 × 255: (x + 128 + (x + 128) / 256) / 256.
    const auto mix = [a, b](uint32_t s, uint32_t d) {
        // For s = 200, d = 100 and a = 128, x is 38428; adding 150 and dividing by 256 gives 150,
        // the rounded value of 38300 / 255.
        const uint32_t x = s * a + d * b + 128;
        return (x + (x >> 8)) >> 8;
    };
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
        const uint8_t* s = Source.Top + (y - Y) * Source.Line + 3 * ptrdiff_t(r.Left - X);
        QRgb* d = PixelAt(FImage, r.Left, y);
        for (int32_t x = 0; x < r.Width(); ++x, s += 3)
            d[x] = Opaque | mix(s[0], d[x] & 0xFF) | mix(s[1], d[x] >> 8 & 0xFF) << 8 |
                   mix(s[2], d[x] >> 16 & 0xFF) << 16;
    }
}

void TImageCanvas::TransparentBgr(int32_t X, int32_t Y, const TBgrRows& Source, TColor Transparent) {
    const TRect r = BgrTarget(DrawArea(), X, Y, Source);
    // The key has no alpha, and neither does the result of Bgr, so the two compare directly.
    const QRgb key = ToRgb(Transparent);
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
        const uint8_t* s = Source.Top + (y - Y) * Source.Line + 3 * ptrdiff_t(r.Left - X);
        QRgb* d = PixelAt(FImage, r.Left, y);
        for (int32_t x = 0; x < r.Width(); ++x, s += 3)
            if (const QRgb c = Bgr(s); c != key)
                d[x] = Opaque | c;
    }
}

void TImageCanvas::DrawTransparent(int32_t X, int32_t Y, const TBitmap& Source, TColor Transparent) {
    const QImage& src = BitmapImage(Source);
    // Drawing an image onto itself does nothing here, unlike BitBlt, which works from a copy.
    if (src.isNull() || &src == &FImage)
        return;
    const TRect r = Intersect(DrawArea(), {X, Y, X + src.width(), Y + src.height()});
    const QRgb key = ToRgb(Transparent);
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y - Y)) + (r.Left - X);
        QRgb* d = PixelAt(FImage, r.Left, y);
        for (int32_t x = 0; x < r.Width(); ++x)
            if ((s[x] & 0xFFFFFFu) != key)
                d[x] = Opaque | s[x];
    }
}

bool TImageCanvas::TextOut(int32_t X, int32_t Y, std::string_view Text) {
    if (!QGuiApplication::instance())
        return false;
    const TRect area = DrawArea();
    // A fully clipped text counts as drawn; false is kept for the lack of a QGuiApplication.
    if (IsEmpty(area))
        return true;
    QPainter painter(&FImage);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setClipRect(area.Left, area.Top, area.Width(), area.Height());
    return PaintText(painter, *this, X, Y, Text);
}

TPoint TImageCanvas::TextExtent(std::string_view Text) {
    return TextExtentOf(Font, Text);
}

TTextMetric TImageCanvas::GetTextMetrics() {
    return TextMetricsOf(Font);
}

} // namespace tarvo::platform
