// The nearby-object search of the work drawing: which elements and list points the running command
// may pick, the walk over the elements around the point, and the post-processing of the candidates;
// and the small operations that read a candidate back.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/DWorkGds_Near.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include "display/DgContext.h"
#include "display/DgData_DbList.h"
#include "foundation/DLibType.h"
#include "foundation/DLibType_Records.h" // NastavGlobFlags
#include "foundation/DMath.h"
#include "foundation/SIGLIB_Transf.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <numbers>

namespace tarvo {

// Finds the elements and list points near a cursor position and ranks them as pick candidates in
// BlObj. FindNearest drives it: it picks the type filters HledEKat and HledETyp, runs ListSearch
// when list points may be picked, then ElementWalk, and at the end MergePointIds for duplicates.
// Candidates sit in two parallel arrays, BlizkeObj and HledBliz, so one index must mean the same
// hit in both. A negative IDO4 marks a list point, a positive one an element. Methods that read a
// candidate back move the shared store cursors dSt, i_St, wSt or x_St, so a loop must not call one
// that uses its own cursor.
TElem_Set ElemTypes(std::initializer_list<int> codes) {
    TElem_Set s;
    for (int c : codes)
        s.set(size_t(c));
    return s;
}

TElem_Set AllElemTypes() {
    TElem_Set s;
    s.set();
    // Type 0 stays out, so a filter open to everything still rejects an element with no type.
    s.reset(0);
    return s;
}

namespace {

constexpr uint32_t MskTFeatCheck = 1u << 25;
constexpr int32_t ListType = 100; // points of the coordinate list in the type filter

const TElem_Set HitLines = ElemTypes({6, 111, 115, 121});
// Built from HitLines, so it must stay below it: constants of one file are initialised in the
// order they are defined.
const TElem_Set HitLinesP = HitLines | ElemTypes({ListType});
const TElem_Set HitLinesSymP = HitLinesP | ElemTypes({113, 120});
const TElem_Set HitAreals = ElemTypes({114, 123});
const TElem_Set HitCentroids = ElemTypes({116, 122});
const TElem_Set HitPolylines = ElemTypes({115, 121});
const TElem_Set HitSight = ElemTypes({110, 117});
const TElem_Set HitTextTypes = ElemTypes({17});
const TElem_Set HitTextLike = ElemTypes({17, 113, 115, 116, 120, 121, 122});

// Goes into HledEKat for command 143, unlike the sets above, which go into HledETyp.
TElem_Set HitLev143() {
    TElem_Set s = ElemTypes({11, 17});
    for (int l = 1; l <= 8; ++l)
        s.set(size_t(l));
    return s;
}

// Link kinds whose records every element can carry: ASIADO, TABLE, MULTITABLE.
bool LinksEveryElement(const TGdsDbLink* link) {
    return link && (link->DbTyp() == 5 || link->DbTyp() == 6 || link->DbTyp() == 9);
}

double NormAngle2Pi(double a) {
    constexpr double twoPi = 2 * std::numbers::pi;
    // fmod keeps the sign of its argument, so a negative angle needs one more turn: -pi/2 becomes
    // 3pi/2.
    a = std::fmod(a, twoPi);
    return a < 0 ? a + twoPi : a;
}

// Puts the drawing's feature filter and the store's topology feature filter back as they were.
class TFeatFilterOff {
public:
    // The old states are saved in the initialiser list, before the body clears them. Both
    // referenced records must outlive this object.
    TFeatFilterOff(TGdsPolyParLvl2& lvl, TDefTopoRec& topo)
        : FLvl(lvl), FTopo(topo), FJeTopoF(lvl.JeTopoF), FTopoFeat(topo.StatF & sfFeat) {
        lvl.JeTopoF = false;
        topo.StatF &= ~sfFeat;
    }
    ~TFeatFilterOff() {
        FLvl.JeTopoF = FJeTopoF;
        // Sets the bit only if it was set before; the other bits of StatF are left as they are
        // now.
        if (FTopoFeat)
            FTopo.StatF |= sfFeat;
    }
    bool Was() const { return FJeTopoF; }
    bool TopoUsesFeat() const { return FTopoFeat; }

private:
    TGdsPolyParLvl2& FLvl;
    TDefTopoRec& FTopo;
    bool FJeTopoF;
    bool FTopoFeat;
};

} // namespace

bool TGdsPoly::IsEditLine() const {
    const uint16_t cmd = MainPomPort().Cmd;
    // Command 131 counts as line drawing only while the active feature's LGeo() is 3; 62 and 227
    // always count.
    return cmd == 62 || cmd == 227 || (cmd == 131 && FObj && FObj->ActFeat && FObj->ActFeat->LGeo() == 3);
}

// Reads the element through i_St, which leaves the dSt walk where it was. List points (negative
// id) and elements that can't be found count as 0.
int32_t TGdsPoly::CountLinkAttrs(const TBlizObj& b) {
    if (!FObj || b.o.Data.IDO4 <= 0 || !FObj->GotoObj_(FObj->i_St, b.o.Data.IDO4))
        return 0;
    const TElemObj& el = *FObj->i_St.ActObj;
    int32_t n = 0;
    for (int32_t i = 0; i < el.nAtr; ++i) {
        // PAtr holds the offset of each attribute within PAtrD; the 16-bit kind starts two bytes
        // into the attribute.
        const uint16_t kind = LoadBytes<uint16_t>(el.PAtrD() + el.PAtr[size_t(i)] + 2);
        n += kind == 16385 || kind == 16392 || kind == 16393;
    }
    return n;
}

int32_t TGdsPoly::CandidatePointId(const TBlizObj& b) {
    const int64_t id = b.o.Data.IDO4;
    // A list point carries its own id negated, so it goes back as it is and the caller takes the
    // absolute value. List point 57 gives -57 and then matches an element vertex whose point id is
    // 57. A result of 0 means no id is known.
    if (id <= 0)
        return int32_t(id);
    if (!FObj || !FObj->GotoObj_(FObj->i_St, id))
        return 0;
    return TAbstractRepos::GetElemPid(*FObj->i_St.ActObj, b.o.Data.iVert());
}

// Cases that end in break also set skipZrus; those that return leave it false. An unlisted command
// keeps the filters that were set before, and so do 70 and 114, which only gain skipZrus.
void TGdsPoly::CommandFilter(uint16_t cmd, bool& skipZrus, bool& featCheck) {
    const uint16_t w = LibTypeCtx().HledTypAkt;
    const uint16_t stat = MainPomPort().aC.Stat;
    switch (cmd) {
    case 0:
        HledEKat = AllElemTypes();
        HledETyp = AllElemTypes();
        return;
    case 62: case 96: case 99: case 141: case 153: case 192: case 227:
        HledEKat = AllElemTypes();
        // With HledOptKeepLines the earlier type filter stays in force, and an open JeQYO still
        // adds the areas to it.
        if (!(w & HledOptKeepLines))
            HledETyp = HitLinesP;
        if (JeQYO)
            HledETyp |= HitAreals;
        break;
    case 64: case 65: case 66:
        HledEKat = AllElemTypes();
        HledETyp = stat == 0 ? HitLines : HitLinesP;
        break;
    case 70: case 114:
        break;
    case 85: case 89: case 98: case 130: case 155: case 156: case 237:
        HledEKat = AllElemTypes();
        HledETyp = HitLinesSymP;
        break;
    case 94: case 95:
        HledEKat = AllElemTypes();
        HledETyp = stat < 2 ? HitCentroids : HitLines;
        return;
    case 143:
        HledEKat = HitLev143();
        HledETyp = HitTextLike;
        return;
    case 147: case 223:
        HledEKat = AllElemTypes();
        HledETyp = ElemTypes({ListType});
        break;
    case 154: {
        HledEKat = AllElemTypes();
        auto* par = AppWindowAs<TParalelyWindow>(TWinClass::TFParalely);
        const int32_t choice = par ? par->Choice() : 0;
        // Without the window the choice counts as 0, lines only. A choice other than 0 or 1 gives
        // an empty set, so no type passes.
        HledETyp = choice == 0 ? HitLines : choice == 1 ? HitLinesP : TElem_Set{};
        break;
    }
    case 182: case 188:
        // HledEKat is deliberately not touched here; only the types are narrowed.
        HledETyp = HitLines;
        featCheck = true;
        break;
    case 201: case 236:
        HledEKat = AllElemTypes();
        HledETyp = HitPolylines;
        break;
    case 238:
        HledEKat = AllElemTypes();
        HledETyp = FObj && FObj->EdObj ? HitLinesSymP | HitSight : HitSight;
        break;
    default:
        return;
    }
    skipZrus = true;
}

// Returns the number of candidates, or -1 when no search could be made. BlObj is emptied first, so
// an early exit never leaves hits of the previous position behind.
int32_t TGdsPoly::FindNearest(const TDPoint& P0, uint16_t aPar, double aDist, const TShiftState& esh) {
    const TDPoint P = TransformDP(TrKlicInv, P0);
    JeEndLine = false;
    BlObj->Clear();
    if (!FVlvl || !FObj)
        return -1;
    TAbstractRepos& r = *FObj;
    TMainPomPort& pom = MainPomPort();
    THledGlob& h = Disp().HledGlob;
    bool endOnLine = false, listSearch = false, lineDrawing = false, skipZrus = false, featCheck = false;
    const bool areaPick = AreaPickMode();
    if (areaPick) {
        // Picking areas needs one of the two low bits of DbParc1R.flag, unless the option waives
        // the link.
        if (!(LibTypeCtx().HledTypAkt & HledOptAreaNoLink) && !(r.DbParc1R.flag & 3)) {
            BlObj->Clear();
            return -1;
        }
        HledEKat = AllElemTypes();
        if (LinksEveryElement(DbLink()))
            HledETyp = AllElemTypes();
        else
            HledETyp = r.CetntrTyp == 0 ? HitAreals | HitCentroids : HitTextTypes;
    } else {
        if (pom.CmdU != 0) {
            HledEKat = AllElemTypes();
            // User command 56 opens HledEKat but keeps the type filter that was set before.
            if (pom.CmdU != 56) {
                HledETyp = HitLinesSymP;
                NastavGlobFlags(LibTypeCtx().HledTypAkt | HledOptUserCmd);
            }
        } else {
            CommandFilter(pom.Cmd, skipZrus, featCheck);
        }
        // Must follow the choice of filters, since it asks whether type 100, the list points, is
        // allowed.
        listSearch = (aPar == 2 || aPar == 5 || aPar == 9) && r.XSezObj && HledETyp[ListType];
        lineDrawing = IsEditLine();
        if (listSearch)
            ListSearch(P, aDist);
    }
    const uint16_t w = LibTypeCtx().HledTypAkt;
    // Here the list result alone makes up the candidates and no element is visited; without a list
    // BlObj stays empty.
    if (h.HledPar == 9 || (w & HledOptListOnly)) {
        if (r.XSezObj && r.XSezObj->BlXyz)
            BlObj->AssignFrom(*r.XSezObj->BlXyz);
    } else {
        ElementWalk(P, aPar, aDist, esh, skipZrus, featCheck);
        // True when the best hit belongs to the feature being drawn. Zero is ruled out because
        // ActTopN also returns 0 when there is no active feature.
        endOnLine = lineDrawing && BlObj->nBlizObj > 0 && BlObj->HledBliz[0].TopN != 0 &&
                    BlObj->HledBliz[0].TopN == ActTopN();
    }
    if (h.HledPar == 1 || h.HledPar == 3 || h.HledPar == 8) {
        JeEndLine = JeEndLine || endOnLine;
    } else if (h.HledPar == 2 && listSearch) {
        TBlizkeGds& list = *r.XSezObj->BlXyz;
        if (r.XSezObj->Digitalizace()) {
            if (lineDrawing) {
                // While digitising a line, list points replace the element hits altogether, unless
                // the best hit is on the line itself. In that case the element hits stay and the
                // list is merged in below.
                if (!endOnLine) {
                    BlObj->AssignFrom(list);
                    return BlObj->nBlizObj;
                }
                if (list.nBlizObj == 0 && BlObj->nBlizObj > 0)
                    FootOnLongSegment();
            }
            JeEndLine = JeEndLine || endOnLine;
        }
        BlObj->ZaradBlizke(list);
    }
    if (BlObj->nBlizObj > 1 && h.HledPar == 2 && (w & HledOptMergeIds))
        MergePointIds(aDist, endOnLine);
    return BlObj->nBlizObj;
}

// Leaves the result in the list's own BlXyz, not in BlObj; FindNearest merges or copies it later.
void TGdsPoly::ListSearch(const TDPoint& P, double aDist) {
    Disp().HledGlob.HledRecG.IDF = 0;
    TXyzObj0& s = *FObj->XSezObj;
    s.NejBlizsiBl(P, aDist);
    if (!s.BlXyz)
        return;
    TBlizkeGds& list = *s.BlXyz;
    if (list.nBlizObj == 0)
        return;
    const double tol = Disp().ShellSettings.PickRadius;
    const TDPoint first = list.BlizkeObj[0].o.Data.P[0];
    int32_t n = 0;
    for (int32_t i = 0; i < list.nBlizObj; ++i) {
        TObjIdent2& d = list.BlizkeObj[size_t(i)].o.Data;
        // Counts the points within the pick radius of the first one. With a radius of 0.1 and
        // points 0, 0.02 and 0.5 away from it, n is 2. Cutting the count keeps the leading n
        // entries, so it relies on the close ones standing first.
        n += DistDP(d.P[0], first) <= tol;
        // The minus sign is what tells a list point from an element in all later steps.
        d.IDO4 = -d.IDO4;
    }
    list.nBlizObj = n;
}

void TGdsPoly::ElementWalk(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh, bool skipZrus,
                           bool featCheck) {
    TAbstractRepos& r = *FObj;
    const uint16_t cmd = MainPomPort().Cmd;
    // Declared before filterOff and so destroyed after it: the feature filters are restored first,
    // then AfterElementWalk runs, on whatever path the walk is left.
    struct TResetFilters {
        TGdsPoly& G;
        ~TResetFilters() { G.AfterElementWalk(); }
    } reset{*this};
    TFeatFilterOff filterOff(*FVlvl, r.TopoHled);
    StartNearSearch(P, aPar, r.dSt, aDist);
    // With the feature filter switched off for the walk, its test is made here by hand against the
    // matching bit set. A null feats means no feature test.
    TEBits* feats = nullptr;
    if (filterOff.Was())
        feats = filterOff.TopoUsesFeat() ? FVlvl->wBits.get() : r.dSt.TPR.EBits;
    while (FVlvl && r.NextObjektRO(r.dSt)) {
        TElemObj& el = *r.dSt.ActObj;
        const uint16_t flag = el.eh().EFlag;
        // Command 225 wants only elements with EFlagVfkZrus, the reverse of skipZrus. The two
        // don't clash, as CommandFilter leaves skipZrus false for 225.
        if ((skipZrus && (flag & EFlagVfkZrus)) || (featCheck && (r.FAFeat.MskT.M & MskTFeatCheck)) ||
            (cmd == 225 && !(flag & EFlagVfkZrus)))
            continue;
        // The size is checked before the bit is read; an id beyond the set counts as not selected.
        if (feats && (el.IdfEl() >= feats->Size() || !feats->GetBit(el.IdfEl())))
            continue;
        if (((flag & efPotvrzenyGP) && FVlvl->NemalNeprovGP) || ((flag & efOrMapa) && FVlvl->NemalOrMapa))
            continue;
        NeprovGP = flag & efPotvrzenyGP;
        OrMapa = flag & efOrMapa;
        r.ObjToMemObj(el); // the display header the drawing shows it with
        BlizkyObj(el, esh);
    }
}

// Acts only for an area pick: it opens the narrowed filters again and, for link kinds that every
// element can carry, drops candidates without a link attribute.
void TGdsPoly::AfterElementWalk() {
    if (!(LibTypeCtx().HledTypAkt & HledOptAreaPick))
        return;
    HledEKat = AllElemTypes();
    HledETyp = AllElemTypes();
    if (!LinksEveryElement(DbLink()))
        return;
    // Runs backwards so that a removal doesn't shift entries still to be tested. Entry 0 is not
    // tested.
    for (int32_t i = BlObj->nBlizObj - 1; i >= 1; --i)
        if (CountLinkAttrs(BlObj->BlizkeObj[size_t(i)]) < 1)
            BlObj->RemoveObj(i);
}

int32_t TGdsPoly::ActTopN() const {
    return FObj && FObj->ActFeat ? FObj->ActFeat->ActFea().TopN : 0;
}

// Turns a vertex hit into a foot on the segment when the foot lies more than 0.14 from both ends.
// On a segment of length 10, sta 3 is moved (0.14 < 3 < 9.86) and sta 0.1 stays at the vertex; a
// segment of 0.28 or less never qualifies. BlObj must hold at least one candidate.
void TGdsPoly::FootOnLongSegment() {
    TBlizObj& b = BlObj->BlizkeObj[0];
    THledRec& x = BlObj->HledBliz[0];
    constexpr double endGap = 0.14;
    if (x.aHledPar != HledVrchol || !(endGap < x.sta && x.sta < x.del - endGap))
        return;
    b.o.Data.P[0] = x.Pata; // the hit record holds world points already
    b.o.Data.P[1] = UndefDPoint;
    b.o.Data.KK = {8, 0};
    b.d_o = float(std::fabs(x.kol));
    x.aHledPar = HledPata;
}

// Drops a candidate whose point id equals that of the one kept just before it. Ids 12, 12, 0, 0,
// 15 become 12, 0, 0, 15: zero means unknown and is never merged. Only neighbours are compared, so
// 12, 15, 12 stays whole.
void TGdsPoly::MergePointIds(double aDist, bool& endOnLine) {
    TBlizkeGds& B = *BlObj;
    const int32_t actTopN = ActTopN();
    int32_t prev = std::abs(CandidatePointId(B.BlizkeObj[0]));
    int32_t kept = 0;
    for (int32_t i = 1; i < B.nBlizObj;) {
        // Tested before the removal below, so even a duplicate about to go can report that the
        // active line was hit, provided it is no farther than the first candidate.
        if (!endOnLine)
            endOnLine = B.HledBliz[size_t(i)].TopN != 0 && B.HledBliz[size_t(i)].TopN == actTopN &&
                        B.BlizkeObj[0].d_o >= B.BlizkeObj[size_t(i)].d_o;
        const int32_t id = std::abs(CandidatePointId(B.BlizkeObj[size_t(i)]));
        if (id != 0 && id == prev) {
            B.RemoveObj(i);
        } else {
            ++kept;
            prev = id;
            ++i;
        }
    }
    if (kept == 0) {
        B.nBlizObj = 1;
    } else if (B.BlizkeObj[0].o.Data.IDO4 < 0) {
        const TDPoint first = B.BlizkeObj[0].o.Data.P[0];
        int32_t run = 1;
        while (run < B.nBlizObj && B.BlizkeObj[size_t(run)].o.Data.IDO4 < 0 &&
               DistDP(B.BlizkeObj[size_t(run)].o.Data.P[0], first) < aDist)
            ++run;
        B.nBlizObj = run;
        TXyzObj0* s = FObj->XSezObj.get();
        // GetBod has to come first, as it loads the record that aBod is then read from.
        if (run == 1 && s && s->GetBod(B.BlizkeObj[0].o.Data.cbN()) && s->aBod.Bod.Ngraf < 1)
            endOnLine = false;
    }
    JeEndLine = JeEndLine || endOnLine;
}

// Adds the hits of one element, given by id, to aBlObj. It uses wSt, so a walk over dSt can go on.
void TGdsPoly::InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj, const TShiftState& esh) {
    if (!FObj || !aBlObj || !FObj->GotoObj_(FObj->wSt, IdEl))
        return;
    TAbstractRepos& r = *FObj;
    TElemObj& el = *r.wSt.ActObj;
    switch (el.TypEl()) {
    case 6: case 111: case 115: case 121:
        Bl.o.Data.IDO4 = IdEl;
        X.IDF = el.IdfEl();
        X.TopN = 0;
        X.Elvl = el.LvlEl();
        X.ETyp = el.TypEl();
        r.InPolyl(el, X, Bl, *aBlObj, esh);
        break;
    case 114: case 123:
        // Each ring is loaded into x_St in turn until there is none left. The id fields of X and
        // Bl stay as the caller filled them.
        for (int32_t k = 0; LoadRing(r, el, k, r.x_St); ++k)
            r.InPolyl(*r.x_St.ActObj, X, Bl, *aBlObj, {});
        r.x_St.ActObj.reset();
        break;
    default:
        break;
    }
}

