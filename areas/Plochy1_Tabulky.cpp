#include "areas/Plochy1_Tabulky.h"

#include "areas/Plochy1.h"
#include "cadastre/parcel/DbfStruk.h" // VytvorDbfNyspa
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DStream_TxFile.h" // WriteTextLines
#include "foundation/DbfUtil.h"
#include "platform/Dbf.h"
#include "platform/Format.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Repos.h" // KultListIDFtoKult
#include "transform/ListJTSK.h"   // ListJTSKIndexy

#include <algorithm>
#include <vector>

namespace tarvo {

namespace {

// The language byte of the register-style parcel tables the program writes (Windows-1250).
constexpr uint8_t JazykNyspa = 0xC8;

int32_t KodKultury(const TPlochy1& pl, TArealObj& P, int32_t i) {
    return TAbstractRepos::KultListIDFtoKult(pl.CentrKutl, TPlochy1::KultIdf(P, i, 0));
}

} // namespace

std::optional<TCisloPlochy> CisloPlochy(const TPlochaRec2& r) {
    const int32_t flags = r.Pom1_.ccN.Cflag4;
    if (flags == ParcUnset || (flags & cf_Text))
        return std::nullopt;
    const TParCisVFKA c = NParCisToVfkA(r.Pom1_.ccN);
    if (c.PC <= 0)
        return std::nullopt;
    const int32_t skup = ParcTypeCode(c.ZDP, c.SK12, c.KU_P, false) + ((flags & cf_Sk1To2) ? 1 : 0);
    return TCisloPlochy{c.KU, skup, c.PC, c.POD, c.DIL};
}

int32_t DbfProKn(TPlochy1& pl, const std::string& file, int32_t mapa) {
    TArealObj* P = pl.WActPl();
    platform::TDbfWriter w(VytvorDbfNyspa("", NyspaMslink)->DbfFields(), JazykNyspa);
    const auto put = [&w](const char* name, int64_t v) { w.SetInteger(w.FieldIndex(name), v); };
    int32_t rows = 0;
    for (int32_t i = 0; P && i < P->Count(); ++i) {
        const TPlochaRec2& r = *P->Rec(i);
        const std::optional<TCisloPlochy> c = CisloPlochy(r);
        if (!c)
            continue;
        w.Append();
        put("PARSKUP", c->Skup);
        put("PARCIS", c->PC);
        put("PARPOD", c->POD);
        put("PARDIL", c->DIL);
        put("DRUHPOZ", KodKultury(pl, *P, i));
        if (pl.JeGetUser1)
            put("LVCIS", r.LvCis);
        put("VYMERA", Rnd(r.PG));
        put("MSLINK", int64_t(c->Skup) * 100000000 + int64_t(c->PC) * 1000 + c->POD);
        if (mapa > 0)
            w.SetString(w.FieldIndex("MAPA"), ListJTSKIndexy(P->DefPoint(r), mapa));
        ++rows;
    }
    w.SaveToFile(file);
    return rows;
}

int32_t PlochySectene(TPlochy1& pl, const std::string& file) {
    TArealObj* P = pl.WActPl();
    struct TDil {
        TCisloPlochy Cislo;
        int32_t Plocha = 0;
    };
    std::vector<TDil> dily;
    for (int32_t i = 0; P && i < P->Count(); ++i)
        if (const std::optional<TCisloPlochy> c = CisloPlochy(*P->Rec(i)))
            dily.push_back({*c, Rnd(P->Rec(i)->PG)});
    std::stable_sort(dily.begin(), dily.end(),
                     [](const TDil& a, const TDil& b) { return a.Cislo < b.Cislo; });
    std::vector<std::string> lines{"Katuze;ParSkup;ParCis;ParPod;ParDil;Plocha;Casti"};
    for (size_t i = 0; i < dily.size();) {
        size_t j = i;
        int32_t soucet = 0;
        for (; j < dily.size() && dily[j].Cislo == dily[i].Cislo; ++j)
            soucet += dily[j].Plocha;
        const TCisloPlochy& c = dily[i].Cislo;
        lines.push_back(platform::Format("%d;%d;%d;%d;%d;%d;%d",
                                         {c.KU, c.Skup, c.PC, c.POD, c.DIL, soucet, int32_t(j - i)}));
        i = j;
    }
    WriteTextLines(file, lines);
    return int32_t(lines.size() - 1);
}

} // namespace tarvo
