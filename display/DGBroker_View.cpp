#include "display/DGBroker_View.h"

#include "display/DGBroker.h" // TPassHold
#include "display/DgContext.h"

#include "display/DGBroker_ViewUtil.h"
#include "display/DgData.h"
#include "platform/Exception.h"
#include "platform/Messages.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tarvo {

using namespace platform;

namespace {

void TellFeatProc(TGdsVParam* Par, int32_t Typ) {
    if (Par->GDS && Par->GDS->FFeatProc1) {
        TFeatProc f = Par->GDS->FFeatProc1;
        f(Par, Typ);
    }
}
} // namespace

// View parameters

TGdsVParam::TGdsVParam(TGDSource* aGDS) : GDS(aGDS), GdsHandle(aGDS->GdsHandle()) {
    // VahaSourceType is never 0, so the weight is set here once and for all.
    if (GDS->VahaTypu1() == 0)
        GDS->SetVahaTypu1(GDS->VahaSourceType());
    if (GDS->VahaTypu2() == 0)
        GDS->SetVahaTypu2(GDS->VahaSourceType2());
    Vaha_1 = static_cast<uint16_t>(GDS->VahaTypu1() << 8 | GDS->VahaTypu2());
    Stat = (GDS->DSFlag & DsfNoSnap) ? 0 : GdsvSnap;
    TellFeatProc(this, FeatParCreated);
}

std::unique_ptr<TGdsVParam> TGdsVParam::CopyFrom(const TGdsVParam& Param) {
    std::unique_ptr<TGdsVParam> p(new TGdsVParam());
    p->Stat = Param.Stat;
    p->GDS = Param.GDS;
    p->GdsHandle = Param.GdsHandle;
    p->Vaha_1 = Param.Vaha_1;
    p->Vaha2 = Param.Vaha2;
    p->LvlLen = Param.LvlLen;
    p->LvlD = Param.LvlD;
    TellFeatProc(p.get(), FeatParCopied);
    if (p->LvlD == Param.LvlD)
        p->LvlD = nullptr;
    return p;
}

// A failing callback must not stop the freeing. A source gone meanwhile (a copy held outside the views, which
// are not told) is not told.
TGdsVParam::~TGdsVParam() {
    if (GDS && GdsFromHandle(GdsHandle) != GDS)
        GDS = nullptr;
    try {
        TellFeatProc(this, FeatParFreed);
    } catch (...) {
    }
}

// Cursors and view tree

TViewTree::TViewTree(TGDView* aOwn) : TrO({0, 0}, rt_cm, false), Own(aOwn) {}

TLRect TViewTree::ToLimL(const TDRect& Value) const {
    const TLPoint a = TrO.DP_LP(Value.P1());
    const TLPoint b = TrO.DP_LP(Value.P2());
    return {a.X, a.Y, b.X, b.Y};
}

// Life

TGDView::TGDView(TViewControl* CTRL) : CTR(CTRL) {
    if (!CTR)
        throw Exception("TGDView: a screen view needs a control");
    BMP = std::make_unique<TBitmap>();
    // The bitmap holds 32 bits per pixel whatever the screen has, so it never needs a palette.
    DevPar = GetDeviceParam(&BMP->DeviceCaps());
    BMP->SetSize(CTR->ClientWidth(), CTR->ClientHeight());
    SetClipRect({0, 0, CTR->ClientWidth(), CTR->ClientHeight()});
    BMP1 = std::make_unique<TBitmap>();

    TranAxis = {0, 0, -1, 0, 1, 0};
    TranUnits = T2DTransfScale(DevPar.hPix / MetresPerInch, DevPar.vPix / MetresPerInch);
    TextPixelKoef = 72.0 / DevPar.vPix;
    PixMM = 25.4 / DevPar.vPix;
    PresentToCan = ComposeTransf(TranUnits, TranAxis);
    ComputePresentPoint();

    WinBMP = std::make_unique<TBitmap>();
    WinBMP->SetSize(CTR->ClientWidth(), CTR->ClientHeight());
    Can = &WinBMP->Canvas();
    TakeOverEvents();
}

