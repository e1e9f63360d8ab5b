// The simple element: its buffer, vertex access and vertex editing.
#include "display/DgElem.h"

#include "foundation/DMath.h"
#include "platform/Exception.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace tarvo {

namespace {

constexpr int32_t HdrSize = int32_t(TEntita::BodyOfs);
constexpr int32_t PointSize = int32_t(sizeof(TDPoint));
constexpr int32_t GPointSize = int32_t(sizeof(TGDPoint));
constexpr int32_t MaxVertices = 65535; // NVert is 16 bits
constexpr const char* AllocError = "Chybná alokace paměti";
constexpr uint8_t ArcRoles[3] = {as_Start, as_Middle, as_End};

int64_t RoundUp(int64_t n, int64_t m) {
    return (n + m - 1) / m * m;
}

} // namespace

int64_t EntitaNeededSize(uint8_t kind, int64_t n) {
    switch (kind) {
    case et_Line:
    case et_Circle:
    case et_Ellipse:
    case et_Rect2P:
    case et_Rect2C:
    case et_RectR1:
    case et_TwoCircles:
        return 84;
    case et_StraightLine:
        return 124;
    case et_Circle3B:
    case et_Arc3B:
    case et_PrintPage:
        return 100;
    case et_EllipseArc:
        return 116;
    case et_EllipseTR:
    case et_EllipseArcTR:
    case et_RectTR:
    case et_Grid:
        return 132;
    case et_Symbol:
        return 70;
    case et_SymbolRow:
        return int64_t(TEntita::ABodOfs) + PointSize * n;
    case et_Polyline:
    case et_Polygon:
        return HdrSize + PointSize * n;
    case et_StructLine:
        return HdrSize + GPointSize * n;
    case et_Text:
    case et_Text2:
        return int64_t(TEntita::TxtOfs) + n;
    case et_Image:
        return int64_t(TEntita::ImgNameOfs) + n;
    case et_TextRect:
        return int64_t(TEntita::TXRTxtOfs) + std::max<int64_t>(n - 2, 0);
    case et_Complex:
        return int64_t(sizeof(TEntita0));
    default:
        return HdrSize;
    }
}

TGdsSimpleElem::TGdsSimpleElem(TGdsComplexElem* AOwn, const TEntita* pEl) : FOwn(AOwn) {
    if (!pEl) {
        SetSize(HdrSize);
        FE->eh.EntSize = HdrSize;
        return;
    }
    const int32_t size = pEl->eh.EntSize;
    if (!EntitaHolds(*pEl))
        throw platform::Exception("Chybná velikost prvku");
    SetSize(size);
    std::memcpy(FBuf.get(), pEl, size_t(size));
}

void TGdsSimpleElem::SetSize(int32_t NewCapacity) {
    if (NewCapacity < 0)
        throw platform::Exception(AllocError);
    if (NewCapacity == 0) {
        FBuf.reset();
        FE = nullptr;
        FCapacity = 0;
        return;
    }
    const int64_t wanted = std::max(NewCapacity, ElSize());
    const int64_t cap = FBuf ? RoundUp(wanted, 1024) : RoundUp(wanted, 8);
    if (FBuf && cap == FCapacity)
        return;
    if (cap > INT32_MAX)
        throw platform::Exception(AllocError);
    std::unique_ptr<uint8_t[]> buf;
    try {
        buf.reset(new uint8_t[size_t(cap)]());
    } catch (const std::bad_alloc&) {
        throw platform::Exception(AllocError);
    }
    if (FBuf)
        std::memcpy(buf.get(), FBuf.get(), size_t(std::min<int64_t>(FCapacity, cap)));
    FBuf = std::move(buf);
    FCapacity = int32_t(cap);
    FE = reinterpret_cast<TEntita*>(FBuf.get());
}

void TGdsSimpleElem::Reserve(int32_t bytes) {
    const int64_t need = int64_t(ElSize()) + bytes;
    if (need > FCapacity)
        SetSize(int32_t(std::min<int64_t>(std::max<int64_t>(need, FCapacity + FCapacity / 2), INT32_MAX)));
}

