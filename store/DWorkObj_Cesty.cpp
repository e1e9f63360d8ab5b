// The topology graph of a drawing: every line of a topology definition is an edge, the points where edge
// ends meet are nodes. The edge ends pass through temporary record files and external sorts; the graph is
// written as the path stream (one record per edge with its neighbours at both ends) and the node stream.
// Chains of edges through nodes of two edges are joined into single lines.
#include "store/DWorkObj.h"

#include "foundation/DMath.h"    // RoundTable
#include "foundation/SIGLIB_Transf.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/Stream.h"
#include "store/DWorkObj_ActFeat.h" // CompDPointTol
#include "store/DWorkObj_Hrana.h"
#include "store/DWorkObj_Progress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tarvo {

namespace {

// Edge ends within this distance of a node's first end belong to the node.
constexpr double NodeTol = 0.0005;
// The most edge ends one node may collect.
constexpr size_t MaxNodeEnds = 2550;
constexpr uint32_t MaskPartLine = 0x00C00000; // bits 22 and 23 of the topology mask: a part line
constexpr uint32_t MaskParts = 0x02C00000;    // with bit 25
constexpr uint32_t MaskVfkZrus = 0x02000000;  // bit 25: cancelled lines still count
constexpr uint32_t MaskThick = 0x00200000;    // bit 21

std::unique_ptr<TFile_Rec> EdgeFile() {
    return std::make_unique<TFile_Rec>("$.$", fmCreate, 0, int32_t(sizeof(THranaTop)), styBuffered);
}

// Reads a sorted edge file one node at a time.
class TNodeGroups {
public:
    explicit TNodeGroups(TFile_Rec& f) : FFile(f) {}
    bool Next(std::vector<THranaTop>& group) {
        group.clear();
        THranaTop r;
        if (FHeld) {
            group.push_back(FPending);
            FHeld = false;
        } else if (FNum <= FFile.NumRec() && FFile.ReadRecNum(&r, FNum++)) {
            group.push_back(r);
        } else {
            return false;
        }
        while (FNum <= FFile.NumRec() && FFile.ReadRecNum(&r, FNum++)) {
            if (DistDP(r.Dsc.P1.xy, group[0].Dsc.P1.xy) > NodeTol) {
                FPending = r;
                FHeld = true;
                break;
            }
            if (group.size() >= MaxNodeEnds)
                throw platform::Exception("Z uzlu vychází více než 255 hran. Duplicity ?!");
            group.push_back(r);
        }
        return true;
    }

private:
    TFile_Rec& FFile;
    int32_t FNum = 1;
    THranaTop FPending;
    bool FHeld = false;
};

// The order of the edge ends: by start point (points within tol equal), by direction there, by edge id
// (coincident lines come in the order of their ids).
CompareType CompEdgeEnd(const TDPoint& a, double smeA, int32_t idA, const TDPoint& b, double smeB, int32_t idB,
                        double tol) {
    if (const CompareType c = CompDPointTol(a, b, tol); c != 0)
        return c;
    if (smeA != smeB)
        return smeA < smeB ? -1 : 1;
    return idA == idB ? 0 : idA < idB ? -1 : 1;
}

// The most edge records sorted in memory (about 170 bytes each there); a larger file goes through the
// external sort, whose memory stays flat.
constexpr int32_t MaxEdgesInMemory = 400000;

// Sorts an edge file in the order of CompEdgeEnd.
void SortEdges(TFile_Rec& f, double tol) {
    const int32_t n = f.NumRec();
    if (n > MaxEdgesInMemory) {
        f.Sort(TSortComp([tol](const void* p1, const void* p2) -> CompareType {
            const THranaTop& a = *static_cast<const THranaTop*>(p1);
            const THranaTop& b = *static_cast<const THranaTop*>(p2);
            return CompEdgeEnd(a.Dsc.P1.xy, a.Dsc.P1.sme, a.IHR_, b.Dsc.P1.xy, b.Dsc.P1.sme, b.IHR_, tol);
        }));
        return;
    }
    struct TKey {
        TDPoint xy;
        double sme;
        int32_t id, rec;
    };
    std::vector<THranaTop> recs(static_cast<size_t>(n));
    std::vector<TKey> keys(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        THranaTop& r = recs[size_t(i)];
        if (!f.ReadRecNum(r, i + 1))
            throw platform::EReadError();
        keys[size_t(i)] = {r.Dsc.P1.xy, r.Dsc.P1.sme, r.IHR_, i};
    }
    // A merge sort: points within the tolerance need not order strictly.
    std::stable_sort(keys.begin(), keys.end(), [tol](const TKey& a, const TKey& b) {
        return CompEdgeEnd(a.xy, a.sme, a.id, b.xy, b.sme, b.id, tol) < 0;
    });
    for (int32_t i = 0; i < n; ++i)
        if (!f.WriteRecNum(&recs[size_t(keys[size_t(i)].rec)], i + 1))
            throw platform::EWriteError();
}

bool IsTwin(const THranaTop& r) {
    return r.IHR_ < 0;
}

// The node end of a record: P1 of an own-direction record, P2 of a twin (as its links are kept).
THrEndP& LinkEnd(THranaTop& r) {
    return IsTwin(r) ? r.Dsc.P2 : r.Dsc.P1;
}

// Links the not-dropped ends of a node in a ring by direction and gives them the node id.
void LinkNode(std::vector<THranaTop>& group, int32_t node) {
    std::vector<THranaTop*> live;
    for (THranaTop& r : group)
        if (!(r.Dsc.StatH & hsDropped))
            live.push_back(&r);
    std::stable_sort(live.begin(), live.end(),
                     [](const THranaTop* a, const THranaTop* b) { return a->Dsc.P1.sme < b->Dsc.P1.sme; });
    const size_t a = live.size();
    if (a == 1) {
        live[0]->Dsc.StatH |= IsTwin(*live[0]) ? hsFreeEnd : hsFreeStart;
        return;
    }
    for (size_t k = 0; k < a; ++k) {
        THranaTop& r = *live[k];
        THranaTop& q = *live[(k + 1) % a];
        LinkEnd(r).I = q.IHR_;
        LinkEnd(q).O = r.IHR_;
        // The next neighbour of r and the previous neighbour of q: whether it leaves or arrives.
        r.Dsc.StatH |= IsTwin(r) ? (q.IHR_ > 0 ? 0x0100 : 0x0400) : (q.IHR_ > 0 ? 0x0010 : 0x0040);
        q.Dsc.StatH |= IsTwin(q) ? (r.IHR_ > 0 ? 0x0080 : 0x0800) : (r.IHR_ > 0 ? 0x0020 : 0x0200);
        if (IsTwin(r))
            r.NE = node;
        else
            r.NB = node;
        r.Dsc.StatH |= a == 2 ? (IsTwin(r) ? hsTwoEnd : hsTwoStart) : (IsTwin(r) ? hsManyEnd : hsManyStart);
    }
}

TCestaRec ToCestaRec(const THranaTop& h) {
    TCestaRec c;
    c.id = h.IHR_;
    c.StatH = h.Dsc.StatH;
    c.MskT = h.Dsc.MskT;
    c.IDF = h.Dsc.IDF;
    c.Lvl = h.Dsc.Lvl;
    c.nhr = h.Dsc.nhr;
    c.ElInd = h.IDO_;
    c.StartPrev = h.Dsc.P1.O;
    c.StartNext = h.Dsc.P1.I;
    c.EndPrev = h.Dsc.P2.O;
    c.EndNext = h.Dsc.P2.I;
    return c;
}

} // namespace

