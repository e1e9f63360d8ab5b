// The helper's point input: the snap search for one event of a view, the finder's candidates it
// leaves, the identification and current-point marks, and the fix flags of line input.
#include "shell/DMainPom.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgData.h"
#include "display/GdsPm.h"
#include "pointlists/SezObj0.h" // SezBodKZobrazeni, GDM_MARKPOINT
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/UActLst.h"

#include <limits>

namespace tarvo {

using platform::MessageBus;
using platform::TMessageBus;
using platform::TShiftState;

namespace {

constexpr uint16_t SnapIntersection = 6;
constexpr int32_t PickPixels = 3;
constexpr uint16_t NoListFallback = 0x400;

// A source the view lets the search snap to.
bool Searchable(const TGdsVParam& p) {
    return (p.Stat & GdsvSnap) && !(p.Stat & (GdsvHidden | GdsvExcluded)) && p.GDS &&
           !(p.GDS->DSFlag & DsfNoSnap);
}

} // namespace

void TMainPom::Identifikace0(TGDView& v, const TEventRec& e, bool mainWindowSearch) {
    TDisplayContext& d = Disp();
    THledGlob& h = d.HledGlob;
    TBlizkeGds& found = *d.BlizkeGlob;
    const uint16_t snap = h.HledPar;
    const double radius = PickPixels * v.PixelQ;
    d.ShellSettings.PickRadius = radius;
    if (snap != SnapIntersection)
        found.Clear();
    if (e.evShift == TShiftState{platform::ssCtrl, platform::ssLeft} || snap == 0) {
        PseudoBlizkyBod(e.evP);
        return;
    }
    if (snap == SnapIntersection)
        return;
    const uint16_t word = LibTypeCtx().HledTypAkt;
    const bool altLeft = e.evShift.Contains(platform::ssAlt) && e.evShift.Contains(platform::ssLeft);
    const uint16_t kind = altLeft || !(word & 2) ? 1 : snap;
    const TGDSource* only = mainWindowSearch && Cmd == 0 ? nullptr : h.OnlyGds;

    // Searching pumps no messages, but a source may leave meanwhile: walk a snapshot.
    std::vector<TGDSource*> sources;
    for (const auto& p : v.FParView->GDSV)
        if (Searchable(*p))
            sources.push_back(p->GDS);
    for (TGDSource* g : sources) {
        if ((only && g != only) || g == h.SkipGds || v.FParView->IndexOfGds(g) < 0)
            continue;
        if (mainWindowSearch && !g->TestDrawing())
            continue;
        g->FindNearest(e.evP, kind, radius, e.evShift);
        if (g->BlObj)
            found.ZaradBlizke(*g->BlObj);
    }
    if (GridSnap)
        GridSnap(v, e.evP, radius);
    h.HledPar = snap;
    if (Digitalizace() && snap == 2 && found.nBlizObj == 0 && !(mainWindowSearch && (word & NoListFallback)))
        PseudoBlizkyBod(e.evP);
}

void TMainPom::PseudoBlizkyBod(const TDPoint& p) {
    TBlizkeGds& found = *Disp().BlizkeGlob;
    found.Clear();
    TBlizObj b;
    b.o.Source = PomEdit ? PomEdit->GdsHandle() : 0;
    b.o.Data.IDO4 = -1;
    b.o.Data.P[0] = p;
    b.o.Data.P[1] = UndefDPoint;
    b.o.Data.KK.K_O = 8;
    THledRec hl;
    hl.aHledPar = 0;
    found.AddBlizObj(b, hl);
}

void TMainPom::NaznacIdent(const TDPoint& p) {
    TGDSpom* s = Disp().SpomGlob;
    if (!s)
        return;
    if (s->Bod0El) {
        s->Bod0El->CentrToXY(p);
        s->Bod0El->ShowEl();
    } else {
        s->Bod0El = s->AddPunkt(p, 5, 12, 0, Disp().MarkColors[7], 1, 0, 0);
    }
}

void TMainPom::NaznacAktBod(const TDPoint& p) {
    if (p.X == std::numeric_limits<double>::max())
        return;
    TObjSelect& o = SezBodKZobrazeni();
    o = {};
    o.Source = PomEdit ? PomEdit->GdsHandle() : 0;
    o.Data.IDO4 = -1;
    o.Data.SetIPoz(-1);
    o.Data.SetIVert(-1);
    o.Data.P[0] = p;
    o.Data.P[1] = UndefDPoint;
    o.Data.KK.K_O = 8;
    MessageBus().Send(MessageBus().MainWindow(), GDM_MARKPOINT, 1);
}

uint8_t TMainPom::FixEdLineStat() const {
    return GDB ? GDB->FixEdLineStat_() : 0;
}

void TMainPom::SetFixEdLineStat(uint8_t flags) {
    if (!GDB)
        return;
    GDB->SetFixEdLineStat(flags);
    if (TFCmdLst* table = CmdLstPtr()) {
        const std::pair<const char*, uint8_t> checks[] = {{"fx_SmerAuto", 2}, {"fx_Smer", 1}, {"fx_Length", 16}};
        for (const auto& [name, bit] : checks)
            if (TCmdAction* a = table->ActionListFix.FindName(name))
                a->SetChecked((flags & bit) != 0);
    }
    TMessageBus& bus = MessageBus();
    bus.Post(bus.MainWindow(), GDM_VIEWCMD, 0, int64_t{-1});
    bus.PostToAllForms(GDM_FIXSTAT, flags);
}

} // namespace tarvo
