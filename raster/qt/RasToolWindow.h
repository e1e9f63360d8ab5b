// What the georeferencing and the local-shift windows are alike: a tool window on one raster source that
// takes the map's view events (only those of the magnifier's view while it is open), lets its raster go
// and closes when the raster's layer is freed, and keeps its placement in the settings file.
#pragma once

#include "platform/Messages.h"

#include <QWidget>

namespace tarvo {

class IRasterOwner;
class TBaseBitmap;
struct TEventRec;

class TRasToolWindow : public QWidget {
public:
    IRasterOwner* GdsRas() const { return Frrr; }
    void SetGdsRas(IRasterOwner* Value) { Frrr = Value; }
    platform::TReceiverId Receiver() const { return FReceiver; }

protected:
    // A floating window that frees itself when closed, placed as the section Storage says.
    TRasToolWindow(const char* Storage, QWidget* Parent);
    ~TRasToolWindow() override;

    TBaseBitmap* Ras() const;
    virtual void ViewEvent(const TEventRec& e) = 0;
    // Messages other than the view events and the freed layer.
    virtual void OwnMessage(platform::TMessage&) {}
    void SavePlacement();

    IRasterOwner* Frrr = nullptr;

private:
    void HandleMessage(platform::TMessage& m);

    const char* FStorage;
    platform::TReceiverId FReceiver = 0;
};

} // namespace tarvo
