// The point-in-area picker "Bod v ploše" of the fill tool: a click inside a closed area of the work drawing
// finds it, the window lists its vertices, and OK hands the area to the window that opened it (message
// 1180 with wParam 6), which reads it from `DelenyObj`.
#pragma once

#include "foundation/SIGLIB.h"
#include "platform/Messages.h" // TReceiverId

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace tarvo {

class TElemObj;
class TGdsPoly;
struct TEventRec;

constexpr int64_t PickAreaForFill = 6; // wParam of 1180: the picker's area is ready

class TFBodvPlose : public QDialog {
public:
    TFBodvPlose();
    ~TFBodvPlose() override;

    void SetGDS(TGdsPoly* g);
    // A left click (alone or with Ctrl) finds the area around the point.
    void Dej_Plochu(TEventRec& e);
    // Clears the area, the grid and the temporary copy; OK disabled.
    void Storno();
    void OkClick();
    void TypPlochClick();

    TElemObj* PDelenyObj = nullptr;
    TDPoint DefBPl;
    int32_t FDesM = 2;
    int32_t TypPloch = -1;
    int32_t PocDirek = 0;
    QWidget* OwnForm = nullptr;
    platform::TReceiverId OwnReceiver = 0;
    TGdsPoly* FGDS = nullptr;
    TElemObj* DelenyObj = nullptr; // the temporary copy of the area, owned by the drawing's temporaries

    QTableWidget* Lst1 = nullptr;
    QCheckBox* CBxVnitro = nullptr; // "Vnitřní plochy"
    QPushButton* BtnTypPloch = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* StornoBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void Nalezeno();
    void DropCopy();
    int32_t FStat = 0; // 10 after OK
    bool FShown = false;
};

} // namespace tarvo
