/*
 * Drives the WMS raster layer against HTTP servers on the local machine and checks what it asks
 * for, what it paints and what it reports. A test opens a layer from a server record, redraws a
 * view, lets the answers come in, then compares canvas pixels, the server's request log and
 * recorded status lines. The hand-made server computes its pictures from the asked box, so a wrong
 * box or transform shows up as a wrong pixel. A second fixture repeats the central checks with a
 * real map server. A changed view transform must be followed by ComputeReferLimits before the
 * redraw.
 */
#include "raster/DGdsRas_Wms.h"

#include "display/DGBroker_Export.h"
#include "foundation/DSysUtil_Files.h" // AppDir, FilesCtx
#include "platform/Exception.h"
#include "platform/Utf8.h"
#include "display/DgContext.h"
#include "raster/RasTile_Geo.h"
#include "raster/UWmsData.h"
#include "raster/tests/ImageBuilders.h"
#include "raster/tests/MapViewFixture.h"
#include "raster/tests/WmsHarness.h"
#include "workdrawing/MainPomPort.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <png.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace tarvo {
namespace {

using platform::TColor;

// The query's value of a key (any case), empty when absent.
std::string QueryValue(const std::string& query, const std::string& key) {
    std::string q = "&" + query;
    // The search runs on an upper-case copy. toupper works byte for byte, so an offset found there
    // is valid in q, from which the value is cut with its own case.
    std::string upper = q;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    std::string k = "&" + key + "=";
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::toupper(c); });
    const size_t at = upper.find(k);
    if (at == std::string::npos)
        return {};
    const size_t start = at + k.size();
    // For the last key, find gives npos, and npos - start is still longer than the rest, so substr
    // takes everything to the end. The value comes back as sent, without percent decoding.
    return q.substr(start, q.find('&', start) - start);
}

std::vector<double> Numbers(const std::string& list) {
    std::vector<double> v;
    // The <= makes the loop run once more at the very end, so an empty list gives a single 0 and
    // "1,2," gives 1, 2, 0. For "-100,-50,100,50" the commas end the first three numbers and the
    // list's size ends the fourth.
    for (size_t at = 0; at <= list.size();) {
        const size_t comma = std::min(list.find(',', at), list.size());
        v.push_back(std::atof(list.substr(at, comma - at).c_str()));
        at = comma + 1;
    }
    return v;
}

// The helper's status line.
class TStatusPom : public TSilentMainPom {
public:
    void PisStatus(const std::string& t) override { Status.push_back(t); }
    std::vector<std::string> Status;
};

// A hand-made WMS server on 127.0.0.1: 1.3.0 capabilities of the layers "KN" (queryable) and "ORTO" in
// EPSG:5514 over S-JTSK -1000 .. 1000 on both axes, GetMap answered by drawing the asked box at the asked
// size (or the size of SizeOf), GetFeatureInfo by Info.
class WmsLayerTest : public test::TMapViewTest {
protected:
    void SetUp() override {
        // The base comes first because it provides dir, from which the temporary folder is built.
        test::TMapViewTest::SetUp();
        FilesCtx().TempDir = dir + "/";
        BindMainPomPort(&pom);
        TWmsPomPorts& ports = WmsPomCtx().Ports;
        // The program's hooks become recorders. The lambdas read the fixture's fields when called,
        // so a test can switch infoMode after the layer is open and the next click sees it.
        ports.CheckKnWMS = [this] { ++knChecked; };
        ports.WmsInfoMode = [this] { return infoMode; };
        ports.AddWmsInfo = [this](std::string answer, const std::string& caption) {
            infos.push_back({std::move(answer), caption});
        };
        server.SetQueryAnswer("/wms", [this](const std::string& q) { return Serve(q); });
    }
    void TearDown() override {
        // pom is a member of the fixture, so the port must let go of it before the fixture is
        // destroyed.
        BindMainPomPort(nullptr);
        FilesCtx().TempDir.clear();
        test::TMapViewTest::TearDown();
    }

    // Built anew for each GetCapabilities, so infoFormat reaches the layers opened after it is
    // changed and not those already open. JPEG stands before PNG in the format list, which is why
    // the tests expect index 0 for images and 1 for line work.
    std::string Caps() const {
        const std::string get = "<DCPType><HTTP><Get><OnlineResource xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                                "xlink:href=\"" + server.Url() + "/wms?\"/></Get></HTTP></DCPType>";
        const auto layer = [](const char* name, bool queryable) {
            return std::string("<Layer queryable=\"") + (queryable ? "1" : "0") + "\"><Name>" + name +
                   "</Name><Title>" + name +
                   "</Title><CRS>EPSG:5514</CRS><BoundingBox CRS=\"EPSG:5514\" minx=\"-1000\" miny=\"-1000\" "
                   "maxx=\"1000\" maxy=\"1000\"/></Layer>";
        };
        return "<?xml version=\"1.0\"?><WMS_Capabilities version=\"1.3.0\" "
               "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><Service><Name>WMS</Name></Service><Capability>"
               "<Request><GetMap><Format>image/jpeg</Format><Format>image/png</Format>" +
               get + "</GetMap><GetFeatureInfo><Format>" + infoFormat + "</Format>" + get +
               "</GetFeatureInfo></Request><Layer><Title>all</Title>" + layer("KN", true) + layer("ORTO", false) +
               "</Layer></Capability></WMS_Capabilities>";
    }

