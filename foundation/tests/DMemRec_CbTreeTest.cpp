/*
 * Checks two ordered number indexes, TMemKl4 and TMemCbM, against sorted std::map models and
 * hand-written expectations. The larger tests feed one generated sequence to the index and to a
 * model, reduce numbers to comparable keys with KeyOf, then compare walks, jumps and searches by
 * record index and 0-based position. Node structure is observed from outside: a tree is dumped to
 * a stream, ReadDump cuts the bytes into blocks, and ShapeOf rebuilds the territory, sketch and
 * point nesting from their order. Every test builds its own trees, so no state passes between
 * tests.
 */
#include "foundation/DMemRec_CbTree.h"

#include "BytesStream.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

using namespace tarvo;
using tarvo::test::TBytesStream;
using tarvo::test::TTestDir;

namespace {

// The parts that identify a number come first here, and kat, which KeyOf leaves out, comes last.
// MakeCisloBoduM2 takes kat first, so the order changes in the call.
TCisloBoduK CbK(uint16_t ku, uint16_t na, uint16_t bo, uint16_t ver = 0, int32_t kat = 0) {
    return MakeCisloBoduM2(kat, ku, na, bo, ver);
}

TCisloBoduM CbM(int32_t kat, int32_t zpmz, uint16_t vcb, uint16_t kup = 0) {
    return MakeCisloBoduM(kat, kup, zpmz, vcb);
}

// The keys of a 12-digit number in index order.
using TKeyK = std::tuple<int32_t, int32_t, int32_t, int32_t>;
// The first word counts modulo 10000, so 10005 and 5 give the same key. This has to match the
// order and equality the index uses, otherwise the model would hold two entries where the tree
// holds one.
TKeyK KeyOf(const TCisloBoduK& k) {
    return {k.c3.ku % 10000, k.c3.na, k.c3.bo, k.ver};
}

using TKeyM = std::tuple<int32_t, int32_t, int32_t>;
// Kup is not part of the key: numbers that differ only in Kup are one entry in the model.
TKeyM KeyOf(const TCisloBoduM& m) {
    return {m.Kat, m.Zpmz(), m.vcb};
}

// A small deterministic generator.
struct TLcg {
    // The fixed start value makes a sequence repeatable; tests that need another one pass their
    // own, as in TLcg{7}.
    uint32_t S = 12345;
    uint32_t operator()(uint32_t n) {
        S = S * 1103515245u + 12345u;
        // The high half of the state is used because the low bits of such a generator repeat after
        // short periods. The result lies in 0..n-1, n must not be 0, and an n above 65536 would
        // leave its upper values unreachable.
        return (S >> 16) % n;
    }
};

std::vector<TCisloBoduK> NumbersK(int count) {
    TLcg rnd;
    // Four first words fold into two territories, 5 and 7. With 5 values of na, 40 of bo and
    // versions 0 to 2 there are at most 2 * 5 * 40 * 3 = 1200 distinct keys, so 3000 draws must
    // contain duplicates.
    const uint16_t territories[] = {5, 10005, 7, 20007};
    std::vector<TCisloBoduK> v;
    for (int i = 0; i < count; ++i)
        v.push_back(CbK(territories[rnd(4)], static_cast<uint16_t>(rnd(5)), static_cast<uint16_t>(rnd(40)),
                      static_cast<uint16_t>(rnd(4) == 0 ? 1 + rnd(2) : 0)));
    return v;
}

std::vector<TCisloBoduM> NumbersM(int count) {
    TLcg rnd;
    // Listed out of order so that insertion has to sort them. Three territories, six sketches (1,
    // 1001, up to 5001) and 60 points give at most 1080 keys, so 2000 draws must repeat some.
    const int32_t territories[] = {700001, 600010, 9};
    std::vector<TCisloBoduM> v;
    for (int i = 0; i < count; ++i)
        v.push_back(CbM(territories[rnd(3)], static_cast<int32_t>(1 + rnd(6) * 1000),
                      static_cast<uint16_t>(rnd(60)), static_cast<uint16_t>(rnd(3) * 10)));
    return v;
}

// The blocks of a dump: for each, its record length and entries as 32-bit words.
struct TBlock {
    int32_t LenRec;
    std::vector<std::vector<int32_t>> Entries;
};

// Each block is a 16-byte header followed by its records. The header word at offset 4 is the
// record length and the one at offset 12 the record count; the word at offset 8 is not looked at.
// The checks are EXPECT_ because gtest's ASSERT_ macros cannot be used in a function that returns
// a value.
std::vector<TBlock> ReadDump(const std::string& bytes) {
    std::vector<TBlock> blocks;
    size_t pos = 0;
    auto word = [&](size_t at) {
        int32_t v;
        // Copied rather than read through a pointer, because 10-byte records put later words at
        // offsets that are not multiples of 4.
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    while (pos + 16 <= bytes.size()) {
        EXPECT_EQ(static_cast<uint32_t>(word(pos)), 0x0300BC1Au);
        TBlock b{word(pos + 4), {}};
        const int32_t count = word(pos + 12);
        pos += 16;
        for (int32_t i = 0; i < count; ++i, pos += static_cast<size_t>(b.LenRec)) {
            std::vector<int32_t> e;
            // Only whole words are taken. A 12-byte record gives three, while a 10-byte record
            // gives the words at 0 and 4 and its last two bytes are left out.
            for (int32_t off = 0; off + 4 <= b.LenRec; off += 4)
                e.push_back(word(pos + static_cast<size_t>(off)));
            b.Entries.push_back(e);
        }
        blocks.push_back(b);
    }
    // Catches leftover bytes too short for a header, and a last block whose count or record length
    // runs past the end of the data.
    EXPECT_EQ(pos, bytes.size());
    return blocks;
}

// The territories of a dump with the sketches of each and the points of each sketch.
using TShape = std::vector<std::pair<int32_t, std::vector<std::pair<int32_t, std::vector<int32_t>>>>>;

// Relies on the dump being written depth first: the root block, then for each territory its sketch
// block, followed by the point block of each of those sketches. One running index b is therefore
// enough. Two territories with one sketch each take 1 + 2 * (1 + 1) = 5 blocks. Word 1 of an entry
// is its key on every level.
TShape ShapeOf(const std::vector<TBlock>& blocks) {
    TShape shape;
    size_t b = 0;
    // The range expression is evaluated once per loop, so b moves on by one block here and not
    // once per entry.
    for (const auto& territory : blocks[b++].Entries) {
        shape.push_back({territory[1], {}});
        for (const auto& sketch : blocks[b++].Entries) {
            std::vector<int32_t> points;
            for (const auto& point : blocks[b++].Entries)
                points.push_back(point[1]);
            shape.back().second.push_back({sketch[1], points});
        }
    }
    return shape;
}

template <class Tree> TShape ShapeK(Tree& t) {
    TBytesStream out;
    t.Kl4ToStream(out.S);
    return ShapeOf(ReadDump(out.Bytes()));
}

TShape ShapeM(TMemCbM& t) {
    TBytesStream out;
    t.Kl4MToStream(out.S);
    return ShapeOf(ReadDump(out.Bytes()));
}

// Walks the whole index forwards and backwards and jumps to every position, comparing with the model
// (keys in order with their record indexes).
template <class Tree, class Key>
void ExpectWalks(Tree& t, const std::vector<std::pair<Key, int32_t>>& model) {
    const auto n = static_cast<int32_t>(model.size());
    ASSERT_EQ(t.NumIdx(), n);
    t.First();
    for (int32_t i = 0; i < n; ++i) {
        ASSERT_EQ(t.CurIdx(), i);
        ASSERT_EQ(t.DIndex(), model[static_cast<size_t>(i)].second) << i;
        ASSERT_EQ(KeyOf(t.Key()), model[static_cast<size_t>(i)].first) << i;
        ASSERT_FALSE(t.Eof());
        t.Next();
    }
    // Stepping past the last number leaves the cursor at the end with no record. With an empty
    // model the loop is skipped and First alone must produce this state.
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.DIndex(), -1);
    t.Last();
    for (int32_t i = n - 1; i >= 0; --i) {
        ASSERT_EQ(t.CurIdx(), i);
        ASSERT_EQ(t.DIndex(), model[static_cast<size_t>(i)].second) << i;
        t.Prior();
    }
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.DIndex(), -1);
    // Jumps to 0, 7, 14 and so on, each made from the previous target rather than from a
    // neighbouring position.
    for (int32_t i = 0; i < n; i += 7) {
        t.SetCurIdx(i);
        ASSERT_EQ(t.CurIdx(), i);
        ASSERT_EQ(t.DIndex(), model[static_cast<size_t>(i)].second) << i;
        ASSERT_EQ(KeyOf(t.Key()), model[static_cast<size_t>(i)].first) << i;
    }
}

} // namespace

