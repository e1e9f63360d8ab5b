// Integer cell grid: square cells of a fixed integer step over stored coordinates. Its cell arithmetic
// describes the extents of elements as rectangles of cells (the DGN model skips elements whose cell
// rectangle misses the view's); as a point index it keeps the sorted point identifiers of every
// occupied cell and finds the points nearest to a position, coincident points first.
#pragma once

#include "foundation/ListColl.h" // TListCollection
#include "foundation/SIGLIB.h"   // TLPoint, TLRect

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tarvo {

// A cell: x in the high 16 bits, y in the low 16 bits of L.
struct TLOkoID {
    uint32_t L = 0;

    uint16_t x() const { return static_cast<uint16_t>(L >> 16); }
    uint16_t y() const { return static_cast<uint16_t>(L & 0xFFFF); }
    static TLOkoID Of(uint16_t x, uint16_t y) { return {static_cast<uint32_t>(x) << 16 | y}; }
    friend bool operator==(const TLOkoID&, const TLOkoID&) = default;
};

// A rectangle of cells: p1 the lower-left, p2 the upper-right cell.
struct TLOkoLim {
    TLOkoID p1;
    TLOkoID p2;
    friend bool operator==(const TLOkoLim&, const TLOkoLim&) = default;
};

// The point identifiers of one cell, ascending.
class TLOkoSite {
public:
    explicit TLOkoSite(uint32_t aID) : ID(aID) {}

    uint32_t ID = 0; // the cell key

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    int32_t Items(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)); }
    // The identifier's index; it is inserted at its place unless present.
    int32_t AddObj(int32_t bID);
    // True when it was present.
    bool DelObj(int32_t bID);
    // True with the identifier's index, else false with the index it would be inserted at.
    bool NajdiObj(int32_t bID, int32_t& Index) const;

private:
    std::vector<int32_t> FItems;
};

// One nearest point: identifier, distance, position.
struct tOciBliz {
    int32_t id = 0;
    double d = 0;
    TLPoint yx;
};

// The distance from b to point bID; yxID receives the point's position.
using TDelkaLBlizkeko = std::function<double(const TLPoint& b, int32_t bID, TLPoint& yxID)>;

// The cells ascend by ID compared as signed 32-bit values.
class TLOciSite : public TListCollection<TLOkoSite> {
public:
    static constexpr int32_t MaxBliz = 15;

    // A step that is not positive raises ERangeError. With RowsOfY the nearest search meets the cells
    // row by row (y outer, x inner), else column by column; equal distances keep the order met.
    TLOciSite(int32_t aKrok, int32_t aTol, bool RowsOfY = false);

    int32_t Krok = 0;
    int32_t Tol = 0; // search radius of NejBlizsi
    int32_t nBliz = 0;
    int32_t nDupl = 0; // coincident points at the front of Bliz
    std::array<tOciBliz, MaxBliz + 1> Bliz{};

    // Cell rectangles (the grid with the offset 32768).
    static TLOkoLim NulOkoLim();
    TLOkoLim XY_OkoL(const TLPoint& b) const;
    void XYToOkoL(const TLPoint& b, TLOkoLim& L) const;
    static void OkoLToOkoL(const TLOkoLim& lim1, TLOkoLim& lim2);
    // Bounds included.
    static bool PrunikOkoL(const TLOkoLim& lim1, const TLOkoLim& lim2);
    TLOkoID GetOkoID(const TLPoint& b) const;
    // The lower corner.
    TLPoint OkoIDXY(TLOkoID o) const;

    // Point cells (the grid without the offset).
    // The cell's index.
    int32_t AddBod(const TLPoint& b, int32_t bID);
    // The cell's index, -1 when the cell does not exist; a cell left empty is removed.
    int32_t DelBod(const TLPoint& b, int32_t bID);
    // The nearest point within Tol, -1 when none; fills Bliz, nBliz and nDupl.
    int32_t NejBlizsi(const TLPoint& b, const TDelkaLBlizkeko& dist);
    // -1 out of range.
    int32_t GetBlizky(int32_t Index) const;
    // fnc for every point of the cells that cover lim, row by row from the left, until it answers
    // true; returns whether it did.
    bool ProKazdyVlim(const TLRect& lim, const std::function<bool(int32_t ind)>& fnc) const;

protected:
    uint32_t BodOko(int32_t X, int32_t Y) const;
    TLOkoSite* NajdiOko(uint32_t key, int32_t& Index) const;

private:
    bool FRowsOfY = false;
    void ZaradBliz(const tOciBliz& b);
    void SeradDuplicity();
};

} // namespace tarvo
