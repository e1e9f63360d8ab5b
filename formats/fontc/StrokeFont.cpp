/*
 * Reads a Hershey file into glyphs and measures their ink. ReadHersheyFile walks the text with one
 * position that its helper take moves on, and returns the glyphs in file order; the number at the
 * head of a record is not used. The measuring methods share Extreme, which scans the points again
 * on each call.
 */
#include "formats/fontc/StrokeFont.h"

#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"

#include <algorithm>
#include <limits>

namespace tarvo::fontc {

namespace {

template <class F> int32_t Extreme(const TStrokeGlyph& g, F pick, bool max) {
    bool any = false;
    int32_t v = 0;
    for (const TGlyphRun& r : g.Runs)
        for (const TGlyphPt& p : r) {
            const int32_t c = pick(p);
            // The first point is taken whatever its value; comparing with the initial 0 would make
            // the maximum of -9 and -4 come out as 0 instead of -4.
            if (!any || (max ? c > v : c < v))
                v = c;
            any = true;
        }
    return v;
}

} // namespace

// The extent methods return 0 without ink, so callers need this test to tell that from an edge at
// 0.
bool TStrokeGlyph::HasInk() const {
    return std::any_of(Runs.begin(), Runs.end(), [](const TGlyphRun& r) { return !r.empty(); });
}
int32_t TStrokeGlyph::MinX() const { return Extreme(*this, [](const TGlyphPt& p) { return p.x; }, false); }
int32_t TStrokeGlyph::MaxX() const { return Extreme(*this, [](const TGlyphPt& p) { return p.x; }, true); }
int32_t TStrokeGlyph::MinY() const { return Extreme(*this, [](const TGlyphPt& p) { return p.y; }, false); }
int32_t TStrokeGlyph::MaxY() const { return Extreme(*this, [](const TGlyphPt& p) { return p.y; }, true); }

std::vector<TStrokeGlyph> ReadHersheyFile(const std::string& fileName) {
    const std::string text = platform::ReadWholeFile(fileName);
    const auto fail = [&](size_t record) {
        return platform::EConvertError(
            platform::Format("%s: chybný záznam %d", {fileName, static_cast<int>(record + 1)}));
    };
    std::vector<TStrokeGlyph> glyphs;
    size_t at = 0;
    // The next n characters of the record, line ends skipped.
    const auto take = [&](size_t n, std::string& out) {
        out.clear();
        // Line ends do not count towards n, so a wrapped record reads like an unwrapped one; a
        // false result means the text ended first.
        while (out.size() < n && at < text.size()) {
            const char c = text[at++];
            if (c != '\n' && c != '\r')
                out += c;
        }
        return out.size() == n;
    };
    while (true) {
        while (at < text.size() && (text[at] == '\n' || text[at] == '\r'))
            ++at;
        if (at >= text.size())
            break;
        std::string head, body;
        if (!take(8, head))
            throw fail(glyphs.size());
        int32_t count = 0;
        try {
            count = std::stoi(head.substr(5, 3));
        } catch (const std::exception&) {
            throw fail(glyphs.size());
        }
        // The count includes the left/right pair: 1 is a blank glyph that has an advance, and 8
        // means 16 characters with 7 pairs after the first.
        if (count < 1 || !take(2 * size_t(count), body))
            throw fail(glyphs.size());
        TStrokeGlyph g;
        g.Present = true;
        // 'R' stands for 0, so 'J' gives -8 and 'Z' gives 8, an advance of 16.
        g.Left = body[0] - 'R';
        g.Right = body[1] - 'R';
        g.Runs.emplace_back();
        for (size_t i = 2; i + 1 < body.size(); i += 2) {
            if (body[i] == ' ' && body[i + 1] == 'R') {
                g.Runs.emplace_back();
                continue;
            }
            g.Runs.back().push_back({body[i] - 'R', body[i + 1] - 'R'});
        }
        // Pen lifts at the start or end, or two in a row, leave empty runs, and so does a blank
        // glyph. After this each run has at least one point.
        std::erase_if(g.Runs, [](const TGlyphRun& r) { return r.empty(); });
        glyphs.push_back(std::move(g));
    }
    return glyphs;
}

} // namespace tarvo::fontc
