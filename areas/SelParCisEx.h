// The marking of a work drawing's parcel-number centroids by their properties, without its window: the
// elements counted as selected, the filters of a marking run, and the emptying of the selection.
#pragma once

#include "foundation/DSysUtil_Types.h" // TSelectType

#include <cstdint>

namespace tarvo {

class TAbstractRepos;
class TElemObj;

// Element flags of a confirmed geometric plan and of the orientation map, whose centroids never count.
inline constexpr uint16_t EFlagPlanOrMap = 0x08 | 0x20;

// The criteria of a marking run; the radio groups' items (0 "Netestovat").
struct TFiltrCentroidu {
    uint16_t PSS = 0;     // bit g: parcel group g checked
    int32_t Typ = 0;      // "Typ centroidu": 1 normal, 2 cancelled, 3 new
    int32_t ParId = 0;    // "PAR_ID v grafice": 1 without, 2 with
    int32_t Databaze = 0; // 1 not found, 2 found in the drawing's database
};

// A counted element: graphic, of a type byte other than 133 and 139.
bool PocitanyPrvek(const TElemObj& el);
// Whether the centroid tools may count or change an element by its type: of a stored type byte other than
// 133 and 139.
bool MenitelnyTyp(const TElemObj& el);
// The number of the drawing's selected counted elements.
int32_t PocetVybranych(TAbstractRepos& r);
// Selects (elSelect), deselects (elUnSelect) or inverts (elSwapSelect) every element that passes the
// filters, in one selection bracket; each change of the number of selected elements is added to count as it
// happens, so that a run cut short by a failure still counts what it changed.
void OznacCentroidy(TAbstractRepos& r, const TFiltrCentroidu& f, TSelectType mode, int32_t& count);
// Every selected counted element deselected.
void VyprazdniVyber(TAbstractRepos& r);

} // namespace tarvo
