// The window "Přehled LV": the ownership sheets of a drawing's cadastral database, one window a drawing,
// over the overview's model (cadastre/parcel/PrehledLV.h). The drawing holds it as its FPrehledLV and
// reads the current sheet's areas to fill them.
#pragma once

#include "cadastre/parcel/PrehledLV.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Okna.h"    // TFPrehledLVPort
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace tarvo {

class TFillButton;

class TFPrehledLV : public QDialog, public TShellWindow, public TFPrehledLVPort, public TGdsBoundWindow {
public:
    TFPrehledLV();
    ~TFPrehledLV() override;

    // Binds the window to a drawing source and loads its sheets; an error is shown and leaves it empty.
    void SetOwn(TGDSource* own);
    void SetGDS(TGdsPoly* drawing) override;
    TPrehledLV& Model() { return FModel; }

    void Show() override;
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }

    bool CbxNajed() const override;
    bool CbxVypln() const override;
    TFillBtnSel FillBtnSel() const override;
    int32_t GrCount() const override { return FModel.GrCount(); }
    std::vector<int32_t> GrElements(int32_t group) const override { return FModel.GrElements(group); }

    // Runs what a double click on the grid row does.
    void ShowRow(int32_t row);

    QComboBox* ComboKU = nullptr;
    QComboBox* ComboLV = nullptr;
    QListWidget* ListBoxLv = nullptr;
    QTableWidget* Lst1 = nullptr;
    QWidget* PanDole = nullptr;
    QCheckBox* CbxZobraz = nullptr;
    QCheckBox* CbxNajedBox = nullptr;
    QPushButton* Button1 = nullptr; // "Vyber"
    QPushButton* Button2 = nullptr; // "Vše"
    QToolButton* SpUnSel = nullptr;
    QLabel* LabSel = nullptr;
    QCheckBox* CbxVyplnBox = nullptr;
    TFillButton* FillBtn = nullptr;
    // Shows an error text; tests answer it.
    std::function<void(const std::string&)> Message;
    std::function<void()> Beep;

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void OnMessage(platform::TMessage& m);
    void FillKu();
    void ComboKUChange();
    void ComboLVChange();
    void FillGrid();
    void RefreshSelCount();
    void Redraw();

    TPrehledLV FModel;
    platform::TReceiverId FReceiver = 0;
};

} // namespace tarvo