// The 12-digit index

TEST(DMemRec_CbTree, Kl4MatchesASortedModelThroughAddsRemovesWalksAndJumps) {
    const auto numbers = NumbersK(3000);
    TMemKl4 t;
    std::map<TKeyK, int32_t> model;
    t.BeginUpdate();
    for (size_t i = 0; i < numbers.size(); ++i) {
        const auto rec = static_cast<int32_t>(i);
        // emplace does not overwrite, so for a repeated key the iterator points to the first
        // record index, which is also what AddKey must return.
        const auto [it, fresh] = model.emplace(KeyOf(numbers[i]), rec);
        ASSERT_EQ(t.AddKey(numbers[i], rec), it->second) << "the first record index stays";
        (void)fresh;
    }
    t.EndUpdate();
    // The list holds duplicates, so a key may already have been removed by an earlier step; the
    // expected result is then -1. The -1 passed as record makes DelKey remove the number whatever
    // record it has.
    for (size_t i = 0; i < numbers.size(); i += 3) {
        const auto it = model.find(KeyOf(numbers[i]));
        const int32_t expected = it == model.end() ? -1 : it->second;
        ASSERT_EQ(t.DelKey(numbers[i], -1), expected);
        if (it != model.end())
            model.erase(it);
    }
    std::vector<std::pair<TKeyK, int32_t>> ordered(model.begin(), model.end());
    ExpectWalks(t, ordered);

    for (size_t i = 0; i < ordered.size(); i += 11) {
        const auto [ku, na, bo, ver] = ordered[i].first;
        const TCisloBoduK k = CbK(static_cast<uint16_t>(ku), static_cast<uint16_t>(na),
                                static_cast<uint16_t>(bo), static_cast<uint16_t>(ver));
        ASSERT_EQ(t.FindKl4(k), ordered[i].second);
        // Moves the cursor away first, so that the position checked below has to come from GotoKl4
        // and not from an earlier step.
        t.SetCurIdx(0);
        ASSERT_EQ(t.GotoKl4(k), ordered[i].second);
        EXPECT_EQ(t.CurIdx(), static_cast<int32_t>(i)) << "the 0-based position";
        EXPECT_EQ(t.DIndex(), ordered[i].second);
    }

    TLcg rnd{99};
    for (int probe = 0; probe < 400; ++probe) {
        // The ranges reach beyond the stored ones. First words 8 to 10 lie above territory 7 and
        // find nothing, while 6 must land on the first number of territory 7.
        TCisloBoduK k = CbK(static_cast<uint16_t>(rnd(10) + 1), static_cast<uint16_t>(rnd(6)),
                          static_cast<uint16_t>(rnd(45)), static_cast<uint16_t>(rnd(3)));
        // Pairing the key with INT32_MIN places the probe before an entry with the same key
        // whatever its record index, so an exact match is found and not skipped.
        const auto it = std::lower_bound(ordered.begin(), ordered.end(), std::make_pair(KeyOf(k), INT32_MIN));
        // FindNearKl4 overwrites its argument with the number found. The copy allows a check that
        // a miss leaves it alone, and gives GotoNearKl4 the same question below.
        const TCisloBoduK asked = k;
        const int32_t rec = t.FindNearKl4(k);
        if (it == ordered.end()) {
            EXPECT_EQ(rec, -1);
            EXPECT_EQ(k, asked) << "left as it was";
            continue;
        }
        ASSERT_EQ(rec, it->second) << probe;
        EXPECT_EQ(KeyOf(k), it->first);
        TCisloBoduK again = asked;
        EXPECT_EQ(t.GotoNearKl4(again), it->second);
        EXPECT_EQ(t.CurIdx(), static_cast<int32_t>(it - ordered.begin()));
        EXPECT_EQ(t.DIndex(), it->second);
    }
}

