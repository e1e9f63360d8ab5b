/*
 * Drives the raster placement window through its message receiver and its controls, then checks
 * the raster, the protocol lines and the host's command states. Stat follows the course: 0 while
 * the origin is awaited, 2 once the new place is fixed, 99 when the raster was already shifted at
 * opening. Changes reach the raster at once, so OK has only to keep and report them, while another
 * way of closing has to undo them.
 */
#include "raster/qt/PosRast.h"

#include "display/DgContext.h"
#include "foundation/DClasses.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "raster/qt/RasWinHost.h"
#include "raster/qt/tests/RasWindowFixture.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {
namespace {

class Placement : public test::RasWindowTest {
protected:
    void SetUp() override {
        RasWindowTest::SetUp();
        ras.SetOrigTr({1100000, 0, 2, 600000, -2, 0}, {tr_podob, trs_exter});
        RasWinHost().GetEnabledFn = [this] {
            auto b = std::make_unique<TEBits>();
            b->SetSize(8);
            // The two hooks add 1 and 10, so a total of 11 proves that each ran exactly once.
            ++Host;
            return b;
        };
        RasWinHost().DisabledAllFn = [this] { Host += 10; };
        // The size 8 identifies the set handed out by GetEnabledFn; Restored stays -1 until a set
        // comes back.
        RasWinHost().SetEnabledFn = [this](const TEBits& b) { Restored = b.Size(); };
    }
    void TearDown() override {
        if (w)
            w->close();
        // The closed window is freed here, while the hooks are still installed; they capture this
        // fixture, so they are cleared before it goes away.
        Drain();
        RasWinHost() = {};
        RasWindowTest::TearDown();
    }
    // A raster meant to be shifted already must be given its shift before this call, since the
    // window takes its starting state from it.
    void Open() {
        w = new TFPosRast;
        w->SetGdsRas(&own);
        w->show();
        Drain();
    }
    // The origin picked at From, its new place at To.
    void Shift(const TDPoint& from, const TDPoint& to) {
        // The first press picks the origin, the event between carries the pointer to the new place
        // and the second press fixes it. Snapped and raw points are equal, so snapping plays no
        // part.
        Send(w->Receiver(), Press(from, from));
        Send(w->Receiver(), Event(1124, to));
        Send(w->Receiver(), Press(to, to));
    }

