// The window of the work drawing's export to an OBR drawing, "Export Kartol OBR": the drawing's file, the
// output name (a file of the proposed name there: the save dialog opens at once), the output scale, the
// category for every parcel, "Start" once with its result list, then "Dokončit". A window whose symbol
// set, fonts or line types are missing tells which and does not start. It frees itself when closed.
#pragma once

#include "export/drawing/LyxObr.h"
#include "shell/commands/AppWindows.h"
#include "workdrawing/DWorkGds_Export.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tarvo {

class TFExpLyxObr : public QDialog, public TAppWindow, public TExpLyxWindow {
public:
    explicit TFExpLyxObr(QWidget* parent = nullptr);
    ~TFExpLyxObr() override;

    // The drawing; when it goes the window closes.
    void SetGds(TGdsPoly* drawing) override;
    TGdsPoly* Gds() const override { return FGds; }
    bool JeChyba() const override { return !FInst; }

    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }

    // "Start": the export run once; its result lines listed, a failure told.
    void BitBtn1Click();
    // The output name picked in the save dialog; the drawing's own is refused.
    void VyberVystup();

    QLabel* stOld = nullptr;
    QLineEdit* FilenameEdit1 = nullptr;
    QLabel* LabScale = nullptr;
    QCheckBox* ChBxkAT2 = nullptr;
    QSpinBox* edKat2 = nullptr;
    QLabel* labKat2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BtnKon = nullptr;

private:
    TGdsPoly* FGds = nullptr;
    std::unique_ptr<TObrInstalace> FInst;
    std::unique_ptr<TExpLyxObr> F;
};

} // namespace tarvo
