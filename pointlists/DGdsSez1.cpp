#include "pointlists/DGdsSez1.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgLayerViews.h" // DrawInViews
#include "display/GdsHlXY.h"
#include "foundation/DLibType.h"         // LibTypeCtx
#include "foundation/DSysUtil_DateTime.h" // FormatDateTime
#include "foundation/DSysUtil_Records.h"  // RecordsCtx
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

constexpr uint16_t DsfXorPass = 512;     // the views call ReDrawXorCurrView after painting
constexpr uint32_t MsgRedrawAll = 1328;  // to the main window: redraw every view
constexpr uint8_t BarvaPozadi = 255;     // the view's background colour
constexpr int32_t PumpPo = 4096;         // points drawn before the message queue is served
constexpr double PolohaJinde = 0.0005;   // a position this far from its image point differs
constexpr int32_t SkupinBarev = 6;       // colours of survey sketches in colour mode 0
constexpr uint8_t CernePozadiPosun = 9;  // the sketch colours on a black background

// The colour of the survey sketch of a number: its territory part XOR its sketch, of six.
uint8_t BarvaSkice(const TXyzObj0* l, const TCisloBoduKM& cb) {
    TCisloBoduK k = cb.c12();
    if (l && l->SezTyp() == ss_qy15) {
        k = CisloBoduMNaK(cb.c15());
        k.c3.ku %= 10000;
    }
    return static_cast<uint8_t>((k.c3.ku ^ k.c3.na) % SkupinBarev);
}

} // namespace

TGdsSez0::TGdsSez0(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                   uint8_t aTypCis)
    : TGDSourceS("SEZ") {
    FGdsType = gds_Sez;
    InitDefSezPar(0, 2);
    FEnableCtrl = true;
    SetFeatProc([this](TGdsVParam* p, int32_t t) { SezFeatProc(p, t); });
    SetGdsPar = [this](TGDSource*, int32_t page, int32_t) { return Nastaveni(page, nullptr); };
    std::unique_ptr<TXyzObj0> list = CreateSezObj(aFileName, mode, LOKALI, aOrez, aTypCis, 0, TDPoint{0, 0});
    SetSezObj(list.get());
    if (!list || list->ErrorInfo != 0) {
        FErrorInfo = list ? list->ErrorInfo : -1;
        CloseSezObj();
        return;
    }
    FErrorInfo = 0;
    FXSezObj = std::move(list);
    TXyzObj0& l = *FXSezObj;
    if (!l.XSourceType.empty())
        SetSourceType(l.XSourceType);
    FReadOnly = l.ReadOnly();
    DesMist = l.DesMist;
    SetSourceName(l.FileName());
    DSFlag |= DsfXorPass;
    l.SetSezGds(this);
    l.SetJenIdx_0(true);
    if (!l.ReadOnly()) {
        l.OpenPrn(platform::ChangeFileExt(l.FileName(), ".PRN"), false);
        OpeningLines();
    }
}

std::unique_ptr<TGdsSez0> TGdsSez0::CreateSez(TGDBroker* aOwner, const std::string& aFileName, uint32_t mode,
                                              std::string& LOKALI, uint8_t& aOrez, uint8_t aTypCis) {
    return CreateDS<TGdsSez0>(aOwner, aFileName, mode, LOKALI, aOrez, aTypCis);
}

TGdsSez0::~TGdsSez0() {
    // The list window's closing steps still use the list: it goes first, also while the program ends
    // (a window that went before has left this layer already).
    SetGridObj(nullptr);
    // The base destructor frees the view parameters: they must not call back into this half.
    FFeatProc1 = nullptr;
    FVlvl = nullptr;
    if (FXSezObj) {
        if (!FXSezObj->ReadOnly())
            ClosingLines();
        CloseSezObj();
        FXSezObj->SetSezGds(nullptr);
        FXSezObj.reset();
    }
}

// Protocol

void TGdsSez0::TiskProt(bool crlf, const std::string& s) {
    if (FXSezObj)
        FXSezObj->TiskProt(crlf, s);
}

void TGdsSez0::OpeningLines() {
    const TFormatSettings& f = RecordsCtx().UserFormatSettings;
    const std::tm now = LocalNow();
    TiskProt(true, FormatDateTime(f.ShortDateFormat, now) + " " + FormatDateTime(f.LongTimeFormat, now) + " " +
                       FXSezObj->FileName() + "  " + std::to_string(FXSezObj->Count()) + " bodů");
    TiskProt(true, std::string(80, '='));
    TiskProt(true, " ");
}

