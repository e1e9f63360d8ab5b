// The spatial object groups of the OBR export: the ordered objects are split across the middle of their
// box until every group fits the readers' batches, a family (a parcel and what lies in it) staying whole;
// the groups then get their keys in the group table beside the point-number groups.
#pragma once

#include "pointlists/DGseRoot.h" // tLimita

#include <cstdint>
#include <vector>

namespace tarvo {

class TFile_Rec;
class TSkupCisla;
struct TObjObr;
namespace platform {
class TStream;
}

// The most objects and vertex records of a group that is not split further.
constexpr int32_t SkupMaxObj = 420;
constexpr int32_t SkupMaxUz = 6000;
// The key of the first object group: territory part 88, sketch 5001 and on.
constexpr uint16_t SkupKu = 88, SkupNac0 = 5001;

// Object record rec of an object file; a record the file lacks raises the stream's read error.
TObjObr CtiObjObr(TFile_Rec& f, int32_t rec);

struct TKrSkup {
    int32_t ssku = 0;            // the key, once assigned
    tLimita LimSk = EmptyLimita; // the box the group is split on
    tLimita LimOb = EmptyLimita; // the extent of its objects
    std::vector<int32_t> ob;     // record numbers in the ordered object file
    int32_t nUzSkup = 0;         // their vertex records

    bool Empty() const { return ob.empty(); }
};

class TSkCol {
public:
    void AppendSkup(TKrSkup&& s) { FItems.push_back(std::move(s)); }
    void Clear() { FItems.clear(); }
    int32_t Count() const { return int32_t(FItems.size()); }
    const TKrSkup& operator[](int32_t i) const { return FItems[size_t(i)]; }
    const std::vector<TKrSkup>& Items() const { return FItems; }

    // The groups of the objects of Obj (62-byte records, the family number in ocp) whose vertex records
    // lie in Uz at each object's oobr; Lim is the drawing's extent. Then every group gets its key in SkCis
    // through a point of its group, and its record there the mark of objects and their extent.
    void TvorSkupiny(TFile_Rec& Obj, platform::TStream& Uz, const tLimita& Lim, TSkupCisla& SkCis);

private:
    std::vector<TKrSkup> FItems;
};

} // namespace tarvo
