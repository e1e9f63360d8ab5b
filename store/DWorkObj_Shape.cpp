// Shapes of the lines of a store. Closed areas of a topology: the graph of its lines (Cesty) is walked face
// by face into closed polygons of the store's area list, and the polygons become areals: every face with
// the outlines of the groups that lie inside it as holes, and every outline that lies in no face as an areal
// of its own. The area definitions of a project drawing, and the vertex point table of a topology's lines.
#include "store/DWorkObj_Shape.h"

#include "store/DWorkObj.h"

#include "foundation/DMath.h" // SetRoundType
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/SIGLIB_Transf.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Stream.h"
#include "platform/Utf8.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_FastFn.h"
#include "store/DWorkObj_Hrana.h"
#include "store/DWorkObj_LimIdx.h"
#include "store/DWorkObj_Progress.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarvo {

namespace {

// Marks of the face walks in StatH: the edge walked from its start, or from its end.
constexpr uint32_t hsWalkedFwd = 0x0002;
constexpr uint32_t hsWalkedBack = 0x0001;
constexpr uint32_t hsAtNode = hsTwoStart | hsTwoEnd | hsManyStart | hsManyEnd;
// The shared vertex of two edges is always dropped when they are joined.
constexpr double SkipShared = 10000000;
// The most edges kept for the faces on their other side (each an element of a few KB).
constexpr size_t MaxKeptEdges = 8192;

// The face that leaves a node with the signed edge e0, walked through the previous links of the far ends;
// true when it comes back to e0. A free end, a circle or an edge already walked this way ends it unclosed.
bool WalkFace(platform::TStream& cesty, int32_t e0, int64_t nHran, std::vector<int32_t>& walk) {
    walk.clear();
    int32_t cur = e0;
    for (;;) {
        TCestaRec c;
        if (!ReadCesta(cesty, std::abs(cur), c) || c.id != std::abs(cur))
            return false; // past the stream, or a hole of an edge without its twin
        const bool fwd = cur > 0;
        if (c.StatH & (fwd ? hsWalkedFwd : hsWalkedBack))
            return false;
        walk.push_back(cur);
        if (!(c.StatH & hsAtNode) || (c.StatH & hsCircle))
            return false;
        const int32_t next = fwd ? c.EndPrev : c.StartPrev;
        if (next == e0)
            return true;
        // A graph whose links do not form faces cannot walk longer than every edge both ways.
        if (next == cur || next == 0 || int64_t(walk.size()) > 2 * nHran)
            return false;
        cur = next;
    }
}

// The vertices of an edge one by one, its part points of a geometric plan left out: forwards as they are,
// backwards with each vertex taking the segment kind of the vertex after it.
void AppendVertices(TElemObj& poly, const TElemObj& el, bool fwd, bool partStart, bool partEnd) {
    const int32_t n = el.nVertex();
    auto add = [&](int32_t i, int32_t kindOf) {
        TLyxVert_2 v;
        if (el.GetVertN(v, i) < 0)
            return;
        uint8_t kind = kindOf < 0 ? 0 : el.GetGeom(kindOf) & 0x0F;
        if (kind == 0 && poly.nVertex() > 0)
            kind = 1;
        v.PL.Atr.geo = uint8_t((v.PL.Atr.geo & 0xF0) | kind);
        poly.JointVertN(v);
    };
    if (fwd) {
        for (int32_t i = 0; i < n; ++i)
            if (!(i == 0 && partStart) && !(i == n - 1 && partEnd))
                add(i, i);
        return;
    }
    for (int32_t i = n - 1; i >= 0; --i)
        if (!(i == n - 1 && partEnd) && !(i == 0 && partStart))
            add(i, i == n - 1 ? -1 : i + 1);
}

} // namespace

