// The sheet-corners window's state: the sheet under a point at a scale, the designation read in, the
// picture's cells and presses.
#include "transform/KrovKlad.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

TEST(KrovKlad, TheStartShowsTheSheetOfTheDefaultPointAt500) {
    TKrovKlad k;
    EXPECT_EQ(k.list.ix50, 12);
    EXPECT_EQ(k.list.iy50, 13);
    EXPECT_GE(k.Row50, 0);
    EXPECT_FALSE(JmenoListuSM5(k.list.iy50, k.list.ix50).empty());
    EXPECT_EQ(k.FMer, 500);
    EXPECT_EQ(k.Text.size(), 7u) << k.Text;
    EXPECT_DOUBLE_EQ(k.dXl, 250);
    EXPECT_DOUBLE_EQ(k.dYl, 312.5);
    EXPECT_EQ(k.TextMeritka(), "1 : 500");
    EXPECT_FALSE(k.ListMapy({1160000, 575000}, 500)) << "the same point and scale change nothing";
}

// The designation's quarter digits give the scale, the extent and the picture's cell.
TEST(KrovKlad, TheDesignationGivesScaleExtentAndCell) {
    TKrovKlad k;
    struct Case {
        const char* text;
        int32_t mer, cells;
        double dX, dY;
        std::pair<int32_t, int32_t> cell;
    };
    const Case cases[] = {
        {"3-5\\", 5000, 1, 2000, 2500, {0, 0}},
        {"3-5\\4", 2000, 2, 1000, 1250, {1, 1}},
        {"3-5\\21", 1000, 4, 500, 625, {2, 0}},
        {"3-5\\213", 500, 8, 250, 312.5, {4, 1}},
    };
    for (const Case& c : cases) {
        k.ZeTextu(c.text);
        EXPECT_EQ(k.FMer, c.mer) << c.text;
        EXPECT_EQ(k.Bunek(), c.cells) << c.text;
        EXPECT_DOUBLE_EQ(k.dXl, c.dX) << c.text;
        EXPECT_DOUBLE_EQ(k.dYl, c.dY) << c.text;
        EXPECT_EQ(k.Bunka(), c.cell) << c.text;
        EXPECT_DOUBLE_EQ(k.X5000, k.XY50.X + 2000 * 5) << c.text;
        EXPECT_DOUBLE_EQ(k.Y5000, k.XY50.Y + 2500 * 3) << c.text;
    }
}

// A press in the picture picks the 1:500 cell under it, west on the left and north on top; at 1:5000 it
// picks nothing.
TEST(KrovKlad, APressInThePicturePicksTheCellUnderIt) {
    TKrovKlad k;
    k.ZeTextu("3-5\\444");
    const std::optional<TDPoint> p = k.BodObrazku(0, 0, 176, 128);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->Y, k.Y5000 + 7 * 312.5 + 1);
    EXPECT_DOUBLE_EQ(p->X, k.X5000 + 1);
    ASSERT_TRUE(k.ListMapy(*p, 500));
    EXPECT_EQ(k.Bunka(), (std::pair<int32_t, int32_t>{0, 0}));
    const std::optional<TDPoint> se = k.BodObrazku(175, 127, 176, 128);
    ASSERT_TRUE(se);
    ASSERT_TRUE(k.ListMapy(*se, 500));
    EXPECT_EQ(k.Bunka(), (std::pair<int32_t, int32_t>{7, 7}));
    k.ZeTextu("3-5\\");
    EXPECT_FALSE(k.BodObrazku(10, 10, 176, 128));
}

TEST(KrovKlad, APointOutsideTheNamedBaseSheetsHasNoName) {
    TKrovKlad k;
    ASSERT_TRUE(k.ListMapy({100000, 100000}, 1000));
    EXPECT_EQ(k.Row50, -1);
    EXPECT_EQ(k.FMer, 1000);
}

} // namespace
} // namespace tarvo::test
