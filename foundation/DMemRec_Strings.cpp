/*
 * Keeps 8-bit strings in two kinds of record table. The short-string index copies a key into one
 * work entry, Fwr, and hands that entry to the base table to search, insert or delete, so the next
 * call overwrites it. The text pool keeps only offsets in its records and the characters in a
 * separate block. Storing or deleting a text moves the characters behind it and corrects the
 * offsets of later slots, so a pointer into the block lasts only until the next change. Loading
 * builds and checks a whole pool in local variables before it replaces the current one.
 */
#include "foundation/DMemRec_Strings.h"

#include "foundation/DSysUtil_Compare.h" // UserCollator
#include "foundation/SIGLIB_CodePage.h"  // Utf8ToAnsi, AnsiCodePage
#include "platform/Stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace tarvo {

using platform::EReadError;

namespace {

constexpr int32_t ValueLen = 4; // the value before the key of a short-string entry
constexpr int32_t TrailerMark1 = 13295;
constexpr int32_t TrailerMark2 = 17662;
// The bytes of the two values that follow the length in the trailer, FLastDel and FCountDel.
constexpr int32_t TrailerLen = 8;

const char* const DamagedPoolText = "Poškozený blok textů";

// The text up to its first zero byte.
std::string_view UpToZero(std::string_view s) {
    // Without a zero byte find gives npos, which min turns into the full length.
    return s.substr(0, std::min(s.find('\0'), s.size()));
}

int32_t ReadI32(platform::TStream& s) {
    int32_t v = 0;
    s.ReadBuffer(&v, sizeof v);
    return v;
}

void WriteI32(platform::TStream& s, int32_t v) {
    s.WriteBuffer(&v, sizeof v);
}

// The value, the length byte and StrSize characters.
uint16_t ShortStrEntryLen(int32_t StrSize) {
    // The key length is stored in a single byte, hence the limit of 255. A StrSize of 10 gives
    // entries of 4 + 1 + 10 = 15 bytes.
    if (StrSize < 1 || StrSize > 255)
        throw platform::ERangeError();
    return static_cast<uint16_t>(ValueLen + 1 + StrSize);
}

int64_t RoundUpToStep(int64_t bytes, int64_t step) {
    // At least one step comes out, so the text block is never empty: with a step of 4096, 0 bytes
    // give 4096 and 4097 give 8192.
    return std::max<int64_t>((bytes + step - 1) / step, 1) * step;
}

} // namespace

// Short-string index

TMemFixShortStrIndex::TMemFixShortStrIndex(int32_t StrSize)
    : TMemRec(ShortStrEntryLen(StrSize), 0, 1024), FStrSize(StrSize) {
    // KeyAt and ValueAt read at the offsets of this entry length.
    FFixedLenRec = true;
    Fwr.assign(static_cast<size_t>(LenRec()), 0);
    SetComp(MethodComp(*this, &TMemFixShortStrIndex::CompKey));
}

