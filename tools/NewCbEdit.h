// "Číslo nového bodu": the modal dialog with which the user sets the number that the next new point of
// a drawing's coordinate list gets. The line family's "ČNB" buttons open it.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduKM
#include "platform/Messages.h"  // TReceiverId

#include <QDialog>

#include <cstdint>

class QPushButton;

namespace tarvo {

class TCisBodEdit;
class TGDSource;
class TXyzObj0;

constexpr uint32_t GDM_NEWCBOK = 3735; // the dialog presses its "OK"

class TFNewCbEdit : public QDialog {
public:
    explicit TFNewCbEdit(QWidget* owner);
    ~TFNewCbEdit() override;

    // A work drawing or a coordinate-list source; nothing else (none included) closes the dialog.
    void SetGDS(TGDSource* Value);
    // The dialog at the screen point, 2 pixels inside the work area of its monitor.
    void SetPos(const QPoint& at);
    // "OK": the box checked by the list; an accepted number closes the dialog.
    void OkClick();

    TCisBodEdit* oeCisBod = nullptr;
    QPushButton* BtnPreh = nullptr;
    QPushButton* BtnSkup = nullptr;
    QPushButton* BtnOK = nullptr;

    TGDSource* FGDS = nullptr;
    TXyzObj0* FSezObj = nullptr;
    int64_t wPredcisliHdr = 0;
    TCisloBoduKM NewCb;
    bool JeNewCb = false;
    bool ZmenaSK = false;

protected:
    void done(int r) override;
    void showEvent(QShowEvent* e) override;

private:
    void ShowCb(const TCisloBoduKM& cb);
    void Colour();
    void HandleMessage(platform::TMessage& m);
    platform::TReceiverId FReceiver = 0;
};

// Opens the dialog over the source at the screen point; true when a number was accepted, which is then
// the list's next new number.
bool NovyCisloBodu(TGDSource* source, const QPoint& at);

} // namespace tarvo
