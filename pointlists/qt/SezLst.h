// The text window of one coordinate list: a virtual grid with one row per point, the number box that
// finds points, the bar that steps through the selected points, the menus of the list commands and the
// popup of the current point. It keeps the map in step (the current point marked, a point offered for
// dragging) and answers the list messages addressed to it.
#pragma once

#include "display/DgData.h" // TGdsWindow
#include "platform/Messages.h"
#include "pointlists/SezObj0.h" // TDSezMsg

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class QAction;
class QByteArray;
class QCheckBox;
class QLabel;
class QMenu;
class QMimeData;
class QTableView;
class QToolBar;

namespace tarvo {

class TCisBodEdit;
class TSezLstModel;
class TFsezLst;

// A command of the program's command table as the window offers it.
struct TSezLstCmd {
    std::string Caption;
    std::string Hint;
    bool Built = false; // the program carries it out
};

// What the window reaches of the program and of the windows of other subsystems; each may be unbound.
// A command whose window is unbound is disabled.
struct TSezLstPorts {
    // The command table: the caption and state of a command (false when the table lacks it), and
    // running it as its menu item does.
    std::function<bool(uint16_t Cmd, TSezLstCmd& Out)> CmdInfo;
    std::function<void(uint16_t Cmd)> RunCmd;
    // The program's drag point (TMainPom.DragBod).
    std::function<TDSezMsg*()> DragBod;
    // The owner of the windows (the main window).
    std::function<QWidget*()> Owner;
    // Windows of other subsystems: the export window on a page ("TxtOut", "DgnOut", "DbfOut",
    // "NewSez"), the transformation by identical points, the description-sheet editor (control-network
    // points or not) and the Excel print of the list.
    std::function<void(TXyzObj0&, const std::string& Page)> Export;
    // The export page has a writer (the commands of the others stay disabled); the export goes on after
    // the transformation (1371 with lParam 2).
    std::function<bool(const std::string& Page)> ExportStrana;
    std::function<void()> ExportPokracuj;
    std::function<void(TXyzObj0&)> Transformace;
    std::function<void(TXyzObj0&, bool PPBP)> Mistopisy;
    std::function<void(TXyzObj0&)> TiskXls;
    // Windows of the list subsystem that come later: overview, point selection, find, settings,
    // comparison; each is opened with the window as parent.
    std::function<void(TXyzObj0&, TFsezLst&)> Prehled;
    // The point selection shown over the window; when the user is done with points selected (for the plan
    // parts' answer, in any case) it posts Odpoved (0 none) to Komu. False when the program has none.
    std::function<bool(TXyzObj0&, TFsezLst&, uint32_t Odpoved, platform::TReceiverId Komu)> Vyber;
    std::function<void(TXyzObj0&, TFsezLst&)> Hledej;
    std::function<void(TXyzObj0&, TFsezLst&)> Vlastnosti;
    std::function<void(TXyzObj0&, TFsezLst&)> Porovnani;
};
TSezLstPorts& SezLstPorts();

// The mime type of a point dragged from the list window; the program's DragBod holds the point.
inline constexpr char SezLstDragFormat[] = "application/x-tarvo-sezlst-point";
// The payload of a drag of the point of that record index: the index and this run's own mark, which
// another program (a second one of ours too) cannot know.
QByteArray SezLstDragData(int32_t Index);
// The program's drag point when the data is this run's drag of it from a window of List; none for any
// other data, a drag that is over, another list's point or another program's drag.
const TDSezMsg* TazenyBodSeznamu(const QMimeData& Data, const TXyzObj0* List);

// Window messages of the list window.
constexpr uint32_t GDM_SEZGRIDCMD = 1158;   // a list service command (wParam)
constexpr uint32_t GDM_SEZGRIDBATCH = 1159; // a list batch command (wParam)
constexpr uint32_t GDM_SEZFONT = 1153;
constexpr uint32_t GDM_SEZFIND = 1229;      // lParam TCisloBoduKM*: find it or the nearest; result 1 found
constexpr uint32_t GDM_SEZSHOWPOINT = 1346; // lParam TObjSelect*
constexpr uint32_t GDM_SEZTRANSF = 1371;    // lParam 1: transform the selected points; 2: go on exporting
constexpr uint32_t GDM_SEZXLS = 1407;
constexpr uint32_t GDM_SEZHLEDEJ = 3025;    // search the number in the box
constexpr uint32_t GDM_SEZFOCUS = 3026;
constexpr uint32_t GDM_SEZDRAG = 3027;

class TFsezLst : public QWidget, public TGdsWindow {
public:
    explicit TFsezLst(QWidget* Owner = nullptr);
    ~TFsezLst() override;

