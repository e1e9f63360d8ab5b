/*
 * Builds a text font by drawing accent marks onto plain letters. ReadAccents parses a source file
 * into named marks and letter recipes, and ComposeTextFont applies those recipes to 96 base
 * records, then adds quotes, a dash and the degree and diameter signs. Both work on runs of
 * points, which the helpers copy and shift, so the glyphs passed in stay unchanged.
 */
#include "formats/fontc/Accents.h"

#include "formats/fontc/Manifest.h"

#include "formats/GdsResF_Layout.h" // GdsDiameterCode

#include "foundation/SIGLIB_CodePage.h"
#include "platform/Exception.h"
#include "platform/Format.h"

#include <algorithm>
#include <sstream>

namespace tarvo::fontc {

namespace {

// y grows downward: the cap line at -12 is above the x-height at -5.
constexpr int32_t XHeightLine = -5;
constexpr int32_t CapLine = -12;

// Gives 0 unless the text converts to exactly one byte; ReadAccents relies on this to reject a
// letter.
uint8_t Code1250(const std::string& utf8) {
    const std::string b = Utf8ToCodePageEx(TCodePage::Cp1250, utf8, '\0');
    return b.size() == 1 ? static_cast<uint8_t>(b[0]) : 0;
}

// "x,y x,y ... | x,y ..." as runs.
bool ParseRuns(std::istringstream& in, std::vector<TGlyphRun>& runs) {
    // Starting with one empty run makes a line without points fail the final check, as does a
    // leading, doubled or trailing bar.
    runs.assign(1, {});
    for (std::string tok; in >> tok;) {
        if (tok == "|") {
            runs.emplace_back();
            continue;
        }
        const size_t comma = tok.find(',');
        if (comma == std::string::npos)
            return false;
        try {
            runs.back().push_back({std::stoi(tok.substr(0, comma)), std::stoi(tok.substr(comma + 1))});
        } catch (const std::exception&) {
            return false;
        }
    }
    return std::all_of(runs.begin(), runs.end(), [](const TGlyphRun& r) { return !r.empty(); });
}

bool ParsePlace(const std::string& s, TMarkPlace& p) {
    static const std::map<std::string, TMarkPlace> places = {
        {"x", TMarkPlace::XHeight}, {"cap", TMarkPlace::Cap}, {"stem", TMarkPlace::Stem},
        {"dotless", TMarkPlace::Dotless}};
    const auto it = places.find(s);
    if (it == places.end())
        return false;
    p = it->second;
    return true;
}

// The runs must not be g.Runs itself, since push_back may reallocate it during the loop. Left and
// Right are left to the caller.
void AddRuns(TStrokeGlyph& g, const std::vector<TGlyphRun>& runs, int32_t dx, int32_t dy) {
    for (const TGlyphRun& r : runs) {
        TGlyphRun moved;
        for (const TGlyphPt& p : r)
            moved.push_back({p.x + dx, p.y + dy});
        g.Runs.push_back(std::move(moved));
    }
}

// The base without the runs wholly above the x-height: "i" without its dot.
TStrokeGlyph Dotless(const TStrokeGlyph& g) {
    TStrokeGlyph d = g;
    // The test is strict, so a run that touches -5 stays: a dot at -9 to -8 goes, a stem from -5
    // to 0 remains.
    std::erase_if(d.Runs, [](const TGlyphRun& r) {
        return std::all_of(r.begin(), r.end(), [](const TGlyphPt& p) { return p.y < XHeightLine; });
    });
    return d;
}

TStrokeGlyph Compose(const TStrokeGlyph& base, const std::vector<TGlyphRun>& mark, TMarkPlace place) {
    TStrokeGlyph g = place == TMarkPlace::Dotless ? Dotless(base) : base;
    if (place == TMarkPlace::Stem) {
        // Right of the highest point of the letter.
        const int32_t top = g.MinY();
        // Several points can share the top, and the rightmost wins: with tops at x -3 and 2, the
        // mark's origin lands at 2.
        int32_t x = g.MinX();
        for (const TGlyphRun& r : g.Runs)
            for (const TGlyphPt& p : r)
                if (p.y == top)
                    x = std::max(x, p.x);
        AddRuns(g, mark, x, top);
        return g;
    }
    // Measured after any dot is removed, so the dot can't pull the mark sideways.
    const int32_t centre = (g.MinX() + g.MaxX()) / 2;
    AddRuns(g, mark, centre, place == TMarkPlace::Cap ? CapLine : XHeightLine);
    return g;
}

// Two copies of a mark side by side.
TStrokeGlyph Doubled(const TStrokeGlyph& m) {
    TStrokeGlyph g = m;
    // The 3 is the gap between the copies: ink from -1 to 1 gives a shift of 5, so the second copy
    // starts at 4.
    const int32_t dx = m.MaxX() - m.MinX() + 3;
    AddRuns(g, m.Runs, dx, 0);
    g.Right += dx;
    return g;
}

// Turned by half a turn about the middle of its ink.
TStrokeGlyph Turned(const TStrokeGlyph& m) {
    TStrokeGlyph g = m;
    // Subtracting from the sum of the extremes swaps them: for ink from 2 to 4, 2 becomes 6 - 2 =
    // 4. The ink box is unchanged, so Left and Right still fit.
    const int32_t cx = m.MinX() + m.MaxX(), cy = m.MinY() + m.MaxY();
    for (TGlyphRun& r : g.Runs)
        for (TGlyphPt& p : r)
            p = {cx - p.x, cy - p.y};
    return g;
}

// Half as long again about its middle.
TStrokeGlyph Widened(const TStrokeGlyph& m) {
    TStrokeGlyph g = m;
    const int32_t c = (m.MinX() + m.MaxX()) / 2;
    // Multiplying before dividing matters, as 3 / 2 alone is 1 in integers. Ink from -4 to 4
    // becomes -6 to 6, and each side bearing moves out by 3.
    for (TGlyphRun& r : g.Runs)
        for (TGlyphPt& p : r)
            p.x = c + (p.x - c) * 3 / 2;
    const int32_t grow = (m.MaxX() - m.MinX()) / 4 + 1;
    g.Left -= grow;
    g.Right += grow;
    return g;
}

} // namespace

TAccents ReadAccents(const std::string& fileName) {
    TAccents a;
    // A mark must come before the letters that use it, because each letter is checked against the
    // marks read so far. An unknown kind leaves ok false and throws.
    ReadSourceLines(fileName, [&](const std::string& kind, std::istringstream& words, int n) {
        bool ok = false;
        if (kind == "mark") {
            std::string name;
            std::vector<TGlyphRun> runs;
            ok = bool(words >> name) && ParseRuns(words, runs);
            if (ok)
                a.Marks[name] = std::move(runs);
        } else if (kind == "letter") {
            std::string ch, base, place, rest;
            TComposedLetter l;
            // Codes below 128 are refused, so a recipe can't replace a plain letter that others
            // use as base.
            ok = bool(words >> ch >> base >> l.Mark >> place) && !(words >> rest) && base.size() == 1 &&
                 ParsePlace(place, l.Place) && (l.Code = Code1250(ch)) >= 128 && a.Marks.count(l.Mark) != 0;
            l.Base = static_cast<uint8_t>(base[0]);
            if (ok)
                a.Letters.push_back(l);
        }
        if (!ok)
            throw platform::EConvertError(platform::Format("%s:%d: chybný řádek", {fileName, n}));
    });
    return a;
}

TStrokeFont ComposeTextFont(const std::vector<TStrokeGlyph>& records, const TAccents& accents) {
    if (records.size() != 96)
        throw platform::EConvertError(
            platform::Format("Písmo má %d záznamů, čeká se 96", {static_cast<int>(records.size())}));
    TStrokeFont f;
    // Fills codes 32 to 126; the 96th record is held back for the degree sign below.
    for (size_t i = 0; i + 1 < records.size(); ++i)
        f.Glyphs[32 + i] = records[i];
    // A repeated code takes the last recipe. at() throws if the accents name a mark they don't
    // hold.
    for (const TComposedLetter& l : accents.Letters)
        f.Glyphs[l.Code] = Compose(f.Glyphs[l.Base], accents.Marks.at(l.Mark), l.Place);

    const TStrokeGlyph& comma = f.Glyphs[','];
    const TStrokeGlyph& apostrophe = f.Glyphs['\''];
    f.Glyphs[Code1250("„")] = Doubled(comma);
    f.Glyphs[Code1250("”")] = Doubled(apostrophe);
    f.Glyphs[Code1250("“")] = Doubled(Turned(apostrophe));
    f.Glyphs[Code1250("–")] = Widened(f.Glyphs['-']);
    // The font's own ring at code 127 where it has one (a filled block elsewhere), else ours.
    const TStrokeGlyph& own = records.back();
    TStrokeGlyph degree;
    if (own.HasInk() && own.MaxY() - own.MinY() <= 10) {
        degree = own;
    } else {
        degree.Present = true;
        degree.Left = -5;
        degree.Right = 5;
        degree.Runs = accents.Marks.count("degree") ? accents.Marks.at("degree") : std::vector<TGlyphRun>{};
    }
    f.Glyphs[Code1250("°")] = degree;
    if (const auto d = accents.Marks.find("diameter"); d != accents.Marks.end())
        f.Glyphs[GdsDiameterCode] = {-11, 11, d->second, true};
    return f;
}

} // namespace tarvo::fontc
