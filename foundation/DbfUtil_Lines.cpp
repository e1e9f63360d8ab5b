/*
 * Turns single lines of table descriptions into field records, section names and index
 * definitions. Field lines are trimmed, freed of their text after '=', split and then checked for
 * numbers, while index lines are cut from left to right into tag, key and options. Nothing is kept
 * between calls, so callers read the lines and decide what a rejected one means.
 */
#include "foundation/DbfUtil_Lines.h"

#include "foundation/DSysUtil_Text.h"
#include "foundation/DbfUtil.h"
#include "platform/Utf8.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace tarvo {

namespace {

// The whole string must be a number: "12x", "" and values beyond 32 bits fail, while "-3" passes.
// After a failure v may already be changed.
bool ParseInt(std::string_view s, int32_t& v) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

std::vector<std::string> SplitParts(std::string_view s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Using <= lets a separator at the end yield a last empty part: "A;B;" gives "A", "B" and "".
    // With a blank as separator empty parts are dropped.
    while (start <= s.size()) {
        size_t end = s.find(sep, start);
        if (end == std::string_view::npos)
            end = s.size();
        std::string part = TrimA(s.substr(start, end - start));
        if (!(sep == ' ' && part.empty()))
            parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

uint8_t OptionBit(char letter) {
    switch (letter) {
    case 'P':
        return IndexOptionBit(ixPrimary);
    case 'U':
        return IndexOptionBit(ixUnique);
    case 'D':
        return IndexOptionBit(ixDescending);
    case 'E':
        return IndexOptionBit(ixExpression);
    case 'C':
        return IndexOptionBit(ixCaseInsensitive);
    default:
        return 0;
    }
}

} // namespace

bool ParseFieldLine(std::string_view line, char sep, TFieldLine& out) {
    std::string s = TrimA(ReplaceCharA(line, '\t', ' '));
    if (s.empty() || s[0] == '#' || s[0] == ';' || s[0] == '[')
        return false;
    // Reset only past the comment check; a later false can leave out partly filled, so use it only
    // on true.
    out = TFieldLine();
    // Cut before upper-casing and splitting, so the text keeps its case and may contain
    // separators.
    if (const size_t eq = s.find('='); eq != std::string::npos) {
        out.HasText = true;
        out.Text = TrimA(std::string_view(s).substr(eq + 1));
        s.resize(eq);
    }
    const std::vector<std::string> parts = SplitParts(platform::UpperCaseUtf8(s), sep);
    if (parts.size() < 2 || parts[0].empty() || parts[1].empty())
        return false;
    out.Name = parts[0];
    out.Type = parts[1][0];
    if (parts.size() > 2) {
        // An empty length part, as in "A;C;" split at ';', rejects the line.
        if (!ParseInt(parts[2], out.Length))
            return false;
        out.LengthGiven = true;
    }
    return parts.size() <= 3 || ParseInt(parts[3], out.Decimals);
}

std::string DescriptionSection(std::string_view line) {
    const std::string s = TrimA(line);
    if (s.empty() || s[0] != '[')
        return {};
    const size_t close = s.find(']');
    // Without a closing bracket the rest of the line is the name: "[mdx" gives "MDX".
    return platform::UpperCaseUtf8(
        TrimA(std::string_view(s).substr(1, (close == std::string::npos ? s.size() : close) - 1)));
}

bool ParseIndexLine(std::string_view line, TDb4MdxDefRec& def) {
    std::string rest = TrimA(line);
    if (rest.empty() || rest[0] == '#')
        return false;
    const std::string tag = TrimA(CutFirstA(rest, ";"));
    const std::string expr = TrimA(CutFirstA(rest, ";"));
    if (tag.empty() || expr.empty())
        throw platform::EDbfError("Invalid index line '" + std::string(line) + "'");
    // Reached only with both tag and key present, so a throw leaves def as it was.
    def = TDb4MdxDefRec();
    def.SetTag(tag);
    def.SetExpr(expr);
    while (!rest.empty()) {
        const std::string word = TrimA(CutFirstA(rest, ","));
        // "Unique, desc" sets bits 2 and 4, giving 6; unknown letters add nothing.
        if (!word.empty())
            def.opt |= OptionBit(static_cast<char>(std::toupper(static_cast<unsigned char>(word[0]))));
    }
    return true;
}

} // namespace tarvo
