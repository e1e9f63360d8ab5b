/*
 * Keeps areals as fixed-size records, with their element and attribute bytes packed end to end in
 * the shared buffer Pely. AddAreal files an areal by the sign of its area into Plo or PloBlok, and
 * NactiPlochu and NactiBlokPlochu rebuild the element from the buffer into a work object. Point
 * search, drawing export and the sort by P_0 all work on the element loaded that way. Land-use
 * symbols are assigned to areals through the point search and then reached as one run of Kultury
 * records per areal. Sorting moves the records of Plo, so anything that stores their positions,
 * such as the limit index, must be built again afterwards.
 */
#include "store/DWorkObj_Areal.h"

#include "store/DWorkObj_FeatCursor.h"

#include "foundation/DMemRec.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"
#include "platform/Sound.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Hooks.h"
#include "store/DWorkObj_LimIdx.h"
#include "store/DWorkObj_Vert.h" // ArealLayoutOf

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

// The first comparison that is not 0.
CompareType FirstNonZero(std::initializer_list<CompareType> cs) {
    for (const CompareType c : cs)
        if (c != 0)
            return c;
    return 0;
}

bool HasOwnNumber(const TPlochaRec2& r) {
    // Sixteen set low bits in Cflag4 mean that the record carries no number; CompCislo puts such
    // records last.
    return (r.Pom1_.ccN.Cflag4 & 0xFFFF) != 0xFFFF;
}

// Class of the first entry of a centroid list, for the sort by centroid counts.
int32_t FirstEntryClass(const TPlochyCentrList* co) {
    // A missing or empty list, or a marker entry, gives class 0. Otherwise the tens come from
    // JinCentr and the units from LV: JinCentr set with LV -1 gives 11, JinCentr clear with LV 0
    // gives 22.
    if (!co || co->Cia.empty() || IsMarkerInd(co->Cia[0].ci.ind))
        return 0;
    const TErrCentrDsc& e = co->Cia[0];
    return (e.JinCentr ? 10 : 20) + (e.LV == -1 ? 1 : e.LV == 0 ? 2 : 3);
}

constexpr int32_t ArealRoom = 256;

// The limits of a record; the field of the packed record is read by its bytes.
TLRect LimOf(const TPlochaRec2& r) {
    return LoadFrom<TLRect>(&r, offsetof(TPlochaRec2, LimL));
}

} // namespace

TArealObj::TArealObj(TAbstractRepos* aOwn, uint8_t aLvl, uint8_t aCol, uint16_t aaIDF, TTypPlochy tpl)
    : TPlochyObj0(aOwn) {
    TypPlochy = tpl;
    InitAppearance(aLvl, aCol, aaIDF, 123, 114);
    MakeWorkObj(wObjBlok);
    PloBlok = std::make_unique<TMemRec>(uint16_t(sizeof(TPlochaRec2)), 0, ArealRoom);
    Kultury = std::make_unique<TMemRec>(uint16_t(sizeof(TPloKultRec)), 0, ArealRoom);
    InitLRectEmpty(LimA);
    if (aOwn && aOwn->LFeaM) {
        struct TName {
            const char* name;
            uint16_t* idf;
        };
        const TName names[] = {{"3.01", &K301},      {"4.02", &K402},      {"4.02 +", &K402P}, {"4.03", &K403},
                               {"4.03 +", &K403P},   {"4.04 SPI", &K404},  {"4.05 SPI", &K405}};
        // A name that is not found leaves its id at 0. GotoName has to come first, because aFeat()
        // is read from the entry it moved to.
        for (const TName& n : names)
            *n.idf = aOwn->LFeaM->GotoName(n.name) ? aOwn->LFeaM->aFeat().IDF : 0;
    }
    // The limit index refers to records by position, so after a sort it would point to the wrong
    // areals. It is rebuilt in the kind it had, and only if one exists.
    Plo->FOnSortChange = [this](TMemRec&) {
        if (ObjLimIdx)
            BuildIndex(FIndexKind == 1);
    };
}

TArealObj::~TArealObj() = default;

TPlochaRec2* TArealObj::BlokRec(int32_t Index) {
    return static_cast<TPlochaRec2*>(PloBlok->GetRecPtr(Index));
}

