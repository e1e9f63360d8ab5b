/*
 * Runs the line check and the label test over the elements chosen in the drawing's Topo0 and
 * deletes short loose lines. The chosen elements are loaded into an R-tree, then a second pass
 * takes them one by one and tests each against the candidates the tree gives, and the findings
 * gather in the lists of ErrO. The pass holds its element on the cursor St while partners are
 * fetched on sSt, so a test must leave St alone. Bind the drawing, set the parameters, call
 * NulujTest and only then start a run, since results and joined-end marks otherwise carry over.
 */
#include "areas/TestSpTree.h"

#include "areas/VybActFeat.h"
#include "foundation/DAGeom.h" // DistDP
#include "foundation/DClasses.h"
#include "foundation/DMath.h" // MathCtx
#include "foundation/DStream_RecFile.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Hooks.h" // ReposPorts
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Vert.h" // GeoKind, IsLineType
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

constexpr double StejnyKonec = 0.0005; // line ends closer than this meet
constexpr uint16_t VypoctenyBod = 8;   // the quality code of a computed point

uint32_t MsSince(std::chrono::steady_clock::time_point t0) {
    return uint32_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
}

// The feature's bit of a feature set, set for a scope when it was not.
class TFeatureBit {
public:
    TFeatureBit(TEBits* bits, uint16_t idf) {
        // A bit that was set already is not remembered, so the destructor leaves it set: a feature
        // the user chose himself stays chosen. A null set or feature number 0 makes the object do
        // nothing.
        if (bits && idf != 0 && !(idf < bits->Size() && bits->GetBit(idf))) {
            FBits = bits;
            FIdf = idf;
            bits->SetBit(idf, true);
        }
    }
    ~TFeatureBit() {
        if (FBits)
            FBits->SetBit(FIdf, false);
    }
    // A copy would clear the same bit a second time, and possibly while the first object still
    // needs it.
    TFeatureBit(const TFeatureBit&) = delete;
    TFeatureBit& operator=(const TFeatureBit&) = delete;

private:
    TEBits* FBits = nullptr;
    uint16_t FIdf = 0;
};

struct TKonec {
    TDPoint P;
    int32_t ElInd;
    int32_t Konec; // 0 the start, 1 the end
};

} // namespace

bool TestSpRObj::IsLine(const TElemObj& el) {
    const uint8_t t = TypeCode(el.TypEl());
    return t == 115 || t == 121;
}

bool TestSpRObj::IsCentroid(const TElemObj& el) {
    const uint8_t t = TypeCode(el.TypEl());
    return t == 116 || t == 122;
}

bool TestSpRObj::IsLabel(const TElemObj& el) {
    const uint8_t t = TypeCode(el.TypEl());
    return t == 17 || t == 108 || t == 125 || t == 113 || t == 120;
}

// The old tolerance is saved in the initializer list, before the body overwrites it, and the
// destructor hands back what SetSnap returned here. Runs may nest, as each restores what it found.
TBehKontroly::TBehKontroly() : FTol(MathCtx().CurRTol), FSnap(MainPomPort().SetSnap(1)) {
    MathCtx().CurRTol = 0.005;
}

TBehKontroly::~TBehKontroly() {
    MathCtx().CurRTol = FTol;
    MainPomPort().SetSnap(FSnap);
}

TestSpRObj::TestSpRObj() {
    // Ascending upper limits, which the first-match search in TestujObj relies on. The closing -1
    // is never compared: it stands for everything above 1.0.
    static constexpr double Meze[] = {0.02, 0.05, 0.1, 0.5, 1.0, -1};
    for (size_t i = 0; i < nVolA.size(); ++i)
        nVolA[i].Mez = Meze[i];
}

