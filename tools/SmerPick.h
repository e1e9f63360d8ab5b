// The direction pick of the text and symbol tools: an element of the drawing is picked, a mark at the
// picked point turns with the side of the line the pointer is on, and the next click takes its rotation.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstdint>
#include <functional>
#include <vector>

namespace tarvo {

class TGDSource;
class TGDSpomEl;
struct TEventRec;

class TSmerPick {
public:
    // What the tool picks from and how the pointer's side becomes the rotation.
    struct TRule {
        std::vector<uint8_t> Types;    // the element types picked from (none: no pick filter is set)
        std::vector<uint8_t> AfterEnd; // the pick filter once the pick ends
        bool AtSymbol = false;         // the mark stands at the symbol, not at the picked point
        bool BaseBit0 = false;         // bit 0 of the global base flags is off while the mark turns
        bool PickCancel = true;        // picking allows cancel only (else no map command at all)
        int32_t EndCursor = 9;         // the cursor once the pick ends
        // The rotation candidate of a pointer at (along, across) the picked line of direction sm.
        std::function<double(double sm, const TDPoint& local, int32_t kind)> Candidate;
        // The rotation the tool takes from the last candidate.
        std::function<double(double smx)> Result;
    };
    explicit TSmerPick(TRule rule) : FRule(std::move(rule)) {}

    int32_t JedeSmer = 0; // 0 none, 1 parallel, 2 perpendicular
    int32_t StatSmer = 0; // 0 waiting for the element, 1 taken
    TDPoint pb, pp;
    double sm = 0, smx = 0;
    TDPoint Symbol; // the symbol's position, where the mark stands for the symbol tool

    bool Running() const { return JedeSmer != 0; }
    void Start(int32_t kind) {
        JedeSmer = kind;
        StatSmer = 0;
    }
    // One event of the running pick; the rotation when the pick ended with one. `ended` tells that the
    // pick is over.
    bool Event(TGDSource& g, TEventRec& e, double& rotation, bool& ended);
    // Ends the pick: states 0, the mark gone, the filter back.
    void Stop(TGDSource* g);

private:
    void Mark(TGDSource& g, const TDPoint& pointer);
    void RemoveMark();
    TRule FRule;
    TGDSpomEl* FMark = nullptr;
};

} // namespace tarvo
