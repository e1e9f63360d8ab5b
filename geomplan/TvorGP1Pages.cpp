/*
 * Tells the plan window which map kinds it may offer and what to recompute on a page change, and
 * checks the new state against the old parcels, the drawing and the parts. Prejdi returns an
 * action and leaves carrying it out to the caller. KontrolyStavu needs the parcel tables and parts
 * already built; its findings come in the order old parcels, circled numbers, new parcels, parts,
 * and an Index counts within the source of its own group. It also rewrites a flag in the parts.
 */
#include "geomplan/TvorGP1Pages.h"

#include "foundation/DMath.h" // RoundInt
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Parcels.h"
#include "geomplan/UGpDataObj.h"
#include "platform/Format.h"
#include "store/DWorkObj.h" // TElemObj
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

namespace tarvo {

bool TTvorGP1Pages::KindEnabled(int32_t kind, bool editVfk) {
    const bool vfkKind = kind == 1 || kind == 4 || kind == 5;
    return kind >= 1 && kind <= 5 && vfkKind == editVfk;
}

int32_t TTvorGP1Pages::StartKind(int32_t typGP, bool editVfk) {
    return KindEnabled(typGP, editVfk) ? typGP : 0;
}

TTvorGP1Pages::TAkce TTvorGP1Pages::Prejdi(int32_t page) {
    // The page left is kept before Page is overwritten, since the action depends on the direction.
    // Entering the same page again does not count as going back, so pgLvKult to pgLvKult still
    // rebuilds the tables.
    const int32_t from = Page;
    Page = page;
    OldPg = page;
    if (page < from)
        return TAkce::Nic;
    switch (page) {
    case pgDotceneKN:
        return from == pgStart ? TAkce::Kandidati : TAkce::Nic;
    case pgLvKult:
        return TAkce::Tabulky;
    case pgDalsi:
        return TAkce::Vykaz;
    default:
        return TAkce::Nic;
    }
}

namespace {

std::string Trimmed(std::string s) {
    // A string of blanks ends empty: the first erase clears it, and in the second npos + 1 wraps
    // to 0.
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Messages write building parcels with "st." and a part number as "D%d".
std::string NalezCislo(const TNParCisRec& cc) {
    uint8_t typ = 0, dil = 0;
    int32_t ku = 0;
    std::string s = Trimmed(NParCisToStrSt(cc, 1, typ, dil, ku));
    if (dil != 0)
        s += platform::Format("D%d", {int32_t(dil)});
    return s;
}


// Circled numbers of the drawing's own parcels that the new state leaves out.
void NepouzitaKolecka(TUGpDataObj& d, std::vector<TGpNalez>& out) {
    TAbstractRepos* r = d.fGds ? d.fGds->Repos() : nullptr;
    TCentrIndex* idx = r ? r->CentrId.get() : nullptr;
    for (int32_t i = 0; idx && i < idx->Count(); ++i) {
        TCentrIndex2 c;
        if (!idx->ReadRec(c, i) || !(c.ccN.Cflag4 & cfKolo) || (c.ccN.Cflag4 & cf_Text))
            continue;
        // A centroid whose object is not found is still checked; one whose object is marked
        // efNeexport is passed over.
        if (r->GotoObj_(r->dSt, c.ind) && (r->dSt.ActObj->eh().EFlag & efNeexport))
            continue;
        if (d.GplKnN->FindCislo(c.ccN) < 0)
            out.push_back({NalezCislo(c.ccN) + " - parcela v kolečku nepoužitá v GP", i});
    }
}

} // namespace

// Equal parcels must stand next to each other. Three rows of one parcel with 50 each and a sum of
// 150 end as 0, 0, 50 with a sum of 50.
void NulujDvojicePK(TGpPloMem& t) {
    const TCompareObject& cmp = CompareObjOrStock();
    for (int32_t i = t.Count() - 1; i > 0; --i) {
        const TNParCisRec a = t.Rec(i - 1).ci2.ccN, b = t.Rec(i).ci2.ccN;
        if (cmp.CompNParCisEx(&a, &b) == 0) {
            t.SumPlUz -= t.Rec(i - 1).PloUz;
            t.Rec(i - 1).PloUz = 0;
        }
    }
}

std::vector<TGpNalez> KontrolyStavu(TUGpDataObj& d) {
    std::vector<TGpNalez> out;
    TGpPloMem& old = *d.GplKn;
    TGpPloMem& nov = *d.GplKnN;
    for (int32_t i = 0; i < old.Count(); ++i) {
        const TGpPloMemRecN p = old.Rec(i);
        if (!(p.Stat_PlN & 0x6) && nov.FindCislo(p.ci2.ccN) < 0)
            out.push_back({NalezCislo(p.ci2.ccN) + " - nezrušená parcela není v novém stavu GP", i});
    }
    NepouzitaKolecka(d, out);
    const TCompareObject& cmp = CompareObjOrStock();
    for (int32_t j = 0; j < nov.Count(); ++j) {
        const TGpPloMemRecN p = nov.Rec(j);
        double sum = 0;
        bool any = false;
        for (int32_t k = 0; k < d.dily.Count(); ++k) {
            const TDilPlochGPN dil = PartAt(d.dily, k);
            if (cmp.CompNParCisEx(&dil.ciKnN.ccN, &p.ci2.ccN) == 0) {
                sum += dil.pDil;
                any = true;
            }
        }
        const std::string text = NalezCislo(p.ci2.ccN);
        // Areas are compared as whole numbers: 100.4 against 99.6 passes, 100.4 against 100.6 is
        // reported.
        if (!any)
            out.push_back({text + " - parcela nenalezena v dílech", j});
        else if (RoundInt(p.area) != RoundInt(sum))
            out.push_back(
                {platform::Format("%s - nová plocha %7.2f <> součtu dílů %7.2f", {text, p.area, sum}), j});
    }
    for (int32_t k = 0; k < d.dily.Count(); ++k) {
        TDilPlochGPN dil = PartAt(d.dily, k);
        if (dil.IndKn < 0)
            continue;
        const std::string text = NalezCislo(dil.ciDil.ccN);
        // The flag is cleared first, so a part whose old parcel has gained a title deed since the
        // last run loses it.
        dil.DstatX &= ~0x8;
        if (const int32_t i = old.FindCislo(dil.ciKn.ccN); i >= 0 && old.Rec(i).LvN == 0) {
            dil.DstatX |= 0x8;
            if (dil.IndPk < 0)
                out.push_back({text + " - díl není na LV !!!", k});
        }
        if (dil.ciKnN.ccN.Cflag4 <= 0)
            out.push_back({text + " - díl nelze přiřadit k novému stavu", k});
        // dil is a local copy, so the flag reaches the table through this call.
        SetPartAt(d.dily, k, dil);
    }
    return out;
}

} // namespace tarvo
