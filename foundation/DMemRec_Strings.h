// 8-bit strings in record tables: an index of short keys with a value each, and a pool of
// zero-terminated texts addressed by slot with a chain of reusable deleted slots.
#pragma once

#include "foundation/DMemRec.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// Entries of StrSize + 5 bytes: the value (32-bit), then the key as a length byte and up to StrSize
// 8-bit characters. Ordered by key length, then by the key bytes (unsigned). Values are non-negative:
// -1 means absent. An empty key is refused; a longer one is cut to StrSize characters.
class TMemFixShortStrIndex : public TMemRec {
public:
    // StrSize 1 .. 255.
    explicit TMemFixShortStrIndex(int32_t StrSize);
    int32_t StrSize() const { return FStrSize; }

    // An equal key keeps its value.
    void Add(std::string_view Key, int32_t Value);
    int32_t ValueOf(std::string_view Key);
    // The value of the equal key or of the next one in the order; -1 when none.
    int32_t NearestOf(std::string_view Key);
    // The same for a UTF-8 key, converted to the ANSI code page.
    int32_t NearestOfW(std::string_view Key);
    void Remove(std::string_view Key);
    bool Modify(std::string_view Key, int32_t Value);

    // The key of entry i (empty outside the table).
    std::string KeyAt(int32_t i);
    int32_t ValueAt(int32_t i);

private:
    CompareType CompKey(const void* P1, const void* P2) const;
    // Fills the work entry; false for an empty key.
    bool Prepare(std::string_view Key);
    // The index of the equal key, or -1.
    int32_t Find(std::string_view Key);

    int32_t FStrSize;
    std::vector<uint8_t> Fwr; // the work entry
};

// A pool of zero-terminated 8-bit texts. Each slot holds the offset of its text in one text block where
// the live texts lie in slot order without gaps. A deleted slot holds the previous head of the chain of
// deleted slots, and the head becomes -(slot) - 2: every negative slot is deleted and -1 ends the chain.
class TMemPAnsiCharArray : public TMemRec {
public:
    static constexpr int32_t TextStep = 4096;

    TMemPAnsiCharArray();
    // No slots, no text.
    void Clear();

    // The slot of the text: an equal one found by FindStr / FindStrI, else a new or reused slot; -1 for
    // an empty text. A text is taken up to its first zero byte. The W forms take UTF-8 text and store
    // it in the ANSI code page.
    int32_t AddString(std::string_view S);
    int32_t AddStringI(std::string_view S);
    int32_t AddStringW(std::string_view S);
    int32_t AddStringIW(std::string_view S);
    // The first live slot with the text, -1 when none. FindStrI compares by the user's collator,
    // ignoring case; FindStr lets case decide, and since that collator ignores no character only the
    // same text is equal.
    int32_t FindStr(std::string_view S);
    int32_t FindStrI(std::string_view S);
    int32_t FindStrW(std::string_view S);
    int32_t FindStrIW(std::string_view S);

    // The text of a live slot (the cursor moves to it), nullptr for a deleted slot or outside the table.
    const char* GetPChar(int32_t Index);
    std::string GetString(int32_t Index);
    // False outside the table or for a deleted slot; deleting the last live text clears the pool.
    bool DelString(int32_t Index);

    // The slot block, the text length and text, padding to 4 bytes, then the trailer 13295, 17662, 8,
    // LastDel, CountDel.
    void SaveToStream(platform::TStream& S);
    // The slot block's result. A stream without the trailer has no deleted slots; the value read in its
    // place is put back. A damaged pool raises EReadError and leaves this one as it was.
    bool LoadFromStream(platform::TStream& S);

    int32_t CountDel() const { return FCountDel; }
    int32_t LastDel() const { return FLastDel; }
    int32_t Slen() const { return FSlen; }
    int64_t SCapacity() const { return static_cast<int64_t>(FSMemory.size()); }
    const char* SMemory() const { return FSMemory.data(); }

private:
    int32_t Slot(int32_t i);
    void SetSlot(int32_t i, int32_t value);
    // The first live slot after i, -1 when none.
    int32_t NextLive(int32_t i);
    // Moves the offsets of the live slots after i by delta.
    void ShiftOffsets(int32_t i, int32_t delta);
    int32_t Store(std::string_view S);
    void Reserve(int64_t bytes);
    template <class Equal> int32_t Scan(std::string_view S, Equal equal);

    std::vector<char> FSMemory; // the text block; its size is the capacity
    int32_t FSlen = 0;
    int32_t FLastDel = -1;
    int32_t FCountDel = 0;
};

} // namespace tarvo
