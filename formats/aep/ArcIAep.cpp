/*
 * Reads an ArcExplorer project from its text, opens the shapefiles it names, assigns their records
 * to renderer classes, and writes a project back. In ReadProject a header line sets FSection and
 * FLayer, and the key lines after it go to that section's reader, which splits values with TItems.
 * OpenLayers and AepActLayer run after the last line, on the stored keys. Order in the file
 * matters: LAYERCOUNT creates the table that layer sections fill, and RENDERERTYPE decides how
 * RENDERER is parsed. SaveToAEP follows the same item order, so the two sides must change
 * together.
 */
#include "formats/aep/ArcIAep.h"

#include "export/shp/EsriObj.h"
#include "foundation/DIniFile.h"         // StringToColor
#include "foundation/DSysUtil_Palette.h" // FontNameIndex
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "platform/Dbf.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <cmath>
#include <string_view>

namespace tarvo::aep {

namespace {

// The items of a value separated by "^", taken from the left.
class TItems {
public:
    // Holds a view, not a copy: the line's text must outlive this object.
    explicit TItems(std::string_view v) : FRest(v) {}
    std::string_view Next() {
        // Without a further "^" the item runs to the end and the rest becomes empty, so calls past
        // the last item return empty text. "5^^7" yields "5", "", "7", then "" again.
        const size_t e = std::min(FRest.find('^'), FRest.size());
        const std::string_view item = FRest.substr(0, e);
        FRest.remove_prefix(std::min(e + 1, FRest.size()));
        return item;
    }
    std::string_view Rest() const { return FRest; }
    // An item that is no number reads 0.
    int32_t Int() {
        const std::string_view t = Next();
        int32_t v = 0;
        // from_chars takes no leading plus, so it is stepped over. Parsing stops at the first
        // non-digit, so "12.5" reads 12; a number beyond 32 bits leaves v at 0.
        std::from_chars(t.data() + (t.starts_with('+') ? 1 : 0), t.data() + t.size(), v);
        return v;
    }
    double Real() {
        std::string t(Next());
        // A decimal comma is accepted: "12,5" reads 12.5.
        std::replace(t.begin(), t.end(), ',', '.');
        double v = 0;
        std::from_chars(t.data(), t.data() + t.size(), v);
        // from_chars also accepts "inf" and "nan"; they are turned into 0 so that no such value
        // enters extents or sizes.
        return std::isfinite(v) ? v : 0;
    }
    platform::TColor Colour() { return StringToColor(Next()); }
    std::string Text() { return AnsiToUtf8(Next()); }

private:
    std::string_view FRest;
};

// Counts a project declares beyond these are no project's: the layer table and the class table stay empty.
constexpr int32_t MaxLayers = 10000, MaxClasses = 10000;

// The layers are opened for viewing only.
constexpr uint32_t ViewMode = 64;

// Values from the file may leave the 32-bit range: they end at its bounds.
int32_t RoundHalfEven(double v) {
    // In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
    // clamp comes before the cast, since converting an out-of-range double to an integer is
    // undefined.
    return int32_t(std::nearbyint(std::clamp(v, double(std::numeric_limits<int32_t>::min()),
                                             double(std::numeric_limits<int32_t>::max()))));
}

// The project reader behind NewEsriAEPobj. FSection and FLayer carry the parse state from one line
// to the next, so lines must be fed in file order.
class TArcIAep final : public TEsriAEPobj {
public:
    using TEsriAEPobj::TEsriAEPobj;

protected:
    void ReadProject(const std::string& FileName) override;

private:
    enum class TSection { None, Explorer, Map, ScaleBar, Layer };
    void Clear();
    int32_t AddStr(const std::string& text);
    void ReadLine(std::string_view line);
    void ReadExplorerKey(std::string_view key, TItems& it);
    void ReadMapKey(std::string_view key, std::string_view value, TItems& it);
    void ReadScaleBarKey(std::string_view key, TItems& it);
    void ReadLayerKey(TAepLayerRec& l, std::string_view key, std::string_view value);
    TAepSymbolRec ReadSymbol(TItems& it);
    void OpenLayers(const std::string& folder);
    void AepActLayer(TAepLayerRec& l);

