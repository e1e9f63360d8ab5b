// Snap candidates of one element of the work drawing by its type: which parts of the element (lines,
// arcs, rings, text and symbol frames, sights, hatch strokes) the snap operations of the display core
// test. What the user can hit is what the drawing shows: the same switches apply.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Okna.h"
#include "workdrawing/DWorkGds_Near.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_Srafa.h"

#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/GdsResFont.h"
#include "foundation/DAGeom.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Parcels.h" // TNParCisRec, TCentrCisloX
#include "foundation/SIGLIB_Transf.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrMem.h"
#include "store/DWorkObj_Dim.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tarvo {

namespace {

constexpr uint32_t MskTHidden = 1u << 25; // topology-mask bit: the feature's lines are not shown

// The point at distance d from a in the direction e, which must have unit length for d to be a
// true distance; a negative d goes backwards. From (10, 0) along (0.6, 0.8) with d = 5 it gives
// (13, 4).
TDPoint SnapAlong(const TDPoint& a, const TDPoint& e, double d) {
    return {a.X + d * e.X, a.Y + d * e.Y};
}

// The candidate becomes a computed point of the element (quality 8, no image position).
void ComputedPoint(TBlizObj& Bl, THledRec& X, const TDPoint& P) {
    // Zero distances and an undefined second end make this a point lying exactly at the hit, not a
    // segment. Vertex index and X.ia are cleared too, so a caller that wants its own index must
    // set it afterwards.
    Bl.d_o = 0;
    Bl.d_p = 0;
    Bl.o.Data.SetIVert(0);
    Bl.o.Data.P[0] = P;
    Bl.o.Data.P[1] = UndefDPoint;
    Bl.o.Data.KK = {8, 0};
    X.ia = 0;
}

// The station and sighted points of a sight element with the four gap and stub values of each point
// (units of 0.05 view millimetre); empty when the body does not hold them.
struct TSight {
    TDPoint P;
    uint16_t g[4] = {};
};

// The body is a 16-bit count, two bytes that are not read here, then fixed-size records from
// offset 4. In the 24-byte form record 1 starts at 28, its point at 36 and its four gap values at
// 44. The station is the first record.
std::vector<TSight> ReadSights(const TElemObj& el, const TDataTransfObj& tr, bool form15) {
    std::vector<TSight> out;
    const int64_t body = el.FDatLen() - ElemHeadLen;
    if (body < 4)
        return out;
    const uint8_t* b = el.ed();
    const int64_t n = LoadBytes<uint16_t>(b);
    const int64_t size = form15 ? 30 : 24, ofsP = form15 ? 14 : 8, ofsG = form15 ? 22 : 16;
    // The whole list has to fit: three short records need 4 + 3 * 24 = 76 bytes. A count that
    // promises more gives an empty list, not a partial one.
    if (4 + n * size > body)
        return out;
    out.resize(size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        const uint8_t* v = b + 4 + i * size;
        out[size_t(i)].P = tr.LP_DP(LoadBytes<TLPoint>(v + ofsP));
        for (int k = 0; k < 4; ++k)
            out[size_t(i)].g[k] = LoadBytes<uint16_t>(v + ofsG + 2 * k);
    }
    return out;
}

// The parcel number part of an area: type 114 from its packed record, 123 directly; 0 when the body
// does not hold it.
int32_t AreaParcelNumber(const TElemObj& area) {
    const int64_t body = area.FDatLen() - ElemHeadLen;
    // Integer division drops the last four decimal digits of the packed value, so 1230045 gives
    // 123 and anything below 10000 gives 0.
    if (area.TypEl() == 114 && body >= int64_t(sizeof(TNParCisRec)))
        return LoadBytes<TNParCisRec>(area.ed()).ParPodDil / 10000;
    if (area.TypEl() == 123 && body >= int64_t(sizeof(TCentrCisloX))) {
        const TCentrCisloX x = LoadBytes<TCentrCisloX>(area.ed());
        return x.PCi_ * 65535 + x.PCi;
    }
    return 0;
}

} // namespace

