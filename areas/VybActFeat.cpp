/*
 * Collects the features used by a drawing's elements that are not flagged EFlagSkryty and offers
 * them in groups by kind. SetRepos walks the store, noting used identifiers in xxB and their kinds
 * in SelFeaTyp; Build turns these into Groups and can run again with the other jenHranice value
 * without a new walk. FXSel is read only in Build, so SetXSel has to come before it. OK works on
 * the items alone and needs no chooser object.
 */
#include "areas/VybActFeat.h"

#include "cadastre/register/LyxDm.h"    // SkupKod_T_PRV_DOTAZ
#include "foundation/DClasses.h"        // TEBits
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Format.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Hooks.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <algorithm>

namespace tarvo {

namespace {

constexpr std::array<const char*, 13> Captions = {"Neznamý", "Značky", "Línie",    "Plochy", "Centroidy",
                                                  "Texty",   "Kóty",   "Pčb",      "Výplně", "Ploty",
                                                  "Pvb",     "Srafy",  "NaznacMer"};
constexpr uint16_t EFlagSkryty = 0x8000;

} // namespace

std::string TAktFeatGroup::Text() const {
    return platform::Format("%s (%d)", {Caption, int32_t(Items.size())});
}

TVybActFeat::TVybActFeat() = default;
TVybActFeat::~TVybActFeat() = default;

void TVybActFeat::SetXSel(uint16_t kinds) {
    // 8191 is 0x1FFF, bits 0 to 12, one for each entry of Captions.
    FXSel = kinds == 0 ? 8191 : kinds;
}

void TVybActFeat::SetRepos(TAbstractRepos& r) {
    FRepos = &r;
    LabMer = r.MapScale() != 1000;
    SelFeaTyp.fill(false);
    SelFeaTopo.fill(false);
    xxB = r.LFeaM ? r.LFeaM->CreateFBits() : std::make_unique<TEBits>();
    // The walk moves the store's own cursor r.St, so a position the caller held there does not
    // survive.
    r.StartObjekty(NoLimits(), true, r.St);
    while (r.NextObjektRO(r.St)) {
        const TElemObj& el = *r.St.ActObj;
        if (el.eh().EFlag & EFlagSkryty)
            continue;
        const uint16_t idf = el.IdfEl();
        TFeatureRec f;
        uint8_t kind = 0;
        if (idf != 0 && r.LFeaM && r.LFeaM->GetFeat(idf, f)) {
            kind = f.Typ < Captions.size() ? f.Typ : 0;
            if (kind == Fea_Line)
                SelFeaTopo[std::min<size_t>(f.TopN, 8)] = true;
        }
        // The first element using an identifier marks its kind; later ones find the bit set and
        // add nothing. Size is tested first to keep GetBit within the set.
        if (idf >= xxB->Size() || !xxB->GetBit(idf)) {
            SelFeaTyp[kind] = true;
            xxB->SetBit(idf, true);
        }
    }
    Build(true);
}

void TVybActFeat::Build(bool jenHranice) {
    Groups.clear();
    // Place of each kind in Groups, -1 when unused or not offered: with kinds 2 and 5 used and all
    // offered, aaaI[2] is 0 and aaaI[5] is 1.
    std::array<int32_t, 13> aaaI;
    aaaI.fill(-1);
    for (uint8_t k = 0; k < Captions.size(); ++k)
        if (SelFeaTyp[k] && (FXSel & (1u << k))) {
            aaaI[k] = int32_t(Groups.size());
            Groups.push_back({k, Captions[k], {}});
        }
    if (!xxB || !FRepos || !FRepos->LFeaM)
        return;
    // Bit 0 marks elements without a feature identifier, which SetRepos does not look up in the
    // catalogue; their item is made here and the loop below starts at 1.
    if (xxB->Size() > 0 && xxB->GetBit(0) && aaaI[0] >= 0)
        Groups[size_t(aaaI[0])].Items.push_back({"Bez FID", 0, 2});
    for (int32_t idf = 1; idf < xxB->Size(); ++idf) {
        TFeatureRec f;
        if (!xxB->GetBit(idf) || !FRepos->LFeaM->GetFeat(uint16_t(idf), f))
            continue;
        const uint8_t kind = f.Typ < Captions.size() ? f.Typ : 0;
        if (jenHranice && kind == Fea_Line && f.TopN != 1)
            continue;
        if (kind == Fea_Point) {
            const int32_t skup = DmLyx().SkupKod_T_PRV_DOTAZ(f.MskT.w1());
            if (skup != 3 && skup != 6)
                continue;
        }
        if (aaaI[kind] < 0)
            continue;
        // TopN 1 gives 18; TopN 12 is capped to 8 and gives 123.
        const int32_t cls = kind == Fea_Line ? 15 * std::min<int32_t>(f.TopN, 8) + 3 : 2;
        Groups[size_t(aaaI[kind])].Items.push_back({AnsiToUtf8(f.Name.Str()), uint16_t(idf), cls});
    }
}

// Bits are only added, so features left unchecked keep the state they had in topo.
void TVybActFeat::OK(const std::vector<TAktFeatItem>& checked, TDefTopoRec& topo) {
    for (const TAktFeatItem& i : checked)
        if (i.Class > 1 && topo.EBits)
            topo.EBits->SetBit(i.Idf, true);
}

bool VyberAktFeat(TAbstractRepos& r, uint16_t aXSel, TDefTopoRec& aTopo, double& aRamecek) {
    const auto& port = ReposPorts().VybAktFeat;
    if (!r.LFeaM || !aTopo.EBits || !port)
        return false;
    return port(r, aXSel, aTopo, aRamecek);
}

} // namespace tarvo
