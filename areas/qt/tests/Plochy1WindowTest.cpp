#include "areas/qt/Plochy1.h"

#include "areas/Plochy1.h"
#include "appearance/pickers/Jxbutt.h" // TFillButton
#include "areas/qt/VybFeat.h"
#include "areas/tests/AreaDrawing.h"
#include "display/DGBroker.h"         // TEventRec, GDM_MOUSEDOWN
#include "display/DgElem.h"           // GDM_FENCESET, GDM_FENCECHANGED
#include "display/DisplayMsg.h"       // GDM_POINTAT
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT
#include "foundation/DPomUtil.h"      // CreateProgressList
#include "foundation/DSysUtil_Text.h" // TAnsiCodePageCodec
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "foundation/qt/tests/ModalAnswer.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h" // EventLoop
#include "platform/IniFile.h"
#include "platform/qtprint/PrintReport.h"
#include "foundation/DSysUtil_Files.h"   // IniFileName
#include "foundation/DSysUtil_Parcels.h" // MakeNParCis
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_FeatCursor.h"
#include "store/DWorkObj_Plochy.h"
#include "store/DWorkObj_Hooks.h" // ResetReposPorts
#include "store/tests/ReposFixture.h"
#include "shell/DMainPom.h"
#include "jobs/PrepsatU.h"      // prNewName, prAppend
#include "shell/ShellContext.h" // CreateMainPom, ResetShell
#include "shell/tests/ScriptedDialogs.h"
#include "platform/Dbf.h"
#include "areas/Plochy1_Export.h"
#include "dgn/model/DgnObjN_Seed.h" // DgnSeed2D
#include "platform/Files.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "workdrawing/DWorkGds_EsriWriter.h"
#include "workdrawing/DWorkGds_Ports.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QTableWidget>
#include <QListWidget>
#include <QMenu>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace tarvo::test {
namespace {

// Two squares of 1 m² sharing a side, of a KN boundary feature.
class Plochy1Window : public ReposTest {
protected:
    // The codec is set before the window exists, so text converted during its creation already
    // finds one. The window gets a plain pointer to the repository and the temporary folder, which
    // the exports then offer as their start folder.
    void SetUp() override {
        ReposTest::SetUp();
        platform::SetAnsiCodec(&Cp1250);
        R = TLyxRepos::Create(Write("p.QYD2", TwoSquaresDrawing()), omExcl);
        W = std::make_unique<TFPlochy1>(); // after the fixture's message bus is fresh
        W->SetRepos(R.get(), Tmp.Root.Path);
        W->Message = [this](const std::string& m) { Messages.push_back(m); };
        W->show();
    }
    // The window goes first, while the codec and the message bus it may still use are in place.
    // The codec hook is then cleared, because it points at a member that dies with the fixture.
    void TearDown() override {
        W.reset();
        platform::SetAnsiCodec(nullptr);
        ReposTest::TearDown();
    }
    // The two squares in a drawing of the file that also has the text feature 2 of the name.
    std::unique_ptr<TLyxRepos> SquaresWithText(const std::string& file, const char* feature) {
        // Three lines make the two squares: two open outlines of three sides each and the shared
        // side drawn once. The line feature is number 1 and the text feature number 2, so a text
        // put in with SetIdfEl(2) belongs to the given name. The caller owns the result and must
        // take the window off it before it is destroyed.
        return TLyxRepos::Create(
            Write(file, DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                                      Feature(2, Fea_Text, feature)}),
                                   BoundaryLine({{100, 0}, {0, 0}, {0, 100}, {100, 100}}),
                                   BoundaryLine({{100, 0}, {200, 0}, {200, 100}, {100, 100}}),
                                   BoundaryLine({{100, 0}, {100, 100}})})),
            omExcl);
    }
    // Referred to by a process-wide pointer from SetUp to TearDown, so it has to be a member and
    // not a local of SetUp.
    TAnsiCodePageCodec Cp1250;
    // Declared before the window: members are destroyed in reverse order, so the repository
    // outlives a window that still points at it.
    std::unique_ptr<TLyxRepos> R;
    std::unique_ptr<TFPlochy1> W;
    // Collects what the window would tell the user. It is not emptied between steps, so a test
    // that expects a message clears the list before it goes on to check for silence.
    std::vector<std::string> Messages;
};

// "Vyhledat čísla LV" after a run: the chooser cancelled leaves it as it was; chosen, the sheets are looked
// up once, until the next run.
TEST_F(Plochy1Window, TheSheetSearchAsksForTheLabelsOnceARun) {
    EXPECT_FALSE(W->mnCislaLV->isEnabled()) << "nothing built yet";
    W->Button2->click();
    ASSERT_TRUE(W->mnCislaLV->isEnabled());
    int asked = 0;
    // The comma expression counts the call and then returns false, which is the cancelled chooser.
    W->ChooseLV = [&](uint16_t&, std::string&) { return ++asked, false; };
    W->mnCislaLV->click();
    EXPECT_TRUE(W->mnCislaLV->isEnabled());
    EXPECT_FALSE(W->Plochy()->JeGetUser1);
    W->ChooseLV = [&](uint16_t& idf, std::string& prefix) {
        idf = 1;
        prefix = "LV";
        return ++asked, true;
    };
    W->mnCislaLV->click();
    // One call of the cancelled chooser and one of the accepted one; both lambdas count into the
    // same variable.
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(W->mnCislaLV->isEnabled());
    EXPECT_TRUE(W->Plochy()->JeGetUser1);
    EXPECT_EQ(W->Vt->topLevelItemCount(), 2) << "the table afresh";
    EXPECT_FALSE(W->CBoxLVBox->isVisible()) << "no sheets without a database";
    EXPECT_EQ(W->CbxVyplnBox->count(), 7) << "no sheet modes";
    // A new run drops the sheets found before, so the search is offered again.
    W->Button2->click();
    EXPECT_TRUE(W->mnCislaLV->isEnabled());
}

// "Dohledat čísla parcel" is offered after a run only while a number lies outside the areas or an area has
// more numbers, and some area lacks one.
TEST_F(Plochy1Window, TheNumberSearchIsOfferedForNumbersOutsideTheAreas) {
    W->Button2->click();
    EXPECT_FALSE(W->mnDohledejCisla->isEnabled()) << "no number anywhere";
    // The squares span 0 to 200 by 0 to 100 in drawing units, so a number at 500, 500 lies outside
    // both. Both squares still lack a number, which fulfils the second condition of the offer as
    // well.
    NumberAt(*R, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), R->TrObj->LP_DP({500, 500}));
    W->Button2->click();
    ASSERT_EQ(W->LbListBezPloch->count(), 1);
    EXPECT_TRUE(W->mnDohledejCisla->isEnabled());
    W->mnDohledejCisla->click(); // nothing to move without a font library
    EXPECT_EQ(W->Vt->topLevelItemCount(), 2);
    EXPECT_TRUE(W->isEnabled()) << "unlocked after the search";
}

TEST_F(Plochy1Window, StartBuildsTheAreasAndTheTable) {
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Uzavřené objekty - plochování"));
    ASSERT_EQ(W->CbxTypHr->count(), 17);
    EXPECT_EQ(W->CbxTypHr->itemText(0), QString::fromUtf8("Starý stav KN"));
    EXPECT_TRUE(W->Button2->isEnabled());
    EXPECT_FALSE(W->BtnProtokol->isEnabled()) << "nothing built yet";
    W->Button2->click();
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Nalezeno 2 ploch, 2 bez čísla"));
    ASSERT_EQ(W->Vt->topLevelItemCount(), 2);
    // A side of 100 drawing units is 1 m, so each square has 1.00 m².
    EXPECT_EQ(W->Vt->topLevelItem(0)->text(3), "1.00");
    EXPECT_EQ(W->Vt->headerItem()->text(3), "Plocha.Obr");
    EXPECT_EQ(W->CbxVyplnBox->count(), 7);
    W->CbxVyplnBox->setCurrentIndex(TFPlochy1Port::SCislem);
    EXPECT_EQ(W->CbxVypln(), TFPlochy1Port::SCislem);
    EXPECT_EQ(W->FTypPloch(), 2) << "the old state's line kind";
    EXPECT_EQ(W->FillBtnSel().Color, 234) << "the fill button's colour at start";
    EXPECT_TRUE(W->BtnProtokol->isEnabled());
    EXPECT_TRUE(Messages.empty());
}

