#include "dblayers/qt/FGpsDataN.h"

#include "dblayers/tests/NmeaSentence.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QToolButton>

using namespace tarvo;

namespace {

bool Zelena(QRgb c) {
    return qGreen(c) > 200 && qRed(c) < 80 && qBlue(c) < 80;
}

bool Cervena(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}

} // namespace

// Replayed sentences: the sky plot shows the satellites where their elevation and azimuth put them,
// green with a signal, red without; without a transformer the values stay empty.
TEST(FGpsDataN, ReplayDrawsTheSkyPlot) {
    TFGpsDataN g;
    g.StartFileMod();
    EXPECT_TRUE(g.BtnDole->isChecked());
    g.RecFromFile(Veta("GPGSV,1,1,02,07,87,000,46,08,00,090,"));
    g.RecFromFile(Veta("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    const QImage img = g.SkyPlot();
    ASSERT_EQ(img.size(), QSize(210, 210));
    // Elevation 87 at azimuth 0: radius 5 to the north of the centre (105, 105).
    EXPECT_TRUE(Zelena(img.pixel(105, 100)));
    // Elevation 0 at azimuth 90: radius 90 to the east, no signal.
    EXPECT_TRUE(Cervena(img.pixel(195, 105)));
    EXPECT_EQ(img.pixel(2, 200), qRgb(255, 255, 255));
    EXPECT_EQ(g.windowTitle(), "GPS  satelity:2");
    EXPECT_TRUE(g.stY->text().isEmpty());
    EXPECT_FALSE(g.SbZobraz->isEnabled());
}
