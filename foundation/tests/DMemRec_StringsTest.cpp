/*
 * Checks an index from short keys to integers and a pool of zero-terminated texts addressed by
 * slot number, both in memory and in their stored form. The pool keeps its texts back to back in
 * slot order, and deleted slots form a chain that later additions use up. Streams are compared
 * with bytes assembled by PoolBytes, so these tests fix the stored format exactly. Loading has two
 * ways to refuse: false for a foreign signature, an exception for a damaged block, after which the
 * old content must still be there.
 */
#include "foundation/DMemRec_Strings.h"

#include "BytesStream.h"
#include "RecordBytes.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/SIGLIB_CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarvo;
using tarvo::test::TBytes;
using tarvo::test::TBytesStream;

namespace {

// The user's text rules and the ANSI code page the tests assume.
class DMemRec_Strings : public ::testing::Test {
protected:
    // Comparison without case and the conversion from UTF-8 depend on these settings, which the
    // tests share, so they are set again before each one.
    void SetUp() override {
        SetUserCollator(nullptr);
        SetAnsiCodePage(TCodePage::Cp1250);
    }
};

std::vector<std::string> Keys(TMemFixShortStrIndex& t) {
    std::vector<std::string> keys;
    for (int32_t i = 0; i < t.Count(); ++i)
        keys.push_back(t.KeyAt(i));
    return keys;
}

// A deleted slot gives a null pointer and is shown as a marker, so the position in the result
// remains the slot number.
std::vector<std::string> Texts(TMemPAnsiCharArray& p) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < p.Count(); ++i)
        texts.push_back(p.GetPChar(i) != nullptr ? p.GetString(i) : "<deleted>");
    return texts;
}

// Built with an explicit length, because the block contains zero bytes between the texts.
std::string TextBlock(const TMemPAnsiCharArray& p) {
    return {p.SMemory(), static_cast<size_t>(p.Slen())};
}

// The stored form of a pool, written field by field.
std::string PoolBytes(const std::vector<int32_t>& slots, const std::string& text, bool trailer,
                      int32_t lastDel = -1, int32_t countDel = 0) {
    // The order is signature, slot length 4, another fixed value, slot count, the slots, text
    // length, text, padding and, if wanted, the trailer. A slot holds the offset of its text, or a
    // negative chain link when deleted.
    TBytes b;
    b.U8(0x1A).U8(0xBC).U8(0x00).U8(0x03).I32(4).I32(4096).I32(static_cast<int32_t>(slots.size()));
    for (const int32_t s : slots)
        b.I32(s);
    b.I32(static_cast<int32_t>(text.size()));
    for (const char c : text)
        b.U8(static_cast<uint8_t>(c));
    // Fills the text up to a multiple of 4: 3 bytes need 1, 5 bytes need 3. The outer remainder
    // turns 4 into 0 for a text that already fits. The first pad byte holds the pad count.
    const size_t pad = (4 - text.size() % 4) % 4;
    for (size_t i = 0; i < pad; ++i)
        b.U8(i == 0 ? static_cast<uint8_t>(pad) : 0);
    // Two marks identify the trailer; its last two values are the head of the deleted chain and
    // the number of deleted slots.
    if (trailer)
        b.I32(13295).I32(17662).I32(8).I32(lastDel).I32(countDel);
    return {b.Bytes().begin(), b.Bytes().end()};
}

} // namespace

// Short-string index

TEST_F(DMemRec_Strings, ShortKeysOrderByLengthThenBytes) {
    TMemFixShortStrIndex t(16);
    // 16 bytes of key, 4 bytes of value and one more byte.
    EXPECT_EQ(t.LenRec(), 21);
    for (const auto& [key, value] : std::vector<std::pair<std::string, int32_t>>{
             {"ABC", 1}, {"AB", 2}, {"\xE1", 3}, {"z", 4}, {"CD", 5}, {"ZZZ", 7}})
        t.Add(key, value);
    // Length decides before content, so "z" stands before "AB". Bytes compare unsigned: 0xE1
    // follows "z" (0x7A), where a signed comparison would put it first.
    EXPECT_EQ(Keys(t), (std::vector<std::string>{"z", "\xE1", "AB", "CD", "ABC", "ZZZ"}));

    t.Add("AB", 99);
    EXPECT_EQ(t.ValueOf("AB"), 2) << "an equal key keeps its value";
    t.Add("", 8);
    EXPECT_EQ(t.Count(), 6) << "an empty key is refused";

    struct Case {
        const char* key;
        int32_t value, nearest;
    };
    // NearestOf gives the value of the first entry not below the key. "ZZ" sorts after "CD", so
    // the next entry is "ABC" with value 1; "ZZZZ" is beyond the last entry and gives -1. An empty
    // key gives -1 although entries follow it.
    const Case cases[] = {
        {"AB", 2, 2},     {"ZZ", -1, 1}, {"AA", -1, 2}, {"ZZZ", 7, 7},
        {"ZZZZ", -1, -1}, {"", -1, -1},  {"a", -1, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.ValueOf(c.key), c.value) << c.key;
        EXPECT_EQ(t.NearestOf(c.key), c.nearest) << c.key;
    }
    EXPECT_EQ(t.NearestOfW("á"), 3) << "a UTF-8 key in the ANSI code page";
}

