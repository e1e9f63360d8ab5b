/*
 * Supplies the orders of selected objects and crossings, and the passes that sort lists and drop
 * duplicates by them. The comparators take untyped pointers, so each one fits only tables of the
 * record type it casts to. Deduplication sorts a copy and refills the emptied list from it,
 * keeping the first of each run of equals. SetFGds prepares working records and empties the lists
 * of a line check; SeradErr is to run after the findings have been appended.
 */
#include "display/PixHled_Lists.h"

#include "foundation/DSort.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace tarvo {

namespace {

// Equal within tol of each other.
CompareType CmpTol(double a, double b, double tol) {
    // The limit itself still counts as equal: with tol 1.5, 10 and 11.5 give 0, while 10 and 12
    // give -1.
    if (std::fabs(a - b) <= tol)
        return 0;
    return a < b ? -1 : 1;
}

const TObjSelect& Sel(const void* p) {
    return *static_cast<const TObjSelect*>(p);
}

const TIntersectRecX& Int(const void* p) {
    return *static_cast<const TIntersectRecX*>(p);
}

// Record i read in place, leaving the cursor where it is.
const void* RecAt(const TMemRec& list, int32_t i) {
    return list.Memory() + static_cast<size_t>(i) * list.LenRec();
}

TDPoint Pos(const TObjSelect& o) {
    return o.Data.P[0];
}

CompareType CmpIDO(const TObjSelect& a, const TObjSelect& b) {
    return Cmp(a.Data.IDO4, b.Data.IDO4);
}

// Only the low 16 bits take part, so parts 1 and 65537 compare equal and -1 becomes 65535.
uint16_t Part16(const TObjSelect& o) {
    return static_cast<uint16_t>(SelPart(o));
}

CompareType CmpXYExact(const TObjSelect& a, const TObjSelect& b) {
    const TDPoint pa = Pos(a), pb = Pos(b);
    if (CompareType c = Cmp(pa.X, pb.X))
        return c;
    return Cmp(pa.Y, pb.Y);
}

// The orders of the line-check findings by place.
CompareType ByPosObj(const void* p1, const void* p2) {
    if (CompareType c = CmpXYExact(Sel(p1), Sel(p2)))
        return c;
    return CmpIDO(Sel(p1), Sel(p2));
}

CompareType ByPosParts(const void* p1, const void* p2) {
    const TObjSelect &a = Sel(p1), &b = Sel(p2);
    if (CompareType c = CmpXYExact(a, b))
        return c;
    // The object is not compared: records at one place with equal part and vertex are duplicates
    // even when they name different objects.
    if (CompareType c = Cmp(SelPart(a), SelPart(b)))
        return c;
    return Cmp(SelVert(a), SelVert(b));
}

// One end of a crossing: object, part number, S.
CompareType CmpEnd(const TObjSelect& a, const TObjSelect& b) {
    if (CompareType c = CmpIDO(a, b))
        return c;
    if (CompareType c = Cmp(SelPart(a), SelPart(b)))
        return c;
    return Cmp(SelS(a), SelS(b));
}

// Ignores e2, so crossings that share object, part and S at their first end merge whatever their
// partners are.
CompareType ByE1(const void* p1, const void* p2) {
    return CmpEnd(Int(p1).e1, Int(p2).e1);
}

CompareType ByIDO(const void* p1, const void* p2) {
    return CmpIDO(Sel(p1), Sel(p2));
}

void SortBlock(TMemRec& list, const TSortComp& comp) {
    QuickSortRec(list.Memory(), list.LenRec(), list.Count(), comp);
}

// Empties the list and refills it from the sorted records, each one only when it differs by comp from
// the record before it.
void RefillUnique(TMemRec& list, TMemRec& sorted, const TSortComp& comp) {
    list.Count0();
    const int32_t n = sorted.Count();
    for (int32_t i = 0; i < n; ++i) {
        const void* rec = RecAt(sorted, i);
        // Positions 5, 5, 7 refill as 5, 7; comparing neighbours is enough because equal records
        // lie together after sorting.
        if (i == 0 || comp(rec, RecAt(sorted, i - 1)) != 0) {
            list.AppendRecord(rec);
            list.Post();
        }
    }
}

// A list of fewer than two records stays as it is.
void SortUnique(TMemRec& list, const TSortComp& comp) {
    if (list.Count() < 2)
        return;
    const std::unique_ptr<TMemRec> copy = TMemRec::CreateCopy(list);
    SortBlock(*copy, comp);
    RefillUnique(list, *copy, comp);
}

} // namespace

