// Drawing-wide conversions of the file store: lines split at their vertices, arcs broken into pieces or
// approximated by vertices, areals turned into polygons or lines, and the features in use counted.
#include "store/DWorkLyx_Repos.h"

#include "foundation/DAGeom.h"
#include "foundation/DStream_RecFile.h" // TFile_Rec
#include "foundation/SIGLIB.h"
#include "platform/Messages.h" // TickCount
#include "store/DWorkLyx.h"    // ReposGeneration
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Vert.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tarvo {

namespace {

constexpr double MinChord = 0.03;
constexpr uint16_t VertPolDefined = 0x8000; // StatV: the second position is given

uint8_t Kind(const TElemObj& el, int32_t i) {
    return GeoKind(el.GetGeom(i));
}

void SetKind(TLyxVert_2& v, uint8_t kind) {
    v.PL.Atr.geo = uint8_t((v.PL.Atr.geo & 0xF0) | kind);
}

double NormAngle(double a) {
    constexpr double full = 2 * std::numbers::pi;
    a = std::fmod(a, full);
    return a < 0 ? a + full : a;
}

// The vertices of a full circle of radius r in the approximation of arcs.
int32_t CircleSegments(double r) {
    return std::max(8, int32_t(std::lround(std::sqrt(std::fabs(r) * 90))));
}

} // namespace

bool TLyxRepos::LeftAloneByConversions(const TElemObj& el) const {
    const uint16_t f = el.eh().EFlag;
    return (f & (EFlagSystem | efPotvrzenyGP | efOrMapa)) ||
           (FModEditVFK && (f & (EFlagVfk | EFlagVfkZrus)));
}

uint8_t TLyxRepos::LineCode() const {
    return ReposGeneration(Hdr0.TypRepository) == tre_QYD ? 121 : 115;
}

bool TLyxRepos::LiveElement(int32_t n, TElemObj& el) {
    return ReadElInd(n, el) && !(el.eh().Typ & 0x80) && !LeftAloneByConversions(el);
}

std::unique_ptr<TElemObj> TLyxRepos::NewPiece(const TElemObj& src, uint8_t code, int32_t lenV) {
    auto p = std::make_unique<TElemObj>(this, ToTypElem(2, code));
    p->SetVertSize(lenV);
    p->eh().Lvl = src.eh().Lvl;
    p->ElIdx.eid.Lvl = src.eh().Lvl;
    p->eh().IDF = src.eh().IDF;
    p->eh().OID = src.eh().OID;
    p->eh().EFlag = src.eh().EFlag;
    p->dh() = src.dh();
    if (src.eh().ALen_ != 0)
        p->AssignAtr(src);
    p->SetnVertex(0);
    return p;
}

int32_t TLyxRepos::AddPiece(TElemObj& piece) {
    piece.ComputeLimits();
    piece.GetLengthL();
    return AddObj(piece);
}

// Vertices first..last of src as a piece of straight segments.
int32_t TLyxRepos::AddStraightPiece(const TElemObj& src, int32_t first, int32_t last) {
    auto p = NewPiece(src, TypeCode(src.eh().Typ), src.VertSize());
    TLyxVert_2 v;
    for (int32_t i = first; i <= last; ++i) {
        src.GetVertN(v, i);
        SetKind(v, i == first ? 0 : 1);
        p->AddVertN(v);
    }
    return AddPiece(*p);
}

void TLyxRepos::SplitPolyline(int32_t& piecesIn, int32_t& piecesOut, uint16_t feature, uint32_t& timeMs) {
    piecesIn = piecesOut = 0;
    timeMs = 0;
    if (!FGds || !IsWritable())
        return;
    const uint32_t start = platform::TickCount();
    const int32_t last = AdrF->NumRec();
    TElemObj el(this, ToTypElem(2, LineCode()));
    for (int32_t n = 1; n <= last; ++n) {
        if (!LiveElement(n, el) || !IsLineType(TypeCode(el.eh().Typ)) || TypeCode(el.eh().Typ) == 6 || TypeCode(el.eh().Typ) == 111)
            continue;
        const int32_t nv = el.nVertex();
        if (nv <= 2 || (feature != 0 && el.eh().IDF != feature) || Kind(el, 1) == 3 || (nv == 3 && Kind(el, 1) == 2))
            continue;
        int32_t made = 0;
        for (int32_t i = 0; i + 1 < nv;) {
            TLyxVert_2 v;
            auto p = NewPiece(el, TypeCode(el.eh().Typ), el.VertSize());
            el.GetVertN(v, i);
            v.PL.Atr.geo &= 0xF0;
            p->AddVertN(v);
            const int32_t end = Kind(el, i + 1) == 2 && i + 2 < nv ? i + 2 : i + 1;
            for (int32_t k = i + 1; k <= end; ++k) {
                el.GetVertN(v, k);
                p->AddVertN(v);
            }
            if (AddPiece(*p) > 0)
                ++made;
            i = end;
        }
        piecesOut += made;
        if (made > 0 && DelObj(wSt, n))
            ++piecesIn;
    }
    timeMs = platform::TickCount() - start;
}

// One arc of a line (start s, middle s + 1, end s + 2) as pieces; the count they add. A lone arc that needs
// no straightening is broken only when asked, else it stays (0).
int32_t TLyxRepos::ArcPieces(const TElemObj& el, int32_t s, bool breakArcs, double threshold, bool lone) {
    const TDPoint a = el.GetXY(s), m = el.GetXY(s + 1), e = el.GetXY(s + 2);
    TDPoint foot;
    double offset = 0, along = 0, chord = 0;
    KolmiceNaUsecku(a, e, m, foot, offset, along, chord);
    int32_t status = 0;
    double r = 0;
    TDPoint c;
    bool circle = true;
    try {
        StredKr3B(a, m, e, status, r, c);
    } catch (const EStredKr3B&) {
        circle = false; // collinear points: a straight piece whatever the threshold
    }
    if (!circle || std::fabs(offset) < threshold || chord < MinChord) {
        AddStraightPiece(el, s, s + 2);
        return 2; // the piece and the straightened arc
    }
    if (!breakArcs) {
        if (lone)
            return 0;
        auto p = NewPiece(el, TypeCode(el.eh().Typ), el.VertSize());
        TLyxVert_2 v;
        for (int32_t k = 0; k < 3; ++k) {
            el.GetVertN(v, s + k);
            SetKind(v, k == 0 ? 0 : 2);
            p->AddVertN(v);
        }
        AddPiece(*p);
        return 1;
    }
    // Each half of the arc by vertices on the circle, as many as a full circle of its radius would get.
    const double step = 2 * std::numbers::pi / CircleSegments(r);
    const double sense = r >= 0 ? 1 : -1;
    const double rad = std::fabs(r);
    const bool withPol = ReposGeneration(Hdr0.TypRepository) != tre_QYD;
    TLyxVert_2 tmpl;
    el.GetVertN(tmpl, s);
    for (int32_t half = 0; half < 2; ++half) {
        const int32_t from = s + half, to = s + half + 1;
        const double az0 = AzimuthDP(c, el.GetXY(from)), az1 = AzimuthDP(c, el.GetXY(to));
        const double sweep = NormAngle(sense * (az1 - az0));
        const int32_t k = int32_t(std::lround(sweep / step + 0.50001));
        auto p = NewPiece(el, TypeCode(el.eh().Typ), el.VertSize());
        TLyxVert_2 v;
        el.GetVertN(v, from);
        SetKind(v, 0);
        const bool pol = withPol && (v.StatV & VertPolDefined);
        p->AddVertN(v);
        for (int32_t j = 1; j < k; ++j) {
            const double az = az0 + sense * sweep * j / k;
            v = tmpl;
            SetKind(v, 1);
            v.PL.XYL = TrObj->DP_LP({c.X + rad * std::cos(az), c.Y + rad * std::sin(az)});
            v.XYLpol = pol ? v.PL.XYL : TLPoint{-2147483647, -2147483647};
            v.StatV = pol ? uint16_t(v.StatV | VertPolDefined) : uint16_t(v.StatV & ~VertPolDefined);
            p->AddVertN(v);
        }
        el.GetVertN(v, to);
        SetKind(v, 1);
        p->AddVertN(v);
        AddPiece(*p);
    }
    return 2;
}

void TLyxRepos::TestArc1(bool breakArcs, double threshold, int32_t& count) {
    count = 0;
    const int32_t last = AdrF ? AdrF->NumRec() : 0;
    TElemObj el(this, ToTypElem(2, LineCode()));
    for (int32_t n = 1; n <= last; ++n) {
        if (!LiveElement(n, el) || (TypeCode(el.eh().Typ) != 115 && TypeCode(el.eh().Typ) != 121))
            continue;
        const int32_t nv = el.nVertex();
        if (nv < 3 || Kind(el, 1) == 3)
            continue;
        std::vector<int32_t> starts;
        for (int32_t k = 1; k + 1 < nv; ++k)
            if (Kind(el, k) == 2) {
                starts.push_back(k - 1);
                ++k; // the second vertex of the pair closes the arc
            }
        int32_t made = 0, pos = 0;
        for (const int32_t s : starts) {
            if (s > pos) {
                AddStraightPiece(el, pos, s);
                ++made;
            }
            made += ArcPieces(el, s, breakArcs, threshold, nv == 3);
            pos = s + 2;
        }
        if (made == 0)
            continue;
        if (pos < nv - 1) {
            AddStraightPiece(el, pos, nv - 1);
            ++made;
        }
        count += made;
        DelObj(wSt, n);
    }
}

int32_t TLyxRepos::ArealToShapeNovyInd(int32_t elInd, bool selectedOnly) {
    TElemObj el(this, ToTypElem(2, 114));
    if (!LiveElement(elInd, el) || !IsArealType(TypeCode(el.eh().Typ)) || (selectedOnly && !el.ElSelected()))
        return -1;
    const auto rings = el.Rings();
    if (rings.size() != 1)
        return -1;
    const auto ring = TElemObj::CreateFromPel(this, rings[0]);
    auto p = NewPiece(el, LineCode() == 121 ? 6 : 111, ring->VertSize());
    TLyxVert_2 v;
    for (int32_t i = 0; i < ring->nVertex(); ++i) {
        ring->GetVertN(v, i);
        p->AddVertN(v);
    }
    const int32_t n = AddPiece(*p);
    if (n > 0)
        DelObj(wSt, elInd);
    return n > 0 ? n : -1;
}

int32_t TLyxRepos::ArealToLineNovyInd(int32_t elInd, bool selectedOnly) {
    TElemObj el(this, ToTypElem(2, 114));
    if (!LiveElement(elInd, el) || !IsArealType(TypeCode(el.eh().Typ)) || (selectedOnly && !el.ElSelected()))
        return -1;
    uint16_t idf = el.eh().IDF;
    if (LFeaM && LFeaM->GotoName("x_1"))
        idf = LFeaM->aFeat().IDF;
    int32_t lastNew = -1;
    for (const auto& span : el.Rings()) {
        const auto ring = TElemObj::CreateFromPel(this, span);
        auto p = NewPiece(el, LineCode(), ring->VertSize());
        p->eh().IDF = idf;
        TLyxVert_2 v;
        for (int32_t i = 0; i < ring->nVertex(); ++i) {
            ring->GetVertN(v, i);
            p->AddVertN(v);
        }
        if (const int32_t n = AddPiece(*p); n > 0)
            lastNew = n;
    }
    DelObj(wSt, elInd);
    return lastNew;
}

void TLyxRepos::ArealsBy(int32_t (TLyxRepos::*convert)(int32_t, bool), int32_t& in, int32_t& out,
                         uint32_t& timeMs) {
    in = out = 0;
    timeMs = 0;
    if (!FGds || !IsWritable())
        return;
    const uint32_t start = platform::TickCount();
    const int32_t last = AdrF->NumRec();
    for (int32_t n = 1; n <= last; ++n)
        if ((this->*convert)(n, true) > 0) {
            ++in;
            ++out;
        }
    timeMs = platform::TickCount() - start;
}

void TLyxRepos::ArealToShape(int32_t& in, int32_t& out, uint32_t& timeMs) {
    ArealsBy(&TLyxRepos::ArealToShapeNovyInd, in, out, timeMs);
}

void TLyxRepos::ArealToLine(int32_t& in, int32_t& out, uint32_t& timeMs) {
    ArealsBy(&TLyxRepos::ArealToLineNovyInd, in, out, timeMs);
}

int32_t TLyxRepos::AnalOldFeat(std::vector<uint16_t>& table) {
    table.assign(FeatRemapSize, 0);
    const int32_t last = AdrF ? AdrF->NumRec() : 0;
    TElemObj el(this, ToTypElem(2, LineCode()));
    for (int32_t n = 1; n <= last; ++n)
        if (ReadElInd(n, el) && !(el.eh().Typ & 0x80) && !(el.eh().EFlag & EFlagSystem) && el.eh().IDF != 0)
            table[size_t(el.eh().IDF) - 1] = 1;
    uint16_t next = 0;
    for (size_t i = 0; i < 65535; ++i)
        if (table[i] != 0)
            table[i] = ++next;
    return next;
}

} // namespace tarvo
