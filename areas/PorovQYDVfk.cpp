#include "areas/PorovQYDVfk.h"
#include "areas/PorovQYD.h" // JmenoSPriponou, NovyVykresZeZdroje, Verze

#include "display/DGBroker.h"    // FindSourceName
#include "foundation/DPomUtil.h" // TProgressRun
#include "foundation/DStream.h"  // fmCreate
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Records.h" // TypeCode
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h" // NewCopy

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

// The parcel label's id of an identity that has one, else its identifier. Each identity is compared by
// its own, so that the order is one order whatever the labels of the identities it meets.
int64_t Klic(const TElVfkIdent& r) {
    return r.OP_ID != 0 ? r.OP_ID : r.e.value;
}

CompareType PodleDruhu(const TElVfkIdent& a, const TElVfkIdent& b) {
    if (const CompareType c = Cmp(a.e.kind, b.e.kind))
        return c;
    if (const CompareType c = Cmp(a.etyp, b.etyp))
        return c;
    return Cmp(Klic(a), Klic(b));
}

TElVfkIdent Identita(TFile_Rec& f, int32_t i) {
    TElVfkIdent r;
    std::memcpy(&r, f.RecIn(i), sizeof r);
    return r;
}

// The difference drawing in the file from the source drawing, with the copies of its elements; their
// vertices and symbols keep their numbers but not their links, which belong to the source's list. False
// when either drawing went meanwhile.
bool RozdilovyVykres(TGdsPoly& zdroj, const TGdsPoly& jiny, const std::string& file,
                     const std::vector<int32_t>& prvky, TSezTyp ss, TDataLoadPar& dlp) {
    const std::unique_ptr<TGdsPoly> novy = NovyVykresZeZdroje(zdroj, file, ss, dlp);
    if (zdroj.Leaving() || jiny.Leaving())
        return false;
    TAbstractRepos& z = *zdroj.Repos();
    TAbstractRepos& r = *novy->Repos();
    for (const int32_t n : prvky) {
        if (!z.GotoObj_(z.wSt, n))
            continue;
        const TElemObj& src = *z.wSt.ActObj;
        std::unique_ptr<TElemObj> el = NewCopy(r, src, src.TypEl(), src.IdfEl());
        for (int32_t i = 0; i < el->nVertex(); ++i)
            el->SetVePID(i, 0);
        if (const uint8_t typ = TypeCode(el->TypEl()); typ == 113 || typ == 120)
            el->SetSymbPID(0);
        r.AddObj(*el);
    }
    r.Post();
    return true;
}

} // namespace

CompareType ShodaVfk(const TElVfkIdent& a, const TElVfkIdent& b) {
    if (const CompareType c = PodleDruhu(a, b))
        return c;
    return Cmp(a.RIZENI_ID_VZNIKU, b.RIZENI_ID_VZNIKU);
}

CompareType PoradiVfk(const TElVfkIdent& a, const TElVfkIdent& b) {
    if (const CompareType c = ShodaVfk(a, b))
        return c;
    return Cmp(a.ElInd, b.ElInd);
}

TPorovQydVfk::TPorovQydVfk() = default;
TPorovQydVfk::~TPorovQydVfk() = default;

