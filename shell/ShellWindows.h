// Windows of other subsystems that the shell opens, made by factories registered under their class
// names: one window per class, created on first use and kept until it is closed.
#pragma once

#include "foundation/SIGLIB.h"             // TDPoint
#include "platform/Messages.h"             // TReceiverId
#include "workdrawing/DWorkGds_Ports.h" // TWorkWindow, TWorkWindows

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

struct TEventRec;
struct TObjSelect;

class TShellWindow : public TWorkWindow {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
    bool HandleAllocated() const override { return true; }
    void Close() override { Hide(); }
    // The window calls it whenever it hides, the user's close included.
    std::function<void()> OnHide;
    // The window's receiver of messages; 0 for a window that takes none.
    virtual platform::TReceiverId Receiver() const { return 0; }
    // Empties what the window lists.
    virtual void Clear() {}
};

// The length-and-area list of picked objects.
class TLengthAreaWindow : public TShellWindow {
public:
    virtual void Pridej(const TObjSelect& o, const std::string& area, const std::string& length) = 0;
};

// The WMS manager: its servers, as the main window's toolbar lists them.
class TWmsManagerWindow : public TShellWindow {
public:
    // Reloads the server list; the servers' captions.
    virtual std::vector<std::string> ReloadServerItems() = 0;
    // Opens the server of that index of the last reload.
    virtual void OpenServer(size_t index) = 0;
    // A raster layer closed: the quick-choice buttons are evaluated again.
    virtual void ZavrenRastr() {}
};

// The coordinate-entry dialog.
class TPointEntryWindow : public TShellWindow {
public:
    // Shown modally; the typed point on OK.
    virtual bool Execute(TDPoint& p) = 0;
};

// The scale picker of a map window: the scale number in and, on OK, out.
class TViewScaleWindow : public TShellWindow {
public:
    virtual bool ExecViewScale(int32_t& scale) = 0;
};

// The address search: on OK the found point of a search about the reference point.
class TAddressSearchWindow : public TShellWindow {
public:
    virtual bool Execute(const TDPoint& reference, TDPoint& found) = 0;
};

// The map-sheet corners window.
class TMapSheetWindow : public TShellWindow {
public:
    // Lists the map sheets around the point at the scale (0: the window's own).
    virtual void ListMapy(const TDPoint& centre, uint16_t scale) = 0;
};

// The user-and-password dialog "Zadání uživatele a hesla" of the web services.
class TUserPasswordWindow : public TShellWindow {
public:
    // Modal, captioned with the suffix; true on OK with the values changed.
    virtual bool Zadej(const std::string& suffix, std::string& user, std::string& password) = 0;
};

// Class names of the windows the shell itself asks for.
inline constexpr const char* WinInfObj = "TFInfObj";
inline constexpr const char* WinVlozXY = "TFVlozXY"; // "Vložte souřadnice bodu"
inline constexpr const char* WinViewScale = "TFViewScale"; // "Měřítko okna"
inline constexpr const char* WinHledAdr = "TFHledAdr";     // the address search
inline constexpr const char* WinEditLyx = "TFEditLyx";
inline constexpr const char* WinKrovKlad = "TFKrovKlad";
inline constexpr const char* WinRedukce = "TFRedukce";      // scale reduction of the map projection
inline constexpr const char* WinTiskSoubor = "TFTiskSoubor"; // text-file printing
inline constexpr const char* WinWmsInfo = "TFWmsInfo";
inline constexpr const char* WinXYClipFormat = "TFXY_ClipFormat";
inline constexpr const char* WinPrehledKU = "TFPrehledKU";    // the cadastral-area overview
inline constexpr const char* WinWmsManager = "TFWmsManager";
inline constexpr const char* WinSetMonitor = "TFSetMonitor";
inline constexpr const char* WinColHilitePen = "TFColHilitePen";
inline constexpr const char* WinColEditPen = "TFColEditPen";
inline constexpr const char* WinKoleckoMysi = "TFKoleckoMysi"; // mouse-wheel settings
inline constexpr const char* WinWmsProxy = "TFWmsProxy";
inline constexpr const char* WinKnImport = "TFKn";             // the cadastral database window
inline constexpr const char* WinTrData = "TFTrData";           // temporary transformation
inline constexpr const char* WinGps = "TFGps";
inline constexpr const char* WinActRas = "TFActRas";
inline constexpr const char* WinCuzkTest = "TCuzkTestVlakno0"; // the connection test
inline constexpr const char* WinAbout = "TFAbout";
inline constexpr const char* WinShpExportXYZ = "TFShpExportXYZ";
inline constexpr const char* WinQyoObjSel = "TFQyoObjSel"; // "Výběr parcel"
inline constexpr const char* WinSetPrn = "TFSetPrn";       // "Průvodce tiskem"
inline constexpr const char* WinVytPrv1 = "TFVytPrv1";     // "Vytyčovací prvky"
inline constexpr const char* WinUserSel = "TFUserSel";     // "Výběr objektů"
inline constexpr const char* WinMerLenAr = "TFMerLenAr";   // the length-and-area list
inline constexpr const char* WinUserFind = "TFUserFind";   // "Hledání"
inline constexpr const char* WinProtoGps = "TFProtoGps";   // "Protokol o měření plochy"
inline constexpr const char* WinWmsCuzk = "TFWmsCuzk";     // map sheets of the cadastral office's WMS
inline constexpr const char* WinWmsVyrez = "TFWmsVyrez";   // a cut-out of the cadastral office's WMS
inline constexpr const char* WinDatZdroje = "TFDatZdroje"; // "Datové zdroje"
inline constexpr const char* WinOkoliKurzoru = "TFOkoliKurzoru"; // "Okolí kurzoru"
inline constexpr const char* WinLoadTxtSez = "TFLoadTxtSez"; // the text point-list reader
inline constexpr const char* WinActGds = "TFActGds";         // the active view's data sources
inline constexpr const char* WinImportRastru = "TFImportRastru"; // raster import into a tiled raster
inline constexpr const char* WinRasSluc = "TFRasSluc";           // merging tiled rasters
inline constexpr const char* WinUserHeslo = "TFUserHeslo";   // "Zadání uživatele a hesla"
inline constexpr const char* WinFenceEx = "TFFenceEX";       // "Ohrada s otvory", the fence inputs
inline constexpr const char* WinMpChild3d = "TMpChild3dF";   // the 3D map window

// The registry is also the work drawing's window port.
class TShellWindows : public TWorkWindows {
public:
    using TFactory = std::function<std::unique_ptr<TShellWindow>()>;

    // An empty factory registers the class as one that makes nothing.
    void Register(const std::string& className, TFactory factory);
    bool Registered(const std::string& className) const { return FFactories.count(className) > 0; }
    // The window of the class when it exists.
    TShellWindow* Find(const std::string& className) const;
    // The window of the class, created on first use; none when the class makes nothing.
    TShellWindow* Get(const std::string& className);
    // Frees the window of the class when it exists.
    void Close(const std::string& className);
    TWorkWindow* AppWindow(std::string_view className, bool create) override;
    std::unique_ptr<TWorkWindow> NewWindow(std::string_view className) override;
    // Frees every window and forgets the factories.
    void Reset();

private:
    std::map<std::string, TFactory> FFactories;
    std::map<std::string, std::unique_ptr<TShellWindow>> FWindows;
};

} // namespace tarvo
