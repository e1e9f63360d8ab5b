/*
 * Feeds small hand-written capabilities documents to TWmsData and checks the layer tree, the
 * request strings and the error texts that come out. A document enters either as text through
 * SetXmlCapabilities or over HTTP through SetHost and a local test server. From there the tests
 * follow the order a caller has to keep: choose layers with SetActLayers, build the fixed
 * parameters with SetParams, prepare a request for a box and size with one of the TestGet methods,
 * and fetch it with GetData. The protocol handler, the temporary directory and the coordinate
 * transformation are shared settings that the fixture resets after each test.
 */
#include "raster/UWmsData.h"

#include "display/DgContext.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Records.h"
#include "platform/Exception.h"
#include "transform/EtrfKro.h"

#include "LinearEtrfKro.h"
#include "RasterTestDir.h"
#include "WmsHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo {
namespace {

// The root element of a document has to declare this prefix, because xlink:href is used further
// down.
constexpr const char* XLink = "xmlns:xlink=\"http://www.w3.org/1999/xlink\"";

// A capabilities document of the version with the layers given below a root layer without a name or
// systems, and with a GetMap and a GetFeatureInfo request.
std::string Caps(const std::string& version, const std::string& layers,
                 const std::string& infoFormats = "<Format>text/plain</Format>") {
    // Any version other than "1.3.0" gets the older root name.
    const std::string root = version == "1.3.0" ? "WMS_Capabilities" : "WMT_MS_Capabilities";
    const std::string get = std::string("<DCPType><HTTP><Get><OnlineResource ") + XLink +
                            " xlink:href=\"http://a/wms?\"/></Get></HTTP></DCPType>";
    // The untitled-by-name root "all" is layer 0, so the layers passed in start at index 1. PNG is
    // format 0 and JPEG format 1, the indexes the tests hand to SetParams.
    return "<?xml version=\"1.0\"?>\n<" + root + " version=\"" + version + "\" " + XLink +
           "><Service><Name>WMS</Name></Service><Capability><Request><GetMap><Format>image/png</Format>"
           "<Format>image/jpeg</Format>" +
           get + "</GetMap><GetFeatureInfo>" + infoFormats + get + "</GetFeatureInfo></Request><Layer><Title>all</Title>" + layers + "</Layer></Capability></" + root + ">";
}

// A layer in S-JTSK over X 1 000 000 .. 1 100 000, Y 600 000 .. 800 000.
std::string Layer(const std::string& version, const std::string& name, const std::string& style = "default",
                  bool queryable = true) {
    const std::string sys = version == "1.3.0" ? "CRS" : "SRS";
    // The box is written in the server's axes, easting first and both negative: minx = -800000 is
    // the largest Y and miny = -1100000 the largest X, each with its sign changed.
    return "<Layer queryable=\"" + std::string(queryable ? "1" : "0") + "\"><Name>" + name + "</Name><" + sys +
           ">EPSG:5514</" + sys + "><BoundingBox " + sys +
           "=\"EPSG:5514\" minx=\"-800000\" miny=\"-1100000\" maxx=\"-600000\" maxy=\"-1000000\"/>"
           "<Style><Name>" +
           style + "</Name></Style></Layer>";
}

// In the order X1, Y1, X2, Y2, the same area as the box that Layer() writes. In a request it
// becomes -Y2, -X2, -Y1, -X1, that is -800000, -1100000, -600000, -1000000.
const TDRect ViewBox{1000000, 600000, 1100000, 800000};

class UWmsData : public test::TRasterDirTest {
protected:
    void SetUp() override {
        test::TRasterDirTest::SetUp();
        FilesCtx().TempDir = dir + "/";
        Disp().Protocol = [this](bool, const std::string& s) { protocol.push_back(s); };
    }
    void TearDown() override {
        Disp().Protocol = nullptr;
        // A test may install a transformation of its own. Left in place it would give later tests
        // boxes computed from geographic ones.
        SetEtrfKroFactory(nullptr);
        FilesCtx().TempDir.clear();
        test::TRasterDirTest::TearDown();
    }
    // Parses without a server. A faulty document still gives an object, so the caller has to look
    // at ErrCode.
    std::unique_ptr<TWmsData> Load(const std::string& xml) {
        auto wms = std::make_unique<TWmsData>(false);
        wms->SetXmlCapabilities(xml);
        return wms;
    }
    // The list form SetActLayers is given here: a separator follows each name, the last one
    // included. The separator comes from the user's settings and must not be written as a fixed
    // character.
    static std::string Names(std::initializer_list<const char*> names) {
        const char sep = static_cast<char>(RecordsCtx().UserFormatSettings.ListSeparator);
        std::string r;
        for (const char* n : names)
            r += std::string(n) + sep;
        return r;
    }

