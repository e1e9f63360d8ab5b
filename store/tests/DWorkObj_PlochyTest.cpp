/*
 * Checks the list of areas and the lists of their centroids: the order by size, the pairing of an
 * area with a hole of the same ring, the rebuilding of a ring from the vertex file and the marking
 * of centroids. Records are either appended by hand with a chosen size and defining point, then
 * posted before sorting, or made by AddPlocha from a ring, whose direction gives the sign of the
 * area. Sorting moves records, so areas are found again by PLID_ and not by index.
 */
#include "store/DWorkObj_Plochy.h"

#include "foundation/DMemRec.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/SIGLIB_Transf.h"
#include "foundation/tests/StreamTestFiles.h"
#include "store/DWorkObj.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <cmath>
#include <memory>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

class PlochyTest : public ::testing::Test {
protected:
    PlochyTest() {
        repos.TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_cm, false);
        repos.FRepXY_2 = ss_qyd2;
    }
    std::unique_ptr<TElemObj> Line(const std::vector<TDPoint>& pts, uint8_t geo0 = 1) {
        auto el = std::make_unique<TElemObj>(&repos, Full(115));
        el->LoadFromPel(Line115({{0, 0, 0, 0}}));
        el->SetnVertex(0);
        for (size_t i = 0; i < pts.size(); ++i)
            el->AddDPoint(pts[i], i == 0 ? geo0 : 1);
        el->ComputeLimits();
        return el;
    }
    // A square ring of side a at (x, y), counter-clockwise unless reversed.
    std::unique_ptr<TElemObj> Square(double x, double y, double a, bool clockwise = false) {
        std::vector<TDPoint> p = {{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}, {x, y}};
        if (clockwise)
            std::reverse(p.begin(), p.end());
        return Line(p);
    }
    // A record without vertices behind it. DefB.Y is 0, so the distance of two such records is the
    // difference of their defX.
    static TPlochaRec2 Rec(int32_t id, double pg, int32_t defX, int32_t vcount = 5) {
        TPlochaRec2 r = NewPlochaRec();
        r.PLID_ = id;
        r.PG = pg;
        r.DefB = {defX, 0};
        r.VCount = vcount;
        return r;
    }
    // Declared before repos, so it is built first and destroyed last.
    TTempDirGuard Tmp; // the private temporary folder of the vertex files
    TTestRepos repos;
};

// The pairing as a plain search over each run of nearly equal sizes (quadratic), for comparison.
void QuadraticPairing(TPlochyObj0& L) {
    constexpr double SameAreaTol = 0.00001, TwinDist = 10;
    auto DefDist = [](const TPlochaRec2& a, const TPlochaRec2& b) {
        // Widened to double before the subtraction, so that far coordinates cannot overflow
        // int32_t.
        return std::hypot(double(a.DefB.X) - b.DefB.X, double(a.DefB.Y) - b.DefB.Y);
    };
    auto IsCircleRec = [](const TPlochaRec2& r) { return r.VCount == 1; };
    const int32_t n = L.Count();
    // The header has no step: a branch moves s itself or leaves a negative record at s, which the
    // next pass steps over.
    for (int32_t s = 0; s < n;) {
        int32_t r = s;
        // The run is measured against its first record, not from neighbour to neighbour: after
        // 100, a size of 100.000008 still belongs to it and 100.000016 does not.
        while (r + 1 < n && std::abs(std::abs(L.Rec(r + 1)->PG) - std::abs(L.Rec(s)->PG)) <= SameAreaTol)
            ++r;
        if (r == s) {
            ++s;
            continue;
        }
        TPlochaRec2& first = *L.Rec(s);
        if (r == s + 1) {
            TPlochaRec2& second = *L.Rec(r);
            if (DefDist(first, second) < TwinDist) {
                if (second.PG < 0 && first.PG > 0) {
                    L.Plo->Exchange(s, r);
                } else if (IsCircleRec(first) && IsCircleRec(second)) {
                    // Two positive circles have no walking direction to tell them apart, so the
                    // sign is assigned here: 314.16 twice becomes -314.16 and 314.16.
                    first.PG = -first.PG;
                    second.PG = std::abs(second.PG);
                }
            }
            s = r + 1;
            continue;
        }
        int32_t cand = -1;
        double best = TwinDist;
        for (int32_t i = s + 1; i <= r; ++i) {
            const double d = DefDist(first, *L.Rec(i));
            // Strictly less: at equal distances the lower index wins, and a distance of exactly 10
            // makes no twin.
            if (d < best) {
                best = d;
                cand = i;
            }
        }
        if (cand < 0) {
            ++s;
            continue;
        }
        if (L.Rec(s)->PG >= 0) {
            if (L.Rec(cand)->PG < 0) {
                L.Plo->Exchange(s, cand);
                // If the negative stood next door, the exchange completes the pair and both are
                // passed. Brought from further on, it now stands at s and looks for its own
                // nearest twin, which may be another record: with s = 4 and cand = 7 the next pass
                // starts at 4 again.
                s = cand == s + 1 ? s + 2 : s;
            } else {
                ++s;
            }
            continue;
        }
        // A negative first keeps its place and its positive twin is fetched to s + 1, so that the
        // pair stands side by side.
        if (L.Rec(cand)->PG > 0 && cand != s + 1)
            L.Plo->Exchange(cand, s + 1);
        s += 2;
    }
}

