/*
 * Checks the link between a drawing and its coordinate list, where each list point carries a
 * number, a position and a count of its uses in the drawing (Ngraf). The list is opened by
 * TestOpenSez, filled from existing elements by CreateWorkSez, kept up to date as elements are
 * saved or deleted, and recounted by TestBodySezN. Tests therefore choose the order on purpose:
 * elements added before TestOpenSez exercise the build, elements added after it the link on
 * saving. TWorkSour, which holds the work points of the build, is also checked on its own, as are
 * the conversion of old symbols after opening and the export of the list.
 */
#include "store/tests/ReposFixture.h"

#include "display/DGData_S.h"
#include "foundation/DPomUtil.h"
#include "foundation/DSysUtil_Compare.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0_Seznamy.h"
#include "store/DWorkObj_WorkSour.h"
#include "store/tests/LinkFingerprint.h"
#include "store/tests/TestRepos.h"

#include <filesystem>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Position in the generated file of the byte that FineDrawing overwrites, after DrawingOf has laid
// the file out.
constexpr uint8_t HdrRoundType = 43;

// Drawings in tenths of a millimetre, so that offsets below a millimetre are stored as they are.
TBuf FineDrawing(const std::vector<TBuf>& records = {}) {
    // The catalogue goes first, so the first element added to such a drawing gets the index 3,
    // which several tests rely on.
    std::vector<TBuf> all = {CatalogueRecord()};
    all.insert(all.end(), records.begin(), records.end());
    TBuf b = DrawingOf(all);
    b[HdrRoundType] = rt_dmm;
    return b;
}

// The numbers of these tests differ in the group part na and the point part bo alone. In the
// protocol, Cb(1, 1) reads as 123000010001: 1230, 0001, 0001.
TCisloBoduK Cb(uint16_t na, uint16_t bo) {
    return MakeCisloBoduM2(-1, 1230, na, bo, 0);
}

class SezLinkTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        CreateCompareObj();
    }
    // Also sets P0, the origin from which the tests measure in metres. It comes from whole file
    // units, so P0 itself is stored without rounding; before the first Open it has no useful
    // value.
    std::unique_ptr<TLyxRepos> Open(const std::string& name, uint16_t mode = omExcl) {
        auto r = TLyxRepos::Create(Write(name, FineDrawing()), mode);
        P0 = r->TrObj->LP_DP({100000, 200000});
        return r;
    }
    // A 15-digit line of points in metres, with numbers (point part 0: none).
    static std::unique_ptr<TElemObj> Line(TLyxRepos& r, const std::vector<TDPoint>& pts,
                                          const std::vector<TCisloBoduK>& cbs = {}) {
        auto el = std::make_unique<TElemObj>(&r, Full(115));
        // Loading a small record gives the element a complete head; its one vertex is then dropped
        // and the real ones are added. With SetBezCisel(true) the vertices would take no part in
        // the list. cbs may be shorter than pts or hold empty entries, and such vertices stay
        // without a number.
        el->LoadFromPel(Line115({{0, 0, 0, 0}}));
        el->SetnVertex(0);
        el->SetBezCisel(false);
        for (const TDPoint& p : pts)
            el->AddDPoint(p, 1);
        for (size_t i = 0; i < cbs.size(); ++i)
            el->SetVeCbN(int32_t(i), cbs[i]);
        return el;
    }
    static int32_t Add(TLyxRepos& r, TElemObj& el) { return r.AddObj(el); }
    // GetBod also moves the list to the point found, so afterwards ActBod is that point. Some
    // tests call this for that effect and then read ActBod->FDIndex.
    static TDSezRec_2 ListPoint(TLyxRepos& r, const TCisloBoduK& cb) {
        EXPECT_TRUE(r.XSezObj->GetBod(TCisloBoduKM::Of(cb)));
        return r.XSezObj->XYZData()->ActBod->FBod();
    }
    static int32_t TempFiles(const std::string& folder) {
        int32_t n = 0;
        // Searching for 'T' backwards from position 0 can match at the first character alone, so
        // this counts the names that begin with T.
        for (const auto& e : std::filesystem::directory_iterator(folder))
            n += e.path().filename().string().rfind('T', 0) == 0;
        return n;
    }
    TDPoint P0;
};

// The list's drawing source, which answers a snapped list point by its number as the work drawing does.
class TListSource : public TGDSourceS {
public:
    // Holds a reference to the list and is known to the list by pointer. The tests therefore call
    // SetSezGds(nullptr) before the source goes out of scope.
    explicit TListSource(TXyzObj0& list) : TGDSourceS("Sez"), FList(list) {}
    void SelObjVertData(const TBlizObj& b, const THledRec&, TSelObjVert_2& v, TGDSource*) override {
        v = FList.GetObjVert(b.o.Data.cbN());
    }

private:
    TXyzObj0& FList;
};

} // namespace

TEST_F(SezLinkTest, ExtensionsFollowTheGeneration) {
    TTestRepos r;
    const struct {
        uint8_t gen;
        const char* list;
        const char* drawing;
    } cases[] = {{2, ".XYZ2", ".QYD2"}, {3, ".XY15", ".QY15"}, {1, ".XYZ", ".QYD"}, {0, ".XYZ", ".QYD"}};
    // Generations 2 and 3 have their own extensions; 0 is treated like 1.
    for (const auto& c : cases) {
        r.Hdr0.TypRepository = c.gen;
        EXPECT_EQ(r.Seznam_Ext(), c.list);
        EXPECT_EQ(r.Vykres_Ext(), c.drawing);
    }
}

