// What the writers of the drawing's design files share: an element's vertices and codes, ranges, and the
// circles (through three points, by the centre) as DGN elements of a level, properties and symbology.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint, TLRect

#include <cstdint>
#include <functional>
#include <vector>

namespace tarvo {

class TDgnObj;
class TElemObj;
struct TLyxDVert_2N;

// The element's vertices in order.
std::vector<TLyxDVert_2N> DgnVrcholy(const TElemObj& El);
// A vertex's code: 0 a move, 1 and 5 straight, 2 an arc's middle, 3 a circle's point, 4 a centre.
uint8_t DgnKod(const TLyxDVert_2N& V);
// Lim widened by R; an empty R changes nothing.
void DgnPridejRozsah(TLRect& Lim, const TLRect& R);
// The circle through A, B and C (design coordinates) as three arcs in the points' sense, each given to
// Oblouk with its words and range; false, nothing written, without a circle.
bool DgnKruh3B(TDgnObj& Dgn, uint8_t Level, uint8_t Prop, uint16_t Symbology, const TDPoint& A,
               const TDPoint& B, const TDPoint& C,
               const std::function<void(int32_t Slova, const TLRect& Lim)>& Oblouk);
// The circle of El's radius around the vertex Stred: an ellipse, in a 3D file a 3D one; its words.
int32_t DgnKruhStred(TDgnObj& Dgn, uint8_t Level, uint8_t Prop, uint16_t Symbology, const TElemObj& El,
                     const TLyxDVert_2N& Stred);

} // namespace tarvo