// A kind of boundary the chooser gives: cancelled, nothing can start until another kind is chosen.
TEST_F(Plochy1Window, ACancelledOwnChoiceLeavesStartDisabled) {
    // Connects the real chooser window to the repository's hook; without it the own choice would
    // have no dialog to open. ResetReposPorts at the end undoes it for the tests that follow.
    BindVybFeat();
    {
        // The answer must be waiting before the choice is made, since the modal dialog holds up
        // the test until somebody closes it. The block ends its life before the ordinary choice
        // below.
        test::TModalAnswer<TFVybFeat1> cancel([](TFVybFeat1& f) { f.reject(); });
        W->CbxTypHr->setCurrentIndex(10);
        // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the signal
        // is sent by hand after the index is set.
        emit W->CbxTypHr->activated(10);
        EXPECT_TRUE(cancel.Seen);
    }
    EXPECT_EQ(W->CbxTypHr->currentText(), QString::fromUtf8("Vlastní výběr"));
    EXPECT_FALSE(W->Button2->isEnabled());
    // A click on a disabled button does nothing in Qt, so the title has to stay the one from
    // before any run.
    W->Button2->click();
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Uzavřené objekty - plochování")) << "no run";
    W->CbxTypHr->setCurrentIndex(0);
    emit W->CbxTypHr->activated(0);
    EXPECT_TRUE(W->Button2->isEnabled());
    ResetReposPorts();
}

TEST_F(Plochy1Window, TheSortsReorderTheTable) {
    EXPECT_FALSE(W->BtnSort->isEnabled());
    W->Button2->click();
    ASSERT_TRUE(W->BtnSort->isEnabled());
    EXPECT_TRUE(W->Vt->isColumnHidden(5)) << "the outer-boundary area only in its order";
    EXPECT_TRUE(W->mnSortPocCentr->isChecked()) << "areas without a number: by centroids after the run";
    W->mnSortCislo->trigger();
    // The sort items exclude one another: choosing one must take the mark off the order the run
    // had set.
    EXPECT_TRUE(W->mnSortCislo->isChecked() && !W->mnSortPocCentr->isChecked());
    W->mnSortVym0->trigger();
    EXPECT_TRUE(W->mnSortVym0->isChecked() && !W->mnSortVym->isChecked());
    // Column 5 is shown for this order alone; the next sort hides it again.
    EXPECT_FALSE(W->Vt->isColumnHidden(5));
    ASSERT_EQ(W->Vt->topLevelItemCount(), 2);
    EXPECT_EQ(W->Vt->topLevelItem(0)->text(5).trimmed(), "1");
    W->mnSortVert->trigger();
    EXPECT_TRUE(W->Vt->isColumnHidden(5));
    EXPECT_EQ(W->Vt->topLevelItemCount(), 2);
}

TEST_F(Plochy1Window, TheFenceEnablesOkno) {
    EXPECT_FALSE(W->ChBxOkno->isEnabled()) << "no fence stored";
    // The fence is in metres. The squares cover only 0 to 2 by 0 to 1 m, so a fence from 50 to 60
    // m contains neither and the run finds no area.
    const TDRect fence{50, 50, 60, 60};
    platform::MessageBus().SendToAllForms(GDM_FENCESET, 1, &fence);
    ASSERT_TRUE(W->ChBxOkno->isEnabled());
    W->ChBxOkno->setChecked(true);
    W->Button2->click();
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Nalezeno 0 ploch")) << "only inside the fence";
    // Losing the fence must clear the tick as well as disable the box; a tick left behind would
    // still limit the next run.
    platform::MessageBus().SendToAllForms(GDM_FENCECHANGED, 0, nullptr);
    EXPECT_FALSE(W->ChBxOkno->isEnabled());
    EXPECT_FALSE(W->ChBxOkno->isChecked());
}

// A rectangular fence stored while the window was hidden gives "Okno" on showing; a circle does not, as
// its live message does not either.
TEST_F(Plochy1Window, ARectangularFenceStoredWhileHiddenEnablesOknoOnShow) {
    // The stored fence lives in the shared main object, which this test has to create itself and
    // which ResetShell removes at the end.
    CreateMainPom();
    W->hide();
    TGdsComplexElem& fence = *MainPom().GlobComplexElem;
    ASSERT_TRUE(fence.InitFenceKrSR({0.5, 0.5}, 0.1));
    // Show with a capital letter is the window's own method that looks at the stored fence; the
    // plain Qt show used by the fixture is a different call.
    W->Show();
    EXPECT_FALSE(W->ChBxOkno->isEnabled()) << "a circle";
    W->hide();
    // The circle is cleared first and the rectangle built in steps: its kind, its two opposite
    // corners, then the completion flag. The flag is OR-ed into the status, so the bits set by the
    // earlier steps stay.
    fence.Clear();
    fence.InitElFence(fs_Rect);
    fence.ED()->Change2Vert(0, {0.4, 0.4}, {0.6, 0.6});
    fence.SetStat(fence.Stat() | fs_Complete);
    platform::MessageBus().SendToAllForms(GDM_FENCESET, 1, TDRect{0.4, 0.4, 0.6, 0.6});
    EXPECT_FALSE(W->ChBxOkno->isEnabled()) << "hidden windows pass the message by";
    W->Show();
    EXPECT_TRUE(W->ChBxOkno->isEnabled());
    W->hide();
    // The box is enabled at this point, so the last Show must be able to switch it off too, not
    // just on.
    ASSERT_TRUE(fence.InitFenceKrSR({0.5, 0.5}, 0.1));
    W->Show();
    EXPECT_FALSE(W->ChBxOkno->isEnabled()) << "a circle stored while hidden takes \"Okno\" away";
    ResetShell();
}

TEST_F(Plochy1Window, TheTableShowsTheDatabaseColumnsOnlyWithADatabase) {
    W->Button2->click();
    EXPECT_TRUE(W->Vt->isColumnHidden(6) && W->Vt->isColumnHidden(7));
    EXPECT_FALSE(W->TbDilky->isVisibleTo(W.get())) << "\"Dílky PK\" only with a database";
    // The handler is called directly, since the button that leads to it is hidden without a
    // database.
    W->TbDilkyClick();
    EXPECT_EQ(Messages, std::vector<std::string>{"Není databáze !"});
    EXPECT_EQ(W->Vt->topLevelItemCount(), 2) << "the run's table stays";
    EXPECT_EQ(W->Vt->topLevelItem(0)->text(8), "5") << "vertices, the first again at the end";
    EXPECT_EQ(W->Vt->topLevelItem(0)->text(2), "") << "no land-use symbols";
    EXPECT_EQ(W->Vt->topLevelItem(0)->childCount(), 0);
    W->BtnSum->click();
    ASSERT_TRUE(W->PanSum->isVisibleTo(W.get()));
    // Both squares fall into the single group 0, so its line and the total agree: 2 areas of 1.00
    // m² each, 2.00 m² together.
    EXPECT_EQ(W->PanSum->toPlainText(),
              QString::fromUtf8("0 ;        ;    2;        2.00\n  ;Celkem  ;    2;        2.00"));
    W->BtnSum->click();
    EXPECT_FALSE(W->PanSum->isVisibleTo(W.get()));
}

