// The fills of closed objects of a work drawing: the areas its selection names, and the changes the fills
// window makes to the store's fill table.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TFillAtrObj;
struct TFillAtrRec;

// The selected areas, ascending and once each: a selected area element gives its own number, a selected
// centroid the number of its area. With nothing selected and an empty previous list, nothing is visited.
std::vector<int32_t> VybranePlochy(TAbstractRepos& r, const std::vector<int32_t>& previous);

// The stored pattern of the fill button's: the empty pattern fills solid.
uint16_t UlozenyVzor(uint8_t fill);
// "Nastavit": the areas filled with the colour and pattern, their other flags kept.
void NastavVyplne(TFillAtrObj& t, const std::vector<int32_t>& areas, uint8_t col, uint8_t fill);
// "Potlačit vyplňování": the areas no longer filled.
void PotlacVyplne(TFillAtrObj& t, const std::vector<int32_t>& areas);
// The overview row's fill: removed from every element that has it, or given the colour and pattern.
void OdstranVypln(TFillAtrObj& t, const TFillAtrRec& row);
void ZmenVypln(TFillAtrObj& t, const TFillAtrRec& row, uint8_t col, uint8_t fill);

} // namespace tarvo