TGDView::~TGDView() {
    if (CTR && !CTRDestroyed)
        GiveBackEvents();
    ViewTree.reset();
    ClearAllGDS();
    BMP.reset();
    BMP1.reset();
    Can = nullptr;
    WinBMP.reset();
    LeaveBroker();
    CTRDestroyed = true;
}

void TGDView::LeaveBroker() {
    if (!FBRO)
        return;
    auto it = std::find(FBRO->GDV.begin(), FBRO->GDV.end(), this);
    if (it == FBRO->GDV.end())
        return;
    FBRO->GDV.erase(it);
    if (FBRO->GDVA() == this)
        FBRO->SetGDVA(nullptr);
    for (TGDView* v : FBRO->GDV)
        if (v->FParView == this)
            v->FParView = v;
    if (FBRO->GDV.empty()) {
        FBRO->CanAcceptEvent = 0;
        FBRO->ClearRedrawBlocked();
    }
}

// The control and its events go back at once: its owner may free it before the pass ends. The
// broker stays known, so that the pass still ends its redraw block there.
void FreeGdv(std::unique_ptr<TGDView> V) {
    if (!V || V->FPassHolds == 0)
        return;
    TGDView* v = V.get();
    v->FFreeLater = std::move(V);
    if (v->CTR && !v->CTRDestroyed)
        v->GiveBackEvents();
    v->CTRDestroyed = true;
    v->CTR = nullptr;
    v->LeaveBroker();
    v->ClearAllGDS();
}

// A form gives all its events; a paint box its paint, click and mouse events, and the form that
// owns it the rest, its resize only when the paint box follows the form's size.
void TGDView::TakeOverEvents() {
    TViewControl& c = *CTR;
    OldOnPaint = c.OnPaint;
    c.OnPaint = [this](TViewControl* s) { EventPaint(s); };
    OldOnClick = c.OnClick;
    c.OnClick = [this](TViewControl* s) { EventClick(s); };
    OldOnMouseMove = c.OnMouseMove;
    c.OnMouseMove = [this](TViewControl* s, TShiftState sh, int32_t x, int32_t y) { MouseMove(s, sh, x, y); };
    OldOnMouseDown = c.OnMouseDown;
    c.OnMouseDown = [this](TViewControl* s, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
        MouseDown(s, b, sh, x, y);
    };
    OldOnMouseUp = c.OnMouseUp;
    c.OnMouseUp = [this](TViewControl* s, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
        MouseUp(s, b, sh, x, y);
    };
    // The broker calls the double-click handler itself.
    OldOnDblClick = c.OnDblClick;
    c.OnDblClick = nullptr;

    if (c.IsForm()) {
        OldOnMouseWheel = c.OnMouseWheel;
        c.OnMouseWheel = [this](TViewControl* s, TShiftState sh, int32_t d, TPoint p, bool& h) {
            MouseWheel(s, sh, d, p, h);
        };
        FEventForm = &c;
        FResizeTaken = true;
    } else {
        FEventForm = c.OwnerForm();
        FResizeTaken = FEventForm && c.Aligned();
    }
    if (!FEventForm)
        return;

    TViewControl& f = *FEventForm;
    OldOnResize = f.OnResize;
    if (FResizeTaken)
        f.OnResize = [this](TViewControl* s) { Resize(s); };
    OldOnMouseEnter = f.OnMouseEnter;
    f.OnMouseEnter = [this](TViewControl* s) { MouseEnter(s); };
    OldOnMouseLeave = f.OnMouseLeave;
    f.OnMouseLeave = [this](TViewControl* s) { MouseLeave(s); };
    OldOnDestroy = f.OnDestroy;
    f.OnDestroy = [this](TViewControl* s) { EventDestroy(s); };
    OldOnCloseQuery = f.OnCloseQuery;
    f.OnCloseQuery = [this](TViewControl* s, bool& canClose) { EventOnCloseQuery(s, canClose); };
    OldOnKeyDown = f.OnKeyDown;
    f.OnKeyDown = [this](TViewControl* s, uint16_t& key, TShiftState sh) { EventKeyDown(s, key, sh); };
    OldOnKeyUp = f.OnKeyUp;
    f.OnKeyUp = [this](TViewControl* s, uint16_t& key, TShiftState sh) { EventKeyUp(s, key, sh); };
}

