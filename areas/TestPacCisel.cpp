#include "areas/TestPacCisel.h"

#include "areas/SelParCisEx.h" // MenitelnyTyp

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Text.h" // PadLeftW
#include "foundation/PrehledKU.h"
#include "platform/Format.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Atr.h" // atParId
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"

#include <optional>

namespace tarvo {

namespace {

// An exchange-data original cancelled in VFK edit mode, as its index record tells it.
bool ZrusenyOriginal(const TCentrIndex2& c) {
    return (c.ccN.Cflag4 & cf_Vfk) && (c.ccN.Cflag4 & cf_Star);
}

// Every centroid record whose element is reached on the cursor St, with its element; an element f changed
// is written back by zapis.
template <class F, class Z>
int32_t ProZaznamy(TAbstractRepos& r, uint16_t stat, F&& f, Z&& zapis) {
    int32_t n = 0;
    const TStatBits bity(r.FStat, stat);
    TCentrIndex* idx = r.CentrId.get();
    for (int32_t i = 0; idx && i < idx->Count(); ++i) {
        const TCentrIndex2 c = *idx->GetRecPtr(i);
        if (c.ind > 0 && r.GotoObj_(r.St, c.ind) && MenitelnyTyp(*r.St.ActObj) && f(c, *r.St.ActObj)) {
            zapis(*r.St.ActObj);
            ++n;
        }
    }
    return n;
}

} // namespace

bool TestujCentroidy(TAbstractRepos& r, TMemRec& mmm) {
    r.CreateCentrIdx();
    return HodnotCentroidy(r, mmm);
}

bool HodnotCentroidy(TAbstractRepos& r, TMemRec& mmm) {
    bool chybne = false;
    TCentrIndex* idx = r.CentrId.get();
    for (int32_t i = 0; idx && i < idx->Count(); ++i) {
        TCentrIndex2& c = *idx->GetRecPtr(i);
        TCentrIndexVfk key = CentrIndexToVfk(c);
        if (key.ccN.Cflag4 & cf_Sk1To2)
            key.ccN.SK12 = 2;
        const TCentrIndexVfk* m =
            mmm.GotoKey(&key) ? static_cast<const TCentrIndexVfk*>(mmm.GetRecPtr(mmm.CurRec())) : nullptr;
        if (m)
            c.nic1 = m->ID_PAR == c.ID_PAR ? 1 : c.ID_PAR != 0 ? 3 : 2;
        else if (c.ID_PAR > 0)
            c.nic1 = 4;
        chybne |= (c.nic1 == 3 || c.nic1 == 4) && !ZrusenyOriginal(c);
    }
    return chybne;
}

std::string RadekTestu(const TCentrIndex2& c) {
    int32_t ku = 0;
    uint8_t dil = 0, skupina = 0;
    const std::string cislo = CentrIndexToStrParts2(c, ku, dil, skupina);
    std::string s;
    const bool sk1Sk2 = c.ccN.Cflag4 & cf_Sk1To2;
    if (cislo.empty()) {
        s = "    ?????";
    } else {
        s = skupina != 0 ? std::to_string(skupina) + " " + PadLeftW(cislo, U' ', 9) : "  " + cislo;
        s = platform::Format("%6d %s", {ku, s});
        const int32_t f = c.ccN.Cflag4;
        s = (f & cf_Plus ? "+ " : f & cf_Minus ? "- " : f & cf_Star ? "* " : "  ") + s;
    }
    s = platform::Format("%s %6d", {s, c.ind});
    if (c.ID_PAR > 0)
        s = platform::Format("%s %-12d", {s + ((c.ccN.Cflag4 & cf_Plus) && !(c.ccN.Cflag4 & cf_BezDb) ? " ?" : "  "),
                                          c.ID_PAR});
    else
        s += std::string(15, ' ');
    return sk1Sk2 && !cislo.empty() ? s + " Sk1->Sk2" : s;
}

int32_t OdstranChybnePARID(TAbstractRepos& r) {
    return ProZaznamy(r, rsNoSez, [&r](const TCentrIndex2& c, TElemObj& el) {
        if (c.nic1 == 1 || (el.eh().EFlag & EFlagVfkZrus))
            return false;
        bool zmena = false;
        if (el.ElZVFK()) {
            // In VFK edit mode the save itself keeps the exchange-data original, cancelled, and writes the
            // change as a new element without the mark; a change of the head alone would be written over the
            // original in place.
            if (r.ModEditVFK())
                el.ElStat |= esAll;
            else
                el.eh().EFlag &= uint16_t(~EFlagVfk);
            el.ElStat |= esHead;
            zmena = true;
        }
        if ((c.nic1 == 3 || c.nic1 == 4) && el.DelElAtr(atParId))
            zmena = true;
        return zmena;
    }, [](TElemObj& el) { el.Post(); });
}

int32_t NastavSk1Sk2(TAbstractRepos& r, const std::function<int32_t(const TNParCisRec&, int32_t& sk)>& testStavebni,
                     TPrehledKUPort& prehled) {
    int32_t ku = -1, skUzemi = 0;
    return ProZaznamy(r, rsInPlace | rsNoSez, [&](const TCentrIndex2& c, TElemObj& el) { // the length stays
        const TCentrIndexVfk v = CentrIndexToVfk(c);
        if (v.ccN.ZDP != 0 || v.ccN.SK12 != 1 || (el.ElZVFK() && r.ModEditVFK()))
            return false;
        int32_t sk = 0;
        if (testStavebni(c.ccN, sk) == -1) {
            if (v.ccN.KU != ku) { // looked up once per run of equal territories
                ku = v.ccN.KU;
                skUzemi = prehled.SetKATUZE(ku) ? (prehled.DvojiCis() ? 1 : 2) : 0;
            }
            sk = skUzemi;
        }
        const bool ma = c.ccN.Cflag4 & cf_Sk1To2;
        if (sk == 1 && ma)
            el.NulPC_CFlag(cf_Sk1To2);
        else if (sk == 2 && !ma)
            el.SetPC_CFlag(cf_Sk1To2);
        else
            return false;
        return true;
    }, [&r](TElemObj& el) { r.ReWriteElement_1(el, true); });
}

} // namespace tarvo
