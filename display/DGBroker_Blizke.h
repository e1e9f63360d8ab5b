// Nearby-object finder: the candidates of one search for the object nearest to the pointer, and the
// description of a chosen point that the tools receive.
#pragma once

#include "foundation/DCisBod.h"          // TCisloBoduKM
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "foundation/DSysUtil_Select.h"  // TObjSelect
#include "foundation/DSysUtil_Types.h"   // TSezTyp
#include "foundation/SIGLIB.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TGDSource;
struct TEventRec;

// A candidate: the object and its distances from the pointer and from the point.
struct TBlizObj {
    TObjSelect o;
    float d_o = 0;
    float d_p = 0;
};

// Point number, quality code and attribute byte of a described point.
struct TKokExtra_KM {
    TCisloBoduKM cbN;
    TKK2Rec KK;
    uint8_t batr = 0;
};

// A point as the tools receive it: how it was snapped, its number, position and height, and the
// position point of its coordinate list.
struct TSelObjVert_2 {
    uint16_t StatQ = 0;
    uint16_t aHledPar = 0; // snap kind
    int32_t PID = 0;
    TKokExtra_KM exN;
    TDPoint XY;
    double Z = 0;
    uint8_t ElTyp = 0;
    TSezTyp xxxxx = ss_xxx;
    TDPoint XYpol;
    double Zpol = 0;
    uint16_t StatV = 0;
};

// The snap result of one element (filled by the snap operations of the drawing sources).
struct THledRec {
    TDPoint Pata;          // nearest point of the element to the search point (foot)
    TDPoint Stred;         // centre of a circle, arc or ellipse, or the point itself
    TDPoint Prus;          // intersection of the extension rules, else a copy of Pata
    double dist = 0;       // distance from the search point to the element
    double del = 0;        // segment length, radius (signed for an arc through three points), edge length
    double sta = 0;        // stationing of the foot, or its direction angle around a centre
    double kol = 0;        // signed offset of the search point (left, or outside a circle, positive)
    double distP = 0;      // distance from the search point to Prus
    double staP = 0;       // stationing of Prus
    int32_t iHrany = 0;    // edge: -1 before the start, 0 within, 1 beyond the end; plus the segment index
    uint16_t aHledPar = 0; // snap kind achieved
    uint16_t IDF = 0;
    uint16_t TopN = 0;     // the caller's layer or feature number
    uint16_t ia = 0;       // part index, circle axis point, vertex index; 5 the centre
    uint16_t iv = 0;       // nearer end or defining point
    bool JePrus = false;   // an intersection with the segment being drawn
    bool BlizVrch = false; // at (or near) a vertex or defining point
    int8_t iHra = 0;       // low byte of iHrany
    uint8_t InObj = 0;     // bit 0 the search point on or inside the element, bit 1 the foot within it
    uint8_t ETyp = 0;      // the callers' own two bytes, kept when a snap operation clears the record
    uint8_t Elvl = 0;
};

// Zero-fills X except ETyp and Elvl.
void ClearHledRec(THledRec& X);

// Snap kinds (HledPar, aHledPar).
constexpr uint16_t HledVolny = 0;        // free point
constexpr uint16_t HledPata = 1;         // foot of the perpendicular
constexpr uint16_t HledVrchol = 2;       // vertex
constexpr uint16_t HledStred = 3;        // midpoint
constexpr uint16_t HledTeziste = 4;      // centroid, centre
constexpr uint16_t HledVztazny = 5;      // reference point
constexpr uint16_t HledDotazeni = 8;     // extension to an element
constexpr uint16_t HledTypEdit = 0x1000; // bit of HledTypAkt: snapping onto the element being edited

