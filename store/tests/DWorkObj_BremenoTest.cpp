/*
 * Exercises KrizNovBremen, which crosses easement lines with parcel boundaries and turns the
 * crossings into vertices backed by points of the coordinate list. Drawing writes a small file
 * with a feature catalogue and the lines, opens it and connects its list to a drawing source and a
 * protocol callback. Run starts the computation; Bremena then reads the resulting lines back, and
 * Blocks cuts the collected protocol into pieces, one for a crossing. Prot is shared by the
 * drawings of a test, so tests that make several clear it between runs.
 */
#include "store/DWorkObj.h"

#include "display/DGBroker_View.h" // GDM_STATUSTEXT
#include "display/DGData_S.h"      // TGDSourceS
#include "foundation/DSysUtil_Compare.h"
#include "pointlists/SezObj0.h"
#include "store/tests/ReposFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

using TPts = std::vector<TLPoint>;

constexpr uint16_t IdfHranice = 1, IdfBremeno = 2;

// Parcel boundaries (feature 1) and easement lines (feature 2) in centimetres, with a coordinate list
// whose points are found through a drawing source; the protocol and the status line are collected.
class BremenoTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        CreateCompareObj();
        Status = platform::MessageBus().Register(
            [this](platform::TMessage& m) {
                if (m.Msg == GDM_STATUSTEXT)
                    StatusText = *std::any_cast<const std::string*>(m.LParam);
            },
            platform::TOwnerGroup::MainForm);
        platform::MessageBus().SetMainWindow(Status);
    }
    static TBuf Line(uint16_t idf, const TPts& pts) {
        std::vector<TV> vs;
        // The limits start from the first point, so pts must not be empty. For Across they end as
        // 0, 0, 1000, 0 and go to bytes 8 to 23 of the record: the minimum x and y, then the
        // maximum x and y.
        int32_t lim[4] = {pts[0].X, pts[0].Y, pts[0].X, pts[0].Y};
        for (const TLPoint& p : pts) {
            vs.push_back({p.X, p.Y, 0, uint8_t(vs.empty() ? 0 : 1)});
            lim[0] = std::min(lim[0], p.X);
            lim[1] = std::min(lim[1], p.Y);
            lim[2] = std::max(lim[2], p.X);
            lim[3] = std::max(lim[3], p.Y);
        }
        TBuf rec = Line115(vs, 0);
        PutU16(rec, 2, idf);
        PutU16(rec, 28, 0x0002);
        for (int k = 0; k < 4; ++k)
            PutI32(rec, size_t(8 + 4 * k), lim[k]);
        return rec;
    }
    std::unique_ptr<TLyxRepos> Drawing(const std::vector<TPts>& hranice, const std::vector<TPts>& bremena) {
        std::vector<TBuf> recs = {CatalogueRecordOf(
            {Feature(IdfHranice, Fea_Line, "Hranice", 1, 0x0001), Feature(IdfBremeno, Fea_Line, "Bř.věcné_Nh")})};
        for (const TPts& l : hranice)
            recs.push_back(Line(IdfHranice, l));
        for (const TPts& l : bremena)
            recs.push_back(Line(IdfBremeno, l));
        // The counter gives each call its own file name, as one test may open several drawings.
        // Both the extension and the content depend on Sample, which therefore has to be set
        // before the call.
        auto r = TLyxRepos::Create(Write("b" + std::to_string(++FFiles) + (Sample.TypRepository == 3 ? ".QY15" : ".QYD2"),
                                         DrawingOf(recs, Sample)),
                                   omExcl);
        EXPECT_TRUE(r->TestOpenSez(false, 0));
        r->FGds = &Source;
        r->XSezObj->SetSezGds(&Gds);
        r->XSezObj->ExtTiskProt = [this](bool, const std::string& s) {
            // A line that starts with ThrowAt fails instead of being collected, which imitates a
            // list breaking in mid-run. An empty ThrowAt would match any text, hence the second
            // condition.
            if (s.rfind(ThrowAt, 0) == 0 && !ThrowAt.empty())
                throw std::runtime_error("seznam selhal");
            Prot.push_back(s);
        };
        return r;
    }
    // A list point at a stored position.
    static void AddListPoint(TLyxRepos& r, uint16_t bo, TLPoint at, uint16_t stat = 0) {
        TDSezRec_2 b;
        InitBodrs(b);
        b.CbN = TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 12, bo, 0));
        // The list keeps drawing coordinates, so the stored position is converted first. A point
        // given at 300, 0 then lies on the crossing with the boundary there.
        b.XY = r.TrObj->LP_DP(at);
        b.XYpol = UndefDPoint;
        b.BStatS = uint16_t(bsXY | stat);
        b.KK = {3, 0};
        ASSERT_GE(r.XSezObj->PutBod(b), 0);
    }
    // The live easement lines with their vertices and the numbers the vertices carry.
    static std::vector<TElemObj*> Bremena(TLyxRepos& r, std::vector<std::unique_ptr<TElemObj>>& keep) {
        std::vector<TElemObj*> out;
        r.StartObjekty(NoLimits(), true, r.St);
        while (r.NextObjekt(r.St))
            if (r.St.ActObj->IdfEl() == IdfBremeno) {
                // The walk's active object changes with the next step, so a copy is taken. The
                // copies belong to keep, which must outlive the returned pointers.
                keep.push_back(r.St.ActObj->CopyToNew());
                keep.back()->ElInd = r.St.ActObj->ElInd;
                out.push_back(keep.back().get());
            }
        return out;
    }
    static TPts Vertices(const TElemObj& el) {
        TPts p;
        for (int32_t i = 0; i < el.nVertex(); ++i)
            p.push_back(el.GetLXY(i));
        return p;
    }
    int32_t Run(TLyxRepos& r) {
        // If -5 comes back, the call did not set the count.
        int32_t count = -5;
        r.KrizNovBremen(count);
        return count;
    }
    // The protocol's blocks of crossings, each from its empty line on.
    std::vector<std::vector<std::string>> Blocks() const {
        std::vector<std::vector<std::string>> out;
        // A block opens with an empty line and the title. Its ten lines are 0 empty, 1 title, 2
        // header, 3 dashes, 4 to 7 the defining points, 8 dashes, 9 the resulting point. Near the
        // protocol's end it is cut short instead of reading past it.
        for (size_t k = 0; k + 1 < Prot.size(); ++k)
            if (Prot[k].empty() && Prot[k + 1] == "3 - Průsečík přímek")
                out.push_back({Prot.begin() + long(k), Prot.begin() + long(std::min(k + 10, Prot.size()))});
        return out;
    }

    TQydSample Sample; // 12-digit point numbers; TypRepository 3 for 15 digits
    // Source and Gds are lent to the drawings by pointer, so they live in the fixture and outlast
    // the drawings, which are local to the tests.
    TRedrawCounter Source;
    TGDSourceS Gds{"Sez"};
    platform::TReceiverId Status = 0;
    std::string StatusText, ThrowAt;
    std::vector<std::string> Prot;
    int32_t FFiles = 0;
};

