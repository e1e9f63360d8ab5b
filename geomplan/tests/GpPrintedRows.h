// The statement's rows as text, and on a printed page as pdftotext -layout gives its text: each row on a
// line of its own below the one before, its cells in column order.
#pragma once

#include "geomplan/DBgrType.h"
#include "geomplan/DBgrType_Read.h" // TextLines

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::test {

// The statement's rows of the plan dividing 1444 (GpSample1444.h) as StatementRows gives them: 1444 ceasing,
// 1444/1 and 1444/2 each with its part of the balanced areas (888 and 658 m², above the 16-bit word of a
// stored row), the totals.
inline const std::vector<std::string> Sample1444Rows = {
    "0:1444||15|45||zaniká|||||||||||||",
    "2:|||||1444/1||8|88|||2|1444||319||8|88|",
    "3:|||||1444/2||6|58|||2|1444||319||6|58|",
    "4:||15|45||||15|46||||||||||",
};

// Each of the statement's rows as "kind:" and its cells joined by "|".
inline std::vector<std::string> StatementRows(TGpDataObj& gp) {
    std::vector<std::string> rows;
    for (int32_t r = 0; r < gp.Vykaz.Count(); ++r) {
        std::string row = std::to_string(gp.VykazDruh(r)) + ":";
        for (int32_t c = 0; c < int32_t(VykazCols.size()); ++c)
            row += (c > 0 ? "|" : "") + gp.VykazBunka(c, r);
        rows.push_back(row);
    }
    return rows;
}

inline bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The first place at or after `from` where the cell stands as a whole blank-separated token, so that
// merged cells ("888" for 8 and 88) or a digit inside a neighbouring number do not count; npos if none.
inline size_t TokenAt(std::string_view line, std::string_view cell, size_t from) {
    for (size_t at = line.find(cell, from); at != std::string_view::npos; at = line.find(cell, at + 1)) {
        const size_t end = at + cell.size();
        if ((at == 0 || IsBlank(line[at - 1])) && (end == line.size() || IsBlank(line[end])))
            return at;
    }
    return std::string_view::npos;
}

// Whether the line holds the row's non-empty cells in column order, each after the one before: cells that
// repeat earlier ones (a part's area after the new parcel's) are found only in their own place.
inline bool HoldsRow(std::string_view line, TGpDataObj& gp, int32_t row) {
    size_t at = 0;
    for (int32_t c = 0; c < int32_t(VykazCols.size()); ++c) {
        const std::string padded = gp.VykazBunka(c, row);
        std::string_view cell = padded;
        while (!cell.empty() && IsBlank(cell.front())) // the ares come padded (" 7")
            cell.remove_prefix(1);
        if (cell.empty())
            continue;
        if ((at = TokenAt(line, cell, at)) == std::string_view::npos)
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
