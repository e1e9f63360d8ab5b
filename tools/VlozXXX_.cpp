/*
 * Gives a tool window its shared behaviour: it holds the current drawing with its repository,
 * listens on the message bus and previews keys and wheel turns for the main window. A bus receiver
 * lives from constructor to destructor and passes messages to the virtual HandleMessage. Event
 * filters on the window and its controls hand keys to the main window before the control acts on
 * them. Showing and hiding run FormShow and FormHide, while closing first runs FormClose, which
 * reports the end of the tool.
 */
#include "tools/VlozXXX_.h"
#include "foundation/qt/QtHelp.h"

#include "appearance/pickers/Jxbutt.h"
#include "foundation/qt/QtViewControl.h" // ShiftStateOf, VirtualKeyOf
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "workdrawing/DWorkGds.h"
#include "store/DWorkObj_Repos.h"
#include "tools/ToolWidgets.h"
#include "workdrawing/DWorkGds_Msg.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWheelEvent>

namespace tarvo {

using platform::MessageBus;

TFVlozXXX_::TFVlozXXX_(int32_t helpContext) : FHelpContext(helpContext) {
    // Closable, not resizable: the window sizes itself to its panels.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    InstallKeyPreview(*this);
}

TFVlozXXX_::~TFVlozXXX_() {
    // Unregistered first, so no bus message reaches the window while it is being taken apart.
    MessageBus().Unregister(FReceiver);
    // A focused field ends its editing while it is destroyed: nothing of the tool may hear it.
    for (QObject* c : findChildren<QObject*>())
        c->blockSignals(true);
}

// The repository changes together with the drawing, and null clears both. JeDleElem is reset even
// when the same drawing is set again.
void TFVlozXXX_::SetGDS(TGdsPoly* Value) {
    if (Value != FGDS) {
        FGDS = Value;
        FObj = Value ? Value->Repos() : nullptr;
    }
    JeDleElem = false;
}

// Does nothing for null or for a drawing other than the current one, so a caller may offer any
// drawing.
void TFVlozXXX_::ReleaseGds(TGdsPoly* drawing) {
    if (!drawing || drawing != FGDS)
        return;
    Hide(); // the tool's own hiding still works on the drawing
    SetGDS(nullptr);
}

void TFVlozXXX_::Show() {
    if (!isVisible())
        QDialog::show();
    raise();
}

void TFVlozXXX_::Hide() {
    if (isVisible())
        QDialog::hide();
}

bool TFVlozXXX_::Showing() const {
    return isVisible();
}

bool TFVlozXXX_::HelpRequest(int32_t context) {
    return AskHelp(context);
}

void TFVlozXXX_::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_EDITSTARTS:
        ProjRec = {};
        break;
    // The pointers are dropped directly, without hiding the window or calling the virtual SetGDS,
    // because the drawing can no longer be used.
    case GDM_WORKGDSFREED:
        FGDS = nullptr;
        FObj = nullptr;
        break;
    default:
        break;
    }
}

void TFVlozXXX_::FormClose() {
    JeDleElem = false;
    MessageBus().Post(MessageBus().MainWindow(), GDM_TOOLCLOSED);
}

// OnChange is taken out while the button is set, so painting does not count as a choice by the
// user. The colour is clamped to a byte: -1 shows 0 and 300 shows 255.
void TFVlozXXX_::PaintColour(TColFilBtn& b, int colour) {
    std::function<void()> change = std::exchange(b.OnChange, nullptr);
    if (FObj && b.ColPtr() != &FObj->MapColor())
        b.SetColPtr(&FObj->MapColor());
    b.SetColorIndex(uint8_t(std::clamp(colour, 0, 255)));
    b.OnChange = std::move(change);
}

void TFVlozXXX_::PaintFill(TFillButton& b, int colour, int pattern) {
    PaintColour(b, colour);
    // Patterns 0 to 7 pass through; others, such as -1 or 8, become solid.
    b.SetFillIndex(pattern >= 0 && pattern <= 7 ? pattern : platform::bsSolid);
}

void TFVlozXXX_::OnEnter(QWidget& w, std::function<void()> entered) {
    new TEnterFilter(w, std::move(entered));
}

void TFVlozXXX_::ShowStoreColours() {
    if (TMainPom* pom = MainPomPtr(); FObj && pom && pom->GDB)
        if (TGDView* v = pom->GDB->GDVA())
            v->SetMapColor(&FObj->MapColor());
}

// Every control of the window, also those added later, shows its keys and wheel to the window first.
void TFVlozXXX_::InstallKeyPreview(QObject& o) {
    // Qt keeps one entry per filter object, so installing it again on a control does not double
    // its events.
    o.installEventFilter(this);
    for (QObject* child : o.children())
        InstallKeyPreview(*child);
}

bool TFVlozXXX_::eventFilter(QObject* watched, QEvent* event) {
    TMainPom* pom = MainPomPtr();
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (QObject* child = static_cast<QChildEvent*>(event)->child())
            InstallKeyPreview(*child);
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Seen once, by the control that has it first (an ignored key goes on to the parents); the
        // control still takes the key.
        auto* k = static_cast<QKeyEvent*>(event);
        // The event type is part of the comparison, so a press and its release both get through.
        const TSeenKey seen{k, k->timestamp(), k->key(), event->type()};
        if (seen == FSeenKey)
            break;
        FSeenKey = seen;
        if (event->type() == QEvent::KeyPress && HelpKey(*k, FHelpContext))
            return true;
        // A held key repeats its presses to the main window, but only the final release is passed
        // on.
        if (!pom || (k->isAutoRepeat() && event->type() == QEvent::KeyRelease))
            break;
        uint16_t key = VirtualKeyOf(*k);
        const platform::TShiftState shift = ShiftStateOf(k->modifiers(), QApplication::mouseButtons());
        if (event->type() == QEvent::KeyPress)
            pom->TestKeyDown(key, shift);
        else
            pom->TestKeyUp(key, shift);
        break;
    }
    case QEvent::Wheel: {
        auto* w = static_cast<QWheelEvent*>(event);
        if (pom) {
            const QPoint at = w->globalPosition().toPoint();
            pom->TestMouseWheel(ShiftStateOf(w->modifiers(), w->buttons()), w->angleDelta().y(),
                                {at.x(), at.y()});
        }
        // The wheel is consumed even without a main window, so turning it over a spin box or combo
        // box does not change the value.
        w->accept();
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TFVlozXXX_::keyPressEvent(QKeyEvent* e) {
    // The dialog's own Esc only hides the window: the command would go on with its element half drawn.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // close() passes through closeEvent, so Esc reports the end of the tool just like the
        // close button.
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFVlozXXX_::showEvent(QShowEvent* e) {
    ProjRec = {};
    FormShow();
    QDialog::showEvent(e);
}

void TFVlozXXX_::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    FormHide();
    if (OnHide)
        OnHide();
}

// Once the event is accepted Qt hides the window, so FormHide and OnHide follow FormClose. A plain
// Hide() skips FormClose and posts no GDM_TOOLCLOSED.
void TFVlozXXX_::closeEvent(QCloseEvent* e) {
    FormClose();
    QDialog::closeEvent(e);
}

} // namespace tarvo