const TPts Across = {{0, 0}, {1000, 0}};
// The boundary at 700 comes first, so vertices in the order 300, 700 show that crossings are
// sorted along the line and not left in drawing order.
const std::vector<TPts> TwoBoundaries = {{{700, -500}, {700, 500}}, {{300, -500}, {300, 500}}};

TEST_F(BremenoTest, CrossingsBecomeNewPointsInTheirOrderAlongTheLine) {
    // A third boundary through the line's end adds no vertex: the end is there.
    std::vector<TPts> hranice = TwoBoundaries;
    hranice.push_back({{1000, -500}, {1000, 500}});
    auto r = Drawing(hranice, {Across});
    const int32_t points = r->XSezObj->GetCount();
    EXPECT_EQ(Run(*r), 1) << "one easement line";
    std::vector<std::unique_ptr<TElemObj>> keep;
    const std::vector<TElemObj*> b = Bremena(*r, keep);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(Vertices(*b[0]), (TPts{{0, 0}, {300, 0}, {700, 0}, {1000, 0}}));
    EXPECT_GT(b[0]->ElInd, 4) << "a new element in place of the old one";
    EXPECT_EQ(r->XSezObj->GetCount(), points + 4) << "the crossings, and the ends as the copy is added";
    for (int32_t i : {1, 2}) {
        const TCisloBoduKM cb = r->ToCislo(b[0]->GetVeCbN(i));
        // GetBod also makes the found point the active one, which the checks below read through
        // ActBod. Vertex and list point must agree in position and in list index.
        ASSERT_TRUE(r->XSezObj->GetBod(cb)) << i;
        const TDSezRec_2& p = r->XSezObj->XYZData()->ActBod->FBod();
        EXPECT_EQ(r->TrObj->DP_LP(p.XY), b[0]->GetLXY(i));
        EXPECT_EQ(+p.BStatS & 0xFF, 6);
        EXPECT_EQ(b[0]->GetVePID(i), r->XSezObj->XYZData()->ActBod->FDIndex);
        EXPECT_EQ(+b[0]->GetGeom(i) & 0x0F, 1);
    }
    EXPECT_NE(b[0]->GetVeCbN(1), b[0]->GetVeCbN(2));
    // The third boundary is not counted, since it meets the line at a vertex that already exists.
    EXPECT_EQ(StatusText, "Spočteno 2 průsečíků věcného břemene");
    ASSERT_GE(Prot.size(), 2u);
    EXPECT_EQ(Prot.front().rfind("Výpočet průsečíků věcného břemene ", 0), 0u);
    EXPECT_EQ(Prot.back().rfind("Konec průsečíků věcného břemene ", 0), 0u);
    EXPECT_GT(Prot.back().size(), std::string("Konec průsečíků věcného břemene ").size()) << "with the time";
    EXPECT_EQ(Blocks().size(), 2u);
}

