// The feature table files of the conversion tables: sections of ';'-separated rows and key=value
// settings, read through the text file reader and written whole in the ANSI code page; and the names
// taken from a pattern table.
#include "store/FeatObj.h"

#include "dgn/model/DgnObjN.h" // TDgnStyleName
#include "formats/dxf/DxfObj.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Files.h"   // AppDir, FindInstallFile
#include "foundation/DSysUtil_Numbers.h" // ValFloatComma
#include "foundation/DSysUtil_Text.h"    // TrimA
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h" // FindFileNoCase
#include "platform/Format.h"
#include "platform/Path.h"

#include <charconv>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>

namespace tarvo {

using platform::Format;

namespace {

// Sections as the text before the first "]" of their line, upper-cased.
const std::string SecInit = "[INIT";
const std::string SecObjekty = "[OBJEKTY";
const std::string SecStyleName = "[STYLENAME";
const std::string SecLayers = "[LAYERS";
const std::string SecStyles = "[STYLES";
const std::string SecLTypes = "[LTYPES";

// The list sizes a table file may ask for: the DXF reader's limits.
constexpr int64_t MaxLayerCount = TDxfObj::MaxLayers;
constexpr int64_t MaxStyleCount = TDxfObj::MaxStyles;
constexpr int64_t MaxLTypeCount = TDxfObj::MaxLTypes;

// A file name of a setting (8-bit) as a path.
std::string SettingPath(const std::string& value) {
    return ReplaceCharA(AnsiToUtf8(value), '\\', '/');
}

// Every line that is not empty or a comment, with the section it is in ("" before any section line).
void ReadLines(TxFile& f,
               const std::function<void(const std::string& section, const std::string& line)>& each) {
    std::string section;
    // Only the end of the file together with an empty text stops the loop; text that arrives along
    // with the end is still handled as a line.
    while (!f.eof()) {
        const std::string raw = f.ReadlnA();
        if (f.eof() && raw.empty())
            break;
        // Trimmed before the tests below, so an indented "#" or "[" is still recognised.
        const std::string line = TrimA(raw);
        if (line.empty() || line[0] == '#')
            continue;
        // A line "[Objekty] text" gives "[OBJEKTY"; without a "]" the whole line becomes the
        // section. Section lines are not passed on to the callback.
        if (line[0] == '[')
            section = UpperAsciiA(line.substr(0, line.find(']')));
        else
            each(section, line);
    }
}

// The whole text has to be a number: "12" and "+12" give 12, while "12a", an empty text and a
// value beyond 64 bits give nothing. The "+" is removed by hand because from_chars does not accept
// it.
std::optional<int64_t> ParseInt(std::string_view s) {
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int64_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return v;
}

// A numeric field: an empty one stores nothing, a number is stored, a text that is no number leaves
// the value (the rows' fields are packed, so values pass by copy).
template <class T> T NumOr(const std::string& f, T v) {
    const auto n = ParseInt(f);
    return n ? static_cast<T>(*n) : v;
}

// A strict field that is no number drops its line.
bool StrictOk(std::initializer_list<const std::string*> fields) {
    // Empty fields pass, since NumOr then leaves the row's value alone. "x" in a strict field
    // costs the whole line, whereas in a field read by NumOr alone it merely leaves the preset
    // value.
    for (const std::string* f : fields)
        if (!f->empty() && !ParseInt(*f))
            return false;
    return true;
}

// A decimal number (',' taken as '.'), else v as it was.
float NumFloat(const std::string& f, float v) {
    // "1,5" and "1.5" both give 1.5; an empty field or one with a conversion error returns v.
    double x = 0;
    int32_t code = 0;
    ValFloatComma(f, x, code);
    return !f.empty() && code == 0 ? float(x) : v;
}

// Field 1: "@..." numbers the row automatically (0).
bool AutoNumber(const std::string& f) {
    return !f.empty() && f[0] == '@';
}

// An empty field keeps the text the row already has.
template <size_t N> void Text(const std::string& f, TShortString<N>& s) {
    if (!f.empty())
        s.Assign(f);
}

// The fields every row starts with: its number ("@..." numbers it automatically), name and hint.
template <class R> void RowHead(const std::vector<std::string>& f, R& r, bool& autoNum) {
    // Reads fields 0 to 2 without a check, so the callers test the field count first. The 0 stored
    // for "@" is what NumberRows later looks for when it hands out numbers.
    autoNum = AutoNumber(f[0]);
    r.IDF = autoNum ? 0 : NumOr(f[0], r.IDF);
    Text(f[1], r.Name);
    Text(f[2], r.Hint);
}

// Exactly 12 fields are accepted. Fields 3 to 7 are strict; font, txH and txW keep their preset
// values when they hold no number. The tests come before the first store, so a dropped line leaves
// r untouched.
bool ParseDgnRow(const std::vector<std::string>& f, TDgnFeatureRec& r, bool& autoNum) {
    if (f.size() != 12 || !StrictOk({&f[3], &f[4], &f[5], &f[6], &f[7]}))
        return false;
    RowHead(f, r, autoNum);
    r.Typ = NumOr(f[3], r.Typ);
    r.LVL = NumOr(f[4], r.LVL);
    r.COL = NumOr(f[5], r.COL);
    r.SIL = NumOr(f[6], r.SIL);
    r.STY = NumOr(f[7], r.STY);
    r.font = NumOr(f[8], r.font);
    r.txH = NumOr(f[9], r.txH);
    r.txW = NumOr(f[10], r.txW);
    Text(f[11], r.Cell);
    return true;
}

// Exactly nine fields, with SIL directly after LVL. Fields 3 to 6 are strict, the font is not.
bool ParseFytRow(const std::vector<std::string>& f, TFytFeatureRec& r, bool& autoNum) {
    if (f.size() != 9 || !StrictOk({&f[3], &f[4], &f[5], &f[6]}))
        return false;
    RowHead(f, r, autoNum);
    r.Typ = NumOr(f[3], r.Typ);
    r.LVL = NumOr(f[4], r.LVL);
    r.SIL = NumOr(f[5], r.SIL);
    r.STY = NumOr(f[6], r.STY);
    r.font = NumOr(f[7], r.font);
    Text(f[8], r.Znb);
    return true;
}

// Takes 13 fields or more. Fields 9 and 10 are passed over, and the scale in field 13 is optional:
// without it ZnScale keeps what the caller preset, so the caller must set it before parsing.
bool ParseDxfRow(const std::vector<std::string>& f, TDxfFeatureRec& r, bool& autoNum) {
    if (f.size() < 13 || !StrictOk({&f[3], &f[4], &f[5], &f[6], &f[7]}))
        return false;
    RowHead(f, r, autoNum);
    r.TypX = NumOr(f[3], r.TypX);
    r.LVL = NumOr(f[4], r.LVL);
    r.Col = NumOr(f[5], r.Col);
    r.SIL = NumOr(f[6], r.SIL);
    r.STY = NumOr(f[7], r.STY);
    r.font = NumOr(f[8], r.font);
    Text(f[11], r.Znb);
    r.ZnRot = NumFloat(f[12], r.ZnRot);
    if (f.size() > 13)
        r.ZnScale = NumFloat(f[13], r.ZnScale);
    return true;
}

// Splits at the first "=", so a value may itself contain "=". The key is upper-cased for the
// comparisons of the callers ("Lvl_0" becomes "LVL_0"); the value keeps its case. Without a "=",
// key and value are left unchanged.
bool KeyValue(const std::string& line, std::string& key, std::string& value) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = UpperAsciiA(TrimA(std::string_view(line).substr(0, eq)));
    value = TrimA(std::string_view(line).substr(eq + 1));
    return true;
}

// Zero, a text that is no number and a value outside 32 bits all give 1000, so the scale is never
// 0.
int32_t LibScaleOf(const std::string& value) {
    const auto n = ParseInt(value);
    return n && *n != 0 && *n >= INT32_MIN && *n <= INT32_MAX ? int32_t(*n) : 1000;
}

// A list entry "PREFIX_i" of a list of count entries: i, or -1.
int32_t EntryIndex(const std::string& key, const char* prefix, int32_t count) {
    // The text before the first "_" must equal the prefix as a whole. With a count of 10, "LVL_3"
    // gives 3 and "LVL_10" gives -1. While the count is still 0 each entry is refused, which is
    // why a COUNT line has to come before the entries of its list.
    const size_t us = key.find('_');
    if (us == std::string::npos || key.compare(0, us, prefix) != 0)
        return -1;
    const auto i = ParseInt(std::string_view(key).substr(us + 1));
    return i && *i >= 0 && *i < count ? int32_t(*i) : -1;
}

// Clamped before the cast: -5 gives 0 and a number above the limit gives the limit, so the result
// can size a list directly. A text that is no number keeps the current count.
int32_t CountOf(const std::string& value, int64_t limit, int32_t current) {
    const auto n = ParseInt(value);
    return n ? int32_t(std::clamp<int64_t>(*n, 0, limit)) : current;
}

// The head lines begin with "#", so ReadLines skips them when a written file is loaded again.
const char* const DgnHeadLine = "#IDF;Jmeno               ;Hint                                    "
                                ";Typ;Lvl;Col;Sil;Sty;Fnt;TxVys ;TxSir ;Cell  ;";
const char* const FytHeadLine = "#IDF;Jmeno               ;Hint                                    "
                                ";Typ;Lvl;Col;Sil;Sty;Fnt;Znb  ;";
const char* const DxfHeadLine = "#IDF;Jmeno               ;Hint                                    "
                                ";Typ;Lvl;Col;Sil;Sty;Fnt;     ;     ;Cell                 ;CelRot  ;CelMer";

// Rows without a name take name and hint from the pattern's row that find gives.
template <class R, class F> bool NameFromPattern(TMemRec& rows, F find) {
    // The rows are changed in place, which does not mark the name index as stale. The result tells
    // the caller whether it has to rebuild the index itself.
    bool any = false;
    const int32_t n = rows.Count();
    for (int32_t i = 0; i < n; ++i) {
        auto* row = static_cast<R*>(rows.GetRecPtr(i));
        // A row that already has a name keeps both its name and its hint, even if the pattern has
        // a row for it.
        if (row->Name.Len != 0)
            continue;
        // The pointer leads into the pattern's own table and is used at once, before the next
        // find.
        if (const auto* p = find(*row)) {
            row->Name = p->Name;
            row->Hint = p->Hint;
            any = true;
        }
    }
    return any;
}

// A row of the objects' section parsed into r; false drops it. anyAuto notes a row numbered automatically.
template <class R>
bool ObjectRow(const std::string& line, bool (*parse)(const std::vector<std::string>&, R&, bool&), R& r,
               bool& anyAuto) {
    // The automatic flag is kept apart for this row and merged only after the row was accepted, so
    // a dropped "@" line does not cause numbering. Once set, anyAuto stays set for the rest of the
    // file.
    bool autoNum = false;
    if (!parse(SplitFieldsA(line), r, autoNum))
        return false;
    anyAuto = anyAuto || autoNum;
    return true;
}

} // namespace

