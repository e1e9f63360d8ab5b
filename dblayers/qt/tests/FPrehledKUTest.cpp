#include "dblayers/qt/FPrehledKU.h"

#include "dblayers/KatuzeGen.h"
#include "display/DGBroker.h" // TEventRec
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Messages.h"
#include "shell/ShellMessages.h"
#include "workdrawing/DWorkGds_Msg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

// A folder with the table built from the registry file, made the current folder while it lives.
struct TKatuzeDir {
    std::string Path;
    fs::path Saved = fs::current_path();
    TKatuzeDir() {
        std::string pattern = fs::temp_directory_path().string() + "/fprehledku-XXXXXX";
        Path = ::mkdtemp(pattern.data());
        KatuzeGen({std::string(TARVO_TESTDATA) + "/cuzk-ruian-vfr/OB_UKSH.xml.gz"}, Path + "/katuze.sqlite");
        fs::current_path(Path);
    }
    ~TKatuzeDir() {
        fs::current_path(Saved);
        fs::remove_all(Path);
    }
};

} // namespace

TEST(FPrehledKU, LoadsLocatesAndPostsTheChoice) {
    TKatuzeDir dir;
    TPrehledKU ku;
    TFPrehledKU f(ku);
    EXPECT_EQ(f.windowTitle(), "Přehled KU");
    EXPECT_EQ(f.Grid->rowCount(), 0);
    EXPECT_FALSE(f.BtnZobraz->isEnabled());
    // The load message finds the table in the current folder.
    platform::MessageBus().Send(f.Receiver(), GDM_PREHLEDKU_LOAD);
    ASSERT_TRUE(ku.Connected());
    ASSERT_EQ(f.Grid->rowCount(), 4);
    EXPECT_EQ(f.Grid->horizontalHeaderItem(0)->text(), "Katuze");
    EXPECT_EQ(f.Grid->columnWidth(1), 117);
    EXPECT_EQ(f.Grid->horizontalHeaderItem(9)->text(), "STAV DIG");

    f.Edit1->setText("se");
    EXPECT_EQ(f.DBText1->text(), "624918");
    EXPECT_EQ(f.Grid->item(f.Grid->currentRow(), 1)->text(), "Semeč");
    f.Edit2->setText("752321");
    EXPECT_EQ(f.DBText1->text(), "752321");
    EXPECT_TRUE(f.BtnZobraz->isEnabled());
    EXPECT_DOUBLE_EQ(f.Osel().Data.P[0].X, 997810.00);
    EXPECT_EQ(f.Osel().Data.KK.K_O, 8);

    std::vector<platform::TMessage> got;
    const platform::TReceiverId other =
        platform::MessageBus().Register([&](platform::TMessage& m) { got.push_back(m); });
    f.BitBtn1->click();
    platform::MessageBus().processPendingMessages();
    platform::MessageBus().Unregister(other);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Msg, 1387u);
    EXPECT_EQ(got[0].WParam, 0);
    EXPECT_EQ(std::any_cast<int32_t>(got[0].LParam), 752321);
    EXPECT_EQ(ku.BlKOD(), 752321);
}

TEST(FPrehledKU, LeftPressInAViewWhileShown) {
    TKatuzeDir dir;
    TPrehledKU ku;
    TFPrehledKU f(ku);
    platform::MessageBus().Send(f.Receiver(), GDM_PREHLEDKU_LOAD);
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    e.evShift = platform::TShiftState{platform::ssLeft};
    e.evP = {999644.87, 772198.68};
    platform::MessageBus().Send(f.Receiver(), GDM_VIEWEVENT, 0, &e);
    EXPECT_EQ(ku.BlKOD(), 0); // hidden: not taken
    f.Show();
    platform::MessageBus().Send(f.Receiver(), GDM_VIEWEVENT, 0, &e);
    EXPECT_EQ(ku.BlKOD(), 624900);
    EXPECT_EQ(f.DBText1->text(), "624900");
    f.Hide();
}
