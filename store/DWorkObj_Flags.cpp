// Element flags in the address table (selection, visibility, the marks of passes), the selection count,
// the features in use, the table of parcel boundary lines, the grid index of lines and the preparation
// of the filters of topology passes.
#include "store/DWorkObj.h"

#include "display/PolyOci0.h" // TPolyOci
#include "store/DWorkObj_FastFn.h"
#include "foundation/DStream_RecFile.h"
#include "platform/Messages.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

constexpr uint32_t eStatHiddenFlag = 0x1;
constexpr uint32_t eStatSelFlag = 0x2;
// The marks of a pass fill bits 8 to 15, so clearing them leaves the hidden and selected bits
// below alone: 0xFF03 without the marks is 0x0003.
constexpr uint32_t eStatPassMarks = 0xFF00;
constexpr int32_t OciCellMin = 100;

TElem_Set FlagsAllTypes() {
    TElem_Set t;
    t.set();
    return t;
}

} // namespace

// With feats given, lvls and typs are not looked at and may be null; without it both are
// dereferenced and must be there. The result counts the elements visited, including those whose
// bits already had the wanted value, and SelectAll relies on that for its count.
int32_t TAbstractRepos::MarkWalk(uint32_t mask, bool set, const TLvl_Set* lvls, const TElem_Set* typs,
                                 TEBits* feats) {
    TElemObj& el = *wSt.ActObj;
    if (feats) {
        wSt.TPR.ltyp.set();
        wSt.TPR.lkat = Levels1To127();
        StartObjektyF(NoLimits(), true, wSt, 0, feats);
    } else {
        StartObjInKatTyp(NoLimits(), true, wSt, *typs, *lvls);
    }
    int32_t n = 0;
    while (NextElIdx(false, wSt)) {
        el.ElIdx.eStat = set ? el.ElIdx.eStat | mask : el.ElIdx.eStat & ~mask;
        el.ElStat |= esAdr;
        ++n;
    }
    // The loop posts nothing itself, so this call takes care of the element the cursor still holds
    // when the walk ends.
    el.Post();
    return n;
}

void TAbstractRepos::ClearStat(uint16_t mask, const TLvl_Set& lvls, const TElem_Set& typs) {
    MarkWalk(mask, false, &lvls, &typs, nullptr);
}

int32_t TAbstractRepos::SetStat(uint16_t mask, const TLvl_Set& lvls, const TElem_Set& typs) {
    return MarkWalk(mask, true, &lvls, &typs, nullptr);
}

void TAbstractRepos::ClearStatF(uint16_t mask, TEBits* feats) {
    // The test matters: a null feats would send MarkWalk down its other branch, which dereferences
    // the null lvls and typs passed here.
    if (feats)
        MarkWalk(mask, false, nullptr, nullptr, feats);
}

void TAbstractRepos::ClearStatMarks(uint32_t mask, const TLvl_Set& lvls, const TElem_Set& typs) {
    MarkWalk(mask, false, &lvls, &typs, nullptr);
}

void TAbstractRepos::SelectAll() {
    SetSelObjCount(SetStat(eStatSelFlag, Levels1To127(), FlagsAllTypes()));
}

void TAbstractRepos::DeSelectAll() {
    ClearStat(eStatSelFlag, Levels1To127(), FlagsAllTypes());
    SetSelObjCount(0);
}

void TAbstractRepos::SetVisibleAll() {
    ClearStat(eStatHiddenFlag, Levels1To127(), FlagsAllTypes());
    NotVisCount = 0;
}

void TAbstractRepos::SetSelObjCount(int32_t n) {
    if (n == FSelObjCount)
        return;
    FSelObjCount = n;
    // While FUpdateSelObjCount is not 0 the new count is stored without a message. Setting the
    // same number again later sends none either, because of the early return above.
    if (FUpdateSelObjCount == 0)
        platform::MessageBus().PostToAllForms(1345, 0, int64_t(0));
}

// Walks the address table directly by record number, from 1, and writes back each entry it could
// read and that passes the filter. An empty typs means every readable entry, deleted ones
// included; otherwise deleted entries and other types are left as they are.
template <class F> void TAbstractRepos::EachEntry(const TElem_Set& typs, F change) {
    if (!AdrF)
        return;
    const bool any = typs.none();
    for (int32_t n = 1; n <= AdrF->NumRec(); ++n) {
        TObjIndex e;
        if (!AdrF->ReadRecNum(&e, n))
            continue;
        // The deleted bit is tested first, so the type set is not indexed with a number that
        // carries that bit.
        if (!any && (e.eid.Typ & TypDeleted || !typs.test(e.eid.Typ)))
            continue;
        change(e);
        AdrF->WriteRecNum(&e, n);
    }
}

