#include "store/DWorkObj.h"
#include "store/DWorkObj_Prus.h"

#include "display/PixHled_Lists.h" // TObjSelectMem
#include "foundation/DPomUtil.h"
#include "foundation/DSysUtil_Compare.h"
#include "platform/Format.h"
#include "pointlists/SezObj0.h"
#include "store/tests/ReposFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

using TPts = std::vector<std::pair<int32_t, int32_t>>;

// A line record with the true limits of its points.
TBuf WithLimits(TBuf rec, const TPts& pts) {
    int32_t lim[4] = {pts[0].first, pts[0].second, pts[0].first, pts[0].second};
    for (const auto& [x, y] : pts) {
        lim[0] = std::min(lim[0], x);
        lim[1] = std::min(lim[1], y);
        lim[2] = std::max(lim[2], x);
        lim[3] = std::max(lim[3], y);
    }
    for (int k = 0; k < 4; ++k)
        PutI32(rec, size_t(8 + 4 * k), lim[k]);
    return rec;
}

// A progress label that fails once, when a run of the given title reaches its second step.
struct TFailingLabel : TProgressLabel {
    std::string Caption() const override { return FText; }
    void SetCaption(const std::string& text) override {
        FText = text;
        if (!Failed && text.rfind(FailAt, 0) == 0) {
            Failed = true;
            throw std::runtime_error("přerušeno");
        }
    }
    void Repaint() override {}
    std::string FText, FailAt;
    bool Failed = false;
};

struct TGauge : TProgressGauge {
    int32_t Progress() const override { return FP; }
    void SetProgress(int32_t p) override { FP = p; }
    bool Visible() const override { return true; }
    void SetVisible(bool) override {}
    int32_t FP = 0;
};

// Lines of feature 1 on level 10, in centimetres; with point numbers unless drawn without them.
class PrusTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        CreateCompareObj();
    }
    static TBuf Line(const TPts& pts, bool numbers) {
        std::vector<TV> vs;
        for (const auto& [x, y] : pts)
            vs.push_back({x, y, 0, uint8_t(vs.empty() ? 0 : 1)});
        TBuf rec = Line115(vs, 0);
        PutU16(rec, 28, numbers ? 0x0002 : 0x0102);
        return WithLimits(rec, pts);
    }
    std::unique_ptr<TLyxRepos> Drawing(const std::vector<TPts>& lines, bool numbers = true) {
        std::vector<TBuf> recs = {CatalogueRecord()};
        for (const TPts& l : lines)
            recs.push_back(Line(l, numbers));
        auto r = TLyxRepos::Create(Write("p" + std::to_string(++FFiles) + ".QYD2", DrawingOf(recs)), omExcl);
        EXPECT_TRUE(r->TestOpenSez(false, 0));
        r->XSezObj->ExtTiskProt = [this](bool, const std::string& s) { Prot.push_back(s); };
        return r;
    }
    // The live lines as their stored vertices.
    static std::vector<TPts> Lines(TLyxRepos& r) {
        std::vector<TPts> out;
        r.StartObjekty(NoLimits(), true, r.St);
        while (r.NextObjekt(r.St)) {
            const TElemObj& el = *r.St.ActObj;
            if (TypeCode(el.TypEl()) != 115 && TypeCode(el.TypEl()) != 121)
                continue;
            TPts p;
            for (int32_t i = 0; i < el.nVertex(); ++i)
                p.push_back({el.GetLXY(i).X, el.GetLXY(i).Y});
            out.push_back(p);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // The point ids of the vertices at a stored point.
    static std::vector<int32_t> PidsAt(TLyxRepos& r, TLPoint at, std::vector<TCisloBoduK>* numbers = nullptr) {
        std::vector<int32_t> pids;
        r.StartObjekty(NoLimits(), true, r.St);
        while (r.NextObjekt(r.St)) {
            for (int32_t i = 0; i < r.St.ActObj->nVertex(); ++i) {
                if (r.St.ActObj->GetLXY(i) != at)
                    continue;
                pids.push_back(r.St.ActObj->GetVePID(i));
                if (numbers)
                    numbers->push_back(r.St.ActObj->GetVeCbN(i));
            }
        }
        return pids;
    }
    bool Protocolled() const { return std::find(Prot.begin(), Prot.end(), "3 - Průsečík přímek") != Prot.end(); }
    static TLvl_Set Level10() {
        TLvl_Set l;
        l.set(10);
        return l;
    }
    int32_t Run(TLyxRepos& r, bool test = false, TObjSelectMem* points = nullptr) {
        int32_t count = -1;
        uint32_t ms = 0;
        r.PrusOci(Level10(), count, points, test, true, ms);
        return count;
    }

    std::vector<std::string> Prot;
    int32_t FFiles = 0;
};

} // namespace