// TIntersectObj

TIntersectObj::TIntersectObj(double atol)
    : TSelIntersectObj0(static_cast<uint16_t>(sizeof(TIntersectRecX)), 8, 8), tola(1.5 * atol) {
    wint.IdBod = -1;
    SetComp(MethodComp(*this, &TIntersectObj::CompID));
}

CompareType TIntersectObj::CompID(const void* p1, const void* p2) const {
    const TIntersectRecX &a = Int(p1), &b = Int(p2);
    if (CompareType c = CmpIDO(a.e1, b.e1))
        return c;
    if (CompareType c = CmpIDO(a.e2, b.e2))
        return c;
    // These are the same four bytes that SelS reads as a float; here they are ordered as an
    // integer.
    if (CompareType c = Cmp(SelVert(a.e1), SelVert(b.e1)))
        return c;
    if (CompareType c = Cmp(SelVert(a.e2), SelVert(b.e2)))
        return c;
    const TDPoint pa = Pos(a.e1), pb = Pos(b.e1);
    // With atol 0.1 tola is 0.15: X of 10 and 10.1 tie and Y decides, while 10 and 10.2 are
    // already ordered by X.
    if (CompareType c = CmpTol(pa.X, pb.X, tola))
        return c;
    return CmpTol(pa.Y, pb.Y, tola);
}

CompareType TIntersectObj::CompE1X(const void* p1, const void* p2) const {
    return Cmp(Pos(Int(p1).e1).X, Pos(Int(p2).e1).X);
}

CompareType TIntersectObj::CompE1Y(const void* p1, const void* p2) const {
    return Cmp(Pos(Int(p1).e1).Y, Pos(Int(p2).e1).Y);
}

// TObjSelectMem

TObjSelectMem::TObjSelectMem() : TSelIntersectObj0(static_cast<uint16_t>(sizeof(TObjSelect)), 100, 100) {
    wint.IdBod = -1;
}

CompareType TObjSelectMem::CompXY(const void* p1, const void* p2) const {
    return CmpXYExact(Sel(p1), Sel(p2));
}

bool TObjSelectMem::FindIDO(int64_t IDO) {
    TObjSelect key;
    key.Data.IDO4 = IDO;
    return FindKey(&key, ByIDO);
}

// TPrusRovOsXObj

TPrusRovOsXObj::TPrusRovOsXObj() {
    SetComp(CompXSMethod());
}

CompareType TPrusRovOsXObj::CompXS(const void* p1, const void* p2) const {
    const TObjSelect &a = Sel(p1), &b = Sel(p2);
    if (CompareType c = Cmp(SelS(a), SelS(b)))
        return c;
    if (CompareType c = CmpIDO(a, b))
        return c;
    return Cmp(Part16(a), Part16(b));
}

CompareType TPrusRovOsXObj::CompIDO(const void* p1, const void* p2) const {
    return CmpIDO(Sel(p1), Sel(p2));
}

int32_t TPrusRovOsXObj::PrvniKladny() {
    const int32_t n = Count();
    for (int32_t i = 0; i < n; ++i)
        if (!(SelS(Sel(RecAt(*this, i))) < 0))
            return i;
    // S values -2 and -1 alone give index 1, a negative record; an empty list gives -1, which is
    // no index.
    return n - 1;
}