void TGDView::GiveBackEvents() {
    TViewControl& c = *CTR;
    c.OnPaint = OldOnPaint;
    c.OnClick = OldOnClick;
    c.OnMouseMove = OldOnMouseMove;
    c.OnMouseDown = OldOnMouseDown;
    c.OnMouseUp = OldOnMouseUp;
    c.OnDblClick = OldOnDblClick;
    if (c.IsForm())
        c.OnMouseWheel = OldOnMouseWheel;
    if (!FEventForm)
        return;
    TViewControl& f = *FEventForm;
    if (FResizeTaken)
        f.OnResize = OldOnResize;
    f.OnMouseEnter = OldOnMouseEnter;
    f.OnMouseLeave = OldOnMouseLeave;
    f.OnDestroy = OldOnDestroy;
    f.OnCloseQuery = OldOnCloseQuery;
    f.OnKeyDown = OldOnKeyDown;
    f.OnKeyUp = OldOnKeyUp;
}

void TGDView::SetParView(TGDView* Value) {
    FParView = Value ? Value : this;
}

// Events of the control

void TGDView::EventPaint(TViewControl* Sender) {
    if (OldOnPaint)
        OldOnPaint(Sender);
    Paint(Sender);
}

void TGDView::MouseMove(TViewControl* Sender, TShiftState Shift, int32_t X, int32_t Y) {
    if (!FBRO || FBRO->CanAcceptEvent > 0)
        return;
    if (OldOnMouseMove)
        OldOnMouseMove(Sender, Shift, X, Y);
    if (FBRO->JeDown) {
        FBRO->JeDown = false;
        return;
    }
    FBRO->LMM = ScrToWorld(X, Y);
    FBRO->Shift = Shift;
    FBRO->RegisterMessage(GDM_MOUSEMOVE, X, Y, Shift, mbLeft, FBRO->LMM, this, 0);
}

void TGDView::RegisterButton(uint16_t Code, int32_t X, int32_t Y, TShiftState Shift, TMouseButton Button) {
    FBRO->LMM = ScrToWorld(X, Y);
    FBRO->Shift = Shift;
    FBRO->Button = Button;
    if (Code == GDM_MOUSEDOWN)
        FBRO->JeDown = true;
    FBRO->RegisterMessage(Code, X, Y, Shift, Button, FBRO->LMM, this, 0);
}

void TGDView::MouseDown(TViewControl* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (OldOnMouseDown)
        OldOnMouseDown(Sender, Button, Shift, X, Y);
    if (!FBRO)
        return;
    RegisterButton(GDM_MOUSEDOWN, X, Y, Shift, Button);
    if (CTR && CTR->IsForm()) {
        TMessageBus& bus = MessageBus();
        bus.Post(bus.MainWindow(), GDM_VIEWCMD, 0, this);
    }
}

void TGDView::MouseUp(TViewControl* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (OldOnMouseUp)
        OldOnMouseUp(Sender, Button, Shift, X, Y);
    if (FBRO)
        RegisterButton(GDM_MOUSEUP, X, Y, Shift, Button);
}

