// "&Tisk" in the started program: command 10 opens the print wizard over the map window, its steps show
// their controls, a composition is saved and loaded back, and finishing ends the command.
#include "StartupFixture.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/Path.h"
#include "printing/qt/MapRam.h"
#include "printing/qt/PrnFr1.h"
#include "printing/qt/PrnFrP.h"
#include "printing/qt/PrnWiz.h"
#include "printing/tests/TestPrinter.h"
#include "shell/MpMain_Open.h"
#include "shell/UActLst.h"
#include "store/tests/QydBuilder.h"
#include "display/DGBroker_View.h"
#include "foundation/qt/QtViewControl.h"
#include "tools/tests/ToolFixture.h" // ShownCaptions

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>

namespace tarvo::test {
namespace {

// Finds the wizard only while it is visible, so null means hidden as well as gone. Tests that hide
// it keep the pointer they already have, and ask ShellWindows().Find when they want to know that
// it was freed.
TFSetPrn* Wizard() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wizard = dynamic_cast<TFSetPrn*>(w); wizard && wizard->isVisible())
            return wizard;
    return nullptr;
}

// The composition's bytes; the item last under the pointer, which the file carries too, is no part of it.
std::string Composition(TPrnWizObj& w) {
    w.actPg = 0;
    return SavedComposition(w);
}

// Compares whole captions, with the & marks and any trailing blank, as in "Nové okno ".
bool Has(const std::vector<std::string>& shown, const std::string& caption) {
    return std::find(shown.begin(), shown.end(), caption) != shown.end();
}

