/*
 * Builds the two popup menus from the code lists that TDmLyx loads and checks them against that
 * data. The lists must be loaded before a menu is built, because the menu takes its items from
 * them. A click goes back through the callback set on the same TDmLyx object, which receives the
 * item with its tag.
 */
#include "cadastre/register/qt/LyxMenu.h"

#include "cadastre/register/LyxDm.h"
#include "foundation/qt/tests/QtTestApp.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo {
namespace {

// A file that does not exist is answered with an empty name instead of a path.
std::string Shipped(const std::string& name) {
    const std::string f = std::string(TARVO_VFKCISEL) + "/" + name;
    return std::filesystem::exists(f) ? f : std::string();
}

// The menu's items depth first: object name, caption and tag of each.
void Walk(const QMenu& menu, std::vector<std::tuple<std::string, std::string, int>>& out) {
    for (QAction* a : menu.actions()) {
        out.emplace_back(a->objectName().toStdString(), a->text().toStdString(), a->data().toInt());
        // A submenu follows its own action at once, the same order in which the expected list is
        // put together.
        if (a->menu())
            Walk(*a->menu(), out);
    }
}

TEST(LyxMenu, TheKindUseMenuIsItsDataAndAClickRaisesTheEvent) {
    TDmLyx lyx;
    lyx.NactiCislnikyVFK(Shipped);
    std::unique_ptr<QMenu> menu = PopDruPozVyuzMenu(lyx);

    std::vector<std::tuple<std::string, std::string, int>> shown, expected;
    for (const TLyxMenuItem& top : lyx.PopDruPozVyuz()) {
        expected.emplace_back(top.Name, top.Caption, top.Tag);
        for (const TLyxMenuItem& i : top.Items)
            expected.emplace_back(i.Name, i.Caption, i.Tag);
    }
    Walk(*menu, shown);
    EXPECT_EQ(shown, expected);
    ASSERT_EQ(menu->actions().size(), 4);

    std::vector<int32_t> raised;
    lyx.DruPozVyuz = [&](const TLyxMenuItem& item) { raised.push_back(item.Tag); };
    // findChild searches nested menus too, so the item is found by name at whatever depth it lies.
    menu->findChild<QAction*>("pozvyu13000")->trigger();
    QAction* del = menu->findChild<QAction*>("pozvyu_del");
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(del->text().toStdString(), "Vymazat");
    del->trigger();
    EXPECT_EQ(raised, (std::vector<int32_t>{13000, -1}));
}

TEST(LyxMenu, TheBuildingMenuRaisesItsOwnEvent) {
    TDmLyx lyx;
    lyx.NactiCislnikyVFK(Shipped);
    std::unique_ptr<QMenu> menu = PopTypBudVyuzMenu(lyx);
    int32_t raised = 0;
    bool wrong = false;
    lyx.DruBud = [&](const TLyxMenuItem& item) { raised = item.Tag; };
    // Both menus have a delete item with tag -1, so the tag alone would not show which event was
    // raised.
    lyx.DruPozVyuz = [&](const TLyxMenuItem&) { wrong = true; };
    menu->findChild<QAction*>("budvyu_del")->trigger();
    EXPECT_EQ(raised, -1);
    EXPECT_FALSE(wrong);
}

} // namespace
} // namespace tarvo
