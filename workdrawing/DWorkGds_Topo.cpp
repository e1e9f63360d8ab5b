// The topology steps that the overlay and area tools run on the work drawing (intersections, joining,
// free ends, the area-search indexes, the area window), the deletion of all elements of given kinds,
// the order of selection lists and the list of temporary elements.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Okna.h" // TFPlochy1Port
#include "workdrawing/DWorkGds_PlHled.h"
#include "workdrawing/DWorkGds_Windows.h"

#include "display/DgSearchStart.h" // CompareObjectNumbers
#include "foundation/DClasses.h"     // TEBits
#include "foundation/DSysUtil_HourGlass.h"
#include "platform/Messages.h" // TickCount
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <algorithm>

namespace tarvo {

namespace {

// The polylines whose status marks the intersection and free-end steps clear first.
TElem_Set Polylines() {
    TElem_Set t;
    t.set(115).set(121);
    return t;
}

// Only the high byte of the 16-bit status is named here, so the marks in the low byte are not part
// of what PrusOci1 asks to have cleared.
constexpr uint16_t StatMarks = 0xFF00;

} // namespace

// The feature selection travels through the store's FBits, not as an argument, so it has to be set
// before the store's PrusOciF runs. Each call builds it anew, or empty when there is no feature
// table, and nothing of the previous selection survives.
void TGdsPoly::PrusOciF(TDefTopoRec* aTopo, int32_t& N, uint32_t& T, bool Progress) {
    TAbstractRepos& r = *FObj;
    r.FBits = r.LFeaM ? std::move(*r.LFeaM->CreateFBits()) : TEBits();
    // Bits carried by the topology record replace the newly created set. A null record, or one
    // without bits, leaves that set as CreateFBits made it.
    if (aTopo && aTopo->EBits)
        r.FBits.AssignFrom(aTopo->EBits);
    r.PrusOciF(N, T, Progress);
}

void TGdsPoly::PrusOciF(uint16_t iTopo, uint32_t Msk, int32_t& N, uint32_t& T, bool Progress) {
    TAbstractRepos& r = *FObj;
    r.FBits = r.LFeaM ? std::move(*r.LFeaM->CreateFBits()) : TEBits();
    // Here the features are chosen by a topology number and a mask instead of a ready set of bits.
    if (r.LFeaM)
        r.LFeaM->SetFBits(iTopo, Msk, &r.FBits);
    r.PrusOciF(N, T, Progress);
}

// The record is dereferenced at once and must not be null, but its EBits may be; an empty set then
// stands in, kept alive until the joining ends.
void TGdsPoly::SpojLine(TDefTopoRec* aTopo, int32_t& N, uint32_t& T, bool Progress) {
    TAbstractRepos& r = *FObj;
    const TEBits none;
    r.StartTopoF(*aTopo, aTopo->EBits ? *aTopo->EBits : none);
    r.SpojHran(aTopo, N, {}, false, false, Progress, T);
}

// The four level-based steps below begin with this, so that marks from an earlier run are not
// taken for results of the new one.
void TGdsPoly::PrusOci1(const TLvl_Set& Levels) {
    FObj->ClearStat(StatMarks, Levels, Polylines());
}

void TGdsPoly::VolneKonce(const TLvl_Set& Levels, int32_t& N, uint32_t& T, bool Progress) {
    PrusOci1(Levels);
    FObj->Pruseciky_0(Levels, N, true, Progress, T);
}

// Differs from VolneKonce only in the flag handed to Pruseciky_0.
void TGdsPoly::VolneKonce0(const TLvl_Set& Levels, int32_t& N, uint32_t& T, bool Progress) {
    PrusOci1(Levels);
    FObj->Pruseciky_0(Levels, N, false, Progress, T);
}

void TGdsPoly::PrusOci(const TLvl_Set& Levels, int32_t& N, uint32_t& T, bool Progress, bool TestOnly) {
    PrusOci1(Levels);
    FObj->PrusOci(Levels, N, nullptr, TestOnly, Progress, T);
}

// The same search as PrusOci, but always in test mode and with the hits gathered in List.
void TGdsPoly::PrusOci2(const TLvl_Set& Levels, int32_t& N, uint32_t& T, bool Progress, TObjSelectMem& List) {
    PrusOci1(Levels);
    FObj->PrusOci(Levels, N, &List, true, Progress, T);
}

// Built at the first call and then kept. The caller gets a reference to the shared record, so a
// change made through it is seen by every later call.
TDefTopoRec& TGdsPoly::Topo0() {
    if (!FTopo0) {
        FTopo0 = std::make_unique<TDefTopoRec>();
        for (int32_t t : {3, 6, 111, 114, 115, 121, 123})
            FTopo0->ltyp.set(size_t(t));
        // All level bits are on except bit 0.
        FTopo0->lkat.set().reset(0);
        FTopo0->StatF = sfDefined | 0x2; // by levels and types
    }
    return *FTopo0;
}

void TGdsPoly::TestPixHled(int32_t& N, uint32_t& T, bool) {
    const uint32_t t0 = platform::TickCount();
    // The old index is released before the new one is built, and RaH is set only after sorting, so
    // a half-built raster never becomes the current index.
    RaH.reset();
    auto ra = std::make_unique<THledRaster>();
    ra->SetExtrems(GetExtents());
    N = ra->DrawAbstrRepos(this);
    ra->SortPix(ra->RasterStream, *ra->YInd);
    RaH = std::move(ra);
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32.
    T = platform::TickCount() - t0;
}

void TGdsPoly::TestTrHled(int32_t& N, uint32_t& T, bool) {
    const uint32_t t0 = platform::TickCount();
    RaH.reset();
    auto tr = std::make_unique<THledTree>();
    N = tr->DrawAbstrRepos(this);
    RaH = std::move(tr);
    T = platform::TickCount() - t0;
}

namespace {

// The area window opened for the drawing; none when it was open already or cannot be made.
TAppWindow* OtevriPlochy(TGdsPoly& g) {
    // An open window is left as it is and not bound again, so TvorShapeLpis does nothing while one
    // is open.
    if (WorkAppWindow(TWinClass::TFPlochy1, false))
        return nullptr;
    TAppWindow* w = WorkAppWindow(TWinClass::TFPlochy1, true);
    if (!w)
        return nullptr;
    // Bound before it is shown, so the window first appears with its drawing already set.
    if (auto* b = dynamic_cast<TGdsBoundWindow*>(w))
        b->SetGDS(&g);
    w->Show();
    return w;
}

} // namespace

// The parameters are ignored, and the count and time keep the values the caller gave them.
void TGdsPoly::TvorShapeF(TDefTopoRec*, uint8_t, int32_t&, uint32_t&, bool) {
    OtevriPlochy(*this);
}

void TGdsPoly::TvorShapeLpis() {
    if (auto* p = dynamic_cast<TFPlochy1Port*>(OtevriPlochy(*this)))
        p->PlochyLpis(p->FTypPloch());
}

int32_t TGdsPoly::DeleteElem1(const TLvl_Set& levels, const TElem_Set& types) {
    const THourGlass wait;
    return FObj->DelObjInKatTyp(NoLimits(), true, types, levels);
}

int32_t TGdsPoly::CompSelObj(const TObjSelect& o1, const TObjSelect& o2) {
    return CompareObjectNumbers(o1, o2);
}

// Takes ownership of the element. One already in the list is recognised by its address and only
// its index is returned, since a second owner would free it twice.
int32_t TGdsPoly::AddPomObj(TElemObj* Value) {
    auto it = std::find_if(PomObj.begin(), PomObj.end(), [Value](const auto& p) { return p.get() == Value; });
    if (it == PomObj.end()) {
        PomObj.emplace_back(Value);
        return static_cast<int32_t>(PomObj.size()) - 1;
    }
    return static_cast<int32_t>(it - PomObj.begin());
}

// Returns null once the element is freed and the unchanged pointer when the list does not hold it,
// so the caller can assign the result back to its variable. Later elements move down by one, which
// makes indexes from AddPomObj out of date.
TElemObj* TGdsPoly::DelPomObj(TElemObj* Value) {
    auto it = std::find_if(PomObj.begin(), PomObj.end(), [Value](const auto& p) { return p.get() == Value; });
    if (it == PomObj.end())
        return Value;
    PomObj.erase(it); // frees it
    return nullptr;
}

} // namespace tarvo
