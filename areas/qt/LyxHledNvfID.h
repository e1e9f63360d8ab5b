// "Hledání dle NVF ID" (command 231): the tool window that lists the elements of a work drawing carrying an
// identifier of the cadastral exchange data and shows a chosen one in the map. It works only for a drawing
// linked to its VFK work database.
#pragma once

#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

class QLineEdit;
class QListWidget;

namespace tarvo {

class TFLyxHledNvfID : public QWidget, public TShellWindow, public TGdsBoundWindow {
public:
    TFLyxHledNvfID();
    ~TFLyxHledNvfID() override;

    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    void Show() override;
    void Hide() override { QWidget::hide(); }
    bool Showing() const override { return isVisible(); }

    // The search of the typed identifier (a beep for none); the element of a row shown in the map.
    void Hledej();
    void Ukaz(int row);

    TGdsPoly* FGDS = nullptr;
    bool FAdoLnk = false; // the drawing is linked to its VFK work database
    bool BylStart = false;
    QLineEdit* edID = nullptr;
    QListWidget* ListBox1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
};

} // namespace tarvo
