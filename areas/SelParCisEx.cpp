/*
 * Selects, counts and deselects the drawing's elements by walking them with the repository's
 * cursor. Projde decides which elements a filter lets through, and PocitanyPrvek is the common
 * condition that selecting, counting and clearing share, so the three agree on which elements
 * matter.
 */
#include "areas/SelParCisEx.h"

#include "display/DgData.h"         // DbLink
#include "display/DgData_DbList.h"  // TGdsDbLink
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Parcels.h" // cf_Plus, cf_Minus
#include "store/DWorkObj.h"
#include "store/DWorkObj_Cisla.h" // TParcelDbControlsOff
#include "store/DWorkObj_Records.h" // TypeCode, EFlagSystem
#include "store/DWorkObj_Repos.h"

namespace tarvo {

namespace {

// The walk runs on r.St, so f must not start another walk on that cursor.
template <class F>
void ProPrvky(TAbstractRepos& r, F&& f) {
    r.StartObjekty(NoLimits(), true, r.St);
    while (r.NextObjekt(r.St))
        f(*r.St.ActObj);
}

bool Projde(TAbstractRepos& r, TElemObj& el, const TFiltrCentroidu& f) {
    if ((el.eh().EFlag & EFlagPlanOrMap) || !PocitanyPrvek(el))
        return false;
    // Bit n of PSS admits group n: with PSS 0x0008 only group 3 passes. Groups outside 1 to 15 are
    // refused before the shift.
    const int32_t skupina = el.GetParcSkup();
    if (skupina < 1 || skupina > 15 || !((f.PSS >> skupina) & 1))
        return false;
    TNParCisRec cc;
    el.ToNParCisRec(cc);
    const int32_t stav = cc.Cflag4 & 0xFF;
    if ((f.Typ == 1 && stav >= cf_Plus) || (f.Typ == 2 && !(stav & cf_Minus)) || (f.Typ == 3 && !(stav & cf_Plus)))
        return false;
    if (f.ParId == 1 || f.ParId == 2) {
        // ParId 2 keeps elements for which this holds, 1 those for which it does not; other values
        // skip the test.
        const bool ma = el.ElZVFK() && !el.ElZrusVFK() && el.GetFPar_ID() > 0;
        if (ma != (f.ParId == 2))
            return false;
    }
    if (f.Databaze == 1 || f.Databaze == 2) {
        TGDSource* gds = r.WGdsSource();
        TGdsDbLink* link = gds ? gds->DbLink() : nullptr; // of whatever kind the drawing has
        // A missing link counts as not found, so Databaze 1 keeps the element and 2 drops it.
        // Coming last, the lookup runs only for elements that passed the other tests.
        const bool nalezen = link && link->GotoCentrCislo(cc, true);
        if (nalezen != (f.Databaze == 2))
            return false;
    }
    return true;
}

} // namespace

bool MenitelnyTyp(const TElemObj& el) {
    // The type byte as stored, deleted bit included: a type code has seven bits, so 133 and 139 name
    // deleted records of the codes 5 and 11.
    const uint8_t typ = el.eh().Typ;
    return typ != 133 && typ != 139;
}

bool PocitanyPrvek(const TElemObj& el) {
    return !(el.eh().EFlag & EFlagSystem) && MenitelnyTyp(el);
}

int32_t PocetVybranych(TAbstractRepos& r) {
    int32_t n = 0;
    ProPrvky(r, [&n](const TElemObj& el) { n += PocitanyPrvek(el) && el.ElSelected(); });
    return n;
}

// count is adjusted, not reset, so the caller supplies the starting value: from 10, selecting
// three more gives 13.
void OznacCentroidy(TAbstractRepos& r, const TFiltrCentroidu& f, TSelectType mode, int32_t& count) {
    const THourGlass cekej;
    const TParcelDbControlsOff dotaz(r.AdoLnk);
    const TSelObjUpdate vyber(r);
    ProPrvky(r, [&](TElemObj& el) {
        if (!Projde(r, el, f))
            return;
        const bool bylo = el.ElSelected();
        // Elements already in the wanted state are skipped, which keeps count from drifting.
        if ((mode == elSelect && bylo) || (mode == elUnSelect && !bylo))
            return;
        if (el.SetSelection(mode)) {
            el.Post();
            count += bylo ? -1 : 1;
        }
    });
}

// No filter applies here: the elements cleared are those PocetVybranych counts.
void VyprazdniVyber(TAbstractRepos& r) {
    const TSelObjUpdate vyber(r);
    ProPrvky(r, [](TElemObj& el) {
        if (PocitanyPrvek(el) && el.ElSelected() && el.SetSelection(elUnSelect))
            el.Post();
    });
}

} // namespace tarvo
