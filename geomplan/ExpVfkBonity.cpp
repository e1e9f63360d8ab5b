/*
 * Picks the soil-quality boundary lines and number texts of a drawing and writes them to a VFK
 * exchange file. The elements' CastGP flag joins the steps: OznacBon sets it, VyberOznacene turns
 * it into a visible selection and ExportBon writes the elements that carry it, so marking has to
 * come before export. PlochyBon stands apart and builds areas from the boundaries to find the
 * numbers lying outside them. Marking new elements also needs the code table held by ExpObj.
 */
#include "geomplan/ExpVfkBonity.h"
#include "geomplan/LyxCastiGP.h" // ZrusVyberZdroju, ZrusVyberACasti

#include "cadastre/register/LyxDm.h" // TTYPPPDMem
#include "cadastre/vfkexp/VfkExp.h"
#include "cadastre/vfkexp/VfkExp_Gds.h"
#include "foundation/DClasses.h" // TEBits
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Files.h" // AppDir
#include "platform/Exception.h"
#include "platform/Format.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Cisla.h" // TCentrPolohaRec
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <filesystem>

namespace tarvo {

namespace {

constexpr uint8_t TypPloch = 9;

bool KodBonity(int32_t lyxFea) {
    return lyxFea == 1042 || lyxFea == 1043;
}

bool JeLinie(uint8_t code) {
    return code == 115 || code == 121;
}

} // namespace

bool HraniceBon(const TFeatureRec& f) {
    return f.TopN == 3 && (f.MskT.w2() & 0x20);
}

// Gives 0 for an element to leave out, 1 for a cancelled one and 2 for one written as present. The
// cancelled flag is tested before the feature mask, so a cancelled element is exported whatever
// its feature.
int32_t StavBon(uint16_t eflag, const TFeatureRec& f) {
    if (!(eflag & EFlagVfk))
        return 2;
    if (eflag & EFlagVfkZrus)
        return 1;
    return (f.MskT.w2() & 0x20) ? 2 : 0;
}

TExpVfkBonity::TExpVfkBonity(TGdsPoly& g)
    : BezPlochy(std::make_unique<TMemRec>(uint16_t(sizeof(TCentrPolohaRec)), 0, 256)), G(g),
      ExpObj(std::make_unique<TFExportVfkObj>(TVfkExpSource{})) {
    // BezPlochy stores raw records of this size; a change of the structure stops the build here.
    static_assert(sizeof(TCentrPolohaRec) == 40);
    ExpObj->NastavGds(g);
}

TExpVfkBonity::~TExpVfkBonity() = default;

int32_t TExpVfkBonity::Aktivuj() {
    return ExpObj->ActivateObj();
}

// Meant for a failure code only: any value other than 1 and 2, even 0, names VfkStruct.bin.
std::string TExpVfkBonity::ChybiSoubor(int32_t result) {
    const char* co = result == 1 ? "VfkStruct.bin a VfkTYPPPD.bin" : result == 2 ? "VfkTYPPPD.bin" : "VfkStruct.bin";
    return "V adresáři " + AppDir() + " chybí soubor\r" + co;
}

// Without the table the answer is false, and OznacBon then marks no new elements.
bool TExpVfkBonity::Platny(int32_t kod) const {
    TVfkTYPPPDrecN key;
    key.kod = kod;
    return ExpObj->Src.TypPPD && ExpObj->Src.TypPPD->FindTypPPD(key, true);
}

void TExpVfkBonity::ZrusVyberBon() {
    ZrusVyberACasti(G);
}

void TExpVfkBonity::OznacBon(const std::function<void()>& step) {
    SelKre = nCent = 0;
    TAbstractRepos& r = *G.Repos();
    r.ModifyAllElem(NoLimits(), true, [&](TAbstractRepos& rr, TRepStatRec& c) {
        TElemObj& el = *c.ActObj;
        const uint16_t flag = el.eh().EFlag;
        TFeatureRec f;
        // Elements skipped here keep whatever mark they had.
        if (el.IdfEl() == 0 || (flag & efNeexport) || !rr.LFeaM || !rr.LFeaM->GetFeat(el.IdfEl(), f))
            return;
        const bool hranice = HraniceBon(f);
        const bool text = el.TypEl() == 17;
        bool oznac = false;
        if (flag & EFlagVfk) {
            // Elements that carry EFlagVfk are marked but not counted, so SelKre and nCent cover
            // only the new ones.
            oznac = hranice || (flag & EFlagVfkZrus);
        } else if (f.LyxFea == 0) {
            oznac = false;
        } else if (text) {
            oznac = KodBonity(f.LyxFea) && Platny(f.LyxFea);
            nCent += oznac ? 1 : 0;
        } else {
            if (!hranice)
                return; // another line keeps its flag
            // A line's code is first reduced to its base code, while a text's code is looked up as
            // it is.
            oznac = Platny(VfkBaseKod(f.LyxFea));
            SelKre += oznac ? 1 : 0;
        }
        if (el.CastGP() != oznac)
            el.SetCastGP(oznac);
        // Reports once per hundred newly marked elements: 250 of them give two calls, at 100 and
        // at 200.
        if (step && oznac && !(flag & EFlagVfk) && (SelKre + nCent) % 100 == 0)
            step();
    }, ElemTypes({17, 115, 121}), Levels1To127());
}

void TExpVfkBonity::PlochyBon() {
    TAbstractRepos& r = *G.Repos();
    std::unique_ptr<TEBits> bits = r.LFeaM ? r.LFeaM->CreateFBits() : nullptr;
    // Old results go first, so a drawing without any of the boundary features ends with empty ones
    // instead of those of the previous run.
    PloBon.reset();
    IndBon.reset();
    VybBpej.clear();
    BezPlochy->Clear();
    bool any = false;
    // One of the three names is enough; each one found adds its feature to the set that bounds the
    // areas.
    for (const char* name : {"Bonity", "Bonity_Nh", "Bonitní díly"})
        if (bits && r.LFeaM->GotoName(name)) {
            bits->SetBit(r.LFeaM->aFeat().IDF, true);
            any = true;
        }
    if (!any)
        return;
    TDefTopoRec topo;
    topo.Ityp = 2;
    // Only a pointer is handed over, so bits must live until the areas are built.
    topo.EBits = bits.get();
    topo.StatF &= ~0x80u;
    PloBon = r.PlochyTopologie(topo, TypPloch, true);
    r.CislaBonit(*PloBon, VybBpej, BezPlochy.get(), IndBon);
    if (IndBon)
        r.SetKodyBpej(*IndBon);
}

int32_t TExpVfkBonity::VyberOznacene() {
    TAbstractRepos& r = *G.Repos();
    int32_t n = 0;
    const TSelObjUpdate vyber(r);
    // The old selection is cleared first, so that just the marked elements end up selected. The
    // count takes in only those whose selection succeeded.
    ZrusVyberZdroju(G);
    r.ModifyAllElem(NoLimits(), true, [&n](TAbstractRepos&, TRepStatRec& c) {
        TElemObj& el = *c.ActObj;
        if (el.CastGP() && el.SetSelection(elSelect))
            ++n;
    }, TElem_Set().set(), Levels1To127());
    return n;
}

std::string TExpVfkBonity::Popis() const {
    std::string s = platform::Format("Elementy pro export Linie=%d Popis=%d", {SelKre, nCent});
    if (BezPlochy->Count() > 0)
        s += platform::Format(" Čísla vně ploch=%d", {BezPlochy->Count()});
    return s;
}

std::string TExpVfkBonity::NavrhJmena(const std::string& drawing) {
    std::filesystem::path p(drawing);
    // Removes the last extension only: "plan.1.dgn" gives "plan.1_imBon.vfk".
    p.replace_extension();
    return p.string() + "_imBon.vfk";
}

// The order of the calls is the order of the file: header, data, then the closing &K. The file
// name is used only in the last step, so an exception from ExportBon ends the export before
// anything is saved under it.
void TExpVfkBonity::Export(const std::string& file, bool utf8) {
    TVfkExpRead cteni(*ExpObj);
    ExpObj->Hlavicka1("Lyx_Bon", utf8);
    PripravKresbuVfk(G);
    ExportBon();
    ExpObj->ZapisDat();
    cteni.End();
    ExpObj->WriteLine("&K");
    ExpObj->SaveOutput(file);
}

void TExpVfkBonity::ExportBon() {
    TAbstractRepos& r = *G.Repos();
    // Boundary lines whose part points come from the exchange file are joined into whole lines first.
    TDefTopoRec spoj;
    r.StartMObjInd(spoj);
    // The numbers are collected before any export, because GotoElInd below moves the same wSt that
    // the scan runs on.
    std::vector<int32_t> oznacene;
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, TElem_Set().set(), Levels1To127());
    while (r.NextObjektRO(r.wSt))
        if (r.wSt.ActObj->CastGP())
            oznacene.push_back(int32_t(r.wSt.ActObj->ElInd));
    for (const int32_t n : oznacene) {
        TFeatureRec f;
        if (!r.GotoElInd(n, r.wSt) || !r.LFeaM || !r.LFeaM->GetFeat(r.wSt.ActObj->IdfEl(), f))
            continue;
        const TElemObj& el = *r.wSt.ActObj;
        const int32_t stav = StavBon(el.eh().EFlag, f);
        if (stav == 0)
            continue;
        const uint8_t code = el.TypEl();
        const TVfkExpElem e = VfkExpElem(G, el, f);
        // The state and the attributes are set for each element before its export call; the check
        // below reads AtrV from them.
        ExpObj->el_St = stav;
        ExpObj->GetVfkAtr(e, stav);
        // A cancelled line or symbol has to refer to its database record, so a missing link stops
        // the whole export. Texts are exempt.
        if (stav == 1 && code != 17 && ExpObj->AtrV.empty())
            throw platform::Exception("U rušeného elementu chybí vazba na databázi");
        if (code == 17) {
            if (KodBonity(f.LyxFea))
                ExpObj->ExportText(e);
        } else if (code == 108 || code == 125) {
            if (el.LvlEl() == 70)
                ExpObj->ExportPcb(e, false);
        } else if (code == 113 || code == 120) {
            ExpObj->ExportSymbol(e);
        } else if (JeLinie(code) && stav == 2 && ExpObj->JenSpojena(e)) {
            // Such lines are only noted here and written after the loop, once joined. Cancelled
            // lines do not wait and go out one by one.
            r.mObjIndX->AppendRecord(&n);
        } else if (JeLinie(code)) {
            ExpObj->ExportLinie(e);
        }
    }
    if (r.mObjIndX->Count() == 0)
        return;
    spoj.StatF |= sfDefined;
    int32_t spojeno = 0;
    uint32_t ms = 0;
    r.SpojHran(&spoj, spojeno, [&](int32_t) {
        // The joining walks with St, not with the wSt used in the loop above, so the joined line
        // must be read from St.
        const TElemObj& el = *r.St.ActObj;
        TFeatureRec f;
        if (r.LFeaM->GetFeat(el.IdfEl(), f))
            ExpObj->ExportSpojenychLine(VfkExpElem(G, el, f), true);
    }, false, false, false, ms);
}

} // namespace tarvo