// DGN

void TFeatureDgn::LoadFromFeaTxt(const std::string& jm) {
    // Opened before anything is cleared: an exception from opening the file leaves the table as it
    // was.
    auto f = TxFile::openR(jm);
    Clear();
    StyleName->Clear();
    const std::string folder = platform::ExtractFilePath(jm);
    bool anyAuto = false;
    ReadLines(*f, [&](const std::string& section, const std::string& line) {
        if (section == SecInit) {
            std::string key, value;
            if (!KeyValue(line, key, value))
                return;
            if (key == "CELLIBNAME") {
                LibName =
                    FindDgnFile(value.empty() ? "KATASTR.CEL" : SettingPath(value), folder, "KATASTR.CEL");
            } else if (key == "CELLIBSCALE") {
                LibScale = LibScaleOf(value);
            } else if (key == "LYXPROJEKT") {
                const std::string name = SettingPath(value);
                // SettingPath has already turned "\" into "/", so a name with either separator is
                // taken as it stands. A bare name belongs to the table's folder; it is looked up
                // without regard to case, and if no such file exists the joined path is kept all
                // the same.
                if (name.find('/') != std::string::npos) {
                    LYXPROJEKT = name;
                } else {
                    const std::string there = platform::FindFileNoCase(folder + name);
                    LYXPROJEKT = there.empty() ? folder + name : there;
                }
            } else if (key == "ROUNDING") {
                // Any value other than MM or CM switches the rounding off.
                const std::string r = UpperAsciiA(value);
                IniRoundType = r == "MM" ? rt_mm : r == "CM" ? rt_cm : rt_none;
            } else if (key == "STYL") {
                if (UpperAsciiA(value) == "STY")
                    FStylTyp = 1;
            } else if (key == "SEEDNAME") {
                // A relative name belongs to the table's folder, never to the current folder.
                const std::string name = SettingPath(value);
                // A value such as "\A.DGN" has become "/A.DGN" and counts as absolute. It is tried
                // as it stands first, then as "A.DGN" in the table's folder. If neither is found,
                // SeedName ends up empty.
                const bool absolute = !name.empty() && name.front() == '/';
                SeedName = name.empty() ? name : platform::FindFileNoCase(absolute ? name : folder + name);
                if (absolute && SeedName.empty())
                    SeedName = platform::FindFileNoCase(folder + name.substr(1));
            }
        } else if (section == SecStyleName) {
            const size_t sc = line.find(';');
            if (sc == std::string::npos)
                return;
            // The number must be negative and fit 32 bits, and the name must not be empty:
            // "-5;Wall" is stored, "5;Wall" and "-5;" are dropped. The range is tested on the
            // 64-bit value, before the cast below. The split is at the first ";", so the name may
            // contain more of them.
            const auto num = ParseInt(TrimA(std::string_view(line).substr(0, sc)));
            TDgnStyleName s;
            s.Snam.Assign(TrimA(std::string_view(line).substr(sc + 1)));
            if (s.Snam.Len == 0 || !num || *num >= 0 || *num < INT32_MIN)
                return;
            s.SID = int32_t(*num);
            StyleName->AppendRecord(&s);
        } else if (section.empty() || section == SecObjekty) {
            // A file without section lines is read as object rows too, because rows before the
            // first section come with an empty section name.
            TDgnFeatureRec r;
            if (!ObjectRow(line, ParseDgnRow, r, anyAuto))
                return;
            // Numbers given in the file are noted while reading, so that MaxFea covers them before
            // automatic numbers are handed out.
            NoteRowNumber(r.IDF);
            DFM->AppendRecord(&r);
        }
    });
    StyleName->Post();
    DFM->Post();
    Finish(anyAuto);
}

