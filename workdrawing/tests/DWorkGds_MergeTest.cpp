/*
 * Builds a target drawing T and source drawings, merges the sources into T with ImportQyd or
 * ImportQydPU, and checks the elements, numbers, messages and protocol that result. The helpers
 * write elements and list points straight into a drawing's store, and Types and Element read T
 * back without its system records. The scripted chooser supplies the answers, so they have to be
 * set before the merge is called. Drawings, the fence and the area overview reach the merge
 * through shared registries and globals, which is why the order of set-up and tear-down matters.
 */
#include "workdrawing/tests/QydBuilder.h"

#include "display/DgElem.h"
#include "display/GdsPm.h"
#include "foundation/DLibType.h"
#include "foundation/PrehledKU.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Label.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace tarvo::test {
namespace {

// The choosers of the drawing under test: the indexes to pick, every question answered Yes.
class TChooserDialogs : public TScriptedWorkDialogs {
public:
    // Both coordinates at -1 count as no position. The suffix makes an exact comparison of
    // Messages fail if a text is shown at a given place.
    void ShowMessagePos(const std::string& text, int32_t x, int32_t y) override {
        Messages.push_back(text + (x == -1 && y == -1 ? "" : " at a position"));
    }
};

// A target drawing of the 15-digit family under edit and source drawings beside it, each with its own
// catalogue: "Hranice" (lines) in both, "Plot" of another kind in the target, "Cizi" in the source only.
class WorkGdsMergeTest : public WorkGdsTest {
protected:
    // The resets clear what an earlier test may have left in shared state, and the chooser is in
    // place before T is opened.
    void SetUp() override {
        WorkGdsTest::SetUp();
        ResetDLibType();
        ResetHledGlob();
        WorkGdsPorts().Dialogs = &Chooser;
        T = Drawing("T.QY15", ss_qy15, {Feature(5, 2, "Hranice"), Feature(6, 1, "Plot")});
    }
    // The sources and the target are closed while the globals still stand. SpomGlob is cleared
    // before Spom is destroyed, so it does not point to a freed object.
    void TearDown() override {
        Sources.clear();
        T.reset();
        Disp().SpomGlob = nullptr;
        Spom.reset();
        ResetHledGlob();
        ResetDLibType();
        WorkGdsTest::TearDown();
    }
    // The new drawing is closed at once and opened again for edit, so the merge works on a drawing
    // that has been through the disk. A catalogue file named after the drawing keeps one drawing's
    // features from overwriting another's.
    std::unique_ptr<TGdsPoly> Drawing(const std::string& name, TSezTyp family, const std::vector<TFeatureRec>& feats) {
        Open(Path(name), otNew, Catalogue(feats, "cat/" + name + ".bin"), family).reset();
        return Open(Path(name), otEdit, {}, family);
    }
    // Sources owns the drawing through a pointer, so the returned reference holds while further
    // sources are added and ends with Sources.clear(). "Hranice" is 1 here and 5 in T, so a merge
    // by number instead of by name would show.
    TGdsPoly& Source(const std::string& name = "S.QYD2", TSezTyp family = ss_qyd2) {
        Sources.push_back(Drawing(name, family, {Feature(1, 2, "Hranice"), Feature(2, 2, "Plot"), Feature(3, 2, "Cizi")}));
        return *Sources.back();
    }
    static int32_t AddLine(TGdsPoly& g, const std::vector<TDPoint>& pts, uint16_t idf,
                           const std::vector<TCisloBoduK>& cbs = {}, double z = 0) {
        TAbstractRepos& r = *g.Repos();
        TElemObj el(&r, ToTypElem(2, r.RepXY_2() == ss_qyd ? 121 : 115));
        // Line115 supplies a filled element with one vertex. The type is then set for the
        // drawing's version, 121 for ss_qyd and 115 otherwise, and the vertex count goes back to 0
        // before the points are added.
        el.LoadFromPel(Line115({{0, 0, 0, 0}}));
        el.SetTypEl(r.RepXY_2() == ss_qyd ? 121 : 115);
        el.SetnVertex(0);
        el.SetBezCisel(cbs.empty());
        for (const TDPoint& p : pts)
            el.AddDPoint(p, 1);
        // Numbers go to the vertices by index, so cbs must not be longer than pts.
        for (size_t i = 0; i < cbs.size(); ++i)
            el.SetVeCbN(int32_t(i), cbs[i]);
        // A z of 0 leaves the heights unset; another value goes to each vertex after conversion by
        // the drawing's TrObj.
        for (int32_t i = 0; z != 0 && i < el.nVertex(); ++i)
            el.SetVeZL(i, r.TrObj->ToLong(z));
        el.SetIdfEl(idf);
        el.ComputeLimits();
        return r.AddObj(el);
    }
    static int32_t AddSymbol120(TGdsPoly& g, const TDPoint& p) {
        TElemObj el(g.Repos(), Full(120));
        el.SetLvlEl(20);
        el.SetXYD(p);
        el.SetSymb(7);
        el.ComputeLimits();
        return g.Repos()->AddObj(el);
    }
    static int32_t AddLabel125(TGdsPoly& g, const TDPoint& p) {
        TElemObj el(g.Repos(), Full(125));
        el.SetLvlEl(20);
        el.SetBezCisel(false);
        el.SetPcb0(p, 0, TCisloBoduKM::Of(MakeCisloBoduM2(-1, 1230, 5, 9, 0)), 1, 1, 0, 1);
        el.ComputeLimits();
        return g.Repos()->AddObj(el);
    }
    static int32_t AddSymbol113(TGdsPoly& g, const TDPoint& p, const TCisloBoduK& cb, TKK2Rec kk) {
        TElemObj el(g.Repos(), Full(113));
        el.SetLvlEl(20);
        el.SetXYD(p);
        el.SetSymb(7);
        el.SetSymbCBNK(cb);
        el.SetSymbKK(kk);
        el.ComputeLimits();
        return g.Repos()->AddObj(el);
    }
    // A label of the short form with its flag word (decimals of a height label).
    static int32_t AddLabel(TGdsPoly& g, uint8_t typ, const TDPoint& p, const TCisloBoduK& cb,
                            uint16_t flag) {
        TElemObj el(g.Repos(), Full(typ));
        el.SetLvlEl(20);
        el.SetBezCisel(false);
        const TCisloBoduKM n = g.Repos()->ToCislo(cb);
        // Type 119 carries a height, here 12345, beside the number; the other branch sets the
        // number alone.
        if (typ == 119)
            el.SetPvb0(p, 0, 12345, n, 1, 1, 0, 1);
        else
            el.SetPcb0(p, 0, n, 1, 1, 0, 1);
        // The flag word is copied as bytes into the element's header, so its address needs no
        // alignment.
        std::memcpy(el.ed() + offsetof(TAbstLabelHdr, flag), &flag, sizeof flag);
        el.ComputeLimits();
        return g.Repos()->AddObj(el);
    }
    // A point of the drawing's list in the list's form, with its coordinate flags, height, second
    // position, quality codes and note.
    static void AddPoint(TGdsPoly& g, const TCisloBoduK& cb, const TDPoint& xy, uint8_t yxzp = 1,
                         double z = 0, const TDPoint& pol = UndefDPoint, TKK2Rec kk = {3, 0},
                         const std::string& note = "") {
        TDSezRec_2 p;
        InitBodrs(p);
        p.CbN = g.Repos()->ToCislo(cb);
        p.XY = xy;
        p.Z = z;
        p.yxzp = yxzp;
        p.XYpol = pol;
        // The bit 0x8000 goes with a second position; the default UndefDPoint leaves BStatS1 as
        // InitBodrs set it.
        if (!IsUndefDPoint(pol))
            p.BStatS1 = 0x8000;
        p.KK = kk;
        p.BStatS = 6;
        // A failure here ends the helper, not the calling test.
        ASSERT_GE(g.Repos()->XSezObj->PutBod1(p, 0, note), 0);
    }
    // The note of the point of the list.
    static std::string NoteOf(TGdsPoly& g, const TCisloBoduK& cb) {
        TXyzObj0& list = *g.Repos()->XSezObj;
        // "(none)" tells a missing point from one with an empty note. GetBod makes the found point
        // the current one, which ActBod then reads.
        return list.GetBod(g.Repos()->ToCislo(cb)) ? list.XYZData()->ActBod->FPoznamka : "(none)";
    }
    // The types of the drawing's elements in number order, without its system records.
    static std::vector<int32_t> TypesOf(TGdsPoly& g, bool numbers = false) {
        // Types from 126 up are the system records. With numbers set, the result holds element
        // numbers instead of types, which Element uses to find the k-th one.
        std::vector<int32_t> out;
        TAbstractRepos& r = *g.Repos();
        r.StartObjekty(NoLimits(), true, r.wSt);
        while (r.NextObjektRO(r.wSt))
            if (r.wSt.ActObj->TypEl() < 126)
                out.push_back(numbers ? int32_t(r.wSt.ActObj->ElInd) : r.wSt.ActObj->TypEl());
        return out;
    }
    std::vector<int32_t> Types() { return TypesOf(*T); }
    // The target's k-th element from 1, system records not counted.
    TElemObj& Element(size_t k) {
        TAbstractRepos& r = *T->Repos();
        const std::vector<int32_t> n = TypesOf(*T, true);
        // The range check comes first, so n[k - 1] is not read for a k out of range. The returned
        // reference follows the i_St cursor, so the next call of Element can change what it shows.
        EXPECT_TRUE(k >= 1 && k <= n.size() && r.GotoElInd(n[k - 1], r.i_St));
        return *r.i_St.ActObj;
    }
    // A polygon fence over the rectangle, as the shell leaves it on the auxiliary source.
    void Fence(double x1, double y1, double x2, double y2) {
        // The five rows close the ring by repeating the first corner, and Yx writes y before x.
        const std::string f = Write("f.txt", "1\n" + Yx(x1, y1) + Yx(x1, y2) + Yx(x2, y2) + Yx(x2, y1) + Yx(x1, y1));
        TGdsComplexElem fence(1);
        ASSERT_TRUE(fence.LoadFromTxt(f));
        Spom = std::make_unique<TGDSpom>("Pom Edit");
        Disp().SpomGlob = Spom.get();
        Spom->Fence0El = Spom->AddElFence(1, fs_Polygon);
        Spom->Fence0El->LoadFromEntList(&fence);
    }
    static std::string Yx(double x, double y) { return std::to_string(y) + " " + std::to_string(x) + "\n"; }

