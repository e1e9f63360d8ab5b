/*
 * Checks two services of the main form: coordinate conversion through a replaceable converter, and
 * the connection test of the land-registry viewing. The converter tests count living instances to
 * tell the program-wide converter from one the form owns. The connection tests write the settings,
 * create the shell, run the test against a local web server and then compare the settings flag,
 * the two actions, the printed lines and the beeps. Factories and handlers are global, so each
 * fixture clears those it uses in TearDown.
 */
#include "ShellFixture.h"

#include "display/DgData_WebBrow.h"
#include "foundation/tests/TestWebServer.h"
#include "platform/Sound.h"
#include "transform/EtrfKro.h"

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A converter that counts its kind's living instances and answers fixed values.
struct TTestKro : TEtrfKro2000 {
    // Shared by all instances and tests, so a converter left alive in one test would spoil the
    // counts of the next.
    static inline int Alive = 0;
    TTestKro() { ++Alive; }
    ~TTestKro() override { --Alive; }
    // Y comes from the longitude and X from the latitude, so swapped arguments show up: 15.5 and
    // 49.5 give Y 15500 and X 49500.
    bool ETRF_KrovOk(double aBP, double aLP, double, double& aY, double& aX, double& aZ, bool,
                     TRefusal&) override {
        aY = aLP * 1000;
        aX = aBP * 1000;
        aZ = 1;
        return true;
    }
    void ETRF_Krov05(double, double, double, double& aY, double& aX, double& aZ, bool) override {
        aY = aX = aZ = 5;
    }
    bool Krov_ETRFOk(double& aB, double& aL, double& aH, double aY, double aX, double, bool,
                     TRefusal&) override {
        aB = aX / 1000;
        aL = aY / 1000;
        aH = 2;
        return true;
    }
};

class ConverterTest : public ShellTest {
protected:
    // The count is read last, once the factory is reset and the shell is down, because the
    // program-wide converter may live until then.
    void TearDown() override {
        SetEtrfKroFactory(nullptr);
        ShellTest::TearDown();
        EXPECT_EQ(TTestKro::Alive, 0);
    }
};

TEST_F(ConverterTest, TheProgramWideConverterIsTakenUnownedAndAnOwnedOneFreedOnce) {
    CreateShell(false);
    TMainPom& p = MainPom();
    int made = 0;
    SetEtrfKroFactory([&](uint32_t version) {
        EXPECT_EQ(version, 1u);
        ++made;
        return std::make_unique<TTestKro>();
    });
    double y = 0, x = 0, h = 0;
    // The longitude precedes the latitude here, the reverse of the converter's own order.
    ASSERT_TRUE(p.ETRF_Krov(y, x, false, h, 300, 15.5, 49.5));
    EXPECT_EQ(made, 1);
    EXPECT_DOUBLE_EQ(y, 15500);
    EXPECT_DOUBLE_EQ(x, 49500);
    EXPECT_EQ(p.VgsKrov0(), EtrfKroShared());

    // Passing a unique_ptr hands over ownership. The program-wide converter stays alive beside the
    // new one, hence two instances.
    p.SetVgsKrov0(std::make_unique<TTestKro>());
    EXPECT_EQ(TTestKro::Alive, 2);
    EXPECT_NE(p.VgsKrov0(), EtrfKroShared());
    // The cast selects the raw-pointer overload, which takes no ownership. Setting null drops the
    // held converter, so the count falls from 2 to 1, and repeating it must free nothing more.
    p.SetVgsKrov0(static_cast<TEtrfKro2000*>(nullptr));
    EXPECT_EQ(TTestKro::Alive, 1) << "the owned one freed, the program-wide one kept";
    p.SetVgsKrov0(static_cast<TEtrfKro2000*>(nullptr));
    EXPECT_EQ(TTestKro::Alive, 1);
    EXPECT_EQ(p.GetVgsKrov0(), EtrfKroShared()) << "taken again, not made again";
    EXPECT_EQ(made, 1);
    // The form now holds the shared converter by raw pointer, so freeing the shell objects must
    // leave the count at 1.
    p.SetVgsKrov0(EtrfKroShared());
    FreeShellObjects();
    EXPECT_EQ(TTestKro::Alive, 1) << "the helper never frees the program-wide one";
}

