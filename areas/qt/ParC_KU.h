// "Záměna  KATUZE  parcelních čísel ": the modal window in which the user picks one of the territory codes
// of a work drawing's centroids and moves its centroids (or only the selected ones) to a new code.
#pragma once

#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TModalWindow
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo {

class TParC_KU;

class TFParC_KU : public QDialog, public TShellWindow, public TGdsBoundWindow, public TModalWindow {
public:
    TFParC_KU();
    ~TFParC_KU() override;

    void SetGDS(TGdsPoly* drawing) override;
    bool ShowModal() override;
    void Show() override { ShowModal(); }
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }

    // The controls filled for the drawing: "Jen vybrané" and the territory table.
    void Napln();
    // The new code checked: "Zaměnit" and the hint of edKU.
    void TestNovy();
    // "Zaměnit" and "Vyber".
    void Zamenit();
    void Vyber();

    TGdsPoly* Gds = nullptr;
    std::unique_ptr<TParC_KU> Prace;
    QTableWidget* DrawGrid1 = nullptr;
    QLineEdit* edOld = nullptr;
    QLineEdit* edKU = nullptr;
    QCheckBox* cbJenVybrane = nullptr;
    QPushButton* btnZamenit = nullptr;
    QPushButton* btnVyber = nullptr;
    QLabel* Label1 = nullptr;

private:
    void Tabulka();
    void RadekVybran(int row);
    bool JenVybrane() const;
};

} // namespace tarvo
