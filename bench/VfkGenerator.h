// A large VFK file for the import benchmark: the header of Export_vse, then each of its blocks with its
// rows repeated, identifiers shifted per copy so that they stay unique. Blocks keyed by a short code
// (the code lists, "KOD N2", "KOD T3") are written once: a shifted code would not fit its column.
#pragma once

#include <cctype>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tarvo::bench {

// Writes about targetBytes into out from the sample; returns the data rows written.
inline int64_t GenerateVfk(const std::string& sample, const std::string& out, int64_t targetBytes) {
    std::ifstream in(sample, std::ios::binary);
    std::vector<std::string> header;
    struct TBlock {
        std::string def;
        std::vector<std::string> rows; // physical lines of each row, joined by CR LF
    };
    std::vector<TBlock> blocks;
    int64_t sampleBytes = 0;
    for (std::string l; std::getline(in, l);) {
        sampleBytes += static_cast<int64_t>(l.size()) + 1;
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (l.rfind("&B", 0) == 0)
            blocks.push_back({l, {}});
        else if (l.rfind("&D", 0) == 0 && !blocks.empty())
            blocks.back().rows.push_back(l);
        else if (!blocks.empty() && !blocks.back().rows.empty() && l.rfind("&", 0) != 0)
            blocks.back().rows.back() += "\r\n" + l; // a continuation line
        else if (blocks.empty())
            header.push_back(l);
    }
    // The first column's type in "&BNAME;COLUMN TYPE;...": a text or a number of 12 places or more.
    const auto wideKey = [](const std::string& def) {
        const size_t s1 = def.find(';'), sp = def.find(' ', s1 + 1), s2 = def.find(';', s1 + 1);
        if (s1 == std::string::npos || sp == std::string::npos || sp + 1 >= def.size() || sp > s2)
            return false;
        const std::string type = def.substr(sp + 1, s2 == std::string::npos ? std::string::npos : s2 - sp - 1);
        return (type[0] == 'T' || type[0] == 'N') && type.size() > 1 && std::isdigit(uint8_t(type[1])) &&
               std::stoi(type.substr(1)) >= 12;
    };
    int64_t repeatedBytes = 0;
    for (const auto& b : blocks)
        if (wideKey(b.def))
            for (const auto& r : b.rows)
                repeatedBytes += static_cast<int64_t>(r.size()) + 2;
    const int64_t copies = std::max<int64_t>(1, (targetBytes - sampleBytes) / std::max<int64_t>(1, repeatedBytes) + 1);
    std::ofstream o(out, std::ios::binary);
    for (const auto& h : header)
        o << h << "\r\n";
    int64_t rows = 0;
    for (const auto& b : blocks) {
        o << b.def << "\r\n";
        const int64_t blockCopies = wideKey(b.def) ? copies : 1;
        for (int64_t k = 0; k < blockCopies; ++k)
            for (const auto& r : b.rows) {
                // The first value is the row's identifier: a number gets k × 10^12 added, a text a suffix.
                const size_t s1 = r.find(';');
                const size_t s2 = r.find(';', s1 + 1);
                const std::string id = r.substr(s1 + 1, s2 == std::string::npos ? std::string::npos : s2 - s1 - 1);
                std::string shifted = id;
                if (k > 0 && !id.empty() && id[0] != '"')
                    shifted = std::to_string(std::stoll(id) + k * 1000000000000LL);
                else if (k > 0 && id.size() > 1)
                    shifted = id.substr(0, id.size() - 1) + "_" + std::to_string(k) + "\"";
                o << r.substr(0, s1 + 1) << shifted << (s2 == std::string::npos ? "" : r.substr(s2)) << "\r\n";
                ++rows;
            }
    }
    o << "&K\r\n";
    return rows;
}

} // namespace tarvo::bench
