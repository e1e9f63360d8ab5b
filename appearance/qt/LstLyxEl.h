// "Přehled elementů": the elements of a work drawing one by one by their number, deleted ones too; the
// drawing's description of the current one, its highlight and the map moved to it, deleting and restoring,
// and a second list to browse: the elements outside a window fence or those whose record is faulty.
#pragma once

#include "shell/ShellWindows.h"
#include "foundation/DSysUtil_Select.h"   // TObjSelect
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QSpinBox;
class QToolButton;
class QAction;

namespace tarvo {

class TAbstractRepos;

class TFLstLyxEl : public QWidget, public TShellWindow, public TGdsBoundWindow {
public:
    TFLstLyxEl();
    ~TFLstLyxEl() override;

    void Show() override;
    void Hide() override;
    bool Showing() const override { return isVisible(); }
    void Close() override;
    int32_t HelpContext() const { return 10; }
    platform::TReceiverId Receiver() const override { return FReceiver; }
    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;

    // The current element (1 .. the element count) shown, described and, when live, highlighted.
    void ShowIe(int32_t ie);
    int32_t Count() const; // of the drawing's elements, 0 without one
    int32_t Ie = 0;
    // "Zrušený" changed by the user: the element deleted or restored once confirmed.
    void ZrusenyClicked(bool deleted);
    // "Obnov zrušené elementy".
    void ObnovZrusene();
    // "Elementy vně okna": asks for a window fence; its limits give the list.
    void ElementyVneOkna();
    void VneOkna(const TDRect& fence);
    // "Chybné elementy".
    void ChybneElementy();
    // The drawing's selected elements as the second list, their count; 1386 then shows the window.
    int32_t VybraneElementy();
    // The second list: its entries (element numbers), the position in it (1 ..), "Zruš filtr".
    void ShowIe1(int32_t ie1);
    void ZrusFiltr();
    std::vector<int32_t> Sf;
    int32_t Ie1 = 0;
    int32_t FnZrus = 0;
    TObjSelect oii{};

    QToolButton *BtnFirst, *BtnPrior, *BtnNext, *BtnLast;
    QSpinBox* EdIe;
    QLabel* LabPocet;
    QCheckBox* CbxZrus;
    QSpinBox* EdRadius;
    QListWidget* Memo;
    QAction *ActVne, *ActChybne, *ActObnov;
    QWidget* PanSf;
    QLabel* LabSf;
    QSpinBox* EdIe1;
    QLabel* LabSfPocet;

protected:
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The map's keys and wheel while the list has the focus.
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void HandleMessage(platform::TMessage& m);
    void PisCaption();
    void Spocti();
    void Unhighlight();
    void SfReady(const char* title);
    // Hidden and bound to no drawing.
    void Forget();
    // The window's drawing, still open.
    bool Bound(const TGdsPoly* g) const;
    // A question answered "Yes" with the drawing still the window's.
    bool Asked(const TGdsPoly* g, const char* question);

    TGdsPoly* FGDS = nullptr;
    TAbstractRepos* FObj = nullptr;
    platform::TReceiverId FReceiver = 0;
    bool NastZrus = false;
    bool FWantsFence = false;
};

} // namespace tarvo
