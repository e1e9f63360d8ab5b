/*
 * Paints a composition on a screen box by turning millimetres and printer pixels into box pixels.
 * DrawPreView builds a TPreviewPaint, whose constructor fixes the scale factors, and Run then
 * passes the items in print order to Page and Field. Two flags taken from the box choose between
 * editing aids and printed content; with neither set only the white ground of opaque pages is
 * painted. Painting the preview can also change the composition, since a stale map picture is
 * rendered on the way.
 */
#include "printing/PrnWiz_.h"
#include "printing/PrnWiz_Draw.h"

#include "display/DGBroker_Export.h"
#include "platform/Screen.h"
#include "platform/qtprint/PictureDevice.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace tarvo {

namespace {

// Ties go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int32_t Round(double v) {
    return int32_t(std::nearbyint(v));
}

// The composition on the paper panel or the preview box at a zoom.
class TPreviewPaint {
public:
    // Item geometry is scaled by s, recorded pictures by fx and fy, and the two must agree. At 96
    // screen pixels an inch, zoom 1 and a 600 dpi target, s is about 3.78 and fx is 0.16, so a 200
    // mm picture of 4724 pixels and its 200 mm page both come out 756 pixels wide.
    TPreviewPaint(TPrnWizObj& w, QPainter& p, TPreviewBox box, double zoom)
        : W(w), P(p), Panel(box == TPreviewBox::PaperPanel), Preview(box == TPreviewBox::PreviewBox) {
        const double S = platform::Screen().PixelsPerInch();
        s = S / 25.4 * zoom;
        const TGDExport* t = W.GDPrinter.get();
        // The target's own resolution wins over the output page's; with neither known the factor
        // is 0 and pictures shrink to nothing instead of dividing by zero.
        const double dpiX = t && t->XPixelsPerInchNom > 0 ? t->XPixelsPerInchNom : W.FOutPa.XPixelsPerInchNom;
        const double dpiY = t && t->YPixelsPerInchNom > 0 ? t->YPixelsPerInchNom : W.FOutPa.YPixelsPerInchNom;
        fx = dpiX > 0 ? zoom * S / dpiX : 0;
        fy = dpiY > 0 ? zoom * S / dpiY : 0;
        pw = W.FOutPa.XPixelsPerInchNom > 0 ? W.FOutPa.PageWidth * 25.4 / W.FOutPa.XPixelsPerInchNom : 0;
    }

    void Run() {
        ForEachItem(
            W, [this](TLogPg& page) { Page(page); }, [this](TTextPg& t) { Field(t); });
    }

    std::string Failed; // the first map picture's failure, reported once the paint is over

private:
    // Both edges are rounded from their own millimetre position, not from a rounded width, so
    // items that share an edge meet without a gap. QRect's corners are inclusive, hence the − 1:
    // offset 10, width 20 and s = 2 give pixels 20 to 59.
    QRect Rect(const TPrnPg_& item) const {
        const int32_t l = Round(item.XOfset * s), t = Round(item.YOfset * s);
        return QRect(QPoint(l, t), QPoint(Round((item.XOfset + item.XWidth) * s) - 1,
                                          Round((item.YOfset + item.YHeight) * s) - 1));
    }
    // The exclusive edge, undoing the − 1 of Rect: 59 gives 60.
    static int32_t Right(const QRect& r) { return r.right() + 1; }
    static int32_t Bottom(const QRect& r) { return r.bottom() + 1; }

    void Stretch(const platform::TPictureDevice& mf, int32_t x, int32_t y, double kx, double ky) {
        mf.Play(P, QRectF(x, y, Round(mf.PageWidth() * kx), Round(mf.PageHeight() * ky)));
    }
    // The active item's area: a red dotted frame over a silver cross hatching (a 1-pixel pen strokes the
    // rectangle's right and bottom edges a pixel out, so the corners given are one in).
    void Active(const QRect& r) {
        P.save();
        P.setPen(QPen(Qt::red, 1, Qt::DotLine));
        P.setBrush(QBrush(QColor(192, 192, 192), Qt::DiagCrossPattern));
        P.drawRect(r);
        P.restore();
    }
    // The closed polyline of the printed frame on R, in the colour, solid or dotted.
    void Outline(const QRect& r, const QColor& colour, bool solid) {
        DrawFrame(P, r.left(), r.top(), Right(r), Bottom(r), Preview ? std::max(Round(0.2 * s), 1) : 1,
                  colour, solid ? Qt::SolidLine : Qt::DotLine);
    }
    void Centred(const QRect& r, const QString& text, int32_t dy) {
        const QFontMetrics m(P.font());
        // drawText takes the baseline, so half the ascent is added to bring the text's middle near
        // the centre; dy moves a line of a longer caption.
        P.drawText(r.center().x() - m.horizontalAdvance(text) / 2, r.center().y() + m.ascent() / 2 + dy,
                   text);
    }