    // The world point (X, Y) of pixel (c, r) of an image of the box at the size: columns along -Y from
    // maxx, rows along -X from maxy, at the pixel's centre.
    static TDPoint WorldOf(const std::vector<double>& box, int w, int h, int c, int r) {
        // S-JTSK axes point south (X) and west (Y), while the box is given in east and north,
        // hence the two sign changes. Pixel (80, 40) of a 200 x 100 image over -100,-50,100,50 has
        // ex = -19.5 and ny = 9.5, so it is world (-9.5, 19.5), inside the black square.
        const double ex = box[0] + (c + 0.5) * (box[2] - box[0]) / w;
        const double ny = box[3] - (r + 0.5) * (box[3] - box[1]) / h;
        return {-ny, -ex};
    }

    // Black inside the square X -20 .. 0, Y 10 .. 30, white elsewhere ("KN"); grey 100 everywhere ("ORTO").
    static bool InSquare(const TDPoint& p) { return p.X >= -20 && p.X < 0 && p.Y >= 10 && p.Y < 30; }

    // Answers by the REQUEST value. Anything other than the two requests named here is taken for
    // GetMap, and the image is a PNG whatever FORMAT was asked.
    test::TWmsHarness::TAnswer Serve(const std::string& query) {
        const std::string request = QueryValue(query, "REQUEST");
        if (request == "GetCapabilities")
            return {200, Caps(), "text/xml"};
        if (request == "GetFeatureInfo")
            return {200, infoAnswer, infoFormat};
        // The gate stands after the capabilities and the feature information, so a closed gate
        // delays images alone and a layer can still be opened while it is held.
        mapGate();
        if (!mapAnswer.empty())
            return {200, mapAnswer, "text/xml"};
        // Multiplying before dividing keeps the integer ratio exact: 200 * 21 / 10 is 420, while
        // 21 / 10 taken first would give 2 and a width of 400.
        const int w = std::atoi(QueryValue(query, "WIDTH").c_str()) * sizeNum / sizeDen;
        const int h = std::atoi(QueryValue(query, "HEIGHT").c_str()) * sizeNum / sizeDen;
        const std::vector<double> box = Numbers(QueryValue(query, "BBOX"));
        const bool orto = QueryValue(query, "LAYERS") == "ORTO";
        test::TPngSpec png = test::PngSpec(w, h, PNG_COLOR_TYPE_RGB, 8);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const uint8_t v = orto ? 100 : InSquare(WorldOf(box, w, h, c, r)) ? 0 : 255;
                png.Rows.insert(png.Rows.end(), {v, v, v});
            }
        return {200, test::BuildPng(png), "image/png"};
    }

    // lineWork picks the layer's preferred format, PNG when true and JPEG when false. The title
    // matters as well: some titles change how the layer is drawn or checked.
    TWmsServerRegRec Record(const std::string& title, bool lineWork = true) const {
        TWmsServerRegRec rec(nullptr, 0);
        rec.FURL = server.Url() + "/wms";
        rec.FTitle = title;
        rec.FPerokresba = lineWork;
        rec.FTransparent = false;
        return rec;
    }
    // The layer belongs to layers, so the returned reference is good until that list is cleared.
    // Layers opened later are drawn over earlier ones.
    TGdsRasWms& Open(const TWmsServerRegRec& rec) {
        layers.push_back(CreateDS<TGdsRasWms>(broker.get(), broker.get(), false, rec));
        return static_cast<TGdsRasWms&>(*layers.back());
    }
    TGdsRasWms& Open(const std::string& title) { return Open(Record(title)); }
    // Counts in the server's log, where a request appears even while its image is held back or
    // after the client has given it up.
    size_t Asked(const char* request) {
        const std::vector<std::string> asked = server.Requests();
        return size_t(std::count_if(asked.begin(), asked.end(), [&](const std::string& q) {
            return q.find(std::string("REQUEST=") + request) != std::string::npos;
        }));
    }
    std::string LastAsked(const char* request) {
        const std::vector<std::string> asked = server.Requests();
        for (size_t i = asked.size(); i-- > 0;)
            if (asked[i].find(std::string("REQUEST=") + request) != std::string::npos)
                return asked[i];
        return {};
    }
    std::string LastStatus() const { return pom.Status.empty() ? std::string("<none>") : pom.Status.back(); }
    // A redraw, then the server's answer and the redraw it posts.
    void Draw(TGDView& v) {
        // Invalidate paints at once with whatever image is held and may start a request. The
        // pixels of the new image are there only after the answers have been delivered.
        v.Invalidate();
        EXPECT_TRUE(test::DeliverAnswers());
    }
    void Draw() { Draw(*view); }

    test::TWmsHarness server;
    TStatusPom pom;
    int knChecked = 0;
    bool infoMode = false;
    std::vector<std::pair<std::string, std::string>> infos;
    std::string infoFormat = "application/json";
    std::string infoAnswer = "{\"type\":\"FeatureCollection\",\"features\":[]}";
    std::string mapAnswer;          // served in place of an image when set
    int sizeNum = 1, sizeDen = 1;   // the image's size against the asked one
    test::TAnswerGate gate;         // holds the images while closed
    // Initialised from gate, so it must stay declared after it: members are constructed in the
    // order of their declaration.
    std::function<void()> mapGate = gate.Passer();
};

