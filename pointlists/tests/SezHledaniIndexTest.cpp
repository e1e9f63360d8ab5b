// The XY search index of a list against a brute-force search: the nearest point within the tolerance
// over 10,000 random points, with points on cell borders, points at one place and queries midway (ties).
#include "pointlists/SezXYZ0_Seznamy.h"

#include "SezTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <random>
#include <vector>

namespace tarvo::test {
namespace {

using SezHledaniIndex = SezFixture;

TEST_F(SezHledaniIndex, NearestPointsAsABruteForceFindsThem) {
    constexpr double X0 = 1045100, Y0 = 740600; // a corner of the 350 m cells
    constexpr double Strana = 500, Tol = 3;
    std::mt19937 rnd(20261217);
    std::uniform_int_distribution<int32_t> mm(0, int32_t(Strana * 1000));
    std::vector<TDPoint> body;
    for (int32_t i = 0; i < 10000; ++i) {
        TDPoint p{X0 + mm(rnd) / 1000.0, Y0 + mm(rnd) / 1000.0};
        if (i % 100 == 1)
            p = body.back(); // two points at one place
        else if (i % 50 == 3)
            p.X = X0 + 350; // on a cell border
        else if (i % 50 == 7)
            p.Y = Y0 + 350;
        body.push_back(p);
    }
    const std::string name = Path("h.XYZ2");
    {
        std::string lok = "Praha";
        uint8_t orez = 0;
        auto l = CreateSezObj(name, fmCreate, lok, orez, 7, 0, {});
        for (size_t i = 0; i < body.size(); ++i) {
            TDSezRec_2 b = Bod(6930, uint16_t(1 + i / 1000), uint16_t(1 + i % 1000), body[i].X, body[i].Y);
            b.CbN = l->ToCislo(b.CbN.c12());
            l->XYZData()->AddBod(b);
        }
    }
    std::string lok = "Praha";
    uint8_t orez = 0;
    auto l = CreateSezObj(name, OpenRW, lok, orez, 7, 0, {});
    TGDSourceS gds("Sez");
    l->SetSezGds(&gds);
    ASSERT_NE(l->HledInd(), nullptr);
    ASSERT_GE(l->HledInd()->Krok(), 3 * Tol) << "the rule's first rectangle holds the tolerance";

    std::vector<TDPoint> dotazy;
    for (int32_t i = 0; i < 1500; ++i)
        dotazy.push_back({X0 + mm(rnd) / 1000.0, Y0 + mm(rnd) / 1000.0});
    for (size_t i = 0; i + 1 < body.size(); i += 97)
        dotazy.push_back({(body[i].X + body[i + 1].X) / 2, (body[i].Y + body[i + 1].Y) / 2}); // midway
    for (size_t i = 3; i < body.size(); i += 150)
        dotazy.push_back(body[i]); // on a border, and on a point
    dotazy.push_back({X0 + 350, Y0 + 350}); // a cell corner

    int32_t nalezeno = 0;
    for (const TDPoint& q : dotazy) {
        double nejmensi = 1e300;
        for (const TDPoint& p : body)
            nejmensi = std::min(nejmensi, DistDP(p, q));
        const int32_t r = l->BlizkeBodyXYobr(q, Tol, false);
        if (nejmensi > Tol) {
            EXPECT_EQ(r, -1) << q.X << " " << q.Y;
            continue;
        }
        ASSERT_GE(r, 0) << q.X << " " << q.Y;
        // The point of sketch na, number bo is body[(na - 1) * 1000 + bo - 1].
        const TCisloBoduK cb = gds.BlObj->BlizkeObj[size_t(r)].o.Data.cbN().c12();
        const size_t i = size_t(cb.c3.na - 1) * 1000 + size_t(cb.c3.bo - 1);
        ASSERT_LT(i, body.size());
        // The rule's choice: the nearest, or within BlizDuplTol of it a place that holds more points.
        const double d = DistDP(body[i], q);
        EXPECT_GE(d, nejmensi - 1e-9);
        if (d > nejmensi + MathCtx().CurRTol) {
            EXPECT_LE(d, nejmensi + BlizDuplTol + MathCtx().CurRTol) << q.X << " " << q.Y;
            const auto spolu = std::count_if(body.begin(), body.end(),
                                             [&](const TDPoint& p) { return DistDP(p, body[i]) <= BlizDuplTol; });
            EXPECT_GE(spolu, 2) << q.X << " " << q.Y << ": a farther single point";
        }
        ++nalezeno;
    }
    EXPECT_GT(nalezeno, 500) << "the table asks enough of the index";
    l->SetSezGds(nullptr);
}

// The cells of the index hold their points by number, whether the file holds them in number order
// or not.
TEST_F(SezHledaniIndex, CellsHoldTheirPointsByNumberWhateverTheFileOrder) {
    std::mt19937 rnd(99);
    std::uniform_real_distribution<double> m(0, 2000);
    std::vector<TDPoint> body;
    for (int32_t i = 0; i < 6000; ++i)
        body.push_back({1045000 + m(rnd), 740000 + m(rnd)});
    std::vector<size_t> zamichane(body.size());
    for (size_t i = 0; i < zamichane.size(); ++i)
        zamichane[i] = i;
    std::shuffle(zamichane.begin(), zamichane.end(), rnd);
    std::vector<size_t> poporade = zamichane;
    std::sort(poporade.begin(), poporade.end());
    std::vector<std::vector<std::pair<double, double>>> bunky;
    for (const auto* poradi : {&poporade, &zamichane}) {
        const std::string name = Path(poradi == &zamichane ? "z.XYZ2" : "p.XYZ2");
        std::string lok = "Praha";
        uint8_t orez = 0;
        {
            auto l = CreateSezObj(name, fmCreate, lok, orez, 7, 0, {});
            for (const size_t i : *poradi) {
                TDSezRec_2 b = Bod(6930, uint16_t(1 + i / 1000), uint16_t(1 + i % 1000), body[i].X, body[i].Y);
                b.CbN = l->ToCislo(b.CbN.c12());
                l->XYZData()->AddBod(b);
            }
        }
        auto l = CreateSezObj(name, OpenRW, lok, orez, 7, 0, {});
        ASSERT_NE(l->HledInd(), nullptr);
        std::vector<std::pair<double, double>> v;
        TObjIdent2 o;
        l->HledInd()->StartInRect({1044000, 739000, 1048000, 743000});
        while (l->HledInd()->NextFromRect(o))
            v.emplace_back(o.P[0].X, o.P[0].Y);
        EXPECT_EQ(v.size(), body.size());
        bunky.push_back(std::move(v));
    }
    EXPECT_EQ(bunky[0], bunky[1]);
}

// A .SEZ list keeps no position index in its file: its nearest search makes one at the first search and
// answers as the .XYZ2 list of the same points, also after the list's own writes; a rewrite through the
// store, which passes the list by, is found at the next search too.
TEST_F(SezHledaniIndex, SezListFindsTheNearestAsTheXyz2ListOfItsPoints) {
    constexpr double X0 = 1045100, Y0 = 740600, Tol = 3;
    std::mt19937 rnd(20261230);
    std::uniform_int_distribution<int32_t> mm(0, 200000);
    std::vector<TDSezRec_2> body;
    for (int32_t i = 0; i < 3000; ++i)
        body.push_back(Bod(6930, uint16_t(1 + i / 1000), uint16_t(1 + i % 1000), X0 + mm(rnd) / 1000.0,
                           Y0 + mm(rnd) / 1000.0));
    std::string lok = "Praha";
    uint8_t orez = 0;
    std::vector<std::unique_ptr<TXyzObj0>> seznamy;
    for (const char* jm : {"h.SEZ", "h.XYZ2"}) {
        {
            auto l = CreateSezObj(Path(jm), fmCreate, lok, orez, 7, 0, {});
            for (TDSezRec_2 b : body) {
                b.CbN = l->ToCislo(b.CbN.c12());
                l->AddBod(b);
            }
        }
        seznamy.push_back(CreateSezObj(Path(jm), OpenRW, lok, orez, 7, 0, {}));
    }
    TXyzObj0 &sez = *seznamy[0], &xyz2 = *seznamy[1];
    ASSERT_EQ(sez.HledInd(), nullptr) << "opened without a position index";
    TGDSourceS gds("Sez");
    sez.SetSezGds(&gds);
    xyz2.SetSezGds(&gds);
    const auto cislo = [](const TCisloBoduKM& c) {
        const GseTklc k = c.c12().c3;
        return std::to_string(k.ku) + "/" + std::to_string(k.na) + "/" + std::to_string(k.bo);
    };
    // The result, then the numbers found in the order of the answer.
    const auto nalezene = [&](TXyzObj0& l, const TDPoint& q) {
        std::vector<std::string> r{std::to_string(l.NejBlizsiBl(q, Tol))};
        for (int32_t i = 0; i < l.BlXyz->nBlizObj; ++i)
            r.push_back(cislo(l.BlXyz->BlizkeObj[size_t(i)].o.Data.cbN()));
        return r;
    };
    const auto obsahuje = [](const std::vector<std::string>& r, const std::string& c) {
        return std::find(r.begin() + 1, r.end(), c) != r.end();
    };
    const auto stejne = [&](const TDPoint& q) {
        const auto a = nalezene(sez, q);
        EXPECT_EQ(a, nalezene(xyz2, q)) << q.X << " " << q.Y;
        return a;
    };
    for (int32_t i = 0; i < 400; ++i)
        stejne({X0 + mm(rnd) / 1000.0, Y0 + mm(rnd) / 1000.0});
    for (size_t i = 0; i < body.size(); i += 61)
        EXPECT_TRUE(obsahuje(stejne(body[i].XY), cislo(body[i].CbN))) << "a point is found where it lies";

    // Moved and added through the list model: both indexes follow.
    const TDPoint pryc = body[7].XY, sem{X0 + 300, Y0 + 300}, novy{X0 + 310, Y0 + 290};
    for (TXyzObj0* l : {&sez, &xyz2}) {
        TDSezRec_2 b = body[7];
        b.CbN = l->ToCislo(b.CbN.c12());
        b.XY = sem;
        EXPECT_EQ(l->PutBod(b), 1);
        TDSezRec_2 n = Bod(6930, 9, 1, novy.X, novy.Y);
        n.CbN = l->ToCislo(n.CbN.c12());
        EXPECT_EQ(l->PutBod(n), 0);
    }
    EXPECT_TRUE(obsahuje(stejne(sem), cislo(body[7].CbN)));
    EXPECT_TRUE(obsahuje(stejne(novy), "6930/9/1"));
    EXPECT_FALSE(obsahuje(stejne(pryc), cislo(body[7].CbN))) << "not where it was";

    // Deleted through the list, then rewritten through the store.
    ASSERT_TRUE(sez.DelBod(body[9].CbN.c12()));
    EXPECT_FALSE(obsahuje(nalezene(sez, body[9].XY), cislo(body[9].CbN)));
    TDSezRec_2 b = body[11];
    b.CbN = sez.ToCislo(b.CbN.c12());
    ASSERT_TRUE(sez.GetBodK(b.CbN.c12()));
    b.XY = {X0 + 350, Y0 + 250};
    ASSERT_TRUE(sez.RewriteBod(b, nullptr));
    EXPECT_TRUE(obsahuje(nalezene(sez, b.XY), cislo(b.CbN)));
    sez.SetSezGds(nullptr);
    xyz2.SetSezGds(nullptr);
}

} // namespace
} // namespace tarvo::test
