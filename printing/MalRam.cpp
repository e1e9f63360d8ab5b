/*
 * Compiles the text lines of a frame description into a flat list of commands with packed page
 * coordinates, and replays that list into a drawing source. Parsing keeps a running pen, text
 * colour and font and stores full copies of them in the list, so painting rebuilds the same state
 * from the records. Scale, centre and left-top must be set before painting, and for a map sheet
 * the scale comes before the centre, because the corners depend on it. The printer picture shows
 * what the drawing source already holds, so painting comes first.
 */
#include "printing/MalRam.h"

#include "display/DGBroker_Export.h"
#include "display/DGBroker_View.h"
#include "display/GdsPm.h"
#include "foundation/DSysUtil_DateTime.h"
#include "foundation/DSysUtil_Files.h" // AppDir, AddPathDelim
#include "foundation/DSysUtil_Numbers.h"
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "foundation/DSysUtil_Text.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Utf8.h"
#include "platform/qtprint/PictureDevice.h"
#include "transform/DatKlice.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

namespace tarvo {

namespace {

// The number decides which type the 16-byte block holds. The Add call that writes a record and the
// case in Paint that reads it must agree on that type, for example CmdLine with TMapRamLine.
enum : int32_t {
    CmdLinePar = 1,
    CmdTxColor = 2,
    CmdTxPar = 3,
    CmdLine = 4,
    CmdRect = 5,
    CmdText = 6,
    CmdKrizky = 7,
    CmdImage = 9,
    CmdXY = 10
};

// The starting pen of both the compiler and the painter; pen colour 15 is also what TXCOLOR stores
// when it is given 0.
constexpr TDispHdr DefaultHdr() {
    TDispHdr h;
    h.PenC = 15;
    h.PenW = 4;
    return h;
}

TFontDescEx DefaultFont() {
    TFontDescEx f;
    f.Fd.iFont = 1;
    f.Fd.Styl = 4;
    f.Fd.Height = 2;
    f.Centr = 1;
    return f;
}

// Blanks inside the text go too, so "1 250" is read as 1250.
std::string NoBlanks(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != ' ' && c != '\t')
            r += c;
    return r;
}

// The whole text must be a number that fits 32 bits: "12x", an empty text and an overflow all give
// no value, and the caller then keeps its default.
std::optional<int32_t> ReadInt(std::string_view s) {
    const std::string t = NoBlanks(s);
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return v;
}

std::optional<double> ReadNum(std::string_view s) {
    return ReadFloatComma(NoBlanks(s));
}

// Out-of-range values saturate instead of wrapping: 70000 for a uint16_t gives 65535. Halves go to
// the even neighbour in the default rounding mode, so 2.5 gives 2.
template <class T> T RoundTo(double v) {
    const double r = std::nearbyint(v);
    const double lo = double(std::numeric_limits<T>::min()), hi = double(std::numeric_limits<T>::max());
    return T(r < lo ? lo : r > hi ? hi : r);
}

// J of the label justification codes: 1 for the left column, -1 for the right one.
int32_t Jx(uint8_t code) {
    switch (code) {
    case 1:
    case 4:
    case 7:
        return 1;
    case 3:
    case 6:
    case 9:
        return -1;
    default:
        return 0;
    }
}

std::string Today(const std::string& pattern) {
    return FormatDateTime(pattern, LocalNow());
}

} // namespace

// The offset is limited to 23 bits so that it survives the shift past the anchor byte. 12.5 mm
// from anchor E (2) becomes 1250, then 1250 * 256 + 2 = 320002. The shift is done unsigned so that
// negative offsets keep their bit pattern; Page gets them back with a signed shift.
int32_t PackRamCord(uint8_t anchor, double offsetMM) {
    constexpr int32_t Limit = (1 << 23) - 1;
    int32_t v = RoundTo<int32_t>(offsetMM * 100);
    v = v > Limit ? Limit : v < -Limit ? -Limit : v;
    return int32_t(uint32_t(v) << 8) | anchor;
}

// The letter is matched in upper case, which ParseLine provides. "E-5" gives anchor E with -500
// hundredths, and a lone "C" gives the middle with offset 0.
int32_t ParseRamCord(std::string_view s) {
    const std::string t = NoBlanks(s);
    uint8_t anchor = RamAnchorNone;
    std::string_view rest = t;
    if (!rest.empty() && (rest[0] == 'B' || rest[0] == 'C' || rest[0] == 'E')) {
        anchor = rest[0] == 'B' ? RamAnchorB : rest[0] == 'C' ? RamAnchorC : RamAnchorE;
        rest.remove_prefix(1);
    }
    return PackRamCord(anchor, ReadNum(rest).value_or(0));
}

