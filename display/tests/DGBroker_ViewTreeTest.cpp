/*
 * Edges from two fake segment sources are drawn into a view's tree, and BlizkaHrana is then asked
 * which of them lie near a point. The tree holds boxes and identifiers; for a box that is hit it
 * calls the source's InPolyl_ID, which measures the real segment and adds a candidate to the
 * finder Bl_O. The tests read that finder, the search settings in Disp().HledGlob and the tree's
 * Disabled flag. DrawAll has to run before a search, as it clears the tree and fills it again.
 */
#include "DisplayFakes.h"
#include "display/DgContext.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgData.h"
#include "foundation/DLibType.h"
#include "foundation/DMath.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

// A source of segments that tests its elements when the view tree asks.
class TSegSource : public TFakeSource {
public:
    void InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj,
                    const TShiftState& esh) override {
        Asked.push_back(IdEl);
        const TDSegment& s = Segs.at(static_cast<size_t>(IdEl));
        // SnapLine decides whether the segment is near enough and fills Bl and X; the element
        // number is put in before AddBlizObj, because Found reads it from the stored candidate.
        if (SnapLine(0, s.A, s.B, X, Bl, esh)) {
            Bl.o.Data.IDO4 = IdEl;
            aBlObj->AddBlizObj(Bl, X);
        }
    }
    // Element i into the tree of v.
    void Draw(TViewTree& t, int32_t gds) const {
        // The index in Segs serves as the element identifier, so the IdEl that comes back in
        // InPolyl_ID can be used directly as an index.
        for (size_t i = 0; i < Segs.size(); ++i) {
            TDRect r = DRectFromTwoPts(Segs[i].A, Segs[i].B);
            t.AddObj(gds, static_cast<int32_t>(i), r);
        }
    }
    std::vector<TDSegment> Segs;
    std::vector<int32_t> Asked;
};

class ViewTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::StartBroker();
        ResetRoundState();
        broker.SetViewTreeEnabled(true);
        broker.AddGDV(&view);
        broker.AddGDS(&a);
        broker.AddGDS(&b);
        for (TGDSource* s : {static_cast<TGDSource*>(&a), static_cast<TGDSource*>(&b)})
            view.Param(s)->Stat |= GdsvSnap;
        // Source a: element 1 is an edge at 0.1, element 2 ends 0.18 from the point.
        a.Segs = {{{0, 5}, {10, 5}}, {{0, 0}, {10, 0}}, {{5.1, 0.25}, {9, 0.25}}};
        // Seen from (5, 0.1) the distances are 0.05 to this edge, 0.1 to element 1 of a, and 0.18
        // to the start (5.1, 0.25) of element 2.
        b.Segs = {{{0, 0.05}, {10, 0.05}}};
        Disp().HledGlob.HledPar = HledPata;
    }
    void TearDown() override { MessageBus().Reset(); }
    TViewTree& Tree() { return *view.ViewTree; }
    void DrawAll() {
        Tree().Clear();
        a.Draw(Tree(), broker.IndexOf(&a));
        b.Draw(Tree(), broker.IndexOf(&b));
    }
    // Candidates in the finder's order; those of b get 100 added, so {100, 1, 2} reads as b's
    // element 0, then a's elements 1 and 2.
    std::vector<int64_t> Found() const {
        std::vector<int64_t> ids;
        const TBlizkeGds& f = view.ViewTree->Bl_O;
        for (int32_t i = 0; i < f.nBlizObj; ++i)
            ids.push_back((f.BlizkeObj[i].o.Source == b.GdsHandle() ? 100 : 0) + +f.BlizkeObj[i].o.Data.IDO4);
        return ids;
    }

    TGDBroker broker;
    TFakeControl form{true};
    TFakeView view{&form};
    TSegSource a, b;
};

} // namespace

TEST_F(ViewTreeTest, IdentifiersOutOfRangeDisableTheTree) {
    struct Case {
        int32_t gds, elem;
        bool disabled;
    };
    // A source index must fit 8 bits and an element number 24 bits, as both share one 32-bit
    // identifier; one step beyond either limit, or a negative value, disables the whole tree.
    const Case cases[] = {
        {255, 0xFFFFFF, false}, {256, 1, true}, {1, 0x1000000, true}, {-1, 1, true}, {1, -1, true}};
    for (const Case& c : cases) {
        Tree().Clear();
        Tree().AddObj(c.gds, c.elem, {0, 0, 1, 1});
        EXPECT_EQ(Tree().Disabled, c.disabled) << c.gds << " " << c.elem;
    }
    // The source index takes the top byte: 255 and 7 give 0xFF000007, a negative int32_t, so the
    // sign of an identifier says nothing about its validity.
    EXPECT_EQ(TViewTree::TreeId(255, 7), static_cast<int32_t>(0xFF000007u));
}

