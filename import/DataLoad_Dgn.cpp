// The conversion of DGN V7 elements into elements of the loader's target store: lines, line strings,
// shapes and curves become lines, ellipses circles, arcs arc vertices (or whole circles when the circle
// pass grouped them), texts texts, centroids or point-number labels, cells and shared cells symbols.
#include "import/DataLoad_Dgn.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgData_D.h"   // TDgnRaw
#include "display/GdsResFont.h" // GdsFontLib
#include "foundation/DMath.h"   // MathCtx
#include "foundation/DSysUtil_Numbers.h" // NormAngle, AngleToInt
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "foundation/SIGLIB_Transf.h"
#include "pointlists/SezObj0.h"
#include "platform/Format.h" // ParseDouble
#include "pointlists/SezXYZ0.h" // TDSezRec_2
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Hooks.h"   // ReposPorts
#include "store/FeatObj.h"
#include "store/FeatQyd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

// Dividing a stored multiplier by this and multiplying by the resolution gives the text size in
// world units: 500000 at a resolution of 0.001 is 500000 / 166.6666667 × 0.001 = 3.0.
constexpr double DgnSizeUnits = 166.6666667; // text multipliers per unit of resolution
constexpr double CircleMarkRadius = 0.1;
constexpr uint8_t CircleMarkLevel = 120, CircleMarkColour = 14;
// This multiplier stands for scale 1: ConvertDgnCell multiplies a cell's scale by the same 50 and
// falls back to it when the product does not fit.
constexpr uint16_t MergeSymbolMul = 50;
constexpr double CellTransOne = 214748.3647; // a cell transform's 1.0
constexpr double LabelPointDist = 20;        // how far a point-number label's point may lie

// The position index 1..9 of a DGN justification (0 none) and its justification code.
int32_t PosIndexOf(uint8_t just) {
    // The indices run left to right in rows from the bottom: 1 to 3 bottom, 4 to 6 middle, 7 to 9
    // top, so code 0 (left top) is 7 and code 2 (left bottom) is 1. Codes not listed give 0, which
    // the callers treat as no known position.
    switch (just) {
    case 0: return 7;
    case 1: return 4;
    case 2: return 1;
    case 6: return 8;
    case 7: return 5;
    case 8: return 2;
    case 12: return 9;
    case 13: return 6;
    case 14: return 3;
    default: return 0;
    }
}
uint8_t JustCodeOf(int32_t pos) {
    return pos >= 1 && pos <= 9 ? uint8_t((pos - 1) * 16) : 0;
}
// The frame point of a position index: corners 0..3 (bottom left, bottom right, top right, top left),
// edge middles and centre.
TDPoint FramePoint(const TRectRam& r, int32_t pos) {
    auto mid = [](const TDPoint& a, const TDPoint& b) { return TDPoint{(a.X + b.X) / 2, (a.Y + b.Y) / 2}; };
    // The middles are taken between corners, not from extents, so they also hold for a turned
    // frame. Index 5 and the unknown 0 both end in the default, the middle of a diagonal.
    switch (pos) {
    case 1: return r[0];
    case 2: return mid(r[0], r[1]);
    case 3: return r[1];
    case 4: return mid(r[0], r[3]);
    case 6: return mid(r[1], r[2]);
    case 7: return r[3];
    case 8: return mid(r[3], r[2]);
    case 9: return r[2];
    default: return mid(r[0], r[2]);
    }
}

// The point of the ellipse of axes a, b at the angle t from its centre, turned by rot.
TDPoint EllipsePoint(const TDPoint& c, double a, double b, double t, double rot) {
    // This is the polar form of the ellipse, so t is the true direction from the centre and not
    // the parametric angle. With a = 2 and b = 1 the radius is 2 at t = 0 and 1 at a right angle.
    // The axis a is a divisor and must not be zero.
    const double e2 = (a * a - b * b) / (a * a);
    const double cs = std::cos(t);
    const double r = std::sqrt(b * b / (1 - e2 * cs * cs));
    return {c.X + r * std::cos(t + rot), c.Y + r * std::sin(t + rot)};
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// The parcel number of a text: first + second × 0.001 + third × 0.0001 of its parts at "/".
double ParcelNumberOf(std::string_view text) {
    // CentroidNumberOfText supplies the first two parts and 99990 for a text without a number,
    // which is passed on unchanged. A third part adds ten-thousandths: "123/4/5" gives 123.004 +
    // 0.0005 = 123.0045.
    double n = CentroidNumberOfText(text);
    const size_t a = text.find('/');
    const size_t b = a == std::string_view::npos ? a : text.find('/', a + 1);
    if (b == std::string_view::npos || n == 99990)
        return n;
    std::string_view third = text.substr(b + 1);
    while (!third.empty() && third.front() == ' ')
        third.remove_prefix(1);
    while (!third.empty() && third.back() == ' ')
        third.remove_suffix(1);
    // A third part that is empty, longer than nine characters or not purely digits is ignored, and
    // the number keeps its first two parts.
    if (!third.empty() && third.size() <= 9 && std::all_of(third.begin(), third.end(), Digit))
        n += platform::ParseDouble(third).value_or(0) * 0.0001;
    return n;
}

} // namespace

// The sweep is signed, so half of it leads to a point on the arc itself and not on its complement.
// That middle point tells the two arcs between the same ends apart.
void DgnArcPoints(const TDgnArcR& a, TDPoint& S, TDPoint& M, TDPoint& E) {
    S = EllipsePoint(a.P, a.PA, a.PB, a.ST, a.ROT);
    M = EllipsePoint(a.P, a.PA, a.PB, a.ST + a.SW / 2, a.ROT);
    E = EllipsePoint(a.P, a.PA, a.PB, a.ST + a.SW, a.ROT);
}