TEST(DMemRec_CbTree, Kl4WithJenIdx0CountsAndWalksOnlyVersion0) {
    const auto numbers = NumbersK(800);
    TMemKl4 t;
    std::map<TKeyK, int32_t> model;
    t.BeginUpdate();
    for (size_t i = 0; i < numbers.size(); ++i) {
        model.emplace(KeyOf(numbers[i]), static_cast<int32_t>(i));
        t.AddKey(numbers[i], static_cast<int32_t>(i));
    }
    t.EndUpdate();
    std::vector<std::pair<TKeyK, int32_t>> version0;
    for (const auto& e : model)
        if (std::get<3>(e.first) == 0)
            version0.push_back(e);
    // Makes sure the data holds other versions too; otherwise the filtered and the full walk would
    // be the same and the test would show nothing.
    ASSERT_LT(version0.size(), model.size());

    // NumIdx follows JenIdx_0 and here counts every version. NumIdx_0 gives the version-0 count
    // even while the switch is off.
    EXPECT_EQ(t.NumIdx(), static_cast<int32_t>(model.size()));
    EXPECT_EQ(t.NumIdx_0(), static_cast<int32_t>(version0.size()));
    t.JenIdx_0 = true;
    ExpectWalks(t, version0);

    // A find takes the version-0 number of the three parts.
    const auto [ku, na, bo, ver] = version0[3].first;
    EXPECT_EQ(
        t.FindKl4(CbK(static_cast<uint16_t>(ku), static_cast<uint16_t>(na), static_cast<uint16_t>(bo), 5)),
        version0[3].second);
    // With the switch off the version counts again, and 5 is not among the generated versions 0 to
    // 2, so the same question finds nothing.
    t.JenIdx_0 = false;
    EXPECT_EQ(
        t.FindKl4(CbK(static_cast<uint16_t>(ku), static_cast<uint16_t>(na), static_cast<uint16_t>(bo), 5)), -1);
}

