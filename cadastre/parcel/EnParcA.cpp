#include "cadastre/parcel/EnParcA.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/parcel/ParcOpis.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/Format.h"

namespace tarvo {

namespace {

using platform::Format;

bool NoSubNumber(const std::string& pod) {
    return pod.empty() || pod == "0";
}

} // namespace

std::string TEnParcAdo::JpvProCaption() const {
    return Format("JPV pro %s [vět:%d]", {Hla_Parc, JpvProCount});
}

std::string TEnParcAdo::JpvKCaption() const {
    return Format("JPV k %s [vět:%d]", {Hla_Parc, JpvKCount});
}

void TEnParcAdo::OnChangeParc(TDmKnAdo& DM1) {
    Caption = "Informace o parcele  KU=" + DM1.KUnaz() + " [" + DM1.Ku_Cis() + "]";
    ActivePage = 0;
    platform::TDbQuery& parts = DM1.QParDil;
    const int32_t nParts = parts.Active() ? parts.RecordCount() : 0;

    platform::TDbDataSet& par = DM1.TPAR;
    TKnParcPage& first = PaI[0];
    first.PaID = par.IsEmpty() || par.Eof() ? std::string() : TrimA(par.Fld("ID").AsString());
    first.Pis(par, DM1);
    first.LabDilVisible = nParts > 0;
    PageVisible[0] = true;
    Hla_Parc = Format("%d -%s%s", {first.Kind, first.KmenoveCislo,
                                    NoSubNumber(first.Poddeleni) ? std::string() : Format("/%-3s", {first.Poddeleni})});
    OkrNaz = DM1.OkrNaz();
    ObecNaz = DM1.ObecNaz();
    KuNaz = DM1.KUnaz();
    OkrCis = DM1.OkrCis();
    KuCis = DM1.Ku_Cis();

    JpvProCount = DM1.QJpvParPro.Active() ? DM1.QJpvParPro.RecordCount() : 0;
    JpvKCount = DM1.QJpvParK.Active() ? DM1.QJpvParK.RecordCount() : 0;
    JpvProEnabled = DM1.ListinyGP && JpvProCount > 0;
    JpvKEnabled = DM1.ListinyGP && JpvKCount > 0;

    if (nParts > 0)
        parts.First();
    for (int32_t i = 1; i < PageCount; ++i) {
        PageVisible[i] = false;
        if (i > nParts || parts.Eof())
            continue;
        const std::string id = TrimA(parts.Fld("ID").AsString());
        if (!id.empty() && par.Locate("ID", parts.Fld("ID").Value())) {
            PageVisible[i] = true;
            PaI[i] = TKnParcPage();
            PaI[i].PaID = id;
            DM1.C_TEL = DM1.DsPARDataChangeTEL(TrimA(parts.Fld("TEL_ID").AsString()));
            PaI[i].Pis(par, DM1);
        }
        parts.Next();
    }
}

std::vector<std::string> TEnParcAdo::Lines() const {
    const TKnParcPage& p = PaI[static_cast<size_t>(ActivePage)];
    std::vector<std::string> l;
    l.push_back(std::string(20, ' ') + "VÝPIS ÚDAJŮ KATASTRU NEMOVITOSTÍ");
    l.push_back(Format("Okres:        %-30s Obec: %s", {OkrNaz, ObecNaz}));
    l.push_back(Format("Katastr.území:%s %s %s", {KuNaz, OkrCis, KuCis}));
    l.push_back(std::string(70, '='));
    std::string parcela = Format("     Parcela %d-%s %s", {p.Kind, p.LbDruh, p.KmenoveCislo});
    parcela += NoSubNumber(p.Poddeleni) ? std::string(4, ' ') : Format("/%-3s", {p.Poddeleni});
    if (p.Dil != "0")
        parcela += "  " + p.Dil;
    l.push_back(parcela + " " + p.Lab_OldKU);
    l.push_back(p.LabBud.empty() ? std::string()
                                 : "     Budova  " + p.LabBud + (p.LabCP.empty() ? "" : " , " + p.LabCP));
    l.push_back("");
    l.push_back(Format("     Výměra          %9s  %s", {p.Vymera, p.LbKvalVym}));
    l.push_back(Format("     Druh pozemku           %s  %s", {p.DruPoz, p.lbDruhPoz}));
    l.push_back(Format("     Využití               %3s  %s", {p.ZpVyPa, p.LbVyuz}));
    if (p.OchrCombo.empty()) {
        l.push_back("     Ochrana                ");
    } else {
        std::string o = Format("     Ochrana               %s", {p.OchrCombo[0]});
        for (size_t i = 1; i < p.OchrCombo.size(); ++i)
            o += Format(",%s", {p.OchrCombo[i]});
        l.push_back(o);
    }
    l.push_back(Format("     List mapy           %s", {p.LabMapl}));
    l.push_back(Format("     List vlastnictví    %s", {p.LabLV}));
    l.push_back(p.Label14);
    l.insert(l.end(), p.Memo1.begin(), p.Memo1.end());
    if (!p.ListBox2.empty()) {
        l.push_back(p.Label23);
        l.insert(l.end(), p.ListBox2.begin(), p.ListBox2.end());
    }
    return l;
}

bool TEnParcAdo::Opis0(std::string& s) {
    return NextOpisLine(RadOpis, FLines, [this] { return Lines(); }, s);
}

} // namespace tarvo
