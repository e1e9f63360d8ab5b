// Reading rich text in the RTF subset the program reads and writes: paragraphs and line breaks, bold,
// italic, underline, font size and font name, the ANSI code page of \ansicpg with its \'xx escapes, and
// \uN for the characters outside it. Other control words and destinations are passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

struct TRtfFormat {
    bool Bold = false, Italic = false, Underline = false;
    int HalfPoints = 24;
    std::string Font; // the font table's name; empty when none
    bool operator==(const TRtfFormat&) const = default;
};

// What a reader hands on: runs of text of one format (UTF-8; a line break inside a paragraph is
// U+2028) and the ends of paragraphs.
class TRtfSink {
public:
    virtual ~TRtfSink() = default;
    virtual void Text(const std::string& utf8, const TRtfFormat& format) = 0;
    virtual void Paragraph() = 0;
};

// The text begins with "{\rtf" (in any case).
bool IsRtfText(std::string_view text);
void ReadRtf(std::string_view rtf, TRtfSink& sink);
// The plain lines of the text: every paragraph and every line break ends one (a last empty one is
// left out).
std::vector<std::string> RtfPlainLines(std::string_view rtf);

} // namespace tarvo
