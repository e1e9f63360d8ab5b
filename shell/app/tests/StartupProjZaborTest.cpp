// The land-take project window in the program: a project file opened by its extension, from the command line
// and from "Služby", "Projekt zábor...", each reaching the window's ProjOpen and opening no layer.
#include "landtake/qt/FProjZabor.h"
#include "shell/MpMain_Open.h" // TMainOpen
#include "shell/ShellContext.h"
#include "shell/ShellWindows.h"
#include "shell/app/MpMain.h"
#include "shell/app/tests/StartupFixture.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace tarvo::test {
namespace {

using StartupProjZaborTest = StartupTest;

// The project the window holds while it shows; empty otherwise.
std::string ShownProject() {
    auto* w = ShellWindows().Find<TFProjZabor>(TWinClass::TFProjZabor);
    return w && w->Showing() ? w->Projekt().FProjName() : std::string();
}

TEST_F(StartupProjZaborTest, TheProjectFileAndTheServicesItemOpenTheProjectWindow) {
    const std::string a = Home.Dir("proj") + "/a.PRJZ", b = Home.Dir("proj") + "/b.PRJZ";
    std::string viaArgs, viaRow, viaDrop, viaMenu;
    bool enabled = false, inMenu = false, noLayer = false;
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([] { return !ShownProject().empty(); }, 5000);
            viaArgs = ShownProject();
            ShellWindows().Close(TWinClass::TFProjZabor);
            main.Open().OpenFileMru(a, true);
            viaRow = ShownProject();
            noLayer = MainPom().GDB->FindSourceName(a) < 0;
            // Dropped on the main window, the file joins the open list, which opens it.
            ShellWindows().Close(TWinClass::TFProjZabor);
            main.Open().DropFiles({a});
            WaitFor([] { return !ShownProject().empty(); }, 5000);
            viaDrop = ShownProject();
            QAction* item = main.findChild<QAction*>("mnProjZabor");
            auto* sluzby = main.findChild<QMenu*>("mnSluzby");
            if (item && sluzby) {
                enabled = item->isEnabled();
                inMenu = sluzby->actions().contains(item);
                Dialogs.OpenNames.push_back(b);
                item->trigger();
                viaMenu = ShownProject();
            }
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {a});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(viaArgs, a) << "the command line";
    EXPECT_EQ(viaRow, a) << "the open table's row";
    EXPECT_TRUE(noLayer);
    EXPECT_EQ(viaDrop, a) << "a drop";
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(inMenu);
    EXPECT_EQ(viaMenu, b);
    EXPECT_EQ(Dialogs.Shown.size() >= 1 ? Dialogs.Shown.front() : "", "Projekt zábor");
}

} // namespace
} // namespace tarvo::test
