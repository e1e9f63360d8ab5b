// The outlines of blocks and what follows from them: the box and the frame of an insert. A block's
// outline is the convex hull of what it draws, its nested inserts included, so that an insert's box
// through any rotation, scale and array is as tight as the block's own points allow.
#include "formats/dxf/DxfObj.h"

#include "foundation/DStream_RecFile.h"
#include "foundation/DStream.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {

namespace {
constexpr double OutlineRadOfDeg = std::numbers::pi / 180;
constexpr int32_t OutlineSides = 32; // a polygon of 32 sides lies within 0.5 % of its circle's radius

// Andrew's monotone chain; points that are no numbers are left out.
std::vector<TDPoint> OutlineHull(std::vector<TDPoint> p) {
    std::erase_if(p, [](const TDPoint& q) { return !std::isfinite(q.X) || !std::isfinite(q.Y); });
    auto less = [](const TDPoint& a, const TDPoint& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); };
    auto same = [](const TDPoint& a, const TDPoint& b) { return a.X == b.X && a.Y == b.Y; };
    std::sort(p.begin(), p.end(), less);
    p.erase(std::unique(p.begin(), p.end(), same), p.end());
    if (p.size() < 3)
        return p;
    auto turn = [](const TDPoint& o, const TDPoint& a, const TDPoint& b) {
        return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
    };
    std::vector<TDPoint> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    return h;
}

// A polygon that holds the arc of radius R about S from angle A over Sweep (radians, 0 < Sweep <= a
// turn): the arc's ends and the meeting points of the tangents of its pieces.
void AddArcOutline(const TDPoint& S, double R, double A, double Sweep, std::vector<TDPoint>& Out) {
    R = std::fabs(R);
    if (!std::isfinite(R) || !std::isfinite(A) || !(Sweep > 0))
        return;
    const int32_t n =
        std::clamp(int32_t(std::ceil(Sweep * OutlineSides / (2 * std::numbers::pi))), 1, OutlineSides);
    const double d = Sweep / n, out = R / std::cos(d / 2);
    auto at = [&](double t, double r) { Out.push_back({S.X + r * std::cos(t), S.Y + r * std::sin(t)}); };
    at(A, R);
    for (int32_t k = 0; k < n; ++k)
        at(A + (k + 0.5) * d, out);
    at(A + Sweep, R);
}
} // namespace

T2DTransf DxfInsertTransf(const TDxfInsertBody& B, const TDPoint& Base, int32_t Col, int32_t Row) {
    const double r = B.Rot * OutlineRadOfDeg, cr = std::cos(r), sr = std::sin(r);
    const double sx = B.ScaleX != 0 ? B.ScaleX : 1, sy = B.ScaleY != 0 ? B.ScaleY : 1;
    const double ox = Col * B.ColSp, oy = Row * B.RowSp;
    T2DTransf k;
    k.A11 = cr * sx;
    k.A12 = -sr * sy;
    k.A21 = sr * sx;
    k.A22 = cr * sy;
    k.A10 = B.B.X + cr * ox - sr * oy - (k.A11 * Base.X + k.A12 * Base.Y);
    k.A20 = B.B.Y + sr * ox + cr * oy - (k.A21 * Base.X + k.A22 * Base.Y);
    return k;
}

int32_t DxfInsertCols(const TDxfInsertBody& B) {
    return std::max<int32_t>(B.Cols, 1);
}

int32_t DxfInsertRows(const TDxfInsertBody& B) {
    return std::max<int32_t>(B.Rows, 1);
}

