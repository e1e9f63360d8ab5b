// "Vytvoření linků pro KN": the cadastral MSLINK tool. Gives the parcel-number texts of a DGN drawing
// linkages that encode their parcels, checks the drawing against the cadastral register, lists the
// texts and the ownership sheets by map sheet, and describes the parcel texts in the drawing's .dgx.
#pragma once

#include "dgn/tools/EnMsl1.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarvo {

class TFrDgnPc;
class TGdsDgn;
namespace platform {
struct TMessage;
}

class TFEnMsl1 : public QDialog {
public:
    // Kod: where the caller's area code lives; Stat: the end flag the opener waits on.
    TFEnMsl1(TGdsDgn& Dgn, int32_t& Kod, int32_t& Stat, QWidget* Parent);
    ~TFEnMsl1() override;

    // The settings into the controls and back.
    void RestoreSettings();
    void SaveSettings();
    // FormShow: the input shown, the area code taken, the frame tested, the inputs validated.
    void Prepare();
    void Validate();
    void RGroup1Click();
    void EntityExit();
    void ChooseNyspa();
    void ChooseMdb();
    void ChooseProtokol();
    void BtnKatuzeClick();
    void BtnOKClick();
    void BitBtn2Click();
    int32_t Funkce() const;

    QLabel* LabVstup = nullptr;
    QLineEdit* FilenameEdit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* edEntity = nullptr;
    QLineEdit* edKATUZE_KOD = nullptr;
    QPushButton* BtnKatuze = nullptr;
    QButtonGroup* RGroup1 = nullptr;
    std::array<QRadioButton*, 6> RbFunkce{};
    QTabWidget* PageControl = nullptr; // "Vlastnosi textů", "Databáze SPI"
    TFrDgnPc* FrDgnPc1 = nullptr;
    QComboBox* cbxMer = nullptr;
    QCheckBox* CbxDbRel = nullptr;
    QTabWidget* NtbTypDB = nullptr; // "DBF (starý formát)", "MDB (nový formát)"
    QLabel* LabNyspa = nullptr;
    QLineEdit* NYSPAFilename = nullptr;
    QLineEdit* MdbFilename = nullptr;
    QLineEdit* PrnFilename = nullptr;
    QLabel* Errkec = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BitBtn2 = nullptr;

    bool GetZadanoKATUZE = false;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void HandleMessage(platform::TMessage& m);
    void Build();

    TGdsDgn* Dgn; // null once the drawing is closed
    int32_t& FKATUZE_KOD;
    int32_t& FStat;
    std::string Db, DgnFolder; // starting folders of the dialogs
    uint32_t FReceiver = 0;
};

// Opens the tool for the drawing and waits until it is closed; after a run Kod holds the area code
// entered. Nothing without a drawing or while the tool is open.
void ShowEnMsl1(TGdsDgn* Dgn, int32_t& Kod, QWidget* Owner);
// The open tool, for the program's tests; null when none.
TFEnMsl1* OpenEnMsl1();

} // namespace tarvo
