#include "transform/ListJTSK.h"

#include <algorithm>
#include <cstdlib>

namespace tarvo {

namespace {

constexpr std::array<TListJTSKLevel, ListJTSKLevelCount> Levels{{
    {50000, 0, {20000, 25000}},
    {5000, 0, {2000, 2500}},
    {2000, 0, {1000, 1250}},
    {1000, 0, {500, 625}},
    {500, 0, {250, 312.5}},
    {250, 0, {125, 156.25}},
    {100, 0, {62.5, 78.125}},
    {50, 0, {31.25, 39.0625}},
}};

const TListJTSKLevel& NearestLevel(int32_t scale) {
    const TListJTSKLevel* best = &Levels[0];
    int64_t bestDistance = -1;
    for (const TListJTSKLevel& l : Levels) {
        if (l.Mer == scale)
            return l;
        const int64_t d = std::llabs(int64_t(l.Mer) - scale);
        // The levels run from the largest denominator down: an equal distance later is the smaller.
        if (bestDistance < 0 || d <= bestDistance) {
            best = &l;
            bestDistance = d;
        }
    }
    return *best;
}

} // namespace

const TListJTSKLevel& ListJTSKLevel(int32_t level) {
    return Levels[size_t(std::clamp(level, 0, ListJTSKLevelCount - 1))];
}

int32_t ListJTSKTyp(int32_t scale) {
    return NearestLevel(scale).Mer;
}

TDPoint ListJTSKRozmer(int32_t scale) {
    return NearestLevel(scale).Rozmer;
}

} // namespace tarvo
