// The entry numbers of the address table by the grid cells of their entries, for the cursors' walks by
// area: a zoomed-in view then reads the entries near it instead of every entry of the table. The index
// answers a superset in ascending number order; the cursor still tests each entry it is given, so a walk
// through the index returns the same elements in the same order as a walk of the whole table.
#pragma once

#include "store/DWorkObj_Records.h" // TOkoLim

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tarvo {

class TFile_Rec;

// Cells overlap, inclusive on all four sides.
inline bool CellsOverlap(const TOkoLim& a, const TOkoLim& b) {
    return a.P1.x <= b.P2.x && b.P1.x <= a.P2.x && a.P1.y <= b.P2.y && b.P1.y <= a.P2.y;
}

class TCellIndex {
public:
    // The entries of the table whose cells may overlap Cells, ascending; null when walking the whole
    // table costs no more (a small table, a view over a quarter of the cells of the drawing's limits or
    // more). Built on the first call that needs it and kept up to date from the table's change log. The
    // answer holds until the next call.
    // Inline: a walk asks at every step, and mostly gets the whole table again.
    const std::vector<int32_t>* Entries(TFile_Rec& Adr, int32_t Count, const TOkoLim& Cells,
                                        const TDRect& Drawing) {
        return AsLastWhole(Count, Cells, Drawing) ? nullptr : Ask(Adr, Count, Cells, Drawing);
    }

private:
    // Level L keeps an entry in the blocks of 2^L cells that its cells fall into, at the least level at
    // which they span at most two blocks each way.
    static constexpr int32_t Levels = 17;
    using TBlocks = std::unordered_map<uint32_t, std::vector<int32_t>>;
    struct TAnswer {
        bool Used = false;
        TOkoLim Cells{}; // lower left and upper right
        bool Whole = false;
        std::vector<int32_t> Nums;
    };

    void Build(TFile_Rec& adr);
    bool CatchUp(TFile_Rec& adr);
    void Place(int32_t n, const TObjIndex& e);
    void Answer(const TOkoLim& cells, TAnswer& a) const;

    // The last question that the size of the table or of the view answered with the whole table: a walk
    // asks again at every step.
    struct TWhole {
        int32_t Count = -1;
        TOkoLim Cells{};
        TDRect Drawing{};
    };
    bool AsLastWhole(int32_t count, const TOkoLim& cells, const TDRect& drawing) const {
        const TOkoLim& w = FWhole.Cells;
        const TDRect& d = FWhole.Drawing;
        return count == FWhole.Count && cells.P1 == w.P1 && cells.P2 == w.P2 && drawing.X1 == d.X1 &&
               drawing.Y1 == d.Y1 && drawing.X2 == d.X2 && drawing.Y2 == d.Y2;
    }
    const std::vector<int32_t>* Ask(TFile_Rec& adr, int32_t count, const TOkoLim& cells,
                                    const TDRect& drawing);

    TWhole FWhole;
    TFile_Rec* FAdr = nullptr; // the table indexed; compared, never read through
    bool FBuilt = false;
    int32_t FCount = 0;   // entries of the table
    int32_t FChanged = 0; // entries placed again since the build
    std::array<TBlocks, Levels> FBlocks;
    uint64_t FLastAt = 0; // the level and block of the list an entry went to last
    std::vector<int32_t>* FLastList = nullptr;
    std::array<TAnswer, 4> FAnswers; // the last areas asked, for the steps of their walks
    int32_t FNextAnswer = 0;
    std::vector<int32_t> FLog;
};

} // namespace tarvo
