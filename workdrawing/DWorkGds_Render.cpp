// Element rendering of the work drawing: visibility by mode, appearance and feature, the colours of
// the appearances, and the renderers of the element types. Every figure goes through the source's
// styled lines, curves, point marks and cache; map symbols are collected and drawn at the element's
// end (DWorkGds_ZnackyDraw.cpp).
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/GdsResFont.h"
#include "foundation/DAGeom.h"
#include "foundation/DLibType_Styles.h"
#include "foundation/DMemRec.h"
#include "foundation/SIGLIB_CodePage.h"
#include "store/DWorkObj.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace tarvo {

namespace {

constexpr int32_t PolyFillAlternate = 1;
constexpr uint8_t DruhyColor = 12;      // the second colour of the appearances
constexpr uint8_t StandardColor = 15;

bool Contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

bool AreaLike(int32_t typ) {
    return typ == 6 || typ == 111 || typ == 114 || typ == 123;
}

// The line style of a style code: the built-in styles are entries 2 to 22 of the map.
uint16_t StyleOfCode(int32_t code) {
    if (code < 2 || code > 22)
        return 0;
    const uint16_t n = StylesCtx().StylyCaryFormatu[size_t(code - 2)];
    return n <= PocetStyluCary() ? n : 0;
}

// The line at distance d to the left of pts (negative: right), the corners mitred.
std::vector<TDPoint> ParalelniLinie(const std::vector<TDPoint>& pts, double d, bool closed) {
    const size_t n = pts.size();
    std::vector<TDPoint> nrm(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const double dx = pts[i + 1].X - pts[i].X, dy = pts[i + 1].Y - pts[i].Y, l = std::hypot(dx, dy);
        nrm[i] = l > 0 ? TDPoint{-dy / l, dx / l} : TDPoint{0, 0};
    }
    const auto corner = [&](size_t a, size_t b, const TDPoint& p) {
        TDPoint m{nrm[a].X + nrm[b].X, nrm[a].Y + nrm[b].Y};
        const double c = m.X * nrm[a].X + m.Y * nrm[a].Y;
        if (c < 1e-6)
            return TDPoint{p.X + nrm[b].X * d, p.Y + nrm[b].Y * d};
        return TDPoint{p.X + m.X * d / c, p.Y + m.Y * d / c};
    };
    std::vector<TDPoint> out(n);
    for (size_t i = 1; i + 1 < n; ++i)
        out[i] = corner(i - 1, i, pts[i]);
    if (closed && n > 2) {
        out[0] = corner(n - 2, 0, pts[0]);
        out[n - 1] = out[0];
    } else {
        out[0] = {pts[0].X + nrm[0].X * d, pts[0].Y + nrm[0].Y * d};
        out[n - 1] = {pts[n - 1].X + nrm[n - 2].X * d, pts[n - 1].Y + nrm[n - 2].Y * d};
    }
    return out;
}

} // namespace

uint8_t BarvaVzhledu(const std::string& name, int32_t v) {
    if (v < 12)
        return 0;
    if (Contains("1.01,1.07GPS,Přehl. bod. pole,Šipka bod.pole,Popis přehl.bopo,Čísla bod.pole Z,Naznač měření",
                 name) ||
        Contains(name, "Oměrné 6") || Contains(name, "Šipka bod.pole Z"))
        return 32;
    for (const char* s : {"Šetření+", "zs_sloup", "osa kolejí", "Osa břemene", "Uživ.tx. náčrt 2", "2.18+", "zeď"})
        if (Contains(name, s))
            return 171;
    if (Contains(name, "plot") && !Contains(name, "+plot"))
        return 171;
    if (Contains(name, "Uživ.tx. náčrt 3") || Contains(name, "Zrušeno"))
        return DruhyColor;
    return 0; // none of the rules: the caller decides
}