void TGDView::MouseWheel(TViewControl* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos,
                         bool& Handled) {
    if (OldOnMouseWheel)
        OldOnMouseWheel(Sender, Shift, WheelDelta, MousePos, Handled);
    if (Handled || !FBRO || !FBRO->GDVA() || !CTR)
        return;
    const TPoint p = CTR->ScreenToClient(MousePos);
    FBRO->LMM = ScrToWorld(p.X, p.Y);
    FBRO->Shift = Shift;
    FBRO->RegisterMessage(GDM_WHEEL, p.X, p.Y, Shift, mbLeft, FBRO->LMM, this, WheelDelta);
    Handled = true;
}

void TGDView::RegisterKey(uint16_t Code, uint16_t& Key, TShiftState Shift) {
    if (!FBRO)
        return;
    FBRO->Shift = Shift;
    if (Key == 0)
        return;
    FBRO->RegisterMessage(Code, Key, 0, Shift, mbLeft, {0, 0}, this, 0);
    Key = 0;
}

void TGDView::EventKeyDown(TViewControl* Sender, uint16_t& Key, TShiftState Shift) {
    if (OldOnKeyDown)
        OldOnKeyDown(Sender, Key, Shift);
    RegisterKey(GDM_KEYDOWN, Key, Shift);
}

void TGDView::EventKeyUp(TViewControl* Sender, uint16_t& Key, TShiftState Shift) {
    if (OldOnKeyUp)
        OldOnKeyUp(Sender, Key, Shift);
    RegisterKey(GDM_KEYUP, Key, Shift);
}

void TGDView::EventClick(TViewControl* Sender) {
    if (OldOnClick)
        OldOnClick(Sender);
    if (FBRO)
        FBRO->RegisterMessage(GDM_CLICK, 0, 0, {}, mbLeft, {0, 0}, this, 0);
}

void TGDView::MouseEnter(TViewControl* Sender) {
    if (OldOnMouseEnter)
        OldOnMouseEnter(Sender);
    if (!FBRO)
        return;
    if (FBRO->ObjIdentifikace == 2)
        FBRO->ObjIdentifikace = 0;
    if (FBRO->ObjIdentifikace == 255) {
        TMessageBus& bus = MessageBus();
        bus.Post(bus.MainWindow(), GDM_STATUSTEXT, 0, Disp().ShellStatusText);
    }
    FBRO->SetGDVA(this);
}

void TGDView::MouseLeave(TViewControl* Sender) {
    if (OldOnMouseLeave)
        OldOnMouseLeave(Sender);
}

void TGDView::EventOnCloseQuery(TViewControl* Sender, bool& CanClose) {
    CanClose = true;
    if (OldOnCloseQuery)
        OldOnCloseQuery(Sender, CanClose);
    if (!CanClose || !FBRO)
        return;
    FBRO->TIM.Enabled = false;
    ++FBRO->CanAcceptEvent;
    KeyAbort = true;
    FBRO->IncRedrawBlocked();
    FBRO->Status = StatAborted;
}

// The control is not touched any more: its handlers are not given back and the broker reaches it
// no longer.
void TGDView::EventDestroy(TViewControl* Sender) {
    if (OldOnDestroy)
        OldOnDestroy(Sender);
    CTRDestroyed = true;
    CTR = nullptr;
    FEventForm = nullptr;
    if (!FBRO)
        return;
    FBRO->DecRedrawBlocked();
    --FBRO->CanAcceptEvent;
    FBRO->Status = StatIdle;
}

// Sources in the view

bool TGDView::IsAnimated(const TGDSource* G) const {
    return FBRO && G == FBRO->GDSAnim.get();
}

bool TGDView::IsCounted(const TGDSource* G) const {
    return !TypeContains(G, "Edit") && !IsAnimated(G);
}

bool TGDView::IsRaster(const TGDSource* G) const {
    return TypeContains(G, "Bitmap");
}

bool TGDView::IsVector(const TGDSource* G) const {
    return !IsRaster(G) && IsCounted(G);
}