// Random sets of a few sizes (runs of three and more nearly equal areas, negative and positive, circles)
// with defining points across cell borders and at equal distances pair as the plain search pairs them.
TEST_F(PlochyTest, TwinsPairAsThePlainSearchPairsThem) {
    std::mt19937 g(7);
    for (int round = 0; round < 400; ++round) {
        TPlochyObj fast(&repos, 1, 2, 0), plain(&repos, 1, 2, 0);
        const int n = 3 + int(g() % 40);
        const int sizes = 1 + int(g() % 4);
        const int spread = 1 + int(g() % 30);
        for (int i = 0; i < n; ++i) {
            TPlochaRec2 r = NewPlochaRec();
            r.PLID_ = i + 1;
            // The added parts reach at most 0.000008, under the run limit of 0.00001, while the
            // sizes differ by whole units; so records of one size fall into one run.
            r.PG = (g() % 2 ? -1 : 1) * (100 + double(g() % sizes) + double(g() % 3) * 0.000004);
            // A spread of 1 puts all points on one spot, larger ones put some of them beyond the
            // twin distance.
            r.DefB = {int32_t(g() % spread) - spread / 2, int32_t(g() % spread)};
            r.VCount = g() % 4 == 0 ? 1 : 5;
            fast.Plo->AppendRecord(&r);
            plain.Plo->AppendRecord(&r);
        }
        fast.Plo->Post();
        plain.Plo->Post();
        fast.SortPlocha();
        // The plain search reads runs as neighbours, so the records need the CompPlocha order
        // first; the comparison is taken off again before Exchange disturbs that order.
        plain.Plo->SetComp(MethodComp<TPlochyObj0>(plain, &TPlochyObj0::CompPlocha));
        plain.Plo->SetComp(nullptr);
        QuadraticPairing(plain);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(int32_t(fast.Rec(i)->PLID_), int32_t(plain.Rec(i)->PLID_))
                << "round " << round << " at " << i;
            ASSERT_EQ(double(fast.Rec(i)->PG), double(plain.Rec(i)->PG)) << "round " << round << " at " << i;
        }
    }
}

TEST_F(PlochyTest, AreaOrderGroupsNearlyEqualRings) {
    TPlochyObj list(&repos, 1, 2, 0);
    struct Case {
        double pg1, pg2;
        int32_t dist;
        CompareType order; // -1 for one group (the negative first), 1 by size
    };
    // r1 negative and larger in magnitude: one group puts it first, the size order last.
    const Case cases[] = {
        {-100.000004, 100, 5, -1}, {-5000.02, 5000, 5, -1}, {-5000.04, 5000, 5, 1},
        {-100.000004, 100, 10, 1}, {-5000.02, 5000, 12, 1}, {-100.2, 100, 0, 1},
    };
    // The cases lie on both sides of the limits: a distance of 5 groups and 10 no longer does,
    // -5000.02 groups with 5000 and -5000.04 does not.
    for (const auto& c : cases) {
        const TPlochaRec2 a = Rec(1, c.pg1, 0), b = Rec(2, c.pg2, c.dist);
        EXPECT_EQ(list.CompPlocha(&a, &b), c.order) << c.pg1 << " " << c.dist;
    }
    const TPlochaRec2 a = Rec(3, 50, 0, 4), b = Rec(4, 50, 100, 6);
    EXPECT_EQ(list.CompPlocha(&a, &b), -1) << "equal sizes apart: fewer vertices first";
    EXPECT_EQ(list.CompPlocha(&a, &a), 0);
}

