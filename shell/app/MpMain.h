// The main window: the menu bar with its layer switches and view buttons, the toolbars, the multiple-
// document area of the map windows, the progress label and gauge of the status line, the main
// window's receiver on the message bus, and the command table and global helper it creates in this
// order. Closing asks through the helper; the end closes the map windows last first.
//
// The window's parts live in modules of their own: MpMain_Layout (menus and toolbars), MpMain_Settings
// (the settings file), MpMain_Start (first showing, first activation, the start-up messages and idle
// tasks), MpMain_Menus (the menus' state and the settings menu).
#pragma once

#include "display/DGBroker_Blizke.h"    // THledRec
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/SIGLIB.h"          // TDRect
#include "foundation/qt/QtForms.h"      // TQtPlacementTarget
#include "platform/Controls.h" // TShiftState
#include "platform/Messages.h"
#include "shell/MpMain_Workspace.h"  // TWorkspaceHost
#include "shell/MpMain_Settings.h"   // TMruList

#include <QMainWindow>

#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QFontDialog;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QMdiSubWindow;
class QProgressBar;
class QSystemTrayIcon;
class QTimer;
class QToolBar;
class QToolButton;

namespace tarvo {

class TCmdAction;
class TCmdQActions;
class TCmdReceiver;
class TShapeCmds;
class TWorkDrawingCmds;
struct TCmdRow;
class TFProtokol;
class TGDBroker;
class TGDSource;
class TGDView;
class TGdsPoly;
class TMainOpen;
class TMpChildF;
class TMpChildF_;
class TProgressGauge;
class TProgressLabel;
class TPartnerParcels;
class TStatBar;
class TXyzObj0;
struct TEventRec;
struct TMenuItemsInput;

class TMainForm : public QMainWindow {
public:
    // Raises ECmdLstNumbering when the command table's numbering fails (the lines were shown).
    // params: the program's parameters without the program file.
    explicit TMainForm(std::vector<std::string> params = {});
    ~TMainForm() override;

    QMdiArea* MdiArea() const { return FMdi; }
    QLabel* LabProgress() const;
    QProgressBar* Gauge1() const;
    TStatBar* StatBar() const { return FStatBar; }
    TFProtokol* FProtokol() const { return FProtokolPane; }
    QMenu* PopupSyst() const { return FPopupSyst; }
    TMainOpen& Open() const { return *FOpen; }
    // The pointer readout becomes the broker's watch hook when the start-up has finished.
    void BindPointerReadout();
    // Map window "W<number>" with its view, shown; the view.
    TGDView* NewMapWindow(int32_t number);
    // The map windows among the children, in creation order.
    std::vector<TMpChildF*> MapWindows() const;
    TMpChildF* MapWindowOf(const TGDView& v) const;
    // Places the children side by side (the minimised ones stay).
    void TileMapWindows();
    // How 1327 makes a new window's view (tests make it fail); empty: the window's own.
    std::function<void(TMpChildF_& window)> CreateMapView;
    TWorkspaceHost WorkspaceHost();
    TProgressLabel* ProgressLabel() const { return FProgressLabel.get(); }
    TProgressGauge* ProgressGauge() const { return FProgressGauge.get(); }
    platform::TReceiverId Receiver() const { return FReceiver; }
    TCmdQActions& Actions() const { return *FActions; }

