#include "printing/PrnPrev.h"
#include "printing/qt/PrnPrev0.h"
#include "printing/qt/PrnPrev1.h"
#include "printing/PrnWiz_.h"
#include "platform/Canvas.h"
#include "platform/qtprint/PictureDevice.h"

#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "foundation/JxDevInf.h"         // GetDeviceParam1
#include "platform/Canvas.h"
#include "platform/Print.h"
#include "platform/Screen.h"
#include "platform/testsupport/FakePrinter.h"
#include "printing/tests/WidgetTestApp.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <QScrollBar>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <limits>

namespace tarvo::test {
namespace {

// The zoom rules as the previews apply them, steps in extended precision from the stored zoom.
TEST(NahledZoom, OpensKeysAndButtonsStepAsTheyAlwaysDid) {
    EXPECT_DOUBLE_EQ(NahledOteviraci(1.27), 1.2);
    EXPECT_DOUBLE_EQ(NahledOteviraci(0.07), 0.07);
    EXPECT_DOUBLE_EQ(NahledOteviraci(0.005), 0.05);
    const struct {
        char16_t Key;
        double From, To; // 0: no change
    } keys[] = {{u'+', 0.34, 0.4}, {u'+', 0.4, 0.5}, {u'+', 0.46, 0.5}, {u'-', 0.4, 0.3}, {u'-', 0.46, 0.3},
                {u'-', 0.49, 0.3}, {u'-', 0.1, 0},   {u'/', 0.1, 0.05}, {u'*', 0.3, 0.6}, {u'0', 0.3, 1},
                {u'7', 0.3, 0.7},  {u'\r', 2, 0.5},  {u' ', 2, 0.5},    {u'a', 2, 0.5}};
    for (const auto& k : keys)
        EXPECT_NEAR(NahledKlavesa(k.Key, k.From), k.To, 1e-12) << char(k.Key) << " at " << k.From;
    EXPECT_DOUBLE_EQ(NahledTlacitkoMinus(0.15), 0.15) << "the step down would give 0";
    EXPECT_DOUBLE_EQ(NahledTlacitkoMinus(0.46), 0.3);
    EXPECT_DOUBLE_EQ(NahledTlacitkoPul(0.1), 0.1);
    EXPECT_DOUBLE_EQ(NahledTlacitkoPul(0.4), 0.2);
    EXPECT_EQ(NahledTitulek(0.5, u','), "Náhled 50,00%");
    EXPECT_EQ(NahledTitulek(80, u','), "Náhled 8000%");
    EXPECT_EQ(NahledPoloha(12.34, 5), "X=12.3, Y=5.0 [mm]");
}

class Nahled0 : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetPrinter(&Printer);
        RecordsCtx().UserFormatSettings.DecimalSeparator = u',';
    }
    void TearDown() override {
        platform::SetPrinter(nullptr);
        RecordsCtx().Reset();
    }
    TWidgetTestApp App;
    TFakePrinter Printer{2400, 3285, 300};
};

