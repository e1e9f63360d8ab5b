/*
 * Each test writes a GRE drawing into a temporary folder, opens it as a display layer and checks
 * what the layer draws, finds or tells about itself. The fixture puts a fake font library and a
 * hand-filled symbol slot in place first, then starts the view; the layer must go before the view
 * and broker it was opened on. Lines and hatches end up as batches on the recording canvas, texts
 * and symbols as calls of the fake font, so a drawing test reads both. One metre of the drawing is
 * 10 canvas pixels, with no offset or flip.
 */
#include "formats/gre/GreGds.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "display/DgContext.h"
#include "display/DgData_SelDef.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/FakeFontLib.h"
#include "formats/gre/tests/GreViewTest.h"
#include "formats/gre/tests/GreWriter.h"
#include "formats/shx/Dshx.h"
#include "formats/shx/Dshx_Znx.h"
#include "foundation/DStream.h" // fmCreate
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Messages.h"
#include "platform/testsupport/CanvasRecording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

using platform::TCanvasCall;
using platform::TCanvasOp;
using platform::TPoint;

// With a len below sizeof(T) only the leading bytes are kept, which cuts the unused vertices off a
// polyline body. A len above it would read past v.
template <class T> std::vector<uint8_t> BodyOf(const T& v, size_t len = sizeof(T)) {
    std::vector<uint8_t> b(len);
    std::memcpy(b.data(), &v, len);
    return b;
}

// Takes metres as x, y and stores whole millimetres with y first: At(8, 26.8) gives {26800, 8000}.
// Rounding matters because 26.8 * 1000 may fall just under the whole number.
TBoYX At(double x, double y) {
    return {int32_t(std::lround(y * 1000)), int32_t(std::lround(x * 1000))};
}

// The Kamenický bytes of a text.
std::string Kam(const std::string& utf8) {
    // The text goes through a single-byte code page first, where a character without a code turns
    // into '?'; only then are the high characters recoded.
    return RecodeHighChars(Tab1250Kam, Utf8ToCodePage(utf8, '?'));
}

// The text is stored with its length in t[0] and the characters from t[1], without a closing zero.
// The bytes must fit the array, as nothing here limits them.
GtTxt TextAt(double x, double y, const std::string& bytes, uint16_t vel = 300) {
    GtTxt t{};
    t.P = At(x, y);
    t.AtrP = {vel, 0};
    t.t[0] = uint8_t(bytes.size());
    std::memcpy(t.t + 1, bytes.data(), bytes.size());
    return t;
}

// A polyline of plain drawn vertices.
GtPolyl LineOf(const std::vector<TDPoint>& v, uint8_t zns = 0) {
    // No more than GtMaxVrch vertices are filled, though vrch takes the full count, so a longer
    // line needs a body built by hand.
    GtPolyl pl{};
    pl.vrch = uint8_t(v.size());
    for (size_t i = 0; i < v.size() && i < GtMaxVrch; ++i) {
        pl.v[i].yx = At(v[i].X, v[i].Y);
        pl.v[i].AtrS = {0, zns, 1, 0};
    }
    return pl;
}

class GreGdsTest : public TGreViewTest {
protected:
    void SetUp() override {
        StartBroker();
        InitDrawingPalette();
        ResetGreSettings();
        LvlColorGlob().Default.fill(1);
        auto lib = std::make_unique<TFakeFontLib>();
        lib->Symbols = {"-", "ZN", "BOD"};
        font = lib.get();
        // The library takes ownership here; the plain pointer kept in font stays usable until
        // StopView removes the library.
        SetGdsFontLib(std::move(lib));
        // The symbol library: point symbol 7 "BOD" turned along the line, line symbol 5 "-ZN" of kind 3
        // spaced 2 m at 1:1000.
        TShxZnxContext& c = ShxZnxCtx();
        // The slot is filled directly, so no symbol file is read. Each iz entry leads from a
        // symbol code to its row in z: code 7 is found through iz[7] = 1 in z[1].
        c.ZnxSloty[1] = TZnxObj::Create_KD("ZNAN");
        TZnxObj& z = *c.ZnxSloty[1];
        z.znba.iz[7] = 1;
        z.znba.z[1].kod = 7;
        z.znba.z[1].hodn = 1;
        z.znba.z[1].SetJmeno("BOD");
        z.znsa.iz[5] = 1;
        z.znsa.z[1].kod = 5;
        z.znsa.z[1].hodn = 3;
        z.znsa.z[1].vel1 = z.znsa.z[1].vel2 = 20;
        z.znsa.z[1].SetJmeno("-ZN");
        StartView();
    }
    void TearDown() override {
        gds.reset();
        StopView();
    }