void TFeatureDgn::SaveToFeaTxt(const std::string& jm) {
    WriteTextFile(jm, [&](TxFile& out) {
        // The style section is left out when there are no style names; the loader has then already
        // emptied its list and finds nothing to add.
        if (StyleName->Count() > 0) {
            out.Writeln("[StyleName]");
            out.Writeln("#ID;Name");
            for (int32_t i = 0; i < StyleName->Count(); ++i) {
                const auto s = LoadFrom<TDgnStyleName>(StyleName->GetRecPtr(i));
                out.Writeln(Format("%d;%s", {s.SID, AnsiToUtf8(s.Snam.Str())}));
            }
        }
        out.Writeln("[OBJEKTY]");
        out.Writeln(DgnHeadLine);
        for (int32_t i = 0; i < Count(); ++i) {
            const auto r = LoadFrom<TDgnFeatureRec>(GetFeat(i));
            out.Writeln(Format("@   ;%-20s;%-40s;%d  ;%3d;%3d;%3d;%3d;%3d;%6d;%6d;%-6s;",
                               {AnsiToUtf8(r.Name.Str()), AnsiToUtf8(r.Hint.Str()), r.Typ, r.LVL, r.COL,
                                r.SIL, r.STY, r.font, r.txH, r.txW, AnsiToUtf8(r.Cell.Str())}));
        }
    });
}

