/*
 * Starts the whole program in prepared surroundings and checks that cadastral areas, the address
 * search and GPS positions reach the shell's windows and the map. What the program should find at
 * start-up, such as the area table, the ini file or a drawing, is put in place before Run. The
 * function given to Run works inside the running program and notes results in locals, which are
 * checked after Run has returned. It ends by queueing mrYes for the closing question and then
 * calling CloseLater, in that order.
 */
#include "dblayers/KatuzeGen.h"
#include "dblayers/qt/FGpsDataN.h"
#include "dblayers/qt/FHledAdr.h"
#include "display/DGBroker_View.h"
#include "platform/Controls.h"
#include "foundation/tests/TestWebServer.h"
#include "shell/app/MpChild.h"
#include "store/tests/QydBuilder.h"
#include "transform/EtrfKro.h"
#include "dblayers/tests/NmeaSentence.h"
#include "dblayers/qt/FPrehledKU.h"
#include "shell/ShellContext.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/MpMain.h"
#include "shell/app/MpMain_Menus.h" // TMenuItemsInput
#include "shell/app/tests/StartupFixture.h"
#include "workdrawing/DWorkGds_Ports.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <filesystem>

namespace tarvo::test {
namespace {

using StartupPrehledKUTest = StartupTest;

// The overview found in the current folder at start-up: bound where the libraries ask for an area,
// its command shown and opening the window; the GPS window opens from its menu item.
TEST_F(StartupPrehledKUTest, TheOverviewLoadsAndItsWindowsOpen) {
    const std::string dir = Home.Dir("work");
    KatuzeGen({std::string(TARVO_TESTDATA) + "/cuzk-ruian-vfr/OB_UKSH.xml.gz"}, dir + "/katuze.sqlite");
    // The current folder belongs to the whole process, so it is put back as soon as Run returns;
    // otherwise later tests would start inside this test's folder.
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    bool bound = false, loaded = false, visible = false, shown = false, known = false, gps = false;
    std::string texts;
    int rows = 0;
    const int rc = Run([&](TMainForm& main) {
        bound = dynamic_cast<TPrehledKU*>(&PrehledKU()) != nullptr;
        // The connection is waited for, as the checks below rely on the table being open.
        loaded = WaitFor([] { return PrehledKU().Connected(); });
        // The command shows with map windows open and the table connected.
        visible = main.MenuItemsInput().KuDbConnected;
        CmdLst().Fn(TCmd::fnPrehledKU)->Execute();
        WaitFor([] { return ShellWindows().Find(TWinClass::TFPrehledKU)->Showing(); }, 5000);
        auto* w = ShellWindows().Find<TFPrehledKU>(TWinClass::TFPrehledKU);
        shown = w && w->Showing() && w->windowTitle() == "Přehled KU";
        rows = w ? w->Grid->rowCount() : 0;
        // Both start at values the call has to change, true to false and -1 to 0, so the check
        // shows that SetKATUZE wrote them.
        bool dvoji = true;
        int32_t serial = -1;
        known = WorkGdsPorts().Import.SetKATUZE(624900, dvoji, serial) && !dvoji && serial == 0;
        TKatuzeTexty t;
        if (WorkGdsPorts().Import.KatuzeTexty(624918, t))
            texts = t.Nazev + "/" + t.Obec;
        w->Hide();
        auto* g = ShellWindows().Get<TFGpsDataN>(TWinClass::TFGps);
        gps = g && g->windowTitle() == "GPS";
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    std::filesystem::current_path(saved);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(bound);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(shown);
    EXPECT_EQ(rows, 4);
    EXPECT_TRUE(known);
    EXPECT_EQ(texts, "Semeč/Děčany");
    EXPECT_TRUE(gps);
}

// Without an area table the command stays hidden and the libraries' questions are answered "unknown".
TEST_F(StartupPrehledKUTest, WithoutATableTheCommandIsHidden) {
    // visible and known start as true, so the expected false can come only from the running
    // program. The overview object is expected to be bound even without a table.
    bool visible = true, known = true, bound = false;
    const int rc = Run([&](TMainForm& main) {
        bound = dynamic_cast<TPrehledKU*>(&PrehledKU()) != nullptr;
        visible = main.MenuItemsInput().KuDbConnected;
        bool dvoji = false;
        int32_t serial = 0;
        known = WorkGdsPorts().Import.SetKATUZE(624900, dvoji, serial);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(bound);
    EXPECT_FALSE(visible);
    EXPECT_FALSE(known);
}

// The address search is made at start-up; "Hledej adresní bod" of a map window asks the registry's service
// (here one on 127.0.0.1) beside the event loop and centres the view on the chosen match.
TEST_F(StartupPrehledKUTest, TheAddressSearchCentresTheMapWindowOnTheFoundPoint) {
    TTestWebServer server([](const std::string&, const httplib::Params&) {
        return std::pair{200,
                         std::string("<pre>{\"locations\":[{\"name\":\"Školní 4\",\"feature\":{\"geometry\":"
                                     "{\"x\":-50000,\"y\":-60000}}}]}</pre>")};
    });
    // The server's address is known only now that it runs, and the ini file must carry it before
    // the program starts.
    Home.Write("Documents/OrvanCz/tarvo/tarvo.ini", "[KnWeb]\nRuianGeocodeUrl=" + server.Url() + "\n");
    const TBuf b = OneLineDrawing(0, 0, 100000, 100000);
    const std::string qyd = Home.Write("line.QYD2", std::string(b.begin(), b.end()));
    bool created = false, enabled = false, titled = false;
    std::string field;
    TDPoint centre{-1, -1};
    const int rc = Run(
        [&](TMainForm& main) {
            created = ShellWindows().Find(TWinClass::TFHledAdr) != nullptr;
            QImage image;
            auto* map = dynamic_cast<TMpChildF*>(ShownMapWindow(main, image));
            auto* f = ShellWindows().Find<TFHledAdr>(TWinClass::TFHledAdr);
            if (map && f) {
                QAction* item = map->Item("pmHledejAdresniBod");
                enabled = item->isEnabled() && item->shortcut() == QKeySequence("Ctrl+H");
                titled = f->windowTitle() == "Vyhledání adresy nebo parcely v RÚIAN";
                // In the dialog: search, then go to the map once the match is chosen; closed in any case.
                int ticks = 0;
                // Triggering the item does not return while the dialog is open, so a timer set up
                // beforehand does the clicking from inside the dialog's loop.
                auto* driver = new QTimer(f);
                QObject::connect(driver, &QTimer::timeout, f, [&, f, driver] {
                    if (!f->isVisible())
                        return;
                    // Only ticks with the dialog visible are counted, so the first of them presses
                    // the search once and later ones wait for the answer.
                    if (ticks++ == 0)
                        f->Button3->click();
                    if (!f->Edit4->text().isEmpty() && f->Button7->isVisible()) {
                        field = f->Edit4->text().toStdString();
                        driver->stop();
                        f->Button7->click();
                    } else if (ticks > 500) {
                        // At 20 ms a tick this gives up after about 10 seconds, and closing the
                        // dialog lets the trigger return so that the test fails instead of
                        // hanging.
                        driver->stop();
                        f->reject();
                    }
                });
                driver->start(20);
                item->trigger();
                // The timer's function refers to locals of this block, so it must go before they
                // do; its parent f lives on.
                delete driver;
                centre = map->GDV()->ScrToWorld(map->Control().ClientWidth() / 2,
                                                map->Control().ClientHeight() / 2);
            }
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {qyd});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(created);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(titled);
    // Signs are dropped, x -50000 and y -60000 become 50000.000,60000.000, and the map takes them
    // swapped: its centre is X 60000, Y 50000.
    EXPECT_EQ(field, "50000.000,60000.000");
    EXPECT_NEAR(centre.X, 60000, 1);
    EXPECT_NEAR(centre.Y, 50000, 1);
    const std::vector<std::string> asked = server.Requests();
    ASSERT_EQ(asked.size(), 1u);
    // The test types nothing, so the text is what the dialog offers by itself; it goes out
    // percent-encoded as UTF-8, for example %C5%A0 for Š.
    EXPECT_NE(asked[0].find("/GeocodeSOE/find?text=%C5%A0koln%C3%AD%204"), std::string::npos) << asked[0];
}

// S-JTSK of ETRF2000 by a shift, for the GPS window: Y = L + 1000, X = B + 2000.
struct TShiftedKrov : TEtrfKro2000 {
    bool ETRF_KrovOk(double b, double l, double h, double& y, double& x, double& z, bool,
                     TRefusal&) override {
        y = l + 1000;
        x = b + 2000;
        z = h;
        return true;
    }
    void ETRF_Krov05(double, double, double, double&, double&, double&, bool) override {}
    bool Krov_ETRFOk(double&, double&, double&, double, double, double, bool, TRefusal&) override {
        return true;
    }
};

// A replayed position of the GPS window goes to the main window, which puts the GPS symbol there.
TEST_F(StartupPrehledKUTest, TheGpsPositionMovesTheMainWindowsSymbol) {
    const TBuf b = OneLineDrawing(0, 0, 100000, 100000);
    const std::string qyd = Home.Write("line.QYD2", std::string(b.begin(), b.end()));
    TDPoint symbol{-1, -1};
    bool shown = false;
    const int rc = Run(
        [&](TMainForm& main) {
            QImage image;
            shown = ShownMapWindow(main, image) != nullptr;
            // The shift is installed before the sentences arrive, so the expected point can be
            // worked out by hand; it is taken away again before the program closes.
            MainPom().SetVgsKrov0(std::make_unique<TShiftedKrov>());
            auto* g = ShellWindows().Get<TFGpsDataN>(TWinClass::TFGps);
            if (g) {
                g->StartFileMod();
                g->RecFromFile(Veta("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
                g->RecFromFile(Veta("GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
                WaitFor([] { return MainPom().GDB->SymGPS.bmp != nullptr; }, 5000);
                symbol = MainPom().GDB->SymGpsXY();
            }
            MainPom().SetVgsKrov0(std::unique_ptr<TEtrfKro2000>());
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {qyd});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(shown);
    // 4807.038 is 48 degrees 7.038 minutes, so B = 48 + 7.038 / 60 = 48.1173 and X = 2048.1173;
    // 01131.000 gives L = 11 + 31 / 60 = 11.5166667 and Y = 1011.5166667.
    EXPECT_NEAR(symbol.X, 2048.1173, 1e-6);
    EXPECT_NEAR(symbol.Y, 1011.5166667, 1e-6);
}

} // namespace
} // namespace tarvo::test
