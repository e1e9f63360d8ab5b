// "Plochy GP" of "&Poznámky" in the running program: the area-statement window over the drawing under edit,
// also on the drawing of the outside VFK sample with a plan dividing one of its parcels.
#include "geomplan/qt/TvorGP1.h"
#include "geomplan/qt/BonDilParc.h"
#include "geomplan/qt/BonityGP.h"
#include "geomplan/qt/GpHdr.h"
#include "geomplan/qt/SelMLForm.h"

#include "areas/KrizTopo.h"             // TGpBonRec
#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb
#include "display/DGBroker.h"           // TEventRec, GDVA
#include "display/DGBroker_View.h"      // ReferLimitsIn
#include "geomplan/DBgrType.h"
#include "geomplan/UGpDataObj.h"
#include "geomplan/tests/GpSample1444.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // CmdLst
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/MpMain_StatBar.h"
#include "shell/app/UActLst_Qt.h"
#include "shell/app/tests/StartupFixture.h"
#include "shell/app/tests/StartupSample.h"
#include "store/DWorkObj_Plochy.h" // TPlochaRec2
#include "store/tests/CatalogueBuilder.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/tests/QydBuilder.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace tarvo::test {
namespace {

// A new drawing of boundaries in the area 693936 under edit; fill draws on it before the program takes it.
void NewPlanDrawing(TTestDir& home, const std::function<void(TGdsPoly&)>& fill) {
    // The catalogue holds a single feature, "Hranice", which is enough for a drawing made of
    // boundaries. It is written to a folder apart from the drawing's own.
    const TBuf cat = CatalogueBodyOf({Feature(1, 2, "Hranice", 1, 0x0001)});
    const std::string catalogue = home.Write("inst/LyxFeat.bin", std::string(cat.begin(), cat.end()));
    TDataLoadPar dlp;
    auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), home.Dir("plan") + "/GP.QYD", catalogue, otNew, ss_qyd,
                                 true, dlp, true);
    // The reference is taken while d still owns the drawing. Moving d into the broker below
    // empties d but leaves the object where it is, so g stays usable up to SetwQyd.
    TGdsPoly& g = *d;
    // The same area code goes into the parcel numbers the tests build with MakeNParCis, and it
    // comes back in the window caption as "KU=693936".
    g.SetAKatuze_Kod(693936);
    fill(g);
    // The order counts: the drawing is already filled when the broker takes it over, it is made
    // the working drawing only once the broker owns it, and the main window hears of it last, when
    // both are in place.
    MainPom().GDB->InsertComponent(std::move(d));
    MainPom().SetwQyd(&g);
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_QYDOPENED);
}

