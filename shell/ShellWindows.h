// Windows of other subsystems that the shell opens, made by factories registered under their class
// names: one window per class, created on first use and kept until it is closed.
#pragma once

#include "foundation/SIGLIB.h"             // TDPoint
#include "workdrawing/DWorkGds_Ports.h" // TWorkWindow, TWorkWindows

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tarvo {

class TShellWindow : public TWorkWindow {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
    bool HandleAllocated() const override { return true; }
    void Close() override { Hide(); }
    // The window calls it whenever it hides, the user's close included.
    std::function<void()> OnHide;
};

// The map-sheet corners window.
class TMapSheetWindow : public TShellWindow {
public:
    // Lists the map sheets around the point at the scale (0: the window's own).
    virtual void ListMapy(const TDPoint& centre, uint16_t scale) = 0;
};

// Class names of the windows the shell itself asks for.
inline constexpr const char* WinInfObj = "TFInfObj";
inline constexpr const char* WinEditLyx = "TFEditLyx";
inline constexpr const char* WinKrovKlad = "TFKrovKlad";
inline constexpr const char* WinRedukce = "TFRedukce";      // scale reduction of the map projection
inline constexpr const char* WinTiskSoubor = "TFTiskSoubor"; // text-file printing
inline constexpr const char* WinWmsInfo = "TFWmsInfo";
inline constexpr const char* WinXYClipFormat = "TFXY_ClipFormat";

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
