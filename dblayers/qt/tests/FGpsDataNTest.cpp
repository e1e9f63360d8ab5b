#include "dblayers/qt/FGpsDataN.h"

#include "dblayers/tests/NmeaSentence.h"

#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Messages.h"
#include "shell/ShellMessages.h" // GDM_GPSSYMBOL
#include "shell/tests/ShellFixture.h"
#include "transform/EtrfKro.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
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

// A converter that makes S-JTSK of ETRF2000 by scaling: Y = 1000 L, X = 1000 B.
struct TScaledKrov : TEtrfKro2000 {
    bool ETRF_KrovOk(double b, double l, double h, double& y, double& x, double& z, bool,
                     TRefusal&) override {
        y = 1000 * l;
        x = 1000 * b;
        z = h;
        return true;
    }
    void ETRF_Krov05(double, double, double, double&, double&, double&, bool) override {}
    bool Krov_ETRFOk(double&, double&, double&, double, double, double, bool, TRefusal&) override {
        return true;
    }
};

using GpsPortTest = test::ShellTest;

// Lets events in until done() holds or five seconds are up.
template <class F> bool WaitUntil(F done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        platform::MessageBus().processPendingMessages();
        QThread::msleep(5);
    }
    return done();
}

} // namespace

// The receiver on a live port: one end of a pseudo-terminal pair (socat) opened as the device, sentences
// written to the other end; the window shows the converted position and posts it to every form.
TEST_F(GpsPortTest, SentencesFromAPseudoTerminalReachTheMap) {
    const QString socatExe = QStandardPaths::findExecutable("socat");
    if (socatExe.isEmpty())
        GTEST_SKIP() << "socat is not installed";
    CreateShell();
    MainPom().SetVgsKrov0(std::make_unique<TScaledKrov>());
    const QString receiver = QString::fromStdString(Root.Path + "/receiver");
    const QString device = QString::fromStdString(Root.Path + "/device");
    QProcess socat;
    socat.start(socatExe, {"pty,raw,echo=0,link=" + receiver, "pty,raw,echo=0,link=" + device});
    ASSERT_TRUE(socat.waitForStarted(5000));
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(receiver) && QFileInfo::exists(device); }));
    {
        TFGpsDataN g;
        ASSERT_TRUE(g.Pripoj(device.toStdString(), 19200, "Hardware"));
        QFile end(receiver);
        ASSERT_TRUE(end.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const auto send = [&](const std::string& body) { end.write((Veta(body) + "\r\n").c_str()); };
        send("GPGSV,1,1,02,07,87,000,46,08,00,090,");
        send("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
        send("GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
        EXPECT_TRUE(WaitUntil([&] {
            return g.windowTitle() == "GPS  satelity:2" && !g.stY->text().isEmpty();
        })) << g.windowTitle().toStdString();
        EXPECT_EQ(g.stY->text(), "11516.7");
        // "Zobrazuj aktualní pozici": the next position goes to the map.
        ASSERT_TRUE(g.SbZobraz->isEnabled());
        g.SbZobraz->setChecked(true);
        send("GPGGA,123521,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
        send("GPGGA,123522,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
        const auto position = [&]() -> const TObjSelect* {
            for (const auto& m : Main->Messages)
                if (m.Msg == GDM_GPSSYMBOL)
                    if (const auto* o = std::any_cast<TObjSelect>(&m.LParam))
                        return o;
            return nullptr;
        };
        ASSERT_TRUE(WaitUntil([&] { return position() != nullptr; })) << "a position, not its withdrawal";
        end.close();
        EXPECT_NEAR(position()->Data.P[0].X, 48117.3, 1e-6);
        EXPECT_NEAR(position()->Data.P[0].Y, 11516.6666667, 1e-6);
    }
    socat.terminate();
    if (!socat.waitForFinished(5000)) {
        socat.kill();
        socat.waitForFinished(5000);
    }
}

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

// A fix the correction tables refuse (a receiver beyond the grid) is still placed on the map, converted
// without the tables, with no height shown; nothing escapes the window.
TEST_F(GpsPortTest, AFixOutsideTheGridIsPlacedWithoutTheTables) {
    struct TAbroad : TScaledKrov {
        bool Abroad = false;
        bool ETRF_KrovOk(double b, double l, double h, double& y, double& x, double& z, bool r,
                         TRefusal& why) override {
            return !Abroad && TScaledKrov::ETRF_KrovOk(b, l, h, y, x, z, r, why);
        }
    };
    CreateShell();
    auto owned = std::make_unique<TAbroad>();
    TAbroad& krov = *owned;
    MainPom().SetVgsKrov0(std::move(owned));
    TFGpsDataN g;
    g.StartFileMod();
    const std::string gga = Veta("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    g.RecFromFile(gga);
    ASSERT_EQ(g.stY->text(), "11516.7");
    ASSERT_FALSE(g.StZ->text().isEmpty());
    Drain();
    Main->Messages.clear();
    krov.Abroad = true;
    EXPECT_NO_THROW(g.RecFromFile(gga));
    double y, x, z;
    TEtrfKro2000().ETRF_Krov(48 + 7.038 / 60, 11 + 31.0 / 60, 545.4 + 46.9, y, x, z, false);
    EXPECT_NEAR(g.stY->text().toDouble(), y, 0.2) << "the chain without the tables";
    EXPECT_NEAR(g.StX->text().toDouble(), x, 0.2);
    EXPECT_TRUE(g.StZ->text().isEmpty()) << "not a normal height";
    EXPECT_TRUE(g.SbZobraz->isEnabled());
    Drain();
    bool withdrawn = false, shown = false;
    for (const auto& m : Main->Messages)
        if (m.Msg == GDM_GPSSYMBOL)
            (std::any_cast<TObjSelect>(&m.LParam) ? shown : withdrawn) = true;
    EXPECT_TRUE(shown);
    EXPECT_FALSE(withdrawn);
}
