/*
 * Lays a colour swatch over menu items once the base style has drawn them. drawControl asks
 * SwatchAction for the action at the item's place and, if there is one, has DrawColorSwatch paint
 * that action's colour.
 */
#include "printing/qt/XPColorMenuItemPainter.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>

namespace tarvo {

const QAction* SwatchAction(QStyle::ControlElement element, const QStyleOption* option,
                            const QWidget* widget) {
    const auto* menu = qobject_cast<const QMenu*>(widget);
    if (element != QStyle::CE_MenuItem || !menu)
        return nullptr;
    // The option holds a rectangle but no action, so the action at the rectangle's centre is
    // looked up.
    const QAction* action = menu->actionAt(option->rect.center());
    return action && !action->isSeparator() ? action : nullptr;
}

void DrawColorSwatch(QPainter& painter, const QRect& rect, const QColor& frame, const QAction& item,
                     const QColor& automatic) {
    // An action without data also gives an invalid QColor and so gets the automatic colour.
    const QColor color = item.data().value<QColor>();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect, frame);
    // In a 12 x 13 swatch this covers the inner 10 x 11 and leaves the first fill visible as the
    // frame.
    painter.fillRect(rect.adjusted(1, 1, -1, -1), color.isValid() ? color : automatic);
    painter.restore();
}

// A 12 x 13 swatch 5 pixels right of and 6 below the item's corner.
void TJvXPColorMenuItemPainter::drawControl(ControlElement element, const QStyleOption* option,
                                            QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (const QAction* action = SwatchAction(element, option, widget))
        DrawColorSwatch(*painter, QRect(option->rect.topLeft() + QPoint(5, 6), QSize(12, 13)),
                        option->palette.color(QPalette::WindowText), *action, FAutomatic);
}

} // namespace tarvo