bool TGdsPoly::DirectionAtBest(TElemObj& line, const TDPoint& P, double& sm) const {
    if (BlObj->nBlizObj < 1)
        return false;
    const THledRec& x = BlObj->HledBliz[0];
    const int32_t n = line.nVertex();
    if (n < 1)
        return false;
    // Direction at right angles to the radius from Stred to P. With P due +X of Stred the angle is
    // 0 + 3pi/2, pointing along -Y.
    auto around = [&] { sm = NormAngle2Pi(std::atan2(P.Y - x.Stred.Y, P.X - x.Stred.X) + 1.5 * std::numbers::pi); };
    if (n == 1) {
        // A single vertex has no segment to take a direction from, so only geometry 4 is accepted,
        // by way of its centre.
        if ((line.GetGeom(0) & 0x0F) != 4)
            return false;
        around();
        return true;
    }
    // Keeps i + 1 within the line: a missing edge index becomes 0, and one at the end falls back
    // to the last segment. With 5 vertices, index 4 becomes 3, the segment from 3 to 4.
    int32_t i = std::max(x.iHrany, 0);
    if (n - i < 3)
        i = std::max(n - 2, 0);
    if ((line.GetGeom(i + 1) & 0x0F) == 3) {
        around();
    } else {
        const TDPoint a = line.GetXY(i), b = line.GetXY(i + 1);
        sm = NormAngle2Pi(std::atan2(b.Y - a.Y, b.X - a.X));
    }
    return true;
}

