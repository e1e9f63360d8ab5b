// The text form of the catalogue: sections of ';'-separated fields from which catalogues are authored.
#include "store/FeatQyd.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Path.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace tarvo {

namespace {

// None holds until the first heading and Other stands for an unknown one; lines under either are
// skipped.
enum class TSekce : uint8_t { None, LineSymb, Objekty, Init, Other };

// A line must split into exactly this many fields, or it is dropped whole; the parsers index the
// fields without checking again.
constexpr size_t LineSymbFields = 10;
constexpr size_t ObjektyFields = 20;

// A decimal integer; with hex, an "H" anywhere makes the rest hexadecimal.
std::optional<int64_t> ParseNum(std::string_view s, bool hex = false) {
    std::string t(s);
    int base = 10;
    // "1FH" and "H1F" both give 31. Without an H the number is decimal even where hex is allowed,
    // so "10" is ten and "1F" is refused.
    if (hex && t.find_first_of("Hh") != std::string::npos) {
        t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == 'H' || c == 'h'; }), t.end());
        base = 16;
    }
    // 15 hexadecimal digits fill 60 bits and 18 decimal digits stay below 2^63, so the sum below
    // cannot overflow.
    if (t.empty() || t.size() > (base == 16 ? 15u : 18u)) // no value that overflows
        return std::nullopt;
    size_t i = 0;
    // A sign is accepted only in decimal numbers, and i moves past it; a sign alone is refused by
    // the next test.
    const bool neg = base == 10 && (t[0] == '-' || t[0] == '+') ? t[i++] == '-' : false;
    if (i == t.size())
        return std::nullopt;
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        int d = c >= '0' && c <= '9'                 ? c - '0'
                : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
        if (d < 0)
            return std::nullopt;
        v = v * base + d;
    }
    return neg ? -v : v;
}

// Reads field f into v unless it is empty; false for a field that is not a number.
template <class T> bool Num(const std::string& f, T& v, bool hex = false) {
    if (f.empty())
        return true;
    const auto n = ParseNum(f, hex);
    if (!n)
        return false;
    // The value is cut to the width of the target: -1 becomes 65535 in a uint16_t.
    v = static_cast<T>(*n);
    return true;
}

// "a,b": b is 0 when missing.
bool Pair(const std::string& f, int64_t& a, int64_t& b) {
    const size_t comma = f.find(',');
    const std::string sa = TrimA(std::string_view(f).substr(0, comma));
    const std::string sb =
        comma == std::string::npos ? std::string() : TrimA(std::string_view(f).substr(comma + 1));
    a = b = 0;
    return Num(sa, a) && Num(sb, b);
}

// Justification positions 1..9 (left to right, bottom to top) as the justification byte; others 0.
uint16_t JustByte(int64_t b) {
    if (b < 1 || b > 9)
        return 0;
    // The column goes in steps of 16 and the row in steps of 64: position 5 gives 16 + 64 = 80,
    // position 9 gives 32 + 128 = 160. Position 1 gives 0, the same as a value out of range.
    return uint16_t(((b - 1) % 3) * 16 + ((b - 1) / 3) * 64);
}

bool IsCentrOrText(uint8_t typ) {
    return typ == Fea_Centr || typ == Fea_Text;
}

bool ParseLineSymb(const std::vector<std::string>& f, TLineSymbRec& r) {
    int64_t ils = 0;
    // An empty number leaves ils at 0 and is refused, so a symbol always has a number from 1 to
    // 255.
    if (!Num(f[0], ils) || ils < 1 || ils > 255)
        return false;
    r.ILS = uint8_t(ils);
    if (!Num(f[1], r.mu1) || !Num(f[2], r.mu2) || !Num(f[3], r.mu3) || !Num(f[4], r.fnt))
        return false;
    if (!f[5].empty())
        r.Name.Assign(f[5]);
    if (!f[6].empty())
        r.zns.Assign(f[6]);
    return Num(f[7], r.Typ) && Num(f[8], r.pos) && Num(f[9], r.per);
}

bool ParseObjekt(const std::vector<std::string>& f, TFeatureRec& r, bool& autoNum) {
    r = TFeatureRec{};
    r.dh.BruS = 1;
    // A feature marked "@" keeps IDF 0 until LoadFromFeaTxt numbers it after the last line.
    autoNum = !f[0].empty() && f[0][0] == '@';
    if (!autoNum && !Num(f[0], r.IDF))
        return false;
    if (!Num(f[1], r.mu1))
        return false;
    if (!f[5].empty())
        r.Name.Assign(f[5]);
    if (!Num(f[6], r.Typ) || !Num(f[7], r.KrAtr, true) || !Num(f[8], r.TopN))
        return false;
    // Typ decides how fields 9 and 10 are read: brush values for areas and fills, masks for lines,
    // pairs of numbers for the rest. It must therefore be parsed before them.
    const bool area = r.Typ == Fea_Area || r.Typ == Fea_Fill;
    if (!f[9].empty()) {
        int64_t a = 0, b = 0;
        if (area) {
            if (!Num(f[9], r.dh.BruS, true))
                return false;
        } else if (r.Typ == Fea_Line) {
            if (!Num(f[9], r.MskT.M, true))
                return false;
        } else {
            if (!Pair(f[9], a, b))
                return false;
            if (IsCentrOrText(r.Typ))
                b = JustByte(b);
            // The first number goes into the low word and the second into the high word. A text
            // with "3,5" gets 3 and the justification byte 80, together 0x00500003.
            r.MskT.M = uint32_t(uint16_t(a)) | uint32_t(uint16_t(b)) << 16;
        }
    }
    if (area) {
        if (!Num(f[10], r.dh.BruC, true))
            return false;
    } else if (r.Typ == Fea_Line) {
        if (!Num(f[10], r.MskK.M, true))
            return false;
    } else if (!f[10].empty() || IsCentrOrText(r.Typ)) {
        int64_t a = 0, b = 0;
        if (!Pair(f[10], a, b))
            return false;
        if (IsCentrOrText(r.Typ)) {
            // For these types a missing or zero first number makes the pair 1,1, and a missing
            // second one repeats the first: an empty field gives 1,1, "2" gives 2,2 and "2,3"
            // stays.
            if (a == 0)
                a = b = 1;
            else if (b == 0)
                b = a;
        }
        r.MskK.M = uint32_t(uint16_t(a)) | uint32_t(uint16_t(b)) << 16;
    }
    int64_t imp = 0, st2 = 0;
    if (!Num(f[11], r.Lvl) || !Num(f[12], r.dh.PenC) || !Num(f[13], r.dh.PenW) || !Num(f[14], r.dh.PenS) ||
        !Num(f[15], imp) || !Num(f[16], r.LyxFea) || !Num(f[17], st2) || !Num(f[18], r.DgnFea))
        return false;
    if (imp > 0)
        r.StatX |= 0x1;
    if (st2 > 0)
        r.StatX |= 0x2;
    if (!f[19].empty())
        r.Hint.Assign(f[19]);
    return true;
}

