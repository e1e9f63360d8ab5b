#include "ToolFixture.h"

#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "platform/Sound.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "tools/DimHdr.h"
#include "tools/MovEl1.h"
#include "tools/VlozTxt.h"
#include "workdrawing/DWorkGds_ParamValue.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <fstream>
#include <iterator>
#include <numbers>

namespace tarvo::test {
namespace {

using TMvKind = TMoveTool::TKind;

class MovEl1Test : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    void TearDown() override {
        platform::SetBeepHandler({});
        ToolTest::TearDown();
    }
    TFMovEl1* W() const { return Win<TFMovEl1>(TWinClass::TFMovEl1); }
    TCmdEventWindow* Target() const override { return W(); }
    const TElemObj* Ed() const { return Q && Q->Repos()->EdObj ? Q->Repos()->EdObj.get() : nullptr; }
    // A drawing with the text "ABC" placed by the text tool at (10, 10), saved and opened again.
    void StartWithText() {
        Start();
        Run(TCmd::fnLyxVlozTxt);
        Win<TFVlozTxt1>(TWinClass::TFVlozTxt1)->Memo->setPlainText("ABC");
        Click({10, 10});
        Run(TCmd::fnLyxVlozTxt);
        Reopen();
    }
    std::string FileBytes() const {
        std::ifstream f(File, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    void CloseDrawing() {
        MainPom().SetwQyd(nullptr);
        Broker().DelGDS(Q, true);
        Q = nullptr;
        Drain();
    }
    void Reopen() {
        if (Q)
            CloseDrawing();
        Q = static_cast<TGdsPoly*>(Broker().InsertComponent(
            TGdsPoly::CreateObj(&Broker(), File, {}, otEdit, ss_qyd2, true, RecordsCtx().DataLoadPar, true)));
        MainPom().SetwQyd(Q);
        Drain();
    }
    // A left click on the drawing's text at the point, as the search finds it, straight to the tool.
    void PickText(const TDPoint& at) {
        Found(Q->GdsHandle(), LastOf(17), at);
        Send(GDM_MOUSEMOVE, at);
        Found(Q->GdsHandle(), LastOf(17), at);
        Send(GDM_MOUSEDOWN, at);
    }
    struct TStoredText {
        std::string Text;
        TDPoint At;
        double Rot;
        uint8_t Centr;
    };
    std::vector<TStoredText> StoredTexts() {
        std::vector<TStoredText> texts;
        ForStored(ElemTypes({17}), [&](const TElemObj& el) {
            texts.push_back({el.ElTxt(), el.XYD(), el.Rotat(), el.ElTxCentr()});
        });
        return texts;
    }
    // Whether the two images differ within five metres of the world point, and nowhere farther than that
    // from it or from the text's old place (10, 10).
    bool ChangedNear(const QImage& a, const QImage& b, const TDPoint& p) {
        const platform::TPoint c = Canvas(p), old = Canvas({10, 10}), e = Canvas({p.X + 5, p.Y});
        const double r = std::hypot(e.X - c.X, e.Y - c.Y);
        bool near = false;
        for (int x = 0; x < a.width(); ++x)
            for (int y = 0; y < a.height(); ++y) {
                if (a.pixel(x, y) == b.pixel(x, y))
                    continue;
                const bool here = std::hypot(x - c.X, y - c.Y) <= r;
                if (!here && std::hypot(x - old.X, y - old.Y) > r)
                    return false;
                near = near || here;
            }
        return near;
    }
    int Beeps = 0;
};

// Command 135 from the command table: the text picked and placed by clicks through the broker lies at
// its new place in the reopened file, and the map view's next paint shows it there.
TEST_F(MovEl1Test, AMovedTextIsStoredAtItsNewPlace) {
    StartWithText();
    Run(TCmd::fnLyxElMove);
    TFMovEl1* w = W();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Showing());
    EXPECT_EQ(w->HelpContext(), 729);
    const QImage before = Painted();
    Click({10, 10});
    ASSERT_EQ(MainPom().aC.Stat, 1) << "the text is picked";
    EXPECT_EQ(w->Kind, TMvKind::Text);
    EXPECT_TRUE(w->BtnOK->isEnabled());
    At(GDM_MOUSEMOVE, {22, 6});
    Click({22, 6});
    EXPECT_EQ(MainPom().aC.Stat, 2) << "the rotation follows";
    Click({22, 6});
    EXPECT_EQ(MainPom().aC.Stat, 0) << "stored";
    const QImage after = Painted();
    EXPECT_TRUE(ChangedNear(before, after, {22, 6})) << "the text at its new place";
    Run(TCmd::fnLyxElMove);
    const std::vector<TStoredText> texts = StoredTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "ABC");
    EXPECT_NEAR(texts[0].At.X, 22, 0.01);
    EXPECT_NEAR(texts[0].At.Y, 6, 0.01);
}

// Two clicks on the text's own point change nothing: the edit is cancelled and the file stays byte for
// byte; a text emptied during the edit is deleted.
TEST_F(MovEl1Test, AnUnchangedTextIsCancelledAndAnEmptiedOneDeleted) {
    StartWithText();
    const TDPoint at = [&] {
        TDPoint p;
        ForStored(ElemTypes({17}), [&](const TElemObj& el) { p = el.XYD(); });
        return p;
    }();
    const std::string before = FileBytes();
    Reopen();
    Run(TCmd::fnLyxElMove);
    PickText(at);
    ASSERT_EQ(MainPom().aC.Stat, 1);
    Send(GDM_MOUSEDOWN, at);
    Send(GDM_MOUSEDOWN, at);
    EXPECT_EQ(MainPom().aC.Stat, 0);
    Run(TCmd::fnLyxElMove);
    CloseDrawing();
    EXPECT_EQ(FileBytes(), before) << "nothing written";

    Reopen();
    Run(TCmd::fnLyxElMove);
    PickText(at);
    ASSERT_NE(Ed(), nullptr);
    Q->TxtParamChange(100, std::string());
    Send(GDM_MOUSEDOWN, {15, 5});
    Send(GDM_MOUSEDOWN, {15, 5});
    Run(TCmd::fnLyxElMove);
    EXPECT_TRUE(StoredTexts().empty());
}

// Unlocked, the text turns to 3π/2 − the bearing to the pointer; Ctrl+5 centres it (code 80); "Storno"
// leaves it as it was.
TEST_F(MovEl1Test, TheTextTurnsWithThePointerAndTakesTheKeypadCentring) {
    StartWithText();
    Run(TCmd::fnLyxElMove);
    TFMovEl1* w = W();
    PickText({10, 10});
    ASSERT_NE(Ed(), nullptr);
    DirectKey('5', {platform::ssCtrl});
    EXPECT_EQ(Ed()->ElTxCentr(), 80);
    EXPECT_EQ(w->fcen, 80);
    Send(GDM_MOUSEDOWN, {10, 10});
    ASSERT_EQ(MainPom().aC.Stat, 2);
    w->CBxFixRot->setChecked(false);
    const TDPoint origin = Ed()->XYD(), pointer{origin.X + 5, origin.Y + 5};
    Send(GDM_MOUSEMOVE, pointer);
    Send(GDM_MOUSEDOWN, pointer);
    EXPECT_EQ(MainPom().aC.Stat, 0);
    Run(TCmd::fnLyxElMove);
    const std::vector<TStoredText> texts = StoredTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].Rot, NormAngle(3 * std::numbers::pi / 2 - AzimuthDP(origin, pointer)), 1e-6);
    EXPECT_EQ(texts[0].Centr, 80);

    Reopen();
    Run(TCmd::fnLyxElMove);
    PickText({10, 10});
    Send(GDM_MOUSEMOVE, {3, 20});
    DirectFed(GDM_FINISH);
    EXPECT_EQ(MainPom().aC.Stat, 0);
    Run(TCmd::fnLyxElMove);
    const std::vector<TStoredText> kept = StoredTexts();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NEAR(kept[0].At.X, texts[0].At.X, 1e-9);
    EXPECT_NEAR(kept[0].At.Y, texts[0].At.Y, 1e-9);
}