    // The command numbers the window carries out with the windows that are bound now.
    static bool Provadi(uint16_t Cmd);
    // The command is one of the list services and batches that the main window hands to the window.
    static bool JeOknaPrikaz(uint16_t Cmd);

    TXyzObj0* XYZ() const { return FXYZ; }
    void SetXYZ(TXyzObj0* Value);
    platform::TReceiverId Receiver() const { return FReceiver; }

    bool FindBod(const TCisloBoduKM& Cb);
    bool FindNearest(TCisloBoduKM* Cb);
    // Makes the list's current record the active row.
    void SetToBodInd();
    // Stepping through the selection: 0 first, 1 prior, 2 next, 3 last.
    void KrokVyberu(int Kam);
    // The selected points as text on the clipboard.
    void JakoTextDoSchranky();
    // The selected points' image coordinates through the layer's auxiliary transform.
    void TransformujVybrane();
    // The window's state of a command (false when it is hidden or disabled).
    bool CmdEnabled(uint16_t Cmd) const;
    bool CmdVisible(uint16_t Cmd) const;
    void RefreshCmds();

    // TGdsWindow
    bool HandleAllocated() const override { return true; }
    void Close() override;
    void Free() override;

    // For tests and the program: the parts of the window.
    QTableView* Grid() const { return Lst1; }
    TSezLstModel* Model() const { return FModel; }
    TCisBodEdit* CisBod() const { return edCisBod; }
    QToolBar* SelBar() const { return FSelBar; }
    QMenu* Popup() const { return FPopup; }
    QAction* Akce(const std::string& Name) const;
    int32_t ActRow() const { return FActRow; }
    void SetActRow(int32_t Row);
    bool Najizdej() const;
    bool ZapisMozny() const { return FZapisMozny; }
    // The open comparison of this list (a child window); empty once it is gone.
    QPointer<QWidget> FSrovSez;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Zprava(platform::TMessage& m);
    void BuildMenus();
    QAction* PrikazAkce(QMenu* Menu, uint16_t Cmd, const char* Caption = nullptr);
    QAction* VlastniAkce(QMenu* Menu, const std::string& Name, const char* Caption, const char* Shortcut,
                         std::function<void()> Run);
    void SezGridCmd(uint16_t Cmd);
    void SezBatch(uint16_t Cmd);
    void Hledej();
    void NastavTitulek();
    void ZmenaVyberu(int32_t Count);
    void OznacVMape();
    void NabidniKTazeni();
    void OtevriPopup(const QPoint& At);
    // The closing steps, once, while the list still lives.
    void Odpoj();
    int32_t ScaledPx(int px) const;

    TXyzObj0* FXYZ = nullptr; // not owned
    TSezLstModel* FModel = nullptr;
    QTableView* Lst1 = nullptr;
    TCisBodEdit* edCisBod = nullptr;
    QCheckBox* FNajizdej = nullptr;
    QToolBar* FSelBar = nullptr;
    QLabel* FSelCount = nullptr;
    QMenu* FPopup = nullptr;
    QMenu *FMenuSluzby = nullptr, *FMenuVstup = nullptr, *FMenuVystup = nullptr, *FMenuDopocty = nullptr;
    std::map<std::string, QAction*> FAkce;      // own entries by name
    std::map<uint16_t, QAction*> FPrikazy;      // command entries by number (the menu's own copy)
    platform::TReceiverId FReceiver = 0;
    bool FEnableCtrl = true;
    bool FZapisMozny = false;
    bool Je_QYD = false;
    int32_t FActRow = -1;
    int32_t MRow = -1;
    int32_t DesM = 2;
    bool Nasel4 = false;
    bool FJeHledam = false;
    bool FOdpojeno = false;
    TDSezMsg DragBod;
};

// Binds the list window as the table window of every list layer and the work drawing's list, and the
// hook by which the main window reaches the window of a list layer.
void BindSezLstWindow();

} // namespace tarvo