// The 0-based position of key among the numbers of the model that count.
template <class Key> int32_t RankIn(const std::map<Key, int32_t>& model, const Key& key, bool only0) {
    int32_t rank = 0;
    for (const auto& e : model) {
        if (e.first == key)
            break;
        if constexpr (std::tuple_size_v<Key> == 4)
            rank += !only0 || std::get<3>(e.first) == 0 ? 1 : 0;
        else
            ++rank;
    }
    return rank;
}

// Positions stay right while numbers come and go between look-ups, whichever count is in force.
TEST(DMemRec_CbTree, PositionsFollowInterleavedAddsRemovesAndLookups) {
    const auto numbers = NumbersK(1500);
    TMemKl4 t;
    std::map<TKeyK, int32_t> model;
    TLcg rnd{7};
    for (size_t i = 0; i < numbers.size(); ++i) {
        const TCisloBoduK& k = numbers[i];
        if (rnd(4) == 0 && model.count(KeyOf(k)) != 0) {
            t.DelKey(k, -1);
            model.erase(KeyOf(k));
        } else {
            model.emplace(KeyOf(k), static_cast<int32_t>(i));
            t.AddKey(k, static_cast<int32_t>(i));
            // Holds for a repeated number as well: the cursor goes to the entry already there.
            ASSERT_EQ(t.CurIdx(), RankIn(model, KeyOf(k), false)) << i;
        }
        // Switching on every third step makes look-ups alternate between the two ways of counting
        // while the tree keeps changing.
        t.JenIdx_0 = i % 3 == 0;
        // Drawn from the numbers handled so far, including the current one. It may have been
        // removed again, hence the look-up in the model first.
        const TCisloBoduK& probe = numbers[rnd(static_cast<uint32_t>(i + 1))];
        const auto it = model.find(KeyOf(probe));
        // Probes of another version are left out while the switch is on, because a find would then
        // take the version-0 number instead of the one in the model.
        if (it != model.end() && (!t.JenIdx_0 || probe.ver == 0)) {
            ASSERT_EQ(t.GotoKl4(probe), it->second) << i;
            ASSERT_EQ(t.CurIdx(), RankIn(model, it->first, t.JenIdx_0)) << i;
        }
        // Must be off before the next add, whose position is compared with a rank over all
        // versions.
        t.JenIdx_0 = false;
    }

    const auto numbersM = NumbersM(1500);
    TMemCbM m;
    std::map<TKeyM, int32_t> modelM;
    for (size_t i = 0; i < numbersM.size(); ++i) {
        const TCisloBoduM& k = numbersM[i];
        if (rnd(4) == 0 && modelM.count(KeyOf(k)) != 0) {
            m.DelKey(k, -1);
            modelM.erase(KeyOf(k));
        } else {
            modelM.emplace(KeyOf(k), static_cast<int32_t>(i));
            m.AddKey(k, static_cast<int32_t>(i));
        }
        // The position is checked only after GotoKl4, because in this index an insert leaves no
        // current number.
        const TCisloBoduM& probe = numbersM[rnd(static_cast<uint32_t>(i + 1))];
        if (const auto it = modelM.find(KeyOf(probe)); it != modelM.end()) {
            ASSERT_EQ(m.GotoKl4(probe), it->second) << i;
            ASSERT_EQ(m.CurIdx(), RankIn(modelM, it->first, false)) << i;
        }
    }
}