// The sheet preview of the printer: it opens at the zoom that fits the screen, its sizes follow the zoom
// (a sheet Hmax + 10 high whatever the zoom), a key and a button zoom, the cursor shows millimetres from the
// sheet's corner, and without a procedure the printable area is white.
TEST_F(Nahled0, ShowsTheSheetAtItsZoomWhiteWithoutAProcedure) {
    TFPrnNahled0 w;
    w.show();
    const TDeviceParam1 page = GetDeviceParam1(&Printer.Caps());
    const double ppi = platform::Screen().PixelsPerInch();
    const double f = std::min(double(platform::Screen().Height() - 19 - 40) / (page.FHEIGHT * ppi / 300),
                              double(platform::Screen().Width() - 16) / (page.FWIDTH * ppi / 300));
    EXPECT_DOUBLE_EQ(w.Scale, NahledOteviraci(f));
    EXPECT_EQ(w.R.w, int(std::nearbyint(page.PageWidth * ppi * w.Scale / 300)));
    EXPECT_EQ(w.pbPreView->geometry().topLeft(), QPoint(w.R.l0, w.R.t0));

    QTest::keyClick(&w, Qt::Key_5);
    EXPECT_DOUBLE_EQ(w.Scale, 0.5);
    w.pbPreView->grab(); // painted
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Náhled 50,00%"));
    w.Button3->click();
    EXPECT_DOUBLE_EQ(w.Scale, 0.6);
    w.Button2->click();
    EXPECT_DOUBLE_EQ(w.Scale, 0.3);

    const QImage shown = w.pbPreView->grab().toImage();
    bool white = !shown.isNull();
    for (int y = 0; white && y < shown.height(); y += 7)
        for (int x = 0; white && x < shown.width(); x += 7)
            white = shown.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(white) << "no procedure: a white area";

    w.MinPgLeft = 1;
    QTest::mouseMove(w.pbPreView, QPoint(10, 20));
    const double k = 25.4 / ppi / w.Scale;
    EXPECT_EQ(w.LabXY->text().toStdString(), NahledPoloha((10 + w.R.l0) * k + 1, (20 + w.R.t0) * k));

    w.Hmax = 300;
    for (const double z : {0.3, 1.0}) {
        w.Zmen(z);
        EXPECT_EQ(w.R.h0, 310) << z;
        EXPECT_EQ(w.height(), 310 + 19) << "sized for the sheet " << z;
    }
    w.Hmax = 0;

    // On the window: the keys and buttons, a step that would give 0 and zooms no widget can show change
    // nothing.
    w.Zmen(0.1);
    QTest::keyClick(&w, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(w.Scale, 0.1);
    w.Zmen(0.15);
    w.Button4->click();
    EXPECT_DOUBLE_EQ(w.Scale, 0.15);
    w.Zmen(0.3);
    w.Button1->click();
    EXPECT_DOUBLE_EQ(w.Scale, 0.6);
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(w.Scale, 0.5);
    QTest::keyClick(&w, Qt::Key_Space);
    EXPECT_DOUBLE_EQ(w.Scale, 0.5);
    EXPECT_TRUE(w.isVisible()) << "Enter is a zoom key, not the dialog's default button";
    for (const double z : {1e300, std::numeric_limits<double>::infinity(), 1e6}) {
        w.Zmen(z);
        EXPECT_DOUBLE_EQ(w.Scale, 0.5) << z;
    }
    // Zoomed past the screen: the window, frame and all, within the screen.
    w.Zmen(4);
    EXPECT_LE(w.frameGeometry().height(), platform::Screen().Height());
    EXPECT_LE(w.frameGeometry().width(), platform::Screen().Width());
}

// The procedure paints on the printable area with the zoom and the offsets; Esc closes the window.
TEST_F(Nahled0, TheProcedurePaintsAndEscCloses) {
    TFPrnNahled0 w;
    std::vector<double> scales;
    w.DrawPreView = [&](QWidget* sender, QPainter& p, double scale, int32_t l0, int32_t t0) {
        EXPECT_EQ(sender, w.pbPreView);
        EXPECT_EQ(l0, w.R.l0);
        EXPECT_EQ(t0, w.R.t0);
        scales.push_back(scale);
        p.fillRect(0, 0, 10, 10, Qt::black);
    };
    w.show();
    w.Zmen(0.4);
    const QImage shown = w.pbPreView->grab().toImage();
    ASSERT_FALSE(scales.empty());
    EXPECT_DOUBLE_EQ(scales.back(), 0.4);
    EXPECT_EQ(shown.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(20, 20), qRgb(255, 255, 255));
    QTest::keyClick(&w, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
}

// The wizard's preview: it opens at the zoom that fits the work area, kept as the print object's, shows the
// sheet in the tooltip colour under the printable area, and keeps its painting while the box is dragged.
TEST_F(Nahled0, TheWizardsPreviewOpensAtTheObjectsZoomAndKeepsItsPaintingWhileDragged) {
    TPrnWizObj wiz(nullptr);
    wiz.SetOutPa(GetDeviceParam1(&Printer.Caps()));
    wiz.CreateNewPage();
    TTextPg* field = wiz.CreateNewTxPage();
    field->XOfset = 20, field->YOfset = 20, field->XWidth = 40, field->YHeight = 20;
    field->MFtext =
        platform::TPictureDevice::Record(field->XWidth, field->YHeight, 300, [](platform::TCanvas& c) {
            c.Brush = {platform::clBlack, platform::bsSolid};
            c.FillRect({0, 0, 10000, 10000});
        });
    TFPrnNahled w;
    w.Own = &wiz;
    w.show();
    const platform::TRect a = platform::Screen().Monitors().front().WorkArea;
    const TNahledRozmery one = NahledRozmery(wiz.FOutPa, platform::Screen().PixelsPerInch(), 1);
    const double f =
        std::min(double(a.Bottom - a.Top - 19 - 40) / one.h0, double(a.Right - a.Left - 16) / one.w0);
    EXPECT_DOUBLE_EQ(wiz.scale(), NahledOteviraci(f));
    EXPECT_EQ(w.PBf->geometry(), QRect(8, 8, w.R.w0, w.R.h0));
    EXPECT_EQ(w.pbPreView->geometry(), QRect(w.R.l0 + 8, w.R.t0 + 8, w.R.w, w.R.h));
    EXPECT_EQ(w.PBf->palette().color(QPalette::Window), w.PBf->palette().color(QPalette::ToolTipBase));
    QTest::keyClick(&w, Qt::Key_5);
    EXPECT_DOUBLE_EQ(wiz.scale(), 0.5);

    const QImage before = w.pbPreView->grab().toImage();
    ASSERT_LT(qGray(before.pixel(int(40 * 96 / 25.4 * 0.5), int(30 * 96 / 25.4 * 0.5))), 128) << "the field";
    field->XOfset += 30;
    w.pbPreView->setCursor(Qt::SizeAllCursor);
    EXPECT_EQ(w.pbPreView->grab().toImage(), before) << "not repainted while dragged";
    w.pbPreView->unsetCursor();
    EXPECT_NE(w.pbPreView->grab().toImage(), before);

    // The wheel over the sheet: a notch towards the user scrolls up a line, the other way down; parts of a
    // notch add up; sideways turns and a touchpad's begin and end are the box's own.
    w.Zmen(3);
    QScrollBar* bar = w.ScrollBox1->verticalScrollBar();
    QScrollBar* across = w.ScrollBox1->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 3 * bar->singleStep());
    ASSERT_GT(across->maximum(), 0);
    bar->setValue(2 * bar->singleStep());
    const auto turn = [&](QWidget* over, QPoint delta, Qt::ScrollPhase phase = Qt::NoScrollPhase) {
        QWheelEvent e(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), delta, Qt::NoButton,
                      Qt::NoModifier, phase, false);
        QCoreApplication::sendEvent(over, &e);
    };
    const int line = bar->singleStep();
    turn(w.pbPreView, {0, -120});
    EXPECT_EQ(bar->value(), line);
    turn(w.pbPreView, {0, 120});
    turn(w.pbPreView, {0, 120});
    EXPECT_EQ(bar->value(), 3 * line);
    for (int part = 1; part <= 4; ++part) {
        turn(w.pbPreView, {0, -30});
        EXPECT_EQ(bar->value(), part < 4 ? 3 * line : 2 * line) << part << " quarters of a notch";
    }
    turn(w.pbPreView, {0, 0}, Qt::ScrollBegin);
    turn(w.pbPreView, {0, 0}, Qt::ScrollEnd);
    across->setValue(across->maximum() / 2);
    turn(w.ScrollBox1->viewport(), {120, 0});
    EXPECT_EQ(bar->value(), 2 * line) << "neither a line down nor eaten";
    EXPECT_NE(across->value(), across->maximum() / 2) << "scrolled sideways by the box";
    wiz.ClearTextPages();
    wiz.ClearLogPages();
}

} // namespace
} // namespace tarvo::test