// The points of the block element just read that its block's outline takes: those its box is formed
// from, curves by their polygons; an insert is kept until all blocks are read.
void TDxfObj::AddOutlineOf(const TDxfElemObj& El) {
    auto add = [this](const TDPRec3D& p) { FBlkPoints.push_back(p.XY()); };
    switch (El.Eh.Typ) {
    case POINT_:
        add(El.Body<TDPRec3D>());
        break;
    case SHAPE_:
        add(El.Body<TDxfShapeBody>().B);
        break;
    case LINE_: {
        const auto l = El.Body<TDxfLineBody>();
        add(l.A);
        add(l.B);
        break;
    }
    case CIRCLE_: {
        const auto c = El.Body<TDxfCircleBody>();
        AddArcOutline(c.S.XY(), c.R, 0, 2 * std::numbers::pi, FBlkPoints);
        break;
    }
    case ARC_: {
        const auto a = El.Body<TDxfArcBody>();
        double sweep = std::fmod(a.End - a.Start, 360.0);
        if (!(sweep > 0))
            sweep += 360;
        AddArcOutline(a.S.XY(), a.R, a.Start * OutlineRadOfDeg, sweep * OutlineRadOfDeg, FBlkPoints);
        break;
    }
    case LWPOLYLINE_: {
        const auto h = El.Body<TDxfLwPolyHdr>();
        for (int32_t i = 0; i < h.n; ++i)
            FBlkPoints.push_back(
                El.Body<TAcadLWVert>(DxfLwHeadLen + i * int32_t(sizeof(TAcadLWVert))).B2.XY());
        break;
    }
    case POLYLINE_: {
        const auto h = El.Body<TDxfPolyHdr>();
        // A polyface mesh's face records after its vertices hold no point.
        const int32_t n = (h.Flags & 64) ? std::min<int32_t>(h.n, h.G71) : h.n;
        for (int32_t i = 0; i < n; ++i)
            add(El.Body<TAcadVert>(DxfPolyHeadLen + i * int32_t(sizeof(TAcadVert))).B);
        break;
    }
    case A3FACE_:
        for (const TDPRec3D& c : El.Body<TDxf3DFaceBody>().C)
            add(c);
        break;
    case SOLID_:
    case TRACE_:
        for (const TDPRec3D& c : El.Body<TDxfTraceBody>().C)
            add(c);
        break;
    case INSERT_:
        FBlkRefs.push_back(El.Body<TDxfInsertBody>());
        break;
    default: {
        // A text by the corners of its box, which holds its frame.
        const TDRect& b = El.Eh.Lim;
        if (b.X1 <= b.X2)
            for (const TDPoint& p : {b.P1(), TDPoint{b.X2, b.Y1}, b.P2(), TDPoint{b.X1, b.Y2}})
                FBlkPoints.push_back(p);
        break;
    }
    }
}

void TDxfObj::CloseOutline(uint16_t iName) {
    if (iName == 0)
        return;
    if (FShapes.size() <= iName)
        FShapes.resize(size_t(iName) + 1);
    TBlockShape& s = FShapes[iName];
    s.Known = true;
    s.Own = OutlineHull(std::move(FBlkPoints));
    s.Refs = std::move(FBlkRefs);
    FBlkPoints.clear();
    FBlkRefs.clear();
}

// Every block's outline from its own points and the outlines of the blocks it inserts; a block that
// inserts itself, directly or through others, takes nothing from the insert that closes the ring.
void TDxfObj::ResolveOutlines() {
    std::vector<uint8_t> state(FShapes.size(), 0); // 1 being resolved, 2 resolved
    for (size_t i = 0; i < FShapes.size(); ++i)
        if (FShapes[i].Known && state[i] == 0)
            ResolveOutline(uint16_t(i), state);
    FOutlinesReady = true;
}

// Depth first without recursion: a chain of thousands of blocks is as good a file as any.
void TDxfObj::ResolveOutline(uint16_t iName, std::vector<uint8_t>& State) {
    std::vector<std::pair<uint16_t, size_t>> stack{{iName, 0}};
    State[iName] = 1;
    while (!stack.empty()) {
        auto& [name, next] = stack.back();
        TBlockShape& s = FShapes[name];
        if (next < s.Refs.size()) {
            const uint16_t inner = s.Refs[next++].iName;
            if (inner < FShapes.size() && FShapes[inner].Known && State[inner] == 0) {
                State[inner] = 1;
                stack.push_back({inner, 0});
            }
            continue;
        }
        std::vector<TDPoint> points = s.Own;
        for (const TDxfInsertBody& r : s.Refs) {
            if (r.iName >= FShapes.size() || State[r.iName] != 2)
                continue;
            const TAcadBlockDsc* blk = FindBlock(r.iName);
            const std::vector<TDPoint>& hull = FShapes[r.iName].Outline.Hull;
            if (!blk || hull.empty())
                continue;
            const TDPoint base = blk->B.XY();
            for (int32_t col : {0, DxfInsertCols(r) - 1})
                for (int32_t row : {0, DxfInsertRows(r) - 1}) {
                    const T2DTransf t = DxfInsertTransf(r, base, col, row);
                    for (const TDPoint& p : hull)
                        points.push_back(TransformDP(t, p));
                }
        }
        s.Outline.Hull = OutlineHull(std::move(points));
        InitDRectEmpty(s.Outline.Ext);
        for (const TDPoint& p : s.Outline.Hull)
            DRectIncludePt(p, s.Outline.Ext);
        State[name] = 2;
        stack.pop_back();
    }
}

