// The window of the graphic-notes export to DGN, "FPogDgn": the drawing's appearances in a grid whose
// right half ("DGN") the user edits, saved to and read from ".pof" files, and OK writing the drawing into
// a new design file. While it shows a table, every command but 31 and 32 is disabled. It frees itself
// when closed.
#pragma once

#include "export/drawing/PogDgn.h"
#include "shell/commands/AppWindows.h"
#include "workdrawing/DWorkGds_Export.h"

#include <QDialog>

#include <memory>

class QAction;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace tarvo {

class TCmdStateGuard;

class TFPogDgn : public QDialog, public TAppWindow, public TDrawingExportWindow {
public:
    // The grid's columns.
    enum TSloupec {
        cZapnuto,
        cTyp,
        cLvl,
        cCol,
        cStyl,
        cTloustka,
        cFnt,
        cLvlDgn,
        cColDgn,
        cStylDgn,
        cTlDgn,
        cFntDgn,
        PocetSloupcu
    };

    explicit TFPogDgn(QWidget* parent = nullptr);
    // FormDestroy: the placement and the open dialog's file kept, the commands restored.
    ~TFPogDgn() override;

    // A drawing that goes closes the window: nothing is left to export, and the commands come back.
    void SetGds(TGdsPoly* drawing) override;
    TGdsPoly* Gds() const override { return F.Gds(); }

    // The registry's window; a close frees it once the event loop that asked for it runs again.
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override;

    void BtnOKClick();
    void Uloit1Click();
    void Nastzesouboru1Click();
    // Whether the window holds the command table.
    bool DrziPrikazy() const { return OldECmd != nullptr; }

    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QAction* Uloit1 = nullptr;
    QAction* Nastzesouboru1 = nullptr;
    TPogDgn F;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The grid of F's rows, and a cell's edit back into its row.
    void TabulkaDoMrizky();
    void BunkaZmenena(QTableWidgetItem* item);

    std::unique_ptr<TCmdStateGuard> OldECmd;
    std::string FOpenFileName; // the open dialog's last file
    bool FPlni = false;        // the grid is being filled
};

} // namespace tarvo
