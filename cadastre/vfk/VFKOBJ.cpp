/*
 * Reads a VFK text file line by line, turns block definitions into column layouts and takes data
 * rows apart into text or typed values. InitOpenOld must come first, since it clears the state and
 * opens the file. GetLine then delivers logical lines, and SetLine sorts them by iStat: 1 header,
 * 2 definition, 3 data, 0 empty, -1 end, -2 without an ampersand, -3 other. A set Nacteno means
 * that the current line is still to be handled, and the next GetLine gives it again. OpenOld takes
 * the header, StartBlok finds a block, GetBlokLine steps through its rows, and NextStrPol or
 * NextBinPol takes the values.
 */
#include "cadastre/vfk/VFKOBJ.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Numbers.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace tarvo {

using platform::Format;

namespace {

constexpr unsigned char VfkMark = 0xA4; // the continuation mark "¤"

bool HasHighBytes(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Strips spaces and control characters from both ends. The result points into the argument, which
// must outlive it.
std::string_view TrimView(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) < 33)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) < 33)
        --e;
    return s.substr(b, e - b);
}

// Removes every quote, doubled ones too, whereas VfkTakeValue keeps one of a doubled pair.
std::string WithoutQuotes(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (char c : s)
        if (c != '"')
            r += c;
    return r;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// A piece that opens with a quote is closed when it ends with one, is not a lone quote and does not
// end in exactly two quotes after another character (a doubled quote inside the text).
bool QuotedClosed(std::string_view p) {
    if (p.size() < 2 || p.back() != '"')
        return false;
    // Counts the quotes at the end: "ab" has one and is closed, "ab"" has two and stays open,
    // "ab""" has three and is closed. An empty pair of quotes is closed because of the size test.
    size_t n = 0;
    while (n < p.size() && p[p.size() - 1 - n] == '"')
        ++n;
    return !(n == 2 && p.size() > 2);
}

} // namespace

// Returns 0 on success, otherwise the position, counted from 1, of the character that stopped the
// reading; v is then 0. An empty text is a success with the value 0.
int32_t VfkValInt64(std::string_view s, int64_t& v) {
    v = 0;
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        neg = s[i++] == '-';
    // Blanks or a sign without digits are an error just past the end: "-" returns 2.
    if (i >= s.size())
        return s.empty() ? 0 : static_cast<int32_t>(i + 1);
    uint64_t acc = 0;
    // The negative range reaches one further than the positive one.
    const uint64_t limit = neg ? uint64_t(std::numeric_limits<int64_t>::max()) + 1 : std::numeric_limits<int64_t>::max();
    for (; i < s.size(); ++i) {
        // Characters below '0' wrap to a large unsigned number, so one comparison refuses all
        // non-digits. After 922337203685477580 the digit 8 is refused for a positive number and
        // accepted for a negative one.
        const unsigned d = static_cast<unsigned char>(s[i]) - '0';
        // acc * 10 + d > limit, without a division per digit
        if (d > 9 || acc > limit / 10 || (acc == limit / 10 && d > limit % 10))
            return static_cast<int32_t>(i + 1);
        acc = acc * 10 + d;
    }
    // The negation is done unsigned, because the lowest int64_t has no positive counterpart.
    v = neg ? static_cast<int64_t>(0 - acc) : static_cast<int64_t>(acc);
    return 0;
}

namespace {

// Reports like VfkValInt64, but a number followed by other characters leaves its value in v:
// "12,5" gives 12 and returns 3.
int32_t ValDouble(std::string_view s, double& v) {
    v = 0;
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i >= s.size())
        return s.empty() ? 0 : static_cast<int32_t>(i + 1);
    // from_chars takes no leading plus, so it is skipped here. In "+-5" it stays, so that the text
    // is refused.
    if (s[i] == '+' && i + 1 < s.size() && s[i + 1] != '-')
        ++i;
    const char* b = s.data() + i;
    const char* e = s.data() + s.size();
    const auto r = std::from_chars(b, e, v, std::chars_format::fixed | std::chars_format::scientific);
    // from_chars also reads "inf" and "nan"; these count as errors.
    if (r.ec != std::errc() || !std::isfinite(v)) {
        v = 0;
        return static_cast<int32_t>(i + 1);
    }
    return r.ptr == e ? 0 : static_cast<int32_t>(r.ptr - s.data() + 1);
}

// Splits at ';' (no quote handling: header values and definitions carry none inside).
std::vector<std::string_view> SplitSemicolons(std::string_view s) {
    // There is at least one part even for an empty text, so callers may use parts[0] without a
    // test.
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t p = s.find(';', start);
        parts.push_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos)
            return parts;
        start = p + 1;
    }
}

