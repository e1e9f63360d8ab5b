// The decoders behind the C interface: a decoder claims a file by its first bytes and opens it into an
// image, which answers the navigator's questions and decodes windows of its levels. A SID decoder is one
// more decoder in the list, before the one that reports that none is installed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::lumora {

// A decoder's failure; its text is what the log line says.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TagKind : uint8_t { Integer, Single, Double, Text, Other };

// A metadata value array of Cols x Rows values, row by row, in the vector of its kind.
struct Tag {
    TagKind Kind = TagKind::Other;
    uint32_t Cols = 0;
    uint32_t Rows = 0;
    std::vector<int64_t> Integers;  // Integer, Other
    std::vector<double> Reals;      // Single, Double
    std::vector<std::string> Texts; // Text
};

struct LevelSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// A window in pixels of one level.
struct PixelWindow {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

class Image {
public:
    virtual ~Image() = default;
    virtual int32_t Levels() const = 0;
    // The image's own colour-space code; 3 is grey.
    virtual int32_t ColorSpace() const = 0;
    // 0 x 0 for a level the image does not have.
    virtual LevelSize Size(int32_t level) const = 0;
    virtual const Tag* FindTag(std::string_view name) const = 0;
    // Blue, green, red; a grey image's value is the first.
    virtual std::array<uint8_t, 3> Background() const = 0;
    // Decodes a window that lies inside the level into rows `stride` bytes apart from `out`: one band
    // of grey, or three of blue, green, red. Throws DecodeError when the data cannot be decoded.
    virtual void Decode(int32_t level, const PixelWindow& window, int bands, uint8_t* out, size_t stride) = 0;
};

class Decoder {
public:
    virtual ~Decoder() = default;
    virtual const char* Name() const = 0;
    // Whether a file that begins with these bytes (up to 16 of them) is this decoder's.
    virtual bool Claims(std::string_view head) const = 0;
    // The image of a claimed file; nullptr or an exception when it cannot be opened.
    virtual std::unique_ptr<Image> Open(const std::string& path) const = 0;
};

// The decoders in the order they are asked, made once at the first call.
const std::vector<std::unique_ptr<Decoder>>& Decoders();

// The one that reports that no SID decoder is installed; it claims every file and is asked last.
std::unique_ptr<Decoder> NewNoDecoder();
#ifdef LUMORA_WITH_TEST_DECODER
// The project's own test container, files that begin with "LUMTEST1".
std::unique_ptr<Decoder> NewTestDecoder();
#endif

} // namespace tarvo::lumora