// A row click shows its area in the map; a click into the map focuses the row of the area under it.
TEST_F(Plochy1Window, RowsAndMapClicksFindEachOther) {
    std::vector<platform::TMessage> main;
    // The receiver keeps only the requests to show a place, so other traffic to the main window
    // does not disturb the counts below.
    const platform::TReceiverId id = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_POINTAT)
            main.push_back(m);
    });
    platform::MessageBus().SetMainWindow(id);
    W->Button2->click();
    EXPECT_FALSE(W->PanChyby->isVisibleTo(W.get())) << "no error list has an entry";
    // Whatever the run itself sent is dropped, so that the counts start with the row click.
    main.clear();
    ASSERT_EQ(W->Vt->topLevelItemCount(), 2);
    // Making a row current is not yet a click, so VtClick is called after it. Exactly one request
    // may result from the two steps together.
    W->Vt->setCurrentItem(W->Vt->topLevelItem(1));
    W->VtClick();
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0].Msg, GDM_POINTAT);
    EXPECT_EQ(main[0].WParam, 0) << "the view is centred on the place";
    const auto* o = std::any_cast<TObjSelect>(&main[0].LParam);
    ASSERT_NE(o, nullptr);
    TArealObj& a = *W->Plochy()->WActPl();
    // Row 1 of the table stands for record 1 of the area set; the place shown is that record's own
    // definition point.
    EXPECT_EQ(o->Data.P[0], a.DefPoint(*a.Rec(1))) << "the definition point of an area without centroids";

    // The map: the other square.
    const TDPoint inside = a.DefPoint(*a.Rec(0));
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    e.evP = inside;
    platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    // The event is sent by address, so the pending messages are worked off before the same
    // variable gets its next point.
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(W->Vt->currentItem(), W->Vt->topLevelItem(0));
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[1].WParam, 1) << "chosen from the map, the view stays";
    // 50 m is far outside squares that end at 2 m, so the click finds no area and the count stays
    // at 2.
    e.evP = {50, 50};
    platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(main.size(), 2u) << "outside every area nothing is shown";
    // The main window is unset before its receiver is removed, so the bus never keeps the id of a
    // receiver that is gone.
    platform::MessageBus().SetMainWindow(0);
    platform::MessageBus().Unregister(id);
}

// An area with three descriptions: the root row stands for the first, child rows for the others, so a
// map click nearest the third focuses the second child and shows that description's place.
TEST_F(Plochy1Window, AMapClickFocusesTheRowOfTheNearestDescription) {
    std::vector<TDPoint> shown;
    const platform::TReceiverId id = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (const auto* o = std::any_cast<TObjSelect>(&m.LParam); m.Msg == GDM_POINTAT && o)
            shown.push_back(o->Data.P[0]);
    });
    platform::MessageBus().SetMainWindow(id);
    W->Button2->click();
    TArealObj& a = *W->Plochy()->WActPl();
    ASSERT_EQ(a.Count(), 2);
    // Loads the outline of record 1 into the set's working object, whose limits are read next.
    // Without it, wObj would not be known to hold this area.
    ASSERT_TRUE(a.NactiPlochu(1));
    const TDRect box = a.wObj->GetLimits();
    // Gives the point at a fraction of the area's width and half its height: in a square 1 m wide,
    // 0.2 is 20 cm from the left edge.
    const auto at = [&](double f) {
        return TDPoint{box.P1().X + f * (box.P2().X - box.P1().X),
                       box.P1().Y + 0.5 * (box.P2().Y - box.P1().Y)};
    };
    // The squares have no descriptions of their own, so three are added by hand, at 0.2, 0.5 and
    // 0.8 of the width.
    TPlochyCentrList& co = a.AddCOList(*a.Rec(1), a.DefPoint(*a.Rec(1)));
    co.AddCiTx("ZAHR", 1, at(0.2));
    co.AddCiTx("LES", 2, at(0.5));
    co.AddCiTx("SAD", 3, at(0.8));
    W->mnSortVert->trigger(); // refills the table
    int32_t row = -1;
    // The sort may have moved the record, so its row is found by the address of its description
    // list and not by the old index 1.
    for (int32_t i = 0; i < a.Count(); ++i)
        if (a.Rec(i)->CO == &co)
            row = i;
    ASSERT_GE(row, 0);
    QTreeWidgetItem* root = W->Vt->topLevelItem(row);
    ASSERT_EQ(root->childCount(), 2);
    // Puts the focus on the other of the two rows (1 - row), so the focus seen after the map click
    // can only come from that click.
    W->Vt->setCurrentItem(W->Vt->topLevelItem(1 - row));

    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    // From 0.75 the descriptions lie 0.55, 0.25 and 0.05 of the width away, so the third is
    // nearest. It is the second child, since the root row holds the first.
    e.evP = at(0.75);
    platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(W->Vt->currentItem(), root->child(1));
    ASSERT_EQ(shown.size(), 1u);
    // The map is pointed at the description's place, 0.8, and not at the clicked 0.75.
    EXPECT_EQ(shown[0], at(0.8));
    // From 0.1 the distances are 0.1, 0.4 and 0.7, so the first description wins and with it the
    // root row.
    e.evP = at(0.1);
    platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(W->Vt->currentItem(), root) << "the first description is the area's own row";
    platform::MessageBus().SetMainWindow(0);
    platform::MessageBus().Unregister(id);
}

// The run's progress pumps the event loop: what the user does meanwhile in the window, in the map or to
// the drawing neither changes nor frees the set being built.
TEST_F(Plochy1Window, TheRunLocksTheWindowWhileItsProgressPumps) {
    // A progress label and a gauge that show nothing. They exist only so that the run has a
    // progress to report and therefore lets the event loop run.
    struct TLabel : TProgressLabel {
        std::string Caption() const override { return {}; }
        void SetCaption(const std::string&) override {}
        void Repaint() override {}
    } label;
    struct TGauge : TProgressGauge {
        int32_t Progress() const override { return 0; }
        void SetProgress(int32_t) override {}
        bool Visible() const override { return false; }
        void SetVisible(bool) override {}
    } gauge;
    TEventRec click;
    // A left click at the middle of the left square: without the lock it would find an area.
    click.ev = GDM_MOUSEDOWN;
    click.evButton = platform::mbLeft;
    click.evP = {0.5, 0.5};
    // The things a user may do while the run is under way. Each is carried out from inside the
    // run, through the event loop's Pump hook, and what the run leaves behind is checked
    // afterwards.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"Start again", [this] { W->Button2Click(); }},
        {"a map click",
         [&] {
             platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &click);
             W->VtClick();
         }},
        {"a sort, the sums, the fill",
         [this] {
             W->mnSortVym->trigger();
             W->BtnSumClick();
             // The index of the box does change, but the mode the window reports must stay without
             // a fill, because the fill would be drawn from an unfinished set.
             W->CbxVyplnBox->setCurrentIndex(TFPlochy1Port::Vse);
             EXPECT_EQ(W->CbxVypln(), TFPlochy1Port::BezVyplne) << "no fill of a set being built";
         }},
        {"the drawing released", [this] { W->ReleaseGds(nullptr); }},
    };
    for (const auto& [name, act] : cases) {
        SCOPED_TRACE(name);
        // Each case starts from a freshly attached repository, so neither a sort order nor a
        // released drawing carries over from the case before.
        W->SetRepos(R.get(), Tmp.Root.Path);
        W->show();
        // The progress list gets the addresses of the two local objects, so FreeProgressList has
        // to run before they go out of scope.
        CreateProgressList(&label, &gauge);
        bool acted = false;
        // Before C++20 a lambda may not capture a structured binding by name, so act is copied in
        // by an init-capture.
        platform::EventLoop().Pump = [&, act = act] {
            // The run pumps many times and the action may pump again itself. The flag is raised
            // before the action starts, so it runs once and does not nest.
            if (std::exchange(acted, true))
                return;
            EXPECT_FALSE(W->isEnabled());
            EXPECT_FALSE(W->Button2->isEnabled());
            act();
        };
        W->Button2->click();
        // The hook refers to variables of this pass of the loop, so it is emptied as soon as the
        // run has returned.
        platform::EventLoop().Pump = nullptr;
        FreeProgressList();
        EXPECT_TRUE(acted) << "the run pumped";
        EXPECT_TRUE(W->isEnabled());
        // Releasing during the run is only noted; the set goes away once the run has returned.
        // There is then no result to check, so the common checks are skipped.
        if (std::string(name) == "the drawing released") {
            EXPECT_EQ(W->Plochy(), nullptr) << "let go once the run returned";
            EXPECT_FALSE(W->isVisible());
            continue;
        }
        ASSERT_NE(W->Plochy()->WActPl(), nullptr);
        EXPECT_EQ(W->Plochy()->WActPl()->Count(), 2);
        EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Nalezeno 2 ploch, 2 bez čísla"));
        EXPECT_EQ(W->Vt->topLevelItemCount(), 2);
        // The map click of its case must leave no row focused, and the sort of the other case must
        // not displace the order the run chooses.
        EXPECT_EQ(W->Vt->currentItem(), nullptr) << "no row chosen during the run";
        EXPECT_TRUE(W->mnSortPocCentr->isChecked()) << "the order of a run with areas without a number";
        EXPECT_FALSE(W->PanSum->isVisibleTo(W.get()));
        EXPECT_EQ(W->CbxVypln(), TFPlochy1Port::BezVyplne);
    }
    EXPECT_TRUE(Messages.empty()) << Messages.front();
}