// Walks the wizard through both steps in one run: opening, Escape, hiding and showing, saving and
// loading, the view's flags and the end. The function notes results in locals that are checked
// after Run, so an unexpected result inside it still lets the program close.
TEST_F(StartupTest, ThePrintCommandOpensTheWizardAndFinishingItEndsTheCommand) {
    bool enabled = false, shown = false, running = false, ended = false, freed = false, lastState = false,
         dotsReached = false, bound = false, statusKept = false, statusPopped = false, escapeKept = false;
    std::string shortcut;
    std::vector<std::string> tisk, okno;
    std::string saved, loaded;
    size_t pages = 0, texts = 0;
    const std::string file = Home.Path + "/dva.PRX";
    // Answers queued for the two file dialogs that SaveClick and LoadSavedClick ask; both get the
    // same file, so the load reads what the save wrote.
    Dialogs.SaveNames.push_back(file);
    Dialogs.OpenNames.push_back(file);
    const int rc = Run(
        [&](TMainForm& main) {
            QImage image;
            EXPECT_NE(ShownMapWindow(main, image), nullptr);
            QAction* print = main.Actions().Fn(TCmd::fnTisk1);
            main.UpdateMenuItems();
            enabled = print->isEnabled();
            shortcut = print->shortcut().toString().toStdString();
            print->trigger();
            shown = WaitFor([] { return Wizard() != nullptr; });
            TFSetPrn* w = Wizard();
            if (!w) {
                CloseLater(main);
                return;
            }
            running = MainPom().Cmd == CmdNo(TCmd::fnTisk1);
            QTest::keyClick(w, Qt::Key_Escape);
            // A command's end may come through the message queue, so the queue is emptied before
            // the check; otherwise a wrongly accepted Escape might not show yet.
            platform::MessageBus().processPendingMessages();
            escapeKept = w->isVisible() && MainPom().Cmd == CmdNo(TCmd::fnTisk1);
            // The second part rules out a match of two null views.
            bound = w->Pr()->spGDVA == MainPom().GDB->GDVA() && w->Pr()->spGDVA;
            // Hidden and shown again, as around the printer set-up: the broker's status stack is kept.
            const uint16_t level = MainPom().GDB->StatLevel;
            // Each hide takes one level off the stack and each show puts one back. Ten rounds make
            // a missing step plain: if hiding took nothing off, the level would end ten higher.
            for (int i = 0; i < 10; ++i) {
                w->hide();
                w->show();
            }
            statusKept = MainPom().GDB->StatLevel == level;
            w->hide();
            statusPopped = MainPom().GDB->StatLevel == level - 1;
            w->show();
            tisk = ShownCaptions(*w);
            w->Next();
            // The second step counts as ready only once JeClose is set as well; its captions are
            // read after that.
            WaitFor([w] { return w->Step() == 1 && w->JeClose; });
            okno = ShownCaptions(*w);

            TPrnPapEdit& ed = w->Fr1->Edit();
            ed.AddWindow();
            ed.AddText();
            ed.ChooseWindow(1); // as loading leaves it
            // Counted while the composition is full, before it is cleared below: index 0 is the
            // paper, followed by the first window and the one just added.
            pages = w->Pr()->PagesList.size();
            texts = w->Pr()->TextsList.size();
            saved = Composition(*w->Pr());
            w->SaveClick();
            // Cleared between save and load, so that equal compositions can come only from the
            // file; without this a load that did nothing would pass.
            ed.ClearAllPage();
            w->LoadSavedClick();
            loaded = Composition(*w->Pr());

            // "Lomové body" of the map window reaches the wizard's pages: the view's flags, the dots changed.
            w->Pr()->PagesList[1]->SetMFIsFill(true);
            const uint16_t flagsBefore = w->Pr()->PagesList[1]->VFlags;
            if (QAction* dots = main.findChild<QAction*>("TbMalujtecky"))
                dots->trigger();
            const uint16_t flags = w->Pr()->spGDVA ? w->Pr()->spGDVA->VFlag : 0;
            // The fill set on page 1 has to be gone and the flags have to differ from those before
            // the click, which also fails the check when the action is not found.
            dotsReached = !w->Pr()->PagesList[1]->MFIsFill() && flags != flagsBefore;
            for (size_t i = 1; i < w->Pr()->PagesList.size(); ++i)
                dotsReached = dotsReached && w->Pr()->PagesList[i]->VFlags == flags;

            w->Next(); // "&Konec"
            freed = WaitFor([] { return !ShellWindows().Find(TWinClass::TFSetPrn); });
            ended = WaitFor([] { return MainPom().Cmd == 0; });
            lastState = std::filesystem::exists(platform::ExtractFilePath(IniFileName()) + "Tisk_0.Bin");
            // No answer for the closing question is queued in this run; Koncim is set before the
            // close instead.
            MainPom().Koncim = true;
            CloseLater(main);
        },
        {TARVO_TESTDATA "/gdal-dgn/smalltest.dgn"});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(shortcut, "Ctrl+P");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(running) << "command 10 runs while the wizard is open";
    EXPECT_TRUE(bound) << "to the map window's view";
    EXPECT_TRUE(escapeKept) << "Escape neither hides the wizard nor ends the command";
    EXPECT_TRUE(statusKept);
    EXPECT_TRUE(statusPopped) << "the showing's level goes with the hiding";
    for (const char* c : {"Nastavení tiskárny", "Vlastnosti", "&Přizpůsobit tiskárně", "Černobíla kresba",
                          "Načti poslední stav", "Načti uložený stav", "< &Zpět", "&Další >"})
        EXPECT_TRUE(Has(tisk, c)) << c << ": " << ::testing::PrintToString(tisk);
    for (const char* c : {"Rozložení tiskových oken", "Okno č.", "&Přizpůsobit formátu", "Zrušit okno",
                          "Nové okno ", "&Náhled", "&Tisk", "Ulož nastavení", "&Konec"})
        EXPECT_TRUE(Has(okno, c)) << c << ": " << ::testing::PrintToString(okno);
    EXPECT_FALSE(Has(okno, "Načti poslední stav")) << "the first step is hidden";
    EXPECT_EQ(pages, 3u) << "the paper and two windows";
    EXPECT_EQ(texts, 1u);
    EXPECT_EQ(loaded, saved) << "the saved composition comes back";
    EXPECT_TRUE(dotsReached);
    EXPECT_TRUE(freed);
    EXPECT_TRUE(ended) << "the freed wizard ends the command";
    EXPECT_TRUE(lastState);
}

TFMapListy* MapSheetDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<TFMapListy*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Holds the common way into the print command; each test still has to end the program itself, also
// when OpenWizard returns null.
class StartupPrintTest : public StartupTest {
protected:
    // The print command run over the program's shown map window: its wizard, or none when it did not come.
    static TFSetPrn* OpenWizard(TMainForm& main) {
        QImage image;
        EXPECT_NE(ShownMapWindow(main, image), nullptr);
        // The menu state is brought up to date first, because a disabled QAction ignores trigger.
        main.UpdateMenuItems();
        main.Actions().Fn(TCmd::fnTisk1)->trigger();
        return WaitFor([] { return Wizard() != nullptr; }) ? Wizard() : nullptr;
    }
};

