/*
 * Runs the magnifier window, whose own view, FGDV, is drawn on FControl. FitPunkt and Follow tie
 * that view to a parent view, and Parent checks that the parent is still in the broker before
 * handing it out. Wheel turns go through TLupaRules and come back as messages to HandleMessage,
 * while popup commands are registered with the broker as events of this view. The view may have no
 * broker, so BRO() is tested before use. Scale and placement are read at the first show and
 * written on hiding.
 */
#include "raster/qt/Olupa.h"

#include "display/DGBroker_View.h"
#include "foundation/DLibType.h" // TKrStat
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement
#include "foundation/SIGLIB_Transf.h"
#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "platform/IniFile.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

using platform::MessageBus;
using platform::TShiftState;

namespace {

constexpr const char* StorageSection = "Lupa";
constexpr const char* ScaleKey = "MER_LUPY";

// lround takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
platform::TPoint Rounded(const TDPoint& p) {
    return {int32_t(std::lround(p.X)), int32_t(std::lround(p.Y))};
}

} // namespace

TFLupa::TFLupa(TLupaHost host, QWidget* parent)
    : QWidget(parent, Qt::Tool), FHost(std::move(host)), FControl(new TQtViewControl(this)), FPopup(new QMenu(this)) {
    setObjectName("FLupa");
    setWindowTitle("Lupa");
    // Closing the window deletes it, so a pointer kept elsewhere is dead afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(240, 200);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(FControl, 1);
    FControl->setObjectName("Lupa");
    FControl->SetDefaultCursor(QCursor(Qt::CrossCursor));
    // The control exists before the view is made and is still there after the destructor has moved
    // the view out, hence the test of FGDV.
    FControl->FrontImage = [this]() -> const platform::TBitmap* { return FGDV ? FGDV->WinBMP.get() : nullptr; };
    FControl->OnMouseWheel = [this](platform::TViewControl*, TShiftState shift, int32_t delta, platform::TPoint at,
                                    bool& handled) { MouseWheel_(shift, delta, at, handled); };
    FControl->OnKeyDown = [this](platform::TViewControl*, uint16_t& key, TShiftState shift) {
        if (FHost.KeyDown)
            FHost.KeyDown(key, shift);
    };
    FControl->OnKeyUp = [this](platform::TViewControl*, uint16_t& key, TShiftState shift) {
        if (FHost.KeyUp)
            FHost.KeyUp(key, shift);
    };
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    FControl->SetReceiverId(FReceiver);
    BuildPopup();
    FControl->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FControl, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Refreshed at each opening, as the broker's allowed commands may have changed since the
        // last one.
        PopupStates();
        FPopup->popup(FControl->mapToGlobal(at));
    });

    auto v = std::make_unique<TGDView>(FControl);
    v->ViewName = "Lupa";
    v->ForceScale = true;
    FGDV = std::move(v);
}

TFLupa::~TFLupa() {
    // A window deleted while visible no longer gets this class's hideEvent, so the placement is
    // saved here. One that was closed first has saved it already and is not visible now. FGDV must
    // still be in place, as the scale is read from it.
    if (isVisible())
        SavePlacement();
    if (FHost.Freed)
        FHost.Freed();
    // Before the view is given up, because HandleMessage uses FGDV without testing it.
    MessageBus().Unregister(FReceiver);
    // If this view was the active one, the parent takes over, or null when the parent has left the
    // broker.
    if (TGDBroker* b = FGDV->BRO(); b && b->GDVA() == FGDV.get())
        b->SetGDVA(Parent());
    FControl->RaiseDestroy();
    FreeGdv(std::move(FGDV)); // a paint that runs keeps the view until it returns
    MessageBus().Post(MessageBus().MainWindow(), GDM_FORMDESTROYED, 0, this);
}

TGDView* TFLupa::Parent() const {
    const TGDBroker* b = FGDV ? FGDV->BRO() : nullptr;
    if (!b || !ParentGDV)
        return nullptr;
    // ParentGDV is a plain pointer and may outlast its view, so it is handed out while the broker
    // still lists it.
    return b->HasView(ParentGDV) ? ParentGDV : nullptr;
}

