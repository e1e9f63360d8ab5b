// The project source over projects written by the tests as ".AEP" text, over shapefiles the shapefile layer
// writes and the outside blockgroups layer.
#include "formats/aep/ArcInPGds.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/tests/DisplayFakes.h"
#include "export/shp/EsriObj.h"
#include "formats/aep/ArcIAep.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "foundation/tests/TestFolders.h"
#include "platform/Exception.h"
#include "platform/Bitmap.h"
#include "platform/Messages.h"
#include "platform/testsupport/CanvasRecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace tarvo;
using namespace tarvo::aep;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

constexpr TColor Red = MakeColor(255, 0, 0), Green = MakeColor(0, 255, 0), Blue = MakeColor(0, 0, 255);

const std::string OutsideShapes = TARVO_TESTDATA "/pyshp-shapefiles";

bool HaveBlockGroups() {
    return std::filesystem::exists(OutsideShapes + "/blockgroups.shp");
}

// A point shapefile without a table.
void WritePoints(const std::string& Shp, const std::vector<TDPoint>& P) {
    TEsriObj l(Shp, 1, 250);
    TEsriShape s(l);
    for (const TDPoint& q : P) {
        s.SetElTyp(1);
        s.Clear();
        s.AddPoint(q, 0, 0);
        l.AppendX(s, nullptr, q);
    }
}

// Two squares side by side: the first's right edge is the second's left one.
void WriteSquares(const std::string& Shp, double Side) {
    TEsriObj l(Shp, 5, 250);
    TEsriShape s(l);
    for (const double x : {0.0, Side}) {
        s.SetElTyp(5);
        s.Clear();
        s.AddPart();
        for (const TDPoint& q : {TDPoint{x, 0}, {x, Side}, {x + Side, Side}, {x + Side, 0}, {x, 0}})
            s.AddVert(q, 0, 0, false);
        l.AppendX(s, nullptr, {x + Side / 2, Side / 2});
    }
}

const std::vector<TDPoint> FivePoints{
    {-122.45, 37.70}, {-122.42, 37.75}, {-122.40, 37.80}, {-122.47, 37.76}, {-122.44, 37.73}}; // in polygons

// A colour as a project item.
std::string Item(TColor c) {
    return std::to_string(c);
}

// A symbol item list: colour, font, font size, type, style, outline colour, size, outline, character,
// rotation.
std::string Symbol(TColor Color, int32_t Style, TColor Outline, int32_t Size, const std::string& Font = {},
                   int32_t Char = 0) {
    return Item(Color) + "^" + Font + "^0^0^" + std::to_string(Style) + "^" + Item(Outline) + "^" +
           std::to_string(Size) + "^0^" + std::to_string(Char) + "^0";
}

// One layer section of a project: its shapefile beside the project, its symbol and the renderer's lines.
struct TLayer {
    TLayer(std::string AShp, std::string ASym = Symbol(Blue, 0, 0, 0), std::string ARenderer = {})
        : Shp(std::move(AShp)), Sym(std::move(ASym)), Renderer(std::move(ARenderer)) {}
    std::string Shp;
    std::string Sym;
    std::string Renderer;
    bool Visible = true;
    int32_t Theme = 0;
};

std::string ProjectText(const std::vector<TLayer>& Layers) {
    std::string t =
        "[ARCEXPLORER]\r\nVERSION=2\r\n[MAP]\r\nLAYERCOUNT=" + std::to_string(Layers.size()) + "\r\n";
    for (size_t i = 0; i < Layers.size(); ++i) {
        const TLayer& l = Layers[i];
        t += "[MAPLAYER" + std::to_string(i) + "]\r\nWORKSPACE=\\\r\nBASE=" + std::to_string(l.Theme) + "^" +
             l.Shp + "^Vrstva\r\nSYMBOL=" + l.Sym + "\r\n" + l.Renderer +
             "VISIBLE=" + (l.Visible ? "1" : "0") + "\r\n";
    }
    return t;
}

// A source that logs every pen and brush it sets: the layer, its display header (in its own weights)
// and the true colours.
struct TSetting {
    int32_t Layer;
    TDispHdr Hdr;
    TColor Pen, Brush;
};
class TLoggingArc : public TArcInPGds {
public:
    using TArcInPGds::TArcInPGds;
    void SetCanProperties(const TDispHdr& h, uint8_t Cerna) override {
        Log.push_back({Project().ActIObj, Dhd, PenTrueColor(), BrushTrueColor()});
        TArcInPGds::SetCanProperties(h, Cerna);
    }
    std::vector<TSetting> Log;
};

class ArcInPGdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartBroker();
        InitDrawingPalette();
        SetAepReaderFactory(NewEsriAEPobj);
        broker = std::make_unique<TGDBroker>();
        view = std::make_unique<TGDView>(&control);
        broker->AddGDV(view.get());
        view->SetClipRect({0, 0, 400, 300});
        project = dir.Path + "/p.aep";
        WritePoints(dir.Path + "/body.shp", FivePoints);
        WriteSquares(dir.Path + "/ctverce.shp", 10);
        if (HaveBlockGroups())
            for (const char* ext : {".shp", ".shx", ".dbf"})
                std::filesystem::copy_file(OutsideShapes + "/blockgroups" + ext, dir.Path + "/bg" + ext);
    }
    void TearDown() override {
        gds.reset();
        view.reset();
        broker.reset();
        SetAepReaderFactory({});
        MessageBus().Reset();
    }
    TLoggingArc& Open(const std::vector<TLayer>& Layers) {
        gds.reset();
        dir.Write("p.aep", ProjectText(Layers));
        gds = CreateDS<TLoggingArc>(broker.get(), project);
        return *gds;
    }
    // The whole project drawn into the view.
    void Draw() {
        view->WCan = &canvas;
        view->FITALL();
        view->WCan = &canvas;
        gds->SetView(view.get());
        canvas.Clear();
        gds->Log.clear();
        gds->GetFirstElemPrim();
    }
    int32_t Find(const TDPoint& P, uint16_t Kind, double Dist) {
        gds->SetView(view.get());
        return gds->FindNearest(P, Kind, Dist, {});
    }
    // The candidates' layers and index entries.
    std::vector<std::pair<int32_t, int64_t>> Found() const {
        std::vector<std::pair<int32_t, int64_t>> f;
        for (int32_t i = 0; i < gds->BlObj->nBlizObj; ++i)
            f.emplace_back(gds->BlObj->BlizkeObj[size_t(i)].o.Data.iPoz(),
                           int64_t{gds->BlObj->BlizkeObj[size_t(i)].o.Data.IDO4});
        return f;
    }

    TTempDirGuard temp;
    TTestDir dir;
    std::string project;
    TFakeControl control{true, 400, 300};
    TRecordingCanvas canvas;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDView> view;
    std::unique_ptr<TLoggingArc> gds;
};

TEST_F(ArcInPGdsTest, LayersDrawFromTheLastAndInvisibleOnesAreOnlyCounted) {
    if (!HaveBlockGroups())
        GTEST_SKIP() << "no outside test data";
    WritePoints(dir.Path + "/daleko.shp", {{0, 0}, {1, 1}});
    Open({{"bg.shp"}, {"body.shp"}});
    EXPECT_EQ(gds->CountEnt(), 2);
    EXPECT_EQ(gds->SourceType(), "AEP");
    EXPECT_EQ(gds->SourceName(), project);
    EXPECT_GE(broker->IndexOf(gds.get()), 0);
    TLayer far{"daleko.shp"};
    far.Visible = false;
    Open({{"bg.shp"}, {"body.shp"}, far});
    EXPECT_EQ(gds->CountEnt(), 3);
    ASSERT_EQ(gds->Project().Layers[0].FObj->Count(), 663);

    // The extent: the outside layer's box from ogrinfo and the points; not the invisible layer's.
    TDRect want{-122.515048, 37.652916, -122.327622, 37.863433};
    for (const TDPoint& q : FivePoints)
        DRectIncludePt(q, want);
    const TDRect e = gds->GetExtents();
    EXPECT_NEAR(e.X1, want.X1, 1e-6);
    EXPECT_NEAR(e.Y1, want.Y1, 1e-6);
    EXPECT_NEAR(e.X2, want.X2, 1e-6);
    EXPECT_NEAR(e.Y2, want.Y2, 1e-6);

    Draw();
    ASSERT_FALSE(gds->Log.empty());
    size_t lastPoint = 0, firstPolygon = gds->Log.size();
    for (size_t i = 0; i < gds->Log.size(); ++i) {
        EXPECT_LT(gds->Log[i].Layer, 2) << "the invisible layer is not drawn";
        if (gds->Log[i].Layer == 1)
            lastPoint = i;
        else if (firstPolygon == gds->Log.size())
            firstPolygon = i;
    }
    EXPECT_EQ(gds->Log.front().Layer, 1);
    EXPECT_LT(lastPoint, firstPolygon) << "the points go first, the polygons over them";
    EXPECT_GT(canvas.Count(TCanvasOp::PolyPolygon) + canvas.Count(TCanvasOp::PolyPolyline), 0u);

    // A layer of another theme is counted, and neither drawn nor in the extent.
    TLayer other{"daleko.shp"};
    other.Theme = 1;
    Open({{"bg.shp"}, {"body.shp"}, other});
    EXPECT_EQ(gds->CountEnt(), 3);
    EXPECT_EQ(gds->Project().Layers[2].FObj, nullptr);
    const TDRect same = gds->GetExtents();
    EXPECT_EQ(same.X1, e.X1);
    EXPECT_EQ(same.Y2, e.Y2);
    Draw();
    EXPECT_EQ(gds->Log.front().Layer, 1) << "drawing starts at the last shapefile layer";
}

