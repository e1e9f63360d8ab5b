// The WMTS brightness window offscreen: the field and the slider follow each other, OK stores the value,
// another close keeps the old one.
#include "raster/qt/SetRasWmTs.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "raster/RasTile_Bitmap.h"
#include "raster/RasterOwner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace tarvo {
namespace {

TEST(WmtsBrightness, FieldSliderAndOk) {
    TSilentRasterOwner own;
    TiledBitmap ras(&own, 2);
    ras.KorJas = 25;
    {
        TFWmtsMap w(&ras, {0, 0, 10, 10});
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(w.windowTitle(), "Wmts");
        EXPECT_EQ(w.TrackBar1->value(), 25);
        EXPECT_EQ(w.EdJas->text(), "25");
        w.TrackBar1->setValue(-7);
        EXPECT_EQ(w.EdJas->text(), "-7");

        // Typing -40 and leaving the field.
        w.EdJas->setFocus();
        w.EdJas->selectAll();
        QTest::keyClicks(w.EdJas, "-40");
        w.BtnOK->setFocus();
        EXPECT_EQ(w.TrackBar1->value(), -40);
        // Enter moves the value to the slider and the focus with it, within the slider's range.
        w.EdJas->setFocus();
        w.EdJas->selectAll();
        QTest::keyClicks(w.EdJas, "999");
        QTest::keyClick(w.EdJas, Qt::Key_Return);
        EXPECT_EQ(w.TrackBar1->value(), 255);
        EXPECT_TRUE(w.TrackBar1->hasFocus());
        EXPECT_TRUE(w.isVisible()) << "Enter does not close";
        w.TrackBar1->setValue(-40);
        w.BtnOK->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ras.KorJas, -40);

    TFWmtsMap w(&ras, {0, 0, 10, 10});
    w.show();
    w.TrackBar1->setValue(100);
    w.close();
    EXPECT_EQ(ras.KorJas, -40) << "the close button keeps the old value";
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

} // namespace
} // namespace tarvo