void TGdsPoly::DrawElement(TElemObj* aObj, uint16_t aMod) {
    SetPolyFillMode_(PolyFillAlternate);
    const int32_t q = FVlvl ? FVlvl->QydVzhled : 0;
    FVzhled = FObj && FObj->Hdr0.GpVzhled2014 && q > 0 && aMod == 0 ? q + 10 : q;
    FFillState = false;
    if (!aObj || !FObj)
        return;
    TElemObj& el = *aObj;
    if (viditelnostPodleVrstev && el.LvlEl() == 100)
        return;
    const TFeatureRec& f = FObj->aFeat();
    const std::string name = AnsiToUtf8(f.Name.Str());
    FBarvaZTabulky = false;
    FBarvaC = StandardColor;
    if (FVzhled >= 12) {
        if (const uint8_t c = BarvaVzhledu(name, FVzhled))
            FBarvaC = c;
        else if (FVlvl && FVlvl->AlterBlackWhite && FAlterZpmzColor && FAlterZpmzColor->Count() > 0) {
            TAlterColorRec key;
            key.IDF = el.IdfEl();
            if (FAlterZpmzColor->BinSearch(&key)) {
                FBarvaC = static_cast<const TAlterColorRec*>(FAlterZpmzColor->FindRec())->Color;
                FBarvaZTabulky = true;
            }
        }
    }
    MZnS->Clear();
    ActMode = aMod;
    FPrvniUsek = true;
    const uint8_t fill = FObj->FillAtrObj ? FObj->FillAtrObj->FillRec(el.ElInd).fStat : 0;
    if (fill & 0x80)
        return;
    const uint16_t ef = el.eh().EFlag;
    if (ef & 0x1000) {
        if (q != 0)
            return;
        Zru_VFK = true;
    } else
        Zru_VFK = false;
    NeprovGP = ef & 0x0008;
    OrMapa = ef & 0x0020;
    if (FVlvl && ((NeprovGP && FVlvl->NemalNeprovGP) || (OrMapa && FVlvl->NemalOrMapa) ||
                  (FVlvl->NemalujBremena && f.TopN >= 8 && f.TopN <= 14)))
        return;
    const int32_t typ = el.TypEl();
    Vybrany = el.ElIdx.eStat & 0x2;
    Plosny = AreaLike(typ);
    if (!SetDhdr(el, Plosny))
        return;
    DrawByType(el, typ, fill);
    JeFillState = FFillState;
    FlushCash();
    FFillState = false;
    JeFillState = false;
    VyprazdniZnacky();
}

void TGdsPoly::DrawByType(TElemObj& el, int32_t typ, uint8_t fill) {
    const TFeatureRec& f = FObj->aFeat();
    const int32_t q = FVlvl ? FVlvl->QydVzhled : 0;
    const bool hidden1 = f.KrAtr & 0x8000, hidden23 = f.KrAtr & 0x4000;
    const bool lineHidden = f.MskT.w2() & 0x0200;
    const TDispHdr& dh = FObj->DhElem;
    const bool areaFill = PltFill && dh.BruS == 0;
    switch (typ) {
    case 3:
        if (!(!Plosny && (fill & 0x04)) && el.nVertex() >= 2) {
            PrStartLine_(el.GetXY(0), dh, FCernaB, 1);
            PrLineTo_(el.GetXY(1));
            PrFinishLine_();
        }
        break;
    case 4:
    case 22:
        KresliBodovyRetezec(el, typ == 22);
        break;
    case 6:
    case 111:
        if (el.nVertex() > 0) {
            FFillState = areaFill;
            AddToTree(el);
            KresliPolyline(el);
        }
        break;
    case 15:
        PrEllipse(el.ElipXYD(), dh, FCernaB, 1, el.ElipRot(), el.ElipB(), el.ElipA());
        break;
    case 16:
        PrNewDisp_(dh, FCernaB, 1);
        PrEliptArcTo_(el.ElipXYD(), true, -el.ArcSw(), el.ArcSt(), el.ElipRot(), el.ElipB(), el.ElipA());
        PrFinishLine_();
        break;
    case 17:
        if (PltPopis)
            KresliText(el);
        break;
    case 113:
    case 120:
        KresliZnacku(el);
        break;
    case 114:
    case 123:
        if (PltFill || !(fill & 0x04)) {
            FFillState = areaFill;
            AddToTree(el);
            KresliAreal(el);
        }
        break;
    case 115:
    case 121: {
        const bool visible = q == 0 || (q == 1 && !hidden1 && !lineHidden) ||
                             ((q == 2 || q == 3) && !hidden23 && !lineHidden);
        if (el.nVertex() > 0 && (Plosny || !(fill & 0x04)) && visible) {
            AddToTree(el);
            KresliPolyline(el);
        }
        break;
    }
    default:
        break;
    }
}

void TGdsPoly::AddToTree(TElemObj& el) {
    if (AddTree && CurrentView && CurrentView->ViewTree)
        CurrentView->ViewTree->AddObj(FIndGds, el.ElInd, el.GetLimits());
}

