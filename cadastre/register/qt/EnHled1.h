// "Hledej v databázi": the search window over the older register of a drawing linked to it. The territory
// is chosen by name, order number or statistical number; parcels are found by number, title deed or house
// number, owners by name or birth/company number; SQL and the soil-valuation overview run over the folder;
// a parcel is shown in the drawing, the result's parcels selected or labelled there.
#pragma once

#include "foundation/qt/ResultSearch.h"
#include "cadastre/register/DbParc1.h" // TResultFilter
#include "cadastre/register/EnLinks.h"
#include "cadastre/window/EnHledAdo.h" // TKnWindowFilter
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "platform/Messages.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractTableModel;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace tarvo {

class TDataSetModel;
class TResultFilterBar;
class TDmEn2;
struct TSelDbCollPar;

class TFEnHled1 : public QDialog, public TEnSearchWindow {
public:
    TFEnHled1(TGdsDbLink* link, TDmEn2& dm, QWidget* parent = nullptr);
    ~TFEnHled1() override;

    void Show() override { show(); }
    void Hide() override { hide(); }
    void RemoveFromOwner() override { setParent(nullptr); }
    void Free() override;
    int32_t GetDbArea(const TCentrIndex2* pc) override;
    bool GetParTel(const TCentrIndex2* pc, TParTelInfo& Value) override;
    void ChangeObOrg(TDmEn2& dm) override;
    void ChangePorCis(TDmEn2& dm) override;
    void ChangeKatal(TDmEn2& dm) override;

    void NastavZdroj(TGDSource* Value);
    // A territory chosen in one of the boxes (0 name, 1 order number, 2 statistical number).
    void VyberKu(int box, const std::string& text);
    void ShowPage(int index);
    void SpustitSql();
    void SpustitBonity();
    void Zobraz();
    void VyberVeQyd();
    void PopisyQyd();
    void RefreshSel();
    // The parcel list's count and its filter's switches.
    void RefreshList();
    void RefreshGrids();
    // "Hledej ve výsledku dotazu": the dialog's text in its field (empty: every field), then F3 from the
    // record after the one found.
    void HledejVeVysledku(bool next);
    // The filter bar's text of a result column; the rows shown and their count follow.
    void SetFiltr(int column, const std::string& text);
    // "Tisk výsledku" through the result-output port: on "Bonity" with the overview's footer.
    void TiskVysledku();

    // The label composition; true on OK with items (tests answer it).
    std::function<bool(TFEnHled1&, TMemRec& items, TSelDbCollPar& par)> LabelDialog;
    std::function<void(const std::string& text)> ShowError;
    std::function<std::string(const char* title, const char* filter)> SaveDialog;
    // The text and the field (empty: every field) of "Vyhledání záznamu"; none when cancelled.
    std::function<std::optional<std::pair<std::string, std::string>>(TFEnHled1&)> FindDialog;

    TDmEn2& DM1;
    TObjSelect Osel;
    std::unique_ptr<TMemRec> FDtm;
    QTabWidget* PageControl1;
    QComboBox *CbKuJmeno, *CbKuPorCis, *CbKuIdent;
    QComboBox *CbFiltr, *CbSort; // the owners query: filter 0 / 1 / 2, sort 1 / 2 / 3
    QLineEdit *edSkup, *edParc, *edpod, *edLvCis, *eCpCe, *Edit1, *edRcIco, *edBonLV1, *edBonLV2;
    QTableView *DBGridParc, *DBGridOwn, *DBGrid3;
    QListWidget* LbParc; // the owner's parcels
    QPlainTextEdit* SqlEdit;
    QRadioButton *RbBon0, *RbBon1;
    QLabel *LabBon, *LabSel, *PanDole, *LabSezPC, *LabHled;
    QToolButton *BtnZobraz1, *TBVyberTyp, *TBvyberOkno, *TBSeznam, *SpButHledDB;
    QCheckBox *CbxOkno, *CBxSezParcel, *CBxDleSezParc, *ChBxFiltr;
    TResultFilterBar* FilterBar; // the result grid's filter bar
    QAction *acSpustit, *acVlastnici, *acBonity, *fnSelCentr, *fnVyberVeQYD, *fnPopisyQYD, *fnSqlRead, *fnSqlSave,
        *fnGridVzhled, *fnGridTisk, *fnGridToExcel;
    // The editor's popup: its own operations and "Vymazat SQL".
    QAction *fnUndo, *fnRedo, *fnCut, *fnCopy, *fnPaste, *fnSelectAll, *fnSqlClear;
    // The editor's commands in step with its text, selection, history and the clipboard.
    void StavEditoru();
    std::vector<QAction*> ExportActions; // CSV, HTML and DBF
    TKnWindowFilter Okno;
    bool FNeniQYD = true;
    TResultSearch Search;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnMessage(platform::TMessage& m);
    void Caption();
    void FillBoxes();
    void ResultShown();
    void ToggleStates();
    // The window and parcel-list filters as the switches set them.
    TResultFilter Filtr() const;
    void FillFilterBar();

    TGDSource* FOwn = nullptr;
    QAbstractTableModel* FParcModel;
    QAbstractTableModel* FOwnModel;
    TDataSetModel* FResultModel;
    platform::TReceiverId FReceiver = 0;
    std::string FSqlFile;
    std::vector<std::string> FFilters; // the filter bar's texts by result field
    bool Najizdim = false; // a territory box is being applied
    bool FShown = false;
    bool FFreed = false;
};

// Makes the register search window of new register links (bound at start-up).
void BindEnHled1Window();

} // namespace tarvo
