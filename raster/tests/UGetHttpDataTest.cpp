/*
 * Runs the HTTP client of the map services against a local server that records each request line.
 * The capabilities calls return a status with a document or an error text, while GetData returns a
 * bool and fills a stream. The tests check how the query is joined to the base address, which base
 * is kept afterwards, how often a failing request is repeated and what is left in the outputs
 * after a failure.
 */
#include "raster/UGetHttpData.h"

#include "WmsHarness.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(UGetHttpData, AddressRulesGiveTheRequestLinesAndTheStoredBase) {
    test::TWmsHarness server;
    server.SetAnswer("/wms", {200, "<x/>"});
    server.SetAnswer("/wmts", {200, "<x/>"});
    enum TOp { Wms, Wmts, Data };
    // Only Data uses cmd. The stored field is what URL() returns after the call, since a
    // capabilities call may shorten the base.
    struct Case {
        TOp op;
        std::string base, cmd, request, stored;
    };
    // A WMS base ending in ? or & is extended as it stands; any other is cut at its first ? and
    // given a fresh query, so "/wms?map=a?b" is asked and stored as "/wms". A WMTS base that
    // already asks for its capabilities, in any letter case, is sent unchanged and stored without
    // that parameter.
    const Case cases[] = {
        {Wms, "/wms?", "", "/wms?&REQUEST=GetCapabilities&SERVICE=WMS", "/wms?"},
        {Wms, "/wms?map=a&", "", "/wms?map=a&REQUEST=GetCapabilities&SERVICE=WMS", "/wms?map=a&"},
        {Wms, "/wms?map=a?b", "", "/wms?service=WMS&request=GetCapabilities", "/wms"},
        {Wms, "/wms", "", "/wms?service=WMS&request=GetCapabilities", "/wms"},
        {Wmts, "/wmts?service=WMTS&REQUEST=getCAPABILITIES", "", "/wmts?service=WMTS&REQUEST=getCAPABILITIES",
         "/wmts?service=WMTS"},
        {Wmts, "/wmts", "", "/wmts?service=WMTS&request=GetCapabilities", "/wmts"},
        {Wmts, "/wmts?", "", "/wmts?service=WMTS&request=GetCapabilities", "/wmts?"},
        {Data, "/wmts", "SERVICE=WMTS&REQUEST=GetTile&TILEROW=1", "/wmts?SERVICE=WMTS&REQUEST=GetTile&TILEROW=1",
         "/wmts"},
        {Data, "/wms?map=a", "REQUEST=GetMap", "/wms?map=a&SERVICE=WMS&REQUEST=GetMap", "/wms?map=a"},
        {Data, "/wms?", "REQUEST=GetMap&FORMAT=image/png; mode=8bit",
         "/wms?SERVICE=WMS&REQUEST=GetMap&FORMAT=image/png;%20mode=8bit", "/wms?"},
        {Data, "/wms?a=1&", "REQUEST=GetMap&LAYERS=a%2Cb|c", "/wms?a=1&SERVICE=WMS&REQUEST=GetMap&LAYERS=a%2Cb%7Cc",
         "/wms?a=1&"},
    };
    for (const Case& c : cases) {
        TGetHttpData http(server.Url() + c.base);
        std::string capa, err, stream;
        // The server's record grows over all the cases, so each one is measured from its own
        // starting count.
        const size_t before = server.Requests().size();
        if (c.op == Wms)
            EXPECT_EQ(http.WmsCapabilities(capa, err), 200) << c.base << err;
        else if (c.op == Wmts)
            EXPECT_EQ(http.WmTsCapabilities(capa, err), 200) << c.base << err;
        else
            EXPECT_TRUE(http.GetData(c.cmd, stream)) << c.base;
        const std::vector<std::string> requests = server.Requests();
        ASSERT_EQ(requests.size(), before + 1) << c.base;
        // GetData puts SERVICE=WMS before a command that names no service. A space arrives as %20
        // and | as %7C, while the %2C already in the command is not encoded a second time.
        EXPECT_EQ(requests.back(), c.request);
        EXPECT_EQ(http.URL(), server.Url() + c.stored);
        if (c.op != Data) {
            EXPECT_EQ(capa, "<x/>");
            EXPECT_EQ(err, "");
        }
    }
    // An empty command sends nothing.
    TGetHttpData http(server.Url() + "/wms");
    std::string stream = "old";
    const size_t before = server.Requests().size();
    EXPECT_FALSE(http.GetData("", stream));
    EXPECT_EQ(server.Requests().size(), before);
}

