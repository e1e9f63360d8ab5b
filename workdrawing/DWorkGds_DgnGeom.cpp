#include "workdrawing/DWorkGds_DgnGeom.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Komplex.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle, StupneZRad
#include "store/DWorkObj.h"
#include "store/DWorkObj_Geom.h" // Circle3
#include "store/DWorkObj_Vert.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <numbers>

namespace tarvo {

std::vector<TLyxDVert_2N> DgnVrcholy(const TElemObj& El) {
    std::vector<TLyxDVert_2N> v(static_cast<size_t>(std::max(El.nVertex(), 0)));
    for (size_t i = 0; i < v.size(); ++i)
        El.GetDVertN(v[i], static_cast<int32_t>(i));
    return v;
}

uint8_t DgnKod(const TLyxDVert_2N& V) {
    return V.Atr.geo & 0x0F;
}

uint8_t DgnPenS(const TLyxDVert_2N& V) {
    return static_cast<uint8_t>(V.Atr.stc & 0xFF);
}

std::optional<TDgnKruh> DgnKruhZ3B(const TDPoint& A, const TDPoint& B, const TDPoint& C) {
    TDgnKruh k;
    if (!Circle3(A, B, C, k.Stred, k.Polomer))
        return std::nullopt;
    return k;
}

void DgnZapisKruh(TDgnObj& Dgn, uint8_t Level, uint8_t Prop, uint16_t Symbology, const TDgnKruh& K,
                  const TDPoint& A, const TDPoint& B, const TDPoint& C,
                  const std::function<void(int32_t Slova, const TLRect& Lim)>& Oblouk) {
    const TDPoint& s = K.Stred;
    // The arcs run as the three points do: counter-clockwise for a positive radius.
    const auto sweep = [&](const TDPoint& p, const TDPoint& q) {
        return K.Polomer > 0 ? NormAngle(AzimuthDP(s, q) - AzimuthDP(s, p))
                             : -NormAngle(AzimuthDP(s, p) - AzimuthDP(s, q));
    };
    const double r = std::fabs(K.Polomer);
    const TDPoint p[] = {A, B, C};
    for (size_t k = 0; k < 3; ++k) {
        const TDPoint& a = p[k];
        const double start = AzimuthDP(s, a) * StupneZRad, sw = sweep(a, p[(k + 1) % 3]) * StupneZRad;
        TLRect lim;
        InitLRectEmpty(lim);
        DgnPridejRozsah(lim, TDgnObj::LimArc2D(start, sw, r, r, 0, s));
        Oblouk(Dgn.Arc2dAtr(0, Level, 0, Prop, Symbology, start, sw, r, r, 0, s), lim);
    }
}

bool DgnKruh3B(TDgnObj& Dgn, uint8_t Level, uint8_t Prop, uint16_t Symbology, const TDPoint& A,
               const TDPoint& B, const TDPoint& C,
               const std::function<void(int32_t Slova, const TLRect& Lim)>& Oblouk) {
    const std::optional<TDgnKruh> k = DgnKruhZ3B(A, B, C);
    if (k)
        DgnZapisKruh(Dgn, Level, Prop, Symbology, *k, A, B, C, Oblouk);
    return k.has_value();
}

int32_t DgnKruhStred(TDgnObj& Dgn, uint8_t Level, uint8_t Prop, uint16_t Symbology, const TElemObj& El,
                     const TLyxDVert_2N& Stred, TLRect* Lim) {
    const double r = std::fabs(El.RadiusK()) * Dgn.U;
    const TDPoint s2 = Dgn.WorldToDP(Stred.XYD);
    if (Lim)
        DgnPridejRozsah(*Lim, TDgnObj::LimArc2D(0, 360, r, r, 0, s2));
    if (!Dgn.Is3D())
        return Dgn.Elip2dAtr(0, Level, 0, Prop, Symbology, r, r, 0, s2);
    // The vertex's height holds the radius: the circle lies at height 0.
    TDPoint3D s;
    Dgn.WorldToDgn3D({Stred.XYD.X, Stred.XYD.Y, 0}, s);
    return Dgn.Elip3Datr(0, Level, 0, Prop, Symbology, r, r, 0, s);
}

namespace {

// The next run of a ring from vertex First (design coordinates, in a 3D file with heights): straight
// vertices up to the next arc, or an arc's three (its middle and end of code 2); at most a line string's
// vertices. The index of its last vertex.
int32_t DalsiBeh(const std::vector<TLyxDVert_2N>& v, int32_t First, bool Oblouky, bool& JeOblouk) {
    const int32_t n = int32_t(v.size());
    int32_t taken = 1, nArc = 0, last = First;
    for (int32_t i = First + 1; i < n && taken < DgnMaxVertices; ++i) {
        if (Oblouky && DgnKod(v[size_t(i)]) == 2) {
            // A straight run ends before an arc once it holds a segment.
            if (nArc == 0 && taken >= 2)
                break;
            ++nArc;
        }
        ++taken;
        last = i;
        if (taken == 3 && nArc == 2)
            break;
    }
    JeOblouk = taken == 3 && nArc == 2;
    return last;
}

int32_t ZapisRetezec(TDgnObj& Dgn, const TDgnObrysPar& Par, const std::vector<TLyxDVert_2N>& v, int32_t From,
                     int32_t To, bool Shape, TLRect& Lim) {
    const int32_t n = To - From + 1;
    if (Dgn.Is3D()) {
        std::vector<TLPoint3D> pts;
        for (int32_t k = From; k <= To; ++k) {
            pts.push_back(Dgn.WorldToXYZ({v[size_t(k)].XYD.X, v[size_t(k)].XYD.Y, v[size_t(k)].ZD}));
            LRectIncludeXY(pts.back().X, pts.back().Y, Lim);
        }
        return Dgn.LineStr3dAtr(0, Par.Level, 0, Par.Prop, Par.Symbology, n, pts.data(), Shape);
    }
    std::vector<TLPoint> pts;
    for (int32_t k = From; k <= To; ++k) {
        pts.push_back(Dgn.WorldToXY(v[size_t(k)].XYD));
        LRectIncludeXY(pts.back().X, pts.back().Y, Lim);
    }
    return Dgn.LineStr2dAtr(0, Par.Level, 0, Par.Prop, Par.Symbology, n, pts.data(), Shape);
}

} // namespace

std::optional<TDgnOblouk> DgnObloukZ3B(const TDPoint& A, const TDPoint& M, const TDPoint& B,
                                       TDgnTvarOblouku Tvar) {
    double radius = 0;
    TDgnOblouk o;
    if (!Circle3(A, M, B, o.Stred, radius))
        return std::nullopt;
    const TDPoint& c = o.Stred;
    const double a = AzimuthDP(c, A);
    // The sweep from A to B in the sense that passes M.
    const double ccw = NormAngle(AzimuthDP(c, B) - a);
    o.Sweep = (NormAngle(AzimuthDP(c, M) - a) <= ccw ? ccw : ccw - 2 * std::numbers::pi) * StupneZRad;
    o.Start = Tvar == TDgnTvarOblouku::Start ? a * StupneZRad : 0;
    o.Rotace = Tvar == TDgnTvarOblouku::Rotace ? a * StupneZRad : 0;
    o.Polomer = std::fabs(radius);
    return o;
}

int32_t DgnZapisOblouk(TDgnObj& Dgn, const TDgnObrysPar& Par, const TDgnOblouk& O, TLRect& Lim) {
    DgnPridejRozsah(Lim, TDgnObj::LimArc2D(O.Start, O.Sweep, O.Polomer, O.Polomer, O.Rotace, O.Stred));
    return Dgn.Arc2dAtr(0, Par.Level, 0, Par.Prop, Par.Symbology, O.Start, O.Sweep, O.Polomer, O.Polomer,
                        O.Rotace, O.Stred);
}

int32_t DgnOblouk3B(TDgnObj& Dgn, const TDgnObrysPar& Par, const TDPoint& A, const TDPoint& M,
                    const TDPoint& B, TLRect& Lim) {
    const std::optional<TDgnOblouk> o = DgnObloukZ3B(A, M, B, Par.Tvar);
    return o ? DgnZapisOblouk(Dgn, Par, *o, Lim) : -1;
}

void DgnZapisUseky(TDgnObj& Dgn, const std::vector<TLyxDVert_2N>& V,
                   const std::function<TDgnObrysPar(int32_t First)>& Usek) {
    const int32_t n = int32_t(V.size());
    const auto dp = [&](int32_t i) { return Dgn.WorldToDP(V[size_t(i)].XYD); };
    for (int32_t i = 1; i < n; ++i) {
        const TDgnObrysPar par = Usek(i - 1);
        const TLyxDVert_2N &p = V[size_t(i - 1)], &x = V[size_t(i)];
        if (Dgn.Is3D()) {
            // A 3D file takes no 2D elements: an arc's or circle's vertex is straight there.
            Dgn.Line3dAtr(0, par.Level, 0, par.Prop, par.Symbology, Dgn.WorldToXYZ({p.XYD.X, p.XYD.Y, p.ZD}),
                          Dgn.WorldToXYZ({x.XYD.X, x.XYD.Y, x.ZD}));
            continue;
        }
        const uint8_t k = DgnKod(x);
        const bool dalsi = i + 1 < n;
        TLRect lim;
        InitLRectEmpty(lim);
        if (const std::optional<TDgnOblouk> o =
                k == 2 && dalsi ? DgnObloukZ3B(dp(i - 1), dp(i), dp(i + 1), par.Tvar) : std::nullopt) {
            DgnZapisOblouk(Dgn, par, *o, lim);
            ++i;
        } else if (const std::optional<TDgnKruh> kruh =
                       k == 3 && dalsi ? DgnKruhZ3B(dp(i - 1), dp(i), dp(i + 1)) : std::nullopt) {
            DgnZapisKruh(Dgn, par.Level, par.Prop, par.Symbology, *kruh, dp(i - 1), dp(i), dp(i + 1),
                         [](int32_t, const TLRect&) {});
            return;
        } else {
            Dgn.Line2dAtr(0, par.Level, 0, par.Prop, par.Symbology, Dgn.WorldToXY(p.XYD),
                          Dgn.WorldToXY(x.XYD));
        }
    }
}

int32_t DgnZapisObrys(TDgnObj& Dgn, const TDgnObrysPar& Par, const TElemObj& Obrys, TLRect& Lim) {
    const std::vector<TLyxDVert_2N> v = DgnVrcholy(Obrys);
    const int32_t n = int32_t(v.size());
    const int64_t start = Dgn.AdrEnd;
    const auto slova = [&] { return int32_t((Dgn.AdrEnd - start) / 2); };
    if (n == 1 && DgnKod(v[0]) == 4) {
        DgnKruhStred(Dgn, Par.Level, Par.Prop, Par.Symbology, Obrys, v[0], &Lim);
        return slova();
    }
    if (n < 2)
        return 0;
    // A 3D file takes no arcs: their vertices are straight ones there.
    const bool oblouky = !Dgn.Is3D();
    bool arcs = false;
    for (const TLyxDVert_2N& x : v)
        arcs = arcs || (oblouky && (DgnKod(x) == 2 || DgnKod(x) == 3));
    const bool complex = n > Par.MaxTvar || arcs;
    std::optional<TDgnKomplex> k;
    if (complex) {
        k.emplace(Dgn, 14, Par.Level, Par.Prop, Par.Symbology);
        Dgn.nDb_AtrN = 0; // the ring's linkages stay with its header
    }
    TLRect lim;
    InitLRectEmpty(lim);
    const auto komponenta = [&](int32_t Slova, const TLRect& l) {
        DgnPridejRozsah(lim, l);
        if (k)
            k->Komponenta(Slova, l);
    };
    const auto dp = [&](int32_t i) { return Dgn.WorldToDP(v[size_t(i)].XYD); };
    if (!(oblouky && n == 4 && DgnKod(v[1]) == 3 &&
          DgnKruh3B(Dgn, Par.Level, Par.Prop, Par.Symbology, dp(0), dp(1), dp(2), komponenta))) {
        // also the circle form without a circle: its vertices in runs
        for (int32_t i = 0; i < n - 1;) {
            bool oblouk = false;
            const int32_t last = DalsiBeh(v, i, oblouky, oblouk);
            TLRect l;
            InitLRectEmpty(l);
            int32_t slov = oblouk ? DgnOblouk3B(Dgn, Par, dp(i), dp(i + 1), dp(last), l) : -1;
            if (slov < 0)
                slov = ZapisRetezec(Dgn, Par, v, i, last, !complex, l);
            komponenta(slov, l);
            i = last;
        }
    }
    if (k)
        k->Ukonci();
    DgnPridejRozsah(Lim, lim);
    return slova();
}

std::vector<std::unique_ptr<TElemObj>> DgnPrstenyOblasti(const TElemObj& Oblast) {
    std::vector<std::unique_ptr<TElemObj>> prsteny;
    for (const std::span<const uint8_t> pel : Oblast.Rings())
        prsteny.push_back(TElemObj::CreateFromPel(Oblast.Own, pel));
    return prsteny;
}

void DgnZapisOblast(TDgnObj& Dgn, const TDgnObrysPar& Par, uint8_t PropDiry,
                    const std::vector<std::unique_ptr<TElemObj>>& Prsteny, const TDPoint& Def, int32_t Vypln,
                    TLRect& Lim) {
    if (Prsteny.empty())
        return;
    const bool bunka = Prsteny.size() >= 2;
    TDgnCellHdrBytes hlava{};
    int32_t adr = -1;
    TLRect lim;
    InitLRectEmpty(lim);
    Dgn.bcomplex = false;
    if (bunka) {
        Dgn.nDb_AtrN = 0;
        adr = Dgn.CellDira_Ini(hlava, Par.Level);
        Dgn.bcomplex = true;
    }
    for (size_t k = 0; k < Prsteny.size(); ++k) {
        Dgn.nDb_AtrN = 0;
        if (k == 0 && Vypln >= 0)
            Dgn.AddDB_Link(65, 1, Vypln);
        TDgnObrysPar par = Par;
        par.Prop = k == 0 ? Par.Prop : PropDiry;
        DgnZapisObrys(Dgn, par, *Prsteny[k], lim);
    }
    Dgn.nDb_AtrN = 0;
    DgnPridejRozsah(Lim, lim);
    if (!bunka)
        return;
    Dgn.bcomplex = false;
    if (adr >= 0)
        Dgn.CellDira_End(hlava, adr, int32_t(Dgn.AdrEnd - adr), lim, Dgn.WorldToXYZ({Def.X, Def.Y, 0}));
}

int32_t ZapisTextDgn(TDgnObj& Dgn, uint8_t Level, uint16_t Symbology, uint8_t Centr, uint8_t Font,
                     double Sirka, double Vyska, double Rotace, const TDPoint& P, const std::string& Tx,
                     bool PosCen) {
    if (Dgn.Is3D()) {
        TDPoint3D p;
        Dgn.WorldToDgn3D({P.X, P.Y, 0}, p);
        return Dgn.OutText3D(0, Level, 0, DgnVlastnostiPrvku, Symbology, Centr, Font, 0, false, Sirka, Vyska,
                             Rotace * StupneZRad, p, Tx, PosCen);
    }
    return Dgn.OutText(0, Level, 0, DgnVlastnostiPrvku, Symbology, Centr, Font, 0, false, Sirka, Vyska,
                       Rotace * StupneZRad, Dgn.WorldToDP(P), Tx, PosCen);
}

int32_t ZapisTextDgn(TDgnObj& Dgn, const TElemObj& El, const std::string& Tx, uint8_t Level,
                     uint16_t Symbology, uint8_t Font, double Faktor) {
    const double k = Dgn.ScaleText * Faktor;
    return ZapisTextDgn(Dgn, Level, Symbology, TDgnObj::Kt2ToDgnCentr(El.ElTxCentr()), Font, El.Width() * k,
                        El.Height() * k, El.Rotat(), El.XYD(), Tx);
}

int32_t ZapisTextDgn(TDgnObj& Dgn, const TElemObj& El, uint8_t Level, uint16_t Symbology, uint8_t Font,
                     double Faktor) {
    return ZapisTextDgn(Dgn, El, El.ElTxt(), Level, Symbology, Font, Faktor);
}

void NastavOkna(TDgnObj& Dgn) {
    int32_t ier = 0;
    Dgn.SetDgnWin(Dgn.Lim_Dgn, ier);
}

} // namespace tarvo
