/*
 * Runs the program through the start-up fixture, takes the import window from the registry and
 * lets it fill an empty list from a text file of two points. The window's Run holds the test body
 * until the import is over, so a polling timer plays the user meanwhile. What the timer and the
 * body see goes into locals, which are checked after the program has ended.
 */
#include "foundation/DStream.h" // fmCreate
#include "pointlists/SezObj0.h"
#include "pointlists/qt/AsctoSez.h"
#include "shell/ShellContext.h"
#include "shell/UActLst.h"
#include "shell/ShellWindows.h"
#include "shell/app/tests/StartupFixture.h"
#include "workdrawing/DWorkGds_Windows.h" // TAsctoSezWindow

#include "foundation/qt/tests/QtTestApp.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTimer>

namespace tarvo::test {
namespace {

using StartupAscToSezTest = StartupTest;

// The import window as the drawing import reaches it through the program's window registry: a text file
// chosen, read, written into the list; the commands the window disabled come back as they were.
TEST_F(StartupAscToSezTest, TheRegistryRunsTheImportOnAList) {
    const std::string txt =
        Home.Write("data/body.txt", "693000120001 1000.00 2000.00\r\n693000120002 1001 2001\r\n");
    const std::string xyz = Home.Path + "/data/nove.XYZ2";
    // The start values of count, kind, sameList and during all fail their checks, so a timer
    // callback that never got to work cannot pass unnoticed.
    int32_t count = -1, kind = -1;
    bool sameList = false, before = false, during = true, after = false;
    const int rc = Run([&](TMainForm& main) {
        std::string lok = "Praha";
        uint8_t orez = 0;
        auto list = CreateSezObj(xyz, fmCreate, lok, orez, 7, 0, {});
        auto* w = ShellWindows().Get<TAsctoSezWindow>(TWinClass::TFAsctoSez);
        ASSERT_NE(w, nullptr);
        TCmdAction* open = CmdLst().Fn(TCmd::fnSezInpTxt);
        before = open->Enabled();
        Dialogs.OpenNames = {txt};
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // The title ending in "řádků" is the sign waited for; a tick that comes earlier does
            // nothing and the next one looks again.
            TFAsctoSez* okno = AsctoSezOkno();
            if (!okno || !okno->windowTitle().endsWith("řádků"))
                return;
            // Stopped before the steps below, so that an event loop run by one of them cannot
            // enter this callback a second time.
            timer.stop();
            sameList = w->WorksOnList(list.get());
            kind = okno->InpTyp();
            // Comes out false only when the open command is disabled and command 86 is enabled;
            // either one being otherwise makes it true.
            during = open->Enabled() || !CmdLst().Fn(86)->Enabled();
            okno->findChild<QComboBox*>("cbPoradi")->setCurrentIndex(7);
            okno->Dale();
            okno->Nacti();
        });
        timer.start(10);
        w->Run(*list, 0);
        count = list->Count();
        after = open->Enabled();
        list.reset();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(sameList);
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(during) << "every command but 86 disabled while the window is open";
    EXPECT_EQ(after, before);
    EXPECT_EQ(count, 2);
    EXPECT_NE(std::find(Dialogs.Shown.begin(), Dialogs.Shown.end(), "Souřadnice bodů"), Dialogs.Shown.end());
    EXPECT_NE(std::find(Dialogs.Shown.begin(), Dialogs.Shown.end(), "Vloženo 2  Přepsáno 0 Duplicita 0 bodů"),
              Dialogs.Shown.end());
}

} // namespace
} // namespace tarvo::test
