// The image of chosen new points of a change transformed onto the digitised map: which points of the list
// may serve in the key, which selected points are left out of the transformation and why, and the heading
// of the usable points.
#pragma once

#include "pointlists/SezXYZ0.h" // TDSezRec_2

#include <string>

namespace tarvo {

// A point with a position whose image lies more than 0.0005 m from it.
bool PouzitelnyProKlic(const TDSezRec_2& r);
// Why a selected point is not transformed (" bod bez polohy", " bod z VFK", " zadany bod"); empty when it is.
std::string VynechanyBod(const TDSezRec_2& r);
// "Přehled bodů použitelných pro klíč - %d" for more than one point, else the "Málo bodů ..." warning
// (shown in red).
std::string HlavickaPouzitelnych(int32_t pocet, bool& malo);

} // namespace tarvo
