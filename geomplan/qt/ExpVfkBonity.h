// "Elementy pro export" (command 262, "VFK - BONITY"): the soil-quality map of the work drawing prepared when
// the window shows (the exporter's support files checked, the elements marked and selected, the areas
// numbered) and "Export NVF" writing it as "<drawing>_imBon.vfk"; the work is geomplan/ExpVfkBonity's.
#pragma once

#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow, TCmdEventWindow

#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;

namespace tarvo {

class TExpVfkBonity;

class TFExpVfkBonity : public QWidget, public TShellWindow, public TGdsBoundWindow, public TCmdEventWindow {
public:
    TFExpVfkBonity();
    ~TFExpVfkBonity() override;

    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    // Shown, the preparation runs once the loop is back (message 3124).
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }
    // The command's picks: the window has no picking.
    void CmdEvent(TEventRec&) override {}

    // The preparation; a missing support file closes the window after its message.
    void PripravBon();
    // "Export NVF": the save dialog, the file, and the window closed; a failure keeps it open with the
    // button disabled.
    void ExportNVF();

    QAction* TbExportNVF = nullptr;
    QCheckBox* cbxUTF8 = nullptr;
    QLabel* PanErr = nullptr;
    std::unique_ptr<TExpVfkBonity> Bon;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Priprav();
    // The running work returned: false (the export freed, the window closed) when the drawing went meanwhile.
    bool Dokonceno();
    // The drawing is bound and not on its way out (freed once the running work returns).
    bool Vazano() const;
    void PisPocetBon();

    TGdsPoly* FGds = nullptr;
    platform::TReceiverId FReceiver = 0;
    bool FFreeing = false;
    bool FBezi = false; // the preparation or the export runs
};

} // namespace tarvo
