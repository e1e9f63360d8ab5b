/*
 * Transfers a measured point's position to a VFK point in the same list and records the transfer.
 * OdmitnutiMereneho gives the reason for a refusal, and PotvrdPolohu then does the work, using the
 * other functions to build the new record and the texts. PotvrdPolohu does not repeat the refusal
 * check, so the caller has to make it first.
 */
#include "geomplan/MerToBodVFK.h"

#include "display/DMapType.h"  // MezniOdchylka
#include "foundation/SIGLIB.h" // DistDP
#include "platform/Format.h"
#include "pointlists/SezObj0.h"

#include <cmath>
#include <cstdlib>

namespace tarvo {

std::string OdmitnutiMereneho(bool vSeznamu, bool zVfk, const TDSezRec_2& mereny) {
    // This test comes first because the other two describe a point that was found.
    if (!vSeznamu)
        return " nenalezen v seznamu souřadnic!";
    if (zVfk)
        return " nesmí být nenalezen v databázi!";
    if (!JeDefBod(mereny.XYpol))
        return " nemá souřadnice polohy!";
    return {};
}

// Everything not set here, the point number and image coordinates included, stays as in vfk. A
// measured K_P of 3 or -3 gives -3, and a K_O of -4 gives 4.
TDSezRec_2 PolohaZMereneho(const TDSezRec_2& vfk, const TDSezRec_2& mereny) {
    TDSezRec_2 r = vfk;
    r.XYpol = mereny.XYpol;
    r.KK.K_P = int8_t(-std::abs(int32_t(mereny.KK.K_P)));
    r.KK.K_O = int8_t(std::abs(int32_t(vfk.KK.K_O)));
    r.BStatS1 |= bs1PolZmena;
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
    // An image at (100, 200) and a position at (100.03, 200.04) with desMist 2 print 0.05 m.
    const double d = DistDP(xy, pol);
    return platform::Format("Odchylka obrazu a polohy je %0.*f m (Up=%0.2f). ",
                            {desMist, d, MezniOdchylka(std::abs(int32_t(r.KK.K_O)))});
}

std::string PoznamkaMereneho(const std::string& poznamka, const std::string& cbVfk) {
    return poznamka + " =" + cbVfk;
}

bool PotvrdPolohu(TXyzObj0& sez, const TDSezRec_2& vfk, const TDSezRec_2& mereny,
                  const std::string& oldPozn) {
    TDSezRec_2 b = PolohaZMereneho(vfk, mereny);
    const std::string cbS = sez.TiskCisBod(vfk.CbN), cbN = sez.TiskCisBod(mereny.CbN);
    // Saving comes before any protocol line, so a refused record leaves no trace there.
    if (sez.PutBod1(b, 0x2000, StaraPoznamka) < 0)
        return false;
    sez.TiskProt(true, ZmenaPolohyRadek(vfk, cbS, cbN));
    sez.TiskProt(true, "Starý:" + sez.TiskBodu(vfk));
    sez.TiskProt(true, " Nový:" + sez.TiskBodu(b));
    if (const std::string odch = OdchylkaObrazuRadek(b, sez.DesMist); !odch.empty())
        sez.TiskProt(true, odch);
    TSezPozn* pozn = sez.XYZData()->SezPozn.get();
    // The position is already saved, so a list without notes or a measured point not found still
    // counts as success. GetBod also makes the measured point current for the lines below.
    if (!pozn || !sez.GetBod(mereny.CbN))
        return true;
    TDSezRec_2 n = sez.XYZData()->ActBod->FBod();
    const int32_t ref = pozn->AppendP(n.CbN, PoznamkaMereneho(oldPozn, cbS));
    // The record is rewritten only when AppendP returns a different reference; otherwise it
    // already points to the extended note.
    if (ref != n.RefPoz) {
        n.RefPoz = ref;
        sez.RewriteBod(n, nullptr);
    }
    return true;
}

} // namespace tarvo