// The length decides before the characters, so "b" comes before "aa". The value is not compared,
// so entries with the same key are equal whatever they hold.
CompareType TMemFixShortStrIndex::CompKey(const void* P1, const void* P2) const {
    const auto* a = static_cast<const uint8_t*>(P1) + ValueLen;
    const auto* b = static_cast<const uint8_t*>(P2) + ValueLen;
    // The cap keeps the comparison inside the entry even if a record's length byte exceeds
    // StrSize.
    const int32_t la = std::min<int32_t>(a[0], FStrSize);
    const int32_t lb = std::min<int32_t>(b[0], FStrSize);
    if (la != lb)
        return la < lb ? -1 : 1;
    const int c = std::memcmp(a + 1, b + 1, static_cast<size_t>(la));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool TMemFixShortStrIndex::Prepare(std::string_view Key) {
    if (Key.empty())
        return false;
    const size_t n = std::min<size_t>(Key.size(), static_cast<size_t>(FStrSize));
    // Zeroing first removes the rest of a longer previous key and sets the value to 0. With
    // StrSize 4, "AB" becomes four zero bytes, the length 2, "AB" and two zeros.
    std::fill(Fwr.begin(), Fwr.end(), 0);
    Fwr[ValueLen] = static_cast<uint8_t>(n);
    std::memcpy(&Fwr[ValueLen + 1], Key.data(), n);
    return true;
}

int32_t TMemFixShortStrIndex::Find(std::string_view Key) {
    return Prepare(Key) && BinSearch(Fwr.data()) ? FindInd() : -1;
}

void TMemFixShortStrIndex::Add(std::string_view Key, int32_t Value) {
    if (!Prepare(Key))
        return;
    // The value must be written after Prepare, which has just zeroed these bytes.
    std::memcpy(Fwr.data(), &Value, sizeof Value);
    AppendRecord(Fwr.data());
    Post();
}

int32_t TMemFixShortStrIndex::ValueOf(std::string_view Key) {
    const int32_t i = Find(Key);
    return i >= 0 ? ValueAt(i) : -1;
}

int32_t TMemFixShortStrIndex::NearestOf(std::string_view Key) {
    if (!Prepare(Key))
        return -1;
    // The result is ignored because a miss is useful too: FindInd is then the place where the key
    // would go, which is the next entry in the order. With the keys "A" and "CC", looking for "B"
    // ends at "CC"; looking for "DD" ends at Count and gives -1.
    BinSearch(Fwr.data());
    return FindInd() < Count() ? ValueAt(FindInd()) : -1;
}

int32_t TMemFixShortStrIndex::NearestOfW(std::string_view Key) {
    return NearestOf(Utf8ToAnsi(Key));
}

void TMemFixShortStrIndex::Remove(std::string_view Key) {
    if (Prepare(Key))
        DelObj(Fwr.data());
}

bool TMemFixShortStrIndex::Modify(std::string_view Key, int32_t Value) {
    const int32_t i = Find(Key);
    if (i < 0)
        return false;
    // The value takes no part in the order, so it can be overwritten in place without sorting
    // again.
    std::memcpy(Memory() + int64_t{i} * LenRec(), &Value, sizeof Value);
    return true;
}

std::string TMemFixShortStrIndex::KeyAt(int32_t i) {
    if (i < 0 || i >= Count())
        return {};
    const uint8_t* e = Memory() + int64_t{i} * LenRec() + ValueLen;
    return {reinterpret_cast<const char*>(e + 1), std::min<size_t>(e[0], static_cast<size_t>(FStrSize))};
}

int32_t TMemFixShortStrIndex::ValueAt(int32_t i) {
    if (i < 0 || i >= Count())
        return -1;
    return LoadFrom<int32_t>(Memory() + int64_t{i} * LenRec(), 0);
}

// Text pool

TMemPAnsiCharArray::TMemPAnsiCharArray() : TMemRec(sizeof(int32_t), 0, 1024), FSMemory(TextStep, 0) {}

void TMemPAnsiCharArray::Clear() {
    TMemRec::Clear();
    // The capacity also falls back to one step.
    FSMemory.assign(TextStep, 0);
    FSlen = 0;
    FLastDel = -1;
    FCountDel = 0;
}

// The index is not checked here; callers stay within 0 .. Count() - 1.
int32_t TMemPAnsiCharArray::Slot(int32_t i) {
    return LoadFrom<int32_t>(Memory() + int64_t{i} * LenRec(), 0);
}

void TMemPAnsiCharArray::SetSlot(int32_t i, int32_t value) {
    std::memcpy(Memory() + int64_t{i} * LenRec(), &value, sizeof value);
}

int32_t TMemPAnsiCharArray::NextLive(int32_t i) {
    for (int32_t j = i + 1; j < Count(); ++j)
        if (Slot(j) >= 0)
            return j;
    return -1;
}

// Negative slots are links of the deleted chain, not offsets, and must keep their value.
void TMemPAnsiCharArray::ShiftOffsets(int32_t i, int32_t delta) {
    for (int32_t j = i + 1; j < Count(); ++j)
        if (const int32_t v = Slot(j); v >= 0)
            SetSlot(j, v + delta);
}

void TMemPAnsiCharArray::Reserve(int64_t bytes) {
    // Offsets are 32-bit, so the block may not outgrow them. Growing can move the block, which
    // ends the life of pointers given out by GetPChar.
    if (bytes > std::numeric_limits<int32_t>::max())
        throw std::bad_alloc();
    if (bytes > SCapacity())
        FSMemory.resize(static_cast<size_t>(RoundUpToStep(bytes, TextStep)), 0);
}

template <class Equal> int32_t TMemPAnsiCharArray::Scan(std::string_view S, Equal equal) {
    S = UpToZero(S);
    if (S.empty())
        return -1;
    // A linear search over the slots; the view of a stored text ends at its terminating zero.
    for (int32_t i = 0; i < Count(); ++i) {
        const int32_t v = Slot(i);
        if (v >= 0 && equal(std::string_view(FSMemory.data() + v), S))
            return i;
    }
    return -1;
}

int32_t TMemPAnsiCharArray::FindStr(std::string_view S) {
    return Scan(S, [](std::string_view a, std::string_view b) { return a == b; });
}

int32_t TMemPAnsiCharArray::FindStrI(std::string_view S) {
    const TTextCollator& collator = UserCollator();
    const TCodePage cp = AnsiCodePage();
    return Scan(S, [&](std::string_view a, std::string_view b) { return collator.CompareA(a, b, cp) == 0; });
}

int32_t TMemPAnsiCharArray::FindStrW(std::string_view S) {
    return FindStr(Utf8ToAnsi(S));
}

int32_t TMemPAnsiCharArray::FindStrIW(std::string_view S) {
    return FindStrI(Utf8ToAnsi(S));
}

int32_t TMemPAnsiCharArray::AddString(std::string_view S) {
    S = UpToZero(S);
    if (S.empty())
        return -1;
    const int32_t i = FindStr(S);
    // Equal texts share one slot and no use count is kept, so DelString removes the text for
    // everyone who holds that slot number.
    return i >= 0 ? i : Store(S);
}

int32_t TMemPAnsiCharArray::AddStringI(std::string_view S) {
    S = UpToZero(S);
    if (S.empty())
        return -1;
    const int32_t i = FindStrI(S);
    return i >= 0 ? i : Store(S);
}

int32_t TMemPAnsiCharArray::AddStringW(std::string_view S) {
    return AddString(Utf8ToAnsi(S));
}

int32_t TMemPAnsiCharArray::AddStringIW(std::string_view S) {
    return AddStringI(Utf8ToAnsi(S));
}

// Expects a text that is not empty, has no zero byte and does not point into this pool's own
// block, which is moved below.
int32_t TMemPAnsiCharArray::Store(std::string_view S) {
    Post();
    const auto len = static_cast<int32_t>(S.size() + 1);
    // Done before a slot or the chain is touched, so a failed allocation loses nothing.
    Reserve(int64_t{FSlen} + len);
    int32_t slot = 0;
    int32_t offset = FSlen;
    if (FLastDel == -1) {
        AppendRecord(&offset);
        Post();
        slot = Count() - 1;
    } else {
        // Undoes the head's coding: a head of -5 means slot 3. That slot still holds the previous
        // head, which must be read before SetSlot overwrites it.
        slot = -FLastDel - 2;
        FLastDel = Slot(slot);
        --FCountDel;
        // Texts lie in slot order: the reused slot's text goes before the next live slot's.
        if (const int32_t next = NextLive(slot); next >= 0) {
            // With "ab" at 0 in slot 0, slot 1 deleted and "cd" at 3 in slot 2, storing "xyz" in
            // slot 1 moves 3 bytes from 3 to 7. Slot 1 gets offset 3, slot 2 gets 7 and FSlen
            // grows from 6 to 10. With no live slot behind it, the text simply goes to the end.
            offset = Slot(next);
            std::memmove(FSMemory.data() + offset + len, FSMemory.data() + offset,
                         static_cast<size_t>(FSlen - offset));
            ShiftOffsets(slot, len);
        }
        SetSlot(slot, offset);
    }
    std::memcpy(FSMemory.data() + offset, S.data(), S.size());
    FSMemory[static_cast<size_t>(offset) + S.size()] = '\0';
    FSlen += len;
    return slot;
}

const char* TMemPAnsiCharArray::GetPChar(int32_t Index) {
    if (!GetRec(Index))
        return nullptr;
    const int32_t v = Slot(Index);
    return v >= 0 ? FSMemory.data() + v : nullptr;
}

std::string TMemPAnsiCharArray::GetString(int32_t Index) {
    const char* p = GetPChar(Index);
    return p != nullptr ? std::string(p) : std::string();
}

bool TMemPAnsiCharArray::DelString(int32_t Index) {
    Post();
    if (Index < 0 || Index >= Count() || Slot(Index) < 0)
        return false;
    // True when this is the only live slot left, such as 3 slots with 2 deleted. The deleted slots
    // go too, so numbering starts again at 0.
    if (FCountDel + 1 >= Count()) {
        Clear();
        return true;
    }
    const int32_t offset = Slot(Index);
    const auto len = static_cast<int32_t>(std::strlen(FSMemory.data() + offset) + 1);
    // Closes the gap. With texts at 0, 3 and 7 and FSlen 10, deleting slot 1 moves 3 bytes from 7
    // to 3, and slot 2 then holds 3.
    std::memmove(FSMemory.data() + offset, FSMemory.data() + offset + len,
                 static_cast<size_t>(FSlen - offset - len));
    FSlen -= len;
    ShiftOffsets(Index, -len);
    SetSlot(Index, FLastDel);
    // The shift by 2 keeps slot 0, coded as -2, apart from the end mark -1. Deleting slots 1 and 3
    // leaves -1 in slot 1, -3 in slot 3 and the head at -5.
    FLastDel = -Index - 2;
    ++FCountDel;
    return true;
}

void TMemPAnsiCharArray::SaveToStream(platform::TStream& S) {
    TMemRec::SaveToStream(S);
    WriteI32(S, FSlen);
    S.WriteBuffer(FSMemory.data(), FSlen);
    // The pad length's own low bytes fill the pad.
    if (const int32_t pad = (4 - FSlen % 4) % 4; pad > 0) {
        const uint8_t bytes[4] = {static_cast<uint8_t>(pad), 0, 0, 0};
        S.WriteBuffer(bytes, pad);
    }
    for (const int32_t v : {TrailerMark1, TrailerMark2, TrailerLen, FLastDel, FCountDel})
        WriteI32(S, v);
}

namespace {

// Checks a loaded pool: live texts in slot order without gaps, each zero-terminated, and a chain that
// holds every deleted slot once and CountDel of them.
bool SoundPool(TMemRec& slots, const std::vector<char>& text, int32_t slen, int32_t lastDel,
               int32_t countDel) {
    const int32_t n = slots.Count();
    int64_t expected = 0;
    int32_t deleted = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t v = LoadFrom<int32_t>(slots.Memory() + int64_t{i} * 4, 0);
        if (v < 0) {
            ++deleted;
            continue;
        }
        // Starting exactly where the previous text ended also keeps v within slen. At v == slen
        // the search below covers no bytes and fails.
        if (v != expected)
            return false;
        const void* end = std::memchr(text.data() + v, 0, static_cast<size_t>(slen - v));
        if (end == nullptr)
            return false;
        expected = static_cast<const char*>(end) - text.data() + 1;
    }
    if (expected != slen || deleted != countDel)
        return false;
    std::vector<bool> seen(static_cast<size_t>(n), false);
    int32_t chained = 0;
    // The 64-bit h lets even the smallest 32-bit value be negated. The seen flags end a chain that
    // runs in a circle.
    for (int64_t h = lastDel; h != -1; ++chained) {
        const int64_t s = -h - 2;
        if (s < 0 || s >= n || seen[static_cast<size_t>(s)])
            return false;
        seen[static_cast<size_t>(s)] = true;
        h = LoadFrom<int32_t>(slots.Memory() + s * 4, 0);
        if (h >= 0)
            return false;
    }
    return chained == countDel;
}

} // namespace