    // A drawing of levels -1 to -5 with a ".COL" hiding level -3.
    std::string WriteDrawing(uint16_t mapmer = 1000) {
        // Ten elements are added at the top level, the complex one counting once. The tests expect
        // a count of 11 and the second element at index 3, so the nth one added has index n + 1. A
        // new element in the middle would shift the indices checked below.
        const std::string name = dir.Path + "/VYKRES.GRN";
        dir.Write("VYKRES.COL", "-1 1\r\n-2 2\r\n-3 0\r\n-4 4\r\n-5 5\r\n");
        TGre_Obj g(name, GreZapis, true, false, false);
        g.ge0.v.mapmer = mapmer;
        TGreWriter w(g);
        GtPoint p{};
        p.yx = At(5, 5);
        p.AtrS.znb = 7;
        w.Add(-1, epoint, &p, sizeof p);
        GtPolyl pl = LineOf({{10, 10}, {20, 10}, {20, 20}});
        pl.v[1].cb = {1, 2, 3};
        // The body is a 2-byte head and 22 bytes a vertex, so only the three used vertices are
        // written, not the whole array.
        w.Add(-2, epline, &pl, 2 + 3 * 22);
        GtKrSR kr{};
        kr.yx = At(30, 30);
        kr.ra = 3000;
        w.Add(-3, ekrsr, &kr, sizeof kr);
        const GtPolyl pat = LineOf({{2, 20}, {8, 20}, {8, 26.8}}, 5);
        w.Add(-4, epline, &pat, 2 + 3 * 22);
        const GtTxt t = TextAt(15, 30, Kam("Čáp"));
        w.Add(-5, etxt, &t, 14 + t.t[0]);
        Gtpovy v{};
        v.yx = At(25, 5);
        // Millimetres: 245.678 m, which the drawing test expects as two texts, "245 " and " 68",
        // the decimals rounded to two places.
        v.zb = 245678;
        v.AtrP = {300, 0};
        v.mcmd = 0x32;
        w.Add(-5, epovy, &v, sizeof v);
        GtSrafa s{};
        s.pa = At(30, 10);
        s.pb = At(38, 10);
        s.pa1 = At(30, 14);
        s.pb1 = At(38, 14);
        s.mez = 40;
        s.dil = 50;
        w.Add(-5, esraf, &s, sizeof s);
        GtPolyl1 p1{};
        p1.vrch = 2;
        p1.IDUseku = 77;
        p1.v[0].p.yx = At(2, 35);
        p1.v[0].p.AtrS.geo = 1;
        p1.v[1].p.yx = At(12, 35);
        p1.v[1].p.zb = 1234;
        // This kind has an 8-byte head and 40 bytes a vertex, unlike the 2 and 22 of epline.
        w.Add(-1, epline1, &p1, 8 + 2 * 40);
        GtPoCB pc{};
        pc.cb = {0x8001, 12, 34};
        pc.p = At(35, 25);
        pc.atrP = {300, 0};
        w.Add(-1, epocb, &pc, sizeof pc);
        w.AddKomplex(-1, ekpline, {{epline, BodyOf(LineOf({{36, 36}, {39, 36}}), 2 + 2 * 22)}});
        return name;
    }

    void Open(const std::string& name) {
        gds = TGreGds::CreateObj(broker.get(), name, 0);
        // Selects the symbol slot filled in SetUp, before the view is attached.
        gds->Obj().IndZnx = 1;
        gds->SetView(view.get());
    }
    void Draw() {
        // Both records are emptied first, so the checks see just the calls of this redraw.
        canvas.Clear();
        font->Calls.clear();
        gds->SetView(view.get());
        gds->ReDraw(false);
    }
    // The points of every line batch inside the canvas box.
    std::vector<TPoint> PointsIn(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
        std::vector<TPoint> out;
        for (const TCanvasCall* c : canvas.Of(TCanvasOp::PolyPolyline))
            for (const TPoint& p : c->Points)
                if (p.X >= x1 && p.X <= x2 && p.Y >= y1 && p.Y <= y2)
                    out.push_back(p);
        return out;
    }
    std::vector<TFakeFontLib::TCall> CallsOf(const std::string& what) const {
        std::vector<TFakeFontLib::TCall> out;
        for (const auto& c : font->Calls)
            if (c.What == what)
                out.push_back(c);
        return out;
    }

    TTestDir dir;
    TFakeFontLib* font = nullptr;
    std::unique_ptr<TGreGds> gds;
};

