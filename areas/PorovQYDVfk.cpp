#include "areas/PorovQYDVfk.h"

#include "foundation/DPomUtil.h" // TProgressRun
#include "foundation/DStream.h"  // fmCreate
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Files.h" // FileExtVersion
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "store/DWorkObj_Repos.h"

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
    const auto verze = [](const std::string& f) {
        return FileExtVersion(platform::UpperCaseUtf8(platform::ExtractFileExt(f)));
    };
    if (verze(file0) != verze(file1))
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

std::string TPorovQydVfk::Popis() const {
    return std::to_string(ferr.size()) + " rozdílů ";
}

std::string TPorovQydVfk::Radek(const TElVfkIdent& r) {
    return platform::Format("%d;%d;%d;%d;%d;%d;%d",
                            {int32_t(r.VykN), int32_t(r.IDF), int32_t(r.etyp), int64_t(r.e.kind), r.e.value,
                             r.RIZENI_ID_VZNIKU, r.ElInd});
}

} // namespace tarvo