const TRoundRec& TAbstractRepos::RoundRec() const {
    return TrObj ? TrObj->rRec() : RoundTable[rt_cm];
}

bool TAbstractRepos::TopoElemGivesEdges(const TElemObj& el, uint16_t ityp) const {
    const uint32_t mask = el.ElFeat.MskT.M;
    const bool zrus = el.ElZrusVFK(), refined = el.eh().EFlag & efZpresneno;
    if (ityp == 21)
        return zrus ? refined || (mask & MaskVfkZrus) : !refined;
    if (zrus && !(mask & MaskVfkZrus))
        return false;
    return ityp != 6 || ((mask & MaskThick) && el.GetLinePenW0() > 1);
}

void TAbstractRepos::StartObjektyTopo(const TDefTopoRec& topo, TRepStatRec& c) {
    const bool noRect = !(topo.StatF & 0x40);
    if (topo.StatF & sfFeat)
        StartObjektyF(topo.Lim, noRect, c, topo.Ityp, topo.EBits);
    else if (topo.StatF & sfProj)
        StartObjektyP(topo.Lim, noRect, c, topo.EProj);
    else
        StartObjInKatTyp(topo.Lim, noRect, c, topo.ltyp, topo.lkat, topo.Ityp);
}

void TAbstractRepos::TopoEdges(TDefTopoRec& topo, TFile_Rec& edges, bool& ByloZpres, bool progress) {
    TStoreProgress run(progress, "Tvorba hran", 0);
    int32_t id = 0;
    auto give = [&](TElemObj& el) {
        if (!IsLineType(TypeCode(el.TypEl())))
            return;
        THranaTop own, twin;
        el.ToHranaTop(el.ElInd, false, own);
        own.IHR_ = ++id;
        TElemObj::ObratHranaTop(own, twin);
        edges.AddRec(&own);
        edges.AddRec(&twin);
        run.Step();
    };
    TElemObj& el = *St.ActObj;
    if ((topo.StatF & 0x20) && mObjIndX) {
        topo.StatF &= ~uint32_t(0x20);
        el.Post();
        for (int32_t k = 0; k < mObjIndX->Count(); ++k) {
            int32_t n = 0;
            if (!mObjIndX->ReadRec(&n, k) || !ReadElInd(n, el) || el.ElDelete())
                continue;
            SetaIDF(el.IdfEl());
            give(el);
        }
        return;
    }
    StartObjektyTopo(topo, St);
    while (NextObjekt(St)) {
        const uint16_t flag = el.eh().EFlag;
        if (flag & efNeexport)
            continue;
        if (flag & efZpresneno)
            ByloZpres = true;
        if (TopoElemGivesEdges(el, topo.Ityp))
            give(el);
    }
}

