// The drawing transformation window offscreen over a broker of drawings built here: what it offers,
// a typed key and a clipboard key previewed and taken back, the shift with a rotation about an origin
// set by a map click, Storno putting the identity back, and the identical points of two drawings' lists
// with the key files OK writes.
#include "transform/qt/TrData1.h"

#include "display/DGBroker.h" // TEventRec
#include "display/DGData_S.h" // TGDSourceS
#include "display/DgData.h"
#include "foundation/DSysUtil_Records.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Messages.h"
#include "display/DGBroker_Blizke.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "display/DgContext.h"
#include "pointlists/DGdsSez1.h" // TGdsSez0
#include "shell/tests/ScriptedDialogs.h"
#include "transform/DatKlice_Res.h"
#include "transform/pointexport/tests/ExportKit.h"
#include "transform/tests/ExpectKey.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTableWidget>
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
    EXPECT_TRUE(w.VListBox->item(0)->text().startsWith("    Sez"))
        << "a read-only source" << w.VListBox->item(0)->text().toStdString();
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
    w.Schranka(
        "X=1267942,4890+ x* 0,9938220000+y *-0,1104750000\nY= 627313,5640+ x* 0,1104750000+y*0,9938220000");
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

// Two drawings of coordinate lists: the old one's points and the new one's, the new ones at twice the
// distances from (Y 1000, X 2000).
class TrDataIdent : public ExportFixture {
protected:
    TrDataIdent() {
        SetShellDialogs(&Dialogs);
        Stara = Vrstva({TBodSpec(84, 1, 0, 0), TBodSpec(84, 2, 10, 0), TBodSpec(84, 3, 0, 10)}, "stara.XYZ2");
        Nova = Vrstva({TBodSpec(84, 1, 1000, 2000), TBodSpec(84, 2, 1020, 2000), TBodSpec(84, 3, 1000, 2020)},
                      "nova.XYZ2");
    }
    ~TrDataIdent() override {
        delete W.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Stara.reset();
        Nova.reset();
        Bro.reset();
        SetShellDialogs(nullptr);
    }
    std::unique_ptr<TGdsSez0> Vrstva(const std::vector<TBodSpec>& body, const std::string& name) {
        NewList(body, name).reset();
        std::string lok;
        uint8_t orez = 0;
        auto v = TGdsSez0::CreateSez(Bro.get(), Path(name), fmOpenRead | fmShareDenyNone, lok, orez, 0);
        EXPECT_NE(v->XSezObj(), nullptr) << name;
        return v;
    }
    // The window on the tab "Identické body" of the first drawing.
    TFTrKlDat1& Okno() {
        W = new TFTrKlDat1(nullptr);
        W->SetBro(Bro.get());
        EXPECT_EQ(W->GdsN(), Nova.get()) << "the new system found as the drawings are offered";
        W->show();
        W->Button2->click();
        W->PageControl1->setCurrentIndex(tdIdent);
        Pump();
        return *W;
    }
    static void Pump() {
        while (platform::MessageBus().processPendingMessages()) {
        }
    }
    std::string N(uint16_t bo) const {
        return Stara->XSezObj()->TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, bo, 0)));
    }
    // A row: the old point's number, then the new one's, each looked up as Enter does.
    void Radek(TFTrKlDat1& w, uint16_t stary, uint16_t novy) {
        w.oeCisBod1->setText(QString::fromStdString(N(stary)));
        w.HledejCislo(1);
        w.oeCisBod2->setText(QString::fromStdString(N(novy)));
        w.HledejCislo(2);
        Pump();
    }
    // A key file holding one key of the old drawing.
    void KlicPredem(const std::string& Jm) {
        TTrKliceRes t;
        TTransfHdr h;
        h.Typ = tr_podob;
        h.Soubor.Assign(Stara->SourceName());
        const std::vector<TTransfBod> pary(2);
        t.AddKey(h, pary);
        t.SaveToFile(Jm);
    }

    std::unique_ptr<TGDBroker> Bro = std::make_unique<TGDBroker>();
    std::unique_ptr<TGdsSez0> Stara, Nova;
    TScriptedDialogs Dialogs;
    QPointer<TFTrKlDat1> W;
};

