#include "store/QydHesla.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace tarvo;

namespace {

const uint8_t* Raw(const THesloVyk& r) {
    return reinterpret_cast<const uint8_t*>(&r);
}

} // namespace

TEST(QydHesla, RecordLayoutAndScramble) {
    THesloVyk rec;
    EXPECT_TRUE(CreateHeslo("heslo", rec));
    EXPECT_TRUE(JeHeslo(rec));
    EXPECT_GE(+rec.Zapnuto, HesloPrah);
    EXPECT_GE(+rec.LenA, HesloKlicMin);
    EXPECT_LE(+rec.LenA, HesloKlicMax);
    // Unscrambled here by hand: bytes 22..39 xor the key at 5..20, cyclically.
    uint8_t plain[18];
    for (size_t i = 0; i < 18; ++i)
        plain[i] = Raw(rec)[22 + i] ^ Raw(rec)[5 + i % 16];
    EXPECT_EQ(std::memcmp(plain, "heslo", 5), 0);
    const uint8_t len = plain[16], lenB = plain[17];
    EXPECT_EQ(uint8_t(len + rec.LenA - lenB), 5);
    EXPECT_GE(lenB, HesloDelkaMin);
    EXPECT_LE(lenB, HesloDelkaMax);

    const THesloVyk r = RestoreHeslo(rec);
    EXPECT_EQ(std::memcmp(r.Heslo, plain, 16), 0);
    EXPECT_EQ(+r.Len, len);
    EXPECT_EQ(std::memcmp(Raw(r), Raw(rec), 22), 0) << "the first 22 bytes are not scrambled";
    const THesloVyk back = RestoreHeslo(r);
    EXPECT_EQ(std::memcmp(&back, &rec, 40), 0) << "the same operation scrambles again";
}

TEST(QydHesla, SameTextGivesDifferentRecords) {
    THesloVyk a, b;
    CreateHeslo("heslo", a);
    CreateHeslo("heslo", b);
    EXPECT_NE(std::memcmp(&a, &b, 40), 0);
    EXPECT_TRUE(HesloShoda(a, "heslo"));
    EXPECT_TRUE(HesloShoda(b, "heslo"));
}

TEST(QydHesla, NoPassword) {
    THesloVyk zero{};
    EXPECT_FALSE(JeHeslo(zero));
    EXPECT_FALSE(HesloShoda(zero, ""));
    for (const char* text : {"", "   ", "\t\r\n"}) {
        THesloVyk rec;
        EXPECT_FALSE(CreateHeslo(text, rec)) << "'" << text << "'";
        EXPECT_FALSE(JeHeslo(rec));
        EXPECT_LE(+rec.Zapnuto, HesloVypnutoMax);
        EXPECT_FALSE(HesloShoda(rec, text));
    }
}

TEST(QydHesla, EnteredTextIsKeptAsWhenSet) {
    struct Case {
        const char* set;
        const char* entered;
        bool match;
    };
    const Case cases[] = {
        {"heslo", "heslo", true},
        {"heslo", "Heslo", false},
        {"heslo", "hesl", false},
        {"heslo", "hesloo", false},
        {"  heslo\t", "heslo", true},
        {"heslo", " heslo  ", true},
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst", true},
        {"abcdefghijklmnopqrst", "abcdefghijklmnop", true},
        {"abcdefghijklmnopqrst", "abcdefghijklmno", false},
        {"a b", "a b", true},
        {"\xE8\xE1p", "\xE8\xE1p", true},
    };
    for (const auto& c : cases) {
        THesloVyk rec;
        CreateHeslo(c.set, rec);
        EXPECT_EQ(HesloShoda(rec, c.entered), c.match) << c.set << " / " << c.entered;
    }
    EXPECT_EQ(HesloNormuj("  abcdefghijklmnopqrst "), "abcdefghijklmnop");
}

TEST(QydHesla, DamagedLengthMatchesNothing) {
    THesloVyk rec;
    CreateHeslo("heslo", rec);
    THesloVyk r = RestoreHeslo(rec);
    r.Len = uint8_t(r.Len + 20); // length 25
    const THesloVyk bad = RestoreHeslo(r);
    EXPECT_TRUE(JeHeslo(bad));
    EXPECT_FALSE(HesloShoda(bad, "heslo"));
}
