// The window "Porovnání výkresů": the parts of the lines of the picked drawing (1) that the drawing under
// edit (2) lacks, listed as element and part index, each marked in the map when chosen. Its engine is
// areas/PorovQYD. Its layout and drawings serve the comparison with VFK data as well.
#pragma once

#include "areas/PorovQYD.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TPorovQydWindow
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace tarvo {

class TGDSpomEl;

// What the comparison windows share: the captions of drawing A (the picked one) and drawing B (the one
// under edit), the list and its count; the window closes when either drawing goes, and frees itself then.
class TFPorovOkno : public QWidget, public TShellWindow, public TGdsBoundWindow, public TPorovQydWindow {
public:
    // The window's class and object name, its caption, the prefixes of the two drawings' captions.
    TFPorovOkno(TWinClass trida, const char* jmeno, const char* titulek, std::string predponaA,
                std::string predponaB);

    void SetGDS(TGdsPoly*) override {}
    void ReleaseGds(TGdsPoly* drawing) override;
    void SetVyk(TGdsPoly* vyk0, TGdsPoly* vyk1) override;
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }
    // Row i (0 the first) shown in the map.
    virtual void Vyber(int32_t) {}

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QListWidget* ListBox1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    // Drawing A is the picked one, B the command's; false unless both have their stores.
    bool Vykresy();
    void Seznam(const std::vector<std::string>& radky, const std::string& popis);

    TGdsPoly* Vyk0 = nullptr;
    TGdsPoly* Vyk1 = nullptr;
    TGdsPoly* VykA = nullptr;
    TGdsPoly* VykB = nullptr;

private:
    TWinClass FTrida;
    std::string FPredponaA, FPredponaB;
};

class TFPorovQYD : public TFPorovOkno {
public:
    TFPorovQYD();
    ~TFPorovQYD() override;

    void Napln() override;
    void NeniVeDruhem() override;
    // Missing part i (0 the first) outlined in the map and shown there.
    void Vyber(int32_t i) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void SmazPomEl();
    // The save of the missing parts as a drawing beside drawing 2, when the user names the file.
    void UlozChybejici();

    TPorovQyd FPorov;
    TGDSpomEl* PomEl = nullptr;
};

} // namespace tarvo
