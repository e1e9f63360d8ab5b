// The map window's dialogs that a higher library provides: the view's drawing flags and (later) its data
// sources. An entry left unbound keeps its menu item disabled.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvo {

struct TMapWinDialogs {
    // "Vlastnosti kresby": the view's flags word edited; true when it changed.
    std::function<bool(uint16_t& vflag)> NastavVFlag;
};

TMapWinDialogs& MapWinDialogs();

} // namespace tarvo