TEST_F(SezLinkTest, OpeningCreatesTheListOnlyForWriting) {
    {
        auto ro = Open("ro.QYD2", omRead);
        // The result says whether a list was created, not whether there is one. It is false here
        // without a list, and false below for a list already open and for an existing file just
        // opened, so a caller has to look at XSezObj.
        EXPECT_FALSE(ro->TestOpenSez(true, 0));
        EXPECT_EQ(ro->XSezObj, nullptr) << "read-only without a list file: no list";
        // Every link operation then does nothing.
        auto el = Line(*ro, {P0, {P0.X + 1, P0.Y}});
        ro->BodyDoSeznamu(*el, false);
        ro->BodyZeSeznamu(*el);
        ro->CreateWorkSez({});
        ro->TestBodySezN();
        EXPECT_FALSE(platform::FileExists(Path("ro.XYZ2")));
    }
    auto r = Open("rw.QYD2");
    // Has to be set before the list is opened, as opening hands the drawing's next number to the
    // list as NovCbD.
    r->DefLyxParMX.NahCbD = Cb(5, 7);
    EXPECT_TRUE(r->TestOpenSez(false, 0));
    ASSERT_NE(r->XSezObj, nullptr);
    EXPECT_EQ(r->XSezObj->GetCount(), 0);
    EXPECT_EQ(r->XSezObj->NovCbD, Cb(5, 7));
    EXPECT_FALSE(r->TestOpenSez(false, 0)) << "the list is open";
    // Closes the list but leaves its file, so the next TestOpenSez meets an existing list.
    r->XSezObj.reset();
    EXPECT_TRUE(platform::FileExists(Path("rw.XYZ2")));

    // With this mode on, opening also sets the bit 0x80 in StatKolize and clears the point part of
    // the group's number.
    r->SetModEditVFK_tmp(true);
    EXPECT_FALSE(r->TestOpenSez(true, 0)) << "an existing list is opened, not created";
    ASSERT_NE(r->XSezObj, nullptr);
    EXPECT_TRUE(r->XSezObj->StatKolize & 0x80);
    EXPECT_EQ(r->XSezObj->Cb4Skup().c3.bo, 0) << "the point part of the group cleared";
}

TEST_F(SezLinkTest, NewListFromTheDrawing) {
    auto r = Open("n.QYD2");
    r->DefLyxParMX.NahCbD = Cb(77, 1);
    r->DefLyxParMX.IntCbD = Cb(88, 1);
    // a to d are the corners of a 10 m square; e and f lie apart from it. l1 runs along a-b and l2
    // along b-c, so both share corners with the square.
    const TDPoint a = P0, b{P0.X + 10, P0.Y}, c{P0.X + 10, P0.Y + 10}, d{P0.X, P0.Y + 10};
    const TDPoint e{P0.X + 50, P0.Y}, f{P0.X + 60, P0.Y};
    // Two lines share point 1/2; a closed square over them; number 1/1 once more elsewhere.
    auto l1 = Line(*r, {a, b}, {Cb(1, 1), Cb(1, 2)});
    auto l2 = Line(*r, {b, c}, {Cb(1, 2)});
    auto sq = Line(*r, {a, b, c, d, a}, {Cb(1, 1), Cb(1, 2), {}, {}, Cb(1, 1)});
    auto l3 = Line(*r, {e, f}, {Cb(1, 1)});
    for (auto* el : {l1.get(), l2.get(), sq.get(), l3.get()})
        ASSERT_GT(Add(*r, *el), 0);
    std::vector<std::string> prot;
    // Set before the build, because renumbered points are reported while it runs.
    r->FTiskProt = [&](bool, const std::string& s) { prot.push_back(s); };

    ASSERT_TRUE(r->TestOpenSez(false, 0));
    r->CreateWorkSez({});

    TXyzObj0& list = *r->XSezObj;
    EXPECT_TRUE(list.EnableCtrl());
    // a, b, c, d, e and f: one list point per position and number.
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_EQ(+ListPoint(*r, Cb(1, 2)).Ngraf, 3) << "two line ends and a square corner";

    auto pid = [&](int32_t el, int32_t v) { return Load(*r, el).GetVePID(v); };
    auto cb = [&](int32_t el, int32_t v) { return Load(*r, el).GetVeCbN(v); };
    EXPECT_GT(pid(3, 1), 0);
    EXPECT_EQ(pid(3, 1), pid(4, 0)) << "one list point for the shared point";
    EXPECT_EQ(pid(3, 1), pid(5, 1));
    EXPECT_EQ(pid(5, 0), pid(5, 4)) << "the closing vertex makes no second point";
    EXPECT_EQ(pid(4, 1), pid(5, 2)) << "unnumbered points at one place share a new point";
    EXPECT_NE(cb(5, 2).c3.bo, 0) << "and it got a number";
    EXPECT_NE(pid(5, 2), pid(5, 3));

    // Number 1/1 stays with one place; the other gets the next internal number.
    const bool firstKept = cb(3, 0) == Cb(1, 1);
    const TCisloBoduK moved = firstKept ? cb(6, 0) : cb(3, 0);
    // The square's corner a lies at the same place as the start of l1, so it must have the same
    // number as that vertex, whichever that turned out to be.
    EXPECT_EQ(firstKept ? cb(5, 0) : cb(5, 0), firstKept ? Cb(1, 1) : moved);
    EXPECT_EQ(moved.c3.na, 88) << "from the internal series";
    ASSERT_GE(prot.size(), 2u);
    EXPECT_EQ(prot[0], "%Body kresby se stejnou polohou a různým číslem");
    EXPECT_EQ(prot[1].rfind("123000010001 -> 12300088", 0), 0u) << prot[1];
    const TDSezRec_2 p11 = ListPoint(*r, Cb(1, 1));
    // At a, the uses are the start of l1 and the square's vertices 0 and 4, which makes 3: the
    // closing vertex adds no list point but counts as a use. At e there is one line end.
    EXPECT_EQ(+p11.Ngraf, firstKept ? 3 : 1);
}

