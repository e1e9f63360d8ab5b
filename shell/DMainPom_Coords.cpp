// The displayed coordinate system of the helper.
#include "shell/DMainPom.h"

namespace tarvo {

namespace {

constexpr int32_t SysJedu = 6;

bool Converted(int32_t system) {
    return system >= 2 && system <= 5;
}

} // namespace

bool TMainPom::SystemAvailable(int32_t system) const {
    return !Converted(system) || static_cast<bool>(ConvertSystem);
}

void TMainPom::WorldToScreen(const TDPoint& in, TDPoint& out, double& outH, double inH) const {
    outH = inH;
    if (FTypPisSour == SysJedu)
        out = {-in.Y, in.X};
    else if (Converted(FTypPisSour) && ConvertSystem)
        out = ConvertSystem(FTypPisSour, in, true);
    else
        out = in;
}

void TMainPom::ScreenToWorld(const TDPoint& in, TDPoint& out, double& outH, double inH) const {
    outH = inH;
    if (FTypPisSour == SysJedu)
        out = {in.Y, -in.X};
    else if (Converted(FTypPisSour) && ConvertSystem)
        out = ConvertSystem(FTypPisSour, in, false);
    else
        out = in;
}

} // namespace tarvo
