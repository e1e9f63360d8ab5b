// Map windows: the multiple-document children of the main window, each showing one view of the
// helper's broker. TMpChildF_ holds the view on its client control with the rules every map window
// keeps (closing, the wheel, the window's own messages); TMpChildF is the map window of drawings with
// the popup menus, the view submenu and the row of view buttons, all bound to the command table.
#pragma once

#include "foundation/qt/QtForms.h"       // TQtPlacementTarget
#include "foundation/qt/QtViewControl.h" // TQtViewControl
#include "foundation/SIGLIB.h"          // TDPoint
#include "platform/Messages.h"
#include "shell/MapWinDialogs.h" // TMapWinKlad

#include <QMdiSubWindow>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QMdiArea;
class QMenu;
class QToolBar;

namespace tarvo {

class TCmdQActions;
class TFExportEmf;
class TGDSource;
enum TGdsType : uint8_t;
class TGDSpomEl;
class TGDView;

constexpr uint32_t GDM_MAPWHEEL = 8801;     // a map window to itself: 1 zoom by 0.5, 2 zoom by 2, 3 pan
constexpr uint32_t GDM_VIEWACTIVATED = 1172; // to the main window: wParam unused, lParam the view menu
// A window closed: posted to the main window by a freed map window with wParam 191 and lParam
// MapWindowFreed, by hidden forms with the form (GDM_FORMHIDDEN).
constexpr uint32_t GDM_MAPWINFREED = 1330;
constexpr int64_t MapWindowFreed = -21;

// The helper's view commands (1271) on the active view, after pumping messages for one to come up.
void ViewCommand(uint16_t cmd);

class TMpChildF_ : public QMdiSubWindow, public TMapWinKlad {
public:
    // Made inside the area, named name and captioned with it, without a view yet.
    TMpChildF_(QMdiArea& area, const std::string& name);
    // Closes its export, deletes the window's auxiliary elements, frees the view and tells the main
    // window (1330).
    ~TMpChildF_() override;

    // The window's view on its client control, made once; it takes the name and a fixed scale and
    // joins the helper's broker.
    TGDView& CreateView();
    TGDView* GDV() const { return FGDV.get(); }
    TQtViewControl& Control() const { return *FControl; }
    platform::TPlacementTarget& Placement() { return FPlacement; }
    platform::TReceiverId Receiver() const { return FReceiver; }
    // The map window of a view, none for a view of another kind.
    static TMpChildF_* Of(const TGDView& v);

    // The wheel over the window (screen position); Handled when it acted.
    void MouseWheel_(platform::TShiftState shift, int32_t delta, platform::TPoint screenPos, bool& handled);
    // Grid snapping of the window's crosses and sheet grid; none in the base window.
    virtual void UchytGrid(const TDPoint& p, double radius);

    // The S-JTSK sheet grid of the scale 500, 1000, 2000, 5000 or 50000 from 0,0 in this view, kept
    // while its sheet size stays; any other scale removes it.
    void SetKrovKlad(int32_t scale) override;
    // Grid crosses every 500, 200, 100 or 50 m for the codes 1 to 4; other codes remove them.
    void SetKrovKriz(int32_t code) override;
    std::string KladCaption() const override { return windowTitle().toStdString(); }
    TGDView* KladView() const override { return GDV(); }
    int32_t MerKladu() const override { return FJeKrovKlad ? FMerKlad : 0; }
    int32_t MerKrizku() const override { return FJeKrovKriz ? FMerKriz : 0; }
    TGDSpomEl*& Ram2880El() override { return Ram2880; }
    TGDSpomEl*& Kriz2880El() override { return Kriz2880; }
    void SetNajezd2880(bool on) override { Najezd2880 = on; }
    // The view centred on the point of the coordinate-entry dialog.
    void StredClick();
    // The view at 1 : DoMeritkoSc about a picked centre.
    void DoMeritkoClick();
    // The address search about the view's centre; the view shows the found point.
    void HledAdrBod_();
    // The pointer onto the program-wide pointer target (message 1262).
    void PointerToTarget();
    // "Do metafile": the window's export, made on first use, shown in colour.
    void ExpEmfClick();

