/*
 * Builds tables for coordinates, point numbers, colours, territories and grids on the common
 * record table. The small classes mainly fix a record length and pick the comparator that orders
 * the table. The territory table depends on call order: it is filled, NastavKus then numbers the
 * records that share a ku, and ToCb12 looks points up by Katuze, remembering the last hit. The
 * grid keeps its cells row by row in the flat table and rebuilds the whole block when a row or
 * column is inserted or a column deleted.
 */
#include "foundation/DMemRec_Variants.h"

#include "foundation/DSysUtil_Compare.h"
#include "platform/Stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace tarvo {

namespace {

// The comparators used here read nothing of their object; a private one keeps the tables independent of
// the start-up order of CompareObj.
const TCompareObject Comparators;

CompareType CompCbM(const void* P1, const void* P2) {
    return Comparators.CompCisloBoduM(P1, P2);
}

CompareType CompCbK(const void* P1, const void* P2) {
    return Comparators.CompCisloBoduK(P1, P2);
}

CompareType CompLongInt(const void* P1, const void* P2) {
    return Comparators.CompLongInt(P1, P2);
}

CompareType CompInt64(const void* P1, const void* P2) {
    return Comparators.CompInt64(P1, P2);
}

// The point numbers of VFK points, after their identifier.
const uint8_t* VfkCb(const void* p) {
    return static_cast<const uint8_t*>(p) + offsetof(TVfkSezRec, CbN);
}

CompareType CompVfkCbM(const void* P1, const void* P2) {
    return CompCbM(VfkCb(P1), VfkCb(P2));
}

CompareType CompVfkCbK(const void* P1, const void* P2) {
    return CompCbK(VfkCb(P1), VfkCb(P2));
}

// Reads record Index of a table into a copy, or gives fallback outside the table.
template <class R> R RecordOr(TMemRec& t, int32_t Index, const R& fallback) {
    R r = fallback;
    if (Index < 0 || Index >= t.Count())
        return r;
    // Copies sizeof(R) bytes straight from the table's memory, so the record length must be at
    // least that. The cursor is not used.
    std::memcpy(&r, t.Memory() + int64_t{Index} * t.LenRec(), sizeof r);
    return r;
}

const char* const GridIndexText = "Grid index out of range";

} // namespace

// Coordinates

TMemXYD::TMemXYD() : TMemRec(sizeof(TDPoint), 0, 1024) {}

TDPoint* TMemXYD::GetPXYD(int32_t Index) {
    return static_cast<TDPoint*>(GetRecPtr(Index));
}

TDPoint TMemXYD::GetXYD(int32_t Index) {
    // Preset so that the caller gets the undefined point when no record is read.
    TDPoint p = UndefDPoint;
    ReadRec(&p, Index);
    return p;
}

TMemXYZD::TMemXYZD() : TMemRec(sizeof(TDPoint3D), 0, 512) {}

TDPoint3D* TMemXYZD::GetPXYZD(int32_t Index) {
    return static_cast<TDPoint3D*>(GetRecPtr(Index));
}

TDPoint3D TMemXYZD::GetXYZD(int32_t Index) {
    TDPoint3D p{UndefCoord, UndefCoord, UndefHeight};
    ReadRec(&p, Index);
    return p;
}

// Point numbers

TMemSezCbKM::TMemSezCbKM(TSezTyp aSezTyp) : TMemRec(sizeof(TCisloBoduKM), 0, 128), FSezTyp(aSezTyp) {
    SortByCB();
}

void TMemSezCbKM::SortByCB() {
    SetComp(FSezTyp == ss_qy15 ? CompCbM : CompCbK);
}

void TMemSezCbKM::SortByKatuze() {
    SetComp(CompLongInt);
}

// Sets no order, unlike TMemSezCbKM; the caller picks SortByID or SortByCB before searching by
// key.
TMemVfkSez::TMemVfkSez(int32_t initcount, TSezTyp aSezTyp)
    : TMemRec(sizeof(TVfkSezRec), initcount, 1024), FSezTyp(aSezTyp) {}

void TMemVfkSez::SortByID() {
    SetComp(CompInt64);
}

void TMemVfkSez::SortByCB() {
    SetComp(FSezTyp == ss_qy15 ? CompVfkCbM : CompVfkCbK);
}