// A statement of the description: its keyword and its arguments.
struct TRamStatement {
    std::string Key;
    std::vector<std::string> Args;

    // A missing argument gives nullptr or no value, just as an unreadable number does, so the
    // statements handle both by keeping their default.
    const std::string* Arg(size_t i) const { return i < Args.size() ? &Args[i] : nullptr; }
    std::optional<double> Num(size_t i) const { return i < Args.size() ? ReadNum(Args[i]) : std::nullopt; }
    std::optional<int32_t> Int(size_t i) const { return i < Args.size() ? ReadInt(Args[i]) : std::nullopt; }
    // An integer argument within lo..hi.
    std::optional<int32_t> IntIn(size_t i, int32_t lo, int32_t hi) const {
        const auto v = Int(i);
        // A value outside the range is dropped, not moved to the nearest limit.
        return v && *v >= lo && *v <= hi ? v : std::nullopt;
    }
};

namespace {

// XY looks furthest, at seven arguments; whatever follows the sixteenth is dropped.
constexpr size_t MaxArgs = 16;

// Keyword before the first "=", upper-cased and compared whole; arguments cut at ",", upper-cased;
// TEXT keeps the rest after its second argument as written.
std::optional<TRamStatement> ParseLine(const std::string& raw);

} // namespace

TMalRamCl0::TMalRamCl0(platform::TReceiverId aOwn) : FOwn(aOwn) {
    Clear();
}

TMalRamCl0::~TMalRamCl0() = default;

// Scale, centre, left-top and FStat stay, so a new description can be loaded into a frame that is
// already placed.
void TMalRamCl0::Clear() {
    ms.clear();
    Dh = DefaultHdr();
    DhT = DefaultHdr();
    Fd = DefaultFont();
}

void TMalRamCl0::SetLeftTop(const TDPoint& Value) {
    FLT = Value;
    FStat |= 4;
}

std::string TMalRamCl0::GetTxN(const TMalRamRec& r) {
    return r.TxA.empty() ? std::string() : AnsiToUtf8(r.TxA);
}

bool TMalRamCl0::StrToTxN(const std::string& s, TMalRamRec& r) {
    // The conversion comes before the cut, so the limit counts bytes of the ANSI text, not of the
    // UTF-8 source.
    r.TxA = Utf8ToAnsi(s);
    if (r.TxA.size() > MaxRamText)
        r.TxA.resize(MaxRamText);
    return !r.TxA.empty();
}

// The block is copied byte by byte into the 16 bytes of d, so data must be trivially copyable and
// size at most 16; a larger parameter type needs a larger d.
void TMalRamCl0::Add(int32_t Cmd, const void* data, size_t size, const std::string& text) {
    TMalRamRec r;
    r.Cmd = Cmd;
    std::memcpy(r.d, data, size);
    r.TxA = text;
    ms.push_back(std::move(r));
}

