#include "transform/DatKlice_R.h"

#include "transform/tests/ExpectKey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace tarvo {
namespace {

using test::ExpectKey;

// The grid's world-file key: 2000 m pixels, rows running north.
const T2DTransf Grid{930000, 0, 2000, 908000, -2000, 0};

// A list of complete rows of the grid's raster points and their targets by Key.
struct TFilled {
    explicit TFilled(const std::vector<TDPoint>& raster, const T2DTransf& key = Grid) {
        list.KlicZmenen = [this](TListDatKliceR&) { ++events; };
        for (size_t i = 0; i < raster.size(); ++i) {
            TRadekDatKliceR* r = i == 0 ? list.ActRad : list.AddRadek();
            r->ZC.BZ = raster[i];
            r->ZC.BC = TransformDP(key, raster[i]);
            r->stav = 3;
            r->Setakt(true);
        }
    }
    TListDatKliceR list;
    int events = 0;
};

TEST(DatKliceRTest, RowsCompleteOneByOneAndTheKeyFollows) {
    TFilled f({{10, 20}, {200, 30}, {120, 140}, {15, 130}});
    EXPECT_EQ(f.list.Count(), 4);
    EXPECT_EQ(f.list.ActCount(), 4);
    EXPECT_EQ(f.events, 4) << "every row that becomes active tells, also the first, which computes nothing";
    EXPECT_EQ(f.list.err.ier, 0);
    EXPECT_EQ(f.list.err.stat, 3);
    ExpectKey(f.list.klic, Grid);

    // Affine from two rows gives no key and still tells; the similarity computes at once again.
    f.list.DelRadek(3);
    f.list.DelRadek(2);
    f.list.SetTypTransf(tr_afin);
    EXPECT_EQ(f.list.err.ier, 1);
    ExpectKey(f.list.klic, T2DTransf{});
    const int before = f.events;
    f.list.SetTypTransf(tr_podob);
    EXPECT_EQ(f.events, before + 1);
    EXPECT_EQ(f.list.err.ier, 0);
    ExpectKey(f.list.klic, Grid);

    // A row switched off keeps a zero residual and drops out of the fit.
    f.list.AddRadek()->ZC = {{}, {}, {50, 50}, {0, 0}, {}};
    TRadekDatKliceR* bad = f.list.ActRad;
    bad->ZC.BC = TransformDP(Grid, {50, 50});
    bad->ZC.BC.X += 30;
    bad->Setakt(true);
    EXPECT_GT(std::fabs(bad->ZC.Odch.X), 1);
    bad->Setakt(false);
    EXPECT_EQ(bad->ZC.Odch.X, 0);
    EXPECT_EQ(bad->ZC.Odch.Y, 0);
    ExpectKey(f.list.klic, Grid);

    // Removing everything leaves one empty current row and no key.
    f.list.ClearRadky();
    EXPECT_EQ(f.list.Count(), 1);
    EXPECT_EQ(f.list.ActIndex, 0);
    EXPECT_EQ(f.list.ActRad, f.list.Radek(0));
    EXPECT_EQ(f.list.ActCount(), 0);
    EXPECT_EQ(f.list.err.ier, 1);
}

TEST(DatKliceRTest, CellsAndTheStoredBlock) {
    TFilled f({{1, 2}, {30, 4}, {5, 60}});
    f.list.Radek(1)->ZC.cb2.Assign("77");
    f.list.AddRadek(); // incomplete: not stored
    f.list.Radek(0)->Setakt(false);

    EXPECT_EQ(*std::get<double*>(f.list.DataPtr(1, 1)), 4);
    EXPECT_EQ(*std::get<double*>(f.list.DataPtr(1, 2)), 30);
    EXPECT_EQ(std::get<TString15*>(f.list.DataPtr(1, 3))->Str(), "77");
    EXPECT_EQ(*std::get<double*>(f.list.DataPtr(1, 5)), f.list.Radek(1)->ZC.BC.X);
    EXPECT_FALSE(*std::get<const bool*>(f.list.DataPtr(0, 0)));
    EXPECT_TRUE(*std::get<const bool*>(f.list.DataPtr(1, 0)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(f.list.DataPtr(1, 8)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(f.list.DataPtr(9, 1)));

    const std::vector<uint8_t> b = f.list.GetSaveData();
    ASSERT_EQ(b.size(), 64u + 2 * 80);
    EXPECT_EQ(b[4], tr_podob);
    EXPECT_EQ(b[5], trs_user);
    EXPECT_EQ(b[6] | b[7] << 8, 2);
    for (size_t i : {0, 1, 2, 3, 8, 20, 63})
        EXPECT_EQ(b[i], 0) << i;
    TBodDatKliceR first;
    std::memcpy(&first, b.data() + 64, 80);
    EXPECT_EQ(first.cb2.Str(), "77");
    EXPECT_EQ(first.BZ, (TDPoint{30, 4}));
    EXPECT_EQ(first.BC, f.list.Radek(1)->ZC.BC);
}

TEST(DatKliceRTest, SidRasterFitsInSwappedAxesAndTurnsTheKeyBack) {
    // A similarity in the SID raster's frame (axes swapped and negated) is a mirrored one in map
    // coordinates: only the fit in that frame meets the targets.
    const T2DTransf sid{-908000, 0, 2000, -930000, -2000, 0};
    for (const bool jesid : {true, false}) {
        TListDatKliceR list;
        list.jesid = jesid;
        const TDPoint raster[3] = {{3, 4}, {100, 9}, {40, 80}};
        for (int i = 0; i < 3; ++i) {
            TRadekDatKliceR* r = i == 0 ? list.ActRad : list.AddRadek();
            r->ZC.BZ = raster[i];
            const TDPoint w = TransformDP(sid, raster[i]);
            r->ZC.BC = {-w.Y, -w.X};
            r->Setakt(true);
        }
        ASSERT_EQ(list.err.ier, 0);
        const TDPoint m = TransformDP(list.klic, raster[2]);
        const double miss = std::hypot(m.X - list.Radek(2)->ZC.BC.X, m.Y - list.Radek(2)->ZC.BC.Y);
        if (jesid)
            EXPECT_LT(miss, 1e-6) << "turned back, the key maps the raster into map coordinates";
        else
            EXPECT_GT(miss, 1000);
    }
}

} // namespace
} // namespace tarvo
