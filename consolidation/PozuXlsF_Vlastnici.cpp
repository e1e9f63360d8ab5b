// The owner registers: the owners of the listed parcels' title deeds, one row each with their title
// deeds and parcels, per territory or for all together; and the selection of the listed parcels they and
// the register read.
#include "consolidation/PozuXlsF.h"

#include "cadastre/db/DmKnA.h"
#include "foundation/DMemRec.h"
#include "foundation/DMemRec_ParCis.h"

#include <algorithm>

namespace tarvo {

void TPozUprXls::TakeListedParcel(const THlParCisSorted& listed, TMemParQydRec r, bool allListed,
                                  int32_t& count, bool& secondDeed) {
    TParCisVFKA key = r.ccV;
    if (r.DRUPOZ_KOD == 13)
        key.SK12 = 1;
    const std::vector<THlParCisRec_2*> entries = listed.FindAll(key);
    if (entries.empty())
        return;
    r.QYD_ID = entries.front()->ElInd1;
    if (!allListed && r.QYD_ID <= 0)
        return;
    for (THlParCisRec_2* e : entries)
        e->FStav = 1;
    MemParQyd.push_back(r);
    if (r.BudLV > 0 && r.BudLV != r.LV) {
        TMemParQydRec b = r;
        b.LV = r.BudLV;
        b.TEL_ID = r.BUD_TEL;
        b.BudLV = r.LV != 0 ? -r.LV : NoLvOfBuildingParcel;
        MemParQyd.push_back(b);
        secondDeed = true;
    }
    const int32_t ku = r.ccV.KU; // the packed field by value
    if (!std::binary_search(KULIST.begin(), KULIST.end(), ku))
        KULIST.insert(std::upper_bound(KULIST.begin(), KULIST.end(), ku), ku);
    ++count;
}

bool TPozUprXls::SelectListedParcels(THlParCis_N& list, int32_t& count, bool allListed, bool& secondDeed) {
    TDmKnAdo& dm = WorkDm();
    NenalPC->Clear();
    list.ClearFStat();
    MemParQyd.clear();
    KULIST.clear();
    count = 0;
    secondDeed = false;
    if (!dm.SelWorkSoupisPar(false))
        return false;
    {
        const THlParCisSorted listed(list);
        TMemParQydRec r;
        for (; dm.GetSelWorkSoupisPar(r); dm.PaQuery.Next())
            TakeListedParcel(listed, r, allListed, count, secondDeed);
    }
    for (int32_t i = 0; i < list.Count(); ++i)
        if (const auto* e = static_cast<const THlParCisRec_2*>(list.GetRecPtr(i)); e->FStav == 0)
            NenalPC->AppendRecord(&e->ciV);
    return count > 0;
}

} // namespace tarvo
