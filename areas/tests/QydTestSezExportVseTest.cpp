#include "areas/QydTestSez.h"
#include "areas/tests/ExportVseDrawing.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj_Repos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

class QydTestSezExportVse : public ExportVseDrawingTest {};

} // namespace

// The test on the sample's drawing writes its corrections into the drawing and its list: both read again, a
// test finds fewer groups than before, and each group of a kind it corrects that is left holds what the
// correction leaves as it is (a point that is no line vertex) or a control point used twice.
TEST_F(QydTestSezExportVse, TheCorrectionsStayInTheDrawingAndItsList) {
    OpenCopy("ciselTest");
    TAbstractRepos& r = *G->Repos();
    ASSERT_TRUE(r.XSezObj);
    EXPECT_EQ(r.XSezObj->GetCount(), 5438);
    ASSERT_GE(r.RepXY_2(), ss_qyd2);
    TQydTestSez pred(r, false);
    pred.TestVazeb(false);
    TQydTestSez(r, false).SezTest2();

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