// A soil-quality code outside every area is listed as it reads.
TEST_F(Plochy1Window, ACodeOutsideEveryAreaIsListedAsItReads) {
    TBuf kod = TextRecordABC(); // far from the squares
    PutU16(kod, 2, 2);
    // The sample text record is altered in place: the five characters go in at byte 62, with their
    // count of 5 just before them at byte 60. The two must be changed together.
    PutU16(kod, 60, 5);
    PutBytes(kod, 62, "50111");
    const auto bon = TLyxRepos::Create(
        Write("b.QYD2", DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                                      Feature(2, Fea_Text, "Kód BPEJ"),
                                                      Feature(3, Fea_Text, "Kód ne BPEJ")}),
                                   BoundaryLine({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}), kod})),
        omExcl);
    W->SetRepos(bon.get(), Tmp.Root.Path);
    // The flag sits on the area set that SetRepos prepares, so it is set after SetRepos and before
    // the run that reads it.
    W->Plochy()->JeBon = true;
    W->Button2->click();
    ASSERT_EQ(W->LbListBezPloch->count(), 1);
    EXPECT_EQ(W->LbListBezPloch->item(0)->text(), "50111");
    // The fixture's window outlives this local repository, so it is taken off it before the
    // repository is destroyed. Other tests with a repository of their own end the same way.
    W->SetRepos(nullptr, {});
}

// "Text centroid" after a run: the labels of "Výměra" as the areas' text centroids, one outside every area
// listed as it reads.
TEST_F(Plochy1Window, TextCentroidListsTheLabelsOutsideTheAreas) {
    EXPECT_FALSE(W->TBItem2->isEnabled()) << "nothing built yet";
    TBuf label = TextRecordABC(); // far from the square
    PutU16(label, 2, 2);
    const auto vym = TLyxRepos::Create(
        Write("v.QYD2", DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                                      Feature(2, Fea_Text, "Výměra")}),
                                   BoundaryLine({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}), label})),
        omExcl);
    vym->Hdr0.TypCentr = cen_None; // labels, not centroids, become text centroids
    W->SetRepos(vym.get(), Tmp.Root.Path);
    W->Button2->click();
    ASSERT_TRUE(W->TBItem2->isEnabled());
    // The run alone does not report the label; only the text centroid step that follows puts it on
    // the list.
    EXPECT_EQ(W->LbListBezPloch->count(), 0);
    W->TBItem2->click();
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Nalezeno 1 ploch, 1 bez čísla"));
    ASSERT_EQ(W->LbListBezPloch->count(), 1);
    EXPECT_EQ(W->LbListBezPloch->item(0)->text(), "ABC");
    EXPECT_TRUE(W->PanChyby->isVisibleTo(W.get()));
    W->SetRepos(nullptr, {});
}

// Land-take buildings through "&Start": an open line is listed as an incorrect line, the caption counts it.
TEST_F(Plochy1Window, BuildingsListTheLinesThatCloseNothing) {
    // The line has three points and does not return to its start, so it encloses nothing.
    const auto zab = TLyxRepos::Create(
        Write("z.QYD2", DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001)}),
                                   BoundaryLine({{0, 0}, {100, 0}, {100, 100}})})),
        omExcl);
    W->SetRepos(zab.get(), Tmp.Root.Path);
    W->Plochy()->JeZabStavba = true; // as the feature chooser answers
    W->Button2->click();
    // The caption gives both results: no area, and one line that could not be closed.
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Nalezeno 0 ploch  (1 x nekorektní spojnice)"));
    ASSERT_EQ(W->LbLasoList->count(), 1);
    EXPECT_EQ(W->LbLasoList->item(0)->text(), "3");
    EXPECT_TRUE(W->PanChyby->isVisibleTo(W.get()));
    W->SetRepos(nullptr, {});
}

// The parcel list goes to the file the save dialog names, appended to it when the prompt says so.
TEST_F(Plochy1Window, TheParcelListAsksForItsFile) {
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    W->Button2->click();
    EXPECT_FALSE(W->mnPrehParcVybr->isEnabled()) << "no selected number element";
    const std::string file = Tmp.Root.Write("prehled.txt", "stare\r\n");
    dialogs.SaveNames = {std::string(Path("jine.txt")), file};
    // The first answer sends the question back to the save dialog, so the first name is given up
    // and the second is asked for; this is why two dialogs are recorded. The second answer keeps
    // the old contents of the file.
    dialogs.PrepsatAnswers = {prNewName, prAppend};
    W->mnPrehParc->trigger();
    ASSERT_EQ(dialogs.SaveSpecs.size(), 2u);
    EXPECT_EQ(dialogs.SaveSpecs[0].Title, "Přehled parcel");
    EXPECT_EQ(dialogs.SaveSpecs[0].InitialDir, Tmp.Root.Path);
    // The old line proves the file was opened for appending: overwriting would have left it empty,
    // since the run has nothing to write.
    EXPECT_EQ(TTestDir::Read(file), "stare\r\n") << "two areas without numbers add no line";
    EXPECT_FALSE(std::filesystem::exists(Path("jine.txt")));
    // The hook points at a local object and is process-wide, so it is cleared before the test
    // ends.
    SetShellDialogs(nullptr);
}

// The table's "Vyber elementy ve výkrese" selects the boundary lines of the focused row's area.
TEST_F(Plochy1Window, TheRowsBoundaryLinesAreSelectedInTheDrawing) {
    W->Button2->click();
    W->TbSelElem->trigger();
    // Without a focused row the action selects nothing instead of taking the first area.
    EXPECT_EQ(R->SelObjCount(), 0) << "no row focused";
    W->Vt->setCurrentItem(W->Vt->topLevelItem(1));
    W->TbSelElem->trigger();
    EXPECT_EQ(R->SelObjCount(), 2);
}

// "Aktuální plochu jako ohradu": the focused row's square becomes the fence, and the window takes it.
TEST_F(Plochy1Window, TheFocusedAreaBecomesTheFence) {
    CreateMainPom();
    W->Button2->click();
    W->TbAreaToFence->trigger();
    EXPECT_EQ(MainPom().GlobFence(), nullptr) << "no row focused";
    W->Vt->setCurrentItem(W->Vt->topLevelItem(0));
    W->TbAreaToFence->trigger();
    TGdsComplexElem* fence = MainPom().GlobFence();
    ASSERT_NE(fence, nullptr);
    TDPoint def;
    // Both squares are 1 m wide, so the size alone does not tell which became the fence. The
    // definition point of row 0 has to lie inside it as well.
    ASSERT_TRUE(W->Plochy()->BodRadku(*W->Plochy()->WActPl(), 0, 0, def));
    const TDRect lim = fence->GetLimD();
    EXPECT_NEAR(lim.X2 - lim.X1, 1, 1e-6) << "the square of 1 m";
    EXPECT_TRUE(def.X > lim.X1 && def.X < lim.X2 && def.Y > lim.Y1 && def.Y < lim.Y2);
    ResetShell();
}