// The search state of the whole program: set once per search and read by every source while it
// offers its elements; the fixed-direction state is written by the work drawing while a line is drawn
// with a held direction.
struct THledGlob {
    uint16_t HledPar = HledPata;  // requested snap kind, 0..9
    TDPoint HledBod;              // search point
    TDRect HledRect;              // HledBod grown by abs(HledDist)
    double HledDist = 0;          // snap tolerance
    THledRec HledRecG;            // the hit record of per-element searches
    uint8_t FixEdLineStat = 0;    // bit 0 the segment is held on the direction, +2 its length too
    TDPoint FixEdLineP1;          // the last fixed vertex
    TDPoint FixEdLineP2;          // the held cursor position
    TGDSource* OnlyGds = nullptr; // searches take only this source's elements (none: all)
    TGDSource* SkipGds = nullptr; // searches skip this source
    bool JenTexty = false;        // DGN drawings offer only their texts
    bool JenDbLink = false;       // DGN drawings offer only elements linked to their layer's database

    // HledBod, HledDist and HledRect of a search around P.
    void SetHled(const TDPoint& P, double Dist);
};
// Start values (unit start-up, tests).
void ResetHledGlob();

// What the finder reads of the application shell's settings; the shell sets them.
struct TShellSettings {
    double PickRadius = 0; // the pick radius in metres: pixels times the active view's pixel size
    bool English = false;  // the program's texts in English
};

// The label of a snap kind, 14 characters; raises for a kind the program does not know.
std::string SnapKindText(uint16_t aHledPar);

constexpr int32_t MaxBlizObj = 16;
constexpr double BlizDuplTol = 0.05; // candidates this close count as one place

// The candidates of one search, best first (see AddBlizObj); at most 16.
class TBlizkeGds {
public:
    int32_t nBlizObj = 0;  // number of candidates, 0..16
    int32_t nBlizDupl = 0; // leading candidates at one position (DuplBlizke)
    std::array<TBlizObj, MaxBlizObj> BlizkeObj{};
    std::array<THledRec, MaxBlizObj> HledBliz{};

    void Clear() {
        nBlizObj = 0;
        nBlizDupl = 0;
    }
    void AssignFrom(const TBlizkeGds& Source);
    // Inserts the candidate at its rank; its index, -1 when it ranks behind 16 others.
    int32_t AddBlizObj(const TBlizObj& bl, const THledRec& hl);
    // Adds every candidate of wds in its order.
    void ZaradBlizke(const TBlizkeGds& wds);
    void RemoveObj(int32_t Index);
    void DelSource(const TGDSource* Source);
    // For the view tree: vertices move in front of edges unless they are more than twice as far.
    void SortProTree();
    // Brings the largest group of leading candidates at one place to the front and counts it in
    // nBlizDupl; -1 when empty, else 0.
    int32_t DuplBlizke();
    // xx: the mean position of the first candidate and the others within the pick radius of it; their
    // number (0 when empty).
    int32_t DulpInView(TDPoint& xx) const;
    // The point of candidate Index as the tools receive it.
    void SelObjVert(int32_t Index, TSelObjVert_2& Value, TGDSource* Dest) const;
    // The point for an input event and its label: the first candidate, or a free point when there is
    // none and snapping is off or Ctrl is held; with snapping on and nothing found it beeps and the
    // label is empty.
    std::string GetCisloBodu(const TEventRec* evr, TSelObjVert_2& Vert, TGDSource* Dest);
};

// The object-information window of the jobs subsystem as the finder's users see it; the display
// core keeps the bound instance (none until that subsystem binds it).
class TInfObjWindow {
public:
    virtual ~TInfObjWindow() = default;
    virtual bool FShowing() const = 0;
    virtual void Clear() {}
    // Clears the window and shows the candidates of Bl at the pointer, listed as Lines.
    virtual void PisBlizke(const TBlizkeGds& Bl, const std::vector<std::string>& Lines) = 0;
};
// While the bound window shows: DuplBlizke of BlizkeGlob, and its leading candidates, each as
// "n - file name" followed by the lines its source gives for the object, go to the window.
void PisBlizke();

} // namespace tarvo
