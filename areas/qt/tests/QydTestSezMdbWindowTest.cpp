// "Porovnání  bodů s MDB" closed while its comparison runs.
#include "areas/qt/QydTestSezMdb.h"
#include "areas/tests/SezBody.h"
#include "areas/qt/tests/GaugeAction.h"
#include "foundation/DPomUtil.h"
#include "shell/ShellContext.h" // ResetShell
#include "store/DWorkObj_Repos.h"

#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace tarvo::test {
namespace {

// Fixture pairing a drawing that has twenty list points with an in-memory database body, so a
// comparison has enough steps to be interrupted.
class QydTestSezMdbWindow : public ListDrawingTest {
protected:
    void SetUp() override {
        ListDrawingTest::SetUp();
        G = OpenListDrawing("d/p.QYD2");
        ASSERT_TRUE(G);
        TAbstractRepos& r = *G->Repos();
        r.FKnDbTyp = 3;
        for (uint16_t k = 1; k <= 20; ++k) {
            PridejBod(r, k, {100.0 + k, 100});
            TVfkSezRecN& m = Mdb.Body.emplace_back();
            m.cbN = r.ToCislo(CisloBodu(k));
            // Both sides carry the same number, but the second coordinate is half a unit off:
            // point 1 lies at (101, 100) in the list and at (101, 100.5) here.
            m.XYL = r.TrObj->DP_LP({100.0 + k, 100.5}); // every point differs
            m.XYLpol = UndefLPoint;
            m.KK = {8, 0};
        }
        r.AdoLnk = &Mdb;
    }
    void TearDown() override {
        FreeProgressList();
        // The drawing holds the address of the Mdb member, so the link is cut before the drawing
        // is freed. G is tested because SetUp may have stopped early.
        if (G && G->Repos())
            G->Repos()->AdoLnk = nullptr;
        G.reset();
        ResetShell();
        ListDrawingTest::TearDown();
    }
    std::unique_ptr<TGdsPoly> G;
    TMdbBody Mdb;
};

} // namespace

// A close during the comparison waits until it returns; then the window goes, showing nothing.
TEST_F(QydTestSezMdbWindow, AClosingDuringTheComparisonWaitsForIt) {
    TFQydTestSezMdb w;
    w.SetGDS(G.get());
    TGaugeAction gauge;
    CreateProgressList(nullptr, &gauge);
    // Starts as true, so the expectation below also fails if the gauge never runs the action.
    bool zavrenoBehem = true;
    gauge.Action = [&] {
        w.close();
        w.SetGDS(nullptr);
        zavrenoBehem = w.SMDBGrid1->rowCount() != 0;
    };
    w.TestMdb(true);
    EXPECT_FALSE(zavrenoBehem);
    EXPECT_FALSE(w.Showing());
    EXPECT_EQ(w.SMDBGrid1->rowCount(), 0) << "nothing shown of a comparison whose window closed";
}

} // namespace tarvo::test
