// The drawing transformation window offscreen over a broker of drawings built here: what it offers,
// a typed key and a clipboard key previewed and taken back, the shift with a rotation about an origin
// set by a map click, and Storno putting the identity back.
#include "transform/qt/TrData1.h"

#include "display/DGBroker.h" // TEventRec
#include "display/DGData_S.h" // TGDSourceS
#include "display/DgData.h"
#include "foundation/DSysUtil_Records.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Messages.h"
#include "transform/tests/ExpectKey.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

namespace tarvo::test {
namespace {

class TrDataForm : public ::testing::Test {
protected:
    TrDataForm() {
        platform::MessageBus().Reset();
        for (const char* typ : {"Sez", "Bitmap Ras", "QYD Edit", "Sez"})
            Layers.push_back(CreateDS<TGDSourceS>(Bro.get(), std::string(typ)));
        Skryty = CreateDS<TGDSourceS>(Bro.get(), std::string("Sez"));
        Skryty->DSFlag |= 2;
        Layers[3]->SetTrKlic(T2DTransfShift(0.00001, 0));
    }
    ~TrDataForm() override {
        delete W.data();
        Layers.clear();
        Skryty.reset();
        Bro.reset();
        platform::MessageBus().Reset();
    }
    TFTrKlDat1& Okno() {
        W = new TFTrKlDat1(nullptr);
        W->SetBro(Bro.get());
        W->show();
        return *W;
    }
    static void Pole(TFTrKlDat1& w, const std::array<double, 6>& a) {
        for (size_t i = 0; i < 6; ++i)
            w.edA[i]->setText(QString::number(a[i], 'f', 6));
        w.Klavesnice();
    }

