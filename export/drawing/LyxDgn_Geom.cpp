#include "export/drawing/LyxDgn_Geom.h"

#include "export/drawing/ExportOdsaz.h"
#include "dgn/v7/DgnObjN_Encoding.h" // DgnSymbology
#include "foundation/SIGLIB.h"
#include "store/DWorkObj.h"
#include "store/FeatObj.h"
#include "workdrawing/DWorkGds_DgnGeom.h"
#include "workdrawing/DWorkGds_Srafa.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <span>

namespace tarvo {

namespace {

constexpr uint8_t Vlastnosti = DgnVlastnostiPrvku;
constexpr uint8_t VlastnostiDiry = DgnVlastnostiDiry;

// The segment that ends at the vertex is not shown.
bool Neviditelny(const TLyxDVert_2N& v) {
    return (v.Atr.geo & 0x80) != 0;
}

uint8_t PenW(const TLyxDVert_2N& v) {
    return static_cast<uint8_t>(v.Atr.stc >> 8);
}

// The arc from P1 through P2 to P3 (design coordinates) started at 0 and turned by its first point's
// direction; none when they have no circle.
std::optional<TDgnOblouk> ObloukZ3B(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3) {
    return DgnObloukZ3B(P1, P2, P3, TDgnTvarOblouku::Rotace);
}

} // namespace

TDgnGeomWriter::TDgnGeomWriter(TDgnObj& Dgn, const TFeatureDgn& Popis) : FDgn(Dgn), FPopis(Popis) {
    InitLRectEmpty(FRetezecLim);
}

void TDgnGeomWriter::NastavZaznam(const TDgnFeatureRec& B, const TDgnFeatureRec& R,
                                  const std::string& Varianta) {
    FB = B;
    FR = R;
    FVarianta = Varianta;
}

int32_t TDgnGeomWriter::StylZCary(uint8_t s) {
    if (FR.STY == -9999) {
        if (s == 2)
            return 2;
        if (s >= 3 && s <= 8)
            return 3;
        if (s == 9 || s == 13)
            return 5;
        if (s == 10 || s == 11)
            return 1;
        if (s == 12)
            return 4;
        if (s == 14 || s == 15)
            return 7;
        if (s >= 16 && s <= 20)
            return 6;
        return 0;
    }
    if (FR.STY < 0) {
        TDgnStyleName key;
        key.SID = FR.STY;
        if (FPopis.StyleName && FPopis.StyleName->GotoKey(&key))
            FDgn.AddDB_Link(31225, 0, FR.STY);
        return 0;
    }
    return FR.STY & 0xFF;
}

int32_t TDgnGeomWriter::StylZaznamu(const TDgnFeatureRec& B) {
    return B.STY < 0 ? 0 : B.STY & 0xFF;
}

uint16_t TDgnGeomWriter::Symbologie() const {
    // Weight and style cut to their fields, so that a large one cannot change the colour.
    return TDgnObj::WriteSymbology(FB.COL, FVaha, FStyl);
}

void TDgnGeomWriter::Vaha(const TLyxDVert_2N& Prvni) {
    FVaha = FVarianta.find('V') != std::string::npos ? PenW(Prvni) : FB.SIL;
}

void TDgnGeomWriter::PridejVrchol(const TDPoint& P, double Z) {
    size_t n = 0;
    if (FDgn.Is3D()) {
        FBuf3.push_back(FDgn.WorldToXYZ({P.X, P.Y, Z}));
        LRectIncludeXY(FBuf3.back().X, FBuf3.back().Y, FRetezecLim);
        n = FBuf3.size();
    } else {
        FBuf.push_back(FDgn.WorldToXY(P));
        LRectIncludeXY(FBuf.back().X, FBuf.back().Y, FRetezecLim);
        n = FBuf.size();
    }
    if (n < static_cast<size_t>(DgnMaxVertices))
        return;
    // A full line string: the next one starts at its last vertex, so the two join.
    const TLPoint spoj = FBuf.empty() ? TLPoint{} : FBuf.back();
    const TLPoint3D spoj3 = FBuf3.empty() ? TLPoint3D{} : FBuf3.back();
    UkonciRetezec();
    if (FDgn.Is3D())
        FBuf3.push_back(spoj3);
    else
        FBuf.push_back(spoj);
    LRectIncludeXY(FDgn.Is3D() ? spoj3.X : spoj.X, FDgn.Is3D() ? spoj3.Y : spoj.Y, FRetezecLim);
}

void TDgnGeomWriter::UkonciRetezec() {
    const int32_t n = static_cast<int32_t>(FDgn.Is3D() ? FBuf3.size() : FBuf.size());
    if (n >= 2) {
        PredKomponentou();
        // A shape only for the whole ring: a piece of a broken one is an open line string.
        const bool shape = FUzavrena && !FPreruseno;
        const int32_t w =
            FDgn.Is3D() ? FDgn.LineStr3dAtr(0, FB.LVL, 0, Vlastnosti, Symbologie(), n, FBuf3.data(), shape)
                        : FDgn.LineStr2dAtr(0, FB.LVL, 0, Vlastnosti, Symbologie(), n, FBuf.data(), shape);
        Komponenta(w, FRetezecLim);
    }
    FBuf.clear();
    FBuf3.clear();
    InitLRectEmpty(FRetezecLim);
}

void TDgnGeomWriter::Komponenta(int32_t Slova, const TLRect& Lim) {
    if (FKomplex)
        FKomplex->Komponenta(Slova, Lim);
}

void TDgnGeomWriter::PredKomponentou() {
    if (FKomplexTyp == 0)
        return;
    FKomplex.emplace(FDgn, FKomplexTyp, FB.LVL, Vlastnosti, Symbologie());
    FKomplexTyp = 0;
}

void TDgnGeomWriter::ZacniKomplex(uint8_t Typ) {
    // The header is written with its first component: an element that writes none leaves no header.
    FKomplexTyp = Typ;
}

void TDgnGeomWriter::UkonciKomplex() {
    FKomplexTyp = 0;
    if (!FKomplex)
        return;
    FKomplex->Ukonci();
    FKomplex.reset();
}

void TDgnGeomWriter::Preruseni() {
    FPreruseno = true;
    UkonciRetezec();
}

void TDgnGeomWriter::Oblouk(const TDgnOblouk& O) {
    PredKomponentou();
    TLRect lim;
    InitLRectEmpty(lim);
    Komponenta(DgnZapisOblouk(FDgn, {FB.LVL, Vlastnosti, Symbologie(), TDgnTvarOblouku::Rotace}, O, lim),
               lim);
}

void TDgnGeomWriter::Kruh(const TDgnKruh& K, const TDPoint& P1, const TDPoint& P2, const TDPoint& P3) {
    DgnZapisKruh(FDgn, FB.LVL, Vlastnosti, Symbologie(), K, P1, P2, P3,
                 [this](int32_t Slova, const TLRect& Lim) { Komponenta(Slova, Lim); });
}

void TDgnGeomWriter::KruhStred(const TElemObj& El, const TLyxDVert_2N& Stred) {
    DgnKruhStred(FDgn, FB.LVL, Vlastnosti, Symbologie(), El, Stred);
}

void TDgnGeomWriter::ZapisLinieDgn(const TElemObj& El, bool Uzavrena, bool Plot, TPlotVolba Ploty) {
    if (Plot && Ploty == TPlotVolba::Zadne)
        return;
    const std::vector<TLyxDVert_2N> v = DgnVrcholy(El);
    const int32_t total = static_cast<int32_t>(v.size());
    if (total == 0)
        return;
    FBuf.clear();
    FBuf3.clear();
    FDgn.bcomplex = false;
    FPreruseno = false;
    InitLRectEmpty(FRetezecLim);
    FUzavrena = Uzavrena;
    Vaha(v[0]);
    FStyl = StylZCary(DgnPenS(v[0]));
    if (MaOdsazeni(El)) {
        ZapisOdsazenou(El);
        return;
    }
    if (DgnKod(v[0]) == 4) {
        KruhStred(El, v[0]);
        return;
    }
    const auto dp = [&](const TLyxDVert_2N& x) { return FDgn.WorldToDP(x.XYD); };
    // The circle form only where it has a circle and arcs can be written (a 3D file takes none): else its
    // vertices are straight ones.
    const std::optional<TDgnKruh> kruh = total == 4 && DgnKod(v[1]) == 3 && DgnKod(v[3]) == 3 && !FDgn.Is3D()
                                             ? DgnKruhZ3B(dp(v[0]), dp(v[1]), dp(v[2]))
                                             : std::nullopt;
    const int32_t casti = (total + DgnMaxVertices - 1) / DgnMaxVertices;
    bool oblouky = kruh.has_value();
    if (casti == 1)
        for (const TLyxDVert_2N& x : v)
            oblouky = oblouky || DgnKod(x) == 2 || DgnKod(x) == 3;
    const bool komplex = casti > 1 || oblouky;
    if (komplex) {
        ZacniKomplex(FUzavrena || El.GetIsClosed() ? 14 : 12);
        FUzavrena = false; // its components are line strings
    }
    if (kruh) {
        PredKomponentou(); // the circle exists: its header before its arcs
        Kruh(*kruh, dp(v[0]), dp(v[1]), dp(v[2]));
    } else {
        PridejVrchol(v[0].XYD, v[0].ZD);
        for (int32_t i = 1; i < total; ++i) {
            const TLyxDVert_2N& x = v[size_t(i)];
            const uint8_t k = DgnKod(x);
            const bool oblouk = k == 2 && i + 1 < total && !FDgn.Is3D();
            const std::optional<TDgnOblouk> o =
                oblouk ? ObloukZ3B(dp(v[size_t(i - 1)]), dp(x), dp(v[size_t(i + 1)])) : std::nullopt;
            // Every vertex added as a straight one keeps the rules of straight vertices; a 3D file simply
            // adds an arc's middle.
            const bool rovny = !(k == 2 && FDgn.Is3D());
            if (k == 0) {
                if (casti == 1)
                    Preruseni(); // the move is not drawn
            } else if (o) {
                // The straight part, the arc through the previous, this and the next vertex, and the next
                // line string from the arc's end.
                Preruseni();
                Oblouk(*o);
                ++i;
                PridejVrchol(v[size_t(i)].XYD, v[size_t(i)].ZD);
                continue;
            } else if (k == 3 && total <= 3) {
                break;
            } else if (rovny && Plot) {
                if ((Ploty == TPlotVolba::PouzeViditelne && Neviditelny(x)) ||
                    (Ploty == TPlotVolba::PouzeNeviditelne && !Neviditelny(x)))
                    Preruseni();
            } else if (rovny && casti == 1 && Neviditelny(x)) {
                Preruseni();
            }
            // Any other code, a code 3 beyond the circle forms, a last code 2 and one without a circle: a
            // straight vertex.
            PridejVrchol(x.XYD, x.ZD);
        }
    }
    UkonciRetezec();
    if (komplex)
        UkonciKomplex();
}

void TDgnGeomWriter::ZapisOdsazenou(const TElemObj& El) {
    const std::vector<TDPoint> body = OdsazenaLinie(El, TextFaktor);
    const bool komplex = (int32_t(body.size()) + DgnMaxVertices - 1) / DgnMaxVertices > 1;
    if (komplex) {
        ZacniKomplex(FUzavrena ? 14 : 12);
        FUzavrena = false;
    }
    for (const TDPoint& p : body)
        PridejVrchol(p, 0);
    UkonciRetezec();
    if (komplex)
        UkonciKomplex();
}

void TDgnGeomWriter::ZapisRozlozene(const TElemObj& El) {
    const std::vector<TLyxDVert_2N> v = DgnVrcholy(El);
    if (v.empty())
        return;
    Vaha(v[0]);
    if (DgnKod(v[0]) == 4) {
        FStyl = StylZCary(DgnPenS(v[0]));
        KruhStred(El, v[0]);
        return;
    }
    DgnZapisUseky(FDgn, v, [&](int32_t Prvni) {
        // Each segment its own element with its own style linkage.
        FDgn.nDb_AtrN = 0;
        FStyl = StylZCary(DgnPenS(v[size_t(Prvni)]));
        return TDgnObrysPar{FB.LVL, Vlastnosti, Symbologie(), TDgnTvarOblouku::Rotace};
    });
}

void TDgnGeomWriter::ZapisOblast(TElemObj& El, int32_t Vypln) {
    const std::vector<std::unique_ptr<TElemObj>> prsteny = DgnPrstenyOblasti(El);
    if (prsteny.empty())
        return;
    {
        // The outline's first vertex gives the weight and style of every ring.
        const std::vector<TLyxDVert_2N> v = DgnVrcholy(*prsteny[0]);
        const TLyxDVert_2N prvni = v.empty() ? TLyxDVert_2N{} : v[0];
        Vaha(prvni);
        FStyl = StylZCary(DgnPenS(prvni));
    }
    TDPoint def;
    El.DeFBod0(def);
    TLRect lim;
    InitLRectEmpty(lim);
    DgnZapisOblast(FDgn, {FB.LVL, Vlastnosti, Symbologie(), TDgnTvarOblouku::Rotace, DgnMaxVertices},
                   VlastnostiDiry, prsteny, def, Vypln > 0 ? Vypln : -1, lim);
}

void TDgnGeomWriter::ZapisSrafu(const TElemObj& El) {
    TSrafaGeo g;
    if (!El.Own || !CtiSrafu(El, El.Own->DrawScale(), g))
        return;
    const std::vector<TSrafaTah> tahy = SrafaTahy(g);
    if (tahy.empty())
        return;
    const uint16_t skupina = FDgn.GetNewGrafic();
    FDgn.nDb_AtrN = 0; // a linkage left pending by an earlier element is none of the strokes'
    FVaha = FB.SIL;
    FStyl = StylZaznamu(FB);
    for (const TSrafaTah& t : tahy)
        if (FDgn.Is3D())
            FDgn.Line3dAtr(skupina, FB.LVL, 0, Vlastnosti, Symbologie(), FDgn.WorldToXYZ({t.A.X, t.A.Y, 0}),
                           FDgn.WorldToXYZ({t.B.X, t.B.Y, 0}));
        else
            FDgn.Line2dAtr(skupina, FB.LVL, 0, Vlastnosti, Symbologie(), FDgn.WorldToXY(t.A),
                           FDgn.WorldToXY(t.B));
}

} // namespace tarvo