TEST_F(SezLinkTest, SavedPointsLinkWithinHalfAMillimetre) {
    auto r = Open("s.QYD2");
    r->DefLyxParMX.NahCbD = Cb(77, 1);
    ASSERT_TRUE(r->TestOpenSez(false, 0));
    auto base = Line(*r, {P0, {P0.X + 5, P0.Y}}, {Cb(1, 5), Cb(1, 6)});
    ASSERT_GT(Add(*r, *base), 0);
    EXPECT_EQ(r->XSezObj->GetCount(), 2);
    EXPECT_EQ(+ListPoint(*r, Cb(1, 5)).Ngraf, 1);
    const int32_t pid5 = r->XSezObj->XYZData()->ActBod->FDIndex;

    // Offsets are in metres. 0.4 mm still links to the point numbered 1/5, while 1 mm is another
    // place, where the vertex may not keep a number already taken.
    const struct {
        double off;
        bool links;
    } cases[] = {{0.0004, true}, {0.001, false}};
    for (const auto& c : cases) {
        auto el = Line(*r, {{P0.X + c.off, P0.Y}, {P0.X + 20, P0.Y}}, {Cb(1, 5)});
        // Asked for before the element is added, since saving is expected to hand out this very
        // number.
        const TCisloBoduK next = r->NewNahCbK();
        const int32_t n = Add(*r, *el);
        ASSERT_GT(n, 0);
        Load(*r, n);
        if (c.links) {
            EXPECT_EQ(+ListPoint(*r, Cb(1, 5)).Ngraf, 2) << c.off;
            EXPECT_EQ(r->St.ActObj->GetVeCbN(0), Cb(1, 5)) << c.off;
        } else {
            EXPECT_EQ(r->St.ActObj->GetVeCbN(0), next) << "a substitute number, " << c.off;
            EXPECT_NE(r->St.ActObj->GetVePID(0), pid5);
            EXPECT_EQ(+ListPoint(*r, next).Ngraf, 1);
        }
    }
    EXPECT_EQ(r->XSezObj->NovCbD, r->DefLyxParMX.NahCbD) << "the list proposes the drawing's next number";

    // Saving a changed element lowers the counters of its stored version and raises the new ones;
    // deleting lowers them; an element without numbers changes nothing.
    Load(*r, 3);
    r->St.ActObj->SetVeCbN(1, Cb(1, 9));
    // The stored link is zeroed together with the change of number, so saving has to find or make
    // the point of 1/9. Afterwards 1/6 remains in the list with no uses.
    r->St.ActObj->SetVePID(1, 0);
    r->St.ActObj->Post();
    EXPECT_EQ(+ListPoint(*r, Cb(1, 6)).Ngraf, 0);
    EXPECT_EQ(+ListPoint(*r, Cb(1, 9)).Ngraf, 1);
    Load(*r, 3);
    ASSERT_TRUE(r->DeleteElement(r->St));
    EXPECT_EQ(+ListPoint(*r, Cb(1, 9)).Ngraf, 0);
    EXPECT_EQ(+ListPoint(*r, Cb(1, 5)).Ngraf, 1);

    // The recount: ESC leaves every counter as it was; a full pass sets them from the drawing.
    ListPoint(*r, Cb(1, 5));
    r->XSezObj->XYZData()->ModifyNGraf(r->XSezObj->XYZData()->ActBod->FDIndex, 5);
    // Stands for ESC pressed by the user. The recount has to leave the 6 alone and also take the
    // request back, or the next recount would stop too.
    ProgressList().Abort = 1;
    r->TestBodySezN();
    EXPECT_EQ(+ListPoint(*r, Cb(1, 5)).Ngraf, 6);
    EXPECT_EQ(ProgressList().Abort, 0);
    r->TestBodySezN();
    EXPECT_EQ(+ListPoint(*r, Cb(1, 5)).Ngraf, 1);
    EXPECT_TRUE(r->XSezObj->EnableCtrl());

    const int32_t before = r->XSezObj->GetCount();
    // The vertex does have the number 1/30, but the element is marked as having none, and the mark
    // wins: the list does not grow.
    auto none = Line(*r, {{P0.X + 30, P0.Y}, {P0.X + 40, P0.Y}}, {Cb(1, 30)});
    none->SetBezCisel(true);
    ASSERT_GT(Add(*r, *none), 0);
    EXPECT_EQ(r->XSezObj->GetCount(), before);
}

