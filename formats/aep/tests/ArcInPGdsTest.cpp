#include "formats/aep/ArcInPGds.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/tests/DisplayFakes.h"
#include "formats/aep/testsupport/ShpTestReader.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Exception.h"
#include "platform/Bitmap.h"
#include "platform/Messages.h"
#include "platform/testsupport/CanvasRecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::aep;
using namespace tarvo::aep::test;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

constexpr TColor Red = MakeColor(255, 0, 0), Green = MakeColor(0, 255, 0), Blue = MakeColor(0, 0, 255);

// Degrees of the outside layer to metres of a map that holds it in the first quadrant.
const TTestMap Map{1e5, 12252000, -3765000};

std::string BlockGroups() {
    const std::string f = std::string(TARVO_TESTDATA) + "/pyshp-shapefiles/blockgroups.shp";
    return std::filesystem::exists(f) ? f : std::string();
}

std::string BigEndian(int32_t v) {
    const uint32_t u = uint32_t(v);
    return {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
}
template <class T> std::string Little(T v) {
    std::string s(sizeof(T), '\0');
    std::memcpy(s.data(), &v, sizeof(T));
    return s;
}

// The header of a main or index file of Length bytes.
std::string ShpHeader(size_t Length, int32_t Type, const TDRect& Box) {
    std::string h = BigEndian(9994) + std::string(20, '\0') + BigEndian(int32_t(Length / 2)) + Little<int32_t>(1000) +
                    Little<int32_t>(Type);
    for (double v : {Box.X1, Box.Y1, Box.X2, Box.Y2})
        h += Little(v);
    return h + std::string(32, '\0');
}

// A point shapefile with its index, as the shapefile standard lays it out.
std::string WritePoints(const TTestDir& Dir, const std::string& Name, const std::vector<TDPoint>& P) {
    TDRect box;
    InitDRectEmpty(box);
    std::string records, index;
    for (size_t i = 0; i < P.size(); ++i) {
        DRectIncludePt(P[i], box);
        index += BigEndian(int32_t((100 + records.size()) / 2)) + BigEndian(10);
        records += BigEndian(int32_t(i + 1)) + BigEndian(10) + Little<int32_t>(1) + Little(P[i].X) + Little(P[i].Y);
    }
    Dir.Write(Name + ".shx", ShpHeader(100 + index.size(), 1, box) + index);
    return Dir.Write(Name + ".shp", ShpHeader(100 + records.size(), 1, box) + records);
}

// A main file of one polygon record whose counts and part starts are given as stored.
std::string OnePolygon(int32_t Parts, int32_t Points, const std::vector<int32_t>& Starts, size_t StoredPoints) {
    std::string c = Little<int32_t>(5) + std::string(32, '\0') + Little(Parts) + Little(Points);
    for (int32_t s : Starts)
        c += Little(s);
    for (size_t i = 0; i < StoredPoints; ++i)
        c += Little(double(i % 2)) + Little(double(i / 2));
    const std::string rec = BigEndian(1) + BigEndian(int32_t(c.size() / 2)) + c;
    return ShpHeader(100 + rec.size(), 5, {0, 0, 1, 1}) + rec;
}

const std::vector<TDPoint> FivePoints{
    {-122.45, 37.70}, {-122.42, 37.75}, {-122.40, 37.80}, {-122.47, 37.76}, {-122.44, 37.73}}; // in polygons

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
        broker = std::make_unique<TGDBroker>();
        view = std::make_unique<TGDView>(&control);
        broker->AddGDV(view.get());
        view->SetClipRect({0, 0, 400, 300});
        project = dir.Write("p.aep", "");
        points = WritePoints(dir, "body", FivePoints);
    }
    void TearDown() override {
        gds.reset();
        view.reset();
        broker.reset();
        MessageBus().Reset();
    }
    // The source of a project that Build fills.
    TLoggingArc& Open(TTestProject::TBuild Build) {
        gds.reset();
        const TTestProjectFactory factory(std::move(Build));
        gds = CreateDS<TLoggingArc>(broker.get(), project);
        return *gds;
    }
    TTestProject& Project() { return static_cast<TTestProject&>(gds->Project()); }
    // The whole project drawn into the view.
    void Draw() {
        canvas.Clear();
        gds->Log.clear();
        view->WCan = &canvas;
        view->FITALL();
        view->WCan = &canvas;
        gds->SetView(view.get());
        canvas.Clear();
        gds->Log.clear();
        gds->GetFirstElemPrim();
    }
    int32_t Find(const TDPoint& LayerPoint, uint16_t Kind, double Dist, TShpTestLayer& L) {
        gds->SetView(view.get());
        return gds->FindNearest(L.ToKrovak(LayerPoint), Kind, Dist, {});
    }

    TTestDir dir;
    std::string project, points;
    TFakeControl control{true, 400, 300};
    TRecordingCanvas canvas;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDView> view;
    std::unique_ptr<TLoggingArc> gds;
};

