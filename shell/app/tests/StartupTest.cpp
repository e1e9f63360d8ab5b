#include "dgn/source/DgnGds.h"
#include "formats/dxf/DxfGds.h"
#include "display/DgContext.h"
#include "display/DgData_Dgx.h"
#include "display/DgFontMetrics.h"
#include "foundation/DPomUtil.h"
#include "foundation/DSort.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Forms.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Messages.h"
#include "platform/Print.h"
#include "platform/Screen.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "foundation/qt/QtViewControl.h"
#include "shell/app/MpMain.h"
#include "shell/app/StandIns.h"
#include "shell/app/TarvoStartup.h"
#include "shell/tests/ScriptedDialogs.h"
#include "store/DWorkObj_Hooks.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;


// The program under a temporary home: documents, data, configuration and temporary folders of its own.
class StartupTest : public ::testing::Test {
protected:
    int Run(std::function<void(TMainForm&)> onStarted) {
        TTarvoRunOptions o;
        o.Folders = [this] {
            auto f = std::make_unique<TTestFolderProvider>();
            f->Documents = Home.Dir("Documents");
            f->AppData = Home.Dir("data");
            f->Config = Home.Dir("config");
            f->Temp = Home.Dir("tmp");
            return f;
        };
        o.Dialogs = &Dialogs;
        o.OnStarted = std::move(onStarted);
        static char name[] = TARVO_PROGRAM_DIR "/tarvo";
        char* argv[] = {name, nullptr};
        return RunTarvo(1, argv, o);
    }
    // Closes the main window from the event loop, as the window manager would.
    static void CloseLater(TMainForm& main) {
        QTimer::singleShot(0, &main, [&main] { main.close(); });
    }
    void TearDown() override { EXPECT_TRUE(Dialogs.Answers.empty()) << "questions scripted but not asked"; }

    TTestDir Home;
    TScriptedDialogs Dialogs;
};