TEST(DMemRec_CbTree, Kl4LeavesKeepTheFourthWordAsSecondKey) {
    TMemKl4 t;
    EXPECT_EQ(t.AddKey(CbK(1, 2, 3, 0), 10), 10);
    EXPECT_EQ(t.AddKey(CbK(1, 2, 3, 1), 11), 11) << "another version is another number";
    EXPECT_EQ(t.AddKey(CbK(1, 2, 3, 1), 12), 11);
    EXPECT_EQ(t.NumIdx(), 2);
    EXPECT_EQ(t.NumIdx_0(), 1);
    EXPECT_EQ(t.FindKl4(CbK(1, 2, 3, 1)), 11);
    // The same look-up also accepts the four parts as a TCb4.
    EXPECT_EQ(t.FindKl4(TCb4{1, 2, 3, 0}), 10);

    EXPECT_EQ(t.DelKey(CbK(1, 2, 3, 1), -1), 11);
    EXPECT_EQ(t.FindKl4(CbK(1, 2, 3, 1)), -1);
    EXPECT_EQ(t.FindKl4(CbK(1, 2, 3, 0)), 10) << "the version-0 number stays";
    EXPECT_EQ(t.NumIdx(), 1);
    EXPECT_EQ(t.NumIdx_0(), 1);

    // The shape shows bo but not the version, so two versions of point 3 would appear as {3, 3}. A
    // single 3 confirms that one leaf entry was removed.
    const auto shape = ShapeK(t);
    ASSERT_EQ(shape.size(), 1u);
    EXPECT_EQ(shape[0].second[0].second, (std::vector<int32_t>{3}));
}

TEST(DMemRec_CbTree, Kl4AddingTwiceKeepsTheFirstRecordAndTheCount) {
    TMemKl4 t;
    EXPECT_EQ(t.AddKey(CbK(1, 1, 1), 5), 5);
    EXPECT_EQ(t.AddKey(CbK(1, 1, 1), 9), 5);
    EXPECT_EQ(t.NumIdx(), 1);
    EXPECT_EQ(t.FindKl4(CbK(1, 1, 1)), 5);
}

TEST(DMemRec_CbTree, Kl4FirstWordsDifferingBy10000ShareAGroup) {
    TMemKl4 t;
    t.AddKey(CbK(7, 1, 1), 0);
    EXPECT_EQ(t.AddKey(CbK(10007, 1, 1), 1), 0) << "the same number";
    t.AddKey(CbK(10007, 1, 2), 2);
    t.AddKey(CbK(20007, 2, 1), 3);
    EXPECT_EQ(t.Count(), 1) << "one territory entry";
    // 30007 was not added in this form; it matches because 30007 % 10000 = 7, and record 2 is the
    // one stored for (7, 1, 2).
    EXPECT_EQ(t.FindKl4(CbK(30007, 1, 2)), 2);
    const auto shape = ShapeK(t);
    ASSERT_EQ(shape.size(), 1u);
    EXPECT_EQ(shape[0].first, 7);
    EXPECT_EQ(t.Key().c3.ku, 7) << "Key holds the first word mod 10000";
}

TEST(DMemRec_CbTree, RemovingTheLastNumberOfASketchRemovesItsNode) {
    TMemKl4 t;
    t.AddKey(CbK(1, 1, 1), 0);
    t.AddKey(CbK(1, 2, 1), 1);
    t.AddKey(CbK(1, 2, 2), 2);
    t.AddKey(CbK(2, 1, 1), 3);
    // DelKey has three outcomes: the record index removed, -2 when the number exists under a
    // different record, and -1 when the number does not exist. A refused removal changes nothing,
    // as the successful one for record 1 shows.
    EXPECT_EQ(t.DelKey(CbK(1, 2, 1), 7), -2) << "another record";
    EXPECT_EQ(t.DelKey(CbK(1, 2, 5), -1), -1);
    EXPECT_EQ(t.DelKey(CbK(1, 2, 1), 1), 1);
    EXPECT_EQ(t.DelKey(CbK(1, 2, 2), -1), 2);
    TShape expected{{1, {{1, {1}}}}, {2, {{1, {1}}}}};
    EXPECT_EQ(ShapeK(t), expected) << "sketch 2 is gone";
    EXPECT_EQ(t.DelKey(CbK(2, 1, 1), -1), 3);
    expected = {{1, {{1, {1}}}}};
    EXPECT_EQ(ShapeK(t), expected) << "territory 2 is gone with its last sketch";
    EXPECT_EQ(t.CurIdx(), -1);
    // 0 is a successful result here, the record index of the removed number, so callers must test
    // for negative values.
    EXPECT_EQ(t.DelKey(CbK(1, 1, 1), -1), 0);
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.NumIdx(), 0);

    // The index works on after its nodes went.
    t.AddKey(CbK(1, 2, 1), 4);
    t.First();
    EXPECT_EQ(t.DIndex(), 4);
}

