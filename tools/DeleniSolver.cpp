#include "tools/DeleniSolver.h"

#include "foundation/DAGeom.h" // PrusPrimek, StaniceniOdsazeni
#include "foundation/DSort.h"  // QuickSortPlaces
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarvo {

namespace {

constexpr double Daleko = 1e8;        // the dividing line's ends are drawn out this far
constexpr double PresnostPlochy = 0.04; // m²: the bisection stops closer than this to the claim
constexpr double ZuzeniTol = 0;        // the narrow-place distance

const char* const BezPruseciku =
    "Není žádný průsečík !\rZměň zadání dělící polylinie nebo řídící přímky.";

int64_t PosledniLichy(int64_t i) {
    return i % 2; // the last decimal digit is odd exactly when the number is
}

} // namespace

double ZaokrDeleni(double x, const TDelZaokr& r) {
    const double v = x * r.Mul;
    const int64_t i = int64_t(std::trunc(v));
    const double f = v - double(i);
    int64_t k = i;
    if (f >= 0) {
        if (f > 0.5001)
            k = i + 1;
        else if (f > 0.4999)
            k = PosledniLichy(i) != 0 ? i + 1 : i;
    } else {
        if (f < -0.5001)
            k = i - 1;
        else if (f < -0.4999)
            k = PosledniLichy(i) != 0 ? i - 1 : i;
    }
    return double(k) * r.Div;
}

double PlochaPolygonu(const TDPoint* p, size_t n) {
    if (n < 3)
        return 0;
    double s = 0;
    for (size_t i = 0; i + 1 < n; ++i)
        s += (p[i].Y + p[i + 1].Y) / 2 * (p[i + 1].X - p[i].X);
    if (DistDP(p[n - 1], p[0]) > 0.0001)
        s += (p[n - 1].Y + p[0].Y) / 2 * (p[0].X - p[n - 1].X);
    return std::fabs(s);
}

std::vector<TDelPrusecik> PrusecikyDeleni(const std::vector<TDPoint>& poly, const std::vector<TDPoint>& line,
                                          const TDelZaokr& r) {
    std::vector<TDelPrusecik> out;
    const size_t n = poly.size();
    if (n < 2 || line.size() < 2)
        return out;
    // A segment and an edge whose boxes lie apart cannot cross; the box test spares the exact one.
    constexpr double okraj = 0.001;
    std::vector<TDRect> boxes(line.size() - 1);
    for (size_t j = 0; j + 1 < line.size(); ++j)
        boxes[j] = {std::min(line[j].X, line[j + 1].X) - okraj, std::min(line[j].Y, line[j + 1].Y) - okraj,
                    std::max(line[j].X, line[j + 1].X) + okraj, std::max(line[j].Y, line[j + 1].Y) + okraj};
    for (size_t i = 0; i < n; ++i) {
        const TDPoint& a = poly[i];
        const TDPoint& b = poly[(i + 1) % n];
        const double x1 = std::min(a.X, b.X), x2 = std::max(a.X, b.X);
        const double y1 = std::min(a.Y, b.Y), y2 = std::max(a.Y, b.Y);
        for (size_t j = 0; j < boxes.size(); ++j) {
            const TDRect& q = boxes[j];
            if (x2 < q.X1 || x1 > q.X2 || y2 < q.Y1 || y1 > q.Y2)
                continue;
            uint16_t count = 0, status = 0;
            TDPoint p;
            PrusPrimek(a, b, line[j], line[j + 1], count, status, p);
            if (count != 3)
                continue;
            // Compared as rounded values: a vertex read from whole millimetres and a crossing rounded to
            // them can differ in the last bit.
            const auto round = [&](const TDPoint& q) { return TDPoint{ZaokrDeleni(q.X, r), ZaokrDeleni(q.Y, r)}; };
            p = round(p);
            if (p == round(a) || p == round(b))
                continue;
            out.push_back({p, int32_t(i), int32_t(j)});
        }
    }
    return out;
}

namespace {

// The division of one area: the rotation into the direction, the base position and the bisection of each
// part.
class TDeleni {
public:
    TDeleni(const TDeleniZadani& z) : Z(z.Zaokr), Linie0(z.Linie) {
        // X of the rotated frame runs along the direction; a zero-length direction leaves the world frame.
        const double dx = z.Smer1.X - z.Smer0.X, dy = z.Smer1.Y - z.Smer0.Y, l = std::hypot(dx, dy);
        if (l > 0)
            TrRP = {0, dx / l, -dy / l, 0, dy / l, dx / l};
        InvTrRP = InvertTransf(TrRP);
    }

    TDPoint Rot(const TDPoint& p) const { return TransformDP(InvTrRP, p); }

    // The area's ring from its first vertex with the smallest rotated X.
    std::vector<TDPoint> Zacatek(const std::vector<TDPoint>& plocha) const {
        size_t k = 0;
        for (size_t i = 1; i < plocha.size(); ++i)
            if (Rot(plocha[i]).X < Rot(plocha[k]).X)
                k = i;
        std::vector<TDPoint> out(plocha.begin() + std::ptrdiff_t(k), plocha.end());
        out.insert(out.end(), plocha.begin(), plocha.begin() + std::ptrdiff_t(k));
        return out;
    }

    // The base position: the dividing line's rotated X at the lowest and the highest rotated Y of the area,
    // averaged.
    void Zaklad(const std::vector<TDPoint>& plocha) {
        double ylo = 0, yhi = 0;
        for (size_t i = 0; i < plocha.size(); ++i) {
            const double y = Rot(plocha[i]).Y;
            ylo = i == 0 ? y : std::min(ylo, y);
            yhi = i == 0 ? y : std::max(yhi, y);
        }
        std::vector<TDPoint> l = Linie0;
        Priprav(l);
        std::vector<TDPoint> r(l.size());
        for (size_t i = 0; i < l.size(); ++i)
            r[i] = Rot(l[i]);
        const auto xAt = [](const TDPoint& a, const TDPoint& b, double y, std::optional<double>& x) {
            if (x || y < std::min(a.Y, b.Y) || y > std::max(a.Y, b.Y))
                return;
            x = a.Y == b.Y ? a.X : a.X + (y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
        };
        std::optional<double> xlo, xhi;
        for (size_t i = 0; i + 1 < r.size(); ++i)
            xAt(r[i], r[i + 1], ylo, xlo);
        for (size_t i = r.size(); i-- > 1;)
            xAt(r[i - 1], r[i], yhi, xhi);
        if (r.empty())
            return;
        B = (xlo.value_or(r.front().X) + xhi.value_or(r.back().X)) / 2;
    }

    // One part of the claim A off the remaining polygon: its polygon, or none when it cannot be cut.
    bool Dil(const std::vector<TDPoint>& zbytek, double A) {
        double lo = 0, hi = 0;
        for (size_t i = 0; i < zbytek.size(); ++i) {
            const double x = Rot(zbytek[i]).X;
            lo = i == 0 ? x : std::min(lo, x);
            hi = i == 0 ? x : std::max(hi, x);
        }
        lo = ZaokrDeleni(lo, Z);
        hi = ZaokrDeleni(hi, Z);
        B = ZaokrDeleni(B, Z);
        TBisekce s;
        s.lo = lo;
        s.hi = hi;
        for (;;) {
            const double t = (s.lo + s.hi) / 2;
            if (!Krok(zbytek, A, t, s))
                return false;
            if (s.opakovani > 2 || (s.posledni && *s.posledni < PresnostPlochy) || std::fabs(s.lo - s.hi) < 1e-8)
                break;
        }
        if (!Srovnal || !s.posledni || *s.posledni > s.nejlepsi)
            Krok(zbytek, A, s.nejlepsiT, s);
        return Srovnal;
    }

    // The remaining polygon after the last part is cut off; the cut's boundary goes to the new points from
    // its second crossing to its first.
    std::vector<TDPoint> Odrizni(const std::vector<TDPoint>& zbytek, std::vector<TDPoint>& nove) const {
        std::vector<TDPoint> out{C1.P};
        for (int32_t i = C1.Hrana + 1; i <= C2.Hrana; ++i)
            out.push_back(zbytek[size_t(i)]);
        const size_t z = nove.size();
        nove.push_back(C2.P);
        for (auto it = Vnitrni.rbegin(); it != Vnitrni.rend(); ++it)
            nove.push_back(*it);
        nove.push_back(C1.P);
        out.insert(out.end(), nove.begin() + std::ptrdiff_t(z), nove.end() - 1);
        return out;
    }

    std::vector<TDPoint> Cast; // the part polygon of the last step
    std::string Zprava;

private:
    struct TBisekce {
        double lo = 0, hi = 0;
        double nejlepsi = 1e18;
        double nejlepsiT = 0;
        double predchozi = -1;
        int32_t opakovani = 0;
        int32_t srovnani = 0; // -1 the part was too small, 1 too large, 0 none yet
        std::optional<double> posledni;
    };

    // The dividing line drawn out at both ends and rounded; it runs from low to high rotated Y.
    void Priprav(std::vector<TDPoint>& l) const {
        if (l.size() < 2)
            return;
        if (Rot(l.back()).Y < Rot(l.front()).Y)
            std::reverse(l.begin(), l.end());
        const auto ven = [](const TDPoint& a, const TDPoint& b) {
            if (a.X == b.X)
                return TDPoint{a.X, b.Y >= a.Y ? Daleko : -Daleko};
            const double x = b.X > a.X ? Daleko : -Daleko;
            return TDPoint{x, a.Y + (x - a.X) * (b.Y - a.Y) / (b.X - a.X)};
        };
        const size_t n = l.size();
        const TDPoint z = ven(l[1], l[0]), k = ven(l[n - 2], l[n - 1]);
        l[0] = z;
        l[n - 1] = k;
        for (TDPoint& p : l)
            p = {ZaokrDeleni(p.X, Z), ZaokrDeleni(p.Y, Z)};
    }

    // The two crossings that bound the part: with more than two, of the pairs in the order along the
    // direction the one nearest the rotated axis.
    bool Par(const std::vector<TDelPrusecik>& p) {
        if (p.size() < 2)
            return false;
        if (p.size() == 2) {
            C1 = p[0];
            C2 = p[1];
            return true;
        }
        std::vector<TDPoint> r(p.size());
        for (size_t i = 0; i < p.size(); ++i)
            r[i] = Rot(p[i].P);
        QuickSortPlaces(
            0, int32_t(r.size()) - 1,
            [&](int32_t i, int32_t j) {
                const TDPoint &a = r[size_t(i)], &b = r[size_t(j)];
                return a.X < b.X ? -1 : a.X > b.X ? 1 : a.Y < b.Y ? -1 : a.Y > b.Y ? 1 : 0;
            },
            [&](int32_t i, int32_t j) { std::swap(r[size_t(i)], r[size_t(j)]); });
        size_t best = 0;
        for (size_t k = 2; k + 1 < r.size(); k += 2)
            if (std::fabs(r[k].Y + r[k + 1].Y) < std::fabs(r[best].Y + r[best + 1].Y))
                best = k;
        const auto index = [&](const TDPoint& rp) {
            const TDPoint w = TransformDP(TrRP, rp);
            for (size_t i = 0; i < p.size(); ++i)
                if (DPointsNear(p[i].P, w, 1e-6))
                    return i;
            return size_t(0);
        };
        size_t a = index(r[best]), b = index(r[best + 1]);
        if (a > b)
            std::swap(a, b);
        C1 = p[a];
        C2 = p[b];
        return true;
    }

    // One bisection step at position t.
    // The dividing line shifted to position t and prepared; true when it has a pair of crossings.
    bool Poloha(const std::vector<TDPoint>& zbytek, double t) {
        Linie = Linie0;
        const TDPoint u{TrRP.A11, TrRP.A21};
        for (TDPoint& p : Linie)
            p = {p.X + (t - B) * u.X, p.Y + (t - B) * u.Y};
        Priprav(Linie);
        return Par(PrusecikyDeleni(zbytek, Linie, Z));
    }

    bool Krok(const std::vector<TDPoint>& zbytek, double A, double t, TBisekce& s) {
        Srovnal = false;
        Cast.clear();
        // A line through a vertex loses that crossing; one rounding step aside it has its pair again, so
        // the area is measured there instead of being guessed from the previous step.
        if (!Poloha(zbytek, t)) {
            bool vedle = false;
            for (const double dt : {Z.Div, -Z.Div})
                if (Poloha(zbytek, t + dt)) {
                    t += dt;
                    vedle = true;
                    break;
                }
            if (!vedle) {
                if (s.srovnani == 0) {
                    Zprava = BezPruseciku;
                    return false;
                }
                (s.srovnani < 0 ? s.lo : s.hi) = t;
                return true;
            }
        }
        // The line's vertices between the crossings' segments, in the part's order.
        Vnitrni.clear();
        if (C1.Usek < C2.Usek)
            for (int32_t j = C1.Usek + 1; j <= C2.Usek; ++j)
                Vnitrni.push_back(Linie[size_t(j)]);
        else
            for (int32_t j = C1.Usek; j > C2.Usek; --j)
                Vnitrni.push_back(Linie[size_t(j)]);
        Cast.assign(zbytek.begin(), zbytek.begin() + C1.Hrana + 1);
        Cast.push_back(C1.P);
        Cast.insert(Cast.end(), Vnitrni.begin(), Vnitrni.end());
        Cast.push_back(C2.P);
        Cast.insert(Cast.end(), zbytek.begin() + C2.Hrana + 1, zbytek.end());
        const double S = PlochaPolygonu(Cast);
        if (S <= A) {
            s.lo = t;
            s.srovnani = -1;
        } else {
            s.hi = t;
            s.srovnani = 1;
        }
        const double d = std::fabs(S - A);
        if (d == s.predchozi) {
            ++s.opakovani;
        } else {
            s.predchozi = d;
            s.opakovani = 0;
        }
        if (d < s.nejlepsi) {
            s.nejlepsi = d;
            s.nejlepsiT = t;
        }
        s.posledni = d;
        Srovnal = true;
        return true;
    }

    TDelZaokr Z;
    std::vector<TDPoint> Linie0, Linie, Vnitrni;
    T2DTransf TrRP, InvTrRP;
    double B = 0;
    TDelPrusecik C1, C2;
    bool Srovnal = false;
};

// The vertex (from 0) of the part that lies over a non-adjacent edge closer than the narrow-place
// distance, or -1. With a distance of 0 only an undefined offset qualifies, and that needs a coordinate
// that is not finite: the pairwise walk runs only then.
int32_t NejuzsiMisto(const std::vector<TDPoint>& p) {
    const size_t n = p.size();
    if (ZuzeniTol <= 0 &&
        std::all_of(p.begin(), p.end(), [](const TDPoint& q) { return std::isfinite(q.X) && std::isfinite(q.Y); }))
        return -1;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            if (j == i || (j + 1) % n == i)
                continue;
            double o = 0, s = 0, L = 0;
            StaniceniOdsazeni(p[j], p[(j + 1) % n], p[i], o, s, L);
            if (!(s < 0 || s > L) && !(std::fabs(o) >= ZuzeniTol))
                return int32_t(i);
        }
    return -1;
}

} // namespace

TDeleniVysledek RozdelPlochu(const TDeleniZadani& z, std::vector<TDilRec>& dily) {
    TDeleniVysledek v;
    v.NoveDsc.push_back(0);
    for (TDilRec& d : dily)
        d.Plocha = 0;
    if (dily.empty() || z.Plocha.size() < 3)
        return v;
    TDeleni d(z);
    std::vector<TDPoint> zbytek = d.Zacatek(z.Plocha);
    d.Zaklad(zbytek);
    for (size_t k = 0; k + 1 < dily.size(); ++k) {
        d.Dil(zbytek, dily[k].Narok);
        if (d.Cast.size() < 3)
            break;
        if (const int32_t i = NejuzsiMisto(d.Cast); i >= 0) {
            d.Zprava = platform::Format("Nejužší místo je u %d. vrcholu", {i + 1});
            break;
        }
        v.Dily.push_back(d.Cast);
        zbytek = d.Odrizni(zbytek, v.NoveBody);
        v.NoveDsc.push_back(uint32_t(v.NoveBody.size()));
    }
    if (zbytek.size() > 2)
        v.Dily.push_back(zbytek);
    for (size_t k = 0; k < v.Dily.size() && k < dily.size(); ++k)
        dily[k].Plocha = PlochaPolygonu(v.Dily[k]);
    v.Zprava = d.Zprava;
    return v;
}

} // namespace tarvo
