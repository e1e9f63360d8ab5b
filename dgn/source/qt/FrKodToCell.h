// The point-code to cell frame: the table of the host's point codes with the cell, level, symbology
// and size placed for each, the cell library and its picker, the global cell size and default level,
// and the description file (.KDD) read and saved. The host fills the codes and gives the output
// button its action.
#pragma once

#include "dgn/source/KodToCell.h"

#include <QFrame>

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace tarvo {

class TKodCellDelegate;
class TKodCellModel;

class TFrKodCell : public QFrame {
public:
    explicit TFrKodCell(QWidget* Parent = nullptr);
    ~TFrKodCell() override;

    // The default level 60, the global size 1 and a new table.
    void DoCreate();
    // No rows; KodM all zero but for the default level and the global size.
    void DoClear();
    void DoDestroy();
    // KodM under the code, unless the table holds it.
    void AddKod(const std::string& Code);
    TKodCellTable& Table() const { return *MKody; }
    double GlobalScale() const { return FScale; }
    int32_t DefaultLevel() const;
    // The grid follows the table.
    void TableChanged();

    // The handlers of the controls.
    void JmKodyDgnChange();
    void JmCellChange();
    void BtnCelViewClick();
    void BtnSaveKDDClick();
    // The picker's active cell onto the row: its cell, switched on, the selection one row down.
    void DropCell(int Row, const std::string& Name);
    // The same onto the row of the open cell editor, which closes.
    void DropOnEditor(const std::string& Name);

    TKodyZapMap KodM; // the working row
    int DRowNum = -1; // the grid cell under the mouse during a drag
    int DColNum = -1;

    QLabel* LabKodyDgn = nullptr;
    QLineEdit* JmKodyDgn = nullptr;
    QToolButton* BtnKodyDgn = nullptr;
    QLabel* LabCell = nullptr;
    QLineEdit* JmCell = nullptr;
    QToolButton* BtnCell = nullptr;
    QPushButton* BtnCelView = nullptr;
    QLabel* LabScaleCel = nullptr;
    QLineEdit* edScaleCel = nullptr;
    QLabel* LabLvlD = nullptr;
    QSpinBox* oeLvlD = nullptr;
    QPushButton* BtnDgnOut = nullptr;
    QPushButton* BtnSaveKDD = nullptr;
    QCheckBox* CBxZapnute = nullptr;
    QTableView* LstH = nullptr;

private:
    void BuildControls();
    void UpdateButtons();
    void ChooseKodyDgn();
    // The library chosen through its dialog; none when cancelled.
    bool ChooseCell();
    void ScaleCelExit();

    std::unique_ptr<TKodCellTable> MKody;
    TKodCellModel* FModel = nullptr;
    TKodCellDelegate* FDelegate = nullptr;
    double FScale = 1;
};

} // namespace tarvo