void TAbstractRepos::TopoPartPoints(TFile_Rec& in, TFile_Rec& out, bool progress) {
    TStoreProgress run(progress, "Body dílů", in.NumRec());
    TNodeGroups groups(in);
    std::vector<THranaTop> g;
    TElemObj other(this, ToTypElem(TypVykr(), 121));
    const double rdiv = RoundRec().Rdiv;
    // A part line ending on another line of the parts there is dropped at that node.
    auto along = [&](THranaTop& a, THranaTop& b) {
        const uint32_t ma = a.Dsc.MskT.M & MaskParts, mb = b.Dsc.MskT.M & MaskParts;
        if (ma == mb || ma == 0 || mb == 0)
            return;
        THranaTop& part = (ma & MaskPartLine) ? a : b;
        const THranaTop& line = &part == &a ? b : a;
        if (!ReadElInd(line.IDO_, other))
            return;
        TDPoint foot;
        double offset = 0, station = 0;
        if (!other.Normala(part.Dsc.P2.xy, foot, offset, station) || std::fabs(offset) > rdiv)
            return;
        for (THranaTop* r : {&a, &b})
            if (r->Dsc.MskT.M & MaskPartLine)
                r->Dsc.StatH |= hsDropped;
    };
    while (groups.Next(g)) {
        for (size_t k = 0; k + 1 < g.size(); ++k)
            along(g[k], g[k + 1]);
        if (g.size() > 2)
            along(g.back(), g.front());
        for (const THranaTop& r : g)
            out.AddRec(&r);
        for (size_t k = 0; k < g.size(); ++k)
            run.Step();
    }
}