// The loader must already be bound to its target store, because the store and its transformation
// are dereferenced here and kept as references.
TDgnConvert::TDgnConvert(TWorkDataLoad& ld, TDgnObj& dgn)
    : L(ld), D(dgn), R(*ld.XOwn), Tr(*ld.XOwn->TrObj) {
    const double rdiv = D.TrObj->rRec().Rdiv;
    // The number of decimals follows the resolution: 0.001 gives 3 and 0.0005 gives 4. The small
    // subtraction keeps rounding noise in the logarithm from lifting an exact 3 to 4. A resolution
    // that is not positive falls back to 3.
    Decimals = rdiv > 0 ? std::clamp(int32_t(std::ceil(-std::log10(rdiv) - 1e-9)), 0, 9) : 3;
}

// An element still open is abandoned here, not stored. Lines are stored late, by EndDgnElem, so
// the last one has to be closed before the converter goes away.
TDgnConvert::~TDgnConvert() {
    if (JeElem)
        R.St.ActObj->ElStat = 0;
}

// There is one buffer, owned by the store and shared by lines, texts and symbols, so one element
// at a time can be under construction.
TElemObj& TDgnConvert::El() {
    return *R.St.ActObj;
}

TDPoint TDgnConvert::World(const TLPoint& p) const {
    return D.XYToWorld(p);
}

// Circle and arc centres are stored as floating-point numbers and would lose their fraction in the
// integer overload World, so they take the transformation directly.
TDPoint TDgnConvert::WorldD(const TDPoint& p) const {
    return TransformDP(D.TrObj->ToWorld, p);
}

double TDgnConvert::Height3D(int32_t z) const {
    return z / D.U + D.GlOr_Z;
}

// The caller sets L.LyxIDF first. When the catalogue does not return exactly that feature,
// L.LyxIDF falls back to 0 and Fa stays empty, so the element is converted like one without a
// feature.
void TDgnConvert::SetFeature(const TDgnFeatureRec* row) {
    DFE = row;
    DikZrus = false;
    Fa = {};
    if (L.LyxIDF != 0 && L.FeaM) {
        L.FeaM->SetIDF(L.LyxIDF);
        if (L.FeaM->aFeat().IDF == L.LyxIDF)
            Fa = L.FeaM->aFeat();
        else
            L.LyxIDF = 0;
    }
}

// Elements

void TDgnConvert::Convert() {
    // Type numbers above 100 are the 3-D forms of the type 100 lower, so 102 is a cell just like
    // 2.
    const int32_t typ = D.Elem.ElTyp;
    if (typ == 2 || typ == 102)
        ConvertDgnCell();
    else
        ConvertDgnElem();
}

// The components of a complex chain or shape (12, 14) are joined into one line: bit 0 of KompStat
// stops ConvertDgnPrim from closing the line between them, and Prvni makes the first component
// open it. The joined line stays in the buffer after the loop and is stored when the next element
// closes it.
void TDgnConvert::ConvertDgnElem() {
    TDgnElement& e = D.Elem;
    const int32_t typ = e.ElTyp > 100 ? e.ElTyp - 100 : e.ElTyp;
    const uint8_t saved = KompStat;
    if (typ == 12 || typ == 14) {
        const TDgnRaw r(e);
        // The header's component count is an upper bound. The loop also ends at the end of the
        // file and at the first element that is not a component.
        const int32_t n = r.Has(38, 2) ? r.W(38) : 0;
        KompStat |= 1;
        Prvni = true;
        for (int32_t i = 0; i < n; ++i) {
            if (!D.NextObjekt())
                break;
            if (!D.Elem.ElKom) {
                --D.Elem.El_Ind; // not a component: the walk reads it again
                break;
            }
            ConvertDgnPrim();
        }
        Prvni = true;
        KompStat = saved;
    } else if (typ == 27) {
        Prvni = true;
    } else {
        // With the component bit cleared a simple element closes whatever line is waiting and
        // opens its own.
        KompStat = 0;
        Prvni = true;
        ConvertDgnPrim();
        KompStat = saved;
    }
}

void TDgnConvert::ConvertDgnPrim() {
    const TDgnElement& e = D.Elem;
    const bool d3 = e.ElTyp > 100;
    const int32_t typ = d3 ? e.ElTyp - 100 : e.ElTyp;
    if (KompStat & 1) {
        if (Prvni) {
            Prvni = false;
            EndDgnElem();
            // A chain whose header found no feature is looked up again by the symbology of its
            // first component. The later components do not repeat this, so the whole chain has one
            // feature.
            if (L.LyxIDF == 0 && L.FeaD) {
                TDgnFeatureRec f = D.GetDgnFeatRec();
                if (f.COL >= 144) {
                    DikZrus = true;
                    f.COL = uint8_t(f.COL - 144);
                }
                int32_t at = -1;
                const TDgnFeatureRec* row = L.FeaD->FindFeat(f, at);
                L.LyxIDF = row ? row->LyxIDF : 0;
                SetFeature(row);
            }
            StartDgnElem();
        }
    } else {
        EndDgnElem();
        // Just the types that yield vertices open a line here. Texts and shared cells make their
        // own element in the buffer, which EndDgnElem has freed a line earlier.
        if (typ == 3 || typ == 4 || typ == 6 || typ == 11 || typ == 15 || typ == 16)
            StartDgnElem();
    }
    const TDgnRaw r(e);
    // The line opened for a broken element stays without vertices and is dropped by EndDgnElem,
    // unless other components of the same chain fill it.
    if (r.Broken())
        return;
    switch (typ) {
    case 3:
        Line(r, d3);
        break;
    case 4:
    case 6:
        Points(r, d3, 0, 0);
        break;
    case 11:
        // A curve stores two extra points at both ends that only define its end slopes. They are
        // left out, so a curve of 7 stored points gives vertices 2 to 4 counted from 0, and one of
        // 4 or fewer gives none.
        Points(r, d3, 2, 2);
        break;
    case 15:
        Ellipse(r, d3);
        break;
    case 16:
        Arc(r, d3);
        break;
    case 17:
        Text(r, d3);
        break;
    case 35:
        SharedCell(r, d3);
        break;
    default:
        break;
    }
}