// The internal type, data type and width of a column by its declared type.
void SetColumnType(TVfkPolDsc& d, std::string_view name) {
    // A type letter without a case below keeps these defaults: no data type, and the declared
    // length as the width.
    d.DTyp = vfkNone;
    d.len = d.DelO;
    switch (d.TypO) {
    case 'D':
        d.TypI = 'D', d.DTyp = vfkDateTime, d.len = 8;
        break;
    case 'N':
        // The widths follow the largest number of the declared length: 9999 fits 16 bits and
        // 999999999 fits 32, while ten digits may not. The named column stays at 32 bits whatever
        // its length.
        if (d.Des != 0)
            d.TypI = 'F', d.DTyp = vfkReal8, d.len = 8;
        else if (d.DelO < 5)
            d.TypI = 'W', d.DTyp = vfkInt16, d.len = 2;
        else if (d.DelO < 10 || EqualsNoCase(name, "PORADOVE_CISLO_BODU"))
            d.TypI = 'L', d.DTyp = vfkInt32, d.len = 4;
        else
            d.TypI = 'X', d.DTyp = vfkInt64, d.len = 8;
        break;
    case 'T':
        // The order matters: the two special cases must come before the test for more than 63
        // characters, which would make the long name columns memos. 63 is what TVarDataTyp::tC can
        // hold.
        if (d.DelO == 100 &&
            (name.find("JMENO") != std::string_view::npos || name.find("PRIJMENI") != std::string_view::npos))
            d.TypI = 'C', d.DTyp = vfkStr63, d.len = 100;
        else if (EqualsNoCase(name, "PARAMETRY_SPOJENI"))
            d.TypI = 'C', d.DTyp = vfkStr63, d.len = 10;
        else if (d.DelO > 63)
            d.TypI = 'M', d.DTyp = vfkMemoDsc, d.len = 8;
        else
            d.TypI = 'C', d.DTyp = vfkStr63;
        break;
    default:
        break;
    }
}

// Blocks refused by every import kind but -1, and list A of the geometry blocks.
constexpr std::string_view NikdyBloky[] = {"UCAST", "ADRUC", "OBESMF", "PRERIZ", "UCTYP"};
constexpr std::string_view SeznamA[] = {"DPM", "HBPEJ", "HP",  "KODCHB", "OB",     "OBBP",   "OBPEJ", "OP", "POM",
                                        "SBM", "SBP",   "SOBR", "SPOL",  "SPOM", "TYPPPD", "TYPSOS", "ZVB"};
// The blocks that import kind 2 takes in addition to SeznamA.
constexpr std::string_view Druh2Bloky[] = {"MAPLIS", "KRAJE",  "OKRESY", "OBCE",   "DRUPOZ", "CABU",   "CASOBC",
                                           "BUDOBJ", "TYPBUD", "ZDPAZE", "ZPOCHN", "ZPURVY", "ZPVYBU", "ZPVYJE",
                                           "ZPVYPO", "ADROBJ", "PAR",    "KATUZE", "BUD",    "TEL",    "RZO",
                                           "BDP"};
// The blocks that import kinds 4 and 5 leave out.
constexpr std::string_view Druh4Bloky[] = {
    "RIZKU", "OBJRIZ", "TYPPRE", "TYPRIZ", "TYPUCA", "UCTYP", "RL",     "OBESMF", "SOBR",   "SBP",    "SBM",   "KODCHB",
    "TYPSOS", "HP",    "OP",     "OB",     "DPM",    "OBBP",  "TYPPPD", "ZVB",    "POM",    "SPOM",   "SPOL",  "HBPEJ",
    "OBPEJ", "OBDEBO", "ADROBJ", "BUDOBJ", "RECI",   "DOCI",  "DOHICI", "REZBP",  "NZ",     "ZPMZ",   "NZZP"};

template <size_t N> bool InList(const std::string_view (&list)[N], std::string_view name) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

} // namespace

TVFKObj::TVFKObj() = default;
TVFKObj::~TVFKObj() = default;

void TVFKObj::Diag(const std::string& text) const {
    if (OnDiag)
        OnDiag(text);
}

