// The statement's rows on a printed page as pdftotext -layout gives its text: each row on a line of its own
// below the one before, its cells in column order.
#pragma once

#include "geomplan/DBgrType.h"

#include <sstream>
#include <string>
#include <vector>

namespace tarvo::test {

inline std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// Whether the line holds the row's non-empty cells in column order, each after the one before: cells that
// repeat earlier ones (a part's area after the new parcel's) are found only in their own place.
inline bool HoldsRow(const std::string& line, TGpDataObj& gp, int32_t row) {
    size_t at = 0;
    for (int32_t c = 0; c < 19; ++c) {
        const std::string cell = gp.VykazBunka(c, row);
        if (cell.empty())
            continue;
        if ((at = line.find(cell, at)) == std::string::npos)
            return false;
        at += cell.size();
    }
    return true;
}

// The line of each of the statement's rows, each the first below the line of the row before that holds it
// (HoldsRow); -1 for a row no line holds, the rows after it looked for below the last one found.
inline std::vector<int> PrintedRows(const std::vector<std::string>& lines, TGpDataObj& gp) {
    std::vector<int> at;
    int from = 0;
    for (int32_t r = 0; r < gp.Vykaz.Count(); ++r) {
        int found = -1;
        for (int i = from; i < int(lines.size()) && found < 0; ++i)
            if (HoldsRow(lines[size_t(i)], gp, r))
                found = i;
        at.push_back(found);
        from = found < 0 ? from : found + 1;
    }
    return at;
}

} // namespace tarvo::test
