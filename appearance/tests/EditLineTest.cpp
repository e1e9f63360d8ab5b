// The boundary rules of the line-type change tool's pages.
#include "appearance/EditLine.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

using TBoxes = std::array<bool, JenParcBoxCount>;

// The boxes of "Jen parc" by the picked boundary's mask: which are offered and which are ticked.
TEST(EditLineRules, JenParcOffersTheMarksTheBoundaryCanHave) {
    // The low word decides which boxes are offered: 32 gives the first three, 64 the last two,
    // both give all five. The ticks come from the high word, 32, 128 and 0x100 ticking the second,
    // fourth and fifth box, except the first, which is ticked when the low word holds both 32 and
    // 64.
    struct TCase {
        const char* what;
        uint16_t low, high;
        TBoxes enabled, checked;
    } cases[] = {
        {"simplified parcel", 64, 0x100, {false, false, false, true, true}, {false, false, false, false, true}},
        {"parcel with a new mark", 32, 32 | 1, {true, true, true, false, false}, {false, true, false, false, false}},
        {"coincident parcel", 32 | 64, 128, {true, true, true, true, true}, {true, false, false, true, false}},
        {"inner drawing", 128, 0, {false, true, true, false, false}, {false, false, false, false, false}},
    };
    for (const TCase& c : cases) {
        const TJenParcBoxes b = JenParcBoxes(c.low, c.high);
        EXPECT_EQ(b.Enabled, c.enabled) << c.what;
        EXPECT_EQ(b.Checked, c.checked) << c.what;
    }
}

// Any change on "Jen parc" leaves only the four plan marks in the high word: "&Budova" (bit 0) goes.
TEST(EditLineRules, JenParcMaskDropsTheFurtherProperties) {
    TJenParcBoxes b = JenParcBoxes(32, 1);
    EXPECT_EQ(JenParcMask(32, b), 32u) << "nothing ticked: the building property is not kept";
    // A plan mark goes into the high word, while the coincidence adds 64 to the low one, so the
    // result is 0x200060.
    b.Checked[JpNovaKN] = true;
    b.Checked[JpSoubeh] = true;
    EXPECT_EQ(JenParcMask(32, b), (32u << 16) | 32 | 64);
    b.Enabled[JpSoubeh] = false;
    EXPECT_EQ(JenParcMask(32, b), (32u << 16) | 32) << "a disabled box counts as unticked";
    // Here the coincidence tick comes from the mask itself, so clearing it must take 64 back out
    // of the low word.
    TJenParcBoxes pk = JenParcBoxes(32 | 64, 0);
    ASSERT_TRUE(pk.Checked[JpSoubeh]);
    pk.Checked[JpSoubeh] = false;
    EXPECT_EQ(JenParcMask(32 | 64, pk), 32u) << "unticking the coincidence removes it";
    EXPECT_EQ(JenParcPartner(JpNovaKN), JpZrusKN);
    EXPECT_EQ(JenParcPartner(JpNovaPK), JpZrusPK);
    // The coincidence stands alone, so -1 must not be used as a box index.
    EXPECT_EQ(JenParcPartner(JpSoubeh), -1);
}

TEST(EditLineRules, TheOtherPagesMasks) {
    // Unlike "Jen parc", this page keeps bit 0 of the high word while adding the coincidence.
    EXPECT_EQ(PlusPkMask(32, 1), std::optional<uint32_t>((1u << 16) | 96));
    EXPECT_EQ(PlusPkMask(96, 0), std::nullopt) << "an existing coincidence changes nothing";
    // 0x0023 is plan mark 0x20 plus properties 0x03; only the latter give way to 0x04.
    EXPECT_EQ(DalsiWord(0x0023, 0x0004), 0x0024) << "the plan marks stay, the further properties are replaced";
    EXPECT_EQ(PaVnMask(VnitrniKresba, 5, true), 32u + 64);
    EXPECT_EQ(PaVnMask(VnitrniKresba, 6, false), 64u);
    EXPECT_EQ(PaVnMask(32 + 64, 5, true), VnitrniKresba) << "a boundary becomes inner drawing";
}

TEST(EditLineRules, Caption) {
    // The edge index counts from 0 but is shown from 1; -1 gives the general title.
    EXPECT_EQ(EditLineCaption(3, 17, 1, 4), "Lvl=3 ElInd=17 Hrana=2/4");
    EXPECT_EQ(EditLineCaption(3, 17, -1, 4), "Změna typu línie");
}

} // namespace
} // namespace tarvo::test
