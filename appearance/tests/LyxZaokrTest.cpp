// The copy in another rounding unit: the extensions by generation, the units the extents allow and the one
// proposed, the copy's name and the reduction origin by the limits.
#include "appearance/LyxZaokr.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// The copy keeps the folder and stem, adds _Z and takes its extension from the requested
// generation, not from the source: plan.qyd with ss_qy15 becomes plan_Z.QY15.
TEST(LyxZaokr, TheCopyIsNamedByTheGenerationAndNeverTheDrawingItself) {
    EXPECT_EQ(ZaokrVystup("C:\\data\\plan.qyd2", ss_qyd2), "C:\\data\\plan_Z.QYD2");
    EXPECT_STREQ(ZaokrExtensions(ss_qyd2).Xyz, ".XYZ2");
    EXPECT_STREQ(ZaokrExtensions(ss_qy15).Xyp, ".XP15");
    EXPECT_EQ(ZaokrVystup("/d/plan.qyd", ss_qy15), "/d/plan_Z.QY15");
    EXPECT_EQ(ZaokrVystup("/d/plan.qyd", ss_qyd), "/d/plan_Z.QYD");
    EXPECT_STREQ(ZaokrExtensions(ss_xxx).Xyz, ".XYZ");
    // Paths are compared without regard to case, and a different extension is not enough: the same
    // stem in the same folder is refused, while another folder makes it acceptable.
    EXPECT_FALSE(ZaokrVystupPovolen("/d/plan.qyd2", "/D/PLAN.QYD2"));
    EXPECT_TRUE(ZaokrVystupPovolen("/d/plan.qyd2", "/d/plan_Z.QYD2"));
    EXPECT_FALSE(ZaokrVystupPovolen("/d/plan.QYD2", "/d/plan.qyd")) << "its list would replace the drawing's";
    EXPECT_TRUE(ZaokrVystupPovolen("/d/plan.QYD2", "/e/plan.qyd"));
}

TEST(LyxZaokr, OnlyUnitsTheExtentsFitAreOfferedWithTheNextOneProposed) {
    // The bound is a signed 32-bit coordinate, at most 2147483647: 3000000 m is 3000000000 mm,
    // which overflows, but 300000000 cm, which fits.
    const TDRect small{0, 0, 1000, 1000}, wide{0, 0, 3000000, 10};
    const struct {
        TRoundType current;
        TDRect extents;
        std::vector<TRoundType> offered;
        TRoundType proposed;
    } cases[] = {
        {rt_mm, small, {rt_cm, rt_dm, rt_m}, rt_cm},
        {rt_cm, small, {rt_mm, rt_dm, rt_m}, rt_mm},
        {rt_dm, small, {rt_mm, rt_cm, rt_m}, rt_m},
        {rt_m, small, {rt_mm, rt_cm, rt_dm}, rt_dm},
        // 3000 km do not fit in millimetres; coarser units always do.
        {rt_cm, wide, {rt_dm, rt_m}, rt_none},
        {rt_m, wide, {rt_cm, rt_dm}, rt_dm},
        {rt_smm, small, {rt_mm, rt_cm, rt_dm, rt_m}, rt_none},
    };
    for (const auto& c : cases) {
        // The current unit is left out of the offer. The proposal must come from that offer: rt_cm
        // normally proposes rt_mm, but with the wide extents that is missing, so the answer is
        // rt_none rather than another unit.
        const std::vector<TRoundType> offered = ZaokrNabidka(c.current, c.extents);
        EXPECT_EQ(offered, c.offered) << int(c.current);
        EXPECT_EQ(ZaokrPredvolba(c.current, offered), c.proposed) << int(c.current);
    }
}

// In millimetres 2147483 m still fits and 2147484 m does not. For X from 2147484 to 2147506 the
// midpoint 2147495 is rounded to 2147500. Y moves too once X overflows, as -1100003 becoming
// -1100000 shows.
TEST(LyxZaokr, TheOriginMovesToTheRoundedMidpointOnlyWhenTheLimitsDoNotFit) {
    const struct {
        TDRect limits;
        TRoundType unit;
        TDPoint origin;
    } cases[] = {
        {{-2147483, -1000, 2147483, 1000}, rt_mm, {0, 0}},
        {{-1200000, -1100000, -700000, -1000000}, rt_mm, {0, 0}},
        {{-3000004, -1100006, -2999000, -1100000}, rt_mm, {-2999500, -1100000}},
        {{2147484, 0, 2147506, 4}, rt_mm, {2147500, 0}},
        {{2147484, 0, 2147506, 4}, rt_cm, {0, 0}},
        {{30000000, 0, 30000000, 0}, rt_m, {0, 0}},
    };
    for (const auto& c : cases) {
        const TDPoint o = ZaokrPocatek(c.limits, c.unit);
        EXPECT_DOUBLE_EQ(o.X, c.origin.X) << c.limits.X1;
        EXPECT_DOUBLE_EQ(o.Y, c.origin.Y) << c.limits.X1;
    }
}

} // namespace
} // namespace tarvo
