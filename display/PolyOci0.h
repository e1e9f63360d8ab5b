// Cell index of lines and arcs: a grid of square cells that records, per cell, the identifiers of the
// objects whose segments, circles or arcs pass through it. The element store collects the cells of an
// element into a cell list, registers the element in all of them and later compares the objects that
// share a cell (crossings, free line ends).
#pragma once

#include "foundation/DLibType_Records.h" // stFindOko
#include "foundation/SIGLIB.h"           // TDPoint

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace tarvo {

class TMemRec;

#pragma pack(push, 1)
// A cell; L is x in the high 16 bits and y in the low 16 bits, which orders cells by x, then y.
// Packed: it lies inside stored records.
struct TOkoID {
    uint16_t y = 0;
    uint16_t x = 0;

    uint32_t L() const { return static_cast<uint32_t>(x) << 16 | y; }
    static TOkoID Of(uint16_t cx, uint16_t cy) { return {cy, cx}; }
    static TOkoID FromL(uint32_t v) {
        return Of(static_cast<uint16_t>(v >> 16), static_cast<uint16_t>(v & 0xFFFF));
    }
    friend bool operator==(const TOkoID&, const TOkoID&) = default;
};
#pragma pack(pop)
static_assert(sizeof(TOkoID) == 4 && offsetof(TOkoID, x) == 2);

// The low 16 bits of Trunc(v) + Offset; a value that Trunc cannot take (beyond the 64-bit range or not
// a number) gives 65535 when positive, else 0.
uint16_t OkoSlozka(double v, int32_t Offset);
// Cell numbers are stored with this offset, so that 16 bits hold cells on both sides of 0.
constexpr int32_t OkoOffset = 32768;

// Object identifiers, each at most once; also a plain list of cell identifiers.
class TListPolyID {
public:
    explicit TListPolyID(uint32_t aID = 0) : FID(aID) {}

    uint32_t FID = 0;   // the cell
    int32_t FInd = -1;  // walk cursor, -1 before the first
    bool eof = true;    // the walk is past the end
    int32_t ActIDO = 0; // the identifier at the cursor

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    void Clear();
    void First();
    void Next();
    // -1 when Index is out of range.
    int32_t GetIDO(int32_t Index) const;
    // Ind the position, or -1 when absent.
    bool IndexIDO(int32_t IDO, int32_t& Ind) const;
    // Appends IDO unless present; Ind its position. Always true.
    bool AddIDO(int32_t IDO, int32_t& Ind);
    // False when IDO was not present.
    bool DelIDO(int32_t IDO, int32_t& Ind);

private:
    // Longer lists answer membership from a set, made when first needed.
    static constexpr size_t LinearMax = 32;
    bool Contains(int32_t IDO) const;

    std::vector<int32_t> FItems;
    mutable std::unordered_set<int32_t> FSet;
};

#pragma pack(push, 1)
// A cell record of the table: the cell and the slot of its object list.
struct TPolyOkoAdr {
    TOkoID ID;
    uint32_t Obj = 0;
};
#pragma pack(pop)
static_assert(sizeof(TPolyOkoAdr) == 8 && offsetof(TPolyOkoAdr, Obj) == 4);

class TPolyOci {
public:
    explicit TPolyOci(double aKrok);
    ~TPolyOci();
    TPolyOci(const TPolyOci&) = delete;
    TPolyOci& operator=(const TPolyOci&) = delete;

    double Krok() const { return FKrok; }
    // Cells already made keep their keys: set the step before the first cell.
    void SetKrok(double Value);
    double DKrok() const { return FDKrok; }
    double Hkrok() const { return FHkrok; }
    double MaxLimSour() const { return FMaxLimSour; }
    // Corner offsets (h, h), (-h, h), (-h, -h), (h, -h), h half the step.
    const std::array<TDPoint, 4>& cqPom() const { return FcqPom; }

    TOkoID XYOkoID(const TDPoint& Value) const;
    // The lower corner of the cell.
    TDPoint OkoIDXY(TOkoID Value) const;

    // The object list of cell aID; stCreate makes a missing cell. Nullptr for a missing cell with stFind.
    TListPolyID* FindOko(TOkoID aID, stFindOko zaloz);
    bool AddObj(int32_t IDO, TOkoID aID);
    // A cell left empty is removed. False when the cell or the object was not there.
    bool DelObj(int32_t IDO, TOkoID aID);
    // lo holds cell identifiers.
    void AddListPoly(int32_t IDO, const TListPolyID& lo);
    void DelListPoly(int32_t IDO, const TListPolyID& lo);

    // Walk of the occupied cells in key order.
    void First();
    void Next();
    bool Eof() const { return FEof; }
    TListPolyID* ActOko() const { return FActOko; }
    int32_t Count() const;
    void Post();
    void Clear();

    // Appends the dump of every cell and the totals; returns the number of registrations, 0 without ss.
    int32_t ListOci(std::vector<std::string>* ss);

    // Add to lo the cells that the geometry touches; nothing is registered.
    void LineOci(const TDPoint& b1, const TDPoint& b2, double tol, TListPolyID& lo);
    void AddCircle(const TDPoint& S, double r, TListPolyID& lo);
    void AddArc3B(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3, TListPolyID& lo);
    // Centre, semi-axes, rotation, start angle and sweep of the unit circle mapped onto the ellipse.
    void AddElArc(const TDPoint& S, double a, double b, double rot, double st, double sw, TListPolyID& lo);

private:
    // A crossing of a curve with a grid line.
    struct TPrusek {
        TDPoint p;
        bool svisla; // on a vertical line, else on a horizontal one
    };

    TPolyOkoAdr AdrAt(int32_t Index) const;
    TListPolyID* ListAt(int32_t Index) const;
    void RemoveCell(int32_t Index);
    void PridejOko(const TDPoint& p, TListPolyID& lo) const;
    // Left and right of p on a vertical line, below and above it on a horizontal one, the four cells
    // around it on both.
    void PridejKolem(const TDPoint& p, bool naSvisle, bool naVodorovne, TListPolyID& lo) const;
    bool NaMrizce(double v) const;
    // Crossings of the circle (C, r) with the grid lines of box widened to whole steps, into FPruseky.
    void PrusekyKruznice(const TDPoint& C, double r, const TDRect& box);
    double FKrok = 0;
    double FDKrok = 0;
    double FHkrok = 0;
    double FMaxLimSour = 0;
    std::array<TDPoint, 4> FcqPom{};
    std::unique_ptr<TMemRec> FOci;
    std::vector<std::unique_ptr<TListPolyID>> FLists; // the cells' lists by slot
    std::vector<uint32_t> FFreeSlots;
    int32_t FAdr = -1; // the cell record found last, or the neighbour of a missing one
    int32_t FWalk = -1;
    TListPolyID* FActOko = nullptr;
    bool FEof = true;
    std::vector<TDPoint> FBody;    // start, crossings and end of one segment
    std::vector<TPrusek> FPruseky; // crossings of one curve
};

} // namespace tarvo