void TDgnConvert::Line(const TDgnRaw& r, bool d3) {
    if (!r.Has(36, d3 ? 24 : 16))
        return;
    DPW.clear();
    const TLPoint a = d3 ? TLPoint{r.I(36), r.I(40)} : r.LP(36);
    const TLPoint b = d3 ? TLPoint{r.I(48), r.I(52)} : r.LP(44);
    const double za = d3 ? Height3D(r.I(44)) : 0, zb = d3 ? Height3D(r.I(56)) : 0;
    const TDPoint wa = World(a), wb = World(b);
    // A line of zero length marks a point and becomes a small circle without a feature, on its own
    // level and in its own colour. The test compares stored plan integers, so it is exact, and a
    // vertical 3-D line also meets it.
    if (a == b) {
        if (!JeElem)
            return;
        TElemObj& el = El();
        el.SetLvlEl(CircleMarkLevel);
        el.SetIdfEl(0);
        TDispHdr h = el.dh();
        h.PenC = CircleMarkColour;
        el.SetDHdr(h);
        AddDgnVert(wa, za, 4);
        HasRadius = true;
        Radius = CircleMarkRadius;
        return;
    }
    DPW = {{wa.X, wa.Y, za}, {wb.X, wb.Y, zb}};
    AddDgnVerts();
    // The symbol is only prepared here. The line still occupies the buffer, so EndDgnElem writes
    // the symbol after storing the line, and it does so for plane lines alone.
    if (JeSluc && L.SlucKod != 0) {
        MergeSymbol(wa, wb);
        PisSluc = !d3;
    }
}

void TDgnConvert::MergeSymbol(const TDPoint& a, const TDPoint& b) {
    SySluc = L.syN;
    // The short and long bodies begin with the same head. Reading and writing back just that part
    // keeps the remaining fields of the template syN.
    TAbstSymbRec0 head = SySluc.Body<TAbstSymbRec0>();
    head.Znb = L.SlucKod;
    head.fn = ReposPorts().ZnanSymbolID ? uint16_t(ReposPorts().ZnanSymbolID()) : 0;
    head.p.Hmul = head.p.Wmul = MergeSymbolMul;
    // The symbol sits in the middle of the line and turns against the line's direction: a line
    // along X gives π, one along Y gives π/2.
    head.p.rot = AngleToInt(NormAngle(std::numbers::pi - std::atan2(b.Y - a.Y, b.X - a.X)));
    head.p.XYL = Tr.DP_LP({(a.X + b.X) / 2, (a.Y + b.Y) / 2});
    std::memcpy(SySluc.s, &head, sizeof head);
    if (SySluc.styp == 1)
        NoSecondPoint(SySluc);
}

void TDgnConvert::Points(const TDgnRaw& r, bool d3, int32_t skipFirst, int32_t skipLast) {
    if (!r.Has(36, 2))
        return;
    const int32_t step = d3 ? 12 : 8;
    // The stored count is cut to what the element's length holds: with 62 bytes and 8 bytes a
    // point, (62 − 38) / 8 = 3 points are read even if the header says 5.
    const int32_t n = std::min<int32_t>(r.W(36), (r.Len() - 38) / step);
    DPW.clear();
    for (int32_t i = skipFirst; i < n - skipLast; ++i) {
        const int32_t at = 38 + step * i;
        const TDPoint w = World({r.I(at), r.I(at + 4)});
        DPW.push_back({w.X, w.Y, d3 ? Height3D(r.I(at + 8)) : 0});
    }
    AddDgnVerts();
}

void TDgnConvert::Ellipse(const TDgnRaw& r, bool d3) {
    if (!r.Has(36, d3 ? 56 : 36) || !JeElem)
        return;
    const double rdiv = D.TrObj->rRec().Rdiv;
    const double a = r.D(36) * rdiv, b = r.D(44) * rdiv;
    const TDPoint c = WorldD(d3 ? TDPoint{r.D(68), r.D(76)} : r.DP(56));
    const double z = d3 ? r.D(84) / D.U + D.GlOr_Z : 0;
    // The target has circles but no ellipses. A plane ellipse whose axes differ by more than the
    // tolerance takes their mean, so 10 and 9 give 9.5, while a 3-D one keeps its first axis.
    // EndDgnElem writes the radius.
    Radius = a;
    if (!d3 && std::fabs(a - b) > 1.4 * MathCtx().CurRTol)
        Radius = (a + b) / 2;
    HasRadius = true;
    // The centre keeps its position when it is completed from the point list, so the circle does
    // not move onto a nearby list point.
    AddDgnVert(c, z, 4, true);
}

// Arcs

