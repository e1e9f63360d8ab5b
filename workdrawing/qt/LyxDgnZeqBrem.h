// The window of the easement export to DGN, "QYD -> DGN bremeno Zeq": the areas of the easement lines one
// a line, the chosen one shown in the map, and "Vytvoř DGN" writing them all into a new design file. It
// frees itself when closed.
#pragma once

#include "shell/commands/AppWindows.h"
#include "workdrawing/DWorkGds_DgnZeq.h"
#include "workdrawing/DWorkGds_Export.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace tarvo {

class TFQydDgnZeqB : public QDialog, public TAppWindow, public TDgnZeqBWindow {
public:
    explicit TFQydDgnZeqB(QWidget* parent = nullptr);
    // FormDestroy: the placement kept, the status line written by the logic.
    ~TFQydDgnZeqB() override;

    void SetGds(TGdsPoly* drawing) override { F.SetGds(drawing); }
    TGdsPoly* Gds() const override { return F.FGds; }
    std::string Errs() const override { return F.errs; }

    // The registry's window; a close frees it once the event loop that asked for it runs again.
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override;

    void ListBox1Click();
    void Button1Click();

    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    TQydDgnZeqB F;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace tarvo
