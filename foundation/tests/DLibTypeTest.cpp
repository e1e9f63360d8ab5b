#include "foundation/DLibType.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace {

class DLibTypeTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDLibType(); }
    void TearDown() override { ResetDLibType(); }
};

TEST_F(DLibTypeTest, StartValues) {
    EXPECT_EQ(LibTypeCtx().HledTypZakl, 1);
    EXPECT_EQ(LibTypeCtx().HledTypAkt, 3);
    EXPECT_EQ(PracPoleKapacita(), 4096);
}

TEST_F(DLibTypeTest, WorkArraysOnlyGrow) {
    platform::TPoint* body = PracPoleBodu();
    int32_t* pocty = PracPolePoctu();
    AlokujPracPole(100);
    AlokujPracPole(4096);
    EXPECT_EQ(PracPoleKapacita(), 4096);
    EXPECT_EQ(PracPoleBodu(), body) << "a request within the capacity keeps the arrays";
    EXPECT_EQ(PracPolePoctu(), pocty);

    AlokujPracPole(8000);
    EXPECT_EQ(PracPoleKapacita(), 8000);
    PracPoleBodu()[7999] = {1, 2}; // both arrays hold the new capacity
    PracPolePoctu()[7999] = 3;
    AlokujPracPole(-1);
    EXPECT_EQ(PracPoleKapacita(), 8000);
}

TEST(TKrStat, SixteenBitSet) {
    TKrStat s{kr_LzeStorno, kr_NovyBodKlice};
    EXPECT_EQ(sizeof(TKrStat), 2u);
    EXPECT_EQ(s.Bits(), 0x0201);
    EXPECT_TRUE(s.Contains(kr_NovyBodKlice));
    EXPECT_FALSE(s.Contains(kr_LzeZpet));
    s.Include(kr_LzeZpet).Exclude(kr_LzeStorno);
    EXPECT_EQ(s, (TKrStat{kr_LzeZpet, kr_NovyBodKlice}));
    EXPECT_EQ((s * TKrStat{kr_LzeZpet, kr_Restart}), TKrStat{kr_LzeZpet});
    EXPECT_EQ(s + TKrStat{kr_Restart}, (TKrStat{kr_LzeZpet, kr_Restart, kr_NovyBodKlice}));
    EXPECT_EQ(s - TKrStat{kr_LzeZpet}, TKrStat{kr_NovyBodKlice});
    EXPECT_TRUE(TKrStat{}.Empty());
}

} // namespace
