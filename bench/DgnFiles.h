// The generated DGN design files of the benchmarks: shapes in a square grid, kept in the temporary
// folder (tarvo-bench-dgn-<n>.dgn) and made once.
#pragma once

#include "display/tests/DgnElemBuilder.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace tarvo::bench {

// n shapes of five vertices, 10 x 10 m each in a square grid, units of a centimetre.
inline std::string MakeDgn(int32_t n) {
    using test::TDgnBytes;
    const std::string f = (std::filesystem::temp_directory_path() / ("tarvo-bench-dgn-" + std::to_string(n) + ".dgn")).string();
    if (std::filesystem::exists(f))
        return f;
    TDgnBytes h(9, 8, 1536 - 36);
    h.I32(28 + 1084, 100).I32(28 + 1088, 1);
    for (int32_t i = 0; i < 4; ++i)
        h.U16(48 + 2 * i, 0xFFFF);
    std::ofstream out(f, std::ios::binary);
    out.write(reinterpret_cast<const char*>(h.B.data()), std::streamsize(h.B.size()));
    const auto side = static_cast<int32_t>(std::ceil(std::sqrt(double(n))));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = (i % side) * 1500, y = (i / side) * 1500;
        TDgnBytes s(6, 1 + i % 60, 2 + 5 * 8);
        s.U16(36, 5).Symbology(static_cast<uint8_t>(1 + i % 200), 0, 0).Range(x, y, x + 1000, y + 1000);
        const int32_t v[5][2] = {{x, y}, {x + 1000, y}, {x + 1000, y + 1000}, {x, y + 1000}, {x, y}};
        for (int32_t k = 0; k < 5; ++k)
            s.Point(38 + 8 * k, v[k][0], v[k][1]);
        out.write(reinterpret_cast<const char*>(s.B.data()), std::streamsize(s.B.size()));
    }
    out.write("\xFF\xFF", 2);
    return f;
}

} // namespace tarvo::bench