TEST_F(DMemRec_Strings, LongKeysAreCutToTheKeySize) {
    TMemFixShortStrIndex t(16);
    const std::string key20 = "ABCDEFGHIJKLMNOPQRST";
    // Keys are cut when stored and also when searched, changed or removed, so two long keys that
    // share their first 16 bytes are the same entry.
    t.Add(key20, 11);
    EXPECT_EQ(t.KeyAt(0), key20.substr(0, 16));
    EXPECT_EQ(t.ValueOf(key20.substr(0, 16)), 11);
    EXPECT_EQ(t.ValueOf(key20 + "XYZ"), 11);

    EXPECT_TRUE(t.Modify(key20, 12));
    EXPECT_EQ(t.ValueOf(key20), 12);
    EXPECT_FALSE(t.Modify("none", 1));
    t.Remove(key20.substr(0, 16));
    EXPECT_EQ(t.Count(), 0);

    EXPECT_THROW(TMemFixShortStrIndex(0), platform::ERangeError);
    EXPECT_THROW(TMemFixShortStrIndex(256), platform::ERangeError);
}

TEST_F(DMemRec_Strings, AnIndexTakesOnlyBlocksOfItsOwnEntryLength) {
    TMemFixShortStrIndex saved(16);
    saved.Add("KLIC", 7);
    TBytesStream out;
    saved.SaveToStream(out.S);
    TMemFixShortStrIndex back(16);
    TBytesStream in(out.Bytes());
    ASSERT_TRUE(back.LoadFromStream(in.S));
    EXPECT_EQ(Keys(back), (std::vector<std::string>{"KLIC"}));
    EXPECT_EQ(back.ValueAt(0), 7);

    // Entries of 8 bytes would be read at the offsets of 21-byte entries.
    TBytes b;
    // The block is complete in itself, two entries of 8 bytes; the entry length alone makes it
    // unfit for this index.
    b.U8(0x1A).U8(0xBC).U8(0x00).U8(0x03).I32(8).I32(4096).I32(2).I32(1).I32(2).I32(3).I32(4);
    TBytesStream narrow(std::string(b.Bytes().begin(), b.Bytes().end()));
    EXPECT_THROW(back.LoadFromStream(narrow.S), platform::EReadError);
    EXPECT_EQ(Keys(back), (std::vector<std::string>{"KLIC"})) << "left as it was";
}

// Text pool

TEST_F(DMemRec_Strings, DeletedSlotsAreReusedInSlotOrder) {
    TMemPAnsiCharArray p;
    EXPECT_EQ(p.AddString("a"), 0);
    EXPECT_EQ(p.AddString("b"), 1);
    EXPECT_EQ(p.AddString("c"), 2);
    EXPECT_TRUE(p.DelString(1));
    // Deleting closes the gap in the text block, and the offset of "c" moves from 4 to 2.
    EXPECT_EQ(TextBlock(p), std::string("a\0c\0", 4));
    // A chain link to slot n is stored as -(n + 2), so slot 1 gives -3; -1 marks the end of the
    // chain.
    EXPECT_EQ(p.LastDel(), -3);
    EXPECT_EQ(p.CountDel(), 1);
    EXPECT_EQ(p.GetPChar(1), nullptr);
    EXPECT_FALSE(p.DelString(1)) << "already deleted";
    EXPECT_FALSE(p.DelString(3));

    // The freed slot is taken before a new one is appended. Its text goes between its neighbours,
    // which moves "c" back to offset 4 and keeps the texts in slot order.
    EXPECT_EQ(p.AddString("d"), 1);
    EXPECT_EQ(TextBlock(p), std::string("a\0d\0c\0", 6));
    EXPECT_EQ(Texts(p), (std::vector<std::string>{"a", "d", "c"}));
    EXPECT_EQ(p.LastDel(), -1);
    EXPECT_EQ(p.CountDel(), 0);

    // A reused last slot puts its text at the end.
    EXPECT_TRUE(p.DelString(2));
    EXPECT_EQ(p.AddString("eee"), 2);
    EXPECT_EQ(TextBlock(p), std::string("a\0d\0eee\0", 8));
}