// Makes ring k of the area a separate element in c.ActObj. False means there is no such ring, its
// stated length runs past the area's data, or the element could not be built; SnapArea ends its
// loop on any of these.
bool LoadRing(TAbstractRepos& r, const TElemObj& area, int32_t k, TRepStatRec& c) {
    const uint8_t* ring = area.GetAreaPl(k);
    if (!ring)
        return false;
    // Bytes left from the ring's header to the end of the area; the ring's own length counts its
    // header as well.
    const int64_t avail = area.FDatLen() - (ring - area.PEL());
    const int64_t len = ElemHeadLen + int64_t(LoadBytes<TElemHdr>(ring).DLen);
    if (len > avail)
        return false;
    try {
        c.ActObj = TElemObj::CreateFromPel(&r, {ring, size_t(len)});
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool TGdsPoly::AreaPickMode() const {
    const uint16_t w = LibTypeCtx().HledTypAkt;
    // The cast gives null both when there is no preview window and when it is of another class,
    // and then only the option bits decide.
    const auto* lv = dynamic_cast<const TFPrehledLVPort*>(FPrehledLV.get());
    return (w & (HledOptAreaPick | HledOptAreaNoLink)) || (lv && lv->CbxNajed());
}

// Sets the fields common to all candidates in bl and HledRecG, then hands over by type; the Snap
// methods build on these fields and must run after them. Hits leave through the candidate lists,
// so the result is false even when something was found.
bool TGdsPoly::BlizkyObj(TElemObj& aObj, const TShiftState& esh) {
    TAbstractRepos& r = *FObj;
    if (r.UpdateMode())
        return false;
    const uint8_t typ = aObj.TypEl();
    const bool plosny = typ == 6 || typ == 111 || typ == 114 || typ == 123;
    if (!SetDhdr(aObj, plosny))
        return false;
    const int32_t topN = r.GetTopN(aObj.IdfEl());
    THledRec& X = Disp().HledGlob.HledRecG;
    bl.o.Data.IDO4 = aObj.ElInd;
    X.IDF = aObj.IdfEl();
    X.TopN = uint16_t(topN);
    X.Elvl = aObj.LvlEl();
    X.ETyp = typ;
    switch (typ) {
    case 6:
    case 111:
        // Areas stored as a single outline go to the line test directly, without the shift state
        // that polylines get. Types 114 and 123 need SnapArea because they consist of rings.
        r.InPolyl(aObj, X, bl, *BlObj, {});
        break;
    case 115:
    case 121:
        SnapPolyline(aObj, esh);
        break;
    case 114:
    case 123:
        SnapArea(aObj);
        break;
    case 17:
        if (PltPopis)
            SnapTextFrame(aObj, topN);
        break;
    case 108:
    case 125:
        if (PltPcb)
            SnapLabelFrame(aObj);
        break;
    case 109:
    case 119:
        if (PltVys)
            SnapLabelFrame(aObj);
        break;
    case 116:
    case 122:
        if (PltCparc)
            SnapCentroid(aObj, topN);
        break;
    case 33:
    case 112:
        if (PltDim)
            SnapDimension(aObj, topN);
        break;
    case 110:
    case 117:
        SnapSights(aObj, topN);
        break;
    case 113:
    case 120:
        SnapSymbol(aObj, topN);
        break;
    case 118:
        SnapHatch(aObj, topN);
        break;
    default:
        break;
    }
    return false;
}

void TGdsPoly::SnapPolyline(TElemObj& aObj, const TShiftState& esh) {
    TAbstractRepos& r = *FObj;
    THledRec& X = Disp().HledGlob.HledRecG;
    // While a line is edited the TopN comes from the feature record; if none is loaded, the value
    // set by BlizkyObj stays.
    if (IsEditLine() && X.IDF != 0) {
        r.SetaIDF(X.IDF);
        if (r.FAFeat.IDF != 0)
            X.TopN = r.FAFeat.TopN;
    }
    if (FVlvl && FVlvl->QydVzhled != 0) {
        // View mode 1 tests attribute bit 0x8000 and every other non-zero mode 0x4000. The
        // topology mask bit hides the line in either case, and mode 0 skips the whole test.
        const uint16_t hidden = FVlvl->QydVzhled == 1 ? 0x8000 : 0x4000;
        if ((aObj.ElFeat.KrAtr & hidden) || (aObj.ElFeat.MskT.M & MskTHidden))
            return;
    }
    r.InPolyl(aObj, X, bl, *BlObj, esh);
}

// Works in two ways once the cursor lies inside the area or on its edge: pick mode offers the area
// as one point at the cursor, otherwise the edges of each ring are tested.
void TGdsPoly::SnapArea(TElemObj& aObj) {
    TAbstractRepos& r = *FObj;
    THledGlob& h = Disp().HledGlob;
    THledRec& X = h.HledRecG;
    bool naHrane = false;
    if (!aObj.DpInAreal(h.HledBod, naHrane, true) && !naHrane)
        return;
    if (AreaPickMode()) {
        // An area without a parcel number cannot be picked as a whole.
        if (AreaParcelNumber(aObj) == 0)
            return;
        const TDPoint P = DPToRef(h.HledBod);
        ComputedPoint(bl, X, P);
        bl.o.Data.SetCbN({});
        X.Pata = P;
        X.dist = 0;
        BlObj->AddBlizObj(bl, X);
        return;
    }
    // Each ring's candidates count their vertex within the whole area.
    int32_t before = 0;
    // Ring hits are gathered apart because their vertex indices must be shifted before they join
    // the main list. With rings of 5 and 4 vertices, vertex 2 of the second ring becomes 7.
    TBlizkeGds ringBl;
    for (int32_t k = 0; LoadRing(r, aObj, k, r.x_St); ++k) {
        TElemObj& ring = *r.x_St.ActObj;
        // Without this the hits of earlier rings would be added again, with a larger shift.
        ringBl.Clear();
        r.InPolyl(ring, X, bl, ringBl, {});
        for (int32_t i = 0; i < ringBl.nBlizObj; ++i) {
            TBlizObj c = ringBl.BlizkeObj[size_t(i)];
            c.o.Data.SetIVert(c.o.Data.iVert() + before);
            BlObj->AddBlizObj(c, ringBl.HledBliz[size_t(i)]);
        }
        // Grows for rings without a hit too, or later indices would be too low. It must precede
        // the reset, which frees the object that ring refers to.
        before += ring.nVertex();
        r.x_St.ActObj.reset();
    }
}

void TGdsPoly::SnapTextFrame(TElemObj& aObj, int32_t topN) {
    TGdsResFont* lib = GdsFontLib();
    if (!lib)
        return;
    txx.mx = aObj.Height() * TextFaktor;
    txx.my = aObj.Width() * TextFaktor;
    txx.fn = aObj.ElFont();
    // Justification 2 is measured and snapped as 0; the others pass unchanged.
    txx.fc = aObj.ElTxCentr() == 2 ? 0 : aObj.ElTxCentr();
    txx.ExtMez = 0;
    const TRectRam ram = lib->GdsTextRamMP(this, txx, aObj.XYD(), aObj.ElTxt(), aObj.Rotat());
    THledRec& X = Disp().HledGlob.HledRecG;
    if (SnapText(topN, ram, uint8_t(txx.fc), X, bl))
        BlObj->AddBlizObj(bl, X);
}

void TGdsPoly::SnapCentroid(TElemObj& aObj, int32_t topN) {
    TWorkCentrRecM& m = aObj.wd;
    // Fills the texts, frames and points in aObj.wd that all the tests below read.
    aObj.CentrToMem(m, 0, 0, TextFaktor);
    THledGlob& h = Disp().HledGlob;
    THledRec& X = h.HledRecG;
    const bool reference = h.HledPar == HledVztazny;
    const uint8_t flags = uint8_t(m.ccV.Cflag4 & 0xFF);
    const TDPoint P = aObj.XYD();
    bool any = false;
    // In reference mode a hit only marks the part; the label's position is offered once at the end.
    auto hit = [&](bool found) {
        if (!found)
            return;
        any = true;
        if (reference)
            bl.d_o += 0.0001f;
        else
            BlObj->AddBlizObj(bl, X);
    };
    auto frameLine = [&](const TRectRam& r) { hit(SnapLine(0, r[1], r[5], X, bl, {})); };
    auto circle = [&] { hit(SnapEllipse(topN, m.S_ra, m.ra, m.ra, 0, X, bl)); };
    // With no second text the label is one number, tested with its reference point. Otherwise it
    // is a fraction: two texts and the bar between them.
    if (m.txdm.empty()) {
        hit(SnapPoint(0, P, X, bl));
        hit(SnapText(0, m.txrhm, uint8_t(m.txxm.fc), X, bl));
        if (flags & 0x80)
            frameLine(m.txrhm);
        else if (flags & 0x40)
            circle();
    } else {
        hit(SnapText(0, m.txrhm, 16, X, bl));
        hit(SnapText(0, m.txrdm, 144, X, bl));
        hit(SnapLine(0, SnapAlong(m.ppTxt, m.trpm, -m.dh), SnapAlong(m.ppTxt, m.trpm, m.dh), X, bl, {}));
        // Bit 0x80 wins over 0x40: frame lines under the texts, else one circle around the label.
        // A fraction has a line for each text but still a single circle.
        if (flags & 0x80) {
            frameLine(m.txrhm);
            frameLine(m.txrdm);
        } else if (flags & 0x40) {
            circle();
        }
    }
    if (flags & 0x20) {
        // The leader starts at ppCen, points to ppTxt and is as long as the distance from the
        // label's position to ppTxt. With ppCen (0, 0), ppTxt (3, 4) and d = 2.5 it ends at (1.5,
        // 2). The length test also keeps the division below from dividing by zero.
        const double d = DistDP(P, m.ppTxt);
        const double len = DistDP(m.ppCen, m.ppTxt);
        if (d > 0.3 && len > 0) {
            const TDPoint e{(m.ppTxt.X - m.ppCen.X) / len, (m.ppTxt.Y - m.ppCen.Y) / len};
            m.pp1m = SnapAlong(m.ppCen, e, d);
            hit(SnapLine(0, m.ppCen, m.pp1m, X, bl, {}));
        }
    }
    // Outside reference mode the hits were already added one by one.
    if (!reference || !any)
        return;
    const TDPoint at = DPToRef(P);
    bl.o.Data.P[0] = at;
    bl.o.Data.P[1] = UndefDPoint;
    bl.o.Data.KK = {8, 0};
    X.Pata = at;
    X.Stred = at;
    // This candidate goes to the display's global list, not to BlObj as the others do.
    if (TBlizkeGds* glob = Disp().BlizkeGlob.get())
        glob->AddBlizObj(bl, X);
}

void TGdsPoly::SnapLabelFrame(TElemObj& aObj) {
    TGdsResFont* lib = GdsFontLib();
    std::string pred, text;
    // Both text sources feed the same frame test. The prefix is fetched along with the text but
    // takes no part in the frame.
    if (aObj.TypEl() == 108 || aObj.TypEl() == 125)
        aObj.GetPcbTxt(pred, text);
    else
        text = aObj.GetPvbTxt();
    if (!lib || text.empty())
        return;
    txx.mx = aObj.Height() * TextFaktor;
    txx.my = aObj.Width() * TextFaktor;
    txx.fn = aObj.FDatLen() - ElemHeadLen > 16 ? aObj.ElFont() : 1; // a body too short has no font
    txx.fc = aObj.ElTxCentr();
    txx.ExtMez = 0;
    const TRectRam ram = lib->GdsTextRamMP(this, txx, aObj.XYD(), text, aObj.Rotat());
    THledRec& X = Disp().HledGlob.HledRecG;
    if (SnapText(0, ram, uint8_t(txx.fc), X, bl))
        BlObj->AddBlizObj(bl, X);
}

void TGdsPoly::SnapDimension(TElemObj& aObj, int32_t topN) {
    TGdsResFont* lib = GdsFontLib();
    TDimElemHdrM& m = aObj.wdDim;
    // The text and line sizes in m are valid only after this call; everything below depends on
    // them.
    aObj.DimToMem(m, TextFaktor, MerFaktor);
    const TDimElemHdr h = aObj.DimHdr();
    const int32_t n = aObj.DimNV();
    if (n < 2)
        return;
    THledRec& X = Disp().HledGlob.HledRecG;
    const bool reference = Disp().HledGlob.HledPar == HledVztazny;
    auto line = [&](const TDPoint& a, const TDPoint& b) {
        if (!SnapLine(topN, a, b, X, bl, {}))
            return;
        if (reference)
            bl.d_o += 0.0001f;
        BlObj->AddBlizObj(bl, X);
    };
    // The lettered value of vertex k, snapped as its text is justified.
    auto valueText = [&](int32_t k) {
        TDimTextPos pos;
        const std::string text = aObj.GetDimTxt(k);
        if (!lib || text.empty() || !aObj.DimTextPos(m, k, pos))
            return false;
        TGdsTxParam p = m.txx;
        p.fc = pos.fc;
        TRectRam ram{};
        return lib->TextRamMP(p, pos.P, text, pos.Rot, ram) && SnapText(topN, ram, uint8_t(p.fc), X, bl);
    };
    if (h.ktyp == 2) {
        const double hh = aObj.GetDim_oy(0) * m.u;
        const double half = m.TeVys == 0 ? 0.1 : 0.5 * m.TeVys;
        // An arrow: shaft from A to B, head strokes from B back to C and D. With an unrotated
        // direction, A at (0, 0), TeOkraj 20, TeDel 3 and TeVys 2, B is (20, 0), C (17, -1) and D
        // (17, 1). A zero TeVys still gives a head 0.1 to each side.
        const TDPoint A = MulAddComplexDP(m.KxyKc, aObj.GetDimP1D(0), {0, hh});
        const TDPoint B = MulAddComplexDP(m.KxyKc, A, {m.TeOkraj, 0});
        const TDPoint C = MulAddComplexDP(m.KxyKc, B, {-m.TeDel, -half});
        const TDPoint D = MulAddComplexDP(m.KxyKc, B, {-m.TeDel, half});
        for (int32_t i = 0; i < n; ++i) {
            if (!valueText(i))
                continue;
            // Values are told from vertices by a negative index, so value 3 gets -3. Zero has no
            // negative, hence the special number for the first value, which also gets zero
            // distance and offsets.
            if (i == 0) {
                bl.o.Data.SetIVert(-123456);
                bl.d_o = 0;
                X.sta = 0;
                X.kol = 0;
            } else {
                bl.o.Data.SetIVert(-i);
            }
            BlObj->AddBlizObj(bl, X);
        }
        line(A, B);
        line(B, C);
        line(B, D);
        return;
    }
    if (h.ktyp != 1 && h.ktyp != 10 && h.ktyp != 11)
        return;
    // The value is reported as -1, and the index returns to 0 so that the lines tested below do
    // not carry the value's number.
    bl.o.Data.SetIVert(0);
    if (valueText(1)) {
        bl.o.Data.SetIVert(-1);
        BlObj->AddBlizObj(bl, X);
        bl.o.Data.SetIVert(0);
    }
    if (h.ktyp == 1)
        return;
    const TDPoint Q = aObj.GetDimP1D(1);
    // Each extension line starts VcOdsaz away from its point and ends at this distance. With Vc0
    // 8, VcPresah 2 and VcOdsaz 1 it runs from 1 to 10; a line of no length is skipped.
    const double reach = m.Vc0 + m.VcPresah;
    if ((h.kflag & 0x0300) && reach - m.VcOdsaz > 0) {
        if (h.kflag & 0x0200)
            line(SnapAlong(m.p0, m.KxyVc, m.VcOdsaz), SnapAlong(m.p0, m.KxyVc, reach));
        if (h.kflag & 0x0100)
            line(SnapAlong(Q, m.KxyVc, m.VcOdsaz), SnapAlong(Q, m.KxyVc, reach));
    }
    // The dimension line starts at p1 and takes its length from the distance between the two
    // measured points.
    if (h.kflag & 0x0001)
        line(m.p1, SnapAlong(m.p1, m.KxyKc, DistDP(m.p0, Q)));
}

void TGdsPoly::SnapSymbol(TElemObj& aObj, int32_t topN) {
    if (aObj.Symb() == 0)
        return;
    TArrDP8 ram{};
    TDPoint ref;
    if (!aObj.GetSymbRam(ram, ref))
        return;
    THledRec& X = Disp().HledGlob.HledRecG;
    const TDPoint P = aObj.XYD();
    // The point is tried only when the frame is missed, so a symbol gives at most one candidate.
    const bool hit = SnapSyRam(topN, P, ram, X, bl) || SnapPoint(topN, P, X, bl);
    if (!hit)
        return;
    bl.o.Data.SetCbN({});
    bl.o.Data.SetIVert(0);
    BlObj->AddBlizObj(bl, X);
}

void TGdsPoly::SnapSights(TElemObj& aObj, int32_t topN) {
    if (!CurrentView || !FObj->TrObj)
        return;
    const std::vector<TSight> pts = ReadSights(aObj, *FObj->TrObj, FObj->RepXY_2() == ss_qy15);
    if (pts.size() < 2)
        return;
    THledGlob& h = Disp().HledGlob;
    THledRec& X = h.HledRecG;
    // The entry state is kept so that the second stub of each sight is tested on its own copies
    // and the two results can be compared.
    const TBlizObj blEntry = bl;
    const THledRec xEntry = X;
    const double u = 0.001 / CurrentView->FQScale; // one view millimetre
    const TDPoint S = pts[0].P;
    for (size_t i = 1; i < pts.size(); ++i) {
        const TDPoint T = pts[i].P;
        const uint16_t* g = pts[i].g;
        // Stored gaps are in 0.05 view millimetres: 20 makes one view millimetre, which is 1 m
        // when FQScale is 0.001.
        const double G0 = g[0] * u * 0.05, G1 = g[1] * u * 0.05, G2 = g[2] * u * 0.05, G3 = g[3] * u * 0.05;
        const double L = DistDP(S, T);
        const double rest = L - G0 - G2;
        // Skips sights with no more than one view millimetre left between the end gaps. This also
        // drops coinciding points before the division by L.
        if (rest / u <= 1)
            continue;
        const TDPoint e{(T.X - S.X) / L, (T.Y - S.Y) / L};
        TBlizObj spare = blEntry;
        THledRec xSpare = xEntry;
        bool hit1 = false, hit2 = false;
        // Stubs that meet are tested as one line, others separately. With end gaps of 2 and stubs
        // of 10, a sight of 100 has stubs at 2 to 12 and 88 to 98, while one of 20 is a single
        // line from 2 to 18.
        if (rest - G1 - G3 <= 0) {
            hit1 = SnapLine(topN, SnapAlong(S, e, G0), SnapAlong(T, e, -G2), X, bl, {});
        } else {
            hit1 = SnapLine(topN, SnapAlong(S, e, G0), SnapAlong(S, e, G0 + G1), X, bl, {});
            hit2 = SnapLine(topN, SnapAlong(T, e, -(G2 + G3)), SnapAlong(T, e, -G2), xSpare, spare, {});
        }
        if (!hit1 && !hit2)
            continue;
        // The nearer stub wins, and on a tie the one at the station.
        if (hit2 && (!hit1 || spare.d_o < bl.d_o)) {
            bl = spare;
            X = xSpare;
        }
        bl.o.Data.SetIVert(int32_t(i));
        X.ia = uint16_t(i);
        // Reference mode replaces the hit by the station itself, which also sets the sight index
        // just stored back to 0.
        if (h.HledPar == HledVztazny)
            ComputedPoint(bl, X, DPToRef(S));
        BlObj->AddBlizObj(bl, X);
    }
}

void TGdsPoly::SnapHatch(TElemObj& aObj, int32_t topN) {
    TSrafaGeo g;
    if (!CtiSrafu(aObj, FObj->DrawScale(), g))
        return;
    THledGlob& h = Disp().HledGlob;
    THledRec& X = h.HledRecG;
    TBlizObj best = bl;
    THledRec xBest = X;
    bool any = false;
    for (const TSrafaTah& t : SrafaTahy(g)) {
        if (!SnapLine(topN, t.A, t.B, X, bl, {}))
            continue;
        // These modes want one point of the hatch, whichever stroke was hit: the middle of the top
        // edge or its start A. The first hit therefore ends the search.
        if (h.HledPar == HledTeziste || h.HledPar == HledVztazny) {
            const TDPoint at = h.HledPar == HledTeziste ? TDPoint{(g.A.X + g.B.X) / 2, (g.A.Y + g.B.Y) / 2} : g.A;
            ComputedPoint(bl, X, DPToRef(at));
            X.dist = 0;
            BlObj->AddBlizObj(bl, X);
            return;
        }
        // Otherwise only the stroke with the smallest distance by magnitude is offered; an equal
        // one does not replace it.
        if (!any || std::fabs(bl.d_o) < std::fabs(best.d_o)) {
            best = bl;
            xBest = X;
        }
        any = true;
    }
    if (any)
        BlObj->AddBlizObj(best, xBest);
}

} // namespace tarvo