// A generated drawing of lines over a small grid, so that points coincide: unnumbered points, numbers
// repeated at other places, other numbers at one place, territories above and below the ones the work
// order compares (so that the order is not transitive), closed squares. The list built from it and
// recounted, the elements linked and the protocol are those the row-by-row build gave, also where the
// build leaves the counts to the recount, which then runs to its end through ESC. In territories that
// the order does not compare and with heights (points of one number at one place fall into several
// groups of one list point), the build counts the uses itself, as the recount would.
TEST_F(SezLinkTest, TheListBuiltFromAGeneratedDrawing) {
    using TPocty = TAbstractRepos::TSezPocty;
    const struct {
        const char* name;
        std::vector<int32_t> kats;
        bool heights;
        TPocty built;
    } cases[] = {{"g", {-1, -1, 600008, 600009, 700000}, false, TPocty::Chybi},
                 {"h", {-1, -1, 5, 600001, 600008}, true, TPocty::ZeStavby}};
    for (const auto& c : cases) {
        // Carries the fingerprint of the run without a following recount over to the run with one,
        // so false has to come first in the inner loop.
        uint64_t recounted = 0;
        for (const bool recountFollows : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << recountFollows);
            auto r = Open(std::string(c.name) + (recountFollows ? "2" : "") + ".QYD2");
            r->DefLyxParMX.NahCbD = Cb(77, 1);
            r->DefLyxParMX.IntCbD = Cb(88, 1);
            // Restarted for each run, so both runs of a case work on the same drawing. An added,
            // removed or moved call of next shifts all later values and with them the recorded
            // count and fingerprint.
            uint32_t seed = 12345;
            auto next = [&](uint32_t n) {
                seed = seed * 1103515245u + 12345u;
                return (seed >> 16) % n;
            };
            for (int32_t e = 0; e < 700; ++e) {
                const bool square = next(6) == 0;
                const int32_t n = square ? 5 : 2 + int32_t(next(3));
                std::vector<TDPoint> pts;
                std::vector<TCisloBoduK> cbs;
                for (int32_t k = 0; k < n; ++k) {
                    // Points fall on a grid of 16 by 12 metres, so many coincide. About one in
                    // eight is moved by 0.3 mm, which is within the linking distance, so equal
                    // places also occur with unequal coordinates.
                    TDPoint p{P0.X + next(16), P0.Y + next(12) + (next(8) == 0 ? 0.0003 : 0.0)};
                    // A repeated point would make a segment of no length; it is moved 20 m in X,
                    // outside the grid.
                    if (!pts.empty() && DistDP(p, pts.back()) < 0.01)
                        p.X += 20;
                    // A square has five vertices, and the last repeats the first exactly, in
                    // position here and in number below.
                    pts.push_back(square && k == n - 1 ? pts.front() : p);
                    const uint32_t kind = next(10);
                    TCisloBoduK cb;
                    // Kinds 0 to 3 of 10 leave the vertex without a number, so about four in ten
                    // are unnumbered.
                    if (kind >= 4)
                        cb = MakeCisloBoduM2(c.kats[next(5)], uint16_t(1230 + next(2)), uint16_t(next(3)),
                                             uint16_t(1 + next(60)), 0);
                    cbs.push_back(square && k == n - 1 ? cbs.front() : cb);
                }
                auto el = Line(*r, pts, cbs);
                if (c.heights)
                    for (int32_t k = 0; k + (square ? 1 : 0) < n; ++k)
                        el->SetVeZL(k, int32_t(next(3)) * 1000);
                ASSERT_GT(Add(*r, *el), 0);
            }
            // Collects the protocol during the build, then the list and the elements. A changed
            // order of protocol lines alters the result as much as a changed point.
            TLinkFingerprint f;
            r->FTiskProt = [&](bool, const std::string& s) { f.Add(s + "\n"); };
            ASSERT_TRUE(r->TestOpenSez(false, 0));
            r->CreateWorkSez({}, recountFollows);
            // Tells how far the use counts have come. Without a following recount they are
            // finished; otherwise the state depends on the drawing, and c.built names the expected
            // one.
            EXPECT_EQ(r->FSezPocty, recountFollows ? c.built : TPocty::Hotove);
            const int32_t points = r->XSezObj->GetCount();
            // Where a recount is still due after the build, it must run to its end although ESC is
            // pending, because the counts would otherwise stay incomplete.
            if (recountFollows)
                ProgressList().Abort = 1;
            r->TestBodySezN();
            EXPECT_EQ(ProgressList().Abort, 0);
            f.AddList(*r->XSezObj);
            f.AddElements(*r, 2);
            // The drawing without heights is held against recorded values in both runs. The one
            // with heights has no recorded value; its second run has to equal its first.
            if (!c.heights) {
                EXPECT_EQ(points, 1578);
                EXPECT_EQ(f.H, 9070820585310261704ull);
            } else if (recountFollows) {
                EXPECT_EQ(f.H, recounted);
            }
            recounted = f.H;
        }
    }
}