// Reads back what the layer settled on while opening, then opens one whose server cannot be
// reached.
TEST_F(WmsLayerTest, ALayerTakesItsFormatSystemAndBoxFromTheServerOrKeepsItsError) {
    TGdsRasWms& lines = Open(Record("Mapa", true));
    EXPECT_EQ(lines.SourceType(), "Bitmap WMS");
    EXPECT_EQ(lines.GdsType(), gds_Ras);
    EXPECT_EQ(lines.SourceName(), server.Url() + "/wms");
    EXPECT_FALSE(lines.DsfNoSnap());
    EXPECT_EQ(lines.iForm(), 1) << "PNG first for line work";
    EXPECT_EQ(lines.iJtsk(), 0);
    EXPECT_EQ(lines.WmsActiveLayerNames(), (std::vector<std::string>{"KN"}));
    EXPECT_EQ(lines.CountEnt(), 3);
    const TDRect lim = lines.LimRas();
    EXPECT_EQ((std::array{lim.X1, lim.Y1, lim.X2, lim.Y2}), (std::array{-1000.0, -1000.0, 1000.0, 1000.0}));
    // The whole address is put in upper case, path included, so the source is found without regard
    // to case.
    EXPECT_TRUE(lines.TestSourceName(platform::UpperCaseUtf8(server.Url()) + "/WMS"));
    EXPECT_TRUE(lines.TestIsPossible(1)) << "KN answers feature information";
    EXPECT_FALSE(lines.TestIsPossible(2));
    EXPECT_EQ(Open(Record("Orto", false)).iForm(), 0) << "JPEG first for images";
    EXPECT_EQ(knChecked, 0);
    // The title decides on this check, in any case of letters. The first layer has KN active under
    // the title Mapa and leaves the counter at 0.
    Open(Record("cuzk_kn"));
    EXPECT_EQ(knChecked, 1);

    TWmsServerRegRec closed = Record("Mapa");
    closed.FURL = "http://127.0.0.1:9/wms";
    TGdsRasWms& none = Open(closed);
    // An unreachable server does not throw: the layer exists with the error in its name, no
    // entities and an empty extent. rfind from position 0 is a test for a prefix.
    EXPECT_EQ(none.WmsName().rfind("Mapa - WMS služba je nedostupná.", 0), 0u) << none.WmsName();
    EXPECT_EQ(none.CountEnt(), 0);
    EXPECT_TRUE(IsDRectEmpty(none.GetExtents()));
}

// With no active view to take the colour from, the background is black while notes under edit are the
// program's main drawing (its map is black then), white otherwise.
TEST_F(WmsLayerTest, WithoutAnActiveViewTheBackgroundFollowsTheMainDrawing) {
    // An active view would supply the colour itself, so it is taken away before the layers are
    // opened.
    broker->SetGDVA(nullptr);
    for (const bool notes : {false, true}) {
        WmsPomCtx().Ports.JeQYDMain = [notes] { return notes; };
        const std::string asked = Open("Mapa").WMS().ActLayers().AllData().ParamStr();
        EXPECT_NE(asked.find(notes ? "&BGCOLOR=0x000000&" : "&BGCOLOR=0xFFFFFF&"), std::string::npos) << asked;
    }
    WmsPomCtx().Ports.JeQYDMain = nullptr;
}

