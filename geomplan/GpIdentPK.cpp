/*
 * Turns old KN parcels without a title deed into parts by pairing them with the PK parcels chosen
 * for them. UlozeneDilyPlati tries the shortcut of reusing the stored parts. Otherwise a
 * TGpIdentPK empties the parts and refills them as Dalsi and Prijmi alternate: Dalsi stops at a
 * parcel, Prijmi appends its parts. Both work on the half-filled record Dp and the position FKn,
 * so Prijmi needs a Dalsi before it that returned an index.
 */
#include "geomplan/GpIdentPK.h"

#include "foundation/DSysUtil_Compare.h" // CompareObjOrStock
#include "geomplan/DBgrType.h"
#include "geomplan/UGpDataObj.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrIdx.h"
#include "workdrawing/DWorkGds.h"

#include <cstring>

namespace tarvo {

namespace {

bool SameKey(const TCentrIndex2& a, const TCentrIndex2& b) {
    return CompareObjOrStock().CompCentrIndex2_PC(&a, &b) == 0;
}

} // namespace

bool ReadEntry(TUGpDataObj& d, int32_t entry, TCentrIndex2& c) {
    TAbstractRepos* r = d.fGds ? d.fGds->Repos() : nullptr;
    return r && r->CentrId && r->CentrId->ReadRec(c, entry);
}

int32_t VybranyCentroid(TGdsPoly& g) {
    TAbstractRepos* r = g.Repos();
    if (!r || !r->CentrId || !g.VybranEdObj(ElemTypes({116, 122})))
        return -1;
    TCentrIndex2 c;
    r->wSt.ActObj->ToCentrIndex2(c);
    return r->CentrId->CentrIdxGotoKey(c) ? r->CentrId->CurRec() : -1;
}

bool UlozeneDilyPlati(TUGpDataObj& d) {
    d.dily.Clear();
    TFixedMemRec& stored = d.FAgp->DilPlochN;
    if (stored.Count() == 0)
        return false;
    for (int32_t i = 0; i < stored.Count(); ++i) {
        const TDilPlochGPN p = PartAt(stored, i);
        if (d.GplKn->FindCislo(p.ciKn.ccN) < 0 || (p.IndPk >= 0 && d.GplPk->FindCislo(p.ciPk.ccN) < 0))
            return false;
    }
    // Copied before the deed check because the loop below searches d.dily; a failure there empties
    // it again.
    d.dily.AsignFrom(stored);
    for (int32_t k = 0; k < d.GplKn->Count(); ++k) {
        const TGpPloMemRecN& kn = d.GplKn->Rec(k);
        if (kn.LvN != 0)
            continue;
        bool identified = false;
        for (int32_t i = 0; i < d.dily.Count() && !identified; ++i) {
            const TDilPlochGPN p = PartAt(d.dily, i);
            identified = p.IndPk >= 0 && SameKey(p.ciKn, kn.ci2);
        }
        if (!identified) {
            d.dily.Clear();
            return false;
        }
    }
    // The parts stay filled even when the counts differ.
    return d.dily.Count() == d.GplKnN->Count();
}

TGpIdentPK::TGpIdentPK(TUGpDataObj& d) : D(d) {
    // The copy has to precede Clear, since Predvolen looks up the earlier answers in it.
    DilyOld.AsignFrom(D.dily);
    D.dily.Clear();
}

int32_t TGpIdentPK::Dalsi() {
    // Steps on only after Prijmi: from FKn 4 the search starts at 5 then, otherwise at 4 again.
    FKn = FKn < 0 ? 0 : FKn + (Nacti ? 1 : 0);
    Nacti = false;
    for (; FKn < D.GplKn->Count(); ++FKn) {
        const TGpPloMemRecN& kn = D.GplKn->Rec(FKn);
        // Wipes the previous parcel's PK side; the -1 values must follow, as 0 is a valid index.
        std::memset(static_cast<void*>(&Dp), 0, sizeof Dp);
        Dp.IndKn = Dp.IndKnN = FKn;
        Dp.IndPk = -1;
        Dp.ciPk.ind = -1;
        Dp.ciKn = kn.ci2;
        Dp.ciKnN.ind = FKn;
        if (kn.LvN == 0)
            return FKn;
        Dp.ciDil = Dp.ciKnN = kn.ci2;
        D.dily.AppendRecord(&Dp);
        D.dily.Post();
    }
    return -1;
}

bool TGpIdentPK::Predvolen(int32_t entry) {
    TCentrIndex2 pk;
    if (FKn < 0 || FKn >= D.GplKn->Count() || !ReadEntry(D, entry, pk))
        return false;
    const TCentrIndex2& kn = D.GplKn->Rec(FKn).ci2;
    for (int32_t i = 0; i < DilyOld.Count(); ++i) {
        const TDilPlochGPN p = PartAt(DilyOld, i);
        if (SameKey(p.ciKn, kn) && SameKey(p.ciPk, pk))
            return true;
    }
    return false;
}

std::vector<int32_t> TGpIdentPK::Prijmi(const std::vector<int32_t>& entries) {
    std::vector<int32_t> added;
    for (const int32_t entry : entries) {
        TCentrIndex2 c;
        if (!ReadEntry(D, entry, c))
            continue;
        int32_t at = D.GplPk->FindCislo(c.ccN);
        if (at < 0) {
            if (!D.PridejParceluCentroidu(*D.GplPk, entry))
                continue;
            at = D.GplPk->Count() - 1; // the table keeps the order records were added in
            added.push_back(entry);
        }
        // Dp still holds the KN side from Dalsi, so each accepted entry gives one record for the
        // same KN parcel.
        const TGpPloMemRecN& pk = D.GplPk->Rec(at);
        Dp.ciDil = Dp.ciPk = Dp.ciPkN = pk.ci2;
        Dp.IndPk = at;
        D.dily.AppendRecord(&Dp);
        D.dily.Post();
    }
    // Set even for an empty answer; that parcel then gets no part.
    Nacti = true;
    return added;
}

} // namespace tarvo
