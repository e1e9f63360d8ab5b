/*
 * Registers the window on the message bus for its whole life and sorts what arrives: view events
 * and the freed layer are handled here, the rest goes to OwnMessage.
 */
#include "raster/qt/RasToolWindow.h"

#include "display/DGBroker.h" // TEventRec
#include "display/DgData.h"   // GDM_GDSCLOSED
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement
#include "foundation/qt/QtForms.h"
#include "platform/IniFile.h"
#include "raster/RasterOwner.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT
#include "workdrawing/MainPomPort.h"

namespace tarvo {

// Only the pointer Storage is kept, so the string must outlive the window, as a literal does.
TRasToolWindow::TRasToolWindow(const char* Storage, QWidget* Parent)
    : QWidget(Parent, Qt::Window), FStorage(Storage) {
    setAttribute(Qt::WA_DeleteOnClose);
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    ReadWindowPlacement(*this, FStorage, {});
}

TRasToolWindow::~TRasToolWindow() {
    // The registered handler captures this, so it must be gone before the object is.
    platform::MessageBus().Unregister(FReceiver);
}

TBaseBitmap* TRasToolWindow::Ras() const {
    return Frrr ? Frrr->Ras() : nullptr;
}

void TRasToolWindow::SavePlacement() {
    WriteWindowPlacement(*this, FStorage);
}

void TRasToolWindow::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_VIEWEVENT) {
        const TMainPomPort& pom = MainPomPort();
        if (const auto* e = std::any_cast<TEventRec*>(&m.LParam); e && *e && Frrr && pom.MysPlati())
            ViewEvent(**e);
    } else if (m.Msg == GDM_GDSCLOSED) {
        // The raster's layer is freed: nothing more is done to its raster.
        if (const auto* g = std::any_cast<TGDSource*>(&m.LParam);
            g && *g && Frrr && dynamic_cast<IRasterOwner*>(*g) == Frrr) {
            // Cleared before close(), because a derived closeEvent may still set a placement on
            // the raster while Frrr is not null.
            Frrr = nullptr;
            close();
        }
    } else {
        OwnMessage(m);
    }
}

} // namespace tarvo