TEST_F(SezLinkTest, WorkPointsOfElements) {
    auto r = Open("w.QYD2");
    TWorkSour ws(r.get(), styMemory);
    const TDPoint a = P0, b{P0.X + 10, P0.Y}, c{P0.X + 10, P0.Y + 10}, d{P0.X, P0.Y + 10};
    auto sq = Line(*r, {a, b, c, d, a});
    EXPECT_TRUE(sq->ToWorkSour(7, ws, true));
    ASSERT_EQ(ws.NumRec(), 5);
    TWorkSourRec2 w;
    // Records are numbered from 1 and vertices from 0, so record i belongs to vertex i - 1. The
    // end mark is set on the first and the last record alone.
    for (int32_t i = 1; i <= 5; ++i) {
        ASSERT_TRUE(ws.GetWr(w, i));
        EXPECT_EQ(+w.OID, 7);
        EXPECT_EQ(+w.Idv, i - 1);
        EXPECT_EQ(WsLow(w) & wsKonec, i == 1 || i == 5 ? wsKonec : 0) << i;
    }
    // The same corners without the closing vertex: the result of ToWorkSour tells a closed line
    // from an open one.
    auto open = Line(*r, {a, b, c, d});
    ws.Clear();
    EXPECT_FALSE(open->ToWorkSour(1, ws, true));

    // A symbol of a fixed number whose number is found; a system record gives nothing.
    ASSERT_TRUE(r->TestOpenSez(false, 0));
    TElemObj sym(r.get(), Full(113));
    sym.LoadFromPel(SymbolRecord113());
    sym.SetSymb(2006);
    sym.SetBezCisel(false);
    sym.SetSymbCBNK(Cb(3, 4));
    ws.Clear();
    EXPECT_FALSE(sym.ToWorkSour(2, ws, true));
    ASSERT_TRUE(ws.GetWr(w, 1));
    EXPECT_EQ(WsLow(w), wsZnacka);
    // Element 1 is a record of the store itself, not something drawn, so it must add no work
    // point.
    Load(*r, 1);
    ws.Clear();
    EXPECT_FALSE(r->St.ActObj->ToWorkSour(1, ws, true));
    EXPECT_EQ(ws.NumRec(), 0);
    // w still holds the symbol's values from the read above, so the zeros show that a failed read
    // clears the record.
    EXPECT_FALSE(ws.GetWr(w, 3));
    EXPECT_EQ(+w.OID, 0);
    EXPECT_EQ(+w.IndP, 0) << "a zeroed record outside the file";
}

TEST_F(SezLinkTest, WorkPointOrders) {
    TTestRepos r;
    r.FRepXY_2 = ss_qyd2;
    TWorkSour ws(&r, styMemory);
    // All records share one position, so the comparison has to be decided by the topology or the
    // number and not by the place.
    auto rec = [](int16_t topN, int32_t kat, uint16_t na, uint16_t bo, uint16_t ku = 1) {
        TWorkSourRec2 w;
        w.XYL = {1, 2};
        w.TopN = topN;
        w.exN.cbN = TCisloBoduKM::Of(MakeCisloBoduM2(kat, ku, na, bo, 0));
        return w;
    };
    const TWorkSourRec2 t0 = rec(0, -1, 1, 1), t2 = rec(2, -1, 1, 1), t5 = rec(5, -1, 1, 1);
    EXPECT_LT(ws.CompXY(&t2, &t5), 0);
    EXPECT_GT(ws.CompXY(&t0, &t5), 0) << "topology 0 last";
    // Territories up to 600008 are left out of the order; above, they lead.
    const TWorkSourRec2 low1 = rec(0, 600008, 2, 1), low2 = rec(0, 500000, 1, 9);
    EXPECT_GT(ws.CompCB(&low1, &low2), 0);
    // Here the territory has to lead: 700000 is above 600009, although the group part 1 is below 2
    // and would give the opposite order.
    const TWorkSourRec2 hi1 = rec(0, 700000, 1, 9), hi2 = rec(0, 600009, 2, 1);
    EXPECT_GT(ws.CompCB(&hi1, &hi2), 0);
    // Plain ascending order would put the middle part 0 ahead of 9; here it goes behind.
    const TWorkSourRec2 zeroMid = rec(0, -1, 0, 1, 0), mid = rec(0, -1, 9, 1);
    EXPECT_GT(ws.CompCB(&zeroMid, &mid), 0) << "a zero middle part last";
}

TEST_F(SezLinkTest, FailedStageRestoresTheList) {
    auto r = Open("f.QYD2");
    auto l = Line(*r, {P0, {P0.X + 1, P0.Y}}, {Cb(1, 1), Cb(1, 2)});
    ASSERT_GT(Add(*r, *l), 0);
    ASSERT_TRUE(r->TestOpenSez(false, 0));
    // Counted before the build and compared afterwards, because files beginning with T may already
    // be there for other reasons.
    const int32_t temps = TempFiles(Tmp.Root.Path);
    // The protocol callback is used to break the build off in the middle. The exception has to
    // reach the caller, while the list is enabled again, the temporary files are removed and the
    // two state marks are cleared.
    r->FTiskProt = [](bool, const std::string&) { throw std::runtime_error("protokol"); };
    EXPECT_THROW(r->CreateWorkSez({}), std::runtime_error);
    EXPECT_TRUE(r->XSezObj->EnableCtrl());
    EXPECT_EQ(TempFiles(Tmp.Root.Path), temps) << "no temporary file behind";
    EXPECT_EQ(r->RepStat() & (rsInPlace | rsNoSez), 0);
}