void TGdsSez0::ClosingLines() {
    const std::tm now = LocalNow();
    TiskProt(true, FormatDateTime(RecordsCtx().UserFormatSettings.LongTimeFormat, now) + " Uzavřen " +
                       FXSezObj->FileName() + "  " + std::to_string(FXSezObj->Count()) + " bodů");
    TiskProt(true, std::string(80, '*'));
}

void TGdsSez0::SetEnableCtrl(bool Value) {
    if (Value == FEnableCtrl)
        return;
    FEnableCtrl = Value;
    if (FXSezObj)
        FXSezObj->SetEnableCtrl(Value);
    if (Value)
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), MsgRedrawAll);
}

// Parameters of the views

TGdsSezParamN* TGdsSez0::ParamOf(const TGdsVParam* p) const {
    if (!p || !p->LvlD)
        return nullptr;
    const auto it = FParams.find(p->LvlD);
    return it != FParams.end() ? it->second.get() : nullptr;
}

void TGdsSez0::Attach(TGdsVParam& Par, std::unique_ptr<TGdsSezParamN> p) {
    Par.LvlD = reinterpret_cast<uint8_t*>(p.get());
    Par.LvlLen = static_cast<int32_t>(sizeof(TGdsSezParamN));
    FParams[Par.LvlD] = std::move(p);
}

void TGdsSez0::SezFeatProc(TGdsVParam* Par, int32_t Typ) {
    if (!Par)
        return;
    switch (Typ) {
    case FeatParCreated:
        Attach(*Par, std::make_unique<TGdsSezParamN>(DefSezParN));
        break;
    case 1: // the user asks for the layer's properties in this view
        if (Nastaveni(4, Par))
            Par->Stat |= 2;
        break;
    case FeatParFreed:
        if (const auto it = Par->LvlD ? FParams.find(Par->LvlD) : FParams.end(); it != FParams.end()) {
            if (FVlvl == it->second.get())
                FVlvl = nullptr;
            FParams.erase(it);
            Par->LvlD = nullptr;
            Par->LvlLen = 0;
        }
        break;
    case FeatParCopied:
        // The copy points at the old record still; it gets a record of its own.
        if (const TGdsSezParamN* old = ParamOf(Par))
            Attach(*Par, std::make_unique<TGdsSezParamN>(*old));
        break;
    default:
        break;
    }
}

bool TGdsSez0::Nastaveni(int32_t Page, TGdsVParam* Par) {
    const TSezNastHook& h = SezNastHook();
    return h && FXSezObj && h(*this, Page, Par);
}

TSezNastHook& SezNastHook() {
    static TSezNastHook h;
    return h;
}

// Drawing

void TGdsSez0::SetDrawParam(int32_t mode) {
    ActMode = static_cast<uint16_t>(mode);
    TGDView* v = CurrentView;
    const double scale = v ? v->FQScale : 1.0;
    MerFaktor = scale * GdsScale();
    VelBodSez = std::min(0.9 * MerFaktor + 0.19, 10.0);
    if (v)
        v->SetMapColor(nullptr);
    FVlvl = ParamOf(CurrentParam);
    const TGdsSezParamN& p = FVlvl ? *FVlvl : DefSezParN;
    VidimPopis = (p.PopisZobraz & 1) && p.BodyMerCisla != 0 && scale >= 1.0 / p.BodyMerCisla;
    if (VidimPopis && TrViewQ() != 0) {
        txxcb.my = p.BodyMerCisla * 4.572 * scale / TrViewQ();
        txxcb.mx = 0.8 * txxcb.my;
    }
    ZobrPol = p.ZobrazPolohu & 15;
}