// The pattern is a complete table of its own, loaded before this one is touched: if loading
// throws, the rows here are unchanged. A name comes from the pattern row that FindFeat finds for
// the same symbology. The position in "at" is not used further.
void TFeatureDgn::CtiVzorFED(const std::string& jm) {
    TFeatureDgn pattern;
    pattern.LoadFromFeaTxt(jm);
    int32_t at = -1;
    if (NameFromPattern<TDgnFeatureRec>(*DFM,
                                        [&](const TDgnFeatureRec& r) { return pattern.FindFeat(r, at); }))
        BuildNameIndex();
}

// Fyt and OBR

void TFeatureFyt::LoadFromFeaTxt(const std::string& jm) {
    auto f = TxFile::openR(jm);
    Clear();
    bool anyAuto = false;
    ReadLines(*f, [&](const std::string& section, const std::string& line) {
        // Settings and other sections are passed over; this table takes nothing but rows.
        if (!section.empty() && section != SecObjekty)
            return;
        TFytFeatureRec r;
        if (!ObjectRow(line, ParseFytRow, r, anyAuto))
            return;
        NoteRowNumber(r.IDF);
        DFM->AppendRecord(&r);
    });
    // No comparator is set here, unlike in LoadFromDrawing. The rows stay in file order and
    // FindRow scans them from the end, so of two rows with equal symbology the later one is found.
    DFM->Post();
    // Numbering waits until the whole file is read: rows "@", 5, "@" become 6, 5, 7, since MaxFea
    // is already 5 when the first "@" row gets its number. Without an "@" row the numbers stay as
    // read. The name index is built in both cases.
    FinishRows(anyAuto);
}

