// Point relations of one element: inside a closed line or area, on its outline, the distance along and
// across a line; and whether a line starts inside an area.
#include "store/DWorkObj.h"

#include "display/DgElem.h"
#include "foundation/DAGeom.h"

#include <cmath>
#include <vector>

namespace tarvo {

namespace {

constexpr double OnScanTol = 0.0075; // a crossing this near P puts P on the outline
constexpr double SideTol = 0.0025;   // a vertex this near the scan line is on neither side
constexpr double SamePlace = 0.0005; // two crossings this near are one place
constexpr double EndTol = 0.005;     // a crossing this near an edge's end belongs to the end
// A point counts as lying on a circle when its distance from the centre differs from the radius by
// less than this. With radius 10, a distance of 9.995 is on the outline, while 9.98 is plainly
// inside.
constexpr double CircleTol = 0.007;
constexpr double OutlineTol = 0.009;
constexpr double ChordTol = 0.05;

// The upper bits of the geometry byte carry flags and are cut off, so that the rest can be
// compared with 2 (an arc's middle vertex), 3 (a circle through three vertices) and 4 (a circle
// given by its centre and RadiusK).
uint8_t Kind(const TElemObj& el, int32_t i) {
    return el.GetGeom(i) & 0x0F;
}

bool IsLineCode(uint8_t t) {
    return t == 6 || t == 111 || t == 115 || t == 121;
}

bool IsAreaCode(uint8_t t) {
    return t == 114 || t == 123;
}

// A place where the outline meets the horizontal line through P. The entry is the index of the
// vertex it is booked to, needed later to tell whether two crossings at one place belong to the
// same corner.
struct TCrossing {
    double x;
    int32_t entry;
};

// The scan-line test of P against a closed vertex list (first entry repeated last). The crossings of one
// scan line are few: they are kept sorted by insertion, later equal ones after earlier ones.
bool PolygonTest(const std::vector<TDPoint>& v, const TDPoint& P, bool& NaHrane) {
    const int32_t n = int32_t(v.size());
    if (n <= 2)
        return false;
    std::vector<TCrossing> cr;
    auto add = [&](double x, int32_t entry) {
        auto it = cr.end();
        while (it != cr.begin() && (it - 1)->x > x)
            --it;
        cr.insert(it, {x, entry});
        // The flag is raised whatever the final answer and is not cleared in PolygonTest. For a
        // square from 0 to 10, P at X = 10.005 gets NaHrane true together with a false result.
        if (std::fabs(x - P.X) < OnScanTol)
            NaHrane = true;
    };
    for (int32_t k = 1; k < n; ++k) {
        const TDPoint &a = v[size_t(k - 1)], &b = v[size_t(k)];
        const double dy = b.Y - a.Y, dx = b.X - a.X;
        if (dy != 0) {
            // Both ends of the range are included, so a vertex exactly on the scan line yields a
            // crossing from each of its two sloping edges. The merging below relies on this.
            if (P.Y < std::min(a.Y, b.Y) || P.Y > std::max(a.Y, b.Y))
                continue;
            const double x = a.X + dx / dy * (P.Y - a.Y);
            // A crossing at the far end of a slanted edge is booked to vertex k, where the next
            // edge starts. Two crossings of one shared vertex thus carry equal or adjacent
            // entries.
            if (dx == 0)
                add(x, k - 1);
            else if (std::fabs(x - b.X) < EndTol)
                add(x, k);
            else if ((x - a.X) * (b.X - x) >= 0)
                add(x, k - 1);
        } else if (a.Y == P.Y) {
            // An edge lying on the scan line has no single crossing, so a P within its span is
            // settled at once as on the outline.
            if (P.X >= std::min(a.X, b.X) && P.X <= std::max(a.X, b.X)) {
                NaHrane = true;
                return true;
            }
            // Just the start is added, because the next edge adds the shared vertex itself.
            add(a.X, k - 1);
        }
    }
    if (cr.size() < 2)
        return false;

    // The list is closed: before the first entry comes the last but one, after the last entry 1.
    auto side = [&](int32_t e) {
        // A neighbour at the height of the scan line gives 0, which makes passesThrough false, so
        // both crossings at that place are kept.
        const double d = v[size_t(e)].Y - P.Y;
        return std::fabs(d) < SideTol ? 0 : (d > 0 ? 1 : -1);
    };
    auto passesThrough = [&](int32_t e) {
        const int32_t before = e == 0 ? n - 2 : e - 1, after = e == n - 1 ? 1 : e + 1;
        const int32_t s1 = side(before), s2 = side(after);
        return s1 != 0 && s2 != 0 && s1 != s2;
    };
    // Crossings at one corner shrink to one where the outline passes from one side of the scan
    // line to the other; at a tip that only touches it both stay, as an empty pair. For the
    // diamond (0,-5), (5,0), (0,5), (-5,0) and P = (0,0), the crossings -5, -5, 5, 5 become -5, 5,
    // and P lies between them. Unmerged, the pairs would be -5 to -5 and 5 to 5, and P would be
    // missed.
    std::vector<TCrossing> kept = {cr.front()};
    for (size_t j = 1; j < cr.size(); ++j) {
        const TCrossing &c = cr[j], &last = kept.back();
        if (c.x - last.x < SamePlace) {
            // Entries 0 and n - 1 are the same point in a closed list, so a difference of n - 1
            // counts as adjacent too.
            const int32_t diff = std::abs(c.entry - last.entry);
            const bool neighbours = diff == 1 || diff == n - 1;
            if ((c.entry == last.entry || neighbours) && passesThrough(c.entry))
                continue;
        }
        kept.push_back(c);
    }
    // Sorted crossings alternate between entering and leaving, so the inside lies between the
    // first and second, the third and fourth, and so on. Ends are included, and an unpaired last
    // crossing is ignored.
    for (size_t m = 0; m + 1 < kept.size(); m += 2)
        if (P.X >= kept[m].x && P.X <= kept[m + 1].x)
            return true;
    return false;
}

// A ring of an area in a temporary buffer of its own.
std::unique_ptr<TElemObj> RingBuffer(TAbstractRepos* own, std::span<const uint8_t> ring) {
    return TElemObj::CreateFromPel(own, ring);
}

double Cross(const TDPoint& d, const TDPoint& p) {
    return d.X * p.Y - d.Y * p.X;
}

} // namespace

// Circles are decided by the distance from their centre, other lines by scanning their point list.
// The result is true on the outline as well, with NaHrane telling the two cases apart.
bool TElemObj::ClosedLineInterior(const TDPoint& P, bool& NaHrane) {
    NaHrane = false;
    const int32_t n = nVertex();
    if (n == 0 || !DPointInDRectTol(P, GetLimits(), 1e-8))
        return false;
    TDPoint c;
    double R = 0;
    if (n == 1 && Kind(*this, 0) == 4) {
        c = GetXY(0);
        R = RadiusK();
    } else if (n > 2 && Kind(*this, 1) == 3) {
        // The radius found here may be negative, as its sign gives the direction of the arc, hence
        // the absolute values below. Points without a circle have no interior.
        try {
            int32_t status = 0;
            StredKr3B(GetXY(0), GetXY(1), GetXY(2), status, R, c);
        } catch (const EStredKr3B&) {
            return false;
        }
    } else if (n > 2) {
        std::vector<TDPoint> list;
        try {
            ConvertToPolyPoint(list, false, ChordTol);
        } catch (const EStredKr3B&) {
            return false;
        }
        return PolygonTest(list, P, NaHrane);
    } else {
        return false;
    }
    const double d = DistDP(P, c);
    if (std::fabs(std::fabs(R) - d) < CircleTol) {
        NaHrane = true;
        return true;
    }
    return d < std::fabs(R);
}

// The first ring is the outer outline and the others are holes, which count only when Vnitro is
// set. With an outer square from 0 to 10 and a hole from 4 to 6, P = (5,5) is then outside, but
// inside without Vnitro.
bool TElemObj::DpInAreal(const TDPoint& P, bool& NaHrane, bool Vnitro) {
    NaHrane = false;
    const uint8_t t = TypEl() & 0x7F;
    if (IsLineCode(t))
        return ClosedLineInterior(P, NaHrane);
    if (!IsAreaCode(t) || !DPointInDRectTol(P, GetLimits(), 1e-8))
        return false;
    const auto rings = Rings();
    if (rings.empty())
        return false;
    if (!RingBuffer(Own, rings[0])->ClosedLineInterior(P, NaHrane))
        return false;
    if (!Vnitro)
        return true;
    for (size_t k = 1; k < rings.size(); ++k) {
        // Each hole gets its own flag, since ClosedLineInterior resets the one it is given and
        // would wipe out a hit on the outer ring.
        bool onHole = false;
        if (RingBuffer(Own, rings[k])->ClosedLineInterior(P, onHole)) {
            // The edge of a hole still belongs to the area: P there is reported as inside and on
            // the outline.
            if (!onHole)
                return false;
            NaHrane = true;
        }
    }
    return true;
}

// iVrch is written only when P is at a vertex. A hit between vertices returns true and leaves it
// as the caller set it, so the caller must preset it.
bool TElemObj::LineOutline(const TDPoint& P, int32_t offset, int32_t& iVrch) const {
    const int32_t n = nVertex();
    if (n == 0)
        return false;
    auto at = [&](int32_t i) {
        if (DistDP(P, GetXY(i)) >= OutlineTol)
            return false;
        iVrch = i + offset;
        return true;
    };
    auto onCircle = [&](int32_t a) {
        try {
            int32_t status = 0;
            double R = 0;
            TDPoint c;
            StredKr3B(GetXY(a), GetXY(a + 1), GetXY(a + 2), status, R, c);
            return std::fabs(DistDP(P, c) - std::fabs(R)) < OutlineTol;
        } catch (const EStredKr3B&) {
            return false;
        }
    };
    if (n == 1)
        return Kind(*this, 0) == 4 && std::fabs(DistDP(P, GetXY(0)) - std::fabs(RadiusK())) < OutlineTol;
    if (at(0))
        return true;
    // A circle through three vertices is checked as a whole; the walk below would treat its
    // vertices as ends of straight segments.
    if (n > 2 && Kind(*this, 1) == 3)
        return at(1) || at(2) || onCircle(0);
    for (int32_t i = 1; i < n; ++i) {
        if (at(i))
            return true;
        // The arc spans vertices i - 1 to i + 1. The extra step here and the loop's own together
        // make the next segment start from the arc's end.
        if (Kind(*this, i) == 2 && i + 1 < n) {
            if (at(i + 1))
                return true;
            double dist = 0;
            int32_t pos = 0;
            TDPoint foot;
            BodNaOblouku3B(GetXY(i - 1), GetXY(i), GetXY(i + 1), P, dist, pos, foot);
            if (std::fabs(dist) < OutlineTol && (pos == 1 || pos == 2))
                return true;
            ++i;
            continue;
        }
        // Only the segment itself: the line beyond its ends is no outline.
        TDPoint foot;
        double o = 0, s = 0, L = 0;
        KolmiceNaUsecku(GetXY(i - 1), GetXY(i), P, foot, o, s, L);
        if (std::fabs(o) < OutlineTol && s > -OutlineTol && s < L + OutlineTol)
            return true;
    }
    return false;
}

bool TElemObj::DpNaHraneLineObj(const TDPoint& P, int32_t& iVrch) {
    iVrch = -1;
    const uint8_t t = TypEl() & 0x7F;
    if (IsLineCode(t))
        return DPointInDRectTol(P, GetLimits(), OutlineTol) && LineOutline(P, 0, iVrch);
    if (!IsAreaCode(t))
        return false;
    // Vertices are numbered through all rings in order. After an outer ring of 5 vertices, vertex
    // 2 of the first hole is reported as 7.
    int32_t offset = 0;
    for (const auto& ring : Rings()) {
        const auto buf = RingBuffer(Own, ring);
        if (buf->LineOutline(P, offset, iVrch))
            return true;
        offset += buf->nVertex();
    }
    return false;
}

// Only the first vertex of el is tested; the rest of that line may leave the area. Here circles
// are also scanned as a point list, unlike in ClosedLineInterior.
bool TElemObj::PolyLineInAreal(TElemObj& el) {
    const uint8_t t = TypEl() & 0x7F;
    if (!IsLineCode(el.TypEl() & 0x7F) || el.nVertex() == 0)
        return false;
    const int32_t n = nVertex();
    const bool closedLine = IsLineCode(t) && (n > 2 || (n == 1 && Kind(*this, 0) == 4));
    if (!(closedLine || IsAreaCode(t)) || !DRectsOverlap(GetLimits(), el.GetLimits()))
        return false;
    const TDPoint P = el.GetXY(0);
    auto inside = [&](const TElemObj& line, bool& onOutline) {
        std::vector<TDPoint> list;
        try {
            line.ConvertToPolyPoint(list, false, ChordTol);
        } catch (const EStredKr3B&) {
            return false;
        }
        return PolygonTest(list, P, onOutline);
    };
    bool onOutline = false;
    if (closedLine)
        return inside(*this, onOutline);
    const auto rings = Rings();
    if (rings.empty() || !inside(*RingBuffer(Own, rings[0]), onOutline))
        return false;
    // A start lying on the outline of a hole does not exclude the line.
    for (size_t k = 1; k < rings.size(); ++k)
        if (inside(*RingBuffer(Own, rings[k]), onOutline) && !onOutline)
            return false;
    return true;
}

// Dim.Y is the signed distance across the nearest straight segment, Dim.X how far P lies beyond
// its ends, and N the index of its first vertex. N stays -1 when nothing could be measured, for
// example on a line made of arcs only.
void TElemObj::UrciVztah(const TDPoint& P, TDPoint& Dim, int32_t& N) const {
    N = -1;
    Dim = {0, 0};
    const int32_t n = nVertex();
    if (n == 0)
        return;
    if (Kind(*this, 0) == 4) {
        // For a circle Dim.Y is the radius less the distance from the centre: radius 10 and
        // distance 7 give 3.
        Dim = {0, RadiusK() - DistDP(GetXY(0), P)};
        N = 0;
        return;
    }
    for (int32_t i = 0; i + 1 < n; ++i) {
        const uint8_t next = Kind(*this, i + 1);
        if (next == 3) {
            if (i + 2 >= n)
                return;
            try {
                int32_t status = 0;
                double R = 0;
                TDPoint c;
                StredKr3B(GetXY(i), GetXY(i + 1), GetXY(i + 2), status, R, c);
                Dim = {0, R - DistDP(c, P)};
                N = 0;
            } catch (const EStredKr3B&) {
                // No circle: no relation.
            }
            return;
        }
        if (next == 2) {
            ++i; // the arc's end vertex starts the next segment
            continue;
        }
        const TDPoint a = GetXY(i), b = GetXY(i + 1);
        const TDPoint d{b.X - a.X, b.Y - a.Y}, ap{P.X - a.X, P.Y - a.Y};
        const double L = std::hypot(d.X, d.Y);
        // Equal end points give no direction, and the divisions below need a length above zero.
        if (L == 0)
            continue;
        // From (0,0) to (10,0) with P = (13,2), s is 13 and o is 2, so past is 3 and Dim becomes
        // (3,2). The sum 5 ranks the segment, and on a tie the earlier one stays.
        const double s = (ap.X * d.X + ap.Y * d.Y) / L, o = Cross(d, ap) / L;
        const double past = s < 0 ? -s : (s > L ? s - L : 0);
        if (N < 0 || std::fabs(Dim.Y) + Dim.X > std::fabs(o) + past) {
            Dim = {past, o};
            N = i;
        }
    }
}

// InitElFence has to come before ED, which then gives the part to fill. Both circle forms leave
// the loop by break, so ClosePolyg still runs for them.
void TElemObj::AddFencePart(TGdsComplexElem& FG) const {
    FG.InitElFence(fs_General);
    TGdsSimpleElem& part = *FG.ED();
    const int32_t n = nVertex();
    for (int32_t i = 0; i < n; ++i) {
        const TPDVert v = GetPDVert(i);
        const uint8_t kind = v.Atr.geo & 0x0F;
        if (kind == 3) {
            part.AddDVert(v.XYD, 3);
            if (i + 1 < n)
                part.AddDVert(GetPDVert(i + 1).XYD, 3);
            break;
        }
        if (kind == 4) {
            part.AddDVert(v.XYD, geo_Start);
            // The fence takes a radius as a point on the circle: centre (100,50) with radius 5
            // gives (105,50).
            part.AddDVert({v.XYD.X + RadiusK(), v.XYD.Y}, geo_Radius);
            break;
        }
        part.AddDVert(v.XYD, kind);
    }
    part.ClosePolyg();
}

// FG is cleared before the element is examined, so a false result does not leave the caller's
// former fence in place. Each ring of an area becomes a part of its own.
bool TElemObj::AssignToFenceG(TGdsComplexElem* FG) {
    if (!FG)
        return false;
    FG->Clear();
    const uint8_t t = TypEl() & 0x7F;
    if (IsLineCode(t)) {
        const int32_t n = nVertex();
        if (!(n >= 3 || (n == 1 && Kind(*this, 0) == 4)))
            return false;
        AddFencePart(*FG);
    } else if (IsAreaCode(t)) {
        for (const auto& ring : Rings())
            RingBuffer(Own, ring)->AddFencePart(*FG);
    } else {
        return false;
    }
    if (FG->VertCount() <= 1)
        return false;
    FG->SetStat(FG->Stat() | fs_Complete);
    return FG->ActiveFence();
}

} // namespace tarvo
