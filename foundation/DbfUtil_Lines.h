// Field lines of structure descriptions, shared by the structure and table helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

struct TDb4MdxDefRec;

struct TFieldLine {
    std::string Name; // upper-cased
    char Type = ' ';  // the first character of the type, upper-cased
    int32_t Length = 0;
    int32_t Decimals = 0;
    bool LengthGiven = false;
    bool HasText = false; // the line went on with '='
    std::string Text;     // after '=', trimmed, in its own case
};

// A field line: trimmed, tabs as blanks, the part before '=' upper-cased and split at sep (runs of
// blanks when sep is a blank), each part trimmed: NAME TYPE [LENGTH [DECIMALS]]. False for empty
// lines, comments ('#', ';'), section lines ('['), lines without a type and lines whose length or
// decimals are not numbers.
bool ParseFieldLine(std::string_view line, char sep, TFieldLine& out);
// The upper-cased name of a section line "[name]", trimmed; "" for other lines.
std::string DescriptionSection(std::string_view line);
// An index line "TAG;EXPRESSION;OPTIONS" (options separated by ',', each by its first letter: P primary,
// U unique, D descending, E expression, C case-insensitive). False for empty and comment ('#') lines;
// raises platform::EDbfError for a line without a tag or an expression.
bool ParseIndexLine(std::string_view line, TDb4MdxDefRec& def);

} // namespace tarvo
