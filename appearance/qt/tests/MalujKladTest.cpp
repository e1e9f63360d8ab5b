// "Klad SJTSK" of a map window: the sheet grid chosen and shown by its item, crosses of a step the window
// does not offer shown as none, and the print and snap boxes setting the view's flags at once.
#include "appearance/qt/MalujKlad.h"

#include "shell/MapWinDialogs.h"
#include "shell/app/MpChild.h"
#include "tools/tests/ToolFixture.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class MalujKladTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        Start();
        MapWinDialogs().OtevriMalJTSK = OtevriMalJTSK;
    }
    void TearDown() override {
        MapWinDialogs().OtevriMalJTSK = nullptr;
        ToolTest::TearDown();
    }
};

TEST_F(MalujKladTest, TheMapWindowsItemSwitchesTheGridAndTheFlags) {
    Map->FJeKrovKriz = true;
    Map->FMerKriz = 3000; // a step none of the items has
    Map->GDV()->VFlag1 = 0;
    int grid = -1, crosses = -1;
    bool enabled = false, again = false;
    std::string caption;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFMalJTSK*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        caption = d->windowTitle().toStdString();
        crosses = d->RgKrizky->checkedId();
        d->RgrJtskKlad->button(1)->click();
        grid = d->RgrJtskKlad->checkedId();
        enabled = d->CbKladTisk->isEnabled();
        d->CbKladTisk->setChecked(true);
        d->CbKladNajizdet->setChecked(true);
        // A second request while it is open opens nothing.
        Map->findChild<QAction*>("mnKladJTSK")->trigger();
        again = QApplication::activeModalWidget() == d;
        d->reject();
    });
    QAction* item = Map->findChild<QAction*>("mnKladJTSK");
    ASSERT_NE(item, nullptr);
    Map->Activated();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(caption, Map->windowTitle().toStdString().substr(0, 3) + " S-JTSK");
    EXPECT_EQ(crosses, 0) << "Nekreslit";
    EXPECT_EQ(grid, 1) << "1 : 50 000 after the refresh";
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(again);
    EXPECT_EQ(Map->MerKladu(), 50000);
    EXPECT_EQ(Map->GDV()->VFlag1, Vf1PrintSheets | Vf1ScreenSheets);
}

// The map window goes while its window is open: the window closes and touches it no more.
TEST_F(MalujKladTest, TheOwningMapWindowGoingClosesTheWindow) {
    MapWinDialogs().ZavriMalJTSK = ZavriMalJTSK;
    TMpChildF* other = &NewWindow();
    bool gone = false;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFMalJTSK*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        CloseWindow(*other);
        gone = d->own == nullptr;
        d->RgrJtskKlad->button(1)->click(); // nothing to switch any more
    });
    OtevriMalJTSK(*other);
    EXPECT_TRUE(gone);
    MapWinDialogs().ZavriMalJTSK = nullptr;
}

} // namespace
} // namespace tarvo::test