TEST_F(PlochyTest, SortPairsAnAreaWithTheHoleAroundIt) {
    TPlochyObj list(&repos, 1, 2, 0);
    auto big = Square(0, 0, 100);
    auto inner = Square(10, 10, 20);
    auto hole = Square(10, 10, 20, true); // the same ring, walked as the hole of the big area
    auto other = Square(200, 0, 30);
    list.AddPlocha(*big, nullptr);
    list.AddPlocha(*inner, nullptr);
    list.AddPlocha(*other, nullptr);
    list.AddPlocha(*hole, nullptr);
    ASSERT_EQ(list.Count(), 4);
    // PLID_ 1 to 4 have the sizes 10000, 400, 900 and -400, so the order sought is 4, 2, 3, 1.
    list.SortPlocha();
    int32_t holeAt = -1, innerAt = -1;
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list.Rec(i)->PLID_ == 4)
            holeAt = i;
        if (list.Rec(i)->PLID_ == 2)
            innerAt = i;
    }
    EXPECT_EQ(innerAt, holeAt + 1) << "adjacent, the negative first";
    EXPECT_LT(double(list.Rec(holeAt)->PG), 0);
    EXPECT_EQ(int32_t(list.Rec(list.Count() - 1)->PLID_), 1) << "the largest last";
    // The table from PLID_ to index has to agree with a search after the records have moved.
    for (int32_t id = 1; id <= 4; ++id)
        EXPECT_EQ(list.PLID_Ind[size_t(id)], list.FindPLID_(id)) << id;
}

TEST_F(PlochyTest, EqualCirclesEndNegativeThenPositive) {
    TPlochyObj list(&repos, 1, 2, 0);
    TPlochaRec2 a = Rec(1, 314.16, 50, 1), b = Rec(2, 314.16, 50, 1);
    list.Plo->AppendRecord(&a);
    list.Plo->AppendRecord(&b);
    list.Plo->Post();
    list.SortPlocha();
    EXPECT_LT(double(list.Rec(0)->PG), 0);
    EXPECT_GT(double(list.Rec(1)->PG), 0);
}

TEST_F(PlochyTest, RingsAreKeptAndRebuilt) {
    std::string vertexFile;
    {
        TPlochyObj list(&repos, 1, 2, 0);
        vertexFile = list.Bo().FileName();
        auto sq = Square(0, 0, 10);
        // Edge 5 comes three times, signs aside, and is expected twice in LasoList; 7 and 9 come
        // once and leave no entry.
        const std::vector<int32_t> edges = {5, -7, 5, 9, -5};
        list.AddPlocha(*sq, &edges);
        auto open = Line({{0, 0}, {5, 5}});
        list.AddPlocha(*open, nullptr);
        ASSERT_EQ(list.Count(), 1) << "two vertices make no area";
        EXPECT_TRUE(bool(list.Rec(0)->JeLaso));
        ASSERT_TRUE(list.LasoList);
        EXPECT_EQ(*list.LasoList, (std::vector<int32_t>{5, 5}));
        EXPECT_NEAR(double(list.Rec(0)->PG), 100, 1e-9);

        ASSERT_TRUE(list.NactiPlochu(0));
        EXPECT_EQ(list.wObj->nVertex(), 5);
        EXPECT_NEAR(list.wObj->ComputeArea(), 100, 1e-9);
        const uint8_t* atr = nullptr;
        ASSERT_GE(list.wObj->GetPElAtr(4099, atr), 0);
        // A head of 4 bytes and five edges of 4 bytes make 24; the second edge sits at 4 + 4 and
        // keeps its sign.
        EXPECT_EQ(LoadFrom<uint16_t>(atr), 4 * 5 + 4);
        EXPECT_EQ(LoadFrom<int32_t>(atr, 4 + 4), -7);
        EXPECT_EQ(list.wObj->ElStat, 0);

        // Index 1 is just past the single record: the call fails, and the ring loaded before must
        // be gone from wObj.
        EXPECT_FALSE(list.NactiPlochu(1));
        EXPECT_EQ(list.wObj->nVertex(), 0) << "left empty";
        EXPECT_TRUE(std::filesystem::exists(vertexFile));
    }
    EXPECT_FALSE(std::filesystem::exists(vertexFile)) << "the vertex file goes with the list";
}

// The tests vary the number pc, and zdp tells the KN number (0) from the PK number (4).
TCentrIndex2 Centroid(int32_t ind, int32_t pc, uint8_t zdp, uint8_t sk12, int32_t flags = 0) {
    TCentrIndex2 c;
    c.ind = ind;
    c.indA = -1;
    c.ccN = MakeNParCis(flags, 727181, zdp, 0, 0, 0, pc, sk12);
    return c;
}

