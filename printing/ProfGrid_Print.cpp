// Rendering a range of the grid's cells into a picture at a printer's resolution. Texts are laid out at
// 96 layout pixels an inch, the resolution rich text is kept in, and scaled to the printer's.
#include "printing/ProfGrid.h"

#include "foundation/RtfRead.h" // IsRtfText
#include "foundation/qt/RtfText.h"
#include "platform/Screen.h"
#include "platform/qtprint/PictureDevice.h"

#include <QFont>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace tarvo {

namespace {

constexpr double LayoutDpi = 96;
constexpr double MMPerInch = 25.4;

QColor ToColor(int32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

class TGridPainter {
public:
    TGridPainter(const TProfGrid& g, QPainter& p, double scale, int32_t dpi)
        : G(g), P(p), Scale(scale), Dpi(dpi), Layout(dpi / LayoutDpi) {}

    void Cell(const TGridCell& c, const QRect& r) {
        if (c.Fill >= 0)
            P.fillRect(r, ToColor(c.Fill));
        if (c.Picture)
            Picture(*c.Picture, r);
        if (!c.Value.empty())
            Text(c, r);
        Borders(c, r);
    }

private:
    void Picture(const platform::TPictureDevice& pic, const QRect& r) {
        P.save();
        P.setClipRect(r);
        const QRectF natural(r.topLeft(), QSizeF(pic.WidthMM(), pic.HeightMM()) * (Dpi / MMPerInch));
        pic.Play(P, G.StretchPictures ? QRectF(r) : natural);
        P.restore();
    }

    // The cell's rectangle in layout pixels, the painter scaled to it.
    QRectF LayoutRect(const QRect& r) {
        P.scale(Layout, Layout);
        return QRectF(r.x() / Layout, r.y() / Layout, r.width() / Layout, r.height() / Layout);
    }

    void Text(const TGridCell& c, const QRect& r) {
        QFont font(QString::fromStdString(c.FontName.empty() ? G.FontName : c.FontName));
        font.setPointSizeF(c.FontSize > 0 ? c.FontSize : G.FontSize);
        font.setBold(c.Bold);
        font.setItalic(c.Italic);
        P.save();
        P.setClipRect(r);
        const QRectF box = LayoutRect(r);
        if (G.RichText && IsRtfText(c.Value))
            RichText(c, font, box);
        else {
            const int h = c.Align == TGridAlign::Center  ? Qt::AlignHCenter
                          : c.Align == TGridAlign::Right ? Qt::AlignRight
                                                         : Qt::AlignLeft;
            const int v = c.VAlign == TGridVAlign::Top      ? Qt::AlignTop
                          : c.VAlign == TGridVAlign::Bottom ? Qt::AlignBottom
                                                            : Qt::AlignVCenter;
            P.setFont(font);
            P.setPen(ToColor(c.Color));
            P.drawText(box.adjusted(2, 1, -2, -1), h | v | (c.WordWrap ? Qt::TextWordWrap : 0),
                       QString::fromStdString(c.Value));
        }
        P.restore();
    }

    // A text the RTF reader refuses is shown as the plain text it holds.
    void RichText(const TGridCell& c, const QFont& font, const QRectF& box) {
        QTextDocument doc;
        doc.setDefaultFont(font);
        doc.setDocumentMargin(2);
        try {
            RtfToDocument(c.Value, doc);
        } catch (const ERtfError&) {
            doc.setPlainText(QString::fromStdString(c.Value));
        }
        doc.setTextWidth(box.width());
        const double free = box.height() - doc.size().height();
        const double dy = c.VAlign == TGridVAlign::Top      ? 0
                          : c.VAlign == TGridVAlign::Bottom ? free
                                                            : free / 2;
        P.translate(box.x(), box.y() + std::max(0.0, dy));
        doc.drawContents(&P, QRectF(0, 0, box.width(), box.height()));
    }

    // Lines on the cell's edges, inside the cell, scaled like the rest.
    void Borders(const TGridCell& c, const QRect& r) {
        const auto line = [&](const TGridLine& l, bool vertical, bool far) {
            if (l.Width <= 0)
                return;
            const int w = std::max(1, int(l.Width * Scale));
            const QRect band = vertical ? QRect(far ? r.right() + 1 - w : r.left(), r.top(), w, r.height())
                                        : QRect(r.left(), far ? r.bottom() + 1 - w : r.top(), r.width(), w);
            P.fillRect(band, ToColor(l.Color));
        };
        line(c.Left, true, false);
        line(c.Right, true, true);
        line(c.Top, false, false);
        line(c.Bottom, false, true);
    }

    const TProfGrid& G;
    QPainter& P;
    double Scale; // printer pixels a screen pixel
    int32_t Dpi;
    double Layout; // printer pixels a layout pixel
};

} // namespace

std::unique_ptr<platform::TPictureDevice>
TProfGrid::PrintToEMF(int32_t FromCol, int32_t FromRow, int32_t ToCol, int32_t ToRow, int32_t Dpi) const {
    Dpi = std::clamp(Dpi, 1, MaxPrintDpi);
    FromCol = std::max(FromCol, 0);
    FromRow = std::max(FromRow, 0);
    ToCol = std::min(ToCol, ColCount() - 1);
    ToRow = std::min(ToRow, RowCount() - 1);
    // The picture's edges from the range's first column and row, as GetPrintCellSize measures cells.
    const std::vector<int32_t> xs = PrintEdges(true, Dpi), ys = PrintEdges(false, Dpi);
    const bool empty = FromCol > ToCol || FromRow > ToRow;
    const auto x = [&](int32_t c) { return xs[size_t(c)] - xs[size_t(FromCol)]; };
    const auto y = [&](int32_t r) { return ys[size_t(r)] - ys[size_t(FromRow)]; };
    auto pic = std::make_unique<platform::TPictureDevice>(empty ? 0 : x(ToCol + 1) * MMPerInch / Dpi,
                                                          empty ? 0 : y(ToRow + 1) * MMPerInch / Dpi, Dpi);
    if (empty)
        return pic;
    const double scale = double(Dpi) / std::max(platform::Screen().PixelsPerInch(), 1);
    pic->RecordPainting([&](QPainter& p) {
        TGridPainter paint(*this, p, scale, Dpi);
        // A merged block is drawn by its first cell, clipped to the range: also one that begins before it.
        for (const auto& [at, cell] : FCells) {
            const auto [c, r] = at;
            if (c > ToCol || r > ToRow || IsMergedTail(c, r))
                continue;
            const TGridArea a = Span(c, r);
            if (a.Col + a.Cols <= FromCol || a.Row + a.Rows <= FromRow)
                continue;
            const int32_t c0 = std::max(c, FromCol), r0 = std::max(r, FromRow),
                          c1 = std::min(a.Col + a.Cols - 1, ToCol) + 1,
                          r1 = std::min(a.Row + a.Rows - 1, ToRow) + 1;
            paint.Cell(cell, QRect(x(c0), y(r0), x(c1) - x(c0), y(r1) - y(r0)));
        }
    });
    return pic;
}

} // namespace tarvo