// Clears what was read from an earlier file before opening the new one, so one object can read
// several files in turn. TypImportu and OnDiag are not touched.
void TVFKObj::InitOpenOld(const std::string& FileName) {
    Finp.reset();
    for (auto& b : BlkA) {
        b = TVfkBlkRec{};
        // An address of -1 marks a block without a stored definition; HdrBlok relies on it.
        b.Dsc.Adr = -1;
        b.Data.Adr = -1;
    }
    BlkStart.fill(0);
    MPolD.clear();
    Hdr = TVfkHdrRec1{};
    POLYGDATA.clear();
    Blk = TVfkBlkRec{};
    IBuf_.clear();
    IBuf.clear();
    IKey.clear();
    FPos = 0;
    FRest = false;
    iStat = 0;
    // -2 differs from every block index and from the -1 of a line without a known block.
    iBlk = -2;
    oBlk = -2;
    nInpLine = 0;
    InpStart = -1;
    Nacteno = false;
    JePolyg = false;
    // ISO 8859-2 is assumed until a CODEPAGE header line says otherwise.
    JeISO8859P2 = true;
    JeUTF8 = false;
    FVerze = 0;
    FIsDbBlok = false;
    FPhys.clear();
    FFileName = FileName;
    Finp = TxFile::openR(FileName);
    FBom = Finp->fBom() != 0;
}

bool TVFKObj::GetLine(const TLineCallback& callback) {
    // The held line is given again as it stands. SetLine does not run, so the position within its
    // values stays.
    if (Nacteno) {
        Nacteno = false;
        return iStat != -1;
    }
    // oBlk keeps the block of the previous line; SetLine sets iBlk again for definition and data
    // lines with a known name.
    oBlk = iBlk;
    iBlk = -1;
    const auto tooLong = [this](int32_t line) {
        Diag(
            Format("řádek %d - delší než %d bajtů, řádek ukončen", {line, static_cast<int64_t>(VfkMaxLine)}));
    };
    // A line waiting in FPhys is given first and is not counted again in nInpLine.
    auto readPhysical = [this, &tooLong](std::string& line) {
        if (!FPhys.empty()) {
            line.swap(FPhys);
            FPhys.clear();
            return true;
        }
        if (!Finp)
            return false;
        const int32_t before = Finp->nline();
        bool cut = false;
        line = Finp->ReadlnA(VfkMaxLine, cut);
        // An unmoved line counter means the end of the file; the text can't tell, as it is empty
        // for an empty line too.
        if (Finp->nline() == before)
            return false;
        ++nInpLine;
        if (cut)
            tooLong(nInpLine);
        return true;
    };
    std::string line;
    if (!readPhysical(line)) {
        IBuf_.clear();
        IBuf.clear();
        IKey = "KONEC";
        iStat = -1;
        FRest = false;
        return false;
    }
    // The number of the first physical line, so that messages and BlkStart point to where a joined
    // line begins.
    InpStart = nInpLine;
    // The callback gets each physical line as read, before joining and recoding.
    if (callback)
        callback(line);
    Nacteno = true;
    // The test only saves the call, since VfkJoinLines returns at once for a line without the
    // mark.
    if (!line.empty() && static_cast<unsigned char>(line.back()) == VfkMark) {
        const bool joined = VfkJoinLines(line, [&](std::string& next) {
            if (!readPhysical(next))
                return false;
            if (callback)
                callback(next);
            return true;
        });
        if (!joined)
            tooLong(InpStart);
    }
    SetLine(std::move(line));
    return true;
}

// Appends following lines as long as the text ends with the mark. It returns false when the next
// part would exceed VfkMaxLine; that part has then been read but not added, and line keeps what
// was joined before. An end of file after a mark counts as success.
bool VfkJoinLines(std::string& line, const std::function<bool(std::string&)>& next) {
    std::string following;
    while (!line.empty() && static_cast<unsigned char>(line.back()) == VfkMark) {
        line.pop_back();
        // In UTF-8 the mark is the two bytes 0xC2 0xA4; with the second one removed, the first
        // must not stay in the text.
        if (!line.empty() && static_cast<unsigned char>(line.back()) == 0xC2)
            line.back() = ' ';
        if (!next(following))
            return true;
        const std::string_view part = TrimView(following);
        if (line.size() + part.size() > VfkMaxLine)
            return false;
        line.append(part);
    }
    return true;
}

// Writes a row that VfkSplitValues can take apart again. Columns whose type starts with N go out
// bare, others in quotes with inner quotes doubled: the values 12 and a"b of types N30 and T5
// become 12;"a""b". A value without a type is quoted.
std::string VfkRowText(std::string_view blok, const std::vector<std::string>& values,
                       const std::vector<std::string>& types) {
    std::string row = "&D";
    row += blok;
    for (size_t i = 0; i < values.size(); ++i) {
        row += ';';
        if (i < types.size() && !types[i].empty() && types[i][0] == 'N') {
            row += values[i];
            continue;
        }
        row += '"';
        for (char c : values[i]) {
            row += c;
            if (c == '"')
                row += '"';
        }
        row += '"';
    }
    return row;
}

