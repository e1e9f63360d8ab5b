/*
 * Lookups of list points by number and by position, on hits and on misses. HledejBod leaves its
 * answer in aBod, while the position searches fill the nearby-object table read through BlXyz or
 * through the BlObj of the drawing source. The last test runs one search over the same file with
 * and without the position index and expects the same nearest point.
 */
#include "pointlists/SezObj0.h"

#include "SezTestKit.h"
#include "display/DGData_S.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarvo::test {
namespace {

using SezHledani = SezFixture;


TEST_F(SezHledani, ByNumber) {
    TXyzObjTest l(Path("n.XYZ2"), fmCreate);
    TDSezRec_2 b = Bod(6930, 12, 5, 100, 200);
    b.XYpol = {101, 201};
    l.Pridej(b);
    l.Pridej(Bod(6930, 12, 6, 300, 400));

    // After a miss aBod has Index -1 while Source still names the list, so Index is what tells a
    // miss from a hit.
    EXPECT_FALSE(l.HledejBod(KM(6930, 12, 7)));
    EXPECT_EQ(+l.aBod.Index, -1);
    EXPECT_EQ(+l.aBod.Source, &l);
    EXPECT_TRUE(l.HledejBod(KM(6930, 12, 5)));
    EXPECT_EQ(+l.aBod.Index, 1);
    EXPECT_EQ(TDPoint{l.aBod.Bod.XY}, (TDPoint{100, 200}));
    EXPECT_EQ(l.FindBod(KM(6930, 12, 6)), 2);
    EXPECT_EQ(l.FindBod(KM(6930, 12, 8)), -1);

    // The identifier carries only a number; the position comes from the list. From (300, 403) to
    // the stored (300, 400) the distance is 3.
    TObjIdent2 d;
    d.SetCbN(KM(6930, 12, 6));
    TDPoint po{1, 2};
    EXPECT_DOUBLE_EQ(l.DistBodSez({300, 403}, d, po), 3);
    EXPECT_EQ(po, (TDPoint{300, 400}));
    // An unknown number gives the huge distance 1e308 and leaves po as the caller set it.
    d.SetCbN(KM(6930, 12, 9));
    po = {1, 2};
    EXPECT_EQ(l.DistBodSez({0, 0}, d, po), 1e308);
    EXPECT_EQ(po, (TDPoint{1, 2}));

    const TSelObjVert_2 v = l.GetObjVert(KM(6930, 12, 5));
    EXPECT_EQ(+v.PID, 1);
    EXPECT_EQ(TDPoint{v.XYpol}, (TDPoint{101, 201}));
    const TSelObjVert_2 none = l.GetObjVertK(MakeCisloBoduM2(-1, 6930, 12, 9, 0));
    const TSelObjVert_2 zero{};
    EXPECT_EQ(std::memcmp(&none, &zero, sizeof zero), 0);
}

TEST_F(SezHledani, ByPosition) {
    TXyzObjTest x(Path("a.XYZ"), fmCreate);
    x.Pridej(Bod(6930, 12, 1, 10, 10, 3));
    EXPECT_EQ(x.BlizkeBodyXYpol({10, 10}, 1), -1);
    EXPECT_EQ(x.BlXyz->nBlizObj, 0);

    const std::string name = Path("a.XYZ2");
    {
        TXyzObjTest l(name, fmCreate);
        // Quarters are exact in float, so d_p can be compared without a tolerance. With the limit
        // 0.5 the points at 0.25 and 0.5 count and the one at 0.75 does not: the limit is
        // inclusive.
        const double away[] = {0.25, 0.5, 0.75};
        for (uint16_t i = 0; i < 3; ++i) {
            TDSezRec_2 b = Bod(6930, 12, uint16_t(i + 1), 50 + i * 10, 50);
            b.XYpol = {10 + away[i], 10};
            l.Pridej(b);
        }
        // Its XY lies exactly at the query but it has no XYpol, so the XYpol search must pass it
        // by and the XYobr search must find it.
        l.Pridej(Bod(6930, 12, 9, 10, 10));
    }
    TXyzObjTest l(name, OpenRW);
    EXPECT_EQ(l.BlizkeBodyXYpol({10, 10}, 0.5), 0);
    ASSERT_EQ(l.BlXyz->nBlizObj, 2);
    EXPECT_EQ(l.BlXyz->BlizkeObj[0].d_p, 0.25f);
    EXPECT_EQ(l.BlXyz->BlizkeObj[1].d_p, 0.5f);
    EXPECT_EQ(+l.BlXyz->BlizkeObj[0].o.Data.IDO4, 1);

    TXyzObjTest bez(name, OpenRO, "Praha", 1, 7, 1);
    EXPECT_EQ(bez.HledInd(), nullptr);
    // A stale 0 is planted to show that a failed search resets IndBliz itself.
    bez.IndBliz = 0;
    EXPECT_EQ(bez.BlizkeBodyXYobr({10, 10}, 1, true), -1);
    EXPECT_EQ(bez.IndBliz, -1);

    TGDSourceS gds("Sez");
    l.SetSezGds(&gds);
    EXPECT_EQ(l.BlizkeBodyXYobr({10.02, 10}, 0.05, false), 0);
    EXPECT_EQ(l.IndBliz, 0);
    EXPECT_EQ(gds.BlObj->BlizkeObj[0].o.Data.cbN(), KM(6930, 12, 9));
    EXPECT_EQ(l.BlizkeBodyXYobr({10.2, 10}, 0.05, false), -1);
    EXPECT_EQ(l.IndBliz, -1);
}

TEST_F(SezHledani, NearestWithAndWithoutTheIndex) {
    const std::string name = Path("m.XYZ2");
    {
        TXyzObjTest l(name, fmCreate);
        // 7919 shares no factor with 1000, so the 1000 X values all differ and no two points
        // coincide.
        for (int i = 0; i < 1000; ++i)
            l.Pridej(Bod(6930, uint16_t(1 + i / 100), uint16_t(1 + i % 100), (i * 7919 % 1000) * 3.7,
                         (i * 104729 % 997) * 4.1));
    }
    TXyzObjTest s(name, OpenRO);
    TXyzObjTest bez(name, OpenRO, "Praha", 1, 7, 1);
    ASSERT_NE(s.HledInd(), nullptr);
    ASSERT_EQ(bez.HledInd(), nullptr);
    EXPECT_EQ(bez.NejBlizsiBl({100, 100}, 200), -1) << "no drawing source: nothing found";
    TGDSourceS g1("A"), g2("B");
    s.SetSezGds(&g1);
    bez.SetSezGds(&g2);
    const TDPoint probes[] = {{100, 100}, {1850, 2040}, {3690, 10}, {7.5, 4080}, {2000, 2000}};
    for (const TDPoint& p : probes) {
        s.NejBlizsiBl(p, 200);
        bez.NejBlizsiBl(p, 200);
        ASSERT_GT(s.BlXyz->nBlizObj, 0) << p.X;
        ASSERT_GT(bez.BlXyz->nBlizObj, 0) << p.X;
        EXPECT_EQ(s.BlXyz->BlizkeObj[0].o.Data.cbN(), bez.BlXyz->BlizkeObj[0].o.Data.cbN()) << p.X;
        EXPECT_EQ(+s.BlXyz->BlizkeObj[0].o.Data.IDO4, +bez.BlXyz->BlizkeObj[0].o.Data.IDO4) << p.X;
    }
}

} // namespace
} // namespace tarvo::test