// What the run shows is copied into locals and checked after Run returns, because the windows live
// only as long as the program does. The locals start at values the checks reject (false, -1,
// empty), so a step that is skipped fails the test instead of passing unseen.
TEST_F(StartupTest, PlochyGpOpensTheStatementWindowOverTheDrawingUnderEdit) {
    bool registered = false, kindsOfTheGraphicMap = false;
    TNotesCommand chosen;
    std::string caption;
    int candidates = -1;
    const int rc = Run([&](TMainForm& main) {
        registered = ShellWindows().Registered(TWinClass::TFTvorGP1);
        NewPlanDrawing(Home, [](TGdsPoly& g) {
            // Two squares of side 10, starting at x = 1000 and x = 1020, leave a gap between them
            // and so form two separate areas. Each has its centroid 5 in from the given corner,
            // for parcels 15 and 16; these are the two candidates expected at the end.
            for (const auto& [x0, pc] : {std::pair{1000.0, 15}, {1020.0, 16}}) {
                AddSquare(*g.Repos(), {x0, 2000}, 10, 1);
                AddCentroid(*g.Repos(), MakeNParCis(0, 693936, 0, 0, 0, 0, pc, 2), {x0 + 5, 2005});
            }
        });
        chosen = ChooseNotesCommand(main, TCmd::fnLyxPlochyGP, TWinClass::TFTvorGP1);
        // If the window is missing, or is of another class, the block is passed over and the run
        // still reaches CloseLater. The untouched locals then fail the checks, rather than the run
        // waiting for its time limit.
        if (auto* w = dynamic_cast<TFTvorGP1*>(ShellWindows().Find(TWinClass::TFTvorGP1))) {
            caption = w->windowTitle().toStdString();
            kindsOfTheGraphicMap = !w->BtnTyp[0]->isEnabled() && w->BtnTyp[1]->isEnabled();
            // The kind of map has to be chosen before the next step, which fills the list of
            // candidates counted here.
            w->BtnTyp[1]->click();
            w->BtnDalsi->click();
            candidates = w->CheckListKN->count();
            w->close();
        }
        // The answer is queued before the close because closing the main window asks a question.
        // It has to be exactly one: TearDown fails the test when a scripted answer is left over.
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(chosen.Enabled);
    EXPECT_TRUE(chosen.InMenu);
    EXPECT_TRUE(chosen.Shown);
    // The two spaces at the end belong to the caption. On the sample drawing the name "Jáma"
    // follows them; this new drawing has none.
    EXPECT_EQ(caption, "Plochování geometrického plánu KU=693936  ");
    EXPECT_TRUE(kindsOfTheGraphicMap);
    EXPECT_EQ(candidates, 2);
}

// The item triggered and the modal window of type T it opens (now or from the event loop) answered by act:
// false when none opened.
template <class T> bool AnswerModal(QAction& item, const std::function<void(T&)>& act) {
    // Set before act runs and not after it: act may run an event loop of its own, in which the
    // timer fires again, and the window would then be answered twice.
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // With no modal window, or one of another type, the cast gives null and the timer simply
        // tries again. A modal window of another type is therefore left unanswered.
        if (auto* w = dynamic_cast<T*>(QApplication::activeModalWidget()); w && !seen) {
            seen = true;
            act(*w);
        }
    });
    // Started before the trigger, since a modal window may keep trigger() from returning until it
    // is closed. The timer goes on firing in that window's own loop, and that is where act gets
    // its turn.
    poll.start(10);
    item.trigger();
    QElapsedTimer t;
    t.start();
    // Covers a window that opens only from the event loop, after trigger() has returned. The 5
    // seconds count from that return, not from the trigger. The loop also waits for the window to
    // go, so act has to close it; otherwise the whole time is spent.
    while (!(seen && !QApplication::activeModalWidget()) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return seen;
}

TEST_F(StartupTest, PopiskaGpEditsTheHeaderOfThePlanOfTheDrawingUnderEdit) {
    std::string caption;
    std::vector<std::string> pages;
    std::string again, sheet, pickerTitle, panel, picked, storedNumber;
    int storedType = -1;
    bool okAtFirst = true;
    int pictureWidth = 0;
    TDPoint centre{-1, -1}, asked, proposedAt;
    int types = 0;
    bool seen = false;
    TNotesCommand chosen;
    const int rc = Run([&](TMainForm& main) {
        NewPlanDrawing(Home, [](TGdsPoly& g) { g.SetModEditVFK(true); });
        QAction* item = main.Actions().Fn(TCmd::fnLyxPopisGP);
        // ChooseNotesCommand is not used here: it triggers the item itself and then waits for a
        // shell window, while this window is modal and must be answered during the trigger. The
        // menu checks are therefore repeated by hand.
        main.UpdateMenuItems();
        chosen.Enabled = item->isEnabled();
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
            chosen.InMenu = menu->actions().contains(item);
        seen = AnswerModal<TFGpHdr>(*item, [&](TFGpHdr& w) {
            caption = w.windowTitle().toStdString();
            // count() includes hidden tabs, so each page is asked for its visibility and only the
            // pages the user sees are compared.
            for (int i = 0; i < w.Pages->count(); ++i)
                if (w.Pages->isTabVisible(i))
                    pages.push_back(w.Pages->tabText(i).toStdString());
            // Setting a text from code does not emit editingFinished, and setCurrentIndex does not
            // emit activated; Qt keeps both for the user's own actions. They are emitted by hand
            // so that the window's handlers run as they would after typing or choosing.
            w.EdCisloGP->setText("5/2027");
            emit w.EdCisloGP->editingFinished();
            types = w.CbTypGP->count();
            w.CbTypGP->setCurrentIndex(1);
            emit w.CbTypGP->activated(1);
            // The sheet is left empty on purpose: the second opening is to find an empty sheet and
            // propose one by itself.
            w.EdMapList->clear();
            emit w.EdMapList->editingFinished();
            w.BtnOK->click();
        });
        // After OK the plan file holds the header.
        if (const TGpDataPort* gp = WorkGdsCtx().UGpData.get(); gp && !gp->FileName().empty()) {
            // A fresh object is loaded from the file, so the number and type compared later come
            // from the disk and not from the plan in memory. A load result of 0 counts as success;
            // otherwise the locals keep values that fail.
            TGpDataObj back;
            if (back.LoadFromFile(gp->FileName(), nullptr) == 0) {
                storedNumber = back.GP.cGP.Str();
                storedType = back.TypGP;
            }
        }
        // The sheet of a point as the map-sheet subsystem names it, here one sheet for every point.
        auto& nazev = WorkGdsPorts().MapSheets.NazevListuBodu;
        // nazev is a reference to the shared port, so the assignment below replaces the function
        // for the whole program. The replacement refers to locals of this test and must not
        // outlive them, hence the copy kept here and put back before the program closes.
        const auto real = nazev;
        nazev = [&](const TDPoint& p) {
            asked = p;
            return std::string("PRAHA 5-3/24");
        };
        if (const TGDView* v = MainPom().GDB->GDVA())
            centre = {(v->ReferLimitsIn.X1 + v->ReferLimitsIn.X2) / 2,
                      (v->ReferLimitsIn.Y1 + v->ReferLimitsIn.Y2) / 2};
        // Opened again, the window shows the header the plan took.
        AnswerModal<TFGpHdr>(*item, [&](TFGpHdr& w) {
            again = w.EdCisloGP->text().toStdString();
            sheet = w.EdMapList->text().toStdString();
            // Copied at once, because each later question for a sheet, such as those from the
            // picker below, overwrites asked.
            proposedAt = asked;
            // The sheet button: the sheet pressed in the view's picture.
            w.EdMapList->clear();
            emit w.EdMapList->editingFinished();
            // The picker opens on top of the header window while act is still running.
            // AnswerModal's own timer will not answer it, having already seen its window, so the
            // picker needs a second one.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* f = dynamic_cast<TSelMLForm*>(QApplication::activeModalWidget());
                if (!f)
                    return;
                // Stopped before the picker is worked, so that events handled during the presses
                // cannot start this code again.
                poll.stop();
                pickerTitle = f->windowTitle().toStdString();
                // Read before anything is pressed in the picture; the later click on OK relies on
                // the press having enabled the button.
                okAtFirst = f->btnOK->isEnabled();
                pictureWidth = f->PaintBox1->width();
                const QPoint mid(f->PaintBox1->width() / 2, f->PaintBox1->height() / 2);
                // A move with no button held, as when the mouse passes over the picture. sendEvent
                // delivers it before returning, so the panel's text can be read on the next line.
                QMouseEvent move(QEvent::MouseMove, QPointF(mid), f->PaintBox1->mapToGlobal(QPointF(mid)),
                                 Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(f->PaintBox1, &move);
                panel = f->Panel1->text().toStdString();
                QTest::mousePress(f->PaintBox1, Qt::LeftButton, {}, mid);
                QTest::mouseRelease(f->PaintBox1, Qt::LeftButton, {}, mid);
                f->btnOK->click();
            });
            poll.start(10);
            // The text is read right after the click, which relies on the click returning only
            // when the picker has been closed with its OK.
            w.BtnMapList->click();
            picked = w.EdMapList->text().toStdString();
            w.close();
        });
        nazev = real;
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(chosen.Enabled);
    EXPECT_TRUE(chosen.InMenu);
    EXPECT_TRUE(seen);
    EXPECT_EQ(caption, "Nastavení pro GP a ZPMZ");
    EXPECT_EQ(pages, (std::vector<std::string>{"Společné", "GP", "ZPMZ"}));
    EXPECT_EQ(again, "5/2027");
    EXPECT_EQ(storedNumber, "5/2027") << "read back from the plan file";
    EXPECT_EQ(storedType, 1);
    EXPECT_EQ(types, 4) << "the map types of a drawing edited as VFK data";
    // The name from the replaced port with "DKM," in front of it: "PRAHA 5-3/24" becomes
    // "DKM,PRAHA 5-3/24".
    EXPECT_EQ(sheet, "DKM,PRAHA 5-3/24") << "an empty sheet of a DKM plan: the sheet of the view's centre";
    EXPECT_EQ(proposedAt.X, centre.X);
    EXPECT_EQ(proposedAt.Y, centre.Y);
    EXPECT_EQ(pickerTitle, "Výběr mapového listu pro popisku GP");
    EXPECT_FALSE(okAtFirst) << "OK waits for a sheet";
    EXPECT_GE(pictureWidth, 480);
    // Only the two ends of the text are compared; the coordinates between them depend on the view
    // and on the size of the picture.
    EXPECT_TRUE(panel.starts_with("Y=") && panel.ends_with(" (PRAHA 5-3/24)")) << panel;
    EXPECT_EQ(picked, "DKM,PRAHA 5-3/24");
}

TEST_F(StartupTest, PlochyGpOnTheSampleDividesParcel1444IntoTwoPartsOfTheExactAreas) {
    const std::string db = ExportVseDb();
    if (db.empty())
        GTEST_SKIP() << "no outside test data";
    // The expected areas are worked out by python, so without it there is nothing to compare with
    // and the test is skipped, not failed.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    std::string caption, selected, oldKn, count;
    bool vfkKinds = true;
    int newParcels = -1, findings = -1;
    std::vector<std::string> shown, parts;
    std::vector<TOracleDil> oracle;
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = SampleDrawing(db, Divide1444); // the plan dividing 1444 drawn on it
        // A fatal assertion in a helper leaves only that helper, so the caller has to ask whether
        // one happened. The main window is still closed, otherwise the run would go on until its
        // time limit.
        if (::testing::Test::HasFatalFailure())
            return CloseLater(main);
        ChooseNotesCommand(main, TCmd::fnLyxPlochyGP, TWinClass::TFTvorGP1);
        auto* w = dynamic_cast<TFTvorGP1*>(ShellWindows().Find(TWinClass::TFTvorGP1));
        if (!w)
            return CloseLater(main);
        // The window's messages are collected in a list; the test expects none at all.
        w->Message = [&shown](const std::string& t) { shown.push_back(t); };
        caption = w->windowTitle().toStdString();
        vfkKinds = w->BtnTyp[0]->isEnabled() || !w->BtnTyp[1]->isEnabled();
        w->BtnTyp[1]->click();
        w->BtnDalsi->click();
        // A click in the map on the area of 1444 finds its candidate; the surveyor ticks it.
        TEventRec e;
        // e is a local passed by address, which works because the message is handled within the
        // send. The sample's point is first converted by the drawing's own transformation into the
        // coordinates the event carries.
        e.ev = GDM_MOUSEDOWN;
        e.evP = g.Repos()->TrObj->LP_DP(GpSample1444::North);
        platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
        // The click in the map is expected to make its candidate the current item. If it finds
        // none, nothing is ticked and the texts compared below differ.
        if (QListWidgetItem* item = w->CheckListKN->currentItem()) {
            selected = item->text().toStdString();
            item->setCheckState(Qt::Checked);
        }
        count = w->LabVybranoKN->text().toStdString();
        w->BtnDalsi->click();
        oldKn = w->LabOldKN->text().toStdString();
        newParcels = w->Tab[size_t(TGpTab::NovKn)]->model()->rowCount();
        // The text of column 6 is taken as the table displays it, and is compared with python's
        // answer as text, without a tolerance.
        QAbstractItemModel& dily = *w->Tab[size_t(TGpTab::Dil)]->model();
        for (int r = 0; r < dily.rowCount(); ++r)
            parts.push_back(dily.index(r, 6).data().toString().toStdString());
        findings = w->ListChyby->count();
        if (auto* d = dynamic_cast<TUGpDataObj*>(WorkGdsCtx().UGpData.get()))
            oracle = OracleDily(*d, 1545, Home.Dir("oracle"));
        w->close();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(caption, "Plochování geometrického plánu KU=693936  Jáma");
    EXPECT_FALSE(vfkKinds) << "a drawing not edited as VFK data offers the graphic kinds";
    EXPECT_EQ(selected, "  1444.000 *");
    EXPECT_EQ(count, "Vybráno: 1");
    EXPECT_EQ(oldKn, " Dosavadní stav KN=1545 (1545) m2");
    EXPECT_EQ(newParcels, 2);
    // An ASSERT, because the next check reads both elements and must not run with fewer.
    ASSERT_EQ(oracle.size(), 2u) << "python's answer";
    EXPECT_EQ(parts, (std::vector{oracle[0].Dil, oracle[1].Dil})) << "the parts' Vým.gra";
    EXPECT_EQ(findings, 0);
    // front() is evaluated only when the check fails, and then the list has at least one element.
    EXPECT_TRUE(shown.empty()) << shown.front();
}

std::vector<std::string> GridRows(const QTableWidget& t) {
    std::vector<std::string> rows;
    for (int r = 0; r < t.rowCount(); ++r) {
        std::string row;
        // A cell without an item adds an empty text but keeps its separating space, so the columns
        // do not shift: an empty middle cell shows as two spaces in a row.
        for (int c = 0; c < t.columnCount(); ++c)
            row += (c ? " " : "") + (t.item(r, c) ? t.item(r, c)->text().toStdString() : std::string());
        rows.push_back(row);
    }
    return rows;
}

TEST_F(StartupTest, BonityGpOnTheSampleShowsTheOldSoilQualityRowsAndWritesTheNewPartsIntoThePlan) {
    const std::string db = ExportVseDb();
    if (db.empty())
        GTEST_SKIP() << "no outside test data";
    bool registered = false, built = false, statementLocked = false, statementAgain = false;
    std::vector<std::string> reopenedRows, afterClose, afterOk;
    TNotesCommand chosen;
    std::string caption, label, planFile;
    std::vector<std::string> oldRows, bdpRows, newNumbers, partRows, shown, storedParts;
    std::vector<size_t> storedParcels;
    std::vector<std::string> newRows, overlayRows;
    std::string labelWithout;
    bool addWithout = true;
    int storedMeanwhile = -1;
    std::vector<int32_t> codes;
    int bdpCount = -1;
    const int rc = Run([&](TMainForm& main) {
        registered = ShellWindows().Registered(TWinClass::TFBonityGP);
        built = CmdLst().Fn(TCmd::fnLyxBonityGP)->Built();
        // A copy of its own: the drawing and the plan go beside the database.
        const std::string copy = Home.Dir("bonity") + "/Export_vse.sqlite";
        std::filesystem::copy_file(db, copy);
        TGdsPoly& g = SampleDrawing(copy, Divide1444);
        if (::testing::Test::HasFatalFailure())
            return CloseLater(main);
        // The statement window run as the surveyor runs it: 1444 checked, its parts built.
        ChooseNotesCommand(main, TCmd::fnLyxPlochyGP, TWinClass::TFTvorGP1);
        // This window is closed again before the next one is opened; the plan with its parts stays
        // in the context, and "Bonity GP" works on it.
        if (auto* s = dynamic_cast<TFTvorGP1*>(ShellWindows().Find(TWinClass::TFTvorGP1))) {
            s->BtnTyp[1]->click();
            s->BtnDalsi->click();
            TEventRec e;
            e.ev = GDM_MOUSEDOWN;
            e.evP = g.Repos()->TrObj->LP_DP(GpSample1444::North);
            platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
            if (QListWidgetItem* item = s->CheckListKN->currentItem())
                item->setCheckState(Qt::Checked);
            s->BtnDalsi->click();
            s->close();
        }
        // The surveyor gives the new parcels their land kinds in the statement's table: 1444/1 stays arable
        // land, 1444/2 a kind without soil quality.
        if (auto* d = dynamic_cast<TUGpDataObj*>(WorkGdsCtx().UGpData.get()); d && d->GplKnN)
            for (int32_t i = 0; i < d->GplKnN->Count(); ++i)
                d->GplKnN->Rec(i).ci2.DRUPOZ = d->GplKnN->Rec(i).ci2.ccN.ParPodDil % 10000 / 10 == 2 ? 11 : 2;
        // The land kinds have to be in the plan before this window opens, as its rows of new
        // parcels show them: 2 for 1444/1 and 11 for 1444/2.
        chosen = ChooseNotesCommand(main, TCmd::fnLyxBonityGP, TWinClass::TFBonityGP);
        auto* w = dynamic_cast<TFBonityGP*>(ShellWindows().Find(TWinClass::TFBonityGP));
        if (!w)
            return CloseLater(main);
        w->Message = [&shown](const std::string& t) { shown.push_back(t); };
        // The enabled state of a command is brought up to date by this call, so it comes before
        // each reading of Enabled().
        main.UpdateMenuItems();
        statementLocked = !CmdLst().Fn(TCmd::fnLyxPlochyGP)->Enabled();
        caption = w->windowTitle().toStdString();
        const TFBonityGP::TStrana& kn = w->Strany[0];
        oldRows = GridRows(*kn.Stare);
        bdpRows = GridRows(*kn.StareDb);
        if (!w->Bon.Par[size_t(TBonTab::Kn)].empty())
            bdpCount = w->Bon.Par[size_t(TBonTab::Kn)][0].BdpCount;
        codes = w->Bon.BKodList;
        // Read before a part is added, so the rows show the new parcels as the window first lists
        // them.
        newRows = GridRows(*kn.Nove);
        // Column 3 holds the parcel number: in "1 693936 2 1444/1 888 2 0" it is "1444/1". Rows
        // are looked up by it rather than by a fixed position.
        for (int r = 0; r < kn.Nove->rowCount(); ++r)
            newNumbers.push_back(kn.Nove->item(r, 3) ? kn.Nove->item(r, 3)->text().toStdString() : "");
        // 1444/1 takes 800 m² of 83541 through the part editor, then the same code once more.
        const auto north = std::find(newNumbers.begin(), newNumbers.end(), "1444/1");
        const int row = north == newNumbers.end() ? 0 : int(north - newNumbers.begin());
        // Adding a part works on the parcel of the current row, so the row is chosen before the
        // action is triggered.
        kn.Nove->setCurrentCell(row, 0);
        w->ActPridat->trigger();
        if (TFBonDilParc* e = w->Editor()) {
            // Texts set from code do not move the focus, so the handlers for leaving a field are
            // called by hand, each with the widget the focus would go to: the area first, then the
            // code, then OK.
            e->edVymDilu->setText("800");
            e->OpustilPlochu(e->edBonita);
            e->edBonita->setText("83541");
            e->OpustilKod(e->BtnOK);
            e->BtnOK->click();
        }
        // The first part has to be in the list before the same code is sent again, otherwise the
        // second would not be a duplicate. The refusal leaves the single part "83541 800" and
        // gives one message.
        WaitFor([&] { return !w->Bon.Dily[0].empty(); });
        platform::MessageBus().Send(w->Receiver(), GDM_AREARESULT, 100, int64_t(83541));
        partRows = GridRows(*kn.Dily);
        label = kn.LabNove->text().toStdString();
        const auto south = std::find(newNumbers.begin(), newNumbers.end(), "1444/2");
        kn.Nove->setCurrentCell(south == newNumbers.end() ? 1 : int(south - newNumbers.begin()), 0);
        labelWithout = kn.LabNove->text().toStdString();
        addWithout = w->ActPridat->isEnabled();
        auto* d = dynamic_cast<TUGpDataObj*>(WorkGdsCtx().UGpData.get());
        if (d)
            planFile = d->FileName();
        w->BtnOK->click();
        main.UpdateMenuItems();
        statementAgain = CmdLst().Fn(TCmd::fnLyxPlochyGP)->Enabled();
        // The parts of the plan file, read back.
        const auto stored = [&] {
            // Each call loads the file anew and also overwrites storedParcels, so the counts
            // checked at the end come from the last call: one old parcel and two new ones. A file
            // that cannot be loaded gives an empty list.
            std::vector<std::string> parts;
            TGpDataObj back;
            if (!planFile.empty() && back.LoadFromFile(planFile, nullptr) == 0)
                for (const TGpBdpMemRecN& r : back.BKnND)
                    parts.push_back(std::to_string(r.Kod) + " " + std::to_string(r.Plo));
            storedParcels = {back.BKn.size(), back.BKnN.size()};
            return parts;
        };
        storedParts = stored();
        // The soil-quality drawing's sums for 1444/1 (800 m² of its 888): opened again, the window takes the
        // parts anew, scaled, while the plan keeps its stored part until OK; the close box keeps the plan.
        std::vector<TGpBonRec> sums(2);
        for (TGpBonRec& r : sums)
            r.Ci = NParCisToVfkA(MakeNParCis(0, 693936, 0, 0, 0, 1, 1444, 2));
        // The sums make 500 + 300 = 800 and are scaled to the parcel's 888: 500 × 888 / 800 = 555
        // and 300 × 888 / 800 = 333, which together give 888 again.
        sums[0].Kod = TString5::Of("83541"), sums[0].Vymera = 500;
        sums[1].Kod = TString5::Of("87311"), sums[1].Vymera = 300;
        const auto reopen = [&] {
            ChooseNotesCommand(main, TCmd::fnLyxBonityGP, TWinClass::TFBonityGP);
            return dynamic_cast<TFBonityGP*>(ShellWindows().Find(TWinClass::TFBonityGP));
        };
        if (TFBonityGP* again = reopen()) {
            reopenedRows = GridRows(*again->Strany[0].Dily);
            again->ZKresby(sums);
            overlayRows = GridRows(*again->Strany[0].Dily);
            again->close();
        }
        // Counted in the plan in memory, beside the reading of the file: one part means the
        // overlay's two have not reached it. Without a plan it is -1.
        storedMeanwhile = d && d->FAgp ? int(d->FAgp->BKnND.size()) : -1;
        afterClose = stored();
        // The close box dropped the first overlay, so the sums are handed over once more before
        // OK.
        if (TFBonityGP* again = reopen()) {
            again->ZKresby(sums);
            again->BtnOK->click();
        }
        afterOk = stored();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(built) << "row 224";
    EXPECT_TRUE(chosen.Enabled);
    EXPECT_TRUE(chosen.InMenu);
    EXPECT_TRUE(chosen.Shown);
    EXPECT_TRUE(statementLocked) << "only a few commands while the window stands";
    EXPECT_EQ(caption, "Bonity GP");
    EXPECT_EQ(oldRows, (std::vector<std::string>{"1 693936 2 1444 1545 2 2"}));
    EXPECT_EQ(bdpCount, 2);
    // The two parts make up the whole old parcel: 981 + 564 = 1545.
    EXPECT_EQ(bdpRows, (std::vector<std::string>{"83541 981", "87311 564"})) << "ogrinfo's BDP rows of 1444";
    EXPECT_EQ(codes, (std::vector<int32_t>{83541, 87311}));
    // The new areas add up to 888 + 658 = 1546, one more than the old parcel's 1545, so the rows
    // should not be expected to sum to it.
    EXPECT_EQ(newRows, (std::vector<std::string>{"1 693936 2 1444/1 888 2 0", "2 693936 2 1444/2 658 11 0"}));
    EXPECT_EQ(labelWithout, "Druh pozemku bez bonit! n=2");
    EXPECT_FALSE(addWithout) << "a land kind without soil quality takes no part";
    EXPECT_EQ(partRows, (std::vector<std::string>{"83541 800"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Parcela již obsahuje bonitní díl s kódem 83541"}));
    // rfind with position 0 tests only the beginning of the text; what follows "n=" is left open.
    EXPECT_EQ(label.rfind("Bonitní díly parcely n=", 0), 0u) << label;
    EXPECT_TRUE(statementAgain) << "the commands come back when it closes";
    EXPECT_FALSE(planFile.empty());
    EXPECT_EQ(storedParts, (std::vector<std::string>{"83541 800"})) << "OK wrote the part into the plan file";
    EXPECT_EQ(reopenedRows, (std::vector<std::string>{"83541 800"})) << "the stored part, opened again";
    EXPECT_EQ(overlayRows, (std::vector<std::string>{"83541 555", "87311 333"}));
    EXPECT_EQ(storedMeanwhile, 1) << "the overlay and the close box leave the plan's parts";
    EXPECT_EQ(afterClose, (std::vector<std::string>{"83541 800"}));
    EXPECT_EQ(afterOk, (std::vector<std::string>{"83541 555", "87311 333"})) << "OK replaces them";
    EXPECT_EQ(storedParcels, (std::vector<size_t>{1, 2}));
}

// "Bonity GP" refused with its status text: an easement plan, a plan without parcels, a drawing without its
// database; no window opens.
TEST_F(StartupTest, BonityGpIsRefusedForASpecialPlanOrOneWithoutParcelsOrDatabase) {
    std::vector<std::string> texts;
    bool opened = true;
    const int rc = Run([&](TMainForm& main) {
        NewPlanDrawing(Home, [](TGdsPoly&) {});
        // The plan is created directly on the drawing, without opening a window; the empty drawing
        // gives it no parcels.
        MainPom().wQyd()->InitGP();
        auto* d = dynamic_cast<TUGpDataObj*>(WorkGdsCtx().UGpData.get());
        if (!d || !d->FAgp || !d->GplKn)
            return CloseLater(main);
        // The cases build on each other and must keep their order. The first marks the plan as
        // special, the second takes the mark away so that the lack of parcels shows, and the third
        // adds a parcel so that the missing database is what remains.
        const std::function<void()> cases[] = {
            [&] { d->FAgp->GpSpecial = 1; },
            [&] { d->FAgp->GpSpecial = 0; },
            [&] {
                d->GplKn->AddPl(0, TPlochaRec2{}, 0);
                d->GplKn->Post();
            },
        };
        for (const auto& set : cases) {
            set();
            // Cleared before each case, so that a command which sets no text gives an empty string
            // and not the text of the case before.
            main.StatBar()->SetText(0, "");
            main.Actions().Fn(TCmd::fnLyxBonityGP)->trigger();
            // Gives anything the command left to the event loop its turn before the panel is read.
            QCoreApplication::processEvents();
            texts.push_back(main.StatBar()->Panel(0)->text().toStdString());
        }
        opened = ShellWindows().Find(TWinClass::TFBonityGP) != nullptr;
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"GP nepracuje s bonitami !", "GP nemá zadánu žádnou parcelu !",
                                               "Není připojena DB. Zkontrolujte aktivní výkres."}));
    EXPECT_FALSE(opened);
}

} // namespace
} // namespace tarvo::test
