#include "foundation/DCisBod.h"

#include "foundation/DSysUtil_Errors.h"
#include "platform/Format.h"

#include <limits>

namespace tarvo {

using platform::Format;

namespace {

// Text padded on the left with "0" to n characters, or its first n characters.
std::string ZeroPadded(std::string_view text, size_t n) {
    if (text.size() >= n)
        return std::string(text.substr(0, n));
    return std::string(n - text.size(), '0') + std::string(text);
}

// A part is a number when it is a non-empty run of decimal digits.
bool ReadNumber(std::string_view s, int32_t& v) {
    if (s.empty())
        return false;
    int64_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        n = std::min<int64_t>(n * 10 + (c - '0'), std::numeric_limits<int32_t>::max());
    }
    v = static_cast<int32_t>(n);
    return true;
}

[[noreturn]] void RaiseKeyError(std::string_view text, const char* reason) {
    throw ErrStrToCB(std::string(text) + "\r" + reason);
}

constexpr const char* KeyPartErrors[3] = {"Chyba v 1.části klíče", "Chyba ve 2.části klíče",
                                          "Chyba ve 3.části klíče"};

// The three 4-digit parts of a 12-character padded key; minPart1 is the lowest first part.
TCisloBoduKey ReadKeyParts(std::string_view text, std::string_view number, int32_t minPart1) {
    const std::string s = ZeroPadded(number, 12);
    int32_t parts[3] = {};
    for (int i = 0; i < 3; ++i)
        if (!ReadNumber(std::string_view(s).substr(4 * i, 4), parts[i]) || parts[i] < (i == 0 ? minPart1 : 0))
            RaiseKeyError(text, KeyPartErrors[i]);
    return MakeCisloBoduKey(static_cast<uint16_t>(parts[0]), static_cast<uint16_t>(parts[1]),
                            static_cast<uint16_t>(parts[2]), 0);
}

} // namespace

int32_t StrToCisloBodu12(std::string_view Text, TCisloBoduK& K) {
    K = UndefCisloBoduK;
    const std::string s = ZeroPadded(Text, 12);
    uint16_t words[3] = {};
    int32_t bad = 0;
    for (int i = 0; i < 3 && bad == 0; ++i) {
        int32_t v = 0;
        if (ReadNumber(std::string_view(s).substr(4 * i, 4), v))
            words[i] = static_cast<uint16_t>(v);
        else
            bad = i + 1;
    }
    K.c3 = MakeGseTklc(words[0], words[1], words[2]);
    return bad;
}

TCisloBoduK StrToCisloBoduK(TSezTyp SezTyp, int32_t Kat, std::string_view Text) {
    TCisloBoduK k;
    StrToCisloBodu12(Text, k);
    if (SezTyp == ss_qy15) {
        k.Kat = k.c3.ku == 9 ? 9 : Kat;
        k.c3.ku = static_cast<uint16_t>(k.c3.ku + 10000);
    } else {
        k.Kat = Kat;
    }
    return k;
}

TCisloBoduM StrToCisloBodu15(TSezTyp SezTyp, std::string_view Text) {
    if (SezTyp != ss_qy15)
        return UndefCisloBoduM;
    const std::string s = ZeroPadded(Text, 15);
    const std::string_view v(s);
    int32_t kat = 0, record = 0, point = 0;
    if (!ReadNumber(v.substr(0, 6), kat))
        return UndefCisloBoduM;
    if (!ReadNumber(v.substr(6, 5), record))
        return MakeCisloBoduM(kat, 0, 0, 0);
    if (!ReadNumber(v.substr(11, 4), point))
        return UndefCisloBoduM;
    return MakeCisloBoduM(kat, kat == 9 ? 9 : 0, record, static_cast<uint16_t>(point));
}

TCisloBoduM StrToCisloBoduM(TSezTyp SezTyp, int32_t Kat, std::string_view Text) {
    if (SezTyp != ss_qy15)
        return UndefCisloBoduM;
    std::string rest;
    if (Text.size() == 15) {
        int32_t kat = 0;
        if (ReadNumber(Text.substr(0, 6), kat))
            Kat = kat;
        rest = Text.substr(6);
    } else if (Text.size() > 9) {
        // Ten to fourteen digits are the 12-digit form of the number (its first part carries the prefix).
        TCisloBoduK k;
        if (Text.size() > 12 || StrToCisloBodu12(Text, k) != 0)
            return UndefCisloBoduM;
        return CisloBoduKNaM(StrToCisloBoduK(SezTyp, Kat, Text));
    } else {
        rest = ZeroPadded(Text, 9);
    }
    if (rest[0] == '9') {
        Kat = 9;
        rest[0] = '0';
    }
    int32_t record = 0, point = 0;
    if (!ReadNumber(std::string_view(rest).substr(0, 5), record) ||
        !ReadNumber(std::string_view(rest).substr(5, 4), point))
        return UndefCisloBoduM;
    return MakeCisloBoduM(Kat, Kat == 9 ? 9 : 0, record, static_cast<uint16_t>(point));
}

TCisloBoduKM StrToCisloBoduTyp(TSezTyp SezTyp, int32_t Kat, std::string_view Text) {
    if (SezTyp == ss_qy15)
        return TCisloBoduKM::Of(StrToCisloBoduM(SezTyp, Kat, Text));
    return TCisloBoduKM::Of(StrToCisloBoduK(SezTyp, Kat, Text));
}

TCisloBoduM CisloBoduKNaM(const TCisloBoduK& K) {
    const int32_t ku = K.c3.ku, q = ku / 10000, r = ku % 10000;
    int32_t prefix = 0, record = 0;
    if (q == 0) {
        prefix = ku;
        record = K.c3.na;
    } else if (r == 9) {
        prefix = 9;
        record = K.c3.na;
    } else {
        prefix = r / 10 * 10;
        record = r % 10 * 10000 + K.c3.na;
    }
    return MakeCisloBoduM(K.Kat, static_cast<uint16_t>(prefix), record, K.c3.bo);
}

