// Area lists: the closed areas a tool finds in a drawing (one record per ring with its limits, defining
// point, signed area and edge list), their order by size with rings found twice paired, and the list of
// parcel-number centroids inside each area with the ordering that puts the most plausible number first.
#pragma once

#include "foundation/DLibType_Records.h" // TDispHdr
#include "foundation/DSysUtil_Parcels.h" // TCentrIndex2, TPloPomNRec, TKK2Rec
#include "foundation/DSysUtil_Types.h"   // CompareType
#include "foundation/SIGLIB.h"           // TLPoint, TLRect, TDPoint
#include "store/DWorkObj_Bodies.h"       // TCentrParamRec

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TElemObj;
class TFile_Rec;
class TMemRec;
class TPlochyCentrList;
struct TMemParQydRec;

// The kind of an area: which parcel numbers belong in it.
using TTypPlochy = uint8_t;
constexpr TTypPlochy MaxTypPlochy = 17;
// The label the area tools show for a kind (0..17).
std::string TypPlochyCaption(TTypPlochy t);
// The kinds of the land register (PK): 2, 4, 7, 13.
bool JePkTypPlochy(TTypPlochy t);

#pragma pack(push, 1)

struct TPloEntDscRec {
    int32_t Start = 0; // byte offset in the edge stream
    int32_t Count = 0;
};

struct TPlochaRec2 {
    int32_t PLID_ = 0;
    int32_t VCount = 0;
    int32_t VIndex = 0;
    int32_t VDatLen = 0;
    TLPoint DefB;
    TLPoint DefTx;
    double PG = 0;
    double P_0 = 0;
    double P_GP = 0;
    double P_Dulp = 0;
    int32_t Pl_Db = 0;
    TLRect LimL;
    uint16_t nCent = 0, nTxtID = 0, nDupl = 0, nKult = 0;
    int32_t StartKult = 0, TxtID = 0, BlokInd = 0, Opr = 0, LvCis = 0, ExtData = 0;
    TPloEntDscRec EntDsc;
    TPloPomNRec Pom1_; // Prev and Next, or the area's own parcel number
    int32_t CentrElInd = 0;
    int64_t ID_PARx = 0, Par_ID = 0;
    bool JeLaso = false;
    bool JinCentr = false;
    uint8_t PloStat = 0;
    TCentrParamRec cpar;
    int32_t IndList = 0;
    TKK2Rec ElMaKK;
    uint32_t AsocID = 0;
    TPlochyCentrList* CO = nullptr; // owned by the list's COList
    TDispHdr dh;
    uint32_t FillColor = 0;

    void SetPrev(int32_t v) { Pom1_.ccN.Cflag4 = v; }
    void SetNext(int32_t v) { Pom1_.ccN.ParPodDil = v; }
};

#pragma pack(pop)

// A record as an area list starts it: zeroed, its links, extended data and list index -1.
TPlochaRec2 NewPlochaRec();

// The abstract area list.
class TPlochyObj0 {
public:
    explicit TPlochyObj0(TAbstractRepos* aOwn);
    virtual ~TPlochyObj0();
    TPlochyObj0(const TPlochyObj0&) = delete;
    TPlochyObj0& operator=(const TPlochyObj0&) = delete;

    // Area Index into wObj and PloR; false outside the table.
    virtual bool NactiPlochu(int32_t Index) = 0;
    // Linear search; -1 when absent.
    int32_t FindPLID_(int32_t Value);
    // By size, rings found twice paired (the negative first); rebuilds PLID_Ind.
    void SortPlocha();
    void IndexPLID();
    void Clear0();
    void ClearTxtCentr();
    void ClearExtData();
    // A new centroid list of the record at def with the area's size and the list's kind, registered in
    // COList.
    TPlochyCentrList& AddCOList(TPlochaRec2& r, const TDPoint& def);
    // The record's reference point in metres.
    TDPoint DefPoint(const TPlochaRec2& r) const;
    void COListDokonci();
    void COPripravDilKP();
    void COListDokonciDilPK();
    // The area order: areas of nearly equal size whose defining points lie under 10 units apart are one
    // group (negative first); otherwise by size, vertex count and id. Not a strict weak order: sort with
    // the record table's own sort.
    CompareType CompPlocha(const void* P1, const void* P2) const;
    // One ring found twice (a face and its outline): nearly equal sizes, defining points close together.
    static bool SameRing(const TPlochaRec2& a, const TPlochaRec2& b);

    TPlochaRec2* Rec(int32_t Index);
    int32_t Count();