TEST_F(SezLinkTest, DensifiedPolylines) {
    auto r = Open("d.QYD2");
    auto line = Line(*r, {P0, {P0.X + 25, P0.Y}, {P0.X + 35, P0.Y}}, {Cb(1, 1), Cb(1, 2), Cb(1, 3)});
    const int32_t n = Add(*r, *line);
    ASSERT_GT(n, 0);
    std::vector<std::string> prot;
    const TTiskProt tisk = [&](bool, const std::string& s) { prot.push_back(s); };
    // The 10 is the longest segment allowed, in metres. 25 m is split into three parts of 8.33 m,
    // and the segment of exactly 10 m stays whole, so three vertices become five.
    ASSERT_TRUE(r->VlozBody(r->St, tisk, 10, n));
    // The element is not changed in place: the old one is marked as deleted and the denser one is
    // appended, so it is the last in the drawing.
    EXPECT_TRUE(Load(*r, n).ElDelete());
    TElemObj& nw = Load(*r, r->Count());
    ASSERT_EQ(nw.nVertex(), 5) << "two vertices in 25 m, none in exactly 10 m";
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_NEAR(nw.GetXY(i + 1).X - nw.GetXY(i).X, i < 3 ? 25.0 / 3 : 10, 1e-3) << i;
    EXPECT_EQ(nw.GetVeCbN(1).c3.bo, 0) << "inserted vertices have no number";
    // The vertex that was at index 1 moves to 3 behind the two inserted ones and has to take its
    // number along.
    EXPECT_EQ(nw.GetVeCbN(3), Cb(1, 2));
    EXPECT_EQ(nw.GetGeom(1) & 0x0F, 1);
    ASSERT_EQ(prot.size(), 3u);
    EXPECT_EQ(prot[0].rfind("123011 ", 0), 0u) << prot[0];

    // A three-point circle in the line leaves it as it was.
    auto circle = Line(*r, {P0, {P0.X + 30, P0.Y + 30}, {P0.X + 60, P0.Y}, {P0.X + 90, P0.Y}}, {});
    // The geometry 3 on vertex 1 makes the first three vertices a circle. The straight part after
    // it is over 30 m long, yet the whole line is refused: no copy and no deletion.
    circle->SetGeom(1, 3);
    const int32_t c = Add(*r, *circle);
    ASSERT_GT(c, 0);
    const int32_t count = r->Count();
    EXPECT_FALSE(r->VlozBody(r->St, {}, 10, c));
    EXPECT_FALSE(Load(*r, c).ElDelete());
    EXPECT_EQ(r->Count(), count);
}

TEST_F(SezLinkTest, SymbolsConvertedAfterOpening) {
    auto r = Open("o.QYD2");
    TElemObj old(r.get(), Full(120));
    // The old kind of symbol, type 120, with values that the converted element has to take over
    // one by one.
    old.SetXYL({100000, 200000});
    old.SetSymb(7);
    old.SetSymbFont(203);
    old.SetHeight(2);
    const int32_t n120 = Add(*r, old);
    TElemObj n(r.get(), Full(113));
    n.LoadFromPel(SymbolRecord113());
    const int32_t n113 = Add(*r, n);
    ASSERT_GT(n120, 0);
    ASSERT_GT(n113, 0);
    const int32_t count = r->Count();

    r->DoPostOpenErr();
    EXPECT_EQ(r->Count(), count) << "nothing without the opening's mark";
    // The conversion runs just when this mark is set, and it resets the mark, so a second call
    // would find nothing to do.
    r->FPostOpenErr = 1;
    r->DoPostOpenErr();
    EXPECT_EQ(r->PostOpenErr(), 0);
    EXPECT_TRUE(Load(*r, n120).ElDelete());
    EXPECT_FALSE(Load(*r, n113).ElDelete()) << "a 113 without a list point stays";
    ASSERT_EQ(r->Count(), count + 1);
    TElemObj& nw = Load(*r, count + 1);
    // The mask drops the top bit of the type byte, so that the type number alone is compared.
    EXPECT_EQ(nw.TypEl() & 0x7F, 113);
    EXPECT_EQ(nw.XYL(), (TLPoint{100000, 200000}));
    EXPECT_EQ(nw.Symb(), 7);
    EXPECT_EQ(nw.SymbFont(), 203);
    EXPECT_DOUBLE_EQ(nw.Height(), 2);
}

TEST_F(SezLinkTest, WorkPointsOfLabelsAndSights) {
    auto r = Open("l.QYD2");
    ASSERT_TRUE(r->TestOpenSez(false, 0));
    const TDPoint a = P0, b{P0.X + 10, P0.Y};
    auto line = Line(*r, {a, b}, {Cb(5, 1), Cb(5, 2)});
    ASSERT_GT(Add(*r, *line), 0);
    TWorkSour ws(r.get(), styMemory);
    TWorkSourRec2 w;

    // A label gives the list's point of its number, not its own position.
    TElemObj label(r.get(), Full(125));
    label.SetBezCisel(false);
    // The label stands 3 m and 1 m away from P0, while the point 5/2 is at b, 10 m away. The work
    // point has to be at b.
    label.SetPcb0({P0.X + 3, P0.Y + 1}, 0, TCisloBoduKM::Of(Cb(5, 2)), 1, 1, 0, 1);
    EXPECT_FALSE(label.ToWorkSour(4, ws, false));
    ASSERT_EQ(ws.NumRec(), 1);
    ASSERT_TRUE(ws.GetWr(w, 1));
    EXPECT_EQ(w.XYL, r->TrObj->DP_LP(b));
    EXPECT_EQ(w.exN.cbN, TCisloBoduKM::Of(Cb(5, 2)));
    EXPECT_EQ(+w.OID, 4);
    EXPECT_EQ(+w.Idv, 0);
    EXPECT_GT(w.Pid, 0) << "the list's index";
    EXPECT_EQ(WsLow(w) & wsProtokol, wsProtokol);
    label.SetPcb0({P0.X + 3, P0.Y + 1}, 0, TCisloBoduKM::Of(Cb(5, 9)), 1, 1, 0, 1);
    ws.Clear();
    EXPECT_FALSE(label.ToWorkSour(4, ws, false));
    EXPECT_EQ(ws.NumRec(), 0) << "a number the list lacks";

    // A sight gives every point the list has; a single point none.
    TBuf rec = Head(110, 1, 0, 1, EmptyLim, 4 + 2 * 30, 0x0002, 0);
    TBuf body(4 + 2 * 30, 0);
    // The body starts with the number of points, 2. The point numbers follow 24 bytes apart, with
    // the parts 1230, 5 and k + 1, so they name the list points 5/1 and 5/2.
    PutU16(body, 0, 2);
    for (uint16_t k = 0; k < 2; ++k) {
        PutU16(body, 4 + 24 * k + 2, 1230);
        PutU16(body, 4 + 24 * k + 4, 5);
        PutU16(body, 4 + 24 * k + 6, uint16_t(k + 1));
    }
    Append(rec, body);
    auto sight = TElemObj::CreateFromPel(r.get(), rec);
    ws.Clear();
    EXPECT_FALSE(sight->ToWorkSour(5, ws, true));
    ASSERT_EQ(ws.NumRec(), 2);
    ASSERT_TRUE(ws.GetWr(w, 2));
    EXPECT_EQ(+w.Idv, 1);
    EXPECT_EQ(w.XYL, r->TrObj->DP_LP(b));
    // Unlike a label, a sight does not pass on the list's index.
    EXPECT_EQ(w.Pid, 0);
    // Offset 40 is the start of the body behind the head, so this changes the number of points
    // from 2 to 1.
    PutU16(rec, 40, 1);
    ws.Clear();
    EXPECT_FALSE(TElemObj::CreateFromPel(r.get(), rec)->ToWorkSour(5, ws, true));
    EXPECT_EQ(ws.NumRec(), 0);
}

