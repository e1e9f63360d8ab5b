// Lists of selected objects and of intersections, with the orders and duplicate rules of the searches
// over a drawing, and the result container of a line check.
#pragma once

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/DSysUtil_Types.h"  // CompareType, LoadAt, StoreAt

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tarvo {

#pragma pack(push, 1)

// Two objects that meet, and the number of the point at the place (or -1).
struct TIntersectRecX {
    TObjSelect e1;
    TObjSelect e2;
    int32_t IdBod = 0;
};

#pragma pack(pop)

static_assert(sizeof(TIntersectRecX) == 144 && offsetof(TIntersectRecX, e2) == 70 &&
              offsetof(TIntersectRecX, IdBod) == 140);

// The fields of a selection that the lists read: the identity's variant part holds a part number and
// a vertex index; the search lists keep a Single sort key S in the vertex-index place.
constexpr size_t SelVariantAt = offsetof(TObjSelect, Data) + TObjIdent2::VariantAt;
inline int32_t SelPart(const TObjSelect& o) {
    return LoadAt<int32_t, SelVariantAt>(o);
}
inline void SetSelPart(TObjSelect& o, int32_t v) {
    StoreAt<int32_t, SelVariantAt>(o, v);
}
inline int32_t SelVert(const TObjSelect& o) {
    return LoadAt<int32_t, SelVariantAt + 4>(o);
}
inline void SetSelVert(TObjSelect& o, int32_t v) {
    StoreAt<int32_t, SelVariantAt + 4>(o, v);
}
inline float SelS(const TObjSelect& o) {
    return LoadAt<float, SelVariantAt + 4>(o);
}
inline void SetSelS(TObjSelect& o, float v) {
    StoreAt<float, SelVariantAt + 4>(o, v);
}

// A record table with a working record in which callers build a record before appending it.
class TSelIntersectObj0 : public TMemRec {
public:
    using TMemRec::TMemRec;
    TIntersectRecX wint;
};

// Intersections: TIntersectRecX records, sorted by CompID.
class TIntersectObj : public TSelIntersectObj0 {
public:
    // Positions count as equal within 1.5 × atol.
    explicit TIntersectObj(double atol);

    // By e1's and e2's object, e1's and e2's vertex index, then e1's position X and Y within tola.
    CompareType CompID(const void* p1, const void* p2) const;
    CompareType CompE1X(const void* p1, const void* p2) const;
    CompareType CompE1Y(const void* p1, const void* p2) const;

    double tola = 0;
};

// Selected objects: TObjSelect records, unsorted until a caller sets an order.
class TObjSelectMem : public TSelIntersectObj0 {
public:
    TObjSelectMem();

    // By the position's X, then its Y.
    CompareType CompXY(const void* p1, const void* p2) const;
    // The first record of object IDO becomes current.
    bool FindIDO(int64_t IDO);
};

// Crossings of a scan line and objects near a point; kept sorted by CompXS from creation.
class TPrusRovOsXObj : public TObjSelectMem {
public:
    TPrusRovOsXObj();

    // By S, then the object, then the low 16 bits of the part number.
    CompareType CompXS(const void* p1, const void* p2) const;
    CompareType CompIDO(const void* p1, const void* p2) const;
    TSortComp CompXSMethod() const { return MethodComp(*this, &TPrusRovOsXObj::CompXS); }
    TSortComp CompIDOMethod() const { return MethodComp(*this, &TPrusRovOsXObj::CompIDO); }

    // Index of the first record whose S is not negative (NaN counts as such); else the last index.
    int32_t PrvniKladny();
    // Of the records of object IDO, the one with the largest S (the later one on a tie) becomes current.
    bool FindIDOMaxS(int64_t IDO);
};

struct TTestSpojParam {
    double MinLen = 0.14;
    double MaxLen = 200;
    double BlBoDist = 0.14;
    double BlBoD = 0.14;
    bool JeDupl = true;
    bool JeMMin = true;
    bool JeMMax = true;
    bool JeVolKon = true;
    bool JePruse = true;
    bool JeBlBo = true;
};

// The findings of one check of the lines of a drawing.
class TTestSpojErr {
public:
    TTestSpojErr();

    bool JeDupl() const { return FPar.JeDupl; }
    void SetJeDupl(bool v) { FPar.JeDupl = v; }
    bool JeVolKon() const { return FPar.JeVolKon; }
    void SetJeVolKon(bool v) { FPar.JeVolKon = v; }
    bool JePruse() const { return FPar.JePruse; }
    void SetJePruse(bool v) { FPar.JePruse = v; }
    bool JeBlBo() const { return FPar.JeBlBo; }
    void SetJeBlBo(bool v) { FPar.JeBlBo = v; }
    // The checks that need a search index of the drawing.
    bool JeTree() const { return FPar.JeDupl || FPar.JeVolKon || FPar.JePruse; }
    bool JeNakresli() const { return JeTree() || FPar.JeBlBo; }
    bool JeMinMax() const { return FPar.JeMMax || FPar.JeMMin; }

    // FGds: the handle of the checked drawing source, written into the working records.
    void SetFGds(uint32_t FGds);
    void Clear();
    // Puts every list in its final order.
    void SeradErr();
    // Normalises each pair (lower object first), with kriz adds every pair mirrored, sorts by the
    // first object and keeps one record per first object, part and S.
    static void SeradPruseR(TIntersectObj& PruseX, bool kriz);

    TTestSpojParam FPar;
    int32_t Lim_Inc = 0; // BlBoD in centimetres
    std::unique_ptr<TObjSelectMem> Dupl;
    std::unique_ptr<TObjSelectMem> MMin;
    std::unique_ptr<TObjSelectMem> MMax;
    std::unique_ptr<TObjSelectMem> VolKon;
    std::unique_ptr<TObjSelectMem> BlBo;
    std::unique_ptr<TIntersectObj> Pruser;
    std::unique_ptr<TIntersectObj> PrusTx;
    TMemRec* AErr = nullptr; // the list shown, one of the above
};

} // namespace tarvo
