/*
 * Checks the RTF reader at three levels: the plain lines of a text, the full stream of events sent
 * to a sink, and the lines of a stored text that may or may not be RTF. A recording sink writes an
 * event as one line of text, so a whole document is compared as a single string, order included.
 * Texts nested too deeply or with bad binary data have to raise an error, and the stored-text
 * function then falls back to the raw codes.
 */
#include "foundation/RtfRead.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include <string>
#include <utility>
#include <vector>

namespace tarvo {
namespace {

TEST(RtfRead, PlainLinesOfParagraphsAndBreaks) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"{\\rtf1 a\\par b}", {"a", "b"}},
        {"{\\rtf1 a\\par}", {"a"}},
        {"{\\rtf1 a\\line b\\tab c}", {"a", "b\tc"}},
        {"{\\rtf1{\\*\\generator x;}{\\colortbl;\\red0;}\\u269?\\u-3 z}", // z stands in for U+FFFD
         {"\xC4\x8D\xEF\xBF\xBD"}},
        {"{\\rtf1\\par\\par x}", {"", "", "x"}},
        {"{\\rtf1 \\u-10179?\\u-8704?}", {"\xF0\x9F\x98\x80"}}, // a surrogate pair
        {"{\\rtf1 a\\line}", {"a"}},
        {"{\\rtf1\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}jedna\\par{\\pntext 2.\\tab}\\par}",
         {"1.\tjedna", "2.\t"}},
        {"{\\rtf1 a\\line\\par}", {"a", ""}},
        {"{\\rtf1 abc", {"abc"}}, // the closing brace missing
        {"{\\rtf1{\\pntext\\'b7\\tab}a{\\*\\pn\\pnlvlblt{\\pntxtb x}}\\par}", {"a"}},
        {"{\\rtf1 a{\\pict\\pngblip 89504e47}b\\bin2 xyc}", {"abc"}},
    };
    for (const auto& [rtf, lines] : cases)
        EXPECT_EQ(RtfPlainLines(rtf), lines) << rtf;
}

// Everything the reader hands on, written out as one line per event.
class TRecordSink : public TRtfSink {
public:
    void Colors(const std::vector<uint32_t>& colors) override {
        Out << "colors";
        // std::hex stays in force on the stream, so it is switched back, or the numbers of later
        // events would come out in hex.
        for (uint32_t c : colors)
            Out << ' ' << std::hex << c << std::dec;
        Out << '\n';
    }
    void Text(const std::string& utf8, const TRtfFormat& f) override {
        Out << "text " << utf8 << " b" << f.Bold << " i" << f.Italic << " s" << f.Strike << " p"
            << f.Protected << " u" << int(f.Underline) << " v" << int(f.VerticalPos) << " c" << f.Color
            << " bg" << f.BackColor << " fs" << f.HalfPoints << ' ' << f.Font << '\n';
    }
    void Picture(const TRtfPicture& p, const TRtfFormat&) override {
        // Just the size of the data is written, which keeps the expected text readable.
        Out << "picture " << int(p.Kind) << ' ' << p.Data.size() << ' ' << p.GoalWidth << 'x' << p.GoalHeight
            << '\n';
    }
    void Paragraph(const TRtfParagraph& p) override {
        Out << "par a" << p.Alignment << " fi" << p.FirstIndent << " li" << p.LeftIndent << " ri"
            << p.RightIndent << " sb" << p.SpaceBefore << " sa" << p.SpaceAfter << " sl" << p.LineSpacing
            << (p.LineMultiple ? "x" : "") << " bullet" << p.Bullet;
        for (const TRtfTab& t : p.Tabs)
            Out << " tab" << t.Position << '/' << int(t.Kind) << '/' << int(t.Leader);
        Out << '\n';
    }
    std::ostringstream Out;
};

std::string Record(const std::string& rtf) {
    TRecordSink sink;
    ReadRtf(rtf, sink);
    return sink.Out.str();
}

