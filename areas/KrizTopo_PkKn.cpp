// The former land-register (PK) parcels against the cadastre: which pieces of the two parcel layers are
// registered on an ownership sheet where they should not be, or are missing from the database.
#include "areas/KrizTopo.h"
#include "areas/KrizTopo_Kusy.h"

#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DbfUtil.h" // DbfDoMdb
#include "platform/Files.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Atr.h" // atDbfLink
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h"

namespace tarvo {

namespace {

constexpr int32_t EntitaPorovnani = 44;
// STAV leads, so the numbers that Cisluj gives in row order run through one finding after another,
// and by parcel within each.
constexpr const char* SerazeniPorovnani = "STAV,KATUZE,ZDP,SK12,PARCIS,PARPOD,PARDIL,KATUZE_PUV,POMIND";

} // namespace

// Returns the finding for one piece, 0 when there is nothing to report. A zdp above 0 means the PK
// pass wrote its parcel over the KN one, while katuze0 and lv0 still describe the KN parcel. The
// jeKnLv value combines both passes: KN leaves 1, 0 or -1 (not in the database), and PK takes off
// 2 when its own parcel is not found.
int32_t TFKrizTopo::KodPorovnani(int64_t katuze, int64_t katuze0, int64_t zdp, int64_t lvcis, int64_t lv0,
                                 int64_t jeKnLv) {
    if (katuze == 0 && katuze0 == 0)
        return 1;
    if (zdp > 0) {
        // The PK parcel is on a sheet: 2 with no KN parcel under it, 3 when the KN parcel has a
        // sheet too, otherwise nothing to report.
        if (lvcis > 0)
            return katuze0 == 0 ? 2 : lv0 > 0 ? 3 : 0;
        // A KN parcel found without a sheet (0) under a PK parcel not found gives 0 - 2 = -2, so
        // 4; with the KN parcel missing as well, -1 - 2 = -3 gives 5.
        return jeKnLv >= -1 ? 6 : jeKnLv == -2 ? 4 : 5;
    }
    if (lvcis >= 1)
        return 0;
    // Only a KN parcel here, without a sheet number: 8 if the database knows it, 7 if it does not.
    return jeKnLv >= 0 ? 8 : 7;
}

uint8_t TFKrizTopo::VyplnKodu(int32_t kod) {
    static constexpr uint8_t barvy[8] = {192, 14, 5, 244, 232, 9, 201, 212};
    // Code 3 takes barvy[2], which is 5. A new code in KodPorovnani needs its own entry and a
    // wider range check here.
    return kod >= 1 && kod <= 8 ? barvy[kod - 1] : 0;
}

int32_t TFKrizTopo::StartPkKnBezLv() {
    if (!FQyd || !FQyd->Repos())
        return 0;
    TAbstractRepos& w = *FQyd->Repos();
    {
        const THourGlass kurzor;
        w.TestPkStav(nPkLin, nPkCen);
    }
    // The message box without the wait cursor.
    if (nPkLin == 0 || nPkCen == 0) {
        WorkGdsPorts().Dialogs->ShowMessage("Ve výkrese není žádná kompletní parcela PK !");
        return 0;
    }
    const THourGlass kurzor;
    PojmenovatPomocny("_KnPkX");
    const TPomocnyVPameti vPameti = OtevritPomocny("Pa", 7);
    TAbstractRepos& x = *xGds->Repos();
    x.Hdr0.TypCentr = 2;
    xGds->SetAKatuze_Kod(FQyd->AKatuze_Kod());
    x.Hdr0.hdrM.En_KU = w.Hdr0.hdrM.En_KU;
    HledaciTopologie();
    Jadro({.Prichyt12 = false, .Prichyt21 = false, .Duplicita = 1, .Pruchody = 1, .DuplicitaPred = false});
    if (Kusy(TRozlozeni::Porovnani, EntitaPorovnani) == 0) {
        SmazatPomocny();
        return 0;
    }
    // Each PlochyParcel call builds the areas its PruchodParcel looks the pieces up in. KN must
    // run before PK, which overwrites the shared parcel columns and subtracts from the JEKNLV that
    // KN saved.
    PlochyParcel(false, 7);
    PruchodParcel(TPruchod::KN);
    PlochyParcel(true, 7);
    PruchodParcel(TPruchod::PK);
    Klasifikuj();
    // Sorted before Cisluj, because the numbers follow the row order.
    DbfDoMdb(JmDb, SerazeniPorovnani);
    const int32_t n = Cisluj();
    if (n < 1) {
        SmazatPomocny();
        return 0;
    }
    ZapsatDgx(EntitaPorovnani, TUzemi{FQyd->AKatuze_Kod(), w.Hdr0.hdrM.En_KU});
    xGds->SetSourceType("xKnPk");
    xGds->TestDbf();
    JenChybne();
    return n;
}

void TFKrizTopo::Klasifikuj() {
    TUpravaKusu t(JmDb);
    const auto s = [&t](const char* jmeno) { return t.Sloupec(jmeno); };
    const int32_t iStav = s("STAV"), iKu = s("KATUZE"), iKu0 = s("KATUZE0"), iZdp = s("ZDP"), iLv = s("LVCIS"),
                  iLv0 = s("LV0"), iJeKnLv = s("JEKNLV");
    if (iStav < 0 || !t.MaBod())
        return;
    for (uint32_t i = 0; i < t.Pocet(); ++i) {
        // The row is copied before any test, so a skipped piece still stays in the saved table.
        t.Radek(i);
        if (WActPl_Dil->DpInAreal(t.Bod(), nullptr, true, false) < 0)
            continue;
        if (const int32_t kod =
                KodPorovnani(t.Cislo(iKu), t.Cislo(iKu0), t.Cislo(iZdp), t.Cislo(iLv), t.Cislo(iLv0), t.Cislo(iJeKnLv));
            kod != 0)
            t.Nastav(iStav, kod);
    }
    t.Uloz();
}

int32_t TFKrizTopo::Cisluj() {
    TAbstractRepos& x = *xGds->Repos();
    const TFeatureRec dil = x.FeatureByName("Díl uživatel"), vypln = x.FeatureByName("Výplň uživ. 3");
    const TGdsTxParam par = FeatTxtPar(dil);
    TUpravaKusu t(JmDb);
    const int32_t iStav = t.Sloupec("STAV"), iMsl = t.Sloupec("MSLINK"), iCislo = t.Sloupec("CISLO_OBJ");
    if (!t.MaBod())
        return 0;
    int32_t n = 0;
    for (uint32_t i = 0; i < t.Pocet(); ++i) {
        t.Radek(i);
        // A table without the STAV column has all its pieces inside an area numbered, as code 1.
        const int64_t stav = iStav < 0 ? 1 : t.Cislo(iStav);
        const int32_t a = WActPl_Dil->DpInAreal(t.Bod(), nullptr, true, false);
        if (stav <= 0 || a < 0 || !WActPl_Dil->NactiPlochu(a))
            continue;
        // Counted only after the tests, so the numbers run from 1 without gaps.
        ++n;
        TElemObj c(&x, ToTypElem(2, EltCen != 0 ? EltCen : 116));
        c.eh().IDF = dil.IDF;
        c.eh().Lvl = dil.Lvl;
        c.dh() = dil.dh;
        c.dh().PenC = 15;
        c.SetCentrCisA(2, FQyd->AKatuze_Kod(), false, 0, n);
        c.SetXYD(t.Bod());
        c.SetXYCTxD(t.Bod());
        c.SetElFont(uint8_t(par.fn));
        c.SetHeight(par.my);
        c.SetWidth(par.mx);
        c.SetElTxCentr(0);
        c.SetElTxRam(128);
        // The number centred by its text frame on the piece's point.
        if (TRectRam ram{}; c.CentrNumberFrame(t.Bod(), uint8_t(par.fn), par.mx, par.my, ram))
            c.SetXYCTxD(ram[9]);
        c.AddElAtrRec(atDbfLink, TDgnLinkR{uint16_t(EntitaPorovnani), int32_t(t.Cislo(iMsl))});
        c.ElStat |= esAll;
        x.AddObj(c);
        t.Nastav(iCislo, n);

        // This is the area object NactiPlochu loaded, restyled in place and not a copy.
        TElemObj& plocha = *WActPl_Dil->wObj;
        plocha.eh().OID = 0;
        plocha.SetIdfEl(vypln.IDF);
        plocha.SetLvlEl(vypln.Lvl);
        plocha.dh() = vypln.dh;
        plocha.dh().BruC = VyplnKodu(int32_t(stav));
        plocha.SetFillEl(7);
        plocha.ElIdx.eStat &= uint8_t(~0x02);
        plocha.ElStat |= esAll;
        x.AddObj(plocha);
    }
    t.Uloz();
    return n;
}

void TFKrizTopo::JenChybne() {
    TAbstractRepos& x = *xGds->Repos();
    // The boundary lines go; the numbers and fills stay.
    x.DelObjTopo(xTopo1);
    x.Pack();
    const platform::TDbfTable t(JmDb);
    platform::TDbfWriter novy(t.Fields(), t.Header().LangDriver);
    const int32_t iCislo = t.FieldIndex("CISLO_OBJ");
    // Only rows numbered by Cisluj are kept; without the CISLO_OBJ column the new table is empty.
    for (uint32_t i = 0; i < t.RecordCount(); ++i)
        if (!t.Deleted(i) && iCislo >= 0 && t.AsInteger(i, iCislo) > 0)
            novy.AppendFrom(t, i);
    ZavritPomocny();
    RemovePointListFiles(X_Name);
    novy.SaveToFile(JmDb);
    // The index was made for the longer table, and its record numbers no longer fit the shortened
    // one.
    RemoveFile(platform::ChangeFileExt(JmDb, ".mdx"));
}

} // namespace tarvo