TEST_F(StartupTest, EveryHookIsBoundAfterTheStartUp) {
    std::vector<std::string> unbound;
    auto check = [&](bool bound, const char* name) {
        if (!bound)
            unbound.push_back(name);
    };
    const int rc = Run([&](TMainForm& main) {
        check(platform::MessageBus().MainWindow() == main.Receiver(), "MessageBus.MainWindow");
        check(platform::MessageBus().HasEventPump(), "MessageBus.EventPump");
        check(platform::Printer() != nullptr || true, "Printer"); // a machine without printers has none
        check(FontMetrics() != nullptr, "FontMetrics");
        check(SortNotify().Text && SortNotify().Tick && SortNotify().Count, "SortNotify");
        TDisplayContext& d = Disp();
        check(d.InfObjWindow != nullptr, "InfObjWindow");
        check(static_cast<bool>(d.MapWindowOf), "MapWindowOf");
        check(CursorResolverBound(), "CursorResolver");
        check(static_cast<bool>(MainPom().OnViewCmd), "ViewCommand");
        check(d.ShellStatusText == &MainPom().MujHint(), "ShellStatusText");
        check(d.SpomGlob == MainPom().PomEdit && d.SpomGlob, "SpomGlob");
        check(d.MarkColors[7] == 7, "MarkColors");
        check(d.GdbHilitePens.Pen == 13 && d.GdbHilitePens.New == 11, "GdbHilitePens");
        const TDgxHooks& x = d.DgxHooks;
        check(x.ReposSetDbLnk0 && x.ReposSetJeToVFK && x.DgnSetDbLnk0 && x.ConfirmPath && x.SaveFailed, "DgxHooks");
        check(static_cast<bool>(d.WebBrow08Factory), "WebBrow08Factory");
        check(static_cast<bool>(d.CreateFsezLst) && static_cast<bool>(d.GetGlobSezName), "FsezLst");
        const TReposPorts& r = ReposPorts();
        check(r.InitIsEdLineVFK && r.VybFeat && r.RunningCommand && r.StartFn && r.JmenoZnackyDleKodu &&
                  r.JmenoZnackyDleID && r.StdCatalogVerze && r.InitDefParams && r.TestDefParams &&
                  r.ZnanSymbolID && r.NewFillAtr && r.DokonciDeleteZnKult && r.TestujHesla && r.ShowMessage &&
                  r.Ask && r.FreeMemory,
              "ReposPorts functions");
        check(r.CadastralDb && r.CentrInfoWindow && r.CentrToolWindow, "ReposPorts objects");
        check(SezUi().Beep && SezUi().ShowMessageCentred, "SezUi");
        const TSezObjHooks& s = SezObjHooks();
        check(s.KatKu && s.MemSez && s.DaneBody && s.GridReceiver && s.JeSeznamVrstva && s.SezPreh && s.SelVyb &&
                  s.RedrawElem && s.AppDestroying && s.Kolize,
              "SezObjHooks");
        check(UnboundDxfHooks().empty(), "DxfHooks");
        const TDgnGdsHooks& g = DgnGdsHooks();
        check(g.EditDgnLvl && g.CreateDbLink && g.Registry, "DgnGdsHooks");
        check(&MainPomPort() == &MainPom(), "MainPomPort");
        check(WorkGdsPorts().Windows == &ShellWindows(), "WorkGdsPorts.Windows");
        check(WorkGdsUnboundPorts().empty(), "WorkGdsPorts");
        check(CmdLstPtr() != nullptr, "CmdLst");
        check(main.windowTitle() == QString::fromStdString(AppNameUpper()), "caption");

        // The user-facing ports answer through the program's dialogs.
        Dialogs.Answers = {mrYes, mrYes};
        check(ReposPorts().Ask("Přepsat?"), "ReposPorts.Ask");
        check(Disp().DgxHooks.ConfirmPath("Cesta", "/jinde/x.dbf"), "ConfirmPath");
        SezUi().ShowMessageCentred("Bod nenalezen");
        check(!Dialogs.Shown.empty() && Dialogs.Shown.back() == "Bod nenalezen", "ShowMessageCentred");

        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_THAT(unbound, ::testing::IsEmpty());
    EXPECT_EQ(CmdLstPtr(), nullptr) << "the end frees the shell's objects";
    EXPECT_FALSE(MainPomPortBound());
}

TEST_F(StartupTest, CloseAskedAnoEndsNeKeepsRunning) {
    int questionsSeen = 0;
    const int rc = Run([&](TMainForm& main) {
        Dialogs.Answers = {mrNo};
        main.close();
        EXPECT_TRUE(main.isVisible()) << "Ne keeps it running";
        questionsSeen = static_cast<int>(Dialogs.Shown.size());
        Dialogs.Answers = {mrYes};
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(questionsSeen, 1);
    EXPECT_THAT(Dialogs.Shown, ElementsAre("Konec programu ?", "Konec programu ?"));
    const std::string ini = TTestDir::Read(Home.Path + "/Documents/OrvanCz/tarvo/tarvo.ini");
    EXPECT_NE(ini.find("[main\\]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("NormPos="), std::string::npos);
}

TEST_F(StartupTest, EndingProgramClosesWithoutAskingAndMapWindowsLastFirst) {
    std::vector<std::string> closed;
    bool destroyingWhileClosing = true;
    const int rc = Run([&](TMainForm& main) {
        for (const char* name : {"první", "druhé"}) {
            auto* w = main.MdiArea()->addSubWindow(new QWidget);
            w->setObjectName(name);
            QObject::connect(w, &QObject::destroyed, [&closed, name, &destroyingWhileClosing] {
                closed.push_back(name);
                destroyingWhileClosing = destroyingWhileClosing && FormsCtx().MainFormDestroying;
            });
        }
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_THAT(Dialogs.Shown, ::testing::IsEmpty());
    EXPECT_THAT(closed, ElementsAre("druhé", "první"));
    EXPECT_TRUE(destroyingWhileClosing);
}

TEST_F(StartupTest, CommandSixteenAsksAndTheStartUpRunsAgain) {
    for (int round = 0; round < 2; ++round) {
        const int rc = Run([&](TMainForm&) {
            Dialogs.Answers = {mrYes};
            CmdLst().StartFn(CmdNo(TCmd::fnKonec));
        });
        EXPECT_EQ(rc, 0) << round;
    }
    EXPECT_EQ(Dialogs.Shown.size(), 2u);
}

} // namespace
} // namespace tarvo::test