bool TPrusRovOsXObj::FindIDOMaxS(int64_t IDO) {
    const int32_t n = Count();
    int32_t best = -1;
    float bestS = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TObjSelect& o = Sel(RecAt(*this, i));
        // Testing best < 0 first accepts the first match even when its S is negative. S of -5, -2,
        // -2 selects the third record.
        if (o.Data.IDO4 == IDO && (best < 0 || SelS(o) >= bestS)) {
            best = i;
            bestS = SelS(o);
        }
    }
    if (best < 0)
        return false;
    SetCurRec(best);
    return true;
}

// TTestSpojErr

TTestSpojErr::TTestSpojErr()
    : Dupl(std::make_unique<TObjSelectMem>()), MMin(std::make_unique<TObjSelectMem>()),
      MMax(std::make_unique<TObjSelectMem>()), VolKon(std::make_unique<TObjSelectMem>()),
      BlBo(std::make_unique<TObjSelectMem>()), Pruser(std::make_unique<TIntersectObj>(0)),
      PrusTx(std::make_unique<TIntersectObj>(0)) {
    Clear();
}

// Lim_Inc is derived here only, so FPar must be filled in before the call: BlBoD 0.14 gives 14,
// 0.125 gives 12.
void TTestSpojErr::SetFGds(uint32_t FGds) {
    for (TObjSelectMem* list : {Dupl.get(), MMin.get(), MMax.get(), VolKon.get(), BlBo.get()})
        list->wint.e1.Source = FGds;
    Pruser->wint.e1.Source = FGds;
    Pruser->wint.e2.Source = FGds;
    // Halves to the even neighbour, as the default rounding mode does.
    Lim_Inc = static_cast<int32_t>(std::nearbyint(FPar.BlBoD * 100));
    Clear();
}

void TTestSpojErr::Clear() {
    for (TMemRec* list : std::initializer_list<TMemRec*>{Dupl.get(), MMin.get(), MMax.get(), VolKon.get(),
                                                         BlBo.get(), Pruser.get(), PrusTx.get()})
        list->Clear();
    AErr = MMin.get();
}

void TTestSpojErr::SeradErr() {
    // MMin and MMax are only sorted and keep equal records; the lists below also lose their
    // duplicates.
    SortBlock(*MMin, ByPosObj);
    SortBlock(*MMax, ByPosObj);
    SortUnique(*VolKon, ByPosObj);
    SortUnique(*Dupl, ByPosObj);
    SeradPruseR(*Pruser, false);
    SeradPruseR(*PrusTx, false);
    SortUnique(*BlBo, ByPosParts);
}

void TTestSpojErr::SeradPruseR(TIntersectObj& PruseX, bool kriz) {
    const int32_t n = PruseX.Count();
    // With kriz even a single pair still needs its mirror, so only an empty list returns early.
    if (n < (kriz ? 1 : 2))
        return;
    // Normalised in the block: the list is refilled from the copy below.
    for (int32_t i = 0; i < n; ++i) {
        auto& r = *static_cast<TIntersectRecX*>(PruseX.GetRecPtr(i));
        // A crossing stored once as objects 7, 3 and once as 3, 7 becomes 3, 7 both times, so the
        // sort by e1 can bring the two together.
        if (CmpEnd(r.e1, r.e2) > 0)
            std::swap(r.e1, r.e2);
    }
    const std::unique_ptr<TMemRec> copy = TMemRec::CreateCopy(PruseX);
    if (kriz) {
        // n is the count before mirroring; the copy grows inside the loop, so using its own count
        // as the bound would never end.
        for (int32_t i = 0; i < n; ++i) {
            TIntersectRecX m = Int(RecAt(*copy, i));
            std::swap(m.e1, m.e2);
            copy->AppendRecord(&m);
            copy->Post();
        }
    }
    SortBlock(*copy, ByE1);
    RefillUnique(PruseX, *copy, ByE1);
}

} // namespace tarvo
