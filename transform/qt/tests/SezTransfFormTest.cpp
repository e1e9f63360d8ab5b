// The point-list transformation window offscreen over a list with its drawing source: rows of identical
// points from typed numbers, the result lines and OK by type, a number the list lacks, a row switched off,
// the shift with a rotation, and what OK posts.
#include "transform/qt/SezTransf.h"

#include "display/DGData_S.h"
#include "display/DgData.h"   // GDM_GDSCLOSED
#include "display/DGBroker.h" // TEventRec
#include "display/DGBroker_Blizke.h"
#include "display/DgContext.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "pointlists/qt/SezLst.h"
#include "pointlists/qt/tests/SezDrop.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT
#include "workdrawing/MainPomPort.h"
#include "transform/pointexport/tests/ExportKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo::test {
namespace {

// A list's source that counts the redraws it is asked for.
struct TPocitanyZdroj : TGDSourceS {
    using TGDSourceS::TGDSourceS;
    void RedrawSource() override { ++Redraws; }
    int Redraws = 0;
};

class SezTransfWindow : public ExportFixture {
protected:
    SezTransfWindow() {
        MakeList({TBodSpec(84, 1, 0, 0), TBodSpec(84, 2, 10, 0), TBodSpec(84, 3, 200, 100),
                  TBodSpec(84, 4, 200, 110), TBodSpec(84, 5, 5, 5), TBodSpec(84, 6, 195, 105)});
        List->SetSezGds(&Gds);
        platform::TMessageBus& bus = platform::MessageBus();
        bus.SetMainWindow(bus.Register([this](platform::TMessage& m) { Posted.push_back(m.Msg); }));
    }
    ~SezTransfWindow() override {
        delete W.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (List)
            List->SetSezGds(nullptr);
    }
    TFSezTransf& Okno() {
        W = &OtevriSezTransf(*List, 1371, 2);
        Pump();
        return *W;
    }
    static void Pump() {
        while (platform::MessageBus().processPendingMessages()) {
        }
    }
    std::string N(uint16_t bo) const {
        return List->TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, bo, 0)));
    }
    // A row: the old point's number, then the new one's, each looked up as Enter does.
    void Radek(TFSezTransf& w, uint16_t stary, uint16_t novy) {
        w.oeCisBod1->setText(QString::fromStdString(N(stary)));
        w.HledejCislo(1);
        w.oeCisBod2->setText(QString::fromStdString(N(novy)));
        w.HledejCislo(2);
        Pump();
    }
    TPocitanyZdroj Gds{"Sez"};
    std::vector<uint32_t> Posted;
    QPointer<TFSezTransf> W;
};

TEST_F(SezTransfWindow, TwoRowsGiveTheKeyAndAffineWaitsForAThird) {
    TFSezTransf& w = Okno();
    EXPECT_EQ(SezTransfOkno(), &w);
    EXPECT_EQ(w.Tabs->tabText(w.Tabs->currentIndex()).toStdString(), "Identické body");
    EXPECT_EQ(w.cbxTransf->currentText().toStdString(), "Podobnost");
    Radek(w, 1, 3);
    EXPECT_FALSE(w.btnOK->isEnabled());
    w.NovyBod();
    Radek(w, 2, 4);
    EXPECT_FALSE(w.PanVysledek->isHidden());
    EXPECT_TRUE(w.btnOK->isEnabled());
    EXPECT_EQ(w.Vysledek[2]->text().toStdString(), "qx=1.00000000 qy=1.00000000 fi=300.0000g M0=0.000");
    const TDPoint p = TransformDP(Gds.PomTrKlic(), TDPoint{0, 10});
    EXPECT_NEAR(p.X, 110, 1e-6) << "the preview key";
    EXPECT_NEAR(p.Y, 200, 1e-6);

    w.cbxTransf->setCurrentIndex(tr_afin);
    EXPECT_TRUE(w.PanVysledek->isHidden());
    EXPECT_FALSE(w.btnOK->isEnabled());
    w.NovyBod();
    Radek(w, 5, 6);
    EXPECT_FALSE(w.PanVysledek->isHidden());
    EXPECT_TRUE(w.btnOK->isEnabled());
}