void TArealObj::Clear() {
    Clear0();
    // Records of both lists hold offsets into Pely, so the two lists and the buffer have to be
    // emptied together.
    PloBlok->Count0();
    Kultury->Count0();
    Pely.clear();
    ObjLimIdx.reset();
    FIndexKind = 0;
    InitLRectEmpty(LimA);
    JsouDily = false;
}

void TArealObj::TakeElement(TPlochaRec2& r, TElemObj& aObj) {
    const uint8_t code = TypeCode(aObj.eh().Typ);
    const TArealLayout l = ArealLayoutOf(code, aObj.ed(), aObj.eh().DLen);
    r.VCount = aObj.nVertex();
    TLPoint def;
    // The 16 bytes before lenVOfs hold the defining point followed by the area as a double. They
    // are copied out with memcpy because nothing guarantees their alignment in the byte buffer.
    std::memcpy(&def, aObj.ed() + l.lenVOfs - 16, sizeof def);
    if (def.X == 0 && def.Y == 0 && Own && Own->TrObj) {
        // An areal stored without its defining point.
        TDPoint p;
        aObj.DeFBod0(p);
        def = Own->TrObj->DP_LP(p);
    }
    r.DefB = def;
    double area = 0;
    std::memcpy(&area, aObj.ed() + l.lenVOfs - 8, sizeof area);
    r.PG = r.P_Dulp = area;
    double gp = area;
    // Type 114 has a second area at byte 46 of its data; for other types P_GP repeats the first
    // one.
    if (code == 114)
        std::memcpy(&gp, aObj.ed() + 46, sizeof gp);
    r.P_GP = gp;
    r.LimL = aObj.eh().LimL;
    // The offset must be read before the bytes are appended. With 1000 bytes already in Pely, an
    // element of 200 bytes with 40 bytes of attributes gets VIndex 1000 and VDatLen 240.
    r.VIndex = int32_t(Pely.size());
    r.TxtID = r.BlokInd = -1;
    const std::span<const uint8_t> pel = aObj.PelSpan();
    const std::span<const uint8_t> atr = aObj.AtrSpan();
    Pely.insert(Pely.end(), pel.begin(), pel.end());
    Pely.insert(Pely.end(), atr.begin(), atr.end());
    r.VDatLen = int32_t(pel.size() + atr.size());
    r.AsocID = !atr.empty() && aObj.nAtr > 0 ? aObj.AsocID() : 0;
}

bool TArealObj::AddAreal(const TPlochaRec2& obv, TElemObj& aObj, bool NulOpr, int32_t ObvDh) {
    TPlochaRec2 r = obv;
    const int32_t n = aObj.nVertex();
    TLyxVert_2 v0;
    const bool circle = n > 0 && aObj.GetVertN(v0, 0) >= 0 && (v0.PL.Atr.geo & 0x0F) == 4;
    // An outline needs three vertices, unless the low four bits of the first vertex's geo are 4,
    // the circle, where one or two are enough. A refused element adds nothing to either list or to
    // Pely.
    if (n == 0 || (n < 3 && !circle)) {
        platform::Beep();
        return false;
    }
    // The type has to be settled before TakeElement, which works out the positions of the point
    // and the area from it. This changes the caller's element.
    if (TypeCode(aObj.eh().Typ) != TypI())
        aObj.SetTypEl(TypI());
    // With ObvDh 1 the template's link and display header are kept; any other value cuts the link
    // and takes the header from FDHdr.
    if (ObvDh != 1) {
        r.SetNext(-1);
        r.dh = FDHdr;
    }
    r.cpar = TCentrParamRec{};
    if (NulOpr)
        r.Opr = 0;
    TakeElement(r, aObj);
    // The sign of the area picks the list. Zero or more goes to Plo and widens LimA; a negative
    // area goes to PloBlok and leaves LimA as it was. Both cases return true.
    if (r.PG >= 0) {
        // Land-use records and the id index find an areal by its id: a template without one gives the next.
        if (r.PLID_ == 0)
            r.PLID_ = Count() + 1;
        // Computed before the append, so the first record gets -10 and the second -11. PloBlok
        // counts from -10 as well, so the value tells records apart only within one list.
        r.CentrElInd = -10 - Count();
        Plo->AppendRecord(&r);
        Plo->Post();
        const TLRect lim = LimOf(r);
        // Empty limits have X1 above X2, and a union with them would be meaningless, so the first
        // areal sets LimA directly.
        if (LimA.X1 > LimA.X2)
            LimA = lim;
        else
            LRectUnion(lim, LimA);
    } else {
        r.CentrElInd = -10 - PloBlok->Count();
        PloBlok->AppendRecord(&r);
        PloBlok->Post();
    }
    return true;
}