void TAbstractRepos::TopoNodes(TFile_Rec& in, TFile_Rec& out, bool progress) {
    TStoreProgress run(progress, "Uzly", in.NumRec());
    TNodeGroups groups(in);
    std::vector<THranaTop> g;
    int32_t node = 0;
    while (groups.Next(g)) {
        const size_t live = size_t(std::count_if(
            g.begin(), g.end(), [](const THranaTop& r) { return !(r.Dsc.StatH & hsDropped); }));
        // A node whose ends were all dropped is left out on its own.
        if (live == 0)
            continue;
        LinkNode(g, node);
        for (THranaTop& r : g) {
            r.Dsc.nhr = uint8_t(g.size());
            out.AddRec(&r);
            run.Step();
        }
        if (live >= 2)
            ++node;
    }
}

int32_t TAbstractRepos::TopoPaths(TFile_Rec& nodes, platform::TStream& Uzly, platform::TStream& CestyS,
                                  bool progress, int32_t& nUzlu) {
    // The two records of an edge lie at its two nodes: the one met first waits for the other (the
    // records between them are a few columns of the drawing), then the edge becomes a path.
    const int32_t n = nodes.NumRec();
    TStoreProgress run(progress, "Hrany", n);
    std::unordered_map<int32_t, THranaTop> first;
    std::vector<TUzelHrRec> ends;
    int32_t count = 0;
    for (int32_t k = 1; k <= n; ++k) {
        THranaTop r;
        if (!nodes.ReadRecNum(r, k))
            throw platform::EReadError();
        run.Step();
        const auto held = first.find(std::abs(r.IHR_));
        if (held == first.end()) {
            first.emplace(std::abs(r.IHR_), r);
            continue;
        }
        const THranaTop h = held->second;
        first.erase(held);
        if (h.IDO_ != r.IDO_ || h.IHR_ != -r.IHR_)
            continue;
        THranaTop e = h.IHR_ > 0 ? h : r;
        const THranaTop& t = h.IHR_ > 0 ? r : h;
        e.Dsc.P2.I = t.Dsc.P2.I;
        e.Dsc.P2.O = t.Dsc.P2.O;
        e.NE = t.NE;
        e.Dsc.StatH |= t.Dsc.StatH ^ hsTwin;
        const TCestaRec c = ToCestaRec(e);
        CestyS.Seek(int64_t(e.IHR_ - 1) * int64_t(sizeof c), platform::TSeekOrigin::soBeginning);
        CestyS.WriteBuffer(&c, int32_t(sizeof c));
        if (e.NB >= 0)
            ends.push_back({e.NB, e.IHR_});
        if (e.NE >= 0)
            ends.push_back({e.NE, -e.IHR_});
        ++count;
    }
    std::sort(ends.begin(), ends.end(), [](const TUzelHrRec& a, const TUzelHrRec& b) {
        return a.Uzel != b.Uzel ? a.Uzel < b.Uzel : a.Hrana < b.Hrana;
    });
    if (!ends.empty())
        Uzly.WriteBuffer(ends.data(), int32_t(ends.size() * sizeof(TUzelHrRec)));
    nUzlu = int32_t(ends.size());
    return count;
}