TEST_F(PrusTest, TwoCrossingLinesMeetAtOneNewPoint) {
    auto r = Drawing({{{0, 0}, {1000, 0}}, {{500, -500}, {500, 500}}});
    const int32_t points = r->XSezObj->GetCount();
    EXPECT_EQ(Run(*r), 2);
    EXPECT_EQ(Lines(*r), (std::vector<TPts>{{{0, 0}, {500, 0}},
                                            {{500, -500}, {500, 0}},
                                            {{500, 0}, {500, 500}},
                                            {{500, 0}, {1000, 0}}}));
    EXPECT_EQ(r->XSezObj->GetCount(), points + 3) << "the crossing and the far ends of the tails";
    std::vector<TCisloBoduK> numbers;
    const std::vector<int32_t> pids = PidsAt(*r, {500, 0}, &numbers);
    ASSERT_EQ(pids.size(), 4u);
    EXPECT_TRUE(std::all_of(pids.begin(), pids.end(), [&](int32_t p) { return p == pids[0] && p > 0; }));
    EXPECT_TRUE(std::all_of(numbers.begin(), numbers.end(), [&](const TCisloBoduK& c) { return c == numbers[0]; }));
    ASSERT_TRUE(r->XSezObj->GetBod(r->ToCislo(numbers[0])));
    const TDSezRec_2& b = r->XSezObj->XYZData()->ActBod->FBod();
    EXPECT_EQ(+b.Ngraf, 4);
    EXPECT_EQ(+b.BStatS, 6);
    EXPECT_EQ(r->TrObj->DP_LP(b.XY), (TLPoint{500, 0}));
    EXPECT_TRUE(Protocolled());
}

TEST_F(PrusTest, VerticesAndLineEnds) {
    // On an inner vertex of the first line and inside the segment of the second: only the second gets a
    // new vertex.
    auto r = Drawing({{{0, 0}, {500, 0}, {1000, 0}}, {{500, -500}, {500, 500}}});
    EXPECT_EQ(Run(*r), 2);
    EXPECT_EQ(Lines(*r), (std::vector<TPts>{{{0, 0}, {500, 0}},
                                            {{500, -500}, {500, 0}},
                                            {{500, 0}, {500, 500}},
                                            {{500, 0}, {1000, 0}}}));

    // A line ending inside another's segment: the other is split, the ending line is not, and the
    // crossing is its defining point, so no crossing block is written.
    Prot.clear();
    auto t = Drawing({{{0, 0}, {1000, 0}}, {{500, 0}, {500, 500}}});
    EXPECT_EQ(Run(*t), 1);
    EXPECT_EQ(Lines(*t), (std::vector<TPts>{{{0, 0}, {500, 0}}, {{500, 0}, {500, 500}}, {{500, 0}, {1000, 0}}}));
    EXPECT_FALSE(Protocolled());
}

