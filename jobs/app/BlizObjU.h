// The choice among objects lying on top of each other at a pick: whether the candidates of the finder
// are ambiguous, and the choice itself, which puts the object the user means into the finder's first
// slot. The decision and reordering are here; the window that asks is behind a port.
#pragma once

#include "display/DGBroker_Blizke.h" // TBlizkeGds, THledRec
#include "platform/Messages.h"       // TReceiverId

#include <cstdint>
#include <functional>
#include <vector>

namespace tarvo {

class TGdsPoly;
struct TEventRec;

// The bit of the flag word that leaves out the choice; its bit HledOptMergeIds narrows the choice by
// the candidates' vertex data.
constexpr uint16_t GlobFlagNoChoice = 8;

// Asks the user which of the offered candidates is meant: the chosen row, -1 when cancelled.
class TBlizChoicePort {
public:
    virtual ~TBlizChoicePort() = default;
    virtual int32_t VyberRadek(const TEventRec& Event, const std::vector<TBlizObj>& Offered) = 0;
};

// What the program binds at start-up: the resident chooser window and the cursor's move to a screen
// point.
struct TBlizObjPorts {
    TBlizChoicePort* Choice = nullptr;
    std::function<void(const platform::TPoint&)> CursorTo;
};
TBlizObjPorts& BlizObjPorts();

// True when Bl's first two candidates are too close to tell apart and the first lies in Drawing.
bool NutnoUpresnit(const TBlizkeGds& Bl, const TGdsPoly* Drawing);

// The choice over one finder: Found's candidates reordered, Current its hit record afterwards.
class TBlizObjChooser {
public:
    struct TEnv {
        TBlizkeGds& Found;
        THledRec& Current;
        uint16_t Flags = 0; // the global state flag word
        TBlizChoicePort* Choice = nullptr;
        std::function<void(const platform::TPoint&)> CursorTo;
        platform::TReceiverId Helper = 0; // receives the view refresh after a choice
    };
    explicit TBlizObjChooser(TEnv env) : F(std::move(env)) {}
    void Run(const TEventRec& Event, TGdsPoly* Drawing);

private:
    // Finder slots of the candidates still offered, the picked one first.
    std::vector<int32_t> Offered() const;
    // False when the vertex data settled the choice.
    bool NarrowByVertex(std::vector<int32_t>& map, TGdsPoly* Drawing);
    // Exchanges the slot with slot 0 and keeps map naming the same objects.
    void ToFront(int32_t slot, std::vector<int32_t>& map);
    void Ask(const TEventRec& Event, std::vector<int32_t>& map);

    TEnv F;
};

// The choice on the program's finder for the drawing under edit; always true.
bool UpresniBlizObj(const TEventRec& Event, TGdsPoly* Drawing);

} // namespace tarvo
