#include "foundation/DSysUtil_Text.h"

#include "foundation/SIGLIB.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <random>

namespace tarvo {

using platform::AppendUtf8;
using platform::DecodeUtf8;

namespace {

// A text cut into characters: code points for UTF-8 text, bytes for 8-bit text. Off holds the byte
// offset of every character and the text's end, so that pieces keep their bytes exactly.
struct TChars {
    std::string_view Text;
    std::vector<char32_t> Code;
    std::vector<size_t> Off;

    size_t Size() const { return Code.size(); }
    std::string_view Sub(size_t from, size_t to) const { return Text.substr(Off[from], Off[to] - Off[from]); }
    std::string_view At(size_t i) const { return Sub(i, i + 1); }
};

TChars Utf8Chars(std::string_view s) {
    TChars c{s, {}, {}};
    for (size_t i = 0; i < s.size();) {
        platform::TUtf8Char ch = DecodeUtf8(s, i);
        c.Code.push_back(ch.Code);
        c.Off.push_back(i);
        i += ch.Size;
    }
    c.Off.push_back(s.size());
    return c;
}

TChars ByteChars(std::string_view s) {
    TChars c{s, {}, {}};
    for (size_t i = 0; i < s.size(); ++i) {
        c.Code.push_back(static_cast<unsigned char>(s[i]));
        c.Off.push_back(i);
    }
    c.Off.push_back(s.size());
    return c;
}

std::string Repeat(std::string_view unit, int32_t n) {
    std::string r;
    for (int32_t i = 0; i < n; ++i)
        r += unit;
    return r;
}

std::string PadRight(const TChars& c, std::string_view fill, int32_t n) {
    if (n <= 0)
        return {};
    if (c.Size() >= static_cast<size_t>(n))
        return std::string(c.Sub(0, n));
    return std::string(c.Text) + Repeat(fill, n - static_cast<int32_t>(c.Size()));
}

std::string PadLeft(const TChars& c, std::string_view fill, int32_t n) {
    if (n <= 0)
        return {};
    if (c.Size() >= static_cast<size_t>(n))
        return std::string(c.Sub(0, n));
    return Repeat(fill, n - static_cast<int32_t>(c.Size())) + std::string(c.Text);
}

std::string TrimLeftChar(const TChars& c, char32_t ch) {
    size_t i = 0;
    while (i < c.Size() && c.Code[i] == ch)
        ++i;
    return std::string(c.Sub(i, c.Size()));
}

template <typename Pred> std::string KeepIf(const TChars& c, Pred keep) {
    std::string r;
    for (size_t i = 0; i < c.Size(); ++i)
        if (keep(c.Code[i]))
            r += c.At(i);
    return r;
}

bool Contains(const TChars& list, char32_t ch) {
    return std::find(list.Code.begin(), list.Code.end(), ch) != list.Code.end();
}

std::string ReplaceChar(const TChars& c, char32_t a, std::string_view b) {
    std::string r;
    for (size_t i = 0; i < c.Size(); ++i)
        r += c.Code[i] == a ? b : c.At(i);
    return r;
}

std::string ReplaceAll(std::string_view s, std::string_view oldText, std::string_view newText, bool anchors) {
    if (anchors && oldText == "^")
        return std::string(newText) + std::string(s);
    if (anchors && oldText == "$")
        return std::string(s) + std::string(newText);
    if (s.empty() || oldText.empty())
        return std::string(s);
    std::string r;
    size_t pos = 0;
    for (size_t hit; (hit = s.find(oldText, pos)) != std::string_view::npos; pos = hit + oldText.size())
        r.append(s.substr(pos, hit - pos)).append(newText);
    r.append(s.substr(pos));
    return r;
}

std::string CutFirst(std::string& s, std::string_view sep) {
    size_t p = sep.empty() ? std::string::npos : s.find(sep);
    if (p == std::string::npos) {
        std::string all = std::move(s);
        s.clear();
        return all;
    }
    std::string head = s.substr(0, p);
    s.erase(0, p + sep.size());
    return head;
}

// Tokenisers over characters; pos is 1-based and counts characters.
size_t StartIndex(int32_t pos) {
    return pos < 1 ? 0 : static_cast<size_t>(pos - 1);
}

std::string ExtractToken(const TChars& c, const TCharSet& d, int32_t& pos) {
    size_t i = StartIndex(pos);
    if (i >= c.Size()) {
        pos = static_cast<int32_t>(c.Size()) + 1;
        return {};
    }
    size_t j = i;
    while (j < c.Size() && !d.Has(c.Code[j]))
        ++j;
    pos = static_cast<int32_t>(std::min(j + 1, c.Size())) + 1;
    return std::string(c.Sub(i, j));
}

bool FindDelim(const TChars& c, const TCharSet& d, int32_t& pos) {
    for (size_t j = StartIndex(pos); j < c.Size(); ++j) {
        if (d.Has(c.Code[j])) {
            pos = static_cast<int32_t>(j) + 1;
            return true;
        }
    }
    return false;
}

std::string ExtractTokenSep(const TChars& c, const TCharSet& d, int32_t& pos, std::string& seps) {
    size_t i = StartIndex(pos);
    size_t k = std::min(i, c.Size());
    while (k < c.Size() && d.Has(c.Code[k]))
        ++k;
    seps = std::string(c.Sub(std::min(i, c.Size()), k));
    size_t j = k;
    while (j < c.Size() && !d.Has(c.Code[j]))
        ++j;
    pos = static_cast<int32_t>(j) + 1;
    return std::string(c.Sub(k, j));
}

int32_t HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

constexpr std::string_view Rad50Alphabet = " ABCDEFGHIJKLMNOPQRSTUVWXYZ$._0123456789";

uint16_t Rad50Code(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        c = static_cast<unsigned char>(c - 32);
    size_t p = c > 122 ? std::string_view::npos : Rad50Alphabet.find(static_cast<char>(c));
    return p == std::string_view::npos ? 0 : static_cast<uint16_t>(p);
}

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string TAnsiCodePageCodec::ToUtf8(std::string_view ansi) const {
    return AnsiToUtf8(ansi);
}

std::string TAnsiCodePageCodec::FromUtf8(std::string_view utf8, bool* lossless) const {
    std::string bytes = Utf8ToAnsi(utf8, '?');
    if (lossless)
        *lossless = AnsiToUtf8(bytes) == utf8;
    return bytes;
}

std::string DupChar(char32_t c, int32_t n) {
    return Repeat(platform::Utf8Char(c), n);
}
std::string DupCharA(char c, int32_t n) {
    return n > 0 ? std::string(static_cast<size_t>(n), c) : std::string();
}

std::string PadRightW(std::string_view s, char32_t c, int32_t n) {
    return PadRight(Utf8Chars(s), platform::Utf8Char(c), n);
}
std::string PadRightA(std::string_view s, char c, int32_t n) {
    return PadRight(ByteChars(s), std::string_view(&c, 1), n);
}
std::string PadLeftW(std::string_view s, char32_t c, int32_t n) {
    return PadLeft(Utf8Chars(s), platform::Utf8Char(c), n);
}
std::string PadLeftA(std::string_view s, char c, int32_t n) {
    return PadLeft(ByteChars(s), std::string_view(&c, 1), n);
}

std::string TrimLeftCharW(std::string_view s, char32_t c) {
    return TrimLeftChar(Utf8Chars(s), c);
}
std::string TrimLeftCharA(std::string_view s, char c) {
    return TrimLeftChar(ByteChars(s), static_cast<unsigned char>(c));
}

std::string AnsiQuotedStr(std::string_view s, char quote) {
    std::string out(1, quote);
    for (char c : s) {
        out += c;
        if (c == quote)
            out += quote;
    }
    return out + quote;
}

std::string TrimA(std::string_view s) {
    auto low = [](char c) { return static_cast<unsigned char>(c) < 33; };
    while (!s.empty() && low(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && low(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

std::string TrimBlanks(std::string_view s) {
    const size_t a = s.find_first_not_of(' ');
    return a == std::string_view::npos ? std::string()
                                       : std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

std::string KeepCharsW(std::string_view s, const TCharSet& set) {
    return KeepIf(Utf8Chars(s), [&](char32_t c) { return set.Has(c); });
}
std::string KeepCharsA(std::string_view s, const TCharSet& set) {
    return KeepIf(ByteChars(s), [&](char32_t c) { return set.Has(c); });
}

std::string RemoveCharsW(std::string_view s, std::string_view list) {
    TChars l = Utf8Chars(list);
    return KeepIf(Utf8Chars(s), [&](char32_t c) { return !Contains(l, c); });
}
std::string RemoveCharsA(std::string_view s, std::string_view list) {
    TChars l = ByteChars(list);
    return KeepIf(ByteChars(s), [&](char32_t c) { return !Contains(l, c); });
}

std::string DeleteCharW(std::string_view s, char32_t c) {
    return KeepIf(Utf8Chars(s), [&](char32_t x) { return x != c; });
}
std::string DeleteCharA(std::string_view s, char c) {
    return KeepIf(ByteChars(s), [&](char32_t x) { return x != static_cast<unsigned char>(c); });
}

std::string ReplaceCharW(std::string_view s, char32_t a, char32_t b) {
    return ReplaceChar(Utf8Chars(s), a, platform::Utf8Char(b));
}
std::string ReplaceCharA(std::string_view s, char a, char b) {
    return ReplaceChar(ByteChars(s), static_cast<unsigned char>(a), std::string_view(&b, 1));
}
void ReplaceCharInW(std::string& s, char32_t a, char32_t b) {
    s = ReplaceCharW(s, a, b);
}
void ReplaceCharInA(std::string& s, char a, char b) {
    std::replace(s.begin(), s.end(), a, b);
}

std::string ReduceSpacesA(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != ' ' || r.empty() || r.back() != ' ')
            r += c;
    return r;
}

std::string CrLfToSpace(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c == '\r')
            r += ' ';
        else if (c != '\n')
            r += c;
    return r;
}

int32_t PosNotInSetA(std::string_view s, const TCharSet& set) {
    for (size_t i = 0; i < s.size(); ++i)
        if (!set.Has(static_cast<unsigned char>(s[i])))
            return static_cast<int32_t>(i) + 1;
    return 0;
}

int32_t FirstCharOfListPos(std::string_view s, std::string_view list, char& c) {
    for (char l : list) {
        size_t p = s.find(l);
        if (p != std::string_view::npos) {
            c = l;
            return static_cast<int32_t>(p) + 1;
        }
    }
    return 0;
}

// Both twins: a UTF-8 search for a UTF-8 text only ever matches on character boundaries.
std::string ReplaceAllW(std::string_view s, std::string_view oldText, std::string_view newText,
                        bool anchors) {
    return ReplaceAll(s, oldText, newText, anchors);
}
std::string ReplaceAllA(std::string_view s, std::string_view oldText, std::string_view newText,
                        bool anchors) {
    return ReplaceAll(s, oldText, newText, anchors);
}

std::string CutFirstW(std::string& s, std::string_view sep) {
    return CutFirst(s, sep);
}
std::string CutFirstA(std::string& s, std::string_view sep) {
    return CutFirst(s, sep);
}

void SplitUpperList(std::string_view s, std::vector<std::string>& list) {
    // Lines as a string list takes them: a ';' at the very end starts no further line.
    list.clear();
    size_t pos = 0;
    while (pos < s.size()) {
        size_t p = std::min(s.find(';', pos), s.size());
        list.push_back(platform::UpperCaseUtf8(TrimA(s.substr(pos, p - pos))));
        pos = p + 1;
    }
}

std::vector<std::string> SplitFieldsA(std::string_view line) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t p = line.find(';', start);
        fields.push_back(TrimA(line.substr(start, p == std::string_view::npos ? p : p - start)));
        if (p == std::string_view::npos)
            break;
        start = p + 1;
    }
    if (!line.empty() && line.back() == ';')
        fields.pop_back();
    return fields;
}

std::optional<int32_t> WholeNumberA(std::string_view s) {
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::string UpperAsciiA(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return u;
}

bool MatchMask(std::string_view text, std::string_view mask) {
    // Greedy match that goes back only to the most recent '*': every earlier star can take no more
    // than the later one could, so this finds every match in at most |text| x |mask| steps.
    TChars t = Utf8Chars(text), m = Utf8Chars(mask);
    size_t ti = 0, mi = 0;
    size_t starMask = std::string::npos, starText = 0;
    while (ti < t.Size()) {
        if (mi < m.Size() && m.Code[mi] == '*') {
            starMask = mi++;
            starText = ti;
        } else if (mi < m.Size() &&
                   (m.Code[mi] == '?' || (m.Code[mi] == t.Code[ti] && m.At(mi) == t.At(ti)))) {
            ++mi, ++ti;
        } else if (starMask != std::string::npos) {
            mi = starMask + 1;
            ti = ++starText;
        } else {
            return false;
        }
    }
    while (mi < m.Size() && m.Code[mi] == '*')
        ++mi;
    return mi == m.Size();
}

std::string ExtractWordW(int32_t n, std::string_view s, const TCharSet& delims) {
    TChars c = Utf8Chars(s);
    size_t i = 0;
    for (int32_t word = 1; i < c.Size(); ++word) {
        while (i < c.Size() && delims.Has(c.Code[i]))
            ++i;
        size_t j = i;
        while (j < c.Size() && !delims.Has(c.Code[j]))
            ++j;
        if (i == j)
            break;
        if (word == n)
            return std::string(c.Sub(i, j));
        i = j;
    }
    return {};
}

bool IsValidFileName(std::string_view fileName) {
    if (fileName.empty() || fileName.find_first_of(";,=<>\"[]|") != std::string_view::npos)
        return false;
    size_t slash = fileName.rfind('/');
    std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    if (slash != std::string_view::npos && slash > 0) {
        if (!platform::DirectoryExists(std::string(fileName.substr(0, slash))))
            return false;
    }
    if (name.empty())
        return false;
    size_t dot = name.rfind('.');
    std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
    if (base.find_first_of("\\.") != std::string_view::npos)
        return false;
    return !(dot != std::string_view::npos && base.empty());
}

std::string FormatXYText(const TDPoint& p, const TXYFormatDesc& f) {
    auto number = [&](double v) { return ReplaceCharW(platform::FloatToFixed(v, f.Rounding), '.', f.DecSep); };
    auto pair = [&](double a, double b) { return number(a) + platform::Utf8Char(f.ListSep) + number(b); };
    switch (f.Format) {
    case 0:
        return pair(p.Y, p.X);
    case 1:
        return pair(p.X, p.Y);
    case 2:
        return pair(-p.Y, -p.X);
    case 3:
        return pair(-p.X, -p.Y);
    case 4:
        return platform::Format("XY=%0.*f,%0.*f", {int32_t(f.Rounding), -p.Y, int32_t(f.Rounding), -p.X});
    default:
        return {};
    }
}

std::string ExtractTokenW(std::string_view s, const TCharSet& d, int32_t& pos) {
    return ExtractToken(Utf8Chars(s), d, pos);
}
std::string ExtractTokenA(std::string_view s, const TCharSet& d, int32_t& pos) {
    return ExtractToken(ByteChars(s), d, pos);
}
bool FindDelimW(std::string_view s, const TCharSet& d, int32_t& pos) {
    return FindDelim(Utf8Chars(s), d, pos);
}
bool FindDelimA(std::string_view s, const TCharSet& d, int32_t& pos) {
    return FindDelim(ByteChars(s), d, pos);
}
std::string ExtractTokenSepW(std::string_view s, const TCharSet& d, int32_t& pos, std::string& seps) {
    return ExtractTokenSep(Utf8Chars(s), d, pos, seps);
}
std::string ExtractTokenSepA(std::string_view s, const TCharSet& d, int32_t& pos, std::string& seps) {
    return ExtractTokenSep(ByteChars(s), d, pos, seps);
}

std::string NextLexemA(std::string_view s, const TCharSet& d, int32_t& pos, std::string& seps) {
    size_t i = StartIndex(pos);
    if (i < s.size() && d.Has(static_cast<unsigned char>(s[i]))) {
        size_t k = i;
        while (k < s.size() && d.Has(static_cast<unsigned char>(s[k])))
            ++k;
        seps = std::string(s.substr(i, k - i));
        pos = static_cast<int32_t>(k) + 1;
        return {};
    }
    size_t j = std::min(i, s.size());
    while (j < s.size() && !d.Has(static_cast<unsigned char>(s[j])))
        ++j;
    seps = j < s.size() ? std::string(1, s[j]) : std::string();
    pos = static_cast<int32_t>(j) + 1;
    return std::string(s.substr(std::min(i, s.size()), j - std::min(i, s.size())));
}

std::string BufToHex(const void* buf, uint16_t n) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const auto* b = static_cast<const unsigned char*>(buf);
    std::string r;
    r.reserve(2u * n);
    for (uint16_t i = 0; i < n; ++i) {
        r += digits[b[i] & 0x0F];
        r += digits[b[i] >> 4];
    }
    return r;
}

void HexToBuf(std::string_view text, void* buf, uint16_t n) {
    auto* b = static_cast<unsigned char*>(buf);
    size_t pairs = std::min(text.size(), 2u * size_t(n)) / 2;
    unsigned char prev = 0;
    for (size_t i = 0; i < pairs; ++i) {
        int32_t low = HexDigit(text[2 * i]), high = HexDigit(text[2 * i + 1]);
        unsigned char v = low >= 0 ? static_cast<unsigned char>(low) : (prev & 0x0F);
        if (high >= 0)
            v = static_cast<unsigned char>(v | (high << 4));
        b[i] = prev = v;
    }
    std::fill(b + pairs, b + n, 0);
}

void HexToBufW(std::string_view text, void* buf, uint16_t n) {
    HexToBuf(Utf8ToAnsi(text), buf, n);
}

std::vector<uint16_t> StrToRad50Words(std::string_view text, uint16_t n) {
    std::string s = Utf8ToAnsi(text);
    s.resize(3u * n, ' ');
    std::vector<uint16_t> words(n);
    for (uint16_t i = 0; i < n; ++i) {
        const auto* c = reinterpret_cast<const unsigned char*>(s.data() + 3 * i);
        words[i] = static_cast<uint16_t>(Rad50Code(c[0]) * 1600 + Rad50Code(c[1]) * 40 + Rad50Code(c[2]));
    }
    return words;
}

std::string Rad50WordsToStr(std::span<const uint16_t> words) {
    std::string r;
    for (uint16_t w : words) {
        r += Rad50Alphabet[(w / 1600) % 40];
        r += Rad50Alphabet[(w / 40) % 40];
        r += Rad50Alphabet[w % 40];
    }
    return r;
}

std::string BirthNumberToDate(std::string_view s) {
    std::string t = TrimA(s);
    size_t slash = t.find('/');
    if (slash != 6)
        return {};
    std::string_view yy = std::string_view(t).substr(0, 2), mm = std::string_view(t).substr(2, 2),
                     dd = std::string_view(t).substr(4, 2), suffix = std::string_view(t).substr(7);
    if (!AllDigits(mm))
        return {};
    std::string century = "19";
    if (suffix.size() == 4) {
        if (!AllDigits(yy))
            return {};
        century = std::stoi(std::string(yy)) >= 54 ? "19" : "20";
    }
    int32_t month = std::stoi(std::string(mm));
    if (month > 12)
        month -= 50;
    return platform::Format("%s.%d.%s", {dd, month, century + std::string(yy)});
}

namespace {

// Layout of a scrambled text (1-based positions): the key in 1..8, the offset letter at 9, the
// length byte at 10 + n, the hex digits after it; 10 + n .. l are XORed with the key.
constexpr size_t ScrKeyLen = 8;
constexpr size_t ScrLetterPos = 9;
constexpr size_t ScrLengthPos = 10;
constexpr unsigned char ScrLetterBase = 'A';
constexpr unsigned char ScrLengthOffset = 32;
constexpr int ScrModulus = 7;

int ScrOffset(const unsigned char* fill, size_t count) {
    int sum = 17;
    for (size_t i = 0; i < count; ++i) {
        sum += fill[i];
        if (sum > 1000)
            sum = 17;
    }
    return sum % ScrModulus;
}

void ScrXor(std::string& b, size_t from, size_t to) {
    for (size_t p = from; p <= to; ++p)
        b[p - 1] = static_cast<char>(b[p - 1] ^ b[(p - from) % ScrKeyLen]);
}

} // namespace

std::string ScrambleStr(std::string_view s, int32_t l) {
    if (s.empty())
        return {};
    if (l < 0 || l > 255 || s.size() > 223)
        throw platform::Exception("ScrambleStr: text too long");
    unsigned char fill[256];
    std::mt19937 gen(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> printable(33, 126);
    for (unsigned char& c : fill)
        c = static_cast<unsigned char>(printable(gen));
    int n = ScrOffset(fill, static_cast<size_t>(l) + 1);
    size_t lengthPos = ScrLengthPos + static_cast<size_t>(n);
    if (lengthPos + 2 * s.size() > static_cast<size_t>(l))
        throw platform::Exception("ScrambleStr: text too long");

    std::string b(reinterpret_cast<const char*>(fill), static_cast<size_t>(l) + 1);
    b[ScrLetterPos - 1] = static_cast<char>(ScrLetterBase + n);
    b[lengthPos - 1] = static_cast<char>(s.size() + ScrLengthOffset);
    b.replace(lengthPos, 2 * s.size(), BufToHex(s.data(), static_cast<uint16_t>(s.size())));
    ScrXor(b, lengthPos, static_cast<size_t>(l));
    return b;
}

std::string UnscrambleStr(std::string_view s) {
    if (s.size() <= ScrLengthPos)
        return {};
    int n = static_cast<unsigned char>(s[ScrLetterPos - 1]) - ScrLetterBase;
    if (n < 0 || n >= ScrModulus)
        return {};
    size_t l = s.size() - 1;
    size_t lengthPos = ScrLengthPos + static_cast<size_t>(n);
    if (lengthPos > l)
        return {};
    std::string b(s);
    ScrXor(b, lengthPos, l);
    int len = static_cast<unsigned char>(b[lengthPos - 1]) - ScrLengthOffset;
    if (len < 0 || lengthPos + 2 * static_cast<size_t>(len) > l)
        return {};
    std::string r(static_cast<size_t>(len), '\0');
    HexToBuf(std::string_view(b).substr(lengthPos, 2 * static_cast<size_t>(len)), r.data(),
             static_cast<uint16_t>(len));
    return r;
}

TVariant PCharToVariant(const char* p) {
    if (!p)
        return std::monostate{};
    return AnsiToUtf8(p);
}

int64_t VarToInt64Def(const TVariant& v) {
    struct TToInt64 {
        int64_t operator()(std::monostate) const { return 0; }
        int64_t operator()(bool b) const { return b ? -1 : 0; } // a true variant converts to -1
        int64_t operator()(int64_t i) const { return i; }
        int64_t operator()(double d) const {
            double r = std::nearbyint(d);
            return std::isfinite(r) && std::fabs(r) < 9.2e18 ? static_cast<int64_t>(r) : 0;
        }
        int64_t operator()(const std::string& s) const {
            int64_t value = 0;
            std::string_view t = s;
            while (!t.empty() && t.front() == ' ')
                t.remove_prefix(1);
            auto [ptr, ec] =
                std::from_chars(t.data() + (!t.empty() && t.front() == '+'), t.data() + t.size(), value);
            return ec == std::errc() && ptr == t.data() + t.size() && !t.empty() ? value : 0;
        }
    };
    return std::visit(TToInt64{}, v);
}

std::vector<std::string> TextLines(std::string_view t) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < t.size()) {
        const size_t e = t.find_first_of("\r\n", i);
        if (e == std::string_view::npos) {
            out.emplace_back(t.substr(i));
            break;
        }
        out.emplace_back(t.substr(i, e - i));
        i = e + (t[e] == '\r' && e + 1 < t.size() && t[e + 1] == '\n' ? 2 : 1);
    }
    return out;
}

} // namespace tarvo