// Two rows of "Podobnost" give the key with its result lines; a row switched off previews the congruent
// key of the remaining centroids; OK writes the key under the drawing's name and the reverse key with "I_"
// under the other's, each with the next serial number of its name.
TEST_F(TrDataIdent, RowsGiveTheKeyAndOkSavesItAndTheReverseKey) {
    TFTrKlDat1& w = Okno();
    ASSERT_EQ(w.Vykresy().size(), 2u);
    EXPECT_EQ(w.GdsN(), Nova.get());
    EXPECT_TRUE(w.oeCisBod2->isEnabled());
    EXPECT_EQ(w.cbxTransf->currentText().toStdString(), "Podobnost");
    EXPECT_EQ(Disp().HledGlob.OnlyGds, Stara.get()) << "the old system picks the drawing's points";
    Radek(w, 1, 1);
    EXPECT_FALSE(w.btnOK->isEnabled());
    w.NovyBod();
    Radek(w, 2, 2);
    ASSERT_TRUE(w.btnOK->isEnabled());
    EXPECT_FALSE(w.VyslPanel->isHidden());
    EXPECT_TRUE(w.Vysl[0]->text().startsWith("X=   2000.00000 + x * 2.000000000000"))
        << w.Vysl[0]->text().toStdString();
    const T2DTransf klic{2000, 2, 0, 1000, 0, 2};
    ExpectKey(w.PomTrKlic, klic);
    w.NovyBod();
    Radek(w, 3, 3);
    EXPECT_EQ(w.Lst1->rowCount(), 3);

    // The third row off: the congruent key of the first two rows' centroids, no scale.
    w.PrepniAktivni(2);
    Pump();
    ExpectKey(w.PomTrKlic, T2DTransfShift(2000, 1010 - 5));
    EXPECT_TRUE(w.btnOK->isEnabled());
    // Back on, still the congruent key, now of all three rows; the result lines show the fitted key.
    w.PrepniAktivni(2);
    Pump();
    const T2DTransf shodny = T2DTransfShift(2000 + 10.0 / 3, 1000 + 10.0 / 3);
    ExpectKey(w.PomTrKlic, shodny);
    EXPECT_TRUE(w.Vysl[0]->text().startsWith("X=   2000.00000 + x * 2.000000000000"));

    const std::string jm = Path("klice.TRF");
    KlicPredem(jm);
    Dialogs.SaveNames = {jm};
    Dialogs.Inputs = {std::string("moje")};
    w.btnOK->click();
    Pump();
    EXPECT_TRUE(W.isNull() || !W->isVisible());
    ExpectKey(Stara->TrKlic(), shodny);
    TTrKliceRes back;
    back.LoadFromFile(jm);
    ASSERT_EQ(back.Count(), 3);
    int nalezeno = 0;
    for (int32_t i = 0; i < back.Count(); ++i) {
        const TTransfHdr& h = back.MHdr(i);
        back.LoadKey(i);
        if (h.Soubor.Str() == Nova->SourceName()) {
            ++nalezeno;
            EXPECT_EQ(h.PorCis, 0);
            EXPECT_EQ(h.Hint.Str(), "I_moje");
            EXPECT_EQ(back.Pairs(i)[0].BoS[0], 2000) << "the sides swapped";
            ExpectKey(back.Klc, T2DTransf{-1000, 0.5, 0, -500, 0, 0.5});
        } else if (h.Soubor.Str() == Stara->SourceName() && h.Count == 3) {
            ++nalezeno;
            EXPECT_EQ(h.PorCis, 1) << "after the key already there";
            EXPECT_EQ(h.Hint.Str(), "moje");
            EXPECT_EQ(h.Typ, tr_podob);
            EXPECT_EQ(back.Pairs(i)[1].BoS[1], 10);
            ExpectKey(back.Klc, klic);
        }
    }
    EXPECT_EQ(nalezeno, 2);
}

