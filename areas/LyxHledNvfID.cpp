/*
 * Parses a typed identifier and scans the store's graphic elements for identifier attributes that
 * hold it, one list entry per matching attribute. The parsed number feeds the search, and the
 * radius is computed apart, from a box alone. The search runs on the store's wSt cursor, so a
 * caller using that cursor loses its place.
 */
#include "areas/LyxHledNvfID.h"

#include "foundation/DSysUtil_Text.h" // TrimA
#include "platform/Format.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Records.h" // EFlagSystem
#include "store/DWorkObj_Vert.h"    // LoadBytes
#include "store/DWorkObj_Repos.h"

#include <charconv>
#include <cmath>

namespace tarvo {

namespace {

// The labels of the identifier attributes 4101 to 4107.
constexpr const char* Popisy[] = {"HP_ID   ", "OB_ID   ", "DPM_ID  ", "PAR_ID  ", "OBBP_ID ", "BPEJ_ID ", "ZVB_ID  "};
constexpr uint16_t PrvniTyp = 4101;

} // namespace

std::optional<int64_t> NvfID(const std::string& text) {
    const std::string t = TrimA(text);
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars stops at the first character that is no digit, so "12a" fails the end test; "0",
    // "-5" and a number past 64 bits give none too.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || v <= 0)
        return std::nullopt;
    return v;
}

std::vector<TNvfNalez> HledejNvfID(TAbstractRepos& r, int64_t id) {
    std::vector<TNvfNalez> nalezy;
    r.StartObjekty(NoLimits(), true, r.wSt);
    while (r.NextObjekt(r.wSt)) {
        const TElemObj& el = *r.wSt.ActObj;
        if (el.eh().EFlag & EFlagSystem)
            continue;
        for (int32_t i = 0; i < el.nAtr; ++i) {
            const uint8_t* a = el.PAtrD() + el.PAtr[size_t(i)];
            const uint16_t len = LoadBytes<uint16_t>(a), typ = LoadBytes<uint16_t>(a + 2);
            // Twelve bytes are the 4 of length and type plus the 8 of the identifier, so a shorter
            // attribute is not read past its end.
            if (typ >= PrvniTyp && typ < PrvniTyp + 7 && len >= 12 && LoadBytes<int64_t>(a + 4) == id)
                nalezy.push_back({platform::Format("%s%d", {std::string(Popisy[typ - PrvniTyp]), int32_t(el.ElInd)}),
                                  int32_t(el.ElInd)});
        }
    }
    return nalezy;
}

double NvfPolomer(const TDRect& box) {
    const double r = 0.7 * std::hypot(box.X2 - box.X1, box.Y2 - box.Y1);
    // A box of 30 by 40 gives 35; one of 6 by 8 gives 7 and so 10, as does a diagonal that is not
    // finite.
    return std::isfinite(r) && r >= 10 ? r : 10;
}

} // namespace tarvo