TEST(DMemRec_CbTree, Kl4AddKeyMovesTheCursorOutsideAnUpdate) {
    TMemKl4 t;
    std::vector<int32_t> senders;
    // Storing the level of the sender tells the two sources of the event apart: 1 for the root at
    // the end of an update, 3 for a leaf after a single add.
    t.OnNumIdxChange = [&](TMemCbX_& s) { senders.push_back(s.Level()); };
    t.BeginUpdate();
    t.AddKey(CbK(1, 1, 5), 0);
    t.AddKey(CbK(1, 1, 7), 1);
    t.BeginUpdate();
    t.AddKey(CbK(1, 2, 1), 2);
    t.EndUpdate();
    EXPECT_EQ(t.CurIdx(), -1);
    EXPECT_TRUE(senders.empty()) << "nested updates fire once, at the outermost end";
    t.EndUpdate();
    EXPECT_EQ(senders, (std::vector<int32_t>{1}));

    // Point 6 falls between 5 and 7, so the order by point is records 0, 3, 1 and the new number
    // has position 1. Next then reaches record 1 at position 2.
    EXPECT_EQ(t.AddKey(CbK(1, 1, 6, 0, 55), 3), 3);
    EXPECT_EQ(t.CurIdx(), 1) << "0-based position";
    EXPECT_EQ(t.DIndex(), 3);
    EXPECT_EQ(t.Key(), CbK(1, 1, 6, 0, 55));
    EXPECT_EQ(senders, (std::vector<int32_t>{1, 3})) << "the leaf is the sender";
    t.Next();
    EXPECT_EQ(t.DIndex(), 1);
    EXPECT_EQ(t.CurIdx(), 2);
}

TEST(DMemRec_CbTree, SetCurIdxClampsAndNextK1GoesToTheNextTerritory) {
    TMemKl4 t;
    t.AddKey(CbK(1, 1, 1), 0);
    t.AddKey(CbK(1, 2, 1), 1);
    t.AddKey(CbK(3, 1, 1), 2);
    t.AddKey(CbK(3, 1, 2), 3);
    // Four numbers have positions 0 to 3, so 99 becomes 3 and -5 becomes 0. An empty tree has no
    // position to clamp to and gives -1.
    t.SetCurIdx(99);
    EXPECT_EQ(t.CurIdx(), 3);
    EXPECT_EQ(t.DIndex(), 3);
    t.SetCurIdx(-5);
    EXPECT_EQ(t.CurIdx(), 0);
    // From position 0 this skips the second sketch of territory 1, record 1, and stops at (3, 1,
    // 1). From the last territory it runs to the end.
    t.NextK1();
    EXPECT_EQ(t.CurIdx(), 2) << "0-based position of the next territory's first number";
    EXPECT_EQ(t.DIndex(), 2);
    t.NextK1();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.DIndex(), -1);

    TMemKl4 empty;
    empty.SetCurIdx(3);
    EXPECT_EQ(empty.CurIdx(), -1);
    empty.First();
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.DIndex(), -1);
}

TEST(DMemRec_CbTree, FindNearAboveEveryNumberReturnsMinusOne) {
    TMemKl4 t;
    t.AddKey(CbK(1, 1, 1), 0);
    t.AddKey(CbK(2, 5, 9), 1);
    TCisloBoduK k = CbK(2, 5, 10);
    EXPECT_EQ(t.FindNearKl4(k), -1);
    EXPECT_EQ(k, CbK(2, 5, 10));
    // Territory 1 has just sketch 1, so no number in it follows (1, 3, 0) and the search must
    // climb to the root and take the first number of territory 2.
    k = CbK(1, 3, 0);
    EXPECT_EQ(t.FindNearKl4(k), 1) << "past the territory's sketches: the next territory";
    EXPECT_EQ(k, CbK(2, 5, 9));
    EXPECT_EQ(t.FindIdx(), 1);
}

TEST(DMemRec_CbTree, Kl4SketchSummary) {
    TMemKl4 t;
    t.AddKey(CbK(1, 4, 0), 0);
    t.AddKey(CbK(1, 4, 2), 1);
    t.AddKey(CbK(1, 4, 7), 2);
    t.AddKey(CbK(1, 4, 9, 1), 3);
    t.AddKey(CbK(1, 5, 1), 4);
    t.AddKey(CbK(1, 6, 0), 5);
    // cbN selects a sketch by its first two parts; its point and version do not matter. n0 and cb0
    // are the count and last number of version 0, n and cb the same over all versions. In the
    // first case points 0, 2 and 7 give n0 = 3, and point 9 of version 1 makes n = 4. When nothing
    // lies from point 1 on, both counts are 0 and both numbers are point 1 of the sketch asked
    // for.
    struct Case {
        TCisloBoduK cbN;
        int32_t n0, n;
        TCisloBoduK cb0, cb;
    };
    const Case cases[] = {
        {CbK(1, 4, 33, 2), 3, 4, CbK(1, 4, 7), CbK(1, 4, 9, 1)},
        {CbK(10001, 5, 8), 1, 1, CbK(1, 5, 1), CbK(1, 5, 1)},
        {CbK(1, 6, 3), 0, 0, CbK(1, 6, 1), CbK(1, 6, 1)}, // only point 0: nothing from point 1 on
        {CbK(2, 4, 3), 0, 0, CbK(2, 4, 1), CbK(2, 4, 1)},
    };
    for (const auto& c : cases) {
        // -7 is not an expected result, so an output that GetK2Info leaves unset is noticed.
        int32_t n0 = -7, n = -7;
        TCisloBoduK cb0, cb;
        t.SetCurIdx(0);
        t.GetK2Info(c.cbN, n0, n, cb0, cb);
        EXPECT_EQ(n0, c.n0) << c.cbN.c3.na;
        EXPECT_EQ(n, c.n) << c.cbN.c3.na;
        EXPECT_EQ(KeyOf(cb0), KeyOf(c.cb0)) << c.cbN.c3.na;
        EXPECT_EQ(KeyOf(cb), KeyOf(c.cb)) << c.cbN.c3.na;
        // The summary leaves no current number, although SetCurIdx(0) had set one just before.
        EXPECT_EQ(t.DIndex(), -1);
    }
}