// The map's pixels: the polygons drawn after the points cover them, as the layer order asks.
TEST_F(ArcInPGdsTest, ThePolygonsCoverThePointsOnTheMap) {
    if (!HaveBlockGroups())
        GTEST_SKIP() << "no outside test data";
    // At this scale the outlines cover much of the map: outline and fill alike.
    const TLayer polygons{"bg.shp", Symbol(Green, 0, Green, 1)};
    const TLayer marks{"body.shp", Symbol(Red, 1, 0, 20)}; // squares
    for (bool pointsLast : {true, false}) {
        Open(pointsLast ? std::vector<TLayer>{polygons, marks} : std::vector<TLayer>{marks, polygons});
        TBitmap image;
        image.SetSize(400, 300);
        image.FillRect({0, 0, 400, 300}, clWhite);
        view->WCan = &image.Canvas();
        view->FITALL();
        view->WCan = &image.Canvas();
        gds->SetView(view.get());
        gds->GetFirstElemPrim();
        for (const TDPoint& q : FivePoints) {
            const TPoint at = gds->ToScr(q);
            EXPECT_EQ(image.Pixel(at.X, at.Y), pointsLast ? Green : Red)
                << (pointsLast ? "the polygons cover the point at " : "the point shows over the polygons at ")
                << at.X << "," << at.Y;
        }
    }
}

TEST_F(ArcInPGdsTest, PolygonPensAndTheirTwoPasses) {
    for (int32_t size : {1, 2}) {
        Open({{"ctverce.shp", Symbol(Green, 0, Red, size)}});
        Draw();
        ASSERT_FALSE(gds->Log.empty());
        std::vector<uint8_t> weights;
        for (const TSetting& s : gds->Log)
            if (weights.empty() || weights.back() != s.Hdr.PenW)
                weights.push_back(s.Hdr.PenW);
        if (size == 1) {
            EXPECT_EQ(weights, std::vector<uint8_t>{3}) << "one pass";
            EXPECT_EQ(gds->Log.front().Pen, Red);
            EXPECT_EQ(gds->Log.front().Brush, Green);
        } else {
            ASSERT_GE(weights.size(), 2u);
            EXPECT_EQ(weights[0], 0) << "the fill first, with a thin pen";
            EXPECT_EQ(weights[1], 10);
            for (const TSetting& s : gds->Log)
                if (s.Hdr.PenW == 10) {
                    EXPECT_EQ(s.Hdr.BruS, 1) << "the outline pass fills nothing";
                    EXPECT_EQ(s.Brush, Red);
                }
        }
    }
}