TEST_F(ConverterTest, UnregisteredTheServicesAnswerFalseAndLeaveTheirOutputs) {
    CreateShell(false);
    // Distinct starting values make any write to an output visible when the conversion is refused.
    double b = 7, l = 8, h = 9;
    EXPECT_FALSE(MainPom().Krov_ETRF(b, l, true, 100, 1000000, 700000, h));
    EXPECT_EQ(b, 7);
    EXPECT_EQ(l, 8);
    EXPECT_EQ(h, 9);
    EXPECT_FALSE(MainPom().ETRF_Krov05(b, l, true, h, 100, 15, 50));
    EXPECT_EQ(MainPom().GetVgsKrov0(), nullptr);
}

// The parcel-list window of the web viewing, as the web services would bind it.
struct TParcelList : TFKnCuCSV {
    std::string* Folder;
    explicit TParcelList(std::string* folder) : Folder(folder) {}
    void AddRec() override {}
    // The brackets tell a call with an empty folder, "[]", from no call at all, which leaves the
    // string empty.
    void InitDialogs(const std::string& folder, TGDSource*) override { *Folder = "[" + folder + "]"; }
};

class ConnectionTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The handler captures the fixture, so TearDown must remove it before the fixture is
        // destroyed.
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    void TearDown() override {
        platform::SetBeepHandler(nullptr);
        SetKnCuCSVFactory(nullptr);
        ShellTest::TearDown();
    }
    // Writes the settings before the shell is created, then disables both actions so that a test
    // can see them being enabled.
    void Start(const std::string& wmsUrl) {
        // The web viewing's address as the settings may give it, with a closing "/".
        Root.Write("tarvo.ini", "[KnWeb]\nWmsUrl=" + wmsUrl + "\nWebUrl=http://nahlizeni.test/\n");
        CreateShell();
        MainPom().DoAddPrn = [this](bool, const std::string& t) { Lines.push_back(t); };
        Fn(TCmd::fnInfoKnCUZK).SetEnabled(false);
        Fn(TCmd::fnKnWMS).SetEnabled(false);
    }
    std::vector<std::string> Lines;
    int Beeps = 0;
};

TEST_F(ConnectionTest, BothAnswersOkEnableBothActions) {
    TTestWebServer server([](const std::string& path, const httplib::Params&) {
        // The path is compared without its query, so the plain request and the GetCapabilities
        // request both get 200 and any other page 404.
        return std::pair{path == "/wms/wms.asp" ? 200 : 404, std::string("<html/>")};
    });
    // The closing "/" must not be doubled: the requests below start with a single one.
    Start(server.Url() + "/");
    MainPom().TestInternetCUZK();
    EXPECT_TRUE(MainSettings().KnCuzkOK);
    EXPECT_TRUE(Fn(TCmd::fnInfoKnCUZK).Enabled());
    EXPECT_TRUE(Fn(TCmd::fnKnWMS).Enabled());
    EXPECT_THAT(Lines, ElementsAre("Test pro nahlížení do KN:", "Připojení OK, inicializace neproběhla"))
        << "no parcel-list window";
    EXPECT_EQ(MainPom().CuzkTest, nullptr);
    EXPECT_EQ(Beeps, 0);
    EXPECT_THAT(server.Requests(), ElementsAre("/wms/wms.asp", "/wms/wms.asp?service=WMS&request=GetCapabilities"));
    for (const httplib::Headers& h : server.Headers()) {
        EXPECT_EQ(h.find("Accept")->second, "text/html, */*");
        EXPECT_EQ(h.find("User-Agent")->second, "Mozilla/3.0 (compatible; Indy Library)");
        EXPECT_EQ(h.count("Cookie"), 0u);
    }

    // With the parcel-list window the test is silent, and the window starts in the drawing's folder.
    std::string folder;
    // A registered window factory replaces the "not initialised" line by a call of InitDialogs.
    SetKnCuCSVFactory([&folder] { return std::make_unique<TParcelList>(&folder); });
    Lines.clear();
    MainPom().TestInternetCUZK();
    EXPECT_TRUE(Lines.empty());
    EXPECT_EQ(folder, "[]") << "no drawing under edit";
}

