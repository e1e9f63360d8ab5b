/*
 * Gathers the points of drawing elements as fixed-length records and orders them by place, by
 * number or by element. TElemObj::ToWorkSour builds each point in the list's shared record Wr and
 * AddWr appends it. Sort first tries to order small copies of the compared fields in memory and
 * move the records once, and falls back to the record file's own sort with the same comparison
 * rules. A sort that starts from the element order remembers the way back in FZpet, so that a
 * following CompZpet1 sort can often skip sorting.
 */
#include "store/DWorkObj_WorkSour.h"

#include "foundation/DSort.h" // QuickSortPlaces
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Compare.h"
#include "pointlists/SezObj0.h" // TXyzObj0
#include "pointlists/SezXYZ0.h" // TXyzActPoint
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // JeZnackaBodPole

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace tarvo {

namespace {

constexpr int32_t WsRecLen = int32_t(sizeof(TWorkSourRec2));
// The memory kind grows by eight times the default step.
constexpr int32_t WsMemStep = 8 * 8192;
// A zero middle part or topology number sorts last.
constexpr int64_t SortLast = 100000000;
// 12-digit numbers of two territories above this are ordered by territory first.
constexpr int32_t MinOrderedTerritory = 600008;

// Compares instead of subtracting, as the difference of two 32-bit coordinates can overflow.
template <class T> CompareType WsCmp(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

const TWorkSourRec2& Rec(const void* p) {
    return *static_cast<const TWorkSourRec2*>(p);
}

int64_t LastIfZero(int64_t v) {
    return v == 0 ? SortLast : v;
}

// The orders of the work points, over a record or over a copy of the fields they compare.

template <class T> CompareType XYZOrder(const T& a, const T& b) {
    // Coordinates are compared exactly, without tolerance: points one unit apart are different
    // places.
    if (const CompareType c = WsCmp(a.XYL.X, b.XYL.X))
        return c;
    if (const CompareType c = WsCmp(a.XYL.Y, b.XYL.Y))
        return c;
    return WsCmp(a.Z, b.Z);
}

// Number order: 15-digit by the comparator object, 12-digit by territory (only above 600008), middle part
// (0 last) and, with full, the point part.
template <class T> CompareType NumberOrder(TSezTyp typ, const T& a, const T& b, bool full) {
    // The 15-digit order always compares the whole number; full has no effect on it.
    if (typ == ss_qy15)
        return CompareCtx().CompareObj->CompCisloBoduM(&a.exN.cbN, &b.exN.cbN);
    const TCisloBoduK ka = a.exN.cbN.c12(), kb = b.exN.cbN.c12();
    // The territory counts only when both numbers have one above the limit, so a mixed set can
    // form a cycle. Take A (600010, middle 5), B (600020, middle 3) and C (territory 0, middle 4):
    // A is before B by territory, B before C and C before A by middle part.
    if (ka.Kat > MinOrderedTerritory && kb.Kat > MinOrderedTerritory)
        if (const CompareType c = WsCmp(ka.Kat, kb.Kat))
            return c;
    if (const CompareType c = WsCmp(LastIfZero(ka.wI1()), LastIfZero(kb.wI1())))
        return c;
    // Without full, numbers that differ only in the point part compare equal here and the caller's
    // next criterion decides.
    return full ? WsCmp(uint16_t(ka.wI2()), uint16_t(kb.wI2())) : 0;
}

// Records with the same number are ordered by place; the same number at the same place stays a
// tie.
template <class T> CompareType CbOrder(TSezTyp typ, const T& a, const T& b) {
    if (const CompareType c = NumberOrder(typ, a, b, true))
        return c;
    return XYZOrder(a, b);
}

// At one place, points with a topology number come first, then the number without its 12-digit
// point part decides, and last the element and its vertex. A tie remains only between records that
// share both OID and Idv.
template <class T> CompareType XYOrder(TSezTyp typ, const T& a, const T& b) {
    if (const CompareType c = XYZOrder(a, b))
        return c;
    if (const CompareType c = WsCmp(LastIfZero(a.TopN), LastIfZero(b.TopN)))
        return c;
    if (const CompareType c = NumberOrder(typ, a, b, false))
        return c;
    if (const CompareType c = WsCmp(a.OID, b.OID))
        return c;
    return WsCmp(a.Idv, b.Idv);
}

// Height, topology and number play no part, so points at one place follow in element order.
template <class T> CompareType XYIDOrder(const T& a, const T& b) {
    if (const CompareType c = WsCmp(a.XYL.X, b.XYL.X))
        return c;
    if (const CompareType c = WsCmp(a.XYL.Y, b.XYL.Y))
        return c;
    if (const CompareType c = WsCmp(a.OID, b.OID))
        return c;
    return WsCmp(a.Idv, b.Idv);
}

// Two type parameters let SortedOrder compare a copied item with a record still in the file.
template <class T, class U> CompareType ElementOrder(const T& a, const U& b) {
    if (const CompareType c = WsCmp(a.OID, b.OID))
        return c;
    return WsCmp(a.Idv, b.Idv);
}

// The fields the orders compare, copied out of record Rec: sorted in place of the 69-byte records. Key
// holds the leading fields of the order as one unsigned number where they fit one: keys that differ
// decide as those fields would, equal keys leave the decision to the order.
struct TSortItem {
    // The members keep the names and nesting of the work record, such as exN.cbN, so that the
    // order templates accept either type.
    uint64_t Key = 0;
    TLPoint XYL;
    int32_t Z = 0;
    struct {
        TCisloBoduKM cbN;
    } exN;
    int16_t TopN = 0;
    int32_t OID = 0;
    int32_t Idv = 0;
    int32_t Rec = 0;
};

// Flipping the sign bit makes unsigned comparison follow the signed order: -1 becomes 0x7FFFFFFF,
// 0 becomes 0x80000000 and 1 becomes 0x80000001.
uint64_t Biased(int32_t v) {
    return uint64_t(uint32_t(v) ^ 0x80000000u);
}

// A 12-digit number's order as a key: middle part (0 last), point part; only for numbers whose territories
// the order leaves out.
uint64_t NumberKey(const TCisloBoduKM& cb) {
    const TCisloBoduK k = cb.c12();
    // Middle part 5 and point part 12 give 5 * 65536 + 12 = 327692; a zero middle part enters as
    // 100000000 and so goes behind the smaller ones.
    return uint64_t(LastIfZero(k.wI1())) << 16 | uint16_t(k.wI2());
}

// Sorts the items by order, by their keys first where keyed, into the records' own quicksort order (see
// SortAsQuickSort); transitive where the order is lexicographic over the items' fields.
template <class TOrder>
void SortItems(std::vector<TSortItem>& items, bool keyed, bool transitive, const TOrder& order) {
    // A key must never contradict the order it stands for, because the order is asked only when
    // the keys are equal or unused.
    SortAsQuickSort(items, &TSortItem::Rec, transitive, [&](const TSortItem& a, const TSortItem& b) -> CompareType {
        return keyed && a.Key != b.Key ? (a.Key < b.Key ? -1 : 1) : order(a, b);
    });
}

} // namespace

bool KeptTogetherByNumber(TSezTyp typ, const TCisloBoduKM& cb) {
    if (typ == ss_qy15)
        return true;
    const TCisloBoduK k = cb.c12();
    // The territory must be one that NumberOrder leaves out, and the other two parts must be
    // within the given bounds.
    return k.Kat <= MinOrderedTerritory && k.c3.ku < 10000 && k.ver == 0;
}

// Reads records od to po, both included and counted from 1. Unreadable positions are left out, so
// an index in the result need not match od plus the index.
std::vector<TWorkSourRec2> TWorkSour::GetWrs(int32_t od, int32_t po) {
    std::vector<TWorkSourRec2> rows;
    TWorkSourRec2 w;
    for (int32_t k = od; k <= po; ++k)
        if (GetWr(w, k))
            rows.push_back(w);
    return rows;
}

// Estimates three points per element. With 69-byte records that is 207 bytes each, so 1000000
// elements need 207000000 bytes; a list exactly at the limit still stays in memory. The product is
// formed in 64 bits to avoid overflow.
uint8_t WorkSourTyp(int32_t count, int64_t limit) {
    constexpr int64_t bytesPerElem = 3 * int64_t(sizeof(TWorkSourRec2));
    return int64_t(count) * bytesPerElem > limit ? styBuffered : styMemory;
}

// The numbering type is taken from the owner once, at construction, and decides how every later
// sort compares numbers.
TWorkSour::TWorkSour(TAbstractRepos* aOwn, uint8_t aTyp)
    : Own(aOwn), FSezTyp(aOwn ? aOwn->FRepXY_2 : ss_qyd2) {
    if (aTyp == styMemory)
        fSou = std::make_unique<TFile_Rec>("$.$", fmCreate, 0, WsRecLen, int64_t(WsMemStep), WsMemStep);
    else
        fSou = std::make_unique<TFile_Rec>("$.$", fmCreate, 0, WsRecLen, aTyp);
}

TWorkSour::~TWorkSour() = default;

void TWorkSour::Clear() {
    fSou->Clear();
    fIndWr = -1;
    FZpet.clear();
}

int32_t TWorkSour::NumRec() const {
    return fSou->NumRec();
}

// Appends Wr as it stands and does not reset it, so the caller must clear it before the next
// point. With pid0 the Pid is zeroed in Wr itself.
void TWorkSour::AddWr(bool pid0) {
    if (pid0)
        Wr.Pid = 0;
    // The remembered way back covers only the records present at the last sort.
    FZpet.clear();
    fSou->AddRec(&Wr);
}

// Record numbers start at 1. On failure r is zeroed and fIndWr becomes -1, so no data of an
// earlier read remains.
bool TWorkSour::GetWr(TWorkSourRec2& r, int32_t i) {
    if (i >= 1 && i <= fSou->NumRec() && fSou->ReadRecNum(&r, i)) {
        fIndWr = i;
        return true;
    }
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    fIndWr = -1;
    return false;
}

// FZpet may stay here: SortedOrder checks it against the current records before using it, so a
// changed OID or Idv cannot lead to a wrong order.
void TWorkSour::PutWr(const TWorkSourRec2& r, int32_t i) {
    fSou->WriteRecNum(&r, i);
}

void TWorkSour::Sort(TComp Value) {
    if (SortInMemory(Value))
        return;
    // The file's own sort does not report how it moved the records, so no way back can be kept.
    FZpet.clear();
    fSou->Sort(TSortComp([this, Value](const void* p1, const void* p2) { return (this->*Value)(p1, p2); }));
}

// Moves the records only after the whole order is known. False means that the caller must sort by
// the file's own method.
bool TWorkSour::SortInMemory(TComp Value) {
    std::vector<int32_t> order;
    bool elementOrder = false;
    if (!SortedOrder(Value, order, elementOrder))
        return false;
    // Stores the inverse of the order, which is the way back only if the records started in
    // element order. Order {3, 1, 2} gives FZpet {2, 3, 1}: the former record 1 now stands at
    // place 2.
    if (elementOrder && Value != &TWorkSour::CompZpet1) {
        FZpet.resize(order.size());
        for (size_t k = 0; k < order.size(); ++k)
            FZpet[size_t(order[k] - 1)] = int32_t(k + 1);
    }
    return fSou->Reorder(order);
}

// Fills order with the present record numbers in their sorted sequence and moves nothing. It fails
// for kinds other than memory and mapped, for a record that cannot be reached and for an unknown
// comparator.
bool TWorkSour::SortedOrder(TComp Value, std::vector<int32_t>& order, bool& inElementOrder) {
    if (fSou->Typ() != styMemory && fSou->Typ() != styMapped)
        return false;
    const int32_t n = fSou->NumRec();
    std::vector<TSortItem> items(static_cast<size_t>(n));
    bool elementOrder = true; // the records are in the element order, which no two of them share
    for (int32_t k = 1; k <= n; ++k) {
        const TWorkSourRec2* r = fSou->RecIn<TWorkSourRec2>(k);
        if (!r)
            return false;
        TSortItem& t = items[size_t(k - 1)];
        // The comparison is strict, so two neighbours with the same OID and Idv already clear the
        // flag.
        elementOrder = elementOrder && (k == 1 || ElementOrder(items[size_t(k - 2)], *r) < 0);
        t.XYL = r->XYL;
        t.Z = r->Z;
        t.exN.cbN = r->exN.cbN;
        t.TopN = r->TopN;
        t.OID = r->OID;
        t.Idv = r->Idv;
        t.Rec = k;
    }
    const TSezTyp typ = FSezTyp;
    auto keys = [&](auto key) {
        for (TSortItem& t : items)
            t.Key = key(t);
    };
    // Back into the element order along the sort that left it, where that gives the one element order.
    if (Value == &TWorkSour::CompZpet1 && FZpet.size() == items.size()) {
        // One pass over neighbours proves or rejects the remembered order, which is cheaper than
        // sorting. Strictly rising elements leave no ties, so a sort could give no other result.
        bool back = true;
        for (size_t k = 1; back && k < FZpet.size(); ++k)
            back = ElementOrder(items[size_t(FZpet[k - 1] - 1)], items[size_t(FZpet[k] - 1)]) < 0;
        if (back) {
            order = std::move(FZpet);
            FZpet.clear();
            inElementOrder = elementOrder;
            return true;
        }
    }
    // From here the records get a new order and the old way back no longer fits; SortInMemory
    // stores a new one if it can.
    FZpet.clear();
    // Territories above MinOrderedTerritory lead the 12-digit number order only between two of them: the
    // order is lexicographic where all or none of the items have one.
    const auto ordered = [](const TSortItem& t) { return t.exN.cbN.c12().Kat > MinOrderedTerritory; };
    const bool noneOrdered = typ != ss_qy15 && std::none_of(items.begin(), items.end(), ordered);
    const bool lexicographic =
        typ == ss_qy15 || noneOrdered || std::all_of(items.begin(), items.end(), ordered);
    if (Value == &TWorkSour::CompXY || Value == &TWorkSour::CompXYID) {
        // X fills the upper half and Y the lower, so one comparison settles all points at
        // different places and only points sharing both go on to the full order.
        keys([](const TSortItem& t) { return Biased(t.XYL.X) << 32 | Biased(t.XYL.Y); });
        if (Value == &TWorkSour::CompXY)
            SortItems(items, true, lexicographic,
                      [typ](const TSortItem& a, const TSortItem& b) { return XYOrder(typ, a, b); });
        else
            SortItems(items, true, true, [](const TSortItem& a, const TSortItem& b) { return XYIDOrder(a, b); });
    } else if (Value == &TWorkSour::CompZpet1) {
        // This key holds the whole element order, so items with equal keys are true ties.
        keys([](const TSortItem& t) { return Biased(t.OID) << 32 | Biased(t.Idv); });
        SortItems(items, true, true, [](const TSortItem& a, const TSortItem& b) { return ElementOrder(a, b); });
    } else if (Value == &TWorkSour::CompCB) {
        // Numbers repeat (a point of several elements): the quicksort decides their ties.
        if (noneOrdered)
            keys([](const TSortItem& t) { return NumberKey(t.exN.cbN); });
        // Keys are used only when no territory takes part, as NumberKey does not contain it;
        // otherwise the full comparison runs for each pair.
        SortItems(items, noneOrdered, false,
                  [typ](const TSortItem& a, const TSortItem& b) { return CbOrder(typ, a, b); });
    } else {
        // An unknown comparator is left to the file's own sort, which can call any member
        // comparator.
        return false;
    }
    order.resize(items.size());
    for (size_t k = 0; k < items.size(); ++k)
        order[k] = items[k].Rec;
    inElementOrder = elementOrder;
    return true;
}

// Copies only what the list point knows. OID, Idv and the element fields must be set by the
// caller, and without a transformation the coordinates and heights keep the values r had.
void TWorkSour::BodToWr(const TXyzActPoint& WActBod, TWorkSourRec2& r) const {
    const TDSezRec_2& b = WActBod.FBod();
    const TDataTransfObj* tr = Own ? Own->TrObj.get() : nullptr;
    r.Pid = WActBod.FDIndex;
    if (tr) {
        r.XYL = tr->DP_LP(b.XY);
        r.Z = tr->ToLong(b.Z);
        // An undefined position is passed on as the undefined integer point and never goes through
        // the transformation.
        r.XYpol = IsUndefDPoint(b.XYpol) ? UndefLPoint : tr->DP_LP(b.XYpol);
        r.Zpol = tr->ToLong(b.Zpol);
    }
    r.stat4 = b.BStatS;
    SetWsHigh(r, IsUndefDPoint(b.XYpol) ? 0 : 0x8000);
    r.exN.cbN = b.CbN;
    r.exN.KK = b.KK;
    r.exN.batr = b.atrN;
    if (WActBod.JeVfk())
        SetWsHigh(r, 0x1000);
    else if (WActBod.Budoucnost())
        SetWsHigh(r, 0x0200);
}

// The four member comparators serve the file's own sort and share the templates with the in-memory
// path, so both follow the same rules.
CompareType TWorkSour::CompCB(const void* p1, const void* p2) const {
    return CbOrder(FSezTyp, Rec(p1), Rec(p2));
}

CompareType TWorkSour::CompXY(const void* p1, const void* p2) const {
    return XYOrder(FSezTyp, Rec(p1), Rec(p2));
}

CompareType TWorkSour::CompXYID(const void* p1, const void* p2) const {
    return XYIDOrder(Rec(p1), Rec(p2));
}

CompareType TWorkSour::CompZpet1(const void* p1, const void* p2) const {
    return ElementOrder(Rec(p1), Rec(p2));
}

} // namespace tarvo

namespace tarvo {

// Returns true only for a closed line. False is no sign of failure: open lines, symbols and labels
// return it after adding their points.
bool TElemObj::ToWorkSour(int32_t OID, TWorkSour& list, bool Pid0) {
    constexpr uint16_t efSystem = 0x8000, efOrientMap = 0x0020;
    if (!Own || (eh().EFlag & (efSystem | efOrientMap)))
        return false;
    TAbstractRepos& r = *Own;
    const uint16_t idf = IdfEl();
    TFeatureRec feat;
    const bool hasFeat = idf != 0 && r.JeFeat && r.LFeaM && r.LFeaM->GetFeat(idf, feat);
    // An element without numbers is left out when its feature has low KrAtr bits other than 0 and
    // 4, unless the store asks for such elements.
    if (BezCisel() && !r.FTakeBezCisla && hasFeat && (feat.KrAtr & 7) != 0 && (feat.KrAtr & 7) != 4)
        return false;
    const uint8_t typ = TypEl() & 0x7F;
    TWorkSourRec2& w = list.Wr;
    // Wr is shared by all points of the list, so it is zeroed before each one; otherwise a field
    // not set for this point would carry over from the last.
    auto fresh = [&] {
        std::memset(static_cast<void*>(&w), 0, sizeof w);
        w.eltyp = typ;
        w.IDF = idf;
        w.TopN = int16_t(hasFeat ? feat.TopN : 0);
        w.OID = OID;
    };
    fresh();
    const uint16_t d = BezCisel() ? wsBezCisel : 0;

    switch (typ) {
    case 6:
    case 111:
    case 115:
    case 121: {
        const int32_t n = nVertex();
        if (n == 0)
            return false;
        const bool circle = (GetGeom(0) & 0x0F) == 4;
        // Closing takes at least four vertices, the last repeating the first: a triangle has 4,
        // while 3 vertices with equal ends count as open.
        const bool closed = !circle && n > 3 && GetLXY(0) == GetLXY(n - 1);
        const bool ext = typ == 111 || typ == 115;
        // A circle gives only its first vertex, since the others are not points of their own here.
        for (int32_t i = 0; i < (circle ? 1 : n); ++i) {
            TLyxVert_2 v;
            if (GetVertN(v, i) < 0)
                continue;
            fresh();
            // The vertex's own index is kept, so a skipped vertex leaves a gap and the later ones
            // still point to the right place.
            w.Idv = i;
            w.Pid = v.PL.Pid;
            w.XYL = v.PL.XYL;
            w.Z = v.PL.Z;
            w.exN.cbN = r.ToCislo(v.cbN);
            w.XYpol = v.XYLpol;
            w.Zpol = v.Zpol;
            w.exN.KK = v.KK;
            w.exN.batr = v.batr;
            // Both end vertices of a closed line are added, each marked, although they share one
            // place.
            SetWsLow(w, uint16_t(d | (closed && (i == 0 || i == n - 1) ? wsKonec : 0)));
            // A vertex that fails this test is still added, with adjusted marks; the label branch
            // below drops such points instead.
            if (r.TestCbWork(w, typ)) {
                if (v.StatV)
                    SetWsHigh(w, WsHigh(w) | v.StatV);
            } else {
                if (w.TopN != 0)
                    SetWsLow(w, WsLow(w) | wsNahCb);
                // Types 6 and 121 get the effective code, while 111 and 115 keep the one stored at
                // the vertex.
                if (!ext) {
                    bool has = false;
                    w.exN.KK = TKK2Rec{int8_t(KKEffective(w.exN.KK.TpObr(), has)), 0};
                }
                if (v.StatV)
                    SetWsHigh(w, v.StatV);
            }
            list.AddWr(Pid0);
        }
        return closed;
    }
    case 113:
    case 120: {
        w.Idv = 0;
        w.Pid = SymbPID();
        w.XYL = XYL();
        w.Z = SymbZ();
        w.exN.cbN = SymbCBN();
        SetWsLow(w, d);
        if (typ == 113) {
            TAbstSymbRec_N s;
            // The symbol's raw bytes are copied into a typed record, which avoids reading them
            // through a wrongly typed or misaligned pointer.
            std::memcpy(&s, SymbRecX().Raw, sizeof s);
            SetWsHigh(w, s.StatV);
            w.exN.KK = SymbKK();
            w.exN.batr = SymbBatr();
            w.XYpol = XYLpol();
            w.Zpol = SymbZpol();
            if ((s.StatV & 0x8000) && !IsUndefLPoint(w.XYpol) && w.exN.KK.K_P == 0)
                w.exN.KK = TKK2Rec{-8, 3};
        } else {
            w.exN.KK = TKK2Rec{8, 0};
            // Set explicitly because the zeros left by fresh would pass for real coordinates.
            w.XYpol = UndefLPoint;
            w.Zpol = UndefCoordL;
        }
        if (!r.TestCbWork(w, typ))
            SetWsLow(w, uint16_t(d + wsNahCb));
        if (JeZnackaBodPole(Symb()))
            SetWsLow(w, uint16_t(d + wsZnacka));
        list.AddWr(Pid0);
        return false;
    }
    case 108:
    case 125:
    case 110: {
        // Labels and sights give the list's points of their numbers.
        TXyzObj0* sez = r.XSezObj.get();
        const int32_t n = typ == 110 ? NaznacNve() : 1;
        // A type 110 element needs at least two numbers, and without a coordinate list no number
        // can be looked up.
        if (!sez || (typ == 110 && n < 2))
            return false;
        for (int32_t i = 0; i < n; ++i) {
            // A successful GetBod makes the point current in the list, and BodToWr below reads
            // that current point, so no other lookup may come between them.
            if (!sez->GetBod(typ == 110 ? GetNaznaCb(i) : ToPcbCb()))
                continue;
            fresh();
            w.Idv = i;
            list.BodToWr(*sez->XYZData()->ActBod, w);
            // Added to the low bits already there, so that the status copied from the list point
            // survives.
            SetWsLow(w, uint16_t(WsLow(w) | d));
            if (r.TestCbWork(w, typ))
                list.AddWr(Pid0);
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace tarvo