TEST_F(ArcInPGdsTest, LayersDrawFromTheLastAndInvisibleOnesAreOnlyCounted) {
    const std::string bg = BlockGroups();
    if (bg.empty())
        GTEST_SKIP() << "no outside test data";
    const std::string far = WritePoints(dir, "daleko", {{0, 0}, {1, 1}});
    Open([&](TTestProject& p) {
        p.AddShapeLayer(bg, Map);
        p.AddShapeLayer(points, Map);
    });
    EXPECT_EQ(gds->CountEnt(), 2);
    EXPECT_EQ(gds->SourceType(), "AEP");
    EXPECT_EQ(gds->SourceName(), project);
    EXPECT_GE(broker->IndexOf(gds.get()), 0);
    Open([&](TTestProject& p) {
        p.AddShapeLayer(bg, Map);
        p.AddShapeLayer(points, Map);
        p.AddShapeLayer(far, {1, 0, 0}).VISIBLE = false;
    });
    EXPECT_EQ(gds->CountEnt(), 3);
    // The outside layer as ogrinfo and a count of its records give it.
    const TShpTestLayer& polygons = Project().Reader(0);
    ASSERT_EQ(polygons.RecordCount(), 663);
    size_t rings = 0, vertices = 0;
    for (int32_t i = 0; i < polygons.RecordCount(); ++i) {
        EXPECT_EQ(polygons.Shape(i).Type, ShpPolygon);
        rings += polygons.Shape(i).FPParts.size();
        vertices += polygons.Shape(i).FPPoints.size();
    }
    EXPECT_EQ(rings, 679u);
    EXPECT_EQ(vertices, 10705u);

    // The extent: both layers' boxes through the map (the outside layer's from ogrinfo).
    TDRect want{-122.515048, 37.652916, -122.327622, 37.863433};
    want = {Map({want.X1, want.Y1}).X, Map({want.X1, want.Y1}).Y, Map({want.X2, want.Y2}).X, Map({want.X2, want.Y2}).Y};
    for (const TDPoint& q : FivePoints)
        DRectIncludePt(Map(q), want);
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
    Open([&](TTestProject& p) {
        p.AddShapeLayer(bg, Map);
        p.AddShapeLayer(points, Map);
        p.AddOtherLayer();
    });
    EXPECT_EQ(gds->CountEnt(), 3);
    const TDRect same = gds->GetExtents();
    EXPECT_EQ(same.X1, e.X1);
    EXPECT_EQ(same.Y2, e.Y2);
    Draw();
    EXPECT_EQ(gds->Log.front().Layer, 1) << "drawing starts at the last shapefile layer";
}

