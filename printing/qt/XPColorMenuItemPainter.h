// The colour menus' item painter: the item as the menu's style draws it, then a swatch of the item's
// colour (its action's data; an invalid colour stands for the automatic one) over its icon place.
#pragma once

#include <QColor>
#include <QProxyStyle>

namespace tarvo {

class TJvXPColorMenuItemPainter : public QProxyStyle {
public:
    explicit TJvXPColorMenuItemPainter(const QColor& automatic) : FAutomatic(automatic) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    QColor FAutomatic;
};

} // namespace tarvo
