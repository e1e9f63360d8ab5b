// Frames of texts and boxes of symbols of a loaded font, in drawing coordinates or through a view.
#include "formats/GdsResF.h"

#include "display/DGBroker_View.h"
#include "display/DgData.h"
#include "formats/GdsResF_Transf.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle

#include <cmath>

namespace tarvo {

using namespace gdsfont;

namespace {

// The frame of corners c0-c3 with its side middles, c0 again and the centre.
TRectRam FrameOf(const TDPoint& c0, const TDPoint& c1, const TDPoint& c2, const TDPoint& c3) {
    // The centre is the middle of the diagonal c0-c2, which holds for a parallelogram, the shape
    // an affine transform makes of a text rectangle.
    return {c0, Mid(c0, c1), c1, Mid(c1, c2), c2, Mid(c2, c3), c3, Mid(c3, c0), c0, Mid(c0, c2)};
}

bool FiniteFrame(const TRectRam& r) {
    for (const TDPoint& p : r)
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return false;
    return true;
}

bool IsEmptySymbolBox(const TDRect& R) {
    return !(R.X1 < 2147483647.0);
}

TDRect EmptySymbolBox() {
    TDRect r;
    InitDRectEmpty(r);
    return r;
}

void BoxInclude(double x, double y, TDRect& R) {
    DRectIncludePt({x, y}, R);
}

// The box of an elliptic arc about C (axis A turned by rot, B across it) from the direction st over
// sw; nothing for a zero first axis or a negative one.
void IncludeEllipticArc(const TDPoint& C, double A, double B, double rot, double st, double sw, TDRect& R) {
    // A negative sweep becomes a positive one from its other end, as the test on the axis ends
    // needs: st 180 and sw -90 degrees turn into st 90 and sw 90.
    if (sw < 0) {
        st += sw;
        sw = -sw;
    }
    // A becomes the longer axis, and the quarter turn keeps the ellipse in place. A == 0 below
    // then means that both axes are zero; with only B zero, onEllipse yields the centre and just
    // the axis ends can widen the box.
    if (A < B) {
        std::swap(A, B);
        rot += Pi / 2;
    }
    if (A == 0 || A < 0 || B < 0)
        return;
    // The point of the ellipse in the direction t from the centre.
    const auto onEllipse = [&](double t) {
        const double f = t - rot;
        // Polar form of the ellipse about its centre: for A 2 and B 1, f 0 gives den 1 and r 2,
        // while f 90 degrees gives den 2 and r 1.
        const double den = std::hypot(B * std::cos(f), A * std::sin(f));
        const double r = den > 0 ? A * B / den : 0;
        return TDPoint{C.X + r * std::cos(t), C.Y + r * std::sin(t)};
    };
    const TDPoint s = onEllipse(st), e = onEllipse(st + sw);
    BoxInclude(s.X, s.Y, R);
    BoxInclude(e.X, e.Y, R);
    // The arc can reach beyond its two end points where it passes an axis end, so those within the
    // sweep are added; even q lie on A, odd q on B.
    for (int q = 0; q < 4; ++q) {
        const double dir = rot + q * Pi / 2;
        if (NormAngle(dir - st) <= sw) {
            const double len = q % 2 == 0 ? A : B;
            BoxInclude(C.X + len * std::cos(dir), C.Y + len * std::sin(dir), R);
        }
    }
}

} // namespace

// H runs along the first coordinate and W along the second, both to the negative side; the MP
// variants take W first. ram changes only on success.
bool TGdsFontM::TextRam(const TGdsTxParam& TxPar, const TDPoint& P, std::string_view ATx, double Rot,
                        TRectRam& ram) {
    int32_t nr = 0;
    const TDPoint wh = TextSizeA(Recode(ATx), TxPar.ExtMez, nr);
    const double W = wh.X, H = wh.Y;
    const double koef = Fkx / GdsPointSize;
    const T2DTransf T0 = RotScale(Pi / 2 - Rot, TxPar.my * koef, TxPar.mx * koef);
    TDPoint o{0, 0};
    // The offset counts in half sizes, so a factor of 1 moves the text by half its size and 2 by
    // all of it. It goes through T0 to be turned and scaled like the text.
    if (Justified(TxPar.fc))
        o = Apply(T0, H / 2 * VertJust(TxPar.fc), W / 2 * HorzJust(TxPar.fc));
    const T2DTransf T = Shifted({P.X + o.X, P.Y + o.Y}, T0);
    const TRectRam r = FrameOf(Apply(T, 0, 0), Apply(T, -H, 0), Apply(T, -H, -W), Apply(T, 0, -W));
    if (!FiniteFrame(r))
        return false;
    ram = r;
    return true;
}

bool TGdsFontM::TextRamMPEx(const TGdsTxParam& TxPar, const TDPoint& P, std::string_view ATx, double Rot,
                            int32_t dw, int32_t dh, TRectRam& Ram) {
    const double vel = fhdr.FontVel();
    // The margins are percentages of FontVel: with FontVel 300 and dw 10, b is 30 on each side.
    // Justification uses W and H without them, so a margin does not move the text.
    const double b = std::nearbyint(vel * 0.01 * dw), d = std::nearbyint(vel * 0.01 * dh);
    const double koef = Fkx / GdsPointSize;
    const T2DTransf T0 = ComposeTransf(QuarterTurn, RotScale(Pi - Rot, TxPar.my * koef, TxPar.mx * koef));
    int32_t nr = 0;
    const TDPoint wh = TextSizeA(Recode(ATx), TxPar.ExtMez, nr);
    const double W = wh.X, H = wh.Y;
    TDPoint o{0, 0};
    if (Justified(TxPar.fc))
        o = Apply(T0, -W / 2 * HorzJust(TxPar.fc), H / 2 * VertJust(TxPar.fc));
    const T2DTransf T = Shifted({P.X + o.X, P.Y + o.Y}, T0);
    const TRectRam r =
        FrameOf(Apply(T, -b, d), Apply(T, -b, -H - d), Apply(T, W + b, -H - d), Apply(T, W + b, d));
    if (!FiniteFrame(r))
        return false;
    Ram = r;
    return true;
}

bool TGdsFontM::TextRamMP(const TGdsTxParam& TxPar, const TDPoint& P, std::string_view ATx, double Rot,
                          TRectRam& Ram) {
    return TextRamMPEx(TxPar, P, ATx, Rot, 0, 0, Ram);
}

// The frame starts from P whatever fc says; GdsTextRamMP is the view variant that applies
// justification.
TRectRam TGdsFontM::GdsTextRam(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, std::string_view ATx,
                               double Rot) {
    if (!gds || !gds->CurrentView)
        return {};
    const TGDView& v = *gds->CurrentView;
    const double a = Fkx * v.TextPixelKoef;
    const double mxp = PosFactor(TxPar.mx);
    const T2DTransf T =
        Shifted(P, ComposeTransf(v.PresentToCan, RotScale(Pi - Rot, PosFactor(TxPar.my) * a, mxp * a)));
    const double vel = fhdr.FontVel();
    // The spacing is divided by mxp because T scales by it again. A negative g moves the frame by
    // s and keeps its width: vel 300, ExtMez -0.1 and mx = mxp = 1 give g -30 and s -30 - 270 =
    // -300.
    const double g = std::nearbyint(vel * TxPar.ExtMez / mxp);
    const double s = g < 0 ? (g - vel * (TxPar.ExtMez + TxPar.mx)) / mxp : 0;
    int32_t nr = 0;
    const TDPoint wh = TextSizeA(Recode(ATx), g, nr);
    return FrameOf(Apply(T, s, 0), Apply(T, s, -wh.Y), Apply(T, s + wh.X, -wh.Y), Apply(T, s + wh.X, 0));
}

TRectRam TGdsFontM::GdsTextRamMP(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P,
                                 std::string_view ATx, double Rot) {
    if (!gds || !gds->CurrentView)
        return {};
    const TGDView& v = *gds->CurrentView;
    const double a = Fkx * v.TextPixelKoef;
    const T2DTransf T1 = ComposeTransf(v.PresentToCan, RotScale(Pi - Rot, TxPar.my * a, TxPar.mx * a));
    int32_t nr = 0;
    const TDPoint wh = TextSizeA(Recode(ATx), TxPar.ExtMez, nr);
    const double W = wh.X, H = wh.Y;
    TDPoint o{0, 0};
    if (Justified(TxPar.fc)) {
        const TDPoint j = Apply(T1, -W / 2 * HorzJust(TxPar.fc), H / 2 * VertJust(TxPar.fc));
        // T1 carries the shift of PresentToCan, which is taken off so that o is a pure
        // displacement: with a shift of (100, 50), j (90, 50) gives o (-10, 0).
        o = {j.X - T1.A10, j.Y - T1.A20};
    }
    const T2DTransf T = Shifted({P.X + o.X, P.Y + o.Y}, T1);
    return FrameOf(Apply(T, 0, 0), Apply(T, 0, -H), Apply(T, W, -H), Apply(T, W, 0));
}

// The box is in thousandths of a font unit, which SymbRam undoes with its factor 0.001. Strokes of
// every Kind count; a glyph without points gives false.
bool TGdsFontM::DrawZnLim(uint16_t symb, TDRect& Lim) {
    Lim = EmptySymbolBox();
    if (!StartSymb(symb))
        return false;
    mpos = fhdr.FontVel();
    for (TGlyphWalk w = Glyph(); w.Next();)
        for (int32_t i = 0; i < w.Count(); ++i)
            BoxInclude(std::nearbyint(1000.0 * w.U(i)), std::nearbyint(1000.0 * w.V(i)), Lim);
    return !IsEmptySymbolBox(Lim);
}

// An element too short for its kind ends the walk, and the result then tells whether the elements
// before it put anything in the box. Units are those of DrawZnLim.
bool TGdsFontM::DrawZnMPLim(int32_t symb, TDRect& Lim) {
    Lim = EmptySymbolBox();
    constexpr double k = Pi / 16200;
    StartMpSymb(symb);
    for (TMZnElem e; CurElem(e); NextElem()) {
        const int32_t n = e.ValCount();
        switch (e.Hdr.etyp) {
        case 1:
            if (n < 4)
                return !IsEmptySymbolBox(Lim);
            BoxInclude(1000.0 * e.Val(0), 1000.0 * e.Val(1), Lim);
            BoxInclude(1000.0 * e.Val(2), 1000.0 * e.Val(3), Lim);
            break;
        case 16:
        case 17:
            for (int32_t i = 0; i < e.Hdr.count; ++i)
                BoxInclude(1000.0 * e.Val(2 * i), 1000.0 * e.Val(2 * i + 1), Lim);
            break;
        case 3: {
            if (n < 3)
                return !IsEmptySymbolBox(Lim);
            const double cx = std::nearbyint(1000.0 * e.Val(0)), cy = std::nearbyint(1000.0 * e.Val(1));
            const double r = std::nearbyint(1000.0 * e.Val(2));
            BoxInclude(cx - r, cy - r, Lim);
            BoxInclude(cx + r, cy + r, Lim);
            break;
        }
        case 9: {
            TMpArc_Rec r;
            if (!ReadGdsRec(e.Body, 0, r))
                return !IsEmptySymbolBox(Lim);
            // k turns 1/90 degree into radians, as 180 * 90 = 16200. The angles change direction
            // here: st 8100 and sw 8100 become 180 and -90 degrees.
            IncludeEllipticArc({1000.0 * r.Sx, 1000.0 * r.Sy}, 1000.0 * std::abs(r.a), 1000.0 * std::abs(r.b),
                               -r.fi * k, 3 * Pi / 2 - r.st * k, -r.sw * k, Lim);
            break;
        }
        default:
            break;
        }
    }
    return !IsEmptySymbolBox(Lim);
}

bool TGdsFontM::SymbRam(const TGdsSymRec& SymPar, TArrDP8& SyRam) {
    TDRect lim;
    const bool any = fhdr.Typ() == 1 ? DrawZnLim(SymPar.S.symb, lim) : DrawZnMPLim(SymPar.S.symb, lim);
    if (!any) {
        // Five points are written on failure as on success; entries after them keep their old
        // values.
        std::fill_n(SyRam.begin(), 5, TDPoint{0, 0});
        return false;
    }
    const double a = Fkx * 0.001 / GdsPointSize;
    const T2DTransf T = Shifted(
        SymPar.P, ComposeTransf(QuarterTurn, RotScale(Pi - SymPar.Rot, PosFactor(SymPar.S.my) * a,
                                                      PosFactor(SymPar.S.mx) * a)));
    SyRam[0] = Apply(T, lim.X1, lim.Y2);
    SyRam[1] = Apply(T, lim.X1, lim.Y1);
    SyRam[2] = Apply(T, lim.X2, lim.Y1);
    SyRam[3] = Apply(T, lim.X2, lim.Y2);
    SyRam[4] = SyRam[0];
    return true;
}

} // namespace tarvo
