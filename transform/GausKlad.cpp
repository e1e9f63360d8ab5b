/*
 * Narrows a box held in whole arc seconds while a sheet designation is read part by part, then
 * projects the box's four corners and measures the edges between them. Separately, points pass
 * between ETRS89 and S-JTSK through geocentric coordinates, with a Helmert step between the two
 * ellipsoids and the Křovák projection at the plane end. The converter keeps its last geocentric
 * points as members, so one instance must not serve concurrent calls. A context built on first use
 * owns one instance of each class.
 */
#include "transform/GausKlad.h"

#include "dgn/v7/DgnDavka_Text.h"     // RomanSheetNumber
#include "foundation/DContexts.h"     // RegisterStateReset
#include "foundation/DSysUtil_Text.h" // CutFirstW, TrimBlanks, WholeNumberA
#include "transform/Elipsoid.h"       // DmsRad
#include "transform/Geocentr.h"
#include "transform/S42ToJtsk.h" // BLToGaus

#include <algorithm>
#include <optional>
#include <cstring>
#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

constexpr double TmPi = std::numbers::pi;
constexpr double TmRad = TmPi / 180;

// An extent in arc seconds, divided into rows and columns.
struct TTmSekundy {
    int64_t Sever = 0, Zapad = 0, Vyska = 0, Sirka = 0;

    // Cell k (from 0, row by row from the north-west) of an n × n division.
    void Bunka(int32_t n, int32_t k) {
        // The cell size comes first because the offsets are multiples of it. For a 4° by 6° sheet,
        // n = 12 and k = 65 give cells of 1200 by 1800 seconds, moved 5 rows south and 5 columns
        // east.
        Vyska /= n;
        Sirka /= n;
        Sever -= (k / n) * Vyska;
        Zapad += (k % n) * Sirka;
    }
    // The quarter q: 0 north-west, 1 north-east, 2 south-west, 3 south-east.
    void Ctvrt(int32_t q) { Bunka(2, q); }
};

// The quarter a letter or digit names; -1 for none.
int32_t TmCtvrtina(const std::string& s, const char* znaky) {
    if (s.size() != 1)
        return -1;
    const char* at = std::strchr(znaky, s[0]);
    // The remainder folds "abcdABCD" so that both cases name the same quarter: 'C' at index 6
    // gives 2. The zero test is needed because strchr also finds the terminator.
    return s[0] != 0 && at ? int32_t(at - znaky) % 4 : -1;
}

constexpr TEllipsoidAE TmGRS80{6378137, 2 / 298.257222101 - 1 / (298.257222101 * 298.257222101)};
constexpr TEllipsoidAE TmBessel{6377397.155, 0.00667437223061};
// About 0.03 mm along the meridian.
constexpr double TmLatStep = 5e-12; // radians of latitude at which the geodetic iteration ends

TDPoint3D TmHelmert(const TTransfMat7& m, const TDPoint3D& v) {
    const double p[7] = {m.P1, m.P2, m.P3, m.P4, m.P5, m.P6, m.P7};
    return Helmert7(p, v);
}

// The Křovák projection of this transformer: its own α, cone radius and latitude series (given in
// degrees of ΔB and ΔU, held as the classic series holds them: arc seconds of w = 0.36·Δ°).
TKrovakConst TmKrovak() {
    // A copy is changed, so the shared constants stay as they are; R and S0, used for ro0 below,
    // keep their shared values.
    TKrovakConst k = KrovakConst();
    k.alfa = 1.000597498372;
    k.U0 = 0.8632391026353607;
    k.alfak = DmsRad(90) - DmsRad(59, 42, 42.69689);              // the cone axis on the Gaussian sphere
    k.L0 = DmsRad(42, 31, 31.41725) / k.alfa - DmsRad(17, 40, 0); // its longitude, east of Greenwich
    k.t0 = std::tan(DmsRad(84, 15, 0));
    k.ro0 = 0.9999 * k.R / std::tan(k.S0);
    // The factor 3600 turns the result into arc seconds, and dividing by 0.36 to the power of the
    // term rescales the argument: the first U coefficient, 0.998585979496, becomes 9985.85979496.
    const auto sekundy = [](const std::array<double, 5>& stupne) {
        std::array<double, 5> c{};
        for (size_t i = 0; i < c.size(); ++i)
            c[i] = stupne[i] * 3600 / std::pow(0.36, double(i + 1));
        return c;
    };
    k.RadaU = sekundy({0.998585979496, 8.650351075e-5, -1.510901e-7, -1.173673e-8, -1.8e-12});
    k.RadaB = sekundy({1.001416022789, -8.687150417e-5, 1.6707197e-7, 1.175089e-8, 0});
    return k;
}

