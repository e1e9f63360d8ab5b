// Renderers of the work drawing's measured elements: dimensions (single measures, chains of offsets and
// drawn dimensions with extension lines, dimension line, terminators and value), point-number and
// point-height labels, and indicated measurements.
#include "display/DGBroker_View.h"
#include "display/DgData_Draw.h"
#include "display/DgElem_Entita.h" // T_NaznacMer
#include "display/GdsResFont.h"
#include "foundation/SIGLIB.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Utf8.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Dim.h"
#include "store/DWorkObj_Label.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

using drawprim::Along;

// A point of a line's frame: from o, x along the unit direction k and y across it (to its left).
TDPoint VRamci(const TDPoint& o, const TDPoint& k, double x, double y) {
    // Complex multiplication turns and shifts in one step: with k = (0, 1), x = 2 and y = 1 the
    // result is o + (-1, 2). A k that is not of unit length would scale both distances.
    return MulAddComplexDP(k, o, {x, y});
}

// Dot product. With a unit vector as b it is the signed length of a along b, which the dimension
// code uses as a station on its line.
double Skalar(const TDPoint& a, const TDPoint& b) {
    return a.X * b.X + a.Y * b.Y;
}

// The label's 16-bit flag word (flagp of number labels, flagv of height labels).
uint16_t PriznakyStitku(const TElemObj& el) {
    // A body shorter than the label header counts as having no flags, so nothing is read past its
    // end.
    if (el.eh().DLen < int32_t(sizeof(TAbstLabelHdr)))
        return 0;
    uint16_t f = 0;
    std::memcpy(&f, el.ed() + offsetof(TAbstLabelHdr, flag), sizeof f);
    return f;
}

} // namespace

// Bit 0x8000 hides the element in look 1, bit 0x4000 in looks 2 and 3. Without FVlvl the look is 0
// and nothing is hidden.
bool TGdsPoly::SkrytyVzhledem() const {
    const TFeatureRec& f = FObj->aFeat();
    const int32_t q = FVlvl ? FVlvl->QydVzhled : 0;
    return (q == 1 && (f.KrAtr & 0x8000)) || ((q == 2 || q == 3) && (f.KrAtr & 0x4000));
}

// Fills the shared txx from the element, the frame kind included. Callers that want another frame
// must set TypRam after this call, as the number and height labels do.
void TGdsPoly::NastavTextTxx(const TElemObj& el) {
    const TDispHdr& dh = FObj->DhElem;
    txx.dhdr.PenC = FVzhled >= 10 ? FBarvaC : dh.PenC;
    txx.dhdr.PenS = 0;
    txx.CernaT = FCernaB;
    NastavVyplnTextu(txx, dh);
    txx.my = el.Height() * TextFaktor;
    txx.mx = el.Width() * TextFaktor;
    txx.fn = el.ElFont() != 0 ? el.ElFont() : 1; // a body too short for the font byte reads 0
    txx.fc = el.ElTxCentr();
    txx.ExtMez = 0;
    txx.TypRam = el.ElTxRam();
}

// With bit 0x0010 the stored angle is used as it is. Otherwise the view's rotation is taken off:
// 0.5 in a view turned by 0.2 gives 0.3.
double TGdsPoly::RotaceTextu(const TElemObj& el) const {
    return (el.eh().EFlag & 0x0010) ? el.Rotat() : el.Rotat() - (CurrentView ? CurrentView->FRotation : 0);
}

// The lettering of a point-number label: the element's, framed by the kind of its flags.
void TGdsPoly::NastavPcbTxx(const TElemObj& el) {
    NastavTextTxx(el);
    const uint16_t f = PriznakyStitku(el);
    // Bit 0x04 wins over 0x10, and 0x08 adds 0x80 to either: flags 0x0C give 48 + 128 = 176, flags
    // 0x18 give 144.
    txx.TypRam = uint8_t(((f & 0x04) ? 48 : (f & 0x10) ? 16 : 0) + ((f & 0x08) ? 0x80 : 0));
}

