// "Duplicity parcelních čísel" over a drawing of its own: the centroids sharing a number listed and counted.
#include "areas/qt/DuplParCis.h"

#include "areas/tests/AreaDrawing.h" // NumberAt
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/qt/tests/QtTestApp.h"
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

// A single centroid of its number is no duplicate; a second of that number lists both.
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
}

} // namespace
} // namespace tarvo::test