namespace {

std::string UpperArg(std::string_view s) {
    return platform::UpperCaseUtf8(s);
}

// Blank lines and lines starting with ";" give no statement. A line without "=" is a keyword with
// no arguments, so a plain "RAM" works with its default width.
std::optional<TRamStatement> ParseLine(const std::string& raw) {
    const std::string line = TrimA(raw);
    if (line.empty() || line[0] == ';')
        return std::nullopt;
    TRamStatement s;
    const size_t eq = line.find('=');
    s.Key = UpperAsciiA(line.substr(0, eq));
    std::string rest = eq == std::string::npos ? std::string() : TrimA(line.substr(eq + 1));
    const bool text = s.Key == "TEXT";
    while (!rest.empty() && s.Args.size() < MaxArgs) {
        // The rest is taken before the comma search, so "TEXT=5,10,Plan A, part 2" keeps "Plan A,
        // part 2" as one argument with its case and comma.
        if (text && s.Args.size() == 2) {
            s.Args.push_back(rest);
            break;
        }
        rest = TrimLeftCharA(rest, ' ');
        // An empty argument between two commas is kept, so later ones hold their positions: "3,,2"
        // gives "3", "" and "2". Nothing is added after a trailing comma, which matters where
        // arguments are counted.
        const size_t comma = rest.find(',');
        s.Args.push_back(UpperArg(rest.substr(0, comma)));
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    return s;
}

TMapRamLine RamLine(uint8_t a1, double x1, uint8_t b1, double y1, uint8_t a2, double x2, uint8_t b2,
                    double y2) {
    return {{PackRamCord(a1, x1), PackRamCord(b1, y1)}, {PackRamCord(a2, x2), PackRamCord(b2, y2)}};
}

} // namespace

// The three state records come first, so even a list with no LINEPAR, TXCOLOR or TXPAR carries its
// full starting state.
void TMalRamCl0::LoadFromStrings(const std::vector<std::string>& lines) {
    Clear();
    Add(CmdLinePar, &Dh, sizeof Dh);
    Add(CmdTxColor, &DhT, sizeof DhT);
    Add(CmdTxPar, &Fd, sizeof Fd);
    for (const auto& line : lines)
        if (const auto s = ParseLine(line))
            Execute(*s);
}

// Unknown keywords and statements with the wrong number of arguments fall through without adding a
// command.
void TMalRamCl0::Execute(const TRamStatement& s) {
    const auto& a = s.Args;
    constexpr uint8_t N = RamAnchorNone, B = RamAnchorB, E = RamAnchorE;
    if ((s.Key == "LINE" || s.Key == "RECT") && a.size() == 4) {
        const TMapRamLine li{{ParseRamCord(a[0]), ParseRamCord(a[1])},
                             {ParseRamCord(a[2]), ParseRamCord(a[3])}};
        Add(s.Key == "LINE" ? CmdLine : CmdRect, &li, sizeof li);
    } else if (s.Key == "TEXT" && a.size() >= 3) {
        TMalRamRec r;
        if (StrToTxN(a[2], r)) {
            const TMalRamTextA t{{ParseRamCord(a[0]), ParseRamCord(a[1])}};
            Add(CmdText, &t, sizeof t, r.TxA);
        }
    } else if (s.Key == "LINEPAR") {
        // Each argument is taken on its own, and a missing or out-of-range one leaves the value
        // from the previous LINEPAR. "LINEPAR=3,,2" changes colour and style but keeps the width.
        // The record then holds the whole header, not the difference.
        if (const auto v = s.IntIn(0, 0, 254))
            Dh.PenC = uint8_t(*v);
        if (const auto v = s.IntIn(1, 0, 31))
            Dh.PenW = uint8_t(*v);
        if (const auto v = s.IntIn(2, 0, 20))
            Dh.PenS = uint16_t(*v);
        Add(CmdLinePar, &Dh, sizeof Dh);
    } else if (s.Key == "TXPAR") {
        AddFont(s);
    } else if (s.Key == "TXCOLOR" && !a.empty()) {
        if (const auto v = s.IntIn(0, 0, 254))
            DhT.PenC = uint8_t(*v == 0 ? 15 : *v);
        if (const auto v = s.IntIn(1, 0, 254))
            DhT.BruC = uint8_t(*v);
        Add(CmdTxColor, &DhT, sizeof DhT);
    } else if (s.Key == "KRIZKY") {
        // The arm length is stored in hundredths of a millimetre; without an argument it is 2 mm,
        // stored as 200.
        const int32_t vel = RoundTo<int32_t>(s.Num(0).value_or(2) * 100);
        Add(CmdKrizky, &vel, sizeof vel);
    } else if (s.Key == "RAM" || s.Key == "ROHY") {
        // RAM draws the four edges, each running w past both corners. ROHY draws two strokes of
        // length w from each corner into the frame. Both become ordinary line commands, so they
        // use the pen set by the last LINEPAR and follow the frame's size when painted.
        const double w = s.Num(0).value_or(5);
        const std::vector<TMapRamLine> lines =
            s.Key == "RAM"
                ? std::vector<TMapRamLine>{RamLine(N, -w, N, 0, E, w, N, 0), RamLine(E, 0, B, -w, E, 0, E, w),
                                           RamLine(E, w, E, 0, B, -w, E, 0), RamLine(B, 0, E, w, B, 0, B, -w)}
                : std::vector<TMapRamLine>{RamLine(N, 0, N, w, N, 0, N, 0),  RamLine(N, 0, N, 0, N, w, N, 0),
                                           RamLine(E, -w, N, 0, E, 0, N, 0), RamLine(E, 0, N, 0, E, 0, N, w),
                                           RamLine(E, -w, E, 0, E, 0, E, 0), RamLine(E, 0, E, 0, E, 0, E, -w),
                                           RamLine(N, 0, E, -w, N, 0, E, 0), RamLine(N, 0, E, 0, N, w, E, 0)};
        for (const auto& li : lines)
            Add(CmdLine, &li, sizeof li);
    } else if (s.Key == "XY" && a.size() >= 2) {
        AddXY(s);
    } else if (s.Key == "IMAGE" && a.size() >= 3) {
        AddImage(s);
    }
}

// Arguments left out keep their earlier values. Height is stored in hundredths (2.5 gives 250) and
// rotation in tenths (45 gives 450).
void TMalRamCl0::AddFont(const TRamStatement& s) {
    if (const auto* name = s.Arg(0); name && !name->empty())
        Fd.Fd.iFont = uint8_t(FontNameIndex(*name));
    if (const auto h = s.Num(1))
        Fd.Fd.Height = RoundTo<uint16_t>(*h * 100);
    if (const auto r = s.Num(2))
        Fd.Fd.Rotace = RoundTo<int16_t>(*r * 10);
    if (const auto c = s.Int(3))
        Fd.Centr = uint8_t(*c);
    // Without a style no record is added and the background argument is not read, so texts that
    // follow are still painted with the font of the last record.
    const auto* style = s.Arg(4);
    if (!style || style->empty())
        return; // kept for the next TXPAR that has a style
    // The style is rebuilt from zero: the low four bits hold the weight (4 or 7) and 16, 32 and 64
    // are flags. "B+I" gives 7 + 16 = 23. Masking with 0xF0 lets a weight word come after the
    // flags without clearing them.
    Fd.Fd.Styl = 0;
    std::string words = *style;
    while (!words.empty()) {
        const std::string w = TrimA(CutFirstW(words, "+"));
        switch (w.empty() ? ' ' : w[0]) {
        case 'B':
            Fd.Fd.Styl = uint8_t((Fd.Fd.Styl & 0xF0) | 7);
            break;
        case 'N':
            Fd.Fd.Styl = uint8_t((Fd.Fd.Styl & 0xF0) | 4);
            break;
        case 'I':
            Fd.Fd.Styl |= 16;
            break;
        case 'U':
            Fd.Fd.Styl |= 32;
            break;
        case 'S':
            Fd.Fd.Styl |= 64;
            break;
        default:
            break;
        }
    }
    if (const auto* bg = s.Arg(5)) {
        const std::string b = TrimA(*bg);
        Fd.Transp = b.empty() ? 0 : b[0] == 'B' ? 2 : b[0] == 'O' ? 1 : 0;
    }
    // A style that names no weight, such as "I", gets the one of "N": 16 + 4 = 20.
    if ((Fd.Fd.Styl & 0x0F) == 0)
        Fd.Fd.Styl |= 4;
    Add(CmdTxPar, &Fd, sizeof Fd);
}

void TMalRamCl0::AddXY(const TRamStatement& s) {
    TMalRamPisXY xy;
    xy.P = {ParseRamCord(s.Args[0]), ParseRamCord(s.Args[1])};
    // A shift outside 0 to 100 mm, both ends excluded, leaves the default of 50 hundredths, that
    // is 0.5 mm.
    if (const auto v = s.Num(2); v && *v > 0 && *v < 100)
        xy.pos = RoundTo<uint16_t>(*v * 100);
    if (const auto v = s.IntIn(3, 0, 10))
        xy.Des = uint8_t(*v);
    if (const auto v = s.IntIn(4, 0, 9))
        xy.cenX = uint8_t(*v);
    if (const auto v = s.IntIn(5, 0, 9))
        xy.cenY = uint8_t(*v);
    // The presence of a seventh argument turns the prefixes on; its value is not read.
    xy.TxXY = s.Args.size() >= 7;
    Add(CmdXY, &xy, sizeof xy);
}

// The name arrives in upper case from ParseLine, which is why the lookup must ignore case. The
// name is tried as written first, then in the current folder, RamPath and the program's folder,
// and the first hit wins. This happens while compiling, so RamPath must be set before
// LoadFromStrings.
std::string TMalRamCl0::FindImage(const std::string& name) const {
    if (auto f = platform::FindFileNoCase(name); !f.empty())
        return f;
    if (std::filesystem::path(name).is_absolute())
        return {};
    // With the error code a failing current_path gives an empty path instead of an exception, and
    // the loop skips empty folders.
    std::error_code ec;
    const std::string cwd = std::filesystem::current_path(ec).string();
    for (const std::string& dir : {cwd, RamPath, AppDir()})
        if (!dir.empty())
            if (auto f = platform::FindFileNoCase(AddPathDelim(dir) + name); !f.empty())
                return f;
    return {};
}

void TMalRamCl0::AddImage(const TRamStatement& s) {
    const std::string file = FindImage(TrimA(s.Args[2]));
    TMalRamRec r;
    // An image that is not found adds no command; the rest of the description is compiled as
    // usual.
    if (file.empty() || !StrToTxN(file, r))
        return;
    TMalRamImage im;
    im.P = {ParseRamCord(s.Args[0]), ParseRamCord(s.Args[1])};
    im.scale = float(s.Num(3).value_or(1));
    if (const auto c = s.IntIn(4, 1, 9))
        im.centr = uint8_t(*c);
    Add(CmdImage, &im, sizeof im, r.TxA);
}

// One run of Maluj: the painter's own headers and font, the world-to-page fit and the corners.
class TMalRamCl0::TPainter {
public:
    // Fits the world corners left-top, right-top and right-bottom to the same corners on the page,
    // giving W2P for the crosses. FPm is dereferenced here, so Maluj checks it first.
    explicit TPainter(TMalRamCl0& f) : F(f), Pm(*f.FPm) {
        const TDPoint src[3] = {F.LH, F.PH, F.PD};
        const double top = F.FLT.Y, left = F.FLT.X;
        const TDPoint dst[3] = {{top, -left}, {top, -left - F.FSirka}, {top + F.FVyska, -left - F.FSirka}};
        TDPoint res[3];
        TKlicErr err;
        PocitejKlicPodobny(src, dst, res, W2P, err, 3);
    }

