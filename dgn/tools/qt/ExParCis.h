// "Parcelní čísla": the parcel-number export, a wizard of three steps over a DGN drawing: the parcel
// groups, the texts that would share an MSLINK, and the linked copy with its export file.
#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace tarvo {

class TCmdStateGuard;
class TExParCis;
class TFrDgnPc;
class TGdsDgn;

class TFParCisla : public QDialog {
public:
    TFParCisla(TGdsDgn& Dgn, QWidget* Parent);
    ~TFParCisla() override;

    TGdsDgn* Dgn() const { return FDgn; }
    void Validate();
    void BtnOKClick();
    void ListBox1Click();
    void Button1Click();

    QStackedWidget* Notebook1 = nullptr; // "Select", "ToTxt", "Ulozit"
    QLineEdit* editVstup = nullptr;
    TFrDgnPc* FrDgnPc1 = nullptr; // " Identifikace parcelních čísel "
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* edEntity = nullptr;
    QLineEdit* edMapID = nullptr;
    QWidget* PanErrDupl = nullptr;
    QLabel* Label11 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* JmDgnOut = nullptr;
    QLineEdit* jmOut = nullptr;
    QLabel* Errkec = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BitBtn2 = nullptr;
    // "ParCis.err" in the drawing's folder, written anew after every step.
    std::string ErrFile;
    std::vector<std::string> ErrLines;

private:
    void ShowNextRun();
    void WriteErr();

    TGdsDgn* FDgn;
    std::unique_ptr<TExParCis> Work;
    std::unique_ptr<TCmdStateGuard> OldECmd;
    uint32_t FReceiver = 0;
};

// Opens the export for the drawing, or brings the open one to the front (with its own drawing).
void ShowParCisla(TGdsDgn* Dgn, QWidget* Owner);
// The open export; null when none.
TFParCisla* OpenParCisla();

} // namespace tarvo
