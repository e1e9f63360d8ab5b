// "Změna zaokrouhlování": the copy of the work drawing and its coordinate list in another rounding unit.
// The window shows the drawing and its unit, offers the units its extents allow and takes the copy's name;
// "Start" writes the copy, telling what it left out and how much it wrote, and then reads "Close".
#pragma once

#include "appearance/LyxZaokr.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TModalWindow
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QDialog>

#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvo {

class TDataTransfObj;
class TGdsPoly;

class TFZmenZaokr : public QDialog, public TShellWindow, public TGdsBoundWindow, public TModalWindow {
public:
    TFZmenZaokr();
    ~TFZmenZaokr() override;

    void SetGDS(TGdsPoly* drawing) override;
    bool ShowModal() override;
    void Show() override { ShowModal(); }
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }
    int32_t HelpContext() const { return 792; }

    // The save dialog "Výstupní soubor"; the drawing's own file is refused and the name stays.
    void VyberVystup();
    // The unit chosen in "změnit na"; rt_none when none.
    TRoundType Zvoleno() const;
    // "Start": the list and the drawing written in the chosen unit; pressed again it closes the window.
    void Start();

    TGdsPoly* FGds = nullptr;
    TDRect Lim0;                            // the drawing's extents when shown
    TDPoint RXY0;                           // the copy's reduction origin
    std::unique_ptr<TDataTransfObj> WTrObj; // the copy's converter while it is written
    TZaokrExt Ext = ZaokrExtensions(ss_qyd);
    QLabel *LabVykres = nullptr, *LabZaokr = nullptr;
    QComboBox* CbNa = nullptr;
    QLineEdit* EdVystup = nullptr;
    QPushButton *BtnVystup = nullptr, *BtnStart = nullptr;
    QListWidget* Zpravy = nullptr;

private:
    void Priprav();
    bool FHotovo = false;
    std::string VykresFile() const;
};

} // namespace tarvo
