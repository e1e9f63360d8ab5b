// Joining lines end to end and splitting a line at an inner vertex, arcs kept whole on both sides.
#include "store/DWorkObj.h"

#include <cmath>
#include <cstring>

namespace tarvo {

// Appends aPoly's vertices after this line's own. With SkipFirst zero or more, ends within that
// distance merge into one vertex and a wider gap becomes a straight segment; a negative SkipFirst
// appends the vertices as they are. Bridging a gap changes the first vertex of aPoly itself.
bool TElemObj::Joint(TElemObj* aPoly, double SkipFirst) {
    if (!aPoly || !IsLineType(Code()))
        return false;
    const int32_t m = nVertex(), a = aPoly->nVertex();
    if (a == 0)
        return true;
    const bool joins = m > 0 && SkipFirst >= 0 && DistDP(GetXY(m - 1), aPoly->GetXY(0)) <= SkipFirst;
    // Merged ends count once: 3 and 4 vertices give 6.
    if (m + a - (joins ? 1 : 0) > MaxLineVertices)
        return false; // the count would not fit the line's header
    int32_t skip = 0;
    if (m > 0 && SkipFirst >= 0) {
        if (!joins) {
            aPoly->SetGeom(0, 1); // a straight connecting segment
        } else {
            skip = 1;
            // The joint takes the line attributes of the joined first vertex, keeping its own geometry.
            TLineAtr own = GetLineAtr(m - 1);
            const TLineAtr other = aPoly->GetLineAtr(0);
            own.Atr_S = other.Atr_S;
            own.stc = other.stc;
            SetLineAtr(m - 1, own);
        }
    }
    SetnVertex(m + a - skip);
    TLineBodyView to, from;
    if (!LineView(to) || !aPoly->LineView(from))
        return false;
    if (to.lenV == from.lenV) {
        std::memcpy(to.Vert(m), from.Vert(skip), size_t(a - skip) * size_t(to.lenV));
    } else {
        // Vertices of different lengths can't be copied as one block, so each goes through
        // TLyxVert_2.
        for (int32_t k = skip; k < a; ++k) {
            TLyxVert_2 v;
            aPoly->GetVertN(v, k);
            PutVertN(v, m + k - skip);
        }
    }
    if (nVertex() == 1 && aPoly->R_KruhL() != UndefCoordL)
        SetR_KruhL(aPoly->R_KruhL());
    ElStat |= esGeom;
    return true;
}

// Reverses and joins a copy, so aPoly keeps its order and geometry. An empty aPoly gives 0 here,
// while Joint returns true for it.
int32_t TElemObj::JointReverse(const TElemObj* aPoly, double SkipFirst) {
    if (!aPoly || aPoly->nVertex() == 0)
        return 0;
    const std::unique_ptr<TElemObj> copy = aPoly->CopyToNew();
    copy->Reverse();
    return Joint(copy.get(), SkipFirst) ? 1 : 0;
}

// A vertex within 1 stored unit of the last one is not added; the last one's index is returned and
// its attributes stay.
int32_t TElemObj::JointVertN(const TLyxVert_2& v) {
    const int32_t n = nVertex();
    if (n > 0) {
        const TLPoint last = GetLXY(n - 1);
        if (std::hypot(double(v.PL.XYL.X) - last.X, double(v.PL.XYL.Y) - last.Y) <= 1)
            return n - 1;
    }
    return AddVertN(v);
}

// The split vertex ends up in both lines: 5 vertices split at 2 leave 0 to 2 here and give 2 to 4
// to the tail. This line is cut only after the tail is complete, so a false return leaves it and
// NewPoly unchanged.
bool TElemObj::UnJoint(int32_t Index, std::unique_ptr<TElemObj>& NewPoly) {
    TLineBodyView v;
    if (!IsLineType(Code()) || !LineView(v) || Index <= 0 || Index >= v.n - 1 || v.lenV <= VertGeoOfs)
        return false;
    std::unique_ptr<TElemObj> tail;
    try {
        tail = std::make_unique<TElemObj>(Own, FElTyp.wtyp());
    } catch (const std::exception&) {
        return false;
    }
    tail->dh() = dh();
    tail->eh().Lvl = eh().Lvl;
    tail->ElIdx.eid.Lvl = eh().Lvl;
    tail->eh().EFlag = eh().EFlag;
    tail->eh().IDF = eh().IDF;
    tail->ed()[0] = uint8_t(v.lenV);
    const int32_t count = v.n - Index;
    tail->SetnVertex(count);
    TLineBodyView t;
    if (!tail->LineView(t))
        return false;
    std::memcpy(t.Vert(0), v.Vert(Index), size_t(count) * size_t(v.lenV));
    const uint8_t splitKind = v.Kind(Index);
    t.Vert(0)[VertGeoOfs] &= 0xF0;

    TDPoint m1, m2;
    bool arcSplit = false;
    if (splitKind == 2) {
        int32_t run = 0;
        // Each arc takes two vertices of kind 2, middle then end, so an odd run after the split
        // means it fell on a middle. With kinds 0 2 2 2 2, index 1 leaves 3 and index 2 leaves 2.
        for (int32_t k = 1; k < t.n && t.Kind(k) == 2; ++k)
            ++run;
        if (run % 2 == 1) {
            // The split vertex is an arc middle: both halves get a middle point of their own.
            TDPoint c;
            double r = 0, s1 = 0, s2 = 0;
            const TDPoint a = GetXY(Index - 1), m = GetXY(Index), e = GetXY(Index + 1);
            if (ArcThrough(a, m, e, c, r, s1, s2)) {
                const double sg = r >= 0 ? 1 : -1, rad = std::fabs(r);
                const double a1 = AzimuthDP(c, a), a2 = AzimuthDP(c, m);
                // Half of each sweep from its starting azimuth: from azimuth 0, a positive quarter
                // turn puts m1 at 45 degrees.
                m1 = {c.X + rad * std::cos(a1 + sg * s1 / 2), c.Y + rad * std::sin(a1 + sg * s1 / 2)};
                m2 = {c.X + rad * std::cos(a2 + sg * s2 / 2), c.Y + rad * std::sin(a2 + sg * s2 / 2)};
                tail->InsDPoint(m2, 1);
                // The low four bits of 18 are kind 2, an arc middle.
                tail->SetGeom(1, 18);
                arcSplit = true;
            } else {
                tail->SetGeom(1, 1);
            }
        }
    }
    if (eh().ALen_ != 0)
        tail->AssignAtr(*this);
    tail->GetLengthL();
    tail->ComputeLimits();

    SetBodyAt<uint16_t>(2, uint16_t(Index + 1));
    ComputeDataLen();
    if (arcSplit) {
        // Inserted after the cut, m1 pushes the split vertex to Index + 1, where it ends the arc.
        InsDPoint(m1, Index);
        SetGeom(Index, 18);
    }
    ElStat |= esGeom;
    GetLengthL();
    ComputeLimits();
    NewPoly = std::move(tail);
    return true;
}

} // namespace tarvo
