/*
 * Tests pictures for content, strokes item frames and has a stale map picture rendered, for the
 * sheet printing and the preview alike.
 */
#include "printing/PrnWiz_Draw.h"

#include "platform/qtprint/PictureDevice.h"

#include <QPainter>
#include <QPen>

#include <iterator>

namespace tarvo {

bool HasHeight(const std::unique_ptr<platform::TPictureDevice>& mf) {
    return mf && !mf->Empty() && mf->PageHeight() > 0;
}

void DrawFrame(QPainter& p, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width,
               const QColor& colour, Qt::PenStyle style) {
    p.save();
    p.setPen(QPen(colour, width, style, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // With left 0, right 10 and width 3 the right edge runs at x = 12; the first corner is
    // repeated to close the line.
    const QPoint corners[] = {{left, top},
                              {right + width - 1, top},
                              {right + width - 1, bottom + width - 1},
                              {left, bottom + width - 1},
                              {left, top}};
    p.drawPolyline(corners, int(std::size(corners)));
    p.restore();
}

std::string RenderIfStale(TPrnWizObj& w, TLogPg& page) {
    // A current picture costs nothing here, so this may run on each paint or sheet.
    return page.MF && !page.MFIsFill() && !page.IsRam() ? w.DrawMF(&page) : std::string();
}

} // namespace tarvo
