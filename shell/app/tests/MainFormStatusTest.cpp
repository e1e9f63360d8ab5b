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

#include "foundation/qt/tests/QtTestApp.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolBar>

namespace tarvo::test {
namespace {

using platform::MessageBus;

// The program started under a temporary home; the test runs once the main window is up, which then closes.
class MainFormStatus : public StartupTest {
protected:
    void Run(std::function<void(TMainForm&)> onStarted) {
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
    EXPECT_EQ(bar.PanelWidth(0), 1000 - 306);
    for (int i = 1; i < TStatBar::PanelCount; ++i)
        EXPECT_EQ(bar.PanelWidth(i), TStatBar::Widths[i]) << i;
    EXPECT_EQ(bar.LabProgress()->width(), 1000 - 306 - 2);
    EXPECT_EQ(bar.PanCekejte()->x(), 1000 - 306 + 2);
    EXPECT_EQ(bar.PanCekejte()->width(), 1000 - (1000 - 306 + 2) - 16);
    EXPECT_EQ(bar.Panel(4)->text().toStdString(), "SJTSK");
}

TEST_F(MainFormStatus, MessagesOfTheStatusLine) {
    Run([](TMainForm& main) {
        TStatBar& bar = *main.StatBar();
        const std::string text = "Zadej bod";
        MessageBus().Send(main.Receiver(), GDM_STATUSTEXT, 0, &text);
        EXPECT_EQ(bar.Panel(0)->text().toStdString(), "Zadej bod");

        TCmdAction* snap = CmdLst().Snap(2);
        ASSERT_NE(snap, nullptr);
        MessageBus().Send(main.Receiver(), GDM_SNAPCHANGED, 0, snap);
        EXPECT_EQ(bar.Panel(1)->toolTip().toStdString(), snap->Hint);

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
        MessageBus().Send(main.Receiver(), GDM_PROGRESSLOCK, 0);
        EXPECT_TRUE(b->isEnabled());

        // The coordinate-system menu: systems without a conversion are not offered.
        UpdatePopupSyst(*main.PopupSyst(), MainPom());
        const QList<QAction*> items = main.PopupSyst()->actions();
        ASSERT_EQ(items.size(), 6);
        EXPECT_TRUE(items[0]->isEnabled());
        EXPECT_FALSE(items[3]->isEnabled());
        items[5]->trigger();
        EXPECT_EQ(MainPom().FTypPisSour, 6);
        EXPECT_EQ(MainPom().FTypPisSourName, "JEDU");
        EXPECT_EQ(bar.Panel(4)->text().toStdString(), "JEDU");
        items[3]->trigger(); // disabled: nothing
        EXPECT_EQ(MainPom().FTypPisSour, 6);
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
        EXPECT_EQ(edit.toPlainText().toStdString(), "Výpočet\nřádek\n\ndalší");
        MainPom().PrnEditDisable();
        EXPECT_TRUE(edit.isReadOnly());
        EXPECT_EQ(main.FProtokol()->SplitterColor(), QColor(Qt::red));
        MainPom().PrnEditEnable();
        EXPECT_FALSE(edit.isReadOnly());
        MessageBus().Post(main.Receiver(), 4024);
        MessageBus().processPendingMessages();
        EXPECT_TRUE(edit.toPlainText().isEmpty());
        EXPECT_EQ(MainPom().Prn_Start, 0);
    });
}

} // namespace
} // namespace tarvo::test
