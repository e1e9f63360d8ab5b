// What the tests of the drawing's exports to DGN read of the files they write: the elements behind the
// seed's, those of a level (cell headers' components aside), and a 32-bit integer of an element.
#pragma once

#include "dgn/model/DgnObjN.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "platform/Files.h"

#include <string>
#include <vector>

namespace tarvo::test {

// The elements of the file written from the seed, in file order.
inline std::vector<TDgnElement> DgnNovePrvky(const std::string& file, const std::string& seed) {
    TDgnObj d(file, platform::fmOpenRead | platform::fmShareDenyNone, nullptr);
    TDgnObj s(seed, platform::fmOpenRead | platform::fmShareDenyNone, nullptr);
    std::vector<TDgnElement> r;
    TDgnElement el;
    for (int32_t i = s.CountRec() + 1; i <= d.CountRec(); ++i)
        if (d.GetElement(i, el))
            r.push_back(el);
    return r;
}

inline std::vector<const TDgnElement*> DgnNaLevelu(const std::vector<TDgnElement>& els, uint8_t lvl) {
    std::vector<const TDgnElement*> r;
    for (const TDgnElement& e : els)
        if (e.ElLev == lvl && !(e.ElTyp == 2 && e.ElKom))
            r.push_back(&e);
    return r;
}

inline int32_t DgnInt(const TDgnElement& e, size_t at) {
    return DgnStoredInt(DgnLoadU32(&e.E[at]));
}

} // namespace tarvo::test
