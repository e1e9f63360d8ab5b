// Rich text through the reader with a sink that only counts what it is given.
#include "fuzz/FuzzTarget.h"

#include "foundation/RtfRead.h"

namespace tarvo::fuzz {
namespace {

// Runs the RTF reader over the input and adds up the sizes of what comes back through the sink's
// callbacks. ReadRtfText builds a new sink for each input, so no count carries over from one run
// to the next. The total is compared with nothing.
class TCountingSink : public TRtfSink {
public:
    void Colors(const std::vector<uint32_t>& colors) override { Count += colors.size(); }
    void Text(const std::string& utf8, const TRtfFormat&) override { Count += utf8.size(); }
    void Picture(const TRtfPicture& p, const TRtfFormat&) override { Count += p.Data.size(); }
    // The added one lets a paragraph without tab stops count as well.
    void Paragraph(const TRtfParagraph& p) override { Count += p.Tabs.size() + 1; }
    size_t Count = 0;
};

void ReadRtfText(const uint8_t* data, size_t size) {
    TCountingSink sink;
    // The view carries its own length, so a zero byte does not cut the input short.
    ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size), sink);
}

std::vector<std::string> RtfSeeds() {
    // The second seed gives one picture as hexadecimal digits and one as four raw bytes announced
    // by \bin4; the third ends with its group still open.
    return {
        "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\pard\\qc\\fi-360\\li720\\tqr\\tldot\\tx1440\\tb2000\\f0\\fs20\\cf1\\highlight1\\b\\uldb "
        "P\\'f8\\u283?"
        "\\super x\\nosupersub\\protect y\\par\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt}z\\line w\\par}",
        "{\\rtf1{\\*\\shppict{\\pict\\pngblip\\picw2\\pich2\\picwgoal30\\pichgoal30 89504e470d0a1a0a}}"
        "{\\pict\\jpegblip\\bin4 \xff\xd8\xff\xe0}}",
        "{\\rtf1 abc",
    };
}

TARVO_FUZZ_TARGET("Rtf", ReadRtfText, RtfSeeds);

} // namespace
} // namespace tarvo::fuzz