int32_t TGdsSimpleElem::VertSize() const {
    return Kind() == et_StructLine ? GPointSize : PointSize;
}

bool TGdsSimpleElem::IsProvisional() const {
    return FOwn && (FOwn->FElStat & es_Provisional) != 0;
}

void TGdsSimpleElem::Changed(uint32_t clear, uint32_t set) const {
    if (FOwn)
        FOwn->FElStat = (FOwn->FElStat & ~clear) | set;
}

// ---- Vertex access

TDPoint TGdsSimpleElem::GetVertex(int32_t Index) const {
    const int32_t n = nVert();
    switch (Kind()) {
    case et_StraightLine:
        return Index == 0 ? FE->A1() : FE->A2();
    case et_RectTR: {
        const TDRect r = FE->eh.RL;
        switch (Index) {
        case 1:
        case 5:
            return r.P1();
        case 2:
            return {r.X2, r.Y1};
        case 3:
            return r.P2();
        case 4:
            return {r.X1, r.Y2};
        default:
            return {};
        }
    }
    case et_SymbolRow:
        return Index >= 1 && Index <= n ? FE->ABod()[Index - 1] : TDPoint{};
    case et_Polyline:
    case et_Polygon:
        return Index >= 1 && Index <= n ? FE->PAPoint()[Index - 1] : TDPoint{};
    case et_StructLine:
        if (Index < 0 || Index >= n || FE->GPoint()[Index].atr.geo == geo_None)
            return {};
        return FE->GPoint()[Index].XY;
    default:
        return {};
    }
}

TGDPoint TGdsSimpleElem::GetVertexG(int32_t Index) const {
    const int32_t n = nVert();
    TGDPoint v;
    if (IsPoly() && Index >= 1 && Index <= n) {
        v.atr.SetG(Index == 1 ? geo_Start : geo_Line);
        v.XY = FE->PAPoint()[Index - 1];
    } else if (Kind() == et_StructLine && Index >= 0 && Index < n) {
        v = FE->GPoint()[Index];
    }
    return v;
}

// ---- Adding and removing vertices

void TGdsSimpleElem::AppendPoint(TDPoint p) {
    if (nVert() >= MaxVertices)
        throw platform::Exception("Prvek nemůže mít více než 65535 vrcholů");
    Reserve(PointSize);
    FE->PAPoint()[FE->eh.NVert] = p;
    FE->eh.NVert = uint16_t(FE->eh.NVert + 1);
    FE->eh.EntSize += PointSize;
    GrowLim(p);
}

void TGdsSimpleElem::AppendVertex(TGDPoint v) {
    if (nVert() >= MaxVertices)
        throw platform::Exception("Prvek nemůže mít více než 65535 vrcholů");
    Reserve(GPointSize);
    FE->GPoint()[FE->eh.NVert] = v;
    FE->eh.NVert = uint16_t(FE->eh.NVert + 1);
    FE->eh.EntSize += GPointSize;
}

// A point added to a polyline widens its limit by itself alone.
void TGdsSimpleElem::GrowLim(TDPoint p) {
    if (nVert() == 1) {
        ComputeLim();
        return;
    }
    TDRect r = FE->eh.RL;
    DRectIncludePt(p, r);
    FE->eh.RL = r;
    IncludeInOwner();
}

int32_t TGdsSimpleElem::AddDVert(const TDPoint& aXY, uint8_t aGeo) {
    const uint8_t kind = Kind();
    if (!IsPoly() && kind != et_StructLine)
        return -1;
    const int32_t n = nVert();
    if (n > 0) {
        const TDPoint last = kind == et_StructLine ? TDPoint(FE->GPoint()[n - 1].XY) : FE->PAPoint()[n - 1];
        if (DistDP(aXY, last) < 0.001)
            return -2;
    }
    if (kind == et_StructLine)
        return AddStructVert(aXY, aGeo);
    AppendPoint(aXY);
    Changed(es_Cleared | es_Provisional | es_LimValid, es_Changed);
    const TDPoint* p = FE->PAPoint();
    return n + 1 > 3 && DistDP(p[0], p[n]) < 0.001 ? 1 : 0;
}