TEST(DMemRec_CbTree, Kl4DumpHoldsTheBlocksOfEveryLevel) {
    TMemKl4 t;
    t.AddKey(CbK(1, 2, 3, 4), 9);
    t.AddKey(CbK(1, 2, 5), 8);
    TBytesStream out;
    t.Kl4ToStream(out.S);
    const auto blocks = ReadDump(out.Bytes());
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].LenRec, 8);
    EXPECT_EQ(blocks[1].LenRec, 8);
    EXPECT_EQ(blocks[2].LenRec, 12);
    // Entries follow the point order, 3 before 5, and not the record index. The version is stored
    // as a third word, which makes leaf records 12 bytes against 8 on the upper levels.
    const std::vector<std::vector<int32_t>> leaf{{9, 3, 4}, {8, 5, 0}};
    EXPECT_EQ(blocks[2].Entries, leaf) << "record index, bo, fourth word";

    TTestDir dir;
    t.Kl4ToFile(dir.Path + "/kl4.dmp");
    EXPECT_EQ(TTestDir::Read(dir.Path + "/kl4.dmp"), out.Bytes());
}

// The 15-digit index

TEST(DMemRec_CbTree, CbMMatchesASortedModel) {
    const auto numbers = NumbersM(2000);
    TMemCbM t;
    std::map<TKeyM, int32_t> model;
    for (size_t i = 0; i < numbers.size(); ++i) {
        const auto rec = static_cast<int32_t>(i);
        const auto it = model.emplace(KeyOf(numbers[i]), rec).first;
        ASSERT_EQ(t.AddKey(numbers[i], rec), it->second);
        // Key holds the number just passed to AddKey, even though an insert leaves CurIdx at -1.
        ASSERT_EQ(t.Key(), numbers[i]);
    }
    for (size_t i = 1; i < numbers.size(); i += 4) {
        const auto it = model.find(KeyOf(numbers[i]));
        ASSERT_EQ(t.DelKey(numbers[i], -1), it == model.end() ? -1 : it->second);
        if (it != model.end())
            model.erase(it);
    }
    std::vector<std::pair<TKeyM, int32_t>> ordered(model.begin(), model.end());
    ExpectWalks(t, ordered);

    TLcg rnd{7};
    for (int probe = 0; probe < 300; ++probe) {
        // 800000 lies above every stored territory and finds nothing. The sketches asked for are
        // multiples of 1000 while the stored ones are one higher, so a probe has no exact match:
        // 1000 leads to 1001, and 6000 is past 5001 and leads to the next territory.
        const int32_t territories[] = {9, 600010, 700001, 800000};
        TCisloBoduM m =
            CbM(territories[rnd(4)], static_cast<int32_t>(rnd(7) * 1000), static_cast<uint16_t>(rnd(65)));
        const auto it = std::lower_bound(ordered.begin(), ordered.end(), std::make_pair(KeyOf(m), INT32_MIN));
        const int32_t rec = t.FindNearKl4(m);
        ASSERT_EQ(rec, it == ordered.end() ? -1 : it->second) << probe;
        if (it != ordered.end()) {
            EXPECT_EQ(KeyOf(m), it->first);
            EXPECT_EQ(KeyOf(t.Key()), it->first) << "the found number becomes Key";
        }
    }
}

