/*
 * Counts the drawing's centroids by territory code and rewrites one chosen code to another,
 * deciding a flag for building parcels on the way. The calls run in the order Testuj, Vyber,
 * Povoleno, Zamen: each leaves in the object what the next one reads (the table, the chosen code,
 * the numbering). Testuj scans on the store's wSt cursor and Zamen on St.
 */
#include "areas/ParC_KU.h"

#include "foundation/DSysUtil_Parcels.h" // CentrIndexToVfk, cf_Sk1To2
#include "foundation/PrehledKU.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_VfkPar.h" // TEqualParcels

#include <algorithm>

namespace tarvo {

namespace {

// The lowest code of a real territory: 600000 stands for none.
constexpr int32_t PrvniKatuze = 600016;

// A building parcel of the land register: ZDP 0, series 1.
bool StavebniKN(const TCentrIndexVfk& c) {
    return c.ccN.ZDP == 0 && c.ccN.SK12 == 1;
}

// The drawing's centroids, each visited on the cursor with its element.
template <class F>
void ProCentroidy(TAbstractRepos& r, TRepStatRec& c, F&& f) {
    r.StartObjInKatTyp(NoLimits(), true, c, ElemTypes({116, 122}), Levels1To127());
    while (r.NextObjekt(c))
        f(*c.ActObj);
}

} // namespace

bool PriznakSk1Sk2(const TCentrIndexVfk& key, bool now, TMemRec* mmpc, bool dvoji) {
    if (!mmpc)
        return !dvoji;
    TEqualParcels stejne(*mmpc, key);
    const TCentrIndexVfk* m = stejne.Next();
    // With no record at all the answer is the same as without a database.
    if (!m)
        return !dvoji; // no record of the parcel's number: the territory's rule
    bool flag = now;
    for (; m; m = stejne.Next()) {
        if (m->ccN.ZDP != 0)
            continue;
        const bool ma = (m->ccN.Cflag4 & cf_Sk1To2) != 0;
        // The parcel's own record, or the first one that has the flag, decides at once. Records
        // with ZDP other than 0 are passed over; when all are, the flag stays as it was.
        if ((key.ID_PAR > 0 && m->ID_PAR == key.ID_PAR) || ma)
            return ma;
        flag = false;
    }
    return flag;
}

TParC_KU::TParC_KU(TAbstractRepos& r) : R(r) {
    FJeAdo = R.KnDbTyp() == 3;
    if (FJeAdo)
        mmpc = R.VfkParToTestMem(0);
}

TParC_KU::~TParC_KU() = default;

void TParC_KU::Testuj() {
    aku = aPocet = -1;
    mmm.clear();
    ProCentroidy(R, R.wSt, [this](const TElemObj& el) {
        const int32_t ku = el.GetCentrKU();
        // Inserting at the lower bound keeps the table sorted, which the search for the next
        // centroid needs.
        const auto i = std::lower_bound(mmm.begin(), mmm.end(), ku,
                                        [](const TKatuzePocet& a, int32_t k) { return a.Kod < k; });
        if (i != mmm.end() && i->Kod == ku)
            ++i->Pocet;
        else
            mmm.insert(i, {ku, 1});
    });
}

void TParC_KU::Vyber(int32_t row) {
    if (row < 0 || size_t(row) >= mmm.size()) {
        aku = aPocet = -1;
        return;
    }
    aku = mmm[size_t(row)].Kod;
    aPocet = mmm[size_t(row)].Pocet;
}

bool TParC_KU::Povoleno(int32_t novy, bool jenVybrane, TPrehledKUPort& prehled) {
    if (mmm.empty() || aku < 0 || novy < PrvniKatuze)
        return false;
    if (novy == aku && !jenVybrane && int32_t(mmm.size()) == aPocet)
        return false; // the change would be void
    if (!prehled.SetKATUZE(novy))
        return false;
    FJeDvoji = prehled.DvojiCis();
    return true;
}

int32_t TParC_KU::Zamen(int32_t novy, bool jenVybrane) {
    int32_t n = 0;
    {
        const TStatBits naMiste(R.FStat, rsInPlace | rsNoSez | rsInPlaceVfk);
        ProCentroidy(R, R.St, [&](TElemObj& el) {
            if (el.GetCentrKU() != aku || (jenVybrane && !el.ElSelected()))
                return;
            // The new code is set before the key is made, so that the key carries the new
            // territory. The flag read into now is still the old one, as it is rewritten only
            // below.
            el.SetCentrKU(novy);
            TCentrIndex2 ci;
            el.ToCentrIndex2(ci);
            const TCentrIndexVfk key = CentrIndexToVfk(ci);
            const bool now = (key.ccN.Cflag4 & cf_Sk1To2) != 0;
            const bool flag = StavebniKN(key) && PriznakSk1Sk2(key, now, mmpc.get(), FJeDvoji);
            if (flag)
                el.SetPC_CFlag(cf_Sk1To2);
            else
                el.NulPC_CFlag(cf_Sk1To2);
            R.SaveElement(el, true);
            ++n;
        });
    }
    // Clears the chosen code as well, so another exchange needs Vyber first.
    Testuj();
    return n;
}

} // namespace tarvo
