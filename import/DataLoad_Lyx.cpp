// The reader of Lyx text drawings of the older product line: tag lines ("&V" header, "&R" limits and
// scale, "&D" numbering, "&U" level, "&L"/"&K" line elements, "&T" texts, "&S" side file) and the data
// lines of the open line element with their vertices, point numbers and symbols. Lines are split at
// their "P" vertices and at their own crossings; parcel labels and their description texts are merged
// into one centroid at the end.
#include "import/DataLoad.h"

#include "display/DGBroker_View.h" // DefaultDispHdr
#include "display/GdsResFont.h"    // GdsFontLib
#include "display/PixHled_Lists.h" // TIntersectObj
#include "foundation/DMemRec.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Numbers.h" // AngleToInt
#include "foundation/DSysUtil_Text.h"    // WholeNumberA
#include "foundation/SIGLIB_CodePage.h"
#include "import/DataLoad_Dgn.h" // TPartElemRec
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/FeatQyd.h"
#include "store/FeatQyd_Pop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

namespace tarvo {

namespace {

// Tokens past the twentieth are dropped without notice, so a data line with more options than that
// loses the last ones.
constexpr size_t MaxLyxTokens = 20;
constexpr int32_t DefaultKu = 600008; // the territory of numbers without a known one
constexpr uint16_t DefaultKuPart = 7770;

// The justification codes of the indexes 1 to 9.
constexpr uint8_t JustCodes[9] = {0, 16, 32, 128, 144, 160, 64, 80, 96};
// The vertex line style byte of the line style digits 0 to 6.
constexpr uint8_t StyleBytes[7] = {0, 2, 10, 12, 13, 5, 4};

// A digit outside 0 to 6 gets the same byte as digit 0, so a style read from a file can't index
// past the table.
uint8_t StyleByte(int32_t digit) {
    return digit >= 0 && digit <= 6 ? StyleBytes[digit] : 0;
}

// The tokens of a line: at most 20, each between blanks and tabs or enclosed in '', "" or %%.
std::vector<std::string> LyxTokens(std::string_view line) {
    // A quote counts only at the start of a token: 'a b'x D=5 gives "a b" and "D=5", while K="a b"
    // falls apart into K="a and b". An unclosed quote takes the rest of the line. An empty pair of
    // quotes still yields an empty token, so the positions of the following tokens hold.
    std::vector<std::string> t;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (size_t i = 0; i < line.size() && t.size() < MaxLyxTokens;) {
        while (i < line.size() && blank(line[i]))
            ++i;
        if (i >= line.size())
            break;
        const char c = line[i];
        if (c == '\'' || c == '"' || c == '%') {
            const size_t close = line.find(c, i + 1);
            const size_t end = close == std::string_view::npos ? line.size() : close;
            t.emplace_back(line.substr(i + 1, end - i - 1));
            i = end;
            while (i < line.size() && !blank(line[i]))
                ++i; // what follows the closing character belongs to no token
        } else {
            const size_t from = i;
            while (i < line.size() && !blank(line[i]))
                ++i;
            t.emplace_back(line.substr(from, i - from));
        }
    }
    return t;
}

// A KEY=VALUE token: its key's first letter (upper case) and its value.
struct TKeyValue {
    char Key = 0;
    std::string Value;
};
// Only the first letter of the key counts, so KOD=5 reads like K=5. A token without "=" gives key
// 0 and an empty value, which matches no option in the callers and is passed over.
TKeyValue KeyValue(std::string_view token) {
    const size_t eq = token.find('=');
    if (eq == std::string_view::npos)
        return {};
    const std::string key = UpperAsciiA(TrimA(token.substr(0, eq)));
    return {key.empty() ? char(0) : key[0], std::string(token.substr(eq + 1))};
}

// An empty optional means the text is no number. The callers then keep their default, so a damaged
// option does not stop the import.
std::optional<double> LyxNumber(std::string_view s) {
    double v = 0;
    if (!ReadNumber(TrimA(s), v))
        return std::nullopt;
    return v;
}
std::optional<int32_t> LyxWhole(std::string_view s) {
    return WholeNumberA(TrimA(s));
}

// The point of a frame at the justification code's place: horizontal 0 left, 16 centre, 32 right;
// vertical 0 bottom, 64 middle, 128 top.
TDPoint FramePoint(const TRectRam& ram, uint8_t just) {
    // Corner 0 is the origin, corner 1 gives the width direction and corner 3 the height
    // direction, so a rotated frame works too. The code 80 is 64 + 16: both factors are 0.5 and
    // the result is the middle of the frame.
    const double fx = (just & 0x30) == 0x10 ? 0.5 : (just & 0x30) == 0x20 ? 1 : 0;
    const double fy = (just & 0xC0) == 0x40 ? 0.5 : (just & 0xC0) == 0x80 ? 1 : 0;
    return {ram[0].X + fx * (ram[1].X - ram[0].X) + fy * (ram[3].X - ram[0].X),
            ram[0].Y + fx * (ram[1].Y - ram[0].Y) + fy * (ram[3].Y - ram[0].Y)};
}

// The walk over one Lyx file.
class TLyxWalk {
public:
    // XOwn is dereferenced here, so the loader must have its repository before a walk is made. The
    // side file is named after the drawing: plan.x gives plan_S.TXT.
    TLyxWalk(TWorkDataLoad& ld, const std::string& jmi) : L(ld), R(*ld.XOwn), Side(SideName(jmi)) {
        Pop.SetFeaM(L.FeaM);
    }
    // When an exception unwinds the walk in the middle of an element, the half-read active object
    // is marked as holding nothing. On a normal end this does nothing, as CloseLine has already
    // cleared the state.
    ~TLyxWalk() {
        if (Open && std::uncaught_exceptions() > 0)
            R.St.ActObj->ElStat = 0;
    }
    // False when the line ends the import ("&V" of a wrong token count).
    bool Line(const std::string& raw);
    // The end of the file: the open element stored, the symbols written and the labels merged.
    void Finish();
    // Both ways of ending: the side file written with its protocol lines.
    void Close();

private:
    static std::string SideName(const std::string& jmi) { return platform::ChangeFileExt(jmi, "") + "_S.TXT"; }
    TDPoint ReadPoint(const std::string& y, const std::string& x, bool& ok) const;
    bool Header(const std::vector<std::string>& t);
    void Limits(const std::vector<std::string>& t);
    void Numbering(const std::vector<std::string>& t);
    void Level(const std::vector<std::string>& t);
    void StartLine(const std::vector<std::string>& t);
    void DataLine(const std::vector<std::string>& t, size_t from);
    void FirstLineFeature(bool dashed);
    void CloseLine();
    void StoreParts(TElemObj& el);
    void StoreLine(TElemObj& el);
    void AddPart(TElemObj& part);
    void Text(const std::vector<std::string>& t);
    void Centroid(TElemObj& el, const TDPoint& at, const std::string& text, double height,
                  double width, uint8_t font, uint8_t just, double rot, int32_t formerKu);
    TCisloBoduKM NumberNear(const TDPoint& at, int32_t number);

