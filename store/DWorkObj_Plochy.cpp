/*
 * Turns closed rings into area records with a signed size, puts the two records of a ring found in
 * both directions side by side, and ranks the parcel numbers found for an area. AddPlocha fills
 * three linked stores: records in Plo, vertices in the work file FBo and edge numbers in FElDsc;
 * NactiPlochu reads one area back into wObj. Sorting moves only the records, so PLID_Ind, the
 * lookup from PLID_ to position, is rebuilt afterwards. A record can point to a centroid list in
 * COList: entries and their database values go in first, then an ordering call sets nDupC, which
 * CountFinish turns into totals.
 */
#include "store/DWorkObj_Plochy.h"

#include "foundation/DMemRec.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Utf8.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Geom.h"    // KKSpan

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <map>
#include <vector>

namespace tarvo {

namespace {

// Sizes match within 0.00001, or within 0.03 once the first one reaches 5000. SameRing uses both
// limits, PairTwins only the tight one.
constexpr double SameAreaTol = 0.00001;
constexpr double BigAreaTol = 0.03;
constexpr double BigArea = 5000;
constexpr double TwinDist = 10; // stored units between the defining points of one ring found twice
constexpr int32_t PloRoom = 256;
const char* const NoNumber = "       bez čísla      ";

// Coordinates are widened to double before subtracting, because the difference of two distant
// int32 values can overflow.
double DefDist(const TPlochaRec2& a, const TPlochaRec2& b) {
    return std::hypot(double(a.DefB.X) - b.DefB.X, double(a.DefB.Y) - b.DefB.Y);
}

// The first of the comparisons that is not 0.
CompareType FirstOf(std::initializer_list<CompareType> cs) {
    for (const CompareType c : cs)
        if (c != 0)
            return c;
    return 0;
}

// A circle is stored as one vertex, so its vertex order shows no direction; PairTwins handles such
// pairs by changing signs.
bool IsCircleRec(const TPlochaRec2& r) {
    return r.VCount == 1;
}

// The sizes of the records by position, for the end of a run of nearly equal sizes in log time (a
// uniform parcel grid makes one run of all its parcels).
class TSizeRuns {
public:
    // Builds a segment tree of minima and maxima in flat arrays: node k has children 2k and 2k+1,
    // and the leaves start at a power of two. Five sizes give 8 leaves, the last three padded with
    // infinity.
    explicit TSizeRuns(const std::vector<double>& v) : n(int32_t(v.size())) {
        while (leaves < v.size())
            leaves *= 2;
        lo.assign(2 * leaves, Pad);
        hi.assign(2 * leaves, Pad);
        for (size_t i = 0; i < v.size(); ++i)
            lo[leaves + i] = hi[leaves + i] = v[i];
        for (size_t k = leaves - 1; k > 0; --k)
            Pull(k);
    }
    // Both leaves change first, then each path is recomputed up to the root. The second walk
    // repeats the shared ancestors, which the first may have computed from nodes not yet updated.
    void Swap(int32_t i, int32_t j) {
        const size_t a = leaves + size_t(i), b = leaves + size_t(j);
        std::swap(lo[a], lo[b]);
        std::swap(hi[a], hi[b]);
        for (size_t k : {a / 2, b / 2})
            for (; k > 0; k /= 2)
                Pull(k);
    }
    // The last r >= s with every size of s+1..r within tol of size s.
    int32_t RunEnd(int32_t s, double tol) const {
        const double a = lo[leaves + size_t(s)];
        const int32_t off = FirstOff(1, 0, int32_t(leaves), s + 1, a, tol);
        // Sizes 5, 5, 9 with s = 0 give off = 2, so the run ends at 1. No hit, or a hit in the
        // padding, ends the run at the last record.
        return (off < 0 ? n : std::min(off, n)) - 1;
    }

private:
    static constexpr double Pad = std::numeric_limits<double>::infinity(); // off every run
    void Pull(size_t k) {
        lo[k] = std::min(lo[2 * k], lo[2 * k + 1]);
        hi[k] = std::max(hi[2 * k], hi[2 * k + 1]);
    }
    // "Within tol of a" holds on an interval of sizes, so a node is within when its extremes are.
    static bool Within(double v, double a, double tol) { return std::abs(v - a) <= tol; }
    int32_t FirstOff(size_t k, int32_t b, int32_t e, int32_t from, double a, double tol) const {
        // A node is dropped when it lies wholly before from or when both extremes are within tol.
        // One that straddles from is split further, so positions before from are not reported.
        if (e <= from || (Within(lo[k], a, tol) && Within(hi[k], a, tol)))
            return -1;
        if (e - b == 1)
            return b;
        const int32_t m = (b + e) / 2;
        const int32_t off = FirstOff(2 * k, b, m, from, a, tol);
        return off >= 0 ? off : FirstOff(2 * k + 1, m, e, from, a, tol);
    }
    int32_t n;
    size_t leaves = 1;
    std::vector<double> lo, hi;
};

// The records' defining points in cells of TwinDist, each record found by its current position.
class TDefGrid {
public:
    // Entries are sorted once by cell and keep the original record number. Later exchanges touch
    // only pos and at, so the grid needs no new sort.
    explicit TDefGrid(const std::vector<TLPoint>& defs) : pos(defs.size()), at(defs.size()) {
        cells.reserve(defs.size());
        for (size_t i = 0; i < defs.size(); ++i) {
            pos[i] = at[i] = int32_t(i);
            cells.push_back({Cell(defs[i].X), Cell(defs[i].Y), int32_t(i)});
        }
        std::sort(cells.begin(), cells.end());
    }
    void Swap(int32_t i, int32_t j) {
        // pos is derived from the updated at, which keeps the two arrays inverse to each other.
        std::swap(at[size_t(i)], at[size_t(j)]);
        pos[size_t(at[size_t(i)])] = i;
        pos[size_t(at[size_t(j)])] = j;
    }
    // Calls f with the position of every record whose point may lie under TwinDist from p.
    template <class F> void ForNear(const TLPoint& p, F&& f) const {
        // A distance under TwinDist moves each coordinate by at most one cell, so the 3 by 3 block
        // is enough. Farther points in those cells are passed too, so f must measure the distance
        // itself. The search key uses record -1 to sort before the real entries of its cell.
        const int64_t cx = Cell(p.X), cy = Cell(p.Y);
        // The three cells of a column lie together in the sorted entries: one search a column.
        for (int64_t x = cx - 1; x <= cx + 1; ++x)
            for (auto it = std::lower_bound(cells.begin(), cells.end(), TEntry{x, cy - 1, -1});
                 it != cells.end() && it->x == x && it->y <= cy + 1; ++it)
                f(pos[size_t(it->rec)]);
    }

private:
    struct TEntry {
        int64_t x, y;
        int32_t rec;
        auto operator<=>(const TEntry&) const = default;
    };
    // Rounding down keeps cells equally wide across zero: -5 falls in cell -1 and 5 in cell 0,
    // where truncation would put both in 0.
    static int64_t Cell(int32_t v) { return int64_t(std::floor(double(v) / TwinDist)); }
    std::vector<TEntry> cells;
    std::vector<int32_t> pos, at; // a record's position; the record at a position
};
} // namespace

std::string TypPlochyCaption(TTypPlochy t) {
    // The table covers types 0 to 17, so MaxTypPlochy must not exceed 17 unless captions are added
    // here.
    static const char* const names[] = {"",
                                        "Starý stav KN",
                                        "Starý stav PK",
                                        "Nový stav KN",
                                        "Nový stav PK",
                                        "Díly",
                                        "Díly KN",
                                        "Díly PK",
                                        "Vnitřní kresba",
                                        "Bonity",
                                        "Bonity+Bonitní díly",
                                        "Vlastní výběr",
                                        "Vlastní výběr(KN)",
                                        "Vlastní výběr(PK)",
                                        "Křížení Topo1-Topo2",
                                        "PÚ-obvody pozem. úprav",
                                        "PÚ-mapa druhu pozemků",
                                        "PÚ-bonity"};
    return t <= MaxTypPlochy ? names[t] : "";
}

// These are the types whose captions name PK; a centroid list keeps the answer in FPkPlocha.
bool JePkTypPlochy(TTypPlochy t) {
    return t == 2 || t == 4 || t == 7 || t == 13;
}

// Zeroes the whole record, padding included, then sets the index fields to -1, since 0 could be a
// real index.
TPlochaRec2 NewPlochaRec() {
    TPlochaRec2 r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.SetPrev(-1);
    r.SetNext(-1);
    r.ExtData = -1;
    r.IndList = -1;
    return r;
}

// The abstract area list

TPlochyObj0::TPlochyObj0(TAbstractRepos* aOwn) : Own(aOwn) {
    Plo = std::make_unique<TMemRec>(uint16_t(sizeof(TPlochaRec2)), 0, PloRoom);
    PloR = NewPlochaRec();
}

TPlochyObj0::~TPlochyObj0() = default;

// Gives access to the stored record itself, not a copy, so callers change it in place.
TPlochaRec2* TPlochyObj0::Rec(int32_t Index) {
    return static_cast<TPlochaRec2*>(Plo->GetRecPtr(Index));
}

int32_t TPlochyObj0::Count() {
    return Plo->Count();
}

// FDHdr, Flvl, FIDF and eTypI must be set before MakeWorkObj, which copies them into the new
// element. typ12 is used without a repository or when its coordinate format is below ss_qyd2,
// otherwise typ15.
void TPlochyObj0::InitAppearance(uint8_t aLvl, uint8_t aCol, uint16_t aaIDF, uint8_t typ12, uint8_t typ15) {
    FDHdr = TDispHdr{};
    FDHdr.PenC = aCol;
    FDHdr.BruC = aCol;
    FDHdr.BruS = 7;
    Flvl = aLvl;
    FIDF = aaIDF;
    const bool digits12 = !Own || Own->FRepXY_2 < ss_qyd2;
    eTypI = ToTypElem(Own ? Own->TypVykr() : 0, digits12 ? typ12 : typ15);
    MakeWorkObj(wObj);
}

void TPlochyObj0::MakeWorkObj(std::unique_ptr<TElemObj>& obj) const {
    obj = std::make_unique<TElemObj>(Own, eTypI);
    obj->SetLvlEl(Flvl);
    obj->SetIdfEl(FIDF);
    obj->dh() = FDHdr;
}

// Scans the records instead of PLID_Ind, so it also works before the index is rebuilt, at linear
// cost. Returns -1 when nothing matches.
int32_t TPlochyObj0::FindPLID_(int32_t Value) {
    for (int32_t i = 0; i < Count(); ++i)
        if (Rec(i)->PLID_ == Value)
            return i;
    return -1;
}

// Two records of one ring compare by signed size, so the negative one comes first. Others compare
// by absolute size, then vertex count, then PLID_, which settles remaining ties.
CompareType TPlochyObj0::CompPlocha(const void* P1, const void* P2) const {
    const auto a = LoadFrom<TPlochaRec2>(P1), b = LoadFrom<TPlochaRec2>(P2);
    if (a.PLID_ == b.PLID_)
        return 0;
    if (SameRing(a, b))
        return Cmp(a.PG, b.PG);
    return FirstOf({Cmp(std::abs(a.PG), std::abs(b.PG)), Cmp(a.VCount, b.VCount), Cmp(a.PLID_, b.PLID_)});
}

// The size of a alone picks the tolerance. With points 3 units apart, 6000.00 and 6000.02 are one
// ring, while 400.00 and 400.02 are not.
bool TPlochyObj0::SameRing(const TPlochaRec2& a, const TPlochaRec2& b) {
    const double a1 = std::abs(a.PG), a2 = std::abs(b.PG);
    const double tol = a1 < BigArea ? SameAreaTol : BigAreaTol;
    return std::abs(a1 - a2) <= tol && DefDist(a, b) < TwinDist;
}

void TPlochyObj0::SortBy(const TSortComp& comp) {
    Plo->SetComp(comp);
    Plo->SetComp(nullptr);
    IndexPLID();
}

// Sorting by size can leave other areas of equal size between two twins, so PairTwins must follow
// it. IndexPLID comes last because both steps move records.
void TPlochyObj0::SortPlocha() {
    Plo->SetComp(MethodComp(*this, &TPlochyObj0::CompPlocha));
    Plo->SetComp(nullptr);
    PairTwins();
    IndexPLID();
}

// Expects records sorted by absolute size. Within each run of nearly equal sizes it looks for a
// twin by defining point and places it next to its partner, negative before positive.
void TPlochyObj0::PairTwins() {
    const int32_t n = Count();
    std::vector<double> sizes(static_cast<size_t>(n));
    std::vector<TLPoint> defs(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        sizes[size_t(i)] = std::abs(Rec(i)->PG);
        defs[size_t(i)] = Rec(i)->DefB;
    }
    TSizeRuns runs(sizes);
    TDefGrid near(defs);
    // The size tree and the grid work by position, so each exchange of records must be repeated in
    // both.
    auto exchange = [&](int32_t i, int32_t j) {
        Plo->Exchange(i, j);
        runs.Swap(i, j);
        near.Swap(i, j);
    };
    for (int32_t s = 0; s < n;) {
        const int32_t r = runs.RunEnd(s, SameAreaTol);
        if (r == s) {
            ++s;
            continue;
        }
        TPlochaRec2& first = *Rec(s);
        if (r == s + 1) {
            TPlochaRec2& second = *Rec(r);
            if (DefDist(first, second) < TwinDist) {
                if (second.PG < 0 && first.PG > 0) {
                    exchange(s, r);
                } else if (IsCircleRec(first) && IsCircleRec(second)) {
                    // With two equal circles of size 50, the first becomes -50 and the second
                    // stays 50, giving the pair one record of each sign. The size tree holds
                    // absolute values and needs no update.
                    first.PG = -first.PG;
                    second.PG = std::abs(second.PG);
                }
            }
            s = r + 1;
            continue;
        }
        // The nearest of the run under TwinDist, the first of equally near ones.
        int32_t cand = -1;
        // Starting at TwinDist with a strict comparison rules out a point exactly 10 units away.
        // The grid visits cells in coordinate order, so the tie test on i is what selects the
        // lowest position.
        double best = TwinDist;
        near.ForNear(first.DefB, [&](int32_t i) {
            if (i <= s || i > r)
                return;
            const double d = DefDist(first, *Rec(i));
            if (d < best || (d == best && i < cand)) {
                best = d;
                cand = i;
            }
        });
        if (cand < 0) {
            ++s;
            continue;
        }
        if (Rec(s)->PG >= 0) {
            if (Rec(cand)->PG < 0) {
                // Brings the negative record to s. If its partner is not adjacent, s stays put and
                // the next round fetches it: with s = 4 and the twin at 7, this swaps 4 and 7,
                // then the branch below swaps 7 and 5.
                exchange(s, cand);
                s = cand == s + 1 ? s + 2 : s;
            } else {
                ++s;
            }
            continue;
        }
        if (Rec(cand)->PG > 0 && cand != s + 1)
            exchange(cand, s + 1);
        s += 2;
    }
}

// Maps PLID_ to position, with -1 for unused numbers. PLID_ values 3 and 1 in that order give -1,
// 1, -1, 0. Negative numbers get no entry, and for a repeated number the last position wins.
void TPlochyObj0::IndexPLID() {
    PLID_Ind.clear();
    const int32_t n = Count();
    if (n == 0)
        return;
    int32_t top = 0;
    for (int32_t i = 0; i < n; ++i)
        top = std::max(top, int32_t(Rec(i)->PLID_));
    PLID_Ind.assign(size_t(top) + 1, -1);
    for (int32_t i = 0; i < n; ++i)
        if (Rec(i)->PLID_ >= 0)
            PLID_Ind[size_t(Rec(i)->PLID_)] = i;
}

// Records hold raw CO pointers into COList, so the records and the lists are emptied together.
void TPlochyObj0::Clear0() {
    Plo->Count0();
    COList.clear();
    LasoList.reset();
    ExtData.reset();
    CentrTyp = CentrTyp1 = 0;
    PLID_Ind.clear();
}

void TPlochyObj0::ClearTxtCentr() {
    for (int32_t i = 0; i < Count(); ++i) {
        TPlochaRec2& r = *Rec(i);
        r.nTxtID = 0;
        r.DefTx = {};
        r.TxtID = 0;
    }
}

// The records' ExtData indexes refer to the released data, so they return to -1; the pass is
// skipped when no data existed.
void TPlochyObj0::ClearExtData() {
    LasoList.reset();
    const bool had = ExtData != nullptr;
    ExtData.reset();
    CentrTyp = CentrTyp1 = 0;
    if (had)
        for (int32_t i = 0; i < Count(); ++i)
            Rec(i)->ExtData = -1;
}

// Adds to the totals without clearing them, so callers zero them first. With pk set, negative
// nDupC codes count as areas without a centroid: -94 raises BezCentr and 4 raises VicCentr.
// Without pk, negative codes raise neither.
void TPlochyObj0::CountFinish(bool pk) {
    for (const auto& co : COList) {
        if (pk && co->Count() > 0 && co->Cia[0].JeGener)
            ++nGener;
        if (co->nDupC == 0 || (pk && co->nDupC < 1))
            ++BezCentr;
        else if (co->nDupC > 1)
            ++VicCentr;
        if (co->nTotC > 1)
            ++TotCentr;
    }
}

// The list is held by unique_ptr, so the raw pointer in r.CO stays valid when COList grows.
TPlochyCentrList& TPlochyObj0::AddCOList(TPlochaRec2& r, const TDPoint& def) {
    COList.push_back(std::make_unique<TPlochyCentrList>(def, double(r.PG), TypPlochy));
    r.CO = COList.back().get();
    return *r.CO;
}

// Converts the stored integer point back to ground coordinates, the reverse of what AddPlocha
// does; without a transformation the units are used unchanged.
TDPoint TPlochyObj0::DefPoint(const TPlochaRec2& r) const {
    const TLPoint def = r.DefB;
    return Own && Own->TrObj ? Own->TrObj->LP_DP(def) : TDPoint{double(def.X), double(def.Y)};
}

void TPlochyObj0::COListDokonci() {
    BezCentr = VicCentr = TotCentr = nGener = 0;
    for (const auto& co : COList)
        co->Usporadej();
    CountFinish(false);
}

// PripravDilPK changes nDupC only for lists it shortens. The others are counted with the value
// from an earlier ordering call, so COListDokonci has to come first.
void TPlochyObj0::COPripravDilKP() {
    BezCentr = VicCentr = TotCentr = nGener = 0;
    for (const auto& co : COList)
        co->PripravDilPK();
    CountFinish(false);
}

void TPlochyObj0::COListDokonciDilPK() {
    BezCentr = VicCentr = TotCentr = nGener = 0;
    for (const auto& co : COList)
        co->UsporadejDilPK();
    CountFinish(true);
}

// Areas from closed rings

TPlochyObj::TPlochyObj(TAbstractRepos* aOwn, uint8_t aLvl, uint8_t aCol, uint16_t aaIDF) : TPlochyObj0(aOwn) {
    InitAppearance(aLvl, aCol, aaIDF, 121, 115);
    // Holds the vertices of all areas one after another; a record finds its own through VIndex and
    // VCount.
    FBo = std::make_unique<TFile_Rec>("$.$", fmCreate, 0, int32_t(sizeof(TLyxVert_2)), uint8_t(0));
}

TPlochyObj::~TPlochyObj() = default;

void TPlochyObj::Clear() {
    Clear0();
    FElDsc.clear();
    FBo = std::make_unique<TFile_Rec>("$.$", fmCreate, 0, int32_t(sizeof(TLyxVert_2)), uint8_t(0));
}

// Accepts rings of at least three vertices and circles of one vertex; other elements are ignored
// without notice. As a side effect, a ring of negative size gets new limits in ela as well.
void TPlochyObj::AddPlocha(TElemObj& ela, const std::vector<int32_t>* MEntDsc) {
    const uint8_t typ = ela.eh().Typ;
    if (typ == 134 || typ == 140)
        return;
    const int32_t n = ela.nVertex();
    TLyxVert_2 v0;
    const bool circle = n == 1 && ela.GetVertN(v0, 0) >= 0 && (v0.PL.Atr.geo & 0x0F) == 4;
    if (!(circle || n >= 3))
        return;

    TPlochaRec2 rec = NewPlochaRec();
    rec.AsocID = ela.AsocID();
    rec.VCount = n;
    rec.PG = rec.P_Dulp = ela.GetArea();
    rec.ElMaKK = ela.ElMaxKK();
    rec.P_GP = ela.JeAreaPol() == IsGpu ? ela.GetAreaPol() : 0;
    TDPoint def;
    if (rec.PG >= 0) {
        ela.DeFBod0(def);
    } else {
        // The point is computed on a reversed copy, so both directions of a ring are measured in
        // the same orientation and their points can be compared. The stored vertices and the sign
        // of PG keep the original direction.
        auto copy = TElemObj::CreateFromPel(Own, ela.PelSpan());
        copy->Reverse();
        copy->ComputeLimits();
        copy->DeFBod0(def);
        ela.eh().LimL = copy->eh().LimL;
    }
    rec.DefB = Own && Own->TrObj ? Own->TrObj->DP_LP(def) : TLPoint{int32_t(def.X), int32_t(def.Y)};
    rec.LimL = ela.eh().LimL;

    // Vertex records are numbered from 1, and the n vertices of one area occupy consecutive
    // numbers.
    rec.VIndex = FBo->NumRec() + 1;
    for (int32_t i = 0; i < n; ++i) {
        TLyxVert_2 v;
        ela.GetVertN(v, i);
        // NactiPlochu rebuilds a circle from its vertex alone, so a defined R_KruhL value is
        // written into that vertex.
        if (circle && ela.R_KruhL() != UndefCoordL) {
            v.PL.Z = ela.R_KruhL();
            if (v.StatV & 0x8000)
                v.Zpol = ela.R_KruhL();
        }
        FBo->WriteRecNum(&v, rec.VIndex + i);
    }
    // Taken before the append, so numbering starts at 1. It stays with the record when sorting
    // changes its position.
    rec.PLID_ = Count() + 1;

    if (MEntDsc && !MEntDsc->empty()) {
        // Start is a byte offset while Count is a number of entries; NactiPlochu divides Start by
        // 4 to get back to an entry.
        rec.EntDsc.Start = int32_t(FElDsc.size() * sizeof(int32_t));
        rec.EntDsc.Count = int32_t(MEntDsc->size());
        FElDsc.insert(FElDsc.end(), MEntDsc->begin(), MEntDsc->end());
        std::map<int32_t, int32_t> uses;
        // Signs are dropped, so an edge passed in both directions counts twice. Edges 5, -7, 7, 9
        // put 7 into LasoList once; an edge used three times would be added twice.
        for (const int32_t e : *MEntDsc)
            ++uses[std::abs(e)];
        for (const auto& [edge, k] : uses) {
            if (k < 2)
                continue;
            if (!LasoList)
                LasoList = std::make_unique<std::vector<int32_t>>();
            LasoList->insert(LasoList->end(), size_t(k - 1), edge);
            rec.JeLaso = true;
        }
    }
    Plo->AppendRecord(&rec);
    Plo->Post();
}

// The work element is cleared before the index check, so a false result leaves no area from an
// earlier call. A failed vertex read ends the loop but still returns true with the vertices read
// so far.
bool TPlochyObj::NactiPlochu(int32_t Index) {
    wObj->Clear1();
    if (Index < 0 || Index >= Count())
        return false;
    aInd = Index;
    PloR = *Rec(Index);
    wObj->ClearMiMaKK();
    wObj->ReserveVerts(PloR.VCount);
    const TSezTyp sez = Own ? Own->FRepXY_2 : ss_qyd;
    for (int32_t i = 0; i < PloR.VCount; ++i) {
        TLyxVert_2 v;
        if (!FBo->ReadRecNum(&v, PloR.VIndex + i))
            break;
        wObj->AddVertN(v);
        KKSpan(sez, v.KK, wObj->FElMiKK, wObj->FElMaKK);
    }
    if (PloR.EntDsc.Count > 0) {
        const size_t first = size_t(PloR.EntDsc.Start) / sizeof(int32_t);
        const size_t count = size_t(PloR.EntDsc.Count);
        if (first + count <= FElDsc.size()) {
            std::vector<uint8_t> atr(4 + 4 * count);
            // The attribute starts with a 2-byte total length and a 2-byte type, followed by 4
            // bytes per edge. Three edges give a length of 16, header included.
            const uint16_t len = uint16_t(atr.size());
            std::memcpy(atr.data(), &len, 2);
            std::memcpy(atr.data() + 2, &atEdgeList, 2);
            std::memcpy(atr.data() + 4, FElDsc.data() + first, 4 * count);
            wObj->AddElAtr(atr);
        }
    }
    wObj->ComputeLimits();
    wObj->ComputeDataLen();
    wObj->ElStat = 0;
    return true;
}

// Brings records with the same defining point together, the smaller signed size first, so a
// negative ring precedes a positive one.
CompareType TPlochyObj::CompDiry(const void* p1, const void* p2) const {
    const auto a = LoadFrom<TPlochaRec2>(p1), b = LoadFrom<TPlochaRec2>(p2);
    return FirstOf({Cmp(a.DefB.X, b.DefB.X), Cmp(a.DefB.Y, b.DefB.Y), Cmp(a.PG, b.PG)});
}

// Centroid lists

TPlochyCentrList::TPlochyCentrList(const TDPoint& ADefB, double APlGr, TTypPlochy tpl)
    : FTypPlochy(tpl), FPkPlocha(JePkTypPlochy(tpl)), FDefB(ADefB), PlGr(APlGr) {}

int32_t TPlochyCentrList::LastWithInd(int32_t ind) const {
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (Cia[size_t(i)].ci.ind == ind)
            return i;
    return -1;
}

int32_t TPlochyCentrList::LastWithText(const std::string& text) const {
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (Cia[size_t(i)].Caption31 == text)
            return i;
    return -1;
}

// A number is foreign when its kind does not fit the area type: PK numbers in KN areas and the
// reverse. Types in neither group have no foreign numbers here.
bool TPlochyCentrList::Foreign(const TCentrIndex2& ci) const {
    const bool pk = IsParCisZdp(ci.ccN);
    switch (FTypPlochy) {
    case 1:
    case 3:
    case 6:
    case 12:
        return pk;
    case 2:
    case 4:
    case 7:
    case 13:
        return !pk;
    default:
        return false;
    }
}

// Returns the index of the entry. An element already present is not added again, but a different
// element with the same text is added and both are flagged as duplicates. Markers skip both
// checks, so several entries without a number can stand side by side.
int32_t TPlochyCentrList::AddCi(const TCentrIndex2& cidx, const TDPoint& XYD) {
    const bool marker = IsMarkerInd(cidx.ind);
    std::string text = NoNumber;
    int32_t same = -1;
    if (!marker) {
        text = ParCisToShortStr(cidx.ccN);
        if (const int32_t i = LastWithInd(cidx.ind); i >= 0)
            return i;
        same = LastWithText(text);
    }
    TErrCentrDsc e;
    e.ci = cidx;
    e.cp = XYD;
    e.Caption31 = platform::Utf8Left(text, 31);
    if (cidx.ccN.Cflag4 & cf_Text)
        ++nDilV;
    if (same >= 0) {
        JeDupl = true;
        e.jeDupl = true;
        Cia[size_t(same)].jeDupl = true;
    }
    e.JinCentr = marker || Foreign(cidx);
    Cia.push_back(e);
    return Count() - 1;
}

int32_t TPlochyCentrList::AddCiTx(const std::string& tx, int32_t ElInd, const TDPoint& XYD) {
    if (const int32_t i = LastWithInd(ElInd); i >= 0)
        return i;
    TErrCentrDsc e;
    e.Caption31 = platform::Utf8Left(tx, 31);
    e.ci = TCentrIndex2{};
    e.ci.ind = ElInd;
    e.cp = XYD;
    if (const int32_t same = LastWithText(e.Caption31); same >= 0) {
        JeDupl = true;
        e.jeDupl = true;
        Cia[size_t(same)].jeDupl = true;
    }
    e.JinCentr = IsMarkerInd(ElInd);
    Cia.push_back(e);
    return Count() - 1;
}

// Adds without looking for duplicates and clears flags copied from another list. The test here is
// on FPkPlocha, so in type 11 a PK number becomes foreign, unlike in AddCi. Markers keep their
// JinCentr.
int32_t TPlochyCentrList::Append(const TErrCentrDsc& Value) {
    TErrCentrDsc e = Value;
    if (!IsMarkerInd(e.ci.ind)) {
        const bool pk = IsParCisZdp(e.ci.ccN);
        e.JinCentr = FPkPlocha ? !pk : pk;
    }
    e.jeDupl = false;
    e.JinLV = false;
    ++nApp;
    Cia.push_back(e);
    return Count() - 1;
}

// Must run before the ordering calls, which read PlDb and LV. A negative ID_PAR records that no
// parcel was found, shown by -1 in both fields.
void TPlochyCentrList::SetLVPlDb(int32_t Index, const TMemParQydRec& db) {
    if (Index < 0 || Index >= Count())
        return;
    TErrCentrDsc& e = Cia[size_t(Index)];
    if (db.ID_PAR < 0) {
        e.PlDb = -1;
        e.LV = -1;
        return;
    }
    e.ci.ID_PAR = db.ID_PAR;
    e.PlDb = db.VYMERA_PARCELY;
    e.LV = db.LV;
    e.ci.DRUPOZ = uint8_t(db.DRUPOZ_KOD & 0xFF);
    e.ci.ZPVYPA = uint8_t(db.ZPVYPA_KOD & 0xFF);
}

namespace {

enum class TPass { OldKN, NewKN, OldPK, NewPK, KN, PK, Numeric, Text };

bool PassTakes(TPass pass, const TCentrIndex2& ci) {
    const int32_t f = ci.ccN.Cflag4;
    // The last two digits of KuZdpSk give the kind: 102 ends in 2 and is KN, 130 ends in 30 and is
    // PK. Endings 3 to 29 are neither, so only the Numeric and Text passes can take them.
    const int32_t e = ci.ccN.KuZdpSk % 100;
    const bool kn = e <= 2, pk = e > 29;
    auto has = [f](int32_t m) { return (f & m) != 0; };
    switch (pass) {
    case TPass::OldKN:
        return has(0x80 | 0x400) && !has(0x1 | 0x40) && kn;
    case TPass::NewKN:
        return has(0x40) && !has(0x1 | 0x80 | 0x400) && kn;
    case TPass::OldPK:
        return has(0x80) && !has(0x1 | 0x40 | 0x400) && pk;
    case TPass::NewPK:
        return has(0x40) && !has(0x1 | 0x80 | 0x400) && pk;
    case TPass::KN:
        return !has(0x1 | 0x40 | 0x80 | 0x400) && kn;
    case TPass::PK:
        return !has(0x1 | 0x40 | 0x80 | 0x400) && pk;
    case TPass::Numeric:
        return !has(0x1);
    case TPass::Text:
        return has(0x1);
    }
    return false;
}

// Passes run from the most specific to the broadest. Numeric and Text together accept every entry,
// so a type with passes always gets a complete order; other types keep the order of insertion.
std::vector<TPass> PassesOf(TTypPlochy t) {
    using P = TPass;
    switch (t) {
    case 1:
    case 6:
    case 12:
        return {P::OldKN, P::KN, P::Numeric, P::Text};
    case 3:
        return {P::NewKN, P::KN, P::Numeric, P::Text};
    case 2:
    case 7:
    case 13:
        return {P::OldPK, P::PK, P::Numeric, P::Text};
    case 4:
        return {P::NewPK, P::PK, P::Numeric, P::Text};
    case 11:
        return {P::Numeric, P::Text};
    default:
        return {};
    }
}

struct TGroup {
    int32_t first = 0, last = 0;
    double dist = 0;
    double dPl = -1; // |PlDb - PlGr| of the first entry, -1 when unknown
};

} // namespace

// Rebuilds the list pass by pass, keeping insertion order within a pass, then evaluates it in
// Finish. An empty list leaves nDupC at 0 and so counts as having no centroid.
void TPlochyCentrList::Usporadej() {
    nDupC = nTotC = 0;
    if (Cia.empty())
        return;
    // The destructor runs Finish on each later return, after the new order has been moved into
    // Cia.
    struct TFinish {
        ~TFinish() { list.Finish(); }
        TPlochyCentrList& list;
    } finish{*this};
    if (Cia.size() == 1)
        return;
    std::vector<bool> taken(Cia.size(), false);
    std::vector<TErrCentrDsc> order;
    order.reserve(Cia.size());
    bool mark = true;
    for (const TPass pass : PassesOf(FTypPlochy)) {
        if (order.size() == Cia.size())
            break;
        const bool passMark = pass == TPass::Text ? false : mark;
        for (size_t i = 0; i < Cia.size(); ++i) {
            if (taken[i] || !PassTakes(pass, Cia[i].ci))
                continue;
            taken[i] = true;
            Cia[i].JeTopCentr = passMark;
            order.push_back(Cia[i]);
        }
        // Only the first pass that takes an entry marks its entries as top ones, and the Text pass
        // marks none.
        mark = mark && order.empty();
    }
    if (order.size() == Cia.size())
        Cia = std::move(order);
}

// Needs a list that is not empty. Counts the distinct own numbers in nDupC and, when the first
// entry is not a top one, may move a better run of equal texts to the front.
void TPlochyCentrList::Finish() {
    if (nDilV == Count()) {
        nDupC = 1;
        return;
    }
    const int32_t firstLV = Cia[0].LV;
    // Runs of one text; a run opened by a foreign entry is not kept.
    std::vector<TGroup> groups;
    for (int32_t i = 0; i < Count();) {
        int32_t j = i;
        while (j + 1 < Count() && Cia[size_t(j + 1)].Caption31 == Cia[size_t(i)].Caption31)
            ++j;
        const TErrCentrDsc& e = Cia[size_t(i)];
        if (!e.JinCentr)
            groups.push_back({i, j, DistDP(e.cp, FDefB), e.PlDb == -1 ? -1.0 : std::abs(e.PlDb - PlGr)});
        i = j + 1;
    }
    bool counted = false;
    std::string lastText;
    for (int32_t i = 0; i < Count(); ++i) {
        TErrCentrDsc& e = Cia[size_t(i)];
        // Counts the first entry and each repeat of the text before it: A, A, B gives 2, while A,
        // B gives 1. A value above 1 therefore means a repeated number.
        if (i == 0 || e.Caption31 == Cia[size_t(i - 1)].Caption31)
            ++nTotC;
        if (e.JinCentr) {
            if (firstLV >= 0 && e.LV >= 0) {
                // Needs a known LV on both sides. A foreign entry adds to the count if the list
                // starts with an own number; if the first is foreign too, differing LV values flag
                // both instead.
                if (!Cia[0].JinCentr) {
                    ++nDupC;
                } else if (i > 0 && e.LV != firstLV) {
                    Cia[0].JinLV = true;
                    e.JinLV = true;
                }
            }
            continue;
        }
        // Equal texts in a row count once, so A, A, B adds 2 to nDupC.
        if (IsMarkerInd(e.ci.ind) || (counted && e.Caption31 == lastText))
            continue;
        const int32_t f = e.ci.ccN.Cflag4;
        // Flag 0x400 adds nothing once a number is counted. Type 1 passes over entries flagged
        // 0x40 and type 3 those flagged 0x80, the marks of the opposite state in PassTakes.
        if ((nDupC > 0 && (f & 0x400)) || (FTypPlochy == 1 && (f & 0x40)) || (FTypPlochy == 3 && (f & 0x80)))
            continue;
        ++nDupC;
        lastText = e.Caption31;
        counted = true;
    }
    if (groups.size() < 2 || Cia[0].JeTopCentr)
        return;
    // The longest run wins. If no run is longer than the first, the closest database area decides:
    // for PlGr 500, values 430 and 498 differ by 70 and 2, so the second is picked. Without a
    // database area for the first entry, distance to the defining point decides.
    size_t pick = 0;
    for (size_t g = 1; g < groups.size(); ++g)
        if (groups[g].last - groups[g].first > groups[pick].last - groups[pick].first)
            pick = g;
    if (pick == 0) {
        if (Cia[0].PlDb != -1) {
            double best = -1;
            for (size_t g = 0; g < groups.size(); ++g)
                if (groups[g].dPl >= 0 && (best < 0 || groups[g].dPl < best)) {
                    best = groups[g].dPl;
                    pick = g;
                }
        } else {
            for (size_t g = 1; g < groups.size(); ++g)
                if (groups[g].dist < groups[pick].dist)
                    pick = g;
        }
    }
    if (pick == 0)
        return;
    const TGroup& g = groups[pick];
    // Moves the chosen run to the front and keeps the order of the rest: A, B, B becomes B, B, A.
    std::rotate(Cia.begin(), Cia.begin() + g.first, Cia.begin() + g.last + 1);
}

// One own number followed by one foreign number is reduced to the own one, which then counts as
// the area's single centroid.
void TPlochyCentrList::PripravDilPK() {
    if (Count() == 2 && !Cia[0].JinCentr && Cia[1].JinCentr) {
        Cia.pop_back();
        nDupC = 1;
    }
}

// Judges exactly three entries by their classes and positions and leaves the verdict in nDupC. Any
// other non-empty count gives 4, which is counted as too many.
void TPlochyCentrList::UsporadejDilPK() {
    nDupC = nTotC = 0;
    if (Cia.empty())
        return;
    if (Count() != 3) {
        nDupC = 4;
        return;
    }
    // Class 1 is a marker. Foreign entries get 2, 3 or 4 and own ones 5, 6 or 7: no database area,
    // area without LV, area with LV.
    auto cls = [](const TErrCentrDsc& e) {
        if (IsMarkerInd(e.ci.ind))
            return 1;
        const int32_t base = e.JinCentr ? 2 : 5;
        if (e.PlDb == -1)
            return base;
        return base + (e.LV == -1 ? 1 : 2);
    };
    const int32_t c[3] = {cls(Cia[0]), cls(Cia[1]), cls(Cia[2])};
    int32_t m = 0, s = 0, A = 0, B = 0;
    for (int32_t i = 0; i < 3; ++i) {
        const TErrCentrDsc& e = Cia[size_t(i)];
        m += c[i] == 1;
        s += (e.ci.ind == MarkerNoPK) + 2 * (e.ci.ind == MarkerNoKN);
        // An entry repeating the first text adds nothing to A or B, so one number found twice is
        // not counted as two.
        if (i > 0 && e.Caption31 == Cia[0].Caption31)
            continue;
        A += c[i] == 4;
        B += c[i] == 7;
    }
    const bool has2 = c[0] == 2 || c[1] == 2 || c[2] == 2;
    const bool has5 = c[0] == 5 || c[1] == 5 || c[2] == 5;
    if (has2 || has5) {
        // Missing database areas come before the other verdicts: -91 for a foreign entry, -92 for
        // an own one, -93 for both.
        nDupC = -90 - (has2 ? 1 : 0) - (has5 ? 2 : 0);
        return;
    }
    if (m == 3) {
        // Three markers are told apart by their sum: three MarkerNoPK give 3 and -97, three
        // MarkerNoKN give 6 and -94.
        nDupC = s - 100;
        return;
    }
    if (m == 1 && c[1] == 1) {
        nDupC = Cia[2].LV == -1 ? -94 : -7;
        return;
    }
    if (m == 1 && c[2] == 1) {
        nDupC = -94;
        return;
    }
    if (m == 2 && c[0] == 1 && c[1] == 1 && Cia[2].LV == -1) {
        nDupC = -94;
        return;
    }
    nDupC = B;
    TErrCentrDsc& own = Cia[0];
    if ((c[0] == 1 || c[0] == 3) && A + B == 1 && c[1] == 7) {
        if (c[2] == 1) {
            nDupC = -4;
            return;
        }
        // The first entry becomes a generated number that borrows LV and area from the second.
        // nDupC stays 0, so CountFinish counts the area under both nGener and BezCentr.
        own.JinCentr = false;
        own.JeGener = true;
        own.ci.indA = 1;
        own.Caption31 = "  Doplnit díl PK";
        own.LV = Cia[1].LV;
        own.PlDb = Cia[1].PlDb;
        nDupC = 0;
    } else if (c[0] == 3 && A + B != 1 && c[1] + c[2] == 6) {
        // Classes 2 and 5 have already returned, so a sum of 6 means both other entries are class
        // 3. The generated state is withdrawn and the text reports a missing number.
        own.JinCentr = true;
        own.JeGener = false;
        own.ci.indA = 0;
        own.Caption31 = "  Chybí číslo PK";
        nDupC = -89;
    } else if (c[0] == 4 && c[1] + c[2] == 8) {
        // Lone markers in the last two places have returned above, so a sum of 8 here means two
        // entries of class 4.
        nDupC = -5;
    } else if (c[0] == 7 && c[1] == 1) {
        nDupC = -80;
    } else if (c[0] == 7 && c[1] == 7) {
        // With two own entries in front, the third decides. If all three share one text and the
        // third is class 3, B is 1 and the area counts as having a single number.
        nDupC = c[2] == 3 ? B : c[2] == 4 ? B + 1 : -8;
    }
}

} // namespace tarvo
