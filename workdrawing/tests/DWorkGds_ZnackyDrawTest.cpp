/*
 * Checks what reaches the font library and the recording canvas when a drawing works off its
 * queued symbols, line symbols and vertex dots. The fixture installs a logging font library, then
 * opens a drawing at scale 1000 on a recorded view. A test fills a queue such as MZnS or MTecky,
 * or lets ZnackyNaUseku fill it, runs the call under test and compares logs and queue counts.
 */
#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/tests/RenderFixture.h"

#include "display/DGBroker_View.h"
#include "display/GdsResFont.h"
#include "display/tests/FakeFontLib.h"
#include "foundation/DMemRec.h"
#include "store/FeatQyd.h"

namespace tarvo::test {
namespace {

using platform::TCanvasOp;

// The fake font library; each symbol drawn also notes how many canvas calls came before it.
class TSymbolLog : public TFakeFontLib {
public:
    // Clearing Lib->Calls does not clear these counts, so their indexes run on from the first
    // symbol drawn in the test.
    void DrawZn(TGDSource* gds, const TGdsSymRec& r) override {
        TFakeFontLib::DrawZn(gds, r);
        CanvasCallsBefore.push_back(Canvas ? Canvas->Calls.size() : 0);
    }
    platform::TRecordingCanvas* Canvas = nullptr;
    std::vector<size_t> CanvasCallsBefore;
};

class WorkGdsZnackyDrawTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        BindCashOutputs();
        auto lib = std::make_unique<TSymbolLog>();
        lib->Symbols = {"-", "1.01", "2.01"};
        Lib = lib.get();
        SetGdsFontLib(std::move(lib));
        G = Open(Path("Z.QYD"), otNew, Catalogue({Feature(1, 9, "Plot")}));
        G->Repos()->SetDrawScale(1000);
        Views = std::make_unique<TTwoViews>(Broker);
        // The canvas is a member of Views, so it can be linked to the log once Views exists.
        Lib->Canvas = &Views->CanWhite;
        G->SetView(&Views->White);
        G->SetDrawParam(0);
    }
    void TearDown() override {
        // The drawing was given a pointer to a view inside Views, so it goes before them.
        G.reset();
        Views.reset();
        SetGdsFontLib(nullptr);
        UnbindCashOutputs();
        WorkGdsTest::TearDown();
    }
    static TGdsSymRec Sym(uint16_t symb, TDPoint p, float ochX = 0, float ochY = 0) {
        TGdsSymRec r;
        r.S.symb = symb;
        r.S.mx = r.S.my = 5;
        r.P = p;
        r.och_xy = {ochX, ochY};
        return r;
    }
    std::vector<std::string> Drawn() const {
        std::vector<std::string> s;
        for (const auto& c : Lib->Calls)
            s.push_back(c.What + " " + c.Tx);
        return s;
    }
    std::vector<TDPoint> DrawnAt() const {
        std::vector<TDPoint> s;
        for (const auto& c : Lib->Calls)
            s.push_back(c.P);
        return s;
    }

    TSymbolLog* Lib = nullptr;
    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TTwoViews> Views;
};

TEST_F(WorkGdsZnackyDrawTest, PendingSymbolsAreDrawnOrKeptForAfterThePass) {
    G->Repos()->symbZrus1 = 7;
    // The three records take three ways: symbol 1 is drawn at once, symbol 2 waits in MOchr
    // because of its clearance of 0.75, and symbol 7 equals symbZrus1 and waits in MPresOchr.
    for (const TGdsSymRec& r : {Sym(1, {1, 1}), Sym(2, {2, 2}, 0.75f), Sym(7, {3, 3})})
        G->MZnS->AppendRecord(&r);
    G->VyprazdniZnacky();
    EXPECT_EQ(Drawn(), std::vector<std::string>{"DrawZn 1"}) << "a symbol without a clearance is drawn at once";
    EXPECT_EQ(G->MZnS->Count(), 0);
    EXPECT_EQ(G->MOchr->Count(), 1);
    EXPECT_EQ(G->MPresOchr->Count(), 1);

    // After the pass: the clearance in the background colour, then its symbol, then the cancelled one.
    Lib->Calls.clear();
    Views->CanWhite.Clear();
    G->KresliOdlozeneZnacky();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"DrawZn 2", "DrawZn 7"}));
    const auto fills = Views->CanWhite.Of(TCanvasOp::PolyPolygon);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->Brush.Color, Views->White.FVColTab[255]);
    // One count comes from VyprazdniZnacky and two from the pass after it. The canvas was cleared
    // between them, so index 1 counts just the calls made before symbol 2 in the later pass.
    ASSERT_EQ(Lib->CanvasCallsBefore.size(), 3u);
    EXPECT_GT(Lib->CanvasCallsBefore[1], 0u) << "the clearance is drawn before the symbols";
    EXPECT_EQ(G->MOchr->Count() + G->MPresOchr->Count(), 0);
}