// The map's pixels: the polygons drawn after the points cover them, as the layer order asks.
TEST_F(ArcInPGdsTest, ThePolygonsCoverThePointsOnTheMap) {
    const std::string bg = BlockGroups();
    if (bg.empty())
        GTEST_SKIP() << "no outside test data";
    for (bool pointsLast : {true, false}) {
        Open([&](TTestProject& p) {
            auto polygons = [&] {
                TAepSymbolRec& s = p.AddShapeLayer(bg, Map).SYMBOL;
                s.Color = s.OutlineColor = Green; // at this scale the outlines cover much of the map
                s.Size = 1;
            };
            auto marks = [&] {
                TAepSymbolRec& s = p.AddShapeLayer(points, Map).SYMBOL;
                s.Color = Red;
                s.Style = 1; // a square
                s.Size = 20;
            };
            if (pointsLast) {
                polygons();
                marks();
            } else {
                marks();
                polygons();
            }
        });
        TBitmap image;
        image.SetSize(400, 300);
        image.FillRect({0, 0, 400, 300}, clWhite);
        view->WCan = &image.Canvas();
        view->FITALL();
        view->WCan = &image.Canvas();
        gds->SetView(view.get());
        gds->GetFirstElemPrim();
        for (const TDPoint& q : FivePoints) {
            const TPoint at = gds->ToScr(Map(q));
            EXPECT_EQ(image.Pixel(at.X, at.Y), pointsLast ? Green : Red)
                << (pointsLast ? "the polygons cover the point at " : "the point shows over the polygons at ") << at.X
                << "," << at.Y;
        }
    }
}