// Follows the count of GetMap requests through a repeated redraw, a pan, a second window and
// printing. Only the first draw and the pan may raise it.
TEST_F(WmsLayerTest, OnlyAChangedRequestOfTheFirstViewOnScreenAsksTheServer) {
    TGdsRasWms& wms = Open("Mapa");
    Draw();
    ASSERT_EQ(Asked("GetMap"), 1u);
    EXPECT_NE(LastAsked("GetMap").find("&BBOX=-100.000000000,-50.000000000,100.000000000,50.000000000&WIDTH=200"
                                       "&HEIGHT=100"),
              std::string::npos)
        << LastAsked("GetMap");
    EXPECT_EQ(wms.Gdv0(), view.get());
    // The square X -20 .. 0, Y 10 .. 30 on canvas columns 70 .. 90, rows 30 .. 50.
    EXPECT_EQ(At(80, 40), platform::clBlack);
    EXPECT_EQ(At(60, 40), platform::clWhite);
    Draw();
    EXPECT_EQ(Asked("GetMap"), 1u) << "nothing changed";
    // Moves the map ten columns to the right, so the square goes from columns 70 .. 90 to 80 ..
    // 100. Column 75 was black before and must now be white, which an image left in its old place
    // would fail.
    view->WorldToCan.A10 += 10;
    view->ComputeReferLimits();
    Draw();
    EXPECT_EQ(Asked("GetMap"), 2u) << "a pan";
    EXPECT_EQ(At(85, 40), platform::clBlack);
    EXPECT_EQ(At(75, 40), platform::clWhite);

    // A second map window draws the held image through its own transform.
    test::TFakeControl other(true, 100, 100);
    TGDView second(&other);
    broker->AddGDV(&second);
    // This gives column 50 - Y and row 50 + X, so pixel (30, 40) is world (-10, 20), the middle of
    // the square.
    second.WorldToCan = {50, 0, -1, 50, 1, 0};
    second.ComputeReferLimits();
    Draw(second);
    EXPECT_EQ(Asked("GetMap"), 2u);
    // The mask leaves the three colour bytes, so that the top byte of the stored pixel does not
    // spoil the comparison.
    EXPECT_EQ(second.CBMP()->Pixel(30, 40) & 0xFFFFFF, platform::clBlack);
    // Printing draws the held image too.
    view->CTRIsPrinter = true;
    view->CBMP()->FillRect({0, 0, 200, 100}, platform::clWhite);
    view->WCan = &view->CBMP()->Canvas();
    view->DataRePaint();
    EXPECT_EQ(Asked("GetMap"), 2u);
}

// A band of the printed page that the held image misses asks for no printer raster bitmap: nothing of it is
// kept or placed.
TEST_F(WmsLayerTest, APrintBandAsksForTheRasterBitmapOnlyWhereTheHeldImageMeetsIt) {
    Open("Mapa");
    Draw();
    view->CTRIsPrinter = true;
    view->WCan = &view->CBMP()->Canvas();
    TPrnRasterPass& pass = Disp().PrnRaster;
    for (const auto& [what, shift, drawn] :
         {std::tuple{"over the image", 0.0, true}, std::tuple{"beside it, inside the layer", 500.0, false}}) {
        // With a shift of 500 the columns 0 .. 200 cover Y 400 .. 600. That is within the layer's
        // 1000 but clear of the held image, which ends at Y 100, so the layer's own limits alone
        // would not rule the band out.
        view->WorldToCan.A10 = 100 + shift;
        view->ComputeReferLimits();
        pass.KeepBitmap(true);
        view->DataRePaint();
        pass.KeepBitmap(false);
        EXPECT_EQ(pass.TakeBitmap() != nullptr, drawn) << what;
    }
}

TEST_F(WmsLayerTest, ARedrawShowsTheHeldImageWhileTheServerIsSilentAndEscStopsTheRequest) {
    TGdsRasWms& wms = Open("Mapa");
    platform::MessageBus().processPendingMessages(); // the news of the new layer
    // With the gate closed the request stays under way, so the state between asking and answering
    // can be examined without a race.
    gate.Hold();
    view->Invalidate();
    EXPECT_NE(wms.MapTransfer(), 0u);
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 1u);
    EXPECT_EQ(At(80, 40), platform::clWhite) << "no image held yet";
    // The request reaches the server before Esc, so that the server sees both.
    for (int i = 0; i < 1000 && Asked("GetMap") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(Asked("GetMap"), 1u);
    // Key 27 goes through the broker like a real key press. It must clear the layer's transfer and
    // take the request out of the HTTP queue, though the server has already logged it.
    broker->RegisterMessage(GDM_KEYDOWN, 27, 0, {}, platform::mbLeft, {}, view.get(), 0);
    EXPECT_EQ(wms.MapTransfer(), 0u);
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 0u);

    // The view asks again, and the image that comes after the redraw posts one redraw.
    view->Invalidate();
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 1u);
    gate.Release();
    // Takes the answers but leaves the redraw they post on the message bus, so that it can be
    // counted before it runs. DeliverAnswers would have run it too.
    ASSERT_TRUE(test::HandOverAnswers());
    EXPECT_EQ(platform::MessageBus().PendingCount(), 1u);
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(At(80, 40), platform::clBlack);
    // One request stopped by Esc and one answered: the layer does not take the stopped one for
    // done.
    EXPECT_EQ(Asked("GetMap"), 2u);

    // A pan while the server is silent shows the held image moved with the map.
    gate.Hold();
    view->WorldToCan.A10 += 10;
    view->ComputeReferLimits();
    view->Invalidate();
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 1u);
    EXPECT_EQ(At(85, 40), platform::clBlack);
    EXPECT_EQ(At(75, 40), platform::clWhite);
    gate.Release();
    ASSERT_TRUE(test::DeliverAnswers());
}

