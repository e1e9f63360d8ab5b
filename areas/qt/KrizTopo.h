// The window of the overlay engine "Línie v parcelách": not shown in a run, it holds the engine and the
// legend of the comparison codes; the comparison of the former land-register parcels with the cadastre
// runs through it, and its result is opened again in the main window.
#pragma once

#include "areas/KrizTopo.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TKrizTopoWindow

#include <QWidget>

namespace tarvo {

// The legend of the eight comparison codes: each code's text on its colour.
class TKrizTopoLegenda : public QWidget {
public:
    explicit TKrizTopoLegenda(QWidget* parent = nullptr);
    // The legend's texts and colours (red, green, blue) by code 1 to 8.
    struct TPolozka {
        const char* Text;
        int R, G, B;
    };
    static const TPolozka Polozky[8];
};

class TFKrizTopoWindow : public QWidget, public TShellWindow, public TKrizTopoWindow {
public:
    TFKrizTopoWindow();

    void SetGds(TGdsPoly* drawing) override { FKriz.SetGds(drawing); }
    // The comparison; a drawing with faulty pieces is opened again in the main window by its name.
    int32_t StartPkKnBezLv() override;
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }

    TFKrizTopo& Kriz() { return FKriz; }
    TKrizTopoLegenda* Legenda = nullptr;

private:
    TFKrizTopo FKriz;
};

} // namespace tarvo