    void Run() {
        // The source is emptied first, so painting again replaces the earlier result instead of
        // adding to it.
        Pm.Clear();
        for (const auto& r : F.ms)
            Paint(r);
    }

private:
    // Turns a packed coordinate into a drawing point whose X runs down the page and whose Y falls
    // to the right. With left 20 mm and width 500 mm, "E-5" for x gives 495 and so Y = -515.
    // Anchor B and no anchor both measure from the left or top edge. The size is added here, not
    // while compiling, so one list serves any frame size.
    TDPoint Page(const TMapRamCord& c) const {
        const auto axis = [](int32_t v, double size) {
            const double off = double(v >> 8) / 100;
            switch (v & 0xFF) {
            case RamAnchorE:
                return off + size;
            case RamAnchorC:
                return off + size / 2;
            default:
                return off;
            }
        };
        return {F.FLT.Y + axis(c.Y, F.FVyska), -(F.FLT.X + axis(c.X, F.FSirka))};
    }

    void Line(const TDPoint& a, const TDPoint& b) {
        const TDPoint v[2] = {a, b};
        Pm.AddPolyL(2, v, Dh.PenC, Dh.PenW, Dh.PenS);
    }

    void Text(const TDPoint& p, const std::string& utf8) {
        const std::string ansi = Utf8ToAnsi(utf8);
        if (!ansi.empty())
            Pm.AddTxtD(p, ansi, DhT, Fd);
    }

