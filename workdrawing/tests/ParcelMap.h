// A generated parcel map for the area search: n x n parcels, square ones of 10 m or, uneven, of sides
// between 7 and 13 m, every boundary between two neighbouring grid nodes a line of its own (2n(n + 1)
// lines), as the bytes of a drawing file in centimetres from the drawing's origin.
#pragma once

#include "foundation/SIGLIB.h" // TLPoint
#include "store/tests/CatalogueBuilder.h"
#include "store/tests/QydBuilder.h"

#include <algorithm>
#include <cstdint>

namespace tarvo::test {

constexpr int32_t ParcelSide = 1000; // stored units

inline int64_t ParcelMapLines(int32_t n) {
    return 2 * int64_t(n) * (n + 1);
}

// The smallest side whose map has at least the lines.
inline int32_t ParcelMapSide(int64_t lines) {
    int32_t n = 1;
    while (ParcelMapLines(n) < lines)
        ++n;
    return n;
}

// The centre of parcel (i, j) in stored units.
inline TLPoint ParcelCentre(int32_t i, int32_t j) {
    return {i * ParcelSide + ParcelSide / 2, j * ParcelSide + ParcelSide / 2};
}

// Grid line a in stored units (the same for both axes); uneven lines are moved by up to 3 m.
inline int32_t ParcelNode(int32_t a, bool uneven = false) {
    return a * ParcelSide + (uneven ? int32_t(int64_t(a) * 7919 % 301) : 0);
}

// With boundary set, the lines are of the feature "Hranice", a KN parcel boundary of the area topology.
// With faultEvery, the end of every faultEvery-th line is moved 3 cm back along it and 3 cm across: a loose end
// close to its own and the crossing line.
inline TBuf ParcelMapDrawing(int32_t n, bool boundary = false, bool uneven = false, int32_t faultEvery = 0) {
    TBuf b = BuildHeader({});
    Append(b, boundary ? CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001)}) : CatalogueRecord());
    int32_t oid = 0;
    auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        if (faultEvery > 0 && (oid + 1) % faultEvery == 0) {
            const int32_t dx = x2 > x1 ? 3 : x2 < x1 ? -3 : 0, dy = y2 > y1 ? 3 : y2 < y1 ? -3 : 0;
            x2 += dy - dx;
            y2 += dx - dy;
        }
        TBuf r = Line115({{x1, y1, 0, 0}, {x2, y2, 0, 1}}, ++oid);
        if (boundary)
            PutU16(r, 2, 1);
        const int32_t lim[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        for (size_t k = 0; k < 4; ++k)
            PutI32(r, 8 + 4 * k, lim[k]);
        Append(b, r);
    };
    auto node = [uneven](int32_t a) { return ParcelNode(a, uneven); };
    for (int32_t a = 0; a <= n; ++a)
        for (int32_t k = 0; k < n; ++k) {
            line(node(k), node(a), node(k + 1), node(a));
            line(node(a), node(k), node(a), node(k + 1));
        }
    Append(b, EndMark());
    const int32_t lim[4] = {node(0), node(0), node(n), node(n)};
    for (size_t k = 0; k < 4; ++k)
        PutI32(b, 8 + 4 * k, lim[k]);
    PutI32(b, 32, oid); // MaxOID
    return b;
}

} // namespace tarvo::test
