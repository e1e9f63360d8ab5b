#include "store/DWorkObj.h"

#include "foundation/DClasses.h"
#include "foundation/DMemRec.h"
#include "foundation/DPomUtil.h"
#include "foundation/DStream.h"
#include "platform/Stream.h"
#include "store/DWorkObj_Hrana.h"
#include "store/DWorkObj_Plochy.h"
#include "store/DWorkObj_Areal.h"
#include "store/tests/ReposFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

using TLine = std::vector<std::pair<int32_t, int32_t>>;

// Lines of feature 1 on level 10 in centimetres: 100 units are a metre.
class ShapeTest : public ReposTest {
protected:
    std::unique_ptr<TLyxRepos> Drawing(const std::vector<TLine>& lines) {
        std::vector<TBuf> recs = {CatalogueRecord()};
        int32_t oid = 10;
        for (const TLine& l : lines) {
            std::vector<TV> vs;
            for (const auto& [x, y] : l)
                vs.push_back({x, y, 0, uint8_t(vs.empty() ? 0 : 1)});
            recs.push_back(Line115(vs, oid++));
        }
        return TLyxRepos::Create(Write("s" + std::to_string(++FFiles) + ".QYD2", DrawingOf(recs)), omExcl);
    }
    static TDefTopoRec Topo() {
        TDefTopoRec t;
        t.StatF = sfDefined;
        t.lkat.set(10);
        t.ltyp.set(115);
        return t;
    }
    // The areals left by the topology's faces: faces in the list, outlines among its block areas.
    std::unique_ptr<TArealObj> Shape(TLyxRepos& r, TEBits* bits = nullptr) {
        std::unique_ptr<TArealObj> list;
        TDefTopoRec t = Topo();
        uint32_t ms = 0;
        r.TvorShape(&t, 0, list, ms, true, false, bits);
        return list;
    }
    // Sorted signed areas in square metres, faces and outlines apart.
    static std::vector<double> Faces(TArealObj& a) {
        std::vector<double> v;
        for (int32_t i = 0; i < a.Count(); ++i)
            v.push_back(double(a.Rec(i)->PG));
        std::sort(v.begin(), v.end());
        return v;
    }
    static std::vector<double> Outlines(TArealObj& a) {
        std::vector<double> v;
        for (int32_t i = 0; i < a.PloBlok->Count(); ++i)
            v.push_back(double(a.BlokRec(i)->PG));
        std::sort(v.begin(), v.end());
        return v;
    }
    // The rings of the face of the area.
    static int32_t RingsOf(TArealObj& a, double area) {
        for (int32_t i = 0; i < a.Count(); ++i)
            if (std::fabs(a.Rec(i)->PG - area) < 1e-6 && a.NactiPlochu(i))
                return a.wObj->AreaLines();
        return -1;
    }
    int32_t FFiles = 0;
};

// A square ring of side s at (x, y) as one closed line.
TLine Ring(int32_t x, int32_t y, int32_t s) {
    return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}};
}

} // namespace

TEST_F(ShapeTest, TwoSquaresSharingASide) {
    // Two unit squares: the outer boundaries of each and the shared side, three edges between two nodes.
    auto r = Drawing({{{100, 0}, {0, 0}, {0, 100}, {100, 100}},
                      {{100, 0}, {200, 0}, {200, 100}, {100, 100}},
                      {{100, 0}, {100, 100}}});
    TEBits used;
    used.SetSize(r->AdrF->NumRec());
    auto a = Shape(*r, &used);
    EXPECT_EQ(Faces(*a), (std::vector<double>{1, 1}));
    EXPECT_EQ(Outlines(*a), (std::vector<double>{-2})) << "the pair's outline lies in no face";
    EXPECT_EQ(a->TypPlochy, 0);
    for (int32_t el : {3, 4, 5})
        EXPECT_TRUE(used.GetBit(el)) << el;
    ASSERT_TRUE(r->PloP);
    EXPECT_EQ(r->PloP->Count(), 0) << "the store's area list is emptied";
}

TEST_F(ShapeTest, IslandsBecomeHoles) {
    // A square inside a larger one: the larger gets the inner outline as a hole.
    auto island = Drawing({Ring(300, 300, 100), Ring(0, 0, 1000)});
    auto a = Shape(*island);
    EXPECT_EQ(Faces(*a), (std::vector<double>{1, 99}));
    EXPECT_EQ(RingsOf(*a, 99), 2);
    EXPECT_EQ(Outlines(*a), (std::vector<double>{-100}));

    // A pair of squares sharing a side inside a larger square: the pair's outline has no twin, so it is a
    // hole of the larger square and an areal of its own.
    auto pair = Drawing({{{400, 300}, {300, 300}, {300, 400}, {400, 400}},
                         {{400, 300}, {500, 300}, {500, 400}, {400, 400}},
                         {{400, 300}, {400, 400}},
                         Ring(0, 0, 1000)});
    a = Shape(*pair);
    EXPECT_EQ(Faces(*a), (std::vector<double>{1, 1, 98}));
    EXPECT_EQ(RingsOf(*a, 98), 2);
    EXPECT_EQ(Outlines(*a), (std::vector<double>{-100, -2}));
}

