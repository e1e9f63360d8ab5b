// What the work drawing needs of the subsystems above it or beside it, besides the global helper
// (MainPomPort.h): the dialogs, the windows of other subsystems by class name, and the cadastral code
// list of land-use kinds. The program's start-up binds them; until then named stand-ins answer (every
// question declined, no windows, an empty code list) and WorkGdsUnboundPorts names them.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TFeatureQYD;
class TGDSource;
class TGdsPoly;
class TXyzObj0;
struct TReposHdrM1;

enum class TDlgAnswer : uint8_t { Yes, No, Cancel };

// A save-file dialog; FileName is the proposal on entry and the choice on OK.
struct TSaveFileDlg {
    std::string Title;
    std::string DefaultExt;
    std::string Filter; // "Caption|*.EXT;Caption|*.EXT"
    std::string FileName;
    bool HideReadOnly = true;
};

class TWorkGdsDialogs {
public:
    virtual ~TWorkGdsDialogs() = default;
    virtual TDlgAnswer YesNoCancel(const std::string& title, const std::string& text) = 0;
    // A task-modal Yes/No question with the information icon; true for Yes. Without a dialog of its
    // own a port asks through YesNoCancel.
    virtual bool YesNo(const std::string& title, const std::string& text) {
        return YesNoCancel(title, text) == TDlgAnswer::Yes;
    }
    virtual bool SaveFile(TSaveFileDlg& dlg) = 0;
    // The new-notes dialog "Založení poznámek": true when accepted, with the edited values.
    virtual bool NovyPog(std::string& fileName, TReposHdrM1& hdr, std::string& hint) = 0;
    // The new-drawing dialog "Založení výkresu" (keepsList: the coordinate list beside it is kept);
    // true on OK with the edited header and hint.
    virtual bool NovyQyd(const std::string& fileName, bool keepsList, TReposHdrM1& hdr, std::string& hint,
                         int32_t defScale) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
};

// A window of another subsystem. The operations that only some classes have do nothing in the others.
class TWorkWindow {
public:
    virtual ~TWorkWindow() = default;
    virtual bool Showing() const = 0;
    virtual bool HandleAllocated() const = 0;
    virtual void Close() = 0; // as the window's close request
    // The feature windows (TFLyxFeat, TFLyxFeaZb): attach a catalogue and build their tables.
    virtual void SetFeaM(TFeatureQYD* /*feaM*/) {}
    // The parcel selection (TFQyoObjSel): drop the entries of a source.
    virtual void DeselectGds(TGDSource* /*source*/) {}
    virtual void Show() {}
    // The centroid window (TFCentrInfo): the drawing it shows.
    virtual void SetOwn(TGdsPoly* /*drawing*/) {}
    // The coordinate-file import (TFAsctoSez): the list it works on.
    virtual bool WorksOnList(const TXyzObj0* /*list*/) const { return false; }
};

class TWorkWindows {
public:
    virtual ~TWorkWindows() = default;
    // The application's one window of the class: the existing one, or (create) a new one; nullptr when
    // there is none and none can be made.
    virtual TWorkWindow* AppWindow(std::string_view className, bool create) = 0;
    // A window of the class that the caller owns (the drawing's feature-type window); may be nullptr.
    virtual std::unique_ptr<TWorkWindow> NewWindow(std::string_view className) = 0;
};

struct TWorkGdsPorts {
    TWorkGdsDialogs* Dialogs = nullptr;
    TWorkWindows* Windows = nullptr;
    // TDmLyx.TYPPPD_LIST: the land-use codes of the cadastral code list ("404 SPI", "301", ...).
    std::function<std::vector<std::string>()> TYPPPD_LIST;
    // Closes the window that holds a work database (JVF "jvf_a", VFZE "vfze_a") open, so that the file
    // can be read; nothing while none is bound.
    std::function<void(const std::string& dbFile)> ReleaseWorkDb;
    // The millimetres per unit and the global origin of a DGN file, opened read-only; raises what the DGN
    // model raises. Bound to the DGN drawings' model.
    std::function<void(const std::string& dgnFile, double& mmToE_U, TDPoint& origin)> DgnOrigin;
};

// The bound ports; stand-ins where nothing is bound.
TWorkGdsPorts& WorkGdsPorts();
// Back to the stand-ins (tests, end of the program).
void ResetWorkGdsPorts();
// The names of the ports (and of the global helper) still served by stand-ins.
std::vector<std::string> WorkGdsUnboundPorts();

} // namespace tarvo
