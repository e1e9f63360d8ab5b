// The window of command 148: the vertices and point symbols of the work drawing moved onto the only near
// point of a second coordinate list, chosen when the window shows. Its engine is areas/NahrBlizke.
#pragma once

#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

class QPushButton;

namespace tarvo {

class TXyzObj0;

class TFNahrBlizke : public QWidget, public TShellWindow, public TGdsBoundWindow {
public:
    TFNahrBlizke();
    ~TFNahrBlizke() override;

    void SetGDS(TGdsPoly* drawing) override { Gds = drawing; }
    void ReleaseGds(TGdsPoly* drawing) override;
    // Shown with the second list chosen; without one the command ends.
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }
    // "Button1": the replacement; the points moved. When the second list is no longer open the user is
    // told so and the command ends (0).
    int32_t Nahrad();

    QPushButton* Button1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The second list, looked up again by its open number; none: told and the window closed.
    TXyzObj0* DruhyOtevren();

    TGdsPoly* Gds = nullptr;
    uint64_t DruhySez = 0; // the open number of the second list (TXyzObj0::Otevreni)
};

} // namespace tarvo
