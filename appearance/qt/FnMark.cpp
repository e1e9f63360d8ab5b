#include "appearance/qt/FnMark.h"

#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr

#include <QPainter>
#include <QPixmap>

namespace tarvo {

QIcon FnMarkIcon(bool marked) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    if (marked) {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(QPolygon({QPoint(3, 8), QPoint(7, 12), QPoint(13, 4)}));
    }
    return QIcon(pm);
}

uint16_t RunningFnCmd() {
    const TMainPom* pom = MainPomPtr();
    return pom ? pom->Cmd : 0;
}

} // namespace tarvo