TEntita* TGdsSez0::GetFirstElemPrim() {
    if (!FXSezObj)
        return nullptr;
    TXyzObj0& l = *FXSezObj;
    SetDrawParam(0);
    TGDView* v = CurrentView;
    int32_t pocet = 0;
    // Served now and then; a redraw may be aborted from the queue meanwhile.
    auto pumpa = [&] {
        if (++pocet < PumpPo)
            return true;
        pocet = 0;
        platform::MessageBus().processPendingMessages();
        return !PassStopped(v);
    };
    if (TGdsHledXY* ind = l.HledInd()) {
        ind->StartInRect(WorkRect());
        while (ind->NextFromRect(RedrObj.Data)) {
            DrawElement(nullptr, 0);
            if (!pumpa())
                break;
        }
    } else {
        const TXyzActPoint& a = *l.XYZData()->ActBod;
        for (l.First(); !l.Eof(); l.Next()) {
            const TDSezRec_2& b = a.FBod();
            TObjIdent2& o = RedrObj.Data;
            o.IDO4 = l.CurRec();
            o.P[0] = b.XY;
            o.P[1] = b.XYpol;
            o.KK = b.KK;
            o.SetCbN(b.CbN);
            DrawElement(nullptr, 0);
            if (!pumpa())
                break;
        }
    }
    FlushCash();
    return nullptr;
}

uint8_t TGdsSez0::BarvaBodu(const TObjIdent2& o) const {
    const TGdsSezParamN& p = FVlvl ? *FVlvl : DefSezParN;
    switch (p.BodyZobraz) {
    case 0:
        return static_cast<uint8_t>(BarvaSkice(FXSezObj.get(), o.cbN()) +
                                    (Disp().GdsDrawGlob.CerneOkno ? CernePozadiPosun : 0));
    case 2: {
        // A code outside the table of eight takes the one colour, as a missing point does.
        const int32_t kk = std::abs(int32_t{o.KK.K_O});
        if (!FXSezObj || kk > 8)
            return p.ObrColorGpu;
        return kk == 0 ? p.PolColor : p.BarvyDleKK[size_t(kk - 1)];
    }
    default:
        return p.ObrColorGpu;
    }
}

void TGdsSez0::Znacka(const TDPoint& P, const TDispHdr& h, double rot) {
    if (VelBodSez >= 0.2)
        SetPunktAttr(5, h, 0, rot, VelBodSez);
    else
        SetPunktAttr(1, h, 0, 0, 1);
    DrawPunkt(ToScrD(P));
}

void TGdsSez0::DrawElement(TEntita*, uint16_t Mode) {
    ActMode = Mode;
    const TObjIdent2& o = RedrObj.Data;
    const TDPoint P = o.P[0];
    const TDRect w = WorkRect();
    constexpr double tol = 1e-8;
    if (P.X < w.X1 - tol || P.X > w.X2 + tol || P.Y < w.Y1 - tol || P.Y > w.Y2 + tol)
        return;
    const TGdsSezParamN& p = FVlvl ? *FVlvl : DefSezParN;
    const uint8_t hilite = CurrentView ? CurrentView->Hilite_Pen : 0;
    if (VidimPopis && FXSezObj) {
        txxcb.CernaT = 0;
        txxcb.dhdr.PenS = 0;
        txxcb.dhdr.PenC = Mode == 1 ? BarvaPozadi : Mode == 2 ? hilite : p.PopisColor;
        DrawTextQYD(txxcb, {P.X, P.Y - 0.2}, std::to_string(FXSezObj->GetVcb(o.cbN())), 0, 0, 0);
    }
    if (Mode == 1) {
        DhSez.PenC = BarvaPozadi;
        DhSez.PenS = 0;
    } else {
        DhSez.PenC = Mode == 2 ? hilite : BarvaBodu(o);
        DhSez.PenS = o.KK.K_O > 0 ? 0 : 2;
    }
    Znacka(P, DhSez, std::numbers::pi / 4);

    const TDPoint& pol = o.P[1];
    if (!FXSezObj || !FXSezObj->JeXY_2() || ZobrPol == 0 || pol.Y == UndefCoord ||
        (ZobrPol == 1 && DistDP(P, pol) <= PolohaJinde))
        return;
    const bool kvalitni = o.KK.K_P > 0;
    DhSezP.PenC = Mode == 1 ? BarvaPozadi : kvalitni ? p.PolColorGpu : p.PolColor;
    DhSezP.PenS = Mode == 1 || kvalitni ? 0 : 2;
    Znacka(pol, DhSezP, 0);
    TDispHdr h = DhSezP;
    h.PenS = 1;
    DrawNaznac2DP(P, pol, h);
}

