// The window "Porovnání kresby z VFK": the VFK elements of the picked drawing (0) and of the drawing under
// edit (1) without a counterpart in the other, listed by their identities, each shown in the map when
// chosen. Its engine is areas/PorovQYDVfk.
#pragma once

#include "areas/PorovQYDVfk.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TPorovQydWindow
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

class QLabel;
class QListWidget;

namespace tarvo {

class TFPorovQYDVfk : public QWidget, public TShellWindow, public TGdsBoundWindow, public TPorovQydWindow {
public:
    TFPorovQYDVfk();
    ~TFPorovQYDVfk() override;

    void SetGDS(TGdsPoly*) override {}
    void ReleaseGds(TGdsPoly* drawing) override;
    void SetVyk(TGdsPoly* vyk0, TGdsPoly* vyk1) override;
    void Napln() override;
    void NeniVeDruhem() override;
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }
    // Difference i (0 the first) shown in the map.
    void Vyber(int32_t i);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QListWidget* ListBox1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    TGdsPoly* Vyk0 = nullptr;
    TGdsPoly* Vyk1 = nullptr;
    TGdsPoly* VykA = nullptr; // drawing 0, the picked one
    TGdsPoly* VykB = nullptr; // drawing 1, the one under edit
    TPorovQydVfk FPorov;
};

} // namespace tarvo