void TGdsPoly::KresliAreal(TElemObj& area) {
    try {
        const int32_t n = area.AreaLines();
        for (int32_t k = 0; k < n; ++k) {
            const uint8_t* pl = area.GetAreaPl(k);
            if (!pl)
                break;
            TElemHdr h;
            std::memcpy(&h, pl, sizeof h);
            if (h.DLen < 0 || h.DLen > area.eh().DLen)
                break;
            auto ring = TElemObj::CreateFromPel(FObj.get(), {pl, size_t(ElemHeadLen) + size_t(h.DLen)});
            KresliPolyline(*ring);
        }
    } catch (const std::exception&) {
        // A ring that cannot be read ends the area; the rings drawn stay.
    }
}

void TGdsPoly::KresliBodovyRetezec(TElemObj& el, bool body) {
    const TDispHdr& dh = FObj->DhElem;
    const int32_t n = el.nVertex();
    if (n == 0)
        return;
    if (body && el.ElHole()) {
        SetPunktAttr(4, dh, FCernaB, 0, 0.1);
        for (int32_t i = 0; i < n; ++i)
            DrawPunkt(ToScrD(el.GetXY(i)));
        return;
    }
    PrStartLine_(el.GetXY(0), dh, FCernaB, 1);
    for (int32_t i = 1; i < n; ++i)
        PrLineTo_(el.GetXY(i));
    PrFinishLine_();
    if (body && DelatTecky) {
        SetPunktAttr(2, TDispHdr{8, 1, 0, 0, 0, 1}, FCernaB, 0, 0.3);
        for (int32_t i = 0; i < n; ++i)
            DrawPunkt(ToScrD(el.GetXY(i)));
    }
}

TDispHdr TGdsPoly::NastavDispVrcholu(const TElemObj& el, uint32_t atr) {
    TDispHdr& dh = FObj->DhElem;
    if (FixDhd)
        return dh;
    const uint8_t width = uint8_t(atr >> 24);
    const uint8_t style = uint8_t(atr >> 16);
    dh.PenW = ActMode == 2 ? 20 : MapPenW(width);
    if (Vybrany) {
        if (Plosny)
            dh.BruC = 126;
        else
            dh.PenS = StyleOfCode(21);
    } else
        dh.PenS = PltStyl ? StyleOfCode(style) : 0;
    TDispHdr h = dh;
    if (FVzhled >= 10) {
        if (FBarvaZTabulky)
            h.PenC = FBarvaC;
        else {
            h.PenC = width <= 1 || el.IdfEl() == FObj->IdfKoleje ? FBarvaC : DruhyColor;
            h.PenW = 2;
        }
    }
    return h;
}

void TGdsPoly::KresliPolyline(TElemObj& el) {
    const TFeatureRec& f = FObj->aFeat();
    const int32_t n = el.nVertex();
    if (n == 0)
        return;
    if (el.PlOdsaz() != 0) {
        KresliOdsazenou(el);
        return;
    }
    const auto geom = [&](int32_t i) { return el.GetGeom(i) & 0x0F; };
    TDispHdr h = NastavDispVrcholu(el, el.GetLineAtrG(0));
    const TDPoint p0 = el.GetXY(0);
    if (geom(0) == 4) {
        // An area ring keeps a circle's radius as the height of vertex 0, which RadiusK falls back to.
        PrCircle(p0, h, FCernaB, 1, std::fabs(el.RadiusK()));
    } else if (geom(0) == 3) {
    } else if (n == 4 && geom(1) == 3 && geom(3) == 3) {
        int32_t st = 0;
        double r = 0;
        TDPoint c;
        try {
            StredKr3B(p0, el.GetXY(1), el.GetXY(2), st, r, c);
            PrCircle(c, h, FCernaB, 1, std::fabs(r));
        } catch (const EStredKr3B&) {
        }
    } else if (n > 1) {
        const bool plot = f.Typ == Fea_Plot;
        PrStartLine_(p0, h, FCernaB, 1);
        TDPoint last = p0;
        for (int32_t i = 1; i < n; ++i) {
            const uint32_t atr = el.GetLineAtrG(i);
            const TDPoint p = el.GetXY(i);
            switch (geom(i)) {
            case 0:
                PrMoveTo_(p, std::hypot(p.X - last.X, p.Y - last.Y));
                break;
            case 1:
            case 5:
                if (plot && (el.GetGeom(i) & 0x80))
                    PrMoveTo_(p, std::hypot(p.X - last.X, p.Y - last.Y));
                else
                    PrLineTo_(p);
                UsekoveZnacky(el, last, p, atr);
                break;
            case 2:
                if (i < n - 1) {
                    PrArcTo_(p, el.GetXY(i + 1));
                    ++i;
                } else
                    PrLineTo_(p);
                break;
            case 3:
                if (n == 2)
                    PrMoveTo_(p, std::hypot(p.X - last.X, p.Y - last.Y));
                else if (n == 3 && i < n - 1) {
                    PrArcTo_(p, el.GetXY(i + 1));
                    ++i;
                }
                break;
            default:
                break;
            }
            last = el.GetXY(i);
            if (i + 1 < n) {
                const TDispHdr next = NastavDispVrcholu(el, el.GetLineAtrG(i));
                if (!(next == h)) {
                    PrFinishLine_();
                    h = next;
                    PrStartLine_(last, h, FCernaB, 1);
                }
            }
        }
        PrFinishLine_();
    }
    BodyDoTecek(el);
}