void TFLupa::FitPunkt(const TEventRec& e) {
    TGDView& v = *FGDV;
    const bool fromView = e.evSender != nullptr;
    if (fromView) {
        ParentGDV = e.evSender;
        if (v.ParView() != e.evSender)
            v.SetParView(e.evSender);
    }
    // A copy, since the messages processed below may change what e refers to.
    const TDPoint at = e.evP;
    // CentreOn returns false without panning, so a view that is centred already is redrawn by
    // request when the event came from a view.
    if (!CentreOn(at) && fromView)
        v.Invalidate();
    // QPointer becomes null when the window is destroyed. No member may be used between processing
    // the messages and the test.
    const QPointer<TFLupa> alive(this);
    MessageBus().processPendingMessages();
    if (!alive) // the messages switched the magnifier off
        return;
    // The pixel position is worked out here, after the pan and the messages, because both can
    // change WorldToCan.
    if (FGDV && FHost.CommandRunning && FHost.CommandRunning())
        FControl->SetPointerPos(Rounded(TransformDP(FGDV->WorldToCan, at)));
}

// Works in pixels: in a 240 x 200 area a point at (150, 80) gives dx = 120 - 150 = -30 and dy =
// 100 - 80 = 20. A shift under half a pixel rounds to 0 and counts as centred.
bool TFLupa::CentreOn(const TDPoint& p) {
    TGDView& v = *FGDV;
    const TDPoint q = TransformDP(v.WorldToCan, p);
    const TDRect c = v.DClipRect();
    const int32_t dx = int32_t(std::lround((c.X1 + c.X2) / 2 - q.X));
    const int32_t dy = int32_t(std::lround((c.Y1 + c.Y2) / 2 - q.Y));
    if (dx == 0 && dy == 0)
        return false;
    v.Pan(dx, dy);
    return true;
}

void TFLupa::Follow(TGDView* parent) {
    // The view must not become its own parent.
    if (!parent || parent == FGDV.get())
        return;
    ParentGDV = parent;
    if (FGDV->ParView() != parent) {
        FGDV->SetParView(parent);
        FGDV->Invalidate();
    }
}

void TFLupa::MouseWheel_(TShiftState shift, int32_t delta, platform::TPoint screenPos, bool& handled) {
    const TGDBroker* b = FGDV->BRO();
    if (b && b->Drawing)
        return;
    // The rules measure from the centre of the client area, so the screen position is converted
    // first.
    const platform::TPoint p = FControl->ScreenToClient(screenPos);
    const TLupaWheel w = TLupaRules::Wheel(shift, delta, p, FControl->ClientWidth() / 2, FControl->ClientHeight() / 2);
    if (!w.Handled)
        return;
    handled = true;
    if (w.Offsets) {
        // The posted message carries just the command number, so the offsets wait in kx and ky
        // until HandleMessage pans by them.
        kx = w.Kx;
        ky = w.Ky;
    }
    if (w.Post)
        MessageBus().Post(FReceiver, GDM_WHEELCMD, w.Post);
    MessageBus().processPendingMessages();
}

void TFLupa::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_WHEELCMD:
        if (m.WParam == 1 || m.WParam == 2) {
            // A turn with negative delta posts 1 and leads to view command 4, a positive one posts
            // 2 and leads to 5. Without a Helper the turn has no effect.
            if (FHost.Helper)
                MessageBus().Post(FHost.Helper(), GDM_VIEWCMD, 0, int64_t{m.WParam == 1 ? 4 : 5});
        } else if (m.WParam == 3) {
            FGDV->Pan(kx, ky);
        }
        // Kept as the last step, because the messages run here may free the magnifier.
        MessageBus().processPendingMessages();
        break;
    case GDM_MOUSETOPOINT: {
        TGDView* parent = Parent();
        TGDBroker* b = FGDV->BRO();
        // Gives null both for a missing parent and for a control of another type, and the message
        // is then dropped.
        auto* ctr = parent ? dynamic_cast<TQtViewControl*>(parent->CTR) : nullptr;
        if (!b || !ctr)
            break;
        const TDPoint at = b->Events[0].evP;
        const platform::TPoint p = Rounded(TransformDP(parent->WorldToCan, at));
        ctr->setFocus();
        ctr->SetPointerPos(p);
        // The pointer sits on a whole pixel, but the event carries the unrounded point, so no
        // precision is lost.
        b->RegisterMessage(GDM_MOUSEMOVE, p.X, p.Y, {}, platform::mbLeft, at, parent, 0);
        break;
    }
    default:
        break;
    }
}

