#include "tools/tests/ToolFixture.h"

#include "pointlists/SezObj0.h"
#include "pointlists/tests/SezTestKit.h"
#include "shell/ShellDialogs.h"
#include "shell/app/ExportWindows.h"
#include "tools/BodySeznamu.h"
#include "export/qt/PosBod.h"
#include "shell/commands/UActLst_Rows.h" // TSnapMode

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace tarvo::test {
namespace {

// Listed points 1 at (10, 10) and 2 at (20, 10), the second taken from the cadastral exchange data; a line
// from point 1 to an unnumbered vertex at (20, 20) and a line from there to (25, 10).
class PosBodTest : public ToolTest {
protected:
    TCisloBoduKM Cb(uint16_t bo) const {
        return Q->Repos()->XSezObj->ToCislo(MakeCisloBoduM2(-1, 6930, 12, bo, 0));
    }
    TFPosBod& Started() {
        Start(true);
        RegisterExportWindows(ShellWindows()); // the tool is registered with the export windows
        TAbstractRepos& r = *Q->Repos();
        TXyzObj0* list = r.XSezObj.get();
        EXPECT_NE(list, nullptr);
        list->SetCb4Skup(Cb(0).c12());
        for (const auto& [bo, p, vfk] : {std::tuple{uint16_t(1), P1, false}, std::tuple{uint16_t(2), P2, true}}) {
            TDSezRec_2 b = Bod(6930, 12, bo, p.X, p.Y);
            b.CbN = Cb(bo);
            if (vfk)
                b.BStatS |= bsVfk;
            EXPECT_GE(list->PutBod(b), 0);
        }
        LineA = AddLine({{P1, Cb(1)}, {V, TXyzObj0::CisloBoduKM0()}});
        LineB = AddLine({{V, TXyzObj0::CisloBoduKM0()}, {{25, 10}, TXyzObj0::CisloBoduKM0()}});
        Drain();
        Run(TCmd::fnLyxPosunBod);
        auto* w = Win<TFPosBod>(TWinClass::TFPosBod);
        EXPECT_NE(w, nullptr);
        Other = w;
        return *w;
    }
    int64_t AddLine(const std::vector<std::pair<TDPoint, TCisloBoduKM>>& vertices) {
        TAbstractRepos& r = *Q->Repos();
        TElemObj el(&r, ToTypElem(r.TypVykr(), 115));
        for (size_t k = 0; k < vertices.size(); ++k) {
            TLyxDVert_2N v;
            v.XYD = vertices[k].first;
            v.XYDpol = UndefDPoint;
            v.cbN = vertices[k].second;
            v.Atr.geo = k == 0 ? 0 : 1;
            el.AddVertN(v);
        }
        el.SetLvlEl(10);
        el.eh().IDF = 1;
        el.ComputeLimits();
        return r.AddObj(el);
    }
    // A pick of the listed point as the drawing's search offers it.
    void PickListed(uint16_t bo, const TDPoint& p) {
        Found(Q->GdsHandle(), -int64_t(bo), p);
        Disp().BlizkeGlob->BlizkeObj[0].o.Data.SetCbN(Cb(bo));
        Send(GDM_MOUSEDOWN, p);
    }
    // A pick of vertex i of the line as the search hits it.
    void PickVertex(int64_t line, int32_t i, const TDPoint& p) {
        Found(Q->GdsHandle(), line, p);
        TBlizkeGds& found = *Disp().BlizkeGlob;
        found.BlizkeObj[0].o.Data.SetIVert(i);
        found.HledBliz[0].BlizVrch = true;
        Send(GDM_MOUSEDOWN, p);
    }
    TDPoint Listed(uint16_t bo) {
        TDSezRec_2 b;
        EXPECT_TRUE(CtiBod(*Q->Repos()->XSezObj, Cb(bo), b));
        return b.XY;
    }
    std::vector<TDPoint> LineVertices(int64_t id) {
        TAbstractRepos& r = *Q->Repos();
        std::vector<TDPoint> pts;
        if (r.GotoObj_(r.wSt, id))
            for (int32_t i = 0; i < r.wSt.ActObj->nVertex(); ++i)
                pts.push_back(r.wSt.ActObj->GetXY(i));
        return pts;
    }
    const TDPoint P1{10, 10}, P2{20, 10}, V{20, 20};
    int64_t LineA = 0, LineB = 0;
};

TEST_F(PosBodTest, ThePickedListedPointMovesWithTheVerticesOnIt) {
    TFPosBod& w = Started();
    EXPECT_EQ(w.windowTitle().toStdString(), "Posun bodu");
    EXPECT_EQ(CmdLst().Fn(TCmd::fnLyxPosunBod)->Hint, "Oprava digitalizovaných bodu");
    EXPECT_EQ(Disp().HledGlob.OnlyGds, Q) << "only the drawing is searched for the point";
    EXPECT_FALSE(w.BtnOk->isEnabled());
    PickListed(1, P1);
    ASSERT_EQ(MainPom().aC.Stat, 1);
    EXPECT_EQ(Disp().HledGlob.OnlyGds, nullptr);
    EXPECT_EQ(Kr(), (TKrStat{kr_LzeStorno, kr_Restart}).Bits());
    EXPECT_TRUE(w.BtnOk->isEnabled());
    EXPECT_EQ(w.stcb->text().toStdString(), Q->Repos()->XSezObj->TiskCisBod(Cb(1)));
    EXPECT_EQ(w.oeY->value(), 10);
    EXPECT_EQ(w.oeX->value(), 10);

    Send(GDM_MOUSEMOVE, {13, 14});
    EXPECT_EQ(w.LabPos->text().toStdString(),
              platform::Format("S=%0.*fm  %0.4fg", {w.oeY->decimals(), 5.0, AzimuthDP(P1, {13, 14}) * 63.661977236758134305}));
    // Both coordinates locked: the click anywhere applies the typed position.
    w.CbxY->setChecked(true);
    w.CbxX->setChecked(true);
    w.oeY->setValue(11);
    w.oeX->setValue(12);
    Send(GDM_MOUSEDOWN, {29, 29});
    EXPECT_EQ(MainPom().aC.Stat, 0);
    EXPECT_EQ(Listed(1), (TDPoint{11, 12}));
    EXPECT_EQ(LineVertices(LineA), (std::vector<TDPoint>{{11, 12}, V}));
    EXPECT_FALSE(w.CbxY->isChecked()) << "the locks are cleared for the next point";

    // A move shorter than 0.0005 changes nothing.
    PickListed(1, {11, 12});
    Send(GDM_MOUSEDOWN, {11.0003, 12});
    EXPECT_EQ(Listed(1), (TDPoint{11, 12}));
    EXPECT_EQ(LineVertices(LineA), (std::vector<TDPoint>{{11, 12}, V}));
}

TEST_F(PosBodTest, APointFromTheExchangeDataIsRefused) {
    struct TUnbind {
        ~TUnbind() { SezUi().ShowMessageCentred = nullptr; }
    } unbind;
    SezUi().ShowMessageCentred = [](const std::string& text) { ShellDialogs().ShowMessage(text); };
    TFPosBod& w = Started();
    PickListed(2, P2);
    EXPECT_EQ(MainPom().aC.Stat, 0);
    EXPECT_FALSE(w.BtnOk->isEnabled());
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(Dialogs.Shown.back(), "Bod z VFK nelze modifikovat !");
}

// A vertex without a number: the list refuses its record, the vertex moves in the drawing alone (the lines
// meeting there follow it, the list gains nothing).
TEST_F(PosBodTest, AVertexWithoutANumberMovesAlone) {
    TFPosBod& w = Started();
    TXyzObj0& list = *Q->Repos()->XSezObj;
    const int32_t points = list.Count();
    PickVertex(LineA, 1, V);
    ASSERT_EQ(MainPom().aC.Stat, 1);
    EXPECT_EQ(w.Druh, 4);
    EXPECT_EQ(w.stcb->text().toStdString(), list.TiskCisBod(TXyzObj0::CisloBoduKM0()));
    Send(GDM_MOUSEDOWN, {21, 22});
    EXPECT_EQ(LineVertices(LineA), (std::vector<TDPoint>{P1, {21, 22}}));
    EXPECT_EQ(LineVertices(LineB), (std::vector<TDPoint>{{21, 22}, {25, 10}}));
    EXPECT_EQ(list.Count(), points);
}

// "Najíždět" chooses the new position: the vertex the search snapped to, or the free pointer.
TEST_F(PosBodTest, SnappingFollowsNajizdet) {
    TFPosBod& w = Started();
    EXPECT_EQ(w.cbxNajizdet->toolTip().toStdString(), "Nová poloha vznikne jako volný bod");
    PickListed(1, P1);
    EXPECT_EQ(Disp().HledGlob.HledPar, CmdNo(TSnapMode::fnSnapNone)) << "a free position";
    w.cbxNajizdet->setChecked(true);
    EXPECT_EQ(Disp().HledGlob.HledPar, HledVrchol) << "the running pick follows at once";
    EXPECT_EQ(w.cbxNajizdet->toolTip().toStdString(), "Nová poloha vznikne nájezdem na vrchol kresby");
    Found(Q->GdsHandle(), LineB, {25, 10});
    Send(GDM_MOUSEDOWN, {25.3, 10.2});
    EXPECT_EQ(Listed(1), (TDPoint{25, 10})) << "onto the vertex";
    EXPECT_EQ(LineVertices(LineA), (std::vector<TDPoint>{{25, 10}, V}));

    // Nothing found to snap to: the raw pointer.
    PickListed(1, {25, 10});
    Disp().BlizkeGlob->Clear();
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    e.evBroker = &Broker();
    e.evSender = &View();
    e.evShift = {platform::ssLeft};
    e.evP = {99, 99};
    e.evP_id = {26, 11};
    w.CmdEvent(e);
    Drain();
    EXPECT_EQ(Listed(1), (TDPoint{26, 11}));

    w.cbxNajizdet->setChecked(false);
    PickListed(1, {26, 11});
    Found(Q->GdsHandle(), LineB, V);
    Send(GDM_MOUSEDOWN, {24.5, 11.5});
    EXPECT_EQ(Listed(1), (TDPoint{24.5, 11.5})) << "the free pointer";
    w.BtnStorno->click();
    Drain();
    EXPECT_EQ(MainPom().aC.Stat, 0) << "Storno goes back to the pick";
    EXPECT_EQ(Listed(1), (TDPoint{24.5, 11.5}));
}

// "Ok" (the confirmation, which carries no point) applies the typed position, and the tool's exclusive search
// of the drawing ends with the tool.
TEST_F(PosBodTest, TheConfirmationAppliesTheTypedPosition) {
    TFPosBod& w = Started();
    PickListed(1, P1);
    w.oeY->setValue(12.5);
    w.oeX->setValue(13.5);
    w.BtnOk->click();
    Drain();
    EXPECT_EQ(MainPom().aC.Stat, 0);
    EXPECT_EQ(Listed(1), (TDPoint{12.5, 13.5}));
    EXPECT_EQ(LineVertices(LineA), (std::vector<TDPoint>{{12.5, 13.5}, V}));
    ASSERT_EQ(Disp().HledGlob.OnlyGds, Q);
    w.close();
    Drain();
    EXPECT_EQ(Disp().HledGlob.OnlyGds, nullptr);
}

// A point the list no longer has when it is applied is stored again (appended), and the drawing follows it.
TEST_F(PosBodTest, APointTheListAppendsMovesTheDrawingToo) {
    Started();
    TXyzObj0& list = *Q->Repos()->XSezObj;
    PickListed(1, P1);
    list.DelBod(Cb(1).c12());
    Send(GDM_MOUSEDOWN, {11, 11});
    EXPECT_EQ(Listed(1), (TDPoint{11, 11}));
    EXPECT_EQ(LineVertices(LineA), (std::vector<TDPoint>{{11, 11}, V}));
}

// Without a coordinate list a vertex has no number and its new place is rounded to the store's decimals.
TEST_F(PosBodTest, WithoutAListTheVertexIsRoundedToTheStore) {
    TFPosBod& w = Started();
    w.close();
    Drain();
    Q->CloseSezObj(); // the drawing lets its list go before the store does
    if (MainPom().wSezObj == Q->Repos()->XSezObj.get())
        MainPom().wSezObj = nullptr;
    Q->Repos()->XSezObj.reset();
    Run(TCmd::fnLyxPosunBod);
    ASSERT_EQ(Win<TFPosBod>(TWinClass::TFPosBod), &w);
    EXPECT_EQ(w.oeY->decimals(), 2);
    PickVertex(LineA, 1, V);
    ASSERT_EQ(MainPom().aC.Stat, 1);
    EXPECT_EQ(w.stcb->text().toStdString(), "Bez čísla");
    const TDPoint klik{21.23456, 22.34567};
    Send(GDM_MOUSEDOWN, klik);
    TDPoint want = klik;
    double z = 0;
    Q->Repos()->TrObj->OrizniDbod(want, z);
    EXPECT_NE(want, klik) << "the store keeps fewer decimals";
    const std::vector<TDPoint> a = LineVertices(LineA), b = LineVertices(LineB);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (const TDPoint& p : {a[1], b[0]}) {
        EXPECT_NEAR(p.X, want.X, 1e-6);
        EXPECT_NEAR(p.Y, want.Y, 1e-6);
    }

    // Boxes of fewer decimals than the store keeps (as two beside a store of millimetres): picked again with
    // both locked and confirmed, the vertex stays where it is.
    w.oeY->setDecimals(1);
    w.oeX->setDecimals(1);
    ASSERT_GT(std::abs(a[1].X * 10 - std::round(a[1].X * 10)), 1e-6) << "a place the boxes round";
    PickVertex(LineA, 1, a[1]);
    ASSERT_EQ(MainPom().aC.Stat, 1);
    w.CbxY->setChecked(true);
    w.CbxX->setChecked(true);
    w.BtnOk->click();
    Drain();
    EXPECT_EQ(MainPom().aC.Stat, 0);
    EXPECT_EQ(LineVertices(LineA), a);
    EXPECT_EQ(LineVertices(LineB), b);
}

TEST_F(PosBodTest, ClosingTheWindowEndsTheCommand) {
    TFPosBod& w = Started();
    ASSERT_EQ(MainPom().Cmd, CmdNo(TCmd::fnLyxPosunBod));
    w.close();
    Drain();
    EXPECT_EQ(MainPom().Cmd, 0);
}

} // namespace
} // namespace tarvo::test
