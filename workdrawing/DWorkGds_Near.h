// What the nearby-object search of the work drawing shares between its files: the option bits of
// the search word and the loading of an area's ring into a cursor.
#pragma once

#include "display/DgData_SelDef.h" // TElem_Set

#include <cstdint>
#include <initializer_list>

namespace tarvo {

class TAbstractRepos;
class TElemObj;
struct TRepStatRec;

// Bits of the snap option word (HledTypAkt) that the search reads.
constexpr uint16_t HledOptAreaPick = 0x0004;   // area-pick mode asked for
constexpr uint16_t HledOptMergeIds = 0x0010;   // merge the candidates of one point
constexpr uint16_t HledOptUserCmd = 0x0030;    // set while a user command runs
constexpr uint16_t HledOptListOnly = 0x0040;   // only points of the coordinate list
constexpr uint16_t HledOptAreaNoLink = 0x0400; // area picking without the parcel-table link
constexpr uint16_t HledOptKeepLines = 0x0800;  // line commands keep the type filter

// The set of the element type codes; every code but 0.
TElem_Set ElemTypes(std::initializer_list<int> codes);
TElem_Set AllElemTypes();

// Ring k of the area as a line element in the cursor's buffer; false past the last ring or for a
// ring that does not fit the area's body.
bool LoadRing(TAbstractRepos& r, const TElemObj& area, int32_t k, TRepStatRec& c);

} // namespace tarvo
