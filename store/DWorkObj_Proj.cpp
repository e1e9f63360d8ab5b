// The project drawing: a drawing edited against a list of permitted features and appearances.
#include "store/DWorkObj.h"

#include "platform/Path.h"
#include "store/DWorkObj_FastFn.h"

#include <cstring>

namespace tarvo {

namespace {

// The list goes back to its caption order, also when the pass over the drawing fails.
class TCaptionOrder {
public:
    explicit TCaptionOrder(TSelFastFnObj& list) : F(list) {}
    ~TCaptionOrder() { F.SeradCompFnCaption(); }
    TCaptionOrder(const TCaptionOrder&) = delete;
    TCaptionOrder& operator=(const TCaptionOrder&) = delete;

private:
    TSelFastFnObj& F;
};

} // namespace

// An empty name leaves whatever list is loaded as it is, and a file already loaded under the same
// name is not read again. The result tells whether the list has entries, so a loaded but empty
// list gives false.
bool ProjMenuInit(TAbstractRepos& r) {
    TSelFastFnObj& list = r.MProj();
    const std::string name = r.ProjKresName();
    if (!name.empty() && (!list.Loaded() || list.FileName() != name))
        list.LoadFromKrlU1(name);
    r.ProjKresHdr = list.Loaded() ? list.PrjName : std::string();
    return list.Count() > 0;
}

int32_t ProjMenuEntryIndex(TAbstractRepos& r) {
    const TElemObj* edited = (r.RepStat() & rsEdit) ? r.St.ActObj.get() : nullptr;
    return edited ? r.MProj().FindFnRec0(edited) : -1;
}

// On false the caller's entry stays as it was, unlike in FindProj, which blanks it first.
bool ProjMenuEntry(TAbstractRepos& r, TMenuFastFnRec& entry) {
    const int32_t i = ProjMenuEntryIndex(r);
    if (i < 0)
        return false;
    entry = *r.MProj().GetItemPtr(i);
    return true;
}

TSelFastFnObj& TAbstractRepos::MProj() {
    TestMProj();
    return *FmProj;
}

// A name whose file does not exist counts as no name: the list and the header are cleared, as for
// an empty name.
void TAbstractRepos::SetProjKresName(const std::string& name) {
    FProjKresName = !name.empty() && platform::FileExists(name) ? name : std::string();
    FJeProjKresleni = !FProjKresName.empty();
    TSelFastFnObj& list = MProj();
    if (FJeProjKresleni) {
        if (!list.Loaded() || list.FileName() != FProjKresName)
            list.LoadFromKrlU1(FProjKresName);
    } else {
        list.Clear();
        ProjKresHdr.clear();
    }
}

bool TAbstractRepos::ProjUsable() {
    const bool usable = FJeProjKresleni && ReposPorts().InitMenuFastFn && ReposPorts().InitMenuFastFn(*this);
    if (!usable)
        ProjKresHdr.clear();
    return usable;
}

// A result of 0 or more is an index into the list; -2 means that the project list cannot be used.
// The entry is blanked before the first test, so a failed search leaves no old data in it.
int32_t TAbstractRepos::FindProj(const TAnalFeatRecA& f, bool withDh, TMenuFastFnRec* entry) {
    if (entry)
        *entry = TMenuFastFnRec{};
    if (!ProjUsable())
        return -2;
    TMenuFastFnRec key;
    FastFnFromFeat(f, key);
    const int32_t i = withDh ? FmProj->FindInProjekt(key) : FmProj->FindInProjektBezDH(key);
    if (i >= 0 && entry)
        *entry = *FmProj->GetItemPtr(i);
    return i;
}

int32_t TAbstractRepos::FindInProjekt(const TAnalFeatRecA& f, TMenuFastFnRec* entry) {
    return FindProj(f, true, entry);
}

// The sort needs its own test of FmProj, because ProjUsable runs only later, inside FindProj.
int32_t TAbstractRepos::FindInProjektBezDH(const TAnalFeatRecA& f, bool sort, TMenuFastFnRec* entry) {
    if (sort && FmProj)
        FmProj->SeradCompFnFeatX();
    return FindProj(f, false, entry);
}

bool TAbstractRepos::GetProjKresFn(TMenuFastFnRec& entry) {
    return ProjUsable() && ReposPorts().GetProjKresFn && ReposPorts().GetProjKresFn(*this, entry);
}

bool TAbstractRepos::OpravDleProjKres() {
    if (!ProjUsable())
        return false;
    // Locals are destroyed in reverse order, so the caption order is restored while this block
    // still stands, also on an exception.
    TRedrawBlock block(FGds);
    TCaptionOrder order(*FmProj);
    // Sorted once for the whole walk, since the loop calls FindProj directly and that does no
    // sorting.
    FmProj->SeradCompFnFeatX();
    bool changed = false;
    StartObjekty(NoLimits(), true, St);
    while (NextObjekt(St)) {
        TElemObj& el = *St.ActObj;
        if (el.eh().EFlag & (EFlagSystem | efNeexport))
            continue;
        TAnalFeatRecA f;
        el.GetFeatRec0(f);
        TMenuFastFnRec e;
        // An element whose display header equals the entry byte for byte is passed over, so only
        // real differences are posted and reported.
        if (FindProj(f, false, &e) < 0 || std::memcmp(&el.dh(), &e.dh, sizeof e.dh) == 0)
            continue;
        el.dh() = e.dh;
        el.ElStat |= esHead;
        el.Post();
        changed = true;
    }
    return changed;
}

} // namespace tarvo
