// The window of the work drawing's export to DIKAT, "QYD -> DIKAT": the features the drawing uses in the
// grid of the DGN export by "zezirez.txt", the cell library, "Parcelní čísla pro POZEM" with ".**()""!!",
// the element filters, OK writing the drawing and "PČB,oměrky" writing its point-number and height labels
// and dimension values into a new design file. While it shows every command but 31 and 32 is disabled;
// without its description OK stays disabled. It frees itself when closed.
#pragma once

#include "export/drawing/LyxDikat.h"
#include "shell/commands/AppWindows.h"
#include "workdrawing/DWorkGds_Export.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tarvo {

class TCmdStateGuard;

class TFQydDikat : public QDialog, public TAppWindow, public TDrawingExportWindow {
public:
    explicit TFQydDikat(QWidget* parent = nullptr);
    ~TFQydDikat() override;

    void SetGds(TGdsPoly* drawing) override { F.SetGds(drawing); }
    TGdsPoly* Gds() const override { return F.Gds(); }

    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }

    void BtnOKClick();
    void Button1Click();
    bool DrziPrikazy() const { return OldECmd != nullptr; }

    QLineEdit* JmCel = nullptr;
    QSpinBox* edLibScale = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QCheckBox* ChBxPozem = nullptr;
    QCheckBox* ChBxSkupPozem = nullptr;
    QCheckBox* CBxGpPotvr = nullptr;
    QCheckBox* CBxOrMapa = nullptr;
    QCheckBox* CBxZrusQYD = nullptr;
    QLabel* LabChyba = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BitBtn1 = nullptr;
    TQydDikat F;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The options into F; the click's run with the controls off; a failure told once the window is gone.
    void Spust(bool (TQydDikat::*click)());

    std::unique_ptr<TCmdStateGuard> OldECmd;
};

} // namespace tarvo