// Colours

TMemColors::TMemColors() : TMemRec(8, 0, 4096) {
    SetComp(CompLongInt);
}

// Compares the first three bytes, byte 0 first, and ignores the rest. This is not the order of the
// little-endian number: bytes 1,0,0 come after 0,0,1 here, although 1 is less than 65536.
CompareType TMemColors::CompBGR(const void* P1, const void* P2) {
    const auto* a = static_cast<const uint8_t*>(P1);
    const auto* b = static_cast<const uint8_t*>(P2);
    for (int i = 0; i < 3; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

// Territories of 12-digit point numbers

TMemKatuzeKu12::TMemKatuzeKu12() : TMemRec(sizeof(TKatuzeKu12), 0, 256) {
    SetComp(CompKu12Katuze);
}

// Puts records of the same ku next to each other, which NastavKus relies on.
CompareType TMemKatuzeKu12::CompKu12Katuze(const void* P1, const void* P2) {
    const CompareType c = CompKu12(P1, P2);
    return c != 0 ? c : CompKatuze(P1, P2);
}

CompareType TMemKatuzeKu12::CompKu12(const void* P1, const void* P2) {
    return Cmp(LoadFrom<uint16_t>(P1, offsetof(TKatuzeKu12, ku)),
               LoadFrom<uint16_t>(P2, offsetof(TKatuzeKu12, ku)));
}

CompareType TMemKatuzeKu12::CompKatuze(const void* P1, const void* P2) {
    // Reads Katuze at offset 0, so it has to stay the first field of the record.
    return Cmp(LoadFrom<int32_t>(P1, 0), LoadFrom<int32_t>(P2, 0));
}

TKatuzeKu12 TMemKatuzeKu12::pm(int32_t i) {
    return RecordOr(*this, i, TKatuzeKu12{});
}

void TMemKatuzeKu12::Forget() {
    fInd = -1;
    FKatuze = -1;
}

void TMemKatuzeKu12::NastavKus() {
    // The sort at the end moves records, so a remembered index would point at the wrong one.
    Forget();
    const int32_t n = Count();
    if (n < 2)
        return;
    uint16_t step = 0;
    for (int32_t i = 0; i < n; ++i) {
        TKatuzeKu12 r = pm(i);
        // Counts repeats within a run of equal ku: 601, 601, 601, 745 give steps 0, 1, 2, 0. If
        // kus starts equal to ku, it becomes 601, 602, 603, 745. The step is added to the stored
        // kus, so a second run would add to the numbers already given.
        step = i > 0 && r.ku == pm(i - 1).ku ? static_cast<uint16_t>(step + 1) : 0;
        r.kus = static_cast<uint16_t>(r.kus + step);
        // kus takes no part in the order: the record stays in place.
        std::memcpy(Memory() + int64_t{i} * LenRec(), &r, sizeof r);
    }
    // ToCb12 fills only Katuze in its search key, so the order must no longer depend on ku.
    SetComp(CompKatuze);
}

void TMemKatuzeKu12::ToCb12(TCisloBoduK& cbN) {
    // Consecutive points of one territory reuse the index found for the first and skip the search.
    if (fInd < 0 || cbN.Kat != FKatuze) {
        TKatuzeKu12 key;
        key.Katuze = cbN.Kat;
        if (!GotoKey(&key)) {
            Forget();
            // An unknown territory keeps only the last four digits of ku: 12345 becomes 2345.
            cbN.c3.ku = static_cast<uint16_t>(cbN.c3.ku % 10000);
            return;
        }
        fInd = CurRec();
        FKatuze = cbN.Kat;
    }
    cbN.c3.ku = pm(fInd).kus;
}

// Grids

TMemCell::TMemCell(uint16_t lenr, int32_t InitCol, int32_t InitRow, int32_t Delta) : TMemRec(lenr, 0, Delta) {
    FColCount = std::max(InitCol, 0);
    FRowCount = std::max(InitRow, 0);
    // Multiplied in 64 bits so that a product too large for a record count, such as 50000 by
    // 50000, is caught instead of wrapping.
    const int64_t cells = int64_t{FColCount} * FRowCount;
    if (cells > std::numeric_limits<int32_t>::max())
        throw platform::ERangeError();
    SetCount(static_cast<int32_t>(cells));
}

int32_t TMemCell::CellIndex(int32_t ACol, int32_t ARow) const {
    // With 4 columns, column 1 of row 2 is record 1 + 2 * 4 = 9. The position is not checked here.
    return ACol + ARow * FColCount;
}

bool TMemCell::InGrid(int32_t ACol, int32_t ARow) const {
    return ACol >= 0 && ACol < FColCount && ARow >= 0 && ARow < FRowCount;
}

bool TMemCell::GetCell(int32_t ACol, int32_t ARow, void* Rec) {
    return InGrid(ACol, ARow) && ReadRec(Rec, CellIndex(ACol, ARow));
}

void TMemCell::PutCell(int32_t ACol, int32_t ARow, const void* Rec) {
    // Writing outside the grid raises an error, while GetCell only returns false. PutCell does not
    // call Post itself; SetCol and SetRow do so once after their last cell.
    if (!InGrid(ACol, ARow))
        throw platform::EStreamError(GridIndexText);
    SetCurRec(CellIndex(ACol, ARow));
    PutData(Rec);
}

void TMemCell::SetCol(int32_t Index, const void* Rec) {
    if (Index < 0 || Index >= FColCount)
        throw platform::EStreamError(GridIndexText);
    for (int32_t r = 0; r < FRowCount; ++r)
        PutCell(Index, r, Rec);
    Post();
}

void TMemCell::SetRow(int32_t Index, const void* Rec) {
    if (Index < 0 || Index >= FRowCount)
        throw platform::EStreamError(GridIndexText);
    for (int32_t c = 0; c < FColCount; ++c)
        PutCell(c, Index, Rec);
    Post();
}

// For each new cell, from gives the index of the old cell to copy, or -1 to leave it zeroed. Post
// comes first so that a pending edit is in the memory being copied.
template <class F> void TMemCell::Reshape(int32_t cols, int32_t rows, F from) {
    Post();
    const int64_t cells = int64_t{cols} * rows;
    if (cells > std::numeric_limits<int32_t>::max())
        throw platform::ERangeError();
    const auto len = static_cast<size_t>(LenRec());
    // A separate buffer is needed because old and new positions overlap.
    std::vector<uint8_t> grid(static_cast<size_t>(cells) * len, 0);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < cols; ++c) {
            const int32_t old = from(c, r);
            if (old >= 0)
                std::memcpy(&grid[(static_cast<size_t>(r) * cols + c) * len], Memory() + old * len, len);
        }
    }
    SetCount(static_cast<int32_t>(cells));
    if (!grid.empty())
        std::memcpy(Memory(), grid.data(), grid.size());
    // Changed only now: from works through CellIndex, which must still see the old column count
    // while cells are copied.
    FColCount = cols;
    FRowCount = rows;
}

