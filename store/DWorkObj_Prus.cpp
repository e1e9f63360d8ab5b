// Crossings of the lines of a drawing. Free ends: every line of a level set is marked by whether it meets
// another line, or split at its first crossing. The crossing pass: every crossing between lines that share
// a cell of the line grid is filed, the lines are split at all of them, and each crossing gets a point of
// the coordinate list that the new line ends are linked to.
#include "store/DWorkObj_Prus.h"

#include "display/DGBroker.h"
#include "display/DgData.h"
#include "display/PixHled_Lists.h" // TIntersectObj, TObjSelectMem
#include "foundation/DMath.h"      // SetRoundType, MathCtx
#include "foundation/DMemRec.h"
#include "foundation/DStream.h" // styMemory
#include "foundation/DSort.h" // QuickSortRec
#include "foundation/DStream.h" // styMemory
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Intersect.h"
#include "store/DWorkObj_Progress.h"
#include "store/DWorkObj_WorkSour.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

namespace tarvo {

namespace {

constexpr uint32_t MaskNoCrossing = 0x02000000; // bit 25 of the topology mask: the feature's lines never cross
constexpr uint16_t EFlagNoCrossing = 0x0008;
constexpr uint16_t ListPointState = 6; // a new point of the list
// LinkVertices puts this in place of the wsBezCisel mark, which PointsForWork has used by then,
// and CountLinks counts the records that carry it.
constexpr uint32_t WorkLinked = 1;      // stat4 of a linked work record

TElem_Set Types(std::initializer_list<uint8_t> codes) {
    TElem_Set s;
    for (const uint8_t c : codes)
        s.set(c);
    return s;
}

// Exact equality of the stored coordinates, with no tolerance. Grouping by it works only on
// records sorted by CompXY, where equal ones are neighbours.
bool SameXYZ(const TWorkSourRec2& a, const TWorkSourRec2& b) {
    return a.XYL == b.XYL && a.Z == b.Z;
}

// The crossing pass changes the address table through many splits; the broker's view tree is off
// meanwhile and back in its old state afterwards.
class TViewTreeOff {
public:
    explicit TViewTreeOff(TAbstractRepos& r) {
        if (TGDSource* g = r.WGdsSource())
            FBro = g->BRO();
        if (FBro) {
            FOld = FBro->ViewTreeEnabled();
            FBro->SetViewTreeEnabled(false);
        }
    }
    ~TViewTreeOff() {
        // Puts back the remembered state instead of switching the tree on, so a tree that was off
        // before stays off.
        if (FBro)
            FBro->SetViewTreeEnabled(FOld);
    }
    TViewTreeOff(const TViewTreeOff&) = delete;
    TViewTreeOff& operator=(const TViewTreeOff&) = delete;

private:
    TGDBroker* FBro = nullptr;
    bool FOld = false;
};

} // namespace

bool BodSeznamuBlizko(TXyzObj0& list, const TDPoint& p, double tol) {
    // The candidate's identity carries the point's number.
    return list.NejBlizsiBl(p, tol) >= 0 && list.BlXyz->nBlizObj > 0 &&
           list.GetBod(list.BlXyz->BlizkeObj[0].o.Data.cbN());
}

int32_t PrusKind(const TObjSelect& e) {
    return LoadAt<int32_t, TObjIdent2::VariantAt>(e.Data);
}

int32_t PrusVert(const TObjSelect& e) {
    return LoadAt<int32_t, TObjIdent2::VariantAt + 4>(e.Data);
}

// Both cursors need an element object already. Their change marks are cleared and editing is
// ended, so the pass does not carry over an unfinished edit. The rounding type is set before
// CurRTol is read for the intersection list.
TAbstractReposProtni::TAbstractReposProtni(TAbstractRepos& aOwn) : FOwn(aOwn) {
    FOwn.FStat &= uint16_t(~rsEdit);
    FOwn.St.ActObj->ElStat = 0;
    FOwn.sSt.ActObj->ElStat = 0;
    FOwn.EdIndex = 0;
    tarvo::SetRoundType(FOwn.RoundType());
    Inter = std::make_unique<TIntersectObj>(MathCtx().CurRTol);
    const uint32_t source = FOwn.WGdsSource() ? FOwn.WGdsSource()->GdsHandle() : 0;
    Inter->wint.e1.Source = Inter->wint.e2.Source = source;
    poci = std::make_unique<TListPolyID>();
    mCbPr = std::make_unique<TMemRec>(uint16_t(sizeof(TPrusCbRec)), 0, 64);
}

TAbstractReposProtni::~TAbstractReposProtni() {
    // The work list belongs to the store and outlives this object, so it is emptied here and can
    // be used again by the next pass.
    if (FOwn.eSez1)
        FOwn.eSez1->Clear();
}

// The grid has to be filled before the call. While the pass runs, nlX counts the filed sides; at
// the end it takes over npr, the number of splits or, in a test, of distinct places, which the
// callers return as their count.
void TAbstractReposProtni::KrizeniHran() {
    npr = 0;
    nlX = 0;
    ssm.clear();
    if (FJenTest && FPrusM) {
        PrusX = std::make_unique<TObjSelectMem>();
        PrusX->SetComp(MethodComp(*PrusX, &TObjSelectMem::CompXY));
    }
    {
        TUpdateBatch batch(FOwn);
        {
            TStoreProgress run(FProgress, FJenTest ? "Test křížení hran" : "Křížení hran", FOwn.Oci->Count());
            try {
                GridPass(run);
            } catch (...) {
                // The records filed so far are worked all the same; the grid pass's failure goes on.
                try {
                    RozdelHrany();
                } catch (...) {
                }
                nlX = npr;
                throw;
            }
            RozdelHrany();
            nlX = npr;
        }
        if (FJenTest && FPrusM && PrusX)
            FPrusM->AsignFrom(*PrusX);
    }
    // The selection and index are renewed only after the update batch has ended, and only when
    // more than one place was counted.
    if (npr > 1) {
        FOwn.DeSelectAll();
        TViewTreeOff off(FOwn);
        FOwn.CreateIndex();
    }
}

namespace {

// An element of the crossing pass, read once: whether it takes part, its limits, its cells in order and
// its spans.
struct TCrossElem {
    bool part = false;
    TDRect lim;
    // Kept in ascending order; the binary search in Has, the merge in FirstShared and the test for
    // the last cell all depend on it.
    std::vector<uint32_t> cells;
    TCrossSpans spans;
};

bool Has(const TCrossElem& e, uint32_t cell) {
    return std::binary_search(e.cells.begin(), e.cells.end(), cell);
}

// Whether cell is the first, in the walk's order, that both lie in.
bool FirstShared(const TCrossElem& a, const TCrossElem& b, uint32_t cell) {
    // Both lists are walked in step, moving on in the one with the smaller cell. For cells 3, 5, 9
    // and 5, 9 the answer is true in 5 and false in 9, so the pair is not walked a second time.
    auto i = a.cells.begin(), j = b.cells.begin();
    while (i != a.cells.end() && j != b.cells.end() && *i != *j)
        *i < *j ? ++i : ++j;
    return i != a.cells.end() && j != b.cells.end() && *i == cell;
}

// Whether the pair is walked here: cell is the first both lie in, and their limits meet (as the walk
// itself asks, so that a line far off is not read again for nothing).
bool WalkedHere(const TCrossElem& a, const TCrossElem& b, uint32_t cell) {
    return a.part && b.part && CrossLimitsMeet(a.lim, b.lim) && FirstShared(a, b, cell);
}

// The lines of one cell sorted by the left edge of their limits: a line's partners are those from its
// own place on (in the cell's order) whose left edges lie where limits that meet its own can begin.
class TCellPartners {
public:
    void Start(int32_t n) {
        // A place that stays null is a line that could not be read; GridPass steps over it.
        FElem.assign(size_t(n), nullptr);
        FByX.clear();
        FWidest = 0;
    }
    // Only the pointer is kept, so the element has to stay where it is until the cell is done.
    // Lines that take no part are remembered but not entered in the x order.
    void Set(int32_t k, const TCrossElem* e) {
        FElem[size_t(k)] = e;
        if (e->part) {
            FByX.emplace_back(double(e->lim.X1), k); // a copy: the limits are packed
            FWidest = std::max(FWidest, e->lim.X2 - e->lim.X1);
        }
    }
    // Has to run after the last Set and before the first Of, which searches the sorted order.
    void Index() { std::sort(FByX.begin(), FByX.end()); }
    const TCrossElem* Elem(int32_t k) const { return FElem[size_t(k)]; }
    // The partners of line k from k on that walk answers for, in the cell's order.
    template <class TWalk>
    const std::vector<int32_t>& Of(int32_t k, const TWalk& walk) {
        const TDRect& lim = FElem[size_t(k)]->lim;
        // A partner may begin left of the line and still reach it, but by no more than the widest
        // line of the cell. Leaving the margin aside, a line from 100 to 120 with widest 50 looks
        // from 50 to 120: a partner starting at 49 ends at 99 at the latest.
        const double from = lim.X1 - CrossLimitsMargin - FWidest, to = lim.X2 + CrossLimitsMargin;
        FOf.clear();
        // The smallest possible index in the search key lets entries with exactly the left edge
        // from be included.
        for (auto i = std::lower_bound(FByX.begin(), FByX.end(), std::pair{from, std::numeric_limits<int32_t>::min()});
             i != FByX.end() && i->first <= to; ++i)
            if (i->second >= k && walk(*FElem[size_t(i->second)]))
                FOf.push_back(i->second);
        // Found in x order, the partners are put back into the cell's order. The returned list is
        // reused, so it holds only until the next call.
        std::sort(FOf.begin(), FOf.end());
        return FOf;
    }

private:
    std::vector<const TCrossElem*> FElem;
    std::vector<std::pair<double, int32_t>> FByX;
    double FWidest = 0;
    std::vector<int32_t> FOf;
};

} // namespace

// Each pair of lines (a line with itself too) is walked once, in the first cell both lie in; each crossing
// found waits for the cell of its point, where it is filed as if the pair had been walked there.
void TAbstractReposProtni::GridPass(const TStoreProgress& run) {
    TAbstractRepos& r = FOwn;
    TPolyOci& oci = *r.Oci;
    // Without feature data every line takes part. The flag of the element itself is asked first,
    // as the feature's mask requires moving the store's current feature.
    auto skipped = [&](TElemObj& el) {
        if (!r.JeFeat)
            return false;
        if (el.eh().EFlag & EFlagNoCrossing)
            return true;
        r.SetaIDF(el.IdfEl());
        return (r.aFeat().MskT.M & MaskNoCrossing) != 0;
    };
    // The element held by the cursor is posted before another one is read into the same object, so
    // its pending changes are not overwritten.
    auto load = [&](TRepStatRec& c, int32_t n) {
        c.ActObj->Post();
        return r.ReadElInd(n, *c.ActObj);
    };
    // The lines read so far, until the pass leaves their last cell.
    std::unordered_map<int64_t, TCrossElem> known;
    // References into the map stay valid when more lines are added, which is why TCellPartners may
    // hold pointers to its entries. A line that takes no part is remembered too, with neither
    // limits nor cells.
    auto element = [&](TElemObj& el) -> const TCrossElem& {
        const auto [at, fresh] = known.try_emplace(el.ElInd);
        TCrossElem& e = at->second;
        if (!fresh)
            return e;
        e.part = !skipped(el);
        if (!e.part)
            return e;
        e.lim = el.GetLimits();
        TListPolyID cells;
        el.GetPolyOci(oci, cells);
        for (int32_t k = 0; k < cells.Count(); ++k)
            e.cells.push_back(uint32_t(cells.GetIDO(k)));
        std::sort(e.cells.begin(), e.cells.end());
        e.spans = CrossSpansOf(el);
        return e;
    };
    // The crossings by the cell of their point and the line of their first side.
    std::map<std::pair<uint32_t, int64_t>, std::vector<TIntersectRecX>> waiting;
    TIntersectObj pair(MathCtx().CurRTol);
    auto wait = [&](const std::vector<TIntersectRecX>& found, const TCrossElem& e1, const TCrossElem& e2) {
        pair.Clear();
        for (const TIntersectRecX& rec : found)
            pair.AppendRecord(&rec);
        for (int32_t k = 0; k < pair.Count(); ++k) {
            TIntersectRecX rec;
            std::memcpy(&rec, pair.GetRecPtr(k), sizeof rec);
            const TDPoint p = rec.e1.Data.P[0];
            const int64_t first = rec.e1.Data.IDO4;
            const uint32_t at = oci.XYOkoID(p).L();
            // A crossing is kept only if the cell of its point belongs to both lines. That cell
            // cannot come before the first one they share, where the pair is walked, so a record
            // does not wait for a cell already passed.
            if (Has(e1, at) && Has(e2, at))
                waiting[{at, first}].push_back(rec);
        }
    };
    std::vector<TIntersectRecX> toA, toB;
    TCellPartners partners;
    for (oci.First(); !oci.Eof(); oci.Next()) {
        run.Step();
        TListPolyID& cell = *oci.ActOko();
        const uint32_t here = cell.FID;
        // Every line of the cell read first, so that each line finds the partners whose limits can meet
        // its own without a test of every pair of the cell.
        partners.Start(cell.Count());
        for (int32_t k = 0; k < cell.Count(); ++k) {
            // A line met in an earlier cell is taken from memory; the others are read through the
            // main cursor, whose object is free again after the spans are taken.
            const auto e = known.find(cell.GetIDO(k));
            if (e != known.end())
                partners.Set(k, &e->second);
            else if (load(r.St, int32_t(cell.GetIDO(k))))
                partners.Set(k, &element(*r.St.ActObj));
        }
        partners.Index();
        for (int32_t ia = 0; ia < cell.Count(); ++ia) {
            Inter->Clear();
            IDO0 = cell.GetIDO(ia);
            const TCrossElem* pa = partners.Elem(ia);
            if (!pa || !pa->part)
                continue;
            const TCrossElem& ea = *pa;
            // Line A lives in the second cursor and B in the main one, so both are in memory
            // together. A line tested against itself needs no second reading, and B then refers to
            // A.
            TElemObj& A = *r.sSt.ActObj;
            if (!load(r.sSt, int32_t(IDO0)))
                continue;
            for (const int32_t ib : partners.Of(ia, [&](const TCrossElem& eb) { return WalkedHere(ea, eb, here); })) {
                IDO = cell.GetIDO(ib);
                TElemObj* B = &A;
                if (ib != ia) {
                    if (!load(r.St, int32_t(IDO)))
                        continue;
                    B = r.St.ActObj.get();
                }
                const TCrossElem& eb = *partners.Elem(ib);
                // The template carries the source handle set in the constructor, so the copy needs
                // only the two line numbers.
                TIntersectRecX w = Inter->wint;
                w.e1.Data.IDO4 = IDO0;
                w.e2.Data.IDO4 = IDO;
                toA.clear();
                toB.clear();
                nTests += CrossPair(A, ea.spans, *B, eb.spans, w, toA, toB);
                wait(toA, ea, eb);
                wait(toB, eb, ea);
            }
            // Crossings found earlier whose point lies in this cell are taken up now. Those that
            // the current cell adds for a partner B are in time as well, because B stands at or
            // behind A's place and its turn has not passed.
            if (const auto mine = waiting.find({here, IDO0}); mine != waiting.end()) {
                for (const TIntersectRecX& rec : mine->second)
                    Inter->AppendRecord(&rec);
                waiting.erase(mine);
            }
            for (int32_t k = 0; k < Inter->Count(); ++k) {
                TIntersectRecX rec;
                std::memcpy(&rec, Inter->GetRecPtr(k), sizeof rec);
                TElemObj& B = *r.St.ActObj;
                // The main cursor often holds the wanted line already from the search or the
                // crossing before, and then it is not read again.
                if (B.ElInd != rec.e2.Data.IDO4 && !load(r.St, int32_t(rec.e2.Data.IDO4)))
                    continue;
                // Both lines get a record of the crossing, but only the first call passes the
                // other line, so the numbers of the four end points are stored once and not twice.
                FileSide(rec.e1, rec.e2, A, &B);
                FileSide(rec.e2, rec.e1, B, nullptr);
            }
        }
        // In its last cell a line is forgotten, after every line of the cell has had its turn;
        // this keeps the memory to the lines still ahead.
        for (int32_t k = 0; k < cell.Count(); ++k)
            if (const auto e = known.find(cell.GetIDO(k));
                e != known.end() && e->second.part && e->second.cells.back() == here)
                known.erase(e);
    }
}

void TAbstractReposProtni::FileSide(const TObjSelect& L, const TObjSelect& M, TElemObj& lineL, TElemObj* lineM) {
    xx.e = L;
    xx.IndP = -1;
    const int32_t kind = PrusKind(L);
    // Kind 0 means that this line has nothing to be split at here.
    if (kind == 0)
        return;
    ++nlX;
    const int32_t v = PrusVert(L);
    // The distance from the start of segment v orders several crossings on one segment; a crossing
    // at the vertex itself has distance 0.
    xx.d = kind == pkNaVrcholu ? 0 : DistDP(lineL.GetXY(v), L.Data.P[0]);
    // The end point numbers serve the protocol, so they are taken only when the crossing is off
    // L's vertices and inside a segment of M. Otherwise IndP stays -1.
    if (lineM && kind != pkNaVrcholu && PrusKind(M) == pkVUsecce) {
        const int32_t w = PrusVert(M);
        CbPr = TPrusCbRec{};
        CbPr.ca1 = lineL.GetVeCbKM(v);
        CbPr.ca2 = lineL.GetVeCbKM(v + 1);
        CbPr.cb1 = lineM->GetVeCbKM(w);
        CbPr.cb2 = lineM->GetVeCbKM(w + 1);
        CbPr.tp[0] = lineL.GetVeKKop(v);
        CbPr.tp[1] = lineL.GetVeKKop(v + 1);
        CbPr.tp[2] = lineM->GetVeKKop(w);
        CbPr.tp[3] = lineM->GetVeKKop(w + 1);
        mCbPr->AppendRecord(&CbPr);
        mCbPr->Post();
        xx.IndP = mCbPr->Count() - 1;
    }
    ssm.push_back(xx);
}

void TAbstractReposProtni::AddWork(int32_t oid, int32_t idv, const TLPoint& xy, const TLPoint& pol,
                                   const TKK2Rec& kk, int32_t indP, bool bezCisel) {
    TWorkSour& ws = *FOwn.eSez1;
    ws.Wr = wr0;
    ws.Wr.OID = oid;
    ws.Wr.Idv = idv;
    ws.Wr.XYL = xy;
    ws.Wr.XYpol = pol;
    ws.Wr.Zpol = UndefCoordL;
    ws.Wr.exN.KK = kk;
    ws.Wr.IndP = indP;
    ws.Wr.stat4 = bezCisel ? wsBezCisel : 0;
    ws.AddWr(false);
}

void TAbstractReposProtni::TailWork(TElemObj& tail, int32_t n, int32_t from, int32_t to) {
    // Only vertices without a point identity are entered; those already tied to a point keep it.
    // The range may reach past the end, as the vertex count also stops the loop.
    for (int32_t k = from; k <= to && k < tail.nVertex(); ++k)
        if (tail.GetVePID(k) == 0)
            AddWork(n, k, tail.GetLXY(k), tail.GetLXYpol(k), tail.GetVeKKop(k), -1, tail.BezCisel());
}

void TAbstractReposProtni::SplitAt(const TPrusSortRec& r) {
    TAbstractRepos& o = FOwn;
    TElemObj& line = *o.St.ActObj;
    const int32_t kind = PrusKind(r.e), v = PrusVert(r.e);
    std::unique_ptr<TElemObj> tail;
    if (kind == pkNaVrcholu) {
        // The line falls apart at an existing vertex, so no vertex is inserted; when UnJoint
        // refuses, nothing is recorded.
        if (!line.UnJoint(v, tail))
            return;
        tail->SetBezCisel(line.BezCisel());
        const int32_t n = o.AddObj(*tail);
        if (n > 0) {
            ++npr;
            TailWork(*tail, n, 0, tail->nVertex() - 1);
        }
        return;
    }
    wpo = r.e.Data.P[0];
    wpp = r.e.Data.P[1];
    wKK = r.e.Data.KK;
    line.OrizniDP(wpo);
    const bool pol = !IsUndefDPoint(wpp);
    if (pol)
        line.OrizniDP(wpp);
    const TDataTransfObj& tr = *o.TrObj;
    wVe = TLyxInsBodL{};
    wVe.cbN = UndefCisloBoduK;
    wVe.KK = wKK;
    wVe.XYL = tr.DP_LP(wpo);
    wVe.Z = 0;
    wVe.XYLpol = pol ? tr.DP_LP(wpp) : UndefLPoint;
    wVe.Zpol = UndefCoordL;
    // A crossing on segment v becomes vertex v + 1: on segment 2 the new vertex is 3, the head
    // keeps vertices 0 to 3, and the old vertex 3 becomes vertex 1 of the tail. Both new ends get
    // a work record.
    AddWork(line.ElInd, v + 1, wVe.XYL, wVe.XYLpol, wKK, -1, line.BezCisel());
    line.InsBodL(wVe, v + 1);
    if (!line.UnJoint(v + 1, tail))
        return;
    tail->SetBezCisel(line.BezCisel());
    const int32_t n = o.AddObj(*tail);
    ++npr;
    if (n <= 0)
        return;
    // Only the tail's record carries IndP, so the end point numbers are attached once for this
    // split.
    AddWork(n, 0, wVe.XYL, wVe.XYLpol, wKK, r.IndP, tail->BezCisel());
    const int32_t last = tail->nVertex() - 1;
    // The tail's far end may have come from an earlier split of the same line. It now sits in a
    // new element, so it needs a record under that element's number.
    TailWork(*tail, n, last, last);
}

void TAbstractReposProtni::RozdelHrany() {
    if (nlX < 1)
        return;
    TAbstractRepos& o = FOwn;
    {
        TStoreProgress run(FProgress, "Pruseciky", nlX);
        TStatBits noList(o.FStat, rsNoSez);
        if (!o.eSez1)
            o.eSez1 = std::make_unique<TWorkSour>(&o, styMemory);
        // The store's work list is kept between passes, so records of an earlier one must not
        // remain.
        o.eSez1->Clear();
        wr0 = TWorkSourRec2{};
        wr0.exN.cbN = TXyzObj0::CisloBoduKM0();

        const double tol = MathCtx().CurRTol;
        if (ssm.size() > 1)
            QuickSortRec(ssm.data(), int32_t(sizeof(TPrusSortRec)), int32_t(ssm.size()),
                     [tol](const void* p1, const void* p2) -> CompareType {
                         TPrusSortRec a, b;
                         std::memcpy(&a, p1, sizeof a);
                         std::memcpy(&b, p2, sizeof b);
                         if (a.e.Data.IDO4 != b.e.Data.IDO4)
                             return a.e.Data.IDO4 < b.e.Data.IDO4 ? -1 : 1;
                         // Within a line the splits run from its end to its start. With crossings
                         // at 1.0 and 3.5 on segment 4, the one at 3.5 is made first; the part
                         // before it keeps the element number, so segment 4 and distance 1.0 still
                         // hold for the next.
                         if (PrusVert(a.e) != PrusVert(b.e))
                             return PrusVert(a.e) > PrusVert(b.e) ? -1 : 1;
                         if (std::fabs(a.d - b.d) > tol)
                             return a.d > b.d ? -1 : 1;
                         // For the same place the larger IndP comes first, so the record that has
                         // end point numbers is used and those with -1 are skipped as repeats.
                         return a.IndP == b.IndP ? 0 : a.IndP > b.IndP ? -1 : 1;
                     });
        TElemObj& line = *o.St.ActObj;
        line.Post();
        bool first = true, loaded = false;
        for (const TPrusSortRec& r : ssm) {
            run.Step();
            // Each record is compared with the one directly before it, even if that one was itself
            // skipped. Several lines through one point thus split this line there once.
            const bool fresh = first || r.e.Data.IDO4 != oxx.e.Data.IDO4 || PrusVert(r.e) != PrusVert(oxx.e) ||
                               std::fabs(r.d - oxx.d) > tol;
            first = false;
            oxx = r;
            if (!fresh)
                continue;
            // A test counts and collects the places and leaves the lines as they are.
            if (FJenTest) {
                ++npr;
                if (PrusX) {
                    PrusX->AppendRecord(&r.e);
                    PrusX->Post();
                }
                continue;
            }
            // Posted before the reading, because the next record is often for the same element and
            // has to find it already shortened by the split before.
            line.Post();
            aOid = int32_t(r.e.Data.IDO4);
            loaded = o.ReadElInd(aOid, line) && !line.ElDelete();
            wr0.exN.cbN = TXyzObj0::CisloBoduKM0();
            if (loaded)
                SplitAt(r);
        }
        line.Post();
    }
    if (FJenTest || o.eSez1->NumRec() == 0 || !o.XSezObj)
        return;
    // The order is fixed: points and their identities first, then the vertices that refer to them,
    // then the count of vertices really linked.
    PointsForWork();
    LinkVertices();
    CountLinks();
}

void TAbstractReposProtni::PointsForWork() {
    TAbstractRepos& o = FOwn;
    TXyzObj0& list = *o.XSezObj;
    TWorkSour& ws = *o.eSez1;
    const TDataTransfObj& tr = *o.TrObj;
    const double tol = MathCtx().CurRTol;
    // Sorting by position brings together all line ends of one crossing, and each group of equal
    // position gets one point.
    ws.Sort(&TWorkSour::CompXY);
    std::vector<TWorkSourRec2> group;
    std::vector<int32_t> at;
    auto finish = [&] {
        const TWorkSourRec2& g = group.front();
        const bool found = BodSeznamuBlizko(list, tr.LP_DP(g.XYL), tol);
        // A point of the list within the tolerance is reused with its number and identity; only
        // otherwise is a new one made, so a crossing at a known point creates no double.
        if (found) {
            Bod = list.XYZData()->ActBod->FBod();
            Pid = list.XYZData()->ActBod->FDIndex;
        }
        if (!found) {
            Bod = ListPointOf(g, tr);
            Bod.BStatS = ListPointState;
            Bod.CbN = (WsLow(g) & wsBezCisel) ? TXyzObj0::CisloBoduKM0() : o.NewNahCb();
            Pid = o.NewPID();
            Bod.atrN = uint8_t(16 * list.iAtr() + 4);
        }
        // The number of linked lines starts at zero, and CountLinks fills it in once it is known
        // which vertices were linked.
        Bod.Ngraf = 0;
        if (found)
            Bod.atrN = 0;
        int32_t indP = -1;
        for (size_t k = 0; k < group.size(); ++k) {
            // The identity and number go back into every record of the group, at the places
            // remembered in at, for LinkVertices to read.
            group[k].Pid = Pid;
            group[k].exN.cbN = Bod.CbN;
            if (group[k].IndP >= 0)
                indP = group[k].IndP;
            ws.PutWr(group[k], at[k]);
        }
        if (WsLow(group.back()) & wsBezCisel)
            return;
        // PutBod is handed a copy, so Bod keeps its value for the protocol.
        TDSezRec_2 stored = Bod;
        list.PutBod(stored);
        if (indP >= 0 && indP < mCbPr->Count()) {
            TPrusCbRec cb;
            std::memcpy(&cb, mCbPr->GetRecPtr(indP), sizeof cb);
            Protocol(cb);
        }
    };
    TWorkSourRec2 r;
    for (int32_t i = 1, n = ws.NumRec(); i <= n; ++i) {
        ws.GetWr(r, i);
        if (!group.empty() && !SameXYZ(group.front(), r)) {
            finish();
            group.clear();
            at.clear();
        }
        group.push_back(r);
        at.push_back(i);
    }
    // The loop closes a group only when the next one begins, so the last is closed here.
    if (!group.empty())
        finish();
    list.FlushData();
}

void TAbstractReposProtni::Protocol(const TPrusCbRec& cb) {
    TXyzObj0& list = *FOwn.XSezObj;
    // A crossing that falls on one of the four end points is no new point of two lines, so it gets
    // no protocol.
    for (const TCisloBoduKM* c : {&cb.ca1, &cb.ca2, &cb.cb1, &cb.cb2})
        if (list.CbCompare(&Bod.CbN, c) == 0)
            return;
    std::vector<TDSezRec_2> body;
    for (const TCisloBoduKM* c : {&cb.ca1, &cb.ca2, &cb.cb1, &cb.cb2})
        if (list.GetBod(*c))
            body.push_back(list.XYZData()->ActBod->FBod());
    FOwn.TiskPrusecik(body, Bod, {});
}

void TAbstractRepos::TiskPrusecik(std::span<const TDSezRec_2> body, const TDSezRec_2& bod,
                                  const std::string& suffix) {
    if (!XSezObj)
        return;
    TXyzObj0& list = *XSezObj;
    // A row takes one of three forms: the KK code alone for lists without a second pair, a note
    // when the second pair is undefined, or both pairs followed by their distance.
    auto line = [&](const TDSezRec_2& b) {
        std::string s = platform::Format("%-12s %12.*f%12.*f", {list.TiskCisBod(b.CbN), DesMist, b.XY.Y, DesMist, b.XY.X});
        const int kk = int(b.KK.TpObr());
        if (!list.JeXY_2())
            return platform::Format("%s %d", {s, kk});
        if (IsUndefDPoint(b.XYpol) || b.XYpol.Y == UndefCoord)
            return platform::Format("%s %d     poloha nezadána", {s, kk});
        return platform::Format("%s %s %12.*f%12.*f %s (%0.2f)",
                                {s, KKToStr(b.KK.TpObr(), false, "-"), DesMist, b.XYpol.Y, DesMist, b.XYpol.X,
                                 KKToStr(b.KK.TpObr(), true, "-"), DistDP(b.XY, b.XYpol)});
    };
    list.TiskProt(true, "");
    list.TiskProt(true, "3 - Průsečík přímek");
    TiskBodHdr();
    for (const TDSezRec_2& b : body)
        list.TiskProt(true, line(b));
    list.TiskProt(true, std::string(list.JeXY_2() ? 78 : 56, '-'));
    list.TiskProt(true, line(bod) + suffix);
}

void TAbstractReposProtni::LinkVertices() {
    TAbstractRepos& o = FOwn;
    TWorkSour& ws = *o.eSez1;
    // This order brings the records of one element together, so each element is read once and
    // posted when the next begins.
    ws.Sort(&TWorkSour::CompZpet1);
    TStatBits bits(o.FStat, rsNoSez | rsInPlace);
    TElemObj& el = *o.St.ActObj;
    el.Post();
    int32_t cur = 0;
    bool ok = false;
    TWorkSourRec2 r;
    for (int32_t i = 1, n = ws.NumRec(); i <= n; ++i) {
        ws.GetWr(r, i);
        if (r.OID != cur) {
            el.Post();
            cur = r.OID;
            ok = o.ReadElInd(cur, el) && !el.ElDelete();
        }
        // A later split may have moved a vertex to another element. With crossings at 5 and then 2
        // on one segment, vertex 1 of the head is first the point at 5 and then the point at 2.
        // The older record no longer matches by position and is passed over; the new tail has its
        // own.
        if (!ok || r.Idv < 0 || r.Idv >= el.nVertex() || el.GetLXY(r.Idv) != r.XYL)
            continue;
        el.SetVePID(r.Idv, r.Pid);
        el.SetVeCbN(r.Idv, o.ToCisloK(r.exN.cbN));
        r.stat4 = WorkLinked;
        ws.PutWr(r, i);
    }
    el.Post();
}

void TAbstractReposProtni::CountLinks() {
    TAbstractRepos& o = FOwn;
    TXyzObj0& list = *o.XSezObj;
    TWorkSour& ws = *o.eSez1;
    // Sorted by position again, since LinkVertices left the records in element order. Two lines
    // crossing inside their segments give four linked ends, so the point gets Ngraf 4.
    ws.Sort(&TWorkSour::CompXY);
    TWorkSourRec2 first, r;
    int32_t linked = 0;
    bool any = false;
    auto finish = [&] {
        // The first call comes before a group exists and does nothing. A point that is not in the
        // list is passed over.
        if (any && list.GetBod(first.exN.cbN)) {
            TXyzActPoint& a = *list.XYZData()->ActBod;
            a.Bod().Ngraf = uint16_t(linked);
            list.PutBodA(a);
        }
    };
    for (int32_t i = 1, n = ws.NumRec(); i <= n; ++i) {
        ws.GetWr(r, i);
        if (!any || !SameXYZ(first, r)) {
            finish();
            first = r;
            linked = 0;
            any = true;
        }
        linked += r.stat4 == WorkLinked;
    }
    finish();
    list.FlushData();
}

// The store's operations.

void TAbstractRepos::PrusOci(const TLvl_Set& lvls, int32_t& count, TObjSelectMem* points, bool test,
                             bool progress, uint32_t& T) {
    count = 0;
    // Declared before the pass object and so destroyed after it: the time includes the clean-up
    // and is written also when the pass raises.
    TElapsedInto time(T);
    TAbstractReposProtni p(*this);
    p.FPrusM = points;
    p.FProgress = progress;
    p.FJenTest = test;
    // The pass walks whatever the grid holds, so the choice of levels and types is made here,
    // before KrizeniHran.
    OciKatIDF(lvls, Types({115, 121}));
    p.KrizeniHran();
    count = p.nlX;
}

void TAbstractRepos::PrusOciF(int32_t& count, uint32_t& T, bool progress) {
    count = 0;
    TElapsedInto time(T);
    ClearStatF(0xFF00, &FBits);
    TAbstractReposProtni p(*this);
    p.FProgress = progress;
    OciKatF();
    p.KrizeniHran();
    count = p.nlX;
}

// On return nLines is the number of lines entered in the grid plus one for each split made. Only
// type 121 is handled, and both modes share the search for crossings.
void TAbstractRepos::Pruseciky_0(const TLvl_Set& lvls, int32_t& nLines, bool split, bool progress, uint32_t& T) {
    TElapsedInto time(T);
    tarvo::SetRoundType(RoundType());
    const TElem_Set typs = Types({121});
    nLines = OciKat(lvls, typs);
    TStoreProgress run(progress, "Volné konce", nLines);
    TIntersectObj inter(MathCtx().CurRTol);
    TListPolyID cells, other;
    StartObjInKatTyp(NoLimits(), true, St, typs, lvls);
    while (NextObjekt(St)) {
        run.Step();
        TElemObj& A = *St.ActObj;
        const int32_t a = A.ElInd;
        inter.Clear();
        A.GetPolyOci(*Oci, cells);
        {
            // A stays loaded in the saved cursor while the others pass through the main one.
            SaveStat();
            // The guard brings the saved cursor back even when reading a partner raises; without
            // it the outer walk would go on with the wrong element.
            struct TBack {
                TAbstractRepos& r;
                ~TBack() { r.RestoreStat(); }
            } back{*this};
            TElemObj& B = *St.ActObj;
            for (int32_t c = 0; c < cells.Count(); ++c) {
                TListPolyID* cell = Oci->FindOko(TOkoID::FromL(uint32_t(cells.GetIDO(c))), stFind);
                for (int32_t k = 0; cell && k < cell->Count(); ++k) {
                    const int32_t b = cell->GetIDO(k);
                    if (b == a)
                        continue;
                    B.Post();
                    if (!ReadElInd(b, B))
                        continue;
                    inter.wint.e1.Data.IDO4 = a;
                    inter.wint.e2.Data.IDO4 = b;
                    try {
                        A.Intersection(B, &inter);
                    } catch (const std::exception&) {
                        // A pair that cannot be computed adds nothing.
                    }
                }
            }
            B.Post();
        }
        if (!split) {
            // 0x8000 marks a line that meets another one, and 0xC000 a line that meets none.
            A.SetEStat(inter.Count() > 0 ? 0x8000 : 0xC000);
            continue;
        }
        for (int32_t k = 0; k < inter.Count(); ++k) {
            TIntersectRecX rec;
            std::memcpy(&rec, inter.GetRecPtr(k), sizeof rec);
            const int32_t kind = PrusKind(rec.e1), v = PrusVert(rec.e1);
            if (kind != pkNaVrcholu && kind != pkVUsecce && kind != pkPrekryv)
                continue;
            std::unique_ptr<TElemObj> tail;
            if (kind == pkNaVrcholu) {
                if (!A.UnJoint(v, tail))
                    continue;
            } else {
                // The vertex is inserted behind the start of its segment and the line is parted
                // there, so a crossing on segment 0 splits at vertex 1.
                A.InsDPoint(rec.e1.Data.P[0], v + 1);
                if (!A.UnJoint(v + 1, tail))
                    continue;
            }
            // The line is taken out of its old cells before they are computed anew for the
            // shortened form; the tail is entered under its own number, so later lines meet both
            // parts.
            Oci->DelListPoly(a, cells);
            A.GetPolyOci(*Oci, cells);
            Oci->AddListPoly(a, cells);
            const int32_t n = AddObj(*tail);
            if (n > 0) {
                tail->GetPolyOci(*Oci, other);
                Oci->AddListPoly(n, other);
            }
            ++nLines;
            // One split per visit: the remaining crossings carry vertex numbers of the line as it
            // was before.
            break;
        }
    }
    St.ActObj->Post();
}

} // namespace tarvo
