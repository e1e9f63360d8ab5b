/*
 * Checks the address search without sending a request: the URLs and headers it builds, the answers
 * it parses and the list it makes of the finds. Location and Page assemble answers shaped like the
 * service's, so the parsing tests run on strings held in memory.
 */
#include "dblayers/HledAdr.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace {

// A location of the service's answer: the point in the registry's plane (negative coordinates).
std::string Location(const std::string& name, double gx, double gy) {
    // The name goes in unescaped, so a quote or backslash in it would break the JSON.
    // std::to_string writes six decimals: -577380.45 becomes -577380.450000.
    return "{\"name\":\"" + name + "\",\"feature\":{\"geometry\":{\"x\":" + std::to_string(gx) +
           ",\"y\":" + std::to_string(gy) + "}}}";
}

std::string Page(const std::string& json) {
    return "<html><body><pre>" + json + "</pre></body></html>";
}

} // namespace

TEST(HledAdr, TheRequestEncodesTheTextAndNamesTheKind) {
    const std::string base =
        "https://h.test/arcgis/rest/services/RUIAN/Vyhledavaci_sluzba_nad_daty_RUIAN/MapServer/"
        "exts/GeocodeSOE";
    EXPECT_EQ(HledAdrUrl("https://h.test", false, "Školní 4"), base + "/find?text=%C5%A0koln%C3%AD%204");
    // An unescaped "&" would end the text and make x a parameter of its own.
    EXPECT_EQ(HledAdrUrl("https://h.test", true, "Děčany 1&x=2"),
              base + "/tables/0/find?text=D%C4%9B%C4%8Dany%201%26x%3D2");
    const platform::THttpOptions o = HledAdrOptions();
    EXPECT_EQ(o.UserAgent, "LYX6 RESTClient/1.0");
    EXPECT_EQ(o.Headers,
              (std::vector<std::string>{"Accept: application/json;q=0.8,", "Accept-Charset: utf-8, *;q=0.8",
                                        "Content-Type: application/json"}));
}

TEST(HledAdr, TheAnswerIsTheJsonInsideThePreElement) {
    const std::vector<THledAdrNalez> n =
        CtiNalezy(Page("{\"locations\":[" + Location("Školní 4, Děčany", -577380.45, -1169225.3) + "]}"));
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].Name, "Školní 4, Děčany");
    // The axes swap and change sign: the answer's y of -1169225.3 is the point's X.
    EXPECT_DOUBLE_EQ(n[0].P.X, 1169225.3);
    EXPECT_DOUBLE_EQ(n[0].P.Y, 577380.45);
    EXPECT_EQ(HledAdrJtsk(n[0].P), "577380.450,1169225.300");
    // Without "<pre>" the JSON starts the body; without "</pre>" nothing is read.
    EXPECT_EQ(CtiNalezy("{\"locations\":[]}</pre>").size(), 0u);
    EXPECT_TRUE(CtiNalezy("<pre>{\"locations\":[" + Location("A", -1, -2) + "]}").empty());
    // A location without geometry, a text that is not JSON and an object without locations throw;
    // an empty list does not.
    for (const char* bad :
         {"<pre>{\"locations\":[{\"name\":\"A\"}]}</pre>", "<pre>nic</pre>", "<pre>{}</pre>"})
        EXPECT_THROW(CtiNalezy(bad), platform::Exception) << bad;
}

TEST(HledAdr, SameNamesAreNumberedAndTheListIsNearestFirst) {
    const TDPoint ref{1000, 1000};
    THledAdrSeznam s;
    // Distances 30, 10, 10, 20: the two equal ones keep the order they came in.
    EXPECT_TRUE(s.Pridej({"N", {1030, 1000}}, ref));
    EXPECT_TRUE(s.Pridej({"N", {1010, 1000}}, ref));
    EXPECT_TRUE(s.Pridej({"M", {1000, 1010}}, ref));
    EXPECT_TRUE(s.Pridej({"N", {980, 1000}}, ref));
    // Numbers follow arrival, not distance: the names came as N, N (2), M and N (3), and sorting
    // then puts N (2) first.
    EXPECT_EQ(s.Jmena(), (std::vector<std::string>{"N (2)", "M", "N (3)", "N"}));
    ASSERT_NE(s.Bod("N (3)"), nullptr);
    EXPECT_DOUBLE_EQ(s.Bod("N (3)")->X, 980);
    // Three entries are named N already, so twelve more bring the name to its limit of fifteen.
    for (int i = 4; i <= 15; ++i)
        EXPECT_TRUE(s.Pridej({"N", {0, 0}}, ref));
    EXPECT_FALSE(s.Pridej({"N", {0, 0}}, ref)) << "the sixteenth of a name is dropped";
    // Fifteen N and one M.
    EXPECT_EQ(s.Jmena().size(), 16u);
    s.Clear();
    EXPECT_TRUE(s.Jmena().empty());
}

TEST(HledAdr, TheCountTexts) {
    EXPECT_EQ(HledAdrPocet(0), "Nic se nenašlo.");
    EXPECT_EQ(HledAdrPocet(1), "1 nalezená adresa.");
    EXPECT_EQ(HledAdrPocet(2), "2 nalezené adresy");
    EXPECT_EQ(HledAdrPocet(4), "4 nalezené adresy");
    EXPECT_EQ(HledAdrPocet(5), "5 nalezených adres");
}