// With one drawing offered there is no new system: its number field is disabled and OK writes the key
// alone; a key file that cannot be written keeps the window with OK disabled.
TEST_F(TrDataIdent, OneDrawingSavesNoReverseKeyAndAFailedWriteKeepsTheWindow) {
    Nova.reset();
    TFTrKlDat1& w = Okno();
    ASSERT_EQ(w.Vykresy().size(), 1u);
    EXPECT_EQ(w.GdsN(), nullptr);
    EXPECT_FALSE(w.oeCisBod2->isEnabled());
    EXPECT_FALSE(w.PageControl1->isTabVisible(tdDvaSez));
    for (uint16_t b : {1, 2}) {
        if (b == 2)
            w.NovyBod();
        w.oeCisBod1->setText(QString::fromStdString(N(b)));
        w.HledejCislo(1);
        w.VezmiBod(2, "cil", {b * 10.0 + 100, 50});
    }
    Pump();
    ASSERT_TRUE(w.btnOK->isEnabled());
    EXPECT_FALSE(w.PageControl1->isTabVisible(tdDvaSez)) << "no second list";
    Dialogs.SaveNames = {Path("chybi/klice.TRF")};
    Dialogs.Inputs = {std::string()};
    Dialogs.Answers = {mrOk};
    w.btnOK->click();
    Pump();
    ASSERT_FALSE(W.isNull());
    EXPECT_TRUE(W->isVisible());
    EXPECT_FALSE(W->btnOK->isEnabled());
    EXPECT_EQ(Dialogs.Answers.size(), 0u) << "the error was told";

    // Excluding a row leaves one row and no key: OK with the identity as the preview.
    w.VyloucitBod(0);
    Pump();
    EXPECT_EQ(w.Lst1->rowCount(), 1);
    ExpectKey(w.PomTrKlic, T2DTransf{});
    w.NovyBod();
    w.oeCisBod1->setText(QString::fromStdString(N(3)));
    w.HledejCislo(1);
    w.VezmiBod(2, "cil", {150, 60});
    Pump();
    const std::string jm = Path("klice.TRF");
    Dialogs.SaveNames = {jm};
    Dialogs.Inputs = {std::nullopt};
    w.btnOK->click();
    Pump();
    TTrKliceRes back;
    back.LoadFromFile(jm);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.MHdr(0).Soubor.Str(), Stara->SourceName());
    EXPECT_EQ(back.MHdr(0).Hint.Str(), "") << "the comment box cancelled";
}

// A click takes the finder's point (a free one here) into the group being entered: the old one carried
// into the drawing's own coordinates, the filters following the side; 1410 starts the next row.
TEST_F(TrDataIdent, MapClicksTakeTheRowsPoints) {
    Stara->SetTrKlic(T2DTransfShift(5, 7));
    TFTrKlDat1& w = Okno();
    Disp().BlizkeGlob = std::make_unique<TBlizkeGds>();
    const uint16_t hledPar = Disp().HledGlob.HledPar;
    Disp().HledGlob.HledPar = HledVolny;
    const auto klik = [&](const TDPoint& p) {
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evShift = TShiftState{platform::ssLeft};
        e.evButton = platform::mbLeft;
        e.evP = p;
        platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    };
    Disp().HledGlob.OnlyGds = nullptr; // the free point is no drawing's
    klik({100, 50});
    EXPECT_EQ(w.oeY1->text().replace(',', '.').toDouble(), 43) << "50 - 7";
    EXPECT_EQ(Disp().HledGlob.SkipGds, Stara.get()) << "the new system skips the drawing";
    klik({300, 70});
    EXPECT_EQ(w.oeY2->text().replace(',', '.').toDouble(), 70);
    const TRadekDatKlice* radek = w.Radky.ActRad;
    TEventRec dalsi;
    dalsi.ev = GDM_NEXTKEYPT;
    platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &dalsi);
    EXPECT_NE(w.Radky.ActRad, radek);
    EXPECT_EQ(w.Lst1->rowCount(), 2);
    // Without "Body z grafiky" a click takes nothing, a tool starts no row and the filters are off.
    w.CbxGrafika->setChecked(false);
    EXPECT_EQ(Disp().HledGlob.OnlyGds, nullptr);
    klik({400, 80});
    EXPECT_TRUE(w.oeCisBod1->text().isEmpty());
    w.VezmiBod(1, "x", {1, 1});
    w.VezmiBod(2, "y", {2, 2});
    ASSERT_TRUE(w.BtnNovBodKlc->isEnabled());
    platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &dalsi);
    EXPECT_EQ(w.Lst1->rowCount(), 2);
    Disp().HledGlob.HledPar = hledPar;
    Disp().BlizkeGlob.reset();
}

