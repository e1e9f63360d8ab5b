#include "foundation/DLibType_Styles.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using namespace tarvo;

namespace {

class DLibTypeStyles : public ::testing::Test {
protected:
    void TearDown() override { InitStylyASrafy(); }
};

TStylCary Style(std::initializer_list<float> v) {
    TStylCary s;
    s.Pocet = int32_t(v.size());
    int i = 0;
    for (float x : v)
        s.Prvky[i++] = x;
    return s;
}

TSrafa Hatch(std::initializer_list<TSrafa> families) {
    TSrafa h;
    for (const TSrafa& f : families) {
        h.Rozestup[h.Pocet] = f.Rozestup[0];
        h.Smer[h.Pocet] = f.Smer[0];
        h.Styl[h.Pocet] = f.Styl[0];
        ++h.Pocet;
    }
    return h;
}

TSrafa Family(double spacing, double direction, int32_t style = 0) {
    TSrafa f;
    f.Rozestup[0] = spacing;
    f.Smer[0] = direction;
    f.Styl[0] = style;
    return f;
}

std::vector<float> Elements(const TStylCary& s) {
    return {s.Prvky.begin(), s.Prvky.begin() + s.Pocet};
}

} // namespace

TEST_F(DLibTypeStyles, PredefinedLineStyles) {
    EXPECT_EQ(PocetStyluCary(), 26);
    struct Case {
        int32_t number;
        std::vector<float> elements;
    };
    const Case cases[] = {
        {1, {0.3f, 1.6f}},
        {4, {2.2f, 3.2f, 3.4f, 4.4f}},
        {6, {2.1f, 2.9f, 3.3f, 4.1f, 4.5f, 5.3f}},
        {7, {2.2f, 3.2f, 4.2f, 5.2f}},
        {8, {2.0f, 3.0f}},
        {13, {0.3f, 1.0f}},
        {16, {1.0f, 1.8f, 2.1f, 2.9f}},
        {24, {5.0f, 7.0f, 12.0f, 12.8f, 13.1f, 13.9f, 14.2f, 15.0f}},
        {26, {2.0f, 3.0f, 4.0f, 5.0f, 7.0f, 10.0f}},
    };
    for (const auto& c : cases) {
        const TStylCary* s = StylCary(c.number);
        ASSERT_NE(s, nullptr) << c.number;
        EXPECT_EQ(Elements(*s), c.elements) << c.number;
    }
    EXPECT_EQ(StylCary(0), nullptr);
    EXPECT_EQ(StylCary(27), nullptr);

    const std::array<uint16_t, 21> formats = {5,  8,  9,  3,  10, 11, 12, 13, 14, 15, 16,
                                              17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
    EXPECT_EQ(StylesCtx().StylyCaryFormatu, formats);
    EXPECT_EQ(StylesCtx().VychoziStylyCary, (std::array<uint8_t, 4>{5, 8, 14, 16}));
}

TEST_F(DLibTypeStyles, PridejStylCary) {
    struct Case {
        const char* what;
        TStylCary style;
        int32_t number;
    };
    TStylCary withTail = Style({3.0f, 4.0f});
    withTail.Prvky[2] = 99; // beyond the count: not compared
    TStylCary highBits = Style({0.3f, 1.6f});
    highBits.Pocet |= 0x10000; // only the low 16 bits count
    TStylCary tooLong = Style({1, 2});
    tooLong.Pocet = 10;
    const Case cases[] = {
        {"third predefined", Style({3.0f, 4.0f}), 3},
        {"values beyond the count", withTail, 3},
        {"count in the low word", highBits, 1},
        {"second list", Style({0.6f, 1.2f}), 25},
        {"same values, longer", Style({3.0f, 4.0f, 5.0f, 6.0f}), 27},
        {"new again", Style({3.0f, 4.0f, 5.0f, 6.0f}), 27},
        {"differs in one value", Style({0.3f, 1.61f}), 28},
        {"more elements than room", tooLong, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PridejStylCary(c.style), c.number) << c.what;
    EXPECT_EQ(PocetStyluCary(), 28);
}

TEST_F(DLibTypeStyles, LineStyleRegistryFull) {
    for (int32_t n = 27; n <= MaxStylCary; ++n)
        ASSERT_EQ(PridejStylCary(Style({1.0f, float(n)})), n);
    EXPECT_EQ(PridejStylCary(Style({2.0f, 100.0f})), 0);
    EXPECT_EQ(PocetStyluCary(), 64);
    EXPECT_EQ(PridejStylCary(Style({1.0f, 40.0f})), 40); // an equal one is still found
    InitStylyASrafy();
    EXPECT_EQ(PocetStyluCary(), 26);
}

TEST_F(DLibTypeStyles, PredefinedHatches) {
    EXPECT_EQ(PocetSraf(), 8);
    struct Case {
        int32_t number;
        std::vector<double> directions;
    };
    const Case cases[] = {
        {1, {}}, {2, {}}, {3, {0}}, {4, {100}}, {5, {150}}, {6, {50}}, {7, {0, 100}}, {8, {50, 150}}, {9, {}},
    };
    for (const auto& c : cases) {
        const TSrafa* h = Srafa(c.number);
        ASSERT_NE(h, nullptr) << c.number;
        ASSERT_EQ(h->Pocet, int32_t(c.directions.size())) << c.number;
        for (int f = 0; f < h->Pocet; ++f) {
            EXPECT_EQ(h->Smer[f], c.directions[f]) << c.number;
            EXPECT_EQ(h->Rozestup[f], 1.5) << c.number;
            EXPECT_EQ(h->Styl[f], 0) << c.number;
        }
    }
    EXPECT_NE(Srafa(64), nullptr);
    EXPECT_EQ(Srafa(0), nullptr);
    EXPECT_EQ(Srafa(65), nullptr);
}

TEST_F(DLibTypeStyles, PridejSrafu) {
    TSrafa withTail = Hatch({Family(1.5, 0), Family(1.5, 100)});
    withTail.Smer[2] = 77; // beyond the count: not compared
    TSrafa tooMany = Hatch({Family(1.5, 0)});
    tooMany.Pocet = 4;
    struct Case {
        const char* what;
        TSrafa hatch;
        int32_t number;
    };
    const Case cases[] = {
        {"predefined 7", Hatch({Family(1.5, 0), Family(1.5, 100)}), 7},
        {"values beyond the count", withTail, 7},
        {"predefined 5", Hatch({Family(1.5, 150)}), 5},
        {"other style", Hatch({Family(1.5, 150, 2)}), 9},
        {"other spacing", Hatch({Family(2.0, 150)}), 10},
        {"families swapped", Hatch({Family(1.5, 100), Family(1.5, 0)}), 11},
        {"more families than room", tooMany, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PridejSrafu(c.hatch), c.number) << c.what;
}

TEST_F(DLibTypeStyles, HatchRegistryFull) {
    for (int32_t n = 9; n <= MaxSrafa; ++n)
        ASSERT_EQ(PridejSrafu(Hatch({Family(double(n), 0)})), n);
    EXPECT_EQ(PridejSrafu(Hatch({Family(1000.0, 0)})), 0);
    EXPECT_EQ(PocetSraf(), 64);
}