TEST_F(SezLinkTest, SymbolsTakeTheNearestListPointAfterOpening) {
    {
        // The block makes the drawing and its list close before the same file is opened
        // exclusively again.
        auto first = Open("n.QYD2");
        ASSERT_TRUE(first->TestOpenSez(false, 0));
        auto line = Line(*first, {P0, {P0.X + 10, P0.Y}}, {Cb(1, 1), Cb(1, 2)});
        ASSERT_GT(Add(*first, *line), 0);
    }
    // Opened again, the list searches its points through its drawing source, as in the work drawing.
    auto r = TLyxRepos::Create(Path("n.QYD2"), omExcl);
    r->TestOpenSez(false, 0);
    ASSERT_NE(r->XSezObj, nullptr);
    TListSource gds(*r->XSezObj);
    // Has to come before DoPostOpenErr, which looks for the nearest list point through this
    // source.
    r->XSezObj->SetSezGds(&gds);
    TElemObj old(r.get(), Full(120));
    // 1 mm beside the point 1/2, so the symbol finds it by distance and not by equal coordinates.
    old.SetXYD({P0.X + 10.001, P0.Y});
    old.SetSymb(7);
    const int32_t n120 = Add(*r, old);
    ASSERT_GT(n120, 0);
    const int32_t count = r->Count();
    const TDSezRec_2 b = ListPoint(*r, Cb(1, 2));

    r->FPostOpenErr = 1;
    r->DoPostOpenErr();
    EXPECT_TRUE(Load(*r, n120).ElDelete());
    ASSERT_EQ(r->Count(), count + 1);
    TElemObj& nw = Load(*r, count + 1);
    EXPECT_EQ(nw.TypEl() & 0x7F, 113);
    EXPECT_EQ(nw.SymbCBNK(), Cb(1, 2)) << "the nearest list point's number";
    EXPECT_EQ(nw.SymbKK(), b.KK);
    // An undefined position in the list point has to stay undefined in the symbol; converting it
    // like a real one would give a meaningless place.
    EXPECT_EQ(nw.XYLpol(), IsUndefDPoint(b.XYpol) ? UndefLPoint : r->TrObj->DP_LP(b.XYpol));
    EXPECT_EQ(nw.Symb(), 7);
    r->XSezObj->SetSezGds(nullptr);
}

// A point the store puts into the open list is found by its position at once: a vertex without a number
// drawn on it afterwards links to it instead of getting a substitute number of its own.
TEST_F(SezLinkTest, PointsPutIntoTheOpenListAreFoundAtOnce) {
    auto r = Open("f.QYD2");
    r->DefLyxParMX.NahCbD = Cb(77, 1);
    ASSERT_TRUE(r->TestOpenSez(false, 0));
    TXyzObj0& list = *r->XSezObj;
    TListSource gds(list);
    // Attached before the first line is saved, because the search by position goes through the
    // source.
    list.SetSezGds(&gds);
    const TDPoint end{P0.X + 10, P0.Y};
    auto first = Line(*r, {P0, end}, {Cb(1, 1), Cb(1, 2)});
    ASSERT_GT(Add(*r, *first), 0);
    // Searched within 1 mm, without reopening the list. A point missing from the search here would
    // make the second line create a duplicate at the same place.
    ASSERT_GE(list.NejBlizsiBl(end, 0.001), 0);
    EXPECT_EQ(list.BlXyz->BlizkeObj[0].o.Data.cbN(), TCisloBoduKM::Of(Cb(1, 2)));

    const int32_t count = list.GetCount();
    // Neither vertex has a number. The first lies on the point 1/2 and takes over its number,
    // raising its uses to 2; the far end becomes a new list point.
    auto second = Line(*r, {end, {end.X, end.Y + 10}});
    const int32_t n = Add(*r, *second);
    ASSERT_GT(n, 0);
    EXPECT_EQ(Load(*r, n).GetVeCbN(0), Cb(1, 2)) << "linked to the point the first line put";
    EXPECT_EQ(list.GetCount(), count + 1) << "only the far end is new";
    EXPECT_EQ(+ListPoint(*r, Cb(1, 2)).Ngraf, 2);
    list.SetSezGds(nullptr);
}