TCisloBoduK CisloBoduMNaK(const TCisloBoduM& M) {
    const int32_t record = M.Zpmz();
    int32_t ku = 0, na = 0;
    if (M.Kat == 9) {
        ku = 9;
        na = record;
    } else {
        na = record % 10000;
        ku = M.Kup + record / 10000;
    }
    return MakeCisloBoduM2(M.Kat, static_cast<uint16_t>(ku + 10000), static_cast<uint16_t>(na), M.vcb, 0);
}

TCisloBoduKM CisloBoduToKM(TSezTyp SezTyp, const TCisloBoduM& M) {
    if (SezTyp == ss_qy15)
        return TCisloBoduKM::Of(M);
    return TCisloBoduKM::Of(CisloBoduMNaK(M));
}

TCisloBoduKM CisloBoduKDleTypu(TSezTyp SezTyp, const TCisloBoduK& K) {
    if (SezTyp == ss_qy15)
        return TCisloBoduKM::Of(CisloBoduKNaM(K));
    return TCisloBoduKM::Of(K);
}

TCisloBoduKM CisloBoduMDleTypu(TSezTyp SezTyp, const TCisloBoduM& M) {
    if (SezTyp == ss_qy15)
        return TCisloBoduKM::Of(CisloBoduMNaK(M));
    return TCisloBoduKM::Of(M);
}

TCisloBoduM MakeCisloBoduM(int32_t Kat, uint16_t Prefix, int32_t Record, uint16_t Point) {
    TCisloBoduM m;
    m.Kat = Kat;
    m.Kup = Prefix;
    m.SetZpmz(Record);
    m.vcb = Point;
    return m;
}

TCisloBoduK MakeCisloBoduK(const GseTklc& Tklc, int32_t Kat) {
    return TCisloBoduK{Kat, Tklc, 0};
}

TCisloBoduK MakeCisloBoduM2(int32_t Kat, uint16_t Ku, uint16_t Na, uint16_t Bo, uint16_t Version) {
    return TCisloBoduK{Kat, MakeGseTklc(Ku, Na, Bo), Version};
}

TCisloBoduKey MakeCisloBoduKey(uint16_t Part1, uint16_t Part2, uint16_t Part3, uint16_t Version) {
    return TCisloBoduKey{Part1, Part2, Part3, Version};
}

GseTklc MakeGseTklc(uint16_t Ku, uint16_t Na, uint16_t Bo) {
    return GseTklc{Ku, Na, Bo};
}

void RozsahCislaBoduM(int32_t Kat, TCisloBoduM& Low, TCisloBoduM& High) {
    Low = MakeCisloBoduM(Kat, 0, 0, 1);
    High = MakeCisloBoduM(Kat, 9990, 89999, 9999);
}

void RozsahCislaBoduMZ(int32_t Kat, int32_t Record, TCisloBoduM& Low, TCisloBoduM& High) {
    Low = MakeCisloBoduM(Kat, 0, Record, 1);
    High = MakeCisloBoduM(Kat, 9990, Record, 9999);
}

void RozsahCislaBoduK(uint16_t Ku, TCisloBoduK& Low, TCisloBoduK& High) {
    Low = MakeCisloBoduM2(-1, Ku, 0, 1, 0);
    High = MakeCisloBoduM2(-1, Ku, 9999, 9999, 0);
}

void RozsahCislaBoduKZ(uint16_t Ku, uint16_t Na, TCisloBoduK& Low, TCisloBoduK& High) {
    Low = MakeCisloBoduM2(-1, Ku, Na, 1, 0);
    High = MakeCisloBoduM2(-1, Ku, Na, 9999, 0);
}

void RozsahGseTklc(uint16_t Ku, GseTklc& Low, GseTklc& High) {
    Low = MakeGseTklc(Ku, 0, 1);
    High = MakeGseTklc(Ku, 9999, 9999);
}

void RozsahGseTklcZ(uint16_t Ku, uint16_t Na, GseTklc& Low, GseTklc& High) {
    Low = MakeGseTklc(Ku, Na, 1);
    High = MakeGseTklc(Ku, Na, 9999);
}

std::string CisloBoduToStr(const GseTklc& Tklc) {
    return Format("%d%4.4d%4.4d", {Tklc.ku, Tklc.na, Tklc.bo});
}

std::string CisloBoduKeyToStr(const TCisloBoduKey& Key) {
    return Format("%d%4.4d%4.4d", {Key.Part1, Key.Part2, Key.Part3});
}

TCisloBoduKey StrToCisloBoduKey(std::string_view Text) {
    const size_t dot = Text.find('.');
    TCisloBoduKey key = ReadKeyParts(Text, Text.substr(0, dot), 0);
    if (dot != std::string_view::npos && dot + 1 < Text.size()) {
        int32_t version = 0;
        if (!ReadNumber(Text.substr(dot + 1), version) || version > 999)
            RaiseKeyError(Text, "Chyba v číslu verze");
        key.Version = static_cast<uint16_t>(version);
    }
    return key;
}

TCisloBoduKey StrToCisloBoduKey2(std::string_view Text) {
    return ReadKeyParts(Text, Text, 1);
}

void InitObsBodData(std::span<TObsBodData> Items) {
    for (TObsBodData& item : Items) {
        item = TObsBodData{};
        item.CbN = UndefCisloBoduKM;
        item.XY[1] = UndefDPoint;
        item.Z[1] = UndefHeight;
    }
}

} // namespace tarvo
