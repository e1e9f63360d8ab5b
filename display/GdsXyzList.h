// The coordinate list as the display core sees it: what the point-list drawing source and the XY
// search index read of a list, the list's table window and the program's current global list name.
// The coordinate-lists subsystem implements the list and binds the two hooks at start-up; until then
// no table window is made and the global name is empty.
#pragma once

#include "foundation/DCisBod.h"         // TCisloBoduKM
#include "foundation/DSysUtil_Select.h" // TObjIdent2
#include "foundation/DSysUtil_Types.h"  // TSezTyp, CompareType
#include "foundation/SIGLIB.h"          // TDPoint

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class TGdsHledXY;
class TGdsWindow;

class TGdsXyzList {
public:
    virtual ~TGdsXyzList() = default;

    virtual std::string GetFileName() const = 0;
    // The selection bit of cursor position Index; false outside the bit set.
    virtual bool GetSelectRow(int32_t Index) const = 0;

    // Walk of the records: First and Next read the record they move to into the active point.
    virtual void First() = 0;
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
    // The cursor position.
    virtual int32_t CurRec() const = 0;
    // Exact lookup of a number in the list's form; positions the list on the point and reads it.
    virtual bool GetBod(const TCisloBoduKM& Cb) = 0;
    // Image coordinates of the active point.
    virtual TDPoint ActBodXY() const = 0;

    virtual int32_t SelCount() const = 0;
    // The list's XY search index, none before InitHledInd.
    virtual TGdsHledXY* HledInd() const = 0;
    // Digitising mode: points are inserted into the list with the mouse.
    virtual bool Digitalizace() const = 0;
    // Default quality code of image coordinates.
    virtual uint8_t iTpObr() const = 0;
    virtual TSezTyp SezTyp() const = 0;
    // Defaults of new points and vertices: quality code and attribute.
    virtual uint8_t iTpPol() const = 0;
    virtual uint8_t iAtr() const = 0;

    // Makes the list's XY search index on a temporary file with cell step m metres (-1: from the
    // points), bound to TestObjIdent and CbCompareKM.
    virtual void InitHledInd(int32_t m) = 0;
    // Looks D's point up by its number: false when the list no longer holds it; otherwise refreshes
    // D's positions and quality code from the list.
    virtual bool TestObjIdent(TObjIdent2& D) = 0;
    // Order of two point numbers (TCisloBoduKM) in the list's form, 0 when equal.
    virtual CompareType CbCompareKM(const void* p1, const void* p2) const = 0;
};

// The list's table window, made with the main window as owner and bound to List; none when nothing
// is bound. The windowing layer owns the window.
using TCreateFsezLst = std::function<TGdsWindow*(TGdsXyzList* List)>;
void SetCreateFsezLst(TCreateFsezLst F);
TGdsWindow* CreateFsezLst(TGdsXyzList* List);

// The program's current global list name, the default of a point-list source's GlobSezName.
using TGetGlobSezName = std::function<std::string()>;
void SetGetGlobSezName(TGetGlobSezName F);
std::string ProgGlobSezName();

} // namespace tarvo
