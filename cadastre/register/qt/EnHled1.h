// "Hledej v databázi": the search window over the older register of a drawing linked to it. The territory
// is chosen by name, order number or statistical number; parcels are found by number, title deed or house
// number, owners by name or birth/company number; SQL and the soil-valuation overview run over the folder;
// a parcel is shown in the drawing, the result's parcels selected or labelled there.
#pragma once

#include "cadastre/register/EnLinks.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "platform/Messages.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractTableModel;
class QAction;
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
    void RefreshGrids();

    // The label composition; true on OK with items (tests answer it).
    std::function<bool(TFEnHled1&, TMemRec& items, TSelDbCollPar& par)> LabelDialog;
    std::function<void(const std::string& text)> ShowError;
    std::function<std::string(const char* title, const char* filter)> SaveDialog;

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
    QLabel *LabBon, *LabSel, *PanDole;
    QToolButton *BtnZobraz1, *TBVyberTyp;
    QAction *acSpustit, *acVlastnici, *acBonity, *fnSelCentr, *fnVyberVeQYD, *fnPopisyQYD;
    bool FNeniQYD = true;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnMessage(platform::TMessage& m);
    void Caption();
    void FillBoxes();
    void ResultShown();

    TGDSource* FOwn = nullptr;
    QAbstractTableModel* FParcModel;
    QAbstractTableModel* FOwnModel;
    TDataSetModel* FResultModel;
    platform::TReceiverId FReceiver = 0;
    bool Najizdim = false; // a territory box is being applied
    bool FShown = false;
    bool FFreed = false;
};

// Makes the register search window of new register links (bound at start-up).
void BindEnHled1Window();

} // namespace tarvo
