// "Elementy pro export GP" of command 143: a drawing whose plan has no map kind, and the map kinds and scales.
#include "geomplan/qt/LyxCastiGP.h"

#include "geomplan/UGpDataObj.h"
#include "geomplan/DBgrType.h" // TGpDataObj
#include "geomplan/tests/GpDrawingTest.h"
#include "display/DGBroker.h"
#include "display/DGData_S.h"      // TGDSourceS
#include "display/DgData_SelDef.h" // SharedDefM
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "pointlists/qt/SezLst.h"  // BindSezLstWindow
#include "pointlists/qt/SezVyb4.h" // BindSezPrehVyb, SezVybCtx
#include "pointlists/tests/SezTestKit.h" // Bod
#include "workdrawing/MainPomPort.h"
#include "store/DWorkObj_Repos.h"
#include "shell/ShellContext.h" // ResetShell
#include "store/tests/CatalogueBuilder.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/tests/QydBuilder.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cstring>

#include <gtest/gtest.h>

namespace tarvo::test {

class LyxCastiGPWindow : public GpDrawingTest {
protected:
    void TearDown() override {
        ResetShell();
        GpDrawingTest::TearDown();
    }
    // A new drawing with its plan data and the window registered.
    TUGpDataObj* DrawingWithPlan() {
        OpenNew("casti.qyd", {Feature(1, Fea_Line, "Nova", 1, 0x200001)});
        ShellWindows().Register(TWinClass::TFLyxCastiGP, [] { return std::make_unique<TFLyxCastiGP>(); });
        WorkGdsPorts().Windows = &ShellWindows();
        WorkGdsPorts().NewGpData = [] { return std::unique_ptr<TGpDataPort>(std::make_unique<TUGpDataObj>()); };
        G->InitGP();
        return dynamic_cast<TUGpDataObj*>(G->aGP);
    }
};

TEST_F(LyxCastiGPWindow, WithoutAMapKindTheWindowTellsItAndClosesOnItsFirstShowing) {
    OpenNew("casti.qyd", {Feature(1, Fea_Line, "Nova", 1, 0x200001)});
    ShellWindows().Register(TWinClass::TFLyxCastiGP, [] { return std::make_unique<TFLyxCastiGP>(); });
    WorkGdsPorts().Windows = &ShellWindows();
    std::vector<int64_t> ended;
    const platform::TReceiverId hlavni = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_ENDCMD)
            ended.push_back(std::any_cast<int64_t>(m.LParam));
    });
    platform::MessageBus().SetMainWindow(hlavni);
    TFLyxCastiGP& w = *ShellWindows().Get<TFLyxCastiGP>(TWinClass::TFLyxCastiGP);
    w.SetGDS(G.get());
    EXPECT_EQ(Dialogs.Messages,
              (std::vector<std::string>{"Není připojena databáze ISKN", "Nastavte v plochování GP typ mapy !"}));
    w.Show();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        platform::MessageBus().processPendingMessages();
    }
    EXPECT_FALSE(ShellWindows().Find(TWinClass::TFLyxCastiGP));
    EXPECT_EQ(ended, std::vector<int64_t>{143});
    platform::MessageBus().SetMainWindow(0);
    platform::MessageBus().Unregister(hlavni);
}

