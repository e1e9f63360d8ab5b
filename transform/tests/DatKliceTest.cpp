/*
 * Fits affine, similarity and congruent keys to lists of point pairs and compares key, residuals
 * and statistics with values worked out apart from the fit. Where the targets come from sending
 * the sources through a known map, exact pairs must give that map back and one moved target must
 * show in the statistics. Every fit takes sources, targets, residuals, key, statistics and the
 * number of pairs, in that order. The tests reuse the output variables, so the checks stand right
 * after the fit they belong to.
 */
#include "transform/DatKlice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarvo {
namespace {

TDPoint Apply(const T2DTransf& k, TDPoint p) {
    return TransformDP(k, p);
}

// A rotated, scaled and shifted affine map that the fits must find back.
const T2DTransf Truth{1100000.5, 0.3, -0.05, 600000.25, 0.04, -0.31};

TEST(DatKliceTest, AffineFitOfFourExactCornersHasNoResiduals) {
    const TDPoint src[4] = {{0.5, 0.5}, {0.5, 99.5}, {149.5, 99.5}, {149.5, 0.5}};
    TDPoint dst[4], res[4];
    for (int i = 0; i < 4; ++i)
        dst[i] = Apply(Truth, src[i]);
    T2DTransf key;
    TKlicErr err;
    EXPECT_EQ(PocitejKlicAfinni(src, dst, res, key, err, 4), 0);
    EXPECT_EQ(err.ier, 0);
    EXPECT_EQ(err.stat, 1);
    // Near 1100000 neighbouring doubles lie about 2.3e-10 apart, so 1e-9 leaves room for only a
    // few rounding steps.
    for (const TDPoint& r : res)
        EXPECT_LT(std::hypot(r.X, r.Y), 1e-9);
    EXPECT_NEAR(key.A10, Truth.A10, 1e-6);
    EXPECT_NEAR(key.A11, Truth.A11, 1e-10);
    EXPECT_NEAR(key.A12, Truth.A12, 1e-10);
    EXPECT_NEAR(key.A20, Truth.A20, 1e-6);
    EXPECT_NEAR(key.A21, Truth.A21, 1e-10);
    EXPECT_NEAR(key.A22, Truth.A22, 1e-10);
}

TEST(DatKliceTest, AffineStatisticsNameTheDisturbedPoint) {
    const TDPoint src[6] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}, {20, 70}};
    TDPoint dst[6], res[6];
    for (int i = 0; i < 6; ++i)
        dst[i] = Apply(Truth, src[i]);
    // The moved point (50, 50) lies close to the centroid (45, 53.3), so the fit absorbs little of
    // the shift and the largest residual stays there; ich gives its index counted from 0.
    dst[4].X += 0.5;
    T2DTransf key;
    TKlicErr err;
    ASSERT_EQ(PocitejKlicAfinni(src, dst, res, key, err, 6), 0);
    EXPECT_EQ(err.stat, 3);
    EXPECT_EQ(err.ich, 4);
    double ssr = 0;
    for (const TDPoint& r : res)
        ssr += r.X * r.X + r.Y * r.Y;
    // Twelve coordinates less six affine parameters also leave 6, so the divisor is here both the
    // number of pairs and the redundancy.
    EXPECT_NEAR(err.m0, std::sqrt(ssr / 6), 1e-9);
    EXPECT_LT(err.m0r, err.m0);
}

TEST(DatKliceTest, TooFewOrDegeneratePointsGiveNoKey) {
    const TDPoint src[3] = {{0, 0}, {1, 1}, {2, 2}}; // on one line
    const TDPoint dst[3] = {{5, 5}, {6, 6}, {7, 7}};
    TDPoint res[3];
    T2DTransf key;
    TKlicErr err;
    EXPECT_NE(PocitejKlicAfinni(src, dst, res, key, err, 2), 0);
    EXPECT_NE(PocitejKlicAfinni(src, dst, res, key, err, 3), 0);
    EXPECT_NE(PocitejKlicPodobny(src, dst, res, key, err, 1), 0);
    const TDPoint same[2] = {{3, 3}, {3, 3}};
    // Two coincident sources have neither direction nor length between them, so rotation and scale
    // cannot be found.
    EXPECT_EQ(PocitejKlicPodobny(same, dst, res, key, err, 2), -1);
    EXPECT_EQ(key.A11, 0);
}

