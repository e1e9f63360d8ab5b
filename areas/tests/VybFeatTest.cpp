/*
 * Runs TVybFeat::OK on a small built catalogue and checks both places where the result lands: the
 * target record (StatF, Ityp and the feature bits) and the selector's own fields such as SelHint,
 * the masks and the flags. The fixture gives each test a new catalogue, selector, bit set and
 * target; within a test, repeated OK calls share them. The last test does the same on a catalogue
 * loaded from disk, one named feature at a time.
 */
#include "areas/VybFeat.h"

#include "foundation/DClasses.h"
#include "store/tests/CatalogueBuilder.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::Feature;

TFeatureRec Hinted(TFeatureRec f, const char* hint) {
    f.Hint.Assign(Utf8ToAnsi(hint));
    return f;
}

// Parcel boundaries (a current one, a cancelled one, a simplified-evidence one), a building line, an
// easement, the auxiliary line, two soil-quality lines of role 3, a fence and a land take of the
// other roles, and a text feature.
std::unique_ptr<TFeatureQYD> Catalogue() {
    auto c = std::make_unique<TFeatureQYD>();
    // The first argument is the number the tests later expect as a bit index or list entry, so
    // renumbering a row changes the expectations below.
    const TFeatureRec feats[] = {
        Hinted(Feature(1, Fea_Line, "KN", 1, 0x00000001), "Hranice parcely"),
        Hinted(Feature(2, Fea_Line, "KN zruš", 1, 0x00200001), "Zrušená hranice"),
        Hinted(Feature(3, Fea_Line, "PK", 1, 0x00000040), "Hranice ZE"),
        Hinted(Feature(4, Fea_Line, "Budova", 2, 0x00000001), "Budova"),
        Hinted(Feature(5, Fea_Line, "Bremeno", 8), "Věcné břemeno"),
        Hinted(Feature(6, Fea_Line, "Pomocná 3", 0), "Pomocná čára"),
        Hinted(Feature(7, Fea_Line, "Bonity", 3), "Hranice bonit"),
        Hinted(Feature(8, Fea_Line, "Bonity_Nh", 3), "Hranice bonit nový"),
        Hinted(Feature(9, Fea_Line, "Plot", 4), "Plot"),
        Hinted(Feature(10, Fea_Line, "Zabor", 15), "Zábor stavební objekty"),
        Hinted(Feature(11, Fea_Text, "Popis", 4), "Popis"),
    };
    for (const auto& f : feats)
        c->Add(f);
    c->RebuildIndexes();
    return c;
}

// Returns the set bits in ascending order, so a comparison also fails on an extra bit, and the
// order of ticking does not matter.
std::vector<int32_t> On(const TEBits& b) {
    std::vector<int32_t> on;
    for (int32_t i = 0; i < b.Size(); ++i)
        if (b.GetBit(i))
            on.push_back(i);
    return on;
}

class VybFeatTest : public ::testing::Test {
protected:
    void SetUp() override {
        V.SetFeaM(Cat.get());
        Bits = Cat->CreateFBits();
        Target.EBits = Bits.get();
        // StatF and Ityp start with leftover values, so a test can tell that OK wrote them and did
        // not just leave zeros.
        Target.StatF = 0x80;
        Target.Ityp = 9;
    }
    // Declared before V, so it is destroyed after the selector that was given its raw pointer.
    std::unique_ptr<TFeatureQYD> Cat = Catalogue();
    TVybFeat V;
    std::unique_ptr<TEBits> Bits;
    TDefTopoRec Target;
};

TEST_F(VybFeatTest, ListsTakeTheirRolesAndTheNamedFeatures) {
    ASSERT_EQ(V.ListBremena().size(), 1u);
    EXPECT_EQ(V.ListBremena()[0].Idf, 5);
    std::vector<std::string> dalsi;
    // "Popis" shares role 4 with "Plot" but is a text feature; its absence from the expected list
    // shows that only the line is offered.
    for (const auto& it : V.ListDalsi())
        dalsi.push_back(it.Text);
    EXPECT_EQ(dalsi, (std::vector<std::string>{"Hranice bonit", "Hranice bonit nový", "Plot",
                                               "Zábor stavební objekty"}))
        << "sorted by hint, the soil-quality lines though their role is 3";
}