// "Vyplňuj LV" of the table's popup: shown for an area with a sheet, it makes that sheet the LV list's one.
TEST_F(Plochy1Window, TheSheetOfTheFocusedAreaBecomesTheListsOne) {
    R->DbParc1R.flag = 1; // a database kind without a database
    R->SetKnDBTyp();
    W->Button2->click();
    TArealObj& a = *W->Plochy()->WActPl();
    // The squares have neither descriptions nor sheets, so both are made up here. Each area gets a
    // description if it has none, then a sheet number, 10 for the first and 11 for the second,
    // written into the record and into its first description alike.
    for (int32_t i = 0; i < a.Count(); ++i) {
        if (!a.Rec(i)->CO || a.Rec(i)->CO->Count() == 0)
            a.AddCOList(*a.Rec(i), a.DefPoint(*a.Rec(i))).AddCiTx("x", 1, a.DefPoint(*a.Rec(i)));
        a.Rec(i)->Pom1_.ccN.KuZdpSk = 69393612;
        a.Rec(i)->LvCis = 10 + i;
        a.Rec(i)->CO->Cia[0].LV = 10 + i;
    }
    W->mnSortVym->trigger(); // the table afresh, with its sheets
    // Two different sheets, 10 and 11, give two entries in the list.
    ASSERT_EQ(W->CBoxLVBox->count(), 2);
    EXPECT_TRUE(W->CBoxLVBox->isVisibleTo(W.get()));
    QMenu* popup = nullptr;
    // The menu is not a member the test can name, so it is found through the action, which knows
    // the objects it was added to.
    for (QObject* o : W->VyplnujLV->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o))
            popup = m;
    ASSERT_NE(popup, nullptr);
    // The window decides about the item when the menu is about to show. Sending the signal by hand
    // runs that decision without opening the menu, which would wait for the user.
    emit popup->aboutToShow();
    EXPECT_FALSE(W->VyplnujLV->isVisible()) << "no row focused";
    W->Vt->setCurrentItem(W->Vt->topLevelItem(1));
    emit popup->aboutToShow();
    ASSERT_TRUE(W->VyplnujLV->isVisible());
    // The expected sheet is asked of the area set for row 1, so the test does not repeat how a
    // sheet is written as text.
    const std::string lv = W->Plochy()->VyplnujLV(a, 1);
    EXPECT_EQ(W->VyplnujLV->text().toStdString(), "LV " + lv);
    W->VyplnujLV->trigger();
    EXPECT_EQ(W->CBoxLV(), lv);
}

// "Dílky PK" with a database shows the parts; "Očísluj" numbers those marked to be numbered.
TEST_F(Plochy1Window, ThePartsOfPkParcelsAreShownAndNumbered) {
    // The index of the added number is kept: it identifies the parcel's description below and
    // tells where the new number is to be found.
    const int32_t ind =
        NumberAt(*R, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), R->TrObj->LP_DP({50, 50}));
    R->DbParc1R.flag = 1;
    R->SetKnDBTyp();
    // The repository is handed over again after its database kind has changed, so that the window
    // takes note and shows the button.
    W->SetRepos(R.get(), Tmp.Root.Path);
    ASSERT_TRUE(W->TbDilky->isVisibleTo(W.get()));
    W->TbDilky->click();
    EXPECT_TRUE(Messages.empty());
    ASSERT_EQ(W->Vt->topLevelItemCount(), 2) << "the two parts";
    EXPECT_EQ(W->Vt->topLevelItem(0)->childCount(), 2) << "their PK and KN descriptions";
    EXPECT_FALSE(W->TbDilkyCis->isVisibleTo(W.get())) << "no part to number";

    // A part marked to be numbered, its PK parcel with a sheet.
    TArealObj& d = *W->Plochy()->PlDil;
    TPlochaRec2& part = *d.Rec(0);
    // The description of the PK parcel is taken from the other part. It may be the first or the
    // third entry there, so the element index decides which one is copied.
    const TPlochyCentrList* other = d.Rec(1)->CO;
    TErrCentrDsc pk = other->Cia[0].ci.ind == ind ? other->Cia[0] : other->Cia[2];
    ASSERT_EQ(pk.ci.ind, ind);
    pk.LV = 5;
    // This flag marks the part as one to be numbered; the parcel with sheet 5 is placed right
    // behind it in the same list.
    part.CO->Cia[0].JeGener = true;
    part.CO->Cia[1] = pk;
    W->TbDilkyCis->click();
    TElemObj el(R.get(), Full(116));
    // The number is a new element directly after the one the test added, hence the index one
    // higher.
    ASSERT_TRUE(R->ReadElInd(ind + 1, el)) << "the number added";
    EXPECT_NEAR(el.Height(), 1.139, 0.02) << "a part under 30 m²";
    EXPECT_EQ(el.XYD(), part.CO->Cia[0].cp) << "at the part's own point";
}

// "Tisk součtu" shows the sums in the print preview, a line a band; unnumbered areas are yellow rows.
TEST_F(Plochy1Window, TheSumsArePrintedFromThePreview) {
    W->Button2->click();
    EXPECT_EQ(W->Vt->topLevelItem(0)->background(1).color(), QColor(255, 255, 0)) << "no number";
    // Only the cell with the number is coloured; column 0 keeps no brush at all.
    EXPECT_EQ(W->Vt->topLevelItem(0)->background(0).style(), Qt::NoBrush);
    EXPECT_FALSE(W->BtnTiskSum->isVisibleTo(W.get()));
    W->BtnSum->click();
    ASSERT_TRUE(W->BtnTiskSum->isVisibleTo(W.get()));
    // Has to be in place before the click, because the preview is modal: the click returns only
    // after the answer has closed the dialog.
    TModalAnswer<QPrintPreviewDialog> preview([](QPrintPreviewDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Tisk součtu"));
        d.reject();
    });
    W->BtnTiskSum->click();
    EXPECT_TRUE(preview.Seen);

    // Printing into a PDF file needs no printer on the machine. The call returns the number of
    // pages: three lines fit on one, while 300 need at least two, the exact number depending on
    // paper and font.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Tmp.Root.Path + "/sum.pdf"));
    EXPECT_EQ(platform::PaintTextReport(printer, {"a", "b", "c"}), 1);
    QPrinter longer;
    longer.setOutputFormat(QPrinter::PdfFormat);
    longer.setOutputFileName(QString::fromStdString(Tmp.Root.Path + "/long.pdf"));
    EXPECT_GE(platform::PaintTextReport(longer, std::vector<std::string>(300, "řádek")), 2)
        << "pages as needed";
}

// The fill pattern and colour of the fill button and the choices of the CSV page are kept in "LyxPlochy1"
// for the next window.
TEST_F(Plochy1Window, TheStorageKeepsTheFillButtonAndTheCsvChoices) {
    // Sends the settings into the temporary folder for the length of the test. The destructor
    // restores the name on every way out, and since the object is declared before the second
    // window, that window is destroyed while the name still holds.
    struct TIni {
        explicit TIni(const std::string& name) { FilesCtx().CachedIniName = name; }
        ~TIni() { FilesCtx().CachedIniName.clear(); }
    } ini(Tmp.Root.Path + "/tarvo.ini");
    EXPECT_EQ(W->FillBtnSel().Color, 234) << "at start";
    W->FillBtn->SetFillIndex(3);
    W->FillBtn->SetColorIndex(17);
    // A mixed pattern, so that neither boxes all on, nor all off, nor a reversed order would pass
    // for the stored one.
    const std::array<bool, 5> csv = {false, true, false, false, true};
    for (size_t i = 0; i < csv.size(); ++i)
        W->CsvBoxes[i]->setChecked(csv[i]);
    // Hiding is what writes the settings; the file is read straight afterwards, while the first
    // window still exists.
    W->hide();
    {
        const platform::TMemIniFile f(IniFileName());
        EXPECT_EQ(f.ReadInteger("LyxPlochy1\\", "FillColor", 0), 17);
    }
    // A second window reads the settings when it is created, before it has a drawing or is shown.
    TFPlochy1 next;
    EXPECT_EQ(next.FillBtn->FillIndex(), 3);
    EXPECT_EQ(next.FillBtn->ColorIndex(), 17);
    for (size_t i = 0; i < csv.size(); ++i)
        EXPECT_EQ(next.CsvBoxes[i]->isChecked(), csv[i]) << next.CsvBoxes[i]->text().toStdString();
    EXPECT_FALSE(next.PageCsv->isVisibleTo(&next)) << "the page opens with its export";
}

// While areas are written into separate drawings the window stays open, to the close button and to Esc.
TEST_F(Plochy1Window, TheWindowStaysOpenWhileSeparateDrawingsAreWritten) {
    EXPECT_FALSE(W->PisiVykresy) << "cleared at creation";
    W->PisiVykresy = true;
    // The two ways out run through different code in a Qt dialog: close sends a close event, while
    // Esc ends in reject. Both have to be refused while the flag is set.
    W->close();
    W->reject();
    EXPECT_TRUE(W->isVisible());
    W->PisiVykresy = false;
    W->close();
    EXPECT_FALSE(W->isVisible());
}