    // The menu bar and its menus in their order, with the layer switches, the active-window label and
    // the view buttons on the bar's corner.
    QMenuBar* TBMainMenu = nullptr;
    QMenu *mnVykres = nullptr, *mnSluzby = nullptr, *mnProtokoly = nullptr, *mnRastr1 = nullptr,
          *mnDgn = nullptr, *mnObr = nullptr, *mnPoznamky = nullptr, *mnShp = nullptr, *mnPohled = nullptr,
          *mnOkna = nullptr, *mnNapoveda = nullptr;
    QMenu* mnNastaveni = nullptr;
    QToolButton *Sb_F9 = nullptr, *Sb_F10 = nullptr, *Sb_F12 = nullptr;
    QLabel *Lab_F9 = nullptr, *Lab_F10 = nullptr, *Lab_F12 = nullptr, *LabOknoWM = nullptr;
    std::array<QToolButton*, 8> TbPohled{}; // view buttons of the menu bar, view commands 1..8
    QToolBar *TBToolMain = nullptr, *TBToolPoz = nullptr, *TBToolPohledy = nullptr;
    QLabel* TBLabOkno = nullptr;                  // the view toolbar's label
    std::array<QAction*, 8> TBPohledy{};          // the view toolbar's buttons, Tag 1..8
    QToolButton *TbPripojWms = nullptr, *TbPripoj = nullptr, *TbPoznOpen = nullptr, *TbOblibene = nullptr;
    QMenu *PopMruPripoj = nullptr, *PopMruOpen = nullptr, *PopWms = nullptr, *PopRefVyk = nullptr,
          *PopMruOblibene = nullptr;
    QFontDialog* FontDialog1 = nullptr;
    QTimer* Timer1 = nullptr;
    // Items of the settings menu and the other menus of the window.
    QAction *TBItem62 = nullptr, *mnFont = nullptr, *mnMonitor1 = nullptr, *mnCernaOkna = nullptr,
            *TbSelHiliteCol = nullptr, *TbSelEditCol = nullptr, *mnSeznamRefVyk = nullptr, *TBTestCUZK = nullptr,
            *TBplochyHa = nullptr, *TbAutoSave = nullptr, *TbAutoRestore = nullptr, *TBKoleckoMys = nullptr,
            *tbXYDoSchtanky = nullptr, *TbWmsProxy = nullptr, *TBHesloWSDP = nullptr, *TBItem42 = nullptr,
            *TBItem7 = nullptr, *TBItem12 = nullptr, *mnTrData = nullptr, *GPS1 = nullptr,
            *TBTestujKnCuzak = nullptr, *TBZmenaPohledu = nullptr, *mnRasSetAct = nullptr,
            *TbShpExportXYZ = nullptr, *mnNove3dOkno = nullptr;
    TMruList MruOpen{"MruOpen", 8}, MruPripoj{"MruPripoj", 8}, MruOblibene{"MruOblibene", 0};

    // State shared by the window's parts.
    int32_t FProtokolFixH = 0, FProtokolFloatH = 0, FProtokolFloatW = 0;
    std::string RegExt;
    int32_t JeAuto = 0; // 1 created, -1 while the first activation runs, 0 afterwards
    bool Startuj = false;
    bool JeRestart = false;
    int32_t FIdleStat = 0;
    int32_t NumZxl = 0;
    TGDSource *wDgn = nullptr, *wObr = nullptr, *wShp = nullptr;
    TGDSource* rrr = nullptr;
    TGDSource* RegGds = nullptr;
    // The object highlighted under the pointer, its source and its snap details.
    TGDSource* HiliteGds = nullptr;
    TObjSelect HiliteObj;
    THledRec HiliteHled;
    // The dispatch of the views' input events.
    bool JedeEvent = false; // an event is being dispatched
    bool JePomCur = false;  // the auxiliary cursor shows the highlighted object's snap point
    TGDBroker* aGdb = nullptr;
    platform::TPoint OldevXY, PosevXY;
    TDPoint EVRXY_0;
    TXyzObj0* ActXYZ = nullptr;
    std::string SumMerDel;
    std::string HelpFile;
    // Reads a file list into the helper's open list (the opening of files binds it).
    std::function<void(const std::string& listFile)> ReadFileList;
    // Fills the favourite-drawings menu from the helper's list file (the favourite drawings bind it).
    std::function<void(QMenu& menu)> FillRefVyk;

    // Settings (MpMain_Settings.cpp).
    void RestoreSettings(const platform::TMemIniFile& ini);
    void SaveSettings(platform::TMemIniFile& ini);
    // Restores the placement and the stored properties, then the settings.
    void RestorePlacement();
    void SavePlacement();

    // Start-up (MpMain_Start.cpp).
    void FormShow();
    void FirstActivation();
    void StartDone();
    void StartIdleTasks(int64_t wParam);
    // One round of the idle tasks; false when none remains.
    bool IdleRound();
    // Reads the command line into the helper's open list.
    void ReadCommandLine();

    // The partner channel (MpMain_Partner.cpp): the channel window of the own channel name, the
    // partner's parcel lists, the tray while the channel exists.
    void CreateChannelWindow();
    // The end that nobody is asked about (the partner's request, a termination signal): as "Konec" answered
    // Yes, from the event loop.
    void EndWithoutAsking();
    // Runs once the window has been taken down (its tool windows closed): the run ends with it, also while
    // a window that refused its close still shows.
    std::function<void()> OnEnded;
    void RestoreApplication();
    TPartnerParcels& Partner();
    QSystemTrayIcon* RxTrayIcon1 = nullptr;
    QMenu* PopupTray = nullptr;
    bool Minimalizovano = false;

