/*
 * Sorts and searches arrays of fixed-length records through a caller's comparator. The sort gives
 * record addresses to QuickSortPlaces and swaps whole records in place. The searches need an array
 * already ordered by the same comparator and pass the key as its first argument; BinSearchRange
 * takes the hit of BinSearchRec and widens it to the whole run of equal records.
 */
#include "foundation/DSort.h"

#include "foundation/DClasses.h" // SwapMem

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tarvo {

namespace {

uint8_t* RecAt(void* base, int32_t recLen, int64_t index) {
    return static_cast<uint8_t*>(base) + index * recLen;
}

const uint8_t* RecAt(const void* base, int32_t recLen, int64_t index) {
    return static_cast<const uint8_t*>(base) + index * recLen;
}

} // namespace

void QuickSortRange(int32_t L, int32_t R, void* Base, const TSortComp& Comp, int32_t RecLen) {
    // Record n lives at Base + (n - 1) * RecLen.
    auto rec = [&](int32_t n) { return RecAt(Base, RecLen, n - 1); };
    QuickSortPlaces(
        L, R, [&](int32_t i, int32_t j) { return Comp(rec(i), rec(j)); },
        [&](int32_t i, int32_t j) { SwapMem(rec(i), rec(j), size_t(RecLen)); });
}

void QuickSortRec(void* Base, int32_t RecLen, int32_t Count, const TSortComp& Comp) {
    if (Count > 1)
        QuickSortRange(1, Count, Base, Comp, RecLen);
}

int32_t BinSearchRec(const void* Base, int32_t RecLen, int32_t Count, const TSortComp& Comp,
                     const void* Key) {
    // Tables are mostly filled in order: a key above the last record, or equal to it alone, gets the
    // search's answer from the last one or two records.
    if (Count > 0) {
        const CompareType c = Comp(Key, RecAt(Base, RecLen, Count - 1));
        if (c > 0)
            return -Count - 1;
        if (c == 0 && (Count == 1 || Comp(Key, RecAt(Base, RecLen, Count - 2)) > 0))
            return Count - 1;
    }
    int32_t lo = 0;
    int32_t hi = Count - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const CompareType c = Comp(Key, RecAt(Base, RecLen, mid));
        if (c < 0)
            hi = mid - 1;
        else if (c > 0)
            lo = mid + 1;
        else
            return mid;
    }
    // lo is now the place where the key would go in. Among 10, 20, 30 the key 15 ends with lo = 1
    // and gives -2; the extra 1 keeps a miss at place 0 apart from a hit at index 0.
    return -lo - 1;
}

int32_t BinSearchRange(const void* Base, int32_t RecLen, int32_t Count, const TSortComp& Comp,
                       const void* Key, int32_t& Last) {
    const int32_t m = BinSearchRec(Base, RecLen, Count, Comp, Key);
    if (m < 0)
        return m;
    // Last stays untouched on a miss. Among 10, 20, 20, 20, 30 the hit for 20 is index 2, widened
    // to Last = 3 and first = 1.
    Last = m;
    while (Last + 1 < Count && Comp(Key, RecAt(Base, RecLen, Last + 1)) == 0)
        ++Last;
    int32_t first = m;
    while (first > 0 && Comp(Key, RecAt(Base, RecLen, first - 1)) == 0)
        --first;
    return first;
}

} // namespace tarvo