void TFLupa::BuildPopup() {
    // The object name is the key by which Item finds an action again.
    auto add = [this](const char* name, const char* caption, std::function<void()> fn) {
        QAction* a = FPopup->addAction(QString::fromUtf8(caption));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, std::move(fn));
        return a;
    };
    add("pmZpet", "Zpět", [this] { ViewEvent(GDM_UNDOVERT); });
    add("pmRestart1", "Uložit", [this] { ViewEvent(GDM_ACCEPT); });
    add("pmUzavri", "Uzavři", [this] {
        // The status is set before the event is registered, so it is in place when the event is
        // handled.
        if (TGDBroker* b = FGDV->BRO())
            b->Status = StatClosing;
        ViewEvent(GDM_CLOSEPOLY);
    });
    add("pmStorno", "Storno", [this] {
        if (TGDBroker* b = FGDV->BRO())
            b->Status = StatIdle;
        ViewEvent(GDM_FINISH);
    });
    FPopup->addSeparator()->setObjectName("pmN1");
    for (std::string_view name : TLupaRules::ScaleItems) {
        // An owned string, since c_str needs a terminated text and the lambda keeps its copy.
        // "pm250" is shown as "1:250".
        const std::string n(name);
        add(n.c_str(), ("1:" + n.substr(2)).c_str(), [this, n] { ScaleItemClick(n); });
    }
}

// Gives null for an unknown name. PopupStates uses the result untested, so its names must match
// those in BuildPopup.
QAction* TFLupa::Item(const char* name) const {
    return FPopup->findChild<QAction*>(name);
}

void TFLupa::PopupStates() {
    const TGDBroker* b = FGDV->BRO();
    // Without a broker the set is empty, which hides the separator and the four commands and
    // leaves the scales.
    const TKrStat k = b ? b->KrStat : TKrStat{};
    Item("pmN1")->setVisible(!k.Empty());
    Item("pmRestart1")->setVisible(k.Contains(kr_Restart));
    Item("pmStorno")->setVisible(k.Contains(kr_LzeStorno));
    Item("pmZpet")->setVisible(k.Contains(kr_MaVrcholy) && k.Contains(kr_LzeZpet));
    Item("pmUzavri")->setVisible(k.Contains(kr_LzeUzavrit));
}

void TFLupa::ScaleItemClick(std::string_view itemName) {
    // "pm250" gives 250 and a scale of 1 / 250 = 0.004. A name without a valid number gives 0 and
    // leaves the scale alone.
    if (const int32_t n = TLupaRules::ScaleOfItem(itemName); n != 0)
        FGDV->SetScale(1.0 / n);
}

void TFLupa::ViewEvent(uint16_t code) {
    if (TGDBroker* b = FGDV->BRO())
        b->RegisterMessage(code, 0, 0, {}, platform::mbLeft, {0, 0}, FGDV.get(), 0);
}

void TFLupa::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The settings are read once, so hiding and showing again keeps the scale in use.
    if (!FRestored) {
        FRestored = true;
        RestorePlacement();
    }
}

void TFLupa::hideEvent(QHideEvent* event) {
    SavePlacement();
    QWidget::hideEvent(event);
}

void TFLupa::RestorePlacement() {
    ReadWindowPlacement(*this, StorageSection, {}, [this](const platform::TMemIniFile& f) {
        FGDV->SetScale(TLupaRules::ScaleFactor(f.ReadInteger(StorageSection, ScaleKey, TLupaRules::DefaultScale)));
    });
}

void TFLupa::SavePlacement() {
    if (!FGDV)
        return;
    WriteWindowPlacement(*this, StorageSection, [this](platform::TMemIniFile& f) {
        // Stored as a whole number: an FQScale of 0.004 is written as 250.
        f.WriteInteger(StorageSection, ScaleKey, TLupaRules::StoredScale(FGDV->FQScale));
    });
}

} // namespace tarvo
