#include "cadastre/parcel/PrehledLV.h"

#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/DmKnA.h"
#include "display/DgData.h"
#include "foundation/DSysUtil_Compare.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrIdx.h"
#include "workdrawing/DWorkGds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace tarvo {

using namespace prehledlv;
using platform::Format;

const char* const TPrehledLV::Header[5] = {"N", "Číslo", "Vým.Db", "Vým.Gr", "Kult."};

namespace {

const char* const NoKnDb = "Není připojena KN databáze !";

bool ByKey(const TPcIndexRec& a, const TPcIndexRec& b) {
    return CompareObjOrStock().CompNParCis(&a.key, &b.key) < 0;
}

void SendShowPlace(const TObjSelect& o, int64_t mode, double radius) {
    platform::TMessageBus& bus = platform::MessageBus();
    bus.Send(bus.MainWindow(), GDM_SHOWPLACE, mode, TShowPlace{o, radius});
}

} // namespace

TPrehledLV::TPrehledLV() = default;
TPrehledLV::~TPrehledLV() = default;

std::string TPrehledLV::SetOwn(TGDSource* own) {
    FOwn = own;
    auto* poly = dynamic_cast<TGdsPoly*>(own);
    FNeniQYD = poly == nullptr;
    FJeQYO = poly && poly->JeQYO;
    FJeRO = own && own->Gds_RO();
    Osel = {};
    Osel.Source = own ? own->GdsHandle() : 0;
    Osel.Data.P[0] = Osel.Data.P[1] = UndefDPoint;
    auto* link = own ? dynamic_cast<TAdoEnLink*>(own->DbLink()) : nullptr;
    FAdoLnk = link && link->IDbt() == 3 ? link : nullptr;
    KuList.clear();
    FKuItems.clear();
    FListBoxLv.clear();
    PcIndex.clear();
    FKu = FLv = -1;
    FLvPa = nullptr;
    FDm1 = nullptr;
    if (!FAdoLnk)
        return NoKnDb;
    Load();
    return {};
}

void TPrehledLV::Load() {
    FDm1 = FAdoLnk->DM1.get();
    std::vector<TMemParQydRec> rows;
    std::set<std::string> codes; // in text order, as the sorted combo has them
    if (FAdoLnk->SelWorkSoupisPar(false)) {
        TMemParQydRec r;
        while (FAdoLnk->GetSelWorkSoupisPar(r)) {
            rows.push_back(r);
            codes.insert(std::to_string(r.ccV.KU));
            if (!FAdoLnk->NextWorkPar())
                break;
        }
    }
    for (const std::string& code : codes) {
        const int32_t ku = std::atoi(code.c_str());
        FKuItems.push_back(Format("%d %s", {ku, FDm1->KatuzeToName(ku)}));
        auto t = std::make_unique<TKuLvObj>();
        t->KU = ku;
        KuList.push_back(std::move(t));
    }
    const TCompareObject& cmp = CompareObjOrStock();
    std::stable_sort(rows.begin(), rows.end(), [&](const TMemParQydRec& a, const TMemParQydRec& b) {
        if (a.ccV.KU != b.ccV.KU)
            return a.ccV.KU < b.ccV.KU;
        if (a.LV != b.LV)
            return a.LV < b.LV;
        return cmp.CompNParCisVfk(&a.ccV, &b.ccV) < 0;
    });
    TKuLvObj* ku = nullptr;
    TLvParcObj* lv = nullptr;
    for (const TMemParQydRec& r : rows) {
        if (!ku || ku->KU != r.ccV.KU) {
            ku = nullptr;
            for (auto& t : KuList)
                if (t->KU == r.ccV.KU)
                    ku = t.get();
            lv = nullptr;
        }
        if (!ku)
            continue;
        if (!lv || lv->LV != r.LV) {
            auto s = std::make_unique<TLvParcObj>();
            s->KU = ku->KU;
            s->LV = r.LV;
            s->Tel_ID = r.TEL_ID;
            lv = s.get();
            ku->LO.push_back(std::move(s));
        }
        auto p = std::make_unique<TParcMemObj>();
        p->r = r;
        TDbSelRec1A sel;
        const TCentrIndex2 key = VfkAToCentrIndex(r.ccV);
        if (FOwn && FOwn->GetMsLink(key, sel))
            for (const TDbSelRec1& s : sel)
                p->o.push_back({s.ObjID, -1, s.Centr});
        lv->PO.push_back(std::move(p));
    }
    AreasAndExtents();
    SetKu(FKuItems.empty() ? -1 : 0);
}