// The map kinds and the scale as command 143's window takes them: the refusal of a scale other than 1:1000,
// "SVF" hidden for the kinds 1 and 5 whose "OK" needs a selection, the caption counting the selection (none here),
// and "Vyber" of the RES points while the drawing's list is not open.
TEST_F(LyxCastiGPWindow, TheMapKindsButtonsAndTheScale) {
    TUGpDataObj* plan = DrawingWithPlan();
    ASSERT_TRUE(plan && plan->FAgp);
    struct TCase {
        uint8_t TypGP;
        int32_t Meritko;
        bool Zavreno, Svf, Ok;
    };
    const TCase cases[] = {{1, 2000, true, false, false}, {1, 1000, false, false, false},
                           {5, 1000, false, false, false}, {2, 1000, false, true, true}, {4, 1000, false, true, true}};
    for (const TCase& c : cases) {
        plan->FAgp->TypGP = c.TypGP;
        R().Hdr0.hdrM.MerVyk = c.Meritko;
        Dialogs.Messages.clear();
        TFLyxCastiGP& w = *ShellWindows().Get<TFLyxCastiGP>(TWinClass::TFLyxCastiGP);
        w.SetGDS(G.get());
        w.Show();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            platform::MessageBus().processPendingMessages();
        }
        const std::string kde = std::to_string(c.TypGP) + "/" + std::to_string(c.Meritko);
        EXPECT_EQ(!ShellWindows().Find(TWinClass::TFLyxCastiGP), c.Zavreno) << kde;
        if (c.Zavreno) {
            ASSERT_FALSE(Dialogs.Messages.empty()) << kde;
            EXPECT_EQ(Dialogs.Messages.back(), "Nastavte měřítko kresby 1:1000\ra zkontrolujte vzhled mapy !!") << kde;
            continue;
        }
        EXPECT_EQ(w.BtnLYX->isVisibleTo(&w), c.Svf) << kde;
        EXPECT_EQ(w.BtnOK->isEnabled(), c.Ok) << kde;
        EXPECT_FALSE(w.BtnExp->isEnabled()) << "no cadastral database and no VFK export in the program";
        EXPECT_EQ(w.windowTitle().toStdString(), "Elementy pro export GP (0)") << kde;
        ASSERT_TRUE(R().XSezObj);
        TGDSourceS* gds = R().XSezObj->SezGds();
        R().XSezObj->SetSezGds(nullptr); // the list no longer open in the drawing
        ASSERT_TRUE(w.BtnRes->isEnabled());
        w.BtnRes->click();
        R().XSezObj->SetSezGds(gds);
        ASSERT_FALSE(Dialogs.Messages.empty()) << kde;
        EXPECT_EQ(Dialogs.Messages.back(), "Kresba nemá otevřený seznam souřadnic") << kde;
        EXPECT_TRUE(w.isVisible());
        w.close();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            platform::MessageBus().processPendingMessages();
        }
    }
}

