// The end of the program asked for by the close box, the window manager or the partner while the
// program waits for input, opens a list of files, redraws or paints: nothing that still runs is freed
// under it, and the program ends with exit code 0 once it has returned.
#include "shell/app/tests/StartupFixture.h"

#include "dgn/dblink/DgnDbLnk.h" // TShpDbLink
#include "dgn/dblink/DmDbDat1.h"
#include "display/DGBroker_View.h"
#include "export/layer/ArcInfGds.h"
#include "export/layer/tests/ShpLinkEdit.h"
#include "export/shp/tests/ShpTestWriter.h"
#include "export/shp/EsriObj.h"
#include "landtake/qt/FProjZabor.h"
#include "display/tests/DisplayFakes.h" // TFakeSource
#include "foundation/DSysUtil_Files.h"  // IniFileName
#include "foundation/DSysUtil_Forms.h"  // MainFormDestroying
#include "platform/Dbf.h"
#include "platform/Path.h"
#include "platform/channel/Channel.h"
#include "shell/MpMain_Open.h"
#include "shell/ShellContext.h" // ShellLoopState
#include "shell/ShellDialogs.h"
#include "shell/ShellLoop.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/OpenRows.h" // AskSaveShp
#include "shell/tests/ScriptedDialogs.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h" // Full
#include "workdrawing/DWorkGds.h"

#include <gmock/gmock.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolBar>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace tarvo::test {
namespace {

enum class TEndKind { CloseBox, WindowManager, Partner };

const char* Name(TEndKind k) {
    switch (k) {
    case TEndKind::CloseBox:
        return "close box";
    case TEndKind::WindowManager:
        return "window manager";
    case TEndKind::Partner:
        return "partner";
    }
    return "";
}

constexpr TEndKind AllKinds[] = {TEndKind::CloseBox, TEndKind::WindowManager, TEndKind::Partner};

class ProgramEndTest : public StartupChannelTest {
protected:
    void SetUp() override {
        StartupChannelTest::SetUp();
        const TBuf b = OneLineDrawing(0, 0, 100000, 100000);
        Qyd = Home.Write("line.QYD2", std::string(b.begin(), b.end()));
        Qyd2 = Home.Write("druha.QYD2", std::string(b.begin(), b.end()));
    }
    // The program with the drawings named, and onStarted run once the map shows. The partner's end
    // needs the program's channel; without a partner the close box and the window manager close.
    int RunFor(TEndKind kind, const std::function<void(TMainForm&)>& onStarted,
               std::vector<std::string> files) {
        if (kind == TEndKind::Partner)
            files.push_back("-OC:" + Channel);
        return Run(
            [&](TMainForm& main) {
                QImage image;
                EXPECT_NE(ShownMapWindow(main, image), nullptr);
                onStarted(main);
            },
            files);
    }
    // The end asked for as that kind asks, delivered when the event loop runs next; the close box's
    // question is answered "Ano".
    void AskEnd(TMainForm& main, TEndKind kind) {
        switch (kind) {
        case TEndKind::CloseBox: // the close event of the window, as the title bar's box gives it
            Dialogs.Answers.push_back(mrYes);
            QTimer::singleShot(0, &main, [&main] {
                QCloseEvent e;
                QCoreApplication::sendEvent(main.windowHandle(), &e);
            });
            break;
        case TEndKind::WindowManager: // the window manager's request to close the window
            Dialogs.Answers.push_back(mrYes);
            QTimer::singleShot(0, &main, [&main] { main.windowHandle()->close(); });
            break;
        case TEndKind::Partner:
            SendPartnersEnd();
            break;
        }
    }
    static TGDView& ActiveView() { return *MainPom().GDB->GDVA(); }