// The records' classes come from "FeatureId" renderers: record k has the value k.
TEST_F(ArcInPGdsTest, PointSymbolsByRenderer) {
    auto layer = [](const std::string& Renderer) {
        return std::vector<TLayer>{{"body.shp", Symbol(Blue, 0, 0, 10), Renderer}};
    };
    // A character marker of character 0 keeps the character before.
    const std::string a = Symbol(0, 4, 0, 12, "Arial", 'A'), keep = Symbol(0, 4, 0, 12, "Arial");
    Open(layer("RENDERERTYPE=1\r\nRENDERERFIELD=FeatureId\r\nRENDERER=1:" + a + "|2:" + keep + "|3:" + keep +
               "|4:" + a + "|5:" + keep + "|\r\n"));
    Draw();
    const auto texts = canvas.Of(TCanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 5u);
    for (const TCanvasCall* t : texts)
        EXPECT_EQ(t->Text, "A");
    EXPECT_EQ(texts[0]->Font.Escapement, 0);

    // Numeric classes of the record numbers 1 … 5 in three classes (1, 1, 2, 3, 3): each shape in its class's
    // colour, the colours stepping from the first towards the second.
    Open(layer("RENDERERTYPE=2\r\nRENDERERFIELD=FeatureId\r\nRENDERER=3^" + Item(Red) + "^" + Item(Blue) +
               "^0^0\r\n"));
    Draw();
    std::vector<TColor> brushes;
    for (const TSetting& s : gds->Log)
        if (brushes.empty() || brushes.back() != s.Brush)
            brushes.push_back(s.Brush);
    EXPECT_EQ(brushes, (std::vector<TColor>{Red, MakeColor(170, 0, 85), MakeColor(85, 0, 170)}));

    // No shapes with the renderer of no drawing, nor with the labels' unless asked.
    Open(layer("RENDERERTYPE=4\r\n"));
    Draw();
    EXPECT_TRUE(gds->Log.empty());
    Open(layer("RENDERERTYPE=3\r\nRENDERER=Arial^10^0^0^0^0^0^0^0^0^0\r\n"));
    Draw();
    EXPECT_TRUE(gds->Log.empty());
    Open(layer("RENDERERTYPE=3\r\nRENDERER=Arial^10^0^0^0^0^0^0^0^0^1\r\n"));
    Draw();
    EXPECT_FALSE(gds->Log.empty());
}

TEST_F(ArcInPGdsTest, SearchInsidePolygonsAlongRingsAndAtPoints) {
    Open({{"ctverce.shp"}});
    // Inside the first square, by the edge the second shares.
    ASSERT_GT(Find({9.5, 5}, HledPata, 1), 0);
    for (const auto& [layer, entry] : Found()) {
        EXPECT_EQ(layer, 0);
        EXPECT_EQ(entry, 1) << "the squares after it are not tested";
    }
    ASSERT_GT(Find({10.5, 5}, HledPata, 1), 0);
    const auto found = Found();
    EXPECT_TRUE(std::count(found.begin(), found.end(), std::pair<int32_t, int64_t>{0, 1}))
        << "the first square's edge";
    EXPECT_TRUE(std::count(found.begin(), found.end(), std::pair<int32_t, int64_t>{0, 2}))
        << "outside the first square the search goes on";

    // The reference point of a ring is its first vertex.
    ASSERT_GT(Find({9.5, 5}, HledVztazny, 1), 0);
    const TObjIdent2 r = gds->BlObj->BlizkeObj[0].o.Data;
    EXPECT_EQ(r.P[0].X, 0);
    EXPECT_EQ(r.P[0].Y, 0);
    EXPECT_EQ(int{r.KK.K_O}, 8);
    EXPECT_EQ(r.iVert(), 0);

    // A point layer gives its nearest point, named by layer and index entry.
    TLayer hidden{"ctverce.shp"};
    hidden.Visible = false;
    Open({hidden, {"body.shp"}});
    ASSERT_GT(Find({FivePoints[3].X + 1e-5, FivePoints[3].Y}, HledPata, 1e-3), 0);
    EXPECT_EQ(Found().front(), (std::pair<int32_t, int64_t>{1, 4}));
}

TEST_F(ArcInPGdsTest, TheLinesOfAPickedPolygon) {
    if (!HaveBlockGroups())
        GTEST_SKIP() << "no outside test data";
    Open({{"bg.shp"}});
    TObjSelect oi;
    oi.Source = gds->GdsHandle();
    oi.Data.IDO4 = 1;
    oi.Data.SetIPoz(0);
    std::vector<std::string> ss;
    gds->SelObjList(oi, ss);
    // ogrinfo (SQLite dialect) of record 1: ST_Perimeter 0.137290288079335.
    ASSERT_EQ(ss.size(), 3u + 43u);
    EXPECT_EQ(ss[0], dir.Path + "/bg.shp");
    EXPECT_TRUE(ss[1].starts_with("Index=1 Polygon L=0.14 P=")) << ss[1];
    EXPECT_EQ(ss[2], "DBF:");
    EXPECT_EQ(ss[3], "      AREA=0.96761");
    EXPECT_EQ(ss[4], "   BKG_KEY=060750179029");

    // Another source's selection, an entry outside the layer, and another layer's with the same number.
    TObjSelect other = oi;
    other.Source = 0;
    ss.clear();
    gds->SelObjList(other, ss);
    EXPECT_TRUE(ss.empty());
    TObjSelect outside = oi;
    outside.Data.IDO4 = 664;
    gds->SelObjList(outside, ss);
    EXPECT_TRUE(ss.empty());
    TObjSelect sameNumber = oi;
    sameNumber.Data.SetIPoz(5);
    EXPECT_EQ(gds->CompSelObj(oi, sameNumber), 0) << "compared by the object number only";
}