TEST_F(GreGdsTest, OpensAsALayer) {
    Open(WriteDrawing(0));
    EXPECT_EQ(gds->SourceType(), "Grn");
    EXPECT_EQ(gds->GdsType(), gds_Gre);
    EXPECT_EQ(gds->GdsScale(), 1000) << "map scale 0";
    EXPECT_EQ(gds->CountEnt(), 11);
    // Stops the test on a null pointer, which the next checks dereference.
    ASSERT_TRUE(gds->LevelColors(view->Param(gds.get())));
    // Levels are negative, so the table is indexed by level + 127: -3 is at 124 and -1 at 126.
    EXPECT_EQ((*gds->LevelColors(view->Param(gds.get())))[124], 0) << "level -3 hidden by the .COL";
    EXPECT_EQ((*gds->LevelColors(view->Param(gds.get())))[126], 1);
    EXPECT_EQ(gds->SymPar.S.fn, 203) << "the library's font of ZNAN";
}

TEST_F(GreGdsTest, DrawsEveryKindByItsLevel) {
    Open(WriteDrawing());
    Draw();
    EXPECT_TRUE(PointsIn(260, 260, 340, 340).empty()) << "the circle of level -3 leaves nothing";
    EXPECT_FALSE(PointsIn(99, 99, 201, 201).empty()) << "the polyline of level -2";
    EXPECT_FALSE(PointsIn(359, 359, 391, 361).empty()) << "the complex element's line";

    // The line pattern of kind 3 at s/2, then every s, a last one a quarter spacing early.
    std::vector<TDPoint> pattern;
    // The fake font reports a symbol by its place in Symbols from 0, so "1" is ZN and "2" is BOD.
    for (const auto& c : CallsOf("DrawZn"))
        if (c.Tx == "1")
            pattern.push_back(c.P);
    // The path is 6 + 6.8 = 12.8 m long and the spacing 2 m. Symbols fall at 1, 3, 5, 7, 9 and 11
    // m, running on round the corner: 7 m is (8, 21). The next, at 13 m, would be past the end, so
    // it moves back 0.5 m to 12.5 m, which is (8, 26.5).
    const std::vector<TDPoint> expected = {{3, 20}, {5, 20}, {7, 20}, {8, 21}, {8, 23}, {8, 25}, {8, 26.5}};
    ASSERT_EQ(pattern.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(pattern[i].X, expected[i].X, 1e-9) << i;
        EXPECT_NEAR(pattern[i].Y, expected[i].Y, 1e-9) << i;
    }
    const auto points = CallsOf("DrawZn");
    EXPECT_EQ(points.front().Tx, "2") << "the point symbol BOD";

    std::vector<std::string> texts;
    for (const auto& c : CallsOf("GdsTextMP"))
        texts.push_back(c.Tx);
    EXPECT_EQ(texts, (std::vector<std::string>{"Čáp", " 68", "245 ", "12-34"}));

    // Hatch lines 2 m apart, every other one of half length, starting with the first.
    std::vector<int32_t> lengths;
    for (const TCanvasCall* c : canvas.Of(TCanvasOp::PolyPolyline)) {
        // A batch holds its polylines one after another in Points with their lengths in Counts, so
        // at must move on even past a polyline that is not counted.
        size_t at = 0;
        for (int32_t n : c->Counts) {
            const TPoint a = c->Points[at], b = c->Points[at + size_t(n) - 1];
            if (n == 2 && a.X == b.X && a.X >= 300 && a.X <= 380 && a.Y == 100)
                lengths.push_back(b.Y - a.Y);
            at += size_t(n);
        }
    }
    // Five lines at x = 30, 32, 34, 36 and 38 m cross a strip 4 m high: the halves are 20 pixels,
    // the full ones 40.
    EXPECT_EQ(lengths, (std::vector<int32_t>{21, 41, 21, 41, 21})) << "20 and 40 pixels and the end pixel";
}