    std::vector<std::string> protocol;
};

// One document holds all the cases: a style on the top layer, an unknown element around a layer,
// and layers nested deeper than the tree goes. The indexes 0, 1 and 2 below are the order in which
// the layers open in the document.
TEST_F(UWmsData, TheDepthRulesBuildTheLayerTreeWithItsInheritance) {
    const std::string doc = std::string("<?xml version=\"1.0\"?><WMS_Capabilities version=\"1.3.0\" ") + XLink +
                            "><Service><Name>WMS</Name><Title>  Test \n  server </Title>"
                            "<OnlineResource xlink:href=\"http://a/wms?SID=123\"/>"
                            "<KeywordList><Keyword>k1</Keyword></KeywordList><MaxWidth>2048</MaxWidth></Service>"
                            "<Capability><Request><GetMap><Format>image/png</Format><DCPType><HTTP><Get>"
                            "<OnlineResource xlink:type=\"simple\" "
                            "xlink:href=\"http://a/wms?FEATURE_COUNT=25&amp;x=1\"/></Get></HTTP></DCPType>"
                            "</GetMap></Request>"
                            "<Layer><Name>root</Name><CRS>epsg:4326</CRS>"
                            "<BoundingBox CRS=\"epsg:5514\" minx=\"-9\" miny=\"-8\" maxx=\"-7\" maxy=\"-6\"/>"
                            "<Style><Name>rootstyle</Name></Style>"
                            "<Unknown><Layer><Name>hidden</Name></Layer></Unknown>"
                            "<Layer queryable=\"1\"><Name>keeps</Name><CRS>EPSG:4326 EPSG:5514</CRS>"
                            "<Style><Name>ns:hatch</Name><Title>Hatch</Title></Style><Layer><Name>own</Name>"
                            "<BoundingBox CRS=\"EPSG:2065\" minx=\"1\" miny=\"2\" maxx=\"3\" maxy=\"4\"/>"
                            "<Layer><Name>deep</Name>"
                            "<BoundingBox CRS=\"EPSG:3035\" minx=\"5\" miny=\"6\" maxx=\"7\" maxy=\"8\"/></Layer>"
                            "</Layer></Layer></Layer></Capability></WMS_Capabilities>";
    const auto wms = Load(doc);
    EXPECT_EQ(wms->ErrCode, "");
    EXPECT_EQ(wms->Version(), "1.3.0");
    EXPECT_EQ(wms->SubVer(), 3);
    const TWmsService& service = wms->Service();
    // Runs of blanks and line breaks shrink to one blank, and those at the ends are dropped.
    EXPECT_EQ(service.FTitle, "Test server");
    // The address is cut behind its "?", so SID=123 is gone.
    EXPECT_EQ(service.FOnlineResource.xlink_href, "http://a/wms?");
    EXPECT_EQ(service.FKEYWORDLIST, std::vector<std::string>{"k1"});
    EXPECT_EQ(wms->MaxPixW(), 2048);
    const TOnlineResourceRec& get = wms->Capability().FRequest.FGetMap.FGet;
    EXPECT_EQ(get.xlink_href, "http://a/wms?");
    // FEATURE_COUNT is taken out of the query into its own field before the query is cut off. The
    // other parameter, x=1, is lost.
    EXPECT_EQ(get.FEATURE_COUNT, 25);
    EXPECT_EQ(get.xlink_type, "simple");

    // The unknown element is skipped with the layer inside it, the layer at depth 6 makes none.
    ASSERT_EQ(wms->Capability().FLayers.Count(), 3);
    const TWmsLayer& root = *wms->GetLayer(0);
    const TWmsLayer& keeps = *wms->GetLayer(1);
    const TWmsLayer& own = *wms->GetLayer(2);
    // The top layer's own style is not made: its name names the layer.
    EXPECT_EQ(root.FName, "rootstyle");
    EXPECT_EQ(root.FStyles.Count(), 0);
    EXPECT_EQ(root.FLvl, 0);
    EXPECT_EQ(keeps.FName, "keeps");
    EXPECT_EQ(keeps.FLvl, 1);
    EXPECT_EQ(keeps.FPred, &root);
    EXPECT_TRUE(keeps.Fqueryable);
    // One CRS element may hold several codes divided by blanks. The root's "epsg:4326" does not
    // add a third entry.
    EXPECT_EQ(keeps.FCRS, (std::vector<std::string>{"EPSG:4326", "EPSG:5514"}));
    ASSERT_EQ(keeps.FBoundings.Count(), 1);
    // The inherited copy of the box has its system in capitals, while the root's own entry keeps
    // the spelling of the document.
    EXPECT_EQ(keeps.FBoundings.GetSRS(0), "EPSG:5514");
    EXPECT_TRUE(keeps.FBoundings.FInheritance);
    EXPECT_EQ(root.FBoundings.GetSRS(0), "epsg:5514");
    // The child's first own box replaces the inherited ones; the deep layer's box lands on it too.
    EXPECT_EQ(own.FName, "own");
    EXPECT_EQ(own.FPred, &keeps);
    EXPECT_TRUE(own.Fqueryable);
    // Traced: "own" starts with the inherited EPSG:5514 box, its EPSG:2065 box takes that one's
    // place, and the EPSG:3035 box of "deep" is added behind it, which makes two.
    ASSERT_EQ(own.FBoundings.Count(), 2);
    EXPECT_EQ(own.FBoundings.GetSRS(0), "EPSG:2065");
    EXPECT_EQ(own.FBoundings.GetSRS(1), "EPSG:3035");
    EXPECT_EQ(own.FBoundings.GetBBox(1).X2, 7);
    ASSERT_EQ(keeps.FStyles.Count(), 1);
    // The part of a style's name up to the colon is dropped: "ns:hatch" becomes "hatch".
    EXPECT_EQ(keeps.FStyles.GetStyleName(0), "hatch");
    EXPECT_EQ(keeps.FStyles.GetStyleTitle(0), "Hatch");
    // "own" has no style element, so this one comes from its parent.
    ASSERT_EQ(own.FStyles.Count(), 1);
    EXPECT_EQ(own.FStyles.GetStyleName(0), "hatch");
    int32_t index = -1;
    // Names are compared without regard to case. The index is an output: the layer's place in the
    // list, or -1 when nothing is found, as the "deep" lookup shows.
    EXPECT_EQ(wms->LayerByName("OWN", index), &own);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(wms->LayerByName("deep", index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST_F(UWmsData, LayerFlagsAndTheActiveAttribute) {
    struct Case {
        const char* value;
        bool active;
    };
    // Blanks around a word and its case do not matter, and the Czech "Pravda" counts as true, as
    // do the single letters. Numbers behave as if only their low eight bits counted: 257 leaves 1
    // and is true, 256 leaves 0 and is false. An empty value is false.
    const Case cases[] = {{"1", true},      {"TRUE", true},  {"t", true},    {"p", true},  {"Pravda", true},
                          {" true ", true}, {"257", true},   {"0", false},   {"256", false},
                          {"FALSE", false}, {"no", false},   {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(StrToBoolWms(c.value), c.active) << c.value;

    // One "active" attribute anywhere is enough to change the default: layer b has none of its own
    // and is still offered inactive.
    const auto withActive = Load(Caps("1.3.0", "<Layer active=\"0\"><Name>a</Name></Layer><Layer><Name>b</Name></Layer>"));
    EXPECT_FALSE(withActive->GetLayer(1)->FActiveU);
    EXPECT_FALSE(withActive->GetLayer(2)->FActiveU);
    // Without any "active" attribute every layer is offered active.
    const auto without = Load(Caps("1.3.0", "<Layer><Name>a</Name></Layer>"));
    EXPECT_TRUE(without->GetLayer(1)->FActiveU);
}

TEST_F(UWmsData, TheSJtskSystemAndBoxesFromTheGeographicBox) {
    // EPSG:2065 without EPSG:5514: the program works in EPSG:2065 and no box is added.
    const auto old = Load(Caps("1.1.1", "<Layer><Name>a</Name><SRS>EPSG:2065</SRS>"
                                        "<LatLonBoundingBox minx=\"12\" miny=\"48\" maxx=\"18\" maxy=\"51\"/></Layer>"));
    // Filled by TestBoudings with the system that is really used, which can differ from the one
    // asked for.
    std::string xname;
    old->Capability().FLayers.TestBoudings("EPSG:5514", xname);
    EXPECT_EQ(xname, "EPSG:2065");
    EXPECT_EQ(old->GetLayer(1)->FBoundings.Count(), 0);

    // Has to be installed before Load, since the boxes are computed while the document is read.
    test::UseLinearEtrfKro(); // X = 1000 latitude, Y = 1000 longitude
    const std::string geo = "<EX_GeographicBoundingBox><westBoundLongitude>12</westBoundLongitude>"
                            "<eastBoundLongitude>18</eastBoundLongitude><southBoundLatitude>48</southBoundLatitude>"
                            "<northBoundLatitude>51</northBoundLatitude></EX_GeographicBoundingBox>";
    // West equals east and south equals north, so the box has no area.
    const std::string point = "<EX_GeographicBoundingBox><westBoundLongitude>12</westBoundLongitude>"
                              "<eastBoundLongitude>12</eastBoundLongitude><southBoundLatitude>48</southBoundLatitude>"
                              "<northBoundLatitude>48</northBoundLatitude></EX_GeographicBoundingBox>";
    const auto wms = Load(Caps("1.3.0", "<Layer><Name>a</Name><CRS>EPSG:5514</CRS>" + geo +
                                            "</Layer><Layer><Name>p</Name><CRS>EPSG:5514</CRS>" + point + "</Layer>"));
    const TWmsLayer& a = *wms->GetLayer(1);
    ASSERT_EQ(a.FBoundings.Count(), 1);
    EXPECT_EQ(a.FBoundings.GetTyp(0), "CRS");
    const TDRect box = a.FBoundings.GetBBox(0);
    // Longitude 12 .. 18 gives Y 12000 .. 18000 and latitude 48 .. 51 gives X 48000 .. 51000.
    // Stored in the server's axes with the signs changed, the largest Y becomes X1 = -18000 and
    // the largest X becomes Y1 = -51000.
    EXPECT_DOUBLE_EQ(box.X1, -18000);
    EXPECT_DOUBLE_EQ(box.Y1, -51000);
    EXPECT_DOUBLE_EQ(box.X2, -12000);
    EXPECT_DOUBLE_EQ(box.Y2, -48000);
    // The layers after the first take the computed boxes; the point box computes none of its own.
    ASSERT_EQ(wms->GetLayer(2)->FBoundings.Count(), 1);
    EXPECT_DOUBLE_EQ(wms->GetLayer(2)->FBoundings.GetBBox(0).X1, -18000);

    TDRect jtsk;
    SetEtrfKroFactory(nullptr);
    // Without a transformation the function reports false instead of a box. Its input is in the
    // order west, south, east, north.
    EXPECT_FALSE(LatLonToJtskBox({12, 48, 18, 51}, jtsk));
}

TEST_F(UWmsData, GetMapParametersBySystemKeyAndBackground) {
    for (const std::string version : {"1.3.0", "1.1.1"}) {
        // "nobox" names its system in both an SRS and a CRS element, so it has one whichever of
        // the two the version reads.
        const auto wms = Load(Caps(version, Layer(version, "KN") + "<Layer><Name>nobox</Name><SRS>EPSG:5514</SRS>"
                                                                   "<CRS>EPSG:5514</CRS></Layer>"));
        wms->SetActLayers(Names({"KN"}));
        TWmsActLayers& act = wms->ActLayers();
        ASSERT_EQ(act.Count(), 1);
        // True means that the parameters changed. The same call a second time returns false, as
        // checked below.
        EXPECT_TRUE(act.SetParams(0, 0, false, true, 0));
        const std::string key = version == "1.3.0" ? "CRS=" : "SRS=";
        // The layer's style is called "default" and is sent as an empty STYLES value. The system's
        // key is the one thing besides the version number that differs between the two versions.
        EXPECT_EQ(act.Data(0).ParamStr(), "SERVICE=WMS&REQUEST=GetMap&VERSION=" + version +
                                              "&LAYERS=KN&STYLES=&BGCOLOR=0xFFFFFF&TRANSPARENT=FALSE&" + key +
                                              "EPSG:5514&FORMAT=image/png");
        EXPECT_EQ(act.Data(0).ActExt(), 1);
        EXPECT_FALSE(act.SetParams(0, 0, false, true, 0)) << "unchanged";
        // Takes effect with the next SetParams, where it turns the background from white to black.
        // The second argument of that call picks format 1, JPEG, and the third asks for
        // transparency.
        wms->MapCernoBile = true;
        EXPECT_TRUE(act.SetParams(0, 1, true, true, 0));
        EXPECT_NE(act.Data(0).ParamStr().find("&BGCOLOR=0x000000&TRANSPARENT=TRUE&"), std::string::npos);
        EXPECT_EQ(act.Data(0).ActExt(), 3);
        // A layer without boxes asks in EPSG:4326; it cannot be active in S-JTSK.
        int32_t index = -1;
        TWmsLayerData nobox(wms->LayerByName("nobox", index), wms.get());
        EXPECT_FALSE(nobox.Active());
        // Setting it active by hand does not give it an S-JTSK box, so SetParams falls back to
        // EPSG:4326. The key is then SRS= in both versions.
        nobox.SetActive(true);
        nobox.SetParams(0, 0, false, true, 0);
        EXPECT_NE(nobox.ParamStr().find("&SRS=EPSG:4326&"), std::string::npos);
    }
    // A layer's data cannot exist without its layer: the constructor throws on null.
    EXPECT_THROW(TWmsLayerData(nullptr, nullptr), platform::Exception);
}

TEST_F(UWmsData, OneLayersRequestWithItsGeoreferenceAndTheCallbackOnlyForANewOne) {
    const auto wms = Load(Caps("1.3.0", Layer("1.3.0", "KN")));
    wms->SetActLayers(Names({"KN"}));
    TWmsActLayers& act = wms->ActLayers();
    act.SetParams(0, 0, false, true, 0);
    int calls = 0;
    // Runs inside TestGetData, so the count can be read as soon as that returns.
    act.FCallBack = [&](TWmsLayerData&, int32_t&, int32_t&) { ++calls; };
    // A new request returns true and calls back. Asking again for the same size and box returns
    // false and leaves the prepared one as it is.
    EXPECT_TRUE(act.TestGetData(400, 200, 0, 0, ViewBox));
    EXPECT_FALSE(act.TestGetData(400, 200, 0, 0, ViewBox));
    EXPECT_EQ(calls, 1);
    const TWmsLayerData& d = act.Data(0);
    EXPECT_EQ(d.Stat(), 1);
    // The fixed part comes from SetParams, and TestGetData adds the box and the size. Coordinates
    // have nine decimals, with a point.
    EXPECT_EQ(d.GetStr(), d.ParamStr() + "&BBOX=-800000.000000000,-1100000.000000000,-600000.000000000,"
                                         "-1000000.000000000&WIDTH=400&HEIGHT=200");
    // Pixel (0, 0) is the north-west corner: the smallest X and the largest Y; a row runs along X.
    const TDPoint nw = TransformDP(d.ActTR(), {0, 0});
    EXPECT_NEAR(nw.X, 1000000, 1e-6);
    EXPECT_NEAR(nw.Y, 800000, 1e-6);
    // The scale is 500 m a pixel both ways: 200000 m of Y over 400 columns and 100000 m of X over
    // 200 rows. Going right lowers Y, going down raises X.
    const TDPoint se = TransformDP(d.ActTR(), {400, 200});
    EXPECT_NEAR(se.X, 1100000, 1e-6);
    EXPECT_NEAR(se.Y, 600000, 1e-6);
    const TDRect lim = act.LimJtsk();
    EXPECT_EQ(lim.X1, 1000000);
    EXPECT_EQ(lim.Y2, 800000);
    // Another size prepares a new request.
    EXPECT_TRUE(act.TestGetData(800, 400, 0, 0, ViewBox));
    EXPECT_EQ(calls, 2);
    // An image of other proportions than its box: the box over the image at a scale for each axis, no
    // rotation.
    EXPECT_TRUE(act.TestGetData(300, 200, 0, 0, ViewBox));
    // 200000 m over 300 columns is about 666.7 m a pixel, 100000 m over 200 rows is 500 m.
    const T2DTransf tr = act.Data(0).ActTR();
    EXPECT_EQ(tr.A11, 0);
    EXPECT_EQ(tr.A22, 0);
    const TDRect box = act.Data(0).ActLim();
    // Three corners that are not on one line fix an affine transformation completely, so the
    // fourth needs no check. Pixel (300, 0) is the north-east corner: smallest X, smallest Y.
    for (const auto& [pixel, world] : {std::pair{TDPoint{300, 0}, TDPoint{box.X1, box.Y1}},
                                       std::pair{TDPoint{0, 200}, TDPoint{box.X2, box.Y2}},
                                       std::pair{TDPoint{0, 0}, TDPoint{box.X1, box.Y2}}}) {
        const TDPoint p = TransformDP(tr, pixel);
        EXPECT_NEAR(p.X, world.X, 1e-6);
        EXPECT_NEAR(p.Y, world.Y, 1e-6);
    }
}

TEST_F(UWmsData, CombinedRequestsLeaveOutNamesWithABlank) {
    for (const std::string version : {"1.3.0", "1.1.1"}) {
        // "A B" has a blank in its name and "NQ" cannot be queried. The vendor's information
        // format stands first on purpose for the choice of INFO_FORMAT below.
        const auto wms = Load(Caps(version,
                                   Layer(version, "KN") + Layer(version, "RST_PK", "hatch") +
                                       Layer(version, "A B") + Layer(version, "NQ", "default", false),
                                   "<Format>application/vnd.ogc.gml</Format><Format>text/plain</Format>"));
        wms->SetActLayers(Names({"KN", "RST_PK", "A B", "NQ"}));
        TWmsActLayers& act = wms->ActLayers();
        ASSERT_EQ(act.Count(), 4);
        act.SetParams(0, 0, false, true, 0);
        int calls = 0, infoCalls = 0;
        // Map requests and information requests have separate callbacks, so each count shows that
        // the other kind did not fire.
        act.FCallBack = [&](TWmsLayerData&, int32_t&, int32_t&) { ++calls; };
        act.FCallBackI = [&](TWmsLayerData&, int32_t&, int32_t&) { ++infoCalls; };
        const std::string key = version == "1.3.0" ? "CRS=" : "SRS=";
        const std::string box = "-800000.000000000,-1100000.000000000,-600000.000000000,-1000000.000000000";
        EXPECT_TRUE(act.TestGetAllData(400, 200, 0, 0, ViewBox));
        EXPECT_FALSE(act.TestGetAllData(400, 200, 0, 0, ViewBox));
        EXPECT_EQ(calls, 1);
        // STYLES has to keep one entry for each name in LAYERS. For KN, RST_PK and NQ that is
        // ",hatch,": empty, hatch, empty. The layer "A B" is missing from both lists, though it
        // stays among the four active ones.
        EXPECT_EQ(act.AllData().GetStr(), "SERVICE=WMS&REQUEST=GetMap&VERSION=" + version +
                                              "&LAYERS=KN,RST_PK,NQ&STYLES=,hatch,&BGCOLOR=0xFFFFFF&TRANSPARENT=FALSE&" +
                                              key + "EPSG:5514&FORMAT=image/png&BBOX=" + box +
                                              "&WIDTH=400&HEIGHT=200");
        EXPECT_EQ(act.AllData().Layer()->FName, "KN,RST_PK,NQ");

        // The pixel arguments are the row first and the column second: 20 and 10 become J=20 and
        // I=10.
        EXPECT_TRUE(act.TestGetAllInfo(400, 200, 0, 0, 20, 10, ViewBox));
        EXPECT_FALSE(act.TestGetAllInfo(400, 200, 0, 0, 20, 10, ViewBox));
        EXPECT_EQ(infoCalls, 1);
        const std::string pixel = version == "1.3.0" ? "I=10&J=20" : "I=10&J=20&Y=20&X=10";
        // NQ drops out here, from the layers and from QUERY_LAYERS. The styles are left empty, and
        // text/plain is taken although it is only the second format offered.
        EXPECT_EQ(act.AllData().GetStrF(),
                  "SERVICE=WMS&REQUEST=GetFeatureInfo&VERSION=" + version +
                      "&layers=KN,RST_PK&STYLES=&BGCOLOR=0xFFFFFF&TRANSPARENT=FALSE&" + key +
                      "EPSG:5514&FORMAT=image/png&" + pixel + "&INFO_FORMAT=text/plain&BBOX=" + box +
                      "&WIDTH=400&HEIGHT=200&QUERY_LAYERS=KN,RST_PK");
        EXPECT_TRUE(act.HasQueryable());
    }
    // Only the vendor's type offered: that one.
    const auto vendor = Load(Caps("1.3.0", Layer("1.3.0", "KN"), "<Format>application/vnd.ogc.gml</Format>"));
    vendor->SetActLayers(Names({"KN"}));
    vendor->ActLayers().SetParams(0, 0, false, true, 0);
    EXPECT_TRUE(vendor->ActLayers().TestGetAllInfo(400, 200, 0, 0, 1, 1, ViewBox));
    // With no text/plain on offer, the single format there is gets used.
    EXPECT_NE(vendor->ActLayers().AllData().GetStrF().find("&INFO_FORMAT=application/vnd.ogc.gml&"),
              std::string::npos);
}

TEST_F(UWmsData, ServerFailuresAndExceptionDocuments) {
    test::TWmsHarness server;
    // A refused server.
    std::string url;
    {
        // The harness lives only inside this block. Its address is kept and its server is gone
        // afterwards, so the connection is refused.
        test::TWmsHarness closed;
        url = closed.Url() + "/wms";
    }
    TWmsData gone(false);
    gone.SetHost("x", url);
    // A server that cannot be reached gets the code "404" too, although no HTTP answer came.
    EXPECT_EQ(gone.ErrCode, "404");
    // rfind with position 0 tests for a prefix. What follows "HTTP: " depends on the system and is
    // not compared.
    EXPECT_EQ(gone.ErrText.rfind("WMS služba je nedostupná.\r\nZkontrolujte připojení k internetu.\r\nChyba: HTTP: ", 0),
              0u)
        << gone.ErrText;
    EXPECT_EQ(gone.Capability().FLayers.Count(), 0);

    // A service exception document: its code and text, and no layers.
    server.SetAnswer("/exc", {200, "<?xml version=\"1.0\"?><ServiceExceptionReport version=\"1.1.1\">"
                                   "<ServiceException code=\"InvalidFormat\">\n  Bad  format\n</ServiceException>"
                                   "</ServiceExceptionReport>"});
    TWmsData exc(false);
    exc.SetHost("x", server.Url() + "/exc");
    EXPECT_EQ(exc.ErrCode, "InvalidFormat");
    // The text is tidied like a title: ends trimmed, inner runs of blanks made one.
    EXPECT_EQ(exc.ErrText, "Bad format");
    EXPECT_EQ(exc.Capability().FLayers.Count(), 0);

    // A MaxWidth that is not a whole number raises the conversion error.
    server.SetAnswer("/max", {200, "<?xml version=\"1.0\"?><WMS_Capabilities version=\"1.3.0\"><Service>"
                                   "<MaxWidth>4096.5</MaxWidth></Service></WMS_Capabilities>"});
    TWmsData max(false);
    // Unlike the other failures here, this one leaves SetHost as an exception and is not turned
    // into an ErrCode.
    EXPECT_THROW(max.SetHost("x", server.Url() + "/max"), platform::EConvertError);

    // An answer that is no capabilities document, as a map server's page when the address lost its
    // query: its first line of text, in the protocol too.
    server.SetAnswer("/page", {200,
                               "<HTML>\n<HEAD><TITLE>MapServer Message</TITLE></HEAD>\n<!-- version -->\n"
                               "<BODY BGCOLOR=\"#FFFFFF\">\nmsCGILoadMap(): CGI variable &quot;map&quot; is "
                               "not set.\n</BODY></HTML>",
                               "text/html"});
    std::vector<std::string> protocol;
    // Takes the place of the fixture's handler for this one request. It refers to a local vector,
    // so it is removed again before the test goes on.
    Disp().Protocol = [&](bool, const std::string& text) { protocol.push_back(text); };
    TWmsData page(false);
    page.SetHost("x", server.Url() + "/page?map=/data/x.map");
    Disp().Protocol = nullptr;
    EXPECT_EQ(page.ErrCode, "XML");
    // The page's title and comment are passed over, the first text of its body is taken and &quot;
    // is decoded.
    EXPECT_EQ(page.ErrText,
              "Server nevrátil popis služby WMS: msCGILoadMap(): CGI variable \"map\" is not set.");
    EXPECT_EQ(protocol, std::vector<std::string>{page.ErrText});

    // A document that is not well-formed: the fault is told.
    TWmsData broken(false);
    // A complete document with an unfinished tag behind its root element. The wording of the fault
    // is left open, only that there is one.
    broken.SetXmlCapabilities(Caps("1.3.0", Layer("1.3.0", "KN")) + "<oops");
    EXPECT_EQ(broken.ErrCode, "XML");
    EXPECT_NE(broken.ErrText, "");
}

TEST_F(UWmsData, AnXmlAnswerToGetMapIsTheServersErrorAndTheStreamIsEmptiedFirst) {
    test::TWmsHarness server;
    server.SetAnswer("/wms", {200, Caps("1.3.0", Layer("1.3.0", "KN"))});
    TWmsData wms(false);
    wms.SetHost("x", server.Url() + "/wms");
    ASSERT_EQ(wms.ErrCode, "");
    wms.SetActLayers(Names({"KN"}));
    TWmsActLayers& act = wms.ActLayers();
    act.SetParams(0, 0, false, true, 0);
    act.TestGetData(400, 200, 0, 0, ViewBox);
    // The same path now answers differently: SetHost has already read the capabilities, and the
    // next request is the GetMap.
    server.SetAnswer("/wms", {200, "<?xml version=\"1.0\"?><ServiceExceptionReport/>"});
    // Longer than the coming answer, so bytes left from before would show up behind it.
    std::string stream(1000, 'z');
    EXPECT_TRUE(act.Data(0).GetData(stream));
    EXPECT_EQ(stream, "<?xml version=\"1.0\"?><ServiceExceptionReport/>");
    EXPECT_EQ(act.Data(0).Stat(), 3);
    // A failed map is told in two entries, a heading and then the whole answer.
    EXPECT_EQ(protocol, (std::vector<std::string>{"WMS problem", stream}));
    EXPECT_EQ(server.Requests().back(), "/wms?" + act.Data(0).GetStr());

    // Fetched once: the same request again sends nothing.
    const size_t before = server.Requests().size();
    EXPECT_FALSE(act.Data(0).GetData(stream));
    EXPECT_EQ(server.Requests().size(), before);
}

TEST_F(UWmsData, TheOneRepairedServerReadsItsClosedElements) {
    test::TWmsHarness server;
    const std::string doc = std::string("<?xml version=\"1.0\"?>\n<!DOCTYPE WMT_MS_Capabilities SYSTEM "
                                        "\"http://schemas.opengis.net/wms/1.1.0/capabilities_1_1_0.dtd\"\n [\n"
                                        " <!ELEMENT VendorSpecificCapabilities EMPTY>\n ]>\n"
                                        "<WMT_MS_Capabilities version=\"1.1.0\" ") +
                            XLink +
                            "><Service><OnlineResource xlink:href=\"http://a/wms\"></OnlineResource></Service>"
                            "<Capability><Layer><Name>a</Name><SRS>EPSG:5514</SRS>"
                            "<BoundingBox SRS=\"EPSG:5514\" minx=\"1\" miny=\"2\" maxx=\"3\" maxy=\"4\"></BoundingBox>"
                            "</Layer></Capability></WMT_MS_Capabilities>";
    server.SetAnswer("/wms", {200, doc});
    // The same document is read under two names, and the name alone decides whether the repair is
    // made.
    for (const std::string name : {"Ortofoto_hist", "other"}) {
        TWmsData wms(false);
        wms.SetHost(name, server.Url() + "/wms");
        // The layer is found either way; the difference lies in the elements written with a
        // separate end tag.
        ASSERT_EQ(wms.Capability().FLayers.Count(), 1) << name << wms.ErrText;
        const bool repaired = name == "Ortofoto_hist";
        // Repaired, the address is read and gets the "?" it lacked. Under the other name both the
        // address and the box stay empty.
        EXPECT_EQ(wms.Service().FOnlineResource.xlink_href, repaired ? "http://a/wms?" : "") << name;
        EXPECT_EQ(wms.GetLayer(0)->FBoundings.Count(), repaired ? 1 : 0) << name;
    }
}

} // namespace
} // namespace tarvo
