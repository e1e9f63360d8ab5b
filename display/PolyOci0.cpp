/*
 * Keeps a sparse grid of square cells, each with a list of object identifiers, and collects the
 * cells along segments, circles and arcs. The geometry methods only gather cell identifiers in a
 * caller's TListPolyID; AddListPoly then enters an object in those cells, and DelListPoly takes it
 * out by the same kind of list. Cells are records sorted by cell identifier that hold a slot
 * number in FLists, and FindOko leads from an identifier to its list. Set the cell size before
 * entering objects, since SetKrok leaves the cells already present under their old identifiers.
 */
#include "display/PolyOci0.h"

#include "foundation/DAGeom.h"           // LimitOblouk3B, LimitElOblouk
#include "foundation/DMemRec.h"          // TMemRec
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB_Transf.h"    // MakeTransfRS, InvertTransf
#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {

using platform::Format;

namespace {

constexpr double MinDelka = 0.001; // shorter segments and components count as none

// Compares only the leading four bytes, the cell identifier, so a search key may carry any slot
// number.
CompareType CompPolyOkoAdr(const void* p1, const void* p2) {
    uint32_t a, b;
    std::memcpy(&a, p1, sizeof a);
    std::memcpy(&b, p2, sizeof b);
    return a < b ? -1 : a > b ? 1 : 0;
}

// Grid-line numbers beyond this (or not numbers) stand for geometry that no grid can hold.
constexpr double MaxLinie = 4.0e18;

// NaN fails this comparison too. The limit lies below 2^63 (about 9.22e18), so a value that passes
// can be cast to int64_t.
bool Pouzitelne(double v) {
    return std::fabs(v) < MaxLinie;
}

// The grid lines i·s that cover lo..hi: Floor of the lower end, Ceil of the upper one. False when
// the range has no numbers of grid lines.
bool RozsahMrizky(double lo, double hi, double s, int64_t& i1, int64_t& i2) {
    const double f = std::floor(lo / s), c = std::ceil(hi / s);
    if (!Pouzitelne(f) || !Pouzitelne(c))
        return false;
    i1 = static_cast<int64_t>(f);
    i2 = static_cast<int64_t>(c);
    return true;
}

// The roots t of a·t² + 2b·t + c = 0 (a > 0): none, the touching one, or two.
int32_t Koreny(double a, double b, double c, double t[2]) {
    // b is half the usual linear coefficient, so the factors 4 and 2 drop out. With a positive,
    // t[0] is the smaller root.
    const double disc = b * b - a * c;
    if (disc < 0)
        return 0;
    if (disc == 0) {
        t[0] = -b / a;
        return 1;
    }
    const double w = std::sqrt(disc);
    t[0] = (-b - w) / a;
    t[1] = (-b + w) / a;
    return 2;
}

} // namespace

// NaN and values too low for int64_t give 0, values too high give 65535.
uint16_t OkoSlozka(double v, int32_t Offset) {
    // Trunc takes the open range ±2^63.
    constexpr double Lim = 9223372036854775808.0;
    if (!(v > -Lim && v < Lim))
        return v > 0 ? 65535 : 0;
    // The sum is unsigned, so it cannot overflow with undefined results. Only the low 16 bits
    // stay, so the component wraps: with Offset 0, 65537 gives 1 and -1 gives 65535.
    const auto t = static_cast<uint64_t>(static_cast<int64_t>(v)) + static_cast<uint64_t>(Offset);
    return static_cast<uint16_t>(t & 0xFFFF);
}

// TListPolyID

void TListPolyID::Clear() {
    FItems.clear();
    FSet.clear();
    FInd = -1;
    eof = true;
}

void TListPolyID::First() {
    FInd = -1;
    Next();
}

// Past the end ActIDO keeps its previous value, so eof has to be tested before ActIDO is read.
void TListPolyID::Next() {
    ++FInd;
    eof = FInd >= Count();
    if (!eof)
        ActIDO = FItems[static_cast<size_t>(FInd)];
}

// A list of cells can hold -1 as a real entry (cell 0xFFFFFFFF), so loops go by Count and not by
// this result.
int32_t TListPolyID::GetIDO(int32_t Index) const {
    return Index < 0 || Index >= Count() ? -1 : FItems[static_cast<size_t>(Index)];
}

