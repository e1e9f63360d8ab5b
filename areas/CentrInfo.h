// The centroid list of a work drawing without its window: the text of a centroid's row, the evidences and
// series present in a territory, and the row of the index nearest to a parcel number.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

class TAbstractRepos;
struct TCentrIndex2;

// The row of a centroid record: its number (or "    ?????"), its element number and, with one, its parcel
// identifier.
std::string CentrInfoRadek(const TCentrIndex2& c);
// The evidences ("KN" 0, "EN" 3, "PK" 4, "GP" 6) and the series (1, 2) of the parcel groups present in a
// territory's set of groups (bit g for group g), in that order.
std::vector<std::pair<std::string, uint8_t>> CentrInfoEvidence(uint32_t skupiny);
std::vector<uint8_t> CentrInfoRady(uint32_t skupiny);
// The record of the store's centroid index nearest to the parcel number (sub-number and part 0, no former
// territory), else its last record; -1 for an empty index.
int32_t CentrInfoPozice(TAbstractRepos& r, int32_t ku, uint8_t zdp, uint8_t sk12, int32_t pc);

} // namespace tarvo
