#include "store/DWorkObj.h"

#include "foundation/DPomUtil.h"
#include "foundation/DStream.h"
#include "store/DWorkObj_Hrana.h"
#include "store/tests/ReposFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Lines of feature 1 on level 10 as the topology takes them; points in stored units.
class CestyTest : public ReposTest {
protected:
    struct TGraph {
        int32_t nHran = 0, nUzlu = 0;
        bool zpres = false;
        std::vector<TCestaRec> paths;
        std::vector<TUzelHrRec> nodes;
    };

    std::unique_ptr<TLyxRepos> Drawing(const std::vector<std::vector<TV>>& lines, uint8_t round = 5) {
        const std::string name = "t" + std::to_string(++FFiles) + ".QYD2";
        std::vector<TBuf> recs = {CatalogueRecord()};
        int32_t oid = 10;
        for (const auto& l : lines)
            recs.push_back(Line115(l, oid++));
        TBuf file = DrawingOf(recs);
        PutU8(file, 43, round);
        return TLyxRepos::Create(Write(name, file), omExcl);
    }
    int32_t FFiles = 0;
    static TDefTopoRec Topo() {
        TDefTopoRec t;
        t.StatF = sfDefined;
        t.lkat.set(10);
        t.ltyp.set(115);
        return t;
    }
    static TGraph Graph(TAbstractRepos& r, TDefTopoRec t = Topo()) {
        TGraph g;
        TEMemoryStream cesty("", fmCreate), uzly("", fmCreate);
        uint32_t ms = 0;
        int32_t n2 = -1;
        r.Cesty(&t, g.nHran, g.zpres, nullptr, uzly, cesty, false, true, ms, n2, g.nUzlu);
        EXPECT_EQ(n2, 0);
        EXPECT_EQ(cesty.GetSize(), int64_t(g.nHran) * 36);
        g.paths.resize(size_t(g.nHran));
        cesty.Seek(0, platform::TSeekOrigin::soBeginning);
        if (g.nHran > 0)
            cesty.ReadBuffer(g.paths.data(), g.nHran * 36);
        g.nodes.resize(size_t(g.nUzlu));
        uzly.Seek(0, platform::TSeekOrigin::soBeginning);
        if (g.nUzlu > 0)
            uzly.ReadBuffer(g.nodes.data(), g.nUzlu * 8);
        return g;
    }
};

// A line from a to b.
std::vector<TV> Seg(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {{x1, y1, 0, 0}, {x2, y2, 0, 1}};
}

} // namespace

TEST_F(CestyTest, SingleLineHasTwoFreeEnds) {
    auto r = Drawing({Seg(0, 0, 100, 0)});
    const TGraph g = Graph(*r);
    ASSERT_EQ(g.nHran, 1);
    EXPECT_EQ(g.paths[0].id, 1);
    EXPECT_EQ(g.paths[0].ElInd, 3);
    EXPECT_EQ(g.paths[0].StatH & 0xF00F, hsFreeStart | hsFreeEnd);
    EXPECT_EQ(g.paths[0].StartNext, 0);
    EXPECT_EQ(g.nUzlu, 0);
}

TEST_F(CestyTest, EdgesAroundANodeByDirection) {
    // Leaving east, leaving north, arriving from the west (its end looks west); the stored Y runs
    // against the drawing's Y.
    auto r = Drawing({Seg(0, 0, 100, 0), Seg(0, 0, 0, -100), Seg(-100, 0, 0, 0)});
    const TGraph g = Graph(*r);
    ASSERT_EQ(g.nHran, 3);
    const TCestaRec &a = g.paths[0], &b = g.paths[1], &c = g.paths[2];
    EXPECT_EQ(a.StatH & 0xF00F, hsManyStart | hsFreeEnd);
    EXPECT_EQ(b.StatH & 0xF00F, hsManyStart | hsFreeEnd);
    EXPECT_EQ(c.StatH & 0xF00F, hsFreeStart | hsManyEnd);
    EXPECT_EQ(a.StartNext, 2);
    EXPECT_EQ(b.StartNext, -3);
    EXPECT_EQ(c.EndNext, 1) << "the ring wraps";
    EXPECT_EQ(a.StartPrev, -3);
    EXPECT_EQ(b.StartPrev, 1);
    EXPECT_EQ(c.EndPrev, 2);
    EXPECT_EQ(a.StatH & 0x0270, 0x0010 | 0x0200) << "next leaves, previous arrives";
    EXPECT_EQ(c.StatH & 0x0F80, 0x0100 | 0x0080) << "at the end: next and previous leave";
    EXPECT_EQ(a.nhr, 3);
    ASSERT_EQ(g.nUzlu, 3);
    const std::vector<std::pair<int32_t, int32_t>> want = {{0, -3}, {0, 1}, {0, 2}};
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(g.nodes[k].Uzel, want[k].first) << k;
        EXPECT_EQ(g.nodes[k].Hrana, want[k].second) << k;
    }
}

