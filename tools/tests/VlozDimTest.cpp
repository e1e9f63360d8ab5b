#include "ToolFixture.h"

#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "tools/DimHdr.h"
#include "tools/ToolWidgets.h"
#include "tools/VlozDim.h"
#include "workdrawing/DWorkGds_DleElem.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cstring>

namespace tarvo::test {
namespace {

// The dimension tool over the line drawing at 1:1000.
class VlozDimTest : public ToolTest {
protected:
    TFVlozDim& Started(TCmd c = TCmd::fnLyxVlozDim) {
        Start();
        Run(c);
        TFVlozDim* w = Win<TFVlozDim>(TWinClass::TFVlozDim);
        EXPECT_NE(w, nullptr);
        return *w;
    }
    static void Type(QLineEdit& e, const char* text) {
        e.selectAll();
        QTest::keyClicks(&e, text);
    }
    TElemObj* Ed() const { return Q->Repos()->EdObj.get(); }
    // The first point, the base line's end and the pointer leaving the base line at the side.
    void BaseLine(const TDPoint& side) {
        Click({10, 10});
        At(GDM_MOUSEMOVE, {16, 10});
        Click({20, 10});
        At(GDM_MOUSEMOVE, side);
    }
};

// 130 and 155 share the window: only the kind differs, and the element gets it.
TEST_F(VlozDimTest, BothCommandsShareTheWindowAndDifferOnlyInKind) {
    TFVlozDim& w = Started();
    EXPECT_EQ(w.Tool.OmHdr.ktyp, 10);
    EXPECT_EQ(w.Tool.OmHdr.kflag, 0x130D);
    EXPECT_EQ(w.edTeDel->text().toStdString(), "1.00");
    EXPECT_EQ(w.edVcOdsaz->text().toStdString(), "0.50");
    w.CbxVcLeva->click();
    Type(*w.edTeDel, "1.50");
    TDimElemHdr before = w.Tool.OmHdr;
    Run(TCmd::fnLyxVlozDim);
    Run(TCmd::fnLyxVlozDimS);
    ASSERT_EQ(Win<TFVlozDim>(TWinClass::TFVlozDim), &w);
    EXPECT_TRUE(w.Showing());
    EXPECT_EQ(w.Tool.OmHdr.ktyp, 11);
    before.ktyp = 11;
    EXPECT_EQ(std::memcmp(&before, &w.Tool.OmHdr, sizeof before), 0) << "every other setting is kept";
    EXPECT_FALSE(w.CbxVcLeva->isChecked());
    EXPECT_EQ(w.Tool.OmHdr.TeDel, 75);

    BaseLine({15, 8});
    Click({20, 10});
    EXPECT_EQ(MainPom().aC.Stat, 3);
    Click({15, 6});
    EXPECT_EQ(MainPom().aC.Stat, 4);
    ASSERT_TRUE(w.BtnUlozit->isEnabled());
    w.BtnUlozit->click();
    Drain();
    EXPECT_EQ(MainPom().aC.Stat, 0);
    Run(TCmd::fnLyxVlozDimS);
    int n = 0;
    ForStored(ElemTypes({33}), [&](const TElemObj& el) {
        ++n;
        EXPECT_EQ(el.DimHdr().ktyp, 11);
        EXPECT_EQ(el.DimHdr().TeDel, 75);
        EXPECT_NEAR(el.GetOmerna(1), 10, 1e-6);
    });
    EXPECT_EQ(n, 1);
}

// With the fixed offset 5.00 at 1:1000 vertex 0 carries 250 paper units and the dimension line lies 5 m
// off on the side the pointer first left the base line towards.
TEST_F(VlozDimTest, TheFixedOffsetLiesOnTheSideThePointerLeftTowards) {
    struct Case {
        TDPoint pointer;
        int32_t kolm;
        double lineY;
    };
    TFVlozDim& w = Started();
    ASSERT_EQ(Q->Repos()->DrawScale(), 1000);
    ASSERT_TRUE(w.CbxOdsFix->isChecked());
    for (const Case& c : {Case{{15, 8}, 250, 5}, Case{{15, 12.5}, -250, 15}}) {
        EXPECT_EQ(w.edOdsaz->text().toStdString(), "5.00");
        Click({10, 10});
        At(GDM_MOUSEMOVE, {13, 14});
        EXPECT_EQ(w.edOdsaz->text().toStdString(), "5.00") << "the distance to the pointer";
        At(GDM_MOUSEMOVE, {16, 10});
        Click({20, 10});
        At(GDM_MOUSEMOVE, {18, 10.005});
        EXPECT_EQ(MainPom().aC.Stat, 2);
        At(GDM_MOUSEMOVE, c.pointer);
        Click({20, 10});
        ASSERT_NE(Ed(), nullptr);
        EXPECT_EQ(Ed()->GetDimKolm(0), c.kolm);
        TDimElemHdrM m;
        Ed()->DimToMem(m, 1, 1);
        EXPECT_NEAR(m.p1.X, 10, 1e-6);
        EXPECT_NEAR(m.p1.Y, c.lineY, 1e-6) << "the dimension line on the pointer's side";
        Fed(GDM_FINISH);
        EXPECT_EQ(MainPom().aC.Stat, 0);
    }
}

// The terminators, the typed value and the sizes reach the element under edit at once; the typed value
// is the text while "Délka XY" keeps the distance.
TEST_F(VlozDimTest, ChangesReachTheElementUnderEditAtOnce) {
    TFVlozDim& w = Started();
    BaseLine({15, 8});
    Click({20, 10});
    ASSERT_NE(Ed(), nullptr);
    EXPECT_EQ(w.delXY->text().toStdString(), "10.00");
    EXPECT_EQ(w.edOmer->text().toStdString(), "10.00");
    const int32_t pid0 = Ed()->GetDimPid(0);
    w.CbxLeva->click();
    w.CbxPrava->click();
    EXPECT_EQ(Ed()->DimHdr().kflag & (dk::LeftMark | dk::RightMark), 0);
    EXPECT_EQ(w.Tool.OmHdr.kflag & (dk::LeftMark | dk::RightMark), 0);
    Type(*w.edTeVys, "0.80");
    Type(*w.edTeDel, "1.20");
    EXPECT_EQ(Ed()->DimHdr().TeVys, 40);
    EXPECT_EQ(Ed()->DimHdr().TeDel, 60);
    EXPECT_EQ(Ed()->GetDimPid(0), pid0) << "the vertex table is left alone";
    Click({15, 6});
    Type(*w.edOmer, "12.5");
    EXPECT_EQ(Ed()->GetDimTxt(1), "12.50");
    EXPECT_EQ(w.delXY->text().toStdString(), "10.00");
}

// A restored header shows in the controls; a typed point becomes the decimal comma of the system.
TEST_F(VlozDimTest, ARestoredHeaderShowsItsSizesAndFieldsTakeTheSystemSeparator) {
    TFVlozDim& w = Started();
    Type(*w.edTeDel, "1.50");
    Type(*w.edTxOdsKc, "0.70");
    w.CbxKc->click();
    w.SaveSettings();
    TFVlozDim again;
    EXPECT_EQ(again.edTeDel->text().toStdString(), "1.50");
    EXPECT_EQ(again.edTxOdsKc->text().toStdString(), "0.70");
    EXPECT_FALSE(again.CbxKc->isChecked());
    EXPECT_EQ(again.Tool.OmHdr.TeDel, 75);

    const char16_t keep = RecordsCtx().DecimalSepW;
    RecordsCtx().DecimalSepW = u',';
    Type(*again.edTeVys, "12.5");
    RecordsCtx().DecimalSepW = keep;
    EXPECT_EQ(again.edTeVys->text().toStdString(), "12,5");
    EXPECT_EQ(again.Tool.OmHdr.TeVys, 625);
}

// A sample dimension: its header in the controls, its level, the end marks' colour and line type on
// every part but the text, which keeps its own colour.
TEST_F(VlozDimTest, ASampleDimensionFillsTheTool) {
    TFVlozDim& w = Started(TCmd::fnLyxVlozDimS);
    TDleElemValues v;
    v.Cmd = 155;
    v.OmHdr = w.Tool.OmHdr;
    v.OmHdr.TeVys = 100;
    v.OmHdr.TeDel = 150;
    v.OmHdr.VcOdsaz = 25;
    v.OmHdr.VcPresah = 50;
    v.OmHdr.TxOdsKc = 75;
    v.OmHdr.kflag = dk::LeftMark | dk::Line;
    v.OmHdr.TxSymb = 0x0500;
    v.OmHdr.TeSymb = uint16_t(0x0700 | 4 << 3);
    v.TxColor = 5;
    v.TeColor = 7;
    v.TeType = uint8_t(4 << 3);
    v.Lvl = 9;
    w.FillFromSample(v);
    const std::pair<TNumEdit*, double> sizes[] = {
        {w.edTeVys, 2.0}, {w.edTeDel, 3.0}, {w.edVcOdsaz, 0.5}, {w.edVcPresah, 1.0}, {w.edTxOdsKc, 1.5}};
    for (const auto& [edit, want] : sizes)
        EXPECT_NEAR(edit->Value(0, 1000).value_or(-1), want, 1e-9) << edit->text().toStdString();
    EXPECT_TRUE(w.CbxLeva->isChecked());
    EXPECT_FALSE(w.CbxPrava->isChecked());
    EXPECT_TRUE(w.CbxKc->isChecked());
    EXPECT_EQ(w.oeLvl->value(), 9);
    EXPECT_EQ(w.oeCol->value(), 7);
    EXPECT_EQ(w.edTc->value(), 4);
    const TDimElemHdr& h = w.Tool.OmHdr;
    for (uint16_t s : {h.VcSymb, h.KcSymb, h.TeSymb}) {
        EXPECT_EQ(s >> 8, 7);
        EXPECT_EQ(s >> 3 & 0x1F, 4);
    }
    EXPECT_EQ(h.TxSymb >> 8, 5);
    EXPECT_EQ(h.TeVys, 100);
}

// With the real search the second point snaps within the aperture as the first does; Esc in the window
// ends the command as its close box does and leaves nothing of the element on the screen.
TEST_F(VlozDimTest, TheSecondPointSnapsAsTheFirstAndEscLeavesNothing) {
    Start();
    DrawLine({2, 2}, {12, 2});
    Run(TCmd::fnLyxVlozDim);
    TFVlozDim& w = *Win<TFVlozDim>(TWinClass::TFVlozDim);
    MainPom().SetDigitalizace(false); // no free points: only what the search finds is taken
    const double px = View().PixelQ;
    Click({2 + px, 2 + px});
    ASSERT_EQ(MainPom().aC.Stat, 1);
    Click({7, 5});
    At(GDM_MOUSEMOVE, {8, 3});
    At(GDM_MOUSEMOVE, {11, 2.5});
    Click({12 - px, 2 - px});
    ASSERT_EQ(MainPom().aC.Stat, 3) << "the second point one pixel off the vertex";
    ASSERT_NE(Ed(), nullptr);
    EXPECT_NEAR(DistDP(Ed()->GetDimP1D(1), {12, 2}), 0, 1e-6);
    TDimElemHdrM m;
    Ed()->DimToMem(m, 1, 1);
    const TDPoint onLine = {(m.p1.X + 12) / 2, m.p1.Y};
    EXPECT_TRUE(DrawnAt(Map->Control().grab().toImage(), onLine)) << "the element under edit shows";

    QTest::keyClick(&w, Qt::Key_Escape);
    Drain();
    EXPECT_FALSE(w.Showing());
    EXPECT_EQ(MainPom().Cmd, 0) << "the command ended";
    EXPECT_EQ(Ed(), nullptr);
    EXPECT_FALSE(DrawnAt(Map->Control().grab().toImage(), onLine)) << "nothing is left on the screen";
}

} // namespace
} // namespace tarvo::test
