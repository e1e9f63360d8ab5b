#include "dblayers/KatuzeGen.h"
#include "dblayers/qt/FGpsDataN.h"
#include "dblayers/qt/FPrehledKU.h"
#include "shell/ShellContext.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/MpMain.h"
#include "shell/app/MpMain_Menus.h" // TMenuItemsInput
#include "shell/app/tests/StartupFixture.h"
#include "workdrawing/DWorkGds_Ports.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <gtest/gtest.h>

#include <QTableWidget>

#include <filesystem>

namespace tarvo::test {
namespace {

using StartupPrehledKUTest = StartupTest;

// The overview found in the current folder at start-up: bound where the libraries ask for an area,
// its command shown and opening the window; the GPS window opens from its menu item.
TEST_F(StartupPrehledKUTest, TheOverviewLoadsAndItsWindowsOpen) {
    const std::string dir = Home.Dir("work");
    KatuzeGen({std::string(TARVO_TESTDATA) + "/cuzk-ruian-vfr/OB_UKSH.xml.gz"}, dir + "/katuze.sqlite");
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    bool bound = false, loaded = false, visible = false, shown = false, known = false, gps = false;
    std::string texts;
    int rows = 0;
    const int rc = Run([&](TMainForm& main) {
        bound = dynamic_cast<TPrehledKU*>(&PrehledKU()) != nullptr;
        loaded = WaitFor([] { return PrehledKU().Connected(); });
        // The command shows with map windows open and the table connected.
        visible = main.MenuItemsInput().KuDbConnected;
        CmdLst().Fn(TCmd::fnPrehledKU)->Execute();
        WaitFor([] { return ShellWindows().Find(TWinClass::TFPrehledKU)->Showing(); }, 5000);
        auto* w = ShellWindows().Find<TFPrehledKU>(TWinClass::TFPrehledKU);
        shown = w && w->Showing() && w->windowTitle() == "Přehled KU";
        rows = w ? w->Grid->rowCount() : 0;
        bool dvoji = true;
        int32_t serial = -1;
        known = WorkGdsPorts().Import.SetKATUZE(624900, dvoji, serial) && !dvoji && serial == 0;
        TKatuzeTexty t;
        if (WorkGdsPorts().Import.KatuzeTexty(624918, t))
            texts = t.Nazev + "/" + t.Obec;
        w->Hide();
        auto* g = ShellWindows().Get<TFGpsDataN>(TWinClass::TFGps);
        gps = g && g->windowTitle() == "GPS";
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    std::filesystem::current_path(saved);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(bound);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(shown);
    EXPECT_EQ(rows, 4);
    EXPECT_TRUE(known);
    EXPECT_EQ(texts, "Semeč/Děčany");
    EXPECT_TRUE(gps);
}

// Without an area table the command stays hidden and the libraries' questions are answered "unknown".
TEST_F(StartupPrehledKUTest, WithoutATableTheCommandIsHidden) {
    bool visible = true, known = true, bound = false;
    const int rc = Run([&](TMainForm& main) {
        bound = dynamic_cast<TPrehledKU*>(&PrehledKU()) != nullptr;
        visible = main.MenuItemsInput().KuDbConnected;
        bool dvoji = false;
        int32_t serial = 0;
        known = WorkGdsPorts().Import.SetKATUZE(624900, dvoji, serial);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(bound);
    EXPECT_FALSE(visible);
    EXPECT_FALSE(known);
}

} // namespace
} // namespace tarvo::test