TEST(DatKliceTest, SimilarityThroughTwoPointsAndStatisticsOfFour) {
    // A similarity has A22 = A11 and A21 = -A12, so with the two shifts four free values, which
    // two pairs determine exactly; hence stat 0 and no suspect, ich -1.
    const T2DTransf sim{100, 2 * std::cos(0.3),  2 * std::sin(0.3),
                        -50, -2 * std::sin(0.3), 2 * std::cos(0.3)};
    const TDPoint src[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    TDPoint dst[4], res[4];
    for (int i = 0; i < 4; ++i)
        dst[i] = Apply(sim, src[i]);
    T2DTransf key;
    TKlicErr err;
    ASSERT_EQ(PocitejKlicPodobny(src, dst, res, key, err, 2), 0);
    EXPECT_EQ(err.stat, 0);
    EXPECT_EQ(err.ich, -1);
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(std::hypot(res[i].X, res[i].Y), 1e-9);

    dst[2].Y += 0.1;
    ASSERT_EQ(PocitejKlicPodobny(src, dst, res, key, err, 4), 0);
    EXPECT_EQ(err.stat, 3);
    double ssr = 0;
    for (const TDPoint& r : res)
        ssr += r.X * r.X + r.Y * r.Y;
    EXPECT_NEAR(err.m0, std::sqrt(ssr / 4), 1e-10);
}

// m0r = sqrt(|SSR - c| / 2) for four pairs, c the largest r2 / (3/4 - q/Q) with q a source point's squared
// distance from the centroid and Q their sum; a closed list's centroid leaves its last point out.
TEST(DatKliceTest, TheStatisticsWithoutTheSuspectAndTheClosedCentroid) {
    const TDPoint src[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 12}};
    const TDPoint dst[4] = {{100, 50}, {110.02, 50}, {110, 60.03}, {99.98, 62}};
    TDPoint res[4];
    T2DTransf key;
    TKlicErr err;
    ASSERT_EQ(PocitejKlicPodobny(src, dst, res, key, err, 4), 0);
    const TDPoint ts{5, 5.5};
    double Q = 0, q[4];
    for (int i = 0; i < 4; ++i)
        Q += q[i] = std::pow(src[i].X - ts.X, 2) + std::pow(src[i].Y - ts.Y, 2);
    double ssr = 0, c = 0;
    for (int i = 0; i < 4; ++i) {
        const double r2 = res[i].X * res[i].X + res[i].Y * res[i].Y;
        ssr += r2;
        // The divisor is 1 - 1/4 - q/Q, the part of a point's own error that stays in its
        // residual. For the last point q/Q = 67.25 / 223, about 0.30, which leaves 0.45.
        c = std::max(c, r2 / (0.75 - q[i] / Q));
    }
    EXPECT_EQ(err.stat, 3);
    EXPECT_NEAR(err.m0r, std::sqrt(std::fabs(ssr - c) / 2), 1e-12);
    EXPECT_NEAR(err.ts.X, ts.X, 1e-12);

    // The last source point back at the first (within 0.8 mm): the centroid of the other three.
    const TDPoint closed[4] = {{0, 0}, {10, 0}, {0, 10}, {0.0005, 0}};
    const TDPoint to[4] = {{1, 2}, {11, 2}, {1, 12}, {1.0005, 2}};
    ASSERT_EQ(PocitejKlicPodobny(closed, to, res, key, err, 4), 0);
    // With the fourth point counted the mean would be 10.0005 / 4, about 2.5, so 10/3 shows that
    // it was left out.
    EXPECT_NEAR(err.ts.X, 10.0 / 3, 1e-12);
    EXPECT_NEAR(err.ts.Y, 10.0 / 3, 1e-12);
    EXPECT_NEAR(err.tn.X, 1 + 10.0 / 3, 1e-12);
}

TEST(DatKliceTest, CongruentKeyKeepsTheSimilaritysRotationAtScaleOne) {
    const TDPoint src[3] = {{0, 0}, {10, 0}, {0, 10}};
    TDPoint dst[3], res[3];
    const T2DTransf twice{500, 0, -2, 700, 2, 0}; // turned by a right angle, twice as large
    for (int i = 0; i < 3; ++i)
        dst[i] = Apply(twice, src[i]);
    T2DTransf key;
    TKlicErr err;
    ASSERT_EQ(PocitejKlicShodny(src, dst, res, key, err, 3), 0);
    EXPECT_NEAR(key.A11, 0, 1e-12);
    EXPECT_NEAR(key.A21, 1, 1e-12);
    EXPECT_NEAR(key.A12, -1, 1e-12);
    EXPECT_EQ(err.stat, 1);
    // With the scale held at 1 a residual is as long as its source point's distance from the
    // centroid: the squares are 200/9, 500/9 and 500/9, which makes m0 about 6.7.
    EXPECT_GT(err.m0, 1) << "a scale of 2 does not fit";
}

} // namespace
} // namespace tarvo
