// Windows of other subsystems that the shell opens, made by factories registered by their class: one
// window per class, created on first use and kept until it is closed.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint
#include "platform/Messages.h" // TReceiverId
#include "shell/commands/AppWindows.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TGDBroker;
class TGDSource;
struct TEventRec;
struct TObjSelect;

class TShellWindow : public TAppWindow {
public:
    // The window calls it whenever it hides, the user's close included.
    std::function<void()> OnHide;
    // The window's receiver of messages; 0 for a window that takes none.
    virtual platform::TReceiverId Receiver() const { return 0; }
};

// The WMS feature information: emptied before every search of the objects near a point.
class TWmsInfoWindow : public TShellWindow {
public:
    virtual void Clear() = 0;
};

// The length-and-area list of picked objects.
class TLengthAreaWindow : public TShellWindow {
public:
    // A picked object's area (square metres) and length (metres).
    virtual void Pridej(const TObjSelect& o, double area, double length) = 0;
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
    // Shown modally; whether the user confirmed.
    virtual bool Execute() { return false; }
    // Connects the cadastral office's WMS as a layer; false when it could not.
    virtual bool OpenKnWms() { return false; }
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

// "JPU", the land-consolidation data window.
class TJpuDataWindow : public TShellWindow {
public:
    virtual void ShowFirstPage() = 0;
    virtual std::string JmJpu() const = 0;
    virtual void SetJmJpu(const std::string& fileName) = 0;
};

// The land-take project window "Projekt zábor": the project file opened or begun (-2 a new project, -3 one
// read); the window shows.
class TProjZaborWindow : public TShellWindow {
public:
    virtual int32_t ProjOpen(const std::string& fileName) = 0;
};

// The job manager: while active it shows a file or folder and answers.
class TJobManagerWindow : public TShellWindow {
public:
    virtual bool Active() const = 0;
    virtual int64_t Navigovat(const std::string& path, bool isFolder) = 0;
};

// The reader of text point lists: a text file of points opened through its wizard, shown modally.
// Raises the file system's error when the file cannot be opened.
class TTxtSezReaderWindow : public TShellWindow {
public:
    virtual void LoadTxtSez(const std::string& fileName, bool readOnly) = 0;
};

// The print wizard: a map window's "Lomové body" reaches its composition.
class TPrintWizardWindow : public TShellWindow {
public:
    virtual void SetMalujTecky(bool value) = 0;
    // Writes what its closing keeps for the next start, the wizard staying open.
    virtual void KeepState() = 0;
};

// The active raster chooser: the broker's rasters, shown modally; OK puts the chosen one into Ras, which
// is left as it was otherwise. True on OK.
class TActRasWindow : public TShellWindow {
public:
    virtual bool VyberAktRastr(TGDBroker& Bro, TGDSource*& Ras) = 0;
};

// The registry is also the work drawing's window port.
class TShellWindows : public TAppWindows {
public:
    using TFactory = std::function<std::unique_ptr<TShellWindow>()>;

    // An empty factory registers the class as one that makes nothing.
    void Register(TWinClass c, TFactory factory);
    bool Registered(TWinClass c) const { return FFactories.count(c) > 0; }
    // The window of the class when it exists.
    TShellWindow* Find(TWinClass c) const;
    // The window of the class, created on first use; none when the class makes nothing.
    TShellWindow* Get(TWinClass c);
    // The window of the class as what the caller asks of it; none when it is not that.
    template <class T> T* Get(TWinClass c) { return dynamic_cast<T*>(Get(c)); }
    template <class T> T* Find(TWinClass c) const { return dynamic_cast<T*>(Find(c)); }
    // Frees the window of the class when it exists; while a frame runs, as FreeWindow does.
    void Close(TWinClass c);
    TAppWindow* AppWindow(TWinClass c, bool create) override;
    std::unique_ptr<TAppWindow> NewWindow(TWinClass c) override;
    // The registry forgets the window at once; it is freed from the event loop once no frame runs, so a
    // window may ask for its own freeing from its handlers.
    void FreeWindow(TWinClass c) override;
    // Closes every window that shows, as its close request; walked over a snapshot, as a closing window
    // may free itself or another.
    void CloseShown();
    // Frees every window and forgets the factories.
    void Reset();

private:
    std::map<TWinClass, TFactory> FFactories;
    std::map<TWinClass, std::unique_ptr<TShellWindow>> FWindows;
    std::vector<std::unique_ptr<TShellWindow>> FFreed; // forgotten, waiting for the frames to return
};

} // namespace tarvo