TEST_F(SezTransfWindow, ANumberTheListLacksTurnsRed) {
    TFSezTransf& w = Okno();
    w.oeCisBod1->setText("693000840099");
    w.HledejCislo(1);
    EXPECT_EQ(w.oeCisBod1->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(w.S.Radky.ActRad->stav, 0) << "nothing changed";
    EXPECT_TRUE(w.oeY1->text().isEmpty());
}

TEST_F(SezTransfWindow, ARowSwitchedOffLeavesTheIdentity) {
    TFSezTransf& w = Okno();
    Radek(w, 1, 3);
    w.NovyBod();
    Radek(w, 2, 4);
    ASSERT_TRUE(w.btnOK->isEnabled());
    w.PrepniAktivni(0);
    Pump();
    const T2DTransf k = Gds.PomTrKlic();
    EXPECT_EQ(k.A10, 0);
    EXPECT_EQ(k.A11, 1);
    EXPECT_EQ(k.A20, 0);
    EXPECT_EQ(k.A22, 1);
    EXPECT_TRUE(w.PanVysledek->isHidden());
}

TEST_F(SezTransfWindow, AShiftWithARightAngleAboutTheOldOrigin) {
    TFSezTransf& w = Okno();
    w.Tabs->setCurrentIndex(stPosun);
    w.SetStaryPocatek(TDPoint{2000, 1000}); // X, Y
    EXPECT_EQ(w.edYN->value(), 1000) << "unlocked: both origins";
    w.CBxXY0->setChecked(true);
    EXPECT_EQ(w.CBxXY0->text().toStdString(), "Poloha uzamčena");
    EXPECT_TRUE(w.GBxParam->isEnabled());
    w.SetNovyPocatek(TDPoint{7000, 5000});
    EXPECT_EQ(w.edDY->value(), 4000);
    w.edRota->setValue(100);
    const TDPoint o = TransformDP(Gds.PomTrKlic(), TDPoint{2000, 1000});
    EXPECT_NEAR(o.X, 7000, 1e-6);
    EXPECT_NEAR(o.Y, 5000, 1e-6);
    const TDPoint p = TransformDP(Gds.PomTrKlic(), TDPoint{2010, 1000});
    EXPECT_NEAR(p.X, 7000, 1e-6);
    EXPECT_NEAR(p.Y, 5010, 1e-6);
    EXPECT_TRUE(w.btnOK->isEnabled());

    // OK announces the list and posts the export's message to the main window, and closes.
    w.btnOK->click();
    Pump();
    EXPECT_EQ(Posted, (std::vector<uint32_t>{1226, 1371}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SezTransfOkno(), nullptr);
    // The preview key stays in the source.
    EXPECT_NEAR(TransformDP(Gds.PomTrKlic(), TDPoint{2000, 1000}).X, 7000, 1e-6);
}

TEST_F(SezTransfWindow, TheKeyboardKey) {
    TFSezTransf& w = Okno();
    w.Tabs->setCurrentIndex(stKlav);
    w.edA[3]->setValue(5);  // A10
    w.edA[0]->setValue(-3); // A20
    EXPECT_EQ(w.Vysledek[0]->text().toStdString(), "X=       5.000 + x * 0.000000 + y * 0.000000");
    EXPECT_EQ(w.Vysledek[3]->text().toStdString(), "dx=0.000 dy=0.000 ");
    EXPECT_EQ(Gds.PomTrKlic().A10, 5);
    EXPECT_EQ(Gds.PomTrKlic().A20, -3);
    EXPECT_TRUE(w.btnOK->isEnabled());
}

TEST_F(SezTransfWindow, AnotherTabLeavesNoKeyBehind) {
    TFSezTransf& w = Okno();
    Radek(w, 1, 3);
    w.NovyBod();
    Radek(w, 2, 4);
    ASSERT_TRUE(w.btnOK->isEnabled());
    w.CBxXY0->setChecked(true);
    w.Tabs->setCurrentIndex(stPosun);
    EXPECT_TRUE(w.PanVysledek->isHidden());
    EXPECT_FALSE(w.btnOK->isEnabled());
    EXPECT_FALSE(w.CBxXY0->isChecked()) << "the origin unlocked";
    const T2DTransf k = Gds.PomTrKlic();
    EXPECT_EQ(k.A10, 0);
    EXPECT_EQ(k.A20, 0);
    EXPECT_EQ(k.A11, 1);
    EXPECT_EQ(k.A21, 0);
}

TEST_F(SezTransfWindow, TheShiftTabsOriginsAreTheCentroids) {
    TFSezTransf& w = Okno();
    w.Tabs->setCurrentIndex(stPosun);
    w.SetStaryPocatek(TDPoint{2000, 1000});
    w.CBxXY0->setChecked(true);
    w.SetNovyPocatek(TDPoint{7000, 5000});
    w.SetRotace(100);
    EXPECT_EQ(w.S.Radky.OldCentr, (TDPoint{2000, 1000}));
    EXPECT_EQ(w.S.Radky.NewCentr, (TDPoint{7000, 5000}));
    EXPECT_NEAR(w.S.Radky.AnalKlic().rot, std::numbers::pi / 2, 1e-12);
}

TEST_F(SezTransfWindow, AnAutomaticPreviewIsARequestNotAPass) {
    TFSezTransf& w = Okno();
    w.AutoRedr->setChecked(true);
    EXPECT_FALSE(w.BtnRedr->isEnabled());
    Radek(w, 1, 3);
    Posted.clear();
    w.NovyBod();
    w.oeCisBod1->setText(QString::fromStdString(N(2)));
    w.HledejCislo(1);
    w.oeCisBod2->setText(QString::fromStdString(N(4)));
    w.HledejCislo(2);
    EXPECT_EQ(std::count(Posted.begin(), Posted.end(), 1328u), 0) << "nothing drawn meanwhile";
    EXPECT_EQ(Gds.Redraws, 0) << "the source is not drawn by the window";
    Pump();
    EXPECT_EQ(Gds.Redraws, 0);
    EXPECT_EQ(std::count(Posted.begin(), Posted.end(), 1328u), 1) << "one redraw of the views";
}

TEST_F(SezTransfWindow, OkWritesItsProtocol) {
    TFSezTransf& w = Okno();
    std::vector<std::string> prn;
    w.Protokol = [&](const std::string& l) { prn.push_back(l); };
    Radek(w, 1, 3);
    w.NovyBod();
    Radek(w, 2, 4);
    w.btnOK->click();
    Pump();
    ASSERT_GE(prn.size(), 13u);
    EXPECT_EQ(prn[0], "Podobnostní transformace " + List->FileName());
    EXPECT_EQ(prn[1], "   N   Číslo bodu        Y          X            Vy        Vx");
    EXPECT_EQ(prn[3].substr(0, 20), "   1.1 " + N(1).substr(0, 12) + " ");
    EXPECT_EQ(prn[7], std::string(70, '-'));
    EXPECT_EQ(prn[10], "qx=1.00000000 qy=1.00000000 fi=300.0000g M0=0.000");
    EXPECT_TRUE(prn[12].starts_with("Testovací kružnice SK=("))
        << prn[12] << ": the identical points' test circle";
}

// A left press in a view with the keys held, as the broker hands it on: the button in the shift state.
void Klik(TDPoint p, TShiftState sh) {
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    e.evButton = platform::mbLeft;
    e.evShift = sh + TShiftState{platform::ssLeft};
    e.evP = p;
    platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
}

// Map clicks on the shift tab, with any keys held: unlocked the origin moves both, locked only the new
// one; with the magnifier open only a click in its own view counts.
TEST_F(SezTransfWindow, MapClicksSetTheOrigins) {
    TFSezTransf& w = Okno();
    w.Tabs->setCurrentIndex(stPosun);
    Klik({2000, 1000}, {});
    EXPECT_EQ(w.edY0->value(), 1000);
    EXPECT_EQ(w.edYN->value(), 1000) << "both origins";
    Klik({3000, 1500}, {platform::ssShift});
    EXPECT_EQ(w.edY0->value(), 1500) << "with Shift too";
    struct TLupaPom : TSilentMainPom {
        bool LupaShowing() const override { return Lupa; }
        bool Lupa = false;
    } pom;
    BindMainPomPort(&pom);
    struct TUvolni {
        ~TUvolni() { BindMainPomPort(nullptr); }
    } uvolni;
    pom.Lupa = true;
    Klik({4000, 2000}, {});
    EXPECT_EQ(w.edY0->value(), 1500) << "the magnifier is open: not from another view";
    pom.MysVLupe = true;
    Klik({4000, 2000}, {});
    EXPECT_EQ(w.edY0->value(), 2000) << "from the magnifier's view";
    w.CBxXY0->setChecked(true);
    Klik({7000, 5000}, {platform::ssCtrl});
    EXPECT_EQ(w.edY0->value(), 2000);
    EXPECT_EQ(w.edYN->value(), 5000) << "locked: the new origin";
    EXPECT_EQ(w.edDX->value(), 3000);
}

// On the identical-points tab a click takes the finder's point (here a free one at the click) with the
// left button alone or with Ctrl, never with other keys or buttons, nor a double click's second press;
// 1410 from a tool starts the next row.
TEST_F(SezTransfWindow, MapClicksTakeIdenticalPoints) {
    TFSezTransf& w = Okno();
    w.Tabs->setCurrentIndex(stIdent);
    Disp().BlizkeGlob = std::make_unique<TBlizkeGds>();
    const uint16_t hledPar = Disp().HledGlob.HledPar;
    Disp().HledGlob.HledPar = HledVolny;
    const auto stary = [&] {
        return std::make_pair(w.oeY1->text().toStdString(), w.oeX1->text().toStdString());
    };
    for (platform::TShiftStateItem k :
         {platform::ssShift, platform::ssAlt, platform::ssDouble, platform::ssRight})
        Klik({100, 50}, {k});
    EXPECT_TRUE(w.oeCisBod1->text().isEmpty()) << "not with Shift, Alt, another button or as a double click";
    Klik({100, 50}, {});
    EXPECT_EQ(w.oeCisBod1->text().trimmed().toStdString(), "Volný bod") << "the old system's point";
    const auto prvni = stary();
    EXPECT_FALSE(prvni.first.empty());
    Klik({300, 70}, {platform::ssCtrl});
    EXPECT_EQ(w.oeCisBod2->text().trimmed().toStdString(), "Volný bod") << "with Ctrl the new one's";
    EXPECT_EQ(stary(), prvni);
    const TRadekDatKlice* radek = w.S.Radky.ActRad;
    TEventRec dalsi;
    dalsi.ev = GDM_NEXTKEYPT;
    platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &dalsi);
    EXPECT_NE(w.S.Radky.ActRad, radek) << "the next row of the key";
    EXPECT_TRUE(w.oeCisBod1->text().isEmpty());
    Disp().HledGlob.HledPar = hledPar;
    Disp().BlizkeGlob.reset();
}

// Enter on the shift tab goes along the old origin to the lock box and, locked, round the new origin,
// rotation and shift.
TEST_F(SezTransfWindow, EnterOnTheShiftTab) {
    TFSezTransf& w = Okno();
    w.Tabs->setCurrentIndex(stPosun);
    const auto krok = [&](QWidget* z, QWidget* na) {
        z->setFocus();
        QTest::keyClick(z, Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), na);
    };
    krok(w.edY0, w.edX0);
    krok(w.edX0, w.CBxXY0);
    w.CBxXY0->setChecked(true);
    const std::pair<QWidget*, QWidget*> kroky[] = {
        {w.edYN, w.edXN}, {w.edXN, w.edRota}, {w.edRota, w.edDY}, {w.edDY, w.edDX}, {w.edDX, w.edRota}};
    for (const auto& [z, na] : kroky)
        krok(z, na);
}

