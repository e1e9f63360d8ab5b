// The line tool's input: the state machine over the work drawing's line input that the line window hands
// every event of its command, with the window's choices (geometry, point numbers, digitising) read from
// its fields.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint
#include "platform/Messages.h" // TReceiverId

#include <cstdint>
#include <functional>

namespace tarvo {

class TGdsPoly;
struct TEventRec;

// The tool's own messages, posted to its window.
constexpr uint32_t GDM_LINEADDPOINT = 3101; // add the point typed into the point-number field
constexpr uint32_t GDM_LINEDIRPICK = 3102;  // wParam 1 two points, 2 from a line, 3 perpendicular
constexpr uint32_t GDM_LINEFOCUSCB = 3103;  // the focus back into the point-number field

class TVlozLineTool {
public:
    // What the window's controls say.
    struct TVolby {
        uint8_t Geom = 1;              // "&Geometrie": 1 straight, 2 arc through three points
        bool JeCislo = true;           // "&C": the vertices take point numbers of the list
        bool Vektor = false;           // "Vekt.": digitising
        bool NeTestLineHranice = true; // the feature's lines are not tested against control points
        bool JedeFixStat = false;      // the fix boxes are being synchronised
        bool SmerChecked = false;      // "&S"
    };

    TGdsPoly* G = nullptr;
    TVolby V;
    // The window's receiver, for the messages the tool posts to it.
    platform::TReceiverId Self = 0;
    // The line style chosen by the keys 0 to 5 (the feature window's).
    std::function<void(int32_t ls)> SetActLs;

    // Every event of command 62; nothing leaves it.
    void Vloz_Line(TEventRec& e) noexcept;
    // The point of the drawing's vertex record, typed into the point-number field, as the next vertex.
    void PridejBod() noexcept;

private:
    void Run(TEventRec& e);
    void Move(TEventRec& e);
    void Press(TEventRec& e);
    void Next(TEventRec& e);
    void Key(TEventRec& e);
    void TakeBack();
    void Close();
    void FeatChanged();
    void Store();
    void CloseBy(int32_t kind);
    bool Accept(TEventRec& e);
    bool ArcAgrees();
    void StartLine();
    void PlaceAgain(const TEventRec& e);
    int32_t Vertices() const;
    TDPoint FLastP; // the pointer's last world point
};

} // namespace tarvo
