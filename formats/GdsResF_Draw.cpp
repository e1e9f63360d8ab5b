// Drawing texts and map symbols of a loaded font through the primitives of a drawing source.
#include "formats/GdsResF.h"

#include "display/DGBroker_View.h"
#include "display/DgData.h"
#include "formats/GdsResF_Transf.h"

#include <cmath>

namespace tarvo {

using namespace gdsfont;

namespace {

// What every drawing operation restores at its end, also on failure: the arc flag, and for texts the
// fill mode and a final flush of the cache.
class TFontDrawGuard {
public:
    // Saves Obloucky before the caller changes it, so a method must create the guard ahead of its
    // first write to that flag. Fill mode 2 then holds until the guard is destroyed.
    TFontDrawGuard(TGDSource& gds, bool fillMode, bool flush)
        : FGds(gds), FObloucky(gds.Obloucky), FFillMode(fillMode), FFlush(flush) {
        if (FFillMode)
            gds.SetPolyFillMode_(2);
    }
    // The flush comes first, so lines still in the cache go out while the flag and fill mode of
    // this drawing are in force. The fill mode ends at 1, whatever it was before.
    ~TFontDrawGuard() {
        if (FFlush)
            FGds.FlushCash();
        FGds.Obloucky = FObloucky;
        if (FFillMode)
            FGds.SetPolyFillMode_(1);
    }
    TFontDrawGuard(const TFontDrawGuard&) = delete;
    TFontDrawGuard& operator=(const TFontDrawGuard&) = delete;

private:
    TGDSource& FGds;
    bool FObloucky;
    bool FFillMode;
    bool FFlush;
};

// The anchor in whole screen units.
TDPoint ScreenAnchor(TGDSource& gds, const TDPoint& P) {
    TDPoint O;
    ZaokrouhliBod(gds.ToScrD(P), O, 1);
    return O;
}

// A size test: the rounded value, or 10000 when it cannot be computed.
int64_t SizeTest(double v) {
    // 10000 lies above the thresholds the callers compare with (499, 2000 and 20), so a size that
    // cannot be computed leads to full drawing. The 1e15 bound also keeps the cast inside the
    // range of int64_t.
    if (!std::isfinite(v) || std::fabs(v) > 1e15)
        return 10000;
    return static_cast<int64_t>(std::nearbyint(v));
}

// The closed outline of a text's box (W along, H across) through whole-number points.
void TextBox(TGDSource& gds, const T2DTransf& T, const TDPoint& O, double W, double H) {
    // The first corner is kept and used again at the end, so the outline closes on exactly the
    // same whole-number point. At takes the across value first and the along value second.
    const platform::TPoint c0 = Whole(At(O, T, 0, 0));
    gds.MoveTo_(c0);
    gds.LineTo_(Whole(At(O, T, H, 0)));
    gds.LineTo_(Whole(At(O, T, H, W)));
    gds.LineTo_(Whole(At(O, T, 0, W)));
    gds.LineTo_(c0);
}

} // namespace

// Draws the glyph that StartChar or StartSymb selected, so one of them must have succeeded before.
// disp belongs to the caller and keeps its changes between characters, which is why BruS is set
// again for each stroke.
void TGdsFontM::DrawStrokes(TGDSource& gds, const T2DTransf& T, const TDPoint& O, TDispHdr& disp, bool fill,
                            uint8_t fillColour, uint8_t cerna) {
    for (TGlyphWalk w = Glyph(); w.Next();) {
        // Without fill, strokes of every kind are drawn as outlines. With fill and fillColour 4,
        // kinds 2 and 3 get brush colour 4 and kind 4 gets 255.
        if (w.Kind() > 1 && fill) {
            disp.BruS = 0;
            disp.PenW = 0;
            disp.BruC = w.Kind() > 3 ? 255 : fillColour;
        } else {
            disp.BruS = 1;
        }
        gds.SetCashProperties(disp, cerna);
        gds.Obloucky = false;
        // An empty stroke has no point 0 to move to.
        if (w.Count() == 0)
            continue;
        gds.WMoveTo_(At(O, T, w.U(0), w.V(0)));
        for (int32_t i = 1; i < w.Count(); ++i)
            gds.WLineTo_(At(O, T, w.U(i), w.V(i)));
        // Flushed stroke by stroke, so the cached lines go out before the next stroke sets its own
        // brush and pen.
        gds.FlushCash();
    }
}

// The elements of the selected symbol as lines: kind 1, and with polylines kinds 16 and 17; any other
// kind and an element too short for its kind are skipped.
void TGdsFontM::SymbolLines(TGDSource& gds, const T2DTransf& T, const TDPoint& O, bool polylines) {
    // The loop uses up the selection made by StartMpSymb or StartMpSymbIndex; the symbol must be
    // selected again before each call.
    for (TMZnElem e; CurElem(e); NextElem()) {
        const int32_t n = e.ValCount();
        if (e.Hdr.etyp == 1 && n >= 4) {
            gds.WMoveTo_(At(O, T, e.Val(0), e.Val(1)));
            gds.WLineTo_(At(O, T, e.Val(2), e.Val(3)));
        } else if (polylines && (e.Hdr.etyp == 16 || e.Hdr.etyp == 17) && e.Hdr.count >= 1) {
            gds.WMoveTo_(At(O, T, e.Val(0), e.Val(1)));
            // Points are stored as value pairs: a count of 3 reads values 0 to 5. Kind 17 returns
            // to the first pair and so closes the line.
            for (int32_t i = 1; i < e.Hdr.count; ++i)
                gds.WLineTo_(At(O, T, e.Val(2 * i), e.Val(2 * i + 1)));
            if (e.Hdr.etyp == 17)
                gds.WLineTo_(At(O, T, e.Val(0), e.Val(1)));
        }
    }
}

// A font of type 16 and up draws each character as a map symbol. Other fonts go by their size on
// the screen: nothing, a dot, the text's box or the real strokes.
void TGdsFontM::GdsText(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, std::string_view ATx,
                        double Rot) {
    if (ATx.empty() || !gds || !gds->CurrentView)
        return;
    TGDSource& g = *gds;
    const TGDView& v = *g.CurrentView;
    TFontDrawGuard guard(g, true, true);
    g.Obloucky = false;
    // From here on the text is in the font's own codes, one byte a character, so it can index the
    // descriptors and must be measured with TextSizeA, not TextSize.
    const std::string tx = Recode(ATx);
    const bool fill = TxPar.dhdr.BruS == 0;
    const double vel = fhdr.FontVel();
    const double mxp = PosFactor(TxPar.mx);
    // The spacing is given in font heights and divided by mxp because the transformation
    // multiplies it by mx again. With vel 100, ExtMez 0.2 and mx 2, gap is 10 units and is drawn
    // as 20.
    const double gap = vel * TxPar.ExtMez / mxp;
    // A negative gap moves the start of the text back. With vel 100, ExtMez -0.2 and mxp 1, gap is
    // -20 and start is -20 - 80 = -100, one font height.
    const double start = gap < 0 ? (gap - vel * (TxPar.ExtMez + mxp)) / mxp : 0;
    TDispHdr disp = TxPar.dhdr;
    if (disp.PenW != 0)
        disp.PenS = 0;
    TDPoint O = ScreenAnchor(g, P);

    if (fhdr.Typ() >= 16) {
        const double k = Fkx * TxPar.mx * v.TextPixelKoef;
        // In this branch the first coordinate runs along the text and the second across it, the
        // reverse of the stroke fonts below. The angle therefore starts from 3 Pi/2 instead of Pi.
        const T2DTransf T =
            ViewTransf(g.TrViewQ(), v.PresentToCan, RotScale(3 * Pi / 2 - Rot + v.FRotation + g.TrKlicRot, k, k));
        g.SetCashProperties(TxPar.dhdr, TxPar.CernaT);
        // The start of the first line. Each new line is placed from here, because O moves on with
        // the characters.
        const TDPoint L = O;
        TDPoint a{0, 0};
        int32_t n = 0;
        const TGdsCharDesc* lf = Desc(10);
        const TGdsCharDesc* question = Desc(63);
        for (size_t i = 0; i < tx.size(); ++i) {
            const uint8_t c = static_cast<uint8_t>(tx[i]);
            if (c == 13 || c == 10) {
                // CR, LF and the pair CR LF each count as one break; skipping the LF after a CR
                // keeps the pair from giving an empty line.
                if (c == 13 && i + 1 < tx.size() && tx[i + 1] == 10)
                    ++i;
                ++n;
                // CharP of descriptor 10 is the line pitch: with 150, the third line (n = 2)
                // starts 300 units from the first.
                a = {0, n * double(lf ? lf->CharP : 0)};
                O = L;
                continue;
            }
            const TGdsCharDesc* d = Desc(PodejICH(c));
            // A character without a symbol is drawn as code 63, the question mark, but advances by
            // its own cell when it has a descriptor. When neither exists, index -1 selects no
            // symbol and the advance is zero.
            const TGdsCharDesc* used = d && d->iCh != GdsNoChar ? d : question;
            StartMpSymbIndex(used ? used->iCh : -1);
            // a still holds the advance of the character before, or the line offset after a break.
            // Cells of 80 and 60 put the second character at 80 and the third at 140.
            O = At(O, T, a.X, a.Y);
            const TGdsCharDesc* cell = d ? d : used;
            a = {cell ? double(cell->CellW) : 0.0, 0};
            SymbolLines(g, T, O, true);
        }
        return;
    }

    const double k = Fkx * v.TextPixelKoef;
    const T2DTransf T =
        ViewTransf(g.TrViewQ(), v.PresentToCan, RotScale(Pi - Rot + g.TrKlicRot, TxPar.my * k, TxPar.mx * k));
    // The advance used for characters without a glyph until the first glyph is drawn; after that
    // they take the cell of the last one drawn.
    mpos = fhdr.FontVel();
    // Size test: a product vel * ScaleX(T) of 0.05 gives 250 and a dot, 0.3 gives 1500 and a box,
    // 1 gives 5000 and strokes. A value that rounds to 0 draws nothing.
    const int64_t e = SizeTest(vel * ScaleX(T) * 5000);
    if (e == 0)
        return;
    if (e <= 499) {
        g.SetCashProperties(disp, TxPar.CernaT);
        const platform::TPoint dot = Whole(O);
        g.MoveTo_(dot);
        g.LineTo_(dot);
        return;
    }
    if (e <= 2000) {
        int32_t nr = 0;
        const TDPoint wh = TextSizeA(tx, TxPar.ExtMez, nr);
        disp.PenW = 1;
        g.SetCashProperties(disp, TxPar.CernaT);
        TextBox(g, T, O, wh.X, wh.Y);
        return;
    }
    // Keeps the pen thin in relation to the letters; PenW counts in steps of 0.00004. With e =
    // 15000 and PixSize 0.00025 the limit is 0.00005, so a PenW of 3 (0.00012) drops to 1. The new
    // value is below the old one and still fits its byte.
    const double limit = double(e) / 75000 * g.PixSize;
    if (disp.PenW * 0.00004 > limit)
        disp.PenW = static_cast<uint8_t>(WholeNumber(limit / 0.00004));
    O = At(O, T, 0, start);
    for (const char ch : tx) {
        if (StartChar(static_cast<uint8_t>(ch))) {
            DrawStrokes(g, T, O, disp, fill, TxPar.dhdr.PenC, TxPar.CernaT);
            mpos = CharD[iCH].CellW;
        }
        O = At(O, T, 0, mpos + gap);
    }
}

// Unlike GdsText, this one applies the justification in fc. The guard is told not to flush because
// the cache is flushed after each character.
void TGdsFontM::GdsTextMP(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, std::string_view ATx,
                          double Rot) {
    if (!gds || !gds->CurrentView)
        return;
    TGDSource& g = *gds;
    const TGDView& v = *g.CurrentView;
    TFontDrawGuard guard(g, true, false);
    const std::string tx = Recode(ATx);
    const bool fill = TxPar.dhdr.BruS == 0;
    const double k = Fkx * v.TextPixelKoef;
    const double sx = PosFactor(TxPar.mx) * k, sy = PosFactor(TxPar.my) * k;
    const double hj = HorzJust(TxPar.fc), vj = VertJust(TxPar.fc);
    const double vel = fhdr.FontVel();
    TDPoint O = ScreenAnchor(g, P);

    if (fhdr.Typ() >= 16) {
        const T2DTransf T =
            ViewTransf(g.TrViewQ(), v.PresentToCan, RotScale(3 * Pi / 2 - Rot + v.FRotation + g.TrKlicRot, sx, sy));
        if (Justified(TxPar.fc)) {
            int32_t nr = 0;
            const TDPoint wh = TextSizeA(tx, TxPar.ExtMez, nr);
            // Justification moves the start by half the measured box: with hj 1 and a width of 200
            // the text begins 100 units earlier.
            O = At(O, T, -wh.X / 2 * hj, wh.Y / 2 * vj);
        }
        const TDPoint L = O;
        // a is the pending advance and d the pending line offset. Both are applied at the next
        // character, after which d is cleared so that the offset counts once.
        double a = 0, d = 0;
        int32_t n = 0;
        const TGdsCharDesc* lf = Desc(10);
        for (size_t i = 0; i < tx.size(); ++i) {
            const uint8_t c = static_cast<uint8_t>(tx[i]);
            if (c == 13 || c == 10) {
                if (c == 13 && i + 1 < tx.size() && tx[i + 1] == 10)
                    ++i;
                ++n;
                d = n * double(lf ? lf->CharP : 0);
                a = 0;
                O = L;
                continue;
            }
            const TGdsCharDesc* desc = Desc(c);
            if (!desc || desc->iCh == GdsNoChar)
                desc = Desc(63);
            StartMpSymbIndex(desc ? desc->iCh : -1);
            O = At(O, T, a, d);
            // The advance comes from the descriptor drawn, so a replaced character takes the width
            // of the question mark.
            a = desc ? desc->CellW : 0;
            d = 0;
            g.SetCashProperties(TxPar.dhdr, TxPar.CernaT);
            g.Obloucky = false;
            SymbolLines(g, T, O, false);
            g.FlushCash();
        }
        return;
    }

    const T2DTransf T = ViewTransf(g.TrViewQ(), v.PresentToCan, RotScale(Pi - Rot + g.TrKlicRot, sx, sy));
    mpos = fhdr.FontVel();
    TDispHdr disp = TxPar.dhdr;
    // Must come before TextSizeA, which changes mpos. The scale differs from GdsText: a product of
    // 1.5 gives 15 and a box, 3 gives 30 and strokes.
    const int64_t e = SizeTest(mpos * ScaleX(T) * 10);
    if (e == 0)
        return;
    int32_t n = 0;
    const TDPoint wh = TextSizeA(tx, TxPar.ExtMez, n);
    if (e <= 20) {
        if (Justified(TxPar.fc))
            O = At(O, T, -wh.Y / 2 * vj, -wh.X / 2 * hj);
        g.SetCashProperties(disp, TxPar.CernaT);
        TextBox(g, T, O, wh.X, wh.Y);
        return;
    }
    if (Justified(TxPar.fc))
        O = At(O, T, -wh.Y / 2 * vj + 1.5 * vel * (n - 1), -wh.X / 2 * hj);
    const TDPoint L = O;
    double p = 0, d = 0;
    int32_t m = 0;
    for (size_t i = 0; i < tx.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(tx[i]);
        if (c == 13) {
            ++m;
            // Measured from the first line, since O returns to L: the third line (m = 2) of a font
            // with vel 100 lies at -300.
            d = -1.5 * vel * m;
            p = 0;
            O = L;
            if (i + 1 < tx.size() && tx[i + 1] == 10)
                ++i;
        } else if (c != 10) {
            if (StartChar(c)) {
                // p still holds the cell of the previous character here; it is replaced only after
                // the move.
                O = At(O, T, d, p);
                p = CharD[iCH].CellW;
                d = 0;
                DrawStrokes(g, T, O, disp, fill, TxPar.dhdr.BruC, TxPar.CernaT);
            } else {
                if (c == ' ')
                    p = mezpos;
                if (p == 0 && i != 0)
                    p = vel;
                O = At(O, T, d, p);
                d = 0;
            }
        }
        g.FlushCash();
    }
}

void TGdsFontM::DrawZn(TGDSource* GDS, const TGdsSymRec& SymPar) {
    // StartSymb is tested last, so without a view the font's current selection is left unchanged.
    if (!GDS || !GDS->CurrentView || !StartSymb(SymPar.S.symb))
        return;
    TGDSource& g = *GDS;
    const TGDView& v = *g.CurrentView;
    TFontDrawGuard guard(g, false, false);
    const double a = Fkx * v.TextPixelKoef;
    const T2DTransf T = ViewTransf(g.TrViewQ(), v.PresentToCan,
                                   RotScale(Pi - SymPar.Rot + g.TrKlicRot, SymPar.S.mx * a, SymPar.S.my * a));
    const TDPoint O = g.ToScrD(SymPar.P);
    mpos = fhdr.FontVel();
    TDispHdr disp = SymPar.S.dhdr;
    disp.PenS = 0;
    bool first = true;
    int16_t prev = 0;
    for (TGlyphWalk w = Glyph(); w.Next();) {
        disp.BruS = w.Kind() == 1 ? 1 : 0;
        // The properties are set again only when the stroke kind changes. first makes sure that
        // they are set for the opening stroke, even if its kind equals the initial value of prev.
        if (first || w.Kind() != prev) {
            g.SetCashProperties(disp, SymPar.S.CernaS);
            g.Obloucky = false;
        }
        first = false;
        prev = w.Kind();
        if (w.Count() == 0)
            continue;
        g.MoveTo_(Whole(At(O, T, w.U(0), w.V(0))));
        for (int32_t i = 1; i < w.Count(); ++i)
            g.LineTo_(Whole(At(O, T, w.U(i), w.V(i))));
    }
}

void TGdsFontM::DrawZnMP(TGDSource* GDS, const TGdsSymRec& SymPar) {
    if (!GDS || !GDS->CurrentView)
        return;
    TGDSource& g = *GDS;
    const TGDView& v = *g.CurrentView;
    g.PrCisloVzoru = 0;
    TFontDrawGuard guard(g, false, true);
    // One factor serves both axes, so a circle stays a circle; SymPar.S.my has no part in it.
    const double b = Fkx * v.TextPixelKoef * SymPar.S.mx;
    const double q = g.TrViewQ();
    const T2DTransf T =
        ViewTransf(q, v.PresentToCan, RotScale(3 * Pi / 2 - SymPar.Rot + v.FRotation + g.TrKlicRot, b, b));
    const TDPoint O = ScreenAnchor(g, SymPar.P);
    const double e = ScaleX(T);
    // Stored angles have 90 units to a degree: 8100 * k is Pi/2.
    constexpr double k = Pi / 16200;
    // An unknown symbol leaves no current element, and the loop below draws nothing.
    StartMpSymb(SymPar.S.symb);
    for (TMZnElem el; CurElem(el); NextElem()) {
        g.SetCashProperties(SymPar.S.dhdr, SymPar.S.CernaS);
        g.Obloucky = false;
        const int32_t n = el.ValCount();
        const auto pt = [&](int32_t i) { return At(O, T, el.Val(i), el.Val(i + 1)); };
        switch (el.Hdr.etyp) {
        case 1:
            // An element too short for its kind ends the whole symbol here, while SymbolLines only
            // skips it. The guard still flushes what was drawn before.
            if (n < 4)
                return;
            g.WMoveTo_(pt(0));
            g.WLineTo_(pt(2));
            break;
        case 3: {
            if (n < 3)
                return;
            const platform::TPoint c = Whole(pt(0));
            // A radius is a length without a position, so it is only scaled by e. With r = 5
            // around (100, 50) the box is 95, 45, 105, 55.
            const int32_t r = WholeNumber(el.Val(2) * e);
            g.Circle_({c.X - r, c.Y - r, c.X + r, c.Y + r});
            break;
        }
        case 8: {
            if (n < 8)
                return;
            const platform::TPoint p1 = Whole(pt(0)), p2 = Whole(pt(2)), p3 = Whole(pt(4)), p4 = Whole(pt(6));
            g.Arc_({p1.X, p1.Y, p2.X, p2.Y}, {p3.X, p3.Y, p4.X, p4.Y}, true);
            break;
        }
        case 9: {
            TMpArc_Rec r;
            // q is the divisor of f below, so a zero view factor must stop here.
            if (!ReadGdsRec(el.Body, 0, r) || q == 0)
                return;
            // The arc is handed over in drawing coordinates: the centre goes back through the
            // inverse view, and e / q takes the view factor out of the radii. With e 0.5, q 10 and
            // r.b 200 the radius is 10.
            const TDPoint c = TransformDP(g.TrViewInv(), At(O, T, r.Sx, r.Sy));
            const double f = e / q;
            g.PrEliptArcTo_(c, true, -r.sw * k, 3 * Pi / 2 - r.st * k - SymPar.Rot, -r.fi * k,
                            std::fabs(r.b * f), std::fabs(r.a * f));
            break;
        }
        case 16:
        case 17:
            if (el.Hdr.count >= 2) {
                g.WMoveTo_(pt(0));
                for (int32_t i = 1; i < el.Hdr.count; ++i)
                    g.WLineTo_(pt(2 * i));
                if (el.Hdr.etyp == 17)
                    g.WLineTo_(pt(0));
            }
            break;
        default:
            break;
        }
        g.FinishSegments();
        g.FlushCash();
    }
}

} // namespace tarvo
