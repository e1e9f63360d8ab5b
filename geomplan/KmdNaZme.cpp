/*
 * Computes how new points of a map change fit the existing map, and writes the results as protocol
 * lines. Points enter one by one through UlozBodNapojeni, which marks them in Stat; ChybejiciPole
 * names the first one still missing. Neither Pocitej0 nor Pocitej1 looks at Stat, so the caller
 * has to make sure that the points are complete first. The protocol functions print the results
 * they are given without computing them again. NovyObrazBodu stands apart: it writes a placed
 * position back to a point list.
 */
#include "geomplan/KmdNaZme.h"
#include "geomplan/KmdPrZme.h" // CisloKratce

#include "foundation/DAGeom.h"           // PrusPrimek, SinUhluPrimek
#include "foundation/DSysUtil_Numbers.h" // NowDT
#include "foundation/DSysUtil_Text.h"    // TrimBlanks
#include "platform/Format.h"
#include "platform/Utf8.h"       // Utf8Left
#include "pointlists/DGseRoot.h" // MezniOdchylkaDelky, StredniChybaKK
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {

double MezniDelkyNapojeni(int32_t kod, double d) {
    return MezniOdchylkaDelky(kod, 0, 2, d);
}

// Both lengths end at the new point N1: DelS starts at S1, DelN1 at S2. With DelS 10.00 and DelN1
// 10.12, oo1 is 0.12; oo2 is the distance between S1 and S2 and so has no sign.
TNapojeniPrime Pocitej0(const TKmdNapRec& r, int32_t kod) {
    TNapojeniPrime n;
    n.DelS = DistDP(r.BoS1, r.BoN1);
    n.DelN1 = DistDP(r.BoS2, r.BoN1);
    // The limit grows with the length, so the longer of the two gives the wider tolerance.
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
    // Everything but Platne is still zero here, so a caller must test Platne before it reads any
    // length.
    if (!n.Platne)
        return n;
    n.DelS = DistDP(r.BoN1, r.BoN2);
    n.mezd = MezniDelkyNapojeni(kod, n.DelS);
    uint16_t count = 0, status = 0;
    PrusPrimek(r.BoS1, r.BoS2, r.BoN1, r.BoN2, count, status, n.PruA);
    // Parallel lines have no crossing (their point is only the middle between them): no angle.
    n.JeUhel = status == 0 && !PrimkyRovnobezne(r.BoS1, r.BoS2, r.BoN1, r.BoN2);
    if (n.JeUhel) {
        // Rounding can carry the sine just past 1, where asin would give NaN; hence the clamp. The
        // absolute value folds the angle into 0 to 100 gon, so lines meeting at 120 gon count as
        // 80.
        const double alfa = std::abs(std::asin(std::clamp(SinUhluPrimek(r.BoS1, n.PruA, r.BoN2), -1.0, 1.0)));
        n.Alfa = alfa * GonyZRad;
        // Above 50 gon; one within rounding of it is 50 gon.
        n.Prusecik = alfa > std::numbers::pi / 4 + 1e-9;
    }
    if (n.Prusecik) {
        // The crossing takes the place of N1 while N2 stays. A measured 25.00 against 24.93 from
        // the crossing gives oo1 = 0.07; without a usable crossing both values remain 0.
        n.DelN1 = DistDP(n.PruA, r.BoN2);
        n.oo1 = n.DelS - n.DelN1;
    }
    // N1 given as both ends leaves the second line without a direction, and the result is taken as
    // the foot of the perpendicular. It doesn't depend on the angle above, so the foot is there
    // for parallel lines too.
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
    // For a text of zeros the search finds nothing and the whole text is erased. Shorter texts
    // returned above keep their zeros: "007" stays, "0007" becomes "7".
    s.erase(0, std::min(s.find_first_not_of('0'), s.size()));
    return s;
}

namespace {

// The two pages share slots: 1 and 5 are S1, 2 and 6 are S2, 3 and 7 are N1. Storing field 5
// therefore replaces the point of field 1, though each field has its own bit in Stat.
std::string& CisloPole(TKmdNapRec& r, int32_t field) {
    switch (field) {
    case 1:
    case 5:
        return r.CbS1;
    case 2:
    case 6:
        return r.CbS2;
    case 4:
        return r.CbN2;
    default:
        return r.CbN1;
    }
}

// The cases must match those of CisloPole, or a number would be stored beside another point's
// position.
TDPoint& BodPole(TKmdNapRec& r, int32_t field) {
    switch (field) {
    case 1:
    case 5:
        return r.BoS1;
    case 2:
    case 6:
        return r.BoS2;
    case 4:
        return r.BoN2;
    default:
        return r.BoN1;
    }
}

} // namespace

void UlozBodNapojeni(TKmdNapRec& r, int32_t field, const std::string& cislo, const TDPoint& xy) {
    if (!KmdNapBit(field))
        return;
    CisloPole(r, field) = cislo; // whole: versions of one number differ beyond 15 characters
    BodPole(r, field) = xy;
    r.Stat |= KmdNapBit(field);
}

// The bits are tested in order of entry: with Stat 48 (fields 5 and 6 set) the direct page still
// lacks 7, and the line page reports 1.
int32_t ChybejiciPole(const TKmdNapRec& r, bool prime) {
    const auto chybi = [&r](int32_t f) { return !(r.Stat & KmdNapBit(f)); };
    if (prime) {
        for (int32_t f : KmdPolePrime)
            if (chybi(f))
                return f;
    } else {
        for (int32_t f : KmdPolePrimky)
            if (chybi(f))
                return f;
    }
    return 0;
}

std::vector<std::string> ProtokolPrime(const TKmdNapRec& r, const TNapojeniPrime& n) {
    const std::string carky(72, '-');
    return {"",
            "Přímé napojení dosavadní bod - nový bod",
            carky,
            "Dosavadní      Nový        Odchylka  Mezni  Délka  Délka   Rozdíl  Mezní",
            " bod č.        bod č.      v zobraz. odch.  spoj.  spoj.   měřená- odch.",
            "                           dos.bodu         měřená zobraz. zobraz.",
            carky,
            platform::Format(
                "%12s  %12s %6.2f  %6.2f %8.2f %7.2f %6.2f %6.2f",
                {CisloKratce(r.CbS1), CisloKratce(r.CbS2), n.oo2, n.mezp, n.DelS, n.DelN1, n.oo1, n.mezd}),
            carky};
}

std::vector<std::string> ProtokolPrimky(const TKmdNapRec& r, const TNapojeniPrimka& n, bool pata) {
    const std::string carky(72, '-');
    const std::string s1 = KratkeCislo(r.CbN1), s2 = KratkeCislo(r.CbN2);
    const char* hlava = "Dosavadní    Dosavadní    Nový  Nový         Délka  Délka   Rozdíl Mezní";
    if (pata)
        return {"",
                "Vyrovnání nového bodu do spojnice bodů dosavadního stavu",
                carky,
                hlava,
                "bod č.       sousední     bod   sous.  Délka spoj.  spoj.   měř.-  odch.",
                "             bod č.       čís.  bod č. kolm. měř.   zobraz. zobr.",
                carky,
                platform::Format("%12s %12s %4s  %4s %6.2f %7.2f %7.2f %6.2f %5.2f",
                                 {CisloKratce(r.CbS1), CisloKratce(r.CbS2), s1, s2, n.DelK, n.DelS, n.DelN2,
                                  n.oo2, n.mezd}),
                carky};
    // DelN1 and oo1 are filled only when Prusecik is true; otherwise this form would print zeros
    // for them.
    return {
        "",
        "Průsečík spojnic bodů dosavadního a nového stavu",
        carky,
        hlava,
        "bod č.       sousední     bod   sous.        spoj.  spoj.   měř.-  odch.",
        "             bod č.       čís.  bod č.       měř.   zobraz. zobr.",
        carky,
        platform::Format("%12s %12s %4s  %4s        %7.2f %7.2f %6.2f %5.2f",
                         {CisloKratce(r.CbS1), CisloKratce(r.CbS2), s1, s2, n.DelS, n.DelN1, n.oo1, n.mezd}),
        carky};
}

std::vector<std::string> ProtokolSeznamuPrimky(const TKmdNapRec& r, bool pata) {
    const std::string carky(78, '-');
    const auto bod = [](const std::string& c, const TDPoint& p) {
        return platform::Format("%-14s%12.*f%12.*f", {CisloKratce(c), 2, p.Y, 2, p.X});
    };
    // By the foot, N1 stands twice as the second line, just as Pocitej1 passes it to PrusPrimek.
    return {"",
            "3 - Průsečík přímek",
            " Číslo bodu        Y             X",
            carky,
            bod(r.CbS1, r.BoS1),
            bod(r.CbS2, r.BoS2),
            bod(r.CbN1, r.BoN1),
            pata ? bod(r.CbN1, r.BoN1) : bod(r.CbN2, r.BoN2),
            carky};
}

bool NovyObrazBodu(TXyzObj0& sez, const std::string& cislo, const TDPoint& xy) {
    TCisloBoduKM cb;
    if (sez.StrToCb(cb, cislo, false) != 0 || !sez.GetBod(cb))
        return false;
    TDSezRec_2 b = sez.XYZData()->ActBod->FBod();
    b.DT = NowDT();
    // The high four bits are kept: 0xB7 becomes 0xB4.
    b.atrN = uint8_t((b.atrN & 0xF0) | 4);
    b.XY = xy;
    return sez.PutBod1(b, 0x8021, "") >= 0;
}

} // namespace tarvo
