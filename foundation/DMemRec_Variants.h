// Record tables of one fixed kind each: coordinate pairs and triples, point numbers of a coordinate list,
// VFK points, colours, the territory map of 12-digit point numbers and grids of cells.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduK, TCisloBoduKM, TSezTyp
#include "foundation/DMemRec.h"
#include "foundation/SIGLIB.h" // TDPoint, TDPoint3D

#include <cstddef>
#include <cstdint>

namespace tarvo {

class TMemXYD : public TMemRec {
public:
    TMemXYD();
    // The point inside the block (valid until the block grows), nullptr outside the table.
    TDPoint* GetPXYD(int32_t Index);
    // A copy; the undefined point outside the table.
    TDPoint GetXYD(int32_t Index);
};

class TMemXYZD : public TMemRec {
public:
    TMemXYZD();
    TDPoint3D* GetPXYZD(int32_t Index);
    // A copy; the undefined point with the undefined height outside the table.
    TDPoint3D GetXYZD(int32_t Index);
};

// Point numbers of a coordinate list: 15-digit ones for ss_qy15, 12-digit ones for every other kind.
class TMemSezCbKM : public TMemRec {
public:
    // Sorted by point number at once.
    explicit TMemSezCbKM(TSezTyp aSezTyp);
    TSezTyp SezTyp() const { return FSezTyp; }
    void SortByCB();
    // By the territory code (the first 32 bits).
    void SortByKatuze();

private:
    TSezTyp FSezTyp;
};

#pragma pack(push, 1)

// A VFK point: its identifier and point number; the rest belongs to the owner.
struct TVfkSezRec {
    int64_t ID = 0;
    TCisloBoduKM CbN;
    uint8_t Data[30] = {};
};

// A cadastral territory and the territory word its 12-digit point numbers get.
struct TKatuzeKu12 {
    int32_t Katuze = 0;
    uint16_t ku = 0;
    uint16_t kus = 0;
};

#pragma pack(pop)

static_assert(sizeof(TVfkSezRec) == 50 && offsetof(TVfkSezRec, CbN) == 8);
static_assert(sizeof(TKatuzeKu12) == 8 && offsetof(TKatuzeKu12, ku) == 4 && offsetof(TKatuzeKu12, kus) == 6);

class TMemVfkSez : public TMemRec {
public:
    // Unsorted; initcount is not used.
    TMemVfkSez(int32_t initcount, TSezTyp aSezTyp);
    TSezTyp SezTyp() const { return FSezTyp; }
    void SortByID();
    void SortByCB();

private:
    TSezTyp FSezTyp;
};

// Records of 8 bytes whose first 32-bit value is a colour, sorted by that value (signed).
class TMemColors : public TMemRec {
public:
    TMemColors();
    // Byte 0, then byte 1, then byte 2 of the colour.
    static CompareType CompBGR(const void* P1, const void* P2);
};

// Maps a cadastral territory code to the territory word of a 12-digit point number. Filled ordered by
// ku, then Katuze; NastavKus spreads equal bases and orders by Katuze for ToCb12.
class TMemKatuzeKu12 : public TMemRec {
public:
    TMemKatuzeKu12();
    // Within each run of equal ku the records get kus + 0, + 1, + 2 ...; then sorted by Katuze. Fewer
    // than two records: only the remembered territory is forgotten.
    void NastavKus();
    // cbN's ku becomes its territory's kus, or ku mod 10000 for a territory not in the table.
    void ToCb12(TCisloBoduK& cbN);

    // Record i of the table (as pm[i]); an empty record outside it.
    TKatuzeKu12 pm(int32_t i);
    // The remembered territory: its record index and code, -1 when none.
    int32_t Ind() const { return fInd; }
    int32_t Katuze() const { return FKatuze; }

    // ku (unsigned), then Katuze (signed); ku alone; Katuze alone.
    static CompareType CompKu12Katuze(const void* P1, const void* P2);
    static CompareType CompKu12(const void* P1, const void* P2);
    static CompareType CompKatuze(const void* P1, const void* P2);

private:
    void Forget();

    int32_t fInd = -1;
    int32_t FKatuze = -1;
};

// A grid of cells stored row by row: cell (c, r) is record c + r × ColCount.
class TMemCell : public TMemRec {
public:
    // InitCol × InitRow cells of lenr bytes, zero-filled.
    TMemCell(uint16_t lenr, int32_t InitCol, int32_t InitRow, int32_t Delta);
    int32_t ColCount() const { return FColCount; }
    int32_t RowCount() const { return FRowCount; }

    // False, with Rec untouched, for a cell outside the grid.
    bool GetCell(int32_t ACol, int32_t ARow, void* Rec);
    // The cell becomes current and is edited with Rec (stored by the next posting operation). Outside
    // the grid: EStreamError "Grid index out of range", as for SetCol and SetRow.
    void PutCell(int32_t ACol, int32_t ARow, const void* Rec);
    // Every cell of the column / row receives Rec.
    void SetCol(int32_t Index, const void* Rec);
    void SetRow(int32_t Index, const void* Rec);
    // A new zero-filled column / row at Index (clamped to the grid); the later ones move on.
    void InsetCol(int32_t Index);
    void InsetRow(int32_t Index);
    // Nothing for an index outside the grid; the last column leaves an empty grid.
    void DeleteCol(int32_t Index);

private:
    int32_t CellIndex(int32_t ACol, int32_t ARow) const;
    bool InGrid(int32_t ACol, int32_t ARow) const;
    // Rebuilds the cells for a new shape; cell (c, r) of the new grid comes from from(c, r), or is zero
    // when from gives -1.
    template <class F> void Reshape(int32_t cols, int32_t rows, F from);

    int32_t FColCount = 0;
    int32_t FRowCount = 0;
};

} // namespace tarvo
