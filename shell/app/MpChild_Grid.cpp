// The map window's sheet grid and crosses with their snapping, its centring and scale inputs, the
// pointer put onto a point, and the clipboard items.
#include "shell/app/MpChild.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DSysUtil_Text.h" // FormatXYText
#include "foundation/SIGLIB_Transf.h"
#include "platform/Bitmap.h"
#include "platform/Canvas_Image.h" // BitmapImage
#include "raster/qt/Olupa.h"
#include "shell/DMainPom.h"
#include "shell/MpChild_Rules.h"
#include "shell/ShellContext.h"
#include "shell/ShellWindows.h"
#include "transform/ListJTSK.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <cmath>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr double GridKeepTolerance = 0.01; // metres
constexpr int32_t CrossSpacing[] = {500, 200, 100, 50};
constexpr platform::TCursor CentreCursor = 12;
// The address search shows the found point at 1:1000 at least when the view is smaller than 1:1250.
constexpr double HledAdrMinScale = 1.0 / 1250;
constexpr double HledAdrScale = 1.0 / 1000;

// Redrawing of the broker blocked while it lives.
class TRedrawBlock {
public:
    explicit TRedrawBlock(TGDBroker& b) : FB(b) { FB.IncRedrawBlocked(); }
    ~TRedrawBlock() { FB.DecRedrawBlocked(); }
    TRedrawBlock(const TRedrawBlock&) = delete;
    TRedrawBlock& operator=(const TRedrawBlock&) = delete;

private:
    TGDBroker& FB;
};

platform::TPoint Rounded(const TDPoint& p) {
    return {int32_t(std::lround(p.X)), int32_t(std::lround(p.Y))};
}

void CopyText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace

void TMpChildF_::SetKrovKlad(int32_t scale) {
    TGDSpom* s = Disp().SpomGlob;
    if (!s || !FGDV)
        return;
    const bool known = scale == 500 || scale == 1000 || scale == 2000 || scale == 5000 || scale == 50000;
    if (!known) {
        s->DelElem_(FKrovGrid);
        FJeKrovKlad = false;
        FMerKlad = 0;
        FGDV->KrokKladu = nullptr;
        return;
    }
    const TDPoint size = ListJTSKRozmer(scale);
    const bool keep = FKrovGrid && s->IndexOfEl(FKrovGrid) >= 0 &&
                      std::abs(size.X - FKladRozmer.X) < GridKeepTolerance &&
                      std::abs(size.Y - FKladRozmer.Y) < GridKeepTolerance;
    if (!keep) {
        s->DelElem_(FKrovGrid);
        FKrovGrid = s->AddGrid({0, 0}, size, FGDV.get(), 0);
        FKladRozmer = size;
    }
    FJeKrovKlad = FKrovGrid != nullptr;
    FMerKlad = scale;
    FGDV->KrokKladu = FKrovGrid;
}

void TMpChildF_::SetKrovKriz(int32_t code) {
    TGDSpom* s = Disp().SpomGlob;
    if (!s || !FGDV)
        return;
    s->DelElem_(FKrovKriz);
    FJeKrovKriz = false;
    FMerKriz = 0;
    FGDV->KrokKrizku = nullptr;
    if (code <= 0 || code > int32_t(std::size(CrossSpacing)))
        return;
    const double step = CrossSpacing[code - 1];
    FKrovKriz = s->AddGrid({0, 0}, {step, step}, FGDV.get(), 1);
    FJeKrovKriz = FKrovKriz != nullptr;
    FMerKriz = int32_t(10 * step);
    FGDV->KrokKrizku = FKrovKriz;
}

void TMpChildF_::DeleteGridElements() {
    if (TGDSpom* s = Disp().SpomGlob)
        for (TGDSpomEl** e : {&FKrovGrid, &FKrovKriz, &Kriz2880, &Ram2880})
            s->DelElem_(*e);
    if (FGDV) {
        FGDV->KrokKladu = nullptr;
        FGDV->KrokKrizku = nullptr;
    }
}