    // State commands change what the drawing commands after them use, so the records must be
    // painted in list order. Unknown numbers are skipped.
    void Paint(const TMalRamRec& r) {
        switch (r.Cmd) {
        case CmdLinePar:
            Dh = r.Get<TDispHdr>();
            break;
        case CmdTxColor:
            DhT = r.Get<TDispHdr>();
            break;
        case CmdTxPar:
            Fd = r.Get<TFontDescEx>();
            break;
        case CmdLine: {
            const auto li = r.Get<TMapRamLine>();
            Line(Page(li.P1), Page(li.P2));
            break;
        }
        case CmdRect: {
            const auto li = r.Get<TMapRamLine>();
            Pm.AddRectA(Page(li.P1), Page(li.P2), Dh);
            break;
        }
        case CmdText:
            Text(Page(r.Get<TMalRamTextA>().P), Variable(GetTxN(r)));
            break;
        case CmdKrizky:
            Crosses(r.Get<int32_t>() / 100.0);
            break;
        case CmdImage: {
            const auto im = r.Get<TMalRamImage>();
            Pm.AddImage(Page(im.P), GetTxN(r), im.scale, im.centr);
            break;
        }
        case CmdXY:
            Labels(r.Get<TMalRamPisXY>());
            break;
        default:
            break;
        }
    }

