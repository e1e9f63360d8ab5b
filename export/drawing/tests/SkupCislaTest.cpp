// The group table of the OBR export: groups made on demand, numbered in creation order, kept in key order.
#include "export/drawing/SkupCisla.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvo {
namespace {

TCbMem Stored(TSkupCisla& t, uint16_t ku, uint16_t na, uint16_t bo) {
    TCbMem m;
    t.IntCbod({ku, na, bo}, m);
    return m;
}

// A new group gets the next number and the same key returns it again; the records stay sorted by territory
// part, then sketch, whatever the order the groups were made in.
TEST(SkupCislaTest, GroupsAreNumberedAsMadeAndKeptInKeyOrder) {
    TSkupCisla t;
    EXPECT_EQ(Stored(t, 700, 5, 1).cSkM, 1);
    EXPECT_EQ(Stored(t, 600, 9, 2).cSkM, 2);
    EXPECT_EQ(Stored(t, 700, 2, 3).cSkM, 3);
    EXPECT_EQ(Stored(t, 600, 9, 4).cSkM, 2) << "the group found last";
    const TCbMem again = Stored(t, 700, 5, 77);
    EXPECT_EQ(again.cSkM, 1);
    EXPECT_EQ(again.cB, 77);
    EXPECT_TRUE(t.WrSkupiny);
    ASSERT_EQ(t.nSkup, 3);
    std::vector<int> order;
    for (int32_t i = 1; i <= t.nSkup; ++i)
        order.push_back(t.SkObr[size_t(i)].scis);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1})) << "(600, 9), (700, 2), (700, 5)";

    GseTklc back;
    t.ExtCbod(again.Packed(), back);
    EXPECT_EQ(back, (GseTklc{700, 5, 77}));
    EXPECT_EQ(t.FindCb({700, 5, 77}), -1) << "the point tables stay empty";
    int16_t scis = 0;
    EXPECT_FALSE(t.HledejSkup(TSkcMemD{1, 1}, scis, false));
    EXPECT_EQ(t.nSkup, 3);
    t.Clear();
    EXPECT_EQ(t.nSkup, 0);
    EXPECT_FALSE(t.WrSkupiny);
}

TEST(SkupCislaTest, MoreThan2048GroupsAreRefused) {
    TSkupCisla t;
    for (uint16_t i = 0; i < MaxSkupin; ++i)
        Stored(t, uint16_t(1 + i % 100), uint16_t(1 + i / 100), 1);
    EXPECT_EQ(t.nSkup, MaxSkupin);
    EXPECT_THROW(Stored(t, 999, 999, 1), platform::Exception);
    EXPECT_EQ(t.nSkup, MaxSkupin);
}

} // namespace
} // namespace tarvo
