/*
 * Drives TLyxFeatModel over a small in-memory catalogue and checks which feature becomes active as
 * pages, rows, boundary levels, tick boxes and line types change. On the parcel page the choices
 * combine into a mask that is looked up among the boundary features, while on a list page the
 * selected row decides. The model works on the catalogue through a raw pointer and also sets its
 * active feature, so the catalogue must outlive it. The fixture counts callbacks in told, which a
 * test zeroes just before the step it measures.
 */
#include "appearance/LyxFeat1.h"

#include "foundation/DLibType_Styles.h" // BoundaryLineTypes
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "store/FeatQyd.h"
#include "store/tests/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarvo::test {
namespace {

// Parcel boundaries by their masks: "&Parcela" (32), coincident (32 + 64), "&Zjed.parc" (64), with
// "&Budova" (high bit 0), with "&Nová KN" (high bit 5); list features of every page.
std::unique_ptr<TFeatureQYD> Catalogue(bool boundaries = true) {
    // The fourth argument is the topology kind, which picks the page: 2 and 3 go to PgDalsi, 5 to
    // PgUziv2, 8 to PgBremena and 16 to PgZabor.
    std::vector<TFeatureRec> f{
        Described(100, Fea_Line, "Plot", 2, 0),     Described(101, Fea_Line, "Mez", 3, 0),
        Described(102, Fea_Line, "Břemeno", 8, 0),  Described(103, Fea_Line, "Úprava", 4, 0),
        Described(110, Fea_Line, "Ulice", 5, 0),    Described(111, Fea_Line, "Chodník", 5, 0),
        Described(112, Fea_Line, "Obrubník", 5, 0), Described(113, Fea_Line, "Zeď", 5, 0),
        Described(120, Fea_Line, "Kabel", 6, 0),    Described(130, Fea_Line, "Zábor", 16, 0),
        Described(140, Fea_Line, "Jinde", 7, 0),    Feature(150, Fea_Text, "Text", 2),
    };
    // These share topology kind 1, so the mask alone tells them apart. Box bits sit in the upper
    // word: 32 + (1u << 16) is a plain parcel with box 0 ticked.
    if (boundaries)
        for (const TFeatureRec& b :
             {Described(10, Fea_Line, "Parcela", 1, 32), Described(11, Fea_Line, "Souběh", 1, 32 + 64),
              Described(12, Fea_Line, "Zjednodušená", 1, 64),
              Described(13, Fea_Line, "Budova", 1, 32 + (1u << 16)),
              Described(14, Fea_Line, "Nová", 1, 32 + (1u << 21))})
            f.push_back(b);
    auto cat = std::make_unique<TFeatureQYD>();
    cat->LoadFromMem(CatalogueBodyOf(f));
    return cat;
}

class LyxFeat1Test : public ::testing::Test {
protected:
    // The callback is set before the catalogue, so notifications from the first selection are
    // counted as well.
    void SetUp() override {
        cat = Catalogue();
        m.OnActFeat = [this] { ++told; };
        m.SetFeaM(cat.get());
    }
    // Declared before the model, so it is destroyed after it and the model's pointer stays valid.
    std::unique_ptr<TFeatureQYD> cat;
    TLyxFeatModel m;
    int told = 0;
};

TEST_F(LyxFeat1Test, TheFirstStateAndThePages) {
    EXPECT_EQ(m.Page(), PgParc);
    EXPECT_EQ(m.Polohopis(), 5);
    EXPECT_EQ(m.ActLs(), 1);
    EXPECT_EQ(m.ActIDF(), 10) << "\"&Parcela\" alone";
    EXPECT_EQ(cat->IDF(), 10) << "the catalogue's active feature";
    EXPECT_EQ(m.Caption(), "10:Parcela");
    EXPECT_EQ(m.Rows(PgDalsi).size(), 2u);
    EXPECT_EQ(m.Rows(PgDalsi)[0].Hint, "Mez") << "sorted by text";
    EXPECT_EQ(m.Rows(PgUziv2).size(), 4u);
    EXPECT_EQ(m.Rows(PgUziv2)[0].Hint, "Chodník") << "\"ch\" after \"h\", before \"o\"";
    EXPECT_EQ(m.Rows(PgUziv2)[3].Hint, "Zeď");
    EXPECT_EQ(m.Rows(PgBremena).size(), 1u);
    EXPECT_EQ(m.Rows(PgZabor).size(), 1u);
    size_t shown = 0;
    for (int32_t p = PgDalsi; p < LyxFeatPageCount; ++p)
        shown += m.Rows(p).size();
    EXPECT_EQ(shown, 10u) << "topology kind 7 and the text on no page";
    // A list page: its selected row, and no boundary line type.
    m.ShowPage(PgUziv2);
    // Opening the page activates its selected row, here row 0.
    EXPECT_EQ(m.ActIDF(), 111);
    EXPECT_EQ(m.ActLs(), 0);
    m.ClickRow(PgUziv2, 1);
    EXPECT_EQ(m.ActIDF(), 112);
    EXPECT_EQ(m.KeyJump(PgUziv2, "u"), 2) << "the first row at or after the character";
    EXPECT_EQ(m.KeyJump(PgUziv, "u"), -1) << "no jumps on Uživ_1";
}

TEST_F(LyxFeat1Test, ShowingAFeatureByNumber) {
    // The result packs page and row as page * 10000 + row: PgUziv2 is 5 and "Ulice" sorts third,
    // after "Chodník" and "Obrubník", which gives 50002.
    EXPECT_EQ(m.SetToIDF(110), 50002) << "page Uživ_2, row of \"Ulice\"";
    EXPECT_EQ(m.SetToIDF(113), 50003);
    EXPECT_EQ(m.Page(), PgUziv2);
    EXPECT_EQ(m.SetToIDF(11), 10001) << "the second parcel entry by number";
    EXPECT_EQ(m.Page(), PgParc);
    EXPECT_TRUE(m.Soubeh());
    EXPECT_EQ(m.Polohopis(), 5);
    EXPECT_EQ(m.ActIDF(), 11);
    EXPECT_EQ(m.SetToIDF(12), 10002);
    EXPECT_EQ(m.Polohopis(), PolZjedParc);
    EXPECT_FALSE(m.Soubeh());
    EXPECT_FALSE(m.SoubehEnabled());
    EXPECT_EQ(m.ActIDF(), 12);
    // For a boundary the model works back from the mask to the controls: 32 + (1u << 21) ticks
    // BoxNovaKN, and evaluating those controls leads to 14 again.
    EXPECT_EQ(m.SetToIDF(14), 10004);
    EXPECT_TRUE(m.Box(BoxNovaKN));
    EXPECT_EQ(m.ActIDF(), 14);
    EXPECT_EQ(m.SetToIDF(999), -1);
    EXPECT_EQ(m.ActIDF(), 14) << "unchanged";
}

TEST_F(LyxFeat1Test, TheBoundaryLevelAndTheProperties) {
    // Changing the level also changes the line type: this one selects item 3, type 12, and level 5
    // below restores type 1.
    m.SetPolohopis(PolZjedParc);
    EXPECT_EQ(m.ActLs(), 12);
    EXPECT_EQ(m.LsItem(), 3);
    EXPECT_FALSE(m.BoxEnabled(BoxNovaKN));
    EXPECT_FALSE(m.BoxEnabled(BoxZrusenaKN));
    EXPECT_EQ(m.MskVn(), 991);
    EXPECT_EQ(m.ActIDF(), 12);
    m.SetPolohopis(5);
    EXPECT_EQ(m.ActLs(), 1);
    EXPECT_TRUE(m.BoxEnabled(BoxNovaKN));
    EXPECT_FALSE(m.BoxEnabled(BoxZrusenaPK)) << "needs the coincidence";
    m.SetSoubeh(true);
    EXPECT_TRUE(m.BoxEnabled(BoxZrusenaPK));
    EXPECT_EQ(m.ActIDF(), 11);
    // Ticked while allowed, the box has to be cleared along with the coincidence; its bit left in
    // the mask would match none of the boundaries.
    m.SetBox(BoxZrusenaPK, true);
    m.SetSoubeh(false);
    EXPECT_FALSE(m.Box(BoxZrusenaPK)) << "unticked when disabled";
    EXPECT_EQ(m.ActIDF(), 10);
    m.SetBox(0, true);
    EXPECT_EQ(m.ActIDF(), 13) << "\"&Budova\"";
    // Boxes 0 and 3 are now both ticked. The mask has to match exactly, so feature 13, which
    // carries box 0 alone, is not taken as the nearest one.
    m.SetBox(3, true);
    EXPECT_EQ(m.ActIDF(), 0) << "no feature has the mask";
    m.VypniVse();
    EXPECT_EQ(m.ActIDF(), 10);

    // "Pů&vodní hranice" over "&Nová KN": the other is unticked and the choice evaluated twice.
    m.SetBox(BoxNovaKN, true);
    EXPECT_EQ(m.ActIDF(), 14);
    told = 0;
    m.SetBox(BoxPuvodni, true);
    EXPECT_FALSE(m.Box(BoxNovaKN));
    EXPECT_EQ(told, 2);
}

TEST_F(LyxFeat1Test, TheBoundaryLineType) {
    m.SetActLs(0);
    EXPECT_EQ(m.ActLs(), 1) << "writing the selected item still sets its type";
    m.NormActLs(12);
    EXPECT_EQ(m.LsItem(), 3);
    EXPECT_EQ(m.ActLs(), 12);
    // Item 3 is selected at this point, so moving to item 0 notifies once; type 1 then maps to
    // that same item and adds nothing.
    told = 0;
    m.SetActLs(0);
    m.NormActLs(1);
    EXPECT_EQ(told, 1) << "item 0 already selected: nothing";
    m.ShowPage(PgDalsi);
    m.NormActLs(12);
    EXPECT_EQ(m.LsItem(), 0) << "only on \"Parcely\"";
    // LsItemOf has to invert the table for these types. A type it does not know, such as 7, falls
    // back to item 0, which is also the item of type 1.
    for (int32_t t : {1, 2, 10, 12, 13, 5})
        EXPECT_EQ(BoundaryLineTypes[size_t(LsItemOf(t))], t);
    EXPECT_EQ(LsItemOf(7), 0);
}

TEST(LyxFeat1Plain, WithoutBoundariesOrCatalogue) {
    const auto cat = Catalogue(false);
    TLyxFeatModel m;
    EXPECT_EQ(m.SetToIDF(100), -1) << "no catalogue";
    m.SetFeaM(cat.get());
    for (int32_t item = 0; item < PolohopisCount; ++item) {
        m.SetPolohopis(item);
        EXPECT_EQ(m.ActIDF(), 0);
    }
    // Page 2, row 1: "Plot" sorts after "Mez".
    EXPECT_EQ(m.SetToIDF(100), 10000 * 2 + 1) << "only the lists";
    m.SetFeaM(nullptr);
    EXPECT_TRUE(m.Rows(PgDalsi).empty());
}

} // namespace
} // namespace tarvo::test