void TAbstractRepos::TvorShape(TDefTopoRec* aTopo, int32_t /*nKat*/, std::unique_ptr<TArealObj>& Plo_X,
                               uint32_t& T, bool Progress, bool BodyDilu, TEBits* WBits) {
    const bool mark = WBits && AdrF && WBits->Size() >= AdrF->NumRec();
    PloP = std::make_unique<TPlochyObj>(this, 30, 15, 0);
    const TTypPlochy kind = Plo_X ? Plo_X->TypPlochy : 0;
    Plo_X = std::make_unique<TArealObj>(this, 30, 9, 0, kind);
    tarvo::SetRoundType(RoundType());
    TEMemoryStream unused("", fmCreate), uzly("", fmCreate), cesty("", fmCreate);

    // Destroyed last: the time also when a step raises, after the batch and the controls.
    TElapsedInto time(T);
    TUpdateBatch batch(*this);
    TControlsOff controls(Progress);
    int32_t nHran = 0, n2 = 0, nUzlu = 0;
    uint32_t t = 0;
    Cesty(aTopo, nHran, Plo_X->ByloZpres, &unused, uzly, cesty, BodyDilu, Progress, t, n2, nUzlu);
    TvorUzavrObj(uzly, cesty, nUzlu, *aTopo, BodyDilu, Progress, mark ? WBits : nullptr);
    TvorArealy(*Plo_X, Progress);
}

void TAbstractRepos::TvorUzavrObj(platform::TStream& Uzly, platform::TStream& CestyS, int32_t nUzlu,
                                  const TDefTopoRec& topo, bool BodyDilu, bool Progress, TEBits* WBits) {
    if (!PloP)
        PloP = std::make_unique<TPlochyObj>(this, 30, 15, 0);
    TStoreProgress run(Progress, "Tvorba uzavřených objektů", nUzlu);
    const bool whole = BodyDilu || (topo.Ityp == 1 && (topo.StatF & 0x80));
    const int64_t nHran = CestyS.GetSize() / int64_t(sizeof(TCestaRec));
    std::vector<std::pair<int32_t, int32_t>> byElement; // element number, edge id
    for (int32_t id = 1; id <= nHran; ++id) {
        TCestaRec c;
        if (!ReadCesta(CestyS, id, c))
            break;
        // An edge left without its twin leaves a hole of zeros in the stream.
        if (c.id != id)
            continue;
        c.StatH &= ~(hsWalkedFwd | hsWalkedBack);
        WriteCesta(CestyS, c);
        byElement.emplace_back(c.ElInd, id);
    }
    // The address-table entries of the edges' elements, looked up in the table's order, by edge id.
    std::sort(byElement.begin(), byElement.end());
    std::vector<TObjIndex> entries(size_t(nHran) + 1);
    std::vector<bool> entered(size_t(nHran) + 1, false);
    for (const auto& [elInd, id] : byElement)
        if (AdrF && elInd >= 1 && elInd <= AdrF->NumRec() && AdrF->ReadRecNum(&entries[size_t(id)], elInd))
            entered[size_t(id)] = true;
    const uint16_t polyTyp = ToTypElem(TypVykr(), FRepXY_2 < ss_qyd2 ? 121 : 115);
    std::vector<int32_t> walk, elems;
    // Every edge bounds two faces: read once and kept (unchanged by the joins) for the second; the walks
    // go from node to node in point order, so the kept edges are a front across the drawing.
    std::unordered_map<int32_t, std::unique_ptr<TElemObj>> otherSide;
    std::vector<std::unique_ptr<TElemObj>> spare; // elements to read into, no more than one walk's
    for (int32_t k = 0; k < nUzlu; ++k) {
        run.Step();
        TUzelHrRec u;
        Uzly.Seek(int64_t(k) * int64_t(sizeof u), platform::TSeekOrigin::soBeginning);
        if (Uzly.Read(&u, int32_t(sizeof u)) != int32_t(sizeof u))
            break;
        const bool closed = WalkFace(CestyS, u.Hrana, nHran, walk);
        for (const int32_t e : walk) {
            TCestaRec c;
            if (!ReadCesta(CestyS, std::abs(e), c))
                continue;
            c.StatH |= e > 0 ? hsWalkedFwd : hsWalkedBack;
            WriteCesta(CestyS, c);
        }
        if (!closed) {
            // The edges kept for this side are not needed any more.
            for (const int32_t e : walk)
                if (const auto kept = otherSide.find(std::abs(e)); kept != otherSide.end()) {
                    spare.push_back(std::move(kept->second));
                    otherSide.erase(kept);
                }
            continue;
        }
        std::rotate(walk.begin(),
                    std::min_element(walk.begin(), walk.end(),
                                     [](int32_t a, int32_t b) { return std::abs(a) < std::abs(b); }),
                    walk.end());

        TElemObj poly(this, polyTyp);
        elems.clear();
        for (const int32_t e : walk) {
            TCestaRec c;
            if (!ReadCesta(CestyS, std::abs(e), c) || c.id != std::abs(e))
                continue;
            std::unique_ptr<TElemObj> edge;
            bool keep = false;
            if (const auto kept = otherSide.find(c.id); kept != otherSide.end()) {
                edge = std::move(kept->second);
                otherSide.erase(kept);
            } else {
                if (spare.empty()) {
                    edge = std::make_unique<TElemObj>(this, polyTyp);
                } else {
                    edge = std::move(spare.back());
                    spare.pop_back();
                }
                if (!entered[size_t(c.id)] || !ReadElInd(c.ElInd, entries[size_t(c.id)], *edge))
                    continue;
                // The face on its other side is still to be walked; past the bound it reads the edge again.
                keep = (c.StatH & (hsWalkedFwd | hsWalkedBack)) != (hsWalkedFwd | hsWalkedBack) &&
                       otherSide.size() < MaxKeptEdges;
            }
            TElemObj& el = *edge;
            if (WBits)
                WBits->SetBit(c.ElInd, true);
            elems.push_back(e > 0 ? c.ElInd : -c.ElInd);
            const bool fwd = e > 0;
            if (whole || !(c.StatH & (hsGpStart | hsGpEnd))) {
                if (fwd) {
                    poly.Joint(&el, SkipShared);
                } else if (keep) {
                    poly.JointReverse(&el, SkipShared);
                } else {
                    el.Reverse(); // read for this face alone
                    poly.Joint(&el, SkipShared);
                }
                if (poly.AsocID() == 0)
                    poly.SetAsocID(el.AsocID());
            } else {
                AppendVertices(poly, el, fwd, c.StatH & hsGpStart, c.StatH & hsGpEnd);
            }
            if (keep)
                otherSide.emplace(c.id, std::move(edge));
            else
                spare.push_back(std::move(edge));
        }
        const int32_t n = poly.nVertex();
        if (n > 0 && poly.GetLXY(0) != poly.GetLXY(n - 1)) {
            TLyxVert_2 v;
            poly.GetVertN(v, 0);
            v.PL.Atr.geo = uint8_t((v.PL.Atr.geo & 0xF0) | 1);
            poly.AddVertN(v);
        }
        poly.ComputeDataLen();
        poly.ComputeLimits();
        PloP->AddPlocha(poly, &elems);
    }
    PloP->IndexPLID();
}