void TArealObj::LoadFromArealy() {
    Clear();
    if (!Own)
        return;
    TElem_Set typs;
    typs.set(114);
    typs.set(123);
    // The scan keeps its place in the repository's own wSt, so nothing called from the loop below
    // may start another scan on that state.
    TRepStatRec& c = Own->wSt;
    Own->StartObjInKatTyp(NoLimits(), true, c, typs, Levels1To127());
    // The zero PLID_ in this template makes AddAreal number the areals that go to Plo 1, 2, 3 in
    // reading order.
    const TPlochaRec2 zero = [] {
        TPlochaRec2 z;
        std::memset(static_cast<void*>(&z), 0, sizeof z);
        return z;
    }();
    while (Own->NextObjekt(c))
        AddAreal(zero, *c.ActObj, true, 0);
}

bool TArealObj::LoadRec(const TPlochaRec2& r, TElemObj& into) {
    // The sum is made in size_t, so two large 32-bit values cannot overflow and slip past the
    // check against the buffer size.
    if (r.VIndex < 0 || r.VDatLen < ElemHeadLen || size_t(r.VIndex) + size_t(r.VDatLen) > Pely.size())
        return false;
    const uint8_t* p = Pely.data() + r.VIndex;
    int32_t dlen = 0;
    // Bytes 24 to 27 of the head give the length of the data after it, which fixes where the
    // element ends and the attributes begin. If head and data take 200 bytes of a VDatLen of 240,
    // the last 40 are attributes.
    std::memcpy(&dlen, p + 24, 4);
    if (dlen < 0 || ElemHeadLen + dlen > r.VDatLen)
        return false;
    const size_t pelLen = size_t(ElemHeadLen + dlen);
    into.LoadFromPel({p, pelLen}, {p + pelLen, size_t(r.VDatLen) - pelLen});
    return true;
}

bool TArealObj::NactiPlochu(int32_t Index) {
    // Cleared before the index check, so after a bad index wObj is empty and does not still show
    // the areal loaded before.
    wObj->Clear1();
    if (Index < 0 || Index >= Count())
        return false;
    aInd = Index;
    // PloR is a copy. A change meant to last must be made through Rec(Index), and PloR does not
    // follow later changes to the record.
    PloR = *Rec(Index);
    if (!LoadRec(PloR, *wObj))
        return false;
    wObj->ComputeArea();
    return true;
}

bool TArealObj::NactiBlokPlochu(int32_t Index) {
    wObjBlok->Clear1();
    if (Index < 0 || Index >= PloBlok->Count())
        return false;
    // aInd is shared with NactiPlochu; after this call it counts in PloBlok, not in Plo.
    aInd = Index;
    return LoadRec(*BlokRec(Index), *wObjBlok);
}

// The limit index

void TArealObj::BuildIndex(bool rtree) {
    ObjLimIdx.reset();
    std::vector<int32_t> all;
    for (int32_t i = 0; i < Count(); ++i)
        all.push_back(i);
    // Reading limits moves the current record of Plo, so a caller that depends on the current
    // record must set it again after building an index.
    auto getLim = [this](int32_t i) {
        Plo->SetCurRec(i);
        return LimOf(*Rec(i));
    };
    if (rtree) {
        ObjLimIdx = std::make_unique<TObjLimIdx_T>(this, all, LimA, getLim, [this](int32_t i) { Plo->SetCurRec(i); });
        FIndexKind = 1;
    } else {
        ObjLimIdx = std::make_unique<TObjLimIdx_4>(this, all, LimA, getLim, 1);
        FIndexKind = 2;
    }
}