void TVFKObj::SetLine(std::string&& line) {
    IKey.clear();
    FPos = 0;
    if (line.empty()) {
        iStat = 0;
        IBuf_.clear();
        IBuf.clear();
        FRest = false;
        return;
    }
    // The whole line becomes unread values, because it may continue the row before it; NextStrPol
    // decides that.
    if (line[0] != '&') {
        iStat = -2;
        IBuf_ = std::move(line);
        IBuf = IBuf_;
        FRest = true;
        return;
    }
    // Recoding concerns files without a byte order mark, and plain ASCII lines are left alone. It
    // must happen before the line is split, so that key and values are views of the recoded text.
    if (!FBom && HasHighBytes(line)) {
        if (JeISO8859P2)
            line = RecodeHighChars(TabIso1250, line);
        else if (JeUTF8)
            line = Utf8ToCodePage(line, '?');
    }
    IBuf_ = std::move(line);
    // A lone ampersand has no kind letter and ends as -3. The min in the next lines keeps substr
    // from throwing on it.
    const char k = IBuf_.size() > 1 ? IBuf_[1] : '\0';
    iStat = k == 'H' ? 1 : k == 'B' ? 2 : k == 'D' ? 3 : -3;
    const std::string_view rest = std::string_view(IBuf_).substr(std::min<size_t>(2, IBuf_.size()));
    if (iStat < 0) {
        IBuf.assign(rest);
        FRest = false;
        return;
    }
    const size_t semi = rest.find(';');
    IKey.assign(rest.substr(0, semi));
    // "&DPAR" has no values, while "&DPAR;" has one empty value; FRest holds this difference.
    FRest = semi != std::string_view::npos;
    IBuf.assign(FRest ? rest.substr(semi + 1) : std::string_view());
    if (iStat >= 2) {
        // Data lines repeat their block's key: the name is looked up once per run of them.
        if (IKey != FBlkKey) {
            FBlkKey = IKey;
            FBlkIndex = IndexBlokuVfk(IKey);
        }
        iBlk = FBlkIndex;
    }
}

std::string_view TVFKObj::Rest() const {
    return FRest ? std::string_view(IBuf).substr(FPos) : std::string_view();
}

// Stores one header line in Hdr. With forStruct the version is checked strictly and raises an
// exception, polygon points are counted but not kept, and CODEPAGE is ignored.
void TVFKObj::ReadHeaderLine(bool forStruct) {
    const std::string value = WithoutQuotes(IBuf);
    const std::string& key = IKey;
    if (key == "VERZE") {
        Hdr.Verze.Set(value);
        if (forStruct) {
            // One digit, then '.' or nothing; 5.0 has a structure of its own, the later 5.x share one.
            const char lead = value.empty() ? '\0' : value[0];
            if (lead < '1' || lead > '5' || (value.size() > 1 && value[1] != '.'))
                throw platform::Exception("Nepodporovana verze " + value);
            // "4.1" gives 4, "5.0" gives 5, and "5" or "5.1" gives 6.
            FVerze = lead < '5' ? lead - '0' : value.size() > 2 && value.substr(2) == "0" ? 5 : 6;
        } else {
            double v = 0;
            // The whole part of the version, or -1 for an unreadable one, at which OpenOld stops.
            // The bound keeps the conversion to int32_t in range.
            FVerze = ValDouble(value, v) == 0 && !value.empty() && std::fabs(v) < 1e9 ? static_cast<int32_t>(v) : -1;
        }
    } else if (key == "VYTVORENO") {
        Hdr.VYTVORENO = GetDateTime(value);
    } else if (key == "PUVOD") {
        std::string_view rest = TrimView(value);
        const size_t sp = rest.find(' ');
        std::string first(rest.substr(0, sp));
        rest = sp == std::string_view::npos ? std::string_view() : TrimView(rest.substr(sp + 1));
        // "GEUS 15 abc" is stored as "GEUS 15" and "abc"; other origins are divided after the
        // first word.
        if (!forStruct && first == "GEUS" && !rest.empty()) {
            const size_t sp2 = rest.find(' ');
            first += ' ';
            first.append(rest.substr(0, sp2));
            rest = sp2 == std::string_view::npos ? std::string_view() : TrimView(rest.substr(sp2 + 1));
        }
        Hdr.PUVOD.Set(first);
        Hdr.Puvod1.Set(rest);
    } else if (key == "SKUPINA") {
        // A group that is present gets its own index as Id, the others keep -1. Unknown names are
        // passed over.
        for (std::string_view part : SplitSemicolons(IBuf)) {
            const int32_t i = IndexSkupinyVfk(WithoutQuotes(TrimView(part)));
            if (i >= 0)
                Hdr.SKUPINY[i].Id = i;
        }
    } else if (key == "JMENO") {
        Hdr.JMENO.Set(value);
    } else if (key == "PLATNOST") {
        const auto parts = SplitSemicolons(IBuf);
        Hdr.PLATNOSTZ = GetDateTime(WithoutQuotes(parts[0]));
        Hdr.PLATNOSTK = parts.size() > 1 ? GetDateTime(WithoutQuotes(parts[1])) : 0;
    } else if (key == "ZMENY") {
        Hdr.ZMENY = value == "1";
    } else if (key == "NAVRHY") {
        Hdr.NAVRHY = value == "1";
    } else if (key == "KATUZE" || key == "OPSUB" || key == "PAR") {
        // These flags are read for version 1 alone, so the VERZE line must come before them.
        if (FVerze == 1) {
            const int32_t flag = value == "1";
            if (key == "KATUZE")
                Hdr.KATUZE = flag;
            else if (key == "OPSUB")
                Hdr.OPSUB = flag;
            else
                Hdr.PAR = flag;
        }
    } else if (key == "POLYG") {
        JePolyg = value == "1";
    } else if (key == "POLYGDATA") {
        // Points count only after a POLYG line with the value 1. The first coordinate is Y, the
        // second X.
        if (JePolyg) {
            const auto parts = SplitSemicolons(IBuf);
            TVfkPoint p;
            ValDouble(TrimView(parts[0]), p.Y);
            if (parts.size() > 1)
                ValDouble(TrimView(parts[1]), p.X);
            if (!forStruct)
                POLYGDATA.push_back(p);
            ++Hdr.POLYG;
        }
    } else if (key == "CODEPAGE" && !forStruct) {
        // The value is compared with its quotes. The change takes effect from the next line that
        // is read.
        if (IBuf != "\"WE8ISO8859P2\"")
            JeISO8859P2 = false;
        if (IBuf == "\"UTF-8\"")
            JeUTF8 = true;
    }
}