TEST_F(ArcInPGdsTest, PolygonPensAndTheirTwoPasses) {
    const std::string bg = BlockGroups();
    if (bg.empty())
        GTEST_SKIP() << "no outside test data";
    for (int32_t size : {1, 2}) {
        Open([&](TTestProject& p) {
            TAepSymbolRec& s = p.AddShapeLayer(bg, Map).SYMBOL;
            s.Color = Green;
            s.OutlineColor = Red;
            s.Style = 0;
            s.Size = size;
        });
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

TEST_F(ArcInPGdsTest, PointSymbolsByRenderer) {
    auto layer = [&](int32_t kind, const std::vector<int32_t>& classes) {
        return [=, this](TTestProject& p) {
            TAepLayerRec& l = p.AddShapeLayer(points, Map);
            l.RENDERERTYPE = kind;
            l.SYMBOL.Color = Blue;
            l.SYMBOL.Size = 10;
            p.Reader(0).Classes = classes;
            p.Strings = {"Arial"};
            TAepSymbolRec a;
            a.Style = 4;
            a.CharacterIndex = 'A';
            a.Size = 12;
            TAepSymbolRec keep = a;
            keep.CharacterIndex = 0;
            l.RENDERER.Symbols = {a, keep};
            p.Reader(0).FP_iA = {{0, 1, Red, 4}, {1, 2, Green, 4}, {2, 3, Blue, 4}};
        };
    };
    // A character marker of character 0 keeps the character before.
    Open(layer(RendClasses, {0, 1, 1, 0, 1}));
    Draw();
    const auto texts = canvas.Of(TCanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 5u);
    for (const TCanvasCall* t : texts)
        EXPECT_EQ(t->Text, "A");
    EXPECT_EQ(texts[0]->Font.Escapement, 0);

    // Numeric classes: each shape in its class's colour.
    Open(layer(RendRanges, {0, 1, 2, 0, 1}));
    Draw();
    std::vector<TColor> brushes;
    for (const TSetting& s : gds->Log)
        if (brushes.empty() || brushes.back() != s.Brush)
            brushes.push_back(s.Brush);
    EXPECT_EQ(brushes, (std::vector<TColor>{Red, Green, Blue, Red, Green}));

    // No shapes with the renderer of no drawing, nor with the labels' unless asked.
    Open(layer(RendNone, {}));
    Draw();
    EXPECT_TRUE(gds->Log.empty());
    Open(layer(RendLabels, {}));
    Draw();
    EXPECT_TRUE(gds->Log.empty());
    Project().Layers[0].RENDERER.DrawShapes = true;
    Draw();
    EXPECT_FALSE(gds->Log.empty());
}

TEST_F(ArcInPGdsTest, SearchInsidePolygonsAlongRingsAndAtPoints) {
    const std::string bg = BlockGroups();
    if (bg.empty())
        GTEST_SKIP() << "no outside test data";
    Open([&](TTestProject& p) { p.AddShapeLayer(bg, Map); });
    TShpTestLayer& l = Project().Reader(0);
    // 2 m inside the first polygon, by an edge of its fourth ring that the second polygon shares.
    const TDPoint in{-122.36136838800392, 37.81269435275763};
    const TDPoint a = l.Shape(0).FPPoints[77], b = l.Shape(0).FPPoints[78];
    const TDPoint out{a.X + b.X - in.X, a.Y + b.Y - in.Y}; // mirrored over the edge
    ASSERT_GT(Find(in, HledPata, 5, l), 0);
    for (int32_t i = 0; i < gds->BlObj->nBlizObj; ++i) {
        EXPECT_EQ(int64_t{gds->BlObj->BlizkeObj[size_t(i)].o.Data.IDO4}, 0) << "the polygons after it are not tested";
        EXPECT_EQ(gds->BlObj->BlizkeObj[size_t(i)].o.Data.iPoz(), 0);
    }
    ASSERT_GT(Find(out, HledPata, 5, l), 0);
    bool second = false;
    for (int32_t i = 0; i < gds->BlObj->nBlizObj; ++i)
        second |= int64_t{gds->BlObj->BlizkeObj[size_t(i)].o.Data.IDO4} == 1;
    EXPECT_TRUE(second) << "outside the first polygon the search goes on";

    // The reference point of a ring is its first vertex.
    ASSERT_GT(Find(in, HledVztazny, 5, l), 0);
    const TObjIdent2 r = gds->BlObj->BlizkeObj[0].o.Data;
    const TDPoint first = l.ToKrovak(l.Shape(0).FPPoints[77]), got = r.P[0];
    EXPECT_NEAR(got.X, first.X, 1e-6);
    EXPECT_NEAR(got.Y, first.Y, 1e-6);
    EXPECT_EQ(int{r.KK.K_O}, 8);
    EXPECT_EQ(r.iVert(), 0);

    // A point layer gives its nearest point, named by layer and record.
    Open([&](TTestProject& p) {
        p.AddShapeLayer(bg, Map).VISIBLE = false;
        p.AddShapeLayer(points, Map);
    });
    TShpTestLayer& pl = Project().Reader(1);
    ASSERT_GT(Find({FivePoints[3].X + 1e-5, FivePoints[3].Y}, HledPata, 5, pl), 0);
    EXPECT_EQ(int64_t{gds->BlObj->BlizkeObj[0].o.Data.IDO4}, 3);
    EXPECT_EQ(gds->BlObj->BlizkeObj[0].o.Data.iPoz(), 1);
}

TEST_F(ArcInPGdsTest, TheLinesOfAPickedPolygon) {
    const std::string bg = BlockGroups();
    if (bg.empty())
        GTEST_SKIP() << "no outside test data";
    Open([&](TTestProject& p) { p.AddShapeLayer(bg, Map); });
    TShpTestLayer& l = Project().Reader(0);
    ASSERT_GT(Find({-122.36136838800392, 37.81269435275763}, HledPata, 5, l), 0);
    const TObjSelect oi = gds->BlObj->BlizkeObj[0].o;
    // ogrinfo (SQLite dialect) of record 0: ST_Perimeter 0.137290288079335, ST_Area 0.000256440564499989.
    EXPECT_NEAR(l.Shape(0).GetLength(), 0.137290288079335, 1e-12);
    EXPECT_NEAR(l.Shape(0).GetArea(), 0.000256440564499989, 1e-15);
    std::vector<std::string> ss;
    gds->SelObjList(oi, ss);
    ASSERT_EQ(ss.size(), 3u + 43u);
    EXPECT_EQ(ss[0], bg);
    EXPECT_EQ(ss[1], "Index=0 Polygon L=0.14 P=0.0");
    EXPECT_EQ(ss[2], "DBF:");
    EXPECT_EQ(ss[3], "      AREA=0.96761");
    EXPECT_EQ(ss[4], "   BKG_KEY=060750179029");

    // Another source's selection, and another record of this one.
    TObjSelect other = oi;
    other.Source = 0;
    ss.clear();
    gds->SelObjList(other, ss);
    EXPECT_TRUE(ss.empty());
    TObjSelect sameNumber = oi;
    sameNumber.Data.SetIPoz(5);
    EXPECT_EQ(gds->CompSelObj(oi, sameNumber), 0) << "compared by the object number only";
}

// Vertex dots at a large scale, none when the drawing was stopped.
TEST_F(ArcInPGdsTest, VertexDotsFollowTheShapesUnlessTheDrawingStops) {
    const std::string square = dir.Write("ctverec.shp", OnePolygon(1, 4, {0}, 4));
    Open([&](TTestProject& p) { p.AddShapeLayer(square, {}); });
    view->VFlag &= uint16_t(~VfNoVertexDots);
    const TColor dot = PaletteCtx().MapColors[14];
    for (bool stop : {false, true}) {
        view->WCan = &canvas;
        view->FITALL();
        gds->SetView(view.get());
        view->KeyAbort = stop;
        gds->Log.clear();
        gds->GetFirstElemPrim();
        const size_t dots = size_t(std::count_if(gds->Log.begin(), gds->Log.end(),
                                                 [&](const TSetting& s) { return s.Pen == dot; }));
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
    Open([&](TTestProject& p) { p.AddShapeLayer(points, Map); });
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
    EXPECT_FALSE(shown.Calls.empty());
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
    // No shapefile reader registered.
    try {
        TArcInPGds::CreateObj(broker.get(), project, 64);
        FAIL() << "opened without a reader";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Projekt ArcExplorer (AEP) nelze otevřít: chybí čtení shapefile");
    }
    const TTestProjectFactory factory([](TTestProject&) {});
    const std::string missing = dir.Path + "/chybi.aep";
    try {
        TArcInPGds::CreateObj(broker.get(), missing, 64);
        FAIL() << "opened a missing project";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Nenalezen " + missing);
    }
    EXPECT_EQ(broker->GDS_L.size(), sources);
}

} // namespace

namespace {

TEST(ShpTestReader, DamagedFilesAreRefusedAndLeftAsTheyWere) {
    TTestDir dir;
    const std::string good = TTestDir::Read(WritePoints(dir, "dobre", FivePoints));
    const std::string goodIndex = TTestDir::Read(dir.Path + "/dobre.shx");
    std::string longer = good;
    longer.replace(24, 4, BigEndian(int32_t(good.size() / 2 + 10)));
    std::string recordOut = good;
    recordOut.replace(100 + 4, 4, BigEndian(1000));
    struct Case {
        const char* Name;
        std::string Shp;
        std::string Shx; // none: no index file
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"not a shapefile", "x" + good.substr(1), ""},
        {"length beyond the file", longer, ""},
        {"record beyond the file", recordOut, ""},
        {"cut in a record header", good.substr(0, good.size() - 24).replace(24, 4, BigEndian(int32_t((good.size() - 24) / 2))), ""},
        {"index of fewer records", good, goodIndex.substr(0, goodIndex.size() - 8)},
        {"index at another offset", good, goodIndex.substr(0, 100) + BigEndian(51) + goodIndex.substr(104)},
        {"points beyond the record", OnePolygon(1, 1000000, {0}, 4), ""},
        {"negative count", OnePolygon(-1, 4, {}, 4), ""},
        {"part beyond the points", OnePolygon(2, 4, {0, 7}, 4), ""},
        {"parts out of order", OnePolygon(2, 4, {2, 1}, 4), ""},
    };
    for (const Case& c : cases) {
        const std::string shp = dir.Write(std::string(c.Name) + ".shp", c.Shp);
        if (!c.Shx.empty())
            dir.Write(std::string(c.Name) + ".shx", c.Shx);
        try {
            TShpTestLayer l(shp, {});
            ADD_FAILURE() << c.Name << ": read " << l.RecordCount() << " records";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Shapefile nelze číst: " + shp, 0), 0u) << c.Name << ": " << e.what();
        }
        EXPECT_EQ(TTestDir::Read(shp), c.Shp) << c.Name;
    }
    // The sound files read, a ring without an index too.
    EXPECT_EQ(TShpTestLayer(dir.Path + "/dobre.shp", {}).RecordCount(), 5);
    const TShpTestLayer ring(dir.Write("ctverec.shp", OnePolygon(1, 4, {0}, 4)), {});
    ASSERT_EQ(ring.RecordCount(), 1);
    EXPECT_EQ(ring.Shape(0).FPPoints.size(), 4u);
}

} // namespace
