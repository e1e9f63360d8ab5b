// The element list: the marked elements of a work drawing, a line each, and the way to an element
// when its line is clicked: the first map view zooms to it, it becomes the nearby object with its
// highlight, the main window points at it with its arrow and the object-information window lists it.
// The checks and tools that find elements fill it; the window that shows it is bound at start-up.
#pragma once

#include "display/DisplayMsg.h"          // GDM_SHOWELEMLIST
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "foundation/DSysUtil_Select.h"  // TObjSelect
#include "foundation/SIGLIB.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

class TGDSource;
struct TDbSelRec1;

// A marked element as its line tells it.
struct TSezElemItem {
    std::string Feature; // the name of its feature
    int32_t ElInd = 0;
    char Kind = 0;       // the element kind letter; 's' and 'y' are point kinds
    bool HasAtr = false; // it carries the attribute of its two boundary centroids
    int32_t B1 = 0, B2 = 0;
};

// Where a listed element lies now.
struct TSezElemPos {
    bool Deleted = false;
    TDRect Box; // world coordinates
    char Kind = 0;
    TDPoint First; // its first point
    TDPoint XYpol; // the position coordinates of its first point
    TKK2Rec KK;    // the quality code of its first point
};

// What a drawing gives the list.
class TSezElemGds {
public:
    virtual ~TSezElemGds() = default;
    // Every marked element, in store order.
    virtual void ForEachMarked(const std::function<void(const TSezElemItem&)>& Fn) = 0;
    // False when the drawing cannot position on the element.
    virtual bool PositionElem(int32_t ElInd, TSezElemPos& Pos) = 0;
    // The drawing as the display source that draws and identifies its objects.
    virtual TGDSource& SezSource() = 0;
};

// The list's lines, each with its element index, and what a click on one does.
class TSezElemList {
public:
    // Binds the drawing and lists its marked elements, with the attribute values of point elements
    // when Atr.
    void Fill(TSezElemGds& Gds, bool Atr);
    // Lets the drawing go and empties the list.
    void Clear();
    // "Elementy (%d)" with the number of lines.
    std::string Caption() const;
    // Takes the user to the element of line i; the line may change ("-zrušený").
    void Click(int32_t i);

    std::vector<std::string> Lines;
    std::vector<int32_t> ElInds;
    std::string Heading; // over the lines: what they are
    TSezElemGds* Gds = nullptr;
    TObjSelect Selo;
};

// The radius of the view fitted to an element of box Box: the program's radius when it is below 1,
// else 0.7 × the box's diagonal raised to the program's radius.
double SezElemRadius(const TDRect& Box, int32_t RadiusOkoli);

// The first view of the source's broker fitted to the centre of the box with the radius.
void NajedNaBox(TGDSource& Src, const TDRect& Box, double Radius);
// The map pointed at an element found in the source: the first view fitted to its box (NajedNaBox), Osel
// the element (the source, ID Ido, its centroid, kind 8) and the main window's arrow at it.
void UkazPrvekNaMape(TGDSource& Src, const TDbSelRec1& El, int32_t Ido, double Radius, TObjSelect& Osel);

// Takes the user to the element of the drawing: the object found before back to its normal look, the first
// view fitted to the element's box with the radius the box gives, the element the nearby object with its
// highlight in Selo, the main window's arrow at it and the object information listing it. False when the
// drawing cannot position on it, or it is deleted (the arrow goes).
bool UkazSezElem(TSezElemGds& Gds, int32_t ElInd, const std::function<double(const TDRect&)>& Radius,
                 TObjSelect& Selo);
// The program's one list, shown by the bound window.
TSezElemList& SezElemList();

struct TSezElemHooks {
    // Makes the window on first use and shows the list's lines in it; its receiver, or 0 when no
    // window is bound (headless).
    std::function<uint32_t()> Window;
    // Hides the window (the list was cleared).
    std::function<void()> Hide;
};
TSezElemHooks& SezElemHooks();

// Fill the list with the drawing's marked elements (with their attribute values) and give it to the
// window; the window's receiver, 0 without one. Message GDM_SHOWELEMLIST to it shows it.
uint32_t ZobrazSezElem(TSezElemGds& Gds);
uint32_t ZobrazSezElemAtr(TSezElemGds& Gds);
// A drawing that is freed leaves the list when it is listed: the list is cleared and hidden.
void SezElemGdsFreed(const TSezElemGds& Gds);

} // namespace tarvo