const TKrovakConst& TmKrovakConst() {
    static const TKrovakConst k = TmKrovak();
    return k;
}

// The designation trimmed, its first letter upper-cased.
std::string TmNomenklatura(const std::string& JmList) {
    std::string text = TrimBlanks(JmList);
    if (!text.empty())
        text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

} // namespace

bool TGausKladList::Rozsah(const std::string& JmList, TTopMapRozsah& r) {
    r = {};
    r.MerMapy = 1000000;
    std::string text = TmNomenklatura(JmList);
    const std::string prvni = CutFirstW(text, "-");
    if (prvni.size() < 2 || prvni[0] < 'A' || prvni[0] > 'W')
        return false;
    const std::optional<int32_t> cislo = WholeNumberA(std::string_view(prvni).substr(1));
    if (!cislo)
        return false;
    const int32_t sloupec = *cislo;
    int32_t zona = sloupec - 30;
    // Columns count from 180° west, zones from Greenwich: column 33 is zone 3, and column 30 wraps
    // to zone 60.
    if (zona < 1)
        zona = sloupec + 30;
    if (zona < 1 || zona > 60)
        return false;
    TTmSekundy s;
    // Row M is the 13th, so its north edge is 52°. Row W would reach 92°, so it is cut to the pole
    // and is only 2° high.
    s.Sever = std::min<int64_t>(4 * (prvni[0] - 'A' + 1), 90) * 3600;
    s.Vyska = (prvni[0] == 'W' ? 2 : 4) * 3600;
    s.Zapad = (6 * int64_t(zona) - 6) * 3600;
    s.Sirka = 6 * 3600;
    r.Zona = zona;
    if (!text.empty()) {
        const std::string druha = CutFirstW(text, "-");
        // A part that is not a number becomes 0 and falls through to the Roman numeral and letter
        // tests.
        const int32_t n = WholeNumberA(druha).value_or(0);
        if (n >= 1 && n <= 144) {
            s.Bunka(12, n - 1);
            r.MerMapy = 100000;
            // The quarters of 1:50 000, 1:25 000 and 1:10 000.
            for (const auto& [znaky, mer] :
                 {std::pair{"ABCD", 50000}, {"abcdABCD", 25000}, {"1234", 10000}}) {
                // The scale stays that of the last part read. M-33-66-A ends here after one
                // quarter: 50°10' to 50°20' north, 14°30' to 14°45' east, 1:50 000.
                if (text.empty())
                    break;
                const int32_t q = TmCtvrtina(CutFirstW(text, "-"), znaky);
                if (q < 0)
                    return false;
                s.Ctvrt(q);
                r.MerMapy = mer;
            }
        } else if (const int32_t rim = RomanSheetNumber(druha); rim > 0) {
            s.Bunka(6, rim - 1);
            r.MerMapy = 200000;
        } else if (const int32_t q = TmCtvrtina(druha, "ABCD"); q >= 0) {
            s.Ctvrt(q);
            r.MerMapy = 500000;
        } else {
            return false;
        }
    }
    // Converted only now, from whole seconds, so neighbouring sheets get identical values for a
    // shared edge. A rejected designation leaves these four at zero.
    r.Sever = s.Sever / 3600.0;
    r.Jih = (s.Sever - s.Vyska) / 3600.0;
    r.Zapad = s.Zapad / 3600.0;
    r.Vychod = (s.Zapad + s.Sirka) / 3600.0;
    return true;
}

