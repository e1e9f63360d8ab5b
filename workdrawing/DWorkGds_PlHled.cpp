// The work drawing's area-search indexes: what the display core's tree and raster ask of the drawing
// (the crossings of one element with a horizontal ray, its ends near a node, the elements inside an
// outline), and how each index is filled from the store.
#include "workdrawing/DWorkGds_PlHled.h"

#include "workdrawing/DWorkGds.h"

#include "foundation/DAGeom.h"
#include "foundation/DStream_RecFile.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace tarvo {

namespace {

constexpr uint16_t MskHranice = 0x200; // second word of the topology mask: a boundary
constexpr double NodeTol = 0.005;      // the drawing tolerance of an element end at a node

// Returns 0 when no element is under edit. Callers must treat 0 as "nothing to leave out", not as
// an element number.
int32_t EdIndexOf(const TAbstractRepos& r) {
    return r.EdObj ? r.EdIndex : 0;
}

// The sorted absolute element numbers of an outline's edges.
std::vector<int32_t> BoundaryIds(TObjSelectMem& Obvod) {
    std::vector<int32_t> ids;
    TObjSelect o;
    for (int32_t i = 0; i < Obvod.Count(); ++i) {
        Obvod.ReadRec(&o, i);
        // The sign of an edge reference is dropped, so -17 and 17 both end up as the single id 17.
        ids.push_back(static_cast<int32_t>(o.Data.IDO4 < 0 ? -o.Data.IDO4 : o.Data.IDO4));
    }
    // The order serves both unique, which drops only neighbouring repeats, and the binary searches
    // in the two ZpracEnklav methods.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

CompareType CompInt32(const void* a, const void* b) {
    int32_t x, y;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    return x < y ? -1 : x > y ? 1 : 0;
}

// Keeps mm free of duplicates. FindObj looks the id up by the list's comparator, so the caller has
// to set CompInt32 before the first call.
void AddId(TMemRec& mm, int32_t id) {
    int32_t iz = 0, ik = 0;
    if (mm.FindObj(&id, iz, ik))
        return;
    mm.AppendRecord(&id);
    mm.Post();
}

// The element of that number read into an index's scratch element (made at the first read); false when
// it cannot be read or is the element under edit.
bool NactiPomocny(TGdsPoly& own, std::unique_ptr<TElemObj>& el, int32_t Ido) {
    TAbstractRepos& r = *own.Repos();
    if (Ido <= 0 || Ido == EdIndexOf(r))
        return false;
    if (!el)
        el = std::make_unique<TElemObj>(&r, uint16_t{121});
    // Each read overwrites the same scratch element, so whatever a caller needs from one element
    // must be taken before the next is read.
    return r.ReadElInd(Ido, *el);
}

} // namespace

// Feeds both indexes, so tree and raster hold elements chosen by the same rules. Bit 0x04 of StatF
// is tested first and wins when 0x08 is set too; with neither, the walk goes by type and category.
// Elements with bit 0x80 in Typ, those flagged efPominute and the one under edit are passed over.
void HledWalk(TGdsPoly& g, TRepStatRec& c, const std::function<void(TElemObj&)>& each) {
    TAbstractRepos& r = *g.Repos();
    TDefTopoRec& t = g.Topo0();
    if (t.StatF & 0x04)
        r.StartObjektyF(NoLimits(), true, c, t.Ityp, t.EBits);
    else if (t.StatF & 0x08)
        r.StartObjektyP(NoLimits(), true, c, t.EProj);
    else
        r.StartObjInKatTyp(NoLimits(), true, c, t.ltyp, t.lkat, t.Ityp);
    const int32_t ed = EdIndexOf(r);
    while (r.NextObjektRO(c)) {
        TElemObj& el = *c.ActObj;
        if ((el.eh().Typ & 0x80) || (el.eh().EFlag & efPominute) || (ed && el.ElInd == ed))
            continue;
        each(el);
    }
}

// THledTree

THledTree::THledTree() = default;
THledTree::~THledTree() = default;

bool THledTree::Nacti(int32_t Ido) {
    return NactiPomocny(*Own, FEl, Ido);
}

// Ind counts the elements read and tested, not the crossings found. LeziNa is handed on from
// element to element within one query.
void THledTree::NajdiPrusRovnoOsaX(const TDPoint& P, int32_t Ido, TPrusRovOsXObj& pr, int32_t& Ind) {
    if (Nacti(Ido)) {
        FEl->PrusRovnoOsaX(P, &pr, LeziNa);
        ++Ind;
    }
}

void THledTree::NajdiBlizKonec(const TDPoint& P, int32_t IDO, TPrusRovOsXObj& pr, double tol) {
    if (Nacti(IDO))
        FEl->BlizKonec(P, &pr, tol);
}

// Sets Own, which the queries need in order to read elements, so this has to run before them. R
// must really be a TGdsPoly, as the cast is not checked. The walk uses the store's shared cursor
// wSt, which each callback must leave alone.
int32_t THledTree::DrawAbstrRepos(TGDSource* R) {
    Own = static_cast<TGdsPoly*>(R);
    Clear();
    TRepStatRec& c = Own->Repos()->wSt;
    std::vector<TBranch> entries;
    TDRect all;
    InitDRectEmpty(all);
    HledWalk(*Own, c, [&](TElemObj& el) {
        const TDRect lim = el.GetLimits();
        entries.push_back({ToLimL(lim), el.ElInd});
        DRectUnion(lim, all);
    });
    // The count is taken before the move, which leaves entries without its contents. With no
    // element, hs_Filled and the extremes are not set here.
    const auto n = static_cast<int32_t>(entries.size());
    Tr.RTreeLoad(std::move(entries));
    if (n > 0) {
        HlStat |= hs_Filled;
        SetExtrems(all);
    }
    return n;
}

// The ray runs from P to the right edge of the extremes as a box of zero height. The tree gives
// the elements whose boxes it meets, and each of them is then read and tested for real crossings.
bool THledTree::BlizObjPixStart(const TDPoint& P) {
    prus0->Clear();
    if (!PointInExtrems(P))
        return false;
    P_0 = P;
    const TDRect ray{P.X, P.Y, Extrems.X2, P.Y};
    prus0->SetComp(nullptr);
    int32_t Ind = 0;
    LeziNa = -1;
    std::vector<int32_t> hits;
    Tr.RTreeSearch(Tr.Root, ToLimL(ray), [&](int32_t id) {
        hits.push_back(id);
        return true;
    });
    for (int32_t id : hits)
        NajdiPrusRovnoOsaX(P, id, *prus0, Ind);
    prus0->SetComp(prus0->CompXSMethod());
    return prus0->Count() > 0;
}

namespace {
constexpr size_t PaprsekDavka = 4; // the boxes right of the point read first
} // namespace

// The same ray as in BlizObjPixStart, but elements are read in batches by the left edge of their
// boxes, so a caller content with the nearest crossings need not read them all. A true result may
// come with prus0 still empty; PaprsekDalsi then brings more.
bool THledTree::PaprsekStart(const TDPoint& P) {
    prus0->Clear();
    FPrusNactene.Clear();
    FPaprsek.clear();
    FNacteno = 0;
    if (!PointInExtrems(P))
        return false;
    P_0 = P;
    LeziNa = -1;
    Tr.RTreeSearchRect(Tr.Root, ToLimL({P.X, P.Y, Extrems.X2, P.Y}),
                       [&](int32_t id, const TLRect& r) { FPaprsek.push_back({r.X1, id}); });
    std::sort(FPaprsek.begin(), FPaprsek.end());
    const int32_t x = FTrO.DP_LP(P).X;
    // INT32_MAX as the second key puts boxes starting exactly at x on the left side. With left
    // edges 10, 50, 50, 90, 200 and x = 50, left points at 90, so three boxes plus the batch of
    // four are asked for.
    const auto left = std::upper_bound(FPaprsek.begin(), FPaprsek.end(), std::pair{x, INT32_MAX});
    PaprsekNacti(size_t(left - FPaprsek.begin()) + PaprsekDavka);
    return prus0->Count() > 0 || FNacteno < FPaprsek.size();
}

// Doubles the number of elements read, say from 7 to 14, and returns false once none is left.
// prus0 is rebuilt by the call, so positions in it from before no longer hold.
bool THledTree::PaprsekDalsi() {
    if (FNacteno >= FPaprsek.size())
        return false;
    PaprsekNacti(2 * FNacteno);
    return true;
}

// kolik is the total wanted since PaprsekStart, not an increment. At least one more element is
// read if any remains, so repeated calls always come to an end.
void THledTree::PaprsekNacti(size_t kolik) {
    int32_t Ind = 0;
    const size_t konec = std::min(std::max(kolik, FNacteno + 1), FPaprsek.size());
    FPrusNactene.SetComp(nullptr);
    for (; FNacteno < konec; ++FNacteno)
        NajdiPrusRovnoOsaX(P_0, FPaprsek[FNacteno].second, FPrusNactene, Ind);
    // An element not read crosses the ray at its box's left edge or beyond, and the box in whole
    // centimetres starts at most one of them right of the element.
    const bool vse = FNacteno >= FPaprsek.size();
    // A distance from P along X, like the SelS it is compared with. If the next unread box starts
    // at 1250, 1249 converts to 12.49 m and P.X is 10.00 m, crossings nearer than 2.49 m are
    // final.
    const double mez = vse ? 0 : FTrO.LP_DP({FPaprsek[FNacteno].first - 1, 0}).X - P_0.X;
    prus0->Clear();
    prus0->SetComp(nullptr);
    TObjSelect o;
    for (int32_t i = 0; i < FPrusNactene.Count(); ++i) {
        FPrusNactene.ReadRec(&o, i);
        // Crossings at or beyond the limit stay in FPrusNactene, since an unread element may still
        // cross nearer. They are weighed again after the next batch.
        if (vse || SelS(o) < mez) {
            prus0->AppendRecord(&o);
            prus0->Post();
        }
    }
    prus0->SetComp(prus0->CompXSMethod());
}

// okoli only chooses the boxes to look at; the ends themselves are tested against P with the much
// tighter NodeTol.
void THledTree::BlizObjPix(const TDPoint& P, double okoli) {
    prus1->Clear();
    if (!PointInExtrems(P))
        return;
    P_0 = P;
    FOkoli = okoli;
    prus1->SetComp(prus1->CompXSMethod());
    std::vector<int32_t> hits;
    const TDRect box{P.X - okoli, P.Y - okoli, P.X + okoli, P.Y + okoli};
    Tr.RTreeSearch(Tr.Root, ToLimL(box), [&](int32_t id) {
        hits.push_back(id);
        return true;
    });
    for (int32_t id : hits)
        NajdiBlizKonec(P, id, *prus1, NodeTol);
}

void THledTree::StartEnklav(void*) {}

// Gathers in mm the elements inside outline O together with the edges of the outline. Edges skip
// the inside test and are added at the end whatever its result would be.
void THledTree::ZpracEnklav(TObjSelectMem& Obvod, void* O, TMemRec& mm) {
    const std::vector<int32_t> bound = BoundaryIds(Obvod);
    Obv = static_cast<TElemObj*>(O);
    mm.SetComp(CompInt32);
    std::vector<int32_t> hits;
    Tr.RTreeSearch(Tr.Root, ToLimL(Obv->GetLimits()), [&](int32_t id) {
        hits.push_back(id);
        return true;
    });
    for (int32_t id : hits)
        if (!std::binary_search(bound.begin(), bound.end(), id) && Nacti(id) && Own->TestElemInElem(*FEl, *Obv))
            AddId(mm, id);
    for (int32_t id : bound)
        AddId(mm, id);
}

// THledRaster

THledRaster::THledRaster() = default;
THledRaster::~THledRaster() = default;

bool THledRaster::Nacti(int32_t Ido) {
    return NactiPomocny(*Own, FEl, Ido);
}

void THledRaster::NajdiPrusRovnoOsaX(const TDPoint& P, int32_t Ido, TPrusRovOsXObj& pr, int32_t& Ind) {
    if (!Nacti(Ido))
        return;
    // Starts afresh for each element, unlike the tree's LeziNa, which lasts for the whole query.
    int32_t leziNa = -1;
    FEl->PrusRovnoOsaX(P, &pr, leziNa);
    ++Ind;
}

void THledRaster::NajdiBlizKonec(const TDPoint& P, int32_t IDO, TPrusRovOsXObj& pr, double tol) {
    if (Nacti(IDO))
        FEl->BlizKonec(P, &pr, std::max(tol, NodeTol));
}

// The low four bits of a vertex's geometry code choose the shape. Cells are entered under IDO,
// which need not be the number of O: edges of an area are drawn under the area's number.
void THledRaster::DrawGeometry(TElemObj& O, int32_t IDO) {
    const int32_t n = O.nVertex();
    if (n <= 0)
        return;
    if ((O.GetGeom(0) & 0x0F) == 4) { // circle by centre and radius
        CircleOci(O.GetXY(0), O.RadiusK(), IDO);
        return;
    }
    if (n >= 3 && (O.GetGeom(1) & 0x0F) == 3) { // circle through three points
        int32_t st = 0;
        double rk = 0;
        TDPoint sk;
        // Three points that give no circle, such as points on one line, are drawn as two segments,
        // so the element still gets its cells.
        try {
            StredKr3B(O.GetXY(0), O.GetXY(1), O.GetXY(2), st, rk, sk);
            CircleOci(sk, std::abs(rk), IDO);
        } catch (const EStredKr3B&) {
            LineOci(O.GetXY(0), O.GetXY(1), IDO);
            LineOci(O.GetXY(1), O.GetXY(2), IDO);
        }
        return;
    }
    if (n == 1) {
        DPointOci(O.GetXY(0), IDO);
        return;
    }
    int32_t i = 0;
    while (i + 1 < n) {
        if ((O.GetGeom(i + 1) & 0x0F) == 2 && i + 2 < n) { // arc: middle point, then end point
            Arc3BOci(O.GetXY(i), O.GetXY(i + 1), O.GetXY(i + 2), IDO);
            i += 2;
        } else {
            LineOci(O.GetXY(i), O.GetXY(i + 1), IDO);
            ++i;
        }
    }
}

void THledRaster::DrawObject(TElemObj& O) {
    const int32_t id = O.ElInd;
    switch (O.TypEl() & 0x7F) {
    case 3:
        if (O.nVertex() >= 2)
            LineOci(O.GetXY(1), O.GetXY(0), id);
        break;
    case 6:
    case 111:
    case 115:
    case 121:
        DrawGeometry(O, id);
        break;
    case 113:
    case 120: {
        TArrDP8 ram{};
        TDPoint ref;
        DPointOci(O.GetSymbRam(ram, ref) ? ref : O.GetXY(0), id);
        break;
    }
    case 114:
    case 123: {
        const uint8_t* rec = nullptr;
        if (O.GetPElAtr(atEdgeList, rec) < 0 || !rec)
            break;
        TElAtr_hdr h;
        std::memcpy(&h, rec, sizeof h);
        // The length includes the header, so a shorter one would make the count below negative. A
        // length of the header plus 12 bytes gives three references.
        if (h.len < sizeof h)
            break;
        const int32_t cnt = (h.len - int32_t{sizeof h}) / 4;
        TAbstractRepos& r = *Own->Repos();
        if (!FRef)
            FRef = std::make_unique<TElemObj>(&r, uint16_t{121});
        for (int32_t k = 0; k < cnt; ++k) {
            int32_t ref = 0;
            std::memcpy(&ref, rec + sizeof h + 4 * size_t(k), 4);
            // A negative reference names the same edge as its positive number, and zero is
            // skipped. FRef is a separate element, so O stays intact while its edges are read.
            if (ref != 0 && r.ReadElInd(ref < 0 ? -ref : ref, *FRef))
                DrawGeometry(*FRef, id);
        }
        break;
    }
    default:
        break;
    }
}

int32_t THledRaster::DrawAbstrRepos(TGDSource* R) {
    Own = static_cast<TGdsPoly*>(R);
    DoPutPixel = [this](const TWorkRasterRec& Pix) { PutPixel(Pix); };
    TAbstractRepos& rep = *Own->Repos();
    const bool kind21 = Own->Topo0().Ityp == 21;
    int32_t n = 0;
    HledWalk(*Own, rep.wSt, [&](TElemObj& el) {
        const uint16_t f = el.eh().EFlag;
        const bool zrus = (f & EFlagVfkZrus) != 0;
        const bool hranice = (rep.aFeat().MskT.w2() & MskHranice) != 0;
        bool draw;
        // For kind 21, an element without EFlagVfkZrus is drawn when bit 0x0002 is clear, and one
        // with it when the bit is set or the feature is a boundary. For other kinds, only elements
        // with EFlagVfkZrus that are no boundary are left out.
        if (kind21)
            draw = zrus ? ((f & 0x0002) != 0 || hranice) : (f & 0x0002) == 0;
        else
            draw = !zrus || hranice;
        if (!draw)
            return;
        DrawObject(el);
        ++n;
    });
    if (n > 0)
        HlStat |= hs_Filled;
    return n;
}

// Must run before ZpracEnklav for the same outline: it draws the outline into a stream of its own
// and sorts that into EInd. DoPutPixel is switched for this one drawing and then put back, so the
// outline's cells do not enter the main raster.
void THledRaster::StartEnklav(void* O) {
    EnklStream = NewCellFile();
    DoPutPixel = [this](const TWorkRasterRec& Pix) { EnklStream->AddRec(&Pix); };
    DrawObject(*static_cast<TElemObj*>(O));
    DoPutPixel = [this](const TWorkRasterRec& Pix) { PutPixel(Pix); };
    SortPix(EnklStream, *EInd);
}

void THledRaster::ZpracEnklav(TObjSelectMem& Obvod, void* O, TMemRec& mm) {
    const std::vector<int32_t> bound = BoundaryIds(Obvod);
    TElemObj& obv = *static_cast<TElemObj*>(O);
    mm.SetComp(CompInt32);
    // A1 and A2 count records from 1, so the base is shifted by one and m[1] is the first cell.
    const TWorkRasterRec* m = RasterMemory() - 1;
    int32_t last = 0;
    TWorkRastIndRec e, row;
    for (int32_t k = 0; k < EInd->Count(); ++k) {
        EInd->ReadRec(&e, k);
        row.Y = e.Y;
        // Outline rows in which the raster has no cell are passed over.
        if (!YInd->GotoKey(&row))
            continue;
        YInd->GetData(&row);
        for (int32_t num = row.A1; num <= row.A2; ++num) {
            const TWorkRasterRec& p = m[num];
            // Cells outside the outline's span in this row are skipped, as are runs of cells of
            // one element. With ids 8, 8, 9, 8 in the span, 8 is tested twice rather than three
            // times, and AddId drops the repeat.
            if (p.X < e.X1 || p.X > e.X2 || p.IDO == last)
                continue;
            last = p.IDO;
            if (!std::binary_search(bound.begin(), bound.end(), p.IDO) && Nacti(p.IDO) &&
                Own->TestElemInElem(*FEl, obv))
                AddId(mm, p.IDO);
        }
    }
    for (int32_t id : bound)
        AddId(mm, id);
}

} // namespace tarvo