// "Export do CSV" of the sums shown: the save dialog, the lines with the name quoted, ANSI with CR LF.
TEST_F(Plochy1Window, TheSumsGoIntoACsvFile) {
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    W->Button2->click();
    EXPECT_FALSE(W->BtnSumCsv->isVisibleTo(W.get()));
    W->BtnSum->click();
    ASSERT_TRUE(W->BtnSumCsv->isVisibleTo(W.get()));
    dialogs.SaveNames = {Path("soucty.csv")};
    W->BtnSumCsv->click();
    ASSERT_EQ(dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(dialogs.SaveSpecs[0].DefaultExt, "CSV");
    EXPECT_EQ(dialogs.SaveSpecs[0].InitialDir, Tmp.Root.Path);
    // One line for the group and one for the total, each with the number of areas and their sum.
    // The blank in front of both names belongs to the name and stays inside the quotes.
    EXPECT_EQ(TTestDir::Read(Path("soucty.csv")), "0;\" \";2;2.00\r\n;\" Celkem\";2;2.00\r\n")
        << "two areas without land use";
    W->BtnSum->click();
    EXPECT_FALSE(W->BtnSumCsv->isVisibleTo(W.get())) << "hidden with the sums";
    SetShellDialogs(nullptr);
}

// "Plochy do SHP": the page with the output coordinates, the save dialog, the file under a lower-case name.
TEST_F(Plochy1Window, TheAreasGoIntoAShapefileFromItsPage) {
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    W->Button2->click();
    ASSERT_TRUE(W->BtnExport->isEnabled());
    EXPECT_FALSE(W->mnShpCislo->isEnabled()) << "no writer bound";
    // The writer is bound only after the run, so the item was disabled when the menu was first set
    // up. The signal sent next makes the menu look again.
    WorkGdsPorts().NewEsriObj = NewEsriWriter;
    emit W->BtnExport->menu()->aboutToShow();
    ASSERT_TRUE(W->mnShpCislo->isEnabled()) << "checked when the menu shows";
    EXPECT_FALSE(W->mnShpVybr->isEnabled()) << "no centroid selected";
    W->mnShpCislo->trigger();
    EXPECT_TRUE(W->PageShp->isVisibleTo(W.get()));
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Plochy do SHP  - Starý stav KN"));
    EXPECT_EQ(W->CbxSouradnice->count(), 3);
    W->CbxSouradnice->setCurrentIndex(1);
    // The name is given in mixed case and the file is looked for in lower case below, a difference
    // that matters on file systems that distinguish the two.
    dialogs.SaveNames = {Path("Ctverce_PL.SHP")};
    W->mnExport->click();
    ASSERT_EQ(dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(dialogs.SaveSpecs[0].Title, "Plochy do SHP");
    EXPECT_FALSE(W->PageShp->isVisibleTo(W.get())) << "back to the table";
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Nalezeno 2 ploch, 2 bez čísla"));
    const platform::TDbfTable dbf(Path("ctverce_pl.dbf"));
    // Areas without a number are left out, yet the table is created with its columns and no rows.
    // The message about no area written tells the user so.
    EXPECT_EQ(dbf.RecordCount(), 0u) << "the two squares have no numbers";
    EXPECT_GE(dbf.FieldIndex("S_PARCIS"), 0) << "the parcel structure";
    EXPECT_EQ(Messages, std::vector<std::string>{"Do souboru " + Path("ctverce_pl.shp") +
                                                 " nebyla zapsána žádná plocha."});
    WorkGdsPorts().NewEsriObj = nullptr;
    SetShellDialogs(nullptr);
}

// "DBF pro KN" and "Plochy(sečtené) do CSV" from their pages: the save dialog of the one, the file beside
// the drawing of the other, back to the table.
TEST_F(Plochy1Window, TheParcelTablesAreWrittenFromTheirPages) {
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    W->Button2->click();
    ASSERT_TRUE(W->ExportItems.at(6)->isEnabled());
    W->ExportItems.at(6)->trigger();
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Dbf pro KN  - Starý stav KN"));
    EXPECT_TRUE(W->PageKnDbf->isVisibleTo(W.get()));
    EXPECT_FALSE(W->CbxMeritko->isEnabled()) << "until the map sheets are asked for";
    W->CBxList->setChecked(true);
    EXPECT_TRUE(W->CbxMeritko->isEnabled());
    EXPECT_EQ(W->CbxMeritko->currentText(), "1 : 1000");
    dialogs.SaveNames = {Path("nyspa.dbf")};
    W->mnExport->click();
    ASSERT_EQ(dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(dialogs.SaveSpecs[0].Title, "Export do NYSPAxxx.DBF");
    EXPECT_EQ(dialogs.SaveSpecs[0].InitialDir, Tmp.Root.Path);
    EXPECT_EQ(dialogs.SaveSpecs[0].Filter, "Export do DBF (*.DBF *.dbf)");
    // Here too the file is made with its structure although no area qualifies.
    EXPECT_EQ(platform::TDbfTable(Path("nyspa.dbf")).RecordCount(), 0u) << "the squares have no numbers";
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Do souboru " + Path("nyspa.dbf") + " nebyla zapsána žádná plocha.");
    Messages.clear();
    EXPECT_FALSE(W->PageKnDbf->isVisibleTo(W.get()));
    W->ExportItems.at(17)->trigger();
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Plochy(sečtené) do CSV  - Starý stav KN"));
    // This output asks for no name: it is made from the drawing's, p.QYD2 giving p_plS.csv for the
    // summed areas and p_pl.csv for the plain ones.
    EXPECT_EQ(W->LbVystup->text().toStdString(), Path("p_plS.csv"));
    W->mnExport->click();
    EXPECT_EQ(TTestDir::Read(Path("p_plS.csv")), "Katuze;ParSkup;ParCis;ParPod;ParDil;Plocha;Casti\r\n");
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Nalezeno 2 ploch, 2 bez čísla"));
    EXPECT_EQ(Messages, std::vector<std::string>{"Do souboru " + Path("p_plS.csv") + " nebyla zapsána žádná plocha."})
        << "no numbered area";
    Messages.clear();
    W->ExportItems.at(10)->trigger();
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Plochy do DBF  - Starý stav KN"));
    EXPECT_TRUE(W->PagePloDbf->isVisibleTo(W.get()));
    EXPECT_FALSE(W->CBxOcislovat->isEnabled()) << "no feature \"Číslo zapsané\"";
    W->mnExport->click();
    // Unlike the two outputs before it, this table takes areas without a number as well.
    EXPECT_EQ(platform::TDbfTable(Path("p_pl.dbf")).RecordCount(), 2u) << "a row per area";
    EXPECT_FALSE(W->PagePloDbf->isVisibleTo(W.get()));
    W->ExportItems.at(13)->trigger();
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Plochy do CSV  - Starý stav KN"));
    EXPECT_TRUE(W->PageCsv->isVisibleTo(W.get()));
    EXPECT_EQ(W->LbVystup->text().toStdString(), Path("p_pl.csv"));
    const QCheckBox* lv = W->findChild<QCheckBox*>("CBxCisloLV");
    ASSERT_TRUE(lv);
    EXPECT_FALSE(lv->isEnabled()) << "no sheets looked up";
    // The box keeps its tick while disabled, but adds no column: the header read below has none
    // for the sheet.
    EXPECT_TRUE(lv->isChecked()) << "the stored choice kept";
    EXPECT_EQ(W->CheckTxList->count(), 0) << "no texts in the squares";
    W->mnExport->click();
    const std::string csv = TTestDir::Read(Path("p_pl.csv"));
    EXPECT_EQ(AnsiToUtf8(csv.substr(0, csv.find('\r'))), "Katuze;ParSkup;Číslo plochy;Kultura;Výměra;Def Y;Def X;");
    EXPECT_FALSE(W->PageCsv->isVisibleTo(W.get()));
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    SetShellDialogs(nullptr);
}

// "Plochy do CSV" of a drawing with a text in an area: the page lists its feature, a checked one is a column.
TEST_F(Plochy1Window, TheCsvPageListsTheTextFeaturesOfTheAreas) {
    auto r = SquaresWithText("t.QYD2", "Popis");
    // The text is made from the sample record, then its wording, place and feature are replaced.
    // It lands in the middle of the left square, at 50, 50 of a side of 100.
    TElemObj t(r.get(), Full(17));
    t.LoadFromPel(TextRecordABC());
    t.SetElTxt("x");
    t.SetXYD(r->TrObj->LP_DP({50, 50}));
    t.SetIdfEl(2);
    r->AddObj(t);
    W->SetRepos(r.get(), Tmp.Root.Path);
    W->Button2->click();
    W->ExportItems.at(13)->trigger();
    ASSERT_EQ(W->CheckTxList->count(), 1);
    EXPECT_EQ(W->CheckTxList->item(0)->text(), "Popis");
    W->CheckTxList->item(0)->setCheckState(Qt::Checked);
    W->mnExport->click();
    const std::string csv = AnsiToUtf8(TTestDir::Read(Path("t_pl.csv")));
    EXPECT_EQ(csv.substr(0, csv.find('\r')), "Katuze;ParSkup;Číslo plochy;Kultura;Popis;Výměra;Def Y;Def X;");
    // The square with the text has it in quotes before the area of 1.00; the other square still
    // fills the column, with an empty pair of quotes.
    EXPECT_NE(csv.find(";0;\"x\";1.00;"), std::string::npos) << csv;
    EXPECT_NE(csv.find(";0;\"\";1.00;"), std::string::npos) << "the other square";
    W->SetRepos(nullptr, {});
}

// "Plochy do DBF" numbering the areas without a number: a start that is no whole number is told and the
// page stays; then the numbers go into CZ and into the drawing.
TEST_F(Plochy1Window, TheHouseNumberTableNumbersTheAreasFromItsPage) {
    // The box for numbering is enabled by a feature of exactly this name, which the fixture's own
    // drawing lacks.
    auto r = SquaresWithText("c.QYD2", "Číslo zapsané");
    W->SetRepos(r.get(), Tmp.Root.Path);
    W->Button2->click();
    W->ExportItems.at(10)->trigger();
    ASSERT_TRUE(W->CBxOcislovat->isEnabled());
    W->CBxOcislovat->setChecked(true);
    W->EdPredpona->setText("cz");
    // With its decimal comma this reads as 1.7, a number but not a whole one, so the export stops
    // before any file is made.
    W->EdPocatek->setText("1,7");
    W->mnExport->click();
    EXPECT_EQ(Messages, std::vector<std::string>{"Počátek číslování musí být celé číslo"});
    EXPECT_TRUE(W->PagePloDbf->isVisibleTo(W.get())) << "the page stays";
    EXPECT_FALSE(std::filesystem::exists(Path("c_pl.dbf")));
    Messages.clear();
    W->EdPocatek->setText("5");
    W->mnExport->click();
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    const platform::TDbfTable t(Path("c_pl.dbf"));
    ASSERT_EQ(t.RecordCount(), 2u);
    // Two areas numbered from 5 with the prefix give cz5 and cz6. They are compared as a set,
    // since the test does not fix which square comes first.
    std::set<std::string> cz{TrimBlanks(t.AsString(0, t.FieldIndex("CZ"))), TrimBlanks(t.AsString(1, t.FieldIndex("CZ")))};
    EXPECT_EQ(cz, (std::set<std::string>{"cz5", "cz6"}));
    std::set<std::string> texty;
    // Reads every text of feature 2. The drawing had none before the export, so those found are
    // exactly the ones it added.
    TFeatureCursor c(*r, {uint16_t(2)});
    while (const TElemObj* el = c.Next())
        texty.insert(el->ElTxt());
    EXPECT_EQ(texty, cz) << "the numbers in the drawing";
    W->SetRepos(nullptr, {});
}

// The DGN dialog of the outputs: the chosen file a copy of the empty 2D seed.
class TDgnDialogs : public TWorkGdsDialogs {
public:
    // The file the next dialog answers with; left empty, the dialog counts as cancelled.
    std::string Soubor;
    // The start folders the dialog was offered, one for each time it was opened.
    std::vector<std::string> Navrhy;
    TDlgAnswer YesNoCancel(const std::string&, const std::string&) override { return {}; }
    bool SaveFile(TSaveFileDlg&) override { return false; }
    bool NovyPog(std::string&, TReposHdrM1&, std::string&) override { return false; }
    bool NovyQyd(const std::string&, bool, TReposHdrM1&, std::string&, int32_t) override { return false; }
    void ShowMessage(const std::string&) override {}
    // Notes the offered folder, then either cancels or puts an empty 2D seed at the chosen path.
    // The export thus finds a valid DGN file to write into, replaced by a fresh one on every call.
    bool ZvolDgn(const std::string& startDir, std::string&, std::string& fileName, const std::string&) override {
        Navrhy.push_back(startDir);
        if (Soubor.empty())
            return false;
        platform::WriteFileAtomic(Soubor, DgnSeed2D());
        fileName = Soubor;
        return true;
    }
};

// The shapes ogrinfo reads from a DGN file: "level colour" and " filled" with a fill of each, in file order;
// none without ogrinfo.
std::vector<std::string> DgnTvary(const std::string& file) {
    std::vector<std::string> v;
    // Without the tool the result is an empty list, which looks the same as a file without shapes.
    // A caller that expects shapes therefore has to ask for the tool itself.
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        return v;
    std::istringstream in(RunTool("ogrinfo -ro -al -q '" + file + "'"));
    std::string level, barva;
    bool vypln = false;
    // Level, colour and style lines come before the geometry of their element, so they are
    // remembered until a polygon line closes the entry. Level 1, colour 0 and a brush, for
    // example, give "1 0 filled". The fill mark is then cleared, so that it does not pass to the
    // next shape.
    for (std::string r; std::getline(in, r);) {
        // Returns what follows the equals sign after the field's name, or an empty string when the
        // line is about something else; an empty result leaves the remembered value alone.
        const auto hodnota = [&](const char* pole) {
            const size_t i = r.find(pole);
            return i == std::string::npos ? std::string() : TrimBlanks(r.substr(r.find('=', i) + 1));
        };
        if (const std::string l = hodnota("Level (Integer)"); !l.empty())
            level = l;
        if (const std::string c = hodnota("ColorIndex (Integer)"); !c.empty())
            barva = c;
        vypln = vypln || r.find("BRUSH(") != std::string::npos;
        if (r.find("POLYGON") != std::string::npos) {
            v.push_back(level + " " + barva + (vypln ? " filled" : ""));
            vypln = false;
        }
    }
    return v;
}

// "Plochy  do DGN": the kinds of one row write without a grid into the chosen file, the range's bounds
// included; the items of outputs the window does not write are disabled.
TEST_F(Plochy1Window, TheAreasGoIntoADgnFileFromTheExportPage) {
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    TDgnDialogs dgn;
    WorkGdsPorts().Dialogs = &dgn;
    W->Button2->click();
    EXPECT_TRUE(W->ExportItems.at(1)->isEnabled());
    EXPECT_FALSE(W->ExportItems.at(20)->isEnabled()) << "XLS pro JPÚ";
    EXPECT_EQ(W->ExportItems.size(), 23u);

    dgn.Soubor = Path("vse.dgn");
    W->ExportItems.at(1)->trigger();
    EXPECT_EQ(W->windowTitle(), QString::fromUtf8("Export ploch  - Starý stav KN"));
    EXPECT_TRUE(W->PageExport->isVisibleTo(W.get()));
    EXPECT_FALSE(W->GridExpo->isVisibleTo(W.get())) << "one row";
    EXPECT_FALSE(W->mnPisVzor->isVisibleTo(W.get()));
    W->mnExport->click();
    EXPECT_FALSE(W->PageExport->isVisibleTo(W.get())) << "back to the table";
    EXPECT_EQ(dgn.Navrhy, std::vector<std::string>{FilesCtx().DataDir}) << "the program's data folder first";
    EXPECT_EQ(DgnTvary(dgn.Soubor), (std::vector<std::string>{"1 0 filled", "1 0 filled"}));

    // The range asked until each bound reads as a number; its bounds are written.
    dgn.Soubor = Path("rozmezi.dgn");
    // "abc" is refused, so the minimum is asked again; "1" is then the minimum and "1,0", with a
    // decimal comma, the maximum. The range is 1 to 1, and squares of exactly 1.00 m² still belong
    // to it.
    dialogs.Inputs = {std::string("abc"), std::string("1"), std::string("1,0")};
    W->ExportItems.at(5)->trigger();
    // The minimum is offered as 0 both times it is asked, and the maximum starts from the minimum
    // just given, 1.
    EXPECT_EQ(dialogs.Prefilled, (std::vector<std::string>{"0", "0", "1"}));
    W->mnExport->click();
    EXPECT_EQ(DgnTvary(dgn.Soubor).size(), std::system("command -v ogrinfo >/dev/null 2>&1") == 0 ? 2u : 0u);
    dgn.Soubor = Path("nic.dgn");
    // The minimum of 2 lies above both squares, and the maximum of 1 is left below it, so no area
    // can fit.
    dialogs.Inputs = {std::string("2"), std::string("1")};
    W->ExportItems.at(5)->trigger();
    EXPECT_EQ(W->PlMin, 2);
    EXPECT_EQ(W->PlMax, 1) << "as typed after the maximum was raised to the minimum";
    W->mnExport->click();
    EXPECT_TRUE(DgnTvary(dgn.Soubor).empty());
    // This message is the real proof of an empty output, since the list of shapes is empty without
    // the tool too.
    EXPECT_EQ(Messages, std::vector<std::string>{"Do souboru " + dgn.Soubor + " nebyla zapsána žádná plocha."});
    Messages.clear();

    // "Plochy  s číslem": the numbered area alone, unfilled, its number above it.
    NumberAt(*R, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), R->TrObj->LP_DP({50, 50}));
    // The number was added to the drawing after the last run, so a new run is needed before an
    // area can carry it.
    W->Button2->click();
    dgn.Soubor = Path("cisla.dgn");
    W->ExportItems.at(3)->trigger();
    W->mnExport->click();
    if (std::system("command -v ogrinfo >/dev/null 2>&1") == 0) {
        // One shape instead of two: the square without a number is left out.
        EXPECT_EQ(DgnTvary(dgn.Soubor), std::vector<std::string>{"1 0"});
        const std::string vse = RunTool("ogrinfo -ro -al -q '" + dgn.Soubor + "'");
        EXPECT_NE(vse.find("Text (String) = 12\n"), std::string::npos) << vse;
        EXPECT_NE(vse.find("Level (Integer) = 2"), std::string::npos) << "the text one level above";
    }

    // An empty optional is the cancelled question, as opposed to a text that does not read as a
    // number, which is asked again.
    dialogs.Inputs = {std::nullopt};
    W->ExportItems.at(5)->trigger();
    EXPECT_FALSE(W->isVisible()) << "cancelling the range closes the window";
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    WorkGdsPorts().Dialogs = nullptr;
    SetShellDialogs(nullptr);
}

// "Plochy bez kutury": the grid of its row with its rules live, its template saved and read back.
TEST_F(Plochy1Window, TheRowsGridKeepsItsRulesAndItsTemplate) {
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    TDgnDialogs dgn;
    WorkGdsPorts().Dialogs = &dgn;
    W->Button2->click();
    W->ExportItems.at(19)->trigger();
    ASSERT_TRUE(W->GridExpo->isVisibleTo(W.get()));
    EXPECT_TRUE(W->GridExpo->isColumnHidden(0));
    EXPECT_EQ(W->GridExpo->horizontalHeaderItem(1)->text(), "Bez kultur");
    EXPECT_TRUE(W->mnPisVzor->isVisibleTo(W.get()));
    ASSERT_EQ(W->GridExpo->rowCount(), 1);
    // Column 7 is the fill's colour, column 3 the outline's, column 6 the kind of fill, column 2
    // the level and column 1 the name. The template written below shows the same values under its
    // own titles.
    W->GridExpo->item(0, 7)->setText("5");
    EXPECT_EQ(W->GridExpo->item(0, 3)->text(), "5") << "filled whole: the outline takes the fill's colour";
    static_cast<QComboBox*>(W->GridExpo->cellWidget(0, 6))->setCurrentIndex(VyplnObrys);
    // The outline had just taken the fill's colour 5. With an outline of its own it would not be
    // seen against the fill, so it moves on to 6.
    EXPECT_EQ(W->GridExpo->item(0, 3)->text(), "6") << "with an outline: another colour";
    W->GridExpo->item(0, 2)->setText("7");
    W->GridExpo->item(0, 1)->setText("r");
    // Enter moves on like Tab.
    W->GridExpo->setCurrentCell(0, 2);
    QTest::keyClick(W->GridExpo, Qt::Key_Return);
    EXPECT_EQ(W->GridExpo->currentColumn(), 3);
    dialogs.SaveNames = {Path("vzor.txt")};
    W->mnPisVzor->click();
    ASSERT_EQ(dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(dialogs.SaveSpecs[0].Title, "Vzor pro export do DGN");
    // The row holds what was typed or derived above: level 7, outline 6 and fill 5. The name is
    // padded to the width of the heading, and each field, the last included, ends with a
    // semicolon.
    EXPECT_EQ(TTestDir::Read(Path("vzor.txt")),
              "Jmeno              ;TYP;LVL;COL;SIL;STY;FCOl\r\nr                  ;  1;  7;  6;  0;  0;  5;\r\n");
    // Leaving the page and opening it again builds the rows anew, so the values found after
    // reading can only come from the template.
    W->mnNavrat->click();
    W->ExportItems.at(19)->trigger();
    EXPECT_EQ(W->GridExpo->item(0, 2)->text(), "1") << "the rows afresh";
    // The name is typed in again first, so that the row is called the same as the one in the
    // template.
    W->GridExpo->item(0, 1)->setText("r");
    dialogs.OpenNames = {Path("vzor.txt")};
    W->mnCtiVzor->click();
    EXPECT_EQ(W->GridExpo->item(0, 2)->text(), "7");
    EXPECT_EQ(W->GridExpo->item(0, 7)->text(), "5");
    dgn.Soubor = Path("bez.dgn");
    W->mnExport->click();
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    // Every row switched off: nothing written, and the window says so.
    W->ExportItems.at(19)->trigger();
    W->TbVypVse->trigger();
    dgn.Soubor = Path("zadna.dgn");
    W->mnExport->click();
    EXPECT_EQ(Messages, std::vector<std::string>{"Do souboru " + dgn.Soubor + " nebyla zapsána žádná plocha."});
    Messages.clear();
    // Back to the file of the earlier export, whose shapes are read now; the file of the
    // switched-off rows is not looked at.
    dgn.Soubor = Path("bez.dgn");
    if (std::system("command -v ogrinfo >/dev/null 2>&1") == 0) {
        EXPECT_EQ(DgnTvary(dgn.Soubor), (std::vector<std::string>{"7 6 filled", "7 6 filled"}))
            << "the row's level, outline and fill";
    }
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    WorkGdsPorts().Dialogs = nullptr;
    SetShellDialogs(nullptr);
}

// "Vyrovnání výměr na obvod" writes the protocol in the ANSI code page with CR LF.
TEST_F(Plochy1Window, TheBalancingProtocolGoesToItsFile) {
    W->Button2->click();
    const std::string file = Path("Plochy.txt");
    std::vector<std::string> asked;
    // Stands in for the window's own save dialog: it keeps the title, the suggested name and the
    // folder, and returns the file to write.
    W->SaveFile = [&](const std::string& title, const std::string& name, const std::string& folder) {
        asked = {title, name, folder};
        return file;
    };
    W->pmVyrVymer->trigger();
    EXPECT_EQ(asked, (std::vector<std::string>{"Protokol výměr", "Plochy.txt", Tmp.Root.Path}));
    // Both squares have no number and the same area, so the same row appears twice. The correction
    // is 0 because the areas add up to 2.00 m² and the outline of the block measures the same.
    const std::string row = "bez čísla" + std::string(19, ' ') + "1.00     0            1\r\n";
    const std::string expected = "Číslo plochy  Kult.     Plocha   Oprava   Plocha m2\r\n" +
                                 std::string(52, '-') + "\r\n" + row + row + std::string(52, '-') + "\r\n" +
                                 "Součet ploch                2.00     0            2\r\n"
                                 "Plocha bloku                2.00                  2\r\n";
    // The expected text is written here in UTF-8 and converted with the same code page, so the
    // comparison is byte for byte, line ends included.
    EXPECT_EQ(TTestDir::Read(file), Cp1250.FromUtf8(expected));
    EXPECT_TRUE(Messages.empty()) << Messages.front();
}

} // namespace
} // namespace tarvo::test
