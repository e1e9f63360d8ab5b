/*
 * Holds the identifiers of one area kind in memory, numbers and compares them, and carries changed
 * perimeter identifiers back into the drawing. Entries edit their own record and, through a back
 * pointer, keep the list's selection and new-entry counts in step, so flag changes belong in the
 * entry setters. AddRec fills the list, Ocisluj turns provisional numbers into real ones, and
 * UpdateVfk then compares the entries with the elements they came from and replaces those that
 * differ. For perimeters, GetOpuIdRec and WriteIdElem are the reading and writing sides of one
 * attribute layout, and CislaObvoduPU turns the same entries into area labels.
 */
#include "store/DWorkObj_VfpId.h"

#include "foundation/DLibType_Records.h"
#include "foundation/DSysUtil_Compare.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Repos.h"
#include "platform/Format.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace tarvo {

namespace {

template <class T> CompareType VfCmp(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// Entries

TVfpIdPlo_0::TVfpIdPlo_0(TVfpIdList* AOwn) : FOwn(AOwn) {
    // Until a record is assigned, the entry has a provisional id and points to no drawing element.
    FRec.id = -1;
    FRec.ElInd = -1;
}

// An ignored entry refuses selection. The test for an unchanged value keeps FSelCount exact, since
// each real change moves it by one.
void TVfpIdPlo_0::SetIsSelected(bool Value) {
    if (IsIgnor() || IsSelected() == Value)
        return;
    FRec.Flag = Value ? FRec.Flag | vfSelected : FRec.Flag & ~vfSelected;
    if (FOwn) {
        FOwn->FSelCount += Value ? 1 : -1;
        FOwn->Notify();
    }
}

void TVfpIdPlo_0::SetIsGener(bool Value) {
    if (IsGener() == Value)
        return;
    FRec.Flag = Value ? FRec.Flag | vfGener : FRec.Flag & ~vfGener;
    if (FOwn)
        FOwn->FGenCount += Value ? 1 : -1;
}

// Switching to ignored drops all other flags and the number; switching back makes the entry a new
// one with a fresh provisional number, not its former id.
void TVfpIdPlo_0::SetIsIgnor(bool Value) {
    if (IsIgnor() == Value)
        return;
    if (Value) {
        // Both setters must run before vfIgnor is set: they lower the list's counts, and
        // SetIsSelected does nothing on an ignored entry.
        SetIsSelected(false);
        SetIsGener(false);
        FRec.id = 0;
        FRec.Flag = vfIgnor;
    } else {
        // The number is taken while this entry does not yet count as new, so its own old id cannot
        // block a free one.
        FRec.id = FOwn ? FOwn->NextGenId() : -1;
        FRec.Flag = 0;
        SetIsGener(true);
    }
}

// The duplicate test needs the owning list; an entry without one takes any number. FMaxID is not
// refreshed here and no message is sent for the new number, which Ocisluj does once after its
// loop.
int32_t TVfpIdPlo_0::SetID(int32_t Value) {
    if (FOwn)
        for (const auto& e : FOwn->FItems)
            if (e.get() != this && e->FRec.id == Value)
                return -1;
    SetIsGener(false);
    FRec.id = Value;
    FRec.Flag |= vfSetId;
    return 0;
}

// The list

TVfpIdList::TVfpIdList(TAbstractRepos* AObj, uint16_t AFeat_Typ) : FObj(AObj), FFeat_Typ(AFeat_Typ) {
    if (!AObj)
        return;
    switch (AFeat_Typ) {
    case 4204:
        FIdTyp = AObj->IdfIdOpu;
        break;
    case 4205:
        FIdTyp = AObj->IdfIdMdp;
        break;
    case 4206:
        FIdTyp = AObj->IdfIdBpej;
        break;
    // Another kind leaves FIdTyp at 0.
    default:
        break;
    }
}

void TVfpIdList::Notify() const {
    if (FEdForm)
        platform::MessageBus().Post(FEdForm, MsgVfpIdChanged);
}

// Looks only at entries still flagged as new: with -1 and -3 in use it returns -2.
int32_t TVfpIdList::NextGenId() const {
    std::set<int32_t> used;
    for (const auto& e : FItems)
        if (e->IsGener())
            used.insert(e->FRec.id);
    int32_t n = 1;
    while (used.count(-n))
        ++n;
    return -n;
}

// Returns the index of the entry. If the id is already listed, that entry's index comes back and
// Value is dropped. Ignored records skip this test, because they share the id 0 and would
// otherwise collapse into one.
int32_t TVfpIdList::AddRec(const TVfpIdRec& Value) {
    if (Value.Flag != vfIgnor) {
        const int32_t i = FindId(Value.id);
        if (i >= 0)
            return i;
    }
    auto e = std::make_unique<TVfpIdPlo_0>(this);
    e->FRec = Value;
    // A negative id makes the entry new even when the caller cleared the flags, which CopyFrom
    // relies on.
    if (Value.id < 0)
        e->FRec.Flag |= vfGener;
    else if (Value.Flag != vfIgnor)
        FMaxID = std::max(FMaxID, Value.id);
    // The record may arrive with flags already set, so the counts are taken from the stored flags
    // and not through the setters.
    FGenCount += e->IsGener() ? 1 : 0;
    FSelCount += e->IsSelected() ? 1 : 0;
    FItems.push_back(std::move(e));
    return Count() - 1;
}

int32_t TVfpIdList::FindId(int32_t Value) const {
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (FItems[size_t(i)]->FRec.id == Value)
            return i;
    return -1;
}

int32_t TVfpIdList::FindPoradi(int32_t Value) const {
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (FItems[size_t(i)]->FRec.AreaPoradi == Value)
            return i;
    return -1;
}

TVfpIdPlo_0* TVfpIdList::GetIdObj(int32_t index) const {
    return index >= 0 && index < Count() ? FItems[size_t(index)].get() : nullptr;
}

// Ids already in use are collected first, so that a new entry early in the list cannot take the
// number of a later one. With ids 1, -1, 3, -2 the new entries become 2 and 4.
void TVfpIdList::Ocisluj() {
    std::set<int32_t> taken;
    for (const auto& e : FItems)
        if (!e->IsIgnor() && e->FRec.id > 0)
            taken.insert(e->FRec.id);
    int32_t next = 1;
    for (const auto& e : FItems) {
        if (e->IsIgnor() || !e->IsGener())
            continue;
        while (taken.count(next))
            ++next;
        if (e->SetID(next) == 0)
            taken.insert(next);
    }
    ComputeMaxID();
    Notify();
}

void TVfpIdList::SelecAll() {
    for (const auto& e : FItems)
        e->SetIsSelected(true);
    // Each entry that changed has already sent a message; this one goes out even when none did.
    Notify();
}

void TVfpIdList::DeSelecAll() {
    for (const auto& e : FItems)
        e->SetIsSelected(false);
    Notify();
}

// With JenVybrane only selected entries go, otherwise all of them. Pointers got from GetIdObj to
// removed entries become invalid.
void TVfpIdList::DeleteId(bool JenVybrane) {
    const size_t before = FItems.size();
    // std::erase_if calls the predicate once per entry, so the counts can be lowered inside it.
    std::erase_if(FItems, [&](const std::unique_ptr<TVfpIdPlo_0>& e) {
        if (JenVybrane && !e->IsSelected())
            return false;
        FSelCount -= e->IsSelected() ? 1 : 0;
        FGenCount -= e->IsGener() ? 1 : 0;
        return true;
    });
    if (FItems.size() == before)
        return;
    FDelCount += int32_t(before - FItems.size());
    ComputeMaxID();
    Notify();
}

int32_t TVfpIdList::ComputeMaxID() {
    // Starting from 0 keeps provisional numbers out: a list with only negative ids gives 0.
    FMaxID = 0;
    for (const auto& e : FItems)
        FMaxID = std::max(FMaxID, e->FRec.id);
    return FMaxID;
}

// Compares the number, type and place first, then the fields that belong to the list's kind. Flag,
// ElInd and AreaPoradi take no part, so selecting an entry does not make it differ.
CompareType TVfpIdList::CompRec(const TVfpIdRec& p1, const TVfpIdRec& p2) const {
    if (const CompareType c = VfCmp(p1.id, p2.id))
        return c;
    if (const CompareType c = VfCmp(p1.IdTyp, p2.IdTyp))
        return c;
    if (const CompareType c = CompareCtx().CompareObj->Compare2DP0(&p1.Def, &p2.Def))
        return c;
    switch (FFeat_Typ) {
    case 4204:
        if (const CompareType c = VfCmp(p1.res, p2.res))
            return c;
        return CompareCtx().CompareObj->CompTextA(&p1.poz, &p2.poz);
    case 4205:
        if (const CompareType c = VfCmp(p1.dp, p2.dp))
            return c;
        return VfCmp(p1.zv, p2.zv);
    case 4206:
        if (const CompareType c = CompareCtx().CompareObj->CompTextA(&p1.poz, &p2.poz))
            return c;
        return VfCmp(p1.cena, p2.cena);
    default:
        return 0;
    }
}

// Entries are paired by position, not by id. Source {5, 7} against {5, 7, -1} gives 1, against {5,
// 7, 9} gives 0, and an empty list on either side gives 0.
int32_t TVfpIdList::CompareList(const TVfpIdList& Source) const {
    if (Count() == 0 || Source.Count() == 0 || Count() < Source.Count())
        return 0;
    for (int32_t i = 0; i < Source.Count(); ++i)
        if (CompRec(Source.FItems[size_t(i)]->FRec, FItems[size_t(i)]->FRec) != 0)
            return 0;
    for (int32_t i = Source.Count(); i < Count(); ++i)
        if (FItems[size_t(i)]->FRec.id > 0)
            return 0;
    return 1;
}

void TVfpIdList::CopyFrom(const TVfpIdList& Source) {
    for (const auto& e : Source.FItems) {
        TVfpIdRec r = e->FRec;
        // Selection and the other marks stay with the source; AddRec sets vfGener again for
        // negative ids.
        r.Flag = 0;
        AddRec(r);
    }
    ComputeMaxID();
}

void TVfpIdList::WriteIdElem(const TVfpIdRec& r) {
    TFeatureRec f;
    if (!FObj->LFeaM || !FObj->LFeaM->GetFeat(uint16_t(FIdTyp), f))
        return;
    TElemObj el(FObj, ToTypElem(2, 17));
    FObj->InitFeatText(el, f);
    el.SetJenNacrt(false);
    el.SetBezCisel(true);
    el.SetXYD(r.Def);
    el.SetElTxt(std::to_string(r.id));
    // The attribute's length field has 16 bits and counts the header, the fixed part and the text,
    // so longer text is cut to fit.
    const size_t tl = std::min<size_t>(r.poz.size(), 0xFFFF - sizeof(TElemIdOpu) - 4);
    std::vector<uint8_t> atr(4 + sizeof(TElemIdOpu) + tl);
    const TElAtr_hdr h{uint16_t(atr.size()), atIdOpu};
    const TElemIdOpu body{r.id, uint16_t(r.res), uint16_t(tl)};
    std::memcpy(atr.data(), &h, 4);
    std::memcpy(atr.data() + 4, &body, sizeof body);
    std::memcpy(atr.data() + 4 + sizeof body, r.poz.data(), tl);
    el.AddElAtr(atr);
    el.ElStat |= esAll;
    FObj->AddObj(el);
}

void TVfpIdList::UpdateVfk() {
    // The writing step of parts (4205) and soil-valuation units (4206) is not settled: nothing is
    // deleted without its replacement.
    if (FFeat_Typ != 4204 || !FObj)
        return;
    TFeatureRec f;
    // Checked before the loop because WriteIdElem returns silently without the feature, and by
    // then the old element would already be deleted.
    if (!FObj->LFeaM || !FObj->LFeaM->GetFeat(uint16_t(FIdTyp), f))
        return;
    TElemObj stored(FObj, ToTypElem(2, 17));
    for (size_t i = 0; i < FItems.size(); ++i) {
        const TVfpIdRec r = FItems[i]->FRec;
        const bool ignored = r.Flag & vfIgnor;
        // An entry that came from an element is compared with the element as it stands now. If the
        // drawing holds 12 and the entry 15, the element is deleted and written anew; an ignored
        // entry is deleted without replacement.
        if (r.ElInd > 0) {
            TVfpIdRec now;
            // GetOpuIdRec chooses the attribute to read by this type, so it must be set before the
            // call.
            now.IdTyp = r.IdTyp;
            if (!FObj->ReadElInd(r.ElInd, stored) || stored.ElDelete() || !stored.GetOpuIdRec(now) ||
                CompRec(now, r) == 0)
                continue;
            FObj->DelObj(FObj->x_St, r.ElInd);
            if (!ignored)
                WriteIdElem(r);
        } else if (r.id > 0 && !ignored) {
            // An entry without an element is written only once it has a real number; provisional
            // ones wait for Ocisluj or SetID.
            WriteIdElem(r);
        }
    }
}

// The perimeters as labels of their areas.

int32_t TAbstractRepos::CislaObvoduPU(TArealObj& P) {
    // Counts the areas that got their first label list here; further identifiers falling in the
    // same area join that list and do not count.
    int32_t made = 0;
    if (InitVfpIdList(4204))
        for (int32_t i = 0; i < FVfpIdList->Count(); ++i) {
            const TVfpIdRec& e = FVfpIdList->GetIdObj(i)->Rec();
            const int32_t a = P.DpInAreal(e.Def, nullptr, true, false);
            if (a < 0)
                continue;
            TPlochaRec2& r = *P.Rec(a);
            if (!r.CO) {
                // COList owns the list and the area record keeps a plain pointer. The pointer
                // stays valid as COList grows, because only the unique_ptr moves.
                P.COList.push_back(std::make_unique<TPlochyCentrList>(e.Def, double(r.PG), P.TypPlochy));
                r.CO = P.COList.back().get();
                ++made;
            }
            // Other kind codes keep their number visible.
            const std::string kind = e.res == 1 ? "ŘEŠENÝ" : e.res == 0 ? "neřešený" : std::to_string(e.res);
            r.CO->AddCiTx(platform::Format("%-4.4d   %s", {e.id, kind}), e.ElInd, e.Def);
            ++r.nCent;
        }
    DoplnNecentr(P);
    P.COListDokonci();
    P.SortZabStavba();
    return made;
}

// The identifier attribute of a text element.

bool TElemObj::GetOpuIdRec(TVfpIdRec& R) const {
    // The caller states the wanted kind in R.IdTyp; anything that matches neither of the first
    // two, or an element without an owner, is read as the third.
    const uint16_t kind = Own && R.IdTyp == Own->IdfIdOpu ? atIdOpu
                          : Own && R.IdTyp == Own->IdfIdMdp ? atIdMdp
                                                            : atIdBpej;
    R.poz.clear();
    R.Flag = 0;
    const uint8_t* rec = nullptr;
    if ((TypEl() & 0x7F) != 17 || GetPElAtr(kind, rec) < 0 || !rec) {
        // On failure the id and element index are -1 and the text is empty, but the remaining
        // fields keep the caller's values.
        R.id = -1;
        R.ElInd = -1;
        return false;
    }
    uint16_t len = 0;
    std::memcpy(&len, rec, 2);
    R.ElInd = ElInd;
    R.Def = XYD();
    const uint8_t* body = rec + 4;
    // The stored length includes the 4-byte header; a shorter length counts as an empty body.
    const size_t avail = len > 4 ? len - 4 : 0;
    // Copies a value only if it lies wholly within the body, so a short attribute leaves the
    // target as it was.
    auto read = [&](auto& v, size_t ofs) {
        if (ofs + sizeof v <= avail)
            std::memcpy(&v, body + ofs, sizeof v);
    };
    read(R.id, 0);
    if (kind == atIdOpu) {
        TElemIdOpu o;
        read(o, 0);
        R.res = o.res;
        // The text length is limited to the bytes that follow the fixed part: a stated 20 with 12
        // left reads 12.
        const size_t tl = std::min<size_t>(o.tl, avail > sizeof o ? avail - sizeof o : 0);
        R.poz.assign(reinterpret_cast<const char*>(body + sizeof o), tl);
    } else if (kind == atIdMdp) {
        TElemIdMdp m;
        read(m, 0);
        R.dp = m.dp;
        R.zv = m.zv;
    } else {
        TElemIdBpej b;
        read(b, 0);
        R.poz = b.kod.Str();
        R.cena = b.cena;
    }
    return true;
}

} // namespace tarvo