TEST_F(DMemRec_Strings, AddingFindsEqualTexts) {
    const auto A = [](const char* utf8) { return Utf8ToAnsi(utf8); };
    TMemPAnsiCharArray p;
    EXPECT_EQ(p.AddString(A("Žluť")), 0);
    EXPECT_EQ(p.AddString(""), -1);
    EXPECT_EQ(p.AddString(A("Žluť")), 0);
    EXPECT_EQ(p.AddString(A("Žluť") + std::string("\0x", 2)), 0) << "up to the zero byte";
    EXPECT_EQ(p.FindStr(A("žluť")), -1) << "case decides";
    EXPECT_EQ(p.FindStrI(A("žLUŤ")), 0);
    EXPECT_EQ(p.AddStringI(A("ŽLUŤ")), 0);
    // The search with case finds no equal text, so a second slot is used, while AddStringI above
    // settled for slot 0.
    EXPECT_EQ(p.AddString(A("ŽLUŤ")), 1);
    EXPECT_EQ(p.FindStr(""), -1);

    EXPECT_EQ(p.AddStringW("kůň"), 2);
    EXPECT_EQ(p.GetString(2), "k\xF9\xF2") << "stored in the ANSI code page";
    EXPECT_EQ(p.FindStrW("kůň"), 2);
    EXPECT_EQ(p.FindStrIW("KŮŇ"), 2);
    EXPECT_EQ(p.AddStringIW("KŮŇ"), 2);
    EXPECT_EQ(p.GetString(9), "");
}

TEST_F(DMemRec_Strings, DeletingTheLastLiveTextClearsThePool) {
    TMemPAnsiCharArray p;
    p.AddString("a");
    p.AddString("b");
    EXPECT_TRUE(p.DelString(0));
    EXPECT_TRUE(p.DelString(1));
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(p.Slen(), 0);
    EXPECT_EQ(p.LastDel(), -1);
    EXPECT_EQ(p.CountDel(), 0);
    // Slot 0 shows that the slot table was emptied as well; with the chain still in place, the
    // slot deleted last, 1, would have been used first.
    EXPECT_EQ(p.AddString("c"), 0);
}

TEST_F(DMemRec_Strings, TheTextBlockGrowsInSteps) {
    TMemPAnsiCharArray p;
    EXPECT_EQ(p.SCapacity(), 4096);
    const std::string text(999, 'x');
    // Each text takes 1000 characters and a zero byte. Four of them, 4004 bytes, fit into 4096;
    // the fifth brings 5005 and the block doubles.
    for (char c = 'a'; c <= 'e'; ++c)
        p.AddString(text + c);
    EXPECT_EQ(p.Slen(), 5005);
    EXPECT_EQ(p.SCapacity(), 8192);
    EXPECT_EQ(p.GetString(4), text + 'e');
    p.Clear();
    EXPECT_EQ(p.SCapacity(), 4096);
}

TEST_F(DMemRec_Strings, SavedPoolsPadTheTextAndEndWithTheTrailer) {
    struct Case {
        std::vector<std::string> texts;
        std::string block;
    };
    const Case cases[] = {
        {{"ab"}, std::string("ab\0", 3)},         // one pad byte: 01
        {{"a"}, std::string("a\0", 2)},           // 02 00
        {{"abcd"}, std::string("abcd\0", 5)},     // 03 00 00
        {{"a", "bc"}, std::string("a\0bc\0", 5)}, // 03 00 00
        {{"abc"}, std::string("abc\0", 4)},       // none
    };
    for (const auto& c : cases) {
        TMemPAnsiCharArray p;
        std::vector<int32_t> slots;
        int32_t offset = 0;
        for (const auto& t : c.texts) {
            p.AddString(t);
            slots.push_back(offset);
            // The next text starts after the zero byte: "a" followed by "bc" gives the offsets 0
            // and 2.
            offset += static_cast<int32_t>(t.size() + 1);
        }
        TBytesStream out;
        p.SaveToStream(out.S);
        EXPECT_EQ(out.Bytes(), PoolBytes(slots, c.block, true)) << c.block;
    }
}

TEST_F(DMemRec_Strings, SaveAndLoadKeepTheDeletedChain) {
    TMemPAnsiCharArray p;
    for (const char* t : {"a", "b", "c", "d"})
        p.AddString(t);
    p.DelString(1);
    p.DelString(3);
    TBytesStream out;
    p.SaveToStream(out.S);
    // The chain starts at -5, which is slot 3; that slot holds -3, which is slot 1; and slot 1
    // holds -1, the end.
    EXPECT_EQ(out.Bytes(), PoolBytes({0, -1, 2, -3}, std::string("a\0c\0", 4), true, -5, 2));

    // The extra bytes show that loading stops right behind the trailer and leaves the rest to the
    // next reader.
    TBytesStream in(out.Bytes() + "tail");
    TMemPAnsiCharArray back;
    ASSERT_TRUE(back.LoadFromStream(in.S));
    EXPECT_EQ(in.S.Position(), static_cast<int64_t>(out.Bytes().size()));
    TBytesStream again;
    back.SaveToStream(again.S);
    EXPECT_EQ(again.Bytes(), out.Bytes()) << "byte for byte";
    EXPECT_EQ(back.AddString("x"), 3) << "the chain's head first";
    EXPECT_EQ(back.AddString("y"), 1);
    EXPECT_EQ(Texts(back), (std::vector<std::string>{"a", "y", "c", "x"}));
}