// Gives the direction of the picked object at the picked point, within 0 to 2pi. It moves dSt and,
// for lines and areas, refills BlObj, so earlier candidates are lost. P is set even when false is
// returned for lack of a direction.
bool TGdsPoly::SmerBlizkyBod(const TObjSelect& oi, TDPoint& P, double& sm) {
    if (!FObj || !FObj->GotoObj_(FObj->dSt, oi.Data.IDO4))
        return false;
    TAbstractRepos& r = *FObj;
    TElemObj& el = *r.dSt.ActObj;
    P = oi.Data.P[0];
    r.ObjToMemObj(el);
    switch (el.TypEl()) {
    case 6: case 111: case 115: case 121:
        PrepareNearSearch(P, HledPata, 0.1);
        BlizkyObj(el, {});
        return DirectionAtBest(el, P, sm);
    case 114: case 123:
        for (int32_t k = 0; LoadRing(r, el, k, r.x_St); ++k) {
            BlObj->Clear();
            BlizkyObj(*r.x_St.ActObj, {});
            const bool found = DirectionAtBest(*r.x_St.ActObj, P, sm);
            // The ring is released before either outcome; the first ring that yields a direction
            // decides.
            r.x_St.ActObj.reset();
            if (found)
                return true;
        }
        return false;
    case 17: case 113: case 120:
        // Rotation is subtracted, so it turns against sm: Rotat 0 gives 3pi/2 and Rotat pi/2 gives
        // pi.
        sm = NormAngle2Pi(1.5 * std::numbers::pi - el.Rotat());
        return true;
    case 118: {
        const uint8_t* b = el.ed();
        // Two 8-byte points at offsets 1 and 9 need 17 bytes of body after the head; a shorter
        // body is refused before it is read.
        if (el.FDatLen() - ElemHeadLen < 17 || !r.TrObj)
            return false;
        const TDPoint A = r.TrObj->LP_DP(LoadBytes<TLPoint>(b + 1)), B = r.TrObj->LP_DP(LoadBytes<TLPoint>(b + 9));
        sm = NormAngle2Pi(std::atan2(B.Y - A.Y, B.X - A.X));
        return true;
    }
    default:
        return false;
    }
}

