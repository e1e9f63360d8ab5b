// The colour menus' item painter: the item as the menu's style draws it, then a swatch of the item's
// colour (its action's data; an invalid colour stands for the automatic one) over its icon place.
#pragma once

#include <QColor>
#include <QProxyStyle>

class QAction;

namespace tarvo {

// The colour item a menu draws at the option's place; none for a separator or another control.
const QAction* SwatchAction(QStyle::ControlElement element, const QStyleOption* option,
                            const QWidget* widget);
// A swatch: the rectangle framed in frame and filled one pixel inside with the item's colour (its action's
// data), the automatic colour for an invalid one.
void DrawColorSwatch(QPainter& painter, const QRect& rect, const QColor& frame, const QAction& item,
                     const QColor& automatic);

class TJvXPColorMenuItemPainter : public QProxyStyle {
public:
    explicit TJvXPColorMenuItemPainter(const QColor& automatic) : FAutomatic(automatic) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    QColor FAutomatic;
};

} // namespace tarvo
