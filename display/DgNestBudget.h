// The budget of one drawing or search pass for the elements it takes from inside blocks and shared
// cells. Blocks that insert blocks can multiply what they draw with every level; a pass takes at most
// Limit such elements and shows the rest by frames.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

class TNestBudget {
public:
    static constexpr int64_t DefaultLimit = 250000; // near a second of drawing

    // A pass starts.
    void Start() { FTaken = 0; }
    // One element more; false once the pass has taken Limit. The first time a pass of the drawing
    // runs out, one protocol line names it.
    bool Take() {
        if (FTaken < Limit) {
            ++FTaken;
            return true;
        }
        RanOut();
        return false;
    }
    // The pass has taken all it may: what is left is drawn by frames.
    bool Spent() {
        if (FTaken < Limit)
            return false;
        RanOut();
        return true;
    }
    int64_t Taken() const { return FTaken; }

    int64_t Limit = DefaultLimit;
    std::string Drawing; // the name the protocol line gives

private:
    void RanOut();
    int64_t FTaken = 0;
    bool FReported = false;
};

} // namespace tarvo
