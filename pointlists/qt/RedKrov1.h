// "Red. SJTSK": a small tool window that shows the scale reduction of the Křovák projection with the
// reduction to the zero horizon at a reference point, in millimetres per kilometre, and edits that
// point and the zero-horizon switch of the program's distance reduction. A click into the map moves
// the point.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint
#include "platform/Messages.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TRedDel;

class TFRedKrov1 : public QWidget {
public:
    explicit TFRedKrov1(TRedDel& Red, QWidget* Owner = nullptr);
    ~TFRedKrov1() override;

    // Sets the reduction from the three fields and shows it.
    void Prepocet();

    // The parts of the window, for the program's tests.
    QLineEdit* RedY = nullptr;
    QLineEdit* RedX = nullptr;
    QLineEdit* RedZ = nullptr;
    QCheckBox* CbNulHor = nullptr;
    QLabel* LabRed = nullptr;
    QPushButton* BtnOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Zprava(platform::TMessage& m);

    TRedDel& FRed;
    // The reduction's settings when the window was shown, put back unless it closes with OK.
    TDPoint XY00;
    double Z00 = 0;
    bool zap = false;
    bool FOK = false;
    platform::TReceiverId FReceiver = 0;
};

} // namespace tarvo