void TArealObj::CreateObjLimIdx_T() {
    BuildIndex(true);
}

void TArealObj::CreateObjLimIdx_4() {
    BuildIndex(false);
}

int32_t TArealObj::DpInAreal(const TDPoint& P, std::vector<int32_t>* NaHr, bool Vnitro, bool metoda) {
    int32_t result = -1;
    FDp_ = P;
    // Without a transformation the coordinates are cut to whole numbers: 12.9 becomes 12.
    Flp_ = Own && Own->TrObj ? Own->TrObj->DP_LP(P) : TLPoint{int32_t(P.X), int32_t(P.Y)};
    if (NaHr)
        NaHr->clear();
    // The index search ends at the first areal that contains the point, so metoda has no effect on
    // it. Collecting every areal whose edge the point touches needs the full scan, hence the index
    // is used only without NaHr.
    if (ObjLimIdx && !NaHr) {
        int32_t hit = -1, loaded = -1;
        auto test = [this, &hit, &loaded](int32_t i, const TLPoint&, bool& abort) {
            if (!LPointInLRect(Flp_, LimOf(*Rec(i))))
                return false;
            loaded = NactiPlochu(i) ? i : -1;
            if (loaded < 0)
                return false;
            bool edge = false;
            if (!wObj->DpInAreal(FDp_, edge, true))
                return false;
            hit = i;
            Plo->SetCurRec(i);
            abort = true;
            return true;
        };
        bool kon = false;
        ObjLimIdx->LpInObjLim(Flp_, test, kon);
        // The test loads each candidate before checking it and stops on a hit, so wObj and PloR
        // already hold the areal found.
        if (hit >= 0 && hit == loaded)
            return hit; // loaded already
        result = hit;
    } else {
        int32_t best = -1;
        // Where areals overlap, metoda true picks the smallest positive area and false the
        // largest. A point inside areals of 500 and 80 gives the one of 80 with true and the one
        // of 500 with false.
        double bestArea = metoda ? DBL_MAX : -1.0;
        for (int32_t i = 0; i < Count(); ++i) {
            if (!LPointInLRect(Flp_, LimOf(*Rec(i))) || !NactiPlochu(i))
                continue;
            bool edge = false;
            const bool inside = wObj->DpInAreal(P, edge, Vnitro);
            if (!inside && !edge)
                continue;
            // With NaHr given, an areal touched on its edge is only listed and does not compete
            // for the result; without it, an edge hit competes like an inner one.
            if (edge && NaHr) {
                NaHr->push_back(i);
                continue;
            }
            const double pg = Rec(i)->PG;
            if (metoda ? (pg > 0 && pg < bestArea) : pg > bestArea) {
                bestArea = pg;
                best = i;
            }
            // Under metoda an areal of area 0 can never become best, so it is returned only while
            // no areal with a positive area has matched.
            result = best >= 0 ? best : i;
        }
    }
    // The scan leaves the last areal it tried in wObj, so the chosen one is loaded again. Callers
    // can then rely on wObj and PloR when the result is not -1.
    if (result >= 0 && !NactiPlochu(result))
        result = -1;
    return result;
}

int32_t TArealObj::DpInBlokAreal(const TDPoint& P) {
    const TLPoint lp = Own && Own->TrObj ? Own->TrObj->DP_LP(P) : TLPoint{int32_t(P.X), int32_t(P.Y)};
    // The first match in list order wins, whatever its size, and it stays loaded in wObjBlok.
    for (int32_t i = 0; i < PloBlok->Count(); ++i) {
        if (!LPointInLRect(lp, LimOf(*BlokRec(i))) || !NactiBlokPlochu(i))
            continue;
        bool edge = false;
        if (wObjBlok->DpInAreal(P, edge, true))
            return i;
    }
    return -1;
}

// Cultures

CompareType TArealObj::CompKult1(const void* p1, const void* p2) const {
    const auto a = LoadFrom<TPloKultRec>(p1), b = LoadFrom<TPloKultRec>(p2);
    auto rank = [this](uint16_t idf) {
        if (idf == K301)
            return 4;
        if (idf == K402)
            return 1;
        if (idf == K403)
            return 2;
        return 0;
    };
    // Within one areal, other features come first, then K402, K403 and last K301. Equal kinds go
    // by distance from the defining point, and Index, the order of reading, settles the rest.
    return FirstNonZero({Cmp(a.PLID_, b.PLID_), Cmp(rank(a.KIDF), rank(b.KIDF)), Cmp(a.Offs, b.Offs),
                         Cmp(a.Index, b.Index)});
}