void TestSpRObj::SetGds(TGdsPoly* g) {
    FGds = g;
    ErrO.SetFGds(g ? g->GdsHandle() : 0);
    // Both mark fields are reset before the lookup, so a drawing without the feature gets FVOLKON
    // 0, which turns off the mark handling in Indexuj and JeOznacen.
    nFVOLKON = 0;
    FVOLKON = 0;
    TAbstractRepos* r = g ? g->Repos() : nullptr;
    if (r && r->LFeaM && r->LFeaM->GotoName("Volný konec"))
        FVOLKON = r->LFeaM->aFeat().IDF;
}

void TestSpRObj::SetTestPar(double aMinLen, double aMaxLen, double aBlBoD, bool aJeDupl, bool aJeMMin,
                            bool aJeMMax, bool aJeVolKon, bool aJePruse, bool aJeBlBo) {
    // Only stores the values. The close-point distance takes effect in the search boxes after
    // NulujTest has converted it to Lim_Inc, so a changed aBlBoD needs that call afterwards.
    TTestSpojParam& p = ErrO.FPar;
    p.MinLen = aMinLen;
    p.MaxLen = aMaxLen;
    p.BlBoD = aBlBoD;
    p.JeDupl = aJeDupl;
    p.JeMMin = aJeMMin;
    p.JeMMax = aJeMMax;
    p.JeVolKon = aJeVolKon;
    p.JePruse = aJePruse;
    p.JeBlBo = aJeBlBo;
}

// Both choosers: the status bits 0xFF00 of all elements cleared, Topo0's set made fresh (fresh only when
// missing unless fresh), chosen, and the topology started from the choice.
bool TestSpRObj::Vyber(bool fresh, const std::function<bool(TAbstractRepos&, TDefTopoRec&)>& choose) {
    TAbstractRepos* r = FGds ? FGds->Repos() : nullptr;
    if (!r || !r->LFeaM)
        return false;
    TLvl_Set all;
    all.set();
    TElem_Set types;
    types.set();
    r->ClearStat(0xFF00, all, types);
    TDefTopoRec& topo = FGds->Topo0();
    if (fresh || !topo.EBits)
        r->StartTopoF(topo, TEBits{}); // the store makes the selection's set
    if (!topo.EBits || !choose(*r, topo))
        return false;
    // The choice is copied out first, because topo, which holds the set, is itself handed to
    // StartTopoF and set up anew there.
    const TEBits chosen = *topo.EBits;
    r->StartTopoF(topo, chosen);
    return true;
}

bool TestSpRObj::VyberTopo() {
    return Vyber(false, [](TAbstractRepos& r, TDefTopoRec& topo) {
        // An unset chooser hook, a cancelled dialog and an empty set all end as false, and Vyber
        // then does not restart the topology.
        TFeatChooserAnswer answer;
        const auto& choose = ReposPorts().VybFeat;
        return choose && choose(*r.LFeaM, topo, answer) && topo.EBits && topo.EBits->Size() > 0;
    });
}

bool TestSpRObj::VyberTopoTxt() {
    constexpr uint16_t ZnackyLinieCentroidyTextyPcb = 182;
    return Vyber(true, [this](TAbstractRepos& r, TDefTopoRec& topo) {
        return VyberAktFeat(r, ZnackyLinieCentroidyTextyPcb, topo, PosRamu);
    });
}

void TestSpRObj::NulujTest() {
    NumErr = 0;
    nVolUsecka = 0;
    JePosRamu = false;
    // Far outside any coordinate, so the first close point at an arc cannot be taken for a repeat
    // of an earlier one.
    FLastBlX = -1.1e199;
    for (TVolTrida& c : nVolA)
        c.Pocet = 0;
    ErrO.Clear();
    FSpojeni.clear();
    if (TAbstractRepos* r = FGds ? FGds->Repos() : nullptr) {
        // The close-point distance in the drawing's integer units, by its own conversion.
        const double d = ErrO.FPar.BlBoD;
        // Two points are converted and subtracted, so an origin offset in the conversion cancels
        // out. With 1000 units per metre, for example, a distance of 0.05 m gives 50. Without a
        // drawing Lim_Inc keeps its former value.
        const TLRect a = r->ToLimL({0, 0, 0, 0}), b = r->ToLimL({0, 0, d, d});
        ErrO.Lim_Inc = std::abs(b.X2 - a.X2);
    }
}

