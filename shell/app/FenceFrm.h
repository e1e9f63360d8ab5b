// The fence window "Ohrada s otvory": it runs the fence inputs (message 1261) and, while a polygon
// with holes is drawn, offers the geometry of the next vertex and the radius of circles.
#pragma once

#include "platform/Messages.h"
#include "shell/FenceInput.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;

namespace tarvo {

class TShellWindow;

// The fence window's own messages.
constexpr uint32_t GDM_FENCEGEOMCHOSEN = 1801; // wParam the geometry 1..4
constexpr uint32_t GDM_FENCEPOPUP = 1802;      // after showing: the main window becomes its parent

class TFFenceEX : public QDialog, public TFenceView {
public:
    TFFenceEX();
    ~TFFenceEX() override;

    platform::TReceiverId Receiver() const { return FReceiver; }
    TFenceInput& Input() { return *FInput; }

    void ShowWindow(bool show) override;
    void ShowGeometry(int32_t geom) override;
    bool RadiusFixed() const override;
    double Radius() const override;
    void ShowRadius(double radius) override;

    QButtonGroup* RgrGeom = nullptr; // ids 1..4
    QCheckBox* CbxRadius = nullptr;
    QDoubleSpinBox* edRadius = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void HandleMessage(platform::TMessage& m);
    void SaveState();
    void RestoreState();

    std::unique_ptr<TFenceInput> FInput;
    platform::TReceiverId FReceiver = 0;
};

// The registry's fence window (class TWinClass::TFFenceEX).
std::unique_ptr<TShellWindow> CreateFenceWindow();

} // namespace tarvo
