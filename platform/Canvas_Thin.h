// The one-pixel line rasteriser of the canvas: the pixels of a segment from A towards B, B itself
// left out, limited to a clip rectangle. Consecutive segments of a polyline share their vertex
// pixel, which the first leaves out and the second paints, so every pixel of a polyline is touched
// once. Far-away points cost nothing: the walk starts where the segment enters the clip.
#pragma once

#include "platform/Types.h"

#include <algorithm>
#include <cstdint>

namespace tarvo::platform {

namespace thin_detail {

using i128 = __int128;

// Smallest i >= 0 with floor((2 i m + L) / (2 L)) >= K, for 0 < m <= L.
inline int64_t FirstStepAtLeast(int64_t K, int64_t m, int64_t L) {
    if (K <= 0)
        return 0;
    const i128 num = i128(2) * K * L - L; // i >= num / (2 m)
    const i128 den = i128(2) * m;
    return static_cast<int64_t>((num + den - 1) / den);
}

// Largest i with floor((2 i m + L) / (2 L)) <= K: i < ((2 K + 1) L) / (2 m).
inline int64_t LastStepAtMost(int64_t K, int64_t m, int64_t L) {
    if (K < 0)
        return -1;
    const i128 num = (i128(2) * K + 1) * L;
    const i128 den = i128(2) * m;
    return static_cast<int64_t>((num + den - 1) / den) - 1;
}

// Steps i (0 <= i < L) whose coordinate Start + Sign * Offset(i) lies in [Lo, Hi], where Offset(i)
// is K(i) for the minor axis and i itself for the major one; Lo > Hi gives an empty range.
inline void LimitSteps(int64_t Start, int64_t Sign, int64_t Lo, int64_t Hi, int64_t& First, int64_t& Last,
                       int64_t m, int64_t L, bool Major) {
    // Offsets k with Start + Sign * k in [Lo, Hi].
    const int64_t kLo = Sign > 0 ? Lo - Start : Start - Hi;
    const int64_t kHi = Sign > 0 ? Hi - Start : Start - Lo;
    if (Major) {
        First = std::max(First, kLo);
        Last = std::min(Last, kHi);
    } else if (m == 0) {
        if (kLo > 0 || kHi < 0)
            Last = First - 1;
    } else {
        First = std::max(First, FirstStepAtLeast(kLo, m, L));
        if (kHi < m) // no step's offset exceeds m: the wide division only where the clip cuts
            Last = std::min(Last, LastStepAtMost(kHi, m, L));
    }
}

} // namespace thin_detail

// Calls Plot(x, y) for every pixel of the segment A -> B inside Clip (right and bottom excluded),
// B not included. The minor coordinate is rounded half up in magnitude along the major axis.
template <class TPlot> void ThinSegment(TPoint A, TPoint B, const TRect& Clip, TPlot&& Plot) {
    using namespace thin_detail;
    if (Clip.Right <= Clip.Left || Clip.Bottom <= Clip.Top)
        return;
    const int64_t dx = int64_t(B.X) - A.X, dy = int64_t(B.Y) - A.Y;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t L = xMajor ? adx : ady; // pixels painted
    const int64_t m = xMajor ? ady : adx;
    if (L == 0)
        return;
    const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int64_t first = 0, last = L - 1;
    LimitSteps(A.X, sx, Clip.Left, int64_t(Clip.Right) - 1, first, last, m, L, xMajor);
    LimitSteps(A.Y, sy, Clip.Top, int64_t(Clip.Bottom) - 1, first, last, m, L, !xMajor);
    if (first > last)
        return;

    // Minor offset k and remainder of (2 i m + L) by 2 L at the first step (0 and L at the start).
    const int64_t twoL = 2 * L, twoM = 2 * m;
    int64_t k = 0, rem = L;
    if (first > 0) {
        const i128 num = i128(2) * first * m + L;
        k = static_cast<int64_t>(num / twoL);
        rem = static_cast<int64_t>(num % twoL);
    }
    for (int64_t i = first; i <= last; ++i) {
        const int64_t x = A.X + sx * (xMajor ? i : k);
        const int64_t y = A.Y + sy * (xMajor ? k : i);
        if (x >= Clip.Left && x < Clip.Right && y >= Clip.Top && y < Clip.Bottom)
            Plot(static_cast<int32_t>(x), static_cast<int32_t>(y));
        rem += twoM;
        if (rem >= twoL) {
            rem -= twoL;
            ++k;
        }
    }
}

// A polyline of Count points: each segment without its end pixel, so shared vertices are painted
// once and the last point not at all.
template <class TPlot>
void ThinPolyline(const TPoint* Points, int32_t Count, const TRect& Clip, TPlot&& Plot) {
    for (int32_t i = 1; i < Count; ++i)
        ThinSegment(Points[i - 1], Points[i], Clip, Plot);
}

// NCounts polylines of Counts points one after another, each closed back to its first point when
// Closed.
template <class TPlot>
void ThinOutlines(const TPoint* Points, const int32_t* Counts, int32_t NCounts, bool Closed,
                  const TRect& Clip, TPlot&& Plot) {
    for (int32_t i = 0; i < NCounts; ++i) {
        const int32_t c = Counts[i];
        ThinPolyline(Points, c, Clip, Plot);
        if (Closed && c > 1)
            ThinSegment(Points[c - 1], Points[0], Clip, Plot);
        Points += c;
    }
}

} // namespace tarvo::platform
