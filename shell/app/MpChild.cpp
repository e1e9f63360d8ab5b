/*
 * Holds one view in a multiple-document child window and ties its life to the window's. The view
 * control's events are routed to the main helper or to the window's own receiver on the message
 * bus. A wheel step is turned into a code and two offsets, posted to the window itself and carried
 * out in HandleMessage. Closing first asks the helper, and the destructor then takes down export,
 * dialogs, grid elements and magnifier before it frees the view.
 */
#include "shell/app/MpChild.h"

#include "shell/MapWinDialogs.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "raster/qt/Olupa.h"
#include "shell/DMainPom.h"
#include "shell/MpChild_Rules.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/app/ExportEmf.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QVBoxLayout>

#include <utility>

namespace tarvo {

using platform::MessageBus;
using platform::TShiftState;

TMpChildF_::TMpChildF_(QMdiArea& area, const std::string& name)
    : FClient(new QWidget), FControl(new TQtViewControl(FClient)), FPlacement(this) {
    const QString qname = QString::fromStdString(name);
    setObjectName(qname);
    setWindowTitle(qname);
    // An accepted close also deletes the window, so the destructor is the one place for the
    // clean-up.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(FClient);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(FControl, 1);
    setWidget(FClient);
    area.addSubWindow(this);
    resize(640, 480);

    FControl->setObjectName("Map");
    FControl->SetDefaultCursor(QCursor(Qt::CrossCursor));
    FControl->setFont(QFont("Arial", 13));
    // Until CreateView has run there is no view, and the control gets no image.
    FControl->FrontImage = [this]() -> const platform::TBitmap* { return FGDV ? FGDV->WinBMP.get() : nullptr; };
    FControl->OnCloseQuery = [](platform::TViewControl*, bool& canClose) {
        TMainPom* pom = MainPomPtr();
        canClose = !pom || pom->Can_Close();
    };
    FControl->OnMouseWheel = [this](platform::TViewControl*, TShiftState shift, int32_t delta, platform::TPoint at,
                                    bool& handled) { MouseWheel_(shift, delta, at, handled); };
    FControl->OnKeyDown = [](platform::TViewControl*, uint16_t& key, TShiftState shift) {
        if (TMainPom* pom = MainPomPtr())
            pom->TestKeyDown(key, shift);
    };
    FControl->OnKeyUp = [](platform::TViewControl*, uint16_t& key, TShiftState shift) {
        if (TMainPom* pom = MainPomPtr())
            pom->TestKeyUp(key, shift);
    };
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    FControl->SetReceiverId(FReceiver);
}

TMpChildF_::~TMpChildF_() {
    // Comes first, so that no message reaches a window that is partly taken down.
    MessageBus().Unregister(FReceiver);
    // The member is null before the delete runs, so nothing called from there finds a dying
    // export.
    delete std::exchange(FExpEmf, nullptr);
    for (const auto& zavri : {MapWinDialogs().ZavriRohy2880, MapWinDialogs().ZavriMalJTSK})
        if (zavri)
            zavri(*this);
    DeleteGridElements();
    // The magnifier is switched off only if it hangs on this very view; the comparison needs the
    // view, so it stands before FreeGdv.
    if (TFLupa* lupa = TheLupa(); lupa && FGDV && lupa->ParentGDV == FGDV.get())
        if (TMainPom* pom = MainPomPtr())
            pom->SetLupa(false);
    // After an accepted close the view has blocked its broker's events and redraws until the
    // control is gone; otherwise it gives the control its handlers back.
    if (FClosing)
        FControl->RaiseDestroy();
    FreeGdv(std::move(FGDV)); // a paint that runs keeps the view until it returns
    MessageBus().Post(MessageBus().MainWindow(), GDM_MAPWINFREED, 191, MapWindowFreed);
}

TGDView& TMpChildF_::CreateView() {
    if (!FGDV) {
        auto v = std::make_unique<TGDView>(FControl);
        v->ViewName = objectName().toStdString();
        v->ForceScale = true;
        // The broker gets a bare pointer while the window keeps the ownership.
        MainPom().GDB->AddGDV(v.get());
        FGDV = std::move(v);
    }
    return *FGDV;
}

// Climbs from the view's control through its parents to the first map window, and accepts it only
// if it holds this same view. A control of another kind ends the loop at once.
TMpChildF_* TMpChildF_::Of(const TGDView& v) {
    for (QWidget* w = dynamic_cast<TQtViewControl*>(v.CTR); w; w = w->parentWidget())
        if (auto* m = dynamic_cast<TMpChildF_*>(w))
            return m->FGDV.get() == &v ? m : nullptr;
    return nullptr;
}

void TMpChildF_::closeEvent(QCloseEvent* event) {
    if (!FControl->CloseQuery()) {
        event->ignore();
        return;
    }
    // Set before the base handler, since the destructor reads it to choose how the control is
    // released.
    FClosing = true;
    QMdiSubWindow::closeEvent(event);
}

void TMpChildF_::MouseWheel_(TShiftState shift, int32_t delta, platform::TPoint screenPos, bool& handled) {
    TMainPom* pom = MainPomPtr();
    if (!pom || !pom->GDB || pom->GDB->Drawing || !FGDV)
        return;
    const TMainSettings& s = MainSettings();
    const TMapWheel w = MapWheel(s.Mouse_wheel, s.Mouse_wheelS, shift, delta);
    if (w.Code == 0)
        return;
    const platform::TPoint p = FControl->ScreenToClient(screenPos);
    // Offsets from the pointer to the middle of the control: at a width of 640 and X 200, kx is
    // 120, or -120 when negated.
    kx = FControl->ClientWidth() / 2 - p.X;
    ky = FControl->ClientHeight() / 2 - p.Y;
    if (w.NegateOffsets) {
        kx = -kx;
        ky = -ky;
    }
    MessageBus().Post(FReceiver, GDM_MAPWHEEL, w.Code);
    handled = true;
    // The posted step reads kx and ky only when handled, so the queue is run at once, before a
    // later wheel step changes them.
    MessageBus().processPendingMessages();
}

void TMpChildF_::UchytGrid(const TDPoint&, double) {}

void TMpChildF_::ExpEmfClick() {
    if (!FExpEmf)
        FExpEmf = new TFExportEmf(*this);
    FExpEmf->FMfR.IsBlackAndWhite = false;
    FExpEmf->show();
}

void TMpChildF_::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_MOUSETOPOINT) {
        PointerToTarget();
        return;
    }
    if (m.Msg == GDM_MAPWINFREED) {
        // The pointer form of any_cast gives null for another content instead of throwing; the
        // comparison ignores the end of an export that isn't this window's.
        if (const auto* w = std::any_cast<TFExportEmf*>(&m.LParam); w && *w == FExpEmf)
            FExpEmf = nullptr;
        return;
    }
    if (m.Msg != GDM_MAPWHEEL || !FGDV)
        return;
    switch (m.WParam) {
    case 1:
        FGDV->PanZoom(kx, ky, 0.5);
        break;
    case 2:
        FGDV->PanZoom(kx, ky, 2);
        break;
    case 3:
        FGDV->Pan(kx, ky);
        break;
    default:
        break;
    }
}

} // namespace tarvo
