/*
 * Fits a plane transformation to pairs of points by least squares and judges the fit. The
 * congruent and similarity keys come from closed sums about the centroids, the affine key from
 * orthogonalizing a matrix; both ways yield residuals, a suspect point and standard deviations.
 * The pointer functions compute; the vector versions check the lengths, size the result and
 * forward to them, and PocitejKlicTyp chooses by type number.
 */
#include "transform/DatKlice.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace tarvo {
namespace {

// The mean of the points; a closed list (last point within 0.0008 of the first) leaves the last out.
TDPoint Centroid(const TDPoint* p, int32_t n) {
    if (n > 1 && std::hypot(p[n - 1].X - p[0].X, p[n - 1].Y - p[0].Y) <= 0.0008)
        --n;
    TDPoint c;
    for (int32_t i = 0; i < n; ++i) {
        c.X += p[i].X;
        c.Y += p[i].Y;
    }
    if (n > 0) {
        c.X /= n;
        c.Y /= n;
    }
    return c;
}

TDPoint Residual(const T2DTransf& k, const TDPoint& s, const TDPoint& t) {
    const TDPoint p = TransformDP(k, s);
    return {p.X - t.X, p.Y - t.Y};
}

// Modified Gram-Schmidt over the N data rows of V (row-major, 5 columns: three design columns, two
// right-hand columns) with three extra rows carried along. False when the system has no solution.
bool Orthogonalize(std::vector<double>& v, int32_t n) {
    // Columns 0 to 2 become orthonormal over the data rows; columns 3 and 4 lose their projections
    // on them and end as residuals. The extra rows go through the same steps and so collect the
    // coefficients.
    constexpr int32_t cols = 5, p = 3;
    constexpr double eps1 = 1e-15, eps2 = 0.1;
    const int32_t rows = n + 3;
    auto at = [&](int32_t i, int32_t j) -> double& { return v[static_cast<size_t>(i) * cols + j]; };
    auto dataNorm = [&](int32_t j) {
        double s = 0;
        for (int32_t i = 0; i < n; ++i)
            s += at(i, j) * at(i, j);
        return std::sqrt(s);
    };
    auto pass = [&](int32_t j) {
        for (int32_t l = 0; l < std::min(j, p); ++l) {
            double d = 0;
            for (int32_t i = 0; i < n; ++i)
                d += at(i, j) * at(i, l);
            for (int32_t i = 0; i < rows; ++i)
                at(i, j) -= d * at(i, l);
        }
    };
    for (int32_t j = 0; j < cols; ++j) {
        double s = 0;
        for (int32_t i = 0; i < n; ++i)
            s = std::max(s, std::fabs(at(i, j)));
        if (s == 0)
            return false;
        for (int32_t i = 0; i < rows; ++i)
            at(i, j) /= s;
        pass(j);
        double nu = dataNorm(j);
        // Scaling made the largest entry 1, so a norm now under 0.1 means most of the column
        // cancelled and rounding weighs more; a second pass removes what is left of the earlier
        // directions. A design column under 1e-15 depends on the earlier ones, as with source
        // points on one line.
        if (nu < eps2) {
            if (nu < eps1 && j < p)
                return false;
            pass(j);
            nu = dataNorm(j);
            if (nu < eps1 && j < p)
                return false;
        }
        // Design columns get unit length; right-hand columns get their scale back, so residuals
        // and coefficients come out in target units.
        for (int32_t i = 0; i < rows; ++i)
            at(i, j) = j < p ? at(i, j) / nu : at(i, j) * s;
    }
    return true;
}

} // namespace

