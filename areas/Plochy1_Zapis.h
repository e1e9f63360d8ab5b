// The area window's outputs that write the last run's areas back into the work drawing ("Vložit údaje do
// kresby"): texts and symbols at the areas' definition points, centroids moved there, the boundaries of
// chosen areas selected, chosen areas filled, the user's fill slots, and one separate drawing per area with
// the names it takes from the texts inside the areas.
#pragma once

#include "foundation/DSysUtil_Types.h" // TSelectType

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TGdsPoly;
class TPlochy1;

// The text features the area texts and the definition-point texts take: the drawing's text features of the
// sub-kinds 11, 10 and 25, by name (UTF-8) with their identifiers.
std::vector<std::pair<std::string, uint16_t>> TextoveFeatury(TAbstractRepos& r);

// "Výměru jako text" (tag 7): every area's "%0.*f" of its area with desetin decimals, in the text feature
// aidf at its definition point. The texts added.
int32_t VymeraJakoText(TPlochy1& p, uint16_t aidf, int32_t desetin);
// "Text do def.bodu" (tag 12): the text at every area's definition point, with bezLV only at areas without
// an ownership sheet; an empty text adds none.
int32_t TextDoDefBodu(TPlochy1& p, uint16_t aidf, const std::string& text, bool bezLV);
// "Značku do def.bodu" (tag 8): a symbol of the feature "4.02" at the definition point of every area that
// holds none yet; none without the feature.
int32_t ZnackaDoDefBodu(TPlochy1& p);

// "Označ plochy s vybranými čísly ve QYD" (vse false) and "Označ všechny plochy ve QYD" (vse true): the
// boundary lines of the areas (for vse false those whose number's centroid exists and is selected) given
// the mode; with dalsi also every further element on level 3 or higher, neither unused nor of the other
// state (head flags 0x8028), whose definition point lies in an area of a selected number. The elements
// changed.
int32_t OznacPlochy(TPlochy1& p, bool vse, TSelectType mode, bool dalsi);

} // namespace tarvo