void TGdsSez0::RedrawBod(const TObjSelect& oi, uint16_t mode, bool DoBmp) {
    if (!BRO())
        return;
    RedrObj = oi;
    RedrObj.Source = GdsHandle();
    DrawInViews(*this, DoBmp, [&](TGDView& v) {
        SetView(&v);
        SetDrawParam(mode);
        v.WCan->Pen.Mode = mode == 3 ? Disp().GlobDrawModes.XorPenMode : platform::pmCopy;
        DrawElement(nullptr, mode);
        FlushCash();
        v.WCan->Pen.Mode = platform::pmCopy;
    });
}

void TGdsSez0::RedrawElemMode(TEntita* El, uint16_t mode, bool DoBmp) {
    TObjSelect oi = RedrObj;
    if (El)
        oi.Data = *reinterpret_cast<const TObjIdent2*>(El);
    RedrawBod(oi, mode, DoBmp);
}

void TGdsSez0::DrawSelObj(const TObjSelect& oi, uint16_t Mode) {
    if (Leaving() || !FXSezObj || !FXSezObj->GetBod(oi.Data.cbN()))
        return;
    RedrawBod(oi, Mode, false);
}

void TGdsSez0::ReDrawXor_(bool CanInterrupt) {
    DrawInViews(*this, false, [&](TGDView& v) {
        XorMod = false;
        SetView(&v);
        ReDrawXorCurrView(CanInterrupt);
    });
}

void TGdsSez0::ReDrawXorCurrView(bool) {
    if (!FXSezObj || !CurrentView || CurrentView->CTRIsPrinter || !ParamOf(CurrentParam))
        return;
    SetDrawParam(0);
    KresliVybraneBody();
    FlushCash();
}

void TGdsSez0::RedrawSource() {
    TGDBroker* b = BRO();
    if (!b || b->Destroying())
        return;
    TPassHold<TGDSource> hold(*this);
    b->ForEachView([&](TGDView* v) {
        if (Leaving() || b->IndexOf(this) < 0)
            return false;
        TPassHold<TGDView> view(*v);
        TKeepWCan keep(*v);
        v->WCan = v->Can;
        SetView(v);
        v->Paint(nullptr);
        KresliBody();
        return true;
    });
}

// Questions of the display core

TDRect TGdsSez0::GetExtents() {
    TDRect r;
    InitDRectEmpty(r);
    if (!FXSezObj || FXSezObj->Count() == 0)
        return r;
    const TDRect& l = FXSezObj->LimB;
    for (const TDPoint& c : {TDPoint{l.X1, l.Y1}, TDPoint{l.X2, l.Y1}, TDPoint{l.X1, l.Y2}, TDPoint{l.X2, l.Y2}})
        DRectIncludePt(TransformDP(TrKlic(), c), r);
    return r;
}

int32_t TGdsSez0::CountEnt() {
    return FXSezObj ? FXSezObj->Count() : 0;
}

int32_t TGdsSez0::CompSelObj(const TObjSelect& o1, const TObjSelect& o2) {
    if (!FXSezObj)
        return 0;
    const TCisloBoduKM a = o1.Data.cbN(), b = o2.Data.cbN();
    return FXSezObj->CbCompare(&a, &b);
}

int32_t TGdsSez0::FindNearest(const TDPoint& P, uint16_t, double aDist, const TShiftState&) {
    BlObj->Clear();
    if (!FXSezObj)
        return -1;
    TXyzObj0& l = *FXSezObj;
    const int32_t r = l.NejBlizsiBl(TransformDP(TrKlicInv, P), 2 * aDist);
    if (l.BlXyz)
        BlObj->AssignFrom(*l.BlXyz);
    // In the point-selection modes only the points at the nearest one's place are offered.
    if (BlObj->nBlizObj > 1 && (LibTypeCtx().HledTypAkt & (32 | 64))) {
        TDPoint xx;
        BlObj->nBlizObj = BlObj->DulpInView(xx);
    }
    return r;
}

