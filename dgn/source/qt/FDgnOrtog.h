// "Ortogonalizace": the user clicks a line string or shape of a DGN drawing, the tool lists the shift
// of every vertex of its squared outline and shows the proposal; confirming writes the new vertices
// (optionally with a new colour) into the element, and the last change can be undone.
#pragma once

#include "dgn/source/Ortogon.h"
#include "display/DgData.h" // TObjSelect
#include "platform/Messages.h"

#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tarvo {

class TCmdStateGuard;
class TGdsDgn;
struct TDgnElement;
struct TEventRec;

constexpr uint32_t GDM_ORTOGPREPOCET = 3024; // posted to itself: recompute the proposal

class TFDgnOrtogon : public QWidget {
public:
    explicit TFDgnOrtogon(QWidget* Owner = nullptr);
    ~TFDgnOrtogon() override;

    // Attaches the drawing and starts the tool.
    void SetDgn(TGdsDgn* Dgn);
    TGdsDgn* Dgn() const { return FDgn; }

    // The proposal for the picked object with the current Mez.
    void Prepocti();
    // Writes the proposal into the element.
    void Aplikuj();
    // Writes the element back as it was read for the last proposal.
    void Zpet();
    // The result cleared, no picked object.
    void Reset();

    int32_t stav = 0; // 0 waiting for a pick, 1 proposal shown
    QListWidget* ListBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QDoubleSpinBox* edMez = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnStorno = nullptr;
    QAction* TBItem1 = nullptr;
    QSpinBox* ColEdi = nullptr;
    QCheckBox* ColModify = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void HandleMessage(platform::TMessage& m);
    void ViewEvent(const TEventRec& e);
    void ZrusVysledek();
    void ExtraRedraw(TGdsDgn& g);
    void Odpoj();

    TGdsDgn* FDgn = nullptr;
    TObjSelect bo;
    bool FMaBo = false;
    std::unique_ptr<TDgnElement> WElem, OldEl;
    TOrtogonNavrh N;
    std::unique_ptr<TCmdStateGuard> OldFn;
    int32_t OldCur = 0;
    platform::TReceiverId FReceiver = 0;
};

// The one orthogonalisation window of the program, none when closed.
TFDgnOrtogon* DgnOrtogon();
// Creates the window for the drawing unless one exists (which is left as it is).
void ShowDgnOrtogon(TGdsDgn* Dgn, QWidget* Owner);

} // namespace tarvo
