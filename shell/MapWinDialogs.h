// The map window's dialogs that a higher library provides: the view's drawing flags and its data sources. An
// entry left unbound keeps its menu item disabled.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvo {

class TGDView;

struct TMapWinDialogs {
    // "Vlastnosti kresby": the view's flags word edited; true when it changed.
    std::function<bool(uint16_t& vflag)> NastavVFlag;
    // "Výkresy": the data-sources window of the view; true when the view's data are to be drawn anew.
    std::function<bool(TGDView& view)> ZobrazZdrojeOkna;
    // The data-sources window closed, as when a source goes.
    std::function<void()> ZavriZdrojeOkna;
};

TMapWinDialogs& MapWinDialogs();

} // namespace tarvo