    // Commands (MpMain_Cmd.cpp): one runs at a time.
    void StartCmd(uint16_t cmd, const std::any& param = {});
    // toReceiver false: the command's receiver was freed and is not told.
    void EndCmd(bool toReceiver = true);
    // The drawing under edit as the receiver of edit commands; none without one.
    std::function<TCmdReceiver*()> EditDrawing;
    // Commands of 1156 and 1162 that the window carries out itself or that other parts of it bind
    // (opening files, the workspace), by number.
    std::map<uint16_t, std::function<void()>> OwnCommands;
    // Disables every command that nothing in the program carries out, whatever the enable operations
    // set; the menus' update runs it again as windows are registered.
    void MarkUnbuiltCmds();
    bool CmdHasHandler(const TCmdRow& row, const TCmdAction& action) const;
    std::unique_ptr<TWorkDrawingCmds> LyxSelC; // the drawing of the centroid selection
    // The DGN batch operations, bound at start-up: Run carries out a number on the DGN drawing under
    // edit with its cadastral-area code and gives the code back; Provadi says which numbers it has;
    // AddMsl adds links to the drawing after the element filter's OK and names the copy it wrote.
    struct TDgnDavka {
        std::function<int32_t(TGDSource& dgn, uint16_t cmd, int32_t katuze)> Run;
        std::function<bool(uint16_t cmd)> Provadi;
        std::function<std::string(TGDSource& dgn, QWidget* owner)> AddMsl;
        std::function<void(TGDSource& dgn, QWidget* owner)> CopySel;
    } DgnDavka;

    // Menus (MpMain_Menus.cpp).
    void UpdateMenuItems();
    TMenuItemsInput MenuItemsInput() const;
    void SetCernaOkna(bool black);
    // The items of other subsystems' windows: enabled while the registry can make them.
    void UpdateWindowItems();
    // A button of the view toolbar, by its Tag.
    void ViewToolbarClick(int32_t tag);
    // "Auto test připojení KN" switched: on tests at once; off ends command 202 and unchecks and disables it.
    void AutoTestCuzkClick(bool on);
    void SendFontToAllForms();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildLayout();
    void BuildMenus();
    void BuildToolbars();
    void BuildSettingsMenu();
    void HandleMessage(platform::TMessage& m);
    // The start-up messages; false for other messages.
    bool HandleStartMessage(platform::TMessage& m);
    bool HandleCmdMessage(platform::TMessage& m);
    bool HandlePartnerMessage(platform::TMessage& m);
    void ToTray();
    // With a partner the close box minimises; true when the event was taken.
    bool CloseBoxToTray(QCloseEvent* event);
    TCmdReceiver* CmdDrawing() const;
    TCmdReceiver* CmdShape() const;
    TCmdReceiver* CmdObr() const;
    TCmdReceiver* CmdTarget(uint16_t cmd) const;
    void StartOwnCmd(const TCmdRow& row);
    void EndOwnCmd(const TCmdRow& row);
    bool OwnCmdMayStart(uint16_t cmd) const;
    void StartMerDelObj();
    void Soubory(uint16_t cmd);
    void BindOwnCommands();
    // The drawing batches of the work drawing under edit among them (MpMain_Batches.cpp).
    void BindDrawingBatches();
    // The drawing exports of the drawing under edit (MpMain_Export.cpp): their commands and their menu.
    void BindExportCommands();
    void BuildExportMenu();
    // "Pozemkové úpravy" of "&Poznámky": the land-consolidation documents of the drawing under edit.
    void BuildPozUprMenu();
    void BuildGpXlsMenu();
    // The land-use symbol items after the database comparison in "&Poznámky".
    void BuildLandUseItems();
    void RunOwnCommand(uint16_t cmd);
    void LyxDavka(uint16_t cmd);
    // Command 83 after its question: the drawing's elements deleted, the count shown.
    void DeleteWholeDrawing(TGdsPoly& q);
    void PickAction(int64_t kind, const std::any& data);
    void ShowQyd2();
    void ClearSelection();
    void Destroy();
    void CreateStatusLine();
    // The opener's share of the window: recent files, extensions, menus, commands.
    void BindOpener();
    void FillRefVykMenu(QMenu& menu);
    // The favourites' check marks, from the open layers unless only the clicks' own marks are shown.
    void RefVykChecks(QMenu& menu, bool fromBroker = true);
    void AutoSaveWorkspace();
    // 1253: the workspace restored between two rounds of messages, then every view redrawn.
    void RestoreWorkspaceMsg();
    void StatPanelClick(int panel, QPoint at);

