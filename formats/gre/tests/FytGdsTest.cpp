/*
 * Draws, labels and searches a small parcel drawing through TFytGds, with a recording canvas and a
 * fake font library in place of real output. SetUp builds the drawing in the writer W, its points
 * in List and a symbol table in the global context. A test binds List, calls Open to save and load
 * the drawing, then gives it a view before drawing or searching. The checks read the recorded
 * canvas calls, the font calls or the queued symbols.
 */
#include "formats/gre/FytGds.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "display/DgContext.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/FakeFontLib.h"
#include "formats/gre/tests/FytWriter.h"
#include "formats/gre/tests/GreViewTest.h"
#include "formats/gre/tests/GreWriter.h"
#include "formats/shx/Dshx.h"
#include "formats/shx/Dshx_Znx.h"
#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Messages.h"
#include "platform/testsupport/CanvasRecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

using platform::TCanvasCall;
using platform::TCanvasOp;
using platform::TPoint;

// The fake font library that also keeps the justification code of every text.
class TFcFontLib : public TFakeFontLib {
public:
    void GdsTextMP(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                   double Rot) override {
        // Pushed once for each GdsTextMP call, so Codes runs parallel to the calls of that name in
        // the base class's Calls, and not to the whole of Calls.
        Codes.push_back(TxPar.fc);
        TFakeFontLib::GdsTextMP(gds, TxPar, P, Tx, Rot);
    }
    std::vector<uint16_t> Codes;
};

// Two parcels side by side sharing the edge of points 2 and 3 (10 m squares from (1, 1)), a line object
// through point 3, an inner parcel of land use 13 and an object on level -4 without a land-use name.
class FytGdsTest : public TGreViewTest {
protected:
    void SetUp() override {
        ResetProgramState();
        StartBroker();
        InitDrawingPalette();
        LvlColorGlob().Default.fill(1);
        FilesCtx().TempDir = Dir.Dir("tmp") + "/";
        auto lib = std::make_unique<TFcFontLib>();
        font = lib.get();
        SetGdsFontLib(std::move(lib));
        TShxZnxContext& c = ShxZnxCtx();
        // The symbol table goes into slot 1, which Open later selects through IndZnx. Code 9 leads
        // through iz[9] to entry 1, the symbol "2.18" with size value 40.
        c.ZnxSloty[1] = TZnxObj::Create_KD("ZNAK");
        TZnxObj& z = *c.ZnxSloty[1];
        z.znba.iz[9] = 1;
        z.znba.z[1].kod = 9;
        z.znba.z[1].vel1 = 40;
        z.znba.z[1].SetJmeno("2.18");

        Skup = W.Skupina(12, 3);
        const int32_t xy[][2] = {{1, 1}, {11, 1}, {11, 11}, {1, 11}, {21, 1}, {21, 11}, {30, 20}};
        // The table is written in metres and stored in thousandths, with its second column passed
        // first. Point 2, {11, 1}, is added as 1000, 11000.
        for (uint16_t i = 0; i < 7; ++i)
            List.Add(12, 3, uint16_t(i + 1), xy[i][1] * 1000, xy[i][0] * 1000);
        // Point 3 alone carries symbol code 9, so every queued symbol in these tests comes from
        // that point.
        const auto b = [&](uint16_t n) { return FytBod(Skup, n, 1, n == 3 ? 9 : 0); };
        // The chain repeats its first point to close the parcel, and FytKonec ends it. The number
        // keeps a subdivision in its last four digits: 12340005 is labelled "1234/5" and 12340000
        // just "1234".
        Parcel(-1, 12340005, {b(1), b(2), b(3), b(4), b(1), FytKonec()}, 6000, 6000);
        Parcel(-1, 12340000, {b(2), b(5), b(6), b(3), b(2), FytKonec()}, 16000, 6000);
        W.Objekt(-2, 0, 1, {b(3), b(7), FytKonec()});
        TObjekt& inner = Parcel(-1, 550000, {b(4), b(7), b(1), FytKonec()}, 3000, 9000);
        inner.okul = 13;
        inner.ovnit = 1;
        Parcel(-4, 560000, {b(5), b(7), FytKonec()}, 25000, 15000);

        // The graphic part: one line.
        {
            // The inner scope destroys g before the file is read back, so its bytes can be copied
            // into the drawing as the graphic part.
            TGre_Obj g(Dir.Path + "/PART.GRN", GreZapis, true, false, false);
            GtPolyl pl{};
            pl.vrch = 2;
            pl.v[0].yx = {30000, 2000};
            pl.v[0].AtrS.geo = 1;
            pl.v[1].yx = {30000, 20000};
            TGreWriter(g).Add(-1, epline, &pl, 2 + 2 * 22);
        }
        const std::string grn = TTestDir::Read(Dir.Path + "/PART.GRN");
        W.Grafika.assign(grn.begin(), grn.end());

        StartView();
    }
    void TearDown() override {
        // The drawing is released before the view is stopped, because it was created on the broker
        // and its graphic part is listed there as a layer of its own.
        gds.reset();
        StopView();
        GsezPort() = nullptr;
        ResetProgramState();
    }
    TObjekt& Parcel(int8_t okat, int32_t ocisl, std::vector<TUzel> uz, int32_t xdef, int32_t ydef) {
        TObjekt& o = W.Objekt(okat, ocisl, 2, std::move(uz));
        o.opopis = 1;
        o.xdef = xdef;
        o.ydef = ydef;
        o.olim = {{0, 0}, {40000, 40000}};
        return o;
    }
    // Needs a TGsezBinding in force, since CreateObj returns null without a coordinate list.
    // Changes to W made after this call do not reach the saved file.
    void Open() {
        W.Save(Dir.Path + "/JOB.GMP");
        gds = TFytGds::CreateObj(broker.get(), Dir.Path + "/JOB.GMP", 64);
        ASSERT_NE(gds, nullptr);
        gds->Obj().IndZnx = 1;
    }
    // The drawn segments that join the two canvas points, either way.
    int32_t Segments(TPoint a, TPoint b) const {
        int32_t n = 0;
        // One call holds several polylines: Counts gives their lengths and at is the start of the
        // current one in Points. With Counts {3, 2} the pairs are 0-1, 1-2 and 3-4; 2-3 is left
        // out because it would join two separate lines.
        for (const TCanvasCall* c : canvas.Of(TCanvasOp::PolyPolyline)) {
            size_t at = 0;
            for (int32_t k : c->Counts) {
                for (size_t i = at; i + 1 < at + size_t(k); ++i) {
                    const TPoint p = c->Points[i], q = c->Points[i + 1];
                    if ((p == a && q == b) || (p == b && q == a))
                        ++n;
                }
                at += size_t(k);
            }
        }
        return n;
    }

