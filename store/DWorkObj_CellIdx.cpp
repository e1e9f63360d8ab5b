// The entry numbers of the address table by grid cells.
#include "store/DWorkObj_CellIdx.h"

#include "display/DgBoxCells.h" // BlockLevel
#include "foundation/DStream_RecFile.h"

#include <algorithm>

namespace tarvo {

namespace {

// Below this many entries, or this many changes since the build, a walk of the whole table is as quick.
constexpr int32_t MinEntries = 4096;

// The cells of a box, lower left and upper right whichever way the box was given.
TOkoLim Ordered(const TOkoLim& c) {
    return {TOkoID::Of(std::min(c.P1.x, c.P2.x), std::min(c.P1.y, c.P2.y)),
            TOkoID::Of(std::max(c.P1.x, c.P2.x), std::max(c.P1.y, c.P2.y))};
}

bool Same(const TOkoLim& a, const TOkoLim& b) {
    return a.P1 == b.P1 && a.P2 == b.P2;
}

uint32_t Key(uint32_t bx, uint32_t by) {
    return bx << 16 | by;
}

int32_t LevelOf(const TOkoLim& c, int32_t levels) {
    return BlockLevel(c.P1.x, c.P1.y, c.P2.x, c.P2.y, levels - 1);
}

void InsertSorted(std::vector<int32_t>& v, int32_t n) {
    if (v.empty() || v.back() < n) {
        v.push_back(n);
        return;
    }
    const auto it = std::lower_bound(v.begin(), v.end(), n);
    if (*it != n)
        v.insert(it, n);
}

// The count of cells of a box.
uint64_t Area(const TOkoLim& c) {
    return uint64_t(c.P2.x - c.P1.x + 1) * uint64_t(c.P2.y - c.P1.y + 1);
}

// The cells shows a quarter of the drawing's cells or more.
bool ShowsMuch(const TOkoLim& q, const TOkoLim& drawing) {
    if (!CellsOverlap(q, drawing))
        return false;
    const TOkoLim common = {TOkoID::Of(std::max(q.P1.x, drawing.P1.x), std::max(q.P1.y, drawing.P1.y)),
                            TOkoID::Of(std::min(q.P2.x, drawing.P2.x), std::min(q.P2.y, drawing.P2.y))};
    return Area(common) * 4 >= Area(drawing);
}

// The cells of the drawing's limits; all cells while it has none.
TOkoLim DrawingCells(const TDRect& d) {
    return Ordered(d.X1 <= d.X2 && d.Y1 <= d.Y2 ? OkoLimOfDRect(d)
                                                : TOkoLim{TOkoID::Of(0, 0), TOkoID::Of(0xFFFF, 0xFFFF)});
}

} // namespace

const std::vector<int32_t>* TCellIndex::Ask(TFile_Rec& Adr, int32_t count, const TOkoLim& Cells,
                                            const TDRect& Drawing) {
    const TOkoLim q = Ordered(Cells);
    if (count < MinEntries || ShowsMuch(q, DrawingCells(Drawing))) {
        FWhole = {count, Cells, Drawing};
        return nullptr;
    }
    if (!CatchUp(Adr))
        Build(Adr);
    for (const TAnswer& a : FAnswers)
        if (a.Used && Same(a.Cells, q))
            return a.Whole ? nullptr : &a.Nums;
    TAnswer& a = FAnswers[size_t(FNextAnswer)];
    FNextAnswer = (FNextAnswer + 1) % int32_t(FAnswers.size());
    Answer(q, a);
    return a.Whole ? nullptr : &a.Nums;
}

void TCellIndex::Build(TFile_Rec& adr) {
    for (TBlocks& b : FBlocks)
        b.clear();
    FLastList = nullptr;
    for (TAnswer& a : FAnswers)
        a.Used = false;
    FAdr = &adr;
    FCount = adr.NumRec();
    FChanged = 0;
    TObjIndex e;
    for (int32_t n = 1; n <= FCount; ++n)
        if (adr.ReadRecNum(e, n))
            Place(n, e);
    adr.StartChangeLog(FCount / 8 + MinEntries);
    FBuilt = true;
}

// Places the entries written since the last call again; false when the index must be built anew.
bool TCellIndex::CatchUp(TFile_Rec& adr) {
    if (!FBuilt || FAdr != &adr || !adr.TakeChanges(FLog))
        return false;
    FChanged += int32_t(FLog.size());
    if (FChanged > FCount / 8 + MinEntries)
        return false;
    TObjIndex e;
    for (const int32_t n : FLog) {
        if (!adr.ReadRecNum(e, n) || (e.eid.Typ & TypDeleted))
            continue; // where it stood before stays in the index, which the cursor's own test rejects
        Place(n, e);
        for (TAnswer& a : FAnswers)
            if (a.Used && !a.Whole && CellsOverlap(Ordered(e.eLimO), a.Cells))
                InsertSorted(a.Nums, n);
    }
    FCount = adr.NumRec();
    return true;
}

void TCellIndex::Place(int32_t n, const TObjIndex& e) {
    if (e.eid.Typ & TypDeleted)
        return;
    const TOkoLim c = Ordered(e.eLimO);
    const int32_t l = LevelOf(c, Levels);
    TBlocks& blocks = FBlocks[size_t(l)];
    const uint32_t x1 = c.P1.x >> l, x2 = c.P2.x >> l, y1 = c.P1.y >> l, y2 = c.P2.y >> l;
    if (x1 == x2 && y1 == y2) {
        // Neighbours in the table mostly share a block: its list is found once for them.
        const uint64_t at = uint64_t(l) << 32 | Key(x1, y1);
        if (!FLastList || FLastAt != at) {
            FLastAt = at;
            FLastList = &blocks[Key(x1, y1)];
        }
        InsertSorted(*FLastList, n);
        return;
    }
    for (uint32_t bx = x1; bx <= x2; ++bx)
        for (uint32_t by = y1; by <= y2; ++by)
            InsertSorted(blocks[Key(bx, by)], n);
}

// The entries of the blocks that meet the cells, or Whole when they come to a quarter of the table.
void TCellIndex::Answer(const TOkoLim& cells, TAnswer& a) const {
    a.Used = true;
    a.Cells = cells;
    a.Whole = false;
    a.Nums.clear();
    const size_t most = size_t(FCount) / 4;
    auto take = [&](const std::vector<int32_t>& v) {
        a.Nums.insert(a.Nums.end(), v.begin(), v.end());
        return a.Nums.size() <= most;
    };
    for (int32_t l = 0; l < Levels; ++l) {
        const TBlocks& blocks = FBlocks[size_t(l)];
        const uint32_t x1 = cells.P1.x >> l, x2 = cells.P2.x >> l, y1 = cells.P1.y >> l, y2 = cells.P2.y >> l;
        bool fits = true;
        if (uint64_t(x2 - x1 + 1) * (y2 - y1 + 1) <= blocks.size()) {
            for (uint32_t bx = x1; bx <= x2 && fits; ++bx)
                for (uint32_t by = y1; by <= y2 && fits; ++by)
                    if (const auto it = blocks.find(Key(bx, by)); it != blocks.end())
                        fits = take(it->second);
        } else {
            for (const auto& [key, nums] : blocks)
                if (fits && (key >> 16) >= x1 && (key >> 16) <= x2 && (key & 0xFFFF) >= y1 && (key & 0xFFFF) <= y2)
                    fits = take(nums);
        }
        if (!fits) {
            a.Whole = true;
            a.Nums = {};
            return;
        }
    }
    std::sort(a.Nums.begin(), a.Nums.end());
    a.Nums.erase(std::unique(a.Nums.begin(), a.Nums.end()), a.Nums.end());
}

} // namespace tarvo