TEST(UGetHttpData, AnErrorAnswerIsTriedTwiceAndTheStreamHoldsTheLastBodyOnly) {
    test::TWmsHarness server;
    server.SetCountedAnswer("/wms", [](int n) {
        return test::TWmsHarness::TAnswer{500, "<html>attempt " + std::to_string(n) + "</html>", "text/html"};
    });
    TGetHttpData http(server.Url() + "/wms");
    // Longer than either answer, so text left over from before or from the first attempt would
    // show in the comparison.
    std::string stream = "an older and longer answer";
    // An answer with status 500 still counts as received. The caller gets true and the error page,
    // so it has to look at the content itself.
    EXPECT_TRUE(http.GetData("REQUEST=GetMap", stream));
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(stream, "<html>attempt 2</html>");

    // The capabilities give the status text, and no document.
    std::string capa = "stale", err;
    // The 500 is reported as 404; only err tells what the server said.
    EXPECT_EQ(http.WmsCapabilities(capa, err), 404);
    EXPECT_EQ(capa, "");
    EXPECT_EQ(err, "Internal Server Error");
}

TEST(UGetHttpData, ASecondAttemptThatSucceedsEndsTheRequest) {
    test::TWmsHarness server;
    server.SetCountedAnswer("/wms", [](int n) {
        return n == 1 ? test::TWmsHarness::TAnswer{503, "busy", "text/plain"}
                      : test::TWmsHarness::TAnswer{200, "PNG", "image/png"};
    });
    TGetHttpData http(server.Url() + "/wms");
    std::string stream;
    EXPECT_TRUE(http.GetData("REQUEST=GetMap", stream));
    EXPECT_EQ(stream, "PNG");
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST(UGetHttpData, AnUnreachableServerGives404WithTheConnectionError) {
    std::string url;
    {
        // The harness ends with this block, so the address stays well formed but nobody listens on
        // it.
        test::TWmsHarness gone;
        url = gone.Url() + "/wms";
    }
    TGetHttpData http(url);
    std::string capa = "stale", err;
    EXPECT_EQ(http.WmsCapabilities(capa, err), 404);
    EXPECT_EQ(capa, "");
    EXPECT_NE(err.find("HTTP: "), std::string::npos) << err;
    // The first letter is left out so that both "Connect" and "connect" match.
    EXPECT_NE(err.find("onnect"), std::string::npos) << err;
    std::string stream = "stale";
    EXPECT_FALSE(http.GetData("REQUEST=GetMap", stream));
    EXPECT_EQ(stream, "");
}

TEST(UGetHttpData, AnAnswerOverTheCapIsAFailure) {
    test::TWmsHarness server;
    server.SetAnswer("/wms", {200, std::string(4096, 'x')});
    TGetHttpData http(server.Url() + "/wms");
    // The body of 4096 bytes is over this cap. The answer then fails as a whole, and no first part
    // of it is left in the stream.
    http.HttpOptions().MaxAnswer = 1000;
    std::string capa, err, stream;
    EXPECT_EQ(http.WmsCapabilities(capa, err), 404);
    EXPECT_NE(err.find("limit"), std::string::npos) << err;
    EXPECT_FALSE(http.GetData("REQUEST=GetMap", stream));
    EXPECT_EQ(stream, "");
}

} // namespace
} // namespace tarvo