// The number fields hold a whole number of the list: with its version, 16 characters.
TEST_F(SezTransfWindow, TheNumberFieldsHoldAVersionedNumber) {
    List->SetJenIdx_0(false);
    TFSezTransf& w = Okno();
    EXPECT_EQ(w.oeCisBod1->maxLength(), 16);
    EXPECT_EQ(w.oeCisBod2->maxLength(), 16);
}

// A point dragged from the list's window onto the group being entered; the active row's point marked.
TEST_F(SezTransfWindow, ADroppedPointAndTheMarkedOne) {
    TFSezTransf& w = Okno();
    TDSezMsg drag;
    SezLstPorts().DragBod = [&]() -> TDSezMsg* { return &drag; };
    drag.Source = List.get();
    ASSERT_TRUE(List->GetBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, 3, 0))));
    drag.Bod = List->XYZData()->ActBod->FBod();
    drag.Bod.XY = {999, 999}; // taken at the press; the list has moved the point since
    QMimeData data;
    drag.Index = 7;
    data.setData(SezLstDragFormat, SezLstDragData(3));
    EXPECT_FALSE(Upust(*w.GBxStara, data)) << "a drag that is not the program's drag point";
    const QByteArray nase = SezLstDragData(7);
    data.setData(SezLstDragFormat, nase.left(nase.indexOf(' ') + 1) + "12345");
    EXPECT_FALSE(Upust(*w.GBxStara, data)) << "another program's drag of a point of the same index";
    data.setData(SezLstDragFormat, nase);
    EXPECT_FALSE(Upust(*w.GBxNova, data)) << "the new group waits for the old point";
    EXPECT_TRUE(Upust(*w.GBxStara, data));
    EXPECT_EQ(w.oeCisBod1->text().toStdString(), N(3));
    EXPECT_EQ(w.S.Radky.ActRad->stav & 1, 1);
    const TDPoint bz = w.S.Radky.ActRad->BZ();
    EXPECT_EQ(std::make_pair(bz.Y, bz.X), std::make_pair(200.0, 100.0))
        << "the point where the list has it now";
    ASSERT_TRUE(List->GetBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, 4, 0))));
    drag.Bod = List->XYZData()->ActBod->FBod();
    EXPECT_TRUE(Upust(*w.GBxNova, data));
    EXPECT_EQ(w.S.Radky.ActRad->stav, 3);
    SezLstPorts().DragBod = nullptr;
    // The complete row is active: activating its group marks its point in the map.
    Posted.clear();
    w.Aktivuj(0);
    EXPECT_NE(std::find(Posted.begin(), Posted.end(), 1228u), Posted.end());
}

TEST_F(SezTransfWindow, AFreedLayerClosesTheWindow) {
    TFSezTransf& w = Okno();
    ASSERT_EQ(w.XYZ(), List.get());
    // As the program frees a layer: its list first, then the closing is announced.
    List->SetSezGds(nullptr);
    List.reset();
    platform::MessageBus().SendToAllForms(GDM_GDSCLOSED, 0, static_cast<TGDSource*>(&Gds));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SezTransfOkno(), nullptr);
}

} // namespace
} // namespace tarvo::test