// Measures the frame with the same lettering and rotation that KresliPCB draws with, so both must
// change together. It overwrites txx, and with an empty text or no font library it returns false
// without touching ram.
bool TGdsPoly::RamecPcb(const TElemObj& el, std::array<TDPoint, 10>& ram) {
    std::string pred, text;
    el.GetPcbTxt(pred, text);
    TGdsResFont* lib = GdsFontLib();
    if (text.empty() || !lib)
        return false;
    NastavPcbTxx(el);
    return lib->TextRamMP(txx, el.XYD(), text, RotaceTextu(el), ram);
}

void TGdsPoly::KresliPCB(TElemObj& el) {
    if (SkrytyVzhledem())
        return;
    std::string pred, text;
    el.GetPcbTxt(pred, text);
    NastavPcbTxx(el);
    // Nonzero only for a label with flag 0x04 whose prefix holds an equals sign; the prefix "5="
    // gives 2.
    const int32_t nerus = (PriznakyStitku(el) & 0x04) && pred.find('=') != std::string::npos
                              ? int32_t(platform::Utf8Length(pred))
                              : 0;
    DrawTextQYD(txx, el.XYD(), text, RotaceTextu(el), FVzhled, nerus);
    TXyzObj0* sez = FObj->XSezObj.get();
    // GetBod must come before the Ngraf test, because it loads the record that the test and the
    // drawn point read. The mark stands at the list's coordinates, not at the label.
    if (FVlvl && FVlvl->Bod_u_PCB && sez && sez->GetBod(el.ToPcbCb()) && sez->aBod.Bod.Ngraf < 2) {
        SetPunktAttr(2, TDispHdr{15, 1, 0, 0, 0, 1}, FCernaB, 0, 0.25);
        DrawPunkt(ToScrD(sez->aBod.Bod.XY));
    }
}

// Writes a height as one text, or as two texts around a drawn point when the separator is a full
// stop. In the second case the insertion point is the place of the decimal point.
void TGdsPoly::KresliPVB(TElemObj& el) {
    NastavTextTxx(el);
    // Replaces the frame kind just set by NastavTextTxx, as height labels take theirs from flag
    // 0x0200.
    txx.TypRam = (PriznakyStitku(el) & 0x0200) ? 128 : 0;
    std::string cele, desetinne, oddelovac;
    el.GetPvbTxt(cele, desetinne, oddelovac);
    const TDPoint P = el.XYD();
    const double rot = RotaceTextu(el);
    if (oddelovac != ".") {
        DrawTextQYD(txx, P, cele + oddelovac + desetinne, rot, FVzhled, 0);
        return;
    }
    // The point stands for the decimal point: the whole part ends before it, the decimals start after.
    static constexpr uint8_t pary[4][2] = {{32, 0}, {96, 64}, {160, 128}, {32, 3}};
    // The two top bits of the text's centring choose the pair: a value of 64 gives index 1, so the
    // whole part is set with 96 and the decimals with 64.
    const auto& par = pary[(el.ElTxCentr() >> 6) & 3];
    txx.fc = par[0];
    // The space after the whole part, and the one before the decimals, keep the digits clear of
    // the point drawn between them.
    DrawTextQYD(txx, P, cele + " ", rot, FVzhled, 0);
    txx.fc = par[1];
    DrawTextQYD(txx, P, " " + desetinne, rot, FVzhled, 0);
    SetPunktAttr(2, TDispHdr{txx.dhdr.PenC, 1, 0, 0, 0, 1}, FCernaB, 0, 0.3);
    DrawPunkt(ToScrD(P));
}