void TArealObj::PriradKultury() {
    // An areal reaches its records as a run from StartKult, so records with one PLID_ must lie
    // together, which the first key of CompKult1 gives. Ids 3, 3, 7 at positions 0, 1, 2 set
    // StartKult 0 for areal 3 and 2 for areal 7.
    Kultury->SetComp(MethodComp(*this, &TArealObj::CompKult1));
    Kultury->SetComp(nullptr);
    std::vector<std::pair<int32_t, int32_t>> byId; // (PLID_, record)
    for (int32_t i = 0; i < Count(); ++i)
        byId.push_back({int32_t(Rec(i)->PLID_), i});
    std::sort(byId.begin(), byId.end());
    int32_t lastId = INT32_MIN;
    for (int32_t k = 0; k < Kultury->Count(); ++k) {
        const int32_t id = static_cast<TPloKultRec*>(Kultury->GetRecPtr(k))->PLID_;
        if (id == lastId)
            continue;
        lastId = id;
        // INT32_MIN sorts before any record number, so the search lands on the first pair with
        // this id. If several areals share a PLID_, the one lowest in the list gets StartKult.
        const auto it = std::lower_bound(byId.begin(), byId.end(), std::pair<int32_t, int32_t>{id, INT32_MIN});
        if (it != byId.end() && it->first == id)
            Rec(it->second)->StartKult = k;
    }
}

void TArealObj::NactiKultury(TAbstractRepos& r, std::span<const uint16_t> idfs,
                             const std::function<bool(const TElemObj& symbol, int32_t a)>& take) {
    TFeatureCursor cursor(r, idfs);
    while (TElemObj* el = cursor.Next()) {
        const TDPoint at = el->XYD();
        const int32_t a = DpInAreal(at, nullptr, true, false);
        // The point search has just loaded areal a, so take can read it from wObj and PloR. A
        // symbol outside all areals, or one that take refuses, leaves no record.
        if (a < 0 || !take(*el, a))
            continue;
        TPlochaRec2& p = *Rec(a);
        TPloKultRec k;
        k.PLID_ = p.PLID_;
        k.ElInd = el->ElInd;
        k.KIDF = el->IdfEl();
        k.Index = p.nKult;
        k.DefK = el->XYL();
        k.Offs = float(DistDP(at, DefPoint(p)));
        p.nKult = uint16_t(p.nKult + 1);
        Kultury->AppendRecord(&k);
        Kultury->Post();
    }
    // Must follow the appends: until it runs, StartKult does not match the new records, and
    // GetPlorKult would read wrong ones.
    PriradKultury();
}

void TArealObj::GetPlorKult(const TPlochaRec2& PPloR, int32_t Index) {
    // Emptied first, so an Index outside 0 to nKult - 1 leaves a default KRec. With StartKult 2,
    // Index 1 reads record 3.
    KRec = TPloKultRec{};
    if (Index >= 0 && Index < PPloR.nKult)
        if (const void* p = Kultury->GetRecPtr(PPloR.StartKult + Index))
            std::memcpy(&KRec, p, sizeof KRec);
}

// Numbers of the areals

