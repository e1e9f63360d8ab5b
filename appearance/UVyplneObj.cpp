/*
 * Turns the selected elements into a list of area numbers and rewrites rows of the store's fill
 * table. Two of the edits take such a list, while the other two walk the whole table for rows
 * equal to a given one. Rows are numbered from 1, so 0 can stand for "no area".
 */
#include "appearance/UVyplneObj.h"

#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_FillAtr.h"
#include "store/DWorkObj_Records.h" // TypeCode
#include "store/DWorkObj_Repos.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

// Compares the flags as well, so two rows of the same colour and pattern but different fStat count
// as different.
bool Stejne(const TFillAtrRec& a, const TFillAtrRec& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

std::vector<int32_t> VybranePlochy(TAbstractRepos& r, const std::vector<int32_t>& previous) {
    std::vector<int32_t> areas;
    // The previous list only decides whether the pass runs; its numbers never enter the result.
    if (r.SelObjCount() == 0 && previous.empty())
        return areas;
    r.ForEach_([&](TAbstractRepos& s, TRepStatRec& c) {
        const TElemObj& el = *c.ActObj;
        if (!el.ElSelected())
            return;
        int32_t n = 0;
        switch (TypeCode(el.TypEl())) {
        case 114:
        case 123:
            n = el.ElInd;
            break;
        case 116:
        case 122:
            // Without the centroid index n stays 0, and the centroid is dropped below.
            if (s.CentrId) {
                TCentrIndex2 key;
                el.ToCentrIndex2(key);
                n = s.CentrId->FindIndA(key);
            }
            break;
        default:
            break;
        }
        if (n >= 1)
            areas.push_back(n);
    });
    std::sort(areas.begin(), areas.end());
    // unique removes only neighbours, hence the sort first: 7, 3, 7 becomes 3, 7.
    areas.erase(std::unique(areas.begin(), areas.end()), areas.end());
    return areas;
}

uint16_t UlozenyVzor(uint8_t fill) {
    return fill == 1 ? 0 : fill;
}

void NastavVyplne(TFillAtrObj& t, const std::vector<int32_t>& areas, uint8_t col, uint8_t fill) {
    // Only bit 0x01 is added: a state of 0x04 becomes 0x05.
    for (int32_t n : areas)
        t.SetFillAtrRec(n, {uint8_t(t.GetFillStat(n) | 0x01), col, UlozenyVzor(fill)});
}

void PotlacVyplne(TFillAtrObj& t, const std::vector<int32_t>& areas) {
    for (int32_t n : areas)
        t.ClearFlagI(n, 0x01);
}

void OdstranVypln(TFillAtrObj& t, const TFillAtrRec& row) {
    // The whole row is replaced by a default record, so the row's other flags are not kept.
    for (int32_t n = 1; n <= t.AtrCount(); ++n)
        if (Stejne(t.GetFillAtrRec(n), row))
            t.SetFillAtrRec(n, {});
}

void ZmenVypln(TFillAtrObj& t, const TFillAtrRec& row, uint8_t col, uint8_t fill) {
    // The flags come from the row itself; every match has the same ones, as Stejne compares them
    // too.
    const TFillAtrRec now{row.fStat, col, UlozenyVzor(fill)};
    if (Stejne(now, row))
        return;
    for (int32_t n = 1; n <= t.AtrCount(); ++n)
        if (Stejne(t.GetFillAtrRec(n), row))
            t.SetFillAtrRec(n, now);
}

} // namespace tarvo