TEST_F(ViewTreeTest, FullTreeFindsNothingUntilTheNextRedraw) {
    DrawAll();
    int32_t e = 0;
    // Boxes are added far away from the searched point until the tree gives up by itself; from
    // then on AddObj adds no node and a search returns -1 without asking a source.
    for (; !Tree().Disabled; ++e) {
        const double x = 1000.0 + e;
        Tree().AddObj(3, e, {x, 1000, x + 0.5, 1000.5});
    }
    EXPECT_GE(Tree().tr.nGet(), 3000);
    const int32_t nodes = Tree().tr.nGet();
    Tree().AddObj(3, e, {0, 0, 1, 1});
    EXPECT_EQ(Tree().tr.nGet(), nodes);
    EXPECT_EQ(Tree().BlizkaHrana({5, 0.1}, 0.5, {}), -1);
    EXPECT_TRUE(a.Asked.empty());

    // Clearing in DrawAll lifts the disabled state, and the same search succeeds again, leaving
    // its point and distance in HledGlob and Hl_P.
    DrawAll();
    EXPECT_FALSE(Tree().Disabled);
    EXPECT_EQ(Tree().BlizkaHrana({5, 0.1}, 0.5, {}), 0);
    EXPECT_EQ(Disp().HledGlob.HledBod, (TDPoint{5, 0.1}));
    EXPECT_DOUBLE_EQ(Disp().HledGlob.HledDist, 0.5);
    EXPECT_EQ(Tree().Hl_P, (TDPoint{5, 0.1}));
}

TEST_F(ViewTreeTest, WhatIsNeverACandidate) {
    DrawAll();
    // With Alt the order is by distance alone: 0.05, 0.1, 0.18.
    EXPECT_EQ(Tree().BlizkaHrana({5, 0.1}, 0.5, {ssAlt}), 0);
    EXPECT_EQ(Found(), (std::vector<int64_t>{100, 1, 2}));
    EXPECT_TRUE(std::find(a.Asked.begin(), a.Asked.end(), 0) == a.Asked.end()) << "outside the search box";

    struct Case {
        const char* what;
        uint16_t setB, clearB;
        bool underEdit, only, skip;
        std::vector<int64_t> found;
    };
    const std::vector<Case> cases = {
        {"element under edit", 0, 0, true, false, false, {100, 2}},
        {"hidden", GdsvHidden, 0, false, false, false, {1, 2}},
        {"excluded", GdsvExcluded, 0, false, false, false, {1, 2}},
        {"no snapping in the view", 0, GdsvSnap, false, false, false, {1, 2}},
        {"only another source", 0, 0, false, true, false, {1, 2}},
        {"the skipped source", 0, 0, false, false, true, {1, 2}},
    };
    for (const Case& c : cases) {
        // A redraw for each case also resets the element under edit, so the mark set by the first
        // case does not hide element 1 in the later ones.
        DrawAll();
        TGdsVParam& p = *view.Param(&b);
        const uint16_t saved = p.Stat;
        p.Stat = static_cast<uint16_t>((p.Stat | c.setB) & ~c.clearB);
        if (c.underEdit)
            broker.EdElViewTree(broker.IndexOf(&a), 1);
        Disp().HledGlob.OnlyGds = c.only ? &a : nullptr;
        Disp().HledGlob.SkipGds = c.skip ? &b : nullptr;
        Tree().BlizkaHrana({5, 0.1}, 0.5, {ssCtrl});
        EXPECT_EQ(Found(), c.found) << c.what;
        p.Stat = saved;
        Disp().HledGlob.OnlyGds = nullptr;
        Disp().HledGlob.SkipGds = nullptr;
    }
}

TEST_F(ViewTreeTest, VerticesFirstUnlessAltOrCtrl) {
    DrawAll();
    // Without GdsvSnap source b drops out, leaving one edge and one vertex of a to compete.
    view.Param(&b)->Stat = 0;
    struct Case {
        TShiftState esh;
        std::vector<int64_t> found;
    };
    // With no key the vertex at 0.18 comes before the edge at 0.1; Alt or Ctrl puts the nearer
    // edge first.
    const Case cases[] = {{{}, {2, 1}}, {{ssAlt}, {1, 2}}, {{ssCtrl}, {1, 2}}};
    for (const Case& c : cases) {
        EXPECT_EQ(Tree().BlizkaHrana({5, 0.1}, 0.5, c.esh), 0);
        EXPECT_EQ(Found(), c.found);
        // HledBliz runs parallel to BlizkeObj, so the place of element 2 in the expected list is
        // also the place of its vertex flag, which is set in either order.
        EXPECT_TRUE(Tree().Bl_O.HledBliz[c.found[0] == 2 ? 0 : 1].BlizVrch);
    }
    EXPECT_EQ(Tree().BlizkaHrana({50, 50}, 0.5, {}), -1);
}

TEST_F(ViewTreeTest, RedrawEmptiesTheTree) {
    DrawAll();
    Tree().EdElID = 5;
    Tree().Disabled = true;
    Tree().Clear();
    EXPECT_EQ(Tree().EdElID, -1);
    EXPECT_FALSE(Tree().Disabled);
    EXPECT_EQ(Tree().tr.RTreeSearch(Tree().tr.Root, {-100000, -100000, 100000, 100000}), 0);
    EXPECT_EQ(Tree().Bl_O.nBlizObj, 0);
}
