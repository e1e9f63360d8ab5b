/*
 * Keeps the lists of registered sources and views in step and passes most operations on to each
 * member of one list or the other. Registration is symmetrical: a new source is added to every
 * view and a new view receives every source, so the order in which they arrive does not matter.
 * Ownership is separate from registration, as a source may be registered without belonging to the
 * broker. Redrawing mostly goes through a state mark on the views, which a later cyclic pass turns
 * into painting. The start-up function at the end has to run before code that relies on the
 * display context and its drawing hooks.
 */
#include "display/DGBroker.h"
#include "display/DgContext.h"

#include "display/DGBroker_Export.h"
#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "display/DgData.h"
#include "display/DgData_SelDef.h"
#include "foundation/DLibType.h"
#include "platform/Messages.h"

#include <algorithm>

namespace tarvo {

namespace {
constexpr int32_t BrokerWorkArrays = 8000;
} // namespace

TGDBroker::TGDBroker() {
    // The work arrays have to be allocated before their addresses are taken in the next two lines;
    // AddGDS later hands the same two pointers to each source, so all sources share one scratch
    // area.
    AlokujPracPole(BrokerWorkArrays);
    AP = PracPoleBodu();
    ADescB = PracPolePoctu();
    GDSAnim = CreateDS<TGDAnimatedSource>(this);
    // The callback holds a bare pointer to this broker, which is why the destructor switches the
    // timer off before it takes anything apart.
    TIM.OnTimer = [this] { TimerTick(); };
    W_BlObj = std::make_unique<TBlizkeGds>();
}

// Sources and views outlive the broker; they only forget it. Owned sources are freed as DelGDS frees
// them: one that a pass still holds goes when the pass ends.
TGDBroker::~TGDBroker() {
    // Set before anything is released: from here on IsSelection and CountSelection answer false
    // and 0 without touching a source.
    FDestroying = true;
    TIM.Enabled = false;
    for (TGDView* v : GDV) {
        // The back pointer goes first, so that the view empties its source list with no way back
        // to a broker that is being taken apart.
        v->FBRO = nullptr;
        v->ClearAllGDS();
    }
    for (TGDSource* g : GDS_L)
        g->FBRO = nullptr;
    GDS_L.clear();
    GDV.clear();
    fGDVA = nullptr;
    SymGPS.bmp = nullptr;
    // Moving the list into a local leaves FComponents empty, so Owns already answers false for
    // these sources while FreeGds works on them.
    std::vector<std::unique_ptr<TGDSource>> owned = std::move(FComponents);
    for (std::unique_ptr<TGDSource>& g : owned)
        FreeGds(std::move(g));
}

TGDSource* TGDBroker::InsertComponent(std::unique_ptr<TGDSource> G) {
    if (!G)
        return nullptr;
    // This only takes ownership. The source reaches the views and gets a registration number
    // through AddGDS.
    FComponents.push_back(std::move(G));
    return FComponents.back().get();
}

void TGDBroker::AddGDS(TGDSource* NewGDS) {
    if (!NewGDS)
        return;
    // Numbers start at 1 and only grow, unlike positions in GDS_L. After adding A and B, removing
    // B and adding C, C has number 3 but IndexOf gives 1.
    ++FID_REG_Max;
    GDS_L.push_back(NewGDS);
    NewGDS->FBRO = this;
    NewGDS->AP = AP;
    NewGDS->ADesc = ADescB;
    NewGDS->FID_REG = FID_REG_Max;
    // The views come last, when the source already has its broker, work arrays and number.
    for (TGDView* v : GDV)
        v->AddGDS(NewGDS);
    platform::MessageBus().PostToAllForms(GDM_GDSADDED, 1, NewGDS);
}

// A source registered twice leaves its first entry.
bool TGDBroker::DelGDS(TGDSource* G, bool afree, bool asked) {
    // An owned source is asked before it leaves anything: a refusal leaves it as it was. The question may
    // have pumped and freed it meanwhile.
    if (afree && !asked && Owns(G) && (!G->QueryClose() || !Owns(G)))
        return !Owns(G);
    for (TGDView* v : GDV)
        v->DelGDS(G);
    auto it = std::find(GDS_L.begin(), GDS_L.end(), G);
    if (it != GDS_L.end()) {
        GDS_L.erase(it);
        platform::MessageBus().PostToAllForms(GDM_GDSADDED, 0, G);
    }
    // Without afree the source is only unregistered and the caller keeps it. The same result,
    // true, is given further down for a source that this broker does not own.
    if (!afree)
        return true;
    const auto owned =
        std::find_if(FComponents.begin(), FComponents.end(), [G](const auto& c) { return c.get() == G; });
    if (owned == FComponents.end())
        return true;
    // The pointer is taken out and its empty slot erased before FreeGds runs, so the list never
    // holds a source that is being freed.
    std::unique_ptr<TGDSource> freed = std::move(*owned);
    FComponents.erase(owned);
    FreeGds(std::move(freed));
    return true;
}

// Compares addresses only and never reads through G, so it can be asked about a source that may
// have been freed meanwhile.
bool TGDBroker::Owns(const TGDSource* G) const {
    return std::any_of(FComponents.begin(), FComponents.end(), [G](const auto& c) { return c.get() == G; });
}

bool TGDBroker::QueryCloseAll(bool AskEvery) {
    // A snapshot of the addresses, because QueryClose can pump messages and change FComponents
    // during the walk. Each address is looked up again below before it is used.
    std::vector<TGDSource*> owned;
    for (const auto& c : FComponents)
        owned.push_back(c.get());
    // Else the first refusal ends the asking: the program goes on, and the sources after it keep their
    // changes unasked.
    bool all = true;
    for (TGDSource* g : owned) {
        if (std::any_of(FComponents.begin(), FComponents.end(), [g](const auto& c) { return c.get() == g; }) &&
            !g->QueryClose()) {
            all = false;
            if (!AskEvery)
                break;
        }
    }
    return all;
}

void TGDBroker::AddGDV(TGDView* NewGDV) {
    if (!NewGDV)
        return;
    GDV.push_back(NewGDV);
    NewGDV->FBRO = this;
    // A printer view never takes the broker's CerneOkno setting, whatever its value.
    NewGDV->SetCerneOkno(!NewGDV->CTRIsPrinter && CerneOkno);
    NewGDV->Hilite_Pen = Disp().GdbHilitePens.Pen;
    NewGDV->Hilite_New = Disp().GdbHilitePens.New;
    if (!NewGDV->CTRIsPrinter) {
        if (FViewTreeEnabled && NewGDV->CTR && NewGDV->CTR->IsForm()) {
            NewGDV->ViewTree = NewGDV->NewViewTree();
            NewGDV->pomcur = NewGDV->NewPomCur();
        }
        NewGDV->pomSipka = NewGDV->NewPomSipka("SIPKAV");
        NewGDV->FillBmpBackground();
    }
    // The new view becomes the active one even if another was active, and this happens before it
    // receives the sources.
    SetGDVA(NewGDV);
    for (TGDSource* g : GDS_L)
        NewGDV->AddGDS(g);
}

void TGDBroker::SetGDVA(TGDView* Value) {
    // Drawing modes and the message depend on a real change, while the form is brought to the
    // front even when the view was active already. With null the global drawing modes stay as the
    // last view left them.
    if (Value != fGDVA) {
        fGDVA = Value;
        if (Value)
            SetGlobDrawModes(Value->FCerneOkno);
        platform::MessageBus().PostToAllForms(GDM_ACTIVEVIEW, 0, Value);
    }
    if (Value && Value->CTR && Value->CTR->IsForm())
        Value->CTR->BringToFront();
}

bool TGDBroker::HasView(const TGDView* V) const {
    return V && std::find(GDV.begin(), GDV.end(), V) != GDV.end();
}

int32_t TGDBroker::IndexOf(const TGDSource* Gd) const {
    // Walks backwards, testing before decrementing, so an empty list ends at once without the
    // unsigned index wrapping. If a source is registered twice, its last position is returned.
    for (size_t i = GDS_L.size(); i-- > 0;)
        if (GDS_L[i] == Gd)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t TGDBroker::FindSourceName(const std::string& jm) const {
    for (size_t i = GDS_L.size(); i-- > 0;)
        if (GDS_L[i]->TestSourceName(jm))
            return static_cast<int32_t>(i);
    return -1;
}

void TGDBroker::TimerTick() {
    ModifyCursor();
    // Any shorter interval set elsewhere lasts for one tick only.
    TIM.Interval = 25500;
}

// Redraw control

void TGDBroker::ReDraw() {
    // Only marks the views; nothing is painted until a pass such as CyclicReDraw meets the mark.
    for (TGDView* v : GDV)
        v->DrawState = DsMustRedraw;
}

void TGDBroker::CyclicReDraw() {
    // Marked views are invalidated and finished ones painted directly; a view in any other state
    // is left alone. ForEachView is used since painting can pump messages and a view may leave
    // during the walk.
    ForEachView([](TGDView* v) {
        if (v->DrawState == DsMustRedraw)
            v->Invalidate();
        else if (v->DrawState == DsDrawn)
            v->Paint(nullptr);
        return true;
    });
}

void TGDBroker::Paint() {
    ForEachView([](TGDView* v) {
        v->Paint(nullptr);
        return true;
    });
}

void TGDBroker::DecRedrawBlocked() {
    // The count stops at zero, so a surplus call cannot cancel a block that is set later.
    if (FRedrawBlocked > 0)
        --FRedrawBlocked;
}

void TGDBroker::SetRedrawBlocked(int32_t Value) {
    FRedrawBlocked = std::max(Value, 0);
}

void TGDBroker::ViewParamChanged() {
    for (TGDSource* g : GDS_L)
        g->ViewParamChanged();
}

void TGDBroker::ClearFitAll() {
    for (TGDView* v : GDV)
        v->FFitAll = false;
}

void TGDBroker::ClearRotation(bool redr) {
    for (TGDView* v : GDV)
        v->ProcesRotation(0);
    if (redr)
        ReDraw();
}

// Visibility

bool TGDBroker::DS_SetAllGdvVisible(int32_t Id, bool Show) {
    bool held = false;
    // Every view is told, without stopping at the first success. A result of 255 counts as the
    // view not holding the source.
    for (TGDView* v : GDV)
        if (v->DS_SetVisible(Id, Show) != 255)
            held = true;
    return held;
}

void TGDBroker::Test1GdsVisible() {
    bool changed = false;
    for (TGDView* v : GDV)
        for (auto& p : v->FParView->GDSV) {
            // Sources whose type has "EDIT" and those flagged DsfKeepHidden stay hidden; all other
            // hidden ones are shown again.
            if (!(p->Stat & GdsvHidden) || SourceTypeHas(p->GDS->SourceType(), "EDIT") ||
                (p->GDS->DSFlag & DsfKeepHidden))
                continue;
            p->Stat &= static_cast<uint16_t>(~GdsvHidden);
            changed = true;
        }
    if (changed)
        ReDraw();
}

bool TGDBroker::TestIsPossible(int32_t Par) {
    if (!fGDVA)
        return false;
    // Only the active view counts, and in it only sources that are not hidden; one positive answer
    // is enough.
    for (auto& p : fGDVA->FParView->GDSV)
        if (!(p->Stat & GdsvHidden) && p->GDS->TestIsPossible(Par))
            return true;
    return false;
}

// Aggregates

bool TGDBroker::IsSelection() const {
    if (FDestroying)
        return false;
    return std::any_of(GDS_L.begin(), GDS_L.end(), [](TGDSource* g) { return g->CountSelection() > 0; });
}

int32_t TGDBroker::CountSelection() const {
    if (FDestroying)
        return 0;
    int32_t n = 0;
    for (TGDSource* g : GDS_L)
        n += g->CountSelection();
    return n;
}

double TGDBroker::LengthSelectObj() const {
    double l = 0;
    for (TGDSource* g : GDS_L)
        l += g->LengthSelectObj();
    return l;
}

bool TGDBroker::ClearSelection() {
    bool cleared = false;
    for (TGDSource* g : GDS_L)
        if (g->ClearSelection())
            cleared = true;
    if (cleared)
        platform::MessageBus().PostToAllForms(GDM_SELCLEARED);
    return cleared;
}

TDRect TGDBroker::GetExtents() const {
    TDRect r;
    InitDRectEmpty(r);
    for (TGDSource* g : GDS_L) {
        if (g->DSFlag & DsfNoExtent)
            continue;
        TDRect e = g->GetExtents();
        // Only a rectangle with X2 above X1 contributes. Extents of (0,0)-(10,5) and
        // (20,-5)-(30,0) give (0,-5)-(30,5); if nothing contributes, the result stays the empty
        // rectangle.
        if (e.X2 > e.X1) {
            DRectIncludePt(e.P1(), r);
            DRectIncludePt(e.P2(), r);
        }
    }
    return r;
}

// Cursors and overlays

void TGDBroker::SetPomCur(int32_t C_Id, bool aShow) {
    // An unchanged cursor is skipped only when it need not be shown; with aShow set the views are
    // told again.
    if (!aShow && C_Id == PomC_ID)
        return;
    PomC_ID = C_Id;
    for (TGDView* v : GDV)
        v->SetPomCur(PomC_ID, aShow);
}

void TGDBroker::ReCreatePomCur() {
    for (TGDView* v : GDV)
        v->ReCreatePomCur();
}

void TGDBroker::ShowPomCur() {
    if (LibTypeCtx().HledTypZakl & HledTypNoPomCur)
        return;
    // Clears the flag on every way out of the function, including an exception from a view.
    struct TShowingGuard {
        bool& flag;
        ~TShowingGuard() { flag = false; }
    } guard{ShowingPomCur};
    ShowingPomCur = true;
    platform::CancelHint();
    for (TGDView* v : GDV)
        v->ShowPomCur();
}

bool TGDBroker::HidePomCur() {
    platform::CancelHint();
    return HidePomCur_();
}

bool TGDBroker::HidePomCur_() {
    bool shown = false;
    // All views are asked to hide, even after one has reported a shown cursor.
    for (TGDView* v : GDV)
        if (v->HidePomCur())
            shown = true;
    return shown;
}

void TGDBroker::ShowPomSipka() {
    for (TGDView* v : GDV)
        v->ShowPomSipka();
}

void TGDBroker::HidePomSipka() {
    for (TGDView* v : GDV)
        v->HidePomSipka();
}

void TGDBroker::MovePomSipka(const TDPoint& P) {
    for (TGDView* v : GDV)
        v->MovePomSipka(P);
}

void TGDBroker::MovePomCur(const TDPoint& P) {
    for (TGDView* v : GDV)
        v->MovePomCur(P);
}

void TGDBroker::SetMalujtectky(bool Value) {
    for (TGDView* v : GDV)
        v->SetMalujtectky(Value);
}

void TGDBroker::SetEditPen() {
    SetHilitePen();
}

void TGDBroker::SetHilitePen() {
    for (TGDView* v : GDV) {
        v->Hilite_Pen = Disp().GdbHilitePens.Pen;
        v->Hilite_New = Disp().GdbHilitePens.New;
    }
}

void TGDBroker::StartSymGps(const platform::TBitmap* Bmp, int16_t adx, int16_t ady, uint32_t TranspCol,
                            const TDPoint& XY) {
    SymGPS.bmp = Bmp;
    SymGPS.XY = XY;
    SymGPS.dx = adx;
    SymGPS.dy = ady;
    SymGPS.TransparentColor = TranspCol;
    Paint();
}

void TGDBroker::SetSymGpsXY(const TDPoint& Value) {
    // An unchanged position costs no repaint of the views.
    if (Value == SymGPS.XY)
        return;
    SymGPS.XY = Value;
    Paint();
}

void TGDBroker::StartSymBmp(const platform::TBitmap* Bmp, int16_t, int16_t, uint32_t, const TDPoint& XY) {
    if (!Bmp) {
        HidePomSipka();
        return;
    }
    // Moved before it is shown, so it does not appear at its previous place first. The offsets and
    // the colour are not used here.
    MovePomSipka(XY);
    ShowPomSipka();
}

// View trees

void TGDBroker::EdElViewTree(int32_t GdsID, int32_t ElemID) {
    if (!FViewTreeEnabled)
        return;
    // A negative GdsID passes -1 to the trees, meaning no element.
    int32_t id = -1;
    if (GdsID >= 0) {
        // A negative element number cannot be packed either.
        if (GdsID >= 256 || ElemID < 0 || ElemID > 0xFFFFFF)
            return;
        // The source index sits above 24 bits of element number, hence the limits just checked:
        // source 2 with element 5 gives 2 * 16777216 + 5 = 33554437.
        id = TViewTree::TreeId(GdsID, ElemID);
    }
    for (TGDView* v : GDV)
        if (v->ViewTree && !v->ViewTree->Disabled)
            v->ViewTree->EdElID = id;
}

void TGDBroker::UpdateViewTree(int32_t fn, const TGDSource* AGds, const TDRect& DL, int32_t Tid) {
    if (!FViewTreeEnabled)
        return;
    for (TGDView* v : GDV) {
        TViewTree* tree = v->ViewTree.get();
        if (!tree || tree->Disabled || !v->FBRO)
            continue;
        int32_t index = v->FBRO->IndexOf(AGds);
        if (index < 0)
            continue;
        TLRect box = tree->ToLimL(DL);
        int32_t id = TViewTree::TreeId(index, Tid);
        // One call either deletes (fn 1) or inserts (any other value), so an element whose
        // rectangle changes needs both calls, the deletion with its old rectangle.
        if (fn == 1)
            tree->tr.RTreeDeleteRect(box, id, tree->tr.Root);
        else
            tree->tr.RTreeInsertRect(box, id, tree->tr.Root);
    }
}

// Unit state

void SetGlobDrawModes(bool aCerneOkno) {
    if (aCerneOkno)
        Disp().GlobDrawModes = {0xFFFFFF, 0x000000, platform::pmXor, platform::pmNotXor, platform::pmXor};
    else
        Disp().GlobDrawModes = {0x000000, 0xFFFFFF, platform::pmNotXor, platform::pmXor, platform::pmCopy};
}

void DGBrokerStartup() {
    // Has to come first: it puts the whole context back to its start values, which would undo the
    // hooks and the finder set below.
    ResetDisplayContext();
    TDisplayContext& d = Disp();
    d.CashPolyPolyline = [](platform::TCanvas& Can, const platform::TPoint* Points, const int32_t* Counts,
                            int32_t NCounts) { return Can.PolyPolyline(Points, Counts, NCounts); };
    d.CashPolyPolygon = [](platform::TCanvas& Can, const platform::TPoint* Points, const int32_t* Counts,
                           int32_t NCounts) { return Can.PolyPolygon(Points, Counts, NCounts); };
    d.BlizkeGlob = std::make_unique<TBlizkeGds>();
    SelDefStartup();
}

} // namespace tarvo
