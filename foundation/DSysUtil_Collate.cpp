// The Czech collator: case folding, letter weights and a two-level compare that allocates nothing.
#include "foundation/DSysUtil_Compare.h"

#include "platform/Utf8.h"

#include <array>

namespace tarvo {

namespace {

// Secondary weights of accents.
enum : uint8_t {
    acNone,
    acAcute,
    acCaron,
    acRing,
    acGrave,
    acCircumflex,
    acTilde,
    acDiaeresis,
    acCedilla,
    acStroke,
    acMacron,
    acBreve,
    acOgonek,
    acDotAbove,
    acDoubleAcute,
    acOther,
};

// Ranks of the Czech letters: ch, č, ř, š and ž are letters of their own.
constexpr uint32_t rkC = 2, rkCaronC = 3, rkH = 8, rkCH = 9, rkR = 19, rkCaronR = 20, rkS = 21, rkCaronS = 22,
                   rkZ = 29, rkCaronZ = 30;
constexpr std::array<uint8_t, 26> LetterRanks = {0,  1,  rkC, 4,  5,   6,   7,  rkH, 10, 11, 12, 13, 14,
                                                 15, 16, 17,  18, rkR, rkS, 23, 24,  25, 26, 27, 28, rkZ};

constexpr uint32_t wDigit = 0x800;
constexpr uint32_t wLetter = 0x1000;
constexpr uint32_t wOther = 0x10000;

struct TAccented {
    char Base; // the base letter, or 0 for a letter of its own given by Rank
    uint8_t Rank;
    uint8_t Accent;
};

constexpr TAccented L(char base, uint8_t accent) {
    return {base, 0, accent};
}
constexpr TAccented Own(uint8_t rank) {
    return {0, rank, acNone};
}

// Lower-case letters U+00DF .. U+017E; an empty entry has no letter weight.
constexpr char32_t AccentedFirst = 0xDF;
constexpr std::array<TAccented, 0x17F - AccentedFirst> MakeAccented() {
    std::array<TAccented, 0x17F - AccentedFirst> t{};
    auto set = [&](char32_t c, TAccented a) { t[c - AccentedFirst] = a; };
    set(0xDF, L('s', acOther));
    set(0xE0, L('a', acGrave));
    set(0xE1, L('a', acAcute));
    set(0xE2, L('a', acCircumflex));
    set(0xE3, L('a', acTilde));
    set(0xE4, L('a', acDiaeresis));
    set(0xE5, L('a', acRing));
    set(0xE7, L('c', acCedilla));
    set(0xE8, L('e', acGrave));
    set(0xE9, L('e', acAcute));
    set(0xEA, L('e', acCircumflex));
    set(0xEB, L('e', acDiaeresis));
    set(0xEC, L('i', acGrave));
    set(0xED, L('i', acAcute));
    set(0xEE, L('i', acCircumflex));
    set(0xEF, L('i', acDiaeresis));
    set(0xF1, L('n', acTilde));
    set(0xF2, L('o', acGrave));
    set(0xF3, L('o', acAcute));
    set(0xF4, L('o', acCircumflex));
    set(0xF5, L('o', acTilde));
    set(0xF6, L('o', acDiaeresis));
    set(0xF8, L('o', acStroke));
    set(0xF9, L('u', acGrave));
    set(0xFA, L('u', acAcute));
    set(0xFB, L('u', acCircumflex));
    set(0xFC, L('u', acDiaeresis));
    set(0xFD, L('y', acAcute));
    set(0xFF, L('y', acDiaeresis));
    set(0x101, L('a', acMacron));
    set(0x103, L('a', acBreve));
    set(0x105, L('a', acOgonek));
    set(0x107, L('c', acAcute));
    set(0x109, L('c', acCircumflex));
    set(0x10B, L('c', acDotAbove));
    set(0x10D, Own(rkCaronC));
    set(0x10F, L('d', acCaron));
    set(0x111, L('d', acStroke));
    set(0x113, L('e', acMacron));
    set(0x115, L('e', acBreve));
    set(0x117, L('e', acDotAbove));
    set(0x119, L('e', acOgonek));
    set(0x11B, L('e', acCaron));
    set(0x11D, L('g', acCircumflex));
    set(0x11F, L('g', acBreve));
    set(0x121, L('g', acDotAbove));
    set(0x123, L('g', acCedilla));
    set(0x125, L('h', acCircumflex));
    set(0x127, L('h', acStroke));
    set(0x129, L('i', acTilde));
    set(0x12B, L('i', acMacron));
    set(0x12D, L('i', acBreve));
    set(0x12F, L('i', acOgonek));
    set(0x131, L('i', acOther));
    set(0x135, L('j', acCircumflex));
    set(0x137, L('k', acCedilla));
    set(0x13A, L('l', acAcute));
    set(0x13C, L('l', acCedilla));
    set(0x13E, L('l', acCaron));
    set(0x140, L('l', acOther));
    set(0x142, L('l', acStroke));
    set(0x144, L('n', acAcute));
    set(0x146, L('n', acCedilla));
    set(0x148, L('n', acCaron));
    set(0x14D, L('o', acMacron));
    set(0x14F, L('o', acBreve));
    set(0x151, L('o', acDoubleAcute));
    set(0x155, L('r', acAcute));
    set(0x157, L('r', acCedilla));
    set(0x159, Own(rkCaronR));
    set(0x15B, L('s', acAcute));
    set(0x15D, L('s', acCircumflex));
    set(0x15F, L('s', acCedilla));
    set(0x161, Own(rkCaronS));
    set(0x163, L('t', acCedilla));
    set(0x165, L('t', acCaron));
    set(0x167, L('t', acStroke));
    set(0x169, L('u', acTilde));
    set(0x16B, L('u', acMacron));
    set(0x16D, L('u', acBreve));
    set(0x16F, L('u', acRing));
    set(0x171, L('u', acDoubleAcute));
    set(0x173, L('u', acOgonek));
    set(0x175, L('w', acCircumflex));
    set(0x177, L('y', acCircumflex));
    set(0x17A, L('z', acAcute));
    set(0x17C, L('z', acDotAbove));
    set(0x17E, Own(rkCaronZ));
    return t;
}
constexpr auto Accented = MakeAccented();

// Lower case for the Latin letters of Czech texts and their neighbours; other characters unchanged.
char32_t FoldCase(char32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c < 0xC0)
        return c;
    if (c <= 0xDE)
        return c == 0xD7 ? c : c + 32;
    if (c == 0x130)
        return 'i';
    if (c == 0x178)
        return 0xFF;
    const bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenUpper && c % 2 == 0) || (oddUpper && c % 2 == 1))
        return c + 1;
    return c;
}