void TGdsPoly::UsekoveZnacky(const TElemObj& el, const TDPoint& a, const TDPoint& b, uint32_t atr) {
    if (!PltZns || !FObj->LFeaM)
        return;
    const TFeatureRec& f = FObj->aFeat();
    if (f.Typ == Fea_Plot) {
        ZnackyNaUseku(a, b, f.MskK.M & 0xFF, FPrvniUsek, FObj->DhElem.PenC);
        FPrvniUsek = false;
        return;
    }
    (void)el;
    const int32_t kind = (atr >> 11) & 0x07; // bits 3..5 of the second byte
    if (kind >= 2)
        ZnackaHraniceUsek(a, b, kind);
}

void TGdsPoly::BodyDoTecek(const TElemObj& el) {
    if (!FVlvl || el.IdfEl() == 0 || el.IdfEl() == FObj->IdfPrehBodPol)
        return;
    const bool lom = FVlvl->LomBody;
    if (!lom && !DelatTecky)
        return;
    for (int32_t i = 0; i < el.nVertex(); ++i) {
        if (lom && el.GetVeCBS(i).empty())
            continue;
        const TDPoint p = el.GetXY(i);
        MTecky->AppendRecord(&p);
    }
}

void TGdsPoly::KresliOdsazenou(TElemObj& el) {
    std::vector<TDPoint> pts;
    el.ConvertToPolyPoint(pts, false, 0.01);
    if (pts.size() >= 2 && std::hypot(pts.back().X - pts[pts.size() - 2].X, pts.back().Y - pts[pts.size() - 2].Y) < 0.01)
        pts.pop_back();
    if (pts.size() < 2)
        return;
    const double d = el.PlOdsaz() * TextFaktor;
    const bool closed = Plosny || (pts.front().X == pts.back().X && pts.front().Y == pts.back().Y);
    const std::vector<TDPoint> par = ParalelniLinie(pts, d, closed);
    const TDispHdr h = NastavDispVrcholu(el, el.GetLineAtrG(0));
    PrStartLine_(par[0], h, FCernaB, 1);
    for (size_t i = 1; i < par.size(); ++i)
        PrLineTo_(par[i]);
    PrFinishLine_();
}

void TGdsPoly::KresliText(TElemObj& el) {
    const TFeatureRec& f = FObj->aFeat();
    const int32_t q = FVlvl ? FVlvl->QydVzhled : 0;
    if ((q == 1 && (f.KrAtr & 0x8000)) || ((q == 2 || q == 3) && (f.KrAtr & 0x4000)))
        return;
    const std::string tx = el.ElTxt();
    if (tx.empty())
        return;
    const TDispHdr& dh = FObj->DhElem;
    txx.dhdr.PenC = FVzhled >= 10 ? FBarvaC : dh.PenC;
    txx.dhdr.PenS = 0;
    txx.CernaT = FCernaB;
    if (CurrentView && (CurrentView->VFlag & 1)) {
        txx.dhdr.BruS = 0;
        txx.dhdr.BruC = dh.PenC;
    } else
        txx.dhdr.BruS = 1;
    txx.my = el.Height() * TextFaktor;
    txx.mx = el.Width() * TextFaktor;
    txx.fn = el.ElFont();
    txx.fc = el.ElTxCentr();
    txx.ExtMez = 0;
    txx.TypRam = el.ElTxRam();
    const double rot = (el.eh().EFlag & 0x0010) ? el.Rotat() : el.Rotat() - (CurrentView ? CurrentView->FRotation : 0);
    DrawTextQYD(txx, el.XYD(), tx, rot, FVzhled, 0);
}

} // namespace tarvo
