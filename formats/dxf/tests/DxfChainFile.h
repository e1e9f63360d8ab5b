// Generated DXF drawings of nested blocks, for the tests, the benchmarks and the fuzz seeds.
#pragma once

#include <string>

namespace tarvo::test {

// Depth blocks, block k inserting block k + 1 twice and the last holding the line (0, 0)-(1, 1); the
// drawing inserts block 1 twice: 2^Depth lines.
inline std::string DxfBlockChain(int Depth) {
    std::string s = "0\nSECTION\n2\nBLOCKS\n";
    for (int k = 1; k <= Depth; ++k) {
        s += "0\nBLOCK\n2\nB" + std::to_string(k) + "\n";
        if (k < Depth)
            for (int i = 0; i < 2; ++i)
                s += "0\nINSERT\n2\nB" + std::to_string(k + 1) + "\n";
        else
            s += "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n";
        s += "0\nENDBLK\n";
    }
    return s + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB1\n0\nINSERT\n2\nB1\n0\nENDSEC\n0\nEOF\n";
}

} // namespace tarvo::test