// Short lists are scanned. The first query on a list longer than LinearMax builds FSet, which
// AddIDO and DelIDO then keep in step with FItems.
bool TListPolyID::Contains(int32_t IDO) const {
    if (FSet.empty() && FItems.size() > LinearMax)
        FSet.insert(FItems.begin(), FItems.end());
    return FSet.empty() ? std::find(FItems.begin(), FItems.end(), IDO) != FItems.end() : FSet.count(IDO) > 0;
}

// The set only shortens the answer for a missing identifier; the position of a present one still
// takes a scan.
bool TListPolyID::IndexIDO(int32_t IDO, int32_t& Ind) const {
    Ind = -1;
    if (Contains(IDO))
        Ind = static_cast<int32_t>(std::find(FItems.begin(), FItems.end(), IDO) - FItems.begin());
    return Ind >= 0;
}

// A duplicate is not stored again: Ind gets the position of the existing entry and the result is
// true as well.
bool TListPolyID::AddIDO(int32_t IDO, int32_t& Ind) {
    if (!IndexIDO(IDO, Ind)) {
        FItems.push_back(IDO);
        if (!FSet.empty())
            FSet.insert(IDO);
        Ind = Count() - 1;
    }
    return true;
}

bool TListPolyID::DelIDO(int32_t IDO, int32_t& Ind) {
    if (!IndexIDO(IDO, Ind))
        return false;
    // Later items move down by one, so positions obtained before no longer hold for them.
    FItems.erase(FItems.begin() + Ind);
    FSet.erase(IDO);
    return true;
}

// TPolyOci

TPolyOci::TPolyOci(double aKrok) : FOci(std::make_unique<TMemRec>(sizeof(TPolyOkoAdr), 0, 64)) {
    FOci->SetComp(CompPolyOkoAdr);
    SetKrok(aKrok);
}

TPolyOci::~TPolyOci() = default;

// Value must not be zero, as its reciprocal is kept for XYOkoID.
void TPolyOci::SetKrok(double Value) {
    if (Value == FKrok)
        return;
    FKrok = Value;
    FDKrok = 1 / Value;
    FHkrok = Value / 2;
    FMaxLimSour = 32767 * Value;
    // Offsets from a grid node to the centres of the four cells that meet there.
    const double h = FHkrok;
    FcqPom = {TDPoint{h, h}, TDPoint{-h, h}, TDPoint{-h, -h}, TDPoint{h, -h}};
}

// OkoOffset is added before truncation, so negative coordinates also round down as long as the sum
// stays positive.
TOkoID TPolyOci::XYOkoID(const TDPoint& Value) const {
    return TOkoID::Of(OkoSlozka(Value.X * FDKrok + OkoOffset, 0), OkoSlozka(Value.Y * FDKrok + OkoOffset, 0));
}

TDPoint TPolyOci::OkoIDXY(TOkoID Value) const {
    return {(Value.x - OkoOffset) * FKrok, (Value.y - OkoOffset) * FKrok};
}

TPolyOkoAdr TPolyOci::AdrAt(int32_t Index) const {
    TPolyOkoAdr a;
    std::memcpy(&a, FOci->Memory() + static_cast<size_t>(Index) * sizeof a, sizeof a);
    return a;
}

TListPolyID* TPolyOci::ListAt(int32_t Index) const {
    return FLists[AdrAt(Index).Obj].get();
}

// Tries the record of the last call first, comparing its identifier, so an outdated FAdr does no
// harm. The returned list stays at its address while other cells come and go, because records hold
// slot numbers and FLists holds pointers.
TListPolyID* TPolyOci::FindOko(TOkoID aID, stFindOko zaloz) {
    const int32_t n = FOci->Count();
    if (FAdr >= 0 && FAdr < n && AdrAt(FAdr).ID == aID)
        return ListAt(FAdr);
    const TPolyOkoAdr key{aID, 0};
    if (FOci->BinSearch(&key)) {
        FAdr = FOci->FindInd();
        return ListAt(FAdr);
    }
    // A miss leaves FAdr on a neighbouring record, or -1 in an empty grid; only after a hit or a
    // creation does it denote the wanted cell.
    FAdr = std::min(FOci->FindInd(), n - 1);
    if (zaloz != stCreate)
        return nullptr;
    uint32_t slot;
    if (FFreeSlots.empty()) {
        slot = static_cast<uint32_t>(FLists.size());
        FLists.push_back(nullptr);
    } else {
        slot = FFreeSlots.back();
        FFreeSlots.pop_back();
    }
    FLists[slot] = std::make_unique<TListPolyID>(aID.L());
    const TPolyOkoAdr rec{aID, slot};
    FOci->InsertRecord(&rec);
    FOci->Post();
    FAdr = FOci->CurRec();
    return FLists[slot].get();
}

