// The statement rows the tests of the statement sheet write.
#pragma once

#include "geomplan/DBgrType.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tarvo::test {

// A statement row of the kind with its column texts and its area word.
inline void Radek(TGpDataObj& gp, int16_t druh, const std::map<int32_t, std::string>& sloupce,
                  uint16_t plocha = 0) {
    std::vector<uint8_t> r(VykazRecLen);
    std::memcpy(r.data(), &druh, 2);
    std::memcpy(r.data() + 2, &plocha, 2);
    for (const auto& [c, t] : sloupce)
        SetShortStrAt(r.data(), VykazCols[size_t(c)], t);
    gp.Vykaz.AppendRecord(r.data());
    gp.Vykaz.Post();
}

// A text row of the statement in its column.
inline void TextRadek(TGpDataObj& gp, int32_t sloupec, const std::string& text) {
    std::vector<uint8_t> r(VykazRecLen);
    std::memcpy(r.data(), &VykazTextRow, 2);
    std::memcpy(r.data() + 8, &sloupec, 4);
    SetShortStrAt(r.data(), VykazText, text);
    gp.Vykaz.AppendRecord(r.data());
    gp.Vykaz.Post();
}

} // namespace tarvo::test
