/*
 * Tests the list of areals: adding elements, finding the areal at a point with and without the
 * index, attaching centroid numbers and cultures, and writing a list or a drawing. The fixture
 * makes closed rings, turns them into areal elements and adds them to a TArealObj, which keeps
 * their bytes in Pely and loads one at a time into wObj. Records move when the list is sorted, so
 * tests that sort identify an areal by its PLID_ and not by its position. Numbers hang on an areal
 * through CO, a plain pointer to an object that COList owns.
 */
#include "store/DWorkObj_Areal.h"

#include "foundation/DMemRec.h"
#include "foundation/SIGLIB_Transf.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Hooks.h"
#include "store/DWorkObj_LimIdx.h"
#include "store/tests/ReposFixture.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

class ArealTest : public ::testing::Test {
protected:
    ArealTest() {
        repos.TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_cm, false);
        repos.FRepXY_2 = ss_qyd2;
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    // The beep handler captures this, and a test may have set a port that refers to its local
    // variables, so neither may outlive the test.
    ~ArealTest() override {
        platform::SetBeepHandler(nullptr);
        ResetReposPorts();
    }

    // The corners run counter-clockwise and the first is repeated to close the ring. Reversing
    // them makes the area negative, which AddAreal takes as a block area.
    std::unique_ptr<TElemObj> Square(double x, double y, double a, bool clockwise = false) {
        std::vector<TDPoint> p = {{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}, {x, y}};
        if (clockwise)
            std::reverse(p.begin(), p.end());
        return Ring(p);
    }
    std::unique_ptr<TElemObj> Ring(const std::vector<TDPoint>& p) {
        auto el = std::make_unique<TElemObj>(&repos, Full(115));
        el->LoadFromPel(Line115({{0, 0, 0, 0}}));
        // The loaded line brings a placeholder vertex; dropping it leaves a valid empty line to
        // which the points are added.
        el->SetnVertex(0);
        for (const TDPoint& q : p)
            el->AddDPoint(q, 1);
        el->ComputeLimits();
        return el;
    }
    std::unique_ptr<TElemObj> Areal(double x, double y, double a, bool clockwise = false) {
        return ArealOf(*Square(x, y, a, clockwise));
    }
    std::unique_ptr<TElemObj> ArealOf(TElemObj& ring) {
        auto el = std::make_unique<TElemObj>(&repos, Full(114));
        el->AreaAddPl(ring);
        el->ComputeLimits();
        return el;
    }
    void Add(TArealObj& list, TElemObj& el) {
        TPlochaRec2 t = NewPlochaRec();
        // Numbers start at 1 and stay with the record through sorting, so position 0 has PLID_ 1.
        t.PLID_ = list.Count() + 1;
        ASSERT_TRUE(list.AddAreal(t, el, true, 0));
    }

    TTempDirGuard Tmp;
    TTestRepos repos;
    int32_t Beeps = 0;
};

TEST_F(ArealTest, PointSearches) {
    TArealObj list(&repos, 1, 2, 0, 1);
    auto big = Areal(0, 0, 100), small = Areal(10, 10, 20), apart = Areal(200, 0, 20);
    auto block = Areal(300, 300, 10, true);
    for (TElemObj* el : {big.get(), small.get(), apart.get(), block.get()})
        Add(list, *el);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.PloBlok->Count(), 1) << "the negative areal is a block area";

    struct Case {
        TDPoint p;
        bool metoda;
        int32_t found;
    };
    // Point (20, 20) lies in both the big and the small areal: without metoda the big one at 0 is
    // returned, with it the small one at 1. (305, 305) lies in the block area, which this search
    // leaves out.
    const Case cases[] = {
        {{20, 20}, false, 0}, {{20, 20}, true, 1}, {{500, 500}, false, -1}, {{305, 305}, false, -1},
        {{210, 10}, true, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.DpInAreal(c.p, nullptr, true, c.metoda), c.found) << c.p.X << " " << c.metoda;
    EXPECT_EQ(list.DpInBlokAreal({305, 305}), 0);
    EXPECT_EQ(list.DpInBlokAreal({20, 20}), -1);

    // On the small areal's outline.
    std::vector<int32_t> naHr = {99};
    // The point is on the left edge of the small areal. With a list given, that areal goes into
    // the list and not into the result, so the big one is found; the old entry 99 has to
    // disappear.
    EXPECT_EQ(list.DpInAreal({10, 20}, &naHr, true, true), 0);
    EXPECT_EQ(naHr, (std::vector<int32_t>{1}));
    EXPECT_EQ(list.DpInAreal({10, 20}, nullptr, true, true), 1) << "without NaHr a candidate";

    list.CreateObjLimIdx_T();
    EXPECT_EQ(list.DpInAreal({500, 500}, nullptr, true, false), -1);
    EXPECT_EQ(list.DpInAreal({210, 10}, nullptr, true, false), 2);
    // Sorting after the index was built would leave stale positions in it unless the index is
    // brought along.
    list.SortNVert();
    list.SortPlocha0();
    const int32_t withIndex = list.DpInAreal({210, 10}, nullptr, true, false);
    ASSERT_GE(withIndex, 0);
    EXPECT_EQ(int32_t(list.Rec(withIndex)->PLID_), 3) << "the index follows the re-sort";
    list.ObjLimIdx.reset();
    // Without the index the same search has to give the same position.
    const int32_t without = list.DpInAreal({210, 10}, nullptr, true, false);
    EXPECT_EQ(without, withIndex);
}