uint16_t TestSpRObj::Spojeni(int32_t elInd) const {
    // Looked up with find, so asking about a line without marks does not add an entry; such a line
    // reads as 0, neither end joined.
    const auto it = FSpojeni.find(elInd);
    return it == FSpojeni.end() ? 0 : it->second;
}

bool TestSpRObj::Vybran(const TElemObj& el) const {
    // The common filter of the indexing and of the test passes. Both must use it, or an element
    // would be tested that its partners cannot find. Elements flagged EFlagVfkZrus take part only
    // when the topology's Ityp is 2.
    const uint16_t f = el.eh().EFlag;
    if (el.ElDelete() || (f & efPominute))
        return false;
    return !(f & EFlagVfkZrus) || FGds->Topo0().Ityp == 2;
}

void TestSpRObj::Indexuj(int32_t& n) {
    TAbstractRepos& r = *FGds->Repos();
    TDefTopoRec& topo = FGds->Topo0();
    tr.Init();
    trVol.Init();
    n = 0;
    nFVOLKON = 0;
    // Lets the scan below meet the loose-end marks even when the user did not choose their
    // feature. The bit goes back when this method returns, so the test passes see the user's own
    // choice. It is needed only when the topology filters by features.
    const TFeatureBit marks((topo.StatF & sfFeat) ? topo.EBits : nullptr, FVOLKON);
    // A frame grown by PosRamu along both its axes moves each corner by the diagonal, about 1.41
    // times the margin. At 0.05 m that is 0.0705 m, so the box is widened by this much whichever
    // way the label is turned.
    const TLRect g0 = r.ToLimL({0, 0, 0, 0}), g1 = r.ToLimL({0, 0, PosRamu * 1.41, PosRamu * 1.41});
    const int32_t grow = std::abs(g1.X2 - g0.X2);
    std::vector<TBranch> entries, marksAt;
    r.StartObjektyTopo(topo, r.St);
    while (r.NextObjektRO(r.St)) {
        const TElemObj& el = *r.St.ActObj;
        if (!Vybran(el))
            continue;
        TLRect box = el.eh().LimL;
        // Marks go to their own tree and are not counted in n: they are no partners in the pair
        // tests and only tell JeOznacen which ends are already marked.
        if (FVOLKON != 0 && el.IdfEl() == FVOLKON) {
            marksAt.push_back({box, el.ElInd});
            ++nFVOLKON;
            continue;
        }
        if (el.eh().EFlag & efPominute)
            continue;
        const uint8_t t = TypeCode(el.TypEl());
        // An empty text has nothing to collide with, so it is kept out of the tree.
        if (t == 17 && el.ElTxt().empty())
            continue;
        if (IsLine(el)) {
            if ((topo.Ityp == 2 || topo.Ityp == 21) && el.MaBodyDiluGP())
                continue;
            // The box of a horizontal or vertical line has no height or width. One unit on each
            // side gives it some, and lets lines that only touch still meet after rounding to
            // integers.
            box = {box.X1 - 1, box.Y1 - 1, box.X2 + 1, box.Y2 + 1};
        } else if (JeTestTxt && JePosRamu && (t == 17 || t == 113 || t == 120 || IsCentroid(el))) {
            // TestujTxtObj builds the tree once with the grown boxes and uses it for both its
            // passes; for the exact frames they merely yield some more candidates.
            box = {box.X1 - grow, box.Y1 - grow, box.X2 + grow, box.Y2 + grow};
        }
        entries.push_back({box, el.ElInd});
        ++n;
    }
    tr.RTreeLoad(std::move(entries));
    trVol.RTreeLoad(std::move(marksAt));
}

