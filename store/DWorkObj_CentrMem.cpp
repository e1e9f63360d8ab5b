// The label layout of a centroid: number texts with their decorations, frames from the font library,
// the one-line and the two-line (fraction) label, and the part of the arrow that runs under the label.
// Points are read as complex numbers; MulAddComplexDP(a, b, c) is a ⊗ c + b.
#include "store/DWorkObj.h"

#include "foundation/DAGeom.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tarvo {

namespace {

// Byte offsets into the element body. The number starts at 32 for both centroid codes, while the
// value at 40 is read separately for code 122.
constexpr size_t LabelNumOfs = 32;
constexpr size_t LabelKuOfs = 40;
constexpr uint16_t pcFramed = 0x0040;
constexpr uint16_t pcStruck = 0x0080;
constexpr size_t MaxLabelChars = 15;

// The decoration of a number by the evidence code for the map (PozemSK 1).
std::string MapMarks(const std::string& a, const TParCisVFKA& v, bool dot) {
    // The dot goes outside the other marks, and codes 3 and the default drop it. With dot set,
    // "12/3" under ZDP 4 becomes ".(12/3)", or ".!12/3!" when KU_P is nonzero.
    const std::string p = dot ? "." : "";
    switch (v.ZDP) {
    case 0:
        return p + a;
    case 3:
        return "*" + a + "*";
    case 4:
        return v.KU_P != 0 ? p + "!" + a + "!" : p + "(" + a + ")";
    case 6:
        return v.KU_P != 0 ? p + "!" + a + "!" : p + "\"" + a + "\"";
    default:
        return a;
    }
}

// The numeric prefix of a number (PozemSK 2).
std::string NumericPrefix(const TParCisVFKA& v) {
    // A nonzero KU_P outweighs the difference between ZDP 4 and 6: both then give "8_" for SK12 1
    // and "9_" otherwise.
    const bool building = v.SK12 == 1, origin = v.KU_P != 0;
    switch (v.ZDP) {
    case 3:
        return "3_";
    case 4:
        return building ? (origin ? "8_" : "4_") : (origin ? "9_" : "5_");
    case 6:
        return building ? (origin ? "8_" : "6_") : (origin ? "9_" : "7_");
    default:
        return "";
    }
}

// Without a font library this returns false and leaves ram as it was. CentrToMem ignores the
// result, so its frames then keep the zeros set by its reset.
bool Frame(const TGdsTxParam& p, const TDPoint& at, const std::string& text, double rot, TRectRam& ram) {
    TGdsResFont* lib = GdsFontLib();
    return lib && lib->TextRamMP(p, at, text, rot, ram);
}

// The corners of a closed polygon moved outward by d: each corner where its two moved edges meet, or
// the middle of their inner ends when that point runs off.
std::vector<TDPoint> Outline(const std::vector<TDPoint>& c, double d) {
    const size_t n = c.size();
    std::vector<TDPoint> out(n);
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0.
        const TDPoint& prev = c[(i + n - 1) % n];
        const TDPoint& next = c[(i + 1) % n];
        TDPoint a1, a2, b1, b2;
        RovnobeznaUsecka(prev, c[i], -d, 0, 0, a1, a2);
        RovnobeznaUsecka(c[i], next, -d, 0, 0, b1, b2);
        const TDPoint mid = MidPointDP(a2, b1);
        const TDPoint x = Prus2Primky(a1, a2, b1, b2);
        // Nearly parallel edges cross far away, so the crossing must lie within 10 * d of the
        // middle. At a right angle with d = 0.5 it lies about 0.35 away and is kept.
        const bool ok = std::isfinite(x.X) && std::isfinite(x.Y) && DistDP(x, mid) <= 10 * std::abs(d);
        out[i] = ok ? x : mid;
    }
    return out;
}

} // namespace

