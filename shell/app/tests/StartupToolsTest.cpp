// The small tools of the drawing under edit as the program runs them: a temporary transformation locks the
// command table until it ends or the drawing goes, a project drawing named by its message becomes
// the drawing's project, and the menu-text window places its texts.
#include "StartupFixture.h"
#include "SourceList.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/qt/SelFont.h"
#include "export/layer/ArcInfGds.h"
#include "export/qt/ArcNastav.h"
#include "export/shp/EsriObj.h"
#include "export/shp/EsriShape.h"
#include "foundation/SIGLIB_Transf.h"
#include "foundation/qt/tests/WhenShown.h"
#include "shell/MpMain_Open.h"
#include "shell/app/MpChild.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h"
#include "tools/MenuTxt.h"
#include "export/qt/PosBod.h"
#include "transform/qt/KrovKlad.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <optional>

namespace tarvo::test {
namespace {

class StartupToolsTest : public StartupTest {};

TEST_F(StartupToolsTest, ATemporaryTransformationLocksTheCommandTableUntilItEndsOrTheDrawingGoes) {
    const TBuf a = OneLineDrawing(0, 0, 100000, 100000);
    const std::string notes = Home.Write("data/a.POG", std::string(a.begin(), a.end()));
    const std::string project = Home.Write("data/projekt.kru", "");
    struct TState {
        bool Open, NewWindow, Magnifier;
    };
    std::vector<TState> states;
    std::string projectTaken;
    const int rc = Run([&](TMainForm& main) {
        EXPECT_TRUE(main.Open().OpenFileByExt(notes, false));
        TGdsPoly* q = MainPom().wQyd();
        if (q) {
            auto state = [&] {
                states.push_back({CmdLst().Fn(TCmd::fnOtevrit)->Enabled(),
                                  CmdLst().Fn(TCmd::fnNoveOkno)->Enabled(),
                                  CmdLst().Fn(TCmd::fnLupa1)->Enabled()});
            };
            state();
            q->SetFnLockTr(true);
            state();
            q->SetFnLockTr(false);
            state();
            platform::MessageBus().Post(MainPom().Receiver(), GDM_PROJFEAT, 0, project);
            platform::MessageBus().processPendingMessages();
            projectTaken = q->Repos()->ProjKresName();
            q->SetFnLockTr(true);
            MainPom().GDB->DelGDS(q, true);
            state();
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(states.size(), 4u);
    EXPECT_TRUE(states[0].Open && states[0].NewWindow && states[0].Magnifier);
    EXPECT_FALSE(states[1].Open) << "locked while the transformation is on";
    EXPECT_TRUE(states[1].NewWindow && states[1].Magnifier) << "two of the seven that stay";
    EXPECT_TRUE(states[2].Open);
    EXPECT_TRUE(states[3].Open) << "freeing the drawing releases the lock";
    EXPECT_EQ(projectTaken, project);
}

// "Posun bodu" (command 150) is built: it opens its tool window over the drawing under edit, and closing
// the window ends the command.
TEST_F(StartupToolsTest, TheMovePointCommandOpensItsToolOnTheDrawingUnderEdit) {
    const TBuf a = OneLineDrawing(0, 0, 100000, 100000);
    const std::string notes = Home.Write("data/a.POG", std::string(a.begin(), a.end()));
    bool built = false, shown = false, bound = false, ended = false;
    std::string title;
    const int rc = Run([&](TMainForm& main) {
        EXPECT_TRUE(main.Open().OpenFileByExt(notes, false));
        built = CmdLst().Fn(TCmd::fnLyxPosunBod)->Built() && main.Actions().Fn(TCmd::fnLyxPosunBod)->isEnabled();
        main.Actions().Fn(TCmd::fnLyxPosunBod)->trigger();
        platform::MessageBus().processPendingMessages();
        if (auto* w = ShellWindows().Find<TFPosBod>(TWinClass::TFPosBod)) {
            shown = w->isVisible();
            bound = w->GDS() == MainPom().wQyd() && w->GDS() != nullptr;
            title = w->windowTitle().toStdString();
            w->close();
            platform::MessageBus().processPendingMessages();
            ended = MainPom().Cmd == 0;
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(built);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(bound);
    EXPECT_EQ(title, "Posun bodu");
    EXPECT_TRUE(ended);
}

namespace {

// A line of three vertices and a ring of four (five with the closing one), metres apart.
void WriteShapes(const std::string& file) {
    TEsriObj l(file, 5, 2);
    TEsriShape s(l);
    const double x = -700000, y = -1000000;
    for (double dx : {0.0, 100.0}) {
        s.SetElTyp(5);
        s.Clear();
        s.AddPart();
        for (const TDPoint& p : {TDPoint{x + dx, y}, {x + dx, y + 40}, {x + dx + 40, y + 40}, {x + dx + 40, y}, {x + dx, y}})
            s.AddVert(p, 0, 0, false);
        const std::string kod = "A";
        l.AppendX(s, &kod, l.ToKrovak(DRectCenter(s.FPel.ed.Box)));
    }
}

} // namespace

// The vertex commands of the drawing toolbar act on a shapefile opened with "Otevřít": a moved vertex, an
// inserted and a deleted one reach the layer's records; the change is not kept when the layer is closed
// with No as another shapefile opens. A layer freed while its command runs ends the command.
TEST_F(StartupToolsTest, TheVertexCommandsActOnAShapefileOpenedForEditing) {
    const std::string file = Home.Dir("data") + "/plochy.shp", second = Home.Dir("data") + "/dalsi.shp";
    WriteShapes(file);
    WriteShapes(second);
    bool underEdit = false, enabled = false, searchKept = true, picked = false, deferred = false,
         endedAfterFree = false, endedWithLayer = false;
    std::vector<int32_t> counts;
    TDPoint moved{};
    const int rc = Run([&](TMainForm& main) {
        Dialogs.OpenNames.push_back(file);
        main.Actions().Fn(TCmd::fnOtevrit)->trigger();
        platform::MessageBus().processPendingMessages();
        auto* shp = dynamic_cast<TArcInfGds*>(main.wShp);
        TGDView* v = MainPom().GDB->GDVA();
        underEdit = shp && v;
        if (!underEdit)
            return CloseLater(main);
        v->FITALL();
        TEsriObj& o = shp->Obj();
        auto world = [&](double dx, double dy) {
            return TransformDP(shp->TrKlic(), o.ToKrovak({-700000 + dx, -1000000 + dy}));
        };
        auto send = [&](uint16_t code, const TDPoint& p, platform::TShiftState shift = {}) {
            const TDPoint c = TransformDP(v->WorldToCan, p);
            if (code == GDM_MOUSEDOWN)
                shift.Include(platform::ssLeft);
            MainPom().GDB->RegisterMessage(code, int32_t(std::lround(c.X)), int32_t(std::lround(c.Y)), shift,
                                           platform::mbLeft, p, code == GDM_ACCEPT ? nullptr : v, 0);
            platform::MessageBus().processPendingMessages();
        };
        auto ring = [&](int32_t rec) {
            TEsriShape& s = o.wobj();
            o.GotoObj(s, rec);
            return s;
        };
        main.UpdateMenuItems();
        enabled = main.Actions().Fn(TCmd::fnLyxModVert)->isEnabled() &&
                  main.Actions().Fn(TCmd::fnLyxInsVert)->isEnabled() &&
                  main.Actions().Fn(TCmd::fnLyxDelVert)->isEnabled();
        const platform::TShiftState ctrl{platform::ssCtrl};
        // Move the second vertex of the first ring to a free place.
        main.Actions().Fn(TCmd::fnLyxModVert)->trigger();
        send(GDM_MOUSEMOVE, world(0, 40));
        send(GDM_MOUSEDOWN, world(0, 40));
        send(GDM_MOUSEMOVE, world(-10, 50));
        send(GDM_MOUSEDOWN, world(-10, 50), ctrl);
        moved = ring(1).FPPoints[1];
        main.Actions().Fn(TCmd::fnLyxModVert)->trigger();
        // A vertex into the second ring's top edge, then one of its vertices deleted.
        main.Actions().Fn(TCmd::fnLyxInsVert)->trigger();
        send(GDM_MOUSEDOWN, world(120, 40));
        send(GDM_MOUSEDOWN, world(120, 60), ctrl);
        send(GDM_ACCEPT, {});
        counts.push_back(ring(2).nVertex());
        main.Actions().Fn(TCmd::fnLyxInsVert)->trigger();
        main.Actions().Fn(TCmd::fnLyxDelVert)->trigger();
        send(GDM_MOUSEDOWN, world(140, 0));
        send(GDM_ACCEPT, {});
        counts.push_back(ring(2).nVertex());
        main.Actions().Fn(TCmd::fnLyxDelVert)->trigger();
        // Another shapefile opened while a vertex command runs: the search is kept to no closed layer.
        main.Actions().Fn(TCmd::fnLyxModVert)->trigger();
        Dialogs.Answers.push_back(mrNo); // "Uložit změny ?"
        Dialogs.OpenNames.push_back(second);
        main.Actions().Fn(TCmd::fnOtevrit)->trigger();
        platform::MessageBus().processPendingMessages();
        searchKept = Disp().HledGlob.OnlyGds != nullptr && Disp().HledGlob.OnlyGds != main.wShp;
        // The layer under edit freed unasked in the middle of an edit, the free deferred by a pass that
        // holds it: the layer lets go of its edit when freed and the command ends after the free.
        if (auto* next = dynamic_cast<TArcInfGds*>(main.wShp)) {
            if (MainPom().Cmd != 0) // the command started on the closed layer
                main.Actions().Fn(TCmd::fnLyxModVert)->trigger();
            main.Actions().Fn(TCmd::fnLyxModVert)->trigger();
            const TDPoint vertex = TransformDP(next->TrKlic(), next->Obj().ToKrovak({-700000, -1000000 + 40}));
            send(GDM_MOUSEMOVE, vertex);
            send(GDM_MOUSEDOWN, vertex);
            picked = MainPom().aC.Stat == 1 && MainPom().aC.Obj.Source == next->GdsHandle();
            std::optional<TPassHold<TGDSource>> pass(std::in_place, *next);
            MainPom().GDB->DelGDS(next, true, true); // freed without its own question
            platform::MessageBus().processPendingMessages();
            deferred = main.wShp == next && MainPom().Cmd != 0;
            pass.reset();
            endedAfterFree = main.wShp == nullptr && MainPom().Cmd != 0 && MainPom().aC.Stat == 0 &&
                             MainPom().aC.Obj.Source == 0;
            platform::MessageBus().processPendingMessages();
            endedWithLayer = MainPom().Cmd == 0 && !main.Actions().Fn(TCmd::fnLyxModVert)->isChecked();
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(underEdit) << "the shapefile is the layer under edit, shown in a map window";
    EXPECT_TRUE(enabled);
    EXPECT_NEAR(moved.X, -700010, 1e-6);
    EXPECT_NEAR(moved.Y, -999950, 1e-6);
    EXPECT_EQ(counts, (std::vector<int32_t>{6, 5}));
    EXPECT_FALSE(searchKept);
    EXPECT_TRUE(picked);
    EXPECT_TRUE(deferred) << "a held layer is freed when its pass ends";
    EXPECT_TRUE(endedAfterFree) << "the layer let go of its edit; the command's end waits for the loop";
    EXPECT_TRUE(endedWithLayer);
    TEsriObj back(file, 64);
    TEsriShape s(back);
    ASSERT_TRUE(back.GotoObj(s, 1));
    EXPECT_EQ(s.FPPoints[1].Y, -999960) << "closed with No: the file is as it was";
}

// The properties button of a map window's source list opens the layer's theme dialog; closing it without
// OK changes nothing.
TEST_F(StartupToolsTest, AShapefileLayersPropertiesOpenItsThemeDialog) {
    const std::string file = Home.Dir("data") + "/plochy.shp";
    WriteShapes(file);
    std::string title;
    bool listed = false, opened = false, changed = true;
    const int rc = Run(
        [&](TMainForm& main) {
            Dialogs.Answers.push_back(mrYes); // "Konec programu ?"
            QImage image;
            auto* map = dynamic_cast<TMpChildF*>(ShownMapWindow(main, image));
            TGDSource* layer = Layer(file);
            if (!map || !layer)
                return CloseLater(main);
            TFActGds* s = SourceListAt(*map, layer, &listed);
            if (!s)
                return CloseLater(main);
            {
                const TWhenShown<TFArcNastav> shown([&](TFArcNastav& d) {
                    title = d.windowTitle().toStdString();
                    d.reject();
                });
                s->BtnVlastnosti->click();
                opened = shown.Done();
            }
            for (const auto& p : map->GDV()->ParView()->GDSV)
                if (p->GDS == layer)
                    changed = (p->Stat & 2) != 0;
            s->BtnOK->click();
            CloseLater(main);
        },
        {file});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(listed);
    ASSERT_TRUE(opened) << "the theme dialog";
    EXPECT_EQ(title, "Charakteristiky tématu - plochy.shp");
    EXPECT_FALSE(changed);
}

// "Rohy listu SJTSK" (command 14) shows and hides the resident sheet-corners window, its check following,
// also when the window is closed; its insert buttons are usable while a drawing is under edit.
TEST_F(StartupToolsTest, TheSheetCornersCommandTogglesTheResidentWindow) {
    const TBuf a = OneLineDrawing(0, 0, 100000, 100000);
    const std::string notes = Home.Write("data/a.POG", std::string(a.begin(), a.end()));
    bool resident = false, shown = false, checked = false, insert = false, hidden = false, unchecked = false;
    bool closedUnchecks = false, captioned = false;
    const int rc = Run([&](TMainForm& main) {
        auto* w = dynamic_cast<TFKrovKlad*>(ShellWindows().Find(TWinClass::TFKrovKlad));
        resident = w != nullptr;
        EXPECT_TRUE(main.Open().OpenFileByExt(notes, false));
        TCmdAction* c = CmdLst().Fn(TCmd::fnKrovPrehled);
        captioned = main.Actions().Fn(TCmd::fnKrovPrehled)->text() == "Rohy listu SJTSK";
        main.Actions().Fn(TCmd::fnKrovPrehled)->trigger();
        shown = w && w->isVisible();
        checked = c->Checked();
        insert = w && w->BtnDoQYD->isEnabled();
        main.Actions().Fn(TCmd::fnKrovPrehled)->trigger();
        hidden = w && !w->isVisible();
        unchecked = !c->Checked();
        main.Actions().Fn(TCmd::fnKrovPrehled)->trigger();
        if (w)
            w->close();
        closedUnchecks = !c->Checked();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(resident) << "made at start-up";
    EXPECT_TRUE(captioned) << "the command's own caption";
    EXPECT_TRUE(shown);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(insert);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(unchecked);
    EXPECT_TRUE(closedUnchecks);
}

TEST_F(StartupToolsTest, NotesOpenedForEditingGiveTheFontWindowTheirTextParameters) {
    const TBuf a = OneLineDrawing(0, 0, 100000, 100000);
    const std::string notes = Home.Write("data/a.POG", std::string(a.begin(), a.end()));
    std::optional<TGdsTxParam> own, shown;
    bool visible = true;
    const int rc = Run([&](TMainForm& main) {
        EXPECT_EQ(SelFontWindow(), nullptr) << "made on first use";
        EXPECT_TRUE(main.Open().OpenFileByExt(notes, false));
        if (TGdsPoly* q = MainPom().wQyd(); q && SelFontWindow()) {
            own = q->Repos()->DefLyxParMX.aTxtPar;
            shown = SelFontWindow()->TxtPar();
            visible = SelFontWindow()->isVisible();
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(own && shown) << "the window exists and holds the notes' parameters";
    EXPECT_EQ(shown->fn, own->fn);
    EXPECT_EQ(shown->fc, own->fc);
    EXPECT_EQ(shown->mx, own->mx);
    EXPECT_EQ(shown->my, own->my);
    EXPECT_EQ(shown->dhdr.PenC, 15) << "the preview's colour";
    EXPECT_FALSE(visible) << "it shows when a tool asks";
}

// "Spec. text" of the notes menu opens the menu-text window over the drawing under edit: a text picked
// there follows the pointer, a click places it and, counted on, the next one starts.
TEST_F(StartupToolsTest, TheMenuTextWindowPlacesTheTextsOfItsCommand) {
    const TBuf a = OneLineDrawing(0, 0, 100000, 100000);
    const std::string notes = Home.Write("data/a.POG", std::string(a.begin(), a.end()));
    bool showing = false, hidden = false;
    std::string field;
    int32_t stat = -1, texts = 0;
    const int rc = Run([&](TMainForm& main) {
        ASSERT_TRUE(main.Open().OpenFileByExt(notes, false));
        TGdsPoly* q = MainPom().wQyd();
        ASSERT_NE(q, nullptr);
        QAction* item = nullptr;
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
            for (QAction* x : menu->actions())
                item = x->text() == "Spec. text" ? x : item;
        ASSERT_NE(item, nullptr) << "in the notes menu";
        item->trigger();
        platform::MessageBus().processPendingMessages();
        auto* w = ShellWindows().Find<TFMenuTxt>(TWinClass::TFMenuTxt);
        ASSERT_NE(w, nullptr);
        showing = w->Showing();
        w->EdText->setText("7");
        w->BtnPridat->click();
        w->CbMode->setCurrentIndex(2);
        w->EdText->clear();
        w->LstTexty->setCurrentRow(0);
        w->Pick(0);
        for (const uint16_t code : {GDM_MOUSEMOVE, GDM_MOUSEDOWN}) {
            platform::TShiftState shift;
            if (code == GDM_MOUSEDOWN)
                shift.Include(platform::ssLeft);
            MainPom().GDB->RegisterMessage(code, 0, 0, shift, platform::mbLeft, {500, 500}, nullptr, 0);
            platform::MessageBus().processPendingMessages();
        }
        field = w->Text();
        stat = MainPom().aC.Stat;
        TAbstractRepos& r = *q->Repos();
        r.StartObjekty(NoLimits(), true, r.wSt);
        while (r.NextObjektRO(r.wSt))
            texts += r.wSt.ActObj->TypEl() == 17 ? 1 : 0;
        CmdLst().Fn(TCmd::fnLyxSpecTxt)->Execute(); // a second press ends it
        platform::MessageBus().processPendingMessages();
        hidden = !w->Showing();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(showing);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(field, "8");
    EXPECT_EQ(stat, 1) << "the next text is under edit";
    EXPECT_TRUE(hidden) << "the command's end hides the window";
}

// The element list, the object selection, the quick drawing functions and the project menu are built
// commands of the notes menu, the parcel list's and the main window's object selection are built; with a
// drawing under edit the element list, the object selection and the quick functions are enabled, and the
// quick functions' entry opens its window over the drawing and checks itself.
TEST_F(StartupToolsTest, TheQuickFunctionsAreInTheNotesMenu) {
    const TBuf a = OneLineDrawing(0, 0, 100000, 100000);
    const std::string notes = Home.Write("data/a.POG", std::string(a.begin(), a.end()));
    std::vector<std::string> missing;
    bool shown = false, checked = false, enabled = false;
    std::string caption;
    const int rc = Run([&](TMainForm& main) {
        ASSERT_TRUE(main.Open().OpenFileByExt(notes, false));
        auto* menu = main.findChild<QMenu*>("mnPoznamky");
        ASSERT_NE(menu, nullptr);
        for (TCmd c :
             {TCmd::fnLyxListElem, TCmd::fnLyxVybObj, TCmd::fnLyxAnal, TCmd::fnSelFastFn, TCmd::fnMenuSelFn})
            if (!menu->actions().contains(main.Actions().Fn(c)) || !CmdLst().Fn(c)->Built())
                missing.push_back(CmdLst().Fn(c)->Name());
        enabled = main.Actions().Fn(TCmd::fnSelFastFn)->isEnabled() &&
                  main.Actions().Fn(TCmd::fnLyxListElem)->isEnabled() &&
                  main.Actions().Fn(TCmd::fnLyxVybObj)->isEnabled();
        caption = main.Actions().Fn(TCmd::fnLyxVybObj)->text().toStdString();
        for (TCmd c : {TCmd::fnSelect1, TCmd::fnUserSel})
            if (!CmdLst().Fn(c)->Built())
                missing.push_back(CmdLst().Fn(c)->Name());
        main.Actions().Fn(TCmd::fnSelFastFn)->trigger();
        platform::MessageBus().processPendingMessages();
        const TShellWindow* w = ShellWindows().Find(TWinClass::TFSelFastFn);
        shown = w && w->Showing();
        checked = CmdLst().Fn(TCmd::fnSelFastFn)->Checked();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_THAT(missing, ::testing::IsEmpty());
    EXPECT_TRUE(enabled);
    EXPECT_EQ(caption, "Výběr objektů");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace tarvo::test
