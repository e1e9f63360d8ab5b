// "Nastavení tiskárny", the print wizard's printer frame: the printer with its resolution, copies and
// orientation, the print area, the paper and printable sizes and the user's margins.
#pragma once

#include "platform/Messages.h"  // TReceiverId
#include "printing/qt/MapRam.h" // GDM_MAPFRAME

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tarvo {

class TPrnWizObj;

// The print area's choices, in the order of RgTiskPl.
enum class TTiskPl : uint8_t { Prizpusobit, MapoveListy, KladNacrtu };

class TFrPrn0 : public QWidget {
public:
    explicit TFrPrn0(QWidget* parent = nullptr);

    // Binds the frame; the print-area choice is filled ("&Klad náčrtů" only for a work drawing of the
    // program's own format) and set to the first. Owner receives the print area's commands.
    void SetOwn(TPrnWizObj* own, platform::TReceiverId owner);
    TPrnWizObj* Own() const { return FOwn; }
    // Reads the printer into the print object; without one the A4 page at 300 dpi.
    void SetPrnPar();
    // The paper, the printable size and the margins in force.
    void PisTisk();
    TTiskPl TiskPl() const;
    // Sets the choice without its action.
    void SetTiskPl(TTiskPl v);
    // The choice's action: the printer read again for "&Přizpůsobit tiskárně", and its command posted.
    void TiskPlClick();
    // The orientation choice applied to the printer and the paper page.
    void OrientClick();
    // The copies and the orientation from the printer's setup.
    void FromPrinterSetup();

    QLabel* Heading;
    QGroupBox* GroupBox1;
    QLabel* Prn_Name;
    QPushButton* SBtnSetPrn;
    QLabel* LblPrnDPI;
    QSpinBox* edPrnKopie;
    QRadioButton* OrientVyska;
    QRadioButton* OrientSirka;
    QGroupBox* RgTiskPl;
    QRadioButton* TiskPlPrizpusobit;
    QRadioButton* TiskPlMapy;
    QRadioButton* TiskPlKlad;
    QLabel* LabFSir;
    QLabel* LabFvys;
    QLabel* LabSir;
    QLabel* LabVys;
    QLineEdit* HorOkr;
    QLineEdit* LevOkr;
    QCheckBox* CbxCernoBile;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Margin(QLineEdit* e, bool top);
    void CopiesChanged();

    TPrnWizObj* FOwn = nullptr;
    platform::TReceiverId FOwner = 0;
};

} // namespace tarvo