TEST_F(PlochyTest, CentroidsForeignToTheKind) {
    const TCentrIndex2 kn = Centroid(10, 15, 0, 2), pk = Centroid(11, 16, 4, 2);
    TPlochyCentrList pkArea({0, 0}, 0, 2);
    pkArea.AddCi(kn, {1, 1});
    pkArea.AddCi(pk, {2, 2});
    EXPECT_TRUE(pkArea.Cia[0].JinCentr) << "a KN number in a PK area";
    EXPECT_FALSE(pkArea.Cia[1].JinCentr);
    EXPECT_EQ(pkArea.AddCi(kn, {5, 5}), 0) << "the same element once";

    // Kind 5 accepts both numbers through AddCi, yet the same PK centroid is marked when it comes
    // through Append.
    TPlochyCentrList parts({0, 0}, 0, 5);
    parts.AddCi(kn, {1, 1});
    parts.AddCi(pk, {2, 2});
    EXPECT_FALSE(parts.Cia[0].JinCentr);
    EXPECT_FALSE(parts.Cia[1].JinCentr);
    parts.Append(pkArea.Cia[1]);
    EXPECT_TRUE(parts.Cia[2].JinCentr) << "appended PK number";
    EXPECT_EQ(parts.nApp, 1);

    TCentrIndex2 marker;
    marker.ind = MarkerNoKN;
    parts.AddCi(marker, {0, 0});
    EXPECT_EQ(parts.Cia[3].Caption31, "       bez čísla      ");
    EXPECT_TRUE(parts.Cia[3].JinCentr);

    TMemParQydRec db;
    db.ID_PAR = 77;
    db.VYMERA_PARCELY = 250;
    db.LV = 12;
    // The list has four entries, so 9 names none of them; the values checked below belong to the
    // call with 0.
    parts.SetLVPlDb(9, db);
    parts.SetLVPlDb(0, db);
    EXPECT_EQ(parts.Cia[0].LV, 12);
    EXPECT_EQ(parts.Cia[0].PlDb, 250);
    EXPECT_EQ(parts.Cia[0].ci.ID_PAR, 77);
}

TEST_F(PlochyTest, OrderingPutsTheMarkedCentroidFirst) {
    TPlochyCentrList list({0, 0}, 0, 1);
    list.AddCi(Centroid(10, 15, 0, 2), {1, 1});
    list.AddCi(Centroid(11, 16, 0, 2, 0x80), {2, 2});
    list.Usporadej();
    EXPECT_EQ(list.Cia[0].ci.ind, 11);
    EXPECT_TRUE(list.Cia[0].JeTopCentr);
    EXPECT_FALSE(list.Cia[1].JeTopCentr);
    EXPECT_EQ(list.nDupC, 2);
    EXPECT_EQ(list.nTotC, 1);

    // One number on two elements sets JeDupl at the add, before any ordering. The counters swap
    // against the case above: two numbers gave nDupC 2 and nTotC 1, this gives 1 and 2.
    TPlochyCentrList twice({0, 0}, 0, 1);
    twice.AddCi(Centroid(10, 15, 0, 2), {1, 1});
    twice.AddCi(Centroid(12, 15, 0, 2), {2, 2});
    EXPECT_TRUE(twice.JeDupl);
    twice.Usporadej();
    EXPECT_EQ(twice.nDupC, 1);
    EXPECT_EQ(twice.nTotC, 2);
}

TEST_F(PlochyTest, PkPartEvaluation) {
    TErrCentrDsc own, pk, kn;
    own.ci.ind = MarkerNoOwn;
    pk.ci.ind = MarkerNoPK;
    kn.ci.ind = MarkerNoKN;
    TPlochyCentrList markers({0, 0}, 0, 7);
    // Filled directly, past AddCi. Markers without a real number give a negative nDupC, which
    // keeps them apart from the 0 of an empty list.
    markers.Cia = {own, pk, kn};
    markers.UsporadejDilPK();
    EXPECT_EQ(markers.nDupC, -97);

    TPlochyCentrList empty({0, 0}, 0, 7);
    empty.UsporadejDilPK();
    EXPECT_EQ(empty.nDupC, 0);

    TPlochyObj list(&repos, 1, 2, 0);
    list.COList.push_back(std::make_unique<TPlochyCentrList>(TDPoint{}, 0, 7));
    list.COListDokonciDilPK();
    EXPECT_EQ(list.BezCentr, 1) << "an empty list is an area without number";
    EXPECT_EQ(list.nGener, 0);
}

} // namespace
