// The window of the breakline export for Atlas DMT, "QYD -> Atlas": the five class fields on the first page,
// the check's counts and the way through its faults in the map on the second, the ".PSP" name and
// "Start exportu " on the third. The page button reads and checks the classes ("Kontrola") and moves on
// ("Export"). The window frees itself when closed.
#pragma once

#include "export/drawing/LyxAtlas.h"
#include "shell/commands/AppWindows.h"
#include "workdrawing/DWorkGds_Export.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace tarvo {

class TFQydAtlDMT : public QDialog, public TAppWindow, public TDrawingExportWindow {
public:
    explicit TFQydAtlDMT(QWidget* parent = nullptr);

    void SetGds(TGdsPoly* drawing) override;
    TGdsPoly* Gds() const override { return F.Gds(); }

    // FormShow's refusals ("GDS=nil", "FEATURE=???") are told and the window goes.
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }

    // The page button: from the first page when the classes read, from the second always.
    void BtnNextClick();
    void ComboBox1Click();
    // "Start exportu ": the files written, then the window closes; a failure is told and it stays.
    void Button1Click();

    QStackedWidget* Notebook1 = nullptr;
    QPushButton* BtnNext = nullptr;
    std::array<QLineEdit*, atPocet> edTridy{};
    std::array<QLabel*, atPocet> stPocty{};
    QLabel* StErr = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QWidget* PanelNav = nullptr;
    QToolButton* spbFirst = nullptr;
    QToolButton* spbPrior = nullptr;
    QToolButton* spbNext = nullptr;
    QToolButton* spbLast = nullptr;
    QSpinBox* edAerrInd = nullptr;
    QPushButton* AttButton1 = nullptr;
    QLabel* stPozErr = nullptr;
    QLineEdit* FilenameEdit1 = nullptr;
    QToolButton* BtnSoubor = nullptr;
    QPushButton* Button1 = nullptr;
    TQydAtlDMT F;

private:
    QWidget* StranaStart();
    QWidget* StranaKontr();
    QWidget* StranaExport();
    void Stranka(int32_t i);
    // The navigation's controls as the current fault leaves them.
    void ObnovNavigaci();
    void VyberSoubor();

    bool JeNext = false;  // a page change runs
    bool FObnova = false; // the fault number is being set from the current fault
};

} // namespace tarvo