bool TDgnConvert::ArcOfTable(const TDgnArcR& a) {
    TDPoint S, M, E;
    DgnArcPoints(a, S, M, E);
    auto add = [this](const TDPoint& p, uint8_t kind) { AddDgnVert(p, 0, kind); };
    // With state 1 the arc adds nothing and the line opened for it is abandoned. Clearing JeElem
    // also makes later vertices of that line be ignored.
    if (a.Stat == 1) {
        if (JeElem)
            R.St.ActObj->ElStat = 0;
        JeElem = false;
        return true;
    }
    // An arc without a partner is written as three vertices: its start, then its middle and end
    // with the arc kind.
    if (a.Stat < 2 || a.Stat > 4) {
        add(S, 0);
        add(M, 2);
        add(E, 2);
        return true;
    }
    // The search needs marc3 sorted by IndEl. If the partner is missing, or no end of it touches
    // this arc, no vertices are added and the empty line is dropped later.
    const auto partner = std::lower_bound(marc3.begin(), marc3.end(), a.i2,
                                          [](const TDgnArcR& x, int32_t ind) { return x.IndEl < ind; });
    if (partner == marc3.end() || partner->IndEl != a.i2)
        return true;
    TDPoint S2, M2, E2;
    DgnArcPoints(*partner, S2, M2, E2);
    auto near = [](const TDPoint& p, const TDPoint& q) { return DistDP(p, q) <= DgnArcJoint; };
    const bool sTouch = near(S2, S) || near(S2, E);
    const bool eTouch = !sTouch && (near(E2, S) || near(E2, E));
    if (!sTouch && !eTouch)
        return true;
    switch (a.Stat) {
    case 2:
        // Two arcs touching at one end become a single arc of three vertices, with their joint as
        // the middle one and the free ends outside. If the partner ends where this arc starts, the
        // order is S2, S, E.
        if (eTouch && near(E2, S)) {
            add(S2, 0), add(S, 2), add(E, 2);
        } else if (eTouch) {
            add(S, 0), add(E, 2), add(S2, 2);
        } else if (near(S2, E)) {
            add(S, 0), add(E, 2), add(E2, 2);
        } else {
            add(E2, 0), add(S, 2), add(E, 2);
        }
        break;
    case 3:
        add(S, 0);
        // Two arcs that complete a circle give three points on it and S again to close it. The
        // third point is the middle lying farther from S, that of the longer arc: for sweeps of
        // 270° and 90° the middles are 1.85 and 0.77 radii away, so the points stay well spread.
        if (DistDP(M2, S) < DistDP(M, S)) {
            add(M, 3), add(E, 3);
        } else {
            add(E, 3), add(M2, 3);
        }
        add(S, 3);
        break;
    default:
        // Here the arcs leave a gap, so the circle goes through S, E and the partner's free end
        // and closes at S.
        add(S, 0), add(E, 3), add(sTouch ? E2 : S2, 3), add(S, 3);
        break;
    }
    return true;
}

void TDgnConvert::Arc(const TDgnRaw& r, bool d3) {
    const int32_t ind = D.Elem.El_Ind;
    const auto it = std::lower_bound(marc3.begin(), marc3.end(), ind,
                                     [](const TDgnArcR& x, int32_t i) { return x.IndEl < i; });
    // The circle pass has already computed this arc in world units, so its table entry takes
    // precedence over the stored element.
    if (it != marc3.end() && it->IndEl == ind) {
        ArcOfTable(*it);
        return;
    }
    if (!r.Has(36, d3 ? 64 : 44))
        return;
    const double rdiv = D.TrObj->rRec().Rdiv;
    TDgnArcR a;
    a.PA = r.D(44) * rdiv;
    a.PB = r.D(52) * rdiv;
    // A zero axis would be a divisor in EllipsePoint or collapse the arc.
    if (a.PA == 0 || a.PB == 0)
        return;
    std::array<double, 9> m;
    const double rot = d3 ? DgnQuatToMatrix({r.Stored(60), r.Stored(64), r.Stored(68), r.Stored(72)}, m)
                          : DgnAngleToRad(r.Stored(60));
    // Angles run the opposite way in the target: a stored start of 30°, sweep of 60° and rotation
    // of 0° become 330°, −60° and 270°.
    a.ST = NormAngle(2 * std::numbers::pi - DgnAngleToRad(r.Stored(36)));
    a.SW = -DgnAngleToRad(r.Stored(40));
    a.ROT = NormAngle(3 * std::numbers::pi / 2 - rot);
    a.P = WorldD(d3 ? TDPoint{r.D(76), r.D(84)} : r.DP(64));
    TDPoint S, M, E;
    DgnArcPoints(a, S, M, E);
    if (!(std::isfinite(S.X) && std::isfinite(M.X) && std::isfinite(E.X)))
        return;
    // The first arc of a line opens it. A later one that does not continue from the last vertex is
    // reached by a straight segment, and one that does leaves out its start so that the joint is
    // not doubled.
    if (nV == 0)
        AddDgnVert(S, 0, 0);
    else if (!NearLast(S))
        AddDgnVert(S, 0, 1);
    AddDgnVert(M, 0, 2);
    AddDgnVert(E, 0, 2);
}

// Texts