void TAbstractRepos::Cesty(TDefTopoRec* Topo, int32_t& nHran, bool& ByloZpres, platform::TStream* /*unused*/,
                           platform::TStream& Uzly, platform::TStream& CestyS, bool BodyDilu, bool Progress,
                           uint32_t& T, int32_t& n2, int32_t& nUzlu) {
    if (!Topo || !(Topo->StatF & sfDefined))
        throw platform::Exception("Topologie nezadána");
    const auto start = std::chrono::steady_clock::now();
    nHran = n2 = nUzlu = 0;
    ByloZpres = false;
    T = 0;
    CestyS.Seek(0, platform::TSeekOrigin::soBeginning);
    CestyS.SetSize(0);

    auto edges = EdgeFile();
    TopoEdges(*Topo, *edges, ByloZpres, Progress);
    const double tol = RoundRec().RTol;
    if (edges->NumRec() > 2)
        SortEdges(*edges, tol);
    std::unique_ptr<TFile_Rec> parted;
    if (!BodyDilu && (Topo->Ityp == 2 || Topo->Ityp == 3)) {
        parted = EdgeFile();
        TopoPartPoints(*edges, *parted, Progress);
    }
    auto nodes = EdgeFile();
    TopoNodes(parted ? *parted : *edges, *nodes, Progress);
    nHran = TopoPaths(*nodes, Uzly, CestyS, Progress, nUzlu);
    T = ElapsedMs(start);
}

namespace {

// The bits of an edge's far end that end a chain there: a free end, a node of other than two edges, and
// an arc at either end.
bool StopsAt(uint32_t statH, bool atEnd) {
    return statH & (hsArcEnd | (atEnd ? hsFreeEnd | hsManyEnd : hsFreeStart | hsManyStart));
}

// A part point at the far end: of a geometric plan or from the exchange file.
bool PartPointAt(uint32_t statH, bool atEnd) {
    return statH & (atEnd ? hsGpEnd | hsVfkEnd : hsGpStart | hsVfkStart);
}

} // namespace

bool ReadCesta(platform::TStream& s, int32_t id, TCestaRec& c) {
    if (id <= 0)
        return false;
    s.Seek(int64_t(id - 1) * int64_t(sizeof c), platform::TSeekOrigin::soBeginning);
    return s.Read(&c, int32_t(sizeof c)) == int32_t(sizeof c);
}

void WriteCesta(platform::TStream& s, const TCestaRec& c) {
    s.Seek(int64_t(c.id - 1) * int64_t(sizeof c), platform::TSeekOrigin::soBeginning);
    s.WriteBuffer(&c, int32_t(sizeof c));
}

bool TAbstractRepos::IsThickLine(const TElemObj& el) {
    SetaIDF(el.IdfEl());
    return (aFeat().MskT.M & MaskThick) && el.GetLinePenW0() > 1;
}

int32_t TAbstractRepos::AppendChain(platform::TStream& cesty, TCestaRec& first, bool reversed,
                                    const TSpojHranProc& Proc, bool GP) {
    TElemObj& el = *St.ActObj;
    if (el.ElDelete())
        return 0;
    const uint16_t idf = el.IdfEl();
    const bool thick = IsThickLine(el);
    int32_t joined = 0;
    TCestaRec cur = first;
    bool atEnd = !reversed; // the far end of the current edge
    for (;;) {
        if (StopsAt(cur.StatH, atEnd))
            break;
        const int32_t link = atEnd ? cur.EndPrev : cur.StartPrev;
        if (link == 0 || std::abs(link) == first.id)
            break;
        TCestaRec next;
        if (!ReadCesta(cesty, std::abs(link), next))
            break;
        TElemObj& add = *sSt.ActObj;
        add.Post();
        if (!ReadElInd(next.ElInd, add) || add.ElDelete())
            break;
        const bool addThick = IsThickLine(add);
        if (addThick != thick)
            break;
        if (idf != 0 && add.IdfEl() != idf && !(thick && addThick && Proc))
            break;
        // A neighbour that arrives at the node with its end is walked against its direction.
        const bool back = link < 0;
        if (back)
            add.Reverse();
        el.Joint(&add, 10000000);
        ++joined;
        add.ElStat = 0;
        if (!Proc)
            DeleteElement(sSt);
        next.StatH |= hsJoined;
        WriteCesta(cesty, next);
        cur = next;
        atEnd = !back;
        if (Proc && GP && !PartPointAt(cur.StatH, atEnd))
            break;
    }
    SetaIDF(el.IdfEl());
    if (joined == 0) {
        el.ElStat = 0; // a reversal alone is not kept
        return 0;
    }
    first.StatH |= hsJoined;
    WriteCesta(cesty, first);
    if (Proc) {
        Proc(1);
        el.ElStat = 0; // the procedure stores what it keeps
    } else {
        el.Post();
    }
    return joined;
}