TEST_F(BremenoTest, ListPointsNearACrossingAreTakenUnlessFuture) {
    auto r = Drawing(TwoBoundaries, {Across});
    AddListPoint(*r, 5, {300, 0});
    AddListPoint(*r, 6, {700, 0}, bsBudoucnost);
    // Counted after the two additions, so the 3 expected below are new points: one at 700 and the
    // two ends.
    const int32_t points = r->XSezObj->GetCount();
    EXPECT_EQ(Run(*r), 1);
    std::vector<std::unique_ptr<TElemObj>> keep;
    const std::vector<TElemObj*> b = Bremena(*r, keep);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(b[0]->nVertex(), 4);
    EXPECT_EQ(r->ToCislo(b[0]->GetVeCbN(1)), TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 12, 5, 0)));
    EXPECT_NE(r->ToCislo(b[0]->GetVeCbN(2)), TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 12, 6, 0)))
        << "a future point is not taken";
    EXPECT_EQ(r->XSezObj->GetCount(), points + 3) << "one crossing, and the ends";
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    const std::string used = " použit bod seznamu";
    int32_t taken = 0;
    for (const auto& block : blocks) {
        ASSERT_EQ(block.size(), 10u);
        const std::string& point = block[9];
        // The size is compared first, because for a shorter line the subtraction would wrap around
        // and substr would throw.
        if (point.size() > used.size() && point.substr(point.size() - used.size()) == used) {
            ++taken;
            EXPECT_EQ(point.rfind(r->XSezObj->TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 12, 5, 0))), 0),
                      0u);
        }
    }
    EXPECT_EQ(taken, 1);
}

TEST_F(BremenoTest, NothingToCrossWritesOnlyTheClosingLine) {
    // No easement lines; an easement beside the boundaries.
    for (const std::vector<TPts>& bremena : {std::vector<TPts>{}, std::vector<TPts>{{{2000, 0}, {3000, 0}}}}) {
        Prot.clear();
        auto r = Drawing(TwoBoundaries, bremena);
        const int32_t n = r->Count();
        EXPECT_EQ(Run(*r), int32_t(bremena.size()));
        EXPECT_EQ(r->Count(), n) << "the drawing unchanged";
        if (bremena.empty()) {
            ASSERT_EQ(Prot.size(), 1u);
            EXPECT_EQ(Prot[0].rfind("Konec průsečíků věcného břemene ", 0), 0u);
        } else {
            EXPECT_TRUE(Blocks().empty());
        }
    }
}

TEST_F(BremenoTest, AFailingListStillClosesTheProtocol) {
    auto r = Drawing(TwoBoundaries, {Across});
    // This matches the title of a block, so the failure comes in the middle of the output. The
    // closing line begins differently and still passes the callback.
    ThrowAt = "3 - ";
    EXPECT_THROW(Run(*r), std::runtime_error);
    ASSERT_FALSE(Prot.empty());
    EXPECT_EQ(Prot.back().rfind("Konec průsečíků věcného břemene ", 0), 0u);
}

// The block of a crossing is the one of the line intersections: the same title, header and dashes, in
// drawings of 12- and 15-digit point numbers.
TEST_F(BremenoTest, ProtocolBlockAsTheLineIntersections) {
    for (const uint8_t generation : {2, 3}) {
        Sample.TypRepository = generation;
        Prot.clear();
        auto e = Drawing(TwoBoundaries, {Across});
        Run(*e);
        const auto bremeno = Blocks();
        Prot.clear();
        std::vector<TPts> all = TwoBoundaries;
        // The easement is stored as a boundary here, so PrusOci meets the same geometry and the
        // top four lines of both blocks can be compared.
        all.push_back(Across);
        auto p = Drawing(all, {});
        TLvl_Set lvls;
        lvls.set(10);
        int32_t count = 0;
        uint32_t ms = 0;
        p->PrusOci(lvls, count, nullptr, false, false, ms);
        const auto prus = Blocks();
        ASSERT_FALSE(bremeno.empty()) << +generation;
        ASSERT_FALSE(prus.empty()) << +generation;
        const std::vector<std::string>& a = bremeno[0];
        const std::vector<std::string>& b = prus[0];
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(a[k], b[k]) << +generation << " " << k;
        // Point numbers of 15 digits instead of 12 widen the header by 3, from 80 to 83, while the
        // later row of dashes stays at 78.
        EXPECT_EQ(a[3], std::string(generation == 3 ? 83 : 80, '-')) << "the header's own dashes";
        EXPECT_EQ(a[8], std::string(78, '-')) << "after the four defining points";
        // The row is searched for, not expected at index 8, so the two blocks may differ in the
        // lines between.
        EXPECT_NE(std::find(b.begin(), b.end(), std::string(78, '-')), b.end()) << +generation;
    }
}

} // namespace