    TWorkDataLoad& L;
    TAbstractRepos& R;
    TFeatPopTable Pop;
    // The level and its defaults.
    int32_t Lvl = 0, LineCode = 0, StyleDigit = 0, TextCode = 0, TextFont = 1;
    double TextHeight = 1.7;
    // The header.
    double Y0 = 0, X0 = 0;
    // Set by the "&R" line and not cleared again; from then on the header's origin is added to
    // each point read.
    bool Relative = false;
    // Ku and KuPart belong together: a point whose sketch part equals KuPart is numbered in the
    // territory Ku, other ones in DefaultKu. Change them only as a pair.
    int32_t Ku = DefaultKu;
    uint16_t KuPart = DefaultKuPart;
    // The open line element.
    bool Open = false, Dropped = false, FirstLine = false;
    // Copies of the level's defaults, taken at "&L". A K= option changes these and not LineCode or
    // StyleDigit, so the next element starts from the level's values again.
    int32_t ElCode = 0, ElDigit = 0;
    uint8_t Width = 0;
    int32_t SymStart = 0; // the symbols collected before the element
    bool Sketch = false;  // a B or G in force
    // In force from the B= or G= that set them until the next one, across vertices and also across
    // elements.
    uint16_t SketchPart = 0, SketchNo = 0;
    // The side file.
    std::string Side;
    bool SideOn = false;
    std::string SideText;
    int32_t SideLines = 0;
    // Labels and description texts with a role in the merging, in file order. Text fills the list
    // and Finish hands it over.
    std::vector<TPartElemRec> Parts;
};

// The file gives Y before X. The origin is added before the loader's transformation InTr, so the
// origin is in the file's own system. With ok false the returned point has no meaning.
TDPoint TLyxWalk::ReadPoint(const std::string& y, const std::string& x, bool& ok) const {
    TDPoint p;
    ok = ReadNumber(TrimA(y), p.Y) && ReadNumber(TrimA(x), p.X);
    if (!ok)
        return {};
    if (Relative) {
        p.X += X0;
        p.Y += Y0;
    }
    return std::invoke(L.InTr, L, p);
}

bool TLyxWalk::Line(const std::string& raw) {
    const std::vector<std::string> t = LyxTokens(raw);
    if (t.empty())
        return true;
    const std::string& first = t[0];
    // A tag is exactly two characters, in either case. Anything longer that begins with "&" falls
    // through to the handling of data lines below.
    if (first.size() == 2 && first[0] == '&') {
        switch (std::toupper(uint8_t(first[1]))) {
        case 'V':
            return Header(t);
        case 'R':
            Limits(t);
            break;
        case 'D':
            Numbering(t);
            break;
        case 'U':
            Level(t);
            break;
        case 'L':
            StartLine(t);
            break;
        case 'K':
            CloseLine();
            break;
        case 'T':
            Text(t);
            break;
        case 'S':
            CloseLine();
            SideOn = true;
            break;
        default:
            break; // another tag is ignored as a whole
        }
        return true;
    }
    // "&S" is not switched off again, and this test stands before the one for an open element.
    // After it, untagged lines go to the side text even if a later "&L" has opened a line; the
    // tags themselves still work.
    if (SideOn) {
        if (!first.starts_with('&')) {
            // The raw line is kept, not its tokens, so quotes and spacing survive. Blank lines
            // have already returned above and do not reach the side text.
            SideText += raw + "\r\n";
            ++SideLines;
        }
        return true;
    }
    if (Open)
        DataLine(t, 0);
    return true;
}

// The count includes the tag: tag, hint, Y and X of the origin, then optionally the default
// quality and the territory. An origin that can't be read counts as 0.
bool TLyxWalk::Header(const std::vector<std::string>& t) {
    if (t.size() < 4 || t.size() > 6)
        return false;
    R.SetHint(t[1]);
    Y0 = LyxNumber(t[2]).value_or(0);
    X0 = LyxNumber(t[3]).value_or(0);
    if (t.size() > 4)
        if (const std::optional<int32_t> q = LyxWhole(t[4]); q && *q >= 0 && *q <= 255)
            L.TpDef = uint8_t(*q);
    const auto& know = WorkGdsPorts().Import.SetKATUZE;
    if (t.size() > 5)
        if (const std::optional<int32_t> ku = LyxWhole(t[5]); ku && know) {
            bool doubleNumbering = false;
            int32_t serial = 0;
            // The territory is taken only if the port knows it and ten times its serial number
            // fits 16 bits, that is up to serial 6553. Serial 777 gives KuPart 7770. Otherwise the
            // defaults stay.
            if (know(*ku, doubleNumbering, serial) && serial >= 0 && serial * 10 <= 0xFFFF) {
                Ku = *ku;
                KuPart = uint16_t(serial * 10);
                // A territory already in the repository's header wins; the file only fills an
                // empty one.
                if (R.Hdr0.KATUZE_KOD == 0)
                    R.Hdr0.KATUZE_KOD = *ku;
            }
        }
    return true;
}

void TLyxWalk::Limits(const std::vector<std::string>& t) {
    if (t.size() < 6)
        return;
    bool ok1 = false, ok2 = false;
    const TDPoint a = ReadPoint(t[1], t[2], ok1), b = ReadPoint(t[3], t[4], ok2);
    // The minimum and maximum are taken after the transformation, so the two corners may come in
    // any order and an axis may change its direction.
    if (ok1 && ok2)
        R.SetLimits({std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)});
    if (const std::optional<double> scale = LyxNumber(t[5]); scale && *scale > 0 && *scale < 1e9) {
        R.SetMapScale(int32_t(std::lround(*scale)));
        // A scale of 1:1000 gives the factor 1 and 1:500 gives 0.5. Centroid multiplies the text
        // height and width by it when it measures a label.
        L.TxMerKoef = *scale * 0.001;
    }
    // Tested last on purpose: the limits on this same line are still read as absolute, and only
    // later points are relative to the origin.
    if (t.size() > 6 && UpperAsciiA(t[6]) == "R")
        Relative = true;
}

void TLyxWalk::Numbering(const std::vector<std::string>& t) {
    for (size_t i = 1; i < t.size(); ++i) {
        const TKeyValue kv = KeyValue(t[i]);
        const std::optional<int32_t> v = LyxWhole(kv.Value);
        if (!v)
            continue;
        // Only C=10 selects type 6; another whole number selects 7, the type LoadLyx sets at the
        // start.
        if (kv.Key == 'C')
            R.SetTypCis(*v == 10 ? 6 : 7);
        else if (kv.Key == 'P' && *v >= 0 && *v <= 255)
            R.SetTypParCis(uint8_t(*v));
    }
}

// An unreadable level or one outside 0 to 255 leaves the former level and its defaults in force.
void TLyxWalk::Level(const std::vector<std::string>& t) {
    const std::optional<int32_t> lvl = t.size() > 1 ? LyxWhole(t[1]) : std::nullopt;
    if (!lvl || *lvl < 0 || *lvl > 255)
        return;
    Lvl = *lvl;
    StyleDigit = 0;
    // A level sets only the defaults it has. After level 1, level 2 changes the text code but the
    // line code stays 219, and an unlisted level inherits both from the levels before it.
    switch (Lvl) {
    case 1:
        LineCode = 219;
        break;
    case 2:
        TextCode = 18, TextFont = 1, TextHeight = 1.7;
        break;
    case 4:
        LineCode = 218;
        break;
    case 7:
        LineCode = 1028;
        break;
    case 8:
        TextCode = 1016, TextFont = 2, TextHeight = 1.7;
        break;
    case 9:
        LineCode = 229, StyleDigit = 3, TextCode = 19, TextFont = 1, TextHeight = 1.7;
        break;
    default:
        break;
    }
    L.ZalozSeznam(R);
}

// An element without "&K" is closed by the next "&L". The tag line carries the first vertex
// itself, so its tokens are read from index 1.
void TLyxWalk::StartLine(const std::vector<std::string>& t) {
    CloseLine();
    // Symbols from this index on belong to the new element; StoreParts marks them once it knows
    // whether the element has any line.
    SymStart = L.MznbN->Count();
    Open = true;
    Dropped = false;
    FirstLine = true;
    L.NewActObj(L.EltLine);
    TElemObj& el = *R.St.ActObj;
    el.SetLvlEl(uint8_t(Lvl));
    el.SetIdfEl(0);
    L.syN.lvl = uint8_t(Lvl);
    TAbstSymbRec0 head = L.syN.Body<TAbstSymbRec0>();
    head.Ats_ = 0;
    L.syN.SetBody(head);
    L.V.PL.Pid = 0;
    ElCode = LineCode;
    ElDigit = StyleDigit;
    Width = 0;
    DataLine(t, 1);
}

void TLyxWalk::DataLine(const std::vector<std::string>& t, size_t from) {
    if (t.size() < from + 3)
        return; // no position
    TLyxVert_2& v = L.V;
    // Symbol size, rotation, height, attributes and point number start afresh for each vertex. The
    // code and style of K= and the sketch of B= or G= are kept from vertex to vertex.
    TAbstSymbRec0 head = L.syN.Body<TAbstSymbRec0>();
    head.p.Hmul = head.p.Wmul = 50;
    head.p.rot = 0;
    head.Znb = 0;
    v.PL.Z = 0;
    v.PL.Atr.Atr_S = 0;
    v.batr = 0;
    v.cbN = {DefaultKu, {DefaultKuPart, 1, 0}, 0};
    const std::string geo = UpperAsciiA(t[from]);
    static constexpr std::pair<const char*, uint8_t> kinds[] = {{"P", 0},    {"L", 1},    {"R", 2},   {"K", 4},
                                                                {"C", 5},    {"NL", 129}, {"NR", 130}, {"NK", 132},
                                                                {"NC", 133}};
    // A letter not in the table matches nothing and leaves the value of geo alone. The N forms are
    // the plain values plus 128, so they also differ from 0 and count as lines, not as starts of a
    // part.
    for (const auto& [letter, kind] : kinds)
        if (geo == letter)
            v.PL.Atr.geo = kind;
    bool ok = false;
    const TDPoint p = ReadPoint(t[from + 1], t[from + 2], ok);
    // The options come after this check, so a line with an unreadable position has no effect on
    // the code, style or sketch in force.
    if (!ok)
        return;
    v.PL.XYL = R.TrObj->DP_LP(p);
    int32_t quality = L.TpDef;
    std::optional<int32_t> pointNo;
    bool dashed = false;
    for (size_t i = from + 3; i < t.size(); ++i) {
        const TKeyValue kv = KeyValue(t[i]);
        const std::optional<int32_t> n = LyxWhole(kv.Value);
        const std::optional<double> d = LyxNumber(kv.Value);
        switch (kv.Key) {
        case 'B':
            // The last four digits are the sketch number and the rest is the part: B=1230045 gives
            // part 123 and number 45. The limit keeps the part within 16 bits.
            if (n && *n >= 0 && *n / 10000 <= 0xFFFF) {
                Sketch = true;
                SketchPart = uint16_t(*n / 10000);
                SketchNo = uint16_t(*n % 10000);
            }
            break;
        case 'G':
            if (n && *n >= 0 && *n <= 9999) {
                Sketch = true;
                // G= gives no part, so one is chosen: 9 for numbers above 1000 on level 8, else 99
                // with numbering type 6 and 9990 with another type. G=1200 on level 8 gives part
                // 9, G=800 there does not.
                SketchPart = Lvl == 8 && *n > 1000 ? 9 : R.Hdr0.hdrM.TypCisl == 6 ? 99 : 9990;
                SketchNo = uint16_t(*n);
            }
            break;
        case 'C':
            if (n && *n >= 0 && *n <= 9999)
                pointNo = *n;
            break;
        case 'K':
            if (n && *n >= 0) {
                // Up to four digits are the code alone. Longer values end in two style digits, of
                // which only the first is used: K=21930 gives code 219 and digit 3.
                ElCode = *n > 9999 ? *n / 100 : *n;
                ElDigit = *n > 9999 ? (*n % 100) / 10 : 0;
                // Code 605 has a fixed style digit, whatever the option says. The style applies
                // from this vertex on, while the code matters only until the element's feature is
                // chosen at its first vertex.
                if (ElCode == 605)
                    ElDigit = 6;
            }
            break;
        case 'M':
            if (d) {
                // The size is stored in fiftieths: M=2 gives 100, and M=0 counts as M=1 and gives
                // 50. A negative or too large result becomes 65535.
                const double m = std::round((*d == 0 ? 1 : *d) * 50);
                head.p.Hmul = head.p.Wmul = m >= 0 && m <= 0xFFFF ? uint16_t(m) : 0xFFFF;
            }
            break;
        case 'R':
            if (d)
                v.PL.Z = R.TrObj->ToLong(*d);
            break;
        case 'S':
            if (n && *n >= 0 && *n <= 0xFFFF)
                head.Znb = uint16_t(*n);
            break;
        case 'T':
            if (n && *n >= 0 && *n <= 255)
                quality = *n;
            break;
        case 'U':
            if (d)
                head.p.rot = AngleToInt(*d * RadZGonu);
            break;
        case 'X':
            dashed = UpperAsciiA(kv.Value) == "D";
            break;
        default:
            break;
        }
    }
    L.SetVertKK(uint8_t(quality));
    // A number from the file needs both C= on this line and a sketch in force. Without either of
    // them the vertex is left to VertFromSez.
    if (pointNo && Sketch) {
        v.cbN.c3 = {SketchPart, SketchNo, uint16_t(*pointNo)};
        v.cbN.Kat = SketchPart == KuPart ? Ku : DefaultKu;
    } else {
        L.VertFromSez(false);
    }
    // The feature is chosen only after the options are read, because K= on the first line may
    // replace the level's code, and before the style below, because it sets Width. X=D therefore
    // counts on the first valid vertex only.
    if (FirstLine) {
        FirstLine = false;
        FirstLineFeature(dashed);
    }
    // The low byte is the line style and the high byte the pen width: digit 3 with width 2 gives
    // 12 + 512 = 524.
    v.PL.Atr.stc = uint16_t(StyleByte(ElDigit) | Width << 8);
    // The symbol is collected even when the element is dropped; only the vertices are left out
    // then.
    if (head.Znb != 0) {
        L.syN.SetBody(head);
        L.VertToSym();
        // Symbol 105 on level 1 is moved to level 8; the others stay on the level in force.
        L.syN.lvl = uint8_t(Lvl == 1 && head.Znb == 105 ? 8 : Lvl);
        L.MznbN->AppendRecord(&L.syN);
        L.MznbN->Post();
    }
    if (!Dropped)
        R.St.ActObj->AddVertN(v);
}

void TLyxWalk::FirstLineFeature(bool dashed) {
    TElemObj& el = *R.St.ActObj;
    TInpLyxFeatRec key;
    key.typ = Fea_Line;
    key.fea3 = uint16_t(ElCode);
    key.lvl = uint8_t(Lvl);
    int32_t at = L.FindPFea1(key);
    // On level 4 the code 219 falls back to 218 when the feature table has no entry for it.
    if (at < 0 && Lvl == 4 && ElCode == 219) {
        key.fea3 = 218;
        at = L.FindPFea1(key);
    }
    // Without a feature the element is still stored, with feature number 0 and the default display
    // header. Width stays 0 from StartLine.
    if (at < 0 || !L.FeaM) {
        el.SetIdfEl(0);
        el.SetDHdr(L.defdh);
        el.SetJenNacrt(false);
        el.SetBezCisel(true);
        return;
    }
    const TInpLyxFeatRec& e = L.PFea[size_t(at)];
    // Arrow features are not drawn as lines. This runs before the first AddVertN, so a dropped
    // element gets no vertices at all, and CloseLine skips storing it.
    if (e.MFlaD1 & rfArrow) {
        Dropped = true;
        return;
    }
    el.SetIdfEl(e.idf);
    L.FeaM->SetIDF(e.idf);
    const TFeatureRec f = L.FeaM->aFeat();
    if (f.TopN == 1 && dashed) {
        uint16_t idf = 0;
        // The dashed variant is the feature whose key equals this one with bit 0x40 set in the
        // second word. If there is none, the table stays on the plain feature, and the lines below
        // apply whichever one is current.
        if (Pop.Find(f.MskT.w1() | uint32_t(f.MskT.w2() | 0x40) << 16, idf) >= 0)
            L.FeaM->SetIDF(idf);
    }
    const TFeatureRec& c = L.FeaM->aFeat();
    el.ElFeat = c;
    el.SetDHdr(c.dh);
    el.SetFeatFlags(c);
    Width = c.dh.PenW;
}

// Does nothing without an open element, so tags and Finish may call it freely.
void TLyxWalk::CloseLine() {
    if (!Open)
        return;
    Open = false;
    if (!Dropped)
        StoreParts(*R.St.ActObj);
    R.St.ActObj->ElStat = 0; // what was not stored is dropped, not written by the buffer's next use
}

// Each "P" vertex after the first starts a new part; the part before it ends at the vertex before.
void TLyxWalk::StoreParts(TElemObj& el) {
    // Only a nonzero geo makes an element a line. One with nothing but "P" vertices serves to
    // place its symbols and is not stored as a line.
    const int32_t n = el.nVertex();
    bool anyLine = false;
    for (int32_t i = 0; i < n; ++i)
        anyLine = anyLine || el.GetLineAtr(i).geo != 0;
    for (int32_t i = SymStart; i < L.MznbN->Count(); ++i) {
        TAbstSymbRec1N rec;
        L.MznbN->ReadRec(&rec, i);
        TAbstSymbRec0 head = rec.Body<TAbstSymbRec0>();
        head.Ats_ = anyLine ? 1 : 0;
        rec.SetBody(head);
        // ReadRec filled a local copy, so the changed record has to be copied back into the list.
        std::memcpy(L.MznbN->GetRecPtr(i), &rec, sizeof rec);
    }
    std::unique_ptr<TElemObj> rest;
    TElemObj* part = &el;
    for (;;) {
        const int32_t m = part->nVertex();
        int32_t split = -1;
        // The search starts at 1 because a part may itself begin with a "P" vertex. P L L P L
        // splits at 3 and gives the vertices 0 to 2 and 3 to 4.
        for (int32_t i = 1; i < m && split < 0; ++i)
            if (part->GetLineAtr(i).geo == 0)
                split = i;
        bool allP = true;
        for (int32_t i = 1; i < m && allP; ++i)
            allP = part->GetLineAtr(i).geo == 0;
        if (allP)
            return; // a single vertex, or nothing but starts of parts
        if (split < 0) {
            StoreLine(*part);
            return;
        }
        std::unique_ptr<TElemObj> tail;
        // The trailing "P" has no line after it, so it is cut off and the vertices before it are
        // the last part to store.
        if (split == m - 1) {
            part->SetnVertex(m - 1);
            AddPart(*part);
            return; // the last part is a single "P" vertex
        }
        if (!part->UnJoint(split, tail))
            return;
        // Cutting the count to split removes the "P" vertex from the earlier part; otherwise a
        // line would run across the gap to it.
        part->SetnVertex(split);
        AddPart(*part);
        // The former part must be stored before this move, since rest owns it and frees it here.
        rest = std::move(tail);
        part = rest.get();
    }
}

// A part before a "P" vertex; a single vertex is no line.
void TLyxWalk::AddPart(TElemObj& part) {
    if (part.nVertex() >= 2)
        StoreLine(part);
}

// The line stored, split at its own crossings: at every crossing inside a segment, or between segments
// that are not neighbours, the line ends and the next element begins.
void TLyxWalk::StoreLine(TElemObj& el) {
    el.ComputeLimits();
    TIntersectObj inter(0.005);
    inter.wint.e1.Data.IDO4 = inter.wint.e2.Data.IDO4 = 1;
    el.Intersection(el, &inter);
    struct TSplit {
        int32_t Seg;
        double Dist;
        bool AtVertex;
        TDPoint P;
    };
    std::vector<TSplit> splits;
    const int32_t n = el.nVertex();
    const auto side = [&](const TObjSelect& o, const TDPoint& p) {
        int32_t seg;
        // Bytes 4 to 7 of Variant hold the segment index; they are copied out with memcpy because
        // the bytes need not be aligned for an int32_t.
        std::memcpy(&seg, o.Data.Variant + 4, 4);
        seg = std::clamp(seg, 0, n - 1);
        const TDPoint a = el.GetXY(seg);
        const double d = std::hypot(p.X - a.X, p.Y - a.Y);
        // A crossing within 0.005 of either end of its segment is treated as lying on that vertex,
        // so no second vertex is inserted almost on top of it. The far end is recorded as the
        // start of segment seg + 1 with distance 0.
        if (d <= 0.005)
            return TSplit{seg, 0, true, p};
        if (seg + 1 < n) {
            const TDPoint b = el.GetXY(seg + 1);
            if (std::hypot(p.X - b.X, p.Y - b.Y) <= 0.005)
                return TSplit{seg + 1, 0, true, p};
        }
        return TSplit{seg, d, false, p};
    };
    for (int32_t i = 0; i < inter.Count(); ++i) {
        const auto& r = *static_cast<const TIntersectRecX*>(inter.GetRecPtr(i));
        const TDPoint p = r.e1.Data.P[0];
        const TSplit a = side(r.e1, p), b = side(r.e2, p);
        int32_t sa, sb;
        std::memcpy(&sa, r.e1.Data.Variant + 4, 4);
        std::memcpy(&sb, r.e2.Data.Variant + 4, 4);
        // Neighbouring segments meet at their common vertex, and that is no crossing. Segments 2
        // and 3 meeting at vertex 3 are passed over, while segments 1 and 4 touching there would
        // split the line. Both sides are recorded, as the line passes the point twice.
        if (!a.AtVertex || !b.AtVertex || std::abs(sa - sb) > 1) {
            splits.push_back(a);
            splits.push_back(b);
        }
    }
    // An uncrossed closed line of four vertices whose vertices 1 to 3 all have geo 2 is stored
    // with geo 3 on them instead. Vertex 0 is not tested or changed.
    if (splits.empty()) {
        if (n == 4 && el.GetLXY(0) == el.GetLXY(3)) {
            bool arcs = true;
            for (int32_t i = 1; i < 4; ++i)
                arcs = arcs && el.GetLineAtr(i).geo == 2;
            for (int32_t i = 1; arcs && i < 4; ++i) {
                TLineAtr a = el.GetLineAtr(i);
                a.geo = 3;
                el.SetLineAtr(i, a);
            }
        }
        R.AddObj(el);
        return;
    }
    // From the last segment to the first, and within a segment from the farthest crossing.
    std::sort(splits.begin(), splits.end(), [](const TSplit& a, const TSplit& b) {
        // This order keeps the indexes still to come valid: inserting a vertex shifts only what
        // lies behind it. With crossings in segments 4 and 1, vertex 5 is inserted and cut first,
        // then vertex 2, which gives three elements.
        return a.Seg != b.Seg ? a.Seg > b.Seg : a.Dist > b.Dist;
    });
    const TSplit* last = nullptr;
    for (const TSplit& s : splits) {
        // The same place can be reported by more than one pair of segments; repeats within 0.005
        // on one segment would otherwise leave a tiny element.
        if (last && last->Seg == s.Seg && std::fabs(last->Dist - s.Dist) <= 0.005)
            continue;
        last = &s;
        int32_t at = s.Seg;
        if (!s.AtVertex) {
            el.InsDPoint(s.P, s.Seg + 1);
            at = s.Seg + 1;
        }
        std::unique_ptr<TElemObj> tail;
        // Nothing can be cut off at the first or the last vertex, which is where a closed line
        // meets itself.
        if (at <= 0 || at >= el.nVertex() - 1 || !el.UnJoint(at, tail))
            continue;
        tail->ComputeLimits();
        R.AddObj(*tail);
    }
    // The line has been shortened by the cuts, so its limits are computed again before its first
    // piece is stored.
    el.ComputeLimits();
    R.AddObj(el);
}

void TLyxWalk::Text(const std::vector<std::string>& t) {
    CloseLine();
    if (t.size() < 4)
        return;
    bool ok = false;
    const TDPoint at = ReadPoint(t[1], t[2], ok);
    if (!ok)
        return;
    // Both forms are needed: the drawn text is set from UTF-8, while number parsing, the parcel
    // label and the merging use the ANSI form.
    const std::string utf8 = CodePageToUtf8(TCodePage::Cp852, t[3]);
    const std::string text = Utf8ToAnsi(utf8);
    if (text.empty())
        return;
    double rot = 0, height = TextHeight;
    bool hasHeight = false, hasJust = false;
    int32_t code = TextCode, font = TextFont;
    // The default is index 2, bottom centre, until D= or the feature replaces it. D= counts from
    // 1: D=5 gives JustCodes[4] = 144, that is 128 for top and 16 for centre.
    uint8_t just = JustCodes[1];
    for (size_t i = 4; i < t.size(); ++i) {
        const TKeyValue kv = KeyValue(t[i]);
        const std::optional<int32_t> n = LyxWhole(kv.Value);
        const std::optional<double> d = LyxNumber(kv.Value);
        if (kv.Key == 'D' && n && *n >= 1 && *n <= 9) {
            just = JustCodes[*n - 1];
            hasJust = true;
        } else if (kv.Key == 'F' && n && *n >= 1 && *n <= 6) {
            font = *n;
        } else if (kv.Key == 'H' && d) {
            height = std::max(*d, 0.1);
            hasHeight = true;
        } else if (kv.Key == 'K' && n && *n >= 0 && *n <= 0xFFFF) {
            code = *n;
        } else if (kv.Key == 'U' && d) {
            rot = *d * RadZGonu;
        }
    }
    int32_t formerKu = 0;
    // A whole number of at least 10000 after the first underscore is the former territory:
    // "123/4_600008" gives 600008. Smaller numbers and other texts leave it 0.
    if (const size_t us = text.find('_'); us != std::string::npos)
        if (const std::optional<int32_t> k = LyxWhole(text.substr(us + 1)); k && *k >= 10000)
            formerKu = *k;
    // The feature: a centroid, a text or a point-number label of the code at the level.
    TInpLyxFeatRec key;
    key.fea3 = uint16_t(code);
    key.lvl = uint8_t(Lvl);
    int32_t hit = -1;
    // The order is a priority: when a code has several entries on the level, the centroid wins
    // over the text and the text over the point-number label.
    for (const uint8_t typ : {uint8_t(Fea_Centr), uint8_t(Fea_Text), uint8_t(Fea_Pcb)}) {
        key.typ = typ;
        if ((hit = L.FindPFea(key)) >= 0)
            break;
    }
    TFeatureRec f;
    if (hit >= 0 && L.FeaM) {
        L.FeaM->SetIDF(L.PFea[size_t(hit)].idf);
        f = L.FeaM->aFeat();
        if (f.Typ == Fea_Centr) {
            // The group is bits 8 to 11 of KrAtr: 0x0500 gives 5. It is left in the loader because
            // Centroid reads it from there.
            L.SkupParc = uint16_t((f.KrAtr >> 8) & 0xF);
            // A parcel label with a former territory takes another feature on level 10, one for
            // groups 4 and 6 and one for 5 and 7. Clearing f matters: if that feature is missing,
            // the label ends as a plain text below and does not keep the first feature.
            if (formerKu != 0 && L.SkupParc >= 4 && L.SkupParc <= 7) {
                key.fea3 = L.SkupParc == 4 || L.SkupParc == 6 ? L.IDF_Sk_8 : L.IDF_Sk_9;
                key.lvl = 10;
                hit = L.FindPFea(key);
                f = {};
                if (hit >= 0) {
                    L.FeaM->SetIDF(L.PFea[size_t(hit)].idf);
                    f = L.FeaM->aFeat();
                }
            }
        }
    }
    const uint16_t roles = hit >= 0 ? uint16_t(L.PFea[size_t(hit)].MFlaD1 & 15) : 0;
    // No feature was found, so the text is stored plainly on the current level with the level's
    // font and height. It gets no former territory and takes no part in the merging.
    if (f.IDF == 0) {
        TElemObj el(&R, ToTypElem(2, 17));
        el.SetIdfEl(0);
        el.SetLvlEl(uint8_t(Lvl));
        el.SetDHdr(L.FeaM ? L.FeaM->aFeat().dh : L.defdh);
        el.SetText1(at, just, utf8, height, height, rot, false, uint8_t(font));
        el.ComputeLimits();
        R.AddObj(el);
        return;
    }
    TGdsTxParam tp;
    R.GetTxtPar(f.IDF, tp);
    const double fh = f.MskK.w1() * 0.01, fw = f.MskK.w2() * 0.01;
    double width = fw;
    // A given height scales the feature's width in proportion: with a feature of height 2 and
    // width 1.8, H=3 gives 2.7. Within 0.01 the feature's own width is kept, and a feature height
    // of 0 gives a width equal to the height.
    if (hasHeight)
        width = std::fabs(height - fh) < 0.01 ? fw : fh != 0 ? height * fw / fh : height;
    else
        height = fh;
    if (!hasJust)
        just = uint8_t(f.MskT.w2());
    const uint8_t elType = f.Typ == Fea_Centr  ? L.EltCen
                           : f.Typ == Fea_Text ? uint8_t(17)
                           : R.RepXY_2() == ss_qy15 ? uint8_t(108)
                                                    : uint8_t(125);
    TElemObj el(&R, ToTypElem(2, elType));
    el.SetIdfEl(f.IDF);
    el.SetLvlEl(f.Lvl);
    el.SetDHdr(f.dh);
    el.ElFeat = f;
    el.SetFeatFlags(f);
    if (f.Typ == Fea_Centr) {
        // Mind the argument order: Centroid takes the height before the width, SetText1 and
        // SetPcb0 the width before the height.
        Centroid(el, at, text, height, width, uint8_t(tp.fn), just, rot, formerKu);
    } else if (f.Typ == Fea_Text) {
        el.SetText1(at, just, utf8, width, height, rot, false, uint8_t(tp.fn));
    } else {
        const std::optional<int32_t> number = LyxWhole(text);
        if (!number)
            return; // a point-number label needs a number
        el.SetPcb0(at, just, NumberNear(at, *number), width, height, rot, uint8_t(tp.fn));
    }
    if (formerKu != 0) {
        // The loader's record serves as a template; a copy gets the value so the template stays
        // unchanged for later texts.
        TElAtr a = L.KATUZE_PUV;
        a.value = formerKu;
        el.AddElAtr({reinterpret_cast<const uint8_t*>(&a), sizeof a});
    }
    el.ComputeLimits();
    const int32_t index = R.AddObj(el);
    // Only features with one of the four role bits, and only elements that got a positive index,
    // are noted for merging. The text is cut to 11 characters.
    if (roles != 0 && index > 0) {
        TPartElemRec part;
        part.Txt.Assign(text.substr(0, 11));
        part.ParcElem = roles;
        part.ElInd = index;
        Parts.push_back(part);
    }
}

// Must follow the group selection in Text, since L.SkupParc goes into the parcel number below.
void TLyxWalk::Centroid(TElemObj& el, const TDPoint& at, const std::string& text,
                        double height, double width, uint8_t font, uint8_t just, double rot, int32_t formerKu) {
    bool bracketed = false;
    const std::string number = ParcelLabelText(text, bracketed);
    TGdsTxParam& tx = L.Txx;
    // Txx is shared loader state, so it is emptied first and no setting of an earlier text slips
    // into the measuring.
    tx = TGdsTxParam{};
    tx.fn = font;
    tx.fc = just;
    tx.my = height * L.TxMerKoef;
    tx.mx = width * L.TxMerKoef;
    TDPoint label = at;
    TRectRam ram;
    // Labels higher than 0.3 are placed at the middle of their frame, halfway between opposite
    // corners; smaller ones at the point their justification names. Without a font library or a
    // frame the file's own point is used.
    if (TGdsResFont* lib = GdsFontLib(); lib && lib->TextRamMP(tx, at, number, rot, ram))
        label = height > 0.3 ? TDPoint{(ram[0].X + ram[2].X) / 2, (ram[0].Y + ram[2].Y) / 2} : FramePoint(ram, just);
    el.SetHeight(height);
    el.SetWidth(width);
    el.SetElFont(font);
    el.SetXYD(label);
    el.SetXYCTxD(label);
    el.SetRotat(rot);
    el.SetCentrCisA(L.SkupParc, R.Hdr0.KATUZE_KOD, bracketed, formerKu, CentroidNumberOfText(number));
}

// The number of the nearest list point within 20 m whose point part is the label's number; none: an
// empty number.
TCisloBoduKM TLyxWalk::NumberNear(const TDPoint& at, int32_t number) {
    TXyzObj0* list = R.XSezObj.get();
    if (!list)
        return UndefCisloBoduKM;
    const TLPoint p = R.TrObj->DP_LP(at);
    // At least 1, so the search window does not collapse to a point when 20 m rounds to nothing in
    // list units.
    const int32_t reach = std::max(1, R.TrObj->ToLong(20));
    const TLRect window{p.X - reach, p.Y - reach, p.X + reach, p.Y + reach};
    // Slightly above 20 so that the strict comparison below still accepts a point at exactly 20 m.
    // The window is a square, so the distance test also drops the points in its corners.
    double best = 20.0000001;
    TCisloBoduKM found = UndefCisloBoduKM;
    const int32_t count = list->Count();
    L.r_t.RTreeSearch(L.r_t.Root, window, [&](int32_t id) {
        // The tree's ids count from 1 and the list's records from 0. An id outside the list is
        // skipped and the search goes on.
        if (id < 1 || id > count)
            return true;
        list->SetCurRec(id - 1);
        const TDSezRec_2& b = list->XYZData()->ActBod->FBod();
        const double d = std::hypot(b.XY.X - at.X, b.XY.Y - at.Y);
        // Only the point part is compared, as the label shows nothing else; of several sketches
        // with the same point number the nearest one wins.
        if (d < best && list->ToCisloK(b.CbN).c3.bo == number) {
            best = d;
            found = b.CbN;
        }
        return true;
    });
    return found;
}

void TLyxWalk::Finish() {
    // This has to come before FlushZnb, because closing the element still changes its collected
    // symbols.
    CloseLine(); // a last element without "&K" is kept
    L.FlushZnb();
    L.JoinParcelLabels(Parts, true);
}

// After an "&S" the file is written even when no line followed it; the protocol lines appear only
// if there is something in it.
void TLyxWalk::Close() {
    if (!SideOn)
        return;
    platform::WriteFileAtomic(Side, SideText);
    if (SideLines > 0) {
        R.TiskProt(true, "%Sekce se seznamem souřadnic byly uloženy do textového souboru");
        R.TiskProt(true, "%" + Side);
    }
}

} // namespace

void TWorkDataLoad::LoadLyx(TAbstractRepos& Sender, const std::string& jmi, const std::string& /*jmo*/) {
    // Needed before the walk is made, as its constructor takes the repository from the loader.
    SetFOwn(Sender);
    const std::unique_ptr<TxFile> f = TxFile::openR(jmi);
    // Text sizes are measured unscaled until an "&R" line gives a scale.
    TxMerKoef = 1;
    ClearVert();
    defdh = DefaultDispHdr;
    defdh.PenC = 8;
    // The numbering type for files without "&D"; such a line replaces it through C=.
    Sender.SetTypCis(7);
    ZalozSeznam(Sender);
    IndexSezPoints();
    // Declared before the walk, so the status bit is restored only after the walk has been
    // destroyed, also when an exception leaves the function.
    const TStatBits importing(Sender.FStat, rsNoSez);
    TLyxWalk walk(*this, jmi);
    bool whole = true;
    for (std::string line; whole && NextTextLine(*f, line);)
        whole = walk.Line(line);
    // After an "&V" that ended the import, the collected symbols are not written and the labels
    // not merged; elements already added stay, and the side file is still written.
    if (whole)
        walk.Finish();
    walk.Close();
}

} // namespace tarvo
