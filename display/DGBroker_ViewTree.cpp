// The view tree: the boxes of the elements drawn in one view, searched for the element nearest to the
// pointer.
#include "display/DGBroker_View.h"
#include "display/DgContext.h"

namespace tarvo {

namespace {
constexpr int32_t MaxTreeGds = 256;
constexpr int32_t MaxTreeElem = 0x1000000;
constexpr int32_t MaxTreeNodes = 3000; // a busier view is searched through its sources
} // namespace

// Packs the source index into the top 8 bits and the element number into the low 24, so source 2,
// element 5 gives 0x02000005. The sum is unsigned because an index from 128 up sets the sign bit.
int32_t TViewTree::TreeId(int32_t GdsID, int32_t ElemID) {
    return static_cast<int32_t>(static_cast<uint32_t>(GdsID) * 0x1000000u + static_cast<uint32_t>(ElemID));
}

void TViewTree::Clear() {
    EdElID = -1;
    tr.Init();
    Bl_O.Clear();
    Disabled = false;
}

void TViewTree::AddObj(int32_t GdsID, int32_t ElemID, const TDRect& Lim) {
    if (Disabled)
        return;
    // An id outside these ranges would run into the other field, so the whole tree is given up
    // until Clear.
    if (GdsID < 0 || GdsID >= MaxTreeGds || ElemID < 0 || ElemID >= MaxTreeElem) {
        Disabled = true;
        return;
    }
    tr.RTreeInsertRect(ToLimL(Lim), TreeId(GdsID, ElemID), tr.Root);
    if (tr.nGet() >= MaxTreeNodes)
        Disabled = true;
}

// Returns 0 when Bl_O holds a candidate and -1 when it is empty, which is also the answer of a
// disabled tree.
int32_t TViewTree::BlizkaHrana(const TDPoint& P, double ADist, TShiftState esh) {
    Bl_O.Clear();
    if (!Disabled) {
        // Fesh and bl must be set before the search, as the callback hands them to the sources.
        Fesh = esh;
        Hl_P = P;
        const TLPoint c = TrO.DP_LP(P);
        const int32_t d = TrO.ToLong(ADist);
        const TLRect box = InflateLRect({c.X, c.Y, c.X, c.Y}, d);
        bl = TBlizObj{};
        Disp().HledGlob.SetHled(P, ADist);
        tr.RTreeSearch(tr.Root, box, [this](int32_t id) { return HitCallbackBlizkaHrana(id); });
    }
    if (Bl_O.nBlizObj == 0)
        return -1;
    // With Alt or Ctrl held, several candidates keep the order in which they were found.
    if (Bl_O.nBlizObj > 1 && !esh.Contains(platform::ssAlt) && !esh.Contains(platform::ssCtrl))
        Bl_O.SortProTree();
    return 0;
}

bool TViewTree::HitCallbackBlizkaHrana(int32_t id) {
    if (id == EdElID || !Own || !Own->FBRO)
        return true;
    const auto& sources = Own->FBRO->GDS_L;
    // The unsigned cast keeps the shift from spreading the sign: 0x80000000 gives 128, not -128.
    const uint32_t index = static_cast<uint32_t>(id) >> 24;
    if (index >= sources.size())
        return true;
    TGDSource* src = sources[index];
    const int32_t p = Own->IndexOfGds(src);
    if (p < 0)
        return true;
    const uint16_t stat = Own->FParView->GDSV[static_cast<size_t>(p)]->Stat;
    // The source must have snapping on and be neither hidden nor excluded in this view.
    if (!(stat & GdsvSnap) || (stat & (GdsvHidden | GdsvExcluded)))
        return true;
    if ((Disp().HledGlob.OnlyGds && Disp().HledGlob.OnlyGds != src) || src == Disp().HledGlob.SkipGds)
        return true;
    bl.o.Source = src->GdsHandle();
    // The source answers as in this view (its switches of layers), whichever view it drew last.
    if (src->CurrentView != Own)
        src->SetView(Own);
    src->InPolyl_ID(id & 0xFFFFFF, Hl, bl, &Bl_O, Fesh);
    return true;
}

} // namespace tarvo
