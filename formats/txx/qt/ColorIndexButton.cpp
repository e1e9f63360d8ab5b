/*
 * Shows a colour of the shared table on a button and lets the user pick another from a 16 by 16
 * grid. Faces are painted into pixmaps when an index is set, so after a change of the table
 * SetIndex has to run again.
 */
#include "formats/txx/qt/ColorIndexButton.h"

#include "foundation/qt/QtLoops.h"

#include <QGridLayout>
#include <QMenu>
#include <QPixmap>
#include <QWidgetAction>

namespace tarvo {

namespace {

QColor QColorOf(platform::TColor c) {
    return QColor(platform::ColorRed(c), platform::ColorGreen(c), platform::ColorBlue(c));
}

QIcon Swatch(uint8_t index, int size) {
    QPixmap p(size, size);
    p.fill(QColorOf(ColorButtonTable()[index]));
    return QIcon(p);
}

} // namespace

std::array<platform::TColor, 256>& ColorButtonTable() {
    static std::array<platform::TColor, 256> t{};
    return t;
}

TColorIndexButton::TColorIndexButton(QWidget* Parent) : QToolButton(Parent) {
    setIconSize({32, 14});
    connect(this, &QToolButton::clicked, this, [this] { ShowGrid(); });
    SetIndex(0);
}

// Does not call OnPick, so setting the index from code stays silent.
void TColorIndexButton::SetIndex(uint8_t Value) {
    FIndex = Value;
    QPixmap p(32, 14);
    p.fill(QColorOf(ColorButtonTable()[Value]));
    setIcon(QIcon(p));
    setText(QString::number(Value));
}

void TColorIndexButton::ShowGrid() {
    // The menu lives on the stack and owns the grid, so the references taken by the buttons hold
    // while ExecMenu runs.
    QMenu menu(this);
    auto* grid = new QWidget(&menu);
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(1);
    layout->setContentsMargins(2, 2, 2, 2);
    for (int i = 0; i < 256; ++i) {
        auto* b = new QToolButton(grid);
        b->setIcon(Swatch(uint8_t(i), 12));
        b->setIconSize({12, 12});
        b->setToolTip(QString::number(i));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, &menu, [this, &menu, i] {
            // Set before OnPick, so Index() already gives the new value there.
            SetIndex(uint8_t(i));
            menu.close();
            if (OnPick)
                OnPick(uint8_t(i));
        });
        layout->addWidget(b, i / 16, i % 16);
    }
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(grid);
    menu.addAction(action);
    ExecMenu(menu, mapToGlobal(QPoint(0, height())));
}

} // namespace tarvo
