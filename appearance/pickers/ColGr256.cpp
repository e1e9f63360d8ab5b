/*
 * Paints a colour table as a grid and the selected colour as a thick border around the cells. The
 * base grid calls PaintFrame before the cells and paints the selected cell last.
 */
#include "appearance/pickers/ColGr256.h"

#include "foundation/DLibType_Colors.h" // KontrastniBarva

#include <QPainter>

namespace tarvo {

TColGrid256::TColGrid256(QWidget* parent) : TPickGrid(TGridGeom::Colour(), parent) {}

void TColGrid256::SetMapCol(const TColorTable256* table) {
    FMapCol = table;
    update();
}

TColor TColGrid256::CellColor(int32_t cell) const {
    // A null table or an index outside 0 .. 255, such as the -1 of no selection, gives black
    // instead of a read past the table.
    return FMapCol && cell >= 0 && cell < 256 ? (*FMapCol)[cell] : platform::clBlack;
}

void TColGrid256::PaintFrame(QPainter& p) {
    p.fillRect(rect(), Qt::black);
    p.setPen(Qt::white);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // Entry 255 is shown though no hit reaches it.
    PaintCell(p, 255, false);
    if (FSelection < 0)
        return;
    QPen frame(ToQt(CellColor(FSelection)), 6);
    // The mitred join keeps the corners of the wide pen square.
    frame.setJoinStyle(Qt::MiterJoin);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(4, 4), QPoint(width() - 4, height() - 4)));
}

void TColGrid256::PaintCell(QPainter& p, int32_t cell, bool selected) {
    const TRect c = FGeom.CellRect(cell);
    const QRect r(c.Left, c.Top, c.Width(), c.Height());
    p.fillRect(r, ToQt(CellColor(cell)));
    p.setPen(palette().color(QPalette::Button));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (!selected)
        return;
    // XOR with white inverts the border just drawn: a button grey of 240 turns into 15.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::white);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // Back to normal painting, or the contrast line below would be XORed as well.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(ToQt(KontrastniBarva(CellColor(cell))));
    p.drawRect(r.adjusted(1, 1, -2, -2));
}

} // namespace tarvo
