// The window of the work drawing's area export, "Export plochy": the drawing's file, the output name of its
// family (a file of the proposed name there: the save dialog opens at once), the output scale, what goes
// into the file, the fill of the buildings, "Start" and the result list, then "Dokončit". It frees itself
// when closed.
#pragma once

#include "export/drawing/LyxAreal.h"
#include "shell/commands/AppWindows.h"
#include "workdrawing/DWorkGds_Export.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvo {

class TFillButton;

class TFExpLyxAreal : public QDialog, public TAppWindow, public TExpLyxWindow {
public:
    explicit TFExpLyxAreal(QWidget* parent = nullptr);
    ~TFExpLyxAreal() override;

    // The drawing; when it goes the window closes.
    void SetGds(TGdsPoly* drawing) override;
    TGdsPoly* Gds() const override { return FGds; }
    // A new window has nothing that keeps it from starting.
    bool JeChyba() const override { return false; }

    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }

    // "Start": the export run once; its result lines listed, a failure told.
    void BtnStartClick();
    // The output name picked in the save dialog; the drawing's own is refused.
    void VyberVystup();

    QLabel* stOld = nullptr;
    QLineEdit* FilenameEdit1 = nullptr;
    QLabel* LabScale = nullptr;
    QCheckBox* CbxParcelyKN = nullptr;
    QCheckBox* CbxParcelyPK = nullptr;
    QCheckBox* CbxDalsi = nullptr;
    QCheckBox* CbxBudovy = nullptr;
    QCheckBox* CbxHraniceKU = nullptr;
    QCheckBox* CbxBonity = nullptr;
    TFillButton* BtnVypln = nullptr;
    QListWidget* LstVysledek = nullptr;
    QPushButton* BtnStart = nullptr;
    QPushButton* BtnKon = nullptr;

private:
    TGdsPoly* FGds = nullptr;
    std::unique_ptr<TExpLyxAreal> F;
};

} // namespace tarvo
