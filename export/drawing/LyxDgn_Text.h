// The lettering of the drawing's exports to DGN V7: the value of a dimension as a DGN text at its
// justification point (texts themselves through workdrawing's ZapisTextDgn).
#pragma once

#include "foundation/SIGLIB.h" // TDPoint
#include "workdrawing/DWorkGds_DgnGeom.h" // ZapisTextDgn

#include <cstdint>
#include <string>

namespace tarvo {

class TDgnObj;
class TElemObj;

// The value of a dimension (33, 112) of exactly one value in font 1: at the place the drawing letters it
// (its lettering sized by TxMerKoef, the store's text factor), turned and justified alike. 0, nothing
// written, for a dimension of another count of values.
int32_t ZapisKotuDgn(TDgnObj& Dgn, const TElemObj& El, double TxMerKoef, uint8_t Level, uint16_t Symbology);

} // namespace tarvo