    // A text is replaced when the whole of it is a variable name; "$DATE" inside a longer text
    // stays as it is. An unknown name comes back in upper case, and date and time are those of the
    // painting, not of the compiling.
    std::string Variable(const std::string& t) {
        if (t.empty() || t[0] != '$')
            return t;
        const std::string v = platform::UpperCaseUtf8(t);
        TListKrovak1 l;
        const auto& fs = RecordsCtx().UserFormatSettings;
        if (v == "$MAPLIST")
            return F.FMer == 50000 ? F.FJm50 : F.FJm50 + " " + F.FList;
        if (v == "$MERITKO")
            return platform::Format("1 : %d", {F.FMer});
        // The centre moved by one whole sheet falls in the middle of the neighbour. World X grows
        // downwards and Y to the left, so the upper neighbour is at -X and the left one at +Y. The
        // names go through a local l, which leaves the frame's own sheet record alone.
        if (v == "$MAPL_H")
            return F.MapList({F.FCenter.X - F.FRoz.X, F.FCenter.Y}, l);
        if (v == "$MAPL_D")
            return F.MapList({F.FCenter.X + F.FRoz.X, F.FCenter.Y}, l);
        if (v == "$MAPL_L")
            return F.MapList({F.FCenter.X, F.FCenter.Y + F.FRoz.Y}, l);
        if (v == "$MAPL_P")
            return F.MapList({F.FCenter.X, F.FCenter.Y - F.FRoz.Y}, l);
        if (v == "$TIME")
            return Today(fs.ShortTimeFormat);
        if (v == "$DATETIME")
            return Today(fs.ShortDateFormat + " " + fs.ShortTimeFormat);
        if (v == "$DATE")
            return Today(fs.ShortDateFormat);
        return v;
    }

    // Crosses inside the sheet and half crosses on its edges; none on the corners.
    void Crosses(double a) {
        const double k = F.FKrok;
        // The spacing is 0 before a scale is set and for scales below 10; going on would divide by
        // zero.
        if (k <= 0)
            return;
        // The first multiple of k beyond the right edge. With k = 100, an edge at 650000 gives
        // 650100, and so does one at 650050. The 0.001 makes a line that rounding puts just short
        // of the edge count as lying on it, so no full cross is drawn there.
        const double Y0 = k * std::trunc((k + F.PH.Y + 0.001) / k);
        const double X0 = k * std::trunc((k + F.PH.X + 0.001) / k);
        const auto at = [&](double x, double y) { return TransformDP(W2P, {x, y}); };
        const auto off = [](const TDPoint& p, double dx, double dy) { return TDPoint{p.X + dx, p.Y + dy}; };
        for (double y = Y0; y < F.LH.Y - 0.001; y += k) {
            for (double x = X0; x < F.PD.X - 0.001; x += k) {
                const TDPoint p = at(x, y);
                Line(off(p, 0, -a), off(p, 0, a));
                Line(off(p, -a, 0), off(p, a, 0));
            }
            // At the top and bottom edges the stroke along the edge is whole and the other one
            // goes into the sheet only: down from t, up from b.
            const TDPoint t = at(F.PH.X, y), b = at(F.PD.X, y);
            Line(off(t, 0, -a), off(t, 0, a));
            Line(t, off(t, a, 0));
            Line(off(b, 0, -a), off(b, 0, a));
            Line(b, off(b, -a, 0));
        }
        for (double x = X0; x < F.PD.X - 0.001; x += k) {
            // Likewise at the side edges: +Y points left, so the half stroke at r goes left and
            // the one at l goes right, both into the sheet.
            const TDPoint r = at(x, F.PH.Y), l = at(x, F.LH.Y);
            Line(off(r, 0, a), r);
            Line(off(r, -a, 0), off(r, a, 0));
            Line(off(l, 0, -a), l);
            Line(off(l, -a, 0), off(l, a, 0));
        }
        Pm.FlushCash();
    }