// Zoomed to a billion pixels a metre inside the black square while the server is silent: the held image,
// copied at half opacity, reaches far beyond 32-bit canvas coordinates on every side and still fills the view.
TEST_F(WmsLayerTest, TheHeldImageAtDeepZoomStillFillsTheView) {
    Open("Mapa").SetXAlpha(0.5);
    platform::MessageBus().processPendingMessages();
    Draw();
    // Black at half opacity over white gives 127. Checking it at the normal scale first means that
    // a failure below comes from the zoom and not from the opacity.
    ASSERT_EQ(platform::ColorRed(At(80, 40)), 127);
    gate.Hold();
    // At 1e9 pixels a metre the held 200 m span 2e11 canvas pixels, against about 2.1e9 for the
    // largest 32-bit integer. The square reaches 1e10 pixels to each side of the view's middle, so
    // every point of the view is black in the source.
    const double k = 1e9;
    view->WorldToCan = {100 + 20 * k, 0, -k, 50 + 10 * k, k, 0}; // world (-10, 20) at canvas (100, 50)
    view->ComputeReferLimits();
    view->Invalidate();
    for (auto [x, y] : {std::pair{0, 0}, {100, 50}, {199, 99}})
        EXPECT_EQ(platform::ColorRed(At(x, y)), 127) << x << "," << y;
    gate.Release();
    ASSERT_TRUE(test::DeliverAnswers());
}

TEST_F(WmsLayerTest, AServerSilentPastTheTimeLimitIsNamedAndAskedAgainByTheNextRedraw) {
    TGdsRasWms& wms = Open("Mapa");
    // One second instead of the usual limit keeps the test short. The limit applies to each
    // attempt, so this Draw waits through two of them.
    wms.WMS().XHTTP()->HttpOptions().StallSec = 1;
    gate.Hold();
    Draw();
    EXPECT_EQ(LastStatus(), "Server neodpovídá: 127.0.0.1");
    EXPECT_EQ(Asked("GetMap"), 2u) << "two attempts";
    gate.Release();
    // Nothing in the view has changed since the failure. The request goes out all the same, so a
    // failed request must not be remembered as answered.
    Draw();
    EXPECT_EQ(Asked("GetMap"), 3u);
    EXPECT_EQ(At(80, 40), platform::clBlack);
}

// Three wrong answers in turn: half the asked size is reported but used, 2.1 times the size is
// reported and refused, and an XML error sent with status 200 is shown as text.
TEST_F(WmsLayerTest, AnImageOfAnotherSizeIsReportedAFarLargerOneRefusedAndAnErrorShown) {
    TGdsRasWms& wms = Open("Mapa");
    sizeDen = 2;
    Draw();
    EXPECT_EQ(LastStatus(), "WMS chyba: Šířka zadaná/vrácená=200/100 Výška zadaná/vrácená=100/50");
    ASSERT_EQ(wms.RasA().Count(), 1);
    // Kept for comparing addresses: the same pointer after the refused answer shows that the image
    // was not replaced.
    const TGeoBitmap* held = wms.RasA()[0].DrawRas.get();
    ASSERT_TRUE(held && held->Loaded());
    EXPECT_EQ(held->ImageWidth(), 100);
    // An unchanged view does not ask again, so each further answer needs a pan to fetch it.
    const auto pan = [&] {
        view->WorldToCan.A10 += 10;
        view->ComputeReferLimits();
        Draw();
    };
    sizeNum = 21, sizeDen = 10; // 420 x 210
    pan();
    EXPECT_EQ(LastStatus(), "WMS chyba: Šířka zadaná/vrácená=200/420 Výška zadaná/vrácená=100/210");
    EXPECT_EQ(wms.RasA()[0].DrawRas.get(), held) << "the previous image stays";
    mapAnswer = "<?xml version=\"1.0\"?>\n<ServiceExceptionReport><ServiceException>Bad\tbox"
                "</ServiceException></ServiceExceptionReport>";
    pan();
    // The line break and the tab are dropped, not turned into spaces, so "Bad\tbox" becomes
    // "Badbox".
    EXPECT_EQ(LastStatus(), "<?xml version=\"1.0\"?><ServiceExceptionReport><ServiceException>Badbox"
                            "</ServiceException></ServiceExceptionReport>");
    // The length 7 keeps the zero byte and what follows in the string, and the text must then end
    // at that byte. The next check holds the text to 4096 bytes.
    EXPECT_EQ(ServerErrorText(std::string("abc\0def", 7)), "abc");
    EXPECT_EQ(ServerErrorText(std::string(5000, 'x')).size(), 4096u);
}