TEST_F(GreGdsTest, PolylineVerticesAndSymbolRotation) {
    const std::string name = dir.Path + "/DLOUHA.GRN";
    {
        // The inner block ends the writing object before Open reads the same file.
        TGre_Obj g(name, GreZapis, true, false, false);
        TGreWriter w(g);
        std::vector<uint8_t> body(2 + 102 * 22, 0);
        body[0] = 102;
        for (int32_t i = 0; i < 102; ++i) {
            GtPoint p{};
            // The y alternates between 2 and 3 m, so no three neighbouring vertices lie on one
            // line.
            p.yx = At(1 + i * 0.3, 2 + (i % 2));
            p.AtrS.geo = 1;
            std::memcpy(body.data() + 2 + i * 22, &p, 22);
        }
        w.Add(-1, epline, body.data(), int32_t(body.size()));
        // A closed square with the oriented symbol at its first vertex.
        GtPolyl sq = LineOf({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
        sq.v[0].AtrS.znb = 7;
        w.Add(-1, epline, &sq, 2 + 5 * 22);
    }
    Open(name);
    Draw();
    size_t vertices = 0;
    for (const TCanvasCall* c : canvas.Of(TCanvasOp::PolyPolyline))
        for (int32_t n : c->Counts)
            if (n > 50)
                vertices = size_t(n);
    // The test expects 101 of the 102 stored vertices in one polyline; the square has too few to
    // pass the limit of 50.
    EXPECT_EQ(vertices, 101u);

    const auto sym = CallsOf("DrawZn");
    ASSERT_EQ(sym.size(), 1u);
    // In along the closing side (10,20)->(10,10), out along the first side.
    const double in = 1.5 * std::numbers::pi, out = 0;
    // The 4 pi keeps the dividend positive, as fmod keeps its sign. Here r, pointing back along
    // the incoming side, is 0.5 pi and m, the turn from it to the outgoing side, is 1.5 pi.
    const double r = std::fmod(in - std::numbers::pi + 4 * std::numbers::pi, 2 * std::numbers::pi);
    const double m = std::fmod(out - r + 4 * std::numbers::pi, 2 * std::numbers::pi);
    // Half the turn added to r gives 1.25 pi, pointing out of the square's corner, so the expected
    // rotation is -0.25 pi.
    const double bis = std::fmod(r + m / 2, 2 * std::numbers::pi);
    EXPECT_NEAR(sym[0].Rot, std::numbers::pi - bis, 1e-6);
    EXPECT_NEAR(sym[0].P.X, 10, 1e-9);
}

TEST_F(GreGdsTest, FindsDescribesAndSearches) {
    Open(WriteDrawing());
    gds->SetDrawParam(0);
    ASSERT_GE(gds->FindNearest({20, 10}, HledVrchol, 0.5, {}), 1);
    // A reference into the result list, so it is read before the next search; the later result is
    // copied.
    const TBlizObj& b = gds->BlObj->BlizkeObj[0];
    EXPECT_EQ(int64_t{b.o.Data.IDO4}, 3);
    EXPECT_EQ(b.o.Data.iVert(), 2) << "the second vertex";
    const std::string info = gds->SelObjInfo(b.o);
    EXPECT_EQ(info, "VYKRES.GRN : Hl=-2  2/3 " + GseTklcToStr({1, 2, 3}) + " P_lineKT2");

    // The segment line's second vertex with its height.
    ASSERT_GE(gds->FindNearest({12, 35}, HledVrchol, 0.5, {}), 1);
    const TBlizObj s = gds->BlObj->BlizkeObj[0];
    EXPECT_EQ(int64_t{s.o.Data.IDO4}, 9);
    TSelObjVert_2 v;
    gds->SelObjVertData(s, {}, v, nullptr);
    EXPECT_DOUBLE_EQ(v.Z, 1.234);
    EXPECT_EQ(v.StatQ, 4 + 8);
    EXPECT_EQ(v.exN.KK.K_O, 3);
    std::vector<std::string> lines;
    gds->SelObjList(s.o, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"Hl=-1 P_Virud El_Index=9", " ID useku=77"}));

    // The hidden circle has its centre exactly here, and no other element has a vertex within 3.5
    // m, so a hit could come only from level -3.
    EXPECT_EQ(gds->FindNearest({30, 30}, HledVrchol, 3.5, {}), 0) << "level -3 is not found";

    SelDefStartup();
    TSelDefParam& def = *SharedDefM();
    def.LimD = {0, 0, 40, 40};
    def.TypM.set(17);
    TObjSelectFile found(dir.Path + "/sel.tmp", fmCreate, 1, false);
    EXPECT_EQ(gds->UserFind(&found, nullptr, "Č*p"), 1);
    EXPECT_EQ(int64_t{found.oi.Data.IDO4}, 6);
    EXPECT_EQ(found.oi.Data.iPoz(), 17);
    EXPECT_EQ(found.oi.Data.KK.K_O, 8);
    EXPECT_EQ(gds->UserFind(&found, nullptr, "č*p"), 0) << "case counts";
    // After SelDefStartup only EXPECT checks follow, which do not leave the test, so a failed one
    // still reaches this call.
    SelDefShutdown();
}

} // namespace
} // namespace tarvo::test