TEST_F(VybFeatTest, DefaultOkTakesTheParcelBoundaries) {
    V.OK({}, Target);
    EXPECT_EQ(Target.StatF, sfDefined | sfFeat) << "bit 128 cleared";
    EXPECT_EQ(Target.Ityp, 0);
    // Features 2 and 3 have role 1 as well, but their masks 0x00200001 and 0x40 keep them out of
    // the default choice.
    EXPECT_EQ(On(*Bits), (std::vector<int32_t>{1}));
    EXPECT_EQ(V.SelHint, "St;Kr;Ok;Ob;Ku;Pa;");
    // 0x3F is the six lowest bits, one for each of the six abbreviations in SelHint.
    EXPECT_EQ(V.PMask, 0x3F);
    EXPECT_TRUE(V.JeOk);
}

TEST_F(VybFeatTest, KindsMasksAndExtras) {
    TVybFeatBoxes b;
    b.Typ = 4;
    V.OK(b, Target);
    EXPECT_EQ(Target.Ityp, 21) << "the unrefined old state";

    b = {};
    b.Hranice[6] = true; // "Zjed.parc"
    b.Dv[0] = true;
    b.Pomocna3 = true;
    V.OK(b, Target);
    EXPECT_EQ(Target.StatF, sfDefined | sfFeat | 0x80);
    EXPECT_EQ(V.SelHint, "St;Kr;Ok;Ob;Ku;Pa;Zj;Bu;Pomocná 3;");
    EXPECT_EQ(V.DMask, 1);
    EXPECT_TRUE(Bits->GetBit(6)) << "the auxiliary line";

    b = {};
    b.Typ = 1;
    b.Bonity = true;
    V.OK(b, Target);
    EXPECT_TRUE(Bits->GetBit(7) && Bits->GetBit(8));
    EXPECT_TRUE(V.JeBon);

    // A new selector, because V already has JeBon set by the call above.
    TVybFeat old;
    old.SetFeaM(Cat.get());
    b.Typ = 2;
    old.OK(b, Target);
    EXPECT_TRUE(Bits->GetBit(7)) << "Bonity";
    EXPECT_FALSE(old.JeBon) << "kind 2 takes the lines without the soil-quality mark";
}

TEST_F(VybFeatTest, ListPages) {
    TVybFeatBoxes b;
    b.Page = vfBremena;
    V.OK(b, Target);
    EXPECT_EQ(Target.StatF, sfDefined | sfFeat);
    EXPECT_TRUE(On(*Bits).empty());
    EXPECT_EQ(Target.Ityp, 0) << "a window that never confirmed KN";

    b.Page = vfDalsi;
    // Ticked as 10, 7, yet SelHint names 7 first.
    b.Checked = {10, 7};
    V.OK(b, Target);
    EXPECT_EQ(On(*Bits), (std::vector<int32_t>{7, 10}));
    EXPECT_EQ(V.SelHint, "Hranice bonit;Zábor stavební objekty;") << "in list order";
    EXPECT_TRUE(V.JeBon);
    EXPECT_TRUE(V.JeZabStavba);
}

// With the program's own catalogue the soil-quality lines and the land-take buildings chosen on "Jiná kresba"
// set their flags, which the descriptions of the features carry.
TEST(VybFeatShipped, TheCataloguesSoilAndBuildingLinesSetTheirFlags) {
    TFeatureQYD c;
    c.LoadFromBin(TARVO_LYXFEAT);
    struct Case {
        const char* name;
        bool bon, zab;
    };
    for (const Case& k :
         {Case{"Bonity", true, false}, Case{"Bonity_Nh", true, false}, Case{"Bonity_Sh", true, false},
          Case{"Bonitní díly", true, false}, Case{"Zábor stavba", false, true}}) {
        ASSERT_TRUE(c.GotoName(k.name)) << k.name;
        const uint16_t idf = c.aFeat().IDF;
        // Selector and bits are new for each case, so no flag or bit carries over from the
        // previous name.
        TVybFeat v;
        v.SetFeaM(&c);
        const std::unique_ptr<TEBits> bits = c.CreateFBits();
        TDefTopoRec t;
        t.EBits = bits.get();
        TVybFeatBoxes b;
        b.Page = vfDalsi;
        b.Checked = {idf};
        v.OK(b, t);
        EXPECT_EQ(On(*bits), (std::vector<int32_t>{idf})) << k.name << " is on the page";
        EXPECT_EQ(v.JeBon, k.bon) << k.name;
        EXPECT_EQ(v.JeZabStavba, k.zab) << k.name;
    }
}

} // namespace
} // namespace tarvo