    void Labels(const TMalRamPisXY& xy) {
        const TDPoint p = Page(xy.P);
        const double s = xy.pos / 100.0;
        // Page millimetres times the scale over 1000 are world metres: 100 mm below the frame's
        // top at 1:1000 adds 100 m to X. The same distance to the right lowers Y by 100 m.
        const double wx = F.LH.X + (p.X - F.FLT.Y) * F.FMer / 1000;
        const double wy = F.LH.Y + (p.Y + F.FLT.X) * F.FMer / 1000;
        const TFontDescEx kept = Fd;
        // The labels change the rotation and alignment of the running font. The destructor puts
        // both back on every way out, so the texts that follow are painted as their TXPAR says.
        struct TRestore {
            TFontDescEx& f;
            const TFontDescEx& k;
            ~TRestore() {
                f.Fd.Rotace = k.Fd.Rotace;
                f.Centr = k.Centr;
            }
        } restore{Fd, kept};
        Fd.Centr = xy.cenX;
        // Left-justified text moves s to the right of the point and right-justified text s to the
        // left; centred text stays. The Y label is turned by 900 tenths, a quarter turn, so its
        // shift runs along the page's height instead.
        Text({p.X, p.Y - s * Jx(xy.cenX)}, (xy.TxXY ? "X=" : "") + platform::Format("%0.*f", {xy.Des, wx}));
        Fd.Fd.Rotace = int16_t(Fd.Fd.Rotace + 900);
        Fd.Centr = xy.cenY;
        Text({p.X - s * Jx(xy.cenY), p.Y}, (xy.TxXY ? "Y=" : "") + platform::Format("%0.*f", {xy.Des, wy}));
    }

