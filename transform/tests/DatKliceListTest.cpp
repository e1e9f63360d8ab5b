#include "transform/DatKlice_L.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "display/tests/DisplayFakes.h"
#include "transform/tests/ExpectKey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tarvo {
namespace {

using test::ExpectKey;

const T2DTransf Sim{100, 2 * std::cos(0.3), 2 * std::sin(0.3), -50, -2 * std::sin(0.3), 2 * std::cos(0.3)};
const std::vector<TDPoint> Src = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// A list with its events counted and a drawing source whose points are the source points.
class DatKliceList : public ::testing::Test {
protected:
    void SetUp() override {
        L.KlicZmenen = [this](TListDatKlice&) { ++Events; };
        L.SetGds(&Gds);
    }
    // A complete row: Src[i] and its target by Sim, moved by off.
    TRadekDatKlice* Row(size_t i, const TDPoint& off = {}) {
        TRadekDatKlice* r = L.ActRad && L.ActRad->stav == 0 ? L.ActRad : L.AddRadek();
        const TDPoint t = TransformDP(Sim, Src[i]);
        r->SetZdroj(std::to_string(i + 1), Src[i]);
        r->SetCil(std::to_string(i + 1), {t.X + off.X, t.Y + off.Y});
        return r;
    }
    // The active rows' points and what the routine gives for them.
    void Routine(bool reverse, T2DTransf& key, TKlicErr& err, std::vector<TDPoint>& res) const {
        std::vector<TDPoint> s, t;
        for (int32_t i = 0; i < L.Count(); ++i)
            if (const TRadekDatKlice* r = L.GetRadek(i); r->akt()) {
                s.push_back(reverse ? r->BC() : r->BZ());
                t.push_back(reverse ? r->BZ() : r->BC());
            }
        if (L.TypTransf() == tr_afin)
            PocitejKlicAfinni(s, t, res, key, err);
        else
            PocitejKlicPodobny(s, t, res, key, err);
    }
    test::TFakeSource Gds;
    TListDatKlice L;
    int Events = 0;
};

// The keys follow the rows: two rows fit the similarity exactly; affine with two rows gives no key and still
// tells; three rows fit it exactly; a fourth row off the key gives the statistics of four (as the routine
// gives them); a row switched off leaves the fit and its residuals undefined; the reverse key is a fit of its
// own, not the inverse of the forward key.
TEST_F(DatKliceList, TheKeysFollowTheRows) {
    ASSERT_EQ(L.Count(), 1);
    Row(0);
    EXPECT_EQ(L.ActCount(), 1);
    EXPECT_EQ(L.Err.ier, 1) << "one row";
    Row(1);
    EXPECT_EQ(L.ActCount(), 2);
    EXPECT_EQ(L.Err.ier, 0);
    EXPECT_EQ(L.Err.stat, 0);
    EXPECT_EQ(L.Err.ich, -1);
    ExpectKey(L.Klic(), Sim);
    EXPECT_NEAR(std::remainder(L.AnalKlic().rot + 0.3, 2 * M_PI), 0, 1e-9) << "the analysis follows the key";
    EXPECT_LT(std::hypot(L.GetRadek(1)->Odch.X, L.GetRadek(1)->Odch.Y), 1e-9);

    const int events = Events;
    L.SetTypTransf(tr_afin);
    EXPECT_EQ(Events, events + 1);
    EXPECT_EQ(L.Err.ier, 1);
    ExpectKey(L.Klic(), T2DTransf{});
    EXPECT_TRUE(IsUndefDPoint(L.GetRadek(0)->Odch));
    Row(2);
    EXPECT_EQ(L.Err.ier, 0);
    EXPECT_EQ(L.Err.stat, 1);
    EXPECT_EQ(L.Err.m0, 0);
    EXPECT_EQ(L.Err.ich, -1);

    L.SetTypTransf(tr_podob);
    Row(3, {0, 0.1});
    T2DTransf key;
    TKlicErr err;
    std::vector<TDPoint> res;
    Routine(false, key, err, res);
    EXPECT_EQ(L.Err.stat, 3);
    EXPECT_DOUBLE_EQ(L.Err.m0, err.m0);
    EXPECT_DOUBLE_EQ(L.Err.m0r, err.m0r);
    EXPECT_GT(L.Err.m0r, 0);
    ExpectKey(L.Klic(), key);
    EXPECT_DOUBLE_EQ(L.GetRadek(3)->Odch.Y, res[3].Y);

    T2DTransf inv;
    Routine(true, inv, err, res);
    ExpectKey(L.KlicInv(), inv);
    const T2DTransf algebraic = InvertTransf(L.Klic());
    EXPECT_GT(std::fabs(L.KlicInv().A10 - algebraic.A10) + std::fabs(L.KlicInv().A11 - algebraic.A11), 1e-6)
        << "the reverse key is fitted on its own";
    EXPECT_FALSE(IsUndefDPoint(L.GetRadek(3)->OdchInv));

    L.GetRadek(3)->Setakt(false);
    EXPECT_EQ(L.ActCount(), 3);
    EXPECT_TRUE(IsUndefDPoint(L.GetRadek(3)->Odch));
    EXPECT_TRUE(IsUndefDPoint(L.GetRadek(3)->OdchInv));
    ExpectKey(L.Klic(), Sim); // the three rows left lie on the key
    const TDPoint t = TransformDP(Sim, Src[3]);
    L.GetRadek(3)->SetCil("4", {t.X, t.Y + 0.2}); // a new target point: the row is back
    EXPECT_EQ(L.ActCount(), 4);

    L.DelRadek(7); // outside: nothing
    EXPECT_EQ(L.Count(), 4);
    const int before = Events;
    L.DelRadek(3);
    EXPECT_EQ(L.Count(), 3);
    EXPECT_EQ(Events, before + 1) << "an active row's removal recomputes";
    ExpectKey(L.Klic(), Sim);
}

// The test circle: half way between the two targets farthest apart, 0.75 of their distance, in the list and
// in the drawing source; none for targets that coincide, none without a key.
TEST_F(DatKliceList, TheTestCircleSpansTheFarthestTargets) {
    Row(0);
    Row(2);
    Row(1);
    const TDPoint a = TransformDP(Sim, Src[0]), c = TransformDP(Sim, Src[2]);
    EXPECT_NEAR(L.XDpTestKrSR.SK.X, (a.X + c.X) / 2, 1e-9);
    EXPECT_NEAR(L.XDpTestKrSR.SK.Y, (a.Y + c.Y) / 2, 1e-9);
    EXPECT_NEAR(L.XDpTestKrSR.RK, 0.75 * std::hypot(a.X - c.X, a.Y - c.Y), 1e-9);
    EXPECT_EQ(Gds.DpTestKrSR.RK, L.XDpTestKrSR.RK);

    L.ClearRadky();
    EXPECT_EQ(L.Count(), 1);
    EXPECT_EQ(L.ActCount(), 0);
    EXPECT_EQ(L.XDpTestKrSR.RK, -1);
    EXPECT_EQ(Gds.DpTestKrSR.RK, -1);
    for (const TDPoint& s : {TDPoint{0, 0}, TDPoint{5, 5}}) {
        TRadekDatKlice* r = L.ActRad->stav == 0 ? L.ActRad : L.AddRadek();
        r->SetZdroj("1", s);
        r->SetCil("9", {7, 7});
    }
    EXPECT_EQ(L.ActCount(), 2);
    EXPECT_EQ(L.Err.ier, 0);
    EXPECT_EQ(L.XDpTestKrSR.RK, -1) << "the targets coincide";
}

// While Disabled nothing is recomputed nor told; one PocitejKlic afterwards gives the key of all rows.
TEST_F(DatKliceList, ADisabledListWaitsForOneRecomputation) {
    L.Disabled = true;
    for (size_t i = 0; i < 3; ++i)
        Row(i);
    EXPECT_EQ(Events, 0);
    EXPECT_EQ(L.Err.ier, 1);
    L.Disabled = false;
    L.PocitejKlic();
    EXPECT_EQ(Events, 1);
    EXPECT_EQ(L.Err.ier, 0);
    ExpectKey(L.Klic(), Sim);
}

// A new point in an active row recomputes both keys; the fit takes the points as entered (BZ), not as the
// drawing source's key shows them (BZ0).
TEST_F(DatKliceList, ANewPointOfAnActiveRowRefitsOnThePointsAsEntered) {
    for (size_t i = 0; i < 4; ++i)
        Row(i);
    ExpectKey(L.Klic(), Sim);
    const int events = Events;
    TRadekDatKlice* r = L.GetRadek(3);
    const TDPoint t = TransformDP(Sim, Src[3]);
    r->SetBC({t.X, t.Y + 0.1});
    EXPECT_EQ(Events, events + 1);
    EXPECT_EQ(L.ActCount(), 4);
    EXPECT_GT(std::hypot(r->Odch.X, r->Odch.Y), 0.01) << "the residual of the moved target";
    EXPECT_GT(std::fabs(L.Klic().A10 - Sim.A10), 1e-6);
    r->SetBC(t);
    ExpectKey(L.Klic(), Sim);
    r->SetBZ({Src[3].X + 0.1, Src[3].Y});
    EXPECT_EQ(Events, events + 3);
    r->SetBZ(Src[3]);

    L.SetGdsKlic({10, 1, 0, 20, 0, 1}); // the shown points move by (10, 20)
    L.PocitejKlic();
    ExpectKey(L.Klic(), Sim);
}

// Source numbers: an active row's number cut to 15 characters, compared exactly; the grid cells; the shown
// point carried by the drawing source's key, also after the key changes.
TEST_F(DatKliceList, NumbersCellsAndTheShownPoint) {
    TRadekDatKlice* r = L.ActRad;
    r->SetZdroj("1234567890123456789", Src[1]);
    EXPECT_FALSE(L.ZdrojJePouzit("123456789012345")) << "not active yet";
    r->SetCil("7", {1, 1});
    EXPECT_TRUE(L.ZdrojJePouzit("123456789012345"));
    EXPECT_TRUE(L.ZdrojJePouzit("1234567890123450000"));
    EXPECT_FALSE(L.ZdrojJePouzit("12345678901234"));
    TRadekDatKlice* named = L.AddRadek();
    named->SetZdroj("Ab", Src[2]);
    named->SetCil("Ab", {2, 2});
    EXPECT_TRUE(L.ZdrojJePouzit("Ab"));
    EXPECT_FALSE(L.ZdrojJePouzit("AB"));

    EXPECT_TRUE(*std::get<const bool*>(L.DataPtr(0, 0)));
    EXPECT_EQ(std::get<double*>(L.DataPtr(1, 1)), &named->Odch.Y);
    EXPECT_EQ(std::get<double*>(L.DataPtr(1, 2)), &named->Odch.X);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(L.DataPtr(1, 3)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(L.DataPtr(2, 0)));

    const T2DTransf shift{10, 1, 0, 20, 0, 1};
    L.SetGdsKlic(shift);
    ExpectKey(Gds.TrKlic(), shift);
    EXPECT_EQ(r->BZ0().X, Src[1].X + 10);
    EXPECT_EQ(r->BZ0().Y, Src[1].Y + 20);
    EXPECT_EQ(r->BZ().X, Src[1].X) << "as entered";
    TRadekDatKlice* later = L.AddRadek();
    later->SetBZ({1, 2});
    EXPECT_EQ(later->BZ0().X, 11);
    EXPECT_EQ(later->BZ0().Y, 22);
}

// With the map's auxiliary drawing: a row shows a mark at its shown point and a line to its target; the
// centroid lines come and go with the result; freed rows take their marks along.
TEST(DatKliceListMarks, RowsAndCentroidsAreMarkedInTheMap) {
    TGDBroker broker;
    CreateSpomGlob(broker);
    TGDSpom0* aux = Disp().SpomGlob;
    ASSERT_TRUE(aux);
    const size_t empty = aux->ElColl().size();
    {
        test::TFakeSource gds;
        gds.SetTrKlic({100, 1, 0, 200, 0, 1});
        TListDatKlice l;
        l.SetGds(&gds);
        l.RedrawCentr();
        EXPECT_FALSE(l.OldC || l.NewC) << "no centroid lines before the centroids";
        TRadekDatKlice* r = l.ActRad;
        r->SetBZ({1, 2});
        ASSERT_TRUE(r->k1);
        EXPECT_FALSE(r->k2);
        const auto at = [](TGDSpomEl* m, int32_t i) { return m->EList()->GetVertexXY(i); };
        const auto place = [](TGDSpomEl* m) { return m->EList()->CenterD(); };
        EXPECT_EQ(place(r->k1).X, 101) << "the mark at the shown point";
        EXPECT_EQ(place(r->k1).Y, 202);
        r->SetBC({5, 6});
        ASSERT_TRUE(r->k2);
        EXPECT_EQ(at(r->k2, 0).X, 101);
        EXPECT_EQ(at(r->k2, 1).X, 5);
        EXPECT_EQ(at(r->k2, 1).Y, 6);
        r->SetBC({7, 8});
        EXPECT_EQ(at(r->k2, 1).X, 7) << "the line follows the target";
        l.SetGdsKlic({0, 1, 0, 0, 0, 1});
        EXPECT_EQ(place(r->k1).X, 1) << "the marks follow the source's key";
        EXPECT_EQ(at(r->k2, 0).Y, 2);
        EXPECT_EQ(aux->ElColl().size(), empty + 2);
        l.AddRadek()->SetBZ({3, 3});
        l.GetRadek(1)->SetBC({4, 4});
        l.SetTypTransf(tr_shod); // a congruent key turned by a quarter
        l.OldCentr = {0, 0};
        l.NewCentr = {10, 0};
        l.RedrawCentr();
        EXPECT_EQ(aux->ElColl().size(), empty + 6);
        const double rot = l.AnalKlic().rot;
        EXPECT_NEAR(at(l.NewC, 1).X, 10 + 100 * std::cos(rot), 1e-9);
        EXPECT_NEAR(at(l.NewC, 1).Y, 100 * std::sin(rot), 1e-9);
        EXPECT_EQ(at(l.OldC, 1).X, 10);
        l.RedrawCentr(); // moved, not made again
        EXPECT_EQ(aux->ElColl().size(), empty + 6);
        l.ClearResult();
        EXPECT_FALSE(l.OldC || l.NewC);
        EXPECT_EQ(aux->ElColl().size(), empty + 4);
        l.RedrawCentr();
        EXPECT_FALSE(l.OldC || l.NewC) << "no centroids are left to draw";
        EXPECT_EQ(aux->ElColl().size(), empty + 4);
    }
    EXPECT_EQ(aux->ElColl().size(), empty);
}

// The fits over dynamic arrays size the residuals to the pairs and refuse targets of another count; the fit
// of a type other than the three gives no key.
TEST(DatKliceArrays, ResidualsAreSizedAndCountsMustAgree) {
    const TDPointArrayD src = {{0, 0}, {10, 0}, {0, 10}}, dst = {{1, 1}, {11, 1}, {1, 11}};
    TDPointArrayD res(7);
    T2DTransf key;
    TKlicErr err;
    EXPECT_EQ(PocitejKlicTyp(tr_afin, src, dst, res, key, err), 0);
    EXPECT_EQ(res.size(), 3u);
    EXPECT_THROW(PocitejKlicPodobny(src, TDPointArrayD(2), res, key, err), std::invalid_argument);
    EXPECT_EQ(PocitejKlicTyp(tr_posrotmer, src, dst, res, key, err), 1);
    EXPECT_EQ(err.ier, 1);
}

} // namespace
} // namespace tarvo
