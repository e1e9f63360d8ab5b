// "Projekt zábor": the window of one land-take project. Its pages "Soubory" (the three input drawings, their
// tests, the protocol and "Vytvoř zábory") and "Zábory" (the category grid and the numbering and area
// options) show the state of the plain project, which every handler changes before the window shows it again.
#pragma once

#include "landtake/project/UProjZabor.h"
#include "shell/ShellWindows.h"

#include <QLineEdit>
#include <QWidget>

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarvo {

class TKGrid;

// A file box: the name can only be chosen in its dialog or dropped on it.
class TSouborBox : public QLineEdit {
public:
    TSouborBox(uint32_t tag, QWidget* parent);
    const uint32_t Tag;
    std::function<void(const std::string& name)> OnDrop;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class TFProjZabor : public QWidget, public TProjZaborWindow {
public:
    TFProjZabor();
    // Saves a modified project.
    ~TFProjZabor() override;

    int32_t ProjOpen(const std::string& fileName) override;
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    // "Uzavřít projekt": the window closes and is freed.
    void Close() override { close(); }

    TProjZabor& Projekt() { return *FP; }
    // The window shows the project's state.
    void Obnov();

    // The handlers, as the controls call them.
    void JvFnParcelyAfterDialog(TSouborBox& box);
    void JvFnParcelyDropFiles(TSouborBox& box, const std::string& name);
    void BtnObjZaboryClick();
    void BtnPlochyzVFKClick();
    void ComboBox1Change();

    QLabel* LabDole = nullptr;
    QPushButton* BtnClose = nullptr;
    QCheckBox* CbxRSD = nullptr;
    QTabWidget* Stranky = nullptr;
    TSouborBox *JvFnParcely = nullptr, *JvFnZabory = nullptr, *JvFnBonity = nullptr;
    QPushButton *BtnTestParc = nullptr, *BtnTestZabor = nullptr, *BtnTestBonit = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* BtnObjZabory = nullptr;
    TKGrid* LstB = nullptr;
    QLineEdit* edStavba = nullptr;
    QLabel *LabDotcene = nullptr, *LabSmer = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QRadioButton *RbDSP = nullptr, *RbDUR = nullptr;
    QCheckBox *CbxNaSPI = nullptr, *CBxPloGP = nullptr;
    QPushButton *BtnPlochyzVFK = nullptr, *butDuplicity = nullptr, *BtnVystup = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* StranaSoubory();
    QWidget* StranaZabory();
    // Runs a handler of the plain project: its error shown, the window brought up to date after it.
    void Proved(const std::function<void()>& krok);
    std::unique_ptr<TZaborVykresy> FVykresy;
    std::unique_ptr<TProjZabor> FP;
    bool FObnovuje = false; // the controls are being set from the state
};

} // namespace tarvo