    TMalRamCl0& F;
    TGDSpom0& Pm;
    T2DTransf W2P;
    // The painter's own state, starting from the defaults; the frame's members hold what the last
    // statement left and are not touched by painting.
    TDispHdr Dh = DefaultHdr();
    TDispHdr DhT = DefaultHdr();
    TFontDescEx Fd = DefaultFont();
};

// Does nothing until scale, centre and left-top are all set (1 + 2 + 4 = 7) and there is a source
// to paint into.
void TMalRamCl0::Maluj() {
    if ((FStat & 7) != 7 || !FPm)
        return;
    TPainter(*this).Run();
}

void TMalRamCl0::CreateMF(std::unique_ptr<platform::TPictureDevice>& MF) {
    platform::TPrintDevice* printer = platform::Printer();
    if (!printer || !FPm || !FPm->BRO())
        throw platform::Exception("Tiskárna není definována");
    TGDExport target;
    OutPar = GetDeviceParam1(&printer->Caps());
    target.GetPrinterParameters();
    // The page in pixels is worked out from its millimetres: 210 mm at 600 pixels per inch is
    // 4960.6, rounded to 4961.
    OutPar.PageWidth = int32_t(std::lround(OutPar.HSize * OutPar.XPixelsPerInchNom / 25.4));
    OutPar.PageHeight = int32_t(std::lround(OutPar.Vsize * OutPar.YPixelsPerInchNom / 25.4));
    TGDBroker& b = *FPm->BRO();
    const TPrintViewScope scope(b, target, b.GDVA());
    TGDView* const view = &scope.View();
    view->PrnState = 2;
    // The canvas origin will be the frame's corner, so the page's left and top edges lie at minus
    // the left-top offset.
    view->ForceScale = true;
    view->SetClipRect({-target.XMMToPixels(FLT.X), -target.YMMToPixels(FLT.Y),
                       target.XMMToPixels(OutPar.HSize), target.YMMToPixels(OutPar.Vsize)});
    // Page millimetres shown 1:1: the frame's top-left corner on the canvas origin.
    const TDPoint corner{FLT.Y, -FLT.X};
    view->ShowAt(corner, 0, 0.001);
    // Wherever ShowAt put the corner, subtracting its canvas position moves it to 0, 0. The limits
    // are recomputed after that, since they would otherwise belong to the unshifted
    // transformation.
    const TDPoint at = TransformDP(view->WorldToCan, corner);
    view->WorldToCan.A10 -= at.X;
    view->WorldToCan.A20 -= at.Y;
    view->ComputeReferLimits();
    // The drawing callback holds a plain pointer to the view, so the recording must run while
    // scope is alive. MF is replaced only after a picture exists.
    auto picture = platform::TPictureDevice::Record(OutPar.HSize, OutPar.Vsize, OutPar.XPixelsPerInchNom,
                                                    [view](platform::TCanvas& c) { view->Print(&c); });
    if (!picture)
        throw platform::Exception("Tiskárna není definována");
    MF = std::move(picture);
}

// Multipliers (A of half the parent's Y extent, B of half its X extent) of the quarters 0..4.
static constexpr double QuarterA[5] = {0, 1, 0, 1, 0};
// Read together with QuarterA, where 1 means the western half and here 1 means the southern:
// quarter 1 is north-west, 2 north-east, 3 south-west and 4 south-east. Index 0 stands for no
// quarter and adds nothing.
static constexpr double QuarterB[5] = {0, 0, 0, 1, 1};

// A scale of 0 or less is ignored. The corners, centre and sheet names are not updated here, so
// SetCenter has to be called after a change of scale.
void TMalRamMapy::SetScale(int32_t Value) {
    if (Value <= 0)
        return;
    FMer = Value;
    FRoz = ListJTSKRozmer(Value);
    // Page millimetres per world metre: 2 at 1:500, 1 at 1:1000. The width comes from the Y
    // extent, as Y is the east-west axis.
    FMerK = 1000.0 / Value;
    FSirka = FRoz.Y * FMerK;
    FVyska = FRoz.X * FMerK;
    // The crosses stand 100 mm apart on the page, which is 50 m at 1:500. The division is whole,
    // so a scale below 10 gives 0.
    FKrok = Value * 100 / 1000;
    FStat |= 1;
}

// L is filled completely whatever the scale; SetCenter relies on that for the 1:50000 name. The
// name adds one quarter digit per finer scale: sl5 3, vr5 7 and quarters 2, 4, 1 give "3-7/2" at
// 1:2000 and "3-7/241" at 1:500.
std::string TMalRamMapy::MapList(const TDPoint& P, TListKrovak1& L) {
    L = XYToListJTSK(P);
    const int32_t s = L.sl5, v = L.vr5, q2 = L.l2, q1 = L.l1, q5 = L.l5;
    switch (FMer) {
    case 500:
        return platform::Format("%d-%d/%d%d%d", {s, v, q2, q1, q5});
    case 1000:
        return platform::Format("%d-%d/%d%d", {s, v, q2, q1});
    case 2000:
        return platform::Format("%d-%d/%d", {s, v, q2});
    case 5000:
        return platform::Format("%d-%d", {s, v});
    case 50000:
        return JmenoListuSM5(L.iy50, L.ix50);
    default:
        return platform::Format("??? mer=%d", {FMer});
    }
}

void TMalRamMapy::SetCenter(const TDPoint& Value) {
    FList = MapList(Value, FLK);
    FJm50 = JmenoListuSM5(FLK.iy50, FLK.ix50);
    // Parts finer than the frame's scale are cleared so that they add nothing to the corner below.
    // At 1:2000 the first quarter stays and the next two become 0.
    if (FMer > 5000)
        FLK.sl5 = FLK.vr5 = 0;
    if (FMer > 2000)
        FLK.l2 = 0;
    if (FMer > 1000)
        FLK.l1 = 0;
    if (FMer > 500)
        FLK.l5 = 0;
    // Keeps the index within the five entries of the tables.
    const auto q = [](uint16_t i) { return i < 5 ? i : 0; };
    // Adds up the north-east corner from the largest sheet down. With iy50 10, ix50 5, sl5 3, vr5
    // 7 and quarter 1 at 1:2000, Y is 650000 + 7500 + 1250 = 658750 and X is 920000 + 100000 +
    // 14000 = 1034000.
    PH.Y = (36.0 - FLK.iy50) * 25000 + FLK.sl5 * 2500.0 + QuarterA[q(FLK.l2)] * 1250 +
           QuarterA[q(FLK.l1)] * 625 + QuarterA[q(FLK.l5)] * 312.5;
    PH.X = 920000.0 + FLK.ix50 * 20000.0 + FLK.vr5 * 2000.0 + QuarterB[q(FLK.l2)] * 1000 +
           QuarterB[q(FLK.l1)] * 500 + QuarterB[q(FLK.l5)] * 250;
    // Y grows to the west and X to the south, so the other corners are reached by adding the
    // sheet's extent, which SetScale must have set.
    LH = {PH.X, PH.Y + FRoz.Y};
    PD = {PH.X + FRoz.X, PH.Y};
    FCenter = {(LH.X + PD.X) / 2, (LH.Y + PD.Y) / 2};
    FStat |= 2;
}

} // namespace tarvo
