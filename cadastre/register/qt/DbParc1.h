// The parcel database window of a NYSPA table link: the parcel of a picked element on the first page; on
// the second SQL over the table's folder, filtered by a window of the map or by the work drawing's parcel
// list, its result shown in a grid, its parcels shown in the map, selected or labelled in the drawing, the
// result found in and exported.
#pragma once

#include "foundation/qt/ResultSearch.h"
#include "cadastre/parcel/SelDbCol.h" // TSelDbCollPar
#include "cadastre/register/DbParc1.h"
#include "cadastre/window/EnHledAdo.h" // TKnWindowFilter
#include "display/DgData_DbList.h"
#include "foundation/DMemRec.h"
#include "platform/Messages.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QToolButton;

namespace tarvo {

class TDataSetModel;
class TNyspaLink;
class TVybParCisWindow;

class TFDbParc1 : public QDialog, public TGdsDbForm {
public:
    TFDbParc1(TNyspaLink& link, QWidget* parent = nullptr);
    ~TFDbParc1() override;

    void Show() override { show(); }
    void Hide() override { hide(); }
    void RemoveFromOwner() override { setParent(nullptr); }
    void Free() override;
    int32_t GetDbArea(const TCentrIndex2* pc) override;
    bool GetParTel(const TCentrIndex2* pc, TParTelInfo& Value) override;

    void SetOwn(TGDSource* Value);
    void SpustitSql();
    void VymazatSql();
    void Zobraz();
    void VyberVeQyd();
    void PopisyQyd();
    void FindNext();
    void ExportCsv(bool header);
    void ShowPage(int index);
    // The counters of the parcel list and of the selection.
    void RefreshList();
    void RefreshSel();
    void RefreshButtons();
    // The first page's height: caption, page top, grid title, one row and 32.
    int CompactHeight() const;

    // Dialogs that tests answer: the find text and field, an export file, the label composition (true on
    // OK with items; the parameters then set), a query's error.
    std::function<std::optional<std::pair<std::string, std::string>>(TFDbParc1&)> FindDialog;
    std::function<std::string(const char* title, const char* filter)> SaveDialog;
    std::function<bool(TFDbParc1&, TMemRec& items, TSelDbCollPar& par)> LabelDialog;
    std::function<void(const std::string& text)> ShowError;

    TDbParc1& Data;
    TKnWindowFilter Okno;
    std::unique_ptr<TMemRec> FDtm; // the label composition
    QTabWidget* PageControl1;
    QTableView *DBGrid1, *DBGrid3;
    QPlainTextEdit* SqlEdit;
    QCheckBox *CbxOkno, *CBxSezParcel, *CBxDleSezParc, *CbxDefBody, *ChBxFiltr;
    QToolButton *TBvyberOkno, *TBSeznam, *TBVyberTyp, *SpButHledDB, *BtnZobraz1, *BtnDoQYD;
    QLabel *LabSezPC, *LabSel, *LabHled, *PanDole;
    QAction *acSpustit, *acNacist, *acUlozit, *acVytvorit, *acVymazat, *acVzhled, *acTisk, *acExcel, *acCsvHead,
        *acCsvNoHead, *acHtml, *acDbf, *acEsriShp, *acSeznam, *fnVyberVeQYD, *fnPopisyQYD;
    TResultSearch Search;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnMessage(platform::TMessage& m);
    void EditorStates();
    void ResultActions(bool enabled);
    void ParcelShown(bool show);
    void ToggleStates();
    static void Toggle(QToolButton* b);
    static bool Plus(const QToolButton* b);

    TNyspaLink& FLink;
    TDataSetModel* FModel1;
    TDataSetModel* FModel3;
    platform::TReceiverId FReceiver = 0;
    std::string FSqlFile;
    bool FFreed = false;
};

// The label composition dialog over the result table (the parcel windows' column chooser), bound at
// start-up; unbound, "Popisy QYD" composes nothing.
using TDbParc1LabelDialog =
    std::function<bool(QWidget* parent, platform::TDataSet& table, TGDSource* own, TMemRec& items, TSelDbCollPar& par)>;
TDbParc1LabelDialog& DbParc1LabelDialog();

// The window's place in the settings under its section: read (location and state only when the size
// follows the window's pages) and written.

// The parcel list window of a work drawing; none for another source or before the list is made.
TVybParCisWindow* ParcelListWindow(TGDSource* g);

// Makes the parcel database window of new NYSPA links (bound at start-up).
void BindDbParc1Window();

} // namespace tarvo