TEST(RtfRead, ParagraphCharacterAndPictureProperties) {
    // One document covers many properties, with traps among them: the stylesheet's \qc\li999 must
    // not reach the first paragraph, and the \pntext inside the \header groups must not make its
    // paragraph a list item. \pard resets paragraph properties but not character ones, so the \sub
    // set before x still holds for y and z.
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
        "{\\stylesheet{\\qc\\li999 Normal;}}"
        "\\pard\\qj\\fi-360\\li720\\ri100\\sb60\\sa120\\sl-240"
        "\\tqc\\tldot\\tx1440\\tb2000\\tqdec\\tleq\\tx3000 "
        "\\f1\\fs20\\cf1\\highlight2\\b\\ulwave w\\ulnone\\uldashdd d\\ul0\\strike\\super s"
        "\\nosupersub\\strike0\\protect p\\protect0\\par"
        "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\plain\\sub x\\par"
        "\\pard\\sl276\\slmult1{\\header{\\pntext x}}{\\pntext 1.}{\\*\\pn\\pnlvlbody\\pndec}y\\par"
        "\\pard{\\header{\\pntext\\'b7}{\\*\\pn\\pnlvlblt}}z\\par"
        "\\pard\\qr{\\*\\shppict{\\pict\\pngblip\\picw4\\pich2\\bin3 abc}}"
        "{\\nonshppict{\\pict\\wmetafile8 0102}}{\\pict\\jpegblip\\picwgoal300\\pichgoal150 ffd8ff}}";
    // Text events come before the paragraph event that closes them, and the last paragraph is
    // reported without a \par. The empty first colour is ffffffff and blue 128 is hex 80. The
    // first picture has no goal size, so its 4 by 2 pixels count 15 twips each, giving 60x30; the
    // second states its goal and keeps it. The metafile in \nonshppict is skipped.
    EXPECT_EQ(Record(rtf),
              "colors ffffffff ff0000 80\n"
              "text w b1 i0 s0 p0 u8 v0 c1 bg2 fs20 Courier New\n"
              "text d b1 i0 s0 p0 u7 v0 c1 bg2 fs20 Courier New\n"
              "text s b1 i0 s1 p0 u0 v1 c1 bg2 fs20 Courier New\n"
              "text p b1 i0 s0 p1 u0 v0 c1 bg2 fs20 Courier New\n"
              "par a3 fi-360 li720 ri100 sb60 sa120 sl-240 bullet0 tab1440/1/1 tab2000/4/0 tab3000/3/5\n"
              "text x b0 i0 s0 p0 u0 v2 c-1 bg-1 fs24 Courier New\n"
              "par a0 fi0 li0 ri0 sb0 sa0 sl0 bullet1\n"
              "text 1.y b0 i0 s0 p0 u0 v2 c-1 bg-1 fs24 Courier New\n"
              "par a0 fi0 li0 ri0 sb0 sa0 sl276x bullet0\n"
              "text z b0 i0 s0 p0 u0 v2 c-1 bg-1 fs24 Courier New\n"
              "par a0 fi0 li0 ri0 sb0 sa0 sl0 bullet0\n"
              "picture 0 3 60x30\n"
              "picture 1 3 300x150\n"
              "par a1 fi0 li0 ri0 sb0 sa0 sl0 bullet0\n");
}

TEST(RtfRead, RefusedTexts) {
    // Puts \rtf1 inside n open groups and closes them all, so the depth is the one thing that can
    // be refused.
    const auto nested = [](size_t n) { return std::string(n, '{') + "\\rtf1 x" + std::string(n, '}'); };
    // One byte over the limit, with a \bin count that matches the data, so the size is refused and
    // not a count running past the end. It builds a string as large as the limit.
    const std::string bigPicture = "{\\rtf1{\\pict\\pngblip\\bin" + std::to_string(RtfMaxPictureBytes + 1) +
                                   " " + std::string(RtfMaxPictureBytes + 1, 'x') + "}}";
    // No value means that the text has to be read without an error. In the \bin10 case only the
    // four bytes "abc}" follow, and a negative count gets the same message.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {nested(RtfMaxDepth), std::nullopt},
        {nested(RtfMaxDepth + 1), "RTF je příliš hluboce vnořené"},
        {nested(300), "RTF je příliš hluboce vnořené"},
        {"{\\rtf1 a\\bin10 abc}", "Binární data v RTF sahají za konec textu"},
        {"{\\rtf1 a\\bin-1 abc}", "Binární data v RTF sahají za konec textu"},
        {"{\\rtf1{\\pict\\pngblip\\bin3 abc}}", std::nullopt},
        {bigPicture, "Obrázek v RTF je větší než 64 MiB"},
    };
    for (const auto& [rtf, error] : cases) {
        TRecordSink sink;
        try {
            ReadRtf(rtf, sink);
            EXPECT_FALSE(error) << rtf.substr(0, 40);
        } catch (const ERtfError& e) {
            // Comparing as optionals also fails a case that expected no error but threw one.
            EXPECT_EQ(std::optional<std::string>(e.Message()), error) << rtf.substr(0, 40);
        }
    }
}

TEST(RtfRead, StoredTextsGiveTheirLines) {
    // One outer brace and 300 inner ones are closed by 301, so the text is well formed and only
    // its depth is refused.
    const std::string deep = "{\\rtf1 " + std::string(300, '{') + "x" + std::string(301, '}');
    // Text that is not RTF is split at \r\n, at a lone \r and at a lone \n, and the final \n adds
    // no empty line.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"{\\rtf1 a\\par b}", {"a", "b"}},
        {"a\r\nb\rc\n", {"a", "b", "c"}},
        {deep, {deep}}, // refused: its codes
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(StoredTextLines(text), lines) << text.substr(0, 30);
}

} // namespace
} // namespace tarvo