TEST_F(WorkGdsZnackyDrawTest, OutputDevice2DrawsNoClearance) {
    Views->White.OutDevice = 2;
    const TGdsSymRec r = Sym(2, {2, 2}, 0.75f, 0.7f);
    G->MZnS->AppendRecord(&r);
    G->VyprazdniZnacky();
    EXPECT_EQ(Drawn(), std::vector<std::string>{"DrawZn 2"});
    // The record was drawn directly above, clearance or not, so MOchr is filled by hand to give
    // the later pass something to work on.
    G->MOchr->AppendRecord(&r);
    Views->CanWhite.Clear();
    G->KresliOdlozeneZnacky();
    EXPECT_EQ(Views->CanWhite.Count(TCanvasOp::PolyPolygon), 0u);
}

TEST_F(WorkGdsZnackyDrawTest, RepeatedLineSymbols) {
    TLineSymbRec d;
    d.ILS = 1;
    d.Typ = 1;
    d.ISY = 5;
    d.pos = 500; // 5 m at drawing scale 1000
    d.per = 200;
    G->Repos()->LFeaM->PLS = {d};
    struct Case {
        const char* what;
        TDPoint b;
        int32_t pos;
        std::vector<double> at; // distances along the segment
    };
    // With pos 500 and per 200 the start is 5 m and the step 2 m. On 10 m that gives 5, 7 and 9,
    // as 11 is past the end; on 3 m the start does not fit and the middle, 1.5, is used.
    const Case cases[] = {{"start beyond the segment: its middle", {3, 0}, 500, {1.5}},
                          {"every period from the start", {10, 0}, 500, {5, 7, 9}},
                          {"shorter than 0.1", {0.05, 0}, 500, {}},
                          {"more than 2000 repeats", {100, 0}, 1, {}}};
    for (const Case& c : cases) {
        G->Repos()->LFeaM->PLS[0].pos = c.pos;
        G->MZnS->Clear();
        // Symbols are queued in MZnS, not drawn, and the segment runs from the origin along X, so
        // a record's P.X is its distance from the start.
        G->ZnackyNaUseku({0, 0}, c.b, 1, true, 5);
        std::vector<double> at;
        for (int32_t i = 0; i < G->MZnS->Count(); ++i)
            at.push_back(double(static_cast<const TGdsSymRec*>(G->MZnS->GetRecPtr(i))->P.X));
        EXPECT_EQ(at, c.at) << c.what;
    }
    G->MZnS->Clear();
    G->ZnackyNaUseku({0, 0}, {1, 0}, 2, true, 5);
    EXPECT_EQ(G->MZnS->Count(), 0) << "a line symbol beyond the catalogue's";
}

TEST_F(WorkGdsZnackyDrawTest, VertexDotsOncePerScreenPixel) {
    const auto dots = [&](const std::vector<TDPoint>& pts) {
        for (const TDPoint& p : pts)
            G->MTecky->AppendRecord(&p);
        Views->CanWhite.Clear();
        G->KresliTecky();
        EXPECT_EQ(G->MTecky->Count(), 0);
        size_t n = 0;
        for (const auto& c : Views->CanWhite.Calls)
            n += c.Points.size();
        return n;
    };
    const size_t two = dots({{1, 1}, {5, 5}});
    EXPECT_GT(two, 0u);
    // The first call left MTecky empty, so this one starts afresh. The point at 1.01 falls in the
    // pixel of the point at 1, and three points give the output of two.
    EXPECT_EQ(dots({{1, 1}, {1.01, 1.01}, {5, 5}}), two) << "0.01 m is a tenth of a pixel here";
}

} // namespace
} // namespace tarvo::test