TEST_F(DMemRec_Strings, AStreamWithoutTheTrailerHasNoDeletedSlots) {
    const std::string body = PoolBytes({0, 2}, std::string("a\0b\0", 4), false);
    struct Case {
        const char* what;
        std::string after;
        int64_t position; // after the body
    };
    // The bytes looked at in search of the trailer are given back in each case, so whatever
    // follows the pool can still be read from its beginning.
    const Case cases[] = {
        {"end of stream", "", 0},
        {"another value follows", std::string("\x4D\0\0\0", 4), 0},
        {"the first mark alone", std::string("\xEF\x33\0\0\x01\0\0\0", 8), 0},
        {"three bytes", "xyz", 0},
    };
    for (const auto& c : cases) {
        TBytesStream in(body + c.after);
        TMemPAnsiCharArray p;
        ASSERT_TRUE(p.LoadFromStream(in.S)) << c.what;
        EXPECT_EQ(in.S.Position(), static_cast<int64_t>(body.size()) + c.position) << c.what;
        EXPECT_EQ(p.LastDel(), -1);
        EXPECT_EQ(p.CountDel(), 0);
        EXPECT_EQ(Texts(p), (std::vector<std::string>{"a", "b"})) << c.what;
    }
}

TEST_F(DMemRec_Strings, DamagedPoolsLeaveThePoolAsItWas) {
    const std::string text("a\0b\0", 4);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The stored form has 16 bytes up to the slot count, 8 of slots, 4 of text length, 4 of text
    // and 20 of trailer. Cutting at 30 therefore splits the text, and cutting at 24 drops its
    // length.
    const std::string good = PoolBytes({0, 2}, text, true);
    // The chain cases follow the -(n + 2) rule: -2 points to slot 0, which is live, and -9 to slot
    // 7 of a table of three. In the circle, slot 1 holds -4 (slot 2) and slot 2 holds -3 (slot 1),
    // so a walk without a limit would not end.
    const Case cases[] = {
        {"text beyond the stream", good.substr(0, 30)},
        {"no text length", good.substr(0, 24)},
        {"offsets out of slot order", PoolBytes({2, 0}, text, true)},
        {"a gap between texts", PoolBytes({0, 3}, std::string("a\0xb\0", 5), true)},
        {"text without its zero", PoolBytes({0, 2}, std::string("a\0bc", 4), true)},
        {"a deleted slot off the chain", PoolBytes({0, -1, 2}, text, false)},
        {"chain to a live slot", PoolBytes({0, -1, 2}, text, true, -2, 1)},
        {"chain beyond the table", PoolBytes({0, -1, 2}, text, true, -9, 1)},
        {"chain in a circle", PoolBytes({0, -4, -3, 2}, std::string("a\0b\0", 4), true, -3, 2)},
        {"wrong CountDel", PoolBytes({0, -1, 2}, text, true, -3, 2)},
        {"short trailer", good.substr(0, good.size() - 4)},
    };
    for (const auto& c : cases) {
        TMemPAnsiCharArray p;
        p.AddString("kept");
        TBytesStream in(c.bytes);
        EXPECT_THROW(p.LoadFromStream(in.S), platform::EReadError) << c.what;
        EXPECT_EQ(Texts(p), (std::vector<std::string>{"kept"})) << c.what;
    }

    // Slot records of another length.
    TBytes b;
    // There are no slots and no text here, so the slot length of 8 is refused even for an empty
    // pool.
    b.U8(0x1A).U8(0xBC).U8(0x00).U8(0x03).I32(8).I32(4096).I32(0).I32(0);
    TBytesStream wide(std::string(b.Bytes().begin(), b.Bytes().end()));
    TMemPAnsiCharArray p;
    EXPECT_THROW(p.LoadFromStream(wide.S), platform::EReadError);

    // The length is passed explicitly because the signature contains a zero byte, which would end
    // the text early.
    TBytesStream other(std::string("\x1A\xBC\x00\x02 rest", 9));
    EXPECT_FALSE(p.LoadFromStream(other.S)) << "another signature";
}
