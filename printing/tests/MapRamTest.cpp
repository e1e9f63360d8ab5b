#include "printing/MapRam.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// The base sheet with the point 1154875, 596100: its right-top corner is X 1140000, Y 575000.
constexpr uint16_t Iy50 = 13, Ix50 = 11;

TEST(MapRam, DesignationGivesScaleSheetAndSize) {
    struct Case {
        const char* text;
        int32_t scale;
        double lhx, lhy, dxl, dyl;
        const char* size;
    };
    const Case cases[] = {
        // Column 3 west, row 5 south; quarter 2 stays in the north-east, then quarter 1 goes west.
        {"3-5\\21", 1000, 1150000, 583125, 500, 625, "(625 x 500 mm : 625 x 500 m)"},
        {" 3-5\\21 ", 1000, 1150000, 583125, 500, 625, "(625 x 500 mm : 625 x 500 m)"},
        {"3-5\\", 5000, 1150000, 582500, 2000, 2500, "(500 x 400 mm : 2500 x 2000 m)"},
        {"3-5", 5000, 1150000, 582500, 2000, 2500, "(500 x 400 mm : 2500 x 2000 m)"},
        {"3-5\\4", 2000, 1151000, 582500, 1000, 1250, "(625 x 500 mm : 1250 x 1000 m)"},
        {"3-5\\344", 500, 1151750, 583750, 250, 312.5,
         "(625 x 500 mm : 312.5 x 250.0 m)"}, // 3 south-west, 4, 4 south-east
        // Not a sheet of the base sheet: the whole base sheet.
        {"x-5\\21", 50000, 1140000, 575000, 20000, 25000, "(500 x 400 mm : 25000 x 20000 m)"},
        {"3-\\21", 50000, 1140000, 575000, 20000, 25000, "(500 x 400 mm : 25000 x 20000 m)"},
        {"", 50000, 1140000, 575000, 20000, 25000, "(500 x 400 mm : 25000 x 20000 m)"},
        {"12-5\\2", 50000, 1140000, 575000, 20000, 25000, "(500 x 400 mm : 25000 x 20000 m)"},
    };
    for (const auto& c : cases) {
        const TMapSheet s = EvalDesignation(c.text, Iy50, Ix50);
        EXPECT_EQ(s.Scale, c.scale) << c.text;
        EXPECT_DOUBLE_EQ(s.LHX, c.lhx) << c.text;
        EXPECT_DOUBLE_EQ(s.LHY, c.lhy) << c.text;
        EXPECT_DOUBLE_EQ(s.dXl, c.dxl) << c.text;
        EXPECT_DOUBLE_EQ(s.dYl, c.dyl) << c.text;
        EXPECT_EQ(SheetSizeText(s), c.size) << c.text;
    }
    const TMapSheet s = EvalDesignation("3-5\\21", Iy50, Ix50);
    EXPECT_DOUBLE_EQ(s.Y5000, 582500);
    EXPECT_DOUBLE_EQ(s.X5000, 1150000);
    EXPECT_DOUBLE_EQ(s.Center().X, 1150250);
    EXPECT_DOUBLE_EQ(s.Center().Y, 583437.5);
}

// The designation written for a point names the sheet that holds it, at every scale.
TEST(MapRam, DesignationOfPointNamesItsSheet) {
    const TDPoint points[] = {{1154875, 596100}, {1042310.4, 742077.7}, {1149999.9, 582500.1}};
    for (const TDPoint& p : points)
        for (const int32_t scale : {500, 1000, 2000, 5000}) {
            const TListKrovak1 l = XYToListJTSK(p);
            const std::string text = DesignationText(l, scale);
            const TMapSheet s = EvalDesignation(text, l.iy50, l.ix50);
            EXPECT_EQ(s.Scale, scale) << text;
            EXPECT_LE(s.LHX, p.X) << text;
            EXPECT_LT(p.X, s.LHX + s.dXl) << text;
            EXPECT_LE(s.LHY, p.Y) << text;
            EXPECT_LT(p.Y, s.LHY + s.dYl) << text;
        }
    const TListKrovak1 l = XYToListJTSK({1150250, 583437.5});
    EXPECT_EQ(DesignationText(l, 1000), "3-5\\21");
    EXPECT_EQ(DesignationText(l, 5000), "3-5\\");
    EXPECT_EQ(DesignationText(l, 50000), "");
}

TEST(MapRam, QuarterKeys) {
    struct Case {
        const char* text;
        int32_t pos;
        char key;
        bool taken;
    };
    const Case cases[] = {
        {"3-5\\___", 4, '5', false}, {"3-5\\___", 4, '0', false}, {"3-5\\___", 4, '1', true},
        {"3-5\\2__", 5, '5', false}, {"3-5\\2__", 5, '1', true},  {"3-5\\21_", 6, '4', true},
        {"3-5\\_1_", 5, '1', false}, // no first quarter digit yet
        {"3-5\\7__", 5, '1', false}, {"3-5\\27_", 6, '1', false}, {"_-5\\___", 0, '9', true},
        {"3-_\\___", 2, '0', true}, // column and row take any digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuarterKeyAccepted(c.text, c.pos, c.key), c.taken)
            << c.text << " " << c.pos << " " << c.key;
}

TEST(MapRam, ScalesAndMasks) {
    EXPECT_EQ(MapScaleOfText("2000"), 2000);
    EXPECT_EQ(MapScaleOfText("0"), 1000);
    EXPECT_EQ(MapScaleOfText("abc"), 1000);
    EXPECT_EQ(MapListScale(3000), 1000);
    EXPECT_EQ(MapListScale(50000), 50000);
    EXPECT_EQ(DesignationMask(500), "9-9\\\\000;_");
    EXPECT_EQ(DesignationMask(2000), "9-9\\\\0;_");
    EXPECT_EQ(DesignationMask(5000), "9-9;_");
    EXPECT_EQ(DesignationMask(50000), "");
}

TEST(MapRam, StoredCentre) {
    struct Case {
        const char* text;
        bool reads;
        double x, y;
    };
    const Case cases[] = {
        {"1154875,5;596100", true, 1154875.5, 596100},
        {"1154875.50;596100.25", true, 1154875.5, 596100.25},
        {"a;1", false, 0, 0},
        {"1;", false, 0, 0},
        {"1154875", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto p = ReadStred(c.text);
        ASSERT_EQ(p.has_value(), c.reads) << c.text;
        if (p) {
            EXPECT_DOUBLE_EQ(p->X, c.x);
            EXPECT_DOUBLE_EQ(p->Y, c.y);
        }
    }
    EXPECT_EQ(WriteStred({1154875.5, 596100}), "1154875.50;596100.00");
}

} // namespace
} // namespace tarvo
