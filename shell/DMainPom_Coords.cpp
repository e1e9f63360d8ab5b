// The displayed coordinate system of the helper.
#include "shell/DMainPom.h"

#include "dgn/v7/DgnDavka_Text.h" // DmsToStr
#include "foundation/DMath.h"     // NiceStep
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "transform/EtrfKro.h"
#include "transform/S42ToJtsk.h"

#include <cmath>
#include <numbers>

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

TEtrfKro2000* TMainPom::GetVgsKrov0() {
    if (!FVgsKrov0)
        FVgsKrov0 = EtrfKroGlob();
    return FVgsKrov0;
}

void TMainPom::SetVgsKrov0(TEtrfKro2000* shared) {
    if (shared == FVgsKrov0)
        return;
    FVgsKrov0Own.reset();
    FVgsKrov0 = shared;
}

void TMainPom::SetVgsKrov0(std::unique_ptr<TEtrfKro2000> owned) {
    if (owned.get() == FVgsKrov0)
        return;
    FVgsKrov0Own = std::move(owned);
    FVgsKrov0 = FVgsKrov0Own.get();
}

namespace {

using TToKrov = void (TEtrfKro2000::*)(double, double, double, double&, double&, double&, bool);

bool ToKrov(TEtrfKro2000* k, TToKrov fn, double& Y, double& X, bool radians, double& outH, double h, double L,
            double B) {
    if (!k)
        return false;
    (k->*fn)(B, L, h, Y, X, outH, radians);
    return true;
}

} // namespace

bool TMainPom::ETRF_Krov(double& Y, double& X, bool radians, double& outH, double h, double L, double B) {
    return ToKrov(GetVgsKrov0(), &TEtrfKro2000::ETRF_Krov, Y, X, radians, outH, h, L, B);
}

bool TMainPom::ETRF_Krov05(double& Y, double& X, bool radians, double& outH, double h, double L, double B) {
    return ToKrov(GetVgsKrov0(), &TEtrfKro2000::ETRF_Krov05, Y, X, radians, outH, h, L, B);
}

bool TMainPom::Krov_ETRF(double& B, double& L, bool radians, double h, double X, double Y, double& outH) {
    TEtrfKro2000* k = GetVgsKrov0();
    if (!k)
        return false;
    k->Krov_ETRF(B, L, outH, Y, X, h, radians);
    return true;
}

TDPoint ConvertSystemCoords(int32_t system, const TDPoint& p, bool toScreen) {
    constexpr double Ferro = (17 + 40.0 / 60) * std::numbers::pi / 180;
    TDPoint out = p;
    double m, g, h;
    switch (system) {
    case 2:
        if (toScreen)
            JTSKToS42(p.Y, p.X, out.X, out.Y);
        else
            S42ToJTSK(p.Y, p.X, out.X, out.Y);
        break;
    case 3:
        if (toScreen) {
            KrovakToBL(p.Y, p.X, out.X, out.Y, m, g);
            out.Y -= Ferro;
        } else {
            int zone;
            double L0, x, y;
            GausZona(6, p.Y * 180 / std::numbers::pi, zone, L0);
            BLToGaus(zone, p.Y, p.X, x, y, m, g);
            S42ToJTSK(y, x, out.X, out.Y);
        }
        break;
    case 4: {
        TMainPom* pom = MainPomPtr();
        TEtrfKro2000* k = pom ? pom->GetVgsKrov0() : nullptr;
        if (!k)
            break;
        // Radians to the screen, degrees typed back, both at a height of 100 m.
        if (toScreen)
            Krov_ETRFShown(*k, out.X, out.Y, h, p.Y, p.X, 100, true);
        else
            ETRF_KrovShown(*k, p.X, p.Y, 100, out.Y, out.X, h, false);
        break;
    }
    case 5: {
        double x, y;
        if (toScreen)
            JTSKToUTM(p.Y, p.X, x, y, out.X, out.Y);
        else
            UTMToJTSK(p.Y, p.X, out.X, out.Y, x, y);
        break;
    }
    default:
        break;
    }
    return out;
}

std::unique_ptr<TEtrfKro2000> NewShellEtrfKro(uint32_t Verze) {
    std::unique_ptr<TEtrfKro2000> k = NewEtrfKro2000(Verze);
    TMainPom* pom = MainPomPtr();
    auto report = [pom](const std::string& text) {
        if (pom) {
            pom->AddPrn(1, text);
            pom->PisStatus(text);
        }
    };
    for (const std::string& text : EtrfKroChybi(*k))
        report(text);
    return k;
}

std::string PointerReadoutText(const TMainPom& pom, const T2DTransf& worldToCan, const TDPoint& p) {
    double step = 1 / std::hypot(worldToCan.A21, worldToCan.A11) / 4;
    if (!std::isfinite(step) || step <= 0)
        step = 1;
    uint8_t dec = 0;
    NiceStep(step, dec);
    const int decimals = std::min<int>(dec, 3);
    TDPoint s;
    double h = 0;
    pom.WorldToScreen(p, s, h, 0);
    auto onStep = [step](double v) { return std::round(v / step) * step; };
    switch (pom.FTypPisSour) {
    case 2:
        return platform::Format("X=%0.*f Y=%0.*f", {decimals, onStep(s.X), decimals, onStep(s.Y)});
    case 3:
    case 4:
        return platform::Format("B=%s L=%s", {DmsToStr(decimals, s.X), DmsToStr(decimals, s.Y)});
    default:
        return platform::Format("Y=%0.*f X=%0.*f", {decimals, onStep(s.Y), decimals, onStep(s.X)});
    }
}

} // namespace tarvo
