/*
 * Keeps a table in memory that leads from parcel numbers to the element numbers of centroids and
 * areas. A build appends records unsorted; SeradCentrIdx then sorts them, joins areas with the
 * centroids inside them and sets the store's order, on which the key searches rely. After that,
 * single elements are entered and removed one by one. Own.VcetneDuplicit is shared by the sort and
 * the searches: while it is on, records with the same number are equal, otherwise their element
 * numbers tell them apart. Depending on LpisPC, a rebuild reads text elements instead of centroids
 * and areas.
 */
#include "store/DWorkObj_CentrIdx.h"

#include "foundation/DMemRec.h"
#include "foundation/DSort.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Compare.h"
#include "platform/Format.h"
#include "store/DWorkObj.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace tarvo {

namespace {

constexpr int32_t InitialRoom = 1024;

CompareType CompByNumber(const void* p1, const void* p2) {
    return CompareObjOrStock().CompCentrIndex2_PC(p1, p2);
}

// Clears the flag when the scope ends, whatever it was before.
class TDuplicitOn {
public:
    explicit TDuplicitOn(TAbstractRepos& r) : FR(r) { r.VcetneDuplicit = true; }
    // Code that needs the flag on after such a scope has to set it again.
    ~TDuplicitOn() { FR.VcetneDuplicit = false; }
    TDuplicitOn(const TDuplicitOn&) = delete;
    TDuplicitOn& operator=(const TDuplicitOn&) = delete;

private:
    TAbstractRepos& FR;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

// from_chars takes no leading plus, hence the cut. The whole text must be a number: "12a" is
// refused, though v may already hold 12 by then.
bool ReadInt(std::string_view s, int32_t& v) {
    if (s.empty())
        return false;
    if (s.front() == '+')
        s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The pair (centroid, area) as the rank inside one parcel number: neither, area, centroid, paired.
int32_t PairRank(const TCentrIndex2& r) {
    return (r.ind > 0 ? 2 : 0) + (r.indA > 0 ? 1 : 0);
}

bool IsArea(uint8_t code) {
    return code == 114 || code == 123;
}

bool IsCentroid(uint8_t code) {
    return code == 116 || code == 122;
}

} // namespace

// With the flag off, equal numbers are ordered by the value at the head of the record. A table
// sorted that way is also in order with the flag on, but not the other way round, so a sort made
// with the flag on does not serve a search made with it off.
CompareType TAbstractRepos::CompCentr(const void* P1, const void* P2) const {
    const CompareType c = CompareObjOrStock().CompCentrIndex2_PCEx(P1, P2);
    if (c != 0 || VcetneDuplicit)
        return c;
    return Cmp(LoadFrom<int32_t>(P1, 0), LoadFrom<int32_t>(P2, 0));
}

TCentrIndex::TCentrIndex(TAbstractRepos& AOwn) : Own(AOwn) {
    CentrIdxN = std::make_unique<TMemRec>(uint16_t(sizeof(TCentrIndex2)), 0, InitialRoom);
    CentrIdxN->SetComp(CompByNumber);
    FJePCN = AOwn.FRepXY_2 == ss_qyd2 || AOwn.FRepXY_2 == ss_qy15;
}

TCentrIndex::~TCentrIndex() = default;

int32_t TCentrIndex::Count() const {
    return CentrIdxN->Count();
}

int32_t TCentrIndex::CurRec() const {
    return CentrIdxN->CurRec();
}

void TCentrIndex::SetCurRec(int32_t Index) {
    CentrIdxN->SetCurRec(Index);
}

void TCentrIndex::Clear() {
    CentrIdxN->Count0();
    Own.CetntrTyp = 0;
}

void TCentrIndex::AppendRecord(const TCentrIndex2& Rec) {
    CentrIdxN->AppendRecord(&Rec);
    CentrIdxN->Post();
}

// A record with an equal key gets the new ind and keeps its other fields, indA among them. Without
// a comparator nothing can be found, and the record is appended.
void TCentrIndex::TestAppendRecord(const TCentrIndex2& Rec) {
    if (CentrIdxN->Comp() && CentrIdxN->GotoKey(&Rec)) {
        TCentrIndex2 r;
        CentrIdxN->GetData(&r);
        r.ind = Rec.ind;
        CentrIdxN->PutData(&r);
        CentrIdxN->Post();
        return;
    }
    AppendRecord(Rec);
}

bool TCentrIndex::ReadRec(TCentrIndex2& cc, int32_t Index) {
    return CentrIdxN->ReadRec(&cc, Index);
}

void TCentrIndex::GetData(TCentrIndex2& p) {
    CentrIdxN->GetData(&p);
}

TCentrIndex2* TCentrIndex::GetRecPtr(int32_t Index) {
    return static_cast<TCentrIndex2*>(CentrIdxN->GetRecPtr(Index));
}

int32_t TCentrIndex::GetInd(int32_t Index) {
    const TCentrIndex2* r = GetRecPtr(Index);
    return r ? r->ind : 0;
}

int32_t TCentrIndex::GetIndA(int32_t Index) {
    const TCentrIndex2* r = GetRecPtr(Index);
    return r ? r->indA : 0;
}

TCentrIndex2* TCentrIndex::FindRec() {
    return static_cast<TCentrIndex2*>(CentrIdxN->FindRec());
}

bool TCentrIndex::FindObj(const TCentrIndex2& Key, int32_t& iz, int32_t& ik) {
    return CentrIdxN->FindObj(&Key, iz, ik);
}

bool TCentrIndex::DelObj(const TCentrIndex2& Key) {
    return CentrIdxN->DelObj(&Key);
}

void TCentrIndex::Last() {
    CentrIdxN->Last();
}

bool TCentrIndex::GotoKey(const TCentrIndex2& cc) {
    return CentrIdxN->GotoKey(&cc);
}

bool TCentrIndex::GotoNearest(const TCentrIndex2& key) {
    return CentrIdxN->GotoNearest(&key);
}

// Searches

int32_t TCentrIndex::LookUp(const TCentrIndex2& cc, int32_t& iz, int32_t& ik) {
    // iz and ik bound the run of equal records, both -1 when there is none.
    if (!CentrIdxN->FindObj(&cc, iz, ik)) {
        iz = ik = -1;
        return -1;
    }
    const TCentrIndex2* r = FindRec();
    return r ? r->ind : GetInd(iz);
}

int32_t TCentrIndex::GetCentrIdx_(const TCentrIndex2& cc, int32_t& iz, int32_t& ik) {
    TDuplicitOn on(Own);
    const int32_t found = LookUp(cc, iz, ik);
    // The result alone does not tell a miss: a record of an area without a centroid has ind -1
    // too. iz settles it.
    if (found != -1 || iz >= 0)
        return found;
    // Second try for numbers marked by SetCentrCisA: 1234501 is sought again as 1234502.
    if (cc.ccN.KuZdpSk % 100 == 1 && (cc.ccN.Cflag4 & cf_Sk1To2)) {
        TCentrIndex2 key = cc;
        ++key.ccN.KuZdpSk;
        return LookUp(key, iz, ik);
    }
    return -1;
}

bool TCentrIndex::CentrIdxGotoKey(const TCentrIndex2& pp) {
    TDuplicitOn on(Own);
    return GotoKey(pp);
}

// With the flag off the element number must match as well, unlike in CentrIdxGotoKey, which goes
// by the number alone.
bool TCentrIndex::GotoKeyInd(const TCentrIndex2& cc) {
    TDuplicitScope off(Own, false);
    return GotoKey(cc);
}

int32_t TCentrIndex::FindIndA(const TCentrIndex2& pp) {
    if (!GotoKeyInd(pp))
        return 0;
    TCentrIndex2 r;
    GetData(r);
    return r.indA;
}

int32_t TCentrIndex::CentrIndCount(const TCentrIndex2& pp) {
    if (Count() == 0)
        return 0;
    TCentrIndex2 key = pp;
    // Element number 0 lies below the real ones, so the search aims at the front of the run. The
    // loop counts until the number changes and leaves the current record where it stopped.
    key.ind = 0;
    if (!GotoNearest(key))
        return 0;
    int32_t n = 0;
    for (int32_t i = CurRec(); i < Count(); ++i) {
        SetCurRec(i);
        if (CompareObjOrStock().CompCentrIndex2_PC(&pp, GetRecPtr(i)) != 0)
            break;
        ++n;
    }
    return n;
}

// Rebuild

void TCentrIndex::SetStoreOrder() {
    // The comparator calls CompCentr of the store, so switching VcetneDuplicit changes the
    // searches without setting it again.
    CentrIdxN->SetComp(MethodComp(static_cast<const TAbstractRepos&>(Own), &TAbstractRepos::CompCentr));
}

// The comparator is off while elements arrive in the store's order. LpisPC.nFid below 1 chooses
// centroids and areas, otherwise texts of type 17 are read. The last SeradCentrIdx serves both
// ways and puts the comparator back.
void TCentrIndex::CreateCentrIdx() {
    CentrIdxN->SetComp(nullptr);
    CentrIdxN->Count0();
    const TDRect all = NoLimits();
    TRepStatRec& c = Own.wSt;
    if (LpisPC.nFid < 1) {
        TElem_Set typs;
        for (const uint8_t t : {114, 116, 122, 123})
            typs.set(t);
        Own.StartObjInKatTyp(all, true, c, typs, Levels1To127());
        bool anyArea = false;
        while (Own.NextObjekt(c)) {
            const TElemObj& el = *c.ActObj;
            if (el.eh().EFlag & efOrMapa)
                continue;
            if (IsArea(TypeCode(el.eh().Typ)))
                anyArea |= AddAreaEl(el, el.ElInd);
            else
                AddCentrEl(el, el.ElInd);
        }
        // Two sorts are needed when there are areas: this one groups by number alone, so that
        // areas meet their centroids; the one at the end, with the flag off again, orders equal
        // numbers by element number.
        SortAfterBuild(anyArea);
        FillKatuzeList();
    } else {
        TElem_Set typs;
        typs.set(17);
        Own.StartObjInKatTyp(all, true, c, typs, Levels1To127());
        TCentrIndex2 ci;
        while (Own.NextObjekt(c))
            if (TxtElToParCis(*c.ActObj, ci))
                AppendRecord(ci);
        Own.CetntrTyp = 1;
    }
    SeradCentrIdx();
}

// Closes an entry whenever the territory changes, so the table must be sorted first or a territory
// would be listed twice. Kinds 1 and 2 under ku 100 give the mask 6. The drawing's own territory
// is added with mask 0 when no record has it.
void TCentrIndex::FillKatuzeList() {
    auto& list = Own.KatuzeList;
    list.clear();
    const int32_t n = Count();
    int32_t ku = 0;
    uint32_t mask = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TCentrIndex2& r = *GetRecPtr(i);
        const int32_t k = r.pctyp > 1 ? 0 : CentrKuCode(r);
        if (i > 0 && k != ku) {
            list.push_back({std::to_string(ku), mask});
            mask = 0;
        }
        ku = k;
        mask |= uint32_t(1) << (CentrTypeCode(r) & 31);
    }
    if (n > 0)
        list.push_back({std::to_string(ku), mask});
    const int32_t hdrKu = Own.Hdr0.KATUZE_KOD;
    if (hdrKu != 0) {
        const std::string s = std::to_string(hdrKu);
        bool present = false;
        for (const auto& item : list)
            present |= item.Ku == s;
        if (!present)
            list.push_back({s, 0});
    }
}

void TCentrIndex::SeradCentrIdx() {
    struct TOrder {
        // Runs on every way out, so the table is not left without a comparator.
        ~TOrder() { idx.SetStoreOrder(); }
        TCentrIndex& idx;
    } order{*this};

    // 1: by the store's order, then by the pair rank.
    const TAbstractRepos& own = Own;
    CentrIdxN->SetComp(nullptr);
    const int32_t n = Count();
    if (n > 1)
        QuickSortRec(CentrIdxN->Memory(), int32_t(sizeof(TCentrIndex2)), n, [&own](const void* a, const void* b) {
            if (const CompareType c = own.CompCentr(a, b))
                return c;
            const auto ra = LoadFrom<TCentrIndex2>(a), rb = LoadFrom<TCentrIndex2>(b);
            // Within a rank the lower element number first, so that it is paired first.
            if (const CompareType c = Cmp(PairRank(ra), PairRank(rb)))
                return c;
            return Cmp(ra.ind, rb.ind);
        });

    // 2-4: groups of equal records; areas take the first centroid inside them.
    std::vector<TCentrIndex2> kept;
    kept.reserve(size_t(n));
    std::vector<TCentrIndex2> group;
    std::vector<size_t> centroids;
    // Scratch elements that ReadElInd fills again and again. The types given here are just a
    // start: an area read may be 114 and a centroid 116, hence the tests after each read.
    TElemObj area(&Own, uint16_t(Own.TypVykr() << 8 | 123));
    TElemObj centr(&Own, uint16_t(Own.TypVykr() << 8 | 122));
    for (int32_t s = 0; s < n;) {
        group.clear();
        group.push_back(*GetRecPtr(s));
        int32_t e = s + 1;
        while (e < n && own.CompCentr(&group[0], GetRecPtr(e)) == 0)
            group.push_back(*GetRecPtr(e++));
        s = e;
        if (group.size() > 1) {
            size_t areas = 0;
            centroids.clear();
            for (size_t i = 0; i < group.size(); ++i) {
                areas += group[i].indA > 0;
                if (group[i].ind > 0 && group[i].indA <= 0)
                    centroids.push_back(i);
            }
            // Relies on the pair rank: in a fresh build areas (rank 1) sort before centroids (rank
            // 2), so the first places of the group are the areas.
            for (size_t a = 0; a < areas && !centroids.empty(); ++a) {
                if (!Own.ReadElInd(group[a].indA, area) || !IsArea(TypeCode(area.eh().Typ)))
                    continue;
                for (const size_t ci : centroids) {
                    if (group[ci].ind <= 0)
                        continue;
                    if (!Own.ReadElInd(group[ci].ind, centr) || !IsCentroid(TypeCode(centr.eh().Typ)))
                        continue;
                    bool onEdge = false;
                    if (area.DpInAreal(centr.XYD(), onEdge, true)) {
                        // The area's record takes over the centroid, whose own record is marked as
                        // used. Area 7 with centroids 12 and 15, where 15 lies inside, leaves (15,
                        // 7) and (12, -1). An area that finds no centroid has no positive ind and
                        // is dropped below.
                        group[a].ind = group[ci].ind;
                        group[ci].ind = -1;
                        break;
                    }
                }
            }
        }
        for (const TCentrIndex2& r : group)
            if (r.ind > 0)
                kept.push_back(r);
    }

    // 5: the paired table replaces the old one only when records went.
    if (int32_t(kept.size()) < n) {
        // Each pairing drops a record, so with an unchanged count nothing was paired and the
        // sorted table can stay.
        CentrIdxN->Count0();
        for (const TCentrIndex2& r : kept)
            CentrIdxN->AppendRecord(&r);
        CentrIdxN->Post();
        Own.VcetneDuplicit = false;
    }
}

// Takes a text whose IdfEl is among the first nine entries of LpisPC; the entry gives the parcel
// kind. "123/4" gives pc 123 and pod 4, "123/" gives pod 0, while "0" and "123/a" are refused. On
// refusal ci is unchanged.
bool TCentrIndex::TxtElToParCis(const TElemObj& el, TCentrIndex2& ci) const {
    if (TypeCode(el.eh().Typ) != 17)
        return false;
    int32_t entry = -1;
    for (int32_t i = 0; i < std::min(LpisPC.nFid, 9); ++i)
        if (LpisPC.FID[i] == el.IdfEl()) {
            entry = i;
            break;
        }
    if (entry < 0)
        return false;
    int32_t zdp = 0, sk12 = 0;
    ParcTypeToZdpSkI(LpisPC.SK[entry], zdp, sk12);
    const std::string text = el.ElTxt();
    const std::string_view all(text);
    const size_t slash = all.find('/');
    int32_t pc = 0, pod = 0;
    if (!ReadInt(Trim(all.substr(0, slash)), pc) || pc <= 0)
        return false;
    if (slash != std::string_view::npos) {
        const std::string_view rest = Trim(all.substr(slash + 1));
        if (!rest.empty() && !ReadInt(rest, pod))
            return false;
    }
    ci = TCentrIndex2{};
    ci.ccN = MakeNParCis(0, Own.Hdr0.KATUZE_KOD, uint8_t(zdp), 0, 0, pod, pc, uint8_t(sk12));
    ci.ccN.Cflag4 = 0x8000 | (pod != 0 ? cf_Pod : 0);
    ci.ind = el.ElInd;
    ci.indA = -1;
    ci.pctyp = 2;
    ci.nic1 = 0;
    return true;
}

// One line for each record in the table's present order, without a heading line.
void TCentrIndex::SaveAsCSV(const std::string& Jm) {
    CentrIdxN->Post();
    WriteTextFile(Jm, [&](TxFile& out) {
        for (int32_t i = 0; i < Count(); ++i) {
            const TParCisVFKA v = NParCisToVfkA(GetRecPtr(i)->ccN);
            out.Writeln(platform::Format("%d;%d;%d;%d;%d;%d;%d", {v.KU, int32_t(v.SK12), v.PC, int32_t(v.POD),
                                                        int32_t(v.DIL), int32_t(v.ZDP), v.KU_P}));
        }
    });
}

// Upkeep by the store

void TCentrIndex::StartBuild() {
    // Opens a build by the store: AddAreaEl and AddCentrEl follow, then SortAfterBuild, which
    // brings the comparator back.
    Clear();
    CentrIdxN->SetComp(nullptr);
}

bool TCentrIndex::AddAreaEl(const TElemObj& el, int32_t elInd) {
    TCentrIndex2 r;
    el.ToCentrIndex2(r);
    // An area without a number is not entered. The result feeds anyArea, which decides how
    // SortAfterBuild groups.
    if (r.ccN.ParPodDil <= 0)
        return false;
    r.indA = elInd;
    AppendRecord(r);
    return true;
}

void TCentrIndex::AddCentrEl(const TElemObj& el, int32_t elInd) {
    TCentrIndex2 r;
    el.ToCentrIndex2(r);
    r.ind = elInd;
    AppendRecord(r);
}

void TCentrIndex::SortAfterBuild(bool anyArea) {
    {
        // With areas present, equal numbers must form one group to be paired; without them the
        // element number can order the table at once.
        TDuplicitScope dupl(Own, anyArea);
        SeradCentrIdx();
    }
    Own.VcetneDuplicit = false;
}

bool TCentrIndex::ElemRecord(const TElemObj& el, int32_t elInd, int32_t kind, TCentrIndex2& r) const {
    if (kind == 1) {
        if (!TxtElToParCis(el, r))
            return false;
    } else {
        // Areas are refused, so EnterElem and RemoveElem work on centroids and texts.
        if (!IsCentroid(TypeCode(el.eh().Typ)))
            return false;
        el.ToCentrIndex2(r);
    }
    r.ind = elInd;
    return true;
}

// True means that the element is of the kind asked for, even when its record was there already.
// With the flag off, two elements with one number get a record each. A number without territory is
// completed first: 12 with the drawing's 777 becomes 77712.
bool TCentrIndex::EnterElem(const TElemObj& el, int32_t elInd, int32_t kind) {
    TCentrIndex2 r;
    if (!ElemRecord(el, elInd, kind, r))
        return false;
    // A numeric number without territory is the drawing's.
    if (kind == 0 && !(r.ccN.Cflag4 & cf_Text) && r.ccN.KuZdpSk / 100 == 0)
        r.ccN.KuZdpSk += Own.Hdr0.KATUZE_KOD * 100;
    TDuplicitScope off(Own, false);
    if (!CentrIdxN->Comp())
        SetStoreOrder();
    if (!CentrIdxN->GotoKey(&r))
        AppendRecord(r);
    return true;
}

// Tries the key first, then walks the table by element number. The walk also catches numbers that
// EnterElem completed with the drawing's territory, since the key built here lacks it. A paired
// record goes whole, its indA included.
bool TCentrIndex::RemoveElem(const TElemObj& el, int32_t elInd, int32_t kind) {
    TCentrIndex2 r;
    if (!ElemRecord(el, elInd, kind, r))
        return false;
    TDuplicitScope off(Own, false);
    if (CentrIdxN->Comp() && CentrIdxN->GotoKey(&r)) {
        CentrIdxN->Delete();
        return true;
    }
    // The number may have changed since it was entered: the record of the element goes.
    for (int32_t i = 0; i < Count(); ++i)
        if (GetRecPtr(i)->ind == elInd) {
            CentrIdxN->DelRec(i, 1);
            return true;
        }
    return false;
}

} // namespace tarvo
