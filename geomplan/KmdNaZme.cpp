#include "geomplan/KmdNaZme.h"

#include "foundation/DAGeom.h"        // PrusPrimek, SinUhluPrimek
#include "foundation/DSysUtil_Text.h" // TrimBlanks
#include "pointlists/DGseRoot.h" // MezniOdchylkaDelky, StredniChybaKK

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {

double MezniDelkyNapojeni(int32_t kod, double d) {
    return MezniOdchylkaDelky(kod, 0, 2, d);
}

TNapojeniPrime Pocitej0(const TKmdNapRec& r, int32_t kod) {
    TNapojeniPrime n;
    n.DelS = DistDP(r.BoS1, r.BoN1);
    n.DelN1 = DistDP(r.BoS2, r.BoN1);
    n.mezd = MezniDelkyNapojeni(kod, std::max(n.DelS, n.DelN1));
    n.oo1 = n.DelN1 - n.DelS;
    n.oo2 = DistDP(r.BoS1, r.BoS2);
    n.mezp = 2 * StredniChybaKK(kod);
    return n;
}

TNapojeniPrimka Pocitej1(const TKmdNapRec& r, int32_t kod) {
    TNapojeniPrimka n;
    // Two existing points at one place (one number typed twice) make no line.
    n.Platne = DistDP(r.BoS1, r.BoS2) >= 0.0008;
    if (!n.Platne)
        return n;
    n.DelS = DistDP(r.BoN1, r.BoN2);
    n.mezd = MezniDelkyNapojeni(kod, n.DelS);
    uint16_t count = 0, status = 0;
    PrusPrimek(r.BoS1, r.BoS2, r.BoN1, r.BoN2, count, status, n.PruA);
    // Parallel lines have no crossing (their point is only the middle between them): no angle.
    n.JeUhel = status == 0 && !PrimkyRovnobezne(r.BoS1, r.BoS2, r.BoN1, r.BoN2);
    if (n.JeUhel) {
        const double alfa = std::abs(std::asin(std::clamp(SinUhluPrimek(r.BoS1, n.PruA, r.BoN2), -1.0, 1.0)));
        n.Alfa = alfa * 200 / std::numbers::pi;
        // Above 50 gon; one within rounding of it is 50 gon.
        n.Prusecik = alfa > std::numbers::pi / 4 + 1e-9;
    }
    if (n.Prusecik) {
        n.DelN1 = DistDP(n.PruA, r.BoN2);
        n.oo1 = n.DelS - n.DelN1;
    }
    PrusPrimek(r.BoS1, r.BoS2, r.BoN1, r.BoN1, count, status, n.PruB);
    n.DelN2 = DistDP(n.PruB, r.BoN2);
    n.DelK = DistDP(n.PruB, r.BoN1);
    n.oo2 = n.DelS - n.DelN2;
    return n;
}

std::string KratkeCislo(const std::string& cislo) {
    std::string s = TrimBlanks(cislo);
    if (s.size() <= 3)
        return s;
    s = s.substr(s.size() - 4);
    s.erase(0, std::min(s.find_first_not_of('0'), s.size()));
    return s;
}

} // namespace tarvo