TEST_F(WmsLayerTest, TheImageIsCopiedByItsOpacityOrWithoutThePaperOfAnOverlay) {
    struct Case {
        std::string title;
        double alpha;
        bool overPhoto;
        uint8_t square, paper;
        double alphaAfter;
    };
    // Over white, half-opaque black gives 127. Over the photo's grey 100 it gives 50, and
    // half-opaque white paper gives 178. The title DMR_5G_stinovani lowers full opacity to 0.5 by
    // itself. CUZK_KN over a photo keeps its black lines but leaves out its paper, so the 100
    // beneath stays.
    for (const Case& k : {Case{"Mapa", 0.5, false, 127, 255, 0.5}, Case{"DMR_5G_stinovani", 1.0, false, 127, 255, 0.5},
                          Case{"Mapa", 1.0, false, 0, 255, 1.0}, Case{"Mapa", 0.5, true, 50, 178, 0.5},
                          Case{"CUZK_KN", 1.0, true, 0, 100, 1.0}}) {
        // Drops the layers of the previous case, which would otherwise show through or count as a
        // photo beneath.
        layers.clear();
        if (k.overPhoto) {
            TGdsRasWms& photo = Open("Orto");
            photo.WMS().SetActLayers("ORTO");
            // The limits depend on the active layers, so they are set again after the change to
            // ORTO.
            photo.SetLimRas();
        }
        TGdsRasWms& wms = Open(k.title);
        wms.SetXAlpha(k.alpha);
        Draw();
        const auto grey = [&](int32_t x, int32_t y) { return platform::ColorRed(At(x, y)); };
        EXPECT_EQ(grey(80, 40), k.square) << k.title << " " << k.alpha;
        EXPECT_EQ(grey(60, 40), k.paper) << k.title << " " << k.alpha;
        EXPECT_EQ(wms.XAlpha(), k.alphaAfter) << k.title;
    }
}

TEST_F(WmsLayerTest, AViewLargerThanTheLargestImageShowsItsCentreAtTheSamePlaces) {
    TGdsRasWms& wms = Open("Mapa");
    // The box shrinks with the image, so a pixel is still one metre, and the image lies on columns
    // 50 .. 150 and rows 25 .. 75. Stretched over the whole view instead, the square would cover
    // columns 40 .. 80 and turn (60, 40) black.
    wms.SetMaxPix(100, 50);
    Draw();
    EXPECT_NE(LastAsked("GetMap").find("&BBOX=-50.000000000,-25.000000000,50.000000000,25.000000000&WIDTH=100"
                                       "&HEIGHT=50"),
              std::string::npos)
        << LastAsked("GetMap");
    EXPECT_EQ(At(80, 40), platform::clBlack) << "the square where the whole view shows it";
    EXPECT_EQ(At(60, 40), platform::clWhite);
    // This point and the next lie one pixel inside and outside the square's edge at column 70, so
    // a shift of two columns either way is caught.
    EXPECT_EQ(At(71, 31), platform::clBlack);
    EXPECT_EQ(At(69, 40), platform::clWhite);
}

TEST_F(WmsLayerTest, AUserDefinitionOpensItsServerOnceWithItsLayers) {
    const std::string url = server.Url() + "/wms";
    // COUNT is 3 but LVL_1 is absent: the gap must be skipped and not end the list, so KN and ORTO
    // both become active.
    const auto wmsi = [&](const std::string& name, const std::string& value) {
        return Write(name, "[SERVER]\r\nURL=" + value +
                               "\r\n[LAYERS]\r\nMAXPIX=300\r\nMAXPIY=200\r\nCOUNT=3\r\nLVL_0=KN\r\nLVL_2=ORTO\r\n");
    };
    // An address without a title, one that is not HTTP and one with an empty title are turned down
    // before the server is asked anything, as the empty log shows.
    EXPECT_EQ(OpenWmsiFile(*broker, wmsi("bare.wmsi", url)), nullptr);
    EXPECT_EQ(OpenWmsiFile(*broker, wmsi("ftp.wmsi", "ftp://127.0.0.1/wms|Mapa")), nullptr);
    EXPECT_EQ(OpenWmsiFile(*broker, wmsi("notitle.wmsi", url + "|")), nullptr);
    EXPECT_TRUE(server.Requests().empty());

    const std::string file = wmsi("kn.wmsi", url + "|CUZK_KN");
    TGdsRasWms* layer = OpenWmsiFile(*broker, file);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->WmsActiveLayerNames(), (std::vector<std::string>{"KN", "ORTO"}));
    EXPECT_EQ(layer->WmsMaxPixW(), 300);
    EXPECT_EQ(layer->WmsMaxPixH(), 200);
    EXPECT_EQ(layer->WmsI(), file);
    EXPECT_GE(knChecked, 1);
    EXPECT_EQ(WmsPomCtx().WmsOpenList.Count(), 1u);
    EXPECT_EQ(broker->FindSourceName(file), broker->FindSourceName(url));
    const size_t sources = broker->GDS_L.size();
    // Opening the same file again gives back the existing layer and adds neither a source nor an
    // entry to the open list.
    EXPECT_EQ(OpenWmsiFile(*broker, file), layer);
    EXPECT_EQ(broker->GDS_L.size(), sources);
    EXPECT_EQ(WmsPomCtx().WmsOpenList.Count(), 1u);
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(main->Count(1406), 2u);
}

