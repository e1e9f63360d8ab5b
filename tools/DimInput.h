// The pieces of input that the check-measurement and dimension tools share: a new element under edit,
// the rubber-band line from the first point, the store event of "Uložit", the header kept in the
// settings with the window's placement, the caption, and the end of the command when a window closes.
#pragma once

#include "foundation/SIGLIB.h"  // TDPoint
#include "store/DWorkObj_Dim.h" // TDimElemHdr

#include <cstdint>
#include <functional>

class QLabel;
class QWidget;

namespace tarvo {

class TAbstractRepos;
class TElemObj;
class TGDSpomEl;
class TGdsPoly;

namespace platform {
class TMemIniFile;
}

// The element under edit of the drawing; none without one.
TElemObj* EdObjOf(const TGdsPoly* g);

// A new measurement element of the type at the point under edit, in the active feature's display header
// and level (and its feature id unless noFeature), with the header copied; none when it cannot open.
TElemObj* StartDimElem(TGdsPoly& g, uint8_t typ, const TDimElemHdr& h, const TDPoint& at, bool noFeature);

// The auxiliary line of the input (colour 13), from a point to the pointer.
class TRubberLine {
public:
    ~TRubberLine() { Remove(); }
    void Start(const TDPoint& p);
    void MoveStart(const TDPoint& p);
    void MoveEnd(const TDPoint& p);
    void Remove();

private:
    TGDSpomEl* FEl = nullptr;
};

// "Uložit": the store event goes through the broker, so that storing runs in the event handler.
void FeedAccept(TGdsPoly* g);

// The placement and the header (hexadecimal, as DimHdrToHex) of a window's section; false when the
// header is not kept there.
bool ReadDimSettings(QWidget& form, const char* section, const char* key, TDimElemHdr& h);
void WriteDimSettings(QWidget& form, const char* section, const char* key, const TDimElemHdr& h,
                      const std::function<void(platform::TMemIniFile&)>& more = {});

// "Lvl=%d Tc=%d Sc=%d" with the active feature's level and the line type and weight.
void LvlCaption(QWidget& w, const TAbstractRepos& r, int typ, int sila);
// The same, and "Skupina=" with the list's group.
void DimCaption(QWidget& w, QLabel& skupina, const TAbstractRepos& r, int typ, int sila);

// A closed tool window ends its command, only that one (none: the running one).
void EndToolCommand(uint16_t cmd);

} // namespace tarvo