std::string TGdsSez0::SelObjInfo(const TObjSelect& oi) {
    const std::string jm = platform::ExtractFileName(SourceName());
    if (!FXSezObj)
        return jm;
    const TCisloBoduKM cb = oi.Data.cbN();
    const TDPoint& p = oi.Data.P[0];
    const int d = DesMist;
    if (oi.Data.IDO4 < 0)
        return platform::Format("%s :%s Y=%0.*f X=%0.*f vypočtený bod", {jm, GdsCbToStr(&cb), d, p.Y, d, p.X});
    if (!FXSezObj->GetBod(cb))
        return jm;
    const TXyzActPoint& a = *FXSezObj->XYZData()->ActBod;
    return platform::Format("%s :%s Y=%0.*f X=%0.*f Z=%0.*f %s",
                  {jm, GdsCbToStr(&cb), d, p.Y, d, p.X, d, a.FBod().Z, a.FPoznamka});
}

TEntita* TGdsSez0::GetSelObj(const TObjSelect& oi) {
    if (!FXSezObj || !FXSezObj->GetBod(oi.Data.cbN()))
        return nullptr;
    const TDPoint P = FXSezObj->XYZData()->ActBod->FBod().XY;
    if (!DPointInDRect(P, WorkRect()))
        return nullptr;
    wnaz = TEntita{};
    wnaz.eh.EntTyp = et_Symbol;
    wnaz.eh.EntSize = static_cast<int32_t>(TEntita::BodyOfs + sizeof(T_PunktRec));
    wnaz.eh.RL = {P.X, P.Y, P.X, P.Y};
    wnaz.dhdr = TDispHdr{14, 1, 0, 0, 1, 1};
    T_PunktRec s;
    s.Symb = 5;
    s.Vel = 8.0;
    s.Rot = std::numbers::pi / 4;
    wnaz.Set(TEntita::BodyOfs, s);
    return &wnaz;
}

void TGdsSez0::SelObjVertData(const TBlizObj& bl, const THledRec&, TSelObjVert_2& Value, TGDSource* Dest) {
    if (!FXSezObj || bl.o.Source != GdsHandle() || !FXSezObj->GetBod(bl.o.Data.cbN()))
        return;
    TXyzObj0& l = *FXSezObj;
    const TXyzActPoint& a = *l.XYZData()->ActBod;
    const TDSezRec_2& b = a.FBod();
    Value.PID = l.DIndex();
    Value.exN.cbN = b.CbN;
    Value.XY = DPToRef(b.XY);
    Value.Z = b.Z;
    Value.XYpol = DPToRef(b.XYpol);
    Value.Zpol = b.Zpol;
    Value.StatV = b.BStatS1;
    Value.xxxxx = l.SezTyp();
    Value.StatQ = static_cast<uint16_t>((a.FPoznamka.empty() ? 0 : 32768) | (b.BStatS & 4110));
    Value.exN.KK = b.KK;
    Value.exN.batr = b.atrN;
    if (Dest)
        Dest->TestSelVert(this, Value);
}

void TGdsSez0::TestSelVert(TGDSource* Source, TSelObjVert_2& Value) {
    uint16_t kk = 0;
    std::memcpy(&kk, &Value.exN.KK, sizeof kk);
    if (Source == this || (Value.StatQ & 262) != 6 || Value.XYpol.Y != UndefCoord || kk > 3)
        return;
    Value.XYpol = Value.XY;
    Value.exN.KK.K_P = Value.exN.KK.K_O;
    Value.exN.KK.K_O = static_cast<int8_t>(-(FXSezObj ? FXSezObj->iTpObr() : 0));
}

std::string TGdsSez0::GdsCbToStrK(const TCisloBoduK* cb) {
    return FXSezObj && cb ? FXSezObj->TiskCisBodK(*cb) : std::string();
}

std::string TGdsSez0::GdsCbToStr(const TCisloBoduKM* cb) {
    return FXSezObj && cb ? FXSezObj->TiskCisBod(*cb) : std::string();
}

// Hooks

void BindSezLayerHooks() {
    TSezObjHooks& h = SezObjHooks();
    h.JeSeznamVrstva = [](const TGDSource& g) { return dynamic_cast<const TGdsSez0*>(&g) != nullptr; };
    // The work drawing redraws the points of its own list; a list layer its own.
    h.RedrawElem = [drawing = std::move(h.RedrawElem)](TGDSource& g, const TObjSelect& oi, uint16_t mode,
                                                        bool DoBmp) {
        if (auto* s = dynamic_cast<TGdsSez0*>(&g))
            s->RedrawBod(oi, mode, DoBmp);
        else if (drawing)
            drawing(g, oi, mode, DoBmp);
    };
}

} // namespace tarvo
