// "Výběr centroidů" over the sample's drawing and over a drawing without a database: the buttons follow the
// groups, "Databaze" the drawing's database, the caption the count; closing ends the command.
#include "areas/qt/SelParCisEx.h"
#include "areas/tests/ExportVseDrawing.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "shell/ShellContext.h" // ResetShell
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class SelParCisExWindow : public ExportVseDrawingTest {
protected:
    void TearDown() override {
        ResetShell();
        ExportVseDrawingTest::TearDown();
    }
};

} // namespace

TEST_F(SelParCisExWindow, TheButtonsFollowTheGroupsAndTheCaptionTheCount) {
    OpenCopy("vyberOkno");
    // Clears whatever selection the copy was stored with, so the count starts from 0.
    G->Repos()->DeSelectAll();
    TFSelParCisEx w;
    w.SetGDS(G.get());
    EXPECT_EQ(w.windowTitle().toStdString(), "Vybráno 0 centoridů");
    EXPECT_FALSE(w.tbPlus->isEnabled() || w.tbMinus->isEnabled() || w.tbSwap->isEnabled()) << "no group";
    EXPECT_FALSE(w.tbVyprazdnit->isEnabled());
    EXPECT_TRUE(w.gbDatabaze->isEnabled());
    w.Skupiny[0]->setChecked(true);
    // With a group checked as well, this leaves the database choice at 2, which the drawing
    // without a database must later put back to 0.
    w.rgDatabaze->button(2)->setChecked(true);
    ASSERT_TRUE(w.tbPlus->isEnabled() && w.tbMinus->isEnabled() && w.tbSwap->isEnabled());
    w.tbPlus->click();
    EXPECT_EQ(w.windowTitle().toStdString(), "Vybráno 61 centoridů");
    EXPECT_TRUE(w.tbVyprazdnit->isEnabled());
    // Binding the same drawing again must take over its existing selection, not reset the count.
    w.SetGDS(G.get());
    EXPECT_EQ(w.FSelCount, 61) << "bound again, the same count";
    w.tbVyprazdnit->click();
    EXPECT_EQ(w.windowTitle().toStdString(), "Vybráno 0 centoridů");
    EXPECT_EQ(G->Repos()->SelObjCount(), 0);

    // A drawing without a database: "Databaze" disabled at "Netestovat".
    const std::string ext = platform::ExtractFileExt(G->SourceName());
    // Reuses the sample's extension for the one-line drawing, which is written to its own
    // subfolder.
    auto bez = Open(WriteBytes("bez/p" + ext, OneLineDrawing(0, 0, 100, 0)), otEdit);
    ASSERT_TRUE(bez && bez->Repos());
    w.SetGDS(bez.get());
    EXPECT_FALSE(w.gbDatabaze->isEnabled());
    EXPECT_EQ(w.rgDatabaze->checkedId(), 0);

    // Stays 0 unless the end message arrives, so 180 proves both that it was delivered and what it
    // carried.
    int64_t konec = 0;
    const auto prijemce = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_ENDCMD)
            konec = std::any_cast<int64_t>(m.LParam);
    });
    // The test's receiver stands in as the main window, where closing reports the end of the
    // command.
    platform::MessageBus().SetMainWindow(prijemce);
    w.show();
    w.close();
    // Delivers anything still queued while the receiver is registered; its lambda refers to the
    // local konec, so it is unregistered before the test returns.
    platform::MessageBus().processPendingMessages();
    platform::MessageBus().SetMainWindow(0);
    platform::MessageBus().Unregister(prijemce);
    EXPECT_EQ(konec, 180);
    // The drawing is declared after the window and so is destroyed before it; the window has to
    // let go of it first.
    w.ReleaseGds(bez.get());
}

} // namespace tarvo::test
