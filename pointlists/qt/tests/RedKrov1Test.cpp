/*
 * Tests the reduction window against a TRedDel owned by the fixture: values typed, switched or
 * clicked are checked in the window's fields and result label and in Red. The message bus is reset
 * around each test, as the window listens on it for map clicks.
 */
#include "pointlists/qt/RedKrov1.h"

#include "display/DGBroker.h" // TEventRec
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Messages.h"
#include "transform/RedDel.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace tarvo::test {
namespace {

class RedKrov1 : public ::testing::Test {
protected:
    RedKrov1() { platform::MessageBus().Reset(); }
    ~RedKrov1() override {
        // W turns null once the window has freed itself, and deleting null does nothing.
        delete W;
        platform::MessageBus().Reset();
    }
    TFRedKrov1& Okno() {
        W = new TFRedKrov1(Red);
        W->show();
        return *W;
    }
    // A field typed and left.
    static void Zadej(QLineEdit& e, const QString& t) {
        e.setText(t);
        // setText alone does not emit editingFinished.
        emit e.editingFinished();
    }
    std::string Vysledek() const { return W->LabRed->text().toStdString(); }

    TRedDel Red;
    QPointer<TFRedKrov1> W;
};

TEST_F(RedKrov1, ShowsTheReductionAtThePointAndHeight) {
    TFRedKrov1& w = Okno();
    EXPECT_EQ(w.windowTitle().toStdString(), "Red. SJTSK");
    EXPECT_EQ(Vysledek(), "0.00 [mm/km]");
    Zadej(*w.RedY, "720000");
    Zadej(*w.RedX, "960000");
    EXPECT_EQ(Vysledek(), "21.21 [mm/km]");
    // The height adds -100.00 to the result: 21.21 - 100.00 = -78.79. The comma is read as a
    // decimal point.
    Zadej(*w.RedZ, "638,1");
    EXPECT_EQ(Vysledek(), "-78.79 [mm/km]");
    EXPECT_DOUBLE_EQ(Red.XY0().X, 960000);
    EXPECT_DOUBLE_EQ(Red.XY0().Y, 720000);
    EXPECT_DOUBLE_EQ(Red.Z0(), 638.1);
    Zadej(*w.RedX, "0");
    EXPECT_EQ(Vysledek(), "-100.00 [mm/km]") << "only the zero-horizon part";

    // Turning the switch on changes Red but not the shown value, which stays at -100.00 until the
    // height is 0.
    w.CbNulHor->setChecked(true);
    EXPECT_TRUE(Red.RedNulHor());
    EXPECT_EQ(Vysledek(), "-100.00 [mm/km]");
    Zadej(*w.RedZ, "0");
    EXPECT_EQ(Vysledek(), "0.00 [mm/km]") << "the switch does not enter the value";
}

TEST_F(RedKrov1, TheCloseButtonRestoresAndOkKeeps) {
    Red.SetXYZ(1000000, 700000, 250);
    TFRedKrov1& w = Okno();
    EXPECT_EQ(w.RedY->text().toStdString(), "700000");
    EXPECT_EQ(w.RedX->text().toStdString(), "1000000");
    EXPECT_EQ(w.RedZ->text().toStdString(), "250");
    const double puvodni = Red.NulH();
    Zadej(*w.RedY, "720000");
    Zadej(*w.RedX, "960000");
    Zadej(*w.RedZ, "638.1");
    w.CbNulHor->setChecked(true);
    w.close(); // the window's close button
    // The window frees itself through a deferred delete, which no event loop runs here, so it is
    // sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(W.isNull()) << "closing frees the window";
    EXPECT_DOUBLE_EQ(Red.XY0().X, 1000000);
    EXPECT_DOUBLE_EQ(Red.XY0().Y, 700000);
    EXPECT_DOUBLE_EQ(Red.Z0(), 250);
    EXPECT_FALSE(Red.RedNulHor());
    EXPECT_DOUBLE_EQ(Red.NulH(), puvodni);

    // The second window starts from the restored values; this time OK must leave the new height
    // and switch in Red.
    TFRedKrov1& w2 = Okno();
    Zadej(*w2.RedZ, "638.1");
    w2.CbNulHor->setChecked(true);
    w2.BtnOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(W.isNull());
    EXPECT_DOUBLE_EQ(Red.Z0(), 638.1);
    EXPECT_TRUE(Red.RedNulHor());
}

TEST_F(RedKrov1, ALeftClickInTheMapMovesThePoint) {
    TFRedKrov1& w = Okno();
    TEventRec e;
    // evP holds X first, so 960000 must land in RedX and 720000 in RedY.
    e.evP = {960000, 720000};
    platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    EXPECT_EQ(Vysledek(), "0.00 [mm/km]") << "a move without the left button";
    // The same point again, now with the left button held: the fields change.
    e.evShift = platform::TShiftState{platform::ssLeft};
    platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    EXPECT_EQ(w.RedY->text().toStdString(), "720000");
    EXPECT_EQ(w.RedX->text().toStdString(), "960000");
    EXPECT_EQ(Vysledek(), "21.21 [mm/km]");
    w.hide();
    e.evP = {0, 0};
    platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    EXPECT_EQ(w.RedY->text().toStdString(), "720000") << "a hidden window takes no clicks";
}

} // namespace
} // namespace tarvo::test
