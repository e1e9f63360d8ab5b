// The magnifier: a small floating window with a view of its own that shows the surroundings of a
// point of a map view (its parent view) at a larger scale and shares that view's drawing sources.
// A press in a map view moves it to the pressed point, and points can then be picked in it. At most
// one exists; the global helper switches it on and off.
#pragma once

#include "display/DGBroker.h" // TEventRec
#include "foundation/qt/QtViewControl.h"
#include "platform/Messages.h"
#include "raster/qt/Olupa_Rules.h"

#include <QWidget>

#include <functional>
#include <memory>

class QMenu;

namespace tarvo {

class TGDView;

// The pointer onto the broker's current point in the parent view.
constexpr uint32_t GDM_MOUSETOPOINT = 1262;
// Posted to the main window by the freed magnifier, lParam the magnifier (TFLupa*, not to be used).
constexpr uint32_t GDM_FORMDESTROYED = 1330;

// What the magnifier needs of the shell.
struct TLupaHost {
    std::function<bool()> CommandRunning;           // a command runs
    std::function<platform::TReceiverId()> Helper;  // the receiver of the view commands (1271)
    std::function<void(uint16_t& key, platform::TShiftState shift)> KeyDown, KeyUp;
    std::function<void()> Freed; // first thing while the magnifier is freed
};

class TFLupa : public QWidget {
public:
    // A floating tool window over parent with its view (named "Lupa", fixed scale) on its client,
    // not yet in a broker.
    explicit TFLupa(TLupaHost host, QWidget* parent = nullptr);
    // Makes the parent view active again when its own view was active, frees the view and posts
    // GDM_FORMDESTROYED to the main window.
    ~TFLupa() override;

    // Moves to the event's point: the sending view becomes the parent, the view is centred on the
    // point keeping scale and rotation, and while a command runs the pointer goes onto the point.
    void FitPunkt(const TEventRec& e);
    // Centres the view on the point keeping scale and rotation; false when it was centred already.
    bool CentreOn(const TDPoint& p);
    // The view follows another parent view (redrawn when it changed).
    void Follow(TGDView* parent);
    // The wheel over the window (screen position); Handled when it acted.
    void MouseWheel_(platform::TShiftState shift, int32_t delta, platform::TPoint screenPos, bool& handled);
    // The popup's items by the broker's allowed map commands.
    void PopupStates();
    // A scale item by its name ("pm250"): the view's scale 1 : the number after two characters.
    void ScaleItemClick(std::string_view itemName);
    QMenu* Popup() const { return FPopup; }
    // The popup's item of that name; none when there is none.
    QAction* Item(const char* name) const;

    TGDView* GDV() const { return FGDV.get(); }
    // The parent view while it is still in its broker.
    TGDView* Parent() const;
    TQtViewControl& Control() const { return *FControl; }
    platform::TReceiverId Receiver() const { return FReceiver; }

    TGDView* ParentGDV = nullptr;
    int32_t kx = 0, ky = 0; // pixel offsets of the next pan
    bool Blocked = false;   // a press in a map view is passed on instead of moving the magnifier

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void HandleMessage(platform::TMessage& m);
    void BuildPopup();
    void ViewEvent(uint16_t code);
    // The placement and "MER_LUPY" of the section "Lupa" of the settings file.
    void RestorePlacement();
    void SavePlacement();

    TLupaHost FHost;
    TQtViewControl* FControl;
    std::unique_ptr<TGDView> FGDV;
    QMenu* FPopup;
    platform::TReceiverId FReceiver = 0;
    bool FRestored = false;
};

} // namespace tarvo