void TDgnConvert::Text(const TDgnRaw& r, bool d3) {
    if (!r.Has(36, d3 ? 38 : 22))
        return;
    const std::string ansi = D.GetTxtText(D.Elem);
    if (ansi.empty())
        return;
    const TDPoint origin = World(d3 ? TLPoint{r.I(62), r.I(66)} : r.LP(50));
    const uint8_t dgnJust = r.B(37);
    const int32_t pos = PosIndexOf(dgnJust);
    const double rdiv = D.TrObj->rRec().Rdiv;
    const double width = r.I(38) / DgnSizeUnits * rdiv;
    const double height = r.I(42) / DgnSizeUnits * rdiv;
    std::array<double, 9> m;
    const double rot = d3 ? DgnQuatToMatrix({r.Stored(46), r.Stored(50), r.Stored(54), r.Stored(58)}, m)
                          : DgnAngleToRad(r.Stored(46));
    SetDgnSymbology();
    const TFeatureRec* f = Feature();
    std::string text = ansi;
    uint16_t roles = 0;
    int32_t kuPuv = 0;
    // The copy g may be exchanged for the feature of a parcel group below. The original f goes on
    // deciding what kind of element is made, while g supplies level, pen, font and group.
    TFeatureRec g = f ? *f : TFeatureRec{};
    uint8_t typeCode = 17;
    if (f) {
        roles = DFE ? uint16_t(DFE->MFlaD % 16) : 0;
        if (f->Typ == Fea_Centr) {
            if (!text.empty() && text.front() == '.')
                text.erase(0, 1);
            std::erase_if(text, [](char c) { return c == '(' || c == ')' || c == '-'; });
            if (const size_t u = text.find('_'); u != std::string::npos) {
                const std::string before = text.substr(0, u), after = text.substr(u + 1);
                // The part after "_" decides. "5_123/4" names group 5 and leaves "123/4".
                // "123_654321" has six digits above 10000 after it, so they are taken as the
                // original territory and "123" stays as the parcel. Six characters that are no
                // such number leave the text as it is.
                if (after.size() != 6 || after.find('/') != std::string::npos) {
                    // The group digit before "_" selects the feature of the parcel group.
                    const char d = before.empty() ? 0 : before.front();
                    TFeatureRec group;
                    // The group features must have been looked up in L.IDFParSkup before. For a
                    // digit outside 3 to 9, or a group without a feature, the text keeps its own
                    // feature but still loses the prefix.
                    if (d >= '3' && d <= '9' && L.IDFParSkup[d - '0'] != 0 && L.FeaM &&
                        L.FeaM->GetFeat(L.IDFParSkup[d - '0'], group))
                        g = group;
                    text = after;
                } else if (std::all_of(after.begin(), after.end(), Digit) && std::stoi(after) > 10000) {
                    kuPuv = std::stoi(after);
                    text = before;
                }
            }
            typeCode = L.EltCen;
        } else if (f->Typ == Fea_Pcb) {
            typeCode = L.JeXY2 == ss_qy15 ? 108 : 125;
        } else if (f->Typ != Fea_Text) {
            return;
        }
    }
    TGdsTxParam& t = L.Txx;
    t = TGdsTxParam{};
    double h = height, w = width;
    // The font comes from the drawing for texts without a feature or when JeSpDgn is set,
    // otherwise from the target's text parameters of the feature g.
    if (!f || JeSpDgn) {
        t.fn = r.B(36);
    } else {
        TGdsTxParam fp;
        R.GetTxtPar(g.IDF, fp);
        t.fn = fp.fn;
    }
    if (!f) {
        h = std::max(h, 0.01);
        w = std::max(w, 0.01);
    }
    t.my = h;
    t.mx = w;
    const uint8_t featJust = f ? uint8_t(g.MskT.w2()) : 0;
    TElemObj& el = El();
    L.NewActObj(typeCode);
    el.SetLvlEl(f ? g.Lvl : Lvl);
    el.SetIdfEl(f ? g.IDF : 0);
    el.SetDHdr(f ? g.dh : edh);
    const std::string utf8 = AnsiToUtf8(text);
    TGdsResFont* lib = GdsFontLib();
    TRectRam ram;
    if (typeCode == 17) {
        // When the font library can measure the text, the anchor becomes the frame's own point of
        // the DGN position, with the matching justification code. Otherwise the DGN origin is used
        // with the feature's justification.
        if (lib && lib->TextRam(t, origin, utf8, rot + std::numbers::pi / 2, ram))
            el.SetText1(FramePoint(ram, pos), JustCodeOf(pos), utf8, w, h, rot, true, uint8_t(t.fn));
        else
            el.SetText1(origin, featJust, utf8, w, h, rot, true, uint8_t(t.fn));
    } else if (typeCode == 108 || typeCode == 125) {
        TCisloBoduK cb;
        // A text that is no point number gives no label: the prepared buffer is left without being
        // added.
        if (L.ParseCisloB(cb, text) != 0)
            return;
        TCisloBoduKM number;
        number.SetC12(LabelNumber(origin, cb));
        el.SetPcb0(origin, featJust, number, w, h, rot, uint8_t(t.fn));
    } else {
        // A centroid has two positions: the reference point at the justified point of the text's
        // frame and the label at its centre. Without a measured frame both stay at the DGN origin.
        t.fc = 0;
        TDPoint at = origin, label = origin;
        if (lib && lib->TextRam(t, origin, utf8, rot + std::numbers::pi / 2, ram)) {
            label = FramePoint(ram, 5);
            at = FramePoint(ram, pos == 0 ? 5 : pos);
            if (dgnJust == 2 && h > 0.5)
                el.eh().EFlag |= 4;
        }
        el.SetHeight(std::max(h / L.TxMerKoef, 0.1));
        el.SetWidth(std::max(w / L.TxMerKoef, 0.1));
        el.SetElFont(uint8_t(t.fn));
        el.SetXYD(at);
        el.SetXYCTxD(label);
        el.SetRotat(rot);
        // The parcel group is held in bits 8 to 11, so 0x0500 gives group 5. It is read from g and
        // therefore follows a group digit found in the text.
        const int32_t group = (g.KrAtr >> 8) & 0xF;
        el.SetCentrCisA(group, R.Hdr0.KATUZE_KOD, group == 4 || group == 5, kuPuv, ParcelNumberOf(text));
        if (PrjFe)
            el.SetCentrVerze(PrjFe->Verze_C);
        if (kuPuv != 0)
            el.AddElAtrI32(4197, kuPuv);
    }
    el.ElStat |= esSize;
    AddElement(el);
    JeElem = false;
    // Texts with a role are remembered for a later joining of labels. This comes after AddElement
    // because the part refers to the stored element by its index.
    if (roles != 0) {
        TPartElemRec part;
        part.Txt.Assign(text);
        part.ParcElem = roles;
        part.ElInd = el.ElInd;
        PaEl.push_back(part);
    }
}

// Symbols