void TAbstractRepos::TvorArealy(TArealObj& Plo_X, bool Progress) {
    // The store's area list is emptied whatever happens.
    struct TRenew {
        TAbstractRepos& r;
        ~TRenew() { r.PloP = std::make_unique<TPlochyObj>(&r, 30, 15, 0); }
    } renew{*this};
    if (!PloP)
        return;
    TPlochyObj& P = *PloP;
    Plo_X.LasoList.reset();
    P.SortPlocha();
    const int32_t n = P.Count();
    auto toDP = [this](const TLPoint& p) { return TrObj ? TrObj->LP_DP(p) : TDPoint{double(p.X), double(p.Y)}; };
    // Whether the reference point of area s lies inside area r (its limits, then its polygon).
    auto inside = [&](int32_t s, int32_t r) {
        const TLPoint def = P.Rec(s)->DefB;
        const TLRect lim = P.Rec(r)->LimL;
        if (!LPointInLRect(def, lim) || !P.NactiPlochu(r))
            return false;
        bool onEdge = false;
        return P.wObj->DpInAreal(toDP(def), onEdge, true);
    };
    // Candidates by their limits; the nearest record in size order is searched first.
    auto limits = [&](int32_t i) -> TLRect { return P.Rec(i)->LimL; };
    std::vector<int32_t> positive;
    for (int32_t i = 0; i < n; ++i)
        if (P.Rec(i)->PG > 0)
            positive.push_back(i);
    TObjLimIdx_T faces(this, positive, TLRect{}, limits, {});

    struct TOutline {
        int32_t rec;
        bool hole; // attached as a hole of a face
    };
    std::vector<TOutline> outlines;
    std::vector<int32_t> chainEnd(size_t(n), -1), cand;
    for (int32_t s = 0; s < n; ++s) {
        if (P.Rec(s)->PG >= 0)
            continue;
        if (s == n - 1) {
            outlines.push_back({s, false});
            continue;
        }
        const bool twin = TPlochyObj0::SameRing(*P.Rec(s), *P.Rec(s + 1));
        const int32_t from = twin ? s + 2 : s + 1;
        const TLPoint def = P.Rec(s)->DefB;
        faces.ListObjInLRect(TLRect{def.X, def.Y, def.X, def.Y}, cand, true);
        std::sort(cand.begin(), cand.end());
        int32_t found = -1;
        for (const int32_t r : cand)
            if (r >= from && inside(s, r)) {
                found = r;
                break;
            }
        if (found >= 0) {
            const int32_t last = chainEnd[size_t(found)] < 0 ? found : chainEnd[size_t(found)];
            P.Rec(last)->SetNext(s);
            P.Rec(s)->SetPrev(last);
            chainEnd[size_t(found)] = s;
        }
        if (!(twin && found >= 0))
            outlines.push_back({s, found >= 0});
    }
    // An outline that found no face but lies in a later outline belongs to that outline's group.
    if (outlines.size() > 1) {
        std::vector<int32_t> idx;
        for (size_t i = 0; i < outlines.size(); ++i)
            idx.push_back(outlines[i].rec);
        TObjLimIdx_T later(this, idx, TLRect{}, limits, {});
        std::vector<bool> drop(size_t(n), false);
        for (const TOutline& o : outlines) {
            if (o.hole)
                continue;
            const TLPoint def = P.Rec(o.rec)->DefB;
            later.ListObjInLRect(TLRect{def.X, def.Y, def.X, def.Y}, cand, true);
            for (const int32_t r : cand)
                if (r > o.rec && inside(o.rec, r)) {
                    drop[size_t(o.rec)] = true;
                    break;
                }
        }
        std::erase_if(outlines, [&](const TOutline& o) { return drop[size_t(o.rec)]; });
    }
    std::vector<bool> isOutline(size_t(n), false);
    for (const TOutline& o : outlines)
        isOutline[size_t(o.rec)] = true;

    TStoreProgress run(Progress, "Tvorba arealů", n);
    Plo_X.PloR = NewPlochaRec();
    for (int32_t s = 0; s < n; ++s) {
        run.Step();
        const bool face = P.Rec(s)->PG > 0;
        if (!face && !isOutline[size_t(s)])
            continue;
        std::unique_ptr<TElemObj> areal = Plo_X.wObj->CreateToNew();
        if (!P.NactiPlochu(s))
            continue;
        areal->AreaAddPl(*P.wObj);
        const int32_t firstHole = face ? P.Rec(s)->Pom1_.Next() : -1;
        for (int32_t h = firstHole; h >= 0 && h < n; h = P.Rec(h)->Pom1_.Next()) {
            if (P.NactiPlochu(h))
                areal->AreaAddPl(*P.wObj);
        }
        // A face without holes is its one ring: the inside point the face found stands (a circle's
        // limits come from its radius afresh).
        if (face && !(firstHole >= 0 && firstHole < n) && TrObj && P.Rec(s)->VCount > 1)
            areal->SetArealDefB(P.Rec(s)->DefB);
        else
            areal->SetArealDefB();
        Plo_X.AddAreal(Plo_X.PloR, *areal, false, 0);
    }
    Plo_X.SortPlocha();
    if (P.LasoList)
        Plo_X.LasoList = std::make_unique<std::vector<int32_t>>(*P.LasoList);
}

