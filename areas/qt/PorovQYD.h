// The window "Porovnání výkresů": the parts of the lines of the picked drawing (1) that the drawing under
// edit (2) lacks, listed as element and part index, each marked in the map when chosen. Its engine is
// areas/PorovQYD.
#pragma once

#include "areas/PorovQYD.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TPorovQydWindow
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

class QLabel;
class QListWidget;

namespace tarvo {

class TGDSpomEl;

class TFPorovQYD : public QWidget, public TShellWindow, public TGdsBoundWindow, public TPorovQydWindow {
public:
    TFPorovQYD();
    ~TFPorovQYD() override;

    void SetGDS(TGdsPoly*) override {}
    void ReleaseGds(TGdsPoly* drawing) override;
    void SetVyk(TGdsPoly* vyk0, TGdsPoly* vyk1) override;
    void Napln() override;
    void NeniVeDruhem() override;
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }
    // Missing part i (0 the first) outlined in the map and shown there.
    void Vyber(int32_t i);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QListWidget* ListBox1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void SmazPomEl();
    // The save of the missing parts as a drawing beside drawing 2, when the user names the file.
    void UlozChybejici();

    TGdsPoly* Vyk0 = nullptr;
    TGdsPoly* Vyk1 = nullptr;
    TGdsPoly* VykA = nullptr; // drawing 1, the picked one
    TGdsPoly* VykB = nullptr; // drawing 2, the one under edit
    TPorovQyd FPorov;
    TGDSpomEl* PomEl = nullptr;
};

} // namespace tarvo