// Fills m in drawing coordinates. The other centroid methods here read the result from wd, so wd
// must be laid out before they are called. For other element types m keeps its previous content.
void TElemObj::CentrToMem(TWorkCentrRecM& m, uint8_t PozemSK, double viewRot, double TxMerKoef) const {
    const uint8_t code = TypeCode(eh().Typ);
    if (code != 116 && code != 122)
        return;
    const double k = TxMerKoef;
    // The reset matters because wd is reused: an old txdm or fraction point would otherwise
    // survive into a one-line layout.
    m = TWorkCentrRecM{};
    m.ATxMerKoef = k;
    m.txxm.dhdr = TDispHdr{};
    m.txxm.dhdr.BruS = 1;
    m.txxm.dhdr.PenW = 2;
    const double h = std::max(Height(), 0.01), w = std::max(Width(), 0.01);
    m.txxm.mx = h * k;
    m.txxm.my = w * k;
    m.txxm.fn = BodyAt<uint8_t>(16);
    m.txxm.ExtMez = 0;

    uint16_t flags = 0;
    if (code == 116) {
        const TNParCisRec r = BodyAt<TNParCisRec>(LabelNumOfs);
        m.ccV = NParCisToVfkA(r);
        flags = uint16_t(r.Cflag4);
    } else {
        const TCentrCisloX x = BodyAt<TCentrCisloX>(LabelNumOfs);
        // The attribute is looked up just for a numeric label with PSkN of 8 or more; otherwise
        // the origin is 0.
        const int32_t origin = !(x.CflagX & cf_Text) && x.PSkN >= 8 ? GetElAtrI32(atKuPuvod, 0) : 0;
        m.ccV = ParcRecToVfkA(x, BodyAt<int32_t>(LabelKuOfs), origin);
        flags = x.CflagX;
    }

    std::string a, b;
    if (flags & cf_Text) {
        a = AnsiToUtf8(m.ccV.ADil().Str());
        if (flags & pcStruck)
            a = " " + a + " ";
        m.JakoText = true;
    } else {
        m.JakoText = (flags & 0x0010) != 0;
        a = std::to_string(m.ccV.PC);
        // PC 12, POD 3, DIL 1 gives a = "12" and b = "3/1". Lettering as text or a nonzero PozemSK
        // joins them to "12/3/1", and the emptied b then selects the one-line layout below.
        if (m.ccV.POD != 0)
            b = std::to_string(m.ccV.POD);
        if (m.ccV.DIL != 0)
            b = platform::Format("%s/%d", {b, int32_t(m.ccV.DIL)});
        if (!b.empty() && (m.JakoText || PozemSK != 0)) {
            a += "/" + b;
            b.clear();
        }
        if (PozemSK == 1) {
            const bool dot = (!Own || Own->TypParCis() != 1) && (m.ccV.SK12 == 1 || BodyAt<uint8_t>(22) == 13);
            a = MapMarks(a, m.ccV, dot);
        } else if (PozemSK == 2) {
            a = NumericPrefix(m.ccV) + a;
        } else if (flags & cf_Brackets) {
            // Each line of a fraction gets its own pair of brackets.
            a = "(" + a + ")";
            if (!b.empty())
                b = "(" + b + ")";
        }
    }
    // The cut comes after the decorations, so marks, prefixes and brackets count towards the
    // limit.
    m.txhm = platform::Utf8Left(a, MaxLabelChars);
    m.txdm = platform::Utf8Left(b, MaxLabelChars);

    const double rot = Rotat();
    // Only this field is relative to the view; the frames below are computed with rot itself.
    m.rota = NormAngle(rot - viewRot);
    m.ppTxt = XYCTxD();
    m.ppCen = XYD();
    m.sC_T = DistDP(m.ppCen, m.ppTxt);
    m.txpos = BodyAt<uint16_t>(18) * 0.02 * k;

    if (m.txdm.empty()) {
        m.txxm.fc = (eh().EFlag & 0x4000) ? BodyAt<uint8_t>(17) : 80;
        Frame(m.txxm, m.ppTxt, m.txhm, rot, m.txrhm);
        m.sc_9 = DistDP(m.ppCen, m.txrhm[9]);
        // The value 10000 keeps TestCentrTyp from choosing cen_Dikat, which needs less than 0.02.
        m.sC_0 = m.JakoText ? DistDP(m.ppCen, m.txrhm[0]) : 10000;
        m.S_ra = m.txrhm[9];
        m.ra = DistDP(m.S_ra, m.txrhm[2]) + m.txpos + 0.2 * m.txxm.mx;
        if (flags & pcFramed) {
            TGdsResFont* lib = GdsFontLib();
            if (lib && lib->TextRamMPEx(m.txxm, m.ppTxt, m.txhm, rot, 30, -30, m.TxRam)) {
                const TDPoint u = SubDP(m.TxRam[1], m.TxRam[5]);
                const double len = LengthDP(u);
                m.U = len > 0 ? ScaleDP(u, 1 / len) : TDPoint{};
                m.po = DistDP(m.TxRam[0], m.TxRam[1]);
            }
        }
        return;
    }
    // At rotation 0 trpm is (0, -1). The number line then moves by -txpos in X, the sub-number
    // line by +txpos in X, and the bar ends lie at -dh and +dh in Y.
    const double theta = 1.5 * std::numbers::pi - rot;
    m.trpm = {std::cos(theta), std::sin(theta)};
    m.pp1m = MulAddComplexDP(m.trpm, m.ppTxt, {0, -m.txpos});
    m.txxm.fc = 16;
    Frame(m.txxm, m.pp1m, m.txhm, rot, m.txrhm);
    // dh holds the full width of the number frame until the comparison with dd, and is halved
    // there.
    m.dh = DistDP(m.txrhm[0], m.txrhm[6]);
    m.pp2m = MulAddComplexDP(m.trpm, m.ppTxt, {0, m.txpos});
    m.txxm.fc = 144;
    Frame(m.txxm, m.pp2m, m.txdm, rot, m.txrdm);
    m.S_ra = MidPointDP(m.txrdm[3], m.txrhm[7]);
    m.sc_9 = DistDP(m.ppCen, m.S_ra);
    m.sC_0 = 10000;
    m.dd = DistDP(m.txrdm[0], m.txrdm[6]);
    const double margin = m.txpos + 0.2 * m.txxm.mx;
    // The wider line sets both the radius and the bar. Widths dh 4 and dd 6 give a radius measured
    // to the sub-number frame and a half bar of 3.
    if (m.dh >= m.dd) {
        m.ra = DistDP(m.S_ra, m.txrhm[2]) + margin;
        m.dh *= 0.5;
    } else {
        m.ra = DistDP(m.S_ra, m.txrdm[0]) + margin;
        m.dh = m.dd * 0.5;
    }
    m.pu1m = MulAddComplexDP(m.trpm, m.ppTxt, {m.dh, 0});
    m.pu2m = MulAddComplexDP(m.trpm, m.ppTxt, {-m.dh, 0});
}

