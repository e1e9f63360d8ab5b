// Walks by area through the address table's cell index, against a reading of every entry.
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::test;

namespace {

using TNums = std::vector<int32_t>;

TOkoLim Cells(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
    return {TOkoID::Of(x1, y1), TOkoID::Of(x2, y2)};
}

TObjIndex EntryOf(const TOkoLim& c, bool deleted = false, uint8_t lvl = 10) {
    TObjIndex e;
    e.eid.Typ = deleted ? 115 | TypDeleted : 115;
    e.eid.Lvl = lvl;
    e.eLimO = c;
    return e;
}

// Entries only: the walks' active feature is not looked up.
class TEntryRepos : public TTestRepos {
public:
    void SetaIDF(uint16_t) override {}
};

// Two entries in every cell of a grid of 40 x 80 cells from cell 1000 (every seventh deleted, every
// eleventh on level 0, which the walks leave out); every 500th spans 40 cells each way, every 1000th
// given with its corners the other way round.
class CellWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        R.wSt.ActObj = std::make_unique<TElemObj>(&R, Full(115));
        for (int32_t i = 0; i < 6400; ++i) {
            const auto x = uint16_t(1000 + i % 80 / 2), y = uint16_t(1000 + i / 80);
            TOkoLim c = i % 500 == 0 ? Cells(x, y, x + 40, y + 40) : Cells(x, y, x, y);
            if (i % 1000 == 0)
                std::swap(c.P1, c.P2);
            Put(0, EntryOf(c, i % 7 == 0, i % 11 == 0 ? 0 : 10));
        }
    }
    // Entry n, or a new one at 0.
    void Put(int32_t n, const TObjIndex& e) {
        if (n == 0)
            R.AdrF->AddRec(&e);
        else
            R.AdrF->WriteRecNum(&e, n);
    }
    void Start(const TOkoLim& q) {
        R.StartObjekty(NoLimits(), false, R.wSt);
        R.wSt.SLimO1 = q;
    }
    TNums Rest() {
        TNums n;
        while (R.NextElIdx(false, R.wSt))
            n.push_back(R.wSt.ActObj->ElInd);
        return n;
    }
    TNums Walk(const TOkoLim& q) {
        Start(q);
        return Rest();
    }
    // What a walk over every entry takes: live entries off level 0 whose cells overlap, as given.
    TNums Expected(const TOkoLim& q, int32_t after = 0) {
        TNums n;
        TObjIndex e;
        for (int32_t i = after + 1; R.AdrF->ReadRecNum(&e, i); ++i)
            if (!(e.eid.Typ & TypDeleted) && e.eid.Lvl != 0 && e.eLimO.P1.x <= q.P2.x && q.P1.x <= e.eLimO.P2.x &&
                e.eLimO.P1.y <= q.P2.y && q.P1.y <= e.eLimO.P2.y)
                n.push_back(i);
        return n;
    }

    TEntryRepos R;
};

const struct {
    const char* What;
    TOkoLim Q;
} Views[] = {
    {"inside the grid", Cells(1010, 1010, 1019, 1015)},
    {"one cell", Cells(1020, 1040, 1020, 1040)},
    {"over the grid's corner", Cells(990, 990, 1002, 1001)},
    {"corners the other way round", Cells(1019, 1015, 1010, 1010)},
    {"outside everything", Cells(5000, 5000, 5010, 5010)},
    {"around a reversed wide entry", Cells(999, 999, 1041, 1041)},
    {"the whole grid", Cells(0, 0, 65535, 65535)},
};

TEST_F(CellWalkTest, TakesWhatAWalkOfEveryEntryTakesInItsOrder) {
    for (const auto& v : Views) {
        EXPECT_EQ(Walk(v.Q), Expected(v.Q)) << v.What;
        EXPECT_EQ(Walk(v.Q), Expected(v.Q)) << "again: " << v.What;
    }
}

TEST_F(CellWalkTest, FollowsTheTableAsItChanges) {
    const TOkoLim q = Views[0].Q;
    ASSERT_FALSE(Walk(q).empty());
    const struct {
        const char* What;
        std::function<void()> Change;
    } changes[] = {
        {"an entry moved in, another out",
         [&] {
             Put(6000, EntryOf(Cells(1012, 1012, 1012, 1012)));
             Put(Expected(q).front(), EntryOf(Cells(2000, 2000, 2000, 2000)));
         }},
        {"entries added inside", [&] { Put(0, EntryOf(Cells(1011, 1011, 1013, 1013))); }},
        {"a deleted entry live again", [&] { Put(80 * 14 + 14, EntryOf(Cells(1014, 1014, 1014, 1014))); }},
        {"an entry deleted", [&] { Put(Expected(q)[3], EntryOf(Cells(1015, 1015, 1015, 1015), true)); }},
        {"records renumbered", [&] { R.AdrF->DeleteRecNum(5); }},
        {"every entry moved",
         [&] {
             TObjIndex e;
             for (int32_t n = 1; R.AdrF->ReadRecNum(&e, n); ++n) {
                 e.eLimO.P1.x += 5;
                 e.eLimO.P2.x += 5;
                 Put(n, e);
             }
         }},
    };
    for (const auto& c : changes) {
        c.Change();
        EXPECT_EQ(Walk(q), Expected(q)) << c.What;
    }
}

TEST_F(CellWalkTest, SeesChangesMadeDuringTheWalk) {
    const TOkoLim q = Views[0].Q;
    Start(q);
    ASSERT_TRUE(R.NextElIdx(false, R.wSt));
    const int32_t at = R.wSt.ActObj->ElInd;
    Put(6000, EntryOf(Cells(1012, 1012, 1012, 1012)));         // ahead, moved in
    Put(Expected(q, at).front(), EntryOf(Cells(3000, 3000, 3000, 3000))); // ahead, moved out
    Put(0, EntryOf(Cells(1016, 1011, 1016, 1011)));             // added inside
    EXPECT_EQ(Rest(), Expected(q, at));
}

} // namespace
