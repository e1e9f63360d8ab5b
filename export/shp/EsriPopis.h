// The label of one shapefile record: the text of the label column, or the parcel identity and land type.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TParCisVFKA

#include <cstdint>
#include <string>

namespace tarvo {

// The label column that asks for parcel labels from the parcel columns.
inline constexpr const char* ShpParcelColumn = "$SHPSPI";

struct TEsriPopis {
    std::string Text; // UTF-8
    TParCisVFKA Parc;
    int32_t DruhPoz = 0;
};

} // namespace tarvo
