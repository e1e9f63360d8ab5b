// The program's legacy 8-bit code page ("system ANSI code page") as a converter to and from UTF-8.
// The code-page tables bind their converter here at start-up; until then the built-in default is
// in force:
//  - bytes 0x00..0x7F are ASCII both ways;
//  - bytes 0x80..0xFF read as U+0080..U+00FF (Latin-1), so any 8-bit text read and written again
//    comes back byte for byte, though its accented letters show wrong until the table is bound;
//  - characters above U+00FF have no byte: they are written as '?' and the conversion says so
//    through Lossless, so that callers can refuse to store them.
#pragma once

#include <string>
#include <string_view>

namespace tarvo::platform {

class TAnsiCodec {
public:
    virtual ~TAnsiCodec() = default;
    virtual std::string ToUtf8(std::string_view ansi) const = 0;
    // Lossless (when given) is set to false when a character had no byte and became '?'.
    virtual std::string FromUtf8(std::string_view utf8, bool* lossless = nullptr) const = 0;
};

class TLatin1Codec : public TAnsiCodec {
public:
    std::string ToUtf8(std::string_view ansi) const override;
    std::string FromUtf8(std::string_view utf8, bool* lossless = nullptr) const override;
};

struct TAnsiCodecContext {
    const TAnsiCodec* Bound = nullptr; // SetAnsiCodec's, not owned
    TLatin1Codec Fallback;

    void Reset() { Bound = nullptr; }
};
TAnsiCodecContext& AnsiCodecCtx();

// The converter in force; SetAnsiCodec(nullptr) restores the default. The codec is not owned.
const TAnsiCodec& AnsiCodec();
void SetAnsiCodec(const TAnsiCodec* codec);

} // namespace tarvo::platform