// Vertex dots at a large scale, none when the drawing was stopped.
TEST_F(ArcInPGdsTest, VertexDotsFollowTheShapesUnlessTheDrawingStops) {
    WriteSquares(dir.Path + "/male.shp", 1);
    Open({{"male.shp"}});
    view->VFlag &= uint16_t(~VfNoVertexDots);
    const TColor dot = PaletteCtx().MapColors[14];
    for (bool stop : {false, true}) {
        view->WCan = &canvas;
        view->FITALL();
        gds->SetView(view.get());
        view->KeyAbort = stop;
        gds->Log.clear();
        gds->GetFirstElemPrim();
        const size_t dots = size_t(
            std::count_if(gds->Log.begin(), gds->Log.end(), [&](const TSetting& s) { return s.Pen == dot; }));
        if (stop) {
            EXPECT_TRUE(gds->Log.empty()) << "a stopped drawing draws nothing more";
        } else {
            EXPECT_TRUE(gds->DelatTecky);
            EXPECT_GT(dots, 0u);
            EXPECT_NE(gds->Log.front().Pen, dot) << "the dots come after the shapes";
        }
    }
    view->KeyAbort = false;
}

// A selected shape is drawn again in every view that shows the source, in the highlight pen mode.
TEST_F(ArcInPGdsTest, ASelectionRedrawsInTheViewsThatShowTheSource) {
    TFakeControl second{true, 400, 300};
    TGDView other(&second);
    broker->AddGDV(&other);
    Open({{"ctverce.shp"}});
    TRecordingCanvas shown, hidden;
    view->Can = &shown;
    other.Can = &hidden;
    for (auto& par : other.GDSV)
        if (par->GDS == gds.get())
            par->Stat |= GdsvHidden;
    for (TGDView* v : {view.get(), &other}) {
        v->WCan = v->Can;
        v->FITALL();
    }
    shown.Clear();
    hidden.Clear();
    TObjSelect oi;
    oi.Source = gds->GdsHandle();
    oi.Data.IDO4 = 2;
    oi.Data.SetIPoz(0);
    gds->DrawSelObj(oi, 3);
    EXPECT_GT(shown.Count(TCanvasOp::PolyPolygon), 0u);
    for (const TCanvasCall& c : shown.Calls) {
        if (c.Op == TCanvasOp::PolyPolygon) {
            EXPECT_EQ(c.Pen.Mode, Disp().GlobDrawModes.InvXorPenMode);
        }
    }
    EXPECT_EQ(shown.Pen.Mode, pmCopy) << "the pen mode is put back";
    EXPECT_TRUE(hidden.Calls.empty()) << "hidden there";
    oi.Source = 0;
    shown.Clear();
    gds->DrawSelObj(oi, 3);
    EXPECT_EQ(shown.Count(TCanvasOp::PolyPolygon), 0u) << "another source's selection";
    view->Can = nullptr;
    other.Can = nullptr;
}

TEST_F(ArcInPGdsTest, ProjectsThatDoNotOpenMakeNoLayer) {
    const size_t sources = broker->GDS_L.size();
    dir.Write("p.aep", ProjectText({{"body.shp"}}));
    SetAepReaderFactory({});
    try {
        TArcInPGds::CreateObj(broker.get(), project, 64);
        FAIL() << "opened without a reader";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Projekt ArcExplorer (AEP) nelze otevřít: chybí čtení shapefile");
    }
    SetAepReaderFactory(NewEsriAEPobj);
    const std::string missing = dir.Path + "/chybi.aep";
    try {
        TArcInPGds::CreateObj(broker.get(), missing, 64);
        FAIL() << "opened a missing project";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Nenalezen " + missing);
    }
    // A layer whose shapefile is missing fails the whole project.
    dir.Write("p.aep", ProjectText({{"body.shp"}, {"chybi.shp"}}));
    EXPECT_THROW(TArcInPGds::CreateObj(broker.get(), project, 64), Exception);
    EXPECT_EQ(broker->GDS_L.size(), sources);
}

} // namespace