// Fills Value only for candidates that come from this drawing; otherwise it is left untouched.
// Coordinates pass through DPToRef, and Dest may then adjust the result.
void TGdsPoly::SelObjVertData(const TBlizObj& b, const THledRec&, TSelObjVert_2& Value, TGDSource* Dest) {
    if (b.o.Source != GdsHandle() || !FObj)
        return;
    TAbstractRepos& r = *FObj;
    TXyzObj0* s = r.XSezObj.get();
    if (b.o.Data.IDO4 < 0) {
        if (!s)
            return;
        Value = s->GetObjVert(b.o.Data.cbN());
        Value.XY = DPToRef(Value.XY);
        Value.XYpol = DPToRef(Value.XYpol);
        Value.ElTyp = ListType;
        Value.xxxxx = s->SezTyp();
    } else {
        if (!r.GotoObj_(r.dSt, b.o.Data.IDO4))
            return;
        TElemObj& el = *r.dSt.ActObj;
        Value.xxxxx = s ? s->SezTyp() : r.RepXY_2();
        Value.ElTyp = el.TypEl();
        // Number, code and attribute of a vertex are taken only when the element keeps its own;
        // otherwise defaults stand in.
        const bool own = el.ElTyp().vtyp == 2;
        switch (el.TypEl()) {
        case 114: case 115: case 121: case 123: {
            TLyxDVert_2N v;
            el.GetDVertN(v, b.o.Data.iVert());
            Value.PID = v.Pid;
            Value.XY = DPToRef(v.XYD);
            Value.Z = v.ZD;
            Value.XYpol = DPToRef(v.XYDpol);
            Value.Zpol = v.Zpol;
            Value.StatV = v.StatV;
            // StatQ gathers what is known: 4 the position, 8 a nonzero height, 2 a point number. A
            // numbered vertex with height ends up with 14.
            Value.StatQ = 4 | (v.ZD != 0 ? 8 : 0);
            Value.exN.cbN = own ? v.cbN : CisloBoduKM0();
            Value.exN.KK = own ? v.KK : TKK2Rec{3, 0};
            Value.exN.batr = own ? v.batr : 0;
            if (!r.JeBezCb(Value.exN.cbN))
                Value.StatQ |= 2;
            break;
        }
        case 113: case 120: {
            Value.PID = el.SymbPID();
            Value.XY = DPToRef(el.XYD());
            Value.StatQ = 4;
            Value.Z = r.TrObj ? r.TrObj->ToDouble(el.SymbZ()) : 0;
            if (Value.Z != 0)
                Value.StatQ |= 8;
            Value.exN.cbN = el.SymbCBN();
            if (!r.JeBezCb(Value.exN.cbN))
                Value.StatQ |= 2;
            Value.exN.KK = own ? el.SymbKK() : TKK2Rec{3, 0};
            Value.exN.batr = own ? el.SymbBatr() : 0;
            break;
        }
        default:
            break;
        }
    }
    if (Dest)
        Dest->TestSelVert(this, Value);
}