int32_t TArealObj::EvalCentr(const TPlochaRec2& r, int32_t& iz, int32_t& ik, std::string& s, TCentrIndex2& pp) {
    // The result is the kind of number: 0 for a parcel number, 1 or 2 for a caption, -1 for none.
    // Kind 0 leaves s empty, so the caller has to build the text from pp or from the first
    // centroid.
    s.clear();
    iz = -1;
    ik = -2;
    const TPlochyCentrList* co = r.CO;
    if (!co || co->Cia.empty())
        return -1;
    const TErrCentrDsc& first = co->Cia[0];
    auto text = [&](int32_t kind) {
        // The caption "bez čísla" counts as no number and gives -1, yet the words stay in s, so an
        // empty s is not the same test as a result of -1.
        s = TrimA(first.Caption31);
        return !s.empty() && s != "bez čísla" ? kind : -1;
    };
    if (CentrTyp == 1) {
        iz = ik = r.TxtID;
        return text(1);
    }
    if (CentrTyp == 2) {
        iz = ik = first.ci.ind;
        return text(2);
    }
    pp = first.ci;
    // When the centroid cannot be found in the index, a record with a non-zero DefTx.X can still
    // be named by its caption.
    if (!Own || !Own->CentrId || Own->CentrId->GetCentrIdx_(pp, iz, ik) < 0) {
        if (r.DefTx.X != 0)
            return text(1);
        return -1;
    }
    // A number in text form needs a part that is not blank after trimming; a numeric one needs
    // KuZdpSk above 0.
    const bool textForm = pp.ccN.Cflag4 & cf_Text;
    if ((!textForm && pp.ccN.KuZdpSk > 0) || (textForm && !TrimA(pp.ccN.ADil().Str()).empty()))
        return 0;
    return -1;
}

int32_t TArealObj::JeCentrCislo(int32_t& iz, int32_t& ik, std::string& s, TCentrIndex2& pp) {
    return EvalCentr(PloR, iz, ik, s, pp);
}

void TArealObj::IndexParCis(TMemRec* mm) {
    if (!mm)
        return;
    mm->Count0();
    mm->SetComp(nullptr);
    for (int32_t i = 0; i < Count(); ++i) {
        const TPlochaRec2 r = *Rec(i);
        TParCisIndex row{};
        // The row keeps the areal's position, not its id, so the table matches the list only until
        // the next sort.
        row.i = i;
        if (r.CO) {
            int32_t iz = 0, ik = 0;
            std::string s;
            TCentrIndex2 pp;
            if (EvalCentr(r, iz, ik, s, pp) < 0)
                continue;
            row.cc = r.CO->Cia[0].ci.ccN;
        } else if (r.nCent != 0) {
            row.cc = r.Pom1_.ccN;
        } else {
            continue;
        }
        mm->AppendRecord(&row);
        mm->Post();
    }
    if (mm->Count() > 0)
        mm->SetComp(MethodComp(CompareObjOrStock(), &TCompareObject::CompNParCis));
}

std::string TArealObj::FirstText(const TPlochaRec2& r) const {
    return r.CO && !r.CO->Cia.empty() ? r.CO->Cia[0].Caption31 : std::string();
}

void TArealObj::ListCisel(const std::string& jm) {
    WriteTextFile(jm, [&](TxFile& out) {
        for (int32_t i = 0; i < Count(); ++i) {
            const TPlochaRec2 r = *Rec(i);
            std::string text;
            if (!r.CO) {
                text = r.nCent != 0 ? ParCisToStr(r.Pom1_.ccN) : " bez cisla";
            } else {
                int32_t iz = 0, ik = 0;
                TCentrIndex2 pp;
                if (EvalCentr(r, iz, ik, text, pp) < 0)
                    text = " CO=nil";
            }
            out.Writeln(platform::Format("%3d %s %0.2f", {i, text, r.PG}));
        }
    });
}

