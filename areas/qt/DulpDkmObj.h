// The drawing's command that removes duplicate VFK elements: bound to the drawing as a window of its
// class, it shows nothing.
#pragma once

#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_ToolPorts.h" // TDulpDkmWork
#include "workdrawing/DWorkGds_Windows.h"   // TGdsBoundWindow

namespace tarvo {

class TDulpDkmObj final : public TShellWindow, public TGdsBoundWindow, public TDulpDkmWork {
public:
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return false; }
    void SetGDS(TGdsPoly* drawing) override { FGds = drawing; }
    void Zpracuj() override;

private:
    TGdsPoly* FGds = nullptr;
};

} // namespace tarvo