    std::string Qyd, Qyd2;
    const std::string Dxf = TARVO_TESTDATA "/ezdxf-dxf-hpgl-shx/Leica_Disto_S910.dxf";
    const std::string Dgn = TARVO_TESTDATA "/gdal-dgn/smalltest.dgn";
};

TEST_F(ProgramEndTest, DuringARectangleInputTheInputIsAbortedAndTheEndFollows) {
    for (TEndKind kind : AllKinds) {
        bool accepted = true, requested = false;
        const int rc = RunFor(kind,
                              [&](TMainForm& main) {
                                  AskEnd(main, kind);
                                  accepted = MainPom().ZadejRectV();
                                  requested = ProgramEndRequested();
                              },
                              {Qyd});
        EXPECT_EQ(rc, 0) << Name(kind);
        EXPECT_FALSE(accepted) << Name(kind);
        EXPECT_TRUE(requested) << Name(kind) << ": carried out after the input returned";
    }
}

TEST_F(ProgramEndTest, DuringTheOpeningOfAListTheWalkStopsAndTheEndFollows) {
    if (!platform::FileExists(Dxf) || !platform::FileExists(Dgn))
        GTEST_SKIP() << "no outside test data";
    for (TEndKind kind : AllKinds) {
        int32_t opened = -1;
        const int rc = RunFor(kind,
                              [&](TMainForm& main) {
                                  MainPom().OpenList = {{0, Qyd2}, {0, Dxf}, {0, Dgn}};
                                  AskEnd(main, kind);
                                  opened = main.Open().OpenListedFiles();
                              },
                              {Qyd});
        EXPECT_EQ(rc, 0) << Name(kind);
        EXPECT_GE(opened, 1) << Name(kind);
        if (kind != TEndKind::Partner) { // the frame's arrival depends on its thread
            EXPECT_EQ(opened, 1) << Name(kind) << ": the walk stops after the file it was opening";
        }
    }
}

// A layer of three combs of 30 teeth hatched with pattern 3, in canvas pixels of the view it draws in.
class THatchedCombs : public TGDSource {
public:
    THatchedCombs() : TGDSource("Qyd") {}
    void ReDraw(bool) override {
        TDispHdr h;
        h.PenC = 3;
        h.BruC = 4;
        h.BruS = 0x8000 | 2;
        SetCashProperties(h, 0);
        for (int32_t row = 0; row < 3; ++row) {
            const int32_t y = 20 + 120 * row;
            MoveTo_({10, y});
            for (int32_t t = 0; t < 30; ++t) {
                const int32_t x = 10 + 12 * t;
                LineTo_({x, y + 100});
                LineTo_({x + 6, y + 100});
                LineTo_({x + 6, y + 10});
                LineTo_({x + 12, y + 10});
            }
            LineTo_({370, y});
            LineTo_({10, y});
        }
        FlushCash();
        ++Drawn;
    }
    int32_t Drawn = 0;
};

TEST_F(ProgramEndTest, ARedrawOfHatchedCombsRunsUninterruptedAndTheEndFollows) {
    for (TEndKind kind : AllKinds) {
        int32_t pumps = -1, drawn = 0;
        const int rc = RunFor(kind,
                              [&](TMainForm& main) {
                                  THatchedCombs combs;
                                  MainPom().GDB->AddGDS(&combs);
                                  platform::TEventLoopHooks& loop = platform::EventLoop();
                                  const std::function<void()> pump = loop.Pump;
                                  pumps = 0;
                                  loop.Pump = [&pumps, pump] {
                                      ++pumps;
                                      pump();
                                  };
                                  AskEnd(main, kind);
                                  ActiveView().DrawState = DsMustRedraw;
                                  ActiveView().Invalidate();
                                  loop.Pump = pump;
                                  drawn = combs.Drawn;
                                  MainPom().GDB->DelGDS(&combs, false);
                              },
                              {Qyd});
        EXPECT_EQ(rc, 0) << Name(kind);
        EXPECT_EQ(drawn, 1) << Name(kind);
        EXPECT_EQ(pumps, 0) << Name(kind) << ": the hatch's sort does not pump";
    }
}

TEST_F(ProgramEndTest, WhileAnOwnAndADxfDrawingPaintTheEndFollows) {
    if (!platform::FileExists(Dxf))
        GTEST_SKIP() << "no outside test data";
    for (TEndKind kind : AllKinds) {
        const int rc = RunFor(kind,
                              [&](TMainForm& main) {
                                  AskEnd(main, kind);
                                  for (QMdiSubWindow* w : main.MdiArea()->subWindowList())
                                      if (auto* map = dynamic_cast<TMpChildF_*>(w))
                                          map->Control().repaint();
                                  MainPom().GDB->ReDraw();
                                  MainPom().GDB->CyclicReDraw();
                                  MainPom().GDB->Paint();
                              },
                              {Qyd, Dxf});
        EXPECT_EQ(rc, 0) << Name(kind);
    }
}

// The end with each tool of the drawing toolbar open over notes under edit: the tool lets go of the notes
// before they are freed, and the program ends with exit code 0.
TEST_F(ProgramEndTest, WithEachToolOfTheDrawingToolbarOpenTheEndIsClean) {
    const TBuf b = OneLineDrawing(0, 0, 100000, 100000);
    const std::string notes = Home.Write("a.POG", std::string(b.begin(), b.end()));
    std::vector<int> tools;
    Run([&](TMainForm& main) {
        for (QAction* a : main.TBToolPoz->actions())
            tools.push_back(a->data().toInt());
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    ASSERT_FALSE(tools.empty());
    std::vector<int> withWindow; // the others wait for a pick in the map first
    for (const int cmd : tools) {
        bool shown = false;
        const int rc = Run([&](TMainForm& main) {
            ASSERT_TRUE(main.Open().OpenFileByExt(notes, false));
            const QWidgetList before = QApplication::topLevelWidgets();
            CmdLst().StartFn(uint16_t(cmd));
            WaitFor(
                [&] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->isVisible() && !before.contains(w) && w != &main)
                            shown = true;
                    return shown;
                },
                1000);
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        });
        EXPECT_EQ(rc, 0) << cmd;
        if (shown)
            withWindow.push_back(cmd);
    }
    EXPECT_THAT(withWindow, ::testing::IsSupersetOf({62, 67, 85, 130, 141}));
}

// A termination signal ends the program as "Konec" does, without the question; the settings are written.
// Raised while "Konec programu ?" shows (asked by "Konec" or by the close box), the question gives way and
// the end follows once its loop has returned, with no second question.
TEST_F(ProgramEndTest, ATerminationSignalEndsWithoutTheQuestion) {
    enum class TAsked { Not, ByKonec, ByTheCloseBox };
    const std::string ini = Home.Path + "/Documents/OrvanCz/tarvo/tarvo.ini";
    for (TAsked asked : {TAsked::Not, TAsked::ByKonec, TAsked::ByTheCloseBox}) {
        SCOPED_TRACE(int(asked));
        std::filesystem::remove(ini);
        Dialogs.Shown.clear();
        bool gaveWay = false;
        Dialogs.WhileAsking = [&](const std::string& text) {
            if (text != "Konec programu ?")
                return;
            QMessageBox box(QMessageBox::Question, "Tarvo", QString::fromStdString(text),
                            QMessageBox::Yes | QMessageBox::No);
            QTimer::singleShot(0, &box, [] { ::raise(SIGTERM); });
            // A watchdog: a question that stays would keep the program running.
            QTimer::singleShot(30000, &box, [&box] {
                ADD_FAILURE() << "the question stayed";
                box.done(QMessageBox::Yes);
            });
            gaveWay = box.exec() != QMessageBox::Yes;
        };
        const int rc = Run([&](TMainForm& main) {
            switch (asked) {
            case TAsked::Not:
                ::raise(SIGTERM);
                break;
            case TAsked::ByKonec:
                Dialogs.Answers = {mrNo}; // what the cancelled question answers
                QTimer::singleShot(0, &main, [] { CmdLst().StartFn(CmdNo(TCmd::fnKonec)); });
                break;
            case TAsked::ByTheCloseBox:
                Dialogs.Answers = {mrNo};
                QTimer::singleShot(0, &main, [&main] {
                    QCloseEvent e;
                    QCoreApplication::sendEvent(main.windowHandle(), &e);
                });
                break;
            }
        });
        Dialogs.WhileAsking = nullptr;
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(platform::FileExists(ini));
        if (asked == TAsked::Not) {
            EXPECT_TRUE(Dialogs.Shown.empty()) << Dialogs.Shown.front();
        } else {
            EXPECT_TRUE(gaveWay);
            EXPECT_THAT(Dialogs.Shown, ::testing::ElementsAre("Konec programu ?"));
        }
    }
}

// The shapefile "bloky" in the folder: three blocks with their keys A1 to A3.
std::string BlokyShp(const std::string& folder) {
    test::TShpTestWriter b(5);
    for (int i = 0; i < 3; ++i) {
        const double x = i * 10.0;
        b.Add({{{x, 0}, {x + 5, 0}, {x + 5, 10}, {x, 0}}});
    }
    return b.Save(folder + "bloky", {{"BKG_KEY", 'C', 12, 0, 0}}, {{"A1"}, {"A2"}, {"A3"}});
}

// The shapefile opened for editing, its last record deleted and the first record's key changed as the
// link's post leaves its working copy.
bool EditedShapeAndAttribute(TMainForm& main, const std::string& shp) {
    if (!main.Open().OpenShpForEdit(shp))
        return false;
    const int32_t i = MainPom().GDB->FindSourceName(shp);
    auto* layer = i < 0 ? nullptr : dynamic_cast<TArcInfGds*>(MainPom().GDB->GDS_L[size_t(i)]);
    auto* link = layer ? dynamic_cast<TShpDbLink*>(layer->DbLink()) : nullptr;
    if (!link || link->Read_Only())
        return false;
    test::EditFirstKeyInWorkCopy(*link, layer->Obj().DbfWjm());
    return layer->Obj().DeleteElem(layer->Obj().Count());
}

// A shapefile under edit whose save fails at the program's end (its table's working copy can no longer be
// read)
// holds the end: the program goes on with the layer still modified and the user told by the shapefile's
// name; the next end asks again, and No ends the program with the user's files as they were.
TEST_F(ProgramEndTest, AShapefileThatCannotBeSavedHoldsTheEndUntilNo) {
    const std::string folder = Home.Dir("data") + "/";
    const std::string shp = BlokyShp(folder);
    const auto files = [&] {
        std::string all;
        for (const char* ext : {".shp", ".shx", ".dbf"})
            all += platform::ReadWholeFile(folder + "bloky" + ext) + "|";
        return all;
    };
    const std::string before = files();
    bool edited = false, stayed = false;
    const int rc = Run([&](TMainForm& main) {
        auto* layer = main.Open().OpenShpForEdit(shp) ? dynamic_cast<TArcInfGds*>(Layer(shp)) : nullptr;
        edited = layer && layer->Obj().DeleteElem(3) && ::truncate(layer->Obj().DbfWjm().c_str(), 10) == 0;
        QTimer::singleShot(0, &main, [&, layer] {
            Dialogs.Answers = {mrYes, mrYes}; // "Konec programu ?", then keep the changes
            main.close();
            stayed = main.isVisible() && !MainPom().Koncim && Layer(shp) == layer && layer->Obj().Modify();
            Dialogs.Answers = {mrYes, mrNo};
            CloseLater(main);
        });
    });
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(edited);
    EXPECT_TRUE(stayed);
    const std::string asked = "Soubor " + shp + " je změněn\rUložit změny ?";
    EXPECT_THAT(Dialogs.Shown, ::testing::ElementsAre("Konec programu ?", asked,
                                                      "Soubor \"" + shp + "\"\r nelze uložit !",
                                                      "Konec programu ?", asked));
    EXPECT_EQ(files(), before);
    for (const char* backup : {"bloky~.shp", "bloky~.shx", "bloky~.dbf"})
        EXPECT_FALSE(std::filesystem::exists(folder + backup)) << backup;
}

// The same shapefile at an end without asking (a termination signal, the partner's end): the layer is
// asked and tells that it cannot be saved, but the end goes on.
TEST_F(ProgramEndTest, AShapefileThatCannotBeSavedHoldsNoEndWithoutAsking) {
    const std::string folder = Home.Dir("data") + "/";
    const std::string shp = BlokyShp(folder);
    bool edited = false, ended = true;
    const int rc = Run([&](TMainForm& main) {
        auto* layer = main.Open().OpenShpForEdit(shp) ? dynamic_cast<TArcInfGds*>(Layer(shp)) : nullptr;
        edited = layer && layer->Obj().DeleteElem(3) && ::truncate(layer->Obj().DbfWjm().c_str(), 10) == 0;
        Dialogs.Answers = {mrYes}; // keep the changes
        main.EndWithoutAsking();
        QTimer::singleShot(5000, &main, [&] {
            ended = false;
            Dialogs.Answers = {mrYes, mrNo};
            CloseLater(main);
        });
    });
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(edited);
    EXPECT_TRUE(ended);
    EXPECT_THAT(Dialogs.Shown, ::testing::ElementsAre("Soubor " + shp + " je změněn\rUložit změny ?",
                                                      "Soubor \"" + shp + "\"\r nelze uložit !"));
}

// The land-take project window of the project named on the command line, its direction changed.
TFProjZabor* ChangedProject() {
    auto* w = ShellWindows().Find<TFProjZabor>(TWinClass::TFProjZabor);
    if (!w || !w->Showing())
        return nullptr;
    w->ComboBox1->setCurrentIndex(1);
    return w->Projekt().FModify ? w : nullptr;
}

// A changed project stays open while a layer refuses the end, and is saved once the layers agree; one that
// cannot be saved (its folder gone) holds the end with its error shown.
TEST_F(ProgramEndTest, AChangedProjectClosesOnlyAfterTheLayersAgree) {
    const std::string folder = Home.Dir("data") + "/";
    const std::string shp = BlokyShp(folder);
    const std::string proj = Home.Dir("proj"), prjz = proj + "/a.PRJZ";
    bool edited = false, keptByLayer = false, keptUnsaved = false;
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([] { return ShellWindows().Find(TWinClass::TFProjZabor) != nullptr; }, 5000);
            TFProjZabor* w = ChangedProject();
            auto* layer = main.Open().OpenShpForEdit(shp) ? dynamic_cast<TArcInfGds*>(Layer(shp)) : nullptr;
            edited = w && layer && layer->Obj().DeleteElem(3) &&
                     ::truncate(layer->Obj().DbfWjm().c_str(), 10) == 0;
            QTimer::singleShot(0, &main, [&, w] {
                Dialogs.Answers = {mrYes, mrYes}; // "Konec programu ?", then keep the changes
                main.close();
                keptByLayer = main.isVisible() && ShellWindows().Find(TWinClass::TFProjZabor) == w &&
                              w->Showing() && w->Projekt().FModify;
                std::filesystem::remove_all(proj);
                Dialogs.Answers = {mrYes, mrNo};
                main.close();
                keptUnsaved = main.isVisible() && !MainPom().Koncim && w->Showing() && w->Projekt().FModify;
                std::filesystem::create_directories(proj);
                Dialogs.Answers = {mrYes, mrNo};
                CloseLater(main);
            });
        },
        {prjz});
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(edited);
    EXPECT_TRUE(keptByLayer);
    EXPECT_TRUE(keptUnsaved);
    EXPECT_TRUE(platform::FileExists(prjz)) << "saved at the end";
    ASSERT_GE(Dialogs.Shown.size(), 6u);
    EXPECT_NE(Dialogs.Shown[5].find(prjz), std::string::npos) << "the project's error: " << Dialogs.Shown[5];
}

