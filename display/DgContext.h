// The display core's program-wide state in one context: owned by the program's start-up, started
// afresh by DGBrokerStartup (every member back to its start value) and reached through Disp(). The
// members keep the names the rest of the program knows them by.
#pragma once

#include "display/DFillPol.h"        // HatchFill
#include "display/DGBroker.h"        // TGlobDrawModes, TGdbHilitePens
#include "display/DGBroker_Blizke.h" // TBlizkeGds, THledGlob, TShellSettings, TInfObjWindow
#include "display/DGBroker_Export.h" // TPrnRasterPass
#include "display/DGBroker_Save.h"   // TMapWindowOf
#include "display/DgCash.h"          // TDrawCash, TCashHatchFill
#include "display/DgData.h"          // TGdsDrawGlob, TCashWide, TCashPolyOut
#include "display/DgData_Dgx.h"      // TDgxHooks
#include "display/DgData_SelDef.h"   // TSelDefParam
#include "display/DgData_WebBrow.h"  // TWebBrow08Factory, TKnCuCSVFactory
#include "display/DgLvlColor.h"      // TLvlColorGlob
#include "display/DgPicCache.h"
#include "display/DgWide.h" // TWideLine
#include "display/GdsResFont.h"
#include "display/GdsXyzList.h" // TCreateFsezLst, TGetGlobSezName

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

class TGDSpom;

struct TDisplayContext {
    // The views' drawing modes and the shell's pens of selected and new objects.
    TGlobDrawModes GlobDrawModes;
    TGdbHilitePens GdbHilitePens;
    // Searching: the application's nearby-object finder, the search state, the shell's settings and
    // the object-information window.
    std::unique_ptr<TBlizkeGds> BlizkeGlob;
    THledGlob HledGlob;
    TShellSettings ShellSettings;
    TInfObjWindow* InfObjWindow = nullptr;
    // Hooks the shell and the subsystems above bind.
    TMapWindowOf MapWindowOf;
    const std::string* ShellStatusText = nullptr;
    // The program's neighbourhood radius in metres that lists zoom to (0 keeps the scale); the shell's.
    int32_t* RadiusOkoli = nullptr;
    TDgxHooks DgxHooks;
    TWebBrow08Factory WebBrow08Factory;
    std::unique_ptr<TFWebBrow08> WebBrow08Window;
    TKnCuCSVFactory KnCuCSVFactory;
    std::unique_ptr<TFKnCuCSV> KnCuCSVWindow;
    TCreateFsezLst CreateFsezLst;
    // The main helper's protocol, where drawing sources write what the user should know of a file.
    TAddPrn Protocol;
    TGetGlobSezName GetGlobSezName;
    std::unique_ptr<TGdsResFont> FontLib;
    // Drawing: the shared state of the sources, the drawing cache with its wide-line buffers and
    // batch outputs, the print target's raster pass, the decoded pictures.
    TGdsDrawGlob GdsDrawGlob;
    TLvlColorGlob LvlColors;
    TCashWide CashWide;
    TCashPolyOut CashPolyPolyline;
    TCashPolyOut CashPolyPolygon;
    TCashHatchFill CashHatchFill = HatchFill;
    TDrawCash Cash;
    TWideLine WideLine;
    TPrnRasterPass PrnRaster;
    TPictureCache Pictures;
    uint32_t AnimColor = 0xC0C0C0; // silver, red in the low byte
    // The shared selection definitions of own and of DGN drawings.
    std::unique_ptr<TSelDefParam> DefM;
    std::unique_ptr<TSelDefParam> DefD;
    // The shell's auxiliary source and the colours of its marks.
    TGDSpom* SpomGlob = nullptr;
    std::array<uint8_t, 16> MarkColors{};
    // The point the pointer is put on in the magnifier's base view (message 1262).
    TDPoint PointerTarget;
    // The display switches 1 .. 12 that a drawing's header keeps (DMapType); 5, 6 and 8 on at start.
    std::array<bool, 12> Prepinace{false, false, false, false, true, true, false, true, false, false, false, false};
};

TDisplayContext& Disp();
// Makes the context fresh, in place (DGBrokerStartup).
void ResetDisplayContext();

} // namespace tarvo
