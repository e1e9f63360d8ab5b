// The lettering of the drawing's exports to DGN V7: a text element, and the value of a dimension, as
// DGN texts at their justification point.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstdint>
#include <string>

namespace tarvo {

class TDgnObj;
class TElemObj;

// The text Tx at its justification point P (world; without PosCen its lower left corner) in design-unit
// sizes, turned by Rotace radians; in a 3D design file at height 0. The words written, 0 when the model
// refused it.
int32_t ZapisTextDgn(TDgnObj& Dgn, uint8_t Level, uint16_t Symbology, uint8_t Centr, uint8_t Font,
                     double Sirka, double Vyska, double Rotace, const TDPoint& P, const std::string& Tx,
                     bool PosCen = true);
// The text Tx at the element's point, justified and turned as the element (a text or a label), its width
// and height × the model's ScaleText × Faktor.
int32_t ZapisTextDgn(TDgnObj& Dgn, const TElemObj& El, const std::string& Tx, uint8_t Level,
                     uint16_t Symbology, uint8_t Font, double Faktor);
// A text element (17) in Font at its point, justified and turned as the drawing shows it, its width and
// height × the model's ScaleText × Faktor (the store's text factor, or 1 for sizes kept as they are); in
// a 3D design file at height 0. The words written, 0 when the model refused it.
int32_t ZapisTextDgn(TDgnObj& Dgn, const TElemObj& El, uint8_t Level, uint16_t Symbology, uint8_t Font,
                     double Faktor);
// The value of a dimension (33, 112) of exactly one value in font 1: at the place the drawing letters it
// (its lettering sized by TxMerKoef, the store's text factor), turned and justified alike. 0, nothing
// written, for a dimension of another count of values.
int32_t ZapisKotuDgn(TDgnObj& Dgn, const TElemObj& El, double TxMerKoef, uint8_t Level, uint16_t Symbology);

} // namespace tarvo
