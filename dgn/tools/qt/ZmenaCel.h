// "Buňky", page "Text->Cell": the distinct texts of an open DGN drawing listed, cells of a library
// assigned to them by dragging, the assignments kept as templates (.cet), and the drawing copied into a
// new file with the assigned texts replaced by their cells.
#pragma once

#include "dgn/tools/ZmenaCel.h"

#include <QDialog>

#include <memory>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tarvo {

class TDgnCells;
class TDgnObj;

class TFZmenaCel : public QDialog {
public:
    TFZmenaCel(TDgnObj& Dgn, QWidget* Parent = nullptr);
    ~TFZmenaCel() override;

    TDgnObj& Dgn;
    std::unique_ptr<TDgnCells> LibCel;
    TZmenaRows Rows; // FeaStr and BunStr
    int32_t ActCelI = -1;

    void CelNameChange();
    // A chosen or typed output name checked: false with its message for the input's own name or a
    // missing folder.
    bool OutNameExit();
    void ListCellClick(int Row);
    // The active cell onto a row of the text list.
    void DropCell(int Row);
    void ZrusitZamenu();
    void TBprehledClick();
    void TBulozClick();
    void TBnactiClick();
    void BtnOKClick();
    void UpdateButtons();

    QLabel* LabVstup = nullptr;
    QLineEdit* OutName = nullptr;
    QToolButton* BtnOutName = nullptr;
    QLineEdit* CelName = nullptr;
    QToolButton* BtnCelName = nullptr;
    QListWidget* ListCell = nullptr;
    QListWidget* TextList = nullptr;
    QLineEdit* CelKoef = nullptr;
    QAction* TBprehled = nullptr;
    QAction* TBuloz = nullptr;
    QAction* TBnacti = nullptr;
    QAction* ActZrusit = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

private:
    void ChooseOutName();
    void ChooseCelName();
    void ShowRows();
    std::string StartFolder() const;
};

// The DGN batch tools' opener: the window over the open drawing, modal; nothing without a drawing.
void ShowZmenaCel(TDgnObj* Dgn, QWidget* Owner);

} // namespace tarvo