// "&Mapové listy" of the wizard opens the map frame window; its preview takes an arrow key once, and
// "Storno" brings the wizard back to the printer's page.
TEST_F(StartupPrintTest, TheWizardOpensTheMapFrameWindow) {
    bool shown = false, wizardHidden = false, cancelled = false;
    std::vector<std::string> captions, tabs, menu;
    // These start unequal, so the comparison cannot pass when the preview was never reached.
    double panned = 0, expected = -1;
    const int rc = Run(
        [&](TMainForm& main) {
            TFSetPrn* w = OpenWizard(main);
            if (!w) {
                CloseLater(main);
                return;
            }
            w->Fr0->TiskPlMapy->click();
            shown = WaitFor([] { return MapSheetDialog() != nullptr; });
            TFMapListy* m = MapSheetDialog();
            if (!m) {
                CloseLater(main);
                return;
            }
            // The wizard is hidden, not freed, so w stays usable for the return by "Storno"
            // although Wizard() would now give null.
            wizardHidden = !w->isVisible();
            captions = ShownCaptions(*m);
            for (int i = 0; i < m->PageControl1->count(); ++i)
                tabs.push_back(m->PageControl1->tabText(i).toStdString());
            for (QAction* a : m->findChild<QMenuBar*>()->actions())
                menu.push_back(a->text().toStdString());
            m->PageControl1->setCurrentIndex(2);
            const double a10 = m->Gdv()->WorldToCan.A10;
            QTest::keyClick(m->PaintBox1, Qt::Key_Left);
            platform::MessageBus().processPendingMessages();
            panned = m->Gdv()->WorldToCan.A10 - a10;
            // Integer halves: a box 401 wide gives 200 - 5 = 195. A key handled twice would pan by
            // 390 and fail.
            expected = m->PaintBox1->width() / 2 - 5;
            m->StornoClick();
            cancelled = WaitFor([w] { return w->isVisible(); }) && w->Fr0->TiskPl() == TTiskPl::Prizpusobit;
            w->Next();
            WaitFor([w] { return w->Step() == 1 && w->JeClose; });
            w->Next(); // "&Konec"
            WaitFor([] { return !ShellWindows().Find(TWinClass::TFSetPrn); });
            MainPom().Koncim = true;
            CloseLater(main);
        },
        {TARVO_TESTDATA "/gdal-dgn/smalltest.dgn"});
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(wizardHidden);
    for (const char* c : {"Měřítko 1 :", "Výběr listu z grafiky", "&Levý okraj [mm]", "&Horní okraj [mm]"})
        EXPECT_TRUE(Has(captions, c)) << c << ": " << ::testing::PrintToString(captions);
    EXPECT_EQ(tabs, (std::vector<std::string>{"List mapy", "Zdroj", "Náhled", "Nápověda"}));
    EXPECT_EQ(menu, (std::vector<std::string>{"Soubory", "OK !", "Storno"}));
    EXPECT_GT(expected, 0);
    EXPECT_EQ(panned, expected) << "one pan per arrow key";
    EXPECT_TRUE(cancelled) << "back to the printer's page";
}

// The program ends while the map frame window is open in place of the hidden wizard.
TEST_F(StartupPrintTest, TheProgramEndsWithTheMapFrameWindowOpen) {
    bool shown = false;
    const int rc = Run(
        [&](TMainForm& main) {
            // The click leaves the wizard hidden with the map frame window in its place, and the
            // program is closed in that state without "Storno".
            if (TFSetPrn* w = OpenWizard(main))
                w->Fr0->TiskPlMapy->click();
            shown = WaitFor([] { return MapSheetDialog() != nullptr; });
            MainPom().Koncim = true;
            CloseLater(main);
        },
        {TARVO_TESTDATA "/gdal-dgn/smalltest.dgn"});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(MapSheetDialog(), nullptr) << "freed with the wizard";
}

// Closing the program, not the wizard's last step, has to write the last state, and the wizard has
// to be freed before the objects it refers to.
TEST_F(StartupPrintTest, TheProgramEndsWithTheWizardOpenAndKeepsItsLastState) {
    bool shown = false, helperStood = false;
    std::string lastState;
    const int rc = Run(
        [&](TMainForm& main) {
            TFSetPrn* w = OpenWizard(main);
            shown = w != nullptr;
            if (w)
                QObject::connect(w, &QObject::destroyed, [&] {
                    // destroyed is emitted from the wizard's destructor, so this reads the state
                    // of the program at that moment. MainPomPtr is asked first, so that MainPom()
                    // is used only while the helper exists.
                    helperStood = MainPomPtr() && MainPom().GDB && !MainPom().GDB->GDV.empty();
                });
            // The path is worked out while the program runs; the file is looked for after Run,
            // when the closing has written it.
            lastState = platform::ExtractFilePath(IniFileName()) + "Tisk_0.Bin";
            MainPom().Koncim = true;
            CloseLater(main);
        },
        {TARVO_TESTDATA "/gdal-dgn/smalltest.dgn"});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(helperStood) << "freed while the helper, its broker and the map's view stood";
    EXPECT_TRUE(std::filesystem::exists(lastState));
}