TEST_F(PrusTest, LinesWithoutNumbers) {
    auto r = Drawing({{{0, 0}, {1000, 0}}, {{500, -500}, {500, 500}}}, false);
    const int32_t points = r->XSezObj->GetCount();
    EXPECT_EQ(Run(*r), 2);
    EXPECT_EQ(Lines(*r).size(), 4u);
    EXPECT_EQ(r->XSezObj->GetCount(), points) << "no list point";
    EXPECT_TRUE(Prot.empty());
    r->StartObjekty(NoLimits(), true, r->St);
    while (r->NextObjekt(r->St)) {
        for (int32_t i = 0; i < r->St.ActObj->nVertex(); ++i) {
            if (r->St.ActObj->GetLXY(i) == TLPoint{500, 0}) {
                EXPECT_TRUE(r->JeBezCb(r->ToCislo(r->St.ActObj->GetVeCbN(i))));
            }
        }
    }
}

TEST_F(PrusTest, TestRunsChangeNothing) {
    auto r = Drawing({{{0, 0}, {1000, 0}}, {{500, -500}, {500, 500}}, {{800, -500}, {800, 500}}});
    const auto before = Lines(*r);
    TObjSelectMem points;
    EXPECT_EQ(Run(*r, true, &points), 4) << "one record per line and crossing";
    EXPECT_EQ(points.Count(), 2) << "each crossing point once";
    EXPECT_EQ(Lines(*r), before);

    auto empty = Drawing({});
    EXPECT_EQ(Run(*empty), 0);
    EXPECT_EQ(Run(*empty, true, &points), 0);
}

TEST_F(PrusTest, AFailingGridPassStillSplits) {
    // The crossing lies in the first cells of the grid; the run fails in the cells of the far lines.
    auto r = Drawing({{{0, 0}, {1000, 0}},
                      {{500, -500}, {500, 500}},
                      {{0, -5000000}, {1000, -5000000}},
                      {{0, -10000000}, {1000, -10000000}}});
    TFailingLabel label;
    label.FailAt = "Křížení hran 4/";
    TGauge gauge;
    CreateProgressList(&label, &gauge);
    EXPECT_EQ(ErrorText([&] { Run(*r); }), "přerušeno");
    EXPECT_TRUE(label.Failed);
    EXPECT_EQ(Lines(*r).size(), 6u) << "the crossing found before the failure was split";
    EXPECT_FALSE(r->UpdateMode());
    CreateProgressList(nullptr, nullptr);
}

