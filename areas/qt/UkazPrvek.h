// An element of a work drawing shown in the main window's map, as the check windows' lists show theirs.
#pragma once

#include "foundation/DSysUtil_Select.h" // TObjSelect

#include <cstdint>
#include <optional>

namespace tarvo {

class TGdsPoly;

// The map points at the element (its point, the usual 8-pixel mark); its selection, or nothing when the
// drawing has no such element.
std::optional<TObjSelect> UkazPrvek(TGdsPoly& Gds, int32_t ElInd);

} // namespace tarvo