// Counts the areals loaded.
class TCountedAreals : public TArealObj {
public:
    using TArealObj::TArealObj;
    // Relies on the search calling NactiPlochu virtually, so that loads made inside the base class
    // are counted too.
    bool NactiPlochu(int32_t Index) override {
        ++Loads;
        return TArealObj::NactiPlochu(Index);
    }
    int32_t Loads = 0;
};

TEST_F(ArealTest, TheIndexedSearchLeavesTheAreaFoundLoaded) {
    // The triangle's box holds the square's point too: whichever of them the index tries last, the square
    // is found and loaded, loaded again only when the triangle came after it.
    auto square = Areal(0, 0, 100), triangle = ArealOf(*Ring({{0, 0}, {100, 0}, {100, 100}, {0, 0}}));
    // The square has twice the area of the triangle, so the area of wObj tells which one is
    // loaded. Point (10, 90) lies above the diagonal, outside the triangle.
    const double squareArea = std::fabs(square->ComputeArea());
    for (const bool squareFirst : {true, false}) {
        TCountedAreals list(&repos, 1, 2, 0, 1);
        Add(list, squareFirst ? *square : *triangle);
        Add(list, squareFirst ? *triangle : *square);
        list.CreateObjLimIdx_T();
        // Adding and indexing may load areals as well; only those of the search count.
        list.Loads = 0;
        const int32_t found = list.DpInAreal({10, 90}, nullptr, true, false);
        EXPECT_EQ(found, squareFirst ? 0 : 1);
        EXPECT_EQ(list.aInd, found);
        EXPECT_NEAR(std::fabs(list.wObj->ComputeArea()), squareArea, 1e-6) << squareFirst;
        // With the square first: square, triangle, square again, so 3 loads. With the triangle
        // first the search ends on the square after 2.
        EXPECT_EQ(list.Loads, squareFirst ? 3 : 2) << squareFirst;
    }
}

TEST_F(ArealTest, RefusedAndStoredElements) {
    TArealObj list(&repos, 1, 2, 0, 1);
    TElemObj empty(&repos, Full(114));
    TPlochaRec2 t = NewPlochaRec();
    // An areal without rings is refused with a beep, and neither a record nor bytes in Pely
    // remain.
    EXPECT_FALSE(list.AddAreal(t, empty, true, 0));
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Pely.empty());

    auto el = Areal(0, 0, 10);
    el->AddElAtrI32(4202, 5);
    el->SetAsocID(77);
    t.Opr = 3;
    ASSERT_TRUE(list.AddAreal(t, *el, false, 0));
    const TPlochaRec2 r = *list.Rec(0);
    EXPECT_EQ(uint32_t(r.AsocID), 77u);
    EXPECT_EQ(int32_t(r.Opr), 3) << "kept without NulOpr";
    // VIndex is the start of the element in Pely and VDatLen its whole length, the record followed
    // directly by its attributes.
    EXPECT_EQ(int32_t(r.VIndex), 0);
    EXPECT_EQ(size_t(r.VDatLen), el->PelSpan().size() + el->AtrSpan().size());
    EXPECT_EQ(list.Pely.size(), size_t(r.VDatLen));
    EXPECT_TRUE(std::equal(el->AtrSpan().begin(), el->AtrSpan().end(),
                           list.Pely.begin() + std::ptrdiff_t(el->PelSpan().size())));
    EXPECT_EQ(int32_t(r.CentrElInd), -10);
    EXPECT_NEAR(double(r.PG), 100, 1e-9);
    ASSERT_TRUE(list.NactiPlochu(0));
    EXPECT_EQ(list.wObj->GetElAtrI32(4202, 0), 5);
    EXPECT_FALSE(list.NactiPlochu(1));
}