void TAbstractRepos::Clear_eInd(const TElem_Set& typs) {
    EachEntry(typs, [](TObjIndex& e) { e.eInd = EIndUnset; });
}

void TAbstractRepos::Clear_eFlg(const TElem_Set& typs) {
    EachEntry(typs, [](TObjIndex& e) { e.eflg = {}; });
}

bool TAbstractRepos::ClearCastiGP() {
    TStatBits inPlace(FStat, rsInPlace | rsNoSez);
    StartObjekty(NoLimits(), true, St);
    bool any = false;
    while (NextObjekt(St)) {
        TElemObj& el = *St.ActObj;
        if (!el.CastGP())
            continue;
        el.SetCastGP(false);
        el.Post();
        any = true;
    }
    return any;
}

// Returns the feature numbers in use, each once and ascending, without 0 and without those found
// on deleted entries alone. Live entries with features 7, 3, 7 and 0 give the list 3, 7.
std::unique_ptr<TMemRec> TAbstractRepos::AnalFeat() {
    // A mark per feature number, not a number per element: the memory stays the same however large the
    // drawing.
    std::bitset<65536> used;
    for (int32_t n = 1; AdrF && n <= AdrF->NumRec(); ++n) {
        TObjIndex e;
        if (AdrF->ReadRecNum(&e, n) && !(e.eid.Typ & TypDeleted) && e.eid.IDF != 0)
            used.set(e.eid.IDF);
    }
    auto t = std::make_unique<TMemRec>(uint16_t(2), int32_t(used.count()), 1024);
    // The counter is wider than the 16-bit feature number because it has to reach 65536 for the
    // loop to end.
    for (uint32_t id = 1; id < used.size(); ++id)
        if (used.test(id)) {
            const uint16_t idf = uint16_t(id);
            t->AppendRecord(&idf);
            t->Post();
        }
    return t;
}

void TAbstractRepos::SynchronIDF() {
    if (LFeaM)
        SynchronIDF(LFeaM->IDF(), LFeaM->aFeat());
}

int32_t TAbstractRepos::GetTopN(uint16_t idf) {
    return idf == 0 || !JeFeat || !LFeaM ? 0 : LFeaM->GetTopN(idf);
}

void TAbstractRepos::InitParcHrany() {
    if (!MemHrToParCis)
        MemHrToParCis = std::make_unique<TMemRec>(uint16_t(sizeof(THrToParCisRec)), 0, 1024);
    MemHrToParCis->Clear();
    // The direct pointer is dropped while the table is rebuilt, since appending may move its
    // memory; it is taken again after the last append. The cursor's element is posted before the
    // address table is read past the cursor.
    PMemHrPar = nullptr;
    St.ActObj->Post();
    uint8_t xflag = 0;
    for (int32_t n = 1; AdrF && n <= AdrF->NumRec(); ++n) {
        TObjIndex e;
        if (!AdrF->ReadRecNum(&e, n) || (e.eid.Typ & TypDeleted))
            continue;
        SetaIDF(e.eid.IDF);
        if (FAFeat.TopN != 1)
            continue;
        const uint16_t w1 = FAFeat.MskT.w1();
        if (w1 & 0x7F) {
            THrToParCisRec r;
            r.elind = n;
            r.IDF = e.eid.IDF;
            r.MskT = FAFeat.MskT;
            std::memset(&r.KN, 0xFF, sizeof r.KN);
            std::memset(&r.PK, 0xFF, sizeof r.PK);
            // The row number is taken before the append, so it counts from 0: the first boundary
            // line gets 0, the second 1. Lines without any of the seven bits get EIndUnset, while
            // entries whose feature has another TopN keep their eInd.
            e.eInd = MemHrToParCis->Count();
            MemHrToParCis->AppendRecord(&r);
            MemHrToParCis->Post();
            // The table's flag gathers what occurs in it: bit 0 for any of the six low bits, bit 1
            // for 0x40. A single line with 0x41 gives 3.
            xflag |= (w1 & 0x3F ? 1 : 0) | (w1 & 0x40 ? 2 : 0);
        } else {
            e.eInd = EIndUnset;
        }
        AdrF->WriteRecNum(&e, n);
    }
    MemHrToParCis->XFlag = xflag;
    PMemHrPar = reinterpret_cast<THrToParCisRec*>(MemHrToParCis->Memory());
}