int32_t TGdsSimpleElem::AddStructVert(const TDPoint& aXY, uint8_t aGeo) {
    const int32_t n = nVert();
    TGDPoint v;
    v.XY = aXY;
    bool keepsProvisional = false; // a radius vertex or a completed circle follows the cursor on
    if (n == 0) {
        N_3B = 0;
    } else {
        TGDPoint* g = FE->GPoint();
        v.atr.geo = aGeo;
        switch (aGeo) {
        case geo_Line:
            // An arc middle without its end becomes a plain vertex again.
            if (N_3B > 0 && N_3B % 3 == 2) {
                g[n - 1].atr.SetG(geo_Line);
                if (n >= 2)
                    g[n - 2].atr.Atr_S &= uint8_t(~as_Start);
            }
            N_3B = 0;
            break;
        case geo_Arc:
        case geo_Circle:
            if (N_3B == 0 || (g[n - 1].atr.Atr_S & as_End) != 0) {
                ++N_3B;
                g[n - 1].atr.Atr_S |= as_Start;
            }
            v.atr.Atr_S = ArcRoles[N_3B % 3];
            ++N_3B;
            break;
        case geo_Radius:
            N_3B = 0;
            v.atr.Atr_S = as_Radius;
            v.XY = {DistDP(g[0].XY, aXY), 0};
            keepsProvisional = true;
            break;
        default:
            N_3B = 0;
            break;
        }
    }
    AppendVertex(v);
    // A circle through three points is kept as four vertices, the last repeating the first.
    if (aGeo == geo_Circle && nVert() == 3) {
        TGDPoint first = v;
        first.XY = FE->GPoint()[0].XY;
        AppendVertex(first);
        keepsProvisional = true;
    }
    Changed(es_Cleared | es_LimValid | (keepsProvisional ? 0u : uint32_t(es_Provisional)), es_Changed);
    ComputeLim();
    return IsClosed() ? 1 : 0;
}

int32_t TGdsSimpleElem::InsertVert(int32_t Index, const TDPoint& aXY, uint8_t) {
    if (Kind() == et_StructLine)
        throw platform::Exception("_STRUCTPOLYLINE.InsertVert");
    const int32_t n = nVert();
    if (!IsPoly() || Index < 1 || Index > n + 1)
        return -1;
    AppendPoint(aXY);
    TDPoint* p = FE->PAPoint();
    std::memmove(p + Index, p + Index - 1, size_t(n - Index + 1) * sizeof(TDPoint));
    p[Index - 1] = aXY;
    Changed(es_Cleared | es_Provisional | es_LimValid, es_Changed);
    return 0;
}

void TGdsSimpleElem::DelVert(int32_t Index) {
    const int32_t n = nVert();
    if (IsPoly()) {
        if (Index < 1 || Index > n)
            return;
        TDPoint* p = FE->PAPoint();
        std::memmove(p + Index - 1, p + Index, size_t(n - Index) * sizeof(TDPoint));
    } else if (Kind() == et_StructLine) {
        if (Index < 0 || Index >= n)
            return;
        DelStructVert(Index);
    } else {
        return;
    }
    FE->eh.NVert = uint16_t(n - 1);
    FE->eh.EntSize -= VertSize();
    Changed(es_Cleared | es_LimValid, es_Changed);
    ComputeLim();
}

// Removes vertex Index (NVert is lowered by the caller) and repairs the arc roles around it.
void TGdsSimpleElem::DelStructVert(int32_t Index) {
    const int32_t n = nVert();
    TGDPoint* g = FE->GPoint();
    const TGDPoint removed = g[Index];
    std::memmove(g + Index, g + Index + 1, size_t(n - Index - 1) * sizeof(TGDPoint));
    const int32_t left = n - 1;
    if (left == 0)
        return;
    if (Index == 0) {
        const bool wasStraight = g[0].atr.geo == geo_Line;
        g[0].atr.geo = geo_Start;
        if (left >= 2 && !wasStraight) {
            g[1].atr.geo = geo_Line;
            g[1].atr.Atr_S &= uint8_t(~as_End);
        }
    }
    if (Index == n - 1 && removed.atr.geo != geo_Line) {
        switch (removed.atr.Atr_S) {
        case as_Start:
            N_3B = 0;
            break;
        case as_Middle:
            N_3B = 0;
            g[left - 1].atr.Atr_S &= uint8_t(~as_Start);
            break;
        case as_End:
        case as_End | as_Start:
            N_3B = 2;
            break;
        default:
            break;
        }
    }
}

