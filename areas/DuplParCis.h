// Duplicate parcel numbers: the parcel-number centroids of a drawing that share their number with another
// one, and single centroids marked to be cancelled in the exchange data, listed for repair.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TCentrIndex2

#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;

// Flags of a centroid's parcel id that the list reads.
inline constexpr int32_t DpZrusitVfk = 0x400; // marked to be cancelled in the exchange data
inline constexpr int32_t DpZanikla = 0x80;    // a parcel of the ceasing state
inline constexpr int32_t DpZVfk = 0x10000;    // taken from the exchange data
inline constexpr int32_t DpNova = 0x40;       // a parcel of the new state

// The listed centroids, in parcel order: every run of two or more centroids of one parcel number with all
// its centroids, except a cancelled one paired only with its ceasing counterpart, and a single centroid
// marked to be cancelled. A drawing numbering its parcels by texts gives its parcel-number texts.
// Centroids of a confirmed plan or of the orientation map never count.
std::vector<TCentrIndex2> NajdiDuplParCis(TAbstractRepos& r);

// The list line of a centroid: territory, parcel group, number and the mark of its first flag ("*", "-",
// "+", "n") with the parcel identifier, " ID=???????" without one.
std::string DuplParCisRadek(const TCentrIndex2& c);

} // namespace tarvo