void TMemCell::InsetCol(int32_t Index) {
    // An index beyond the edge inserts at the edge: 9 in a grid of 3 columns becomes 3 and
    // appends.
    Index = std::clamp(Index, 0, FColCount);
    Reshape(FColCount + 1, FRowCount, [this, Index](int32_t c, int32_t r) {
        // Inserting at 1 into 3 columns fills the new columns 0 to 3 from old 0, nothing, old 1
        // and old 2.
        return c == Index ? -1 : CellIndex(c < Index ? c : c - 1, r);
    });
}

void TMemCell::InsetRow(int32_t Index) {
    Index = std::clamp(Index, 0, FRowCount);
    Reshape(FColCount, FRowCount + 1, [this, Index](int32_t c, int32_t r) {
        return r == Index ? -1 : CellIndex(c, r < Index ? r : r - 1);
    });
}

void TMemCell::DeleteCol(int32_t Index) {
    Post();
    if (Index < 0 || Index >= FColCount)
        return;
    // Removing the only column drops the row count too, so a column inserted afterwards has no
    // cells.
    if (FColCount == 1) {
        Clear();
        FColCount = 0;
        FRowCount = 0;
        return;
    }
    Reshape(FColCount - 1, FRowCount,
            [this, Index](int32_t c, int32_t r) { return CellIndex(c < Index ? c : c + 1, r); });
}

} // namespace tarvo