    int32_t kx = 0, ky = 0; // pixel offsets of the last wheel action
    TFExportEmf* FExpEmf = nullptr; // the open export; it tells the window when it goes (1330)
    bool FDKMSede = false;  // DKM drawings shown grey
    int32_t DoMeritkoSc = 0;
    // The sheet grid and the crosses (auxiliary elements), shown or not, and their scales.
    TGDSpomEl* FKrovGrid = nullptr;
    TGDSpomEl* FKrovKriz = nullptr;
    bool FJeKrovKlad = false;
    bool FJeKrovKriz = false;
    int32_t FMerKlad = 0;
    int32_t FMerKriz = 0;
    // The 1:2880 sheet crosses and frame, set by the 1:2880 sheet window, and the snap to the crosses.
    TGDSpomEl* Kriz2880 = nullptr;
    TGDSpomEl* Ram2880 = nullptr;
    bool Najezd2880 = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    virtual void HandleMessage(platform::TMessage& m);
    // The container of the client control, for the rows a derived window adds above it.
    QWidget* Client() const { return FClient; }

private:
    void DeleteGridElements();

    QWidget* FClient;
    TQtViewControl* FControl;
    TQtPlacementTarget FPlacement;
    std::unique_ptr<TGDView> FGDV;
    platform::TReceiverId FReceiver = 0;
    TDPoint FKladRozmer; // the sheet size of the sheet grid
    bool FClosing = false; // the close was accepted
};

class TMpChildF : public TMpChildF_ {
public:
    TMpChildF(QMdiArea& area, const std::string& name, TCmdQActions& actions);
    ~TMpChildF() override;

    // The popup in use: the long one with the site option LongPopup.
    QMenu* Popup() const;
    // Shows or hides the popups' items by the broker's allowed map commands and the view.
    void PopupStates();
    // The window's view submenu "&Pohled", which the main window shows while the window is active.
    QMenu* Nastav1() const { return FNastav1; }
    // The item by its name in the popups or the view submenu; none when there is none.
    QAction* Item(const std::string& name) const;
    // The row of view buttons at the window's top (a title bar takes no buttons here).
    QToolBar* ViewButtons() const { return FButtons; }
    // "Minulé okno" of the popups and of the button row.
    void SetMinuleEnabled(bool enabled);
    // The view became active: the view submenu's name and vertex check, then 1172 to the main window.
    void Activated();

    // The command items of the popups.
    void RotationClick();
    void ScaleClick();
    void DKMgrayedClick(bool grey);
    void MalujtectkyClick();
    // "Vlastnosti kresby": the view's drawing flags through their dialog; on a change the vertex dots follow bit
    // 0x2000, the forms hear of the view and it is drawn anew.
    void VlastnostiKresbyClick();
    // "Výkresy": the view's data-sources window.
    void VykresyClick();
    void CerneOknoClick();
    void BlackAndWhiteClick();
    void RoundScaleClick();
    // Broker status 8, then event code on this view (1131 close, 1267 to 1269 its variants).
    void CloseClick(uint16_t code);
    void StornoClick();
    // An event of code on this view (1130, 1360, 1410).
    void ViewEvent(uint16_t code);
    // "Měřítko okna": the scale picker, then DoMeritkoClick.
    void MeritkoClick();
    // The clipboard items: the view as a picture, a point's coordinates, a length, a direction
    // (south-based, or from the X axis with directionX).
    void DoSchrankyClick();
    void XYDoSchrankyClick();
    void DelkaDoSchrankyClick();
    void SmerDoSchrankyClick(bool directionX);

    void UchytGrid(const TDPoint& p, double radius) override;
    // The settings window of a DXF drawing or a text point list of the view, for this view; the view
    // redraws when the settings changed.
    void EditLayerSettings(TGDSource& dxf);

protected:
    void HandleMessage(platform::TMessage& m) override;

private:
    void BuildPopups(TCmdQActions& actions);
    void BuildViewMenu(TCmdQActions& actions);
    void BuildButtons(TCmdQActions& actions);
    void SetEnglish();
    QAction* Add(QMenu* menu, const char* name, const char* caption, std::function<void()> onClick = {});
    QAction* Link(QMenu* menu, QAction* shared, const char* name);
    // Every item of that name in the popups and the view submenu.
    void ForEachItem(const char* name, const std::function<void(QAction&)>& fn) const;
    // Items of other subsystems' windows: enabled while the registry can make them.
    void WindowItemStates();
    // "Vrstvy DXF", "Textové seznamy": one item per layer of that type in the view.
    void FillLayers(QMenu& menu, TGdsType type, const char* none);

    QMenu* FPopupMenu1;
    QMenu* FPopupMenu2;
    QMenu* FNastav1;
    QToolBar* FButtons = nullptr;
    QAction* FBntMinule = nullptr;
};

} // namespace tarvo