void TFeatureFyt::SaveToFeaTxt(const std::string& jm) {
    WriteTextFile(jm, [&](TxFile& out) {
        out.Writeln("[OBJEKTY]");
        out.Writeln(FytHeadLine);
        // Rows are written in their present order with "@" in place of their number, so a table
        // loaded from this file numbers them 1, 2, 3 and so on, whatever IDF they had.
        for (int32_t i = 0; i < Count(); ++i) {
            const auto r = LoadFrom<TFytFeatureRec>(GetFeat(i));
            out.Writeln(Format("@   ;%-20s;%-40s;%d  ;%3d;%3d;%3d;%3d;%-7s;",
                               {AnsiToUtf8(r.Name.Str()), AnsiToUtf8(r.Hint.Str()), r.Typ, r.LVL, r.SIL,
                                r.STY, r.font, AnsiToUtf8(r.Znb.Str())}));
        }
    });
}

// Names are matched through the exact comparison: Typ, LVL, SIL and STY must agree, and for points
// Znb, for texts font. The name index is rebuilt once at the end, and only if some row received a
// name.
void TFeatureFyt::CtiVzorFED(const std::string& jm) {
    TFeatureFyt pattern;
    pattern.LoadFromFeaTxt(jm);
    int32_t at = -1;
    if (NameFromPattern<TFytFeatureRec>(*DFM,
                                        [&](const TFytFeatureRec& r) { return pattern.FindFeat(r, at); }))
        BuildNameIndex();
}

// DXF

namespace {

// The block library of a setting: the name expanded, else its file name along the program folder and
// the installation folders, else in the table file's folder; "" when none is there.
std::string FindBlockLibrary(const std::string& value, const std::string& folder) {
    // An empty setting stands for KATASTRCEL.DXF, so there is a first character to test below.
    const std::string name = value.empty() ? std::string("KATASTRCEL.DXF") : SettingPath(value);
    if (name.front() == '/') // a relative name is never taken from the current folder
        if (std::string f = platform::FindFileNoCase(name); !f.empty())
            return f;
    // From here on the folder given in the setting is dropped and the bare file name is looked
    // for. A setting that ends in "/" has no file name and gives "".
    const std::string file = platform::ExtractFileName(name);
    if (file.empty())
        return {};
    if (std::string f = FindInstallFile(file); !f.empty())
        return f;
    // The program folder is tried before the table's folder, so a library beside the table is used
    // only when neither the installation nor the program folder has a file of that name.
    for (const std::string& dir : {AppDir(), folder})
        if (!dir.empty())
            if (std::string f = platform::FindFileNoCase(AddPathDelim(dir) + file); !f.empty())
                return f;
    return {};
}

} // namespace