// The area definitions of a project drawing.

namespace {

bool StartsWithNoCase(const std::string& s, std::string_view what) {
    return s.size() >= what.size() && platform::UpperCaseUtf8(s.substr(0, what.size())) == platform::UpperCaseUtf8(what);
}

} // namespace

void TAbstractRepos::TestPloProjekt(std::vector<std::unique_ptr<TMProjSelObj>>* ProjList) {
    if (!ProjList)
        return;
    ProjList->clear();
    if (!JeProjKresleni())
        return;
    TSelFastFnObj& proj = MProj();
    if (proj.FileName().empty())
        return;
    const std::string file = platform::FindFileNoCase(platform::ChangeFileExt(proj.FileName(), ".plo"));
    if (file.empty())
        return;
    std::unique_ptr<TxFile> in = TxFile::openR(file);
    int32_t state = -1; // -1 ignoring, 0 centroids before any kind line, 1 lines, 2 centroids, -2 the rest
    std::string name;
    std::vector<int32_t> lines, centroids;
    auto finish = [&] {
        if (name.empty() || lines.empty() || centroids.empty())
            return; // the entries carry into the next section
        auto sel = std::make_unique<TMProjSelObj>(name);
        for (const int32_t i : lines)
            sel->AddLine(i);
        for (const int32_t i : centroids)
            sel->AddCentr(i);
        ProjList->push_back(std::move(sel));
        name.clear();
        lines.clear();
        centroids.clear();
    };
    while (!in->eof()) {
        std::string line = in->Readln();
        if (const size_t semi = line.find(';'); semi != std::string::npos)
            line.resize(semi);
        line = TrimA(line);
        if (line.empty())
            continue;
        if (line[0] == '[') {
            finish();
            name = line.size() > 2 ? line.substr(1, line.size() - 2) : std::string();
            state = name.empty() || platform::UpperCaseUtf8(name) == "INIT" ? -1 : 0;
        } else if (state < 0) {
            continue;
        } else if (line[0] == '#') {
            state = StartsWithNoCase(line, "#LINE") ? 1 : StartsWithNoCase(line, "#CENTR") ? 2 : -2;
        } else if (const int32_t i = proj.FindCaption(line); i >= 0) {
            (state == 1 ? lines : centroids).push_back(i);
        }
    }
    finish();
}