    void Page(TLogPg& page) {
        const QRect r = Rect(page);
        const bool paper = &page == W.PagesList.front().get();
        if (!page.IsTransp())
            P.fillRect(r, Qt::white);
        if (Panel) {
            P.save();
            P.setPen(QPen(Qt::gray, 1, Qt::DotLine));
            // Dotted guides mark where the heading ends and the footing begins; a stored height
            // counts only while its flag is set.
            if (page.IsHeading()) {
                const int32_t y = Round((page.YOfset + page.HeadingHeight) * s);
                P.drawLine(r.left(), y, r.right(), y);
            }
            if (page.IsFooting()) {
                const int32_t y = Round((page.YOfset + page.YHeight - page.FootingHeight) * s);
                P.drawLine(r.left(), y, r.right(), y);
            }
            P.restore();
            if (&page == W.actLogPg && !paper) {
                const int32_t hh = page.IsHeading() ? Round(page.HeadingHeight * s) : 0;
                const int32_t fh = page.IsFooting() ? Round(page.FootingHeight * s) : 0;
                // The hatching covers just the map area, between heading and footing, one pixel
                // inside the outline.
                Active(
                    QRect(QPoint(r.left() + 1, r.top() + hh + 1), QPoint(Right(r) - 2, Bottom(r) - fh - 2)));
            }
        }
        if (Preview)
            Pictures(page, r);
        // A map page not yet located asks for its window in two lines, the upper one raised by a
        // line height.
        if (Panel && W.ActPgNum() > 0 && !paper && !page.IsLoc()) {
            const int32_t line = QFontMetrics(P.font()).height();
            Centred(r, QString::fromUtf8("Umísti"), -line);
            Centred(r, QString::fromUtf8("výřez"), 0);
        }
        // Drawn last, so that pictures don't cover it. On the panel a map page has an outline even
        // without a frame, dotted instead of solid; the preview shows only frames that print.
        if ((Panel && !paper) || (Preview && page.IsFrame()))
            Outline(r, Qt::gray, page.IsFrame());
    }

    // What the page prints: heading, map picture (rendered first when it is not current) and footing. Both
    // extents of a heading and a footing take the vertical factor.
    void Pictures(TLogPg& page, const QRect& r) {
        // A table is scaled by the page's share of the paper's width: a 100 mm page on 200 mm
        // paper gives 0.5.
        const double q = pw > 0 ? page.XWidth / pw : 1;
        if (page.IsHeading() && HasHeight(page.MFzah)) {
            const double k = page.HeadIsTable() ? fy * q : fy;
            Stretch(*page.MFzah, r.left(), r.top(), k, k);
        }
        if (page.MF) {
            // Each stale page is rendered, but only the first failure is kept. Rendering may
            // replace page.MF, so the picture is looked up again afterwards.
            if (std::string failed = RenderIfStale(W, page); Failed.empty())
                Failed = std::move(failed);
            const int32_t t = r.top() + (page.IsHeading() ? Round(page.HeadingHeight * s) : 0);
            if (!page.MF->Empty())
                Stretch(*page.MF, r.left(), t, fx, fy);
        }
        if (page.IsFooting() && HasHeight(page.MFzap)) {
            const bool table = page.FootIsTable();
            const double q2 = table ? q : 1;
            // A table's height shrinks by q too, so its top moves down to keep it on the page's
            // bottom edge: with the bottom at 200 mm, a 20 mm footing and q = 0.5 it starts at 190
            // mm, not 180.
            const int32_t y = table ? Round(s * (page.YOfset + page.YHeight - page.FootingHeight * q))
                                    : Round((page.YOfset + page.YHeight - page.FootingHeight) * s);
            Stretch(*page.MFzap, r.left(), y, fy * q2, fy * q2);
        }
    }

    void Field(TTextPg& t) {
        const QRect r = Rect(t);
        if (Preview && HasHeight(t.MFtext)) {
            // At least one pixel each way, because a painter cannot work on an empty image.
            QImage bitmap(std::max(Round(t.XWidth * s), 1), std::max(Round(t.YHeight * s), 1),
                          QImage::Format_RGB32);
            // A new QImage is uninitialised. White also leaves the ground unchanged when the
            // bitmap is ANDed onto it below.
            bitmap.fill(Qt::white);
            {
                // The inner scope ends this painter before its image is drawn.
                QPainter b(&bitmap);
                t.MFtext->Play(b, QRectF(0, 0, bitmap.width(), bitmap.height()));
            }
            P.save();
            // A transparent field darkens what lies under it.
            if (t.IsTransp())
                P.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            P.drawImage(r.left() + Round(t.ofs * s), r.top() + Round(t.ofs * s), bitmap);
            P.restore();
        }
        // The prompt for text appears only while the paper page is the current one and the field
        // has no content.
        if (Panel && W.ActPgNum() == 0 && (!t.MFtext || t.MFtext->PageWidth() == 0 || t.MFtext->Empty()))
            Centred(r, "Zadej text", 0);
        if (Panel || (Preview && t.IsFrame()))
            Outline(r, Qt::blue, t.IsFrame());
        if (Panel && W.ActPgNum() == 0 && &t == W.actTextPg)
            Active(QRect(QPoint(r.left() + 1, r.top() + 1), QPoint(Right(r) - 2, Bottom(r) - 2)));
    }

    TPrnWizObj& W;
    QPainter& P;
    const bool Panel, Preview;
    double s = 0, fx = 0, fy = 0, pw = 0;
};

} // namespace

std::string TPrnWizObj::DrawPreView(QPainter& p, TPreviewBox box, double zoom) {
    TPreviewPaint paint(*this, p, box, zoom);
    paint.Run();
    // A member is not moved implicitly on return, so the move saves a copy.
    return std::move(paint.Failed);
}

} // namespace tarvo
