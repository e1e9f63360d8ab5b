// Feature-information answers turned into the information window's page: the rows of GeoJSON collections
// with and without geometry, the dictionary, the safe text and the end of truncated answers.
#include "raster/UWmsInfoHtml.h"

#include "platform/testsupport/TestFiles.h"
#include "raster/tests/RasterTestDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

namespace tarvo::test {
namespace {

// Cuts from the first opening table tag through the last closing one; the 8 added is the length of
// the closing tag. If either is missing the result is empty, so a comparison fails instead of
// substr throwing.
std::string Table(const std::string& page) {
    const size_t from = page.find("<table>");
    const size_t to = page.rfind("</table>");
    return from == std::string::npos || to == std::string::npos ? std::string() : page.substr(from, to + 8 - from);
}

// Builds a collection with ids running from 1 to n; n of 0 gives an empty features array. With
// geometry, the point stands before the properties, so the converter meets the nested object
// first.
std::string Features(int n, bool geometry) {
    std::string out = "{\"type\":\"FeatureCollection\",\"features\":[";
    for (int i = 1; i <= n; ++i) {
        out += i > 1 ? "," : "";
        out += "{\"type\":\"Feature\",";
        if (geometry)
            out += "\"geometry\":{\"type\":\"Point\",\"coordinates\":[-743000.5,-1045000.25]},";
        out += "\"properties\":{\"id\":" + std::to_string(i) + "}}";
    }
    return out + "]}";
}

const std::string Caption = "<caption>Shromazdene informace o objektech</caption>";
const std::string List = "<tr class=\"border\"><th colspan=\"2\">Seznam nalezenych objektu</th></tr>";

// The number is the feature's one-based position, which in these tests equals its id.
std::string Object(int n) {
    return "<tr class=\"border\"><th colspan=\"2\">(" + std::to_string(n) + ") Objekt a jeho vlastnosti</th></tr>";
}
std::string Row(const std::string& name, const std::string& value) {
    return "<tr><td>" + name + "</td><td>" + value + "</td></tr>";
}
std::string Total(const std::string& text) {
    return "<tr><th colspan=\"2\">" + text + "</th></tr>";
}

TEST(WmsInfoHtml, FeatureCollectionsWithAndWithoutGeometry) {
    std::string rows = "<table>" + Caption + List;
    for (int i = 1; i <= 3; ++i)
        rows += Object(i) + Row("id", std::to_string(i));
    // Comparing the whole table proves that nothing but a heading and an id row comes out for each
    // feature without geometry.
    EXPECT_EQ(Table(TWmsJsonToHtml::Convert(Features(3, false))),
              rows + Total("Celkem 3 identifikovane objekty") + "</table>");

    const std::string withPoints = Table(TWmsJsonToHtml::Convert(Features(3, true)));
    EXPECT_NE(withPoints.find(Object(3)), std::string::npos);
    // There are three features, so a fourth number could only appear if the nested point objects
    // were counted as well.
    EXPECT_EQ(withPoints.find("(4)"), std::string::npos) << "one numbering";
    EXPECT_EQ(withPoints.find("nebyl identifikovan"), std::string::npos);
    EXPECT_EQ(withPoints.find("Celkem"), withPoints.rfind("Celkem")) << "one total row";
    // An array gives one row per element under the array's own name, in order and next to each
    // other.
    EXPECT_NE(withPoints.find(Row("coordinates", "-743000.5") + Row("coordinates", "-1045000.25")),
              std::string::npos);
    // A name whose value is an object still gets a row, with a blank cell.
    EXPECT_NE(withPoints.find(Row("geometry", "&nbsp;")), std::string::npos);

    struct Case {
        int n;
        const char* total;
    };
    // Czech needs different endings for 1, for 2 to 4 and for 5 or more, and zero has a sentence
    // of its own. Odd counts carry geometry, so 1 and 5 are checked with points and 0 and 4
    // without.
    for (const Case c : {Case{0, "Na tomto miste nebyl identifikovan zadny objekt"},
                         Case{1, "Celkem 1 identifikovany objekt"}, Case{4, "Celkem 4 identifikovane objekty"},
                         Case{5, "Celkem 5 identifikovanych objektu"}})
        EXPECT_NE(Table(TWmsJsonToHtml::Convert(Features(c.n, c.n % 2 == 1))).find(Total(c.total)),
                  std::string::npos)
            << c.n;
}

TEST(WmsInfoHtml, ValuesNamesAndSafeText) {
    // In the raw strings the backslash before the quote reaches the parser as a JSON escape. The
    // final name has no colon or value, which makes the input end badly on purpose.
    const std::string t = Table(TWmsJsonToHtml::Convert(
        R"({"a":null,"b":"null","c":true,"d":false,"objektovytypnazev":"Budova","OBJEKTOVYTYPNAZEV":"x",)"
        R"("e":"<b>&'\"","<i>":1.5,"f":12345678901234,"isDtmk":"kraj","g":"","h":{"properties":1},"last"})"));
    // A real null and the string "null" differ: the first gives a word, the second a blank cell.
    // The type name is recognised in either case, and both rows stay. The value of isDtmk turns
    // into a heading, and the long integer, too big for 32 bits, keeps its digits without an
    // exponent.
    EXPECT_EQ(t, "<table>" + Row("a", "neuvedeno") + Row("b", "&nbsp;") + Row("c", "Ano") + Row("d", "Ne") +
                     Row("Typ objektu", "Budova") + Row("Typ objektu", "x") +
                     Row("e", "&lt;b&gt;&amp;&#39;&quot;") + Row("&lt;i&gt;", "1.5") + Row("f", "12345678901234") +
                     "<tr class=\"border\"><th colspan=\"2\">Kraj, ktery data spravuje</th></tr>" +
                     Row("g", "&nbsp;") + Row("h", "&nbsp;") + Row("last", "&nbsp;") + "</table>")
        << "a name without a value ends the reading and is shown empty";
}

TEST(WmsInfoHtml, PageAndPreparation) {
    // An empty object gives no rows, so what is left is the fixed frame of the page.
    const std::string page = TWmsJsonToHtml::Convert("{}");
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\r\n"));
    EXPECT_TRUE(page.ends_with("<table></table></body></html>"));
    for (const char* part : {"charset=\"UTF-8\"", "width=device-width, initial-scale=1.0", "<title>WMS Info</title>",
                             "border-collapse:collapse", "1px solid black", "padding:8px", "text-align:left",
                             "tr.border{border:3px solid black;}"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
    // The unsigned type matters: where char is signed, a byte above 127 would be negative and pass
    // the comparison.
    for (const unsigned char c : page)
        EXPECT_LT(c, 128) << "the program's own texts are ASCII";

    // The first character that is not blank decides: an opening brace sends the text to the
    // converter, other text is handled as HTML.
    EXPECT_EQ(PrepareWmsInfo(" \r\n\t{\"a\":1}"), TWmsJsonToHtml::Convert("{\"a\":1}")) << "blanks before {";
    // The target attribute goes together with the blank before it, whether it follows or precedes
    // href, and the accented letter is untouched.
    EXPECT_EQ(PrepareWmsInfo("<a href=\"x\" target=\"_blank\">A</a><a target=\"_blank\" href=\"y\">Č</a>"),
              "<a href=\"x\">A</a><a href=\"y\">Č</a>");
    EXPECT_EQ(PrepareWmsInfo("<p>[1]</p>"), "<p>[1]</p>");
    EXPECT_EQ(PrepareWmsInfo(""), "");
    // A truncated answer keeps what it read.
    const std::string cut = Features(2, true).substr(0, Features(2, true).find("\"id\":2"));
    // The cut falls inside the second feature's properties, just before its id, so its heading is
    // already out while several objects are still open.
    const std::string part = Table(TWmsJsonToHtml::Convert(cut));
    EXPECT_NE(part.find(Object(2)), std::string::npos);
    // The open row and the table must still be closed, or the page would be broken for the window
    // showing it.
    EXPECT_TRUE(part.ends_with("</td></tr></table>"));
}

// Outside check: the features of a GeoJSON file as GDAL counts them.
class WmsInfoHtmlOracle : public TRasterDirTest {};

TEST_F(WmsInfoHtmlOracle, FeatureCountsAgreeWithOgrinfo) {
    if (std::getenv("TARVO_ORACLE") == nullptr)
        GTEST_SKIP() << "outside checks run under the label oracle";
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    // Zero is included because a collection without features must give no object heading at all;
    // the odd counts carry geometry.
    for (const int n : {0, 1, 3, 7}) {
        const std::string json = Features(n, n % 2 == 1);
        const std::string file = Write("f" + std::to_string(n) + ".geojson", json);
        const std::string out = RunTool("ogrinfo -ro -so -al '" + file + "' 2>/dev/null");
        std::smatch m;
        // An assertion, not an expectation, since the captured group is converted to a number
        // below.
        ASSERT_TRUE(std::regex_search(out, m, std::regex("Feature Count: (\\d+)"))) << out;
        const std::string page = TWmsJsonToHtml::Convert(json);
        int objects = 0;
        // Headings are counted by their fixed text, whatever number they show, so a nested
        // geometry given its own heading would make the count too high.
        for (size_t at = page.find(") Objekt a jeho"); at != std::string::npos; at = page.find(") Objekt a jeho", at + 1))
            ++objects;
        EXPECT_EQ(objects, std::stoi(m[1])) << n;
    }
}

} // namespace
} // namespace tarvo::test