// Completes a vertex from another source that has a position and a number but no XYpol. StatQ 14
// passes, since 14 & 0x0106 is 6; with bit 0x0100 set as well it doesn't.
void TGdsPoly::TestSelVert(TGDSource* Source, TSelObjVert_2& Value) {
    if (Source == this || (Value.StatQ & 0x0106) != 6 || !IsUndefDPoint(Value.XYpol))
        return;
    uint16_t kk = 0;
    // Both bytes of KK are compared as one number, so {3, 0} reads as 3 on a little-endian
    // machine, while a nonzero second byte or a negative first one exceeds 3 and is refused.
    std::memcpy(&kk, &Value.exN.KK, sizeof kk);
    if (kk > 3)
        return;
    TXyzObj0* s = FObj ? FObj->XSezObj.get() : nullptr;
    Value.XYpol = Value.XY;
    // The old K_O must move to K_P before the next line overwrites it.
    Value.exN.KK.K_P = Value.exN.KK.K_O;
    Value.exN.KK.K_O = int8_t(-(s ? s->iTpObr() : 0));
}

} // namespace tarvo

namespace tarvo {

// Tests only the element under edit, without the walk or the command filters; -1 means that
// nothing is being edited.
int32_t TGdsPoly::FindNearestEdit(const TDPoint& P0, uint16_t aPar, double aDist) {
    BlObj->Clear();
    if (!FObj || !FObj->EdObj)
        return -1;
    TAbstractRepos& r = *FObj;
    StartNearSearch(TransformDP(TrKlicInv, P0), aPar, r.dSt, aDist);
    BlizkyObj(*r.EdObj, {});
    return BlObj->nBlizObj;
}

} // namespace tarvo
