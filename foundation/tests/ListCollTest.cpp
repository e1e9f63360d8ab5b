/*
 * Checks a list that owns its items: searching, deleting, handing an item out, inserting and
 * walking through it. The items write their names to a log when destroyed, so a test can tell
 * which were freed, in what order, and that a failed call freed none. Since the destructor uses
 * the log, the log has to outlive the items.
 */
#include "foundation/ListColl.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarvo;

namespace {

// Records every destruction in a shared log.
struct TItem {
    int32_t Key;
    std::string Name;
    std::vector<std::string>* Log;
    TItem(int32_t key, std::string name, std::vector<std::string>* log)
        : Key(key), Name(std::move(name)), Log(log) {}
    ~TItem() { Log->push_back(Name); }
};

// The log outlives the list, whose items write to it when freed.
struct TList {
    // Members are destroyed in reverse order of declaration, so Freed must stay above L; otherwise
    // the items would write to a vector already gone.
    std::vector<std::string> Freed;
    TListCollection<TItem> L;
    void AddItems(std::initializer_list<std::pair<int32_t, const char*>> items) {
        for (const auto& [key, name] : items)
            L.Add(std::make_unique<TItem>(key, name, &Freed));
    }
};

// Negative when the wanted key sorts before the item, zero on a match. The difference has to fit
// in int32_t, as it does for the small keys used here.
int32_t CompItemKey(const void* key, const TItem* item) {
    return *static_cast<const int32_t*>(key) - item->Key;
}

} // namespace

TEST(ListColl, BinSearchFindsTheFirstOfEqualKeys) {
    TList list;
    list.AddItems({{1, "a"}, {3, "b"}, {3, "c"}, {3, "d"}, {7, "e"}});
    struct Case {
        int32_t key;
        const char* found;
        int32_t index;
    };
    // For a missing key the index is the place where it would be inserted: 5 belongs between the
    // last 3 and the 7, so 4, and 9 goes to the end, so 5.
    const Case cases[] = {
        {3, "b", 1},     {1, "a", 0},     {7, "e", 4},     {0, nullptr, 0},
        {2, nullptr, 1}, {5, nullptr, 4}, {9, nullptr, 5},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows that the index is written on a miss too.
        int32_t index = -1;
        const TItem* item = list.L.BinSearch(CompItemKey, &c.key, index);
        EXPECT_EQ(item ? item->Name : "none", c.found ? c.found : "none") << c.key;
        EXPECT_EQ(index, c.index) << c.key;
        int32_t index1 = -1;
        // The variant with its arguments in another order has to return the very same item, not
        // just an equal key.
        EXPECT_EQ(list.L.BinSearch1(&c.key, index1, CompItemKey), item);
        EXPECT_EQ(index1, index);
    }
    TList empty;
    int32_t index = -1;
    const int32_t key = 1;
    EXPECT_EQ(empty.L.BinSearch(CompItemKey, &key, index), nullptr);
    EXPECT_EQ(index, 0);
}

TEST(ListColl, DeleteOutOfRangeFreesNothing) {
    TList list;
    list.AddItems({{1, "a"}, {2, "b"}});
    // 2 equals the count, so it is the first index past the end.
    for (int32_t bad : {2, -1, 100}) {
        try {
            list.L.Delete(bad);
            FAIL() << bad;
        } catch (const EListError& e) {
            EXPECT_STREQ(e.what(), "Chyba rozsahu");
        }
    }
    EXPECT_THROW(list.L.Items(2), EListError);
    EXPECT_TRUE(list.Freed.empty());
    EXPECT_EQ(list.L.Count(), 2);

    list.L.Delete(0);
    EXPECT_EQ(list.Freed, std::vector<std::string>{"a"});
    EXPECT_EQ(list.L[0]->Name, "b");
}

TEST(ListColl, RemoveClearAndDestroyFreeTheirItems) {
    std::vector<std::string> freed;
    auto item = [&](int32_t key, const char* name) { return std::make_unique<TItem>(key, name, &freed); };
    // Never added to the list, so Remove has to answer -1 and leave it alive; it lives on the
    // stack and must not be freed by the list.
    TItem stranger(0, "stranger", &freed);
    std::unique_ptr<TItem> kept;
    {
        TListCollection<TItem> list;
        for (auto* name : {"a", "b", "c", "d"})
            list.Add(item(name[0] - 'a', name));
        EXPECT_EQ(list.Remove(&stranger), -1);
        EXPECT_EQ(list.Count(), 4);
        EXPECT_TRUE(freed.empty());

        EXPECT_EQ(list.Remove(list[1]), 1);
        EXPECT_EQ(freed, std::vector<std::string>{"b"});
        // Extract passes ownership to the caller, so "a" is not logged. It lives outside the block
        // and is missing from the final log as well.
        kept = list.Extract(list[0]);
        EXPECT_EQ(kept->Name, "a");
        EXPECT_EQ(list.Count(), 2);

        list.Clear();
        EXPECT_EQ(freed, (std::vector<std::string>{"b", "d", "c"})); // last to first
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.Capacity(), 0);

        list.Add(item(5, "e"));
        // The list grows from e to f, e and then f, e, g. Index 2 equals the count and appends,
        // while 4 is beyond the count of 3 and throws.
        list.Insert(0, item(6, "f"));
        list.Insert(2, item(7, "g"));
        EXPECT_THROW(list.Insert(4, nullptr), EListError);
        EXPECT_EQ(list[0]->Name, "f");
        EXPECT_EQ(list[2]->Name, "g");
        // Emptied so that the last check sees only what the list's destructor frees, again from
        // last to first.
        freed.clear();
    }
    EXPECT_EQ(freed, (std::vector<std::string>{"g", "e", "f"}));
}

TEST(ListColl, ForEachFirstThatLastThat) {
    TList list;
    list.AddItems({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}});
    std::string seen;
    list.L.ForEach([&](TItem* i) { seen += i->Name; });
    EXPECT_EQ(seen, "abcd");
    // Keys 2 and 4 both match, so the two searches must stop at different items.
    auto even = [](TItem* i) { return i->Key % 2 == 0; };
    EXPECT_EQ(list.L.FirstThat(even)->Name, "b");
    EXPECT_EQ(list.L.LastThat(even)->Name, "d");
    EXPECT_EQ(list.L.FirstThat([](TItem* i) { return i->Key > 9; }), nullptr);
    EXPECT_EQ(list.L.LastThat([](TItem* i) { return i->Key > 9; }), nullptr);
    EXPECT_EQ(list.L.IndexOf(list.L[2]), 2);
}