TEST_F(CestyTest, NodesGatherEndsWithinHalfAMillimetre) {
    // Units of 0.1 mm: 4 units apart the ends meet, 6 apart they do not.
    for (const auto& [gap, joined] : {std::pair{4, true}, std::pair{6, false}}) {
        auto r = Drawing({Seg(0, 0, 10000, 0), Seg(10000 + gap, 0, 20000, 0)}, 3);
        const TGraph g = Graph(*r);
        ASSERT_EQ(g.nHran, 2) << gap;
        EXPECT_EQ(g.paths[0].StatH & 0xF00F, joined ? hsFreeStart | hsTwoEnd : hsFreeStart | hsFreeEnd) << gap;
        EXPECT_EQ(g.paths[1].StatH & 0xF00F, joined ? hsTwoStart | hsFreeEnd : hsFreeStart | hsFreeEnd) << gap;
        EXPECT_EQ(g.nUzlu, joined ? 2 : 0) << gap;
        if (joined) {
            EXPECT_EQ(g.paths[0].EndNext, 2);
            EXPECT_EQ(g.paths[1].StartNext, -1);
        }
    }
}

TEST_F(CestyTest, UndefinedTopologyAndCrowdedNodes) {
    auto r = Drawing({Seg(0, 0, 100, 0)});
    TDefTopoRec t = Topo();
    t.StatF = 0;
    EXPECT_EQ(ErrorText([&] { Graph(*r, t); }), "Topologie nezadána");
    EXPECT_EQ(ErrorText([&] {
                  int32_t n = 0, n2 = 0, u = 0;
                  bool z = false;
                  uint32_t ms = 0;
                  TEMemoryStream a("", fmCreate), b("", fmCreate);
                  r->Cesty(nullptr, n, z, nullptr, a, b, false, false, ms, n2, u);
              }),
              "Topologie nezadána");

    // 3000 edge ends at one point stop the part-point step and the node step alike.
    std::vector<std::vector<TV>> star;
    for (int32_t k = 0; k < 3000; ++k)
        star.push_back(Seg(0, 0, 1000 + k, 4000 - k));
    auto crowded = Drawing(star);
    for (uint16_t ityp : {0, 2}) {
        TDefTopoRec t2 = Topo();
        t2.Ityp = ityp;
        EXPECT_EQ(ErrorText([&] { Graph(*crowded, t2); }), "Z uzlu vychází více než 255 hran. Duplicity ?!")
            << ityp;
    }
    EXPECT_FALSE(ProgressList().Aktivni) << "the progress list is stopped";
}

TEST_F(CestyTest, JoinsThroughTwoEdgeNodes) {
    auto count = [](TLyxRepos& r) {
        int32_t live = 0;
        r.StartObjekty(NoLimits(), true, r.St);
        while (r.NextObjekt(r.St))
            live += TypeCode(r.St.ActObj->TypEl()) == 115;
        return live;
    };
    TDefTopoRec t = Topo();
    int32_t n = 0;
    uint32_t ms = 0;

    // End to end: the second line is appended to the first and deleted.
    auto pair = Drawing({Seg(0, 0, 100, 0), Seg(100, 0, 200, 50)});
    pair->SpojHran(&t, n, {}, false, false, true, ms);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(count(*pair), 1);
    TElemObj& first = *pair->St.ActObj;
    ASSERT_TRUE(pair->ReadElInd(3, first));
    EXPECT_EQ(first.nVertex(), 3) << "the shared vertex once";
    EXPECT_EQ(first.GetLXY(2), (TLPoint{200, 50}));

    // A ring of four lines, the third drawn the other way round, becomes one closed line.
    auto ring = Drawing({Seg(0, 0, 100, 0), Seg(100, 0, 100, 100), Seg(0, 100, 100, 100), Seg(0, 100, 0, 0)});
    t = Topo();
    ring->SpojHran(&t, n, {}, false, false, false, ms);
    EXPECT_EQ(n, 3);
    ASSERT_EQ(count(*ring), 1);
    ring->StartObjekty(NoLimits(), true, ring->St);
    while (ring->NextObjekt(ring->St) && TypeCode(ring->St.ActObj->TypEl()) != 115) {
    }
    TElemObj& closed = *ring->St.ActObj;
    EXPECT_EQ(closed.ElInd, 3) << "the first line takes the others";
    EXPECT_EQ(closed.nVertex(), 5);
    EXPECT_EQ(closed.GetLXY(0), closed.GetLXY(4));
    EXPECT_EQ(closed.GetLXY(2), (TLPoint{100, 100}));

    // Lines of two features meet at a two-edge node: nothing is joined.
    std::vector<TBuf> recs = {CatalogueRecord(), Line115({{0, 0, 0, 0}, {100, 0, 0, 1}}, 10),
                              Line115({{100, 0, 0, 0}, {200, 0, 0, 1}}, 11)};
    PutU16(recs[2], 2, 2);
    auto mixed = TLyxRepos::Create(Write("m.QYD2", DrawingOf(recs)), omExcl);
    t = Topo();
    mixed->SpojHran(&t, n, {}, false, false, false, ms);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(count(*mixed), 2);
}

TEST_F(CestyTest, ChainsHandedToAProcedure) {
    // A chain of two lines and a line apart: the chain once with 1, the lone line with 0.
    auto r = Drawing({Seg(0, 0, 100, 0), Seg(100, 0, 200, 0), Seg(0, 500, 100, 500)});
    std::vector<std::pair<int32_t, int32_t>> calls;
    TDefTopoRec t = Topo();
    int32_t n = 0;
    uint32_t ms = 0;
    r->SpojHran(&t, n, [&](int32_t kind) { calls.push_back({kind, r->St.ActObj->nVertex()}); }, false, false,
                false, ms);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {0, 2}}));
    int32_t live = 0;
    r->StartObjekty(NoLimits(), true, r->St);
    while (r->NextObjekt(r->St))
        live += TypeCode(r->St.ActObj->TypEl()) == 115;
    EXPECT_EQ(live, 3) << "with a procedure nothing is deleted";
}
