// The spatial object groups of the OBR export: split until a group fits, families kept whole.
#include "export/drawing/KrSkup.h"

#include "export/drawing/SkupCisla.h"
#include "export/drawing/tests/ObrObjekty.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace tarvo {
namespace {

// An ordered object file and its vertex stream, built object by object.
struct TKresba {
    TFile_Rec obj{"$.$", fmCreate, 0, int32_t(sizeof(TObjObr)), styMemory};
    TEMemoryStream uz{"", fmCreate};
    tLimita lim = EmptyLimita;

    // An object of family ocp through the points (y, x) in millimetres; olim reaching grow further in X.
    int32_t Add(int32_t ocp, const std::vector<TBoYX>& body, int32_t grow = 0) {
        TObjObr o;
        o.okat = -5;
        o.ocp = ocp;
        test::PridejBody(o, uz, body, 1 << 16 | 1);
        o.olim.lmax.xb += grow;
        SlucLimity(o.olim, lim);
        return obj.AddRec(&o);
    }
    // A circle by its centre: the centre, the radius record (no position of its own) and the end.
    int32_t AddKruh(int32_t ocp, const TBoYX& stred, int32_t r) {
        TObjObr o;
        o.okat = -5;
        o.ocp = ocp;
        o.oobr = int32_t(uz.Size());
        o.onobr = 3;
        o.olim = {{stred.yb - r, stred.xb - r}, {stred.yb + r, stred.xb + r}};
        TUzObr u[3];
        u[0].pbod = 1 << 16 | 1;
        u[0].pgeo = 4;
        u[0].b = stred;
        u[1].pbod = r;
        u[2].pbod = -3;
        uz.SetPosition(o.oobr);
        uz.WriteBuffer(u, sizeof u);
        SlucLimity(o.olim, lim);
        return obj.AddRec(&o);
    }
};

std::vector<std::set<int32_t>> Skupiny(const TSkCol& col) {
    std::vector<std::set<int32_t>> r;
    for (const TKrSkup& s : col.Items())
        r.emplace_back(s.ob.begin(), s.ob.end());
    return r;
}

int32_t Klic(uint16_t nac) {
    return int32_t(uint32_t(nac) << 16 | SkupKu);
}

// At the limits (420 objects, 6000 vertex records) the drawing stays one group, keyed (88, 5001), its
// record marked as carrying objects with their extent and no objects written yet.
TEST(KrSkupTest, SmallDrawingIsOneGroup) {
    TKresba k;
    for (int32_t i = 0; i < 420; ++i) {
        std::vector<TBoYX> body;
        for (int32_t v = 0; v < (i < 300 ? 14 : 15) - 1; ++v)
            body.push_back({-700000 - i * 1000, -1000000 - v * 100});
        k.Add(i + 1, body);
    }
    TSkCol col;
    TSkupCisla sk;
    TCbMem m;
    sk.IntCbod({700, 12, 5}, m); // a point group made before
    col.TvorSkupiny(k.obj, k.uz, k.lim, sk);
    ASSERT_EQ(col.Count(), 1);
    EXPECT_EQ(col[0].nUzSkup, 300 * 14 + 120 * 15);
    EXPECT_EQ(col[0].nUzSkup, 6000);
    EXPECT_EQ(col[0].ssku, Klic(5001));
    int16_t scis = 0;
    ASSERT_TRUE(sk.HledejSkup(TSkcMemD{SkupKu, SkupNac0}, scis, false));
    EXPECT_EQ(scis, 2);
    const TSkObr& r = sk.SkObr[size_t(sk.indexskup)];
    EXPECT_EQ(int(r.sst1), 1);
    EXPECT_EQ(int32_t(r.sobr), -1);
    EXPECT_EQ(int(r.snobr), 0);
    EXPECT_EQ(tLimita(r.slim), k.lim);
    EXPECT_EQ(int32_t(sk.SkObr[1].ssku), Klic(5001)) << "territory part 88 before 700";
}

// Over the limit the box is halved across its longer side (X here); a family with vertices on both sides
// stays whole in a group of its own, made before the halves, which are split on the extent of their own
// objects.
TEST(KrSkupTest, SplitKeepsStraddlingFamilyTogether) {
    TKresba k;
    std::set<int32_t> left, right, across;
    for (int32_t i = 0; i < 300; ++i) {
        left.insert(k.Add(i + 1, {{-500000, -1000000 - i}, {-500010, -1000000 - i}}));
        right.insert(k.Add(1000 + i, {{-500000, -900000 + i}, {-500010, -900000 + i}}));
    }
    // Family 5000: a parcel in the left half and a line inside it that crosses the middle (-950000).
    across.insert(k.Add(5000, {{-500000, -960000}, {-500010, -960000}}));
    across.insert(k.Add(5000, {{-500005, -955000}, {-500005, -940000}}));
    // A vertex on the middle line lies in both halves.
    across.insert(k.Add(5001, {{-500005, -950000}}));
    TSkCol col;
    TSkupCisla sk;
    col.TvorSkupiny(k.obj, k.uz, k.lim, sk);
    EXPECT_EQ(Skupiny(col), (std::vector<std::set<int32_t>>{across, left, right}));
    for (int32_t i = 0; i < col.Count(); ++i)
        EXPECT_EQ(col[i].ssku, Klic(uint16_t(SkupNac0 + i)));
    EXPECT_EQ(sk.nSkup, 3);
}

// The radius record after a circle's centre is no vertex: a circle in the second half stays there though
// the record's zero coordinates lie on the middle line.
TEST(KrSkupTest, RadiusRecordIsNoVertex) {
    TKresba k;
    std::set<int32_t> left, right;
    for (int32_t i = 0; i < 300; ++i) {
        left.insert(k.Add(i + 1, {{0, -900 + i}}));
        right.insert(k.Add(1000 + i, {{0, 601 + i}}));
    }
    right.insert(k.AddKruh(5000, {0, 500}, 2));
    TSkCol col;
    TSkupCisla sk;
    col.TvorSkupiny(k.obj, k.uz, k.lim, sk);
    EXPECT_EQ(Skupiny(col), (std::vector<std::set<int32_t>>{left, right}));
}

// Families that no split separates end as groups too: all on the middle line, or objects whose extent
// reaches past their vertices so that a half takes everything on the same box.
TEST(KrSkupTest, UnsplittableGroupsEnd) {
    for (const bool wide : {false, true}) {
        TKresba k;
        for (int32_t i = 0; i < 500; ++i)
            k.Add(i + 1, {{-500000, wide ? -1000000 + i : -1000000}}, wide ? 100000 : 0);
        TSkCol col;
        TSkupCisla sk;
        col.TvorSkupiny(k.obj, k.uz, k.lim, sk);
        ASSERT_EQ(col.Count(), 1) << wide;
        EXPECT_EQ(col[0].ob.size(), 500u);
    }
}

} // namespace
} // namespace tarvo