bool TMemPAnsiCharArray::LoadFromStream(platform::TStream& S) {
    TMemRec slots(sizeof(int32_t), 0, 1024);
    if (!slots.LoadFromStream(S))
        return false;
    // SoundPool and Slot read 4-byte records, so no other length can be accepted.
    if (slots.LenRec() != sizeof(int32_t) || BytesLeft(S) < 4)
        throw EReadError(DamagedPoolText);
    const int32_t slen = ReadI32(S);
    // Checked before allocating, so a damaged length cannot ask for more memory than the stream
    // could fill.
    if (slen < 0 || slen > BytesLeft(S))
        throw EReadError(DamagedPoolText);
    std::vector<char> text(static_cast<size_t>(RoundUpToStep(slen, TextStep)), 0);
    S.ReadBuffer(text.data(), slen);
    S.Seek(std::min<int64_t>((4 - slen % 4) % 4, BytesLeft(S)), platform::TSeekOrigin::soCurrent);

    int32_t lastDel = -1;
    int32_t countDel = 0;
    if (BytesLeft(S) >= 4) {
        const int32_t mark = ReadI32(S);
        if (mark != TrailerMark1 || BytesLeft(S) < 4) {
            S.Seek(-4, platform::TSeekOrigin::soCurrent);
        } else if (ReadI32(S) != TrailerMark2) {
            S.Seek(-8, platform::TSeekOrigin::soCurrent);
        } else {
            // A missing length counts as 0 and is refused. A length above 8 is accepted, and the
            // surplus bytes are skipped after the two known values.
            const int32_t count = BytesLeft(S) >= 4 ? ReadI32(S) : 0;
            if (count < TrailerLen || count > BytesLeft(S))
                throw EReadError(DamagedPoolText);
            lastDel = ReadI32(S);
            countDel = ReadI32(S);
            S.Seek(count - TrailerLen, platform::TSeekOrigin::soCurrent);
        }
    }
    if (!SoundPool(slots, text, slen, lastDel, countDel))
        throw EReadError(DamagedPoolText);

    // The pool changes only from here on, after the last check.
    AsignFrom(slots);
    FSMemory = std::move(text);
    FSlen = slen;
    FLastDel = lastDel;
    FCountDel = countDel;
    return true;
}

} // namespace tarvo