void TArealObj::CreateQydAreal(const std::string& jm) {
    if (!Own || !ReposPorts().CreateAuxDrawing)
        return;
    const std::unique_ptr<TAuxDrawing> aux = ReposPorts().CreateAuxDrawing(*Own, jm);
    if (!aux)
        return;
    TAbstractRepos& q = aux->Repos();
    q.SetModEditVFK(false);
    const TFeatureRec pom = q.FeatureByName("Pomocná 3"), vym = q.FeatureByName("Výměra");
    TElemObj text(&q, ToTypElem(2, 17));
    q.InitFeatText(text, vym);
    text.SetFeatFlags(vym);
    for (int32_t i = 0; i < Count(); ++i) {
        // Caught per areal, so one that fails is passed over and the rest are still drawn; the
        // error is not reported.
        try {
            if (!NactiPlochu(i))
                continue;
            const std::unique_ptr<TElemObj> el = TElemObj::CreateFromPel(&q, wObj->AtrSpan(), wObj->PelSpan());
            el->eh().OID = 0; // numbered afresh in the new drawing
            el->SetIdfEl(pom.IDF);
            el->ComputeLimits();
            el->SetArealDefB();
            int32_t iz = 0, ik = 0;
            std::string s;
            TCentrIndex2 pp;
            const int32_t kind = EvalCentr(PloR, iz, ik, s, pp);
            q.AddObj(*el);
            // A non-empty s means that EvalCentr got past its check for an empty centroid list, so
            // the first centroid read below for the text position exists.
            if (kind == 0)
                s = ParcRecToShortStr(PloR.CO->Cia[0].ci);
            if (s.empty())
                continue;
            text.SetXYD(PloR.CO->Cia[0].cp);
            text.SetElTxt(s);
            // One text element serves all areals, so its id and status have to be set again before
            // each AddObj.
            text.eh().OID = 0;
            text.ElStat |= esAll;
            q.AddObj(text);
        } catch (const std::exception&) {
        }
    }
    aux->SetSourceType("xAreal");
}

bool TArealObj::PrepisAreal(int32_t Index, TElemObj& aObj) {
    wObj->Clear1();
    if (Index < 0 || Index >= Count())
        return false;
    // The new bytes go to the end of Pely and the record is turned to them; the old ones stay in
    // the buffer. Since wObj was cleared above, aObj must be another object.
    TPlochaRec2& r = *Rec(Index);
    TakeElement(r, aObj);
    r.Opr = 0;
    return true;
}

// Sorts

CompareType TArealObj::CompPlocha0(const void* p1, const void* p2) const {
    const auto a = LoadFrom<TPlochaRec2>(p1), b = LoadFrom<TPlochaRec2>(p2);
    return FirstNonZero({Cmp(a.P_0, b.P_0), Cmp(a.DefB.X, b.DefB.X), Cmp(a.DefB.Y, b.DefB.Y)});
}

CompareType TArealObj::CompCislo(const void* p1, const void* p2) const {
    const auto a = LoadFrom<TPlochaRec2>(p1), b = LoadFrom<TPlochaRec2>(p2);
    const bool na = HasOwnNumber(a), nb = HasOwnNumber(b);
    if (na != nb)
        return na ? -1 : 1;
    if (na) {
        const TNParCisRec &x = a.Pom1_.ccN, &y = b.Pom1_.ccN;
        const bool tx = x.Cflag4 & cf_Text, ty = y.Cflag4 & cf_Text;
        // Numbers in text form come before numeric ones, and the two forms are never compared
        // field by field, as they use different keys.
        if (tx != ty)
            return tx ? -1 : 1;
        const CompareType c =
            tx ? FirstNonZero({Cmp(x.KuGP(), y.KuGP()), Cmp(x.ADil().Str(), y.ADil().Str())})
               : FirstNonZero({Cmp(x.KuZdpSk, y.KuZdpSk), Cmp(uint32_t(x.ParPodDil), uint32_t(y.ParPodDil)),
                               Cmp(x.KuPuv, y.KuPuv)});
        if (c != 0)
            return c;
    }
    // Equal or missing numbers fall back to area without sign, where 250.0005 and 250 count as the
    // same.
    const double a1 = std::abs(a.PG), a2 = std::abs(b.PG);
    return std::abs(a1 - a2) <= 0.001 ? 0 : Cmp(a1, a2);
}

CompareType TArealObj::CompLV(const void* p1, const void* p2) const {
    const auto a = LoadFrom<TPlochaRec2>(p1), b = LoadFrom<TPlochaRec2>(p2);
    // The last two digits of KuZdpSk are dropped, so 12345601 and 12345602 fall into one group,
    // 123456, ordered by LvCis within it.
    return FirstNonZero({Cmp(a.Pom1_.ccN.KuZdpSk / 100, b.Pom1_.ccN.KuZdpSk / 100), Cmp(a.LvCis, b.LvCis),
                         CompCislo(p1, p2)});
}

CompareType TArealObj::CompZabStavba(const void* p1, const void* p2) const {
    const std::string a = FirstText(LoadFrom<TPlochaRec2>(p1)), b = FirstText(LoadFrom<TPlochaRec2>(p2));
    return CompareObjOrStock().CompTextW(&a, &b);
}