// The grid of lines: the cell size from the mean length of the pass's elements (system records, which
// the cursor passes, take no part).
int32_t TAbstractRepos::OciPass(const std::function<void()>& start) {
    // The pass runs twice, because the cell size must be known before the first element is
    // entered. The start function therefore has to set up the whole cursor each time it is called.
    start();
    int32_t n = 0;
    double len = 0;
    while (NextObjekt(wSt)) {
        if (wSt.ActObj->eh().EFlag & EFlagSystem)
            continue;
        len += wSt.ActObj->GetLengthL();
        ++n;
    }
    double cell = OciCellMin;
    // The cell is twice the mean length, rounded down to a multiple of 100 and never below 100. A
    // mean of 170 gives 340 and so 300; a mean of 30 gives 60, which rounds to 0 and is raised to
    // 100. With fewer than 100 elements the cell stays 100.
    if (n >= 100)
        cell = std::max<double>(OciCellMin, std::floor(2 * len / n / OciCellMin) * OciCellMin);
    Oci->Clear();
    Oci->SetKrok(cell);
    start();
    TListPolyID cells;
    while (NextObjekt(wSt)) {
        if (wSt.ActObj->eh().EFlag & EFlagSystem)
            continue;
        wSt.ActObj->GetPolyOci(*Oci, cells);
        Oci->AddListPoly(wSt.ActObj->ElInd, cells);
    }
    Oci->Post();
    return n;
}

int32_t TAbstractRepos::OciKatF() {
    return OciPass([this] {
        wSt.TPR.ltyp.set();
        wSt.TPR.lkat = Levels1To127();
        StartObjektyF(NoLimits(), true, wSt, 0, &FBits);
    });
}

int32_t TAbstractRepos::OciKat(const TLvl_Set& lvls, const TElem_Set& typs) {
    return OciPass([&] { StartObjInKatTyp(NoLimits(), true, wSt, typs, lvls); });
}

int32_t TAbstractRepos::OciKatIDF(const TLvl_Set& lvls, const TElem_Set& typs) {
    return OciPass([&] {
        StartObjInKatTyp(NoLimits(), true, wSt, typs, lvls);
        // Added after the cursor is started, and inside the start function, so that both walks of
        // OciPass get the condition.
        wSt.TPR.StatF |= sfWithFeat;
    });
}

void TAbstractRepos::StartTopoL(TDefTopoRec& t, const TLvl_Set& lvls, const TElem_Set& typs) {
    // The same filter already in force is kept as it stands, with the marks its pass has left. Any
    // other filter clears the marks first, and StatF = 3 then drops the 0x20 and 0x40 bits too.
    if ((t.StatF & 3) == 3 && t.lkat == lvls && t.ltyp == typs)
        return;
    ClearStatMarks(eStatPassMarks, lvls, typs);
    t.lkat = lvls;
    t.ltyp = typs;
    t.StatF = 3;
}

void TAbstractRepos::StartTopoF(TDefTopoRec& t, const TEBits& feats) {
    if (!t.EBits) {
        TopoBits.push_back(std::make_unique<TEBits>());
        // TopoBits owns the set and the filter merely borrows it; later calls for the same filter
        // reuse it.
        t.EBits = TopoBits.back().get();
    }
    t.EBits->AssignFrom(&feats);
    // The low seven bits are cleared here, 0x20 and 0x40 among them, so StartMObjInd and
    // SetTopoLim belong after this call.
    t.StatF = (t.StatF & ~uint32_t(0x7F)) | sfDefined | sfFeat;
}

void TAbstractRepos::SetTopoLim(TDefTopoRec& t, const TDRect& lim) {
    t.Lim = lim;
    t.StatF |= 0x40;
}

void TAbstractRepos::StartMObjInd(TDefTopoRec& t) {
    if (!mObjIndX)
        mObjIndX = std::make_unique<TMemRec>(uint16_t(4), 0, 1024);
    // There is one such table for the whole store: starting it for one filter empties what another
    // had gathered.
    mObjIndX->Clear();
    t.StatF |= 0x20;
}

void TAbstractRepos::TestMProj() {
    if (!FmProj)
        FmProj = std::make_unique<TSelFastFnObj>(*this);
}

} // namespace tarvo
