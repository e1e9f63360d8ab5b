// The tool window "Rohy listů  Křovák": the S-JTSK sheet under a point (the base sheet by name, the
// designation "c-r\qqq" of its 1:5000 sheet and quarters), a picture of the 1:5000 sheet with the sheet
// picked in it, its corners, extent and area; it follows the presses in the map, zooms the map to the
// sheet or its base sheet and inserts the sheet's frame and label into the drawing under edit. The
// program makes it at start-up and keeps it.
#pragma once

#include "platform/Messages.h" // TReceiverId
#include "shell/ShellWindows.h"
#include "transform/KrovKlad.h"
#include "workdrawing/DWorkGds_ToolPorts.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvo {

class TFKrovKlad : public QWidget, public TMapSheetWindow, public TKrovKladWindow {
public:
    explicit TFKrovKlad(QWidget* parent = nullptr);
    ~TFKrovKlad() override;

    // The sheet at the scale that holds the point, shown.
    void ListMapy(const TDPoint& p, uint16_t scale) override;
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }
    const TListKrovak1& List() const override { return K.list; }
    int32_t FMer() const override { return K.FMer; }
    // The insert buttons usable: while a work drawing is under edit.
    void SetJeQYD(bool on) override;

    // The designation typed, the base sheet chosen, an insert button's request (1 frame, 2 label, 3 both).
    void meListChange();
    void CbxJm50Change(int index);
    void VlozDoQYD(int32_t Typ);

    QComboBox* CbxJm50 = nullptr;
    QLineEdit* meList = nullptr;
    QToolButton* SbtnOkno = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLabel* PaintBox1 = nullptr;
    QLabel* lbMer = nullptr;
    QPushButton* BtnDoQYD = nullptr;
    QPushButton* BtnDoQYDR = nullptr;
    QPushButton* BtnDoQYDP = nullptr;
    TKrovKlad K;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // The state into the controls: the name, the designation, the picture and the scale.
    void Ukaz();
    void Prekresli();
    void HandleMessage(platform::TMessage& m);

    platform::TReceiverId FReceiver = 0;
    bool FjeQYD = false;
    bool FPlni = false; // the controls are set from the state
};

} // namespace tarvo
