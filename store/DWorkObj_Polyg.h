// The polygon of a closed line or an area: its parts (the outer ring and the holes) with their vertices in
// metres, the areas from the image and the position coordinates, the perimeter, the quality summary and
// the area protocol.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "foundation/DSysUtil_Types.h"   // TXYpolType
#include "store/DWorkObj_Vert.h"         // TLyxDVert_2N

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TElemObj;

// The quality and area summary of a polygon or of one of its parts.
struct TPolygPloRec0 {
    int32_t MaxTp = 0; // worst quality class of the corners, 0 not evaluated
    int32_t KvalV = 0; // 2 at the start, 0 when the quality evaluation failed
    TKK2Rec MinKK, MaxKK;
    double Obvod = 0;
    double Plo = 0;    // signed, from the image points
    double PloGpu = 0; // signed, from the position points (the image point where a vertex has none)
    TXYpolType JePolArea = noXYpol;
};

struct TPolygPloRec {
    int32_t iCast = 0; // 0 the outer ring
    int32_t nVe = 0;
    int32_t nPol = 0;    // vertices with position points
    int32_t nGpuPol = 0; // of them those of a geometric plan's quality
    TPolygPloRec0 stC;
    bool JeP = false;   // every vertex has a position point and the store uses them
    bool JeUza = false; // the ring is closed
};

class TPolygObj;

// One ring of a polygon.
class TCastPolygObj {
public:
    explicit TCastPolygObj(TPolygObj* own);
    void Clear();
    // Fills the part from a raw ring record (head and line body) with its index.
    void CastFromPel(std::span<const uint8_t> pel, int32_t k);
    void ComputeArea();
    // One line per vertex, as the area protocol prints them.
    void TiskVrcholy(std::vector<std::string>& st) const;

    TPolygObj* FOwn = nullptr;
    TLyxDVert_2NDA vvA;
    TLyxDVert_2NDA vvAX; // working copy, room for two more vertices
    TPolygPloRec sta;

private:
    // The circle area of three points (signed), false without a circle.
    static bool CircleArea(const TDPoint& a, const TDPoint& b, const TDPoint& c, double& area);
    double SegmentLength(int32_t i) const;
    TDPoint ListPoint(int32_t i) const;
};

class TPolygObj {
public:
    explicit TPolygObj(TAbstractRepos* own);
    void Clear();
    // 0 built, -1 a line that is not closed, -2 another type, -3 a deleted element, -4 no element.
    int32_t InitPolygObj(TElemObj* e);
    // The vertex lines of every part; false without a list or an element.
    bool TiskPlochy(std::vector<std::string>* st) const;
    // The whole area protocol for the highest quality code MaxKK; false without a list.
    bool TiskPlochyKomplet(std::vector<std::string>* st, int16_t MaxKK, bool proGp) const;
    void InitPolygPloRec0(TPolygPloRec0& r) const;
    TElemObj* LinO() const { return FLinO; }

    TElemObj* FLinO = nullptr;
    std::vector<std::unique_ptr<TCastPolygObj>> poList;
    TAbstractRepos* XOwn = nullptr;
    bool jear = false; // the element is an area
    bool je2 = false;  // vertices may carry position points
    int32_t DesM = 2;
    TPolygPloRec0 st0;

private:
    void AddCast(std::span<const uint8_t> pel, int32_t k);
};

} // namespace tarvo