// At an end without asking a project that cannot be saved tells so, and the end goes on.
TEST_F(ProgramEndTest, AProjectThatCannotBeSavedHoldsNoEndWithoutAsking) {
    const std::string proj = Home.Dir("proj"), prjz = proj + "/a.PRJZ";
    bool changed = false, ended = true;
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([] { return ShellWindows().Find(TWinClass::TFProjZabor) != nullptr; }, 5000);
            changed = ChangedProject() != nullptr;
            std::filesystem::remove_all(proj);
            main.EndWithoutAsking();
            QTimer::singleShot(5000, &main, [&] {
                ended = false;
                std::filesystem::create_directories(proj);
                Dialogs.Answers = {mrYes};
                CloseLater(main);
            });
        },
        {prjz});
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(changed);
    EXPECT_TRUE(ended);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_NE(Dialogs.Shown[0].find(prjz), std::string::npos) << Dialogs.Shown[0];
}

// The last source the broker frees at an exit() in the loop: it finds the program ending (no window is told
// of the sources going), says so where no one has to answer, and ends the process again as Qt does when it
// meets the gone display once more.
class TEndingSource : public TFakeSource {
public:
    ~TEndingSource() override {
        if (!FormsCtx().MainFormDestroying)
            std::_Exit(4);
        ShellDialogs().ShowMessage("the last source goes");
        std::exit(1);
    }
};