    // Map windows and marks (MpMain_MapWin.cpp).
    bool HandleMapWinMessage(platform::TMessage& m);
    TMpChildF& CreateMapWindow(int32_t number);
    void NewMapWindowMsg();
    // "3D okno": the 3D window on or off.
    void Switch3dWindow(bool on);
    void FitNewView(QWidget* window);
    bool MapWindowsContain(const QWidget* w) const;
    void UpdateViewButtons();
    void SetMinuleStates(TMpChildF* w, const TGDView& v);
    void ViewChanged(TGDView* v);
    void ActiveViewChanged(TGDView* v);
    void WindowClosed(const std::any& what);
    void ZoomToRect(const TDRect& r);
    void MarkIdentification(const TEventRec& e);
    void MarkCurrentPoint(bool show, TGDView* view);
    void ShowArrow(int64_t how, const TObjSelect* o, double radius);
    void ShowGps(const TObjSelect* o);
    void SourceClosing(TGDSource* g);
    void DbInfoCount(bool up);
    void ShowViewMenu(QMenu* items);
    void MapWindowActivated(QMdiSubWindow* sub);
    // The layer switches F9, F10, F12 over the active view, the label showing name (MpMain_Layers.cpp).
    void RefreshLayerSwitches(const std::string& name);
    std::array<QToolButton*, 3> LayerSwitches() const;
    void FillLayerPopup(QToolButton* button, QMenu* menu);
    void LayerSwitched(const TCmdAction* a);
    // The highlighted object loses its highlight and is forgotten.
    void ReleaseHighlight();

    // Input events of the views (MpMain_CmdEvent.cpp).
    void ViewEvent(const TEventRec& original);
    void PointerMoved(const TEventRec& e);
    void ModifierKey(const TEventRec& e);
    void WheelEvent(const TEventRec& e);
    void Identify(TEventRec& e);
    // The objects near the event's point in the active view, under the hourglass.
    void SearchNear(const TEventRec& e);
    // The object nearest to p in the view's tree highlighted, the auxiliary cursor on its snap point.
    void HighlightNear(TGDView& v, const TDPoint& p, platform::TShiftState shift);
    void CommandEvent(TEventRec& e);
    void CommandPick(uint16_t cmd, const TEventRec& e);
    void KeyboardPanZoom(const TEventRec& e);
    // Temporary snap modes of Ctrl and Alt; the user's mode comes back with the last one.
    void TempSnap(uint16_t mode);
    void UserSnapBack();
    // One-key map commands (MpMain_CmdKeys.cpp).
    void MapKey(uint16_t key, platform::TShiftState shift);
    void CtrlUp(uint16_t key, platform::TShiftState shift);
    // The active view when the pointer lies inside its window.
    TGDView* ViewUnderPointer() const;

    void SetBusy(bool busy);

    QMdiArea* FMdi;
    TQtPlacementTarget FPlacement;
    TStatBar* FStatBar;
    TFProtokol* FProtokolPane = nullptr;
    QMenu* FPopupSyst = nullptr;
    std::unique_ptr<TMainOpen> FOpen;
    std::unique_ptr<TProgressLabel> FProgressLabel;
    std::unique_ptr<TProgressGauge> FProgressGauge;
    std::unique_ptr<TCmdQActions> FActions;
    std::unique_ptr<TWorkDrawingCmds> FWorkDrawing;
    std::unique_ptr<TShapeCmds> FShapeCmds; // the receiver of the shapefile under edit (wShp)
    std::unique_ptr<TPartnerParcels> FPartner;
    QTimer* FIdleTimer = nullptr;
    std::vector<std::string> FParams;
    platform::TReceiverId FReceiver = 0;
    bool FShown = false;
    bool FMenuHooksBound = false;
    QMetaObject::Connection FFocusHook; // the application's focus changes, dropped at the end
    bool FDestroyed = false;
    bool FEndWithoutAsking = false; // a termination signal or the partner ends: a refusal cannot hold it
};

} // namespace tarvo