// A dimension picked with "Posun" unchecked is refused with a beep; a check measurement is taken and its
// offset follows the pointer up to 15 m, beyond which the tool beeps.
TEST_F(MovEl1Test, DimensionsAndTheCheckMeasurementsOffset) {
    Start();
    TAbstractRepos& r = *Q->Repos();
    auto add = [&](uint8_t ktyp) {
        TElemObj el(&r, ToTypElem(2, DimElTyp(r)));
        TDimElemHdr h = CheckMeasureHdr(0);
        h.ktyp = ktyp;
        el.SetDimHdr(h);
        TLyxDVert_2N a, b;
        a.XYD = {5, 20};
        b.XYD = {15, 20};
        a.XYDpol = b.XYDpol = UndefDPoint;
        a.Atr.geo = b.Atr.geo = 1;
        el.SetOmer12(a, b);
        el.ElStat |= 0x12;
        el.ComputeLimits();
        return r.AddObj(el);
    };
    const int64_t dim = add(10), om = add(1);
    Run(TCmd::fnLyxElMove);
    TFMovEl1* w = W();
    w->CBxLzePosun->setChecked(false);
    Found(Q->GdsHandle(), dim, {10, 20});
    Send(GDM_MOUSEDOWN, {10, 20});
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(MainPom().aC.Stat, 0);

    w->CBxLzePosun->setChecked(true);
    Found(Q->GdsHandle(), om, {10, 20});
    Send(GDM_MOUSEDOWN, {10, 20});
    ASSERT_EQ(MainPom().aC.Stat, 1);
    EXPECT_EQ(w->LowerPages->currentIndex(), 2) << "the offset page";
    Send(GDM_MOUSEDOWN, {10, 20});
    ASSERT_EQ(MainPom().aC.Stat, 2);
    w->CBxFixPosun->setChecked(false);
    Send(GDM_MOUSEMOVE, {10, 23});
    ASSERT_NE(Ed(), nullptr);
    EXPECT_EQ(Ed()->DimHdr().TxOdsKc, 150);
    EXPECT_EQ(Beeps, 1);
    Send(GDM_MOUSEMOVE, {10, 36});
    EXPECT_EQ(Beeps, 2) << "16 m";
    EXPECT_EQ(Ed()->DimHdr().TxOdsKc, 150);
    DirectFed(GDM_FINISH);
}