    TTestDir Dir;
    TFytWriter W;
    TMemGsezData List;
    uint16_t Skup = 0;
    TFcFontLib* font = nullptr;
    std::unique_ptr<TFytGds> gds;
};

TEST_F(FytGdsTest, OpensWithItsGraphicPart) {
    const TGsezBinding bind(List);
    const size_t before = broker->GDS_L.size();
    Open();
    EXPECT_EQ(gds->SourceType(), "Gmp");
    EXPECT_EQ(gds->GdsType(), gds_Fyt);
    // Four parcels and one line object; the polyline of the graphic part belongs to the other
    // layer and is not counted.
    EXPECT_EQ(gds->CountEnt(), 5);
    ASSERT_NE(gds->Gre(), nullptr);
    EXPECT_EQ(gds->Gre()->SourceType(), "GreFyt");
    EXPECT_EQ(gds->Gre()->DSFlag & 4, 4);
    const auto& l = broker->GDS_L;
    EXPECT_NE(std::find(l.begin(), l.end(), gds->Gre()), l.end());
    gds.reset();
    EXPECT_EQ(broker->GDS_L.size(), before) << "the graphic part leaves with the drawing";
}

TEST_F(FytGdsTest, WithoutTheCoordinateListNoLayer) {
    std::vector<std::string> lines;
    // No binding is made here, so opening must fail with one message. The hook captures the local
    // lines and is removed before the test ends.
    Disp().Protocol = [&](bool, const std::string& s) { lines.push_back(s); };
    W.Save(Dir.Path + "/JOB.GMP");
    const size_t before = broker->GDS_L.size();
    EXPECT_EQ(TFytGds::CreateObj(broker.get(), Dir.Path + "/JOB.GMP", 64), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Nelze otevřít seznam souřadnic ", 0), 0u);
    EXPECT_EQ(broker->GDS_L.size(), before);
    Disp().Protocol = nullptr;
}

TEST_F(FytGdsTest, SharedEdgesAndPointsOncePerPass) {
    const TGsezBinding bind(List);
    Open();
    // The second pass shows that ReDraw resets the marks that keep a shared edge from being drawn
    // twice; with stale marks the count would drop to 0. The canvas has ten units to the metre, so
    // point 2 at (11, 1) lies at {110, 10}.
    for (int pass = 0; pass < 2; ++pass) {
        canvas.Clear();
        font->Calls.clear();
        gds->SetView(view.get());
        gds->ReDraw(false);
        EXPECT_EQ(Segments({110, 10}, {110, 110}), 1) << "the shared edge, pass " << pass;
        EXPECT_EQ(Segments({10, 10}, {110, 10}), 1);
        EXPECT_EQ(Segments({300, 200}, {300, 20}), 0) << "the graphic part is the other layer's";
    }
    // The symbol of point 3, used by three objects, is queued once in a pass.
    gds->SetView(view.get());
    gds->SetDrawParam(0);
    gds->LimOkna = GreFileLim(gds->WorkRect());
    for (int pass = 0; pass < 2; ++pass) {
        // DrawObject is called directly here, so the test itself clears the marks on connections
        // and points and empties the symbol queue, and the loop runs until GotoObjekt finds no
        // further object. Without the clearing, the second pass would find point 3 already marked
        // and queue nothing.
        gds->Obj().mSpo.NulujAtrMal();
        gds->Obj().msez.NulujAtrBod(63);
        gds->ZnS.clear();
        for (int32_t i = 0; gds->Obj().GotoObjekt(i); ++i)
            gds->DrawObject(0);
        ASSERT_EQ(gds->ZnS.size(), 1u) << pass;
        EXPECT_EQ(gds->ZnS[0].P.X, 11);
        EXPECT_EQ(gds->ZnS[0].P.Y, 11);
        // The size value 40 from the symbol table gives 40 * 5e-5 * 1000 = 2.
        EXPECT_DOUBLE_EQ(gds->ZnS[0].Size, 40 * 5e-5 * 1000);
    }
}

TEST_F(FytGdsTest, ParcelNumbersAndLandUseLabels) {
    const TGsezBinding bind(List);
    Open();
    gds->SetView(view.get());
    gds->ReDraw(false);
    std::vector<std::pair<std::string, uint16_t>> labels;
    size_t k = 0;
    for (const auto& c : font->Calls)
        if (c.What == "GdsTextMP")
            labels.push_back({c.Tx, font->Codes[k++]});
    EXPECT_EQ(labels, (std::vector<std::pair<std::string, uint16_t>>{
                          {"1234/5", 0x50}, {"1234", 0x50}, {"55", 0x50}, {"56", 0x90}}))
        << "the inner parcel of land use 13 wants no symbol; level -4 without a name keeps its place";
}

TEST_F(FytGdsTest, FindsAndDescribesObjects) {
    const TGsezBinding bind(List);
    Open();
    gds->SetView(view.get());
    gds->SetDrawParam(0);
    // The place is 0.05 m from the edge between points 1 and 2, which only the first parcel uses,
    // so object 0 is expected. The vertex found may be either end of that edge, at X 1 or 11.
    ASSERT_GE(gds->FindNearest({6, 1.05}, HledPata, 0.5, {}), 1);
    const TBlizObj b = gds->BlObj->BlizkeObj[0];
    EXPECT_EQ(int64_t{b.o.Data.IDO4}, 0);
    EXPECT_EQ(gds->FindNearest({2000, 2000}, HledPata, 0.5, {}), -1) << "no object in the window";
    TSelObjVert_2 v;
    gds->SelObjVertData(b, {}, v, nullptr);
    EXPECT_EQ(v.StatQ, 6);
    EXPECT_TRUE(v.XY.X == 1 || v.XY.X == 11);
    const std::string info = gds->SelObjInfo(b.o);
    EXPECT_EQ(info.substr(0, 10), "JOB.GMP : ");
}

} // namespace
} // namespace tarvo::test