// The congruent key is the similarity key brought to scale 1; both keep the similarity's statistics.
static int32_t FitSimilarity(const TDPoint* Src, const TDPoint* Dst, TDPoint* Res, T2DTransf& Key,
                             TKlicErr& Err, int32_t N, bool Congruent) {
    // Zeroed before the first check, so a refused fit leaves an all-zero key, unlike the affine
    // fit, which leaves Key alone. Fewer than two pairs also give ier -1.
    Key = {0, 0, 0, 0, 0, 0};
    Err = TKlicErr{};
    Err.ier = -1;
    if (N < 2)
        return Err.ier;
    Err.ts = Centroid(Src, N);
    Err.tn = Centroid(Dst, N);
    std::vector<double> q(static_cast<size_t>(N));
    double a = 0, b = 0, Q = 0;
    for (int32_t i = 0; i < N; ++i) {
        const double sx = Src[i].X - Err.ts.X, sy = Src[i].Y - Err.ts.Y;
        const double tx = Dst[i].X - Err.tn.X, ty = Dst[i].Y - Err.tn.Y;
        // For (0,0)->(1,1) and (2,0)->(1,5) the sums are a = 0, b = -4, Q = 2; b becomes -2 and
        // the similarity key is X' = 1 - 2Y, Y' = 1 + 2X.
        a += sx * tx + sy * ty;
        b += sy * tx - sx * ty;
        q[i] = sx * sx + sy * sy;
        Q += q[i];
    }
    // Without spread in the source points no rotation can be found. Two points 0.001 apart give Q
    // = 5e-7 and are refused; 0.002 apart give 2e-6 and pass.
    if (Q < 1e-6)
        return Err.ier;
    a /= Q;
    b /= Q;
    // The length of (a, b) is the scale: 2 in the example above, so b goes from -2 to -1. This
    // must precede the shift, which is computed from the final a and b.
    if (const double len = std::hypot(a, b); Congruent && len != 0) {
        a /= len;
        b /= len;
    }
    Key = {Err.tn.X - a * Err.ts.X - b * Err.ts.Y, a, b, Err.tn.Y + b * Err.ts.X - a * Err.ts.Y, -b, a};
    Err.ier = 0;
    double ssr = 0, c = 0;
    for (int32_t i = 0; i < N; ++i) {
        Res[i] = Residual(Key, Src[i], Dst[i]);
        const double r2 = Res[i].X * Res[i].X + Res[i].Y * Res[i].Y;
        ssr += r2;
        // One minus the point's leverage: 3/4 - 1/4 = 1/2 for each corner of a square. In the
        // similarity fit r2 / f is what the residual sum would lose without the point; a tiny f
        // would blow up the quotient.
        const double f = static_cast<double>(N - 1) / N - q[i] / Q;
        if (N > 2 && f > 1e-6 && r2 / f > c) {
            c = r2 / f;
            Err.ich = i;
        }
    }
    if (N == 2)
        return Err.ier;
    Err.stat = 1;
    // 2N coordinates less four parameters. Leaving out the suspect costs two more, so m0r needs a
    // fourth point: 2N - 6 is 0 for three.
    Err.m0 = std::sqrt(ssr / (2.0 * N - 4));
    if (N > 3) {
        Err.stat = 3;
        Err.m0r = std::sqrt(std::fabs(ssr - c) / (2.0 * N - 6));
    }
    return Err.ier;
}

int32_t PocitejKlicShodny(const TDPoint* Src, const TDPoint* Dst, TDPoint* Res, T2DTransf& Key, TKlicErr& Err,
                          int32_t N) {
    return FitSimilarity(Src, Dst, Res, Key, Err, N, true);
}

int32_t PocitejKlicPodobny(const TDPoint* Src, const TDPoint* Dst, TDPoint* Res, T2DTransf& Key,
                           TKlicErr& Err, int32_t N) {
    return FitSimilarity(Src, Dst, Res, Key, Err, N, false);
}

