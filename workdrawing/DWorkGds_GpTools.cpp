// The tools of the work drawing that open other subsystems' windows bound to it (nodes, line and
// numbering checks, the comparison of drawings, the geometric plan's windows), start the store's
// conversions of the whole drawing, and edit the plan's header.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_GpPorts.h"
#include "workdrawing/DWorkGds_Launch.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/MainPomPort.h"

#include "display/DGBroker.h" // TPassHold
#include "display/DgContext.h"
#include "display/DgElem.h"
#include "display/GdsPm.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "store/DWorkObj_Repos.h"

#include <functional>

namespace tarvo {

namespace {

// The application's window of the class; a new one is made, bound to the drawing and prepared by
// onNew. None when no window of the class can be made.
TAppWindow* WindowOnce(TWinClass c, TGdsPoly* g, const std::function<void(TAppWindow&)>& onNew = {}) {
    if (TAppWindow* w = WorkAppWindow(c, false))
        return w;
    TAppWindow* w = WorkAppWindow(c, true);
    if (w) {
        BindWindow(*w, g);
        if (onNew)
            onNew(*w);
    }
    return w;
}

// A refusal: the beep and the temporary status text.
void Refuse(const std::string& text) {
    platform::Beep();
    MainPomPort().TmpStatus(text);
}

} // namespace

TCloseWindow::~TCloseWindow() {
    if (W)
        W->Close();
}

void TGdsPoly::LyxNajdiUzly() {
    LyxBodyDiluGP(0);
}

void TGdsPoly::LyxBodyDiluGP(int32_t typ) {
    TAppWindow* w = WindowOnce(TWinClass::TFLyxUzly, this, [typ](TAppWindow& nw) {
        if (auto* u = dynamic_cast<TLyxUzlyWindow*>(&nw))
            u->SetTypUzlu(typ);
    });
    if (w)
        w->Show();
}

void TGdsPoly::KrizLineX() {
    if (auto* t = dynamic_cast<TTestSpRWindow*>(WindowOnce(TWinClass::TFTestSpR_Tr, this)))
        t->KrizeniHranX();
}

void TGdsPoly::TestLine() {
    if (TAppWindow* w = WindowOnce(TWinClass::TFTestSpR_Tr, this))
        w->Show();
}

void TGdsPoly::TestLineLpis() {
    TestLine();
    if (auto* t = AppWindowAs<TTestSpRWindow>(TWinClass::TFTestSpR_Tr))
        t->BtnLpis();
}

namespace {

// The application's window of the class made anew (one open is closed and what it posted delivered),
// bound to the drawing, as the interface the caller runs; none without one.
template <class T> T* FreshWindow(TWinClass c, TGdsPoly* g) {
    TAppWindow* w = NewAppWindow(c);
    if (!w)
        return nullptr;
    BindWindow(*w, g);
    return dynamic_cast<T*>(w);
}

} // namespace

void TGdsPoly::SezTestMdb() {
    if (auto* t = FreshWindow<TSezTestMdbWindow>(TWinClass::TFQydTestSezMdb, this))
        t->TestMdb(true);
}

void TGdsPoly::SezTestExecute() {
    // The test rewrites list points and vertices by the thousand; the list's window shows them afterwards.
    if (GridObj() && GridObj()->HandleAllocated())
        GridObj()->Close();
    if (auto* t = FreshWindow<TSezTestWindow>(TWinClass::TFQydTestSez, this))
        t->SezTest2(true);
}

void TGdsPoly::GpVyberDotcene() {
    EndCommand();
    TAppWindow* w = WindowOnce(TWinClass::TFTvorGP1, this);
    const TCloseWindow close{w};
    if (auto* gp = dynamic_cast<TTvorGP1Window*>(w))
        gp->DotceneDoCSV();
}

void TGdsPoly::PlochujGP() {
    EndCommand();
    if (WorkAppWindow(TWinClass::TFTvorGP1, false))
        return;
    TAppWindow* w = WorkAppWindow(TWinClass::TFTvorGP1, true);
    if (!w)
        return;
    InitGP();
    BindWindow(*w, this);
    w->Show();
}

void TGdsPoly::LyxBonityGP() {
    EndCommand();
    InitGP();
    const TGpDataPort* gp = WorkGdsCtx().UGpData.get();
    if (!gp)
        return;
    if (gp->GpSpecial()) {
        Refuse("GP nepracuje s bonitami !");
        return;
    }
    if (gp->PocetParcel() == 0) {
        Refuse("GP nemá zadánu žádnou parcelu !");
        return;
    }
    if (!gp->MaDbLink()) {
        Refuse("Není připojena DB. Zkontrolujte aktivní výkres.");
        return;
    }
    WindowOnce(TWinClass::TFBonityGP, this, [](TAppWindow& nw) { nw.Show(); });
}

namespace {

// A conversion of the whole drawing by the store: the counts it gives and its milliseconds.
using TStoreConversion = std::function<void(TAbstractRepos&, int32_t& in, int32_t& out, uint32_t& ms)>;

// The conversion run, its status text shown (pattern of the counts and seconds, or the text of a
// conversion that found nothing) and every view redrawn.
void StoreTool(TAbstractRepos* r, const TStoreConversion& run, const char* pattern, const char* nothing) {
    if (!r)
        return;
    int32_t in = 0, out = 0;
    uint32_t ms = 0;
    run(*r, in, out, ms);
    MainPomPort().PisStatus(nothing && in == 0 ? std::string(nothing)
                                               : platform::Format(pattern, {in, out, ms / 1000.0}));
    RedrawAll();
}

constexpr const char* NoAreal = "Náhrada areálů - výběr neobsahuje žádný areál.";

} // namespace

void TGdsPoly::LyxSplitPoly() {
    StoreTool(
        FObj.get(), [](TAbstractRepos& r, int32_t& in, int32_t& out, uint32_t& ms) { r.SplitPolyline(in, out, 0, ms); },
        "%d Poly rozloženo na %d úseček %0.2f sec.", nullptr);
}

void TGdsPoly::LyxArealToShape() {
    StoreTool(
        FObj.get(), [](TAbstractRepos& r, int32_t& in, int32_t& out, uint32_t& ms) { r.ArealToShape(in, out, ms); },
        "%d areálů nahrazeno %d výplněmi za %0.2f sec.", NoAreal);
}

void TGdsPoly::LyxArealToLine() {
    StoreTool(
        FObj.get(), [](TAbstractRepos& r, int32_t& in, int32_t& out, uint32_t& ms) { r.ArealToLine(in, out, ms); },
        "%d areálů nahrazeno %d liniemi za %0.2f sec.", NoAreal);
}

void TGdsPoly::LyxHledNvfID() {
    if (WorkAppWindow(TWinClass::TFLyxHledNvfID, false))
        return;
    if (TAppWindow* w = WindowOnce(TWinClass::TFLyxHledNvfID, this))
        w->Show();
}

void TGdsPoly::PopiskaGP_ZPMZ() {
    const auto& make = WorkGdsPorts().NewGpDataN;
    std::unique_ptr<TGpHdrPort> hdr =
        make ? make(*this, platform::ChangeFileExt(FObj ? FObj->GetFileName() : SourceName(), ".gpl")) : nullptr;
    InitGP();
    TGpDataPort* gp = WorkGdsCtx().UGpData.get();
    if (!hdr || !gp)
        return;
    gp->SaveToGpDataObjN(*hdr, 1);
    std::unique_ptr<TAppWindow> dlg = WorkNewWindow(TWinClass::TFGpHdr);
    auto* h = dynamic_cast<TGpHdrWindow*>(dlg.get());
    if (!h || !h->ShowModal(*hdr))
        return;
    gp->LoadFromGpDataObjN(*hdr, 1);
    if (!gp->FileName().empty())
        gp->SaveToFile();
}

void TGdsPoly::UrciOknoTyp() {
    const TGDSpom* spom = Disp().SpomGlob;
    const TGDSpomEl* fence = spom ? spom->Fence0El : nullptr;
    if (!fence)
        OknoTyp = 0;
    else
        OknoTyp = fence->EList() && (fence->EList()->Stat() & 1) ? 1 : 2;
}

void TGdsPoly::LyxZnToLine() {
    ShowModalBound(TWinClass::TFZnToLine, this);
}

namespace {

// The comparison window of the class with this drawing and a second one the user chose.
void PorovVykr(TGdsPoly& g, TWinClass c) {
    if (WorkAppWindow(c, false))
        return;
    EndCommand();
    TGDBroker* broker = g.BRO();
    TGdsPoly* second = g.VyberGdsPoly("Vyberte druhý výkres");
    // Either drawing may have gone while the chooser was open.
    if (!second || !broker || broker->IndexOf(&g) < 0 || broker->IndexOf(second) < 0)
        return;
    TAppWindow* w = WorkAppWindow(c, true);
    auto* p = dynamic_cast<TPorovQydWindow*>(w);
    if (!p)
        return;
    p->SetVyk(&g, second);
    {
        // The comparison pumps events: a drawing closed meanwhile goes when it has ended, and its window
        // closes.
        const TPassHold<TGDSource> holdG(g), holdSecond(*second);
        // A refused comparison leaves no window behind, so that the next one starts afresh.
        try {
            p->Napln();
            if (broker->IndexOf(&g) >= 0 && broker->IndexOf(second) >= 0)
                p->NeniVeDruhem();
        } catch (...) {
            if (WorkAppWindow(c, false) == w)
                w->Close();
            throw;
        }
    }
    if (WorkAppWindow(c, false) == w)
        w->Show();
}

} // namespace

void TGdsPoly::LyxPorovVykr() {
    PorovVykr(*this, TWinClass::TFPorovQYD);
}

void TGdsPoly::LyxPorovVykrVFK() {
    PorovVykr(*this, TWinClass::TFPorovQYDVfk);
}

} // namespace tarvo
