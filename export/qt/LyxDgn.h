// The window of the work drawing's export to DGN, "QYD -> DGN": the features the drawing uses in a grid
// ("Zap", "IDF", "JMENO", "DgnFeat"), the conversion description chosen when it shows (in the own-map
// mode the drawing's "vlastmap.fed"), the cell library and the options, and OK writing the drawing into
// a new design file. While a description is loaded every command but 31 and 32 is disabled; without one
// OK stays disabled. It frees itself when closed.
#pragma once

#include "export/drawing/LyxDgn.h"
#include "shell/commands/AppWindows.h"
#include "workdrawing/DWorkGds_Export.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

namespace tarvo {

class TCmdStateGuard;

class TFQydDgn : public QDialog, public TAppWindow, public TQydDgnWindow {
public:
    explicit TFQydDgn(QWidget* parent = nullptr);
    // FormDestroy: the placement and the open dialog's folder kept, the commands restored.
    ~TFQydDgn() override;

    void SetGds(TGdsPoly* drawing) override { F.SetGds(drawing); }
    TGdsPoly* Gds() const override { return F.Gds(); }
    void SetJeVlastMap(bool on) override { JeVlastMap = on; }
    void SetJeToLpis(bool on) override { JeToLpis = on; }

    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }

    void BtnOKClick();
    void CBxStylClick();
    // Whether the window holds the command table.
    bool DrziPrikazy() const { return OldECmd != nullptr; }

    QLineEdit* JmCel = nullptr;
    QSpinBox* edLibScale = nullptr;
    QCheckBox* CBxStyl = nullptr;
    QCheckBox* CbxRozloz = nullptr;
    QLabel* LabFed = nullptr;
    QComboBox* CbxPlot = nullptr;
    QCheckBox* CBxFinal = nullptr;
    QCheckBox* CBxGpPotvr = nullptr;
    QCheckBox* CBxOrMapa = nullptr;
    QCheckBox* CBxZrusQYD = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BitBtn2 = nullptr;
    TQydDgn F;
    bool JeVlastMap = false;
    bool JeToLpis = false;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The description file: the own map's, or the one the user picks; empty when cancelled.
    std::string ZvolPopis();

    std::unique_ptr<TCmdStateGuard> OldECmd;
    std::string FOpenDir; // the open dialog's folder
};

} // namespace tarvo