void TMpChildF::UchytGrid(const TDPoint& p, double radius) {
    TGDSpom* s = Disp().SpomGlob;
    if (!s || !s->BlObj || !Disp().BlizkeGlob)
        return;
    THledGlob& h = Disp().HledGlob;
    const uint16_t par = h.HledPar;
    const double dist = h.HledDist;
    TBlizkeGds& found = *Disp().BlizkeGlob;
    auto offer = [&](int32_t n) {
        if (n > 0)
            found.ZaradBlizke(*s->BlObj);
    };
    if (FJeKrovKriz && FKrovKriz)
        offer(s->FindGrid(FKrovKriz, p, radius));
    if (FJeKrovKlad && FKrovGrid)
        offer(s->FindGrid(FKrovGrid, p, radius));
    if (Najezd2880 && Kriz2880)
        offer(s->FindGrid(Kriz2880, p, 2 * radius));
    else if (Ram2880)
        offer(s->FindNearInElem(p, 2, radius, Ram2880));
    h.HledPar = par;
    h.HledDist = dist;
}

void TMpChildF_::StredClick() {
    auto* dialog = dynamic_cast<TPointEntryWindow*>(ShellWindows().Get(TWinClass::TFVlozXY));
    TDPoint p;
    if (!dialog || !FGDV || !dialog->Execute(p))
        return;
    FGDV->StredOkna(p);
    FControl->setFocus();
    MainPom().NaznacIdent(p);
}

void TMpChildF_::DoMeritkoClick() {
    TMainPom* pom = MainPomPtr();
    if (!pom || !pom->GDB || !FGDV || DoMeritkoSc <= 0)
        return;
    const char* hint = Disp().ShellSettings.English ? "Click to center point" : "Zvolte střed okna";
    TDPoint p;
    const QPointer<TMpChildF_> self(this);
    if (!pom->ZadejBodOkna(CentreCursor, hint, p) || !self || !FGDV)
        return;
    {
        const TRedrawBlock block(*pom->GDB);
        FGDV->SetScale(1.0 / DoMeritkoSc);
    }
    if (!FGDV->StredOkna(p))
        FGDV->Invalidate();
}

void TMpChildF_::HledAdrBod_() {
    auto* search = dynamic_cast<TAddressSearchWindow*>(ShellWindows().Get(TWinClass::TFHledAdr));
    if (!search || !FGDV)
        return;
    const TDPoint centre = FGDV->ScrToWorld(FControl->ClientWidth() / 2, FControl->ClientHeight() / 2);
    TDPoint found;
    const QPointer<TMpChildF_> self(this);
    if (!search->Execute(centre, found) || !self || !FGDV)
        return;
    if (FGDV->FQScale < HledAdrMinScale)
        FGDV->SetScale(HledAdrScale);
    FGDV->StredOkna(found);
    FControl->setFocus();
    MainPom().NaznacIdent(found);
}

void TMpChildF_::PointerToTarget() {
    TMainPom* pom = MainPomPtr();
    if (!pom || !pom->GDB || !FGDV)
        return;
    const TRedrawBlock block(*pom->GDB);
    TDPoint t = Disp().PointerTarget;
    const TDRect& lim = FGDV->ReferLimitsIn;
    if (!DPointInDRect(t, lim))
        t = {(lim.X1 + lim.X2) / 2, (lim.Y1 + lim.Y2) / 2};
    const platform::TPoint c = Rounded(TransformDP(FGDV->WorldToCan, t));
    if (TFLupa* lupa = TheLupa())
        lupa->hide();
    FControl->SetPointerPos({c.X - 1, c.Y - 1});
    FControl->repaint();
    const QPointer<TMpChildF_> self(this);
    MessageBus().processPendingMessages();
    if (self) // the messages may have closed the window
        FControl->SetPointerPos(c);
}

// The clipboard items

void TMpChildF::DoSchrankyClick() {
    TGDView* v = GDV();
    if (!v)
        return;
    platform::TBitmap bmp;
    bmp.SetSize(Control().ClientWidth(), Control().ClientHeight());
    v->ForClipBoard = true;
    v->Print(&bmp.Canvas());
    v->ForClipBoard = false;
    QGuiApplication::clipboard()->setImage(platform::BitmapImage(bmp));
}

void TMpChildF::XYDoSchrankyClick() {
    TDPoint p;
    if (MainPom().XY_DoSchranky(p))
        CopyText(FormatXYText(p, TextCtx().XYFormatDesc));
}

void TMpChildF::DelkaDoSchrankyClick() {
    TDPoint r;
    if (MainPom().ZadejSmDel(r, false))
        CopyText(LengthClipText(r.X, TextCtx().XYFormatDesc.DecSep));
}

void TMpChildF::SmerDoSchrankyClick(bool smerX) {
    TDPoint r;
    if (MainPom().ZadejSmDel(r, false))
        CopyText(DirectionClipText(r.Y, smerX, TextCtx().XYFormatDesc.DecSep));
}

} // namespace tarvo