void TFeatureDxf::LoadFromFeaTxt(const std::string& jm) {
    auto f = TxFile::openR(jm);
    Clear();
    // The rows index these lists: what a file does not list is not taken from an earlier table.
    Layers.clear();
    LTypeJm.clear();
    Styles = {};
    LayerCount = StyleCount = LTypeCount = 0;
    const std::string folder = platform::ExtractFilePath(jm);
    bool anyAuto = false;
    ReadLines(*f, [&](const std::string& section, const std::string& line) {
        std::string key, value;
        // Object rows are handled first because they are not key=value lines. For all other
        // sections the KeyValue test below also fills key and value, which the branches after it
        // rely on; its place in the chain matters.
        if (section.empty() || section == SecObjekty) {
            TDxfFeatureRec r;
            // The scale used when a row has just 13 fields or its scale field holds no number.
            r.ZnScale = 1.0f;
            if (!ObjectRow(line, ParseDxfRow, r, anyAuto))
                return;
            NoteRowNumber(r.IDF);
            DFM->AppendRecord(&r);
        } else if (!KeyValue(line, key, value)) {
            return;
        } else if (section == SecInit) {
            if (key == "CELLIBNAME")
                LibName = FindBlockLibrary(value, folder);
            else if (key == "CELLIBSCALE")
                LibScale = LibScaleOf(value);
        } else if (section == SecLayers) {
            if (key == "COUNT") {
                // The count is stored along with the size of the list because EntryIndex checks
                // against it: an entry that passes is always inside Layers. A later, smaller COUNT
                // cuts the list.
                LayerCount = CountOf(value, MaxLayerCount, LayerCount);
                Layers.resize(size_t(LayerCount));
            } else if (const int32_t i = EntryIndex(key, "LVL", LayerCount); i >= 0) {
                // The value is taken apart from the front: "3; 1;WALL" gives col 3, cara 1 and,
                // from what remains, the name WALL.
                std::string rest = value;
                const std::string col = TrimA(CutFirstA(rest, ";"));
                const std::string cara = TrimA(CutFirstA(rest, ";"));
                TLayer& l = Layers[size_t(i)];
                const auto c = ParseInt(col);
                // A colour that is 0, missing or no number becomes 7.
                l.col = c && *c != 0 ? uint8_t(*c) : 7;
                l.cara = NumOr(cara, l.cara);
                l.jmeno.Assign(TrimA(rest));
            }
        } else if (section == SecStyles) {
            // Styles is not resized like the other two lists; StyleCount alone says how many of
            // its entries are in use.
            if (key == "COUNT")
                StyleCount = CountOf(value, MaxStyleCount, StyleCount);
            else if (const int32_t i = EntryIndex(key, "FNT", StyleCount); i >= 0)
                Styles[size_t(i)].jmeno.Assign(value);
        } else if (section == SecLTypes) {
            if (key == "COUNT") {
                LTypeCount = CountOf(value, MaxLTypeCount, LTypeCount);
                LTypeJm.resize(size_t(LTypeCount));
            } else if (const int32_t i = EntryIndex(key, "STY", LTypeCount); i >= 0) {
                LTypeJm[size_t(i)].Name.Assign(value);
            }
        }
    });
    DFM->Post();
    // The library of the earlier table is dropped, and the new one is not read here but on the
    // first call of BlockLibrary. With an empty LibName the flag is set at once, so BlockLibrary
    // returns null without trying to read a file.
    CelDxf.reset();
    FCelDxfRead = LibName.empty();
    // Has to follow the reading, since it needs both the final LibName and the complete line type
    // names. With an empty LibName only names of the form "MP_n" get their pen style here.
    ResolvePenStyles();
    FinishRows(anyAuto);
}

