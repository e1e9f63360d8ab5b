// The window "Přehled KU" over the program's one cadastral-area overview: the grid of all areas by name,
// the search by code and by name, the area's region, district, municipality and office, OK (the area
// posted to every form as GDM_KATUZE) and the button that shows the area in the map. A tool window on
// top; closing hides it.
#pragma once

#include "dblayers/PrehledKU.h"
#include "shell/ShellWindows.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace tarvo {

constexpr uint32_t GDM_KATUZE_VYBER = 1387; // posted to all forms: wParam PorCis, lParam BlKOD (int32_t)

class TFPrehledKU : public QDialog, public TShellWindow {
public:
    explicit TFPrehledKU(TPrehledKU& ku);
    ~TFPrehledKU() override;

    void Show() override;
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }

    TPrehledKU& Ku() { return FKu; }
    // The table's rows again into the grid (after the overview opened).
    void Nacti();
    // The grid row's selection record (the centroid in both points, kind code 8).
    const TObjSelect& Osel() const;

    QLineEdit* Edit1 = nullptr; // name
    QLineEdit* Edit2 = nullptr; // code
    QTableWidget* Grid = nullptr;
    QLabel* DBText1 = nullptr;
    QLabel* LabKraj = nullptr;
    QLabel* LabKpu = nullptr;
    QWidget* Panel2 = nullptr; // the "KPU:" row, hidden without the table kpu
    QPushButton* BitBtn1 = nullptr;
    QToolButton* BtnZobraz = nullptr;
    QToolButton* butCUZK = nullptr;

private:
    void OnMessage(platform::TMessage& m);
    void Zobraz();
    void Ok();
    void RadekZmenen();
    void Modal(bool on);

    TPrehledKU& FKu;
    platform::TReceiverId FReceiver = 0;
    std::unique_ptr<TObjSelect> FOsel;
    bool FPlniSe = false;
};

// Creates the program's overview and binds it where the lower libraries ask for an area; the window
// class is registered. BindPrehledKUWindow makes the window (the program's start-up, after the
// application exists).
void BindPrehledKU();
void BindPrehledKUWindow();
void UnbindPrehledKU();

} // namespace tarvo
