// Comparators: the result type and the comparator callback that every sorted structure uses.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvo {

// -1: the first before the second, 0: equal, 1: the first after the second.
using CompareType = int8_t;

// Compares two records in place; by convention P1 is the key looked up or inserted and P2 a record of
// the structure.
using TSortComp = std::function<CompareType(const void* P1, const void* P2)>;

} // namespace tarvo