// Reads the header and returns 8 when a KATUZE header line was itself taken as a block definition,
// -2 when a KATUZE data row is waiting, and otherwise -1, which also covers the end of the file
// and an unreadable version.
int32_t TVFKObj::OpenOld() {
    int32_t result = -1;
    for (;;) {
        if (!GetLine())
            break;
        if (iStat == 0) {
            Nacteno = false;
            continue;
        }
        if (iStat == 1) {
            Nacteno = false;
            // In versions 2 and 3 this header line lists columns, so it goes to HdrBlok and the
            // rows that follow can be decoded.
            if ((IKey == "KATUZE") && (FVerze == 2 || FVerze == 3)) {
                HdrBlok();
                result = 8;
                break;
            }
            ReadHeaderLine(false);
            if (IKey == "VERZE" && FVerze < 0)
                break;
            continue;
        }
        if (iStat == 3) {
            // The row stays held, so the caller gets it again from GetLine. Data rows of other
            // blocks at this point are skipped.
            if (iBlk == IndexBlokuVfk("KATUZE")) {
                Nacteno = true;
                result = -2;
                break;
            }
            Nacteno = false;
            continue;
        }
        Nacteno = true; // a definition or any other line ends the header and waits for the caller
        break;
    }
    // The points are placed right behind the header record; Len is their number, not a size in
    // bytes.
    if (Hdr.POLYG > 0) {
        Hdr.APOLYGDATA.Adr = sizeof(TVfkHdrRec1);
        Hdr.APOLYGDATA.Len = Hdr.POLYG;
    }
    return result;
}

