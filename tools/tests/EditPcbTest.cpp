#include "ToolFixture.h"

#include "platform/Sound.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "pointlists/tests/SezTestKit.h" // Bod
#include "tools/EditPcb.h"
#include "tools/PopisBodu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace tarvo::test {
namespace {

class EditPcbTest : public ToolTest {
protected:
    // A drawing with point 12-1 at (10, 10) of the list and its label of the kind, 0.5 m beside it.
    void Started(bool pvb) {
        Pvb = pvb;
        Start();
        TAbstractRepos& r = *Q->Repos();
        r.SetMapScale(1000);
        TDSezRec_2 b = Bod(6930, 12, 1, 10, 10);
        b.CbN = Cb();
        b.Z = 250;
        b.BStatS |= bsZ;
        ASSERT_GE(r.XSezObj->PutBod(b), 0);
        TPopisFiltr all;
        all.Pro = TPopisFiltr::Vsechny;
        all.VOhrade = [](const TDPoint& p) { return p.X > 9 && p.X < 11; };
        if (pvb) {
            TPvbZaloz v;
            v.F = all;
            v.TeckaNaBode = false;
            ASSERT_EQ(ZalozPvb(r, v), 1);
        } else {
            TPcbZaloz v;
            v.F = all;
            ASSERT_EQ(ZalozPcb(r, v), 1);
        }
        Label = LastOf(pvb ? 119 : 125);
        Run(pvb ? TCmd::fnLyxEditPVB : TCmd::fnLyxEditPCB);
    }
    TCisloBoduKM Cb() const { return Q->Repos()->XSezObj->ToCislo(MakeCisloBoduM2(-1, 6930, 12, 1, 0)); }
    TFEditPopis* W() const {
        return Pvb ? static_cast<TFEditPopis*>(Win<TFEditPvb>(TWinClass::TFEditPvb))
                   : static_cast<TFEditPopis*>(Win<TFEditPcb>(TWinClass::TFEditPcb));
    }
    TCmdEventWindow* Target() const override { return W(); }
    const TElemObj* Ed() const { return Q && Q->Repos()->EdObj ? Q->Repos()->EdObj.get() : nullptr; }
    void PickLabel() {
        TAbstractRepos& r = *Q->Repos();
        ASSERT_TRUE(r.GotoObj_(r.i_St, Label));
        const TDPoint at = r.i_St.ActObj->XYD();
        Found(Q->GdsHandle(), Label, at);
        Send(GDM_MOUSEDOWN, at);
    }
    bool Pvb = false;
    int64_t Label = 0;
};

// A label placed south of its point (0 grads) anchors top centre, west (100) middle right, north (200)
// bottom centre, on the point bottom left; the second click stores it there.
TEST_F(EditPcbTest, TheJustificationFollowsTheSideOfThePoint) {
    Started(false);
    TFEditPopis* w = W();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Showing());
    PickLabel();
    ASSERT_EQ(MainPom().aC.Stat, 1);
    ASSERT_NE(Ed(), nullptr);
    Send(GDM_MOUSEDOWN, {10, 10});
    EXPECT_TRUE(w->CbxPoloha->isChecked()) << "the first click lets the label follow";
    const struct {
        TDPoint at;
        uint8_t code;
    } cases[] = {{{12, 10}, 0x90}, {{10, 12}, 0x60}, {{8, 10}, 0x10}, {{10, 10}, 0x00}, {{11.5, 11.5}, 0xA0}};
    for (const auto& c : cases) {
        Send(GDM_MOUSEMOVE, c.at);
        EXPECT_EQ(Ed()->ElTxCentr(), c.code) << c.at.X << " " << c.at.Y;
    }
    Send(GDM_MOUSEMOVE, {12, 10});
    Send(GDM_MOUSEDOWN, {12, 10});
    EXPECT_EQ(MainPom().aC.Stat, 2);
    EXPECT_TRUE(w->BtnOk->isEnabled());
    Send(GDM_MOUSEDOWN, {12, 10});
    EXPECT_EQ(MainPom().aC.Stat, 0);
    TAbstractRepos& r = *Q->Repos();
    ASSERT_TRUE(r.GotoObj_(r.i_St, Label));
    EXPECT_EQ(r.i_St.ActObj->ElTxCentr(), 0x90);
    EXPECT_NEAR(r.i_St.ActObj->XYD().X, 12, 1e-6);
}

// A label found by its point number is loaded; Ctrl+5 centres it and "Storno" leaves it as it was.
TEST_F(EditPcbTest, LoadingByNumberAndCancelling) {
    Started(false);
    TFEditPopis* w = W();
    ASSERT_TRUE(w->LoadByNumber(Cb()));
    EXPECT_EQ(MainPom().aC.Stat, 1);
    DirectKey('5', {platform::ssCtrl});
    EXPECT_EQ(Ed()->ElTxCentr(), 0x50);
    DirectFed(GDM_FINISH);
    EXPECT_EQ(MainPom().aC.Stat, 0);
    TAbstractRepos& r = *Q->Repos();
    ASSERT_TRUE(r.GotoObj_(r.i_St, Label));
    EXPECT_NE(r.i_St.ActObj->ElTxCentr(), 0x50);
}

// The height label: unchecking "&Pozice tečky =poloha bodu" lets it move, checking it again puts it
// back onto its point.
TEST_F(EditPcbTest, TheHeightLabelGoesBackOntoItsPoint) {
    Started(true);
    TFEditPopis* w = W();
    ASSERT_NE(w, nullptr);
    PickLabel();
    ASSERT_EQ(MainPom().aC.Stat, 1);
    EXPECT_FALSE(w->CbxTecka->isChecked()) << "placed beside the point";
    EXPECT_TRUE(w->CbxPoloha->isEnabled());
    w->CbxTecka->click();
    EXPECT_FALSE(w->CbxPoloha->isEnabled());
    EXPECT_NEAR(Ed()->XYD().X, 10, 1e-6);
    EXPECT_NEAR(Ed()->XYD().Y, 10, 1e-6);
    EXPECT_EQ(popis::LabelFlags(*Ed()) & 0x100, 0);
}

} // namespace
} // namespace tarvo::test