int32_t PocitejKlicAfinni(const TDPoint* Src, const TDPoint* Dst, TDPoint* Res, T2DTransf& Key, TKlicErr& Err,
                          int32_t N) {
    Err = TKlicErr{};
    Err.ier = 1;
    if (N < 3)
        return Err.ier;
    Err.ts = Centroid(Src, N);
    Err.tn = Centroid(Dst, N);
    std::vector<double> v(static_cast<size_t>(N + 3) * 5, 0.0);
    for (int32_t i = 0; i < N; ++i) {
        double* row = &v[static_cast<size_t>(i) * 5];
        row[0] = 1;
        row[1] = Src[i].Y;
        row[2] = Src[i].X;
        // Targets enter negated, so what remains in these columns is key minus target, the sign
        // Residual uses.
        row[3] = -Dst[i].Y;
        row[4] = -Dst[i].X;
    }
    // The identity block records how the design columns are combined; beside it, columns 3 and 4
    // start at zero and end as the coefficients of 1, Y and X.
    for (int32_t k = 0; k < 3; ++k)
        v[static_cast<size_t>(N + k) * 5 + k] = 1;
    if (!Orthogonalize(v, N))
        return Err.ier;
    Err.ier = 0;
    auto at = [&](int32_t i, int32_t j) { return v[static_cast<size_t>(i) * 5 + j]; };
    Key.A20 = at(N, 3);
    Key.A10 = at(N, 4);
    Key.A22 = at(N + 1, 3);
    Key.A12 = at(N + 1, 4);
    Key.A21 = at(N + 2, 3);
    Key.A11 = at(N + 2, 4);
    double ssr = 0, c = 0;
    for (int32_t i = 0; i < N; ++i) {
        Res[i] = Residual(Key, Src[i], Dst[i]);
        // h is the leverage, read from the orthonormal columns; u is the squared residual left in
        // the right-hand ones.
        const double h = at(i, 0) * at(i, 0) + at(i, 1) * at(i, 1) + at(i, 2) * at(i, 2);
        const double u = at(i, 3) * at(i, 3) + at(i, 4) * at(i, 4);
        ssr += u;
        if (1 - h > 1e-8 && u / (1 - h) > c) {
            c = u / (1 - h);
            Err.ich = i;
        }
    }
    Err.stat = 1;
    if (N != 3)
        Err.m0 = std::sqrt(ssr / (2.0 * N - 6));
    if (N > 4) {
        Err.stat = 3;
        // Rounding can leave SSR a hair below the largest share; the share is never more than the sum.
        Err.m0r = std::sqrt(std::max(0.0, ssr - c) / (2.0 * N - 8));
    }
    return Err.ier;
}

namespace {

using TFit = int32_t (*)(const TDPoint*, const TDPoint*, TDPoint*, T2DTransf&, TKlicErr&, int32_t);

int32_t FitArrays(TFit fit, const TDPointArrayD& src, const TDPointArrayD& dst, TDPointArrayD& res,
                  T2DTransf& key, TKlicErr& err) {
    if (dst.size() != src.size())
        throw std::invalid_argument("identical points: source and target counts differ");
    // This overwrites res before the fit reads the points, so res must not be the same vector as
    // src or dst. A refused fit leaves default points in it.
    res.assign(src.size(), TDPoint{});
    return fit(src.data(), dst.data(), res.data(), key, err, static_cast<int32_t>(src.size()));
}

} // namespace

int32_t PocitejKlicShodny(const TDPointArrayD& Src, const TDPointArrayD& Dst, TDPointArrayD& Res,
                          T2DTransf& Key, TKlicErr& Err) {
    // The TFit parameter selects the pointer overload, so this does not call itself.
    return FitArrays(PocitejKlicShodny, Src, Dst, Res, Key, Err);
}

int32_t PocitejKlicPodobny(const TDPointArrayD& Src, const TDPointArrayD& Dst, TDPointArrayD& Res,
                           T2DTransf& Key, TKlicErr& Err) {
    return FitArrays(PocitejKlicPodobny, Src, Dst, Res, Key, Err);
}

int32_t PocitejKlicAfinni(const TDPointArrayD& Src, const TDPointArrayD& Dst, TDPointArrayD& Res,
                          T2DTransf& Key, TKlicErr& Err) {
    return FitArrays(PocitejKlicAfinni, Src, Dst, Res, Key, Err);
}

int32_t PocitejKlicTyp(int32_t Typ, const TDPointArrayD& Src, const TDPointArrayD& Dst, TDPointArrayD& Res,
                       T2DTransf& Key, TKlicErr& Err) {
    switch (Typ) {
    case tr_shod:
        return PocitejKlicShodny(Src, Dst, Res, Key, Err);
    case tr_podob:
        return PocitejKlicPodobny(Src, Dst, Res, Key, Err);
    case tr_afin:
        return PocitejKlicAfinni(Src, Dst, Res, Key, Err);
    default:
        Err = TKlicErr{};
        Err.ier = 1;
        return Err.ier;
    }
}

} // namespace tarvo
