#include "platform/AnsiCodec.h"

#include "platform/Utf8.h"

namespace tarvo::platform {

std::string TLatin1Codec::ToUtf8(std::string_view ansi) const {
    std::string r;
    r.reserve(ansi.size());
    for (char c : ansi)
        AppendUtf8(r, static_cast<unsigned char>(c));
    return r;
}

std::string TLatin1Codec::FromUtf8(std::string_view utf8, bool* lossless) const {
    std::string r;
    r.reserve(utf8.size());
    bool exact = true;
    for (size_t i = 0; i < utf8.size();) {
        TUtf8Char ch = DecodeUtf8(utf8, i);
        // A malformed byte stands for itself: it most likely is already 8-bit text.
        if (ch.Code == 0xFFFD && ch.Size == 1)
            r += utf8[i];
        else if (ch.Code <= 0xFF)
            r += static_cast<char>(ch.Code);
        else
            r += '?', exact = false;
        i += ch.Size;
    }
    if (lossless)
        *lossless = exact;
    return r;
}

const TAnsiCodec& AnsiCodec() {
    const TAnsiCodecContext& c = AnsiCodecCtx();
    return c.Bound ? *c.Bound : c.Fallback;
}

void SetAnsiCodec(const TAnsiCodec* codec) {
    AnsiCodecCtx().Bound = codec;
}

} // namespace tarvo::platform
