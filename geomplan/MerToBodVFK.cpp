#include "geomplan/MerToBodVFK.h"

#include "display/DMapType.h" // MezniOdchylka
#include "foundation/SIGLIB.h"  // DistDP
#include "platform/Format.h"

#include <cmath>
#include <cstdlib>

namespace tarvo {


std::string OdmitnutiMereneho(bool vSeznamu, bool zVfk, const TDSezRec_2& mereny) {
    if (!vSeznamu)
        return " nenalezen v seznamu souřadnic!";
    if (zVfk)
        return " nesmí být nenalezen v databázi!";
    if (!JeDefBod(mereny.XYpol))
        return " nemá souřadnice polohy!";
    return {};
}

TDSezRec_2 PolohaZMereneho(const TDSezRec_2& vfk, const TDSezRec_2& mereny) {
    TDSezRec_2 r = vfk;
    r.XYpol = mereny.XYpol;
    r.KK.K_P = int8_t(-std::abs(int32_t(mereny.KK.K_P)));
    r.KK.K_O = int8_t(std::abs(int32_t(vfk.KK.K_O)));
    r.BStatS1 |= 0xC000;
    return r;
}

std::string ZmenaPolohyRadek(const TDSezRec_2& vfk, const std::string& cbVfk, const std::string& cbMer) {
    return platform::Format(JeDefBod(vfk.XYpol) ? "Změna polohy bodu NVF %s z měřeného bodu %s"
                                          : "Doplnění polohy bodu NVF %s z měřeného bodu %s",
                            {cbVfk, cbMer});
}

std::string OdchylkaObrazuRadek(const TDSezRec_2& r, int32_t desMist) {
    const TDPoint xy = r.XY, pol = r.XYpol;
    if (!JeDefBod(pol))
        return {};
    const double d = DistDP(xy, pol);
    return platform::Format("Odchylka obrazu a polohy je %0.*f m (Up=%0.2f). ",
                            {desMist, d, MezniOdchylka(std::abs(int32_t(r.KK.K_O)))});
}

std::string PoznamkaMereneho(const std::string& poznamka, const std::string& cbVfk) {
    return poznamka + " =" + cbVfk;
}

} // namespace tarvo
