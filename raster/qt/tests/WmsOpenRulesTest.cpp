// The map-service dialog's rules: quick choices by scale, the tests of a new server's title and address,
// and the probe and dialog of a new server against a local server.
#include "raster/qt/WmsAddSrv.h"
#include "raster/qt/WmsOpen_Rules.h"

#include "foundation/DSysUtil_Files.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "raster/UWmsPom.h"
#include "raster/tests/LinearEtrfKro.h"
#include "raster/tests/RasterTestDir.h"
#include "raster/tests/WmsHarness.h"
#include "transform/EtrfKro.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo {
namespace {

TEST(WmsQuickRules, ChoicesByScale) {
    struct Case {
        const char* key;
        double s;
        std::vector<std::string> shown;
        int32_t expected;
    };
    // The last title differs from the first only in case and is expected in none of the cases, so
    // the match must respect case.
    const std::vector<std::string> all = {"CUZK_KN",       "Ortofoto_1",    "CUZK_BodPole",  "ZABAGED_POL",
                                          "CUZK_ZM",       "RUIAN",         "DTM TI",        "DTM DI",
                                          "DTM ZPS linie", "DTM ZPS plochy", "DMR_5G_stinovani", "Ortofoto_2015",
                                          "Ortofoto_hist", "Ortofoto_hist_roky", "cuzk_kn"};
    // The scales sit on both sides of each limit: the base map changes from ZABAGED_POL to CUZK_ZM
    // at 2000, the ZPS layers show up to and including 50000, and Ortofoto_hist_roky joins at
    // 10000. The expected count is not simply the number of titles shown: quick::Nic shows none
    // but expects 1, and "DTM ZPS + DTI" at 200001 shows none but expects 2.
    const Case cases[] = {
        {quick::Kn, 0, {"CUZK_KN"}, 1},
        {quick::KnOrto, 0, {"CUZK_KN", "Ortofoto_1"}, 2},
        {quick::Nic, 0, {}, 1},
        {quick::Zm, 1999, {"ZABAGED_POL"}, 1},
        {quick::Zm, 2000, {"CUZK_ZM"}, 1},
        {quick::RuianOrto, 0, {"Ortofoto_1", "RUIAN"}, 2},
        {"DTM ZPS + DTI", 50000, {"DTM TI", "DTM DI", "DTM ZPS linie", "DTM ZPS plochy"}, 4},
        {"DTM ZPS + DTI", 50001, {"DTM TI", "DTM DI"}, 2},
        {"DTM ZPS + DTI", 200001, {}, 2},
        {"DTM ZPS", 50000, {"DTM ZPS linie", "DTM ZPS plochy"}, 2},
        {"Mapa se stínováním", 0, {"CUZK_ZM", "DMR_5G_stinovani"}, 2},
        {"Ortofoto 2015", 0, {"Ortofoto_2015"}, 1},
        {"Ortofoto 50. léta", 9999, {"Ortofoto_hist"}, 1},
        {"Ortofoto 50. léta", 10000, {"Ortofoto_hist", "Ortofoto_hist_roky"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        for (const std::string& t : all)
            if (TWmsQuickRules::QuickChoiceMatch(c.key, t, c.s))
                shown.push_back(t);
        // Only membership counts, so both lists are sorted and a case may name its titles in any
        // order.
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> want = c.shown;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(shown, want) << c.key << " " << c.s;
        EXPECT_EQ(TWmsQuickRules::ExpectedLayers(c.key, c.s), c.expected) << c.key << " " << c.s;
    }
    EXPECT_TRUE(TWmsQuickRules::UsesScale(quick::Zm));
    EXPECT_FALSE(TWmsQuickRules::UsesScale(quick::KnOrto));
}

// Builds a list in memory. Records are added in the order given and numbered from 0, so an item's
// position is the index that TestServerTitle and TestServerUrl are expected to return.
TWmxObjectList Servers(std::initializer_list<std::pair<const char*, const char*>> items) {
    TWmxObjectList list("");
    for (const auto& [title, url] : items) {
        auto r = std::make_unique<TWmsServerRegRec>(&list, static_cast<int32_t>(list.Count()));
        r->FTitle = title;
        r->FURL = url;
        list.Add(std::move(r));
    }
    return list;
}

TEST(WmsQuickRules, ServerTitleAndUrlTests) {
    const TWmxObjectList list = Servers({{"CUZK_KN", "http://a"}, {"Orto", "http://b"}, {"orto", "http://c"}});
    // The results fall into three groups: -999 for an empty title, -1 for one not in the list, and
    // otherwise the index of the matching server.
    EXPECT_EQ(TestServerTitle(list, ""), -999);
    EXPECT_EQ(TestServerTitle(list, "ORTO"), 2) << "the last, without regard to case";
    EXPECT_EQ(TestServerTitle(list, "Nový"), -1);
    EXPECT_EQ(TestServerUrl(list, "HTTP://A"), 0);
    EXPECT_EQ(TestServerUrl(list, "http://d"), -1);
    // One such character is enough to refuse a title, while spaces, round brackets and Czech
    // letters are accepted.
    for (const char* t : {"a[b", "a]", "k=v", "a|b", "a\nb"})
        EXPECT_FALSE(ServerTitleAllowed(t)) << t;
    EXPECT_TRUE(ServerTitleAllowed("Ortofoto 2015 (ČÚZK)"));
}

const std::string Geo = "<EX_GeographicBoundingBox><westBoundLongitude>12</westBoundLongitude>"
                        "<eastBoundLongitude>18</eastBoundLongitude><southBoundLatitude>48</southBoundLatitude>"
                        "<northBoundLatitude>51</northBoundLatitude></EX_GeographicBoundingBox>";

// Builds a WMS 1.3.0 reply whose outer layer carries the only CRS; the named inner layer inherits
// it, as the standard provides. The service text is inserted as it stands, so a caller can add
// size limits or leave them out.
std::string Capabilities(const std::string& crs, const std::string& service) {
    return "<?xml version=\"1.0\"?><WMS_Capabilities version=\"1.3.0\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><Service><Name>WMS</Name>" +
           service +
           "</Service><Capability><Request><GetMap><Format>image/png</Format></GetMap></Request>"
           "<Layer><Title>vse</Title><CRS>" +
           crs + "</CRS>" + Geo + "<Layer><Name>a</Name><Title>A</Title></Layer></Layer></Capability></WMS_Capabilities>";
}

class WmsAddServer : public test::TRasterDirTest {
protected:
    void SetUp() override {
        test::TRasterDirTest::SetUp();
        FilesCtx().TempDir = dir + "/";
        test::UseLinearEtrfKro();
        // Three servers for three outcomes: S-JTSK with both limits, S-JTSK without limits, and a
        // server with a limit but without S-JTSK.
        server.SetAnswer("/jtsk", {200, Capabilities("EPSG:5514", "<MaxWidth>2048</MaxWidth><MaxHeight>1024</MaxHeight>")});
        server.SetAnswer("/bez", {200, Capabilities("EPSG:5514", "")});
        server.SetAnswer("/wgs", {200, Capabilities("EPSG:4326", "<MaxWidth>2048</MaxWidth>")});
    }
    void TearDown() override {
        // The factory is global, so the linear substitute is taken out again for the tests that
        // follow in the same process.
        SetEtrfKroFactory(nullptr);
        FilesCtx().TempDir.clear();
        test::TRasterDirTest::TearDown();
    }
    test::TWmsHarness server;
};

TEST_F(WmsAddServer, TheProbeEnablesOkOnlyForAServerInSJtsk) {
    const TWmxObjectList list = Servers({{"CUZK_KN", "http://a"}});
    TFWmsAddSrv d(list);
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Nový WMS server"));
    EXPECT_EQ(d.EdUrl->text(), "https://");
    EXPECT_EQ(d.BtnCaps->text(), "Get Capabilities");
    EXPECT_FALSE(d.BtnOK->isEnabled());
    EXPECT_FALSE(d.BtnCaps->isEnabled()) << "no title yet";
    EXPECT_EQ(d.EdTitle->palette().color(QPalette::Base), QColor(Qt::yellow));

    // Colour and buttons follow each setText at once, so the steps below build on one another: the
    // title is made valid first, then the address.
    d.EdTitle->setText("cuzk_kn");
    EXPECT_EQ(d.EdTitle->palette().color(QPalette::Base), QColor(Qt::red)) << "differs only in case";
    EXPECT_FALSE(d.BtnCaps->isEnabled());
    d.EdTitle->setText("Moje [mapa]");
    EXPECT_EQ(d.EdTitle->palette().color(QPalette::Base), QColor(Qt::red)) << "breaks the file's sections";
    d.EdTitle->setText("Moje mapa");
    EXPECT_EQ(d.EdTitle->palette().color(QPalette::Base), QColor(Qt::white));
    // The title is valid by now, so the address alone keeps the button disabled; it matches the
    // known one without regard to case.
    d.EdUrl->setText("HTTP://A");
    EXPECT_FALSE(d.BtnCaps->isEnabled()) << "a known address";

    d.EdUrl->setText(QString::fromStdString(server.Url() + "/jtsk"));
    ASSERT_TRUE(d.BtnCaps->isEnabled());
    d.BtnCaps->click();
    EXPECT_EQ(d.LabResult->text(), "(2048/1024)");
    EXPECT_TRUE(d.BtnOK->isEnabled());
    EXPECT_EQ(d.wMaxPixW, 2048);

    d.EdUrl->setText(QString::fromStdString(server.Url() + "/bez"));
    d.BtnCaps->click();
    EXPECT_EQ(d.LabResult->text(), "(4096/4096)") << "no limits given";
    // The label shows 4096 as a substitute, but the field stays 0, which keeps an absent limit
    // distinct from a stated one.
    EXPECT_EQ(d.wMaxPixW, 0);
    EXPECT_TRUE(d.BtnOK->isEnabled());

    // The previous probe left a text and an enabled OK, so this one must clear both.
    d.EdUrl->setText(QString::fromStdString(server.Url() + "/wgs"));
    d.BtnCaps->click();
    EXPECT_EQ(d.LabResult->text(), "") << "without S-JTSK no message";
    EXPECT_FALSE(d.BtnOK->isEnabled());

    // Nothing is expected to listen on port 1, so the connection fails, and the failure must
    // appear as text in the label and not escape as an exception.
    d.EdUrl->setText("http://127.0.0.1:1/wms");
    d.BtnCaps->click();
    EXPECT_TRUE(d.LabResult->text().startsWith("Chyba: ")) << d.LabResult->text().toStdString();
    EXPECT_FALSE(d.BtnOK->isEnabled());

    d.EdUrl->setText("file:///etc/passwd");
    d.BtnCaps->click();
    EXPECT_TRUE(d.LabResult->text().startsWith("Chyba: "));
    // The three requests are the probes of /jtsk, /bez and /wgs, one for each click; the file
    // address is turned down before anything is sent to the server.
    EXPECT_EQ(server.Requests().size(), 3u) << "refused unasked";
}

} // namespace
} // namespace tarvo