void TGdsPoly::KresliNaznacMer(TElemObj& el) {
    const int32_t q = FVlvl ? FVlvl->QydVzhled : 0;
    TDispHdr& dh = FObj->DhElem;
    // dh is a reference, so the colour is written into the object's own header, which the vertex
    // display settings below start from.
    if (FVzhled >= 10 && (q == 2 || q == 3))
        dh.PenC = FBarvaC;
    // One vertex makes no segment, and the loop below relies on vertex 0 being there.
    const int32_t n = el.NaznacNve();
    if (n < 2)
        return;
    // Packs the pen width into the top byte and the style into the next one: width 2 and style 1
    // give 0x02010000.
    const TDispHdr h = NastavDispVrcholu(el, (uint32_t(dh.PenW) << 24) | (uint32_t(dh.PenS & 0xFF) << 16));
    const TDataTransfObj* tr = FObj->TrObj.get();
    const auto bod = [&](int32_t i) {
        // Without a transformation the stored integer coordinates serve directly as drawing
        // coordinates.
        const TLPoint p = el.GetNaznaXYL(i);
        return tr ? tr->LP_DP(p) : TDPoint{double(p.X), double(p.Y)};
    };
    T_NaznacMer r;
    r.B.SetP2(bod(0));
    // Each pass moves the last end to the start and reads the next vertex, so n vertices give n -
    // 1 segments. The attribute of vertex i belongs to the segment ending there; that of vertex 0
    // is not read.
    for (int32_t i = 1; i < n; ++i) {
        r.B.SetP1(r.B.P2());
        r.B.SetP2(bod(i));
        r.P = el.GetNaznaAtr(i);
        NaznacMerLine(r, h, FCernaB);
    }
}

// Later rules override earlier ones: first the colour of the newer look, then BarvaRezimu, which
// ends the choice when it applies, and last the colouring by level or by object.
TDispHdr TGdsPoly::HlavickaKoty(const TElemObj& el) const {
    TDispHdr h = FObj->DhElem;
    if (FVzhled >= 10)
        h.PenC = FBarvaC;
    if (BarvaRezimu(h, true))
        return h;
    // Levels run backwards through the colours, in their low seven bits: level 5 takes 122, and
    // level 130 counts as 2 and takes 125.
    if (TGDSource::FeatMode == 1)
        h.PenC = h.BruC = LevelColor(127 - (el.LvlEl() & 0x7F));
    else if (TGDSource::FeatMode == 2)
        h.PenC = h.BruC = FObj->OneColor;
    return h;
}

void TGdsPoly::KresliKotu(TElemObj& el) {
    TDimElemHdrM& m = el.wdDim;
    // DimToMem fills el.wdDim, on which the text positions and KresliRozmer depend, so it has to
    // run before them.
    el.DimToMem(m, TextFaktor, MerFaktor);
    const TDimElemHdr h = el.DimHdr();
    const TDispHdr kota = HlavickaKoty(el);
    const double rotPohledu = CurrentView ? CurrentView->FRotation : 0;
    // A copy: the colours and centring set below do not reach the layout kept in the element.
    TGdsTxParam t = m.txx;
    const TDispHdr tx = BarvaCastiKoty(h.TxSymb, kota);
    t.dhdr.PenC = tx.PenC;
    t.dhdr.PenS = 0;
    t.CernaT = FCernaB;
    NastavVyplnTextu(t, t.dhdr);
    TDimTextPos pos;
    switch (h.ktyp) {
    case 1:
        if (SkrytyVzhledem() || !el.DimTextPos(m, 1, pos))
            return;
        if (FVlvl && FVlvl->QydVzhled == 2) {
            // A short bar across the measure at its text's stationing.
            const double d = Skalar(SubDP(pos.P, m.p1), m.KxyKc), s = FObj->DrawScale() / 750.0;
            // The half length s is the drawing scale over 750, so a scale of 1500 gives s = 2 and
            // a bar 4 long. The factor 1.1 sets it slightly further from the measure than TxOdsKc.
            const double y = 1.1 * m.TxOdsKc;
            KresliCaru({VRamci(m.p1, m.KxyKc, d + s, y), VRamci(m.p1, m.KxyKc, d - s, y)}, tx, false);
        } else {
            t.fc = pos.fc;
            DrawTextQYD(t, pos.P, el.GetDimTxt(1), pos.Rot - rotPohledu, FVzhled, 0);
        }
        break;
    // A chain: its axis with an arrowhead at the far end, then the values. The axis runs from the
    // first point, shifted across by its offset, to TeOkraj along k.
    case 2: {
        if (SkrytyVzhledem() || h.nDimV < 1)
            return;
        const TDispHdr te = BarvaCastiKoty(h.TeSymb, kota);
        const TDPoint& k = m.KxyKc;
        const TDPoint a = VRamci(el.GetDimP1D(0), k, 0, el.GetDim_oy(0) * m.u);
        const TDPoint b = Along(a, k, m.TeOkraj);
        // A zero terminator height would flatten the arrowhead into the axis, so 0.1 is used as
        // its half height instead.
        const double pv = m.TeVys > 0 ? m.TeVys / 2 : 0.1;
        KresliCaru({a, b}, te, false);
        KresliCaru({VRamci(b, k, -m.TeDel, -pv), b, VRamci(b, k, -m.TeDel, pv)}, te, false);
        // Works on a copy of t for each value, so the centring and frame bits of one do not carry
        // over to the next. A value without a position is left out.
        const auto hodnota = [&](int32_t i, uint8_t ram) {
            if (!el.DimTextPos(m, i, pos))
                return;
            TGdsTxParam ti = t;
            ti.fc = pos.fc;
            ti.TypRam = uint8_t(ti.TypRam | ram);
            DrawTextQYD(ti, pos.P, el.GetDimTxt(i), pos.Rot - rotPohledu, FVzhled, 0);
        };
        // With nDimV 4 the order is 2, 3 and then 1, which alone gets the extra frame bit 0x20.
        for (int32_t i = 2; i < h.nDimV; ++i)
            hodnota(i, 0);
        hodnota(1, 0x20);
        break;
    }
    case 10:
    case 11:
        // Two measured points are required, because KresliRozmer reads the point with index 1.
        if (h.nDimV >= 2 && el.DimTextPos(m, 1, pos))
            KresliRozmer(el, h, kota, t, pos);
        break;
    default:
        break;
    }
}

