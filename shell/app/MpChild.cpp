#include "shell/app/MpChild.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "platform/Canvas_Image.h" // BitmapImage
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>


namespace tarvo {

using platform::TShiftState;

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TShiftState s;
    if (m & Qt::ShiftModifier)
        s.Include(platform::ssShift);
    if (m & Qt::ControlModifier)
        s.Include(platform::ssCtrl);
    if (m & Qt::AltModifier)
        s.Include(platform::ssAlt);
    if (b & Qt::LeftButton)
        s.Include(platform::ssLeft);
    if (b & Qt::RightButton)
        s.Include(platform::ssRight);
    if (b & Qt::MiddleButton)
        s.Include(platform::ssMiddle);
    return s;
}

platform::TMouseButton ButtonOf(Qt::MouseButton b) {
    return b == Qt::RightButton ? platform::mbRight : b == Qt::MiddleButton ? platform::mbMiddle : platform::mbLeft;
}

} // namespace

TMpChildF::TMpChildF(QMdiArea& area, int32_t number)
    : QWidget(nullptr), FSub(area.addSubWindow(this)), FPlacement(FSub) {
    const std::string name = "W" + std::to_string(number);
    setObjectName(QString::fromStdString(name));
    FSub->setObjectName(QString::fromStdString(name));
    FSub->setWindowTitle(QString::fromStdString(name));
    FSub->setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(640, 480);
    FView = std::make_unique<TGDView>(this);
    FView->ViewName = name;
    FView->ForceScale = true;
    MainPom().GDB->AddGDV(FView.get());
}

TMpChildF::~TMpChildF() {
    FView.reset();
    if (OnDestroy)
        OnDestroy(this);
}

TMpChildF* TMpChildF::Of(const TGDView& v) {
    auto* w = dynamic_cast<TMpChildF*>(v.CTR);
    return w && w->FView.get() == &v ? w : nullptr;
}

platform::TPoint TMpChildF::ClientToScreen(platform::TPoint p) const {
    const QPoint q = mapToGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

platform::TPoint TMpChildF::ScreenToClient(platform::TPoint p) const {
    const QPoint q = mapFromGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

void TMpChildF::SetMouseCapture(bool capture) {
    if (capture)
        grabMouse();
    else
        releaseMouse();
}

void TMpChildF::BringToFront() {
    FSub->raise();
    FSub->setFocus();
}

// The view brings its window image up to date; the widget shows it.
void TMpChildF::paintEvent(QPaintEvent*) {
    if (OnPaint)
        OnPaint(this);
    QPainter p(this);
    if (FView && FView->WinBMP)
        p.drawImage(0, 0, platform::BitmapImage(*FView->WinBMP));
}

void TMpChildF::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (OnResize)
        OnResize(this);
}

void TMpChildF::mouseMoveEvent(QMouseEvent* e) {
    if (OnMouseMove)
        OnMouseMove(this, ShiftOf(e->modifiers(), e->buttons()), int32_t(e->position().x()), int32_t(e->position().y()));
}

void TMpChildF::mousePressEvent(QMouseEvent* e) {
    if (OnMouseDown)
        OnMouseDown(this, ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), int32_t(e->position().x()),
                    int32_t(e->position().y()));
}

void TMpChildF::mouseReleaseEvent(QMouseEvent* e) {
    if (OnMouseUp)
        OnMouseUp(this, ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), int32_t(e->position().x()),
                  int32_t(e->position().y()));
}

void TMpChildF::wheelEvent(QWheelEvent* e) {
    bool handled = false;
    const QPoint g = e->globalPosition().toPoint();
    if (OnMouseWheel)
        OnMouseWheel(this, ShiftOf(e->modifiers(), e->buttons()), e->angleDelta().y(), {g.x(), g.y()}, handled);
    if (handled)
        e->accept();
}

} // namespace tarvo