void TPrehledLV::AreasAndExtents() {
    auto* poly = dynamic_cast<TGdsPoly*>(FOwn);
    TAbstractRepos* r = poly ? poly->Repos() : nullptr;
    if (FJeQYO && r && !r->CentrId)
        r->CreateCentrIdx();
    for (size_t k = 0; k < KuList.size(); ++k)
        for (size_t s = 0; s < KuList[k]->LO.size(); ++s) {
            TLvParcObj& lv = *KuList[k]->LO[s];
            InitDRectEmpty(lv.Lim);
            lv.GrCount = 0;
            lv.SumPlDb = lv.SumPlGr = 0;
            for (size_t i = 0; i < lv.PO.size(); ++i) {
                TParcMemObj& p = *lv.PO[i];
                TPcIndexRec rec;
                rec.key = VfkAToNParCis(p.r.ccV);
                rec.ku = int16_t(k);
                rec.parc = int16_t(i);
                rec.lv = int32_t(s);
                PcIndex.push_back(rec);
                lv.SumPlDb += p.r.VYMERA_PARCELY;
                if (p.o.empty())
                    continue;
                ++lv.GrCount;
                for (TElDefBod& e : p.o) {
                    if (FJeQYO && r && r->CentrId) {
                        TCentrIndex2 key = VfkAToCentrIndex(p.r.ccV);
                        key.ind = e.el_Ind;
                        const int32_t a = r->CentrId->FindIndA(key);
                        if (a > 0 && r->GotoObj_(r->x_St, a)) {
                            e.el_IndA = a;
                            TElemObj& area = *r->x_St.ActObj;
                            p.plgr += area.ComputeArea();
                            DRectUnion(area.GetLimits(), lv.Lim);
                        }
                    } else {
                        e.el_IndA = -1;
                        const int32_t vymera = p.r.VYMERA_PARCELY; // a packed field, read by value
                        const double h = 0.6 * std::sqrt(std::max(0, vymera));
                        DRectUnion(DRectAroundPtR(e.xy, h), lv.Lim);
                    }
                }
                lv.SumPlGr += p.plgr;
            }
        }
    std::stable_sort(PcIndex.begin(), PcIndex.end(), ByKey);
}

void TPrehledLV::SetKu(int32_t index) {
    FKu = index >= 0 && index < int32_t(KuList.size()) ? index : -1;
    SetLv(FKu >= 0 && !KuList[size_t(FKu)]->LO.empty() ? 0 : -1);
}

std::vector<std::string> TPrehledLV::LvItems() const {
    std::vector<std::string> items;
    if (FKu >= 0)
        for (const auto& lv : KuList[size_t(FKu)]->LO)
            items.push_back(Format("%d", {lv->LV}));
    return items;
}

void TPrehledLV::SetLv(int32_t index) {
    FListBoxLv.clear();
    FLvPa = nullptr;
    FLv = -1;
    if (FKu < 0 || index < 0 || index >= int32_t(KuList[size_t(FKu)]->LO.size()))
        return;
    FLv = index;
    FLvPa = KuList[size_t(FKu)]->LO[size_t(index)].get();
    const TLvParcObj& lv = *FLvPa;
    std::string line = Format("%d parcel (%d ve výkrese), Db=%0.0f m2 ", {int32_t(lv.PO.size()), lv.GrCount, lv.SumPlDb});
    if (lv.SumPlGr > 0)
        line = Format("%s Gr=%0.1f m2", {line, lv.SumPlGr});
    FListBoxLv.push_back(line);
    if (FDm1 && FDm1->PripravVlast(std::to_string(lv.Tel_ID)) > 0) {
        platform::TDbQuery& q = FDm1->QVLA;
        for (q.First(); !q.Eof(); q.Next()) {
            TMOpSubRec ops;
            try {
                FDm1->PripravOPSUB(q.Fld("OPSUB_ID").AsString(), ops, 0);
            } catch (const std::exception&) {
                // A substitute identifier that is no number: the owner is listed without a name.
            }
            FListBoxLv.push_back(Format("%s %3s %s,%s %s", {FDm1->Podil(q), ops.ot.str(), ops.O.Naz.Nazev.str(),
                                                          ops.O.Adr.Uli.str(), ops.O.Adr.Obe.str()}));
        }
    }
}