void TPorovQydVfk::Napln(TAbstractRepos& vyk0, const std::string& file0, TAbstractRepos& vyk1,
                         const std::string& file1) {
    // Nothing of an earlier comparison stays, also when this one is refused.
    fA.reset();
    fB.reset();
    ferr.clear();
    nCast0 = nCast1 = 0;
    if (Verze(file0) != Verze(file1))
        throw platform::Exception("Porovnavat lze pouze vykresy stejneho typu!");
    if (!vyk0.AdoLnk || !vyk1.AdoLnk)
        throw platform::Exception("Porovnání kresby z VFK potřebuje oba výkresy připojené k databázi VFK");
    const auto soubor = [] {
        return std::make_unique<TFile_Rec>("$.$", platform::fmCreate, 0, int32_t(sizeof(TElVfkIdent)),
                                           styBuffered);
    };
    const TSortComp poradi([](const void* a, const void* b) {
        return PoradiVfk(*static_cast<const TElVfkIdent*>(a), *static_cast<const TElVfkIdent*>(b));
    });
    try {
        const TProgressRun progress("Porovnání kresby VFK", 2);
        fA = soubor();
        fB = soubor();
        const auto vyber = [&](TAbstractRepos& r, uint8_t vykN, TFile_Rec& f, int32_t& n) {
            r.AdoLnk->InitGetRIZENI_ID_VZNIKU(r.FeatGotoName("Kód BPEJ") ? r.aIDF() : 0);
            r.VybElemVfk(vykN, f, n);
            f.Sort(poradi);
            progress.Step();
        };
        vyber(vyk0, 0, *fA, nCast0);
        vyber(vyk1, 1, *fB, nCast1);
    } catch (...) {
        fA.reset();
        fB.reset();
        throw;
    }
}

void TPorovQydVfk::NeniVeDruhem() {
    ferr.clear();
    if (!fA || !fB)
        return;
    const auto rozdil = [this](TFile_Rec& f, int32_t i, TElVfkIdent r) {
        r.Stat |= 2;
        f.WriteRecNum(&r, i);
        ferr.push_back(r);
    };
    const int32_t nA = fA->NumRec(), nB = fB->NumRec();
    int32_t i = 1, j = 1;
    while (i <= nA && j <= nB) {
        const TElVfkIdent a = Identita(*fA, i), b = Identita(*fB, j);
        const CompareType c = ShodaVfk(a, b);
        if (c < 0)
            rozdil(*fA, i++, a);
        else if (c > 0)
            rozdil(*fB, j++, b);
        else
            ++i, ++j;
    }
    for (; i <= nA; ++i)
        rozdil(*fA, i, Identita(*fA, i));
    for (; j <= nB; ++j)
        rozdil(*fB, j, Identita(*fB, j));
    std::stable_sort(ferr.begin(), ferr.end(), [](const TElVfkIdent& a, const TElVfkIdent& b) {
        const CompareType c = PodleDruhu(a, b);
        return c != 0 ? c < 0 : a.VykN < b.VykN;
    });
}

void TPorovQydVfk::ZapisRozdily(TGdsPoly& vyk0, TGdsPoly& vyk1) const {
    if (ferr.empty())
        return;
    const std::string difS = platform::ExpandFileName(JmenoSPriponou(vyk1.SourceName(), "_difS"));
    const std::string difN = platform::ExpandFileName(JmenoSPriponou(vyk0.SourceName(), "_difN"));
    for (const std::string& f : {difS, difN})
        if (vyk0.BRO() && vyk0.BRO()->FindSourceName(f) >= 0)
            throw platform::Exception(platform::Format("Výkres %s je otevřen", {f}));
    std::vector<int32_t> z0, z1;
    for (const TElVfkIdent& r : ferr)
        (r.VykN == 1 ? z1 : z0).push_back(int32_t(r.ElInd));
    TDataLoadPar dlp = RecordsCtx().DataLoadPar;
    dlp.KK = {-8, 3};
    const TSezTyp ss = TSezTyp(Verze(vyk0.SourceName()));
    // The caller holds both drawings: one closed meanwhile stops the writing.
    if (RozdilovyVykres(vyk1, vyk0, difS, z1, ss, dlp))
        RozdilovyVykres(vyk0, vyk1, difN, z0, ss, dlp);
}

std::string TPorovQydVfk::Popis() const {
    return std::to_string(ferr.size()) + " rozdílů ";
}

std::string TPorovQydVfk::Radek(const TElVfkIdent& r) {
    return platform::Format("%d;%d;%d;%d;%d;%d;%d",
                            {int32_t(r.VykN), int32_t(r.IDF), int32_t(r.etyp), int64_t(r.e.kind), r.e.value,
                             r.RIZENI_ID_VZNIKU, r.ElInd});
}

} // namespace tarvo
