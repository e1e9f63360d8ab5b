// The work-point list: a temporary record file of work points, one per point taken from an element or
// from the coordinate list, sorted in the orders that find coincident points and give them numbers.
#pragma once

#include "foundation/DSysUtil_Types.h" // TSezTyp, CompareType
#include "pointlists/SezWorkSour.h"    // TWorkSourRec2

#include <cstdint>
#include <memory>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TDataTransfObj;
class TFile_Rec;
class TXyzActPoint;
struct TDSezRec_2;

// Work flags of the low word of stat4.
constexpr uint16_t wsProtokol = 0x0001; // protocol line on renumbering
constexpr uint16_t wsNahCb = 0x0002;    // a new number from the substitute series
constexpr uint16_t wsNoveCb = 0x0004;   // a new number was given
constexpr uint16_t wsCbSez = 0x0008;    // the number came from the list
constexpr uint16_t wsKonec = 0x0010;    // first or last vertex of a closed line
constexpr uint16_t wsBezCisel = 0x0020; // the element has no point numbers
constexpr uint16_t wsZnacka = 0x0040;   // a point-field point, or a symbol of a fixed number

inline uint16_t WsLow(const TWorkSourRec2& r) {
    return uint16_t(r.stat4 & 0xFFFF);
}
inline uint16_t WsHigh(const TWorkSourRec2& r) {
    return uint16_t(r.stat4 >> 16);
}
inline void SetWsLow(TWorkSourRec2& r, uint16_t w) {
    r.stat4 = (r.stat4 & 0xFFFF0000u) | w;
}
inline void SetWsHigh(TWorkSourRec2& r, uint16_t w) {
    r.stat4 = (r.stat4 & 0xFFFFu) | uint32_t(w) << 16;
}

// The new list point of a work point: image and position in metres, quality codes, attribute, number and
// the database bits of its status word.
TDSezRec_2 ListPointOf(const TWorkSourRec2& r, const TDataTransfObj& tr);

// Whether the work points' number order (CompCB) keeps cb together with every number the list takes
// for equal to it: 12-digit numbers of territories that order compares, or with a territory part of
// five digits or a version, are not.
bool KeptTogetherByNumber(TSezTyp typ, const TCisloBoduKM& cb);

// Work lists of a whole drawing are kept in memory up to this many bytes, then in a temporary file.
constexpr int64_t WorkInMemoryMax = 1900000000;
// The kind of work list (styMemory or styBuffered) for the points of count elements, three records each,
// kept in memory within limit bytes.
uint8_t WorkSourTyp(int32_t count, int64_t limit = WorkInMemoryMax);

class TWorkSour {
public:
    using TComp = CompareType (TWorkSour::*)(const void*, const void*) const;

    // aTyp: 0 a buffered temporary file, 1 memory, 2 a mapped temporary file.
    TWorkSour(TAbstractRepos* aOwn, uint8_t aTyp);
    ~TWorkSour();
    TWorkSour(const TWorkSour&) = delete;
    TWorkSour& operator=(const TWorkSour&) = delete;

    void Clear();
    int32_t NumRec() const;
    // Appends Wr, its Pid cleared first with pid0.
    void AddWr(bool pid0);
    // Records count from 1; outside the file r is zeroed and false answered.
    bool GetWr(TWorkSourRec2& r, int32_t i);
    void PutWr(const TWorkSourRec2& r, int32_t i);
    // The records od..po that lie in the file.
    std::vector<TWorkSourRec2> GetWrs(int32_t od, int32_t po);
    void Sort(TComp Value);
    // The record numbers in the order Sort(Value) would give them, the records left where they are,
    // for a file held in memory (false for another file or comparator). inElementOrder tells whether
    // the records stand in the element order (CompZpet1) as they are.
    bool SortedOrder(TComp Value, std::vector<int32_t>& order, bool& inElementOrder);
    // The coordinate list's current point.
    void BodToWr(const TXyzActPoint& WActBod, TWorkSourRec2& r) const;

    CompareType CompCB(const void* p1, const void* p2) const;
    CompareType CompXY(const void* p1, const void* p2) const;
    CompareType CompXYID(const void* p1, const void* p2) const;
    CompareType CompZpet1(const void* p1, const void* p2) const;

    TAbstractRepos* Own;
    TWorkSourRec2 Wr;
    int32_t fIndWr = -1;
    TSezTyp FSezTyp;

private:
    // A file held in memory is sorted by copies of the compared fields in the order the records would
    // take; false for another file or another comparator.
    bool SortInMemory(TComp Value);

    std::unique_ptr<TFile_Rec> fSou;
    // After a sort in memory that left the element order (CompZpet1): the order that takes the records
    // back into it, for the next sort into that order.
    std::vector<int32_t> FZpet;
};

} // namespace tarvo