TCentrIndex2 Kn(int32_t ind, int32_t pc) {
    TCentrIndex2 c;
    c.ind = ind;
    c.indA = -1;
    // Only pc varies, so two entries have different numbers exactly when their pc differs.
    c.ccN = MakeNParCis(0, 727181, 0, 0, 0, 0, pc, 2);
    return c;
}

TEST_F(ArealTest, NumbersOfTheAreals) {
    TArealObj list(&repos, 1, 2, 0, 1);
    auto a = Areal(0, 0, 10), b = Areal(20, 0, 10), c = Areal(40, 0, 10);
    for (TElemObj* el : {a.get(), b.get(), c.get()})
        Add(list, *el);
    // Zero stands for no entry: areals 0 and 2 get one number, areal 1 gets two.
    const int32_t pcs[3][2] = {{5, 0}, {6, 7}, {8, 0}};
    for (int32_t i = 0; i < 3; ++i) {
        auto co = std::make_unique<TPlochyCentrList>(TDPoint{}, 100, 1);
        for (const int32_t pc : pcs[i])
            if (pc)
                co->AddCi(Kn(10 + pc, pc), {1, 1});
        // The record takes the plain pointer before ownership moves into COList, as co is empty
        // afterwards.
        list.Rec(i)->CO = co.get();
        list.COList.push_back(std::move(co));
    }
    list.COListDokonci();
    // Only the areal with 6 and 7 has more than one number, and SortNumCentr then moves it to the
    // end.
    EXPECT_EQ(list.VicCentr, 1);
    list.SortNumCentr();
    EXPECT_EQ(int32_t(list.Rec(2)->PLID_), 2) << "two different numbers last";

    const std::string name = Tmp.Root.Path + "/cisla.txt";
    TArealObj plain(&repos, 1, 2, 0, 1);
    Add(plain, *a);
    plain.ListCisel(name);
    // The list position 0, not the PLID_ 1, then the area of the 10 by 10 square.
    EXPECT_EQ(TTestDir::Read(name), "  0  bez cisla 100.00\r\n");
}

// An auxiliary drawing as a plain new store with the catalogue of cat; it records its source type.
class TStoreAux : public TAuxDrawing {
public:
    // type is kept as a reference, so the string has to outlive this object.
    TStoreAux(TAbstractRepos& base, const std::string& name, const std::string& cat, std::string& type)
        : R(TLyxRepos::CreateNew(name, base.Hdr0, cat)), Type(type) {}
    TAbstractRepos& Repos() override { return *R; }
    void SetSourceType(const std::string& t) override { Type = t; }

private:
    std::unique_ptr<TLyxRepos> R;
    std::string& Type;
};

