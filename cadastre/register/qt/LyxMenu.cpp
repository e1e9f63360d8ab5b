/*
 * Turns nested item trees of the code lists into Qt menus: both public functions pass an item list
 * and the matching callback to one recursive builder. The actions keep a reference to that
 * callback, so a handler assigned after building is still used, and the module has to outlive the
 * menu.
 */
#include "cadastre/register/qt/LyxMenu.h"

#include "cadastre/register/LyxDm.h"

#include <QAction>
#include <QMenu>

namespace tarvo {

namespace {

using TLyxEvent = std::function<void(const TLyxMenuItem&)>;

// Captions are shown as they stand: an '&' makes no accelerator key.
QString Caption(const std::string& text) {
    return QString::fromStdString(text).replace('&', "&&");
}

void AddItem(QMenu& menu, const TLyxMenuItem& item, TLyxEvent& event) {
    // An item with children becomes a submenu without a click handler, so its own Tag is not
    // carried over.
    if (!item.Items.empty()) {
        QMenu* sub = menu.addMenu(Caption(item.Caption));
        sub->setObjectName(QString::fromStdString(item.Name));
        sub->menuAction()->setObjectName(QString::fromStdString(item.Name));
        for (const TLyxMenuItem& i : item.Items)
            AddItem(*sub, i, event);
        return;
    }
    QAction* a = menu.addAction(Caption(item.Caption));
    a->setObjectName(QString::fromStdString(item.Name));
    a->setData(item.Tag);
    // The item is captured by value, so a click does not depend on the list the menu was built
    // from.
    QObject::connect(a, &QAction::triggered, a, [&event, item] {
        if (event)
            event(item);
    });
}

std::unique_ptr<QMenu> BuildMenu(const std::vector<TLyxMenuItem>& items, TLyxEvent& event, QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    for (const TLyxMenuItem& item : items)
        AddItem(*menu, item, event);
    return menu;
}

} // namespace

std::unique_ptr<QMenu> PopDruPozVyuzMenu(TDmLyx& lyx, QWidget* parent) {
    return BuildMenu(lyx.PopDruPozVyuz(), lyx.DruPozVyuz, parent);
}

std::unique_ptr<QMenu> PopTypBudVyuzMenu(TDmLyx& lyx, QWidget* parent) {
    return BuildMenu(lyx.PopTypBudVyuz(), lyx.DruBud, parent);
}

} // namespace tarvo