void TDgnConvert::SharedCell(const TDgnRaw& r, bool d3) {
    // A plane instance's origin: two stored integers after its name and transform.
    const TFeatureRec* f = Feature();
    if (!f || d3 || !r.Has(148, 8))
        return;
    const TDPoint at = World(r.LP(148));
    // The template syN supplies everything not set here, the rotation included. Scale is not read
    // from the instance, so the symbol has the standard multiplier.
    TAbstSymbRec1N s = L.syN;
    TAbstSymbRec0 head = s.Body<TAbstSymbRec0>();
    head.Znb = f->MskT.w1();
    head.p.Hmul = head.p.Wmul = MergeSymbolMul;
    head.p.XYL = Tr.DP_LP(at);
    std::memcpy(s.s, &head, sizeof head);
    SharedCellNumber(s, at);
    NewSymbol(s, *f);
}

// The label's number is taken from the point list, complete with its territory part. Points come
// nearest first and the first with an equal own number wins: for the text "15", with point 14 at
// distance 2 and point 15 at distance 6, the result is point 15. Without a match the number is
// undefined, not the one read from the text.
TCisloBoduK TDgnConvert::LabelNumber(const TDPoint& at, const TCisloBoduK& text) {
    for (const int32_t id : L.SezPointsNear(at, LabelPointDist)) {
        if (!L.TakeBest(id))
            continue;
        const TCisloBoduK cb = R.XSezObj->ToCisloK(R.XSezObj->XYZData()->ActBod->FBod().CbN);
        if (cb.c3.bo == text.c3.bo)
            return cb;
    }
    return UndefCisloBoduK;
}

void TDgnConvert::SharedCellNumber(TAbstSymbRec1N& s, const TDPoint& at) {
    const std::vector<int32_t> near = L.SezPointsNear(at, 1.4 * MathCtx().CurRTol);
    TCisloBoduK cb = UndefCisloBoduK;
    if (!near.empty() && L.TakeBest(near.front())) {
        cb = R.XSezObj->ToCisloK(R.XSezObj->XYZData()->ActBod->FBod().CbN);
    }
    if (s.styp == 1) {
        NoSecondPoint(s);
        TAbstSymbRec_N b = s.Body<TAbstSymbRec_N>();
        b.cbN = cb;
        s.SetBody(b);
    } else {
        TAbstSymbRec b = s.Body<TAbstSymbRec>();
        b.cb = near.empty() ? GseTklc{} : cb.c3;
        s.SetBody(b);
    }
}

void TDgnConvert::CellNumber(TAbstSymbRec1N& s) {
    // The caller must already have written the head into s, because the symbol's code and position
    // are read from it. A control-point symbol matches only control points and other symbols only
    // ordinary ones.
    TAbstSymbRec0 head = s.Body<TAbstSymbRec0>();
    if (!L.TakeSymbolPoint(head.p.XYL, JeZnackaBodPole(head.Znb))) {
        if (s.styp == 1) {
            TAbstSymbRec_N b = s.Body<TAbstSymbRec_N>();
            b.cbN = UndefCisloBoduK;
            b.KK = L.FDlp.KK;
            // The second position is the symbol's own when the load asks for one.
            const bool second = L.FDlp.KK.K_P != 0;
            b.XYLpol = second ? b.s.p.XYL : UndefLPoint;
            b.Zpol = second && b.s.Z != 0 ? b.s.Z : UndefCoordL;
            // The load's attribute goes into the upper four bits, so 3 becomes 48.
            b.batr = uint8_t(L.FDlp.atr * 16);
            s.SetBody(b);
        }
        return;
    }
    TXyzObj0& list = *R.XSezObj;
    const TDSezRec_2& p = list.XYZData()->ActBod->FBod();
    // A matched symbol moves to the position and height of the list point, so that symbol and
    // point agree exactly.
    head.p.XYL = Tr.DP_LP(p.XY);
    head.Z = Tr.ToLong(p.Z);
    if (s.styp == 1) {
        TAbstSymbRec_N b = s.Body<TAbstSymbRec_N>();
        b.s = head;
        b.cbN = list.ToCisloK(p.CbN);
        b.KK = p.KK;
        b.batr = p.atrN;
        b.XYLpol = IsUndefDPoint(p.XYpol) ? UndefLPoint : Tr.DP_LP(p.XYpol);
        // The second height depends on the second position: without a plan position it is
        // undefined, whatever the list holds for it.
        b.Zpol = IsUndefDPoint(p.XYpol) ? UndefCoordL : Tr.ToLong(p.Zpol);
        b.StatV = p.BStatS1;
        s.SetBody(b);
    } else {
        TAbstSymbRec b = s.Body<TAbstSymbRec>();
        b.s = head;
        b.cb = list.ToCisloK(p.CbN).c3;
        s.SetBody(b);
    }
}

// This must be called for long bodies only, since it reads and writes one in full.
void TDgnConvert::NoSecondPoint(TAbstSymbRec1N& s) {
    TAbstSymbRec_N b = s.Body<TAbstSymbRec_N>();
    UnnumberedSymbol(b);
    s.SetBody(b);
}

