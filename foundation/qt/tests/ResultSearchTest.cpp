/*
 * Searches a small table for the start of a text through TResultSearch, which keeps the text, the
 * field and the Next state between calls, so the order of the calls matters. Run gives the row
 * found, -1 for none and -2 when the question is cancelled.
 */
#include "foundation/qt/ResultSearch.h"

#include "platform/DataSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvo {
namespace {

// Rows 0 and 1 both begin with 12 in PARCIS, rows 1 and 2 with "les" in NAZEV.
platform::TDataSet Table() {
    platform::TDataSet d;
    d.FieldDefs = {{"PARCIS", platform::TFieldType::ftInteger, 0},
                   {"NAZEV", platform::TFieldType::ftString, 20}};
    d.CreateDataSet();
    for (const auto& [c, n] :
         std::vector<std::pair<int32_t, std::string>>{{12, "Louka"}, {125, "les"}, {7, "Lesík"}}) {
        const int32_t r = d.Append();
        d.SetValue(r, 0, c);
        d.SetValue(r, 1, n);
    }
    return d;
}

// One search of the four windows: asked once, then from the row after the current one, the label in
// the window's own word for every field.
TEST(ResultSearch, AskedOnceThenFromTheRowAfterTheCurrent) {
    const platform::TDataSet d = Table();
    TResultSearch s;
    int asked = 0;
    const auto ask = [&]() -> std::optional<std::pair<std::string, std::string>> {
        ++asked;
        return std::make_pair(std::string("LES"), std::string());
    };
    EXPECT_EQ(s.Run(d, true, 2, ask), 1) << "a new search starts at the first row, letter case aside";
    EXPECT_EQ(s.Run(d, true, 1, ask), 2);
    // Nothing follows row 2, and the search does not go round to row 1; failing also clears Next.
    EXPECT_EQ(s.Run(d, true, 2, ask), -1);
    EXPECT_FALSE(s.Next);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s.Label("Všude"), "Všude hledám \"LES\"");
    EXPECT_EQ(
        s.Run(d, false, 0,
              [] { return std::make_optional(std::make_pair(std::string("12"), std::string("PARCIS"))); }),
        0);
    EXPECT_EQ(s.Label("Všude"), "V PARCIS hledám \"12\"");
    EXPECT_EQ(s.Run(d, true, 0, ask), 1) << "125 begins with 12";
    EXPECT_EQ(s.Run(d, false, 0, [] { return std::nullopt; }), -2);
    // The start row itself is searched: from row 2, "l" finds "Lesík" there.
    EXPECT_EQ(NajdiVeVysledku(d, 1, "l", 2), 2);
}

} // namespace
} // namespace tarvo
