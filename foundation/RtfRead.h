// Reading rich text in the RTF subset the program reads and writes: paragraphs with their alignment,
// indents, spacing, tab stops and bullets; line breaks; bold, italic, the underline kinds, strike-out,
// super- and subscript, protected text, colours, font size and font name; PNG and JPEG pictures; the ANSI
// code page of \ansicpg with its \'xx escapes, and \uN for the characters outside it. Other control
// words and destinations are passed over.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// A text the reader refuses: nested too deep, a picture too large, binary data past the end.
class ERtfError : public platform::Exception {
public:
    using Exception::Exception;
};

// In the order of the rich-edit control's underline kinds (and of the editor's underline menu).
enum class TRtfUnderline : uint8_t {
    None,
    Solid,
    Words,
    Double,
    Dotted,
    Dashed,
    DashDot,
    DashDotDot,
    Wave,
    Thick
};
enum class TRtfVertical : uint8_t { Normal, Super, Sub };

struct TRtfFormat {
    bool Bold = false, Italic = false, Strike = false, Protected = false;
    TRtfUnderline Underline = TRtfUnderline::None;
    TRtfVertical VerticalPos = TRtfVertical::Normal;
    int Color = -1, BackColor = -1; // indices into the colour table; -1 = automatic
    int HalfPoints = 24;
    std::string Font; // the font table's name; empty when none
    bool operator==(const TRtfFormat&) const = default;
};

enum class TRtfTabKind : uint8_t { Left, Center, Right, Decimal, Bar };
// In the order of the rich-edit control's tab leaders.
enum class TRtfTabLeader : uint8_t { None, Dotted, Dashed, Underline, Thick, Double };

struct TRtfTab {
    int Position = 0; // twips
    TRtfTabKind Kind = TRtfTabKind::Left;
    TRtfTabLeader Leader = TRtfTabLeader::None;
    bool operator==(const TRtfTab&) const = default;
};

// A paragraph's properties as RTF states them, all lengths in twips: the first line starts at
// LeftIndent + FirstIndent, the other lines at LeftIndent.
struct TRtfParagraph {
    int Alignment = 0; // 0 left, 1 right, 2 centre, 3 justified
    int FirstIndent = 0, LeftIndent = 0, RightIndent = 0;
    int SpaceBefore = 0, SpaceAfter = 0;
    int LineSpacing = 0;       // 0 single, above 0 at least, below 0 exactly its magnitude
    bool LineMultiple = false; // LineSpacing counts 240ths of a line instead (\slmult1)
    bool Bullet = false;
    std::vector<TRtfTab> Tabs; // in the text's order
    bool operator==(const TRtfParagraph&) const = default;
};

enum class TRtfPictureKind : uint8_t { Png, Jpeg };

struct TRtfPicture {
    TRtfPictureKind Kind = TRtfPictureKind::Png;
    std::string Data;
    int GoalWidth = 0, GoalHeight = 0; // twips; 0 when the text gives no size
};

// The colour table's "automatic" entry.
constexpr uint32_t RtfAutoColor = 0xFFFFFFFFu;

// What a reader hands on, in the text's order: the colour table (0xRRGGBB or RtfAutoColor), runs of text
// of one format (UTF-8; a line break inside a paragraph is U+2028), pictures, and the end of each
// paragraph with its properties: Paragraph at every \par, LastParagraph at the text's end when text came
// after the last \par.
class TRtfSink {
public:
    virtual ~TRtfSink() = default;
    virtual void Colors(const std::vector<uint32_t>&) {}
    virtual void Text(const std::string& utf8, const TRtfFormat& format) = 0;
    virtual void Picture(const TRtfPicture&, const TRtfFormat&) {}
    virtual void Paragraph(const TRtfParagraph& paragraph) = 0;
    virtual void LastParagraph(const TRtfParagraph& paragraph) { Paragraph(paragraph); }
};

// Limits of what the reader accepts.
constexpr size_t RtfMaxDepth = 256;                      // nested groups
constexpr size_t RtfMaxPictureBytes = 64u * 1024 * 1024; // one picture's data

// The text begins with "{\rtf" (in any case).
bool IsRtfText(std::string_view text);
// Raises ERtfError for a text it refuses; a text without its closing braces reads what is there.
void ReadRtf(std::string_view rtf, TRtfSink& sink);
// The plain lines of the text: every paragraph and every line break ends one (a last empty one is
// left out). Raises ERtfError as ReadRtf does.
std::vector<std::string> RtfPlainLines(std::string_view rtf);
// The plain lines of a stored text: those of its rich text, or the text's own lines when it is plain text
// or rich text the reader refuses (so that nothing of it is lost).
std::vector<std::string> StoredTextLines(std::string_view text);

} // namespace tarvo