CompareType TArealObj::CompPrev(const void* p1, const void* p2) const {
    const auto a = LoadFrom<TPlochaRec2>(p1), b = LoadFrom<TPlochaRec2>(p2);
    if (const CompareType c = Cmp(a.Pom1_.Prev(), b.Pom1_.Prev()))
        return c;
    return CompPlocha(p1, p2);
}

void TArealObj::SortCislo() {
    SortBy(MethodComp(*this, &TArealObj::CompCislo));
}

void TArealObj::SortPuNum() {
    SortBy([this](const void* p1, const void* p2) {
        const auto a = LoadFrom<TPlochaRec2>(p1), b = LoadFrom<TPlochaRec2>(p2);
        if (const CompareType c = Cmp(a.nCent, b.nCent))
            return c;
        return CompZabStavba(p1, p2);
    });
}

void TArealObj::SortZabStavba() {
    SortBy([this](const void* p1, const void* p2) { return CompZabStavba(p1, p2); });
}

void TArealObj::SortNumTxtCentr() {
    SortBy([this](const void* p1, const void* p2) {
        const auto a = LoadFrom<TPlochaRec2>(p1), b = LoadFrom<TPlochaRec2>(p2);
        if (const CompareType c = Cmp(a.nTxtID, b.nTxtID))
            return c;
        return CentrTyp1 == 1 ? CompCislo(p1, p2) : CompPlocha(p1, p2);
    });
}

void TArealObj::SortNumCentr() {
    SortBy([this](const void* p1, const void* p2) {
        const auto a = LoadFrom<TPlochaRec2>(p1), b = LoadFrom<TPlochaRec2>(p2);
        // A record without a centroid list counts as 0 in all three keys, so it comes before those
        // with centroids.
        const int32_t da = a.CO ? a.CO->nDupC : 0, db = b.CO ? b.CO->nDupC : 0;
        const int32_t ta = a.CO ? a.CO->nTotC : 0, tb = b.CO ? b.CO->nTotC : 0;
        if (const CompareType c = FirstNonZero(
                {Cmp(da, db), Cmp(ta, tb), Cmp(FirstEntryClass(a.CO), FirstEntryClass(b.CO))}))
            return c;
        return CompPlocha(p1, p2);
    });
}

void TArealObj::SortNumKult() {
    SortBy([this](const void* p1, const void* p2) {
        if (const CompareType c = Cmp(LoadFrom<TPlochaRec2>(p1).nKult, LoadFrom<TPlochaRec2>(p2).nKult))
            return c;
        return CompPlocha(p1, p2);
    });
}

void TArealObj::SortNVert() {
    SortBy([](const void* p1, const void* p2) {
        return Cmp(LoadFrom<TPlochaRec2>(p1).VCount, LoadFrom<TPlochaRec2>(p2).VCount);
    });
}

void TArealObj::SortPlocha0() {
    for (int32_t i = 0; i < Count(); ++i) {
        // P_0 must be filled in before the sort that compares it; a record that cannot be loaded
        // keeps the value it had.
        if (!NactiPlochu(i))
            continue;
        const uint8_t* ring = wObj->GetAreaPl(0);
        std::span<const uint8_t> pel = wObj->PelSpan();
        // Only ring 0 is measured when there is one, with its length taken from byte 24 of its own
        // head; otherwise the whole element is. A negative length is treated as 0, leaving just
        // the head.
        if (ring) {
            int32_t dlen = 0;
            std::memcpy(&dlen, ring + 24, 4);
            pel = {ring, size_t(ElemHeadLen + std::max(dlen, 0))};
        }
        TKK2Rec maxKK, minKK;
        int32_t maxTp = 0;
        TXYpolType jePol = noXYpol;
        double pol = 0;
        Rec(i)->P_0 = wObj->PlochaPel(pel, maxKK, maxTp, true, jePol, pol, minKK);
    }
    SortBy(MethodComp(*this, &TArealObj::CompPlocha0));
}

void TArealObj::SortLV() {
    SortBy(MethodComp(*this, &TArealObj::CompLV));
}

} // namespace tarvo