void TGDView::FreeParam(size_t Index) {
    std::unique_ptr<TGdsVParam> p = std::move(GDSV[Index]);
    GDSV.erase(GDSV.begin() + static_cast<std::ptrdiff_t>(Index));
    if (GDSMRec == p.get())
        GDSMRec = nullptr;
    if (p->GDS->CurrentParam == p.get())
        p->GDS->CurrentParam = nullptr;
}

void TGDView::AddGDS(TGDSource* G) {
    if (!G)
        return;
    auto p = std::make_unique<TGdsVParam>(G);
    p->Vaha2 = static_cast<uint16_t>(GDSV.size() + 1);
    AddGDS(std::move(p));
}

void TGDView::AddGDS(std::unique_ptr<TGdsVParam> Param) {
    TGDSource* G = Param ? Param->GDS : nullptr;
    if (!G)
        return;
    GDSV.push_back(std::move(Param));
    G->AddGdv(this);
    if (IsCounted(G))
        ++(IsRaster(G) ? FRasterCount : FVectorCount);
    GDSSorted = false;
    FFitAll = false; // the new layer may lie outside
}

void TGDView::DelGDS(TGDSource* G) {
    for (size_t i = GDSV.size(); i-- > 0;) {
        if (GDSV[i]->GDS != G)
            continue;
        if (IsCounted(G)) {
            int32_t& count = IsRaster(G) ? FRasterCount : FVectorCount;
            if (count > 0)
                --count;
        }
        FreeParam(i);
        return;
    }
}

void TGDView::EraseGDS() {
    for (size_t i = GDSV.size(); i-- > 0;) {
        if (!(GDSV[i]->Stat & GdsvErase))
            continue;
        TGDSource* g = GDSV[i]->GDS;
        if (g->DSFlag & DsfVarDraw)
            g->SetVarDraw(this);
        else
            g->CurrentParam = nullptr;
        FreeParam(i);
    }
}

// A source bound to the view forgets it.
void TGDView::ClearAllGDS() {
    for (size_t i = GDSV.size(); i-- > 0;) {
        TGDSource* g = GDSV[i]->GDS;
        g->DelGdv(this);
        FreeParam(i);
        if (g->CurrentView == this)
            g->CurrentView = nullptr;
    }
    FRasterCount = 0;
    FVectorCount = 0;
}

int32_t TGDView::IndexOfGds(const TGDSource* Gds) const {
    const auto& list = FParView->GDSV;
    for (size_t i = list.size(); i-- > 0;)
        if (list[i]->GDS == Gds)
            return static_cast<int32_t>(i);
    return -1;
}

TGdsVParam* TGDView::FindParam(int32_t Id) const {
    const auto& list = FParView->GDSV;
    for (size_t i = list.size(); i-- > 0;)
        if (list[i]->GDS->ID_REG() == Id)
            return list[i].get();
    return nullptr;
}

int32_t TGDView::DS_GetVisible(int32_t Id) const {
    const TGdsVParam* p = FindParam(Id);
    if (!p)
        return -1;
    return (p->Stat & GdsvHidden) ? 0 : 1;
}

bool TGDView::SetHidden(TGdsVParam& p, bool Show) {
    const uint16_t old = p.Stat;
    p.Stat = Show ? static_cast<uint16_t>(p.Stat & ~GdsvHidden) : static_cast<uint16_t>(p.Stat | GdsvHidden);
    if (p.Stat == old)
        return false;
    FFitAll = false;
    return true;
}

uint8_t TGDView::DS_SetVisible(int32_t Id, bool Show) {
    TGdsVParam* p = FindParam(Id);
    if (!p)
        return 255;
    SetHidden(*p, Show);
    return Show ? 1 : 0;
}

void TGDView::SetAllVisible(bool Show, bool Raster) {
    for (auto& up : FParView->GDSV) {
        TGdsVParam& p = *up;
        TGDSource* g = p.GDS;
        if (Raster ? !IsRaster(g) : !IsVector(g))
            continue;
        const bool varDraw = g->DSFlag & DsfVarDraw;
        if (p.Stat & GdsvExcluded) {
            if (varDraw)
                g->SetVarDraw(this);
            continue;
        }
        if (varDraw && !(g->VarDrawTyp(this, 1) & 1))
            continue;
        SetHidden(p, Show);
    }
}