TEST(DMemRec_CbTree, CbMCursorAfterChanges) {
    TMemCbM t;
    t.AddKey(CbM(700001, 5, 1, 20), 0);
    t.AddKey(CbM(700001, 5, 3), 1);
    t.AddKey(CbM(700001, 7, 1), 2);
    EXPECT_EQ(t.GotoKl4(CbM(700001, 7, 1)), 2);
    EXPECT_EQ(t.CurIdx(), 2);
    // The value 20 came with the first number of the territory; the later adds with Kup 0 did not
    // replace it.
    EXPECT_EQ(t.Key().Kup, 20) << "Kup is kept on the territory entry";
    EXPECT_EQ(t.AddKey(CbM(700001, 5, 2), 3), 3);
    EXPECT_EQ(t.CurIdx(), -1) << "an insert leaves no current number";
    t.Next();
    EXPECT_EQ(t.CurIdx(), 0) << "then Next starts at the first";
    // Unlike the 12-digit index, a repeated add does not move the cursor to the existing number.
    EXPECT_EQ(t.AddKey(CbM(700001, 5, 2), 4), 3);
    EXPECT_EQ(t.CurIdx(), 0) << "nothing inserted: the cursor stays";

    t.SetFCurIdx_1();
    EXPECT_EQ(t.CurIdx(), -1);
    EXPECT_EQ(t.DIndex(), -1);
    EXPECT_EQ(t.Key(), UndefCisloBoduM);
}

TEST(DMemRec_CbTree, CbMMinAndMaxKeys) {
    TMemCbM t;
    // An empty tree reports 65535 and -9, a minimum above the maximum, and returns to these values
    // when its last number is removed. Otherwise both refer to territories, not to sketches or
    // points.
    EXPECT_EQ(t.MinKey(), 65535);
    EXPECT_EQ(t.MaxKey(), -9);
    t.AddKey(CbM(9, 300, 4), 0);
    t.AddKey(CbM(9, 200, 8), 1);
    t.AddKey(CbM(12, 100, 2), 2);
    EXPECT_EQ(t.MinKey(), 9);
    EXPECT_EQ(t.MaxKey(), 12);
    t.DelKey(CbM(9, 300, 4), -1);
    const TShape left{{9, {{200, {8}}}}, {12, {{100, {2}}}}};
    EXPECT_EQ(ShapeM(t), left) << "the sketch's node went with its last number";
    t.DelKey(CbM(9, 200, 8), -1);
    EXPECT_EQ(t.MinKey(), 12) << "recomputed from the entries after a removal";
    EXPECT_EQ(t.MaxKey(), 12);
    t.DelKey(CbM(12, 100, 2), -1);
    EXPECT_EQ(t.MinKey(), 65535);
    EXPECT_EQ(t.MaxKey(), -9);
}

TEST(DMemRec_CbTree, CbMSketchSummary) {
    TMemCbM t;
    t.AddKey(CbM(700001, 12, 3), 0);
    t.AddKey(CbM(700001, 12, 8), 1);
    t.AddKey(CbM(700001, 13, 1), 2);
    int32_t n0 = 0, n = 0;
    TCisloBoduM cb0, cb;
    // These numbers have no version, so both counts and both last numbers agree. Point 50 is not
    // stored and merely comes along with the sketch; the missing sketch 14 below yields zeros and
    // its point 1.
    t.GetK2MInfo(CbM(700001, 12, 50), n0, n, cb0, cb);
    EXPECT_EQ(n0, 2);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(cb0, CbM(700001, 12, 8));
    EXPECT_EQ(cb, CbM(700001, 12, 8));
    t.GetK2MInfo(CbM(700001, 14, 50), n0, n, cb0, cb);
    EXPECT_EQ(n0, 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(cb, CbM(700001, 14, 1));
}

TEST(DMemRec_CbTree, CbMDumpAndUpdateEvent) {
    TMemCbM t;
    int fired = 0;
    t.OnNumIdxChange = [&](TMemCbX_& s) {
        ++fired;
        EXPECT_EQ(&s, &t);
    };
    t.BeginUpdate();
    t.AddKey(CbM(700001, 12, 3, 30), 4);
    t.EndUpdate();
    // One EndUpdate too many must not fire the event again, so the count stays at 1.
    t.EndUpdate();
    EXPECT_EQ(fired, 1);
    TBytesStream out;
    t.Kl4MToStream(out.S);
    const auto blocks = ReadDump(out.Bytes());
    ASSERT_EQ(blocks.size(), 3u);
    for (const auto& b : blocks)
        EXPECT_EQ(b.LenRec, 10);
    EXPECT_EQ(blocks[2].Entries[0][0], 4);
    EXPECT_EQ(blocks[2].Entries[0][1], 3);
    const std::string bytes = out.Bytes();
    uint16_t kup = 0;
    // ReadDump drops the last two bytes of a 10-byte record, so Kup is read from the raw bytes: 16
    // for the header of the root block plus 8 for the two words before it.
    std::memcpy(&kup, bytes.data() + 16 + 8, 2);
    EXPECT_EQ(kup, 30) << "the root entry stores Kup";
}
