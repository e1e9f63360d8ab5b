// "Výběr centroidů": the work drawing's parcel-number selection. An ordered list of cadastral parcels,
// each tied when possible to a parcel centroid of the drawing; parcels come from clicks in the drawing,
// from its selected centroids, from the fence or from a file, and go back out as CSV files, the
// clipboard, a selection in the drawing, sums of registered areas and the drawing's parcel functions.
#pragma once

#include "cadastre/window/EnHledAdo.h" // TKnWindowFilter
#include "display/DgData_DbList.h"     // TDbSelRec1A
#include "foundation/DMemRec_ParCis.h"
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QLineEdit;
class QListView;
class QMenu;

namespace tarvo {

class TGdsPoly;
struct TEventRec;

// Sent to all forms after every change of a drawing's parcel list: wParam the number of entries,
// lParam the drawing (TGdsPoly*).
constexpr uint32_t GDM_PARCELLISTCHANGED = 1402;

class TFVybParCis : public QWidget,
                    public TShellWindow,
                    public TGdsBoundWindow,
                    public TCmdEventWindow,
                    public TVybParCisWindow {
public:
    explicit TFVybParCis(QWidget* parent = nullptr);
    ~TFVybParCis() override;

    void Show() override;
    void Hide() override;
    bool Showing() const override { return isVisible(); }
    // Closing tells the main window, which ends the running command (1332).
    void Close() override;
    platform::TReceiverId Receiver() const override { return FReceiver; }

    // Attaches the drawing (nothing for the one attached): a new list for it, the commands of its kind.
    void NastavGds(TGdsPoly* drawing);
    void SetGDS(TGdsPoly* drawing) override { NastavGds(drawing); }
    TGdsPoly* GDS() const { return FGDS; }
    THlParCis_N& FHlParCisN() override { return *FList; }
    THlParCis_N& HlParCisN() { return *FList; }
    // The drawing's events of the command: a left click alone adds the picked parcel.
    void CmdEvent(TEventRec& e) override { Vloz(e); }
    void Vloz(const TEventRec& e);
    // Loads a parcel list file: 0 replaces the list, 1 adds to it, 2 removes from it.
    int32_t ParcelyFromCsvDbf(const std::string& FileName, int32_t Typ) override;
    void TbSelGrafikaClick() override;

    // The commands of the window, as their buttons run them (the file ones with the file chosen).
    void SelPlus();
    void SelMinus();
    void FenceAdd(bool remove);
    void EraseCurr();
    void EraseAll() override;
    void EraseNeGraf();
    void Move(int32_t by);
    void ToClip();
    void PisCsv(const std::string& FileName);
    void PisIskn(const std::string& FileName);
    void SumDB();
    void SumDbKult();
    void ProjPriznak(int32_t value);
    void ProjdiSel();
    // Drag of entry from onto entry to (to past the last takes the last): their Index exchanged.
    void SwapIndex(int32_t from, int32_t to);
    // A click in the list: the entry becomes current and its element is shown.
    void ShowEntry(int32_t row);
    // The list's text of the entry.
    std::string EntryText(int32_t row);
    int32_t Current() const { return FCurrent; }
    // The enabling of the commands by the list, the drawing's selection and the fence.
    void UpdateActions();

    QListView* ListBox() const { return FView; }
    QLineEdit* edPolomer() const { return FPolomer; }
    QAction* Action(const char* name) const;
    std::string Vykres;
    bool FJeQYD = false;
    int32_t dbtypa = 0;
    int32_t FLastElInd = -1;
    TObjSelect Osel;

private:
    class TModel;
    void OnMessage(platform::TMessage& m);
    void Changed();
    void RefreshCaption();
    void Renumber();
    void Resort();
    void TakeFence();
    // The drawing's elements of the parcel into sela; false when there are none.
    bool LinkedElements(const THlParCisRec_2& rec);
    // The position of the parcel in the list (by FCompPc), -1 when none.
    int32_t Najdi(const THlParCisRec_2& rec);
    // The parcel added as a click adds it; false when nothing was added.
    bool Pridej(THlParCisRec_2 rec, bool firstOther);
    void RemoveAt(int32_t row);
    bool Selected(int32_t elInd);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void BuildActions();

    TGdsPoly* FGDS = nullptr;
    std::unique_ptr<THlParCis_N> FList;
    TDbSelRec1A sela;
    int32_t SelI = -1;
    int32_t FCurrent = -1;
    int32_t FDisableControls = 0;
    TKnWindowFilter FFence;
    int32_t FDragFrom = -1;
    platform::TReceiverId FReceiver = 0;
    TModel* FModel;
    QListView* FView;
    QLineEdit* FPolomer;
    QMenu* FFunkce;
};

std::unique_ptr<TShellWindow> CreateVybParCis();

} // namespace tarvo
