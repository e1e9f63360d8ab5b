// The cell library of the preview and picker tests.
#pragma once

#include "display/tests/DgnElemBuilder.h"
#include "foundation/SIGLIB.h"

#include <cstdint>
#include <vector>

namespace tarvo::test {

// A shape component of the given colours, its fill given by a fill linkage.
inline TDgnBytes FilledShape(const std::vector<TLPoint>& pts, uint8_t col, uint8_t fill) {
    TDgnBytes s(6, 0x81, 2 + 8 * static_cast<int32_t>(pts.size()));
    s.U16(36, static_cast<uint16_t>(pts.size()));
    for (size_t i = 0; i < pts.size(); ++i)
        s.Point(38 + 8 * static_cast<int32_t>(i), pts[i].X, pts[i].Y);
    s.Symbology(col, 0, 0);
    return s.Linkage({0x07, 0x10, 65, 0, 0, 0, 0, 0, fill, 0, 0, 0, 0, 0, 0, 0});
}

// The test library: the point cell "PT1" (properties high byte 18) with one line, and the graphic cell
// "ABC" of a line in colour 5 and a shape filled in colour 3, its range 10000 design units along x
// and 5000 along y.
inline std::vector<uint8_t> TestLibrary() {
    TDgnBytes pt = CellHeader("PT1", 1, 52);
    pt.U16(38, 18 << 8).Range(-100, -100, 100, 100);
    TDgnBytes ptLine(3, 0x81, 16);
    ptLine.Point(36, -100, 0).Point(44, 100, 0);
    TDgnBytes line(3, 0x81, 16);
    line.Point(36, -20000, -25000).Point(44, -10000, -20000).Symbology(5, 1, 0);
    const TDgnBytes shape = FilledShape(
        {{-18000, -24000}, {-12000, -24000}, {-12000, -21000}, {-18000, -21000}, {-18000, -24000}}, 2, 3);
    TDgnBytes abc = CellHeader("ABC", 2, static_cast<int32_t>(line.B.size() + shape.B.size()));
    abc.Range(-20000, -25000, -10000, -20000);
    return Library({pt, ptLine, abc, line, shape}, true);
}

} // namespace tarvo::test
