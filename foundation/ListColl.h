// The list of objects that owns its items: removing an item frees it. It offers the iteration and
// search operations of the older collection classes: for each, first and last match, and a binary
// search that finds the first of equal keys.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo {

// The error of an index outside the list.
class EListError : public platform::Exception {
public:
    using Exception::Exception;
};

// Raises EListError "Chyba rozsahu".
[[noreturn]] void ListRangeError();

template <class T> class TListCollection {
public:
    // Negative: Key sorts before Item, 0: equal, positive: after.
    using TListCompare = std::function<int32_t(const void* Key, const T* Item)>;

    TListCollection() = default;
    TListCollection(const TListCollection&) = delete;
    TListCollection& operator=(const TListCollection&) = delete;
    virtual ~TListCollection() { FreeAll(); }

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    int32_t Capacity() const { return static_cast<int32_t>(FItems.capacity()); }
    T* Items(int32_t Index) const {
        CheckIndex(Index);
        return FItems[static_cast<size_t>(Index)].get();
    }
    T* operator[](int32_t Index) const { return Items(Index); }

    int32_t Add(std::unique_ptr<T> Item) {
        FItems.push_back(std::move(Item));
        return Count() - 1;
    }
    // Index may be Count (append).
    void Insert(int32_t Index, std::unique_ptr<T> Item) {
        if (Index != Count())
            CheckIndex(Index);
        FItems.insert(FItems.begin() + Index, std::move(Item));
    }
    int32_t IndexOf(const T* Item) const {
        for (int32_t i = 0; i < Count(); ++i)
            if (FItems[static_cast<size_t>(i)].get() == Item)
                return i;
        return -1;
    }
    // Takes the item out without freeing it; empty when it is not in the list.
    std::unique_ptr<T> Extract(const T* Item) {
        const int32_t i = IndexOf(Item);
        if (i < 0)
            return nullptr;
        std::unique_ptr<T> item = std::move(FItems[static_cast<size_t>(i)]);
        FItems.erase(FItems.begin() + i);
        return item;
    }

    // Frees the items from the last to the first; count and capacity become 0.
    virtual void Clear() { FreeAll(); }
    // Frees and removes the item; the following items move down by one.
    void Delete(int32_t Index) {
        CheckIndex(Index);
        std::unique_ptr<T> item = std::move(FItems[static_cast<size_t>(Index)]);
        FItems.erase(FItems.begin() + Index);
    }
    // The item's index, -1 when absent; a present item is deleted.
    int32_t Remove(const T* Item) {
        const int32_t i = IndexOf(Item);
        if (i >= 0)
            Delete(i);
        return i;
    }

    void ForEach(const std::function<void(T*)>& Proc) const {
        for (const auto& item : FItems)
            Proc(item.get());
    }
    T* FirstThat(const std::function<bool(T*)>& TestFunc) const {
        for (const auto& item : FItems)
            if (TestFunc(item.get()))
                return item.get();
        return nullptr;
    }
    T* LastThat(const std::function<bool(T*)>& TestFunc) const {
        for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
            if (TestFunc(it->get()))
                return it->get();
        return nullptr;
    }

    // Binary search of a list sorted by CmpFunc: the first of the equal items with its Index, or none
    // with Index the insertion position.
    T* BinSearch(const TListCompare& CmpFunc, const void* Key, int32_t& Index) const {
        int32_t lo = 0;
        int32_t hi = Count() - 1;
        while (lo <= hi) {
            int32_t mid = lo + (hi - lo) / 2;
            const int32_t c = CmpFunc(Key, FItems[static_cast<size_t>(mid)].get());
            if (c > 0) {
                lo = mid + 1;
            } else if (c < 0) {
                hi = mid - 1;
            } else {
                while (mid > 0 && CmpFunc(Key, FItems[static_cast<size_t>(mid - 1)].get()) == 0)
                    --mid;
                Index = mid;
                return FItems[static_cast<size_t>(mid)].get();
            }
        }
        Index = lo;
        return nullptr;
    }
    T* BinSearch1(const void* Key, int32_t& Index, const TListCompare& CmpFunc) const {
        return BinSearch(CmpFunc, Key, Index);
    }

protected:
    std::vector<std::unique_ptr<T>> FItems;

private:
    void CheckIndex(int32_t Index) const {
        if (Index < 0 || Index >= Count())
            ListRangeError();
    }
    void FreeAll() {
        while (!FItems.empty())
            FItems.pop_back();
        FItems.shrink_to_fit();
    }
};

} // namespace tarvo
