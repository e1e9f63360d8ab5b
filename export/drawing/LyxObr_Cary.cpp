/*
 * Turns the vertices of one line into records of the older format, and works out the line's
 * category, its symbol names and the point used to find its parcel. The functions share no state:
 * what the records need from outside comes through TObrVrcholy, whose SkCis must be set before a
 * line with vertices is written. In the vertex list a segment's kind sits on the vertex that ends
 * it, which both DefBodCary and ZapisVrcholy rely on, while a circle by its centre is known from
 * the first vertex alone.
 */
#include "export/drawing/LyxObr_Cary.h"

#include "display/DMapType.h" // MapTypKod
#include "export/drawing/SkupCisla.h"
#include "foundation/DAGeom.h" // PolarniBod
#include "foundation/DMath.h"  // RoundInt
#include "formats/gre/dKdObj.h" // TUzObr
#include "platform/Format.h"
#include "platform/Stream.h"
#include "store/DWorkObj_Geom.h"  // Circle3
#include "store/DWorkObj_Repos.h" // ToCisloK
#include "store/DWorkObj_Vert.h" // TLyxDVert_2N, GeoKind
#include "workdrawing/DWorkGds_Znacky.h" // DigitName

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarvo {

namespace {

uint8_t Geo(const TLyxDVert_2N& v) {
    return GeoKind(v.Atr.geo);
}

// The codes that have a point symbol in the file, as ranges.
constexpr int32_t Znacky[][2] = {
    {101, 108}, {110, 110}, {405, 405}, {411, 420}, {461, 461}, {507, 513}, {515, 518}, {520, 521},
    {524, 528}, {601, 604}, {608, 614}, {618, 622}, {630, 631}, {638, 650}, {656, 658}, {664, 668},
    {675, 676}, {678, 679}, {683, 683}, {702, 702}, {704, 710}, {801, 801}, {805, 812}, {814, 818},
    {915, 916}, {918, 919}, {4171, 4171}, {5071, 5071}, {5241, 5241}, {5251, 5251}, {5271, 5271},
    {6211, 6212}, {6461, 6461}, {6561, 6561}, {6571, 6571}, {6751, 6751}, {6761, 6761}, {6781, 6781},
    {6791, 6791}};

} // namespace

int8_t KategorieCary(uint8_t lvl) {
    return lvl == 4 ? int8_t(-5) : int8_t(-int32_t(lvl));
}

std::string NazevZnacky(int32_t c) {
    // The table decides first, so a name in the switch counts only while its code is also in a
    // range.
    if (std::none_of(std::begin(Znacky), std::end(Znacky), [c](const auto& r) { return c >= r[0] && c <= r[1]; }))
        return {};
    switch (c) {
    case 107: return "1.01";
    case 110: return "CTVEREC";
    case 411: return "1.05";
    case 420: return "4.20";
    default: break;
    }
    // Padding to three digits keeps the zeros: 5071 gives "5.071", not "5.71".
    if (c >= 1000)
        return platform::Format("%d.%3.3d", {c / 1000, c % 1000});
    return DigitName(c);
}

TDPoint DefBodCary(const std::vector<TLyxDVert_2N>& v) {
    if (v.empty())
        return {};
    const int32_t n = int32_t(v.size());
    if (Geo(v[0]) == 4)
        return v[0].XYD;
    // e is the end vertex of the longest segment, the first one among equals; arcs are measured by
    // their chords.
    int32_t e = 0;
    double max = 0;
    for (int32_t i = 1; i < n; ++i)
        if (const double d = DistDP(v[size_t(i - 1)].XYD, v[size_t(i)].XYD); d > max) {
            max = d;
            e = i;
        }
    if (max <= 1)
        return v[0].XYD;
    const TDPoint stred = MidPointDP(v[size_t(e - 1)].XYD, v[size_t(e)].XYD);
    const auto P = [&](int32_t i) { return v[size_t(i)].XYD; };
    TDPoint c;
    double r = 0;
    if (Geo(v[size_t(e)]) == 2) {
        int32_t beh = 0;
        // Arcs take kind-2 vertices in pairs, middle then end, so the parity of the run before e
        // tells which one e is. With vertices 1 to 4 of kind 2, both e = 3 (run 2) and e = 4 (run
        // 3) give s = 2, the arc 2, 3, 4.
        for (int32_t j = e - 1; j >= 1 && Geo(v[size_t(j)]) == 2; --j)
            ++beh;
        const int32_t s = beh % 2 ? e - 2 : e - 1;
        if (s < 0 || s + 2 >= n)
            return stred;
        // Without a circle the three points are weighted 1/4, 1/4 and 1/2.
        if (!Circle3(P(s), P(s + 1), P(s + 2), c, r))
            return MidPointDP(MidPointDP(P(s), P(s + 1)), P(s + 2));
        // On the arc itself whichever way it turns: with the signed radius a clockwise arc's point would lie
        // across the centre, off the arc.
        return PolarniBod(c, {std::fabs(r), AzimuthDP(c, stred)});
    }
    if (Geo(v[size_t(e)]) == 3 && n >= 3)
        return Circle3(P(0), P(1), P(2), c, r) ? c : MidPointDP(MidPointDP(P(0), P(1)), P(2));
    return stred;
}

int32_t ZapisVrcholy(const std::vector<TLyxDVert_2N>& v, const std::vector<bool>& Oznacene, const TObrVrcholy& p,
                     platform::TStream& fu) {
    std::vector<TUzObr> u;
    const auto Zaznam = [&](const TLyxDVert_2N& x) {
        TUzObr r;
        const GseTklc cb = ToCisloK(p.SezTyp, x.cbN).c3;
        TCbMem m;
        p.SkCis->IntCbod(cb, m);
        r.pbod = m.Packed();
        r.pznb = p.Znacka ? p.Znacka(cb) : 0;
        r.b = {RoundInt(x.XYD.Y * 1000), RoundInt(x.XYD.X * 1000)};
        r.z = RoundInt(x.ZD * 1000);
        return r;
    };
    const auto Specialni = [](int32_t i) {
        TUzObr r;
        r.pbod = i;
        return r;
    };
    // The radius travels in the centre's ZD, so z is cleared and the radius follows in thousandths
    // as the next record's pbod: 12.5 becomes 12500.
    if (!v.empty() && Geo(v[0]) == 4) {
        TUzObr r = Zaznam(v[0]);
        r.pznb = 0;
        r.pgeo = 4;
        r.pstc = 9;
        r.z = 0;
        u.push_back(r);
        u.push_back(Specialni(RoundInt(std::fabs(v[0].ZD) * 1000)));
    } else if (!v.empty()) {
        // A record describes the segment that starts at its point, so position comes from v[k - 1]
        // but kind and line type from v[k].
        for (size_t k = 1; k < v.size(); ++k) {
            TUzObr r = Zaznam(v[k - 1]);
            r.pzns = k - 1 < Oznacene.size() && Oznacene[k - 1] ? p.Zn218 : 0;
            r.pgeo = int8_t(Geo(v[k]));
            int32_t druhy = 0;
            // The two bytes of stc become one decimal code: 0x0205 gives 205.
            MapTypKod(int32_t(v[k].Atr.stc >> 8) * 100 + (v[k].Atr.stc & 0xFF), r.pstc, druhy);
            u.push_back(r);
        }
        TUzObr r = Zaznam(v.back());
        r.pgeo = int8_t(Geo(v.back()));
        r.pstc = 9;
        u.push_back(r);
    }
    // Written even for an empty line, and counted: three plain vertices return 4. TvorRodiny looks
    // for this -3 in the last record when it joins objects.
    u.push_back(Specialni(-3));
    fu.WriteBuffer(u.data(), int32_t(u.size() * sizeof(TUzObr)));
    return int32_t(u.size());
}

} // namespace tarvo
