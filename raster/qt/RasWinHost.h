// What the raster windows (georeferencing and local shift) need of the application shell: the command
// table's states, the reset command's state, the recount of shifted rasters and the current-point
// marker. The shell binds them at start-up; unbound, each does nothing.
#pragma once

#include "foundation/DSysUtil_Numbers.h" // GonyZRad
#include "foundation/SIGLIB.h" // TDPoint

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

namespace tarvo {

class TEBits;

struct TRasWinHost {
    // The enabled state of every command; disabling them all; restoring from a set (locked commands
    // stay disabled).
    std::function<std::unique_ptr<TEBits>()> GetEnabledFn;
    std::function<void()> DisabledAllFn;
    std::function<void(const TEBits&)> SetEnabledFn;
    // "Originální transformace" (fnRasResetTransf) enabled or disabled.
    std::function<void(bool)> EnableResetTransf;
    // The rasters and the locally shifted ones counted again.
    std::function<void()> TestTbmLocalPos;
    // The main window's current-point marker at a point of the auxiliary drawing.
    std::function<void(const TDPoint&)> ShowPoint;
    // Every map window shows the S-JTSK sheet grid of the scale (0 hides it).
    std::function<void(int32_t)> SetKrovKlad;
};
TRasWinHost& RasWinHost();

// What both windows do alike (angles shown in gon by GonyZRad): messages posted to the main window, numbers typed
// into fields (a decimal comma accepted; an empty field is no number).
void PostMain(uint32_t Msg, int64_t WParam = 0, int64_t LParam = 0);
bool FieldNumber(const QString& Text, double& X);
inline QString QText(const std::string& S) {
    return QString::fromStdString(S);
}

} // namespace tarvo