// A key file's keys of a drawing of the same file name are listed, those of another folder with a note,
// the last one taken at once as the rows of its points; a key of one pair is not taken.
TEST_F(TrDataIdent, SavedKeysOfTheDrawingAreListedAndTaken) {
    const std::string jm = Path("ulozene.TRF");
    {
        TTrKliceRes t;
        TTransfHdr h;
        const std::vector<TTransfBod> dva = {
            {TString15::Of("1"), {0, 0, 0}, TString15::Of("1"), {2000, 1000, 0}},
            {TString15::Of("2"), {0, 10, 0}, TString15::Of("2"), {2000, 1020, 0}}};
        // The drawing's name in capitals is the same name; a type the fit does not know is not taken.
        h.Typ = 5;
        h.Soubor.Assign(platform::UpperCaseUtf8(Stara->SourceName()));
        t.AddKey(h, dva);
        h.Typ = tr_podob;
        h.PorCis = 1;
        h.Soubor.Assign(Stara->SourceName());
        h.Hint.Assign("dva");
        t.AddKey(h, dva);
        h.Soubor.Assign("/a/jinde/" + platform::ExtractFileName(Stara->SourceName()));
        h.Hint.Assign("jeden");
        t.AddKey(h, {{TString15::Of("1"), {0, 0, 0}, TString15::Of("1"), {2000, 1000, 0}}});
        h.Soubor.Assign(Nova->SourceName());
        t.AddKey(h, {{}, {}});
        t.SaveToFile(jm);
    }
    TFTrKlDat1& w = Okno();
    w.PageControl1->setCurrentIndex(tdNacti);
    Dialogs.OpenNames = {jm};
    w.BtnSoubor->click();
    ASSERT_EQ(w.ListBox1->count(), 3);
    EXPECT_TRUE(w.ListBox1->item(0)->text().endsWith(QString::fromUtf8(" ! jiný adresář !")))
        << w.ListBox1->item(0)->text().toStdString();
    EXPECT_FALSE(w.ListBox1->item(1)->text().contains(QString::fromUtf8("jiný")))
        << "the case is no other folder";
    EXPECT_TRUE(w.ListBox1->item(2)->text().startsWith("  1   2 "))
        << w.ListBox1->item(2)->text().toStdString();
    EXPECT_TRUE(w.ListBox1->item(2)->text().contains(" dva "));
    const T2DTransf klic{2000, 2, 0, 1000, 0, 2};
    ExpectKey(w.PomTrKlic, klic);
    EXPECT_TRUE(w.btnOK->isEnabled());
    EXPECT_EQ(w.Radky.Count(), 2);
    EXPECT_EQ(w.Radky.ActCount(), 2);
    EXPECT_EQ(w.cbxTransf->currentIndex(), tr_podob);

    w.VezmiUlozeny(0);
    EXPECT_FALSE(w.btnOK->isEnabled()) << "one pair is no key";
    w.VezmiUlozeny(1);
    EXPECT_FALSE(w.btnOK->isEnabled()) << "an unknown type";
    // Leaving the tab with no key taken leaves nothing; with a key the identical points keep it.
    w.VezmiUlozeny(2);
    w.PageControl1->setCurrentIndex(tdIdent);
    EXPECT_EQ(w.Radky.ActCount(), 2);
    ExpectKey(w.PomTrKlic, klic);
    // OK there asks for a key file (added to without an overwrite question): cancelled, the window closes
    // all the same.
    Dialogs.SaveNames = {std::nullopt};
    w.btnOK->click();
    Pump();
    ASSERT_FALSE(Dialogs.SaveSpecs.empty());
    EXPECT_TRUE(Dialogs.SaveSpecs.back().NoOverwritePrompt);
    EXPECT_TRUE(W.isNull() || !W->isVisible());
    EXPECT_TRUE(Dialogs.SaveNames.empty());
}