// Qt and Xlib end the program with exit() from inside the event loop when the display goes away: the broker's
// sources go first, so that a line added to the notes under edit is in their file and an attribute the link
// changed in a shapefile under edit is in its table even though its shapes were edited too (their question
// goes unanswered, so they stay as they were), and the open print wizard keeps its last state; then
// the process ends with that status, also when the end meets another exit(). No window is torn down (it
// could meet the gone display: the end of any, the magnifier's, the map-service window's and the wizard's
// among them, would end the child with 5), no dialog waits for an answer and nothing of the shell is freed
// after the message bus it uses.
TEST_F(StartupTest, AnExitFromInsideTheEventLoopEndsTheRunAndKeepsTheDrawing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process
    // The child process runs this body again: it takes the parent's notes, and the settings and the shapefile
    // the parent made in their folder.
    const TBuf a = OneLineDrawing(0, 0, 100000, 100000);
    const std::string untouched = Home.Write("data/b.POG", std::string(a.begin(), a.end()));
    const bool child = std::getenv("TARVO_TEST_EXIT_NOTES") != nullptr;
    if (!child)
        ::setenv("TARVO_TEST_EXIT_NOTES", Home.Write("data/a.POG", std::string(a.begin(), a.end())).c_str(),
                 1);
    const std::string notes = std::getenv("TARVO_TEST_EXIT_NOTES");
    const std::string folder = platform::ExtractFilePath(notes);
    const std::string shp = folder + "bloky.shp";
    if (!child) {
        BlokyShp(folder);
    }
    const std::string shapes = platform::ReadWholeFile(shp), index = platform::ReadWholeFile(folder + "bloky.shx");
    const auto lines = [](TGdsPoly* q) { return q && q->Repos() ? q->Repos()->Count() : -1; };
    EXPECT_EXIT(Run([&](TMainForm& main) {
                    FilesCtx().CachedIniName = folder + "tarvo.ini";
                    bool added = main.Open().OpenFileByExt(notes, false);
                    if (const int32_t before = lines(MainPom().wQyd()); added && before >= 0) {
                        TAbstractRepos& r = *MainPom().wQyd()->Repos();
                        TElemObj line(&r, Full(115));
                        line.LoadFromPel(Line115({{0, 0, 0, 0}, {50000, 100000, 0, 1}}));
                        line.ComputeLimits();
                        r.AddObj(line);
                        added = lines(MainPom().wQyd()) == before + 1;
                    }
                    const bool windows =
                        WaitFor([] { return ShellWindows().Find(TWinClass::TFWmsManager) != nullptr; });
                    if (!MainPom().GDB->GDVA())
                        main.NewMapWindow(1);
                    MainPom().SetLupa(true);
                    if (!EditedShapeAndAttribute(main, shp))
                        std::exit(6);
                    main.Actions().Fn(TCmd::fnTisk1)->trigger();
                    const bool wizard = WaitFor([] {
                        const TShellWindow* w = ShellWindows().Find(TWinClass::TFSetPrn);
                        return w && w->Showing();
                    });
                    for (QWidget* w : QApplication::topLevelWidgets())
                        QObject::connect(w, &QObject::destroyed, [] { std::_Exit(5); });
                    MainPom().GDB->InsertComponent(CreateDS<TEndingSource>(MainPom().GDB.get()));
                    std::exit(added && windows && wizard && TheLupa() ? 7 : 3);
                }),
                ::testing::ExitedWithCode(7), "the last source goes");
    ::unsetenv("TARVO_TEST_EXIT_NOTES");
    EXPECT_TRUE(std::filesystem::exists(folder + "Tisk_0.Bin")) << "the wizard's last state";
    const platform::TDbfTable back(folder + "bloky.dbf");
    ASSERT_EQ(back.RecordCount(), 3u);
    const int32_t key = back.FieldIndex("BKG_KEY");
    EXPECT_EQ((std::vector<std::string>{back.AsString(0, key), back.AsString(1, key), back.AsString(2, key)}),
              (std::vector<std::string>{"ZMENA", "A2", "A3"}))
        << "the link's change is in the table, every other row as it was";
    EXPECT_EQ(platform::ReadWholeFile(shp), shapes) << "the shapes stay: nobody answered whether to keep them";
    EXPECT_EQ(platform::ReadWholeFile(folder + "bloky.shx"), index);
    for (const char* backup : {"bloky~.shp", "bloky~.shx", "bloky~.dbf"})
        EXPECT_FALSE(std::filesystem::exists(folder + backup)) << backup;
    int32_t kept = -1, original = -1;
    Run([&](TMainForm& main) {
        if (main.Open().OpenFileByExt(notes, true) && main.Open().OpenFileByExt(untouched, true)) {
            kept = lines(dynamic_cast<TGdsPoly*>(Layer(notes)));
            original = lines(dynamic_cast<TGdsPoly*>(Layer(untouched)));
        }
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_GT(original, 0);
    EXPECT_EQ(kept, original + 1) << "the added line is in the file";
}

// An exit() once the run is over runs the exit handlers as ever.
TEST_F(StartupTest, AnExitAfterTheRunRunsTheExitHandlers) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The marker ends the process itself, before the test program's own application goes.
            std::atexit([] {
                std::fputs("the exit handlers ran\n", stderr);
                std::fflush(stderr);
                std::_Exit(0);
            });
            Run([](TMainForm& main) {
                MainPom().Koncim = true;
                CloseLater(main);
            });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "the exit handlers ran");
}