TEST_F(WmsLayerTest, AClickInTheInformationModeAsksTheFirstViewsServerAboutItsPixel) {
    infoMode = true;
    TGdsRasWms& wms = Open("Mapa");
    // The draw makes this view the layer's first view and gives it an image, to whose pixels the
    // question refers.
    Draw();
    wms.SetView(view.get());
    // Image pixel (37.5, 20.5) of the 200 x 100 image over Y -100 .. 100, X -50 .. 50.
    EXPECT_EQ(wms.FindNearest({-29.5, 62.5}, HledPata, 1, {}), -1);
    EXPECT_EQ(wms.BlObj->nBlizObj, 0);
    EXPECT_NE(wms.InfoTransfer(), 0u) << "asked beside the event loop";
    ASSERT_TRUE(test::DeliverAnswers());
    ASSERT_EQ(Asked("GetFeatureInfo"), 1u);
    const std::string asked = LastAsked("GetFeatureInfo");
    // Both halves go to the even neighbour: 37.5 becomes 38 and 20.5 becomes 20.
    EXPECT_NE(asked.find("&I=38&J=20&"), std::string::npos) << asked;
    EXPECT_NE(asked.find("INFO_FORMAT=application/json"), std::string::npos) << asked;
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0], std::make_pair(infoAnswer, std::string("Mapa")));

    test::TFakeControl other(true, 100, 100);
    TGDView second(&other);
    broker->AddGDV(&second);
    // The active view is now one that did not ask for the held image, so a click there must not
    // reach the server.
    wms.SetView(&second);
    wms.FindNearest({-10, 10}, HledPata, 1, {});
    ASSERT_TRUE(test::DeliverAnswers());
    EXPECT_EQ(Asked("GetFeatureInfo"), 1u) << "only the first view asks";
    wms.SetView(view.get());
    infoMode = false;
    wms.FindNearest({-10, 10}, HledPata, 1, {});
    ASSERT_TRUE(test::DeliverAnswers());
    EXPECT_EQ(Asked("GetFeatureInfo"), 1u) << "not in the information mode";

    infoMode = true;
    infoAnswer = "<link href=\"DisplayStyle/a.css\">";
    wms.FindNearest({-10, 10}, HledPata, 1, {});
    ASSERT_TRUE(test::DeliverAnswers());
    ASSERT_EQ(infos.size(), 2u);
    // The expected folder is brought to forward slashes with exactly one at its end, since it
    // replaces "DisplayStyle/" inside a link.
    std::string folder = AppDir();
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (!folder.ends_with('/'))
        folder += '/';
    EXPECT_EQ(infos[1].first, "<link href=\"" + folder + "a.css\">");
}

TEST_F(WmsLayerTest, PropertiesOpenTheSettingsWindowWithTheOpacityOnceItIsBound) {
    TGdsRasWms& wms = Open("Mapa");
    TGdsVParam* par = view->ParView()->GDSV.back().get();
    ASSERT_EQ(par->GDS, &wms);
    par->Stat = 0;
    wms.FeatProc1()(par, 1);
    EXPECT_EQ(par->Stat & GdsvLevelsChanged, 0) << "unbound: nothing";
    // The hook gets the opacity by reference, and what it writes there becomes the layer's own
    // opacity. It captures locals of this test, so it is unbound right after the call.
    EditRasWmsHook() = [&](TGdsRasWms& l, double& alpha) {
        EXPECT_EQ(&l, &wms);
        EXPECT_EQ(alpha, 1.0);
        alpha = 0.4;
        l.WMS().SetActLayers("ORTO");
    };
    wms.FeatProc1()(par, 1);
    EditRasWmsHook() = nullptr;
    EXPECT_EQ(wms.XAlpha(), 0.4);
    EXPECT_EQ(par->Stat & GdsvLevelsChanged, GdsvLevelsChanged);
    EXPECT_EQ(wms.WmsActiveLayerNames(), (std::vector<std::string>{"ORTO"}));
    EXPECT_FALSE(IsDRectEmpty(wms.LimRas()));
}

// Checks against a real map server (Debian's cgi-mapserver) over an 8-bit copy of the outside grid, with
// GDAL's decoding of its answers beside the drawn pixels.
class WmsLayerOracle : public WmsLayerTest {
protected:
    void SetUp() override {
        const std::string grid = std::string(TARVO_TESTDATA) + "/proj-cz/cz_cuzk_table_-y-x_3_v1710.tif";
        // The cheap environment check comes first, so no shell is started when outside checks are
        // off. GoogleTest calls TearDown even after a skip here, so it has to work without the
        // rest of SetUp.
        if (!std::getenv("TARVO_ORACLE") || !test::TWmsHarness::MapServerInstalled() ||
            std::system("command -v gdal_translate >/dev/null 2>&1") != 0 || !std::filesystem::exists(grid))
            GTEST_SKIP() << "outside checks off, no cgi-mapserver, no gdal-bin or no outside grid";
        WmsLayerTest::SetUp();
        // Stretches the grid's values to 1 .. 255 and leaves 0 to mean no data.
        Run("gdal_translate -q -b 1 -ot Byte -scale -0.406 0.319 1 255 -a_nodata 0 '" + grid + "' grid8.tif");
        map.StartMapServer(dir, Path("grid8.tif"));
        std::filesystem::create_directory(Path("wgs"));
        // A second server, in a folder of its own, offers the same grid in EPSG:4326 alone, for
        // the test of a refused layer.
        wgs.StartMapServer(Path("wgs"), Path("grid8.tif"), "EPSG:4326");
    }
    // A view of W x H pixels of 100 m about S-JTSK (1100000, 700000), in place of the fixture's.
    void UseView(int32_t W, int32_t H) {
        // The old view goes before its control, because it was built on a pointer to it.
        view.reset();
        control = std::make_unique<test::TFakeControl>(true, W, H);
        view = std::make_unique<TGDView>(control.get());
        broker->AddGDV(view.get());
        // Column W/2 + 7000 - 0.01 * Y is W/2 at Y = 700000, and row H/2 - 11000 + 0.01 * X is H/2
        // at X = 1100000.
        view->WorldToCan = {W / 2.0 + 7000, 0, -0.01, H / 2.0 - 11000, 0.01, 0};
        view->ComputeReferLimits();
    }
    TWmsServerRegRec MapRecord(const test::TWmsHarness& at, bool lineWork) const {
        TWmsServerRegRec rec = Record("grid", lineWork);
        rec.FURL = at.Url() + "/wms";
        return rec;
    }