// The window's selection definition, and "Vyber" of the RES points: the plan's points that the list holds are
// shown and selected, the choice goes through the list's grid and point selection, and the points selected when
// that selection ends become the plan's RES points, with the window back.
TEST_F(LyxCastiGPWindow, TheRESPointsAreChosenInTheListAndTakenWhenItsSelectionEnds) {
    TUGpDataObj* plan = DrawingWithPlan();
    ASSERT_TRUE(plan && plan->FAgp);
    plan->FAgp->TypGP = 2;
    R().Hdr0.hdrM.MerVyk = 1000;
    R().TestOpenSez(false, 0); // the drawing's list, created unless it is open
    ASSERT_TRUE(R().XSezObj);
    TXyzObj0& l = *R().XSezObj;
    const auto cb = [](uint16_t bo) { return MakeCisloBoduM2(-1, 1230, 1, bo, 0); };
    for (uint16_t bo = 1; bo <= 3; ++bo) {
        TDSezRec_2 b = Bod(1230, 1, bo, 1000 + bo, 2000);
        b.CbN = l.ToCislo(cb(bo));
        ASSERT_GE(l.PutBod1(b, 0, ""), 0);
    }
    ASSERT_EQ(l.GetCount(), 3);
    for (const uint16_t bo : {uint16_t(2), uint16_t(9)}) { // 9: not in the list
        const TCisloBoduK k = cb(bo);
        plan->FAgp->BodyResN.AppendRecord(&k);
    }
    BindSezLstWindow();
    SelDefStartup();
    struct TBezOken {
        ~TBezOken() {
            SelDefShutdown();
            delete SezVybCtx().N;
            SetCreateFsezLst(nullptr);
            SezObjHooks().SelVyb = nullptr;
            SezObjHooks().SezPreh = nullptr;
            SezLstPorts().Vyber = nullptr;
        }
    } bezOken;
    const auto pump = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            platform::MessageBus().processPendingMessages();
        }
    };

    TFLyxCastiGP& w = *ShellWindows().Get<TFLyxCastiGP>(TWinClass::TFLyxCastiGP);
    const TSelDefParam& def = *SharedDefM();
    EXPECT_EQ(def.SelStat & 0x2002, 0x2002);
    for (int lvl = 1; lvl < 20; ++lvl)
        EXPECT_EQ(def.LvlM[size_t(lvl)], (lvl >= 3 && lvl <= 8) || lvl == 11 || lvl == 17) << lvl;
    EXPECT_TRUE(def.TypM[17] && def.TypM['q'] && def.TypM['x'] && def.TypM['s'] && def.TypM['y']);
    EXPECT_FALSE(def.TypM['t'] || def.TypM['l']);
    w.SetGDS(G.get());
    w.Show();
    pump();
    ASSERT_TRUE(w.isVisible());
    ASSERT_EQ(w.ListRes->count(), 1);
    EXPECT_EQ(w.ListRes->item(0)->text().toStdString(), l.TiskCisBodK(cb(2)));
    EXPECT_EQ(w.LabCount->text().toStdString(), "1");
    EXPECT_EQ(l.SelCount(), 1);

    // Without a point selection in the program nothing would answer: the window comes back at once.
    ASSERT_TRUE(w.BtnRes->isEnabled());
    w.BtnRes->click();
    pump();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(MainPomPort().Cmd, 143);
    EXPECT_FALSE(l.SezGds()->GridObj());

    BindSezPrehVyb();
    w.BtnRes->click();
    pump();
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(l.SezGds() && l.SezGds()->GridObj()) << "the list's grid is open";
    TFSezVybN* vyber = SezVybCtx().N;
    ASSERT_TRUE(vyber && vyber->isVisible());
    l.DeSelectAll();
    for (const uint16_t bo : {uint16_t(3), uint16_t(1)})
        if (l.GetBod(l.ToCislo(cb(bo))))
            l.SetSelectRow(l.CurRec(), true);
    vyber->BitBtn1->setEnabled(true);
    vyber->BitBtn1->click();
    pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pump();
    std::vector<uint16_t> res;
    for (int32_t i = 0; i < plan->FAgp->BodyResN.Count(); ++i) {
        TCisloBoduK k;
        std::memcpy(&k, plan->FAgp->BodyResN.GetRecPtr(i), sizeof k);
        res.push_back(k.c3.bo);
    }
    EXPECT_EQ(res, (std::vector<uint16_t>{1, 3})) << "in the list's order";
    EXPECT_EQ(w.ListRes->count(), 2);
    EXPECT_EQ(w.LabCount->text().toStdString(), "2");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(MainPomPort().Cmd, 143);
    EXPECT_FALSE(l.SezGds()->GridObj()) << "the grid closed";

    // "Vyber jeden" ends an input the broker waits for, not its state 8.
    TGDBroker* b = G->BRO();
    ASSERT_TRUE(b);
    for (const uint16_t st : {uint16_t(5), uint16_t(8)}) {
        b->Status = st;
        w.btJeden->click();
        EXPECT_EQ(b->Status, st == 8 ? 8 : StatIdle) << st;
    }
    b->Status = StatIdle;

    // Closed while the point selection is open: the command, the snap and the grid as they were.
    w.BtnRes->click();
    pump();
    ASSERT_TRUE(l.SezGds()->GridObj());
    w.close();
    pump();
    EXPECT_EQ(MainPomPort().Cmd, 143);
    EXPECT_FALSE(l.SezGds()->GridObj());
    pump();
}

} // namespace tarvo::test