void TGDView::AllTbm(bool Show) {
    SetAllVisible(Show, true);
}

void TGDView::AllVect(bool Show) {
    SetAllVisible(Show, false);
}

bool TGDView::CountsVisible(const TGdsVParam& p) {
    if (p.Stat & (GdsvHidden | GdsvExcluded))
        return false;
    if (p.GDS->DSFlag & DsfVarDraw)
        return p.GDS->VarDrawTyp(this, 1) & 1;
    return p.GDS->TestDrawing();
}

bool TGDView::IsVisibleTbm() {
    const auto& list = FParView->GDSV;
    return std::any_of(list.begin(), list.end(),
                       [this](const auto& p) { return IsRaster(p->GDS) && CountsVisible(*p); });
}

bool TGDView::IsVisibleVect() {
    const auto& list = FParView->GDSV;
    return std::any_of(list.begin(), list.end(),
                       [this](const auto& p) { return IsVector(p->GDS) && CountsVisible(*p); });
}

void TGDView::TbmRasVisible(int32_t& nRas, int32_t& nVec) {
    nRas = 0;
    nVec = 0;
    for (auto& p : FParView->GDSV) {
        if (IsRaster(p->GDS) && CountsVisible(*p))
            ++nRas;
        else if (IsVector(p->GDS) && CountsVisible(*p))
            ++nVec;
    }
}

int32_t TGDView::GetOpenTyp() {
    // By index: a source drawn by variable drawing may open layers of its own here (a register's sheets).
    const auto& list = FParView->GDSV;
    for (size_t i = 0; i < list.size(); ++i)
        if (TGDSource* g = list[i]->GDS; g->DSFlag & DsfVarDraw) {
            g->SetVarDraw(this);
            g->VarDrawTyp(this, 0);
        }
    return (IsVisibleTbm() ? 1 : 0) | (IsVisibleVect() ? 2 : 0);
}

void TGDView::ChangeVParam(TGDSource* G, const TFeatProc& V) {
    const int32_t i = IndexOfGds(G);
    if (i < 0)
        return;
    TGdsVParam* p = FParView->GDSV[static_cast<size_t>(i)].get();
    TellFeatProc(p, FeatParFreed);
    if (V)
        V(p, FeatParCreated);
}

// Coordinates

TDPoint TGDView::ScrToWorld(int32_t x, int32_t y) const {
    return TransformDP(CanToWorld, {static_cast<double>(x), static_cast<double>(y)});
}

TPoint TGDView::LWorldToScr(int32_t x, int32_t y) const {
    const TDPoint p = TransformDP(WorldToCan, {static_cast<double>(x), static_cast<double>(y)});
    const double px = std::nearbyint(p.X);
    const double py = std::nearbyint(p.Y);
    auto fits = [](double v) { return v >= -2147483648.0 && v <= 2147483647.0; };
    if (!fits(px) || !fits(py)) // also NaN
        return {-1, -1};
    return {static_cast<int32_t>(px), static_cast<int32_t>(py)};
}

TDPoint TGDView::CanToPresent(int32_t x, int32_t y) const {
    return TransformDP(InvertTransf(PresentToCan), {static_cast<double>(x), static_cast<double>(y)});
}

void TGDView::ComputePresentPoint() {
    const TDRect c = DClipRect();
    PresentPoint = TransformDP(InvertTransf(PresentToCan), {(c.X1 + c.X2) / 2, (c.Y1 + c.Y2) / 2});
}

void TGDView::SetClipRect(const TRect& Value) {
    fVClipRect = Value;
    FHRgn = Value;
}