void ParseInit(const std::string& line, TFeaBinHdr& h) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
        return;
    const std::string key = UpperAsciiA(TrimA(std::string_view(line).substr(0, eq)));
    const std::string value = TrimA(std::string_view(line).substr(eq + 1));
    if (key == "IDENT") {
        const std::string id = UpperAsciiA(value) + "????";
        std::memcpy(h.ID, id.data(), 4);
    } else if (key == "VERZE") {
        // A value that is not a number leaves the version set before parsing.
        if (const auto v = ParseNum(value))
            h.verze = uint16_t(*v);
    }
}

} // namespace

void TFeatureQYD::LoadFromFeaTxt(const std::string& jm) {
    auto f = TxFile::openR(jm);

    FM = std::make_unique<TMemRec>(uint16_t(sizeof(TFeatureRec)), 0, 128);
    Hdr = EmptyFeaBinHdr();
    Hdr.verze = 2;
    // Starts at the top so that the first numbered feature lowers it.
    Hdr.MinFea = 65535;
    // Converted before it is cut, so the 15 bytes are counted in the ANSI text and not in UTF-8.
    const std::string name = Utf8ToAnsi(platform::ExtractFileName(jm)).substr(0, 15);
    std::memcpy(Hdr.hint, name.data(), name.size());
    std::array<TLineSymbRec, 256> ls{};
    TSekce sekce = TSekce::None;
    bool anyAuto = false;

    while (!f->eof()) {
        const std::string raw = f->ReadlnA();
        if (f->eof() && raw.empty())
            break;
        const std::string line = TrimA(raw);
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // The closing bracket and anything after it are cut off, which is why the names
            // compared below lack it. Case does not matter.
            const std::string s = UpperAsciiA(line.substr(0, line.find(']')));
            sekce = s == "[LINESYMB"  ? TSekce::LineSymb
                    : s == "[OBJEKTY" ? TSekce::Objekty
                    : s == "[INIT"    ? TSekce::Init
                                      : TSekce::Other;
            continue;
        }
        if (sekce == TSekce::Init) {
            ParseInit(line, Hdr);
            continue;
        }
        if (sekce != TSekce::LineSymb && sekce != TSekce::Objekty)
            continue;
        const auto fields = SplitFieldsA(line);
        if (sekce == TSekce::LineSymb) {
            TLineSymbRec r;
            // A line that does not parse is skipped without stopping the load. A repeated ILS
            // replaces the earlier symbol, and CountLS holds the highest number, not how many
            // there are.
            if (fields.size() == LineSymbFields && ParseLineSymb(fields, r)) {
                ls[r.ILS] = r;
                Hdr.CountLS = std::max<uint16_t>(Hdr.CountLS, r.ILS);
            }
            continue;
        }
        TFeatureRec r;
        bool autoNum = false;
        if (fields.size() != ObjektyFields || !ParseObjekt(fields, r, autoNum))
            continue;
        anyAuto = anyAuto || autoNum;
        // Features still without a number must not pull MinFea down to 0.
        if (r.IDF != 0) {
            Hdr.MinFea = std::min(Hdr.MinFea, r.IDF);
            Hdr.MaxFea = std::max(Hdr.MaxFea, r.IDF);
        }
        ++Hdr.CountFE;
        FM->AppendRecord(&r);
    }
    FM->Post();

    // Symbol n lands at PLS[n - 1]. Gaps are filled with default records, so symbols 1 and 4 alone
    // give four entries.
    PLS.assign(ls.begin() + 1, ls.begin() + 1 + Hdr.CountLS);
    ResolveLineSymbols();
    // Numbering waits until the whole text is read, so that automatic numbers lie above every
    // explicit one: with 5, "@" and 9 the middle feature gets 10.
    if (anyAuto) {
        auto* recs = reinterpret_cast<TFeatureRec*>(FM->Memory());
        for (int32_t i = 0; i < FM->Count(); ++i) {
            if (recs[i].IDF != 0)
                continue;
            recs[i].IDF = ++Hdr.MaxFea;
            // Takes effect when no feature had a number of its own and MinFea still has its
            // starting value.
            Hdr.MinFea = std::min(Hdr.MinFea, recs[i].IDF);
        }
    }
    // Drops the current feature, which belonged to the table replaced above.
    Fidf = 65535;
    iFeat = -1;
    WRec = nullptr;
    // The name index follows the new table, so that lookups by name never see the old one.
    RebuildIndexes();
}

} // namespace tarvo
