// "Test číslování bodů" run by the drawing's command on the sample's drawing.
#include "areas/QydTestSez.h"
#include "areas/qt/QydTestSez.h"
#include "areas/tests/ExportVseDrawing.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "pointlists/SezObj0.h"
#include "shell/ShellContext.h" // ResetShell
#include "store/DWorkObj_Repos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tarvo::test {
namespace {

// The application's window of the numbering test, the real one; no other window.
class TSezTestWindows : public TAppWindows {
public:
    TAppWindow* AppWindow(TWinClass c, bool create) override {
        if (c != TWinClass::TFQydTestSez)
            return nullptr;
        if (!W && create)
            W = std::make_unique<TFQydTestSez>();
        return W.get();
    }
    std::unique_ptr<TAppWindow> NewWindow(TWinClass) override { return nullptr; }
    std::unique_ptr<TFQydTestSez> W;
};

class QydTestSezExportVse : public ExportVseDrawingTest {
protected:
    void TearDown() override {
        Okna.W.reset();
        ResetShell();
        ExportVseDrawingTest::TearDown();
    }
    TSezTestWindows Okna;
};

} // namespace

// The drawing's test (the command's run) writes its corrections into the drawing and its list: both read
// again, a test finds fewer groups than before, and no group of a kind it corrects is left but those holding
// what the correction leaves as it is (a point that is no line vertex) or a control point used twice.
TEST_F(QydTestSezExportVse, TheCorrectionsOfTheCommandStayInTheDrawingAndItsList) {
    OpenCopy("ciselTest");
    TAbstractRepos& r = *G->Repos();
    ASSERT_TRUE(r.XSezObj);
    EXPECT_EQ(r.XSezObj->GetCount(), 5438);
    ASSERT_GE(r.RepXY_2(), ss_qyd2);
    TQydTestSez pred(r, false);
    pred.TestVazeb(false);
    WorkGdsPorts().Windows = &Okna;
    G->SezTestExecute();
    ASSERT_TRUE(Okna.W && Okna.W->Showing()) << "groups are left to show";
    EXPECT_EQ(Okna.W->windowTitle(), QString::fromUtf8("Test číslování bodů"));
    Okna.W->close();

    const std::string file = G->SourceName();
    G.reset();
    G = Open(file, otEdit);
    ASSERT_TRUE(G && G->Repos());
    TQydTestSez po(*G->Repos(), false);
    po.TestVazeb(false);
    EXPECT_LT(po.mErr.Count(), pred.mErr.Count());
    for (int32_t i = 0; i < po.mErr.Count(); ++i) {
        const uint16_t w1 = uint16_t(po.mErr.ReadFErrI(i).stat4 & 0xFFFF);
        if (!Opravitelna(w1) || (w1 & tbBodPole))
            continue;
        const std::vector<TWorkSourRec2> rows = po.RadkySkupiny(i);
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                [](const TWorkSourRec2& w) { return w.OID > 0 && w.eltyp != 's'; }))
            << std::hex << w1;
    }
}

} // namespace tarvo::test