using TByteTable = std::array<char32_t, 256>;

// The Unicode character of every byte of each 8-bit code page.
const TByteTable& ByteTable(TCodePage cp) {
    static const auto tables = [] {
        std::array<TByteTable, 4> t{};
        for (int page = 0; page < 4; ++page) {
            for (int b = 0; b < 256; ++b) {
                const std::string u =
                    CodePageToUtf8(static_cast<TCodePage>(page), std::string(1, static_cast<char>(b)));
                t[page][b] = u.empty() ? static_cast<char32_t>(b) : platform::DecodeUtf8(u, 0).Code;
            }
        }
        return t;
    }();
    return tables[static_cast<size_t>(cp)];
}

struct TUtf8Source {
    std::string_view S;
    size_t I = 0;
    bool More() const { return I < S.size(); }
    char32_t Next() {
        const platform::TUtf8Char c = platform::DecodeUtf8(S, I);
        I += c.Size;
        return c.Code;
    }
    char32_t Peek() const { return platform::DecodeUtf8(S, I).Code; }
};

struct TByteSource {
    std::string_view S;
    const TByteTable* Table;
    size_t I = 0;
    bool More() const { return I < S.size(); }
    char32_t Next() { return (*Table)[static_cast<uint8_t>(S[I++])]; }
    char32_t Peek() const { return (*Table)[static_cast<uint8_t>(S[I])]; }
};

struct TElem {
    uint32_t Primary;
    uint8_t Secondary;
};

template <class Source> bool NextElem(Source& src, TElem& e) {
    if (!src.More())
        return false;
    const char32_t c = FoldCase(src.Next());
    e.Secondary = acNone;
    if (c >= 'a' && c <= 'z') {
        if (c == 'c' && src.More() && FoldCase(src.Peek()) == 'h') {
            src.Next();
            e.Primary = wLetter + rkCH;
        } else {
            e.Primary = wLetter + LetterRanks[c - 'a'];
        }
    } else if (c >= '0' && c <= '9') {
        e.Primary = wDigit + (c - '0');
    } else if (c < 0x80) {
        e.Primary = c;
    } else if (c >= AccentedFirst && c < AccentedFirst + Accented.size() &&
               (Accented[c - AccentedFirst].Base != 0 || Accented[c - AccentedFirst].Rank != 0)) {
        const TAccented& a = Accented[c - AccentedFirst];
        e.Primary = wLetter + (a.Base != 0 ? LetterRanks[a.Base - 'a'] : a.Rank);
        e.Secondary = a.Accent;
    } else {
        e.Primary = wOther + c;
    }
    return true;
}

// Letters first decide; the first differing accent decides between texts otherwise equal.
template <class Source> int CompareSources(Source a, Source b) {
    int accent = 0;
    for (;;) {
        TElem ea{}, eb{};
        const bool ha = NextElem(a, ea);
        const bool hb = NextElem(b, eb);
        if (!ha || !hb)
            return ha ? 1 : hb ? -1 : accent;
        if (ea.Primary != eb.Primary)
            return ea.Primary < eb.Primary ? -1 : 1;
        if (accent == 0 && ea.Secondary != eb.Secondary)
            accent = ea.Secondary < eb.Secondary ? -1 : 1;
    }
}

std::shared_ptr<const TTextCollator> BoundCollator;

} // namespace

int TCzechCollator::CompareW(std::string_view a, std::string_view b) const {
    return CompareSources(TUtf8Source{a}, TUtf8Source{b});
}

int TCzechCollator::CompareA(std::string_view a, std::string_view b, TCodePage cp) const {
    const TByteTable* table = &ByteTable(cp);
    return CompareSources(TByteSource{a, table}, TByteSource{b, table});
}

std::string TCzechCollator::LowerW(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const platform::TUtf8Char c = platform::DecodeUtf8(text, i);
        // A malformed byte is kept as it was.
        if (c.Code == 0xFFFD && c.Size == 1)
            out += text[i];
        else
            platform::AppendUtf8(out, FoldCase(c.Code));
        i += c.Size;
    }
    return out;
}

const TTextCollator& UserCollator() {
    static const TCzechCollator czech;
    return BoundCollator ? *BoundCollator : czech;
}

void SetUserCollator(std::shared_ptr<const TTextCollator> collator) {
    BoundCollator = std::move(collator);
}

} // namespace tarvo
