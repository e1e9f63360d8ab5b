/*
 * Runs a table of symbol codes through JmenoZnackyDleKodu and compares the font symbol's name and
 * its two clearances, then checks inputs that must give an empty name. The rows do not depend on
 * one another, and a failed row does not stop the rest.
 */
#include "workdrawing/DWorkGds_Znacky.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(WorkGdsZnacky, NamesAndClearancesBySymbolNumber) {
    struct Case {
        // The code with the two numbers passed after it; the same code can give another name, or
        // none, when a or g changes, as the rows for 110 and 2003 show.
        int32_t code, a, g;
        const char* name;
        float ochX, ochY;
    };
    const Case cases[] = {
        {110, 1, 2, "", 0, 0},          // point group only: 110 needs cond1
        {110, 1, 1, "CTVEREC", 0, 0},   // the store's call, every group
        {110, 0, 2, "CTVEREC", 0, 0},
        {105, 2, 2, "1.05_N", 0.5f, 0}, {105, 3, 2, "1.05_N", 0.5f, 0}, {105, 0, 2, "1.05", 0.5f, 0},
        {105, 1, 2, "1.05", 0.5f, 0},   {2105, 2, 1, "1.05_N", 0.5f, 0},
        {101, 0, 2, "1.01", 0.75f, 0},  {1091, 0, 2, "1.09", 0.7f, 0},
        {101, 0, 8, "", 0, 0},          // a point symbol outside its group
        {310, 0, 8, "3.1", 0, 0},       {302, 0, 8, "3.02", 0, 0}, {650, 0, 8, "6.5", 0, 0},
        {406, 1, 8, "", 0, 0},          {406, 2, 8, "4.06", 0, 0}, {301, 0, 8, "", 0, 0}, {301, 0, 1, "r", 0, 0},
        {2003, 0, 2, "ochtyc", 0.75f, 0}, {2003, 0, 8, "ZRICENINA", 0, 0}, {2003, 0, 1, "ochtyc", 0.75f, 0},
        {54, 0, 8, "OS", 0, 0},         {1316, 0, 8, "PK3.16", 0, 0},
        {206, 0, 4, "2.062", 0, 0},     {2005, 1, 4, "", 0, 0},    {2005, 0, 4, "Půl slučka", 0, 0},
        {6151, 0, 4, "6.151", 8.0f, 0.7f}, {671, 0, 4, "6.71", 4.0f, 0.7f}, {672, 0, 4, "6.72", 2.6f, 0.7f},
        {623, 0, 4, "6.23", 8.0f, 0.7f},
        {420, 1, 0, "4.20", 0, 0},      {1029, 0, 0, "1029", 0, 0}, {3011, 0, 8, "r", 0, 0},
        {999, 0, 1, "", 0, 0},          {0, 0, 1, "", 0, 0},
    };
    for (const Case& c : cases) {
        const TZnackaJmeno z = JmenoZnackyDleKodu(FnZnanCisla, c.code, c.a, c.g);
        EXPECT_EQ(z.Name, c.name) << c.code << " a" << c.a << " g" << c.g;
        // Rows expecting no name leave the clearances unchecked, so their zeros are mere fillers.
        if (*c.name) {
            EXPECT_FLOAT_EQ(z.OchX, c.ochX) << c.code;
            EXPECT_FLOAT_EQ(z.OchY, c.ochY) << c.code;
        }
    }
    // Code 101 does have a name in the table above, so the empty answer here comes from the font
    // number.
    EXPECT_EQ(JmenoZnackyDleKodu(204, 101, 0, 1).Name, "") << "only font 203 is named by number";
    EXPECT_EQ(JmenoZnackyDleId(204, 32769), "");
}

} // namespace
} // namespace tarvo
