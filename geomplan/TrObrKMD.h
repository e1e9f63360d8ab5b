// The image of chosen new points of a change transformed onto the digitised map: which points of the list
// may serve in the key, which selected points are left out of the transformation and why, and the heading
// of the usable points.
#pragma once

#include "foundation/DCisBod.h"       // TCisloBoduKM
#include "foundation/SIGLIB_Transf.h" // T2DTransf
#include "pointlists/SezXYZ0.h"       // TDSezRec_2

#include <string>
#include <vector>

namespace tarvo {

class TListDatKlice;
class TXyzObj0;

// A point with a position whose image lies more than 0.0005 m from it.
bool PouzitelnyProKlic(const TDSezRec_2& r);
// Why a selected point is not transformed (" bod bez polohy", " bod z VFK", " zadany bod"); empty when it is.
std::string VynechanyBod(const TDSezRec_2& r);
// "Přehled bodů použitelných pro klíč - %d" for more than one point, else the "Málo bodů ..." warning
// (shown in red).
std::string HlavickaPouzitelnych(int32_t pocet, bool& malo);

// The result lines of a computed key: its two equations, its scales, rotation and mean error, the suspect
// point (empty without one) and the shift of the centroids.
std::vector<std::string> VysledekKlice(const TListDatKlice& l);
// The list's protocol of "Transformuj" before the transformed points: the key's kind, its rows with their
// residuals and the result lines.
std::vector<std::string> ProtokolKlice(const TListDatKlice& l, const std::vector<std::string>& vysledek);
// The point's image through the key from its position, saved with the flags 0x638001 and the note
// "transf.obr."; a point the list no longer has is skipped. False only when the list refused the save.
bool TransformujObraz(TXyzObj0& sez, const TCisloBoduKM& cb, const T2DTransf& klic);

} // namespace tarvo
