// The areal list: the area list filled from areal elements (outer ring and holes), kept as raw records
// and loaded on demand, with a limit index for the question which areal holds a point. Areals of
// negative area (outer boundaries of groups of areas) are kept apart as block areas.
#pragma once

#include "store/DWorkObj_Plochy.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tarvo {

class TElemObj;
class TObjLimIdx_0;

// f(ring, n) for every boundary element number n of the areal's rings (negative where the ring runs against
// the line): the records of kind 4099 among each ring's first 32 live attribute records; deleted records are
// passed over.
void EachRingEdge(const TElemObj& areal, const std::function<void(int32_t ring, int32_t n)>& f);

#pragma pack(push, 1)
// A culture symbol found in an areal.
struct TPloKultRec {
    int32_t PLID_ = 0;
    int32_t ElInd = 0;
    uint16_t Index = 0;
    uint16_t KIDF = 0;
    TLPoint DefK;
    float Offs = 0;
};
#pragma pack(pop)
static_assert(sizeof(TPloKultRec) == 24);

class TArealObj : public TPlochyObj0 {
public:
    TArealObj(TAbstractRepos* aOwn, uint8_t aLvl, uint8_t aCol, uint16_t aaIDF, TTypPlochy tpl);
    ~TArealObj() override;

    void Clear();
    // The areal element with obv as the template of its record; ObvDh 1 keeps the template's link and
    // appearance. An element that forms no areal beeps and is refused (false).
    bool AddAreal(const TPlochaRec2& obv, TElemObj& aObj, bool NulOpr, int32_t ObvDh);
    // Every areal element of the drawing (levels 1 to 127).
    void LoadFromArealy();
    bool NactiPlochu(int32_t Index) override;
    bool NactiBlokPlochu(int32_t Index);
    void CreateObjLimIdx_T();
    void CreateObjLimIdx_4();
    // The areal holding P, or -1. With NaHr areals whose outline P lies on go there instead. Without the
    // index (or with NaHr) the largest (metoda false) or the smallest positive (metoda true) wins.
    int32_t DpInAreal(const TDPoint& P, std::vector<int32_t>* NaHr, bool Vnitro, bool metoda);
    int32_t DpInBlokAreal(const TDPoint& P);
    // The culture symbols of the features inside the areals: every symbol that take accepts (with the areal
    // holding it) becomes one more culture record of that areal; the areals' cultures then in their order.
    void NactiKultury(TAbstractRepos& r, std::span<const uint16_t> idfs,
                      const std::function<bool(const TElemObj& symbol, int32_t a)>& take);
    void PriradKultury();
    void GetPlorKult(const TPlochaRec2& PPloR, int32_t Index);
    // The centroid list of the loaded areal (PloR): -1 none, 0 a numbered centroid of the index, 1 or 2
    // a text (s).
    int32_t JeCentrCislo(int32_t& iz, int32_t& ik, std::string& s, TCentrIndex2& pp);
    // A record of IndexParCis: an area's parcel key and its record number.
#pragma pack(push, 1)
    struct TParCisIndex {
        TNParCisRec cc;
        int32_t i;
    };
#pragma pack(pop)
    static_assert(sizeof(TParCisIndex) == 20);
    // mm: records of TParCisIndex, sorted by number.
    void IndexParCis(TMemRec* mm);
    void ListCisel(const std::string& jm);
    // A new drawing jm beside the list's drawing with the areals (feature "Pomocná 3") and their numbers
    // as texts (feature "Výměra"); nothing without the work drawing's auxiliary drawings. Areals that fail
    // are left out.
    void CreateQydAreal(const std::string& jm);
    bool PrepisAreal(int32_t Index, TElemObj& aObj);
    int32_t SubElInAreal(const TElemObj&) const { return -1; }

    // By the number key (CompCislo).
    void SortCislo();
    void SortPuNum();
    void SortZabStavba();
    void SortNumTxtCentr();
    void SortNumCentr();
    void SortNumKult();
    void SortNVert();
    void SortPlocha0();
    void SortLV();
    CompareType CompKult1(const void* p1, const void* p2) const;
    CompareType CompPlocha0(const void* p1, const void* p2) const;
    CompareType CompLV(const void* p1, const void* p2) const;
    CompareType CompCislo(const void* p1, const void* p2) const;
    CompareType CompZabStavba(const void* p1, const void* p2) const;
    CompareType CompPrev(const void* p1, const void* p2) const;

    uint8_t TypI() const { return uint8_t(eTypI & 0xFF); }
    TPlochaRec2* BlokRec(int32_t Index);

    std::vector<uint8_t> Pely; // the records of all areals and block areas
    std::unique_ptr<TMemRec> PloBlok;
    std::unique_ptr<TMemRec> Kultury; // TPloKultRec
    std::unique_ptr<TElemObj> wObjBlok;
    TLPoint Flp_;
    TDPoint FDp_;
    TLRect LimA;
    uint16_t K301 = 0, K402 = 0, K402P = 0, K403 = 0, K403P = 0, K404 = 0, K405 = 0;
    TPloKultRec KRec;
    std::unique_ptr<TObjLimIdx_0> ObjLimIdx;
    bool JsouDily = false;

private:
    void BuildIndex(bool rtree);
    bool LoadRec(const TPlochaRec2& r, TElemObj& into);
    // Fields of the record from the areal element and its place in Pely.
    void TakeElement(TPlochaRec2& r, TElemObj& aObj);
    std::string FirstText(const TPlochaRec2& r) const;
    int32_t EvalCentr(const TPlochaRec2& r, int32_t& iz, int32_t& ik, std::string& s, TCentrIndex2& pp);
    int32_t FIndexKind = 0; // 0 none, 1 R-tree, 2 quad grid
};

} // namespace tarvo