void TFeatureDxf::SaveToFeaTxt(const std::string& jm) {
    WriteTextFile(jm, [&](TxFile& out) {
        out.Writeln("[INIT]");
        out.Writeln(Format("CELLIBNAME=%s", {LibName}));
        out.Writeln(Format("CELLIBSCALE=%d", {LibScale}));
        out.Writeln("[LAYERS]");
        // COUNT is written ahead of the entries in each of the three lists, as the loader refuses
        // entries until it knows the count.
        out.Writeln(Format("COUNT=%d", {LayerCount}));
        out.Writeln("#Lvl= Col;Sty;Layer ACAD");
        for (size_t i = 0; i < Layers.size(); ++i)
            out.Writeln(Format("Lvl_%d=%3d;%2d;%s",
                               {i, Layers[i].col, Layers[i].cara, AnsiToUtf8(Layers[i].jmeno.Str())}));
        out.Writeln("[STYLES]");
        out.Writeln(Format("COUNT=%d", {StyleCount}));
        // Runs to StyleCount and not to the size of Styles, whose remaining entries are unused.
        for (int32_t i = 0; i < StyleCount; ++i)
            out.Writeln(Format("Fnt_%d=%s", {i, AnsiToUtf8(Styles[size_t(i)].jmeno.Str())}));
        out.Writeln("[LTYPES]");
        out.Writeln(Format("COUNT=%d", {LTypeCount}));
        for (size_t i = 0; i < LTypeJm.size(); ++i)
            out.Writeln(Format("Sty_%d=%s", {i, AnsiToUtf8(LTypeJm[i].Name.Str())}));
        out.Writeln("[OBJEKTY]");
        out.Writeln(DxfHeadLine);
        for (int32_t i = 0; i < Count(); ++i) {
            const auto r = LoadFrom<TDxfFeatureRec>(GetFeat(i));
            const std::string name = AnsiToUtf8(r.Name.Str()), hint = AnsiToUtf8(r.Hint.Str());
            // The type decides which fields are filled: type 0 has Znb, rotation and scale, type 1
            // the font, any other neither. Unused fields are written as blanks and not left out,
            // because ParseDxfRow finds fields by position and drops a line with fewer than 13.
            if (r.TypX == 0)
                out.Writeln(Format("@   ;%-20s;%-40s;%d  ;%3d;%3d;%3d;%3d;   ;     ;     ;%-21s;%8.4f;%0.6f",
                                   {name, hint, r.TypX, r.LVL, r.Col, r.SIL, r.STY, AnsiToUtf8(r.Znb.Str()),
                                    double(r.ZnRot), double(r.ZnScale)}));
            else if (r.TypX == 1)
                out.Writeln(Format(
                    "@   ;%-20s;%-40s;%d  ;%3d;%3d;%3d;%3d;%3d;     ;     ;                     ;        ;",
                    {name, hint, r.TypX, r.LVL, r.Col, r.SIL, r.STY, r.font}));
            else
                out.Writeln(Format(
                    "@   ;%-20s;%-40s;%d  ;%3d;%3d;%3d;%3d;   ;     ;     ;                     ;        ;",
                    {name, hint, r.TypX, r.LVL, r.Col, r.SIL, r.STY}));
        }
    });
}

// LVL and STY are positions in each table's own lists, so rows of two tables cannot be compared
// directly. FeatToTxFeat turns them into names and the pattern's FindTxFeat turns the names into
// its own positions: a layer WALL at 2 here and at 5 in the pattern is searched there as LVL 5. A
// layer or line type the pattern does not list gives no name.
void TFeatureDxf::CtiVzorFED(const std::string& jm) {
    TFeatureDxf pattern;
    pattern.LoadFromFeaTxt(jm);
    int32_t at = -1;
    if (NameFromPattern<TDxfFeatureRec>(
            *DFM, [&](const TDxfFeatureRec& r) { return pattern.FindTxFeat(FeatToTxFeat(r), at); }))
        BuildNameIndex();
}

} // namespace tarvo
