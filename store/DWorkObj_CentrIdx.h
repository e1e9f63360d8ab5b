// The centroid index of a drawing: one record per parcel-number centroid (or parcel-number text),
// sorted by parcel number, with the area element of the same number that contains the centroid.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TCentrIndex2, TNParCisRec

#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

class TAbstractRepos;
class TElemObj;
class TMemRec;

// Which text elements carry parcel numbers in a drawing without centroids: FID[i] is a text feature,
// SK[i] the parcel kind code its numbers get. nFid 0 indexes centroids.
struct TLpisTxtParCisDsc {
    uint16_t FID[9] = {};
    uint16_t SK[9] = {};
    uint16_t Map[9] = {};
    std::string fn;
    int32_t nFid = 0;
};

// The windows that show a drawing's centroid index told that it changed (message 1374).
void OznamZmenuCentroidu();

class TCentrIndex {
public:
    explicit TCentrIndex(TAbstractRepos& AOwn);
    ~TCentrIndex();
    TCentrIndex(const TCentrIndex&) = delete;
    TCentrIndex& operator=(const TCentrIndex&) = delete;

    // Table access.
    // Empties the table and returns the store to centroid mode.
    void Clear();
    void AppendRecord(const TCentrIndex2& Rec);
    // A record equal under the current order takes Rec's ind; otherwise Rec is appended.
    void TestAppendRecord(const TCentrIndex2& Rec);
    bool ReadRec(TCentrIndex2& cc, int32_t Index);
    void GetData(TCentrIndex2& p);
    TCentrIndex2* GetRecPtr(int32_t Index);
    TCentrIndex2* CentrMemory(int32_t Index) { return GetRecPtr(Index); }
    // 0 outside the table.
    int32_t GetInd(int32_t Index);
    int32_t GetIndA(int32_t Index);
    // The record probed by the last search.
    TCentrIndex2* FindRec();
    bool FindObj(const TCentrIndex2& Key, int32_t& iz, int32_t& ik);
    bool DelObj(const TCentrIndex2& Key);
    void Last();
    bool GotoKey(const TCentrIndex2& cc);
    // The first record equal to key, else the next greater one; false only past the end.
    bool GotoNearest(const TCentrIndex2& key);

    // Searches by parcel number. The element number of a record of the number, with the range of its
    // records in iz..ik; -1 (and iz = ik = -1) when absent. A building parcel noted 0x1000 is also
    // looked for as a land parcel.
    int32_t GetCentrIdx_(const TCentrIndex2& cc, int32_t& iz, int32_t& ik);
    bool CentrIdxGotoKey(const TCentrIndex2& pp);
    // By parcel number and element number.
    bool GotoKeyInd(const TCentrIndex2& cc);
    int32_t FindIndA(const TCentrIndex2& pp);
    int32_t CentrIndCount(const TCentrIndex2& pp);

    // Rebuild from the drawing, then sort and pair.
    void CreateCentrIdx();
    void SeradCentrIdx();
    // A text element of a listed feature whose text reads as a parcel number.
    bool TxtElToParCis(const TElemObj& el, TCentrIndex2& ci) const;
    // One line "KU;SK12;PC;POD;DIL;ZDP;KU_P" per record, in table order.
    void SaveAsCSV(const std::string& Jm);

    // Upkeep by the store. At the index build: area entries (true when the area carries a number) and
    // centroid entries, then the sort. On append and undelete an entry is made unless it is there; on
    // delete it goes. kind 0 centroids, 1 parcel-number texts; true when the element has an entry.
    void StartBuild();
    bool AddAreaEl(const TElemObj& el, int32_t elInd);
    void AddCentrEl(const TElemObj& el, int32_t elInd);
    void SortAfterBuild(bool anyArea);
    bool EnterElem(const TElemObj& el, int32_t elInd, int32_t kind);
    bool RemoveElem(const TElemObj& el, int32_t elInd, int32_t kind);

    int32_t Count() const;
    int32_t CurRec() const;
    void SetCurRec(int32_t Index);
    bool JePCN() const { return FJePCN; }
    TMemRec& Table() { return *CentrIdxN; }

    TLpisTxtParCisDsc LpisPC;
    TAbstractRepos& Own;

private:
    void SetStoreOrder();
    void FillKatuzeList();
    int32_t LookUp(const TCentrIndex2& cc, int32_t& iz, int32_t& ik);
    // The entry of a centroid (kind 0) or parcel-number text (kind 1); false for other elements.
    bool ElemRecord(const TElemObj& el, int32_t elInd, int32_t kind, TCentrIndex2& r) const;

    std::unique_ptr<TMemRec> CentrIdxN;
    bool FJePCN = false;
};

} // namespace tarvo
