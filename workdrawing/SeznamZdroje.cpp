/*
 * Finds the coordinate list behind a drawing source and, the other way round, the broker's source
 * whose list has a given opening number; both answer null when there is none.
 */
#include "workdrawing/SeznamZdroje.h"

#include "display/DGBroker.h"
#include "pointlists/DGdsSez1.h" // TGdsSez0
#include "pointlists/SezObj0.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

namespace tarvo {

TXyzObj0* SeznamZdroje(TGDSource* g) {
    if (auto* p = dynamic_cast<TGdsPoly*>(g))
        return p->Repos() ? p->Repos()->XSezObj.get() : nullptr;
    if (auto* z = dynamic_cast<TGdsSez0*>(g))
        return z->XSezObj();
    return nullptr;
}

TGDSource* ZdrojSeznamu(const TGDBroker& bro, uint64_t otevreni) {
    // Opening number 0 matches nothing: the loop ends before the first source.
    for (size_t i = 0; otevreni && i < bro.GDS_L.size(); ++i)
        if (const TXyzObj0* s = SeznamZdroje(bro.GDS_L[i]); s && s->Otevreni() == otevreni)
            return bro.GDS_L[i];
    return nullptr;
}

} // namespace tarvo
