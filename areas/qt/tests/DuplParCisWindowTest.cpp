// "Duplicity parcelních čísel" over a drawing of its own: the centroids sharing a number listed and counted.
#include "areas/qt/DuplParCis.h"

#include "areas/tests/AreaDrawing.h" // NumberAt
#include "foundation/DSysUtil_Parcels.h"
#include "display/DisplayMsg.h" // GDM_POINTAT
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Messages.h"
#include "shell/ShellContext.h" // ResetShell
#include "store/DWorkObj_Repos.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>

namespace tarvo::test {
namespace {

class DuplParCisWindow : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        G = Open(WriteBytes("p.QYD2", TwoSquaresDrawing()), otEdit);
        ASSERT_TRUE(G && G->Repos());
    }
    void TearDown() override {
        W.reset();
        G.reset();
        ResetShell();
        WorkGdsTest::TearDown();
    }
    int32_t Centroid(int32_t pc, double x) {
        TAbstractRepos& r = *G->Repos();
        return NumberAt(r, MakeNParCis(0, 693936, 0, 0, 0, 0, pc, 2), r.TrObj->LP_DP({int32_t(x), 50}));
    }
    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TFDuplParCis> W;
};

// A single centroid of its number is no duplicate; a second of that number lists both, and a click on a row
// points the map at its centroid.
TEST_F(DuplParCisWindow, ASingleCentroidIsNoDuplicate) {
    Centroid(15, 50);
    W = std::make_unique<TFDuplParCis>();
    W->Testuj(G.get());
    EXPECT_EQ(W->VListBox->count(), 0);
    EXPECT_EQ(W->Panel->text(), " Duplicit: 0");
    Centroid(15, 150);
    W->Testuj(G.get());
    EXPECT_EQ(W->VListBox->count(), 2);
    EXPECT_EQ(W->Panel->text(), " Duplicit: 2");
    std::vector<int32_t> pointed;
    auto& bus = platform::MessageBus();
    const platform::TReceiverId old = bus.MainWindow();
    const platform::TReceiverId main = bus.Register([&](platform::TMessage& m) {
        if (const auto* o = std::any_cast<TObjSelect>(&m.LParam); m.Msg == GDM_POINTAT && o)
            pointed.push_back(o->Data.IDO4);
    });
    bus.SetMainWindow(main);
    W->Klik(0);
    W->Klik(5); // no such row
    bus.SetMainWindow(old);
    bus.Unregister(main);
    EXPECT_EQ(pointed, (std::vector<int32_t>{W->CentrId[0].ind}));
}

} // namespace
} // namespace tarvo::test