void TAbstractRepos::SpojHran(TDefTopoRec* Topo, int32_t& nSpoj, const TSpojHranProc& Proc, bool GP,
                              bool BodyDilu, bool Progress, uint32_t& T) {
    const auto start = std::chrono::steady_clock::now();
    nSpoj = 0;
    T = 0;
    TEMemoryStream uzly("", fmCreate), cesty("", fmCreate), unused("", fmCreate);
    TUpdateBatch batch(*this);
    TControlsOff controls(Progress);
    int32_t nHran = 0, n2 = 0, nUzlu = 0;
    bool zpres = false;
    uint32_t t = 0;
    Cesty(Topo, nHran, zpres, &unused, uzly, cesty, BodyDilu, Progress, t, n2, nUzlu);
    {
        TStoreProgress run(Progress, "Spojení hran", 0);
        TCestaRec c;
        for (int32_t id = 1; id <= nHran; ++id) {
            run.Step();
            if (!ReadCesta(cesty, id, c))
                break;
            for (int32_t tries = 0; tries < 2; ++tries) {
                const uint32_t s = c.StatH;
                if ((s & (hsJoined | hsArcEnd)) || !(s & (hsTwoStart | hsTwoEnd | 0xF000)))
                    break;
                const uint32_t ends = s & 0xF000;
                const bool forward = ends == 0x1000 || ends == 0x4000 || ends == 0x5000 || ends == 0x6000;
                const bool backward = ends == 0x2000 || ends == 0x8000 || ends == 0x9000 || ends == 0xA000;
                if (forward || backward) {
                    St.ActObj->Post();
                    if (!ReadElInd(c.ElInd, *St.ActObj))
                        break;
                    if (backward)
                        St.ActObj->Reverse();
                    nSpoj += AppendChain(cesty, c, backward, Proc, GP);
                    break;
                }
                const bool inner = ends == 0 && (s & (hsTwoStart | hsTwoEnd)) == (hsTwoStart | hsTwoEnd) &&
                                   std::abs(c.EndPrev) != id;
                if (!inner)
                    break;
                if (Proc) {
                    if ((s & (hsGpStart | hsGpEnd)) == (hsGpStart | hsGpEnd))
                        break;
                } else if (tries == 0) {
                    // Back to where the chain begins; a closed ring begins at this edge.
                    TCestaRec w = c;
                    bool atStart = true;
                    for (;;) {
                        const int32_t link = atStart ? w.StartPrev : w.EndPrev;
                        TCestaRec prev;
                        if (std::abs(link) == id) {
                            w = c;
                            break;
                        }
                        if (link == 0 || !ReadCesta(cesty, std::abs(link), prev))
                            break;
                        w = prev;
                        atStart = link < 0; // arriving with its end: go on from its start
                        if (w.StatH & (hsArcEnd | 0xF000))
                            break;
                    }
                    if (w.id != id) {
                        c = w;
                        continue; // examine the edge where the chain begins
                    }
                }
                St.ActObj->Post();
                if (ReadElInd(c.ElInd, *St.ActObj))
                    nSpoj += AppendChain(cesty, c, false, Proc, GP);
                break;
            }
        }
    }
    if (Proc) {
        TCestaRec c;
        for (int32_t id = 1; id <= nHran && ReadCesta(cesty, id, c); ++id) {
            if (c.StatH & hsJoined)
                continue;
            St.ActObj->Post();
            if (ReadElInd(c.ElInd, *St.ActObj)) {
                Proc(0);
                St.ActObj->ElStat = 0;
            }
        }
    }
    T = ElapsedMs(start);
    platform::MessageBus().processPendingMessages();
}

} // namespace tarvo