    TSection FSection = TSection::None;
    // The number from the last layer header, -1 outside a layer section. It may lie beyond the
    // table, so ReadLine checks it against Layers before indexing.
    int32_t FLayer = -1;
};

// Puts the object back to defaults so that it can load again. ActIObj becomes an index no layer
// has: ActLayer must not be called until NextLayer has returned true.
void TArcIAep::Clear() {
    Layers.clear();
    Strings.clear();
    ExplorerRec = {};
    Mapa = {};
    ScBar = {};
    ActIObj = INT32_MAX;
    FSection = TSection::None;
    FLayer = -1;
}

// Returns the index of a matching entry or appends the text. Empty text gets -1, for which GetStrA
// returns "", so a symbol without a font name is saved with an empty item again.
int32_t TArcIAep::AddStr(const std::string& text) {
    if (text.empty())
        return -1;
    for (size_t i = 0; i < Strings.size(); ++i)
        if (platform::SameTextUtf8(Strings[i], text))
            return int32_t(i);
    Strings.push_back(text);
    return int32_t(Strings.size() - 1);
}

void TArcIAep::ReadProject(const std::string& FileName) {
    Clear();
    const std::string folder = platform::ExtractFilePath(FileName);
    // The folder takes entry 0, so newly added font names start at 1.
    Strings.push_back(folder);
    const std::string text = platform::ReadWholeFile(FileName);
    size_t at = 0;
    while (at < text.size()) {
        // Either CR or LF ends a line. A CR LF pair therefore yields an extra empty line, which
        // the test for a blank line below drops.
        const size_t e = std::min(text.find_first_of("\r\n", at), text.size());
        std::string line = text.substr(at, e - at);
        at = e + 1;
        // 0x1A, the old DOS end-of-file mark, is removed wherever it stands; that is why the set
        // of skipped characters below leaves it out.
        line.erase(std::remove(line.begin(), line.end(), '\x1A'), line.end());
        // Leading blanks and control characters are skipped; trailing ones stay part of the line
        // and so of its value.
        const size_t start = std::min(line.find_first_not_of(" \t\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C"
                                                             "\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17\x18"
                                                             "\x19\x1B\x1C\x1D\x1E\x1F"),
                                      line.size());
        if (start == line.size())
            continue;
        try {
            ReadLine(std::string_view(line).substr(start));
        } catch (const std::exception&) {
            // The line is abandoned from its failing item on.
        }
    }
    // Runs after the whole text because it needs workspace, base and renderer keys together. It
    // stands outside the try, so an error in opening or classing a layer reaches the caller of
    // LoadFromAEP.
    OpenLayers(folder);
}

// The line must not be empty, since its first character is read at once; ReadProject skips blank
// lines before calling.
void TArcIAep::ReadLine(std::string_view line) {
    if (line.front() == '[') {
        FLayer = -1;
        FSection = line == "[ARCEXPLORER]" ? TSection::Explorer
                   : line == "[MAP]"       ? TSection::Map
                   : line == "[SCALEBAR]"  ? TSection::ScaleBar
                                           : TSection::None;
        // The prefix has 9 characters and the closing bracket is one more, so a size above 10
        // means at least one character between them. "[MAPLAYER12]" has 12 characters, and
        // substr(9, 2) gives "12".
        if (line.starts_with("[MAPLAYER") && line.size() > 10) {
            const std::string_view n = line.substr(9, line.size() - 10);
            int32_t v = 0;
            const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
            // A number followed by other characters leaves the section at None, so the keys below
            // such a header are ignored rather than stored in the wrong layer.
            FSection = TSection::None;
            if (ec == std::errc() && end == n.data() + n.size()) {
                FSection = TSection::Layer;
                FLayer = v;
            }
        }
        return;
    }
    // The first "=" separates key and value; later ones belong to the value.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return;
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    TItems it(value);
    switch (FSection) {
    case TSection::Explorer:
        ReadExplorerKey(key, it);
        break;
    case TSection::Map:
        ReadMapKey(key, value, it);
        break;
    case TSection::ScaleBar:
        ReadScaleBarKey(key, it);
        break;
    case TSection::Layer:
        // A layer section ahead of LAYERCOUNT, or numbered at or above it, finds no entry and its
        // keys are dropped.
        if (FLayer >= 0 && size_t(FLayer) < Layers.size())
            ReadLayerKey(Layers[size_t(FLayer)], key, value);
        break;
    case TSection::None:
        break;
    }
}

// Unknown keys are ignored, and a missing key keeps the record's default.
void TArcIAep::ReadExplorerKey(std::string_view key, TItems& it) {
    TAepExplorerRec& e = ExplorerRec;
    if (key == "VERSION")
        e.Version = it.Text();
    else if (key == "DISPLAYOVERVIEW")
        e.DISPLAYOVERVIEW = it.Int();
    else if (key == "DISPLAYSCALEBAR")
        e.DISPLAYSCALEBAR = it.Int();
    else if (key == "DISPLAYEXPLORER")
        e.DISPLAYEXPLORER = it.Int();
}

void TArcIAep::ReadMapKey(std::string_view key, std::string_view value, TItems& it) {
    TAepMapRec& m = Mapa;
    if (key == "EXTENT") {
        // The file gives both X values before both Y values: "0^100^0^50" is X 0 to 100 and Y 0 to
        // 50.
        TDRect r;
        r.X1 = it.Real();
        r.X2 = it.Real();
        r.Y1 = it.Real();
        r.Y2 = it.Real();
        m.Extent = r;
    } else if (key == "BACKCOLOR") {
        m.BACKCOLOR = it.Colour();
    } else if (key == "SELECTCOLOR") {
        m.SELECTCOLOR = it.Colour();
    } else if (key == "BORDERSTYLE") {
        m.BORDERSTYLE = it.Int();
    } else if (key == "CANCELACTION") {
        m.CANCELACTION = it.Int();
    } else if (key == "SCREENUNITS") {
        m.SCREENUNITS = it.Int();
    } else if (key == "SCALEBARUNITS") {
        m.SCALEBARUNITS = it.Int();
    } else if (key == "MAPUNITS") {
        m.MAPUNIT = it.Int();
    } else if (key == "3D") {
        m.Is3D = it.Int();
    } else if (key == "SCROLLBARS") {
        // Written as a word: the words are read too.
        m.SCROLLBARS = value == "True" || (value != "False" && it.Int() != 0);
    } else if (key == "LAYERCOUNT") {
        // Stricter than TItems::Int: the whole value must be a number from 0 to MaxLayers. "12x"
        // is refused, and the earlier count and layers stay.
        int32_t n = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (ec != std::errc() || end != value.data() + value.size() || n < 0 || n > MaxLayers)
            return;
        m.LAYERCOUNT = n;
        // Clearing first makes a repeated key start from default layers; a bare resize would keep
        // what earlier sections had stored.
        Layers.clear();
        Layers.resize(size_t(n));
    }
}

// MAPUNITS and SCREENUNITS also occur in the map section; the section alone decides which record
// receives them.
void TArcIAep::ReadScaleBarKey(std::string_view key, TItems& it) {
    if (key == "MAPUNITS")
        ScBar.MAPUNITS = it.Int();
    else if (key == "SCREENUNITS")
        ScBar.SCREENUNITS = it.Int();
    else if (key == "SCALEUNITS")
        ScBar.SCALEUNITS = it.Int();
}

// Reads the ten items shared by SYMBOL and the entries of a class renderer. The type comes before
// the style in the file, unlike in the record. Items missing at the end read as 0 or empty text.
TAepSymbolRec TArcIAep::ReadSymbol(TItems& it) {
    TAepSymbolRec s;
    s.Color = it.Colour();
    s.FontNameInd = AddStr(it.Text());
    s.FontSize = float(it.Real());
    s.SymbolType = it.Int();
    s.Style = it.Int();
    s.OutlineColor = it.Colour();
    s.Size = it.Int();
    s.Outline = it.Int();
    s.CharacterIndex = it.Int();
    s.Rotation = it.Int();
    return s;
}

void TArcIAep::ReadLayerKey(TAepLayerRec& l, std::string_view key, std::string_view value) {
    TItems it(value);
    if (key == "WORKSPACE") {
        l.WORKSPACE = it.Text();
    } else if (key == "RENDERERFIELD") {
        l.RENDERERFIELD = it.Text();
    } else if (key == "MAPTIPFIELD") {
        l.MAPTIPFIELD = it.Text();
    } else if (key == "BASE") {
        l.BASE.ThemeType = it.Int();
        l.BASE.ShpName = it.Text();
        // The menu name is the last item and takes all that is left, so a "^" inside it survives.
        l.BASE.MenuName = AnsiToUtf8(it.Rest());
    } else if (key == "SYMBOL") {
        l.SYMBOL = ReadSymbol(it);
    } else if (key == "RENDERERTYPE") {
        l.RENDERERTYPE = it.Int();
    } else if (key == "REMOUTLINE") {
        l.REMOUTLINE = it.Int();
    } else if (key == "VISIBLE") {
        l.VISIBLE = it.Int() != 0;
    } else if (key == "SCALEFACTORS") {
        const float lo = float(it.Real());
        l.ScaleFMin = lo;
        l.ScaleFMax = float(it.Real());
    } else if (key == "RENDERER" && !value.empty()) {
        TAepRendererRec& r = l.RENDERER;
        // The branch follows the RENDERERTYPE read so far. If that key has not come yet, the type
        // is still RendSingle and the value is ignored, which leaves Kind at RendSingle as well.
        if (l.RENDERERTYPE == RendClasses) {
            // "value:" and the symbol items, each entry ended by "|"; entries before a failing one stay.
            r.Kind = RendClasses;
            std::string_view rest = value;
            while (!rest.empty()) {
                // A last entry without its closing bar is still read, and an entry without a colon
                // is skipped. "1:255|x|2:0" gives two symbols, with the values 1 and 2.
                const size_t bar = std::min(rest.find('|'), rest.size());
                const std::string_view entry = rest.substr(0, bar);
                rest.remove_prefix(std::min(bar + 1, rest.size()));
                const size_t colon = entry.find(':');
                if (colon == std::string_view::npos)
                    continue;
                TItems items(entry.substr(colon + 1));
                TAepSymbolRec s = ReadSymbol(items);
                s.Value = AnsiToUtf8(entry.substr(0, colon));
                r.Symbols.push_back(std::move(s));
            }
        } else if (l.RENDERERTYPE == RendRanges) {
            // Filled as a local and stored when complete, with Kind set last. If an item throws,
            // Kind keeps its former value and AepActLayer can tell that this renderer was not
            // read.
            TAepGradRec h;
            h.n = it.Int();
            h.c1 = it.Colour();
            h.c2 = it.Colour();
            h.s1 = it.Int();
            h.s2 = it.Int();
            r.Grad = h;
            r.Kind = RendRanges;
        } else if (l.RENDERERTYPE == RendLabels) {
            TAepLabelRec f;
            f.FontName = it.Text();
            f.Size = it.Int();
            f.Bold = it.Int();
            f.Italic = it.Int();
            f.StrikeOut = it.Int();
            f.Underline = it.Int();
            f.TextColor = it.Colour();
            f.Word = it.Int();
            for (int32_t& b : f.Bytes)
                b = it.Int();
            f.Text1 = it.Text();
            f.Text2 = it.Text();
            r.Label = f;
            r.Kind = RendLabels;
        } else if (l.RENDERERTYPE == RendNone) {
            // A text, three numbers, a colour, four numbers, a colour, nine numbers.
            TAepKeptRec k;
            k.Text = it.Text();
            // Counted from 0, items 0 to 2 are numbers, 3 is a colour, 4 to 7 are numbers, 8 is a
            // colour and 9 to 17 are numbers, which makes 18.
            for (size_t i = 0; i < k.Items.size(); ++i)
                k.Items[i] = i == 3 || i == 8 ? int32_t(it.Colour()) : it.Int();
            r.Kept = k;
            r.Kind = RendNone;
        }
    }
}

// Without an owner the project is loaded as data alone: FObj stays null, and no class or label
// font is worked out.
void TArcIAep::OpenLayers(const std::string& folder) {
    if (!HasOwner())
        return;
    for (size_t n = 0; n < Layers.size(); ++n) {
        TAepLayerRec& l = Layers[n];
        if (l.BASE.ThemeType != 0)
            continue;
        // A workspace of a single backslash stands for the project's own folder. Another non-empty
        // workspace gets a separator if it lacks one; an empty one leaves the shapefile name as
        // stored.
        std::string dir = l.WORKSPACE == "\\" ? folder : l.WORKSPACE;
        if (!dir.empty() && dir.back() != '\\' && dir.back() != '/')
            dir += '/';
        const std::string stored = dir + l.BASE.ShpName;
        const std::string found = platform::FindStoredFile(stored, folder);
        // When the search finds nothing, the stored path is passed on, so the object still carries
        // the name the project gave.
        l.FObj = std::make_unique<TEsriObj>(found.empty() ? stored : found, ViewMode);
        AepActLayer(l);
    }
}

// The class of every record by the renderer's column, or the label font.
void TArcIAep::AepActLayer(TAepLayerRec& l) {
    const TAepRendererRec& x = l.RENDERER;
    TEsriObj& o = *l.FObj;
    // The kinds differ when the RENDERER line was missing, empty or failed, or when RENDERERTYPE
    // changed after it. The stored data would then belong to another renderer.
    if (x.Kind != l.RENDERERTYPE)
        return; // no renderer of the layer's kind
    if (l.RENDERERTYPE == RendLabels) {
        TFontDesc& f = l.wfd;
        f.iFont = uint8_t(FontNameIndex(x.Label.FontName));
        // The height is the size times 25.4, rounded and held to 16 bits: size 12 gives 304.8,
        // stored as 305.
        f.Height = uint16_t(std::clamp(RoundHalfEven(x.Label.Size * 25.4), 0, 0xFFFF));
        // The low bits are 7 for bold and 4 otherwise; italic, underline and strike-out add a bit
        // each. Bold with underline gives 0x27.
        f.Styl = uint8_t((x.Label.Bold ? 7 : 4) | (x.Label.Italic ? 0x10 : 0) |
                         (x.Label.Underline ? 0x20 : 0) | (x.Label.StrikeOut ? 0x40 : 0));
        return;
    }
    if (l.RENDERERTYPE != RendClasses && l.RENDERERTYPE != RendRanges)
        return;
    // "FeatureId" is no column: the record's own number, from 1, serves as its value and the table
    // is not needed.
    const bool featureId = platform::SameTextUtf8(l.RENDERERFIELD, "FeatureId");
    const platform::TDbfTable* t = o.FDbf();
    int32_t field = -1;
    if (!featureId) {
        // Without a table the field is -1 and the test below throws, so past this block t is used
        // only when it exists.
        field = t ? t->FieldIndex(l.RENDERERFIELD) : -1;
        // By name only: a name from the file never reaches a query.
        if (field < 0 || !platform::SameTextUtf8(t->Field(field).Name, l.RENDERERFIELD))
            throw platform::Exception(platform::Format(
                "Sloupec %s v tabulce %s neexistuje",
                {l.RENDERERFIELD,
                 platform::ExtractFileName(platform::ChangeFileExt(o.GetOrigFileName(), ".dbf"))}));
    }
    const int32_t count = o.Count();
    // The table may have fewer rows than there are shapes; entries beyond it are given no class
    // here. Entries count from 1 and table rows from 0, hence the k - 1 below.
    const int32_t rows = featureId ? count : std::min<int32_t>(count, int32_t(t->RecordCount()));
    if (l.RENDERERTYPE == RendClasses) {
        for (int32_t k = 1; k <= rows; ++k) {
            const std::string v = featureId ? std::to_string(k) : t->AsString(uint32_t(k - 1), field);
            // Stays -1 for an empty value or one that no symbol lists. The loop does not stop at a
            // match, so of two symbols with the same value the later one wins.
            int32_t cls = -1;
            for (size_t i = 0; i < x.Symbols.size() && !v.empty(); ++i)
                if (x.Symbols[i].Value == v)
                    cls = int32_t(i);
            o.SetEntryClass(k, cls);
        }
        return;
    }
    // A copy, because the default sizes set below must not alter the renderer that SaveToAEP
    // writes.
    TAepGradRec h = x.Grad;
    l.FP_iA.clear();
    if (h.n < 1 || h.n > MaxClasses)
        return; // no class table: the layer draws with its own symbol
    // With no sizes given they grow from 3 by one per class: five classes run from 3 to 8.
    if (h.s1 == 0 && h.s2 == 0) {
        h.s1 = 3;
        h.s2 = h.n + 3;
    }
    // A row without a number counts as 0 here, although the search for the range below leaves it
    // out.
    auto value = [&](int32_t k) {
        double v = k;
        if (!featureId && !t->AsNumber(uint32_t(k - 1), field, v))
            v = 0;
        return v;
    };
    double lo = 0, hi = 0;
    if (featureId) {
        lo = 1;
        hi = count;
    } else {
        // The first number found sets both bounds, so the initial 0 does not widen the range: 5
        // and 9 give 5 to 9. A column without numbers keeps 0 to 0.
        bool any = false;
        for (uint32_t r = 0; r < t->RecordCount(); ++r) {
            double v = 0;
            if (!t->AsNumber(r, field, v))
                continue;
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
    }
    // If the values are all equal the step is 0, the classes share one lower bound, and those
    // records end up in the last class.
    const double step = (hi - lo) / h.n;
    const platform::TColor c1 = h.c1 & 0xFFFFFF, c2 = h.c2 & 0xFFFFFF;
    // Moves a channel i steps of n from a towards b. From 0 to 255 with n = 4, steps 1 to 3 give
    // 64, 128 and 191.
    auto mix = [&](uint8_t a, uint8_t b, int32_t i) {
        return uint8_t(std::clamp(RoundHalfEven(i * (double(b) - a) / h.n) + a, 0, 255));
    };
    std::vector<TRenderer2_i>& c = l.FP_iA;
    c.resize(size_t(h.n));
    c[0] = {lo, lo + step, h.c1, h.s1};
    for (int32_t i = 1; i < h.n; ++i) {
        TRenderer2_i& r = c[size_t(i)];
        // Taking the previous upper bound as the lower one leaves no gap or overlap from rounding
        // between neighbours.
        r.mi = c[size_t(i - 1)].ma;
        r.ma = r.mi + step;
        r.color = platform::MakeColor(mix(platform::ColorRed(c1), platform::ColorRed(c2), i),
                                      mix(platform::ColorGreen(c1), platform::ColorGreen(c2), i),
                                      mix(platform::ColorBlue(c1), platform::ColorBlue(c2), i));
        r.size = RoundHalfEven(i * (double(h.s2) - h.s1) / h.n + h.s1);
    }
    // The highest value would otherwise sit on the last upper bound; adding 1 places it inside. A
    // range of 0 to 10 in five classes ends with 8 to 11.
    c.back().ma += 1.0;
    // The formula above stops one step short of s2, so the last class gets it directly: sizes from
    // 3 to 8 in five classes become 3, 4, 5, 6, 8.
    c.back().size = h.s2;
    for (int32_t k = 1; k <= rows; ++k) {
        const double v = value(k);
        // Lower bounds do not fall, so the last one not above v decides, and a value on a border
        // goes to the upper class: with bounds 0, 2, 4, 6, 8 the value 4 gets class 2. Values
        // below the second bound stay in class 0.
        int32_t cls = 0;
        for (int32_t i = 1; i < h.n; ++i)
            if (c[size_t(i)].mi <= v)
                cls = i;
        o.SetEntryClass(k, cls);
    }
}

// A number with two decimals (nine for a scale factor), its trailing zeros and then a trailing point
// dropped: 12.50 is written 12.5, 10.00 is written 10.
std::string Trimmed(double v, int32_t decimals) {
    std::string t = platform::Format(decimals == 9 ? "%0.9f" : "%0.2f", {v});
    // Zeros may be dropped only after a point; without this test "100" would shrink to "1".
    if (t.find('.') != std::string::npos) {
        t.erase(t.find_last_not_of('0') + 1);
        if (t.back() == '.')
            t.pop_back();
    }
    return t;
}

// The project's lines, each ended by CR LF, texts in the system code page.
class TLines {
public:
    // Returns the object itself so that headers, keys and fixed lines can be chained in file
    // order.
    TLines& operator()(std::string_view line) {
        FText.append(line).append("\r\n");
        return *this;
    }
    TLines& Key(std::string_view key, const std::string& value) {
        return (*this)(std::string(key) + "=" + value);
    }
    TLines& Key(std::string_view key, int64_t value) { return Key(key, std::to_string(value)); }
    const std::string& Text() const { return FText; }

private:
    std::string FText;
};

std::string Ansi(const std::string& utf8) {
    return Utf8ToAnsi(utf8);
}

std::string Num(int64_t v) {
    return std::to_string(v);
}

std::string Colour(platform::TColor c) {
    // Written as a signed number: a colour with its top bit set comes out negative.
    return Num(int32_t(c));
}

} // namespace

// Builds the whole text in memory from the stored keys and writes it in one step at the end.
// Opened shapefiles, class tables and the built label font are not saved, since loading derives
// them again.
void TEsriAEPobj::SaveToAEP(const std::string& FileName) const {
    // Mirrors ReadSymbol item for item; the font goes out as its name, looked up in the string
    // table.
    auto symbol = [this](const TAepSymbolRec& s) {
        return Colour(s.Color) + "^" + Ansi(GetStrA(s.FontNameInd)) + "^" + Trimmed(s.FontSize, 2) + "^" +
               Num(s.SymbolType) + "^" + Num(s.Style) + "^" + Colour(s.OutlineColor) + "^" + Num(s.Size) +
               "^" + Num(s.Outline) + "^" + Num(s.CharacterIndex) + "^" + Num(s.Rotation);
    };
    TLines w;
    const TAepExplorerRec& e = ExplorerRec;
    w("[ARCEXPLORER]")
        .Key("VERSION", Ansi(e.Version))
        .Key("DISPLAYOVERVIEW", e.DISPLAYOVERVIEW)
        .Key("DISPLAYSCALEBAR", e.DISPLAYSCALEBAR)
        .Key("DISPLAYEXPLORER", e.DISPLAYEXPLORER);
    const TAepMapRec& m = Mapa;
    // LAYERCOUNT must precede the layer sections, because the reader sizes its table from it. It
    // is written from Mapa while the sections come from Layers, so code that adds or removes
    // layers has to keep both in step.
    w("[MAP]")
        .Key("EXTENT", platform::Format("%0.9f^%0.9f^%0.9f^%0.9f",
                                        {m.Extent.X1, m.Extent.X2, m.Extent.Y1, m.Extent.Y2}))
        .Key("BACKCOLOR", Colour(m.BACKCOLOR))
        .Key("BORDERSTYLE", m.BORDERSTYLE)
        .Key("CANCELACTION", m.CANCELACTION)
        .Key("SCROLLBARS", m.SCROLLBARS ? "True" : "False")
        .Key("3D", m.Is3D)
        .Key("LAYERCOUNT", m.LAYERCOUNT)
        .Key("MAPUNITS", m.MAPUNIT)
        .Key("SCREENUNITS", m.SCREENUNITS)
        .Key("SCALEBARUNITS", m.SCALEBARUNITS)
        .Key("SELECTCOLOR", Colour(m.SELECTCOLOR));
    for (size_t n = 0; n < Layers.size(); ++n) {
        const TAepLayerRec& l = Layers[n];
        const TAepRendererRec& r = l.RENDERER;
        std::string renderer;
        // Chosen by Kind, the type the data was read for, and not by RENDERERTYPE. When no
        // renderer was read, the value stays empty and the reader skips it.
        if (r.Kind == RendClasses) {
            for (const TAepSymbolRec& s : r.Symbols)
                renderer += Ansi(s.Value) + ":" + symbol(s) + "|";
        } else if (r.Kind == RendRanges) {
            const TAepGradRec& g = r.Grad;
            renderer = Num(g.n) + "^" + Colour(g.c1) + "^" + Colour(g.c2) + "^" + Num(g.s1) + "^" + Num(g.s2);
        } else if (r.Kind == RendLabels) {
            const TAepLabelRec& f = r.Label;
            renderer = Ansi(f.FontName) + "^" + Trimmed(f.Size, 2);
            for (const int64_t v : {int64_t(f.Bold), int64_t(f.Italic), int64_t(f.StrikeOut),
                                    int64_t(f.Underline), int64_t(int32_t(f.TextColor)), int64_t(f.Word)})
                renderer += "^" + Num(v);
            for (const int32_t b : f.Bytes)
                renderer += "^" + Num(b);
            renderer += "^" + Ansi(f.Text1) + "^" + Ansi(f.Text2);
        } else if (r.Kind == RendNone) {
            renderer = Ansi(r.Kept.Text) + "^" + Trimmed(r.Kept.Items[0], 2);
            for (size_t i = 1; i < r.Kept.Items.size(); ++i)
                renderer += "^" + Num(r.Kept.Items[i]);
        }
        // RENDERERTYPE goes before RENDERER because the reader parses the second by the first. The
        // fixed ADDMATCH line has no counterpart in ReadLayerKey and is ignored on loading.
        w("[MAPLAYER" + Num(int64_t(n)) + "]")
            .Key("WORKSPACE", Ansi(l.WORKSPACE))
            .Key("BASE", Num(l.BASE.ThemeType) + "^" + Ansi(l.BASE.ShpName) + "^" + Ansi(l.BASE.MenuName))
            .Key("SYMBOL", symbol(l.SYMBOL))
            .Key("RENDERERTYPE", l.RENDERERTYPE)
            .Key("RENDERERFIELD", Ansi(l.RENDERERFIELD))
            .Key("RENDERER", renderer)
            .Key("REMOUTLINE", l.REMOUTLINE)
            .Key("VISIBLE", l.VISIBLE ? 1 : 0)
            .Key("SCALEFACTORS", Trimmed(l.ScaleFMin, 9) + "^" + Trimmed(l.ScaleFMax, 9))
            .Key("MAPTIPFIELD", Ansi(l.MAPTIPFIELD))("ADDMATCH=^0^^^^^^^^^^^^^");
    }
    // The AEWEB section is likewise constant; ReadLine treats its header as no known section and
    // passes over its key.
    w("[SCALEBAR]")
        .Key("MAPUNITS", ScBar.MAPUNITS)
        .Key("SCREENUNITS", ScBar.SCREENUNITS)
        .Key("SCALEUNITS", ScBar.SCALEUNITS)("[AEWEB]")("AEWEBCOUNT=0");
    platform::WriteFileAtomic(FileName, w.Text());
}

// Has the signature of TAepReaderFactory, so it can be handed to SetAepReaderFactory as it is.
std::unique_ptr<TEsriAEPobj> NewEsriAEPobj(TGDSource* Owner) {
    return std::make_unique<TArcIAep>(Owner);
}

} // namespace tarvo::aep