// Judges the layout held in wd. The test of sC_0 comes first, so a point on frame point 0 wins
// whatever its distance from the label centre.
int32_t TElemObj::TestCentrTyp(const TWorkCentrRecM&) const {
    if (wd.sC_0 < 0.02)
        return cen_Dikat;
    return wd.sc_9 >= 0.02 ? cen_Sipka : cen_Kartol;
}

// Returns the distance from the centroid point to the nearest crossing with the widened label
// outline, on the way to S_ra. smer and dist are set even when the result is 0.
double TElemObj::CentrKsipkaDel(double& smer, double& dist) const {
    const TWorkCentrRecM& m = wd;
    const TDPoint P = m.ppCen;
    AzimDistDP(P, m.S_ra, smer, dist);
    if (dist < 0.01)
        return 0;
    const bool framed = GetPCFlag() & pcFramed;
    std::vector<TDPoint> corners;
    if (framed && !m.txdm.empty()) {
        // A framed fraction is treated as a circle: dist 10, ra 3 and txpos 0.5 leave 6.5. A point
        // inside the circle gives 0.
        const double r = dist - m.ra - m.txpos;
        return r > 0 ? r : 0;
    }
    if (framed) {
        // The rounded ends are approximated by three points each, all at distance po from frame
        // point 1 or 5; the diagonal ones use b because b² + b² = po².
        const double b = m.po / std::sqrt(2.0);
        const TDPoint& r1 = m.TxRam[1];
        const TDPoint& r5 = m.TxRam[5];
        corners = {m.TxRam[0],
                   MulAddComplexDP(m.U, r1, {b, -b}),
                   MulAddComplexDP(m.U, r1, {m.po, 0}),
                   MulAddComplexDP(m.U, r1, {b, b}),
                   m.TxRam[2],
                   m.TxRam[4],
                   MulAddComplexDP(m.U, r5, {-b, b}),
                   MulAddComplexDP(m.U, r5, {-m.po, 0}),
                   MulAddComplexDP(m.U, r5, {-b, -b}),
                   m.TxRam[6]};
    } else {
        corners = {m.txrhm[0], m.txrhm[2], m.txrhm[4], m.txrhm[6]};
        // The sub-number corners start at 4 so that the eight points run round both frames as one
        // ring; Outline joins neighbours in this order.
        if (!m.txdm.empty())
            corners.insert(corners.end(), {m.txrdm[4], m.txrdm[6], m.txrdm[0], m.txrdm[2]});
    }
    const std::vector<TDPoint> out = Outline(corners, m.txpos);
    double best = 1e38;
    bool found = false;
    for (size_t i = 0; i < out.size(); ++i) {
        uint16_t count = 0, status = 0;
        TDPoint x;
        PrusPrimek(P, m.S_ra, out[i], out[(i + 1) % out.size()], count, status, x);
        if (count != 3)
            continue;
        const double d = DistDP(P, x);
        // The line can cross the outline on both sides of the label; the smaller distance is the
        // near side.
        if (d < best) {
            best = d;
            found = true;
        }
    }
    return found && best > 0 ? best : 0;
}

