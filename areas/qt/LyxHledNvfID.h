// "Hledání dle NVF ID" (command 231): the tool window that lists the elements of a work drawing carrying an
// identifier of the cadastral exchange data and shows a chosen one in the map. It works only for a drawing
// linked to its VFK work database.
#pragma once

#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/qt/QtHelp.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QString>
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

    // The search of the typed identifier (a beep for none); the element of a row shown in the map, made the
    // nearby object with its highlight and listed by the object information.
    void Hledej();
    void Ukaz(int row);

    int32_t HelpContext() const { return 762; }
    // Help requests go to AskHelp (which swallows context 10).
    bool HelpRequest(int32_t Data) const { return AskHelp(Data); }

    TGdsPoly* FGDS = nullptr;
    bool FAdoLnk = false; // the drawing is linked to its VFK work database
    bool BylStart = false;
    QLineEdit* edID = nullptr;
    QListWidget* ListBox1 = nullptr;
    TObjSelect Selo; // the shown element as the nearby object

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int FRadekPredStiskem = -1; // the list's current row when the mouse went down on it
    QString FHledano;           // the text searched last
};

} // namespace tarvo
