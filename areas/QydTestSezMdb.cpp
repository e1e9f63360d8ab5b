/*
 * Matches the live points of the drawing's list by number against the database's points and keeps
 * a row for each one that differs. TestMdb loads and sorts VfkSez, then walks the list; RozdilBodu
 * decides whether a pair differs and Radek formats the database's side for display. Rows refer to
 * VfkSez by index, so its order must not change after the sort.
 */
#include "areas/QydTestSezMdb.h"

#include "foundation/DPomUtil.h" // TProgressRun
#include "platform/Exception.h"
#include "platform/Format.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj_Repos.h"

#include <algorithm>

namespace tarvo {

namespace {

// "-" for a code below 1.
std::string Kod(int8_t k) {
    return k < 1 ? std::string("-") : std::to_string(k);
}

} // namespace

// The comparison is exact, without tolerance. If only the image X and the position code differ,
// the result is "-2---6".
std::string RozdilBodu(const TLPoint& obr, const TLPoint& pol, TKK2Rec kk, const TVfkSezRecN& mdb) {
    std::string s = "------";
    const TKK2Rec dkk = mdb.KK;
    const bool ruzne[6] = {obr.Y != mdb.XYL.Y,    obr.X != mdb.XYL.X,    kk.K_O != dkk.K_O,
                           pol.Y != mdb.XYLpol.Y, pol.X != mdb.XYLpol.X, kk.K_P != dkk.K_P};
    for (size_t i = 0; i < 6; ++i)
        if (ruzne[i])
            s[i] = char('1' + i);
    return s;
}

TSezMdbRadek TQydTestSezMdb::Radek(const TDSezRec_2& b, int32_t index, const std::string& rozdil) const {
    const TDataTransfObj& tr = *R.TrObj;
    const TVfkSezRecN& m = VfkSez[size_t(index)];
    const TDPoint obr = tr.LP_DP(m.XYL);
    TSezMdbRadek r;
    r.CISLO_BODU = R.XSezObj->TiskCisBod(b.CbN);
    r.Y_OBR = platform::Format("%0.2f", {obr.Y});
    r.X_OBR = platform::Format("%0.2f", {obr.X});
    const TKK2Rec kk = m.KK;
    r.KK_O = Kod(kk.K_O);
    // Without a database position Y_POL and X_POL stay empty; the position code is still filled in
    // below.
    if (m.XYLpol.Y != UndefCoordL) {
        const TDPoint pol = tr.LP_DP(m.XYLpol);
        r.Y_POL = platform::Format("%0.2f", {pol.Y});
        r.X_POL = platform::Format("%0.2f", {pol.X});
    }
    r.KK_P = Kod(kk.K_P);
    r.ROZDIL = rozdil;
    r.index = index;
    return r;
}

void TQydTestSezMdb::TestMdb() {
    // FHotovo is set only after a successful load, so a call that raised can be repeated, while
    // later calls keep the first result.
    if (FHotovo)
        return;
    TReposParcelDb* db = R.KnDbTyp() == 3 ? R.AdoLnk : nullptr; // the drawing's own database
    TXyzObj0* list = R.XSezObj.get();
    if (!db || !list || !R.TrObj)
        throw platform::Exception("Není připojena databáze MDB");
    if (!db->IntitVfkSez(R.RepXY_2(), *R.TrObj, VfkSez) || VfkSez.empty())
        throw platform::Exception("Připojena databáze MDB neobsahuje žádné body");
    FHotovo = true;
    // A number the database holds in more data states is taken in the present one.
    std::stable_sort(VfkSez.begin(), VfkSez.end(), [list](const TVfkSezRecN& a, const TVfkSezRecN& b) {
        // The binary search below relies on this same number order. Within one number a clear
        // StatBudouci (0) sorts before a set one (0x0200), so lower_bound lands on the present
        // state.
        const int c = list->CbCompare(&a.cbN, &b.cbN);
        return c != 0 ? c < 0 : (a.StatS & StatBudouci) < (b.StatS & StatBudouci);
    });
    nSez = nE = nList = 0;
    FRadky.clear();
    const TDataTransfObj& tr = *R.TrObj;
    const TBezZmen bezZmen(*list);
    TXyzData0& data = *list->XYZData();
    TXyzActPoint& a = *data.ActBod;
    const TProgressRun progress("Porovnání bodů s MDB", data.GetCount());
    for (int32_t i = 1; i <= data.GetCount(); ++i) {
        progress.Step();
        a.FDIndex = i;
        if (!data.ReadBodA(a, i) || JeSmazany(a.FBod().RTyp))
            continue;
        ++nList;
        TDSezRec_2 b = a.FBod();
        const auto it = std::lower_bound(VfkSez.begin(), VfkSez.end(), b.CbN,
                                         [list](const TVfkSezRecN& m, const TCisloBoduKM& cb) {
                                             return list->CbCompare(&m.cbN, &cb) < 0;
                                         });
        if (it == VfkSez.end() || list->CbCompare(&it->cbN, &b.CbN) != 0) {
            // The point is rewritten only when a mark is really set: 0x1201 becomes 0x0001, while
            // 0x0001 causes no write. It counts in nList but not in nSez.
            if (b.BStatS & (StatZVfk | StatBudouci)) {
                b.BStatS &= uint16_t(~(StatZVfk | StatBudouci));
                list->RewriteBod(b, nullptr);
            }
            continue;
        }
        ++nSez;
        // An undefined position is not run through the conversion; UndefLPoint stands for it in
        // the comparison.
        const TLPoint pol = JeDefBod(b.XYpol) ? tr.DP_LP(b.XYpol) : UndefLPoint;
        const std::string rozdil = RozdilBodu(tr.DP_LP(b.XY), pol, b.KK, *it);
        if (rozdil == "------")
            continue;
        FRadky.push_back(Radek(b, int32_t(it - VfkSez.begin()), rozdil));
        ++nE;
    }
}

std::string TQydTestSezMdb::Caption() const {
    return platform::Format("%d/%d Seznam/Mdb bodů  %d nalezeno v MDB %d neshoda",
                            {nList, int32_t(VfkSez.size()), nSez, nE});
}

} // namespace tarvo