void TDgnConvert::ConvertDgnCell() {
    // The symbol needs the buffer, so a waiting line is stored first.
    EndDgnElem();
    TDgnElement& e = D.Elem;
    const bool d3 = e.ElTyp > 100;
    const TDgnRaw r(e);
    const TFeatureRec* f = Feature();
    // A cell without a feature, or one whose table row carries the flag 0x8000, makes no symbol,
    // but its components are still passed over below.
    if (f && !(DFE && (DFE->MFlaD & 0x8000)) && !r.Broken() && r.Has(d3 ? 112 : 84, d3 ? 12 : 8)) {
        double sx = 1, sy = 1, angle = 0, sz = 1;
        if (d3) {
            std::array<uint32_t, 9> st;
            for (int32_t i = 0; i < 9; ++i)
                st[size_t(i)] = r.Stored(76 + 4 * i);
            std::array<double, 9> m;
            DgnTrans3DToReal(st, m, CellTransOne);
            Matrix3DScaleRot(m, sx, sy, angle, sz);
        } else {
            std::array<double, 4> m;
            DgnTrans2DToReal({r.Stored(68), r.Stored(72), r.Stored(76), r.Stored(80)}, m, CellTransOne);
            Matrix2DScaleRot(m, sx, sy, angle);
        }
        const TDPoint at = World({r.I(d3 ? 112 : 84), r.I(d3 ? 116 : 88)});
        SetDgnSymbology();
        TAbstSymbRec1N s = L.syN;
        TAbstSymbRec0 head = s.Body<TAbstSymbRec0>();
        head.Znb = f->MskT.w1();
        // The symbol has one size, so the mean of both scales is used: scales of 1.2 and 0.8 with
        // a global scale of 1 give 50. A result that is not positive or exceeds the 16-bit field
        // is replaced by 50.
        const long mul = std::lround((sx + sy) / 2 * L.GlobScaleCell * 50);
        head.p.Hmul = head.p.Wmul = uint16_t(mul <= 0 || mul > 65535 ? 50 : mul);
        head.p.rot = AngleToInt(NormAngle(angle));
        head.p.XYL = Tr.DP_LP(at);
        if (d3)
            head.Z = Tr.ToLong(Height3D(r.I(120)));
        std::memcpy(s.s, &head, sizeof head);
        // The point list is consulted only when both low bits of the feature's KrAtr are clear.
        // Otherwise a long body is explicitly marked as unnumbered.
        if (!(f->KrAtr & 3) && R.XSezObj)
            CellNumber(s);
        else if (s.styp == 1)
            NoSecondPoint(s);
        NewSymbol(s, *f);
    }
    // The components follow the header; a nested cell is skipped with them.
    while (D.NextObjekt()) {
        if (!D.Elem.ElKom) {
            --D.Elem.El_Ind;
            break;
        }
    }
    Prvni = true;
}

void TDgnConvert::NewSymbol(TAbstSymbRec1N& s, const TFeatureRec& f) {
    L.NewActObj(L.EltSym);
    TElemObj& el = El();
    el.SetLvlEl(f.Lvl);
    el.SetIdfEl(f.IDF);
    el.SetDHdr(f.dh);
    el.SetFeatFlags(f);
    TAbstSymbRecX raw;
    // Only the bytes of the body in use are copied, 36 or 60 by styp.
    std::memcpy(raw.Raw, s.s, size_t(s.BodyLen()));
    el.SetSymbRecX(raw);
    el.ElStat |= esSize;
    AddElement(el);
}

// The line element under construction

void TDgnConvert::TakeCancelledFeature() {
    if (!L.FeaM)
        return;
    // The counterpart feature agrees in TopN, type and first word and differs by bit 0x40 in the
    // second: 0x01 is looked for as 0x41. If none exists, the current feature stays.
    for (const TFeatureRec& c : L.FeaM->Features())
        if (c.TopN == Fa.TopN && c.MskT.w1() == Fa.MskT.w1() && c.MskT.w2() == (Fa.MskT.w2() | 0x40) &&
            c.Typ == Fa.Typ) {
            L.LyxIDF = c.IDF;
            Fa = c;
            return;
        }
}

void TDgnConvert::StartDgnElem() {
    L.ClearVert();
    HasRadius = false;
    nV = 0;
    // For a suppressed feature no element is opened. JeElem stays false, so the vertices that
    // follow are ignored.
    if (L.LyxIDF != 0 && DFE && (DFE->MFlaD & 0x8000))
        return;
    if (DikZrus && L.LyxIDF != 0)
        TakeCancelledFeature();
    SetDgnSymbology();
    // The style takes the low byte and the width the high one: style 2 and width 3 give 2 + 3 ×
    // 256 = 770. Vertices carry the same packing.
    edh.PenS = uint16_t(VStyl | VBr2 << 8);
    L.NewActObj(L.EltLine);
    TElemObj& el = El();
    el.SetLvlEl(Lvl);
    el.SetIdfEl(L.LyxIDF);
    el.SetDHdr(edh);
    if (const TFeatureRec* f = Feature()) {
        el.ElFeat = *f;
        el.SetFeatFlags(*f);
    } else {
        el.SetJenNacrt(false);
        el.SetBezCisel(true);
    }
    JeElem = true;
}

void TDgnConvert::SetDgnSymbology() {
    JeSluc = false;
    const TDgnElement& e = D.Elem;
    const uint16_t symb = e.ElLen >= 36 ? DgnLoadU16(&e.E[34]) : 0;
    // One word holds all three values: in 0x0E1A the colour is 14, and the low byte 26 splits into
    // weight 3 and style 2.
    const uint8_t colour = DgnHiByte(symb), weight = DgnByteShr3(uint8_t(symb)), style = DgnByteLow3(uint8_t(symb));
    const TFeatureRec* f = Feature();
    if (!f) {
        Lvl = e.ElLev;
        edh = {};
        edh.PenC = colour == 0 ? 15 : colour;
        edh.PenW = weight;
        edh.PenS = style;
        edh.BruS = 1;
        VStyl = style;
        VBr2 = weight;
        return;
    }
    Lvl = f->Lvl;
    // A project function overrides the pen entirely. The name of the table row is then not read,
    // so such a line gets no merge symbol.
    if (PrjFe) {
        edh = PrjFe->dh;
        VStyl = uint8_t(PrjFe->dh.PenS);
        VBr2 = PrjFe->dh.PenW;
        return;
    }
    edh = f->dh;
    VStyl = 1;
    bool styleByName = false;
    const std::string name = DFE ? DFE->Name.Str() : std::string();
    std::string_view rest;
    // The row's name can carry a style number after "&" and a suffix after "_": "X&3_S" gives
    // style 12 from the table and the suffix "S", which asks for a merge symbol. Numbers outside 1
    // to 5 give style 1, and more than three digits are not converted at all.
    if (const size_t amp = name.find('&'); amp != std::string::npos) {
        const std::string_view part = std::string_view(name).substr(amp + 1);
        const size_t u = part.find('_');
        const std::string_view num = part.substr(0, u);
        if (!num.empty() && std::all_of(num.begin(), num.end(), Digit)) {
            static constexpr uint8_t styles[] = {1, 2, 10, 12, 13, 5};
            const int32_t n = num.size() <= 3 ? std::stoi(std::string(num)) : 0;
            VStyl = n >= 1 && n <= 5 ? styles[n] : 1;
            styleByName = true;
        }
        rest = u == std::string_view::npos ? std::string_view() : part.substr(u + 1);
    } else if (const size_t u = name.find('_'); u != std::string::npos) {
        rest = std::string_view(name).substr(u + 1);
    }
    JeSluc = rest == "S";
    VBr2 = f->dh.PenW;
    if (!styleByName)
        VStyl = uint8_t(f->dh.PenS);
}

