// "Elementy pro export GP" (command 143, "Součásti GP"): the elements of the drawing that go to the export
// of its geometric plan, marked automatically by the plan's map kind or picked in the map (added, removed or
// inverted), shown as the drawing's selection with the plan's RES points, and handed over to the VFK or
// LYX export. The work is geomplan/LyxCastiGP's.
#pragma once

#include "platform/Messages.h" // TReceiverId
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow, TCmdEventWindow

#include <QWidget>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace tarvo {

class TLyxCastiGP;
class TXyzObj0;

class TFLyxCastiGP : public QWidget, public TShellWindow, public TGdsBoundWindow, public TCmdEventWindow {
public:
    TFLyxCastiGP();
    ~TFLyxCastiGP() override;

    // The plan's map kind taken and the refusals told: no cadastral database, no map kind.
    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    // The first showing closes the window without a map kind or at a scale other than 1:1000, and else
    // shows the marked elements as the selection.
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }
    // The command's picks.
    void CmdEvent(TEventRec& e) override { VybObjGP(e); }
    void VybObjGP(TEventRec& e);

    QLabel *LabTypGP = nullptr, *LabCount = nullptr;
    QPushButton *BtnVyber = nullptr, *btJeden = nullptr, *btPlus = nullptr, *btMinus = nullptr, *btInvert = nullptr;
    QPushButton *BtnOK = nullptr, *BtnExp = nullptr, *BtnLYX = nullptr, *BtnZrus = nullptr, *BtnRes = nullptr;
    QWidget* PanRes = nullptr;
    QListWidget* ListRes = nullptr;
    int32_t vMet = 1, vMod = 1;
    TLyxCastiGP* Casti() const { return FCasti.get(); }
    // The window's receiver: the point selection of "Vyber" answers there when it ends.
    platform::TReceiverId Receiver() const { return FReceiver; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void NastavTlacitka();
    void PisPocet();
    // The plan's RES points that the drawing's list holds, listed and selected in the list (alone).
    void NaplnRes();
    // "Vyber": the RES points chosen in the drawing's list through its grid and point selection; the end of
    // that selection takes the selected points as the RES points.
    void VyberRes();
    void KonecVyberuRes();
    // Back from the choice: command 143, the nearest-element snap, the list's grid closed (VratPrikaz),
    // the search flags and the window shown.
    void Navrat();
    void VratPrikaz();
    // A choice still open when the drawing goes or the window closes: the command, the snap and the grid
    // as they were.
    void ZrusVyberRes();
    TXyzObj0* Seznam() const;
    void Prekresli(bool nutne);
    void Spust(int64_t cmd);
    bool JeIskn() const;
    int32_t Meritko() const;

    TGdsPoly* FGds = nullptr;
    std::unique_ptr<TLyxCastiGP> FCasti;
    int32_t FTypGP = 0;
    bool FBylStart = false;
    bool FFreeing = false;
    platform::TReceiverId FReceiver = 0;
    bool FVyberRes = false; // the RES points' choice waits for the point selection
};

} // namespace tarvo
