// Generated DXF drawings of nested blocks, for the tests, the benchmarks and the fuzz seeds.
#pragma once

#include <string>

namespace tarvo::test {

// Depth blocks, block k inserting block k + 1 twice and the last holding the line (0, 0)-(1, 1); the
// drawing inserts block 1 twice: 2^Depth lines. All copies lie on each other; Spread lays them out on
// a grid of unit cells instead (the second copy of each level one step further along x or y, the steps
// doubling every other level), each holding the line (0, 0)-(0.5, 0.5).
inline std::string DxfBlockChain(int Depth, bool Spread = false) {
    // The second insertion of a block with Levels levels of blocks below it, block 1 being the drawing's.
    auto second = [&](int Levels) {
        if (!Spread)
            return std::string();
        const std::string step = std::to_string(1LL << ((Levels - 1) / 2));
        return Levels % 2 ? "10\n" + step + "\n20\n0\n" : "10\n0\n20\n" + step + "\n";
    };
    std::string s = "0\nSECTION\n2\nBLOCKS\n";
    for (int k = 1; k <= Depth; ++k) {
        s += "0\nBLOCK\n2\nB" + std::to_string(k) + "\n";
        if (k < Depth)
            s += "0\nINSERT\n2\nB" + std::to_string(k + 1) + "\n0\nINSERT\n2\nB" + std::to_string(k + 1) +
                 "\n" + second(Depth - k);
        else
            s += Spread ? "0\nLINE\n10\n0\n20\n0\n11\n0.5\n21\n0.5\n"
                        : "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n";
        s += "0\nENDBLK\n";
    }
    return s + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB1\n0\nINSERT\n2\nB1\n" + second(Depth) +
           "0\nENDSEC\n0\nEOF\n";
}

} // namespace tarvo::test
