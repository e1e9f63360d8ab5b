/*
 * Checks the main window's status bar, coordinate-system menu and protocol text. Apart from the
 * layout test, which builds a bare TStatBar, each test starts the program through Run and does its
 * work in a lambda called while the window is up. The lambdas drive the window by bus messages,
 * menu actions or calls on MainPom, then read the outcome back from the widgets. MainPom keeps the
 * chosen system and the protocol state between steps, so the steps within a lambda build on one
 * another and their order matters.
 */
#include "foundation/DPomUtil.h" // GDM_PROGRESSLOCK
#include "display/DGBroker_View.h" // GDM_STATUSTEXT
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/UActLst.h"
#include "shell/app/MpMain.h"
#include "shell/app/MpMain_Protokol.h"
#include "shell/app/MpMain_StatBar.h"
#include "shell/app/tests/StartupFixture.h"
#include "dgn/v7/DgnDavka_Text.h" // DmsToStr
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "transform/EtrfKro.h"
#include "transform/S42ToJtsk.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolBar>

#include <filesystem>
#include <numbers>

namespace tarvo::test {
namespace {

using platform::MessageBus;

// The program started under a temporary home; the test runs once the main window is up, which then closes.
class MainFormStatus : public StartupTest {
protected:
    void Run(std::function<void(TMainForm&)> onStarted) {
        // A failed ASSERT in a test's lambda returns from that lambda only, so the two closing
        // steps below still run and the program can end.
        const int rc = StartupTest::Run([onStarted](TMainForm& main) {
            onStarted(main);
            MainPom().Koncim = true;
            CloseLater(main);
        });
        EXPECT_EQ(rc, 0);
    }
};

TEST(StatBar, PanelsFollowTheWidth) {
    TStatBar bar(nullptr);
    bar.resize(1000, 22);
    bar.show();
    // Panel 0 takes what the other panels leave: at a width of 1000 it gets 694, while panels from
    // 1 up keep their fixed widths.
    EXPECT_EQ(bar.PanelWidth(0), 1000 - 306);
    for (int i = 1; i < TStatBar::PanelCount; ++i)
        EXPECT_EQ(bar.PanelWidth(i), TStatBar::Widths[i]) << i;
    // The progress label and the wait panel share the bar on either side of the 694 boundary: the
    // label is 692 wide, the wait panel starts at 696 and is 288 wide, ending at 984 to leave 16
    // free on the right.
    EXPECT_EQ(bar.LabProgress()->width(), 1000 - 306 - 2);
    EXPECT_EQ(bar.PanCekejte()->x(), 1000 - 306 + 2);
    EXPECT_EQ(bar.PanCekejte()->width(), 1000 - (1000 - 306 + 2) - 16);
    EXPECT_EQ(bar.Panel(4)->text().toStdString(), "SJTSK");
}

TEST_F(MainFormStatus, MessagesOfTheStatusLine) {
    Run([](TMainForm& main) {
        TStatBar& bar = *main.StatBar();
        const std::string text = "Zadej bod";
        // Send delivers before it returns, so passing the address of a local string is enough and
        // the panel can be checked at once.
        MessageBus().Send(main.Receiver(), GDM_STATUSTEXT, 0, &text);
        EXPECT_EQ(bar.Panel(0)->text().toStdString(), "Zadej bod");

        TCmdAction* snap = CmdLst().Snap(2);
        ASSERT_NE(snap, nullptr);
        MessageBus().Send(main.Receiver(), GDM_SNAPCHANGED, 0, snap);
        EXPECT_EQ(bar.Panel(1)->toolTip().toStdString(), snap->Hint);

        // The first toolbar gets no Tag at all and the second gets 0. Only an explicit 0 keeps a
        // toolbar disabled after the unlock; a missing Tag doesn't.
        auto* a = main.addToolBar("Hlavní panel");
        auto* b = main.addToolBar("Změna pohledu");
        b->setProperty("Tag", 0);
        main.menuBar()->addMenu("Soubor");
        MessageBus().Send(main.Receiver(), GDM_PROGRESSLOCK, 1);
        EXPECT_FALSE(a->isEnabled());
        EXPECT_FALSE(main.menuBar()->isEnabled());
        EXPECT_FALSE(bar.PanCekejte()->isHidden());
        MessageBus().Send(main.Receiver(), GDM_PROGRESSLOCK, 0);
        EXPECT_TRUE(a->isEnabled());
        EXPECT_TRUE(main.menuBar()->isEnabled());
        EXPECT_FALSE(b->isEnabled()) << "its Tag is 0";
        EXPECT_TRUE(bar.PanCekejte()->isHidden());
        b->setProperty("Tag", 1);
        // An unlock with no lock before it still reads the Tag again, which is how the second
        // toolbar comes back once its Tag is 1.
        MessageBus().Send(main.Receiver(), GDM_PROGRESSLOCK, 0);
        EXPECT_TRUE(b->isEnabled());

        // The coordinate-system menu: systems without a conversion are not offered.
        MainPom().ConvertSystem = nullptr;
        UpdatePopupSyst(*main.PopupSyst(), MainPom());
        const QList<QAction*> items = main.PopupSyst()->actions();
        ASSERT_EQ(items.size(), 6);
        EXPECT_TRUE(items[0]->isEnabled());
        EXPECT_FALSE(items[3]->isEnabled());
        // The system number is the menu position plus one: position 5 gives 6.
        items[5]->trigger();
        EXPECT_EQ(MainPom().FTypPisSour, 6);
        EXPECT_EQ(MainPom().FTypPisSourName, "JEDU");
        EXPECT_EQ(bar.Panel(4)->text().toStdString(), "JEDU");
        items[3]->trigger(); // disabled: nothing
        EXPECT_EQ(MainPom().FTypPisSour, 6);
    });
}

// The displayed systems on the published grids (the settings file names their folder): the pointer
// readout of a point of Praha in WGS, S-42 and UTM.
TEST_F(MainFormStatus, CoordinateSystemsOfTheReadout) {
    const std::string grids = TARVO_TESTDATA "/proj-cz";
    if (!std::filesystem::exists(grids + "/" + GridTiffName))
        GTEST_SKIP() << "no outside test data";
    // Capturing by reference is fine here because Run returns only after the program has ended, so
    // the folder name outlives the lambda.
    Run([&](TMainForm& main) {
        ASSERT_EQ(EtrfKroShared(), nullptr) << "made on first use";
        // The folder has to be in the settings before anything below asks for a conversion, since
        // the tables are looked up from there.
        platform::TIniFile(IniFileName()).WriteString("Transformace", "SlozkaTabulek", grids);
        UpdatePopupSyst(*main.PopupSyst(), MainPom());
        const QList<QAction*> items = main.PopupSyst()->actions();
        for (QAction* a : items)
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        T2DTransf view;
        view.A11 = 0.25; // a step of 1 m, no decimals
        view.A22 = -0.25;
        view.A12 = view.A21 = 0;
        const TDPoint praha{1043009.538, 742805.793};
        items[3]->trigger();
        ASSERT_EQ(MainPom().FTypPisSourName, "WGS");
        TDPoint s;
        double h;
        // For WGS the result is latitude in X and longitude in Y, both in radians, hence the
        // factor 180/pi. The tolerance of 0.000003 degrees is about 0.3 m on the ground.
        MainPom().WorldToScreen(praha, s, h, 0);
        EXPECT_NEAR(s.X * 180 / std::numbers::pi, 50.0875, 0.000003);
        EXPECT_NEAR(s.Y * 180 / std::numbers::pi, 14.4213, 0.000003);
        EXPECT_EQ(PointerReadoutText(MainPom(), view, praha),
                  "B=" + DmsToStr(0, s.X) + " L=" + DmsToStr(0, s.Y));
        // 0.0875 degrees is 5.25 minutes, so exactly 05´15˝; 0.4213 degrees is 25.278 minutes, and
        // its 16.68 seconds round up to 17.
        EXPECT_EQ(DmsToStr(0, s.X), "50°05´15˝");
        EXPECT_EQ(DmsToStr(0, s.Y), "14°25´17˝");
        // Typed back in degrees.
        TDPoint w;
        // This direction takes degrees, although WorldToScreen returned radians, so its result
        // can't be passed back unchanged.
        MainPom().ScreenToWorld({50.0875, 14.4213}, w, h, 0);
        EXPECT_NEAR(w.X, praha.X, 0.01);
        EXPECT_NEAR(w.Y, praha.Y, 0.01);

        double x, y, N, E;
        // The conversion functions take Y before X, the reverse of the order in TDPoint.
        JTSKToS42(praha.Y, praha.X, x, y);
        items[1]->trigger();
        EXPECT_EQ(PointerReadoutText(MainPom(), view, praha), platform::Format("X=%0.0f Y=%0.0f", {x, y}));
        JTSKToUTM(praha.Y, praha.X, x, y, N, E);
        items[4]->trigger();
        // UTM shows the easting first, labelled Y, then the northing as X, whereas S-42 above
        // shows X first.
        EXPECT_EQ(PointerReadoutText(MainPom(), view, praha), platform::Format("Y=%0.0f X=%0.0f", {E, N}));
        EXPECT_EQ(main.FProtokol()->PrnEdit()->toPlainText().toStdString().find("Chybí"), std::string::npos);
    });
}

// Without the grids anywhere each missing table is reported once, and the conversion goes on without it.
TEST_F(MainFormStatus, MissingTablesAreReportedOnce) {
    Run([](TMainForm& main) {
        TEtrfKro2000* k = MainPom().GetVgsKrov0();
        ASSERT_NE(k, nullptr);
        EXPECT_FALSE(k->JeXY);
        // The second request is there to provoke a repeated report; the searches below would find
        // it.
        MainPom().GetVgsKrov0();
        double Y, X, H;
        EXPECT_TRUE(MainPom().ETRF_Krov(Y, X, false, H, 300, 14.4213, 50.0875));
        const std::string text = main.FProtokol()->PrnEdit()->toPlainText().toStdString();
        const std::string grid = "Chybí tabulka oprav S-JTSK/05 → S-JTSK (cz_cuzk_table_-y-x_3_v1710.tif)";
        const std::string geoid = "Chybí model kvazigeoidu CR-2005 (cz_cuzk_CR-2005.tif)";
        ASSERT_NE(text.find(grid), std::string::npos) << text;
        // The search restarts one character past the first hit, so finding nothing means the
        // message stands there exactly once.
        EXPECT_EQ(text.find(grid, text.find(grid) + 1), std::string::npos);
        ASSERT_NE(text.find(geoid), std::string::npos) << text;
        EXPECT_EQ(text.find(geoid, text.find(geoid) + 1), std::string::npos);
    });
}

TEST_F(MainFormStatus, ProtocolThroughTheHelper) {
    Run([](TMainForm& main) {
        QPlainTextEdit& edit = *main.FProtokol()->PrnEdit();
        MainPom().PrnStart("Výpočet");
        MainPom().AddPrn(1, "řádek");
        MainPom().PrnEnd();
        EXPECT_EQ(edit.toPlainText().toStdString(), "Výpočet\nřádek\n") << "the block ends with an empty line";
        const std::string more = "další";
        MessageBus().Send(main.Receiver(), 1366, 1, &more);
        // The text is added as a new paragraph after the block's empty last line, which gives two
        // line breaks before it and none after.
        EXPECT_EQ(edit.toPlainText().toStdString(), "Výpočet\nřádek\n\ndalší");
        MainPom().PrnEditDisable();
        EXPECT_TRUE(edit.isReadOnly());
        EXPECT_EQ(main.FProtokol()->SplitterColor(), QColor(Qt::red));
        MainPom().PrnEditEnable();
        EXPECT_FALSE(edit.isReadOnly());
        // Post only queues the message, unlike Send, so the queue has to be processed before the
        // text is seen to be cleared.
        MessageBus().Post(main.Receiver(), 4024);
        MessageBus().processPendingMessages();
        EXPECT_TRUE(edit.toPlainText().isEmpty());
        EXPECT_EQ(MainPom().Prn_Start, 0);
    });
}

} // namespace
} // namespace tarvo::test
