#include "workdrawing/tests/QydBuilder.h"

#include <limits>

namespace tarvo::test {
namespace {

class WorkGdsImportTest : public WorkGdsTest {};

TEST_F(WorkGdsImportTest, DgnOriginGoesIntoTheHeader) {
    auto g = Open(Path("D.QYD2"), otNew, Catalogue({Feature(1, 2, "Hranice")}), ss_qyd2);
    struct Case {
        double mmToE_U;
        int32_t rounding;
        int round;
        double redX, redY;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {1, 0, rt_mm, -200, -100},  // the axes exchanged
        {25.4, 0, rt_mm, -200, -100},
        {nan, 0, rt_mm, -200, -100},
        {0.5, 0, rt_cm, 7, 8},      // left as it was
        {1, rt_cm, rt_cm, -200, -100}, // the mapping's rounding wins
    };
    for (const Case& c : cases) {
        WorkGdsPorts().DgnOrigin = [&](const std::string& f, double& mm, TDPoint& o) {
            EXPECT_EQ(f, Path("a.dgn"));
            mm = c.mmToE_U;
            o = {100, 200};
        };
        g->Hdr.hdrM.RoundType = rt_cm;
        g->Hdr.hdrM.RedXY = {7, 8};
        g->DgnOriginToHdr(Path("a.dgn"), c.rounding);
        EXPECT_EQ(+g->Hdr.hdrM.RoundType, c.round) << c.mmToE_U;
        const TDPoint red = g->Hdr.hdrM.RedXY;
        EXPECT_EQ(red.X, c.redX) << c.mmToE_U;
        EXPECT_EQ(red.Y, c.redY) << c.mmToE_U;
    }
}

} // namespace
} // namespace tarvo::test
