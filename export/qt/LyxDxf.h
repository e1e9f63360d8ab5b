// The window of the work drawing's export to DXF, "Export AutoCAD DXF": the conversion description (".FEX")
// chosen when it shows, the features the drawing uses in the grid of the DGN exports, the output name, the
// axis orientation, "Start" writing the file once per window and "Dokončit" closing it. Cancelling the
// description closes it; it frees itself when closed.
#pragma once

#include "export/drawing/LyxDxf.h"
#include "shell/commands/AppWindows.h"
#include "workdrawing/DWorkGds_Export.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo {

class TFExpLyxDXF : public QDialog, public TAppWindow, public TDrawingExportWindow {
public:
    explicit TFExpLyxDXF(QWidget* parent = nullptr);

    // The drawing; when it goes the window closes.
    void SetGds(TGdsPoly* drawing) override;
    TGdsPoly* Gds() const override { return F.Gds(); }

    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }

    // "Start": the file written once; the window closes when there is no header template.
    void BitBtn1Click();
    // The output name picked in the save dialog; the drawing's own is refused.
    void FilenameEdit1Dialog();

    QLabel* stOld = nullptr;
    QLineEdit* FilenameEdit1 = nullptr;
    QLabel* LabScale = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QButtonGroup* RgTypSour = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BtnKon = nullptr;
    TExpLyxDxf F;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // FormShow with the description chosen; false (the window then closes) when it is cancelled or cannot
    // be read.
    bool FormShow();
};

} // namespace tarvo