TEST_F(ArealTest, DrawingOfNumberedAreals) {
    TArealObj list(&repos, 1, 2, 0, 1);
    auto a = Areal(0, 0, 10), b = Areal(20, 0, 10), c = Areal(40, 0, 10);
    for (TElemObj* el : {a.get(), b.get(), c.get()})
        Add(list, *el);
    const std::string name = Tmp.Root.Path + "/cisla.QYD2";
    // Neither a centroid index nor a port for the auxiliary drawing has been set up at this point,
    // and the call must leave no file behind.
    list.CreateQydAreal(name);
    EXPECT_FALSE(platform::FileExists(name)) << "no drawing without the work drawing";

    // Areal 0 carries a number of the centroid index, areal 1 one that is not there, areal 2 none.
    repos.CentrId = std::make_unique<TCentrIndex>(repos);
    repos.CentrId->AppendRecord(Kn(20, 9));
    repos.CentrId->SeradCentrIdx();
    // Number 9 was put into the index and 8 was not, so only areal 0 gets a text, placed at its
    // entry's point (4, 6).
    const std::pair<int32_t, TDPoint> entries[] = {{9, {4, 6}}, {8, {24, 6}}};
    for (int32_t i = 0; i < 2; ++i) {
        auto co = std::make_unique<TPlochyCentrList>(TDPoint{}, 100, 1);
        co->AddCi(Kn(20 + i, entries[i].first), entries[i].second);
        list.Rec(i)->CO = co.get();
        list.COList.push_back(std::move(co));
    }

    TFeatureRec vym = Feature(5, 4, "Výměra");
    vym.KrAtr = 0x8001; // sketch only, without point numbers
    vym.MskT.M = 2; // font mask 2
    // The low half is the height and the high half the width in hundredths: 250 and 200 come back
    // as 2.5 and 2.0 below.
    vym.MskK.M = 250 | 200u << 16;
    const std::string cat = Tmp.Root.Path + "/feat.bin";
    WriteAllBytes(cat, CatalogueBodyOf({Feature(3, 2, "Pomocná 3"), vym}));
    std::string type;
    ReposPorts().CreateAuxDrawing = [&](TAbstractRepos& base, const std::string& n) {
        return std::make_unique<TStoreAux>(base, n, cat, type);
    };
    list.CreateQydAreal(name);
    EXPECT_EQ(type, "xAreal");

    auto r = TLyxRepos::Create(name, omRead);
    ASSERT_EQ(r->Count(), 6) << "two system records, three areals, one number";
    TElemObj el(r.get(), Full(17));
    std::vector<std::string> kinds;
    // Starts at 3 to skip the two system records.
    for (int32_t n = 3; n <= 6; ++n) {
        ASSERT_TRUE(r->ReadElInd(n, el)) << n;
        if (TypeCode(el.eh().Typ) == 17) {
            kinds.push_back("text " + el.ElTxt());
            EXPECT_EQ(el.IdfEl(), 5);
            EXPECT_EQ(el.XYD().X, 4);
            EXPECT_EQ(el.XYD().Y, 6);
            EXPECT_TRUE(el.JenNacrt());
            EXPECT_TRUE(el.BezCisel());
            EXPECT_EQ(el.ElTxRam(), 128);
            EXPECT_EQ(el.ElFont(), 1);
            EXPECT_NEAR(el.Height(), 2.5, 0.02);
            EXPECT_NEAR(el.Width(), 2.0, 0.02);
        } else {
            kinds.push_back("areal");
            EXPECT_EQ(TypeCode(el.eh().Typ), 114);
            EXPECT_EQ(el.IdfEl(), 3);
        }
    }
    // A number follows directly behind its own areal, not after all the areals.
    EXPECT_EQ(kinds, (std::vector<std::string>{"areal", "text " + ParcRecToShortStr(Kn(20, 9)), "areal", "areal"}));
}

TEST_F(ArealTest, CulturesInTheirOrder) {
    TArealObj list(&repos, 1, 2, 0, 1);
    list.K301 = 7;
    list.K402 = 8;
    auto a = Areal(0, 0, 10), b = Areal(20, 0, 10);
    Add(list, *a);
    Add(list, *b);
    // The first value matches the PLID_ of an areal, the second is the element index, the fourth
    // the feature. Features 7 and 8 are those set as K301 and K402, so areal 1 is read as 54
    // (feature 9), 50 (8), 52 (7).
    const TPloKultRec kults[] = {{2, 50, 0, 8, {}, 0}, {1, 51, 0, 7, {}, 0}, {2, 52, 1, 7, {}, 0},
                                 {1, 53, 1, 9, {}, 0}, {2, 54, 2, 9, {}, 0}};
    for (const TPloKultRec& k : kults)
        list.Kultury->AppendRecord(&k);
    list.Kultury->Post();
    list.PriradKultury();
    list.Rec(0)->nKult = 2;
    list.Rec(1)->nKult = 3;
    auto elInds = [&](int32_t areal) {
        std::vector<int32_t> v;
        const TPlochaRec2 r = *list.Rec(areal);
        // Reads one position past the last culture on purpose: GetPlorKult must then leave ElInd
        // at 0, not the value of the culture read before.
        for (int32_t i = 0; i < r.nKult + 1; ++i) {
            list.GetPlorKult(r, i);
            v.push_back(int32_t(list.KRec.ElInd));
        }
        return v;
    };
    EXPECT_EQ(elInds(0), (std::vector<int32_t>{53, 51, 0})) << "other features, 4.02, 4.03, then 3.01";
    EXPECT_EQ(elInds(1), (std::vector<int32_t>{54, 50, 52, 0}));
}

} // namespace
