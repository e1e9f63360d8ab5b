#include "cadastre/parcel/FrEnParcA.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/parcel/ParcOpis.h"
#include "foundation/DSysUtil_Parcels.h" // ParcSkupina
#include "foundation/DSysUtil_Text.h"
#include "platform/Format.h"

namespace tarvo {

namespace {

using platform::Format;
using platform::TDbDataSet;

std::string Text(const TDbDataSet& ds, const char* field) {
    return TrimA(ds.Fld(field).AsString());
}

int32_t Int(const TDbDataSet& ds, const char* field) {
    return ds.Fld(field).IsNull() ? 0 : ds.Fld(field).AsInteger();
}

// The owners are prepared with the surname first and the titles.
constexpr uint16_t OwnerRequest = mobSurnameFirst | mobTitles | mobAdrText;

} // namespace

std::string OwnerNameAddress(const TMOpSubRec1& r) {
    if (r.mob == 0)
        return {};
    return r.Naz.Nazev.str() + ", " + TDmKnAdo::SlozAdresu(r);
}

void TKnParcPage::Pis(const TDbDataSet& par, TDmKnAdo& Dm1) {
    if (par.IsEmpty() || par.Eof() || Text(par, "ID").empty())
        return;
    Dm1.Ident_KU(Text(par, "KATUZE_KOD"));
    const int32_t kuPuv = Int(par, "KATUZE_KOD_PUV");
    Kind = ParcSkupina(Int(par, "DRUH_CISLOVANI_PAR"), Int(par, "ZDPAZE_KOD"), kuPuv != 0);
    Lab_OldKU = kuPuv != 0 ? "Pův.kat.úz=" + Dm1.KatuzeToName(kuPuv) : "";
    LabStavDat = Int(par, "STAV_DAT") == 1 ? "Budoucí stav !!!" : "";

    KmenoveCislo = Text(par, "KMENOVE_CISLO_PAR");
    Poddeleni = Text(par, "PODDELENI_CISLA_PAR");
    Dil = Text(par, "DIL_PARCELY");
    Vymera = Text(par, "VYMERA_PARCELY");
    DruPoz = Text(par, "DRUPOZ_KOD");
    ZpVyPa = Text(par, "ZPVYPA_KOD");
    LbDruh = SkParcName(Kind);
    LabSkParc = std::to_string(Kind);
    LabParCis = KmenoveCislo;
    LabPodlom = Poddeleni;
    LabDilPA = Dil;
    LabPlocha = Vymera;
    LabZpUrVym = Text(par, "ZPURVY_KOD");
    LabKult = DruPoz;
    lbDruhPoz = Dm1.DRUHPOZ(Int(par, "DRUPOZ_KOD"));

    LabLV = !Dm1.C_TEL.empty() ? Dm1.C_TEL : !Dm1.TEL_ID.empty() ? "ID=" + Dm1.TEL_ID : "bez LV";
    LabVyuz = ZpVyPa;
    LbVyuz = Dm1.ZPVYUPO(Int(par, "ZPVYPA_KOD"));
    PisBudova(Dm1);
    LabMapl = Dm1.MAPLIS(par.Fld("MAPLIS_KOD").Value());
    LbKvalVym = Dm1.ZPURVY(Int(par, "ZPURVY_KOD"));

    OchrCombo.clear();
    if (Dm1.SelRZO_PAR(Text(par, "ID"))) {
        for (Dm1.QRZO.First(); !Dm1.QRZO.Eof(); Dm1.QRZO.Next())
            OchrCombo.push_back(Text(Dm1.QRZO, "ZPOCHR_KOD") + "-" + Text(Dm1.QRZO, "NAZEV"));
    }
    OchrDropDown = OchrCombo.size() >= 2;

    ListBox2.clear();
    Label23 = "  Bonita    Výměra    ";
    int64_t sum = 0;
    if (Dm1.SelBDP(Text(par, "ID")))
        for (Dm1.QBDP.First(); !Dm1.QBDP.Eof(); Dm1.QBDP.Next()) {
            const int32_t vym = Int(Dm1.QBDP, "VYMERA");
            ListBox2.push_back(Format("%8s %8d    %s", {Text(Dm1.QBDP, "BPEJ_KOD"), vym, ""}));
            sum += vym;
        }
    TotalsVisible = ListBox2.size() >= 2;
    Label25 = TotalsVisible ? Format("%d %s", {sum, ""}) : "";
    if (ListBox2.empty())
        ListBox2.push_back("Bez bonit");
    PisVlastnici(Dm1);
}

void TKnParcPage::PisBudova(TDmKnAdo& Dm1) {
    LabBud.clear();
    LabCP.clear();
    platform::TDbQuery& b = Dm1.QBUD;
    if (!b.Active() || b.IsEmpty())
        return;
    const std::string typ = Text(b, "ZKRATKA"), use = Text(b, "ZPVYUBUD");
    LabBud = typ;
    if (!typ.empty() && !use.empty())
        LabBud += " - " + use;
    const std::string budTel = Text(b, "TEL_ID");
    if (!budTel.empty() && budTel != Dm1.TEL_ID) {
        const std::string lv = Dm1.TELH_CISLO(budTel);
        if (!lv.empty() && lv != Dm1.C_TEL)
            LabBud += " na LV " + lv;
    }
    LabCP = Dm1.CASOBC(Int(b, "CAOBCE_KOD"));
    if (const std::string cd = Text(b, "CISLO_DOMOVNI"); !cd.empty())
        LabCP += " " + typ + " " + cd;
}

void TKnParcPage::PisVlastnici(TDmKnAdo& Dm1) {
    Memo1.clear();
    platform::TDbQuery& q = Dm1.QOPSUB;
    if (!Dm1.TTEL.Active() || !q.Active())
        return;
    for (q.First(); !q.Eof(); q.Next()) {
        TMOpSubRec ops;
        bool ok = false;
        try {
            ok = Dm1.PripravOPSUB(Text(q, "OPSUB_ID"), ops, OwnerRequest);
        } catch (const platform::Exception&) {
            ok = false;
        }
        if (!ok) {
            Memo1.push_back(" ???????              ????????");
            continue;
        }
        const std::string share = Dm1.Podil(q);
        if (ops.ot == "BSM") {
            Memo1.push_back(Format("%-14s %8s %s", {"", share, ops.O.Naz.Nazev.str()}));
            for (const TMOpSubRec1* p : {&ops.O_1, &ops.O_2})
                Memo1.push_back(Format("%-14s %8s %s", {p->Ide.str(), "", OwnerNameAddress(*p)}));
        } else {
            Memo1.push_back(Format("%-14s %8s %s", {ops.O.Ide.str(), share, OwnerNameAddress(ops.O)}));
        }
    }
}

} // namespace tarvo