TEST_F(ShapeTest, RingsAndDanglingLines) {
    // One closed line: its face and its outline.
    auto ring = Drawing({Ring(0, 0, 100)});
    auto a = Shape(*ring);
    EXPECT_EQ(Faces(*a), (std::vector<double>{1}));
    EXPECT_EQ(Outlines(*a), (std::vector<double>{-1}));

    // A line sticking into the square from a corner: the inner face meets its free end and fails.
    auto dangling = Drawing({{{0, 0}, {100, 0}, {100, 100}}, {{100, 100}, {0, 100}, {0, 0}}, {{100, 100}, {50, 50}}});
    a = Shape(*dangling);
    EXPECT_TRUE(Faces(*a).empty());
    EXPECT_EQ(Outlines(*a), (std::vector<double>{-1}));
}

TEST_F(ShapeTest, UndefinedTopologyEndsTheBatchAndRestoresTheControls) {
    std::vector<int64_t> locks;
    const auto main = platform::MessageBus().Register(
        [&](platform::TMessage& m) {
            if (m.Msg == GDM_PROGRESSLOCK)
                locks.push_back(m.WParam);
        },
        platform::TOwnerGroup::MainForm);
    platform::MessageBus().SetMainWindow(main);
    auto r = Drawing({Ring(0, 0, 100)});
    auto old = std::make_unique<TArealObj>(r.get(), 30, 9, 0, 3);
    TDefTopoRec t = Topo();
    t.StatF = 0;
    uint32_t ms = 7;
    EXPECT_EQ(ErrorText([&] { r->TvorShape(&t, 0, old, ms, true, false, nullptr); }), "Topologie nezadána");
    EXPECT_FALSE(r->UpdateMode());
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(locks, (std::vector<int64_t>{1, 2}));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->TypPlochy, 3) << "the new list keeps the kind";
    EXPECT_EQ(old->Count(), 0);
    EXPECT_LT(ms, 7u + 60000u);
}

TEST_F(ShapeTest, EveryFreeOutlineIsKept) {
    // More separate rings than the outline list once had room for, of many sizes.
    std::vector<TLine> rings;
    for (int32_t k = 0; k < 16400; ++k)
        rings.push_back(Ring(k % 200 * 1200, k / 200 * 1200, 100 + k % 1000));
    auto r = Drawing(rings);
    auto a = Shape(*r);
    EXPECT_EQ(a->Count(), 16400);
    EXPECT_EQ(a->PloBlok->Count(), 16400);
}

// Every face without holes keeps the inside point it was found with, as the areal would compute it afresh;
// over uneven parcels with a line sticking into one, a line drawn twice and an island. The lines in the
// other order give the same areas.
TEST_F(ShapeTest, FacesWithoutHolesKeepTheirInsidePoint) {
    std::vector<TLine> lines;
    const int32_t node[4] = {0, 730, 1520, 2600}; // uneven sides
    for (int32_t a = 0; a < 4; ++a)
        for (int32_t k = 0; k < 3; ++k) {
            lines.push_back({{node[k], node[a]}, {node[k + 1], node[a]}});
            lines.push_back({{node[a], node[k]}, {node[a], node[k + 1]}});
        }
    lines.push_back({{node[1], node[1]}, {node[1] + 200, node[1] + 300}}); // into parcel (1, 1)
    lines.push_back({{node[2], node[0]}, {node[2], node[1]}});             // drawn twice
    lines.push_back(Ring(1700, 1700, 300));                                 // an island in (2, 2)
    std::vector<double> faces;
    for (const bool reversed : {false, true}) {
        std::vector<TLine> order = lines;
        if (reversed)
            std::reverse(order.begin(), order.end());
        auto r = Drawing(order);
        auto a = Shape(*r);
        int32_t checked = 0, holed = 0;
        for (int32_t i = 0; i < a->Count(); ++i) {
            ASSERT_TRUE(a->NactiPlochu(i));
            if (a->wObj->AreaLines() > 1) {
                ++holed;
                continue;
            }
            TDPoint p;
            a->wObj->DeFBod0(p);
            EXPECT_EQ(r->TrObj->DP_LP(p), a->Rec(i)->DefB) << "face " << i;
            ++checked;
        }
        EXPECT_EQ(holed, 1) << "the parcel with the island";
        EXPECT_GE(checked, 7);
        if (reversed)
            EXPECT_EQ(Faces(*a), faces) << "the same areas whatever the order of the lines";
        else
            faces = Faces(*a);
    }
    EXPECT_EQ(faces.size(), 9u) << "eight parcels and the island; the one with the line sticking in fails";
}

// An edge whose twin was dropped leaves a record of zeros in the path stream: the walks pass over it.
TEST_F(ShapeTest, AHoleInThePathStreamIsPassedOver) {
    auto r = Drawing({{{100, 0}, {0, 0}, {0, 100}, {100, 100}},
                      {{100, 0}, {200, 0}, {200, 100}, {100, 100}},
                      {{100, 0}, {100, 100}}});
    TDefTopoRec t = Topo();
    TEMemoryStream uzly("", fmCreate), cesty("", fmCreate);
    int32_t nHran = 0, n2 = 0, nUzlu = 0;
    bool zpres = false;
    uint32_t ms = 0;
    r->Cesty(&t, nHran, zpres, nullptr, uzly, cesty, false, false, ms, n2, nUzlu);
    ASSERT_EQ(nHran, 3);
    // The stream ends with the zeros of an edge 4 that lost its twin.
    const TCestaRec hole{};
    cesty.Seek(0, platform::TSeekOrigin::soEnd);
    cesty.WriteBuffer(&hole, int32_t(sizeof hole));
    r->PloP.reset();
    EXPECT_NO_THROW(r->TvorUzavrObj(uzly, cesty, nUzlu, t, false, false, nullptr));
    ASSERT_TRUE(r->PloP);
    EXPECT_EQ(r->PloP->Count(), 3) << "the two faces and their outline";
}