    TAbstractRepos* Own;
    std::unique_ptr<TMemRec> Plo;     // TPlochaRec2
    std::unique_ptr<TMemRec> ExtData; // the area tools' extended data, none by default
    uint16_t eTypI = 0;
    std::vector<std::unique_ptr<TPlochyCentrList>> COList;
    TTypPlochy TypPlochy = 0;
    TDispHdr FDHdr;
    uint8_t Flvl = 0, xFCol = 0;
    uint16_t FIDF = 0;
    uint16_t CentrTyp = 0, CentrTyp1 = 0;
    TPlochaRec2 PloR;
    std::unique_ptr<TElemObj> wObj;
    int32_t BezCentr = 0, VicCentr = 0, TotCentr = 0, nGener = 0;
    int32_t aInd = -1;
    std::unique_ptr<std::vector<int32_t>> LasoList; // edges found more than once in an area's edge list
    std::vector<int32_t> PLID_Ind;                  // area id to record number
    bool ByloZpres = false;

protected:
    // The list's appearance and its element type (typ12 in drawings of 12-digit numbers, typ15 else), with
    // its work element.
    void InitAppearance(uint8_t aLvl, uint8_t aCol, uint16_t aaIDF, uint8_t typ12, uint8_t typ15);
    // The work element of the list's type and appearance.
    void MakeWorkObj(std::unique_ptr<TElemObj>& obj) const;
    void SortBy(const TSortComp& comp);

private:
    void PairTwins();
    void CountFinish(bool pk);
};

// Areas built from closed rings; their vertices wait in a temporary record file.
class TPlochyObj : public TPlochyObj0 {
public:
    // The work element: line and fill colour aCol, fill style 7, level aLvl, feature aaIDF.
    TPlochyObj(TAbstractRepos* aOwn, uint8_t aLvl, uint8_t aCol, uint16_t aaIDF);
    ~TPlochyObj() override;

    // The closed element as an area; MEntDsc the signed element numbers of its edges, or none. Rings
    // of fewer than 3 vertices (other than a circle) and the type bytes 134 and 140 are not taken.
    void AddPlocha(TElemObj& ela, const std::vector<int32_t>* MEntDsc);
    bool NactiPlochu(int32_t Index) override;
    void Clear();
    CompareType CompDiry(const void* p1, const void* p2) const;
    TFile_Rec& Bo() { return *FBo; }
    // The current area's edge list.
    const std::vector<int32_t>& MElDsc() const { return FElDsc; }

private:
    std::unique_ptr<TFile_Rec> FBo;
    std::vector<int32_t> FElDsc; // all areas' edge lists, one after another
};

// One centroid found inside an area.
struct TErrCentrDsc {
    std::string Caption31; // the number as text (at most 31 characters)
    bool jeDupl = false;
    bool JinCentr = false; // foreign to the area's kind, or a marker entry
    bool JinLV = false;
    bool JeGener = false;
    bool JeTopCentr = false;
    TDPoint cp;
    int32_t PlDb = -1;
    int32_t LV = -1;
    TCentrIndex2 ci;
};

// Marker entries carry no element: their ind is one of these.
constexpr int32_t MarkerNoPK = int32_t(0x80000001);
constexpr int32_t MarkerNoKN = int32_t(0x80000002);
constexpr int32_t MarkerNoOwn = int32_t(0x80000003);
inline bool IsMarkerInd(int32_t ind) {
    return ind >= MarkerNoPK && ind <= MarkerNoOwn;
}

class TPlochyCentrList {
public:
    TPlochyCentrList(const TDPoint& ADefB, double APlGr, TTypPlochy tpl);

    // A centroid record found inside the area: an entry with that element number answers its index.
    int32_t AddCi(const TCentrIndex2& cidx, const TDPoint& XYD);
    int32_t AddCiTx(const std::string& tx, int32_t ElInd, const TDPoint& XYD);
    // A copy of an entry of another list.
    int32_t Append(const TErrCentrDsc& Value);
    void SetLVPlDb(int32_t Index, const TMemParQydRec& db);
    void Usporadej();
    void PripravDilPK();
    void UsporadejDilPK();

    int32_t Count() const { return int32_t(Cia.size()); }

    TTypPlochy FTypPlochy;
    bool FPkPlocha;
    TDPoint FDefB;
    double PlGr;
    bool JeDupl = false;
    int32_t nDupC = 0;
    int32_t nTotC = 0;
    int32_t nDilV = 0;
    int32_t nApp = 0;
    std::vector<TErrCentrDsc> Cia;

private:
    int32_t LastWithInd(int32_t ind) const;
    int32_t LastWithText(const std::string& text) const;
    bool Foreign(const TCentrIndex2& ci) const;
    void Finish();
};

} // namespace tarvo
