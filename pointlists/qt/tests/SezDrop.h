// Drops data on a widget as a drag from another window does: the drop reaches only a widget that
// accepted the drag's entry.
#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

namespace tarvo::test {

// False when the widget refused the drag or the drop.
inline bool Upust(QWidget& w, const QMimeData& data) {
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&w, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&w, &drop);
    return drop.isAccepted();
}

} // namespace tarvo::test