std::vector<int32_t> TestSpRObj::Kandidati(const TElemObj& A) {
    const int32_t grow = ErrO.Lim_Inc;
    const TLRect b = A.eh().LimL;
    std::vector<int32_t> candidates;
    tr.RTreeSearch(tr.Root, {b.X1 - grow, b.Y1 - grow, b.X2 + grow, b.Y2 + grow}, [&](int32_t id) {
        // For elements 7 and 12 the pair comes up when A is 7; when A is 12, number 7 is dropped.
        // Equality is let through so that a line is also tested against itself.
        if (id >= A.ElInd) // each pair once; A meets itself
            candidates.push_back(id);
        return true;
    });
    // Ascending numbers make the order of the tests, and so of the findings, independent of how
    // the tree is laid out.
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

void TestSpRObj::KolizeSpoj(const TElemObj& A, bool centroids) {
    TAbstractRepos& r = *FGds->Repos();
    // The partner is fetched on sSt, so A, which lives on St, stays valid through the loop. A
    // centroid as A takes every candidate. A line as A must accept centroids too, since a centroid
    // with a higher number is met only from the line's side.
    const bool line = IsLine(A);
    for (const int32_t id : Kandidati(A))
        if (r.GotoObj_(r.sSt, id) &&
            (!line || IsLine(*r.sSt.ActObj) || (centroids && IsCentroid(*r.sSt.ActObj))))
            Kolize(A, *r.sSt.ActObj);
}

void TestSpRObj::KolizeTxt(const TElemObj& A) {
    TAbstractRepos& r = *FGds->Repos();
    const bool line = IsLine(A);
    for (const int32_t id : Kandidati(A)) {
        if (!r.GotoObj_(r.sSt, id))
            continue;
        const TElemObj& B = *r.sSt.ActObj;
        // Two lines are never paired here, as the label test looks only for collisions that
        // involve a label or a centroid.
        if (!line || IsLabel(B) || IsCentroid(B))
            Kolize(A, B);
    }
}

TObjSelect& TestSpRObj::Nalez(TObjSelect& s, const TElemObj& el, const TDPoint& p, uint16_t kk) {
    // The working record is reused for finding after finding, so all of it is reset except Source.
    // The second point is left undefined; a caller that has one fills it in afterwards, as
    // VolneKonce does.
    const uint32_t source = s.Source;
    s = {};
    s.Source = source;
    s.Data.IDO4 = el.ElInd;
    s.Data.P[0] = p;
    s.Data.P[1] = UndefDPoint;
    s.Data.KK.SetTpObr(kk);
    return s;
}

void TestSpRObj::AddSel(TObjSelectMem& list, const TElemObj& el, const TDPoint& p, uint16_t kk,
                        int32_t segment) {
    TObjSelect& s = Nalez(list.wint.e1, el, p, kk);
    // A negative segment means that the finding concerns the element as a whole or its end, so no
    // part is noted.
    if (segment >= 0)
        SetSelPart(s, segment);
    list.AppendRecord(&s);
    list.Post();
}

void TestSpRObj::TestDelky(const TElemObj& el) {
    const TTestSpojParam& p = ErrO.FPar;
    const int32_t n = el.nVertex();
    // A lone vertex has no segment, and a circle's vertices do not bound one.
    if (n < 2 || GeoKind(el.GetGeom(0)) == 4)
        return;
    // Reports a segment at its midpoint, under the number of its first vertex. Both comparisons
    // are strict, so a length equal to a limit passes. The chords of an arc are tested against the
    // minimum only, because a chord is shorter than the arc it spans.
    auto chord = [&](int32_t i, const TDPoint& a, const TDPoint& b, bool arc) {
        const double len = DistDP(a, b);
        const TDPoint mid{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
        if (p.JeMMin && len < p.MinLen)
            AddSel(*ErrO.MMin, el, mid, VypoctenyBod, i);
        if (!arc && p.JeMMax && len > p.MaxLen)
            AddSel(*ErrO.MMax, el, mid, VypoctenyBod, i);
    };
    for (int32_t i = 0; i + 1 < n;) {
        // The kind of the following vertex decides the step. Kinds 2 and 3 make an arc of vertices
        // i, i+1 and i+2: with an arc starting at vertex 0, chords 0-1 and 1-2 are tested and the
        // loop goes on from vertex 2. After kind 3 nothing more follows.
        const uint8_t kind = GeoKind(el.GetGeom(i + 1));
        if (kind != 2 && kind != 3) {
            chord(i, el.GetXY(i), el.GetXY(i + 1), false);
            ++i;
            continue;
        }
        if (i + 2 < n) {
            chord(i, el.GetXY(i), el.GetXY(i + 1), true);
            chord(i, el.GetXY(i + 1), el.GetXY(i + 2), true);
        }
        if (kind == 3)
            return;
        i += 2;
    }
}

bool TestSpRObj::JeOznacen(const TDPoint& p) {
    // With no marks indexed the tree is empty and the query can be spared. The method moves sSt,
    // so a caller must fetch its element on that cursor afterwards, not before.
    if (nFVOLKON == 0)
        return false;
    TAbstractRepos& r = *FGds->Repos();
    const TLRect at = r.ToLimL({p.X, p.Y, p.X, p.Y});
    std::vector<int32_t> found;
    trVol.RTreeSearch(trVol.Root, at, [&](int32_t id) {
        found.push_back(id);
        return true;
    });
    // The feature is checked again on the element itself, as the tree holds only boxes and numbers
    // from the last indexing.
    for (const int32_t id : found)
        if (r.GotoObj_(r.sSt, id) && r.sSt.ActObj->IdfEl() == FVOLKON)
            return true;
    return false;
}

void TestSpRObj::VolneKonce() {
    TAbstractRepos& r = *FGds->Repos();
    const TDefTopoRec& topo = FGds->Topo0();
    // Ends are sorted into two groups: those the pair tests marked as joined go to konce for a
    // second check, the rest to volne. The marks come from the collision pass, so this method must
    // run after it.
    std::vector<TKonec> konce;
    konce.reserve(4096);
    // The ends to report: taken after the scan, since the mark query moves the second cursor.
    struct TVolny {
        int32_t ElInd;
        TDPoint P, Pol;
        uint16_t KK;
    };
    std::vector<TVolny> volne;
    r.StartObjektyTopo(topo, r.St);
    while (r.NextObjektRO(r.St)) {
        const TElemObj& el = *r.St.ActObj;
        if (!IsLine(el) || !Vybran(el) || (topo.Ityp == 2 && el.MaBodyDiluGP()))
            continue;
        const int32_t n = el.nVertex();
        if (n < 1 || GeoKind(el.GetGeom(0)) == 4) // a circle has no ends
            continue;
        const uint16_t s = Spojeni(el.ElInd);
        auto end = [&](int32_t i, uint16_t bit, int32_t which) {
            // An end without the joined mark is loose unless bit 0x40 of its vertex attribute is
            // set. A line with a single vertex always takes the second branch.
            if ((s & bit) && n >= 2)
                konce.push_back({el.GetXY(i), el.ElInd, which});
            else if (!(el.GetLineAtrS(i) & 0x40))
                volne.push_back({el.ElInd, el.GetXY(i), el.GetXYpol(i), el.GetVeKKop(i).TpObr()});
        };
        end(0, SpojenZacatek, 0);
        end(n - 1, SpojenKonec, 1);
    }
    for (const TVolny& v : volne) {
        // The mark query comes first and the element is fetched after it, because both use sSt.
        if (JeOznacen(v.P) || !r.GotoObj_(r.sSt, v.ElInd))
            continue;
        TObjSelect& s = Nalez(ErrO.VolKon->wint.e1, *r.sSt.ActObj, v.P, v.KK);
        s.Data.P[1] = v.Pol;
        ErrO.VolKon->AppendRecord(&s);
        ErrO.VolKon->Post();
    }
    // Joined ends that meet no other line end.
    std::vector<TDPoint> pts;
    for (const TKonec& k : konce)
        pts.push_back(k.P);
    // A joined mark alone is not enough: the end must have another line end within 0.0005 m. One
    // that has none, for example because it lies on the inside of another line, is reported too,
    // with the code of a computed point.
    const std::vector<bool> meets = KonceSeSetkaji(pts);
    for (size_t i = 0; i < konce.size(); ++i)
        if (!meets[i] && r.GotoObj_(r.sSt, konce[i].ElInd))
            AddSel(*ErrO.VolKon, *r.sSt.ActObj, konce[i].P, VypoctenyBod, -1);
}

std::vector<bool> KonceSeSetkaji(const std::vector<TDPoint>& konce) {
    // By cells of 0.0005 m: an end meets only ends of its own and the eight neighbouring cells, so that the
    // many ends of a grid column sharing their X are not compared with each other.
    using TCell = std::pair<int64_t, int64_t>;
    auto cellOf = [](const TDPoint& p) {
        // Rounding down keeps all cells equally wide across zero: -0.0002 falls into cell -1,
        // where truncation would put it into cell 0 with 0.0002.
        return TCell{int64_t(std::floor(p.X / StejnyKonec)), int64_t(std::floor(p.Y / StejnyKonec))};
    };
    std::vector<std::pair<TCell, size_t>> cells(konce.size());
    for (size_t i = 0; i < konce.size(); ++i)
        cells[i] = {cellOf(konce[i]), i};
    std::sort(cells.begin(), cells.end());
    std::vector<bool> meets(konce.size(), false);
    for (size_t i = 0; i < konce.size(); ++i) {
        const TCell c = cellOf(konce[i]);
        // Close ends may lie on two sides of a cell border: X 1.0007 is in cell 2001 and X 1.0011
        // in cell 2002, yet they are 0.0004 apart and meet. Cells two or more apart are at least
        // 0.0005 away, so the neighbours suffice.
        for (int64_t dx = -1; dx <= 1 && !meets[i]; ++dx)
            for (int64_t dy = -1; dy <= 1 && !meets[i]; ++dy) {
                const TCell n{c.first + dx, c.second + dy};
                // Index 0 is the smallest second member, so the search lands on the first entry of
                // the cell, and the sorted order keeps the rest of the cell right behind it.
                for (auto it = std::lower_bound(cells.begin(), cells.end(), std::pair{n, size_t(0)});
                     it != cells.end() && it->first == n; ++it)
                    if (it->second != i && DistDP(konce[i], konce[it->second]) < StejnyKonec) {
                        meets[i] = true;
                        break;
                    }
            }
    }
    return meets;
}

void TestSpRObj::TestujObj(uint32_t& T, uint32_t& T1, int32_t& n, const TPisKec& kec) {
    T = T1 = 0;
    n = 0;
    JeTestTxt = false;
    if (!FGds || !FGds->Repos())
        return;
    TAbstractRepos& r = *FGds->Repos();
    const TTestSpojParam& p = ErrO.FPar;
    const bool delky = p.JeMMin || p.JeMMax;
    const bool index = p.JeDupl || p.JeVolKon || p.JePruse || p.JeBlBo;
    // Held to the end of the run, so that tolerance and snap mode return on every way out, an
    // exception included.
    const TBehKontroly beh;
    auto t0 = std::chrono::steady_clock::now();
    int32_t indexed = 0;
    // Without a pair test there is no need for the tree: the length test looks at one line at a
    // time. The progress count then stays 0.
    if (index) {
        if (kec)
            kec(-1, -1, true);
        Indexuj(indexed);
    }
    T = MsSince(t0);
    t0 = std::chrono::steady_clock::now();
    const TDefTopoRec& topo = FGds->Topo0();
    n = Pruchod(indexed, kec, [&](const TElemObj& A) {
        const bool line = IsLine(A);
        if ((!line && !IsCentroid(A)) || (line && topo.Ityp == 2 && A.MaBodyDiluGP()))
            return;
        if (line && delky)
            TestDelky(A);
        if (index)
            KolizeSpoj(A, true);
    });
    // Has to wait until the whole pass is done, since a line's end may get its joined mark from
    // any partner. JeVolKon also switches the indexing on, so the mark tree is fresh here.
    if (p.JeVolKon)
        VolneKonce();
    T1 = MsSince(t0);
    // The histogram of loose two-vertex lines by length.
    const int32_t loose = ErrO.VolKon->Count();
    for (int32_t i = 0; i < loose; ++i) {
        const auto& s = *static_cast<const TObjSelect*>(ErrO.VolKon->GetRecPtr(i));
        if (!r.GotoObj_(r.sSt, s.Data.IDO4))
            continue;
        const TElemObj& el = *r.sSt.ActObj;
        if (!IsLine(el) || el.nVertex() != 2)
            continue;
        const double len = DistDP(el.GetXY(0), el.GetXY(1));
        // Takes the first class whose limit reaches the length: 0.03 goes to the class 0.05,
        // exactly 1.0 to the class 1.0. The search stops before the last class, so 2.5 ends up
        // there.
        auto c =
            std::find_if(nVolA.begin(), nVolA.end() - 1, [&](const TVolTrida& t) { return t.Mez >= len; });
        ++c->Pocet;
        ++nVolUsecka;
    }
    ErrO.SeradErr();
    NumErr = ErrO.MMin->Count() + ErrO.MMax->Count() + ErrO.VolKon->Count() + ErrO.Dupl->Count() +
             ErrO.BlBo->Count() + ErrO.Pruser->Count();
}

int32_t TestSpRObj::Pruchod(int32_t count, const TPisKec& kec,
                            const std::function<void(const TElemObj&)>& test) {
    TAbstractRepos& r = *FGds->Repos();
    int32_t k = 0;
    r.StartObjektyTopo(FGds->Topo0(), r.St);
    while (r.NextObjektRO(r.St)) {
        const TElemObj& A = *r.St.ActObj;
        if (!Vybran(A))
            continue;
        // Counts each chosen element, also one the test then passes over, so the returned number
        // can be higher than the number of elements really compared.
        ++k;
        if (kec)
            kec(k, count, false);
        test(A);
    }
    if (kec)
        kec(k, count, true);
    return k;
}

int32_t TestSpRObj::TxtPruchod(int32_t count, const TPisKec& kec) {
    return Pruchod(count, kec, [this](const TElemObj& A) {
        if (IsLine(A) || IsLabel(A) || IsCentroid(A))
            KolizeTxt(A);
    });
}

void TestSpRObj::TestujTxtObj(uint32_t& T, uint32_t& T1, int32_t& n, const TPisKec& kec) {
    T = T1 = 0;
    n = 0;
    JeTestTxt = true;
    if (!FGds || !FGds->Repos())
        return;
    const TTestSpojParam& p = ErrO.FPar;
    // Leaves only the crossing test on, and the switches stay so after the run. The limits are
    // passed by value, so it does no harm that p refers to the record being overwritten.
    SetTestPar(p.MinLen, p.MaxLen, p.BlBoD, false, false, false, false, true, false);
    const TBehKontroly beh;
    auto t0 = std::chrono::steady_clock::now();
    if (kec)
        kec(-1, -1, true);
    int32_t indexed = 0;
    JePosRamu = true; // the boxes of the grown frames
    Indexuj(indexed);
    // Back to the exact frames for the first pass; only the boxes in the tree stay grown.
    JePosRamu = false;
    T = MsSince(t0);
    t0 = std::chrono::steady_clock::now();
    n = TxtPruchod(indexed, kec);
    // The exact frames' findings apart, then the grown frames'.
    ErrO.PrusTx->AsignFrom(*ErrO.Pruser);
    // The first pass's findings have been taken over into PrusTx. Emptying the list keeps them
    // from being mixed with those of the grown frames, which the second pass writes into the same
    // list.
    ErrO.Pruser->Clear();
    JePosRamu = true;
    TxtPruchod(n, kec);
    JePosRamu = false;
    T1 = MsSince(t0);
    ErrO.SeradErr();
    NumErr = ErrO.Pruser->Count() + ErrO.PrusTx->Count();
}

bool TestSpRObj::Feature(const TElemObj& el, TFeatureRec& f) const {
    const TAbstractRepos* r = FGds ? FGds->Repos() : nullptr;
    return r && r->LFeaM && r->LFeaM->GetFeat(el.IdfEl(), f);
}

namespace {

// A two-vertex line not longer than x: what the cleaning deletes when it is loose.
bool JeKratkaUsecka(const TElemObj& el, double x) {
    return TestSpRObj::IsLine(el) && el.nVertex() == 2 && DistDP(el.GetXY(0), el.GetXY(1)) <= x;
}

// Whether a line of the features is one the cleaning may delete: without one the check is not run.
bool MaKratkeUsecky(TAbstractRepos& r, const TEBits& bits, double x) {
    // Records are numbered from 1. The index record is checked first and the element loaded only
    // when it is not deleted and its feature is wanted. The scan moves St and stops at the first
    // hit.
    for (int32_t n = 1; r.AdrF && n <= r.AdrF->NumRec(); ++n) {
        TObjIndex e;
        if (!r.AdrF->ReadRecNum(&e, n) || (e.eid.Typ & TypDeleted) || !bits.GetBit(e.eid.IDF) || !r.GotoObj_(r.St, n))
            continue;
        if (JeKratkaUsecka(*r.St.ActObj, x))
            return true;
    }
    return false;
}

} // namespace

int32_t ZrusVolneUsecky(TGdsPoly& aGds, const std::vector<uint16_t>& arr, double x) {
    TAbstractRepos* r = aGds.Repos();
    if (!r || !r->LFeaM)
        return 0;
    const std::unique_ptr<TEBits> bits = r->LFeaM->CreateFBits();
    r->LFeaM->SetFBitsArr(arr, bits.get(), true);
    // Spares the whole check when nothing could be deleted, and leaves Topo0 as it was. Past this
    // point Topo0 is restarted with the given features and stays so.
    if (!MaKratkeUsecky(*r, *bits, x))
        return 0;
    TestSpRObj t;
    t.SetGds(&aGds);
    const TTestSpojParam defaults;
    t.SetTestPar(defaults.MinLen, defaults.MaxLen, defaults.BlBoD, false, false, false, true, false, false);
    TDefTopoRec& topo = aGds.Topo0();
    // The topology runs over these features alone, so whether an end is loose is judged among
    // their lines only.
    r->StartTopoF(topo, *bits);
    t.NulujTest();
    uint32_t T = 0, T1 = 0;
    int32_t n = 0;
    t.TestujObj(T, T1, n, {});
    return SmazVolneUsecky(aGds, *t.ErrO.VolKon, x);
}

int32_t SmazVolneUsecky(TGdsPoly& g, TObjSelectMem& loose, double x) {
    TAbstractRepos* r = g.Repos();
    if (!r)
        return 0;
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < loose.Count(); ++i)
        ids.push_back(int32_t(static_cast<const TObjSelect*>(loose.GetRecPtr(i))->Data.IDO4));
    // A line loose at both ends stands in the findings twice. Each number is kept once, so that no
    // element is deleted or counted again.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    int32_t smazano = 0;
    for (const int32_t id : ids) {
        if (!r->GotoObj_(r->St, id))
            continue;
        // The findings also hold longer lines and lines of more vertices, so the shape is tested
        // again before deleting. A length equal to x still qualifies, and only deletions that
        // succeeded are counted.
        if (JeKratkaUsecka(*r->St.ActObj, x))
            smazano += r->DeleteElement(r->St) ? 1 : 0;
    }
    return smazano;
}

} // namespace tarvo