TEST_F(SezLinkTest, FirstGenerationDrawingsOnlyClearTheMark) {
    TQydSample s;
    // In a drawing of this generation the symbol of type 120 stays as it is, while the mark is
    // still taken back.
    s.TypRepository = 1;
    auto r = TLyxRepos::Create(Write("g.QYD", DrawingOf({CatalogueRecord()}, s)), omExcl);
    TElemObj old(r.get(), Full(120));
    old.SetXYL({100000, 200000});
    const int32_t n120 = Add(*r, old);
    ASSERT_GT(n120, 0);
    const int32_t count = r->Count();
    r->FPostOpenErr = 1;
    r->DoPostOpenErr();
    EXPECT_EQ(r->PostOpenErr(), 0);
    EXPECT_EQ(r->Count(), count);
    EXPECT_FALSE(Load(*r, n120).ElDelete());
}

TEST_F(SezLinkTest, ExportingTheListOrThePointsOfTheSelectedElements) {
    auto r = Open("e.QYD2");
    ASSERT_TRUE(r->TestOpenSez(false, 0));
    std::vector<int32_t> lines;
    for (uint16_t i = 0; i < 3; ++i) {
        const TDPoint a{P0.X + 10 * i, P0.Y}, b{P0.X + 10 * i, P0.Y + 5};
        // Line i gets the points 2i + 1 and 2i + 2, so the exported numbers show which lines they
        // came from: 1 and 2, 3 and 4, 5 and 6.
        auto el = Line(*r, {a, b}, {Cb(1, uint16_t(2 * i + 1)), Cb(1, uint16_t(2 * i + 2))});
        lines.push_back(Add(*r, *el));
        ASSERT_GT(lines.back(), 0);
    }
    TXyzObj0& list = *r->XSezObj;
    ASSERT_EQ(list.GetCount(), 6);
    // Opens the written file as a list of its own, read-only, and returns which of the numbers 1
    // to 6 it holds.
    auto exported = [&](const std::string& name) {
        std::string lok;
        uint8_t orez = 0;
        TXyzObjXYZ_2 copy(Path(name), fmOpenRead | fmShareDenyNone, lok, orez, 7, 0, {});
        std::vector<uint16_t> points;
        for (uint16_t bo = 1; bo <= 6; ++bo)
            if (copy.GetBod(TCisloBoduKM::Of(Cb(1, bo))))
                points.push_back(bo);
        return points;
    };
    auto noneSelected = [&] {
        for (int32_t i = 0; i < list.GetCount(); ++i)
            if (list.GetSelectRow(i))
                return false;
        return true;
    };

    // Nothing selected: the whole list without a question; a foreign extension gives a first-generation name.
    int32_t questions = 0;
    // The comma operator counts the question and then answers No.
    ReposPorts().Ask = [&](const std::string&) { return ++questions, false; };
    EXPECT_TRUE(r->ExportSezObj(0, Path("exp.dat"), nullptr, nullptr));
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(platform::FileExists(Path("exp.dat")));
    ASSERT_TRUE(platform::FileExists(Path("exp.XYZ")));
    EXPECT_EQ(exported("exp.XYZ"), (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));

    // The first and the last line selected.
    for (int32_t n : {lines[0], lines[2]}) {
        // The selection bit 0x2 is written straight into the index file, past the store's own
        // selection, so the number of selected elements has to be set by hand below.
        TObjIndex e = Entry(*r, n);
        e.eStat |= 0x2;
        r->AdrF->WriteRecNum(&e, n);
    }
    r->SetSelObjCount(2);
    const struct {
        bool counting, answer;
        std::vector<uint16_t> points;
    } cases[] = {
        {false, false, {1, 2, 5, 6}}, {true, false, {1, 2, 5, 6}}, {false, true, {1, 2, 3, 4, 5, 6}}};
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        ReposPorts().Ask = [&](const std::string& q) {
            asked.push_back(q);
            return c.answer;
        };
        list.SetSelCountDisable(!c.counting);
        // A row selected beforehand must not slip into the export, and the selection that the
        // export makes for itself must be gone afterwards.
        list.SetSelectRow(0, true);
        // The extension is given in small letters, and the file is expected as sel.XYZ2. Each case
        // writes over the file of the one before.
        EXPECT_TRUE(r->ExportSezObj(0, Path("sel.xyz2"), nullptr, nullptr));
        EXPECT_EQ(asked, std::vector<std::string>{"Exportovat celý seznam souřadnic?"});
        EXPECT_EQ(exported("sel.XYZ2"), c.points) << c.answer;
        EXPECT_TRUE(noneSelected()) << c.answer;
        EXPECT_EQ(list.SelCountDisable(), !c.counting) << "the counting as before";
    }
    // Without a way to ask, the export has to go on as if the answer had been No.
    ReposPorts().Ask = nullptr;
    EXPECT_TRUE(r->ExportSezObj(0, Path("headless.XYZ2"), nullptr, nullptr));
    EXPECT_EQ(exported("headless.XYZ2"), (std::vector<uint16_t>{1, 2, 5, 6})) << "no answer is No";
}