// "Dva seznamy" over a key of two identical points: the old points carried by the key paired with the
// new ones and classed (0.149 within the limit 0.15, 0.15 over it), the pairs switched by a double click
// at the row's start only, the old list written transformed with its protocol, and every pair excluded
// giving one empty row and no key.
class TrDataDvaSez : public TrDataIdent {
protected:
    TrDataDvaSez() {
        Stara = Vrstva({TBodSpec(84, 1, 0, 0), TBodSpec(84, 2, 100, 0), TBodSpec(84, 3, 0, 100),
                        TBodSpec(84, 4, 100, 100), TBodSpec(84, 5, 500, 500)},
                       "stara2.XYZ2");
        Nova = Vrstva({TBodSpec(84, 1, 1000, 2000), TBodSpec(84, 2, 1100, 2000),
                       TBodSpec(84, 3, 1000.149, 2100), TBodSpec(84, 4, 1100, 2100.15)},
                      "nova2.XYZ2");
    }
    // A text file written in the program's code page, as UTF-8.
    static std::string Obsah(const std::string& f) {
        std::string b;
        int err = 0;
        EXPECT_EQ(platform::ReadFileInto(f, b, err), platform::TReadFail::None) << f;
        return AnsiToUtf8(b);
    }
    // The button goes down at X in the row, then the row's double click.
    static void DvojKlik(TFTrKlDat1& w, int Item, int X) {
        QListWidgetItem* it = w.VListBox1->item(Item);
        const QPointF at(X, w.VListBox1->visualItemRect(it).center().y());
        QMouseEvent press(QEvent::MouseButtonPress, at, w.VListBox1->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(w.VListBox1->viewport(), &press);
        emit w.VListBox1->itemDoubleClicked(it);
    }
};

// The save dialog and the comment box let events in: a drawing freed meanwhile writes no key file.
TEST_F(TrDataIdent, ADrawingFreedWhileTheKeyIsSavedWritesNothing) {
    TFTrKlDat1& w = Okno();
    Radek(w, 1, 1);
    w.NovyBod();
    Radek(w, 2, 2);
    ASSERT_TRUE(w.btnOK->isEnabled());
    const std::string jm = Path("klice.TRF");
    Dialogs.SaveNames = {jm};
    Dialogs.Inputs = {std::string("x")};
    Dialogs.Answers = {mrOk};
    int volani = 0;
    Dialogs.WhileChoosing = [&] {
        if (++volani == 2) { // the comment box
            platform::MessageBus().SendToAllForms(GDM_GDSCLOSED, 0, static_cast<TGDSource*>(Stara.get()));
            Stara.reset();
        }
    };
    w.btnOK->click();
    Dialogs.WhileChoosing = nullptr;
    EXPECT_FALSE(platform::FileExists(jm));
    EXPECT_TRUE(Dialogs.Answers.empty()) << "the failure told";
}

TEST_F(TrDataDvaSez, PairsAreComparedSwitchedWrittenAndTaken) {
    TFTrKlDat1& w = Okno();
    EXPECT_FALSE(w.PageControl1->isTabVisible(tdDvaSez)) << "no key yet";
    Radek(w, 1, 1);
    w.NovyBod();
    Radek(w, 2, 2);
    ASSERT_TRUE(w.PageControl1->isTabVisible(tdDvaSez));
    w.PageControl1->setCurrentIndex(tdDvaSez);
    EXPECT_FALSE(w.CbxGrafika->isChecked());
    ExpectKey(Stara->TrKlic(), T2DTransfShift(2000, 1000)); // applied before comparing
    EXPECT_EQ(w.StMezni->text().toStdString(), "0.15");
    EXPECT_TRUE(w.PanVyslDvaSez->isHidden());
    w.BtnBlizke->click();
    EXPECT_FALSE(w.BtnBlizke->isEnabled());
    ASSERT_EQ(w.VListBox1->count(), 4) << "the point without a partner has no pair";
    EXPECT_FALSE(w.PanVyslDvaSez->isHidden());
    EXPECT_EQ(w.VyslDvaSez[0]->text().toStdString(), "   4 blízkých bodů");
    EXPECT_EQ(w.VyslDvaSez[3]->text().toStdString(), "   1 bod překracuje mezní odchylku");
    EXPECT_EQ(w.VListBox1->item(2)->background().color(), QColor(255, 255, 0)) << "0.149";
    EXPECT_EQ(w.VListBox1->item(3)->background().color(), QColor(255, 0, 255)) << "0.15";
    EXPECT_TRUE(w.VListBox1->item(3)->text().startsWith("x")) << "over the limit: excluded";
    EXPECT_TRUE(w.VListBox1->item(0)->text().startsWith("  Id")) << "an identical point";
    w.show();
    DvojKlik(w, 3, 40);
    EXPECT_TRUE(w.VListBox1->item(3)->text().startsWith("x")) << "beyond the first 14 pixels";
    DvojKlik(w, 3, 5);
    EXPECT_TRUE(w.VListBox1->item(3)->text().startsWith(" ")) << "taken";
    DvojKlik(w, 3, 5);
    EXPECT_TRUE(w.VListBox1->item(3)->text().startsWith("x")) << "excluded by the user";

    const std::string vystup = Path("body.TXT"), prot = Path("body_Prot.TXT");
    Dialogs.SaveNames = {vystup, prot};
    w.Button5->click();
    ASSERT_EQ(Dialogs.SaveSpecs.size(), 2u);
    EXPECT_EQ(Dialogs.SaveSpecs[1].FileName, "body_Prot.TXT");
    const std::string body = Obsah(vystup);
    EXPECT_NE(body.find(" 1500.000 2500.000 0.000 3\r\n"), std::string::npos) << body;
    const std::string p = Obsah(prot);
    EXPECT_EQ(p.rfind("Protokol transformace", 0), 0u);
    EXPECT_NE(p.find("Porovnání blízkých bodů do vzdálenosti 1.0 m"), std::string::npos);
    EXPECT_NE(p.find(" x "), std::string::npos);
    EXPECT_NE(p.find(" Překročena odchylka!"), std::string::npos);

    for (int i = 0; i < 3; ++i)
        DvojKlik(w, i, 5);
    w.Button4->click();
    EXPECT_EQ(w.PageControl1->currentIndex(), tdIdent);
    EXPECT_EQ(w.Radky.Count(), 1);
    EXPECT_EQ(w.Radky.ActCount(), 0);
    EXPECT_FALSE(w.btnOK->isEnabled());
    EXPECT_EQ(w.VListBox1->count(), 0);
}

// A click on the caption "Střední chyba" does what "Storno" does.
TEST_F(TrDataDvaSez, TheStandardDeviationsCaptionActsAsStorno) {
    TFTrKlDat1& w = Okno();
    Radek(w, 1, 1);
    w.NovyBod();
    Radek(w, 2, 2);
    w.PageControl1->setCurrentIndex(tdDvaSez);
    ExpectKey(Stara->TrKlic(), T2DTransfShift(2000, 1000));
    QTest::mouseClick(w.Label10, Qt::LeftButton);
    ExpectKey(Stara->TrKlic(), T2DTransf{});
    EXPECT_TRUE(W.isNull() || !W->isVisible());
}

// A drawing freed while the output's save dialog is open ends the work without writing.
TEST_F(TrDataDvaSez, ADrawingFreedWhileTheOutputIsChosenWritesNothing) {
    TFTrKlDat1& w = Okno();
    Radek(w, 1, 1);
    w.NovyBod();
    Radek(w, 2, 2);
    w.PageControl1->setCurrentIndex(tdDvaSez);
    w.BtnBlizke->click();
    ASSERT_FALSE(w.PanVyslDvaSez->isHidden());
    const std::string vystup = Path("body.TXT");
    Dialogs.SaveNames = {vystup};
    Dialogs.WhileChoosing = [&] {
        platform::MessageBus().SendToAllForms(GDM_GDSCLOSED, 0, static_cast<TGDSource*>(Nova.get()));
        Nova.reset();
    };
    w.Button5->click();
    Dialogs.WhileChoosing = nullptr;
    EXPECT_FALSE(platform::FileExists(vystup));
    EXPECT_FALSE(w.DvaSez.Existuje()) << "the comparison dropped with its list";
    EXPECT_FALSE(w.PgDvaSez->isTabVisible(1));
}

} // namespace
} // namespace tarvo::test
