// The dialog "Výběr textu pro import" of a shapefile import: the label column with its values, the
// label height and colour, the database entity of element links, the target feature, and whether the
// attribute rows go to a CSV side file. It reads the table through a working copy, deleted with it.
#pragma once

#include "import/ShpLayer.h"
#include "platform/Dbf.h"

#include <QDialog>

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace tarvo {

class TFArcSelTxt : public QDialog {
public:
    TFArcSelTxt(TWorkDataLoad& Load, IShapeLayer& Layer, QWidget* Parent = nullptr);
    ~TFArcSelTxt() override;

    // Prepares the dialog for the layer's table; false when the table lists no column.
    bool SetJm();
    // The caption, the parcel switch, the CSV default and the feature chooser.
    void FormShow();
    void ListBox1Click();
    void CbxTxtClick();
    // The decimal key of the label height: "." and "," typed become the locale's separator.
    static QChar edVelSDKey(QChar typed, QChar separator);
    // What the dialog holds as the user's choice.
    void TakeChoice(TArcSelTxt& choice, bool confirmed) const;

    QListWidget* ListBox1 = nullptr;
    QTreeWidget* OvcDbColumnList2 = nullptr;
    QCheckBox* CbxTxt = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* edVelSD = nullptr;
    QComboBox* ColFontD = nullptr;
    QSpinBox* edEntity = nullptr;
    QLabel* stTyp = nullptr;
    QCheckBox* CentrIskn = nullptr;
    QCheckBox* CheckBoxVytCSV = nullptr;
    QPushButton* Button1 = nullptr;

    bool DbfSpi = false;
    uint16_t ActIDF = 0;
    int32_t typ = 0; // 0 points, 2 lines or areas

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    TWorkDataLoad& FLoad;
    IShapeLayer& FLayer;
    std::string DbfWjm; // the working copy
    std::unique_ptr<platform::TDbfTable> FTab;
    int32_t FColumn = -1;
    uint8_t FColor = 0;
    bool Makam = false;
};

// Binds the dialog as the shapefile import's choice (the program's start-up).
void BindArcSelTxtDialog();

} // namespace tarvo