int32_t TGausKladList::RohyListu(const std::string& JmList, tTopMapInfo& mapa, int32_t apas) const {
    mapa = {};
    mapa.MerMapy = 1000000;
    mapa.Nomenkl = TmNomenklatura(JmList).substr(0, 13);
    TTopMapRozsah r;
    if (!Rozsah(JmList, r))
        return 1;
    mapa.MerMapy = r.MerMapy;
    // A forced zone puts sheets from different zones into one plane system; the geographic corners
    // do not change.
    const int32_t zona = apas != -1 ? apas : r.Zona;
    const double rohy[4][2] = {{r.Sever, r.Zapad}, {r.Sever, r.Vychod}, {r.Jih, r.Vychod}, {r.Jih, r.Zapad}};
    for (size_t i = 0; i < 4; ++i) {
        TTopMapRoh& c = mapa.roh[i];
        c.B = rohy[i][0] * TmRad;
        c.L = rohy[i][1] * TmRad;
        double m = 0, gama = 0;
        BLToGaus(zona, c.L, c.B, c.x, c.y, m, gama);
    }
    // Straight distances in the projection plane, not lengths along the parallels and meridians.
    const auto delka = [&](size_t a, size_t b) {
        return std::hypot(mapa.roh[a].x - mapa.roh[b].x, mapa.roh[a].y - mapa.roh[b].y);
    };
    mapa.rh = delka(0, 1);
    mapa.rp = delka(1, 2);
    mapa.rd = delka(2, 3);
    mapa.rl = delka(3, 0);
    return 0;
}

TVgsKrov0::TVgsKrov0() {
    TKRNDS1 = {-533.23, -75.375, -452.045, -8.75, 6.115, 2.471, 5.514};
    // Changing the signs inverts the small transformation only to first order, so there and back
    // leaves a small residue. Both sets must be changed together.
    TKRNDS2 = {533.23, 75.375, 452.045, 8.75, -6.115, -2.471, -5.514};
}

void TVgsKrov0::ETRF_Krov(double aB, double aL, double aH, double& aY, double& aX, double& aZ) {
    XI = BLHToXYZ(TmGRS80, aB * TmRad, aL * TmRad, aH);
    XO = TmHelmert(TKRNDS1, XI);
    double B = 0, L = 0, h = 0;
    XYZToBLH(TmBessel, XO, B, L, h, TmLatStep);
    // A height of exactly 0 means none was given, so the computed Bessel height is dropped.
    aZ = aH == 0 ? 0 : h;
    T_JTSK j;
    j.Fi = B;
    j.Lambda = L;
    KrovakProj(false, j, TmKrovakConst());
    aX = j.X;
    aY = j.Y;
}

void TVgsKrov0::Krov_ETRF(double& aB, double& aL, double& aH, double aY, double aX, double aZ) {
    T_JTSK j;
    j.X = aX;
    j.Y = aY;
    KrovakProj(true, j, TmKrovakConst());
    const double B = j.Fi, L = j.Lambda;
    // Here an aZ of 0 counts as a real height. The resulting angles are radians, so they need
    // converting to degrees before they go back into ETRF_Krov.
    XI = BLHToXYZ(TmBessel, B, L, aZ);
    XO = TmHelmert(TKRNDS2, XI);
    XYZToBLH(TmGRS80, XO, aB, aL, aH, TmLatStep);
}

void TGausKladContext::Reset() {
    VgsKrov0 = std::make_unique<TVgsKrov0>();
    GausKladList = std::make_unique<TGausKladList>();
    // Must follow the creation of the list, whose raw pointer it captures. A copy of this function
    // must not be used after the next Reset, which frees that list.
    RohyListu = [list = GausKladList.get()](const std::string& JmList, tTopMapInfo& mapa, int32_t apas) {
        return list->RohyListu(JmList, mapa, apas);
    };
}

TGausKladContext& GausKladCtx() {
    // The comma expression registers the reset once, on the first call. The callback re-enters
    // this function, so it may run only after the initialisation has finished.
    static TGausKladContext c = (RegisterStateReset([] { GausKladCtx().Reset(); }), TGausKladContext{});
    return c;
}

} // namespace tarvo