    TChooserDialogs Chooser;
    std::unique_ptr<TGdsPoly> T;
    std::vector<std::unique_ptr<TGdsPoly>> Sources;
    std::unique_ptr<TGDSpom> Spom;
};

TEST_F(WorkGdsMergeTest, ASecondVersionDrawingMergesItsSymbolsAndLabelsLastByNameOfFeature) {
    TGdsPoly& s = Source();
    AddSymbol120(s, {5, 5});
    AddLine(s, {{0, 0}, {10, 0}}, 1);
    AddLabel125(s, {6, 6});
    AddLine(s, {{0, 1}, {10, 1}}, 3);    // "Cizi": the target lacks the name
    AddLine(s, {{0, 2}, {10, 2}}, 2);    // "Plot": of another kind in the target
    AddLine(s, {{0, 3}, {10, 3}}, 0);    // without a feature
    // The source's order is checked first, with the symbol ahead of the lines, so that their new
    // order in T is known to be the work of the merge.
    ASSERT_EQ(TypesOf(s), (std::vector<int32_t>{120, 115, 125, 115, 115, 115}));
    Chooser.Answers = {TDlgAnswer::Yes};
    T->ImportQyd();
    EXPECT_EQ(Chooser.Asked, (std::vector<std::string>{
                                 "Sloučení výkresů: Má se do aktivního výkresu importovat obsah referenčního výkresu:\r\n" +
                                 Path("S.QYD2") + "?"}));
    // Two of the four lines remain, then symbol 120 arrives as 113 and label 125 as 108.
    EXPECT_EQ(Types(), (std::vector<int32_t>{115, 115, 113, 108}));
    EXPECT_EQ(Element(1).IdfEl(), 5) << "Hranice of the target";
    EXPECT_EQ(Element(2).IdfEl(), 0);
    EXPECT_EQ(Pom->Prn, (std::vector<std::string>{"Import obsahu z ref.výkresu:", "  " + Path("S.QYD2"), "  hotovo"}));
}

TEST_F(WorkGdsMergeTest, OnlySelectedElementsWithinTheFenceAreMerged) {
    TGdsPoly& s = Source();
    const int32_t in = AddLine(s, {{0, 0}, {10, 0}}, 1);
    const int32_t out = AddLine(s, {{100, 100}, {110, 100}}, 1);
    // One end at x = 15 is inside the fence, whose edge is at 20, and the other at 30 is outside.
    const int32_t crossing = AddLine(s, {{15, 5}, {30, 5}}, 1);
    AddLine(s, {{1, 1}, {2, 2}}, 1); // inside, not selected
    for (int32_t n : {in, out, crossing})
        ASSERT_TRUE(s.SetSelectionInd(n, elSelect));
    Fence(-1, -1, 20, 20);
    Chooser.Answers = {TDlgAnswer::Yes};
    T->ImportQyd();
    EXPECT_EQ(T->OknoTyp, 2);
    ASSERT_EQ(Types().size(), 2u) << "the line reaching into the fence comes, the one outside does not";
    EXPECT_NEAR(Element(2).GetXY(0).X, 15, 1e-9);
}

TEST_F(WorkGdsMergeTest, AVertexTakesTheNumberOfThePointItLiesOnAndLosesANumberHeldElsewhere) {
    const TCisloBoduK a = MakeCisloBoduM2(-1, 1230, 5, 1, 0), b = MakeCisloBoduM2(-1, 1230, 5, 2, 0);
    ASSERT_TRUE(T->Repos()->XSezObj);
    // Adding the line also enters its numbered points in T's list, a at (100, 100) and b at (10,
    // 0), where the merge looks them up.
    AddLine(*T, {{100, 100}, {10, 0}}, 5, {a, b}, 250.5);
    TGdsPoly& s = Source("S.QY15", ss_qy15);
    // The first vertex brings a at a place where T does not have it; the second lies on b but
    // brings another number.
    AddLine(s, {{0, 0}, {10, 0}}, 1, {a, MakeCisloBoduM2(-1, 1230, 7, 7, 0)});
    Chooser.Answers = {TDlgAnswer::Yes};
    T->ImportQyd();
    ASSERT_EQ(Types().size(), 2u);
    const TElemObj& el = Element(2);
    const TCisloBoduKM first = el.GetVeCbKM(0);
    EXPECT_NE(first, T->Repos()->ToCislo(a)) << "a is held at (100, 100)";
    TXyzObj0& list = *T->Repos()->XSezObj;
    // Both outcomes are accepted: a number the list does not hold, or a new one whose point lies
    // at the vertex.
    if (list.GetBod(first)) {
        EXPECT_EQ(list.XYZData()->ActBod->FBod().XY, (TDPoint{0, 0})) << "a number the list gave the new point";
    }
    EXPECT_EQ(el.GetVeCbKM(1), T->Repos()->ToCislo(b)) << "the point at (10, 0)";
    EXPECT_EQ(el.GetVeZL(1), T->Repos()->TrObj->ToLong(250.5)) << "with its height";
}

TEST_F(WorkGdsMergeTest, SeveralDrawingsMergeWithoutAskingAndNoneStops) {
    TGdsPoly& s1 = Source("S1.QYD2");
    TGdsPoly& s2 = Source("S2.QYD2");
    AddLine(s1, {{0, 0}, {1, 0}}, 1);
    AddLine(s2, {{0, 1}, {1, 1}}, 1);
    // With two sources a picker replaces the Yes/No question, and an empty pick ends the merge
    // with T unchanged.
    T->ImportQyd();
    EXPECT_EQ(Chooser.Prompts, (std::vector<std::string>{"Vyberte výkresy pro vložení 2"}));
    EXPECT_TRUE(Types().empty()) << "nothing chosen";
    Chooser.Pick = {0, 1};
    T->ImportQyd();
    EXPECT_TRUE(Chooser.Asked.empty());
    EXPECT_EQ(Types().size(), 2u);
}

// A drawing without a loaded store is no candidate: beside one loaded drawing the merge asks Yes/No.
TEST_F(WorkGdsMergeTest, ADrawingWithoutAStoreIsNotOffered) {
    TGdsPoly& s = Source();
    AddLine(s, {{0, 0}, {1, 0}}, 1);
    struct TBare : TGdsPoly {
        TBare() : TGdsPoly("QYD") {}
    } bare;
    // The object is registered by hand and lives on the stack, so it must leave the broker before
    // the test returns. If it counted, there would be two candidates and a picker.
    Broker.AddGDS(&bare);
    Chooser.Answers = {TDlgAnswer::Yes};
    T->ImportQyd();
    Broker.DelGDS(&bare, false);
    EXPECT_TRUE(Chooser.Prompts.empty()) << "no picker";
    EXPECT_EQ(Chooser.Asked.size(), 1u);
    EXPECT_EQ(Types().size(), 1u);
}

TEST_F(WorkGdsMergeTest, DifferentRoundingOrVersionsMergeNothing) {
    TGdsPoly& s = Source();
    AddLine(s, {{0, 0}, {1, 0}}, 1);
    // ImportQydPU refuses QYD2 into QY15, a pair that ImportQyd converts in other tests.
    T->ImportQydPU();
    EXPECT_EQ(Chooser.Messages, (std::vector<std::string>{"Oba výkresy musí byt typu QYD2 nebo QY15"}));
    EXPECT_TRUE(Types().empty());

    // The versions still differ, but both merges now report the rounding, so ImportQydPU checks
    // that first.
    s.Repos()->SetRoundType(rt_mm);
    Chooser.Messages.clear();
    T->ImportQydPU();
    Chooser.Answers = {TDlgAnswer::Yes};
    T->ImportQyd();
    std::string mm, cm;
    RoundTypeName(rt_mm, mm);
    RoundTypeName(T->Repos()->RoundType(), cm);
    const std::string message = Path("S.QYD2") + " - " + mm + "\r" + Path("T.QY15") + " - " + cm + "\rNelze importovat";
    EXPECT_EQ(Chooser.Messages, (std::vector<std::string>{message, message}));
    EXPECT_TRUE(Types().empty());
}

TEST_F(WorkGdsMergeTest, ThePlainMergeCopiesADrawingOfTheSameVersion) {
    TGdsPoly& s = Source("S.QY15", ss_qy15);
    AddLine(s, {{0, 0}, {1, 0}}, 1);
    // Feature 3 has no namesake in T, so the plain merge leaves this line out as well.
    AddLine(s, {{0, 1}, {1, 1}}, 3);
    T->ImportQydPU();
    EXPECT_EQ(Types(), (std::vector<int32_t>{115}));
    EXPECT_EQ(Element(1).IdfEl(), 5);
}

TEST_F(WorkGdsMergeTest, AFirstVersionDimensionTakesItsPointsFromThisListOrIsLeftOut) {
    T.reset();
    T = Drawing("T.QYD2", ss_qyd2, {Feature(5, 2, "Hranice")});
    auto cb = [](uint16_t bo) { return MakeCisloBoduM2(-1, 6930, 12, bo, 0); };
    // T's list now holds point 1 at (3, 4) and point 2 at (13, 4), away from the (0, 0) and (10,
    // 0) that the dimension itself carries, so the result shows which positions were used.
    AddLine(*T, {{3, 4}, {13, 4}}, 5, {cb(1), cb(2)});
    TGdsPoly& s = Source("S.QYD", ss_qyd);
    auto dim = [&](uint16_t a, uint16_t b) {
        TElemObj el(s.Repos(), Full(33));
        TDimElemHdr h;
        h.ktyp = 1;
        h.Hmul = h.Wmul = 50;
        el.SetDimHdr(h);
        el.AddDimVert(DimVert(0, 0, a), true);
        el.AddDimVert(DimVert(10, 0, b), true);
        el.SetLvlEl(10);
        el.ComputeLimits();
        s.Repos()->AddObj(el);
    };
    dim(1, 2);
    dim(1, 9); // point 9 is not in this drawing's list
    Chooser.Answers = {TDlgAnswer::Yes};
    T->ImportQyd();
    // One dimension arrives, converted from type 33 to 112; the one that names point 9 is gone.
    ASSERT_EQ(Types(), (std::vector<int32_t>{115, 112}));
    const TElemObj& d = Element(2);
    EXPECT_EQ(d.GetDimP1D(0), (TDPoint{3, 4}));
    EXPECT_EQ(d.GetDimP1D(1), (TDPoint{13, 4}));
}

TEST_F(WorkGdsMergeTest, AFirstVersionSymbolOnItsOwnPointTakesItsPositionAsThePointsPosition) {
    T.reset();
    T = Drawing("T.QYD2", ss_qyd2, {Feature(5, 2, "Hranice")});
    TGdsPoly& s = Source("S.QYD", ss_qyd);
    const TCisloBoduK cb = MakeCisloBoduM2(-1, 6930, 12, 4, 0);
    // The line puts cb into the source's list at (20, 20), the place of the symbol added next.
    AddLine(s, {{20, 20}, {30, 20}}, 1, {cb, MakeCisloBoduM2(-1, 6930, 12, 5, 0)});
    TElemObj sym(s.Repos(), Full(120));
    sym.SetLvlEl(20);
    sym.SetXYD({20, 20});
    sym.SetSymb(7);
    sym.SetSymbCBN(s.Repos()->ToCislo(cb));
    sym.ComputeLimits();
    s.Repos()->AddObj(sym);
    // The point measured with quality code 3.
    TXyzObj0& list = *s.Repos()->XSezObj;
    ASSERT_TRUE(list.GetBod(s.Repos()->ToCislo(cb)));
    // GetBod has made the point current. Its record is copied, given the new codes and written
    // back with number and position unchanged.
    TDSezRec_2 p = list.XYZData()->ActBod->FBod();
    p.KK = {3, 0};
    ASSERT_TRUE(list.RewriteBod(p, nullptr));
    Chooser.Answers = {TDlgAnswer::Yes};
    T->ImportQyd();
    ASSERT_EQ(Types(), (std::vector<int32_t>{115, 113}));
    const TElemObj& z = Element(2);
    EXPECT_EQ(z.XYDpol(), (TDPoint{20, 20}));
    // As a signed byte, 248 is 248 - 256 = -8.
    EXPECT_EQ(z.SymbKK().K_O, int8_t(uint8_t(248)));
}

TEST_F(WorkGdsMergeTest, AnUnsupportedPairOfVersionsRaises) {
    T.reset();
    T = Drawing("T.QYD", ss_qyd, {Feature(5, 2, "Hranice")});
    Source("S.QY15", ss_qy15);
    // The Yes answers the question asked for a single source, so the merge goes on to the
    // conversion that it refuses.
    Chooser.Answers = {TDlgAnswer::Yes};
    EXPECT_EQ(ErrorText([&] { T->ImportQyd(); }), "Převod .QY15 -> .QYD není podporován !");
}

// The cadastral-area overview: one territory wherever it is asked, and how often it was asked.
class TOneTerritory : public TPrehledKUPort {
public:
    // Registration follows the object's life: it is the shared overview from here until the
    // destructor sets nullptr, so two of them should not overlap.
    explicit TOneTerritory(int32_t kat) : Kat(kat) { SetPrehledKU(this); }
    ~TOneTerritory() override { SetPrehledKU(nullptr); }
    bool SetKATUZE(int32_t) override { return false; }
    int32_t BlKOD() const override { return 0; }
    int32_t PorCis() const override { return 1; }
    // A Kat of 0 stands for no territory found.
    int32_t BlizkeKATUZEN(const TDPoint&, int32_t) override {
        ++Asked;
        return Kat;
    }
    int32_t Kat = 0;
    int32_t Asked = 0;
};

TEST_F(WorkGdsMergeTest, RenumberingGivesTheSymbolsTheirPointsNumberInTheFoundTerritory) {
    const TCisloBoduK a = MakeCisloBoduM2(-1, 1230, 5, 9, 0), b = MakeCisloBoduM2(-1, 1230, 5, 10, 0);
    struct TCase {
        int32_t Kat;
        int32_t Asked;
    };
    // Two symbols are merged. The answer 712345 serves both, so one question is enough; after a 0
    // the second symbol asks again.
    for (const TCase& c : {TCase{712345, 1}, TCase{0, 2}}) {
        SCOPED_TRACE(c.Kat);
        // The drawings of the previous round have the same file names, so they are closed before
        // new ones are created.
        Sources.clear();
        T.reset();
        T = Drawing("T.QY15", ss_qy15, {Feature(5, 2, "Hranice")});
        TOneTerritory overview(c.Kat);
        TGdsPoly& s = Source();
        // The points have quality codes {3, 3} and a second position 0.02 away in x, while the
        // symbols carry {8, 0}, so it can be seen whose data the result has.
        AddPoint(s, a, {5, 5}, 1, 0, {5.02, 5}, {3, 3});
        AddPoint(s, b, {8, 5}, 1, 0, {8.02, 5}, {3, 3});
        AddSymbol113(s, {5, 5}, a, {8, 0});
        AddSymbol113(s, {8, 5}, b, {8, 0});
        Chooser.Answers = {TDlgAnswer::Yes};
        T->ImportQyd();
        ASSERT_EQ(Types(), (std::vector<int32_t>{113, 113}));
        EXPECT_EQ(overview.Asked, c.Asked) << "asked until a territory is found";
        const TElemObj& z = Element(1);
        // Comparing two truth values covers both rounds in one line: the change must occur with a
        // territory and must not occur without one.
        EXPECT_EQ(z.SymbCBN().c15().Kat == 712345, c.Kat > 0) << "the point's number in the territory";
        EXPECT_EQ(z.SymbCBN().c15().vcb, 9);
        EXPECT_EQ(z.SymbKK().K_P == 3, c.Kat > 0) << "with the point's quality codes";
        EXPECT_EQ(std::abs(z.XYDpol().X - 5.02) < 1e-6, c.Kat > 0) << "and its second position";
    }
}

TEST_F(WorkGdsMergeTest, APointWithItsHeightHandsTheVertexItsDataAndTheSourcesNotesGoToPointsWithout) {
    const TCisloBoduK a = MakeCisloBoduM2(-1, 11230, 5, 1, 0), b = MakeCisloBoduM2(-1, 11230, 5, 2, 0);
    // The bit 0x10 in yxzp sets a apart from b. Both have a z, but b, with 0x01, passes on just
    // that.
    AddPoint(*T, a, {0, 0}, 0x11, 250.5, {0.02, 0.01}, {-8, 3});
    AddPoint(*T, b, {10, 0}, 0x01, 7.5, UndefDPoint, {3, 0}, "stará");
    TGdsPoly& s = Source("S.QY15", ss_qy15);
    // The source points have neither height nor second position, so such values in the merged line
    // come from T's list.
    AddPoint(s, a, {0, 0}, 1, 0, UndefDPoint, {3, 0}, "kámen");
    AddPoint(s, b, {10, 0}, 1, 0, UndefDPoint, {3, 0}, "nová");
    AddLine(s, {{0, 0}, {10, 0}}, 1, {a, b});
    Chooser.Answers = {TDlgAnswer::Yes};
    T->ImportQyd();
    ASSERT_EQ(Types(), (std::vector<int32_t>{115}));
    const TElemObj& el = Element(1);
    EXPECT_EQ(el.GetXYpol(0), (TDPoint{0.02, 0.01})) << "the point with a height gives its second position";
    EXPECT_EQ(el.GetVeKKop(0).K_P, 3);
    EXPECT_EQ(el.GetVeZL(0), T->Repos()->TrObj->ToLong(250.5));
    EXPECT_EQ(el.GetVeZL(1), T->Repos()->TrObj->ToLong(7.5)) << "the other only its height";
    EXPECT_TRUE(IsUndefDPoint(el.GetXYpol(1)));
    EXPECT_EQ(NoteOf(*T, a), "kámen") << "a point without a note takes the source's";
    EXPECT_EQ(NoteOf(*T, b), "stará") << "a note is kept";
}

TEST_F(WorkGdsMergeTest, AConvertedLabelRefersToThePointOfItsNumberNearIt) {
    const TCisloBoduK own = MakeCisloBoduM2(-1, 1230, 5, 9, 0);
    // The point is 3 m from the first label, 12 m from the second and 20 m from the third. Its
    // number has 11230 where the labels have 1230, and the first two labels still match it.
    AddPoint(*T, MakeCisloBoduM2(712345, 11230, 5, 9, 0), {100, 100});
    TGdsPoly& s = Source();
    AddLabel(s, 125, {103, 100}, own, 2);
    AddLabel(s, 119, {100, 112}, own, 2);
    AddLabel(s, 125, {100, 120}, own, 2);                               // farther than 15 m
    AddLabel(s, 125, {97, 100}, MakeCisloBoduM2(-1, 1230, 5, 8, 0), 2); // another number
    Chooser.Answers = {TDlgAnswer::Yes};
    T->ImportQyd();
    // Type 125 becomes 108 and 119 becomes 109, whether or not a point was found for the label.
    ASSERT_EQ(Types(), (std::vector<int32_t>{108, 109, 108, 108}));
    for (size_t k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const TElemObj& l = Element(k);
        EXPECT_EQ(l.ToPcbCb().c15().Kat == 712345, k <= 2) << "the point's number with its territory";
        EXPECT_EQ(l.ed()[offsetof(TAbstLabelHdr, flag)], 2) << "the label's flag word";
    }
    std::string whole, decimal, sep;
    // The flag value 2 reaches the text as two digits in the decimal part.
    Element(2).GetPvbTxt(whole, decimal, sep);
    EXPECT_EQ(decimal.size(), 2u) << "the height label's two decimals";
}

} // namespace
} // namespace tarvo::test