// The partner's end arrives while "Konec programu ?" is shown; the user's "Ne" does not undo it.
TEST_F(ProgramEndTest, ThePartnersEndDuringTheClosingQuestionStandsAfterNe) {
    bool ended = false;
    Dialogs.WhileAsking = [&](const std::string& text) {
        if (text != "Konec programu ?")
            return;
        const platform::TLoopFrame frame; // a question shown runs the event loop
        SendPartnersEnd();
        WaitFor([] { return MainPom().Koncim; }); // the partner's frame was handled
    };
    const int rc = RunFor(TEndKind::Partner,
                          [&](TMainForm& main) {
                              Dialogs.Answers = {mrNo};
                              // A watchdog: a lost end would leave the program running.
                              QTimer::singleShot(30000, &main, [&main] {
                                  ADD_FAILURE() << "the program did not end";
                                  MainPom().Koncim = true;
                                  main.close();
                              });
                              main.close();
                              ended = !main.isVisible();
                          },
                          {Qyd});
    Dialogs.WhileAsking = nullptr;
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(ended) << "the close that asked goes on to the end";
    EXPECT_THAT(Dialogs.Shown, ::testing::ElementsAre("Konec programu ?"));
}

// The partner's end while the cadastral window shows modally: the window gives way as cancelled, and so
// does a question shown after it; then the end follows.
TEST_F(ProgramEndTest, ThePartnersEndCancelsTheModalWindowsAndTheEndFollows) {
    bool modal = false, returned = false;
    int answer = QMessageBox::Yes;
    const int rc = RunFor(TEndKind::Partner,
                          [&](TMainForm& main) {
                              TShellWindow* kn = ShellWindows().Get(TWinClass::TFKn);
                              ASSERT_NE(kn, nullptr);
                              QTimer::singleShot(0, &main, [&] {
                                  modal = QApplication::activeModalWidget() != nullptr;
                                  SendPartnersEnd();
                              });
                              // A watchdog: a window left open would keep the program running.
                              QTimer::singleShot(30000, &main, [] {
                                  ADD_FAILURE() << "the modal windows stayed";
                                  while (QWidget* w = QApplication::activeModalWidget())
                                      w->hide();
                              });
                              kn->Show();
                              const platform::TLoopFrame frame;
                              QMessageBox box(QMessageBox::Question, "Tarvo", "Dál ?", QMessageBox::Yes | QMessageBox::No);
                              answer = box.exec();
                              returned = true;
                          },
                          {Qyd});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(modal) << "the cadastral window showed modally";
    EXPECT_TRUE(returned && answer != QMessageBox::Yes) << "the question after the end is cancelled";
}

