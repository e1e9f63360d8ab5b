#include "foundation/DSysUtil_Web.h"

#include "foundation/tests/TestWebServer.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

TEST(HttpGetText, BodiesAndFailures) {
    TTestWebServer web([](const std::string& path, const httplib::Params&) -> std::pair<int, std::string> {
        if (path == "/page")
            return {200, "Zpr\xE1va \x9A"}; // "Zpráva š" in the 8-bit code page
        if (path == "/utf8")
            return {200, "Zpráva š"};
        if (path == "/empty")
            return {204, ""};
        return {404, "nic"};
    });
    EXPECT_EQ(HttpGetText(web.Url() + "/page"), "Zpráva š");
    EXPECT_EQ(HttpGetText(web.Url() + "/utf8"), "Zpráva š");
    EXPECT_EQ(HttpGetText(web.Url() + "/empty"), "");
    EXPECT_EQ(web.Requests().size(), 3u);

    EXPECT_EQ(HttpGetText(web.Url() + "/chybi"), "Exception:Not Found");
    EXPECT_EQ(web.Requests().size(), 6u) << "three attempts";

    const std::string refused = HttpGetText("ftp://127.0.0.1/x");
    EXPECT_TRUE(refused.starts_with("Exception:HTTP: ")) << refused;
}

} // namespace
} // namespace tarvo::test