    test::TWmsHarness map, wgs;
};

TEST_F(WmsLayerOracle, TheMapServersFormatsAndSystemsChooseTheRequestOrRefuseTheLayer) {
    TGdsRasWms& lines = Open(MapRecord(map, true));
    const TWmsRequestData& formats = lines.WMS().Capability().FRequest.FGetMap;
    EXPECT_EQ(lines.WMS().Version(), "1.3.0");
    EXPECT_EQ(lines.iForm(), formats.FindFormatIndex(rext_PNG));
    EXPECT_EQ(Open(MapRecord(map, false)).iForm(), formats.FindFormatIndex(rext_JPG));
    EXPECT_NE(formats.FindFormatIndex(rext_PNG), formats.FindFormatIndex(rext_JPG));
    EXPECT_EQ(lines.SourceName(), map.Url() + "/wms");
    // Unlike an unreachable server, which leaves an empty layer, a map that lacks S-JTSK makes the
    // opening throw.
    try {
        Open(MapRecord(wgs, true));
        ADD_FAILURE() << "a map without S-JTSK made a layer";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "WMS nepodporuje SJTSK");
    }
}

TEST_F(WmsLayerOracle, AViewShowsTheServersImageOfItsExtentAndABigViewItsCentre) {
    UseView(1000, 800);
    // Line work brings PNG, which is lossless. The exact comparison of pixels below depends on it,
    // as two JPEG decoders may differ slightly.
    Open(MapRecord(map, true));
    Draw();
    const auto getMaps = [&] {
        std::vector<std::string> g;
        for (const std::string& q : map.Requests())
            if (q.find("REQUEST=GetMap") != std::string::npos)
                g.push_back(q);
        return g;
    };
    ASSERT_EQ(getMaps().size(), 1u);
    const std::string request = getMaps()[0];
    EXPECT_NE(request.find("&BBOX=-750000.000000000,-1140000.000000000,-650000.000000000,-1060000.000000000"
                           "&WIDTH=1000&HEIGHT=800"),
              std::string::npos)
        << request;
    Draw();
    EXPECT_EQ(getMaps().size(), 1u);
    // The same answer decoded by GDAL, pixel by pixel against the view.
    httplib::Client client("127.0.0.1", std::stoi(map.Url().substr(map.Url().rfind(':') + 1)));
    const auto got = client.Get(request);
    ASSERT_TRUE(got && got->status == 200);
    Write("answer.png", got->body);
    Run("gdal_translate -q -of PNM answer.png answer.pnm");
    int w = 0, h = 0, channels = 0;
    const std::vector<uint8_t> px = Pnm("answer.pnm", w, h, channels);
    ASSERT_EQ(w, 1000);
    ASSERT_EQ(h, 800);
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &px[(size_t(y) * w + x) * channels];
            // GDAL writes one channel for a grey image, which is spread over red, green and blue
            // to compare with the view.
            const TColor want = channels == 1 ? platform::MakeColor(p[0], p[0], p[0]) : platform::MakeColor(p[0], p[1], p[2]);
            differ += At(x, y) != want;
        }
    EXPECT_EQ(differ, 0);
    const size_t before = getMaps().size(); // with the test's own fetch
    view->WorldToCan.A20 += 40;
    view->ComputeReferLimits();
    Draw();
    EXPECT_EQ(getMaps().size(), before + 1) << "a pan";

    UseView(5000, 3000);
    Draw();
    ASSERT_EQ(getMaps().size(), before + 2);
    // At 100 m a pixel, 4096 columns are 409600 m, or 204800 to each side of -700000. The height
    // of 3000 is within the limit and is asked in full.
    EXPECT_NE(getMaps().back().find("&BBOX=-904800.000000000,-1250000.000000000,-495200.000000000,-950000.000000000"
                                "&WIDTH=4096&HEIGHT=3000"),
              std::string::npos)
        << getMaps().back();
}
} // namespace
} // namespace tarvo
