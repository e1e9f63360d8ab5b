// Points of the drawing's coordinate list as the work drawing shows them: the short number, the image
// mark coloured by quality code and the position mark with its link to the image.
#include "display/DGBroker_View.h"
#include "foundation/SIGLIB.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "workdrawing/DWorkGds.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace tarvo {

namespace {

// Pen given to the number and to both mark headers in mode 1, in place of the colours from the
// drawing's parameters.
constexpr uint8_t BarvaPozadi = 255;

// The colour of a quality code from the table of eight (codes 1 to 8); none for other codes.
bool BarvaDleKK(const TGdsSezParamN& p, int32_t kk, uint8_t& c) {
    // The sign of the code is dropped, so -3 takes the same entry as 3, index 2. For 0 or 9 the
    // colour in c stays as the caller preset it.
    const int32_t i = std::abs(kk);
    if (i < 1 || i > 8)
        return false;
    c = p.BarvyDleKK[size_t(i - 1)];
    return true;
}

} // namespace

// Below a VelBodSez of 0.2 the mark falls back to type 1 with fixed values, and the caller's
// rotation no longer has an effect.
void TGdsPoly::ZnackaBodu(const TDPoint& P, const TDispHdr& h, double rot) {
    if (VelBodSez >= 0.2)
        SetPunktAttr(5, h, FCernaB, rot, VelBodSez);
    else
        SetPunktAttr(1, h, FCernaB, 0, 1);
    DrawPunkt(ToScrD(P));
}

void TGdsPoly::KresliBodSeznamu(uint16_t aMod) {
    // FVlvl is dereferenced without a test from here on, also in KresliPolohuBodu, so this check
    // has to stay ahead of both.
    if (!MalujBod || !(PolohaBodu || VidimPopis) || !FVlvl)
        return;
    const TObjIdent2& o = RedrObj.Data;
    const TDPoint P = o.P[0];
    // The image point P[0] alone decides whether the point is drawn, whatever its position P[1]
    // is.
    if (!DPointInDRect(P, WorkRect()))
        return;
    const TGdsSezParamN& par = FVlvl->ParN;
    TXyzObj0* sez = FObj ? FObj->XSezObj.get() : nullptr;
    const uint8_t hilite = CurrentView ? CurrentView->Hilite_Pen : 0;
    const uint8_t novy = CurrentView ? CurrentView->Hilite_New : 0;
    // The number needs only the list object, not a successful lookup, so it appears even where the
    // first display kind below finds no point and returns.
    if (VidimPopis && sez) {
        txxcb.CernaT = 0;
        txxcb.dhdr.PenS = 0;
        txxcb.dhdr.PenC = aMod == 1 ? BarvaPozadi : aMod == 2 ? hilite : aMod == 4 ? novy : par.PopisColor;
        DrawTextQYD(txxcb, {P.X, P.Y - 0.2}, std::to_string(sez->GetVcb(o.cbN())), 0, FVzhled, 0);
    }
    if (aMod == 1) {
        DhSez.PenC = DhSezP.PenC = BarvaPozadi;
        DhSez.PenS = DhSezP.PenS = 0;
    } else {
        if (o.KK.K_O > 0) {
            DhSez.PenC = par.ObrColorGpu;
            DhSez.PenS = 0;
            DhSezP.PenC = par.PolColor;
        } else {
            DhSez.PenC = par.ObrColor;
            DhSez.PenS = 2;
            DhSezP.PenC = par.PolColorGpu;
        }
        DhSezP.PenS = o.KK.K_P > 0 ? 0 : 2;
        if (aMod == 2 || aMod == 4)
            DhSez.PenC = 4;
    }
    switch (par.BodyZobraz) {
    case 1:
        // GetBod loads the point into sez->aBod, which the following lines read. A number missing
        // from the list gets no marks.
        if (!sez || !sez->GetBod(o.cbN()))
            return;
        // A record with Ngraf 0 gets the image mark and its position. Any other value gets the
        // position alone, and only with bit 0x10.
        if (sez->aBod.Bod.Ngraf == 0) {
            if (par.BodyDleKK)
                BarvaDleKK(par, sez->aBod.Bod.KK.K_O, DhSez.PenC);
            ZnackaBodu(P, DhSez, std::numbers::pi / 4);
            KresliPolohuBodu(o);
        } else if (par.ZobrazPolohu & 0x10)
            KresliPolohuBodu(o);
        break;
    case 2:
        if (par.BodyDleKK)
            BarvaDleKK(par, o.KK.K_O, DhSez.PenC);
        ZnackaBodu(P, DhSez, std::numbers::pi / 4);
        KresliPolohuBodu(o);
        break;
    case 0:
        // No image mark here. Bit 0x10 is not enough by itself, since KresliPolohuBodu also wants
        // one of the bits 0x03.
        if (par.ZobrazPolohu & 0x10)
            KresliPolohuBodu(o);
        break;
    default:
        break;
    }
}

void TGdsPoly::KresliPolohuBodu(const TObjIdent2& o) {
    const uint8_t z = FVlvl->ParN.ZobrazPolohu;
    const TDPoint &obr = o.P[0], &pol = o.P[1];
    // With bit 0x01 set, a position closer than 0.005 to the image is left out: at a distance of
    // 0.003 nothing is drawn, while 0x02 alone would draw it.
    if (!(z & 0x03) || pol.Y == UndefCoord || ((z & 0x01) && DistDP(obr, pol) < 0.005))
        return;
    ZnackaBodu(pol, DhSezP, 0);
    // The link takes the position mark's header as a copy, so that its own line style does not
    // stay in DhSezP.
    TDispHdr h = DhSezP;
    h.PenS = 1;
    DrawNaznac2DP(obr, pol, h);
}

} // namespace tarvo