// Builds Blk and PolD from the current definition line. True means that the definition was newly
// stored in BlkA. False does not mean that Blk is unusable: for an unknown or repeated block it is
// filled as well. A refusal for too many columns shows in FRefused.
bool TVFKObj::HdrBlok() {
    Blk = TVfkBlkRec{};
    FRefused = false;
    const int32_t id = IndexBlokuVfk(IKey);
    Blk.Kod.Set(IKey);
    Blk.ID = id;
    int32_t cols = 0;
    for (std::string_view def : SplitSemicolons(IBuf)) {
        def = TrimView(def);
        if (def.empty())
            continue;
        if (cols == VfkMaxCols) {
            // The total is the columns so far, this one, and one for each semicolon behind it. The
            // pointer difference is valid because def is a view into IBuf.
            const int32_t total = cols + 1 + static_cast<int32_t>(std::count(IBuf.begin() + (def.data() - IBuf.data()), IBuf.end(), ';'));
            Diag(Format("řádek %d - blok %s má %d sloupců, nejvýše %d, blok vynechán",
                        {InpStart, IKey, total, VfkMaxCols}));
            Blk = TVfkBlkRec{};
            FRefused = true;
            return false;
        }
        const size_t sp = def.find(' ');
        const std::string_view name = def.substr(0, sp);
        const std::string_view type = sp == std::string_view::npos ? std::string_view() : TrimView(def.substr(sp + 1));
        TVfkPolDsc& d = PolD[cols];
        d = TVfkPolDsc{};
        d.Kod_ID = static_cast<uint16_t>(id < 0 ? 0xFFFF : id);
        d.jmeno.Set(name);
        d.TypO = d.TypI = type.empty() ? ' ' : type[0];
        // "N9.2" gives the length 9 and 2 decimals, "N30" gives 30 and 0.
        const std::string_view num = type.empty() ? type : type.substr(1);
        const size_t dot = num.find('.');
        int32_t delO = 0, des = 0;
        ParseUnsigned(num.substr(0, dot), delO);
        if (dot != std::string_view::npos)
            ParseUnsigned(num.substr(dot + 1), des);
        // Larger numbers are held at 65535, since the cast alone would wrap them to a small
        // length.
        d.DelO = d.DelI = static_cast<uint16_t>(std::min(delO, 0xFFFF));
        d.Des = static_cast<uint16_t>(std::min(des, 0xFFFF));
        SetColumnType(d, name);
        // The offset is the sum of the widths before it: columns N30, N4 and D get 0, 8 and 10.
        d.adr = static_cast<uint16_t>(Blk.Data.Len);
        Blk.Data.Len += d.len;
        ++cols;
    }
    Blk.Cols = cols;
    Blk.Dsc.Len = static_cast<int32_t>(sizeof(TVfkPolDsc)) * cols;
    Blk.Rows = 0;
    // ICO and NAZEV are decoded as text whatever their declared type. BlkIndexOf searches up to
    // Blk.Cols, so this must follow its assignment.
    if (IKey == "OPSUB") {
        if (const int32_t i = BlkIndexOf("ICO"); i >= 0)
            PolD[i].TypI = 'C', PolD[i].DTyp = vfkStr63, PolD[i].DelI = 10, PolD[i].len = 10;
        if (const int32_t i = BlkIndexOf("NAZEV"); i >= 0)
            PolD[i].TypI = 'C', PolD[i].DTyp = vfkStr63, PolD[i].DelI = 255, PolD[i].len = 255;
    }
    // The first definition of a block wins; a later one does not replace the stored layout.
    if (id < 0 || BlkA[id].Data.Adr != -1)
        return false;
    BlkStart[id] = InpStart;
    // The address is taken before the append, so it is where this block's descriptors begin in
    // MPolD. LoadBlock copies them back from there.
    Blk.Data.Adr = static_cast<int32_t>(MPolD.size());
    MPolD.append(reinterpret_cast<const char*>(PolD.data()), static_cast<size_t>(Blk.Dsc.Len));
    BlkA[id] = Blk;
    return true;
}

// Makes an earlier definition current again. The block must have been stored, otherwise the
// address is -1. The row count starts again from the stored 0.
void TVFKObj::LoadBlock(int32_t id) {
    Blk = BlkA[id];
    std::memcpy(static_cast<void*>(PolD.data()), MPolD.data() + Blk.Data.Adr, static_cast<size_t>(Blk.Dsc.Len));
}

// Moves to the next block that can be read. After a definition line the rows follow; when a data
// row of a known block comes without one, its layout is loaded and the row itself is held for
// GetBlokLine.
bool TVFKObj::StartBlok() {
    Blk = TVfkBlkRec{};
    bool skipping = false;
    while (GetLine()) {
        if (iStat == 2) {
            Nacteno = false;
            HdrBlok();
            if (FRefused) {
                skipping = true;
                continue;
            }
            FIsDbBlok = TestDbBlok(TypImportu, IKey);
            return true;
        }
        // While skipping, a row of the same block as the line before it is passed over. This drops
        // the rows behind a refused definition even if an earlier definition of that block is
        // stored.
        if (iStat == 3 && iBlk >= 0 && BlkA[iBlk].Dsc.Len != 0 && !(skipping && iBlk == oBlk)) {
            LoadBlock(iBlk);
            FIsDbBlok = TestDbBlok(TypImportu, IKey);
            Nacteno = true;
            return true;
        }
        Nacteno = false;
        skipping = true;
    }
    return false;
}

