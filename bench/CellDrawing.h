// The generated drawings of the store and redraw benchmarks: line i a zigzag of 2 to 6 vertices in its
// own 10 m cell of a grid so many cells to a row (centimetres), written as a drawing file (header,
// catalogue, the lines, end mark) in a temporary folder that lives to the end of the run.
#pragma once

#include "foundation/DMath.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/tests/StreamTestFiles.h"
#include "store/DWorkObj_Hooks.h"
#include "store/tests/QydBuilder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::bench {

inline test::TBuf CellLine(int32_t i, int32_t perRow) {
    const int32_t x0 = (i % perRow) * 1000, y0 = (i / perRow) * 1000, n = 2 + i % 5;
    std::vector<test::TV> vs;
    for (int32_t k = 0; k < n; ++k)
        vs.push_back({x0 + k * 200, y0 + (k % 2) * 700, 25000, uint8_t(k == 0 ? 0 : 1)});
    test::TBuf r = test::Line115(vs, i + 1);
    const int32_t lim[4] = {x0, y0, x0 + (n - 1) * 200, y0 + 700};
    for (size_t k = 0; k < 4; ++k)
        test::PutI32(r, 8 + 4 * k, lim[k]);
    return r;
}

struct TCellDrawing {
    TCellDrawing(int32_t elements, int32_t perRow) : Elements(elements) {
        ResetReposPorts();
        ResetRoundState();
        std::vector<test::TBuf> records{test::CatalogueRecord()};
        records.reserve(size_t(elements) + 1);
        for (int32_t i = 0; i < Elements; ++i)
            records.push_back(CellLine(i, perRow));
        test::TBuf b = test::DrawingOf(records);
        test::PutI32(b, 32, Elements); // MaxOID
        test::WriteBytes(Name, std::string(b.begin(), b.end()));
    }

    const int32_t Elements;
    test::TTempDirGuard Tmp;
    const std::string Name = Tmp.Root.Path + "/cells.QYD2";
};

// One drawing per size and row length for all benchmarks of the run.
inline const TCellDrawing& CellDrawing(int64_t elements, int32_t perRow) {
    // The program's state is made before the drawings, so that it outlives them: their temporary
    // folders are forgotten through it.
    [[maybe_unused]] static const TFilesContext& files = FilesCtx();
    static std::map<std::pair<int64_t, int32_t>, std::unique_ptr<TCellDrawing>> made;
    auto& d = made[{elements, perRow}];
    if (!d)
        d = std::make_unique<TCellDrawing>(int32_t(elements), perRow);
    return *d;
}

} // namespace tarvo::bench