// The arithmetic: rotation by the pointer per kind, the centroid move codes, the offset's limit and the
// centring grid.
TEST(MoveTool, RotationCentroidCodesOffsetAndGrid) {
    const double b = 0.3;
    EXPECT_NEAR(TMoveTool::PointerRotation(TMvKind::Symbol, b), std::numbers::pi - b, 1e-12);
    EXPECT_NEAR(TMoveTool::PointerRotation(TMvKind::Text, b), 3 * std::numbers::pi / 2 - b, 1e-12);
    EXPECT_NEAR(TMoveTool::PointerRotation(TMvKind::Pcb, 5.0), NormAngle(3 * std::numbers::pi / 2 - 5.0), 1e-12);

    struct TCase {
        int32_t type;
        bool lock, centr, cislo;
        int32_t code;
    };
    const TCase cases[] = {
        {1, true, false, true, 6},  {1, true, false, false, -1}, {1, false, true, true, 8},
        {1, false, false, true, 7}, {2, false, false, true, 7},  {2, true, true, false, 5},
        {3, true, false, true, -1}, {3, false, false, true, -1}, {3, true, true, false, 5},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TMoveTool::CentroidMoveCode(c.type, c.lock, c.centr, c.cislo), c.code)
            << c.type << c.lock << c.centr << c.cislo;

    EXPECT_EQ(TMoveTool::OffsetValue(15), 750);
    EXPECT_EQ(TMoveTool::OffsetValue(-2.5), -125);
    EXPECT_FALSE(TMoveTool::OffsetValue(16));
    EXPECT_FALSE(TMoveTool::OffsetValue(-15.01));
    EXPECT_NEAR(TMoveTool::SignedOffset({0, 0}, {10, 0}, {5, 3}), 3, 1e-12);
    EXPECT_NEAR(TMoveTool::SignedOffset({0, 0}, {10, 0}, {5, -3}), -3, 1e-12);

    EXPECT_EQ(TMoveTool::GridCentring(0, 0), 128);
    EXPECT_EQ(TMoveTool::GridCentring(1, 1), 80);
    EXPECT_EQ(TMoveTool::GridCentring(2, 2), 32);
    EXPECT_EQ(TMoveTool::GridCell(0xA0), (std::pair<int32_t, int32_t>{2, 0}));
    EXPECT_EQ(TMoveTool::GridCell(7), (std::pair<int32_t, int32_t>{0, 2})) << "unknown: bottom left";
}

} // namespace
} // namespace tarvo::test