bool TVFKObj::GetBlokLine() {
    // Set before the first value is taken, so that NextStrPol raises it to column 0.
    IPol = -1;
    if (!GetLine())
        return false;
    if (iStat == 3) {
        Nacteno = false;
        ++Blk.Rows;
        return true;
    }
    // A header or definition line ends the block and is kept for the next reader; other lines are
    // consumed.
    Nacteno = iStat == 1 || iStat == 2;
    return false;
}

// Takes the value at pos and moves pos behind its semicolon. rest says whether another value
// follows, which pos alone can't: "a;" gives "a" and then an empty value.
bool VfkTakeValue(std::string_view buf, size_t& pos, bool& rest, std::string& value) {
    if (!rest)
        return false;
    auto piece = [&](size_t& from) {
        const size_t semi = buf.find(';', from);
        std::string_view p = buf.substr(from, semi == std::string_view::npos ? std::string_view::npos : semi - from);
        if (semi == std::string_view::npos) {
            from = buf.size();
            rest = false;
        } else {
            from = semi + 1;
        }
        return p;
    };
    const size_t start = pos;
    std::string_view p = piece(pos);
    value.clear();
    if (p.empty() || p[0] != '"') {
        value.assign(p);
        return true;
    }
    // A semicolon inside quotes does not end the value, so the piece grows until it closes or the
    // text ends. In "a;b";5 the first piece is "a, the second try gives "a;b", and pos then stands
    // at 5.
    while (!QuotedClosed(p) && rest) {
        piece(pos);
        // pos already stands behind the separator, hence the minus one; the last piece has none.
        p = buf.substr(start, (rest ? pos - 1 : buf.size()) - start);
    }
    if (p == "\"\"")
        return true;
    std::string_view inner = p.substr(1);
    // A value that is still open at the end of the text has no closing quote to remove.
    if (QuotedClosed(p))
        inner.remove_suffix(1);
    for (size_t i = 0; i < inner.size(); ++i) {
        value += inner[i];
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
            ++i;
    }
    return true;
}

std::vector<std::string> VfkSplitValues(std::string_view data) {
    std::vector<std::string> values;
    size_t pos = 0;
    // Starting with true makes empty data give one empty value, not none.
    bool rest = true;
    std::string v;
    while (VfkTakeValue(data, pos, rest, v))
        values.push_back(v);
    return values;
}

bool TVFKObj::TakeValue() {
    return VfkTakeValue(IBuf, FPos, FRest, WPol);
}

bool TVFKObj::NextStrPol() {
    if (TakeValue()) {
        ++IPol;
        return true;
    }
    // Another line is read only while the row has fewer values than the block has columns; a full
    // row leaves the next line alone.
    if (IPol + 1 >= Blk.Cols || !GetLine())
        return false;
    if (iStat == -2) {
        Nacteno = false;
        if (TakeValue()) {
            ++IPol;
            return true;
        }
        return false;
    }
    // The line read in search of more values belongs to someone else, so it is held for the next
    // GetLine. Empty lines and a bare ampersand are dropped.
    Nacteno = !(iStat == 0 || (iStat == -3 && IBuf.empty()));
    return false;
}

// Decodes the next value by the internal type letter and sets TypD to say which member of BPol
// holds it. The text stays in WPol. A value beyond the last column gets vfkNone but is still
// counted in IPol.
bool TVFKObj::NextBinPol() {
    if (!NextStrPol())
        return false;
    PErr = 0;
    BPol = TVarDataTyp{};
    const char t = IPol < Blk.Cols ? PolD[IPol].TypI : '\0';
    int64_t v = 0;
    double f = 0;
    switch (t) {
    case 'C':
        TypD = vfkStr63;
        BPol.tC.Set(WPol);
        break;
    case 'D':
        TypD = vfkDateTime;
        // A bad date shows in datErr, not in PErr.
        BPol.tD = GetDateTime(WPol);
        break;
    case 'F':
        TypD = vfkReal8;
        PErr = ValDouble(WPol, f);
        BPol.tF = f;
        break;
    case 'L':
        TypD = vfkInt32;
        PErr = VfkValInt64(WPol, v);
        if (PErr == 0 && (v < INT32_MIN || v > INT32_MAX))
            PErr = 1, v = 0;
        BPol.tL = static_cast<int32_t>(v);
        break;
    case 'W':
        TypD = vfkInt16;
        PErr = VfkValInt64(WPol, v);
        // A number that parsed but does not fit gives 0 and an error: "70000" in a 16-bit column
        // sets PErr to 1.
        if (PErr == 0 && (v < INT16_MIN || v > INT16_MAX))
            PErr = 1, v = 0;
        BPol.tW = static_cast<int16_t>(v);
        break;
    case 'X':
        TypD = vfkInt64;
        PErr = VfkValInt64(WPol, v);
        BPol.tX = PErr == 0 ? v : 0;
        break;
    case 'M':
        TypD = vfkMemoDsc;
        // Only the length is set, one more than the text; the characters have to be taken from
        // WPol.
        BPol.tM.Len = static_cast<int32_t>(WPol.size()) + 1;
        break;
    default:
        TypD = vfkNone;
        break;
    }
    return true;
}

