// The element numbers of a drawing source by the grid cells of their boxes, for the walks by area of a
// source that keeps its elements in file order (DXF, DGN): a zoomed-in view then reads the elements
// near it instead of every element's head. It answers a superset in ascending order and the walk still
// tests each element it is given, so a walk through the index yields the same elements in the same
// order as the walk of every element.
#pragma once

#include "foundation/SIGLIB.h" // TDRect

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo {

class TBufStream;

// The least level, up to Top, at which the cells X1..X2 by Y1..Y2 span at most two blocks of 2^level
// cells each way: the level where a cell index keeps such a box.
inline int32_t BlockLevel(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Top) {
    int32_t l = 0;
    while (l < Top && ((X2 >> l) - (X1 >> l) > 1 || (Y2 >> l) - (Y1 >> l) > 1))
        ++l;
    return l;
}

class TBoxCells {
public:
    TBoxCells();
    ~TBoxCells();
    TBoxCells(TBoxCells&&) noexcept;
    TBoxCells& operator=(TBoxCells&&) noexcept;

    // The box of the next element (numbered from 1); a box that is no box (inverted, not a number)
    // goes into every answer.
    void Add(const TDRect& Box);
    // The box of element N again, before the build.
    void SetBox(int32_t N, const TDRect& Box);
    // The cells of the boxes added; the boxes themselves are let go.
    void Build();
    void Clear();

    // The elements whose boxes may meet Area, ascending; null before the build and when a walk of all of
    // them costs no more (an area over a quarter of the drawing or its elements). The answer holds until the
    // next call.
    const std::vector<int32_t>* Entries(const TDRect& Area);

private:
    // Level L has blocks of 2^L cells; an element lies in the block of its lower-left cell at the least
    // level where its box spans at most two blocks each way, so that each element is kept once.
    struct TLevel {
        int32_t Side = 0;            // blocks each way
        std::vector<uint32_t> First; // by block: where its elements begin in Nums
    };
    struct TCells {
        int32_t X1, Y1, X2, Y2;
    };

    TCells CellsOf(const TDRect& b) const;
    // The level and block of an element's box; the top level holds the boxes that are none.
    std::pair<int32_t, int32_t> Place(const std::array<float, 4>& b) const;

    using TBox = std::array<float, 4>; // x1, y1, x2, y2 rounded outwards
    void PutBox(int32_t N, const TBox& b);
    // Every box added, in their order, read from where they are kept.
    void EachBox(const std::function<void(const TBox&)>& f);
    // The value of rank k (from 0) among the centres' coordinates on one axis (0 x, 1 y) of the m boxes,
    // found by narrowing a histogram, so that no copy of the centres is held.
    double CentreAt(int32_t axis, int64_t k, int64_t m, double lo, double hi);
    TDRect Extent();

    // Until the build: the boxes in memory, or once there are many in a temporary file, so that opening a
    // large drawing holds no more than its cells.
    std::vector<TBox> FBoxes;
    std::unique_ptr<TBufStream> FSpill;
    int32_t FAdded = 0;
    int32_t FCount = 0;
    bool FBuilt = false;
    TDRect FExt{}; // where most boxes lie
    double FCellX = 1, FCellY = 1;
    int32_t FSide = 1; // cells each way at level 0
    std::vector<TLevel> FLevels;
    // The element numbers by block, in FWidth bytes each (3 below 2^24 elements), lowest byte first.
    std::vector<uint8_t> FNums;
    int32_t FWidth = 4;
    void PutNum(size_t i, int32_t n) {
        for (int32_t b = 0; b < FWidth; ++b)
            FNums[i * size_t(FWidth) + size_t(b)] = uint8_t(uint32_t(n) >> (8 * b));
    }
    int32_t Num(size_t i) const {
        uint32_t n = 0;
        for (int32_t b = 0; b < FWidth; ++b)
            n |= uint32_t(FNums[i * size_t(FWidth) + size_t(b)]) << (8 * b);
        return int32_t(n);
    }
    std::vector<int32_t> FAnswer;
};

// A walk through an answer of the cells: the element number to read after the one read last, which
// may have moved either way since (a caller that reads the parts of a complex element on its own).
class TBoxWalk {
public:
    // Null walks every element.
    void Start(const std::vector<int32_t>* Nums) {
        FNums = Nums;
        FPos = 0;
    }
    // The next element after Cur; past every element INT32_MAX.
    int32_t After(int32_t Cur);

private:
    const std::vector<int32_t>* FNums = nullptr;
    size_t FPos = 0;
};

} // namespace tarvo
