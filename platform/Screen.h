// The screen and its forms as the placement and arrangement code sees them: the primary screen's
// size and resolution, the monitors with their work areas, and every form as a placement target.
// The program binds Qt adapters (QScreen, QWidget); without a binding a fixed 1920 x 1080 screen at
// 96 pixels per inch with no forms is in force, which is what headless code and tests see.
#pragma once

#include "platform/Color.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo::platform {

enum class TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };

// Where a form is put when it is first shown.
enum class TPosition : uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

// Show commands of a window placement.
constexpr uint32_t SW_HIDE = 0;
constexpr uint32_t SW_SHOWNORMAL = 1;
constexpr uint32_t SW_SHOWMINIMIZED = 2;
constexpr uint32_t SW_SHOWMAXIMIZED = 3;
// Placement flag: the minimised position is set.
constexpr uint32_t WPF_SETMINPOSITION = 1;

struct TWindowPlacement {
    uint32_t flags = 0;
    uint32_t showCmd = SW_SHOWNORMAL;
    TPoint ptMinPosition; // 0, 0 where the platform keeps none
    TPoint ptMaxPosition;
    TRect rcNormalPosition;
};

// A text drawn over a form's window with a transparent background.
struct TWindowText {
    std::string Text; // UTF-8
    int32_t X = 0, Y = 0;
    double Angle = 0;   // degrees, counter-clockwise
    int32_t Height = 0; // pixels
    TColor Color = clBlack;
    std::string FaceName;
    bool Bold = false, Italic = false, Underline = false;
};

// A form of the program, seen through what placement, arrangement and window helpers need.
class TPlacementTarget {
public:
    virtual ~TPlacementTarget() = default;

    virtual TWindowPlacement GetPlacement() const = 0;
    virtual void SetPlacement(const TWindowPlacement& p) = 0;
    virtual TRect BoundsRect() const = 0;
    virtual void SetBounds(const TRect& r) = 0;
    virtual TWindowState WindowState() const = 0;
    // apply false: the state is only remembered (MDI windows take it when they are shown).
    virtual void SetWindowState(TWindowState state, bool apply) = 0;
    virtual bool Visible() const = 0;
    virtual TPosition Position() const = 0;
    virtual void SetPosition(TPosition p) = 0;
    // The form is being edited in a designer; position changes then leave it alone.
    virtual bool Designing() const = 0;
    virtual void SetDesigning(bool designing) = 0;

    virtual bool IsMainForm() const = 0;
    virtual bool HasMainForm() const = 0;
    virtual bool IsMDIChild() const = 0;
    virtual bool IsMDIFrame() const = 0;
    virtual bool ApplicationMinimized() const = 0;
    // Posted: the application minimises itself once the current event is handled.
    virtual void MinimizeApplication() = 0;

    virtual void Repaint() = 0;
    virtual void DrawWindowText(const TWindowText& text) = 0;
};

struct TMonitor {
    TRect Bounds;
    TRect WorkArea; // without task bars and docks
};

class TScreenSet {
public:
    virtual ~TScreenSet() = default;
    virtual int32_t Width() const = 0; // primary screen, pixels
    virtual int32_t Height() const = 0;
    virtual int32_t PixelsPerInch() const = 0;
    virtual std::vector<TMonitor> Monitors() const = 0;
    virtual TRect DesktopRect() const = 0;
    // Every form of the program, in creation order.
    virtual void ForEachForm(const std::function<void(TPlacementTarget&)>& fn) const = 0;
};

// A screen without a display: fixed values that tests may change.
class TFixedScreen : public TScreenSet {
public:
    int32_t FWidth = 1920, FHeight = 1080, FPixelsPerInch = 96;
    std::vector<TMonitor> FMonitors{{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}};
    std::vector<TPlacementTarget*> FForms;

    int32_t Width() const override { return FWidth; }
    int32_t Height() const override { return FHeight; }
    int32_t PixelsPerInch() const override { return FPixelsPerInch; }
    std::vector<TMonitor> Monitors() const override { return FMonitors; }
    TRect DesktopRect() const override;
    void ForEachForm(const std::function<void(TPlacementTarget&)>& fn) const override;
};

struct TScreenContext {
    TScreenSet* Bound = nullptr; // SetScreen's, not owned
    TFixedScreen Fallback;

    void Reset() {
        Bound = nullptr;
        Fallback = {};
    }
};
TScreenContext& ScreenCtx();

// The screen set in force; SetScreen(nullptr) restores the fixed default. Not owned.
TScreenSet& Screen();
void SetScreen(TScreenSet* screen);

} // namespace tarvo::platform