bool TPolyOci::AddObj(int32_t IDO, TOkoID aID) {
    int32_t ind;
    return FindOko(aID, stCreate)->AddIDO(IDO, ind);
}

void TPolyOci::RemoveCell(int32_t Index) {
    // The slot is read before DelRec, after which Index denotes another record. The slot is kept
    // for reuse by FindOko.
    const uint32_t slot = AdrAt(Index).Obj;
    FLists[slot].reset();
    FFreeSlots.push_back(slot);
    FOci->DelRec(Index, 1);
    FAdr = -1;
}

bool TPolyOci::DelObj(int32_t IDO, TOkoID aID) {
    TListPolyID* l = FindOko(aID, stFind);
    int32_t ind;
    if (l == nullptr || !l->DelIDO(IDO, ind))
        return false;
    // FAdr is still the record found by FindOko above, which is what RemoveCell needs.
    if (l->Count() == 0)
        RemoveCell(FAdr);
    return true;
}

// Here the list holds cell identifiers stored as signed numbers; the cast restores those with the
// top bit set.
void TPolyOci::AddListPoly(int32_t IDO, const TListPolyID& lo) {
    for (int32_t i = 0; i < lo.Count(); ++i)
        AddObj(IDO, TOkoID::FromL(static_cast<uint32_t>(lo.GetIDO(i))));
}

void TPolyOci::DelListPoly(int32_t IDO, const TListPolyID& lo) {
    for (int32_t i = 0; i < lo.Count(); ++i)
        DelObj(IDO, TOkoID::FromL(static_cast<uint32_t>(lo.GetIDO(i))));
}

// Walks the cells in ascending order of identifier, independently of the position cached by
// FindOko.
void TPolyOci::First() {
    FWalk = -1;
    Next();
}

void TPolyOci::Next() {
    ++FWalk;
    FEof = FWalk >= FOci->Count();
    FActOko = FEof ? nullptr : ListAt(FWalk);
}

int32_t TPolyOci::Count() const {
    return FOci->Count();
}

void TPolyOci::Post() {
    FOci->Post();
}

void TPolyOci::Clear() {
    FOci->Count0();
    FLists.clear();
    FFreeSlots.clear();
    FAdr = -1;
    FWalk = -1;
    FActOko = nullptr;
    FEof = true;
}

// The total counts an object once for each cell it is entered in.
int32_t TPolyOci::ListOci(std::vector<std::string>* ss) {
    if (ss == nullptr)
        return 0;
    int32_t total = 0, most = 0;
    for (int32_t i = 0; i < FOci->Count(); ++i) {
        const TListPolyID& l = *ListAt(i);
        ss->push_back(Format("ID:%u", {AdrAt(i).ID.L()}));
        std::string line;
        for (int32_t k = 0; k < l.Count(); ++k) {
            line += " " + std::to_string(l.GetIDO(k));
            // Five identifiers to a line: seven give a line of five and one of two.
            if (k % 5 == 4 || k == l.Count() - 1) {
                ss->push_back(line);
                line.clear();
            }
        }
        total += l.Count();
        most = std::max(most, l.Count());
    }
    ss->push_back(Format("celkem %d maximum %d", {total, most}));
    return total;
}

// Cells of geometry

void TPolyOci::PridejOko(const TDPoint& p, TListPolyID& lo) const {
    int32_t ind;
    lo.AddIDO(static_cast<int32_t>(XYOkoID(p).L()), ind);
}

// An exact test without tolerance: with a step of 2, 6 lies on a line and 7 does not.
bool TPolyOci::NaMrizce(double v) const {
    const double q = v / FKrok;
    return q == std::trunc(q);
}

// A point on a grid line belongs to the border of two cells, so half a step to either side picks
// both. With step 2, the point (4, 3) on a vertical line gives the cells of (3, 3) and (5, 3); on
// a node the four diagonal offsets are used.
void TPolyOci::PridejKolem(const TDPoint& p, bool naSvisle, bool naVodorovne, TListPolyID& lo) const {
    const double h = FHkrok;
    if (naSvisle && naVodorovne) {
        for (const TDPoint& d : FcqPom)
            PridejOko({p.X + d.X, p.Y + d.Y}, lo);
    } else if (naSvisle) {
        PridejOko({p.X - h, p.Y}, lo);
        PridejOko({p.X + h, p.Y}, lo);
    } else {
        PridejOko({p.X, p.Y - h}, lo);
        PridejOko({p.X, p.Y + h}, lo);
    }
}

