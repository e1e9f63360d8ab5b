// The window "Vyhledání adresy nebo parcely v RÚIAN": a free-text search of the registry's address points
// or parcels through the office's geocoding service, the matches listed nearest to the centre of the
// map view first, and the chosen point handed to the map window. The request runs beside the event
// loop; its answer fills the list when it comes.
#pragma once

#include "dblayers/HledAdr.h"
#include "shell/ShellWindows.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace tarvo {

class TFHledAdr : public QDialog, public TAddressSearchWindow {
public:
    TFHledAdr();
    ~TFHledAdr() override;

    void Show() override;
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }
    // Modal; on OK the chosen match's point.
    bool Execute(const TDPoint& reference, TDPoint& found) override;

    // Starts the search of the field's text (Button3, Enter in the field).
    void Hledej();
    // A request is under way.
    bool Hleda() const;

    double RefX = 1169225.3;
    double RefY = 577380.45;
    TDPoint XYD;

    QRadioButton* rbAdresa = nullptr;
    QRadioButton* rbParcela = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button3 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QLabel* Panel1 = nullptr;
    QTimer* Timer1 = nullptr;

private:
    void Odpoved(const platform::THttpAnswer& a);
    void ComboBox1Change();
    void Edit2Change();
    void Viditelnost();
    void Napoveda();

    THledAdrSeznam slXY;
    int FEdit2Tag = 0; // 0: the results belong to the text; 1: edited since
    platform::THttpTransfer FDotaz = 0;
};

// Registers the window class; BindHledAdrWindow creates the window (the program's start-up).
void BindHledAdr();
void BindHledAdrWindow();

} // namespace tarvo