// A ready-made dialog of Qt's counts as a frame of its own: the partner's end while it asks cancels it,
// and the end follows once it has returned.
TEST_F(ProgramEndTest, ThePartnersEndCancelsAReadyMadeDialogAndTheEndFollows) {
    bool returned = false, ok = true;
    const int rc = RunFor(TEndKind::Partner,
                          [&](TMainForm& main) {
                              QTimer::singleShot(0, &main, [&] { SendPartnersEnd(); });
                              QTimer::singleShot(30000, &main, [] {
                                  ADD_FAILURE() << "the dialog stayed";
                                  while (QWidget* w = QApplication::activeModalWidget())
                                      w->hide();
                              });
                              QInputDialog::getText(&main, "Tarvo", "Text", QLineEdit::Normal, {}, &ok);
                              returned = MainPomPtr() != nullptr;
                          },
                          {Qyd});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(returned) << "the program was still there when the dialog returned";
    EXPECT_FALSE(ok) << "the dialog was cancelled";
}

// A rectangle input left waiting sleeps in the event loop: the loop blocks between events, and
// nothing polls it meanwhile.
TEST_F(ProgramEndTest, AnInputLeftWaitingSleepsInTheEventLoop) {
    int sleeps = -1, pumps = -1, waits = -1;
    const int rc = RunFor(TEndKind::CloseBox,
                          [&](TMainForm& main) {
                              platform::TEventLoopHooks& loop = platform::EventLoop();
                              const platform::TEventLoopHooks bound = loop;
                              int pumped = 0, waited = 0, slept = 0;
                              loop.Pump = [&] { ++pumped, bound.Pump(); };
                              loop.WaitUntil = [&](const std::function<bool()>& done) {
                                  ++waited, bound.WaitUntil(done);
                              };
                              const QMetaObject::Connection c =
                                  QObject::connect(QAbstractEventDispatcher::instance(),
                                                   &QAbstractEventDispatcher::aboutToBlock, [&] { ++slept; });
                              QTimer::singleShot(300, &main, [] { MainPom().GDB->Status = StatAborted; });
                              MainPom().ZadejRectV();
                              QObject::disconnect(c);
                              loop = bound;
                              sleeps = slept, pumps = pumped, waits = waited;
                              MainPom().Koncim = true;
                              CloseLater(main);
                          },
                          {Qyd});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(waits, 1) << "the input waits in the event loop";
    EXPECT_GE(sleeps, 1) << "the loop slept between events";
    EXPECT_EQ(pumps, 0) << "nothing polled the loop while the input waited";
}