TEST_F(ConnectionTest, AnErrorAnswerDisablesTheViewing) {
    TTestWebServer server([](const std::string&, const httplib::Params&) { return std::pair{500, std::string()}; });
    Start(server.Url());
    // Starts from the opposite state, so the false values below must come from the test run
    // itself.
    MainSettings().KnCuzkOK = true;
    Fn(TCmd::fnInfoKnCUZK).SetEnabled(true);
    MainPom().TestInternetCUZK();
    EXPECT_FALSE(MainSettings().KnCuzkOK);
    EXPECT_FALSE(Fn(TCmd::fnInfoKnCUZK).Enabled());
    EXPECT_FALSE(Fn(TCmd::fnKnWMS).Enabled());
    EXPECT_THAT(Lines, ElementsAre("Test pro nahlížení do KN:", "Nepodařilo se připojit k serveru nahlížení do KN"));
    EXPECT_EQ(Beeps, 0);
}

TEST_F(ConnectionTest, NoServerReportsTheAddressAndTheReason) {
    std::string url;
    {
        // The server lives only to the end of this block. Its address stays well formed, but
        // nobody listens there any more.
        TTestWebServer gone([](const std::string&, const httplib::Params&) { return std::pair{200, std::string()}; });
        url = gone.Url();
    }
    Start(url);
    MainSettings().KnCuzkOK = true;
    Fn(TCmd::fnInfoKnCUZK).SetEnabled(true);
    Fn(TCmd::fnKnWMS).SetEnabled(true);
    MainPom().TestInternetCUZK();
    EXPECT_FALSE(MainSettings().KnCuzkOK);
    EXPECT_TRUE(Fn(TCmd::fnInfoKnCUZK).Enabled()) << "the viewing action keeps its state after an error";
    EXPECT_FALSE(Fn(TCmd::fnKnWMS).Enabled());
    EXPECT_EQ(Beeps, 1);
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[0], "Test pro nahlížení do KN:");
    // The line names the viewing's WebUrl without its closing "/", although the failed request
    // went to WmsUrl.
    EXPECT_THAT(Lines[1], HasSubstr("http://nahlizeni.test - "));
    EXPECT_GT(Lines[1].size(), std::string("http://nahlizeni.test - ").size()) << "with the client's reason";
    EXPECT_EQ(MainPom().MujHint(), Lines[1]);
}

// The proxy gets the request with the user and password of the settings; the settings file has no password.
TEST_F(ConnectionTest, TheProxyIsAskedWithBasicAuthentication) {
    TTestWebServer proxy([](const std::string&, const httplib::Params&) { return std::pair{200, std::string()}; });
    // The top-level name "test" is reserved and not resolvable in public DNS, so an OK result
    // shows that the request went through the proxy.
    Start("http://nahlizeni-wms.test");
    // The port follows the last colon; the first one belongs to "http:".
    const std::string port = proxy.Url().substr(proxy.Url().rfind(':') + 1);
    TIndyProxyRec p;
    p.UseProxy = true;
    p.Server = "127.0.0.1";
    p.Port = std::stoi(port);
    p.Username = "karel";
    // The password contains a colon on purpose. Basic authentication joins user and password with
    // a colon before the Base64 encoding, and only the first colon separates them.
    p.CodePassword = "tajne:heslo";
    MainPom().SetProxyRec(p);
    MainPom().TestInternetCUZK();
    EXPECT_TRUE(MainSettings().KnCuzkOK);
    ASSERT_EQ(proxy.Headers().size(), 2u);
    const httplib::Headers h = proxy.Headers()[0];
    ASSERT_EQ(h.count("Proxy-Authorization"), 1u);
    EXPECT_EQ(h.find("Proxy-Authorization")->second, "Basic a2FyZWw6dGFqbmU6aGVzbG8=");
    // A proxy receives the full target address in the request line, so the host name appears there
    // too.
    EXPECT_THAT(proxy.Requests()[0], HasSubstr("nahlizeni-wms.test/wms/wms.asp"));
    EXPECT_EQ(TTestDir::Read(FilesCtx().CachedIniName).find("tajne"), std::string::npos);
}

} // namespace
} // namespace tarvo::test
