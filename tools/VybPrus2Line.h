// The crossing picker "Vyberte prusečík": when two entities cross more than once, the splitting asks
// which crossing it takes. The list shows each crossing's coordinates; the line under the pointer is
// shown on the map by panning the auxiliary source to it and marking it there.
#pragma once

#include <QDialog>

#include <cstdint>

class QListWidget;
class QPushButton;

namespace tarvo {

class TIntersectObj;

constexpr uint32_t GDM_PRUSSHOW = 3025; // show the crossing of the list's line wParam

class TVybPrus2Line : public QDialog {
public:
    // The list is the caller's; the choice goes to result (-1 none).
    TVybPrus2Line(TIntersectObj& list, int32_t& result);
    ~TVybPrus2Line() override;

    // The highlighted line becomes the result; Escape leaves -1. Both close the window.
    void Accept();
    void Escape();
    // The crossing of line i panned to and marked, the "ok" button beside its line.
    void ShowCrossing(int32_t i);
    bool Closed() const { return FClosed; }

    QListWidget* List = nullptr;
    QPushButton* BtnOk = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Post(int32_t i);
    TIntersectObj& FWInter;
    int32_t& FResult;
    uint32_t FReceiver = 0;
    int32_t ai = -1000; // the line last shown
    bool FMaluji = false;
    bool FClosed = false;
};

// The open picker, none while no choice runs.
TVybPrus2Line* VybPrus2LineWindow();

// The index of the chosen crossing of the list, -1 when cancelled or while another choice runs. The
// window is modeless; the program's loop runs until it is closed.
int32_t VyberPrusecik(TIntersectObj& list);

} // namespace tarvo