void TElemObj::CentroidLimits(TLRect& r) {
    LRectIncludePt(XYL(), r);
    LRectIncludePt(BodyAt<TLPoint>(24), r);
    if (!GdsFontLib())
        return;
    // Overwrites wd with an undecorated layout at view rotation 0 and scale 1.
    CentrToMem(wd, 0, 0, 1);
    IncludeFrame(wd.txrhm, r);
    if (!wd.txdm.empty()) {
        IncludeFrame(wd.txrdm, r);
        LRectIncludePt(Tr().DP_LP(wd.pu1m), r);
        LRectIncludePt(Tr().DP_LP(wd.pu2m), r);
    }
    if (GetPCFlag() & pcFramed) {
        const double a = std::abs(wd.ra);
        LRectIncludePt(Tr().DP_LP({wd.ppTxt.X - a, wd.ppTxt.Y - a}), r);
        LRectIncludePt(Tr().DP_LP({wd.ppTxt.X + a, wd.ppTxt.Y + a}), r);
    }
}

void TElemObj::CentrKsipka(double TxMerKoef) {
    // The layout must come first, since CentrKsipkaDel takes its points from wd.
    CentrToMem(wd, 0, 0, TxMerKoef);
    double smer = 0, dist = 0;
    const double d = CentrKsipkaDel(smer, dist);
    // The stored value is a fraction of the way to the label centre: d 4 of dist 10 gives 0.4.
    // Distances under 0.1 store 0, which also avoids dividing by zero.
    const double share = dist >= 0.1 ? std::min(d / dist, 0.9999999) : 0;
    SetBodyAt<uint16_t>(20, uint16_t(std::lround(share * CentrSipkaMer)));
}

} // namespace tarvo