int32_t TPrehledLV::RowCount() const {
    return FLvPa ? int32_t(FLvPa->PO.size()) : 0;
}

TPrehledLVRow TPrehledLV::Row(int32_t row) const {
    TPrehledLVRow out;
    if (!FLvPa || row < 0 || row >= RowCount()) {
        for (std::string& c : out.Cells)
            c = "???";
        return out;
    }
    const TParcMemObj& p = *FLvPa->PO[size_t(row)];
    int32_t ku = 0;
    uint8_t dil = 0, typ = 0;
    out.Cells[0] = std::to_string(row + 1);
    out.Cells[1] = ParcIdentToStr(p.r.ccV, ku, dil, typ);
    out.Cells[2] = std::to_string(p.r.VYMERA_PARCELY);
    out.Cells[3] = p.plgr != 0 ? Format("%0.1f", {p.plgr}) : std::string();
    out.Cells[4] = std::to_string(p.r.DRUPOZ_KOD);
    out.Missing = p.o.empty();
    return out;
}

bool TPrehledLV::ShowParcel(int32_t row) {
    if (!FLvPa || row < 0 || row >= RowCount() || FLvPa->PO[size_t(row)]->o.empty())
        return false;
    const TElDefBod& e = FLvPa->PO[size_t(row)]->o.front();
    Osel.Data.IDO4 = e.el_Ind;
    Osel.Data.P[0] = e.xy;
    SendShowPlace(Osel, 0, 0);
    return true;
}

bool TPrehledLV::ShowAll() {
    if (!FLvPa || FLvPa->GrCount == 0)
        return false;
    const TDRect& l = FLvPa->Lim;
    Osel.Data.IDO4 = 0;
    Osel.Data.P[0] = DRectCenter(l);
    SendShowPlace(Osel, 2, 0.4 * std::hypot(l.X2 - l.X1, l.Y2 - l.Y1));
    return true;
}

void TPrehledLV::SelectSheet() {
    auto* poly = dynamic_cast<TGdsPoly*>(FOwn);
    TAbstractRepos* r = poly ? poly->Repos() : nullptr;
    if (!FLvPa || !r)
        return;
    const TSelObjUpdate batch(*r);
    for (const auto& p : FLvPa->PO)
        for (const TElDefBod& e : p->o)
            if (poly->SetSelectionInd(e.el_Ind, elSelect) && r->wSt.ActObj)
                r->wSt.ActObj->Post();
}

int32_t TPrehledLV::SelCount() const {
    return FOwn ? FOwn->CountSelection() : 0;
}

bool TPrehledLV::Najed(const TObjSelect& nearest, TPrehledLVPlace& place) {
    auto* poly = dynamic_cast<TGdsPoly*>(FOwn);
    TAbstractRepos* r = poly ? poly->Repos() : nullptr;
    if (!r || nearest.Source != FOwn->GdsHandle() || !r->GotoObj_(r->x_St, int32_t(nearest.Data.IDO4)))
        return false;
    const TElemObj& el = *r->x_St.ActObj;
    const uint8_t t = el.TypEl();
    if (t != 114 && t != 116 && t != 122 && t != 123)
        return false;
    TPcIndexRec key;
    el.ToNParCisRec(key.key);
    const auto it = std::lower_bound(PcIndex.begin(), PcIndex.end(), key, ByKey);
    if (it == PcIndex.end() || ByKey(key, *it))
        return false;
    place = {it->ku, it->lv, it->parc};
    SetKu(it->ku);
    SetLv(it->lv);
    return true;
}

int32_t TPrehledLV::GrCount() const {
    return FLvPa && FLvPa->GrCount > 0 ? RowCount() : 0;
}

std::vector<int32_t> TPrehledLV::GrElements(int32_t group) const {
    std::vector<int32_t> areas;
    if (group < 0 || group >= GrCount())
        return areas;
    for (const TElDefBod& e : FLvPa->PO[size_t(group)]->o)
        if (e.el_IndA > 0)
            areas.push_back(e.el_IndA);
    return areas;
}

} // namespace tarvo