namespace {

// A drawing of many lines over several grid cells: random polylines, a line that crosses itself, a
// collinear overlap, lines meeting at an inner vertex, an arc and lines along the cells' borders.
std::vector<std::vector<TV>> ManyLines() {
    uint32_t seed = 12345;
    auto next = [&](int32_t range) {
        seed = seed * 1103515245u + 12345u;
        return int32_t((seed >> 8) % uint32_t(range));
    };
    std::vector<std::vector<TV>> lines;
    for (int k = 0; k < 24; ++k) {
        std::vector<TV> l;
        const int n = 2 + next(5);
        for (int i = 0; i < n; ++i)
            l.push_back({next(30000), next(30000), 0, uint8_t(i == 0 ? 0 : 1)});
        lines.push_back(l);
    }
    lines.push_back({{1000, 1000, 0, 0}, {9000, 9000, 0, 1}, {9000, 1000, 0, 1}, {1000, 9000, 0, 1}});
    lines.push_back({{2000, 15000, 0, 0}, {12000, 15000, 0, 1}});
    lines.push_back({{8000, 15000, 0, 0}, {20000, 15000, 0, 1}});
    lines.push_back({{14000, 4000, 0, 0}, {16000, 6000, 0, 1}, {18000, 4000, 0, 1}});
    lines.push_back({{16000, 6000, 0, 0}, {16000, 9000, 0, 1}});
    lines.push_back({{20000, 20000, 0, 0}, {25000, 25000, 0, 2}, {29000, 20000, 0, 1}, {29000, 10000, 0, 1}});
    lines.push_back({{19000, 23000, 0, 0}, {30000, 23000, 0, 1}});
    lines.push_back({{10000, 0, 0, 0}, {10000, 30000, 0, 1}});
    lines.push_back({{0, 20000, 0, 0}, {30000, 20000, 0, 1}});
    return lines;
}

// FNV-1a of a text.
uint64_t Digest(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

// The whole result of a run, in the order the store and the list hold it: every live line with its
// vertices, point ids and numbers, every list point, and the protocol. Its digest was taken before the
// pass learned to intersect each pair once and only where the segments meet; it must not change.
TEST_F(PrusTest, ManyLinesGiveTheSameCrossingsInTheSameOrder) {
    std::vector<TBuf> recs = {CatalogueRecord()};
    for (const std::vector<TV>& l : ManyLines()) {
        TPts pts;
        for (const TV& v : l)
            pts.push_back({v.x, v.y});
        TBuf rec = Line115(l, 0);
        PutU16(rec, 28, 0x0002);
        recs.push_back(WithLimits(rec, pts));
    }
    auto open = [&](const char* name) {
        auto r = TLyxRepos::Create(Write(name, DrawingOf(recs)), omExcl);
        EXPECT_TRUE(r->TestOpenSez(false, 0));
        r->XSezObj->ExtTiskProt = [this](bool, const std::string& s) { Prot.push_back(s); };
        return r;
    };
    auto test = open("many-test.QYD2");
    TObjSelectMem found;
    std::string probe = std::to_string(Run(*test, true, &found)) + ":";
    for (int32_t i = 0; i < found.Count(); ++i) {
        const TObjSelect* o = static_cast<const TObjSelect*>(found.GetRecPtr(i));
        probe += platform::Format("%d %.6f %.6f;", {int32_t(o->Data.IDO4), o->Data.P[0].X, o->Data.P[0].Y});
    }

    auto r = open("many.QYD2");
    std::string text = probe + "|" + std::to_string(Run(*r)) + "|";
    int32_t lines = 0;
    r->StartObjekty(NoLimits(), true, r->St);
    while (r->NextObjekt(r->St)) {
        const TElemObj& el = *r->St.ActObj;
        if (TypeCode(el.TypEl()) != 115)
            continue;
        ++lines;
        text += std::to_string(el.ElInd) + ":";
        for (int32_t i = 0; i < el.nVertex(); ++i)
            text += platform::Format("%d,%d,%d,%s;", {el.GetLXY(i).X, el.GetLXY(i).Y, el.GetVePID(i),
                                                      r->XSezObj->TiskCisBod(r->ToCislo(el.GetVeCbN(i)))});
        text += "\n";
    }
    TXyzObj0& list = *r->XSezObj;
    for (list.First(); !list.Eof(); list.Next()) {
        const TDSezRec_2& b = list.XYZData()->ActBod->FBod();
        text += platform::Format("%s %.3f %.3f %d %d\n",
                                 {list.TiskCisBod(b.CbN), b.XY.X, b.XY.Y, int32_t(b.Ngraf), int32_t(b.BStatS)});
    }
    for (const std::string& l : Prot)
        text += l + "\n";
    EXPECT_EQ(found.Count(), 861);
    EXPECT_EQ(lines, 1755);
    EXPECT_EQ(Digest(text), 8141799351075064131u);
}

// A straight line along a row of 1,000 grid cells of 100 m and a square wave whose vertical segments cross
// it in the middle of every cell: the pass judges each pair of segments whose boxes meet once (a pass
// over every ordered pair in every shared cell made about 2 * 1,000 * 1 * 1,999 tests for the two lines
// alone) and finds every crossing.
TEST_F(PrusTest, LongLinesTestEachPairOfSegmentsOnce) {
    constexpr int32_t cells = 1000, cell = 10000, mid = 5000, h = 2000;
    TPts wave;
    for (int32_t k = 0; k < cells; ++k) {
        const int32_t x = k * cell + mid, up = mid + h, down = mid - h;
        wave.push_back({x, k % 2 ? down : up});
        wave.push_back({x, k % 2 ? up : down});
    }
    auto r = Drawing({{{0, mid}, {cells * cell, mid}}, wave});
    TElem_Set lines;
    lines.set(115);
    r->OciKatIDF(Level10(), lines);
    ASSERT_EQ(r->Oci->Krok(), 100.0);
    TAbstractReposProtni pass(*r);
    pass.FJenTest = true;
    pass.KrizeniHran();
    // The straight line with itself; each of the wave's 1,999 segments with itself and its neighbours;
    // the straight line with each vertical segment.
    EXPECT_EQ(pass.nTests, 1 + (1999 + 1998) + cells);
    EXPECT_EQ(pass.npr, 2 * cells) << "each crossing once on each line";
}

// A line's partners in a cell: a long line is judged with each short one it crosses; lines whose limits
// lie exactly the margin (1 m) apart are judged, 1.01 m apart not.
TEST_F(PrusTest, PartnersInACellReachTheWidestLineAndTheMarginsEnd) {
    const auto pass = [&](const std::vector<TPts>& lines) {
        auto r = Drawing(lines);
        TElem_Set typy;
        typy.set(115);
        r->OciKatIDF(Level10(), typy);
        TAbstractReposProtni p(*r);
        p.FJenTest = true;
        p.KrizeniHran();
        return std::pair{p.nTests, p.npr};
    };
    // Nine short lines a step apart and a long one: each short line with itself, the long one with itself,
    // each short line with the long one, and neighbours exactly 1 m apart with each other.
    const auto linie = [](int32_t krok) {
        std::vector<TPts> l;
        for (int32_t k = 0; k < 9; ++k)
            l.push_back({{8000 + k * krok, -50}, {8000 + k * krok, 50}});
        l.push_back({{0, 0}, {8950, 0}});
        return l;
    };
    EXPECT_EQ(pass(linie(100)), (std::pair<int64_t, int32_t>{9 + 1 + 9 + 8, 2 * 9}));
    EXPECT_EQ(pass(linie(101)), (std::pair<int64_t, int32_t>{9 + 1 + 9, 2 * 9}));
}

namespace {

// The 12-digit drawings of the free-end pass: lines of type 121.
TBuf Line121(const TPts& pts) {
    TBuf body(6, 0);
    PutU8(body, 0, 28);
    PutU16(body, 2, uint16_t(pts.size()));
    for (size_t k = 0; k < pts.size(); ++k)
        Append(body, Vertex12(pts[k].first, pts[k].second, k == 0 ? 0 : 1, 28));
    TBuf r = Head(121, 10, 1, 0, LineLim, int32_t(body.size()), 0x0102, 0, 3);
    Append(r, body);
    return WithLimits(r, pts);
}

} // namespace

TEST_F(PrusTest, FreeEndsMarkedOrSplit) {
    auto open = [&](const std::vector<TPts>& lines) {
        std::vector<TBuf> recs = {CatalogueRecord()};
        for (const TPts& l : lines)
            recs.push_back(Line121(l));
        return TLyxRepos::Create(Write("f" + std::to_string(++FFiles) + ".QYD", DrawingOf(recs, {.TypRepository = 1})),
                                 omExcl);
    };
    const std::vector<TPts> lines = {{{0, 0}, {1000, 0}}, {{500, -500}, {500, 500}}, {{3000, 0}, {4000, 0}}};
    auto r = open(lines);
    int32_t n = 0;
    uint32_t ms = 0;
    r->Pruseciky_0(Level10(), n, false, true, ms);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(Entry(*r, 3).eStat & 0xC000, 0x8000u) << "crossing";
    EXPECT_EQ(Entry(*r, 4).eStat & 0xC000, 0x8000u);
    EXPECT_EQ(Entry(*r, 5).eStat & 0xC000, 0xC000u) << "isolated";

    // Splitting: each crossing line once, the tails examined like the others.
    auto s = open(lines);
    s->Pruseciky_0(Level10(), n, true, false, ms);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(Lines(*s), (std::vector<TPts>{{{0, 0}, {500, 0}},
                                            {{500, -500}, {500, 0}},
                                            {{500, 0}, {500, 500}},
                                            {{500, 0}, {1000, 0}},
                                            {{3000, 0}, {4000, 0}}}));
}