    // Turns null when the closed window is freed, which lets TearDown skip a window the test has
    // already closed.
    QPointer<TFPosRast> w;
    int Host = 0;
    int32_t Restored = -1;
};

TEST_F(Placement, OkWithoutAChangeWritesNothing) {
    Open();
    EXPECT_EQ(Host, 11) << "the commands' states taken, then all disabled";
    EXPECT_EQ(w->windowTitle(), "Posun rastru mapa");
    EXPECT_EQ(w->Stat(), 0);
    w->edRota->setValue(5); // no effect before the origin is picked
    EXPECT_EQ(w->Params().RotMer.X, 0);
    w->BitBtn1->click();
    // Freeing is deferred, so the pointer is null only after the drain.
    Drain();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(pom.Lines.empty());
    EXPECT_TRUE(own.Calls.empty() || own.Calls.back() == "SetPosRot");
    EXPECT_FALSE(ras.JePosun());
    EXPECT_EQ(Restored, 8);
}

TEST_F(Placement, ShiftRotationAndScaleGoToTheProtocol) {
    Open();
    const TDPoint from{1000, 2000}, to{1012.5, 1996.75};
    Shift(from, to);
    EXPECT_EQ(w->Stat(), 2);
    EXPECT_EQ(w->edDX->text(), "12.500");
    EXPECT_EQ(w->edDY->text(), "-3.250");
    EXPECT_TRUE(ras.JePosun()) << "applied at once";
    w->edRota->setValue(1);
    w->edScale->setValue(1);
    // The field takes gons and the parameters hold radians: 1 gon is pi / 200, about 0.0157.
    EXPECT_NEAR(w->Params().RotMer.X, std::numbers::pi / 200, 1e-12);
    // The raster's point at the origin now lies at the new place.
    const TDPoint p = TransformDP(ras.PosRot(), from);
    // Rotation and scaling are made about the origin, so they leave its image at (1012.5, 1996.75)
    // whatever their values.
    EXPECT_NEAR(p.X, to.X, 1e-9);
    EXPECT_NEAR(p.Y, to.Y, 1e-9);
    Drain();
    EXPECT_GE(Count(GDM_REDRAWALL), 2u) << "every change redraws";
    const std::vector<uint8_t> b = w->GetSaveData();
    // Stops the test on a wrong size, as the reads below index up to the last byte.
    ASSERT_EQ(b.size(), 64u + 102);
    EXPECT_EQ(b[4], tr_posrotmer);
    EXPECT_EQ(b[5], trs_user);
    EXPECT_EQ(b[6], 0xFF);
    EXPECT_EQ(b[7], 0xFF);
    double body[6];
    // The body follows the first 64 bytes: origin, new place, then rotation and scale, six doubles
    // in 48 bytes. The other 54 of its 102 bytes must be zero.
    std::memcpy(body, b.data() + 64, sizeof body);
    EXPECT_EQ(body[0], 1000);
    EXPECT_EQ(body[3], 1996.75);
    EXPECT_EQ(body[5], 1);
    for (size_t i = 64 + 48; i < b.size(); ++i)
        EXPECT_EQ(b[i], 0) << i;
    w->BitBtn1->click();
    Drain();
    ASSERT_EQ(pom.Lines.size(), 2u);
    EXPECT_EQ(pom.Lines[0], "/data/mapa.tif - lokální posun rastru");
    // The protocol puts DY before DX and rounds to two decimals, where the fields show three.
    EXPECT_EQ(pom.Lines[1], "DY=-3.25m DX=12.50m fi=1.0000g kx=1.0000x");
    EXPECT_TRUE(ras.JePosun()) << "OK keeps the shift";
}

TEST_F(Placement, AnyOtherCloseRestoresTheRaster) {
    Open();
    Shift({0, 0}, {10, 10});
    EXPECT_TRUE(ras.JePosun());
    w->close();
    Drain();
    EXPECT_FALSE(ras.JePosun());
    EXPECT_TRUE(pom.Lines.empty());
}

TEST_F(Placement, AShiftedRasterShowsItsParametersAndCanBeCleared) {
    // Origin, new place, then rotation and scale; the difference (10, -10) agrees with the
    // transform set beside it.
    TPosRotMerDataM def{{100, 200}, {110, 190}, {0, 1}};
    ras.SetFPosRot(T2DTransfShift(10, -10), def);
    Open();
    EXPECT_EQ(w->windowTitle(), "Posun rastru mapa je posunut");
    EXPECT_EQ(w->Stat(), 99);
    EXPECT_EQ(w->edX0->text(), "100.000");
    EXPECT_EQ(w->edXN->text(), "110.000");
    EXPECT_EQ(w->edDY->text(), "-10.000");
    EXPECT_FALSE(w->GBxXY0->isEnabled());
    EXPECT_FALSE(w->GBxParam->isEnabled());
    EXPECT_TRUE(w->ChBx0->isHidden());
    // The mouse changes nothing.
    Send(w->Receiver(), Press({0, 0}, {0, 0}));
    EXPECT_EQ(w->Stat(), 99);
    // Clearing works on the open window: the raster loses its shift and picking can start again
    // from Stat 0.
    w->BtnZrus->click();
    EXPECT_FALSE(ras.JePosun());
    EXPECT_EQ(w->Stat(), 0);
    EXPECT_EQ(w->windowTitle(), "Posun rastru mapa");
    EXPECT_TRUE(w->GBxXY0->isEnabled());
}

TEST_F(Placement, CzechCaptionsAndControlsInOrder) {
    Open();
    EXPECT_EQ(w->GBxXY0->title(), QString::fromUtf8("Poloha počátku  x  "));
    EXPECT_EQ(w->GBxXYN->title(), QString::fromUtf8("Nová poloha počátku +  "));
    EXPECT_EQ(w->GBxParam->title(), "Parametry transformace");
    EXPECT_EQ(w->BtnZrus->text(), QString::fromUtf8("Zrušit posun"));
    w->resize(300, 420);
    // Lets the layout settle at the new size before positions are compared.
    QCoreApplication::processEvents();
    EXPECT_LT(w->GBxXY0->y(), w->GBxXYN->y());
    EXPECT_LT(w->GBxXYN->y(), w->GBxParam->y());
    EXPECT_LT(w->GBxParam->y(), w->BitBtn1->y());
    // The fields' positions are mapped to the window, since y() alone is relative to the direct
    // parent.
    EXPECT_LT(w->edDY->mapTo(w, QPoint()).y(), w->edDX->mapTo(w, QPoint()).y());
    EXPECT_LT(w->edRota->mapTo(w, QPoint()).y(), w->edScale->mapTo(w, QPoint()).y());
    // The origin group is highlighted while the origin is awaited.
    const QImage g0 = w->GBxXY0->grab().toImage(), gn = w->GBxXYN->grab().toImage();
    EXPECT_NE(g0.pixel(g0.width() / 2, g0.height() - 3), gn.pixel(gn.width() / 2, gn.height() - 3));
}

TEST_F(Placement, EnglishCaptions) {
    Disp().ShellSettings.English = true;
    Open();
    // The flag is shared, so it is put back at once for the other tests; the captions made while
    // opening stay English.
    Disp().ShellSettings.English = false;
    EXPECT_EQ(w->windowTitle(), "Raster movement mapa");
    EXPECT_EQ(w->GBxXY0->title(), "Origin point ");
    EXPECT_EQ(w->GBxXYN->title(), "Target point ");
    EXPECT_EQ(w->GBxParam->title(), "Transformation params");
    EXPECT_EQ(w->BtnZrus->text(), "Clear movement");
}

} // namespace
} // namespace tarvo
