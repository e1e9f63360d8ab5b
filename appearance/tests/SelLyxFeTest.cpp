/*
 * Checks TSelLyxFeatModel, a chooser that sorts a catalogue's lines, texts, points, centroids and
 * dimensions onto pages and reports the chosen feature as a number and as edit text. The feature
 * kind decides which page opens, and that page's selection or the parcel controls then decide the
 * active feature. A page without a selected row leaves the earlier feature active. The fixture
 * counts BackProcedure calls in told, so the tests also fix how often a change is announced.
 */
#include "appearance/SelLyxFe.h"

#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "store/FeatQyd.h"
#include "store/tests/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarvo::test {
namespace {

// The sixth argument is the group that sorts texts and points: text 201 in group 3 stays off
// SpPopis, and point 401 in group 6 is the sole entry of SpKult, so landUse decides whether that
// page is empty.
std::unique_ptr<TFeatureQYD> ChooserCatalogue(bool landUse) {
    std::vector<TFeatureRec> f{Described(10, Fea_Line, "Parcela", 1, 32),
                               Described(11, Fea_Line, "Souběh", 1, 32 + 64),
                               Described(100, Fea_Line, "Plot", 2),
                               Described(101, Fea_Line, "Mez", 3),
                               Described(102, Fea_Line, "Kabel", 6),
                               Described(200, Fea_Text, "Číslo", 0, 0, 10),
                               Described(201, Fea_Text, "Jiný text", 0, 0, 3),
                               Described(300, Fea_Centr, "Centroid"),
                               Described(400, Fea_Point, "Značka", 0, 0, 4),
                               Described(500, Fea_Dim, "Oměrná", 0, 0, 13)};
    if (landUse)
        f.push_back(Described(401, Fea_Point, "Les", 0, 0, 6));
    auto cat = std::make_unique<TFeatureQYD>();
    cat->LoadFromMem(CatalogueBodyOf(f));
    return cat;
}

class SelLyxFeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before the catalogue, since the first test expects the one call made while
        // SetFeaM selects the first feature.
        m.BackProcedure = [this] { ++told; };
        m.SetFeaM(cat.get());
    }
    std::unique_ptr<TFeatureQYD> cat = ChooserCatalogue(true);
    TSelLyxFeatModel m;
    int told = 0;
};

TEST_F(SelLyxFeTest, TheCatalogueFillsThePagesOfTheirKinds) {
    EXPECT_EQ(m.Typ(), 2);
    EXPECT_EQ(m.Page(), SpParc);
    EXPECT_EQ(m.ActIDF(), 10);
    EXPECT_EQ(m.Caption(), "Parcela");
    EXPECT_EQ(m.EditText(), "Parcela");
    EXPECT_EQ(told, 1);
    ASSERT_EQ(m.Rows(SpPopis).size(), 1u) << "texts of groups 10, 11 and 25";
    EXPECT_EQ(m.Rows(SpPopis)[0].IDF, 200);
    EXPECT_EQ(m.Rows(SpCentr).size(), 1u);
    EXPECT_EQ(m.Rows(SpKult).size(), 1u);
    EXPECT_EQ(m.Rows(SpZnb).size(), 1u);
    EXPECT_EQ(m.Rows(SpOmer).size(), 1u);
    EXPECT_EQ(m.Rows(SpDalsi).size(), 2u);
    EXPECT_EQ(m.Row(SpDalsi), 0);
    EXPECT_EQ(m.Row(SpSite), -1) << "a line list of one entry stays without a selection";
    EXPECT_TRUE(m.PageVisible(SpDalsi) && m.PageVisible(SpZabor) && !m.PageVisible(SpPopis));

    // The same catalogue again: the lists refilled, the kind back to lines, one callback.
    m.SetTypFea(1);
    EXPECT_EQ(m.Page(), SpPopis);
    EXPECT_EQ(m.ActIDF(), 200);
    told = 0;
    // Reloading resets the kind from texts to lines and refills the lists. Rows must be replaced,
    // not appended, so SpDalsi still has 2, and the reset must not add a second callback.
    m.SetFeaM(cat.get());
    EXPECT_EQ(m.Typ(), 2);
    EXPECT_EQ(m.Page(), SpParc);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(m.Rows(SpDalsi).size(), 2u);
    told = 0;
    m.SetTypFea(2);
    EXPECT_EQ(told, 0) << "the same kind again does nothing";
}

TEST_F(SelLyxFeTest, TheLineItemTravelsInTheEditText) {
    // A nonzero line item is appended after "&"; item 0 leaves the bare text, and a list page
    // shows no suffix even though item 3 was set.
    m.SetLsItem(3);
    EXPECT_EQ(m.EditText(), "Parcela&3");
    m.ShowPage(SpDalsi);
    EXPECT_EQ(m.ActIDF(), 101) << "\"Mez\" sorts first";
    EXPECT_EQ(m.EditText(), "Mez");
    m.ShowPage(SpSite);
    EXPECT_EQ(m.ActIDF(), 101) << "no selected row: unchanged";
    m.ClickRow(SpSite, 0);
    EXPECT_EQ(m.ActIDF(), 102);
}

TEST_F(SelLyxFeTest, TheCoincidenceAndTheChoosersOwnRules) {
    EXPECT_FALSE(m.BoxEnabled(BoxZrusenaPK));
    m.SetSoubeh(true);
    EXPECT_TRUE(m.BoxEnabled(BoxZrusenaPK));
    EXPECT_TRUE(m.BoxEnabled(BoxNovaPK));
    EXPECT_EQ(m.ActIDF(), 11);
    // BoxNovaPK depends on the coincidence too, so it is ticked first to show that losing the
    // coincidence also clears it.
    m.SetBox(BoxNovaPK, true);
    m.SetSoubeh(false);
    EXPECT_FALSE(m.BoxEnabled(BoxNovaPK));
    EXPECT_FALSE(m.Box(BoxNovaPK)) << "unticked when disabled";
    // "&Nová KN" unticks "Z&rušená KN" and "Z&rušená PK" here; "Z&rušená PK" unticks "&Nová KN".
    m.SetSoubeh(true);
    // The two boxes exclude each other in both directions, with the latest tick winning, so each
    // order is tried.
    m.SetBox(BoxZrusenaPK, true);
    m.SetBox(BoxNovaKN, true);
    EXPECT_FALSE(m.Box(BoxZrusenaPK));
    m.SetBox(BoxZrusenaPK, true);
    EXPECT_FALSE(m.Box(BoxNovaKN));
    m.SetPolohopis(PolZjedParc);
    // 927 is 64 less than the 991 TLyxFeatModel gives at this level, so the two models' masks are
    // not interchangeable.
    EXPECT_EQ(m.MskVn(), 927);
    EXPECT_FALSE(m.BoxEnabled(BoxNovaKN));
    EXPECT_EQ(m.LsItem(), 0) << "the level leaves the line type alone";
}

TEST(SelLyxFePlain, SymbolsOfACatalogueWithoutLandUse) {
    const auto cat = ChooserCatalogue(false);
    TSelLyxFeatModel m;
    m.SetFeaM(cat.get());
    // Feature 10, a line, is active here. Switching to points opens an empty page, and with no row
    // to take over, that line stays active although the kind has changed.
    const uint16_t before = m.ActIDF();
    m.SetTypFea(0);
    EXPECT_EQ(m.Page(), SpKult);
    EXPECT_TRUE(m.Rows(SpKult).empty());
    EXPECT_EQ(m.ActIDF(), before);
}

} // namespace
} // namespace tarvo::test