void TGdsPoly::KresliRozmer(TElemObj& el, const TDimElemHdr& h, const TDispHdr& kota, TGdsTxParam t,
                            const TDimTextPos& pos) {
    const TDimElemHdrM& m = el.wdDim;
    const TDPoint& k = m.KxyKc;
    const TDPoint& v = m.KxyVc;
    const TDPoint a = m.p0, b = el.GetDimP1D(1);
    const TDPoint e1 = m.p1;
    // Length between the two ends as projected on the line's direction. From here on places on the
    // line are stations from e1: 0 at e1, delka at e2.
    const double delka = Skalar(SubDP(b, e1), k);
    const TDPoint e2 = Along(e1, k, delka);
    const double odsaz = m.Vc0;

    // (a) Extension lines from the gap to the dimension line and past it by the overshoot.
    if (std::abs(odsaz) + m.VcPresah - m.VcOdsaz > 0) {
        // The sign turns gap and overshoot to the side on which the dimension line lies. With an
        // offset of -5, a gap of 1 and an overshoot of 2, the line runs from -1 to -7 along v.
        const double sg = odsaz < 0 ? -1 : 1;
        const TDispHdr vc = BarvaCastiKoty(h.VcSymb, kota);
        const auto vynaseci = [&](const TDPoint& p, const TDPoint& naCare) {
            // Measured for each point separately, so both extension lines end on the dimension
            // line even when the points lie at different distances from it.
            const double l = Skalar(SubDP(naCare, p), v);
            KresliCaru({Along(p, v, sg * m.VcOdsaz), Along(p, v, l + sg * m.VcPresah)}, vc, false);
        };
        if (h.kflag & 0x0200)
            vynaseci(a, e1);
        if (h.kflag & 0x0100)
            vynaseci(b, e2);
    }

    // (b, c) The value and its frame with a "." at each side, as stations along the dimension line.
    const std::string text = el.GetDimTxt(1);
    const double rot = pos.Rot - (CurrentView ? CurrentView->FRotation : 0);
    t.fc = pos.fc;
    TRectRam ram{};
    TGdsResFont* lib = GdsFontLib();
    // The added full stops widen the measured frame, so the broken line keeps a gap beside the
    // value; they are not drawn. The frame is measured in drawing rotation, without the view's
    // share taken off in rot.
    const bool maRam = lib && lib->TextRamMP(t, pos.P, "." + text + ".", pos.Rot + TrKlicRot, ram);
    double f1 = 0, f2 = 0;
    if (maRam) {
        f1 = f2 = Skalar(SubDP(ram[0], e1), k);
        // The corners are entries 0, 2, 4 and 6. Taking the minimum and maximum gives the right
        // span even for a text that reads against k.
        for (const size_t i : {2, 4, 6}) {
            const double s = Skalar(SubDP(ram[i], e1), k);
            f1 = std::min(f1, s);
            f2 = std::max(f2, s);
        }
    }
    // The value is outside only when its whole frame is beyond an end by more than TeDel. With
    // TeDel 1, a frame from -4 to -2 is before the line, one from -3 to -0.5 is not.
    const bool pred = maRam && f2 < -m.TeDel;
    const bool za = maRam && f1 > delka + m.TeDel;

    // (d) The dimension line, broken by the value's frame when the value stands on it, and the leader
    // to a value outside.
    bool cara1 = false, cara2 = false, vodici1 = false, vodici2 = false;
    if (h.kflag & 0x0001) {
        const TDispHdr kc = BarvaCastiKoty(h.KcSymb, kota);
        // Clips a piece to the line and notes which ends it reaches. The exact comparisons work
        // because clamping returns the bound itself. With delka 10 and a frame from 4 to 6, the
        // pieces 0 to 4 and 6 to 10 reach both ends.
        const auto usek = [&](double od, double po) {
            od = std::max(od, 0.0);
            po = std::min(po, delka);
            if (po <= od)
                return;
            KresliCaru({Along(e1, k, od), Along(e1, k, po)}, kc, false);
            cara1 = cara1 || od == 0;
            cara2 = cara2 || po == delka;
        };
        if (!(h.kflag & 0x4000) || !maRam)
            usek(0, delka);
        else if ((!pred && !za) || (h.kflag & 0x0400)) {
            // Also right for a value outside when 0x0400 asks for the line: a frame from -4 to -2
            // makes the first piece empty and clamps the second to the full length.
            usek(0, f1);
            usek(f2, delka);
        }
        if (pred) {
            KresliCaru({e1, Along(e1, k, f2)}, kc, false);
            vodici1 = true;
        } else if (za) {
            KresliCaru({e2, Along(e1, k, f1)}, kc, false);
            vodici2 = true;
        }
    }

    // (e) Terminators; wings towards +k when smer is 1.
    if (h.kflag & 0x000C) {
        const TDispHdr te = BarvaCastiKoty(h.TeSymb, kota);
        // Draws one terminator at p. When neither the line nor a leader reaches that end (drzi is
        // false), a stub of 1.5 TeDel is added so the terminator does not hang alone.
        const auto koncovka = [&](const TDPoint& p, double smer, bool drzi) {
            // Kind 10 gets two wings opening from the point, kind 11 a slanted stroke through it,
            // for which smer matters only in the stub.
            if (h.ktyp == 10) {
                KresliCaru({p, VRamci(p, k, smer * m.TeDel, m.TeVys / 2)}, te, false);
                KresliCaru({p, VRamci(p, k, smer * m.TeDel, -m.TeVys / 2)}, te, false);
            } else
                KresliCaru({VRamci(p, k, m.TeDel, -m.TeVys), VRamci(p, k, -m.TeDel, m.TeVys)}, te, false);
            if (!drzi)
                KresliCaru({p, Along(p, k, smer * 1.5 * m.TeDel)}, te, false);
        };
        // The wings normally lie inside the measure. At the end next to an outside value they turn
        // outwards, onto the leader.
        if (h.kflag & 0x0008)
            koncovka(e1, pred ? -1 : 1, cara1 || vodici1);
        if (h.kflag & 0x0004)
            koncovka(e2, za ? 1 : -1, cara2 || vodici2);
    }

    // (f) The value.
    DrawTextQYD(t, pos.P, text, rot, FVzhled, 0);
}

} // namespace tarvo
