// A map window: an MDI child whose client area is the control of its own view "W<n>" in the helper's
// broker; the window shows the view's window image.
#pragma once

#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "platform/Controls.h"

#include <QWidget>

#include <memory>
#include <string>

class QMdiArea;
class QMdiSubWindow;

namespace tarvo {

class TGDView;

class TMpChildF : public QWidget, public platform::TViewControl {
public:
    // Made inside the area as window "W<number>", its view added to the helper's broker.
    TMpChildF(QMdiArea& area, int32_t number);
    ~TMpChildF() override;

    TGDView& View() const { return *FView; }
    QMdiSubWindow* SubWindow() const { return FSub; }
    platform::TPlacementTarget& Placement() { return FPlacement; }
    // The map window of a view, none for a view of another kind.
    static TMpChildF* Of(const TGDView& v);

    bool IsForm() const override { return true; }
    platform::TViewControl* OwnerForm() const override { return nullptr; }
    bool Aligned() const override { return false; }
    int32_t ClientWidth() const override { return width(); }
    int32_t ClientHeight() const override { return height(); }
    platform::TPoint ClientToScreen(platform::TPoint p) const override;
    platform::TPoint ScreenToClient(platform::TPoint p) const override;
    platform::TCanvas* Canvas() override { return nullptr; }
    void SetCursor(platform::TCursor) override {}
    void SetMouseCapture(bool capture) override;
    void BringToFront() override;
    void Update() override { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QMdiSubWindow* FSub;
    TQtPlacementTarget FPlacement;
    std::unique_ptr<TGDView> FView;
};

} // namespace tarvo
