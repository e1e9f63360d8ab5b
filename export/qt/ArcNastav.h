// The theme dialogs of a shapefile layer: "Charakteristiky tématu" edits how the layer is symbolised (one
// symbol, the unique values of a column or graduated classes of a numeric column), its labels, reference
// scale, scale range and axis orientation, and gives every shape its class on OK; the symbol dialog edits
// the display header of one value or class. Both are modal.
#pragma once

#include "foundation/DLibType_Records.h" // TDispHdr, TGdsTxParam

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QSpinBox;
class QTabWidget;

namespace tarvo {

class TArcInfGds;
namespace platform {
class TDbfTable;
}
class TColButton;
class TEsriFeatObj;
class TFillButton;
class TGdsVParam;
class TLsComboBox;

// Opens "Charakteristiky tématu" for the layer, 20 pixels right and below the main window's corner; true
// when closed with OK (the theme and the shapes' classes then changed).
bool EditThemeSettings(TArcInfGds& gds, TGdsVParam* param);
// Opens the symbol dialog over owner for a copy of dh; on OK the edited header goes back into dh.
bool EditClassSymbol(QWidget* owner, int32_t shType, TDispHdr& dh);

class TFArcNastav : public QDialog {
public:
    TFArcNastav(TArcInfGds& gds, TGdsVParam* param, QWidget* parent = nullptr);
    ~TFArcNastav() override;

    // The unique values of the chosen column again: 0 the column changed (rows rebuilt), 1 the line
    // style, 2 the symbol, 3 the size (rows kept when their number did not change).
    void UniqueValues(int32_t kind);
    // The classes of the chosen numeric column from its minimum and maximum.
    void Classes();
    // OK: the working theme into the layer's and the shapes' classes from the table.
    void Ok();
    // The label font from the shared font dialog.
    void BtnFontDClick();
    // The display header of a unique value's or class's row, edited in the symbol dialog.
    void EditRow(QListWidget& list, int32_t row);

    const TEsriFeatObj& Working() const { return *Fea; }

    QLabel* LabInfo = nullptr;
    QTabWidget* PgRender = nullptr; // 0 one symbol, 1 unique values, 2 classes
    // One symbol.
    TColButton* BtnLineColor = nullptr;
    TColButton* BtnSymbColor = nullptr;
    QComboBox* CbSymbol = nullptr;
    QDoubleSpinBox* EdVelSymb = nullptr;
    QComboBox* CbFont = nullptr;
    QLineEdit* EdChar = nullptr;
    TLsComboBox* CbLineStyle = nullptr;
    QComboBox* CbWidth = nullptr;
    TFillButton* BtnFill = nullptr;
    QCheckBox* CbxRemout = nullptr;
    // Unique values.
    QComboBox* CbField = nullptr;
    QComboBox* CbSymbol2 = nullptr;
    QDoubleSpinBox* EdVelSymb2 = nullptr;
    QListWidget* LstValues = nullptr;
    // Classes.
    QComboBox* CbNumField = nullptr;
    QSpinBox* EdTridy = nullptr;
    TColButton* BtnBegColor = nullptr;
    TColButton* BtnEndColor = nullptr;
    QDoubleSpinBox* EdMin = nullptr;
    QDoubleSpinBox* EdMax = nullptr;
    QListWidget* LstClasses = nullptr;
    // Labels.
    QCheckBox* CbxPopisy = nullptr;
    QComboBox* CbTxtField = nullptr;
    QCheckBox* CbxElementy = nullptr;
    QCheckBox* CbxDuplicity = nullptr;
    QCheckBox* CbxPozadi = nullptr;
    TColButton* BtnMaskColor = nullptr;
    TColButton* BtnFontColor = nullptr;
    QLabel* LabFont = nullptr;
    QDoubleSpinBox* EdVelTx = nullptr;
    QDoubleSpinBox* EdPosunTx = nullptr;
    // Scales and axes.
    QSpinBox* EdMapScale = nullptr;
    QCheckBox* CbxVmeritku = nullptr;
    QSpinBox* EdMaxScale = nullptr;
    QSpinBox* EdMinScale = nullptr;
    QComboBox* CbAxes = nullptr;

private:
    void BuildControls();
    void Load();
    int32_t ShType() const;
    int32_t FieldIndex(const QComboBox& box) const;
    // The distinct values of a column in ascending order, numbers by value.
    std::vector<std::string> DistinctValues(int32_t field) const;
    void FillRows(QListWidget& list, const std::vector<TDispHdr>& dh, const std::vector<std::string>& texts);
    void ShowValues();
    void ShowClasses();
    double Size(const QDoubleSpinBox& box) const;

    TArcInfGds& FGds;
    TGdsVParam* VParam;
    std::unique_ptr<TEsriFeatObj> Fea; // the working theme
    // The layer's table as it is when the dialog opens, with the attribute edits saved into its copy.
    std::unique_ptr<platform::TDbfTable> FTable;
    std::string ColName;
    TGdsTxParam FTxtPar;
    bool FLoading = false;
};

class TFArcNastSym : public QDialog {
public:
    TFArcNastSym(QWidget* owner, int32_t shType, const TDispHdr& dh);

    // OK: the controls into the header.
    void Ok();
    const TDispHdr& Dh() const { return FDh; }

    TColButton* BtnLineColor = nullptr;
    TColButton* BtnSymbColor = nullptr;
    QComboBox* CbSymbol = nullptr;
    QDoubleSpinBox* EdVelSymb = nullptr;
    TLsComboBox* CbLineStyle = nullptr;
    QComboBox* CbWidth = nullptr;
    TFillButton* BtnFill = nullptr;

private:
    int32_t FShType;
    TDispHdr FDh;
};

} // namespace tarvo