void TPolyOci::LineOci(const TDPoint& b1, const TDPoint& b2, double tol, TListPolyID& lo) {
    const double s = FKrok;
    // Besides oversized values this stops NaN, with which the loops below would never reach their
    // end condition.
    for (double v : {b1.X / s, b1.Y / s, b2.X / s, b2.Y / s, tol / s})
        if (!Pouzitelne(v))
            return;
    const double dx = b2.X - b1.X, dy = b2.Y - b1.Y;
    const double len = std::hypot(dx, dy);
    // Too short for a direction: the segment counts as a point, with the corners of a square of
    // half-side tol around it.
    if (len < MinDelka) {
        PridejOko(b1, lo);
        for (const TDPoint& d :
             {TDPoint{tol, tol}, TDPoint{tol, -tol}, TDPoint{-tol, -tol}, TDPoint{-tol, tol}})
            PridejOko({b1.X + d.X, b1.Y + d.Y}, lo);
        return;
    }
    // Both ends are moved outward by tol along the segment, so an end just short of a grid line
    // also reaches the next cell.
    const double ux = dx / len * tol, uy = dy / len * tol;
    const TDPoint a{b1.X - ux, b1.Y - uy}, b{b2.X + ux, b2.Y + uy};
    const double ax = b.X - a.X, ay = b.Y - a.Y;
    PridejOko(a, lo);
    PridejOko(b, lo);
    FBody.clear();
    FBody.push_back(a);
    FBody.push_back(b);
    // Floor where the grid lines are counted, so that negative coordinates lose no line.
    if (std::fabs(dx) > MinDelka) {
        const bool up = ax > 0;
        // Going up, this is the first line above a.X: with s 10, -5 gives 0 and 20 gives 30. Going
        // down, it is the line at or below: -5 gives -10. A line through a itself only adds a
        // piece of zero length.
        const double first = std::floor(up ? (a.X + s) / s : a.X / s) * s;
        for (int64_t k = 0;; ++k) {
            const double x = up ? first + k * s : first - k * s;
            if (up ? x >= b.X : x <= b.X)
                break;
            FBody.push_back({x, a.Y + (x - a.X) * ay / ax});
        }
    }
    if (std::fabs(dy) > MinDelka) {
        const bool up = ay > 0;
        const double first = std::floor(up ? (a.Y + s) / s : a.Y / s) * s;
        for (int64_t k = 0;; ++k) {
            const double y = up ? first + k * s : first - k * s;
            if (up ? y >= b.Y : y <= b.Y)
                break;
            FBody.push_back({a.X + (y - a.Y) * ax / ay, y});
        }
    }
    // Sorting puts the points in order along the segment, whichever way it runs. No grid line
    // crosses between neighbours, so their midpoint identifies the cell: with s 10, from (5, 5) to
    // (25, 5) with tol 0, the points 5, 10, 20, 25 give midpoints 7.5, 15 and 22.5.
    std::sort(FBody.begin(), FBody.end(),
              [](const TDPoint& p, const TDPoint& q) { return p.X < q.X || (p.X == q.X && p.Y < q.Y); });
    for (size_t i = 1; i < FBody.size(); ++i)
        PridejOko(MidPointDP(FBody[i - 1], FBody[i]), lo);
}

// Replaces the contents of FPruseky, which stay empty when the box has no usable line numbers.
// Each point keeps the exact coordinate of its grid line, and its flag says whether that line is
// vertical.
void TPolyOci::PrusekyKruznice(const TDPoint& C, double r, const TDRect& box) {
    FPruseky.clear();
    int64_t i1, i2, j1, j2;
    if (!RozsahMrizky(box.X1, box.X2, FKrok, i1, i2) || !RozsahMrizky(box.Y1, box.Y2, FKrok, j1, j2))
        return;
    double t[2];
    for (int64_t i = i1; i <= i2; ++i) {
        const double x = i * FKrok;
        const double d = x - C.X;
        const int32_t n = Koreny(1, 0, d * d - r * r, t);
        for (int32_t k = 0; k < n; ++k)
            FPruseky.push_back({{x, C.Y + t[k]}, true});
    }
    for (int64_t j = j1; j <= j2; ++j) {
        const double y = j * FKrok;
        const double d = y - C.Y;
        const int32_t n = Koreny(1, 0, d * d - r * r, t);
        for (int32_t k = 0; k < n; ++k)
            FPruseky.push_back({{C.X + t[k], y}, false});
    }
}