    std::unique_ptr<TGDBroker> Bro = std::make_unique<TGDBroker>();
    std::vector<std::unique_ptr<TGDSourceS>> Layers;
    std::unique_ptr<TGDSourceS> Skryty;
    QPointer<TFTrKlDat1> W;
};

TEST_F(TrDataForm, OffersTheDrawingsButRastersEditSourcesAndFlaggedOnes) {
    TFTrKlDat1& w = Okno();
    ASSERT_EQ(w.Vykresy().size(), 2u);
    EXPECT_EQ(w.Vykresy()[0], Layers[0].get());
    EXPECT_EQ(w.Vykresy()[1], Layers[3].get());
    EXPECT_TRUE(w.VListBox->item(0)->text().startsWith("    Sez")) << "a read-only source" << w.VListBox->item(0)->text().toStdString();
    // A shift of 0.00001 is no transformation.
    w.VListBox->setCurrentRow(1);
    EXPECT_FALSE(w.Button3->isEnabled());
    Layers[3]->SetTrKlic(T2DTransfShift(1, 0));
    w.VListBox->setCurrentRow(0);
    w.VListBox->setCurrentRow(1);
    EXPECT_TRUE(w.Button3->isEnabled());
    w.Button3->click();
    ExpectKey(Layers[3]->TrKlic(), T2DTransf{});
}

TEST_F(TrDataForm, ATypedKeyIsPreviewedAndBezTransfShowsTheDrawingUntransformed) {
    TFTrKlDat1& w = Okno();
    w.Button2->click();
    w.PageControl1->setCurrentIndex(tdKlaves);
    EXPECT_FALSE(w.btnOK->isEnabled());
    Pole(w, {1000, 1, 0, 2000, 0, 1});
    EXPECT_TRUE(w.btnOK->isEnabled());
    EXPECT_EQ(w.Vysl[0]->text(), "X=   1000.00000 + x * 1.000000000000 + y * 0.000000000000");
    w.BtnRedr1->click();
    ExpectKey(Layers[0]->TrKlic(), T2DTransfShift(1000, 2000));
    w.BtnTr0->click();
    ExpectKey(Layers[0]->TrKlic(), T2DTransf{});
    EXPECT_TRUE(w.BtnRedr1->isEnabled());
    w.BtnRedr1->click();
    ExpectKey(Layers[0]->TrKlic(), T2DTransfShift(1000, 2000));
    w.btnOK->click();
    EXPECT_TRUE(W.isNull() || !W->isVisible());
    ExpectKey(Layers[0]->TrKlic(), T2DTransfShift(1000, 2000));
}

TEST_F(TrDataForm, TheClipboardsProtocolFormFillsTheFieldsAndAFailedLineKeepsTheRest) {
    TFTrKlDat1& w = Okno();
    w.Button2->click();
    w.PageControl1->setCurrentIndex(tdKlaves);
    w.ChBoxClip->setChecked(true);
    w.Schranka("X=1267942,4890+ x* 0,9938220000+y *-0,1104750000\nY= 627313,5640+ x* 0,1104750000+y*0,9938220000");
    platform::MessageBus().processPendingMessages();
    ExpectKey(w.PomTrKlic, {1267942.489, 0.993822, -0.110475, 627313.564, 0.110475, 0.993822});
    EXPECT_TRUE(w.btnOK->isEnabled());
    w.Schranka("X=5+ x* 2+y *3\nY 1+x*1+y*1");
    EXPECT_EQ(w.edA[0]->text().toDouble(), 5);
    EXPECT_EQ(w.edA[3]->text().replace(',', '.').toDouble(), 627313.564) << "the Y line failed";
    // Without the check box nothing is captured.
    w.ChBoxClip->setChecked(false);
    w.Schranka("X=7+ x* 2+y *3\nY=1+x*1+y*1");
    EXPECT_EQ(w.edA[0]->text().toDouble(), 5);
    // Another tab starts without a key: no result lines, nothing to take or show.
    w.BtnRedr1->click();
    w.PageControl1->setCurrentIndex(tdPosun);
    EXPECT_TRUE(w.VyslPanel->isHidden());
    EXPECT_FALSE(w.BtnTr0->isEnabled());
    EXPECT_FALSE(w.btnOK->isEnabled());
}

TEST_F(TrDataForm, EitherDecimalKeyTypesTheUsersSeparator) {
    TFTrKlDat1& w = Okno();
    w.Button2->click();
    w.PageControl1->setCurrentIndex(tdKlaves);
    const char keep = RecordsCtx().DecimalSepA;
    for (const char sep : {',', '.'}) {
        RecordsCtx().DecimalSepA = sep;
        w.edA[1]->clear();
        QTest::keyClicks(w.edA[1], "1.5");
        QTest::keyClicks(w.edA[1], ",2");
        EXPECT_EQ(w.edA[1]->text().toStdString(), std::string("1") + sep + "5" + sep + "2");
    }
    RecordsCtx().DecimalSepA = keep;
}

TEST_F(TrDataForm, TheShiftTabTurnsTheDrawingAboutTheOldOriginOntoTheNewOne) {
    TFTrKlDat1& w = Okno();
    w.Button2->click();
    ASSERT_EQ(w.PageControl1->currentIndex(), tdPosun);
    // Unlocked, a click sets both origins.
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    e.evShift = TShiftState{platform::ssLeft};
    e.evP = {100, 200};
    w.MapaKlik(e);
    const TDPoint stary = w.Radky.OldCentr, novy = w.Radky.NewCentr;
    EXPECT_EQ(stary.X, 100);
    EXPECT_EQ(novy.Y, 200);
    w.CBxXY0->setChecked(true);
    e.evP = {500, 700};
    w.MapaKlik(e);
    w.edRota->setText("100");
    emit w.edRota->editingFinished();
    w.BtnRedr1->click();
    const TDPoint p = TransformDP(Layers[0]->TrKlic(), TDPoint{110, 200});
    EXPECT_NEAR(p.X, 500, 1e-9);
    EXPECT_NEAR(p.Y, 710, 1e-9);
    const TDPoint o = TransformDP(Layers[0]->TrKlic(), TDPoint{100, 200});
    EXPECT_NEAR(o.X, 500, 1e-9);
    EXPECT_NEAR(o.Y, 700, 1e-9);
    // D&Y takes effect on Enter only.
    w.edDY->setText("1000");
    const double y = w.Radky.NewCentr.Y;
    EXPECT_EQ(y, 700);
    // Another tab and back: the next click builds no rotation left from before.
    w.PageControl1->setCurrentIndex(tdKlaves);
    w.PageControl1->setCurrentIndex(tdPosun);
    EXPECT_EQ(w.edRota->text(), "0");
    EXPECT_EQ(w.Radky.AnalKlic().rot, 0);
    w.BitBtn1->click();
    ExpectKey(Layers[0]->TrKlic(), T2DTransf{});
}

// A drawing freed while the window shows leaves its list; when it is the one being placed the window
// closes without touching it.
TEST_F(TrDataForm, AFreedDrawingLeavesTheListAndClosesTheWindowPlacingIt) {
    TFTrKlDat1& w = Okno();
    w.VListBox->setCurrentRow(1);
    TGDSource* prvni = Layers[0].get();
    platform::MessageBus().SendToAllForms(GDM_GDSCLOSED, 0, prvni);
    Layers[0].reset();
    ASSERT_EQ(w.Vykresy().size(), 1u);
    EXPECT_EQ(w.Vykresy()[0], Layers[3].get());
    EXPECT_EQ(w.VListBox->count(), 1);
    EXPECT_EQ(w.VListBox->currentRow(), 0);
    w.Button2->click();
    ASSERT_EQ(w.Radky.Gds(), Layers[3].get());
    TGDSource* druhy = Layers[3].get();
    platform::MessageBus().SendToAllForms(GDM_GDSCLOSED, 0, druhy);
    Layers[3].reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(W.isNull() || !W->isVisible());
    if (W) {
        EXPECT_EQ(W->Radky.Gds(), nullptr);
    }
}

} // namespace
} // namespace tarvo::test