// "&Klad náčrtů" is offered while a work drawing is the main drawing: with the notes under edit, not
// before them, and not once they are closed (a DGN drawing under edit in their place). It opens the sketch
// kind of the map frame window over the notes, and its "Storno" brings the wizard back.
TEST_F(StartupPrintTest, TheSketchIndexIsOfferedWhileAWorkDrawingIsTheMainDrawing) {
    const TBuf a = OneLineDrawing(0, 0, 100000, 100000);
    const std::string notes = Home.Write("data/a.POG", std::string(a.begin(), a.end()));
    const std::string dgn = TARVO_TESTDATA "/gdal-dgn/smalltest.dgn";
    std::vector<bool> offered, opened;
    bool sketch = false, framesGoToNotes = false, wizardHidden = false, back = false;
    const int rc = Run(
        [&](TMainForm& main) {
            // The wizard of one command 10: whether it offers the sketch index; then the command ends.
            auto offers = [&main, &opened] {
                TFSetPrn* w = OpenWizard(main);
                // Recorded apart from the offer, so that a wizard that did not open is not taken
                // for one that offers no sketch index.
                opened.push_back(w != nullptr);
                // isVisibleTo tells whether the button would show together with its page, whatever
                // the state of the windows above.
                const bool shown = w && w->Fr0->TiskPlKlad->isVisibleTo(w->Fr0);
                // A second trigger ends the running command; waiting until the wizard is freed
                // keeps the next call from finding the old one.
                main.Actions().Fn(TCmd::fnTisk1)->trigger();
                WaitFor([] { return !ShellWindows().Find(TWinClass::TFSetPrn); });
                return shown;
            };
            offered.push_back(offers());
            // Opened for edit, which makes the notes wQyd; if that fails, offered stays at one
            // entry and the comparison at the end fails.
            if (!main.Open().OpenFileByExt(notes, false) || !MainPom().wQyd()) {
                CloseLater(main);
                return;
            }
            offered.push_back(offers());
            if (TFSetPrn* w = OpenWizard(main)) {
                w->Fr0->TiskPlKlad->click();
                TFMapListy* m =
                    WaitFor([] { return MapSheetDialog() != nullptr; }) ? MapSheetDialog() : nullptr;
                wizardHidden = !w->isVisible();
                sketch = m && m->Typ() == MapFrameSketch && m->Kln();
                framesGoToNotes = m && m->wQYD == MainPom().wQyd() && m->BtnVlozit->isVisible();
                if (m)
                    m->StornoClick();
                back = WaitFor([w] { return w->isVisible(); });
                main.Actions().Fn(TCmd::fnTisk1)->trigger();
                WaitFor([] { return !ShellWindows().Find(TWinClass::TFSetPrn); });
            }
            // After the notes are closed a DGN under edit takes their place, so the third answer
            // shows that an edited drawing alone is not enough: it has to be a work drawing.
            MainPom().GDB->DelGDS(MainPom().wQyd(), true);
            main.Open().OpenForEdit(dgn);
            offered.push_back(offers());
            MainPom().Koncim = true;
            CloseLater(main);
        },
        {dgn});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(opened, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(offered, (std::vector<bool>{false, true, false})) << "none, the notes, the notes closed";
    EXPECT_TRUE(wizardHidden);
    EXPECT_TRUE(sketch) << "the sketch kind of the map frame window";
    EXPECT_TRUE(framesGoToNotes) << "its frames go into the notes under edit";
    EXPECT_TRUE(back) << "the wizard shows itself again";
}

// Uses one action for three things: start, end and start again. The first wizard's end is reported
// through the message queue, so it can arrive when the second command already runs and must not
// end it.
TEST_F(StartupTest, EndingThePrintCommandClosesTheWizardAndTheNextOneRuns) {
    bool closed = false, ended = false, lastState = false, again = false;
    const int rc = Run(
        [&](TMainForm& main) {
            QImage image;
            EXPECT_NE(ShownMapWindow(main, image), nullptr);
            QAction* print = main.Actions().Fn(TCmd::fnTisk1);
            main.UpdateMenuItems();
            print->trigger();
            WaitFor([] { return Wizard() != nullptr; });
            print->trigger(); // Ctrl+P while the command runs ends it
            closed = WaitFor([] { return !ShellWindows().Find(TWinClass::TFSetPrn); });
            ended = WaitFor([] { return MainPom().Cmd == 0; });
            lastState = std::filesystem::exists(platform::ExtractFilePath(IniFileName()) + "Tisk_0.Bin");
            print->trigger();
            WaitFor([] { return Wizard() != nullptr; });
            platform::MessageBus().processPendingMessages(); // the closed wizard's notice
            again = Wizard() && MainPom().Cmd == CmdNo(TCmd::fnTisk1);
            MainPom().Koncim = true;
            CloseLater(main);
        },
        {TARVO_TESTDATA "/gdal-dgn/smalltest.dgn"});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(lastState) << "kept when the shell ends the command";
    EXPECT_TRUE(again) << "the first wizard's end does not end the next command";
}

// Two map windows are opened, and the wizard is moved to the view of the second before that window
// closes. What matters is that the wizard then holds no view that has left the broker's list.
TEST_F(StartupTest, TheWizardLetsGoOfTheViewOfAClosedMapWindow) {
    bool forgotten = false, left = false, bound = false, rebound = false;
    const int rc = Run(
        [&](TMainForm& main) {
            QImage image;
            EXPECT_NE(ShownMapWindow(main, image), nullptr);
            // Creation order keeps index 0 the older window whichever is active; value gives null
            // when there is none, and the casts below turn that into an early end.
            QMdiSubWindow* first = main.MdiArea()->subWindowList(QMdiArea::CreationOrder).value(0);
            main.Actions().Fn(TCmd::fnNoveOkno)->trigger();
            WaitFor([&] { return main.MdiArea()->subWindowList().size() == 2; });
            QMdiSubWindow* second = main.MdiArea()->subWindowList(QMdiArea::CreationOrder).value(1);
            auto* one = dynamic_cast<TMpChildF_*>(first);
            auto* two = dynamic_cast<TMpChildF_*>(second);
            if (!one || !two) {
                CloseLater(main);
                return;
            }
            MainPom().GDB->SetGDVA(one->GDV()); // the wizard binds to the first window's view
            platform::MessageBus().processPendingMessages();
            main.UpdateMenuItems();
            main.Actions().Fn(TCmd::fnTisk1)->trigger();
            WaitFor([] { return Wizard() != nullptr; });
            platform::MessageBus().processPendingMessages();
            // The user moves to the second window, which re-binds the wizard once, and back to the first,
            // which leaves it on the second.
            const auto switchTo = [](TMpChildF_* map) {
                // Makes the map's view the active one, lets the notices run and returns the view
                // the wizard holds then, or null without a wizard.
                MainPom().GDB->SetGDVA(map->GDV());
                platform::MessageBus().processPendingMessages();
                return Wizard() ? Wizard()->Pr()->spGDVA : nullptr;
            };
            rebound = switchTo(two) == two->GDV();
            bound = switchTo(one) == two->GDV();
            // Taken before the close, so that a smaller number later proves that a view has gone.
            const size_t views = MainPom().GDB->GDV.size();
            if (second)
                second->close();
            // The closed window's view leaves the broker once the loop is back from this call.
            QTimer::singleShot(200, &main, [&main, &left, &forgotten, first, views] {
                // Runs after the function given to Run has returned: left and forgotten are still
                // there because they belong to the test body, while first and views are copies.
                left = MainPom().GDB->GDV.size() < views;
                if (first)
                    if (QAction* dots = first->findChild<QAction*>("TbMalujtecky"))
                        dots->trigger(); // reads no freed view
                // The held view is looked up by address only and never read. Holding none counts
                // as let go; without a wizard forgotten stays false and the test fails.
                if (TFSetPrn* w = Wizard())
                    forgotten = w->Pr()->spGDVA != nullptr
                                    ? std::find(MainPom().GDB->GDV.begin(), MainPom().GDB->GDV.end(),
                                                w->Pr()->spGDVA) != MainPom().GDB->GDV.end()
                                    : true;
                // The end is asked from the timer, as an earlier close could end the run before
                // these checks.
                MainPom().Koncim = true;
                CloseLater(main);
            });
        },
        {TARVO_TESTDATA "/gdal-dgn/smalltest.dgn"});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(rebound) << "the first switch after the showing";
    EXPECT_TRUE(bound) << "still to the second map window's view";
    EXPECT_TRUE(left) << "the second map window's view left the broker";
    EXPECT_TRUE(forgotten) << "no view that left the broker";
}

} // namespace
} // namespace tarvo::test