void TPolyOci::AddCircle(const TDPoint& S, double r, TListPolyID& lo) {
    r = std::fabs(r);
    PrusekyKruznice(S, r, {S.X - r, S.Y - r, S.X + r, S.Y + r});
    for (const TPrusek& c : FPruseky) {
        if (c.svisla)
            PridejKolem(c.p, true, NaMrizce(c.p.Y), lo);
        else
            PridejKolem(c.p, NaMrizce(c.p.X), true, lo);
    }
}

void TPolyOci::AddArc3B(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3, TListPolyID& lo) {
    TDRect box;
    double R;
    TDPoint C;
    LimitOblouk3B(P1, P2, P3, box, R, C);
    if (R == 0) {
        // Points without a circle: the arc is the two chords.
        LineOci(P1, P2, 0, lo);
        LineOci(P2, P3, 0, lo);
        return;
    }
    // The sign of R gives the direction of the arc; swapping the ends for a negative one lets the
    // sweep be measured the same way in both cases.
    const TDPoint& from = R >= 0 ? P1 : P3;
    const TDPoint& to = R >= 0 ? P3 : P1;
    const double start = AzimuthDP(C, from);
    const double sweep = NormAngle(AzimuthDP(C, to) - start);
    PrusekyKruznice(C, std::fabs(R), box);
    // Angles are measured from the start, so an arc across the zero direction needs no special
    // case: from 350° to 30° the sweep is 40°, and a crossing at 10° lies 20° along it.
    for (const TPrusek& c : FPruseky)
        if (NormAngle(AzimuthDP(C, c.p) - start) <= sweep)
            PridejKolem(c.p, true, !c.svisla || NaMrizce(c.p.Y), lo);
}

void TPolyOci::AddElArc(const TDPoint& S, double a, double b, double rot, double st, double sw,
                        TListPolyID& lo) {
    const T2DTransf T = MakeTransfRS(S.X, S.Y, a, b, rot);
    // Turns a negative sweep into a positive one over the same arc: start 90° and sweep -30°
    // become 60° and 30°.
    if (sw < 0) {
        st += sw;
        sw = -sw;
    }
    const T2DTransf Ti = InvertTransf(T);
    const TDRect box = LimitElOblouk(T, sw, st);
    // A grid line W = W0 + t·D is u0 + t·d in the unit circle's space; W keeps the exact grid value.
    auto pruseky = [&](const TDPoint& W0, const TDPoint& D, bool svisla) {
        const TDPoint u0 = TransformDP(Ti, W0);
        // A direction takes only the linear part of the transform, without the shift. The map is
        // affine, so t denotes the same point in both spaces.
        const TDPoint d{Ti.A11 * D.X + Ti.A12 * D.Y, Ti.A21 * D.X + Ti.A22 * D.Y};
        double t[2];
        const int32_t n =
            Koreny(d.X * d.X + d.Y * d.Y, u0.X * d.X + u0.Y * d.Y, u0.X * u0.X + u0.Y * u0.Y - 1, t);
        for (int32_t k = 0; k < n; ++k) {
            const TDPoint u{u0.X + t[k] * d.X, u0.Y + t[k] * d.Y};
            // st and sw are angles on the unit circle, before scaling and rotation, so the test
            // uses u and not the drawing point p.
            if (NormAngle(AzimuthDP({0, 0}, u) - st) <= sw) {
                const TDPoint p{W0.X + t[k] * D.X, W0.Y + t[k] * D.Y};
                PridejKolem(p, true, !svisla || NaMrizce(p.Y), lo);
            }
        }
    };
    int64_t i1, i2, j1, j2;
    if (!RozsahMrizky(box.X1, box.X2, FKrok, i1, i2) || !RozsahMrizky(box.Y1, box.Y2, FKrok, j1, j2))
        return;
    // With W0 on the axis and D a unit vector, t is directly the other drawing coordinate of the
    // crossing.
    for (int64_t i = i1; i <= i2; ++i)
        pruseky({i * FKrok, 0}, {0, 1}, true);
    for (int64_t j = j1; j <= j2; ++j)
        pruseky({0, j * FKrok}, {1, 0}, false);
}

} // namespace tarvo
