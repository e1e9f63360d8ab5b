// The parcel lists: the listed parcels of the VFK work database, by number, by LV, per protection and per
// ownership restriction, one template row each, a sheet per territory.
#include "consolidation/PozuXlsF.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/register/DbParc1.h"
#include "cadastre/register/LyxDm.h" // DmLyx
#include "foundation/DMemRec_ParCis.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "foundation/PrehledKU.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/xlsx/Xlsx.h"
#include "printing/XlsFit.h"
#include "printing/XlsJxMacro.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <tuple>

namespace tarvo {

namespace {

// The parcel identifier of a query row of the parcel columns.
TParCisVFKA ParcelOf(const platform::TDbDataSet& q) {
    const auto i = [&q](const char* f) { return q.Fld(f).AsInteger(); };
    const int32_t pod = i("PODDELENI_CISLA_PAR"), dil = i("DIL_PARCELY");
    return MakeParCisVfkA(16 | (pod > 0 ? 2 : 0) | (dil != 0 ? 0x800 : 0), i("KATUZE_KOD"),
                          uint8_t(i("ZDPAZE_KOD")), i("KATUZE_KOD_PUV"), uint8_t(dil), pod,
                          i("KMENOVE_CISLO_PAR"), uint8_t(i("DRUH_CISLOVANI_PAR")));
}

} // namespace

bool Listed(const THlParCisSorted& selected, TParCisVFKA& id, int32_t druPoz) {
    TParCisVFKA key = id;
    if (BuiltLandSeries(id, druPoz)) {
        id.Cflag4 |= cf_Sk1To2;
        key.SK12 = 1;
    }
    return selected.Find(key) != nullptr;
}

std::vector<TPuField> ParcelFields(const TParCisVFKA& c, int32_t druPoz) {
    std::vector<TPuField> f{
        {"$PARSK_1", double(c.SK12)}, {"$ZDP_TXT_1", ZdpText(c.ZDP, "KN")}, {"$PARCIS_1", double(c.PC)}};
    if (c.POD != 0 || c.DIL != 0) {
        std::string pod = c.DIL != 0 ? "/" + std::to_string(c.DIL) : "";
        pod = (c.POD != 0 ? std::to_string(c.POD) : "0") + pod;
        f.emplace_back("$PARLOM_1", "/");
        f.emplace_back("$PARPOD_1", pod);
    }
    if (druPoz >= 1)
        f.emplace_back("$DRUPOZ_1", std::to_string(druPoz));
    return f;
}

void TPozUprXls::StartAreaSheet(TDmKnAdo* dm, int32_t ku, const std::string& caption) {
    if (dm) {
        SetTerritory(*dm, ku);
    } else {
        TPrehledKUPort& overview = PrehledKU();
        const bool known = overview.SetKATUZE(ku);
        s_KU = known ? overview.BlNazev() : "";
        s_OK = known ? overview.BlOkres() : "";
        s_OB = known ? overview.BlObec() : "";
    }
    // A territory delivered again gets a sheet of its own beside the first.
    std::string name = std::to_string(ku);
    for (int32_t n = 2; Output().FindSheet(name) > 0; ++n)
        name = platform::Format("%d (%d)", {ku, n});
    AddListSheet(name);
    // The lists by number and LV name their order; the protection and restriction lists space their block.
    const bool spaced = caption.empty();
    PutRow("$_0_H_1", spaced ? std::vector<TPuField>{} : std::vector<TPuField>{{"$RAZENO_H", caption}});
    if (spaced)
        PutRow("$_0_H_MEZERA");
    PutRow("$_0_H_2", {{"$NAZEVPU_H", NazevPU}});
    if (spaced)
        PutRow("$_0_H_MEZERA");
    PutRow("$_0_H_3", {{"$OKRES_H", s_OK}});
    PutRow("$_0_H_4", {{"$OBEC_H", s_OB}});
    PutRow("$_0_H_5", {{"$KATUZE_H", s_KU}});
    if (spaced)
        PutRow("$_0_H_MEZERA");
    PutRow("$_PAR_H_1");
    PutRow("$_PAR_H_2");
}

void TPozUprXls::AddListSheet(const std::string& name) {
    platform::TXlsxBook& out = Output();
    iws = 1;
    ws = AddSheetLikeTemplate(out, FFresh, Template().Book(), iws, name, n_C);
    platform::TXlsxPageSetup p = out.PageSetup(ws);
    p.LeftHeader = p.CenterHeader = p.RightHeader = p.LeftFooter = p.CenterFooter = p.RightFooter = "";
    out.SetPageSetup(ws, p);
    a_R = 1;
}

void TPozUprXls::RunList(const std::function<void()>& body, bool fitRows) {
    try {
        body();
    } catch (...) {
        // What was written is saved all the same; the run's own error is the one told.
        try {
            FinishList(fitRows);
        } catch (const std::exception&) {
        }
        throw;
    }
    FinishList(fitRows);
}

void TPozUprXls::FinishList(bool fitRows) {
    if (!HasOutput())
        return;
    platform::TXlsxBook& out = Output();
    if (ws > 0 && ws <= out.SheetCount()) {
        out.SetPrintArea(ws, {1, 2, a_R + 1, n_C});
        if (fitRows)
            FitRowHeights(out, ws);
    }
    struct TRelease {
        TPozUprXls& X;
        ~TRelease() { X.ReleaseOutput(); }
    } release{*this};
    out.Save(SaveName);
}

bool TPozUprXls::LoadListedParcels(TDmKnAdo* dm, std::vector<TPuDotPar>& dotPar) {
    dotPar.clear();
    THlParCis_N* selection = Selection();
    TDbParc1* table = dm ? nullptr : ParcelTable();
    if (!selection || !(dm ? dm->ParSel(false) : table && table->ParSel(false)))
        return false;
    const THlParCisSorted selected(*selection);
    if (table) {
        platform::TDbQuery& t = table->QParSel;
        for (t.First(); !t.Eof(); t.Next()) {
            THlParCisRec_2Ex e;
            table->GetCisRec_2Ex(t, e);
            if (!selected.Find(e.ciV))
                continue;
            TPuDotPar r;
            r.ciV = e.ciV;
            r.LvCis = e.LV;
            r.DruPoz = e.DruhPoz;
            r.ZpVyPa = e.NemVyuz;
            r.Vymera = e.Vymera;
            dotPar.push_back(r);
        }
        return !dotPar.empty();
    }
    platform::TDbQuery& q = dm->QParSel;
    for (q.First(); !q.Eof(); q.Next()) {
        TPuDotPar r;
        r.ciV = ParcelOf(q);
        r.DruPoz = q.Fld("DRUPOZ_KOD").AsInteger();
        if (!Listed(selected, r.ciV, r.DruPoz))
            continue;
        r.ZpVyPa = q.Fld("ZPVYPA_KOD").AsInteger();
        r.Vymera = q.Fld("VYMERA_PARCELY").AsInteger();
        r.LvCis = q.Fld("CISLO_TEL").AsInteger();
        r.ID = q.Fld("ID").AsLargeInt();
        dotPar.push_back(r);
    }
    return !dotPar.empty();
}

void TPozUprXls::WriteParcelRows(TDmKnAdo* dm, const std::vector<TPuDotPar>& dotPar,
                                 const std::string& caption) {
    int32_t ku = -999;
    try {
        for (const TPuDotPar& r : dotPar) {
            if (r.ciV.KU != ku) {
                ku = r.ciV.KU;
                StartAreaSheet(dm, ku, caption);
            }
            std::vector<TPuField> f = ParcelFields(r.ciV, r.DruPoz);
            if (r.ZpVyPa >= 1)
                f.emplace_back("$ZPVYUZP_1", std::to_string(r.ZpVyPa));
            f.emplace_back("$VYMERA_1", std::to_string(r.Vymera));
            f.emplace_back("$VYMERAU_1", std::to_string(r.Vymera));
            f.emplace_back("$LVCIS_1", std::to_string(r.LvCis));
            const int32_t row = a_R;
            PutRow("$_PAR_1", f);
            a_R = row + 1; // a row a record, also without the template's row
        }
    } catch (const std::exception& e) {
        MainPomPort().AddPrn(0, platform::Format("DotcenePis exception %s", {e.what()}));
    }
}

void TPozUprXls::ParcelListByNumber() {
    ListedParcels(false);
}

void TPozUprXls::ParcelListByLv() {
    ListedParcels(true);
}

void TPozUprXls::ListedParcels(bool byLv) {
    TDmKnAdo* dm = ParcelTable() ? nullptr : &WorkDm();
    const THourGlass wait;
    RunList([&] {
        std::vector<TPuDotPar> dotPar;
        if (!LoadListedParcels(dm, dotPar))
            return;
        if (byLv) {
            const auto key = [](const TPuDotPar& r) {
                const TParCisVFKA& c = r.ciV;
                return std::make_tuple(int32_t(c.KU), r.LvCis, int32_t(c.ZDP), int32_t(c.SK12), int32_t(c.PC),
                                       int32_t(c.POD), int32_t(c.DIL), int32_t(c.KU_P));
            };
            std::stable_sort(dotPar.begin(), dotPar.end(),
                             [&key](const TPuDotPar& a, const TPuDotPar& b) { return key(a) < key(b); });
        }
        WriteParcelRows(dm, dotPar, byLv ? "řazeno dle LV" : "řazeno dle p.č.");
    });
}

void TPozUprXls::QueryList(bool (TDmKnAdo::*open)(), platform::TDbQuery TDmKnAdo::*query,
                           const TPuRowFields& more, bool fitRows) {
    TDmKnAdo* dm = &WorkDm();
    THlParCis_N* selection = Selection();
    const THourGlass wait;
    RunList(
        [&] {
            if (!selection || !(dm->*open)())
                return;
            const THlParCisSorted selected(*selection);
            const platform::TDbQuery& q = dm->*query;
            int32_t ku = -999;
            for ((dm->*query).First(); !q.Eof(); (dm->*query).Next()) {
                TParCisVFKA c = ParcelOf(q);
                const int32_t druPoz = q.Fld("DRUPOZ_KOD").AsInteger();
                if (!Listed(selected, c, druPoz))
                    continue;
                if (c.KU != ku) {
                    ku = c.KU;
                    StartAreaSheet(dm, ku, {});
                }
                std::vector<TPuField> f = ParcelFields(c, druPoz);
                more(q, c, druPoz, f);
                PutRow("$_PAR_1", f);
            }
        },
        fitRows);
}

void TPozUprXls::ProtectedParcelList() {
    QueryList(&TDmKnAdo::OchrSel, &TDmKnAdo::QParSel,
              [](const platform::TDbQuery& q, const TParCisVFKA&, int32_t, std::vector<TPuField>& f) {
                  f.emplace_back("$VYMERA_1", std::to_string(q.Fld("VYMERA_PARCELY").AsInteger()));
                  f.emplace_back("$LVCIS_1", double(q.Fld("CISLO_TEL").AsInteger()));
                  f.emplace_back("$OCHR_KOD_1", FieldText(q, "KOD"));
                  f.emplace_back("$OCHR_POP_1", FieldText(q, "NAZEV"));
              });
}

void TPozUprXls::RestrictedParcelList() {
    QueryList(
        &TDmKnAdo::ParOmezVla, &TDmKnAdo::QJpvL,
        [](const platform::TDbQuery& q, const TParCisVFKA& c, int32_t druPoz, std::vector<TPuField>& f) {
            f.emplace_back("$PARTYP_1", c.ZDP != 0 ? "PZE" : "");
            f.emplace_back("$ZDP_KOD_1", double(c.ZDP));
            if (const std::string zkr = druPoz >= 1 ? DmLyx().DruPoz_Zkr(druPoz) : ""; !zkr.empty())
                f.emplace_back("$DRUPOZTX_1", zkr);
            f.emplace_back("$LVCIS_1", double(q.Fld("CISLO_TEL").AsInteger()));
            f.emplace_back("$OMEZ_KOD_1", FieldText(q, "TYPRAV_KOD"));
            f.emplace_back("$OMEZ_TXT_1", FieldText(q, "NAZEV"));
            f.emplace_back("$OMEZ_POP_1", FieldText(q, "POPIS_PRAVNIHO_VZTA"));
        },
        true);
}

} // namespace tarvo
