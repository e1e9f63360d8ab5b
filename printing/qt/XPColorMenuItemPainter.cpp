#include "printing/qt/XPColorMenuItemPainter.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>

namespace tarvo {

// A 12 x 13 swatch 5 pixels right of and 6 below the item's corner, framed in the menu's text colour
// and filled one pixel inside the frame.
void TJvXPColorMenuItemPainter::drawControl(ControlElement element, const QStyleOption* option,
                                            QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    const auto* menu = qobject_cast<const QMenu*>(widget);
    if (element != CE_MenuItem || !menu)
        return;
    const QAction* action = menu->actionAt(option->rect.center());
    if (!action || action->isSeparator())
        return;
    const QColor itemColor = action->data().value<QColor>();
    const QRect swatch(option->rect.topLeft() + QPoint(5, 6), QSize(12, 13));
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->fillRect(swatch, option->palette.color(QPalette::WindowText));
    painter->fillRect(swatch.adjusted(1, 1, -1, -1), itemColor.isValid() ? itemColor : FAutomatic);
    painter->restore();
}

} // namespace tarvo
