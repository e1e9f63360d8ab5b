#include "dgn/v7/DgnDavka_Text.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(DgnDavkaText, AngleTexts) {
    struct Case {
        int32_t decimals;
        double rad;
        const char* text;
    };
    const Case cases[] = {
        {2, 0.5, "28°38´52˝40"},
        {0, -0.5, "-28°38´52˝"},   // seconds rounded, the mark appended
        {1, 0.001, "0°03´26˝3"},   // a leading blank of the seconds becomes "0"
        {0, (54 - 0.1 / 3600) / 57.29577951308232, "54°00´00˝"}, // 53°59´59.9˝ carries to a degree
    };
    for (const auto& c : cases)
        EXPECT_EQ(DmsToStr(c.decimals, c.rad), c.text) << c.decimals << " " << c.rad;
    EXPECT_EQ(DmsToStr(20, 0.5), DmsToStr(17, 0.5));
}

TEST(DgnDavkaText, SecondsCarryIntoMinutesAndDegrees) {
    // 359°59´59.996˝ rounds to 360°: the degrees wrap below 360.
    const double rad = (360 - 0.004 / 3600) / 57.29577951308232;
    const TDms d = RadToDms(rad, 2);
    EXPECT_EQ(d.Deg, 0);
    EXPECT_EQ(d.Min, 0);
    EXPECT_EQ(d.Sec, 0);
}

TEST(DgnDavkaText, RomanSheetNumerals) {
    struct Case {
        const char* text;
        int32_t n;
    };
    for (const Case& c :
         {Case{" xiv ", 14}, {"XXXVI", 36}, {"i", 1}, {"XXXVII", 0}, {"IIII", 0}, {"", 0}, {"XL", 0}})
        EXPECT_EQ(RomanSheetNumber(c.text), c.n) << c.text;
}

} // namespace
} // namespace tarvo
