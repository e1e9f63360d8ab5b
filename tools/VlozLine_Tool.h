// The line tool's input: the state machine over the work drawing's line input that the line window hands
// every event of its command, with the window's choices (geometry, point numbers, digitising) read from
// its fields.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint
#include "platform/Messages.h" // TReceiverId

#include <cstdint>
#include <functional>

namespace tarvo {

class TActFeature;
class TGdsPoly;
struct TEventRec;
struct TFeatureRec;

// The tool's own messages, posted to its window.
constexpr uint32_t GDM_LINEADDPOINT = 3101; // add the point typed into the point-number field
constexpr uint32_t GDM_LINEDIRPICK = 3102;  // wParam 1 two points, 2 from a line, 3 perpendicular
constexpr uint32_t GDM_LINEFOCUSCB = 3103;  // the focus back into the point-number field

// The codes of the work drawing's line changes that the tools hand.
namespace lc {
constexpr uint16_t Feature = 1, Append = 2, MoveEnd = 3, MoveLast = 4, Delete = 5, Close = 6, MoveFirst = 8,
                   NoOutline = 12, Fill = 13, Outline = 14, HiddenNext = 15, Offset = 18, Radius = 19,
                   HiddenAll = 26;
} // namespace lc

// Runs one event of a line-family tool: an error beeps and shows its text in the status line, so that
// no exception leaves the drawing's event handler.
void RunToolEvent(const std::function<void()>& run) noexcept;
bool AltOrCtrl(const TEventRec& e);
// The drawing is still one of the broker's (a drawing freed before its 1252 notice is drained is not).
bool StillOpen(TGdsPoly* g);
// The tool leaves the drawing: the drawing's feature window, if still open, serves it no more and hides.
void ReleaseLyxFeat(TGdsPoly* g);
bool LeftPress(const TEventRec& e);
// The line type and weight a chosen line feature gives the active appearance: the feature's own with
// KrAtr 0x20, else the boundary line type and, with 0x10, the feature's weight.
void TakeFeaturePen(TActFeature& a, const TFeatureRec& f, int32_t lineType);
// Writes the drawing's new element under edit; in a drawing with JVF attributes it takes the new
// identifier that the attribute window gives its type and feature.
void PostNovy(TGdsPoly& g);

// The pieces of the line tool's input that the line family's tools share.
// A picked point accepted as the next vertex: the drawing fills its vertex record; a control point of a
// tested feature and a future point of a store that allows none are refused with their message.
bool AcceptPoint(TGdsPoly& g, TEventRec& e, bool neTestLineHranice);
// The direction and length fixes applied to the vertex record (none while Alt or Ctrl is held): a
// snapped vertex is kept within the near distance, else its link and number go. The fix kind.
int32_t FixVertex(TGdsPoly& g, const TEventRec& e);
// After a vertex was appended with the fix kind: the automatic direction lock takes the direction of
// the last segment (only for a vertex without a fix, or also with the length fixed), else the
// locked direction follows the last segment within 0.01 rad.
void KeepDirection(TGdsPoly& g, int32_t fix, bool lengthFixToo);
// The active feature changed during input: a line of two vertices takes it, a longer one of the same
// feature is redrawn; true when a longer one of another feature must be stored and the next one started
// at its last vertex, which the vertex record then holds.
bool TakeFeature(TGdsPoly& g);
// The preconditions of line input around one event: a nested direction input running takes every
// event, a waited element that gives the direction takes it to the helper, and a drawing busy with an
// event takes none. True when the tool handles the event; the drawing is busy until the guard ends and
// its end-of-line mark is cleared then.
class TLineInputGuard {
public:
    TLineInputGuard(TGdsPoly* g, TEventRec& e);
    ~TLineInputGuard();
    TLineInputGuard(const TLineInputGuard&) = delete;
    TLineInputGuard& operator=(const TLineInputGuard&) = delete;
    explicit operator bool() const { return FBusy != nullptr; }

private:
    TGdsPoly* FBusy = nullptr;
};
// Keys 0 to 5: the line style.
inline bool IsLineStyleKey(int32_t key) {
    return key >= '0' && key <= '5';
}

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
    bool ArcAgrees();
    void StartLine();
    void PlaceAgain(const TEventRec& e);
    int32_t Vertices() const;
    TDPoint FLastP; // the pointer's last world point
};

} // namespace tarvo