// ---- Changing vertices

void TGdsSimpleElem::ChangeVert(int32_t Index, const TDPoint& XY) {
    const int32_t n = nVert();
    switch (Kind()) {
    case et_StraightLine:
        if (Index == 0)
            FE->SetA1(XY);
        else
            FE->SetA2(XY);
        break;
    case et_Polyline:
    case et_Polygon:
        if (Index < 1 || Index > n)
            return;
        FE->PAPoint()[Index - 1] = XY;
        break;
    case et_StructLine: {
        TGDPoint* g = FE->GPoint();
        if (IsProvisional()) {
            if (Index == 1 && n >= 2 && g[1].atr.geo == geo_Radius) {
                g[1].XY = {DistDP(g[0].XY, XY), 0};
                break;
            }
            // The cursor moves the third point of a circle, not its repeated first point.
            if (Index == 3 && n >= 3 && g[2].atr.geo == geo_Circle)
                Index = 2;
        }
        if (Index < 0 || Index >= n)
            return;
        g[Index].XY = XY;
        break;
    }
    default:
        return;
    }
    Changed(es_Cleared | es_LimValid, es_Changed);
    ComputeLim();
}

void TGdsSimpleElem::Change2Vert(int32_t Index, const TDPoint& XY1, const TDPoint& XY2) {
    const int32_t n = nVert();
    auto setPoints = [&](int32_t first, int32_t base) {
        for (int32_t k = 0; k < 2; ++k) {
            const int32_t i = Index + k - base;
            if (i < 0 || i >= n)
                continue;
            const TDPoint& p = k == 0 ? XY1 : XY2;
            if (first == et_StructLine)
                FE->GPoint()[i].XY = p;
            else
                FE->PAPoint()[i] = p;
        }
    };
    switch (Kind()) {
    case et_Line:
    case et_StraightLine:
    case et_Rect2P:
        FE->SetA1(XY1);
        FE->SetA2(XY2);
        break;
    case et_RectTR:
        FE->SetTR(TransfOfDRect(DRectFromTwoPts(XY1, XY2)));
        break;
    case et_Polyline:
    case et_Polygon:
        setPoints(et_Polyline, 1);
        break;
    case et_StructLine:
        setPoints(et_StructLine, 0);
        break;
    default:
        return;
    }
    Changed(es_Cleared | es_LimValid, es_Changed);
    ComputeLim();
}

void TGdsSimpleElem::ClearPoly() {
    if (!IsPoly() && Kind() != et_StructLine)
        return;
    FE->eh.NVert = 0;
    FE->eh.EntSize = HdrSize;
    SetSize(HdrSize);
    N_3B = 0;
    ComputeLim();
    Changed(es_Provisional | es_LimValid, es_Cleared);
}

void TGdsSimpleElem::ClosePolyg() {
    const int32_t n = nVert();
    const bool structured = Kind() == et_StructLine;
    if ((!IsPoly() && !structured) || n <= 2)
        return;
    const TDPoint first = GetVertex(structured ? 0 : 1);
    if (DistDP(first, GetVertex(structured ? n - 1 : n)) <= 0.0005)
        return;
    if (IsProvisional() && structured) {
        FE->GPoint()[n - 1].XY = first; // the vertex that follows the cursor
    } else if (IsProvisional()) {
        FE->PAPoint()[n - 1] = first;
    } else if (structured) {
        TGDPoint v;
        v.atr.geo = FE->GPoint()[n - 1].atr.geo;
        v.XY = first;
        AppendVertex(v);
    } else {
        AppendPoint(first);
    }
    Changed(es_Cleared | es_LimValid, es_Changed);
    ComputeLim();
}