// The comparison is exact. Column names are stored cut to 19 characters, so a longer name is not
// found.
int32_t TVFKObj::BlkIndexOf(std::string_view name) const {
    for (int32_t i = 0; i < Blk.Cols; ++i)
        if (PolD[i].jmeno.Get() == name)
            return i;
    return -1;
}

// Reads day.month.year with an optional hour:minute and optional seconds. Both an empty text and a
// bad one give 0; datErr is true just for the bad one. "1.1.1900 12:00" gives 2.5.
double TVFKObj::GetDateTime(std::string_view s) {
    datErr = false;
    s = TrimView(s);
    if (s.empty())
        return 0;
    const size_t sp = s.find(' ');
    const std::string_view date = s.substr(0, sp);
    const std::string_view time = sp == std::string_view::npos ? std::string_view() : TrimView(s.substr(sp + 1));
    int32_t day = 0, month = 0, year = 0;
    const size_t p1 = date.find('.');
    const size_t p2 = p1 == std::string_view::npos ? p1 : date.find('.', p1 + 1);
    if (p2 == std::string_view::npos || !ParseUnsigned(date.substr(0, p1), day) ||
        !ParseUnsigned(date.substr(p1 + 1, p2 - p1 - 1), month) || !ParseUnsigned(date.substr(p2 + 1), year) ||
        !VfkValidDate(year, month, day)) {
        datErr = true;
        return 0;
    }
    double t = 0;
    if (!time.empty()) {
        int32_t h = 0, m = 0, sec = 0;
        const size_t q1 = time.find(':');
        const size_t q2 = q1 == std::string_view::npos ? q1 : time.find(':', q1 + 1);
        const bool ok = q1 != std::string_view::npos && ParseUnsigned(time.substr(0, q1), h) &&
                        ParseUnsigned(time.substr(q1 + 1, q2 == std::string_view::npos ? q2 : q2 - q1 - 1), m) &&
                        (q2 == std::string_view::npos || ParseUnsigned(time.substr(q2 + 1), sec)) && h < 24 &&
                        m < 60 && sec < 60;
        if (!ok) {
            datErr = true;
            return 0;
        }
        t = (h * 3600 + m * 60 + sec) / 86400.0;
    }
    const double days = VfkEncodeDate(year, month, day);
    // Before 30 December 1899 the time is subtracted, as VfkDecodeDateTime expects: 29 December
    // 1899, 06:00 is -1.25.
    return days >= 0 ? days + t : days - t;
}

// Decides whether an import of the given kind takes the block. Kind -1 is tested first, so it
// takes even the blocks of NikdyBloky; a kind without a case takes everything else.
bool TVFKObj::TestDbBlok(int32_t kind, std::string_view blok) {
    if (kind == -1)
        return true;
    if (InList(NikdyBloky, blok))
        return false;
    switch (kind) {
    case 1:
        return !InList(SeznamA, blok);
    case 2:
        return InList(SeznamA, blok) || InList(Druh2Bloky, blok);
    case 3:
        return !InList(SeznamA, blok) && blok != "ADROBJ";
    case 4:
        return !InList(Druh4Bloky, blok);
    case 5:
        return !InList(Druh4Bloky, blok) && blok != "JPV";
    case 6:
        return blok == "JPV" || blok == "TYPRAV";
    default:
        return true;
    }
}

void TVFKObj::NovyStavPar(const std::function<void(TVFKObj&)>& callback) {
    while (GetLine()) {
        // Must be cleared before the callback: taking values may read one line too far and set the
        // flag again to hold that line.
        Nacteno = false;
        if (iStat == 2) {
            HdrBlok();
        } else if (iStat == 3 && iBlk == 0) {
            // Definitions of other blocks may have replaced the current layout since PAR was
            // defined, so it is loaded again before the row is decoded.
            if (Blk.ID != 0 && BlkA[0].Dsc.Len != 0)
                LoadBlock(0);
            IPol = -1;
            callback(*this);
        }
    }
}

// Runs through the rest of the file to fill BlkStart and BlkA. The reader then stands at the end,
// so reading the rows needs a new InitOpenOld, which clears both.
void TVFKObj::NaplnBlkStart() {
    while (GetLine()) {
        Nacteno = false;
        if (iStat == 2)
            HdrBlok();
    }
}

} // namespace tarvo
