// The piece table of an overlay edited by its passes (the engine's own).
#pragma once

#include "foundation/SIGLIB.h" // TDPoint
#include "platform/Dbf.h"

#include <cstdint>
#include <string>

namespace tarvo {

// The piece table rewritten whole: each row copied as it is, then changed where a pass sets a value; the
// columns a layout lacks (-1) are passed over.
class TUpravaKusu {
public:
    explicit TUpravaKusu(const std::string& jmeno)
        : FJmeno(jmeno), FT(jmeno), FW(FT.Fields(), FT.Header().LangDriver) {}
    int32_t Sloupec(const char* jmeno) const { return FT.FieldIndex(jmeno); }
    uint32_t Pocet() const { return FT.RecordCount(); }
    void Radek(uint32_t i) {
        FW.AppendFrom(FT, i);
        FRadek = i;
    }
    int64_t Cislo(int32_t s) const { return s < 0 ? 0 : FT.AsInteger(FRadek, s); }
    TDPoint Bod() const { return {FT.AsFloat(FRadek, FX), FT.AsFloat(FRadek, FY)}; }
    void Nastav(int32_t s, int64_t v) {
        if (s >= 0)
            FW.SetInteger(s, v);
    }
    void NastavText(int32_t s, const std::string& v) {
        if (s >= 0)
            FW.SetString(s, v);
    }
    void Uloz() const { FW.SaveToFile(FJmeno); }
    // The table as it was read, for a pass that reads every row before it changes any.
    const platform::TDbfTable& Tabulka() const { return FT; }
    bool MaBod() const { return FX >= 0 && FY >= 0; }

private:
    std::string FJmeno;
    platform::TDbfTable FT;
    platform::TDbfWriter FW;
    uint32_t FRadek = 0;
    int32_t FX = FT.FieldIndex("DEFX"), FY = FT.FieldIndex("DEFY");
};

// The parcel columns of a piece table (-1 where its layout lacks one).
struct TSloupceParcely {
    explicit TSloupceParcely(const TUpravaKusu& t)
        : Ku(t.Sloupec("KATUZE")), Zdp(t.Sloupec("ZDP")), Sk(t.Sloupec("SK12")), Pc(t.Sloupec("PARCIS")),
          Pod(t.Sloupec("PARPOD")), Dil(t.Sloupec("PARDIL")), KuP(t.Sloupec("KATUZE_PUV")),
          DruPoz(t.Sloupec("DRUHPOZ")), ZpVyuz(t.Sloupec("NEMVYUZ")), Lv(t.Sloupec("LVCIS")),
          PomInd(t.Sloupec("POMIND")), Ku0(t.Sloupec("KATUZE0")), Sk0(t.Sloupec("SK120")),
          Pc0(t.Sloupec("PARCIS0")), Pod0(t.Sloupec("PARPOD0")), Dil0(t.Sloupec("PARDIL0")),
          DruPoz0(t.Sloupec("DRUHPOZ0")), PomInd0(t.Sloupec("POMIND0")), Lv0(t.Sloupec("LV0")),
          JeKnLv(t.Sloupec("JEKNLV")), IdPar(t.Sloupec("IDPAR")), ParVym(t.Sloupec("PARVYM")) {}
    int32_t Ku, Zdp, Sk, Pc, Pod, Dil, KuP, DruPoz, ZpVyuz, Lv, PomInd, Ku0, Sk0, Pc0, Pod0, Dil0, DruPoz0,
        PomInd0, Lv0, JeKnLv, IdPar, ParVym;
};

} // namespace tarvo