bool TDgnConvert::NearLast(const TDPoint& p) const {
    return nV > 0 && DistDP(p, LastV) < 1.4 * MathCtx().CurRTol;
}

void TDgnConvert::AddDgnVert(const TDPoint& p, double z, uint8_t kind, bool keepPosition) {
    // Only a straight segment's vertex is dropped as a repetition. Arc vertices and circle centres
    // are kept even on top of the last one, since their count and order carry the shape.
    if (!JeElem || (kind == 1 && NearLast(p)))
        return;
    TLyxVert_2& v = L.V;
    v.PL.XYL = Tr.DP_LP(p);
    v.PL.Z = Tr.ToLong(z);
    v.PL.Atr.geo = kind;
    v.PL.Atr.stc = uint16_t(VStyl | VBr2 << 8);
    v.PL.Pid = 0;
    if (R.XSezObj)
        L.VertFromSez(keepPosition);
    El().AddVertN(v);
    ++nV;
    // The drawing's own position is remembered, not the one the point list may have put into the
    // vertex, so the next component is compared with what the file holds.
    LastV = p;
}

void TDgnConvert::AddDgnVerts() {
    if (!JeElem)
        return;
    const double k = std::pow(10.0, Decimals);
    bool first = true;
    for (const TDPoint3D& q : DPW) {
        // Rounding to the file's resolution removes the noise of the transformation: with 3
        // decimals 123.45678 becomes 123.457.
        const TDPoint p{std::round(q.X * k) / k, std::round(q.Y * k) / k};
        // A component starting where the previous one ended does not repeat that vertex. One
        // starting elsewhere is joined by a straight segment, because kind 0 is given to the first
        // vertex of the line alone.
        if (first && NearLast(p)) {
            first = false;
            continue;
        }
        first = false;
        AddDgnVert(p, q.Z, nV == 0 ? 0 : 1);
    }
}

void TDgnConvert::ReadDgnLinks() {
    FDbAtr.clear();
    const TDgnElement& e = D.Elem;
    for (int32_t i = 0; i < e.nAttrN; ++i) {
        const int32_t at = e.pAttrN[size_t(i)], n = e.AttrLN[size_t(i)];
        // The subtraction keeps the bound check from overflowing, and links reaching past the
        // element or shorter than 8 bytes are skipped.
        if (at < 0 || n < 8 || at > e.ElLen - n)
            continue;
        const uint8_t* p = e.E.data() + at;
        auto w = [p](int32_t k) { return DgnLoadU16(p + 2 * (k - 1)); }; // words counted from 1
        // Both link forms are turned into one record of 14 bytes: length, kind and five data
        // words, of which the second and third hold a 32-bit value. Other links are ignored.
        std::vector<uint8_t> rec(14, 0);
        uint16_t kind = 0;
        uint16_t data[5] = {};
        if (n == 8 && (DgnHiByte(w(1)) == 0 || DgnHiByte(w(1)) == 128)) {
            kind = 16393;
            const int32_t v = int32_t(w(3));
            data[0] = w(2);
            std::memcpy(&data[1], &v, 4);
        } else if (n == 16 && w(3) == 3969 && w(2) == 6513) {
            kind = 16385;
            // The long form stores the high word first: words 1 and 2 give 65538.
            const int32_t v = int32_t(uint32_t(w(5)) << 16 | w(6));
            data[0] = w(4);
            std::memcpy(&data[1], &v, 4);
            data[3] = w(7);
            data[4] = w(8);
        } else {
            continue;
        }
        const uint16_t len = 14;
        std::memcpy(rec.data(), &len, 2);
        std::memcpy(rec.data() + 2, &kind, 2);
        std::memcpy(rec.data() + 4, data, 10);
        FDbAtr.push_back(std::move(rec));
    }
}

void TDgnConvert::AddElement(TElemObj& el) {
    for (const std::vector<uint8_t>& a : FDbAtr)
        el.AddElAtr(a);
    // The links belong to one element. Clearing them here keeps a merge symbol written right after
    // its line from receiving them too.
    FDbAtr.clear();
    el.ComputeLimits();
    R.AddObj(el);
}

// A line with vertices is stored and one without is discarded, so an element that yielded nothing
// leaves no trace. Calling this with nothing open just resets the flags.
void TDgnConvert::EndDgnElem() {
    if (JeElem) {
        JeElem = false;
        TElemObj& el = El();
        if (nV > 0) {
            if (HasRadius)
                el.SetR_KruhL(Tr.ToLong(Radius));
            AddElement(el);
            // The line has been stored by now, so the symbol can reuse the buffer.
            if (PisSluc && L.SlucFea.IDF != 0)
                NewSymbol(SySluc, L.SlucFea);
        } else {
            el.ElStat = 0;
        }
    }
    HasRadius = false;
    PisSluc = false;
}

} // namespace tarvo