// A shapefile layer's question is answered Yes or No by the user; a box closed without a button (Cancel)
// is No. Only while the program ends with nobody to answer, or when its end closed the box, is there no
// answer.
TEST(AskSaveShp, TheUserAnswersAndOnlyAnEndWithNobodyLeavesItUnanswered) {
    TScriptedDialogs dialogs;
    dialogs.Answers = {mrYes, mrNo, mrCancel};
    struct TUnbind {
        ~TUnbind() { SetShellDialogs(nullptr); }
    } unbind;
    SetShellDialogs(&dialogs);
    for (const bool want : {true, false, false})
        EXPECT_EQ(AskSaveShp("Uložit změny ?"), std::optional<bool>(want));
    EXPECT_EQ(dialogs.Captions, std::vector<std::string>(3, "Dotaz"));
    // A termination signal or the partner's end while the box shows cancels it.
    dialogs.Answers = {mrCancel};
    dialogs.WhileAsking = [](const std::string&) { ShellLoopState().EndRequested = true; };
    EXPECT_EQ(AskSaveShp("Uložit změny ?"), std::nullopt);
    ShellLoopState().EndRequested = false;
    SetShellDialogs(&EndingShellDialogs());
    EXPECT_EQ(AskSaveShp("Uložit změny ?"), std::nullopt);
}

} // namespace
} // namespace tarvo::test