bool TGdsSimpleElem::IsClosed() const {
    const int32_t n = nVert();
    if (IsPoly()) {
        const TDPoint* p = FE->PAPoint();
        return n > 2 && DistDP(p[0], p[n - 1]) < MathCtx().CurRTol;
    }
    if (Kind() != et_StructLine || n < 2)
        return false;
    const TGDPoint* g = FE->GPoint();
    switch (g[1].atr.geo) {
    case geo_Circle:
        return !IsProvisional() && n > 3;
    case geo_Radius:
        return !IsProvisional();
    default:
        return DistDP(g[0].XY, g[n - 1].XY) <= MathCtx().CurRTol;
    }
}

// ---- Switching the geometry of the part being entered

bool TGdsSimpleElem::ChangeGeom(int32_t Value) {
    if (Kind() != et_StructLine || nVert() < 2)
        return false;
    bool changed = false;
    switch (FE->GPoint()[1].atr.geo) {
    case geo_Circle:
        changed = ChangeGeomCircle(Value);
        break;
    case geo_Radius:
        // Back to the centre alone.
        FE->eh.NVert = 1;
        FE->eh.EntSize = HdrSize + GPointSize;
        N_3B = 0;
        Changed(es_Provisional, 0);
        changed = true;
        break;
    default:
        changed = ChangeGeomLast(Value);
        break;
    }
    if (changed) {
        Changed(es_Cleared | es_LimValid, es_Changed);
        ComputeLim();
    }
    return changed;
}

bool TGdsSimpleElem::ChangeGeomCircle(int32_t Value) {
    const int32_t n = nVert();
    TGDPoint* g = FE->GPoint();
    switch (Value) {
    case geo_Line:
        for (int32_t i = 1; i < n; ++i)
            g[i].atr.SetG(geo_Line);
        return true;
    case geo_Arc:
        // Arcs 0-1-2 and, with a fourth vertex, 2-3 whose end is still to come.
        g[0].atr.Atr_S = as_Start;
        for (int32_t i = 1; i < n && i <= 3; ++i) {
            g[i].atr.geo = geo_Arc;
            g[i].atr.Atr_S = i == 2 ? uint8_t(n > 3 ? as_End | as_Start : as_End) : uint8_t(as_Middle);
        }
        N_3B = n;
        return true;
    case geo_Radius: {
        double r = 0;
        TDPoint c = g[0].XY;
        if (n >= 3) {
            try {
                int32_t status = 0;
                StredKr3B(g[0].XY, g[1].XY, g[2].XY, status, r, c);
            } catch (const EStredKr3B&) {
                r = 0;
                c = g[0].XY;
            }
        }
        g[0].XY = c;
        g[0].atr.Atr_S = 0;
        g[1].atr.geo = geo_Radius;
        g[1].atr.Atr_S = as_Radius;
        g[1].XY = {std::fabs(r), 0};
        FE->eh.NVert = 2;
        FE->eh.EntSize = HdrSize + 2 * GPointSize;
        return true;
    }
    default:
        return false;
    }
}

bool TGdsSimpleElem::ChangeGeomLast(int32_t Value) {
    const int32_t n = nVert();
    TGDPoint* g = FE->GPoint();
    const uint8_t geo = g[n - 1].atr.geo;
    if (geo == geo_Line && Value == geo_Arc) {
        g[n - 1].atr.geo = geo_Arc;
        g[n - 1].atr.Atr_S = as_Middle;
        g[n - 2].atr.Atr_S |= as_Start;
        N_3B = 2;
        return true;
    }
    if (geo == geo_Arc && Value == geo_Line) {
        const TGDPoint before = g[n - 2];
        if (before.atr.geo == geo_Arc && (before.atr.Atr_S & as_Middle) != 0) {
            g[n - 2].atr.SetG(geo_Line);
            if (n >= 3)
                g[n - 3].atr.Atr_S &= uint8_t(~as_Start);
        } else {
            g[n - 2].atr.Atr_S &= uint8_t(~as_Start);
        }
        g[n - 1].atr.SetG(geo_Line);
        N_3B = 0;
        return true;
    }
    return false;
}

} // namespace tarvo