TDRect TGDView::DClipRect() const {
    return {static_cast<double>(fVClipRect.Left), static_cast<double>(fVClipRect.Top),
            static_cast<double>(fVClipRect.Right), static_cast<double>(fVClipRect.Bottom)};
}

double TGDView::DClipWidth() const {
    const TDRect c = DClipRect();
    return c.X2 - c.X1;
}

double TGDView::DClipHeight() const {
    const TDRect c = DClipRect();
    return c.Y2 - c.Y1;
}

int64_t TGDView::FCPAsComp() const {
    return std::bit_cast<int64_t>(FCanvasProperties);
}

void TGDView::SetFCPAsComp(int64_t Value) {
    FCanvasProperties = std::bit_cast<TDispHdr>(Value);
}

// Background, drawing and navigation

void TGDView::SetCerneOkno(bool Value) {
    const TColor background = Value ? GdvBlack : GdvWhite;
    if (background == FBegColor)
        return;
    FBegColor = background;
    FCerneOkno = Value;
    FColorDrag = Value ? GdvWhite : GdvBlack;
    SetGlobDrawModes(Value);
    Hilite_Pen = Disp().GdbHilitePens.Pen;
    Hilite_New = Disp().GdbHilitePens.New;
    MessageBus().PostToAllForms(GDM_BLACKWINDOW, Value ? 1 : 0, this);
    if (FBRO)
        Invalidate();
}

void TGDView::FillBmpBackground() {
    if (BMP)
        BMP->FillRect({0, 0, BMP->Width(), BMP->Height()}, FBegColor);
}

// Cursors

void TGDView::SetPomCur(int32_t C_Id, bool aShow) {
    if (pomcur)
        pomcur->SetPomCur(C_Id, aShow);
}

void TGDView::ReCreatePomCur() {
    if (pomcur)
        pomcur->ReCreatePomCur();
}

void TGDView::ShowPomCur() {
    if (pomcur)
        pomcur->ShowCur();
}

bool TGDView::HidePomCur() {
    if (!pomcur)
        return false;
    const bool byl = pomcur->Naznaceno;
    pomcur->HideCur();
    return byl;
}

void TGDView::MovePomCur(const TDPoint& P) {
    if (pomcur)
        pomcur->SetXY(P);
}

void TGDView::ShowPomSipka() {
    if (pomSipka)
        pomSipka->SetVisible(true);
}

void TGDView::HidePomSipka() {
    if (pomSipka)
        pomSipka->SetVisible(false);
}

void TGDView::MovePomSipka(const TDPoint& P) {
    if (pomSipka)
        pomSipka->SetXY(P);
}

// The view's search tree of drawn elements (DGBroker_ViewTree.cpp).
std::unique_ptr<TViewTree> TGDView::NewViewTree() {
    return std::make_unique<TViewTree>(this);
}

std::unique_ptr<TGdViewPomCur> TGDView::NewPomCur() {
    return std::make_unique<TGdViewPomCur>(this);
}

std::unique_ptr<TGdViewPomCur1> TGDView::NewPomSipka(const std::string& jm) {
    return TGdViewPomCur1::CreateJmRes(this, jm);
}

bool EditViewParams(TGDView& View, TGDSource& Gds) {
    const auto paramOf = [&View, &Gds]() -> TGdsVParam* {
        for (const auto& p : View.ParView()->GDSV)
            if (p->GDS == &Gds)
                return p.get();
        return nullptr;
    };
    TGdsVParam* par = paramOf();
    if (!par || !Gds.FeatProc1())
        return false;
    par->Stat &= static_cast<uint16_t>(~GdsvLevelsChanged);
    const TFeatProc edit = Gds.FeatProc1(); // a copy: the editor's loop may change the source's
    const TPassHold<TGDView> viewHold(View);
    const TPassHold<TGDSource> gdsHold(Gds);
    edit(par, FeatParEdit);
    return paramOf() == par && (par->Stat & GdsvLevelsChanged);
}

} // namespace tarvo
