// The statement of areas built from the plan's parcels and parts: a row per cancelled old parcel, per part
// and per group sum, the totals, the block of the older register's parcels and the regulation texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

class TGpDataObj;
class TUGpDataObj;

// The options of the plan window the statement follows.
struct TVykazVolby {
    bool SpecLV = false;      // "Dosazuj čísla LV (pouze pro spec. účely)"
    bool JenVDb = false;      // "Vybírat vstupní parcely jen jsou-li v databázi "
    std::string OznPK = "PK"; // the heading of the older register's column (UTF-8)
};

// An area in whole m² as the statement's hectare, hundreds and units fields.
std::array<std::string, 3> VymeraHaAM(int32_t A);

// Rebuilds the rows of the plan's statement, then copies the four parcel tables and the parts into the
// plan. A part's graphic area is kept in full beside its row (TGpDataObj::PlochaDilu).
void TvorVykaz(TUGpDataObj& d, const TVykazVolby& v);

// Replaces the text rows at the end of the statement by the plan's regulation texts: every line cut at
// "~" into at most 51 segments, each a row of its own.
void PridejTexty(TGpDataObj& gp);

} // namespace tarvo