const TDxfBlockOutline* TDxfObj::BlockOutline(uint16_t iName) const {
    if (!FOutlinesReady || iName == 0 || iName >= FShapes.size() || FShapes[iName].Outline.Hull.empty())
        return nullptr;
    return &FShapes[iName].Outline;
}

TDRect TDxfObj::InsertBox(const TDxfInsertBody& B) const {
    TDRect box;
    InitDRectEmpty(box);
    const TDxfBlockOutline* o = BlockOutline(B.iName);
    const TAcadBlockDsc* blk = o ? FindBlock(B.iName) : nullptr;
    if (!blk) {
        DRectIncludePt(B.B.XY(), box);
        return box;
    }
    const TDPoint base = blk->B.XY();
    for (int32_t col : {0, DxfInsertCols(B) - 1})
        for (int32_t row : {0, DxfInsertRows(B) - 1}) {
            const T2DTransf t = DxfInsertTransf(B, base, col, row);
            for (const TDPoint& p : o->Hull)
                DRectIncludePt(TransformDP(t, p), box);
        }
    return box;
}

bool TDxfObj::InsertFrame(const TDxfInsertBody& B, std::array<TDPoint, 4>& Corners) const {
    const TDxfBlockOutline* o = BlockOutline(B.iName);
    const TAcadBlockDsc* blk = o ? FindBlock(B.iName) : nullptr;
    if (!blk)
        return false;
    // The copies of the array, in block coordinates, lie along the axes at the spacing unscaled.
    const double sx = B.ScaleX != 0 ? B.ScaleX : 1, sy = B.ScaleY != 0 ? B.ScaleY : 1;
    const double dx = (DxfInsertCols(B) - 1) * B.ColSp / sx, dy = (DxfInsertRows(B) - 1) * B.RowSp / sy;
    const TDRect e{o->Ext.X1 + std::min(dx, 0.0), o->Ext.Y1 + std::min(dy, 0.0),
                   o->Ext.X2 + std::max(dx, 0.0), o->Ext.Y2 + std::max(dy, 0.0)};
    const T2DTransf t = DxfInsertTransf(B, blk->B.XY());
    Corners = {TransformDP(t, e.P1()), TransformDP(t, {e.X2, e.Y1}), TransformDP(t, e.P2()),
               TransformDP(t, {e.X1, e.Y2})};
    return true;
}

// The inserts stored before the block table was read take their boxes now, and the drawing's extent
// takes them in.
void TDxfObj::FixLateInsertBoxes() {
    if (!FLateInserts || !FOutlinesReady || !FHdrFile)
        return;
    TAcadElemHdr h;
    TDxfInsertBody b;
    for (int32_t n = 1; n <= FHdrFile->NumRec(); ++n) {
        FHdrFile->ReadRecNum(&h, n);
        if (h.Typ != INSERT_ || h.Len != int32_t(sizeof b) || h.DAdr < 0 ||
            int64_t(h.DAdr) + h.Len > FBodyEnd)
            continue;
        FBodyStream->Seek(h.DAdr, platform::TSeekOrigin::soBeginning);
        FBodyStream->Read(&b, h.Len);
        h.Lim = InsertBox(b);
        FHdrFile->WriteRecNum(&h, n);
        FCells.SetBox(n, h.Lim);
        DRectUnion(h.Lim, FLimDxf);
    }
}

} // namespace tarvo
