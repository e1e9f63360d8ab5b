// Labels of the work drawing: parcel-number labels of centroids with their frames, fraction bars and
// arrows, drawn from the layout the store computes for the view.
#include "display/DGBroker_View.h"
#include "display/DgData_Draw.h"
#include "foundation/SIGLIB.h"
#include "store/DWorkObj.h"
#include "workdrawing/DWorkGds.h"

#include <cmath>

namespace tarvo {

namespace {

// Parcel-label flags of the number's first word.
constexpr int32_t lbZvetseny = 0x01;
constexpr int32_t lbRamecek = 0x08;
constexpr int32_t lbSipka = 0x20;
// Below look 9 this bit asks for a ring around the label; from look 10 on it gives the text the
// second colour instead.
constexpr int32_t lbKruh = 0x40;
constexpr int32_t lbPreskrtnuty = 0x80;
// Has an effect only together with lbSipka, as it is read just where the arrow is drawn.
constexpr int32_t lbSipkaCarkovana = 0x0200;

using drawprim::Along;

} // namespace

// Frames, bars and strokes are lines: the label's text background does not fill them.
void TGdsPoly::KresliCaru(std::initializer_list<TDPoint> pts, TDispHdr h, bool closed) {
    h.BruS = 1;
    // The list must hold at least one point, since the first is taken without a test.
    auto it = pts.begin();
    PrStartLine_(*it, h, FCernaB, 1);
    for (++it; it != pts.end(); ++it)
        PrLineTo_(*it);
    if (closed)
        PrLineTo_(*pts.begin());
    PrFinishLine_();
}

// The frame of a one-line label with round ends: the long sides and the half circles about the middles
// of the short sides (TxRam of the layout, rounding po).
void TGdsPoly::KresliZaoblenyRam(const TWorkCentrRecM& m, TDispHdr h) {
    const TRectRam& r = m.TxRam;
    h.BruS = 1;
    // Even entries are corners and odd ones the middles of sides. The path starts and ends at
    // r[2], so the outline closes without an extra line.
    PrStartLine_(r[2], h, FCernaB, 1);
    PrLineTo_(r[4]);
    PrArcTo_(Along(r[5], m.U, -m.po), r[6]);
    PrLineTo_(r[0]);
    PrArcTo_(Along(r[1], m.U, m.po), r[2]);
    PrFinishLine_();
}

// Computes the layout into el.wd, then draws frame, text, strokes and arrow from it. The steps
// share the lettering m.txxm through t, so pen settings made in one step carry over to the next.
void TGdsPoly::KresliCentroid(TElemObj& el) {
    TWorkCentrRecM& m = el.wd;
    el.CentrToMem(m, 0, CurrentView ? CurrentView->FRotation : 0, TextFaktor);
    const int32_t flags = m.ccV.Cflag4;
    const bool v2014 = FVzhled >= 10;
    const bool kruh = (flags & lbKruh) && FVzhled < 9;
    const TDispHdr& dh = FObj->DhElem;
    TGdsTxParam& t = m.txxm;
    t.dhdr.PenC = v2014 ? ((flags & lbKruh) ? DruhyColor : FBarvaC) : dh.PenC;
    t.dhdr.PenS = 0;
    t.CernaT = FCernaB;
    NastavVyplnTextu(t, dh);
    const TDispHdr ram = DefaultDispHdr;
    // A text in txdm means a fraction: upper and lower number with a bar between. Otherwise txhm
    // is the whole label.
    if (!m.txdm.empty()) {
        if (flags & lbRamecek) {
            if (kruh)
                PrCircle(m.ppTxt, ram, FCernaB, 1, m.ra);
            else {
                const TRectRam &a = m.txrhm, &b = m.txrdm;
                // Goes round the upper box and then the lower one in a single outline, which steps
                // in or out where the two numbers differ in width.
                KresliCaru({a[0], a[2], a[4], a[6], b[4], b[6], b[0], b[2]}, ram, true);
            }
            FlushCash();
        }
        t.fc = 16;
        DrawTextQYD(t, m.pp1m, m.txhm, m.rota, FVzhled, 0);
        t.fc = 144;
        DrawTextQYD(t, m.pp2m, m.txdm, m.rota, FVzhled, 0);
        KresliCaru({m.pu1m, m.pu2m}, t.dhdr, false);
        // Each number is struck between the middles of its short sides. A struck label gets no
        // ring in the label's colour.
        if (flags & lbPreskrtnuty) {
            KresliCaru({m.txrhm[1], m.txrhm[5]}, t.dhdr, false);
            KresliCaru({m.txrdm[1], m.txrdm[5]}, t.dhdr, false);
        } else if (kruh) {
            TDispHdr h = t.dhdr;
            h.PenW = 2;
            h.BruS = 1;
            PrCircle(m.ppTxt, h, FCernaB, 1, m.ra);
            // Width 4 stays in m.txxm, from which the arrow copies its header.
            t.dhdr.PenW = 4;
        }
    } else {
        const TRectRam& a = m.txrhm;
        if (flags & lbRamecek) {
            if (kruh)
                KresliZaoblenyRam(m, ram);
            else {
                // The frame stands off the text by a tenth of its height on every side: a height
                // of 2 gives 0.2.
                const double d = 0.1 * DistDP(a[0], a[2]);
                const TDPoint podel = UnitDP(SubDP(a[6], a[0])), nahoru = UnitDP(SubDP(a[2], a[0]));
                const auto roh = [&](const TDPoint& p, double s, double n) {
                    return Along(Along(p, podel, s * d), nahoru, n * d);
                };
                KresliCaru({roh(a[0], -1, -1), roh(a[2], -1, 1), roh(a[4], 1, 1), roh(a[6], 1, -1)}, ram, true);
            }
            FlushCash();
        }
        // Enlarges the text by a fifth. The wider pen applies to the text alone, which is why the
        // width goes back to 4 right after it is drawn.
        if (flags & lbZvetseny) {
            t.mx *= 1.2;
            t.my *= 1.2;
            if (!v2014)
                t.dhdr.PenW = 6;
        }
        DrawTextQYD(t, m.ppTxt, m.txhm, m.rota, FVzhled, 0);
        t.dhdr.PenW = 4;
        if (flags & lbPreskrtnuty) {
            // Under the base line by a tenth of the frame's height.
            TDispHdr h = t.dhdr;
            if (v2014)
                h.PenC = DruhyColor;
            // Points from the top of the frame to its base, so a height of 2 puts the stroke 0.2
            // below the base line whatever the label's rotation.
            const TDPoint dolu = ScaleDP(SubDP(a[0], a[2]), 0.1);
            KresliCaru({AddDP(a[0], dolu), AddDP(a[6], dolu)}, h, false);
        } else if (kruh) {
            TDispHdr h = t.dhdr;
            h.PenW = 2;
            KresliZaoblenyRam(m, h);
            t.dhdr.PenW = 4;
        }
    }
    // Comes last because the arrow takes over the pen that the branches above leave in m.txxm.
    if (flags & lbSipka)
        KresliSipkuCentroidu(el, m, flags);
}

void TGdsPoly::KresliSipkuCentroidu(const TElemObj& el, const TWorkCentrRecM& m, int32_t flags) {
    double smer = 0, dist = 0;
    const double len = el.CentrKsipkaDel(smer, dist);
    // A TextFaktor of zero or less is replaced by 1, as it divides the length below.
    const double tf = TextFaktor > 0 ? TextFaktor : 1;
    // Lengths are compared with the text scale taken out: 3 at a TextFaktor of 2 counts as 1.5 and
    // gets no arrow. The test of dist also protects the division by it below.
    if (len / tf < 1.7 || dist <= 0)
        return;
    TDispHdr h = m.txxm.dhdr;
    if (FVzhled >= 10 && (flags & lbPreskrtnuty))
        h.PenC = FBarvaC;
    const TDPoint P = m.ppCen;
    const TDPoint konec = Along(P, ScaleDP(SubDP(m.S_ra, P), 1 / dist), len);
    if (flags & lbSipkaCarkovana)
        h.PenS = 2;
    KresliCaru({P, konec}, h, false);
    // Only the shaft may be dashed, so the style is reset before the head is set up.
    h.PenS = 0;
    // Short arrows get a smaller head: a scaled length of 1.8 gives 0.6 of MerFaktor, and from 3
    // up the head keeps full size.
    const double w = len / tf < 3 ? len / tf * MerFaktor / 3 : MerFaktor;
    SetPunktAttrAffin(8, h, FCernaB, (CurrentView ? CurrentView->FRotation : 0) + smer, w, 2 * w);
    DrawPunkt(ToScrD(konec));
}

} // namespace tarvo
