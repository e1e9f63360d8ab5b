// Sorting and searching of fixed-length records with a comparator: an in-memory quicksort, binary
// searches over a sorted array, and an external merge sort of a record file larger than memory.
#pragma once

#include "foundation/DSysUtil_Types.h" // TSortComp
#include "platform/Exception.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

// Notifications of the sorts; an empty function is switched off (nothing assigns them by default).
struct TSortNotify {
    std::function<void(const std::string& text)> Text; // progress texts of SortRecFile
    std::function<void()> Tick; // every partition of more than 20 records, every merged record
    std::function<void(int32_t kind, int32_t value)> Count;

    void Step() const {
        if (Tick)
            Tick();
    }
};
TSortNotify& SortNotify();

// Sorts Count records of RecLen bytes in place; nothing for Count <= 1. Not stable.
void QuickSortRec(void* Base, int32_t RecLen, int32_t Count, const TSortComp& Comp);
// Sorts records L .. R, numbered from 1 at Base.
void QuickSortRange(int32_t L, int32_t R, void* Base, const TSortComp& Comp, int32_t RecLen);

// The quicksort of QuickSortRange over places L .. R of any sequence: Comp(i, j) compares the items at
// places i and j, Swap(i, j) exchanges them. It makes the same comparisons and exchanges whatever the
// items are, so small copies of the compared fields, sorted in place of the records, end in the order
// the records would, ties and a comparator that is not transitive included.
template <class TComp, class TSwap>
void QuickSortPlaces(int32_t L, int32_t R, const TComp& Comp, const TSwap& Swap) {
    if (L >= R)
        return;
    for (;;) {
        if (R - L > 20 || L - R > 20)
            SortNotify().Step();
        int32_t i = L;
        int32_t j = R;
        int32_t p = L + (R - L) / 2;
        do {
            // The bounds only matter for a comparator that is not reflexive (a NaN): they keep the scans
            // inside the range.
            while (i < R && Comp(i, p) < 0)
                ++i;
            while (j > L && Comp(p, j) < 0)
                --j;
            if (i <= j) {
                if (i != j) {
                    Swap(i, j);
                    // The pivot follows its item.
                    if (p == i)
                        p = j;
                    else if (p == j)
                        p = i;
                }
                ++i;
                --j;
            }
        } while (i <= j);
        // The two parts are disjoint, so sorting the smaller one first by recursion and the larger one in
        // this loop gives the same result with a bounded depth.
        if (j - L < R - i) {
            if (L < j)
                QuickSortPlaces(L, j, Comp, Swap);
            if (i >= R)
                return;
            L = i;
        } else {
            if (i < R)
                QuickSortPlaces(i, R, Comp, Swap);
            if (L >= j)
                return;
            R = j;
        }
    }
}

// Sorts items into the order QuickSortPlaces(1, n) gives them by Comp (a CompareType of two items),
// ties and a comparator that is not transitive included. Where Comp is known to be a transitive order of
// the items, a std::sort that finds no two of them equal has found the one sorted sequence there is,
// which is the quicksort's too; else the items go back to their first order, numbered from 1 by their
// member First, and the quicksort decides.
template <class T, class TComp>
void SortAsQuickSort(std::vector<T>& items, int32_t T::*First, bool transitive, const TComp& Comp) {
    if (transitive) {
        std::sort(items.begin(), items.end(), [&](const T& a, const T& b) { return Comp(a, b) < 0; });
        const auto notBefore = [&](const T& a, const T& b) { return Comp(a, b) >= 0; };
        if (std::adjacent_find(items.begin(), items.end(), notBefore) == items.end())
            return;
        std::sort(items.begin(), items.end(), [First](const T& a, const T& b) { return a.*First < b.*First; });
    }
    auto at = [&](int32_t i) -> T& { return items[size_t(i - 1)]; };
    QuickSortPlaces(
        1, int32_t(items.size()), [&](int32_t i, int32_t j) { return Comp(at(i), at(j)); },
        [&](int32_t i, int32_t j) { std::swap(at(i), at(j)); });
}

// The index (from 0) of a record equal to Key, or -(insertion index) - 1.
int32_t BinSearchRec(const void* Base, int32_t RecLen, int32_t Count, const TSortComp& Comp, const void* Key);
// The index of the first record equal to Key with Last the index of the last one, or -(insertion index) - 1.
int32_t BinSearchRange(const void* Base, int32_t RecLen, int32_t Count, const TSortComp& Comp,
                       const void* Key, int32_t& Last);

// A failed external sort; Code: 1 a record too long for the merge buffers, 2 the sorted file could not
// be put in place, 101 a short read of a run, 102 a short write.
class ESortRecFile : public platform::Exception {
public:
    ESortRecFile(int32_t code, std::string message) : Exception(std::move(message)), FCode(code) {}
    int32_t Code() const { return FCode; }

private:
    int32_t FCode;
};

// Sorts the records after the first HeaderLen bytes of InFile and writes the header and the sorted
// records to OutFile (which may be InFile). The work files are unique files in TempDir; OutFile is replaced
// atomically once the sorted file is complete and is left as it was on any failure (ESortRecFile, or the
// stream errors of opening and reading the input).
// The sizes of an external sort: the bytes of each of its four heaps and the most runs that one merge
// joins (at least 2). Tests make them small to reach many runs and several merge passes.
struct TSortRecFileSizes {
    int32_t HeapBytes = 1048576;
    int32_t MergeWays = 127;
};
void SortRecFile(const std::string& InFile, const std::string& OutFile, int32_t HeaderLen, uint16_t RecLen,
                 const TSortComp& Comp, const TSortRecFileSizes& Sizes = {});

} // namespace tarvo