// The vertex point table.

CompareType CompBodyLine(const void* p1, const void* p2) {
    const auto a = LoadFrom<TLPoint>(p1), b = LoadFrom<TLPoint>(p2);
    if (const CompareType c = Cmp(a.X, b.X))
        return c;
    return Cmp(a.Y, b.Y);
}

int32_t TAbstractRepos::BodyLine(const TDefTopoRec& aTopo, std::unique_ptr<TMemRec>& xx) {
    xx.reset();
    constexpr int32_t Room = 0x4000;
    TMemRec points(uint16_t(sizeof(TLPoint)), Room, Room);
    xx = std::make_unique<TMemRec>(uint16_t(sizeof(TBodyLineRec)), Room, Room);
    StartObjektyTopo(aTopo, wSt);
    while (NextObjekt(wSt)) {
        const TElemObj& el = *wSt.ActObj;
        const uint8_t t = TypeCode(el.TypEl());
        if (el.ElDelete() || (t != 115 && t != 121))
            continue;
        for (int32_t i = 0; i < el.nVertex(); ++i) {
            const TLPoint p = el.GetLXY(i);
            points.AppendRecord(&p);
            points.Post();
        }
    }
    const int32_t n = points.Count();
    if (n == 0)
        return 0;
    if (n > 1) {
        points.SetComp(CompBodyLine);
        points.SetComp(nullptr);
    }
    TBodyLineRec rec;
    for (int32_t i = 0; i < n;) {
        TLPoint p;
        std::memcpy(&p, points.GetRecPtr(i), sizeof p);
        int32_t k = i + 1;
        for (TLPoint q; k < n; ++k) {
            std::memcpy(&q, points.GetRecPtr(k), sizeof q);
            if (!(q == p))
                break;
        }
        rec.X = p.X;
        rec.Y = p.Y;
        rec.Count = uint16_t(std::min(k - i, 65535));
        xx->AppendRecord(&rec);
        xx->Post();
        i = k;
    }
    return xx->Count();
}

} // namespace tarvo
