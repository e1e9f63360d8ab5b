// The chained check measurement "Kontrolní oměrné" of command 156: a base line from a start to an end
// point and intermediate points, each measured in the field as a stationing along it; the grid lists the
// computed and measured stationings, their deviations and limits, and the row editor changes one.
#pragma once

#include "foundation/DLibType_Records.h" // TGdsTxParam
#include "store/DWorkObj_Dim.h"          // TDimElemHdr
#include "tools/DimInput.h"
#include "tools/VlozXXX_.h"

#include <QAbstractTableModel>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;

namespace tarvo {

class TNumEdit;
class TOdchTypBox;

// The rows of the chained measurement under edit: row n shows vertex n (the grid's header row aside).
class TOmRetezModel : public QAbstractTableModel {
public:
    TAbstractRepos* R = nullptr;
    int32_t Rows = 1;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void SetRows(int32_t rows);
    void Repaint();

private:
    const TElemObj* Ed() const;
};

class TFVlOmRetez;

// The input of a chained measurement over the work drawing.
class TVlOmRetezTool {
public:
    TGdsPoly* G = nullptr;
    TFVlOmRetez* W = nullptr;
    TDimElemHdr wOm;
    uint8_t EltDim = 'p';
    TRubberLine Aux; // SymbXY

    // Every event of command 156; nothing leaves it.
    void VlozOmer1(TEventRec& e) noexcept;
    void Cancel();
    TElemObj* Ed() const;

private:
    void Run(TEventRec& e);
    void Press(TEventRec& e);
    void Start();
    // A new moving vertex at the picked point, on the side of the start row, in brackets when chosen.
    void AppendMoving();
};

class TFVlOmRetez : public TFVlozXXX_ {
public:
    TFVlOmRetez();

    void SetGDS(TGdsPoly* Value) override;
    void SetActIDF(uint16_t Value) override;
    void PisCaption() override;
    void CmdEvent(TEventRec& e) override;

    TVlOmRetezTool Tool;
    TOmRetezModel Model;
    int32_t Index = 0; // the vertex of the row editor
    int32_t FDesm = 2;
    TGdsTxParam OldTxPar;

    QTabWidget* Pages = nullptr;
    QWidget* PageOmer = nullptr;
    QTableView* LstH = nullptr;
    TNumEdit* edOdsaz = nullptr;
    QToolButton* PlusMin = nullptr;
    TNumEdit* edOmer = nullptr;
    QLabel* stRadek = nullptr;
    QToolButton* SpDelBod = nullptr;
    QRadioButton* RbHorni = nullptr;
    QRadioButton* RbStred = nullptr;
    QRadioButton* RbDolni = nullptr;
    QButtonGroup* Centrace = nullptr;
    QCheckBox* CbxZavorka = nullptr;
    QCheckBox* CbxTransp = nullptr;
    QWidget* PanelDole = nullptr;
    QLabel* SkupPan = nullptr;
    QComboBox* CombTyp = nullptr;
    QPushButton* BtnUlozit = nullptr;
    TOdchTypBox* Odch = nullptr;
    QRadioButton* RbPole = nullptr;
    QRadioButton* RbPodrobne = nullptr;
    QComboBox* CbKod = nullptr;
    TNumEdit* edTeVys = nullptr;
    TNumEdit* edTeDel = nullptr;
    TNumEdit* edTxOdsVc = nullptr;
    TNumEdit* edTeOkraj = nullptr;
    TNumEdit* edTxOdsKc = nullptr;
    QPushButton* BtnFont = nullptr;

    // The row of the grid chosen: the row editor shows its vertex.
    void SelectRow(int32_t row);
    // The row editor from the element under edit.
    void RefreshRow();
    void UlozitClick();
    void DeleteClick();
    void SaveSettings();
    void ResetWindow();

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildControls();
    void RestoreSettings();
    void ShowHdr();
    void ApplySize(TNumEdit* e, uint16_t TDimElemHdr::*field, uint16_t code);
    void ApplyOffset();
    void Refresh();
    bool FHiding = false;
};

} // namespace tarvo
