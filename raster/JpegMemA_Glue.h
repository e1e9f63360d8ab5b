// The one place that calls libjpeg. libjpeg reports a fatal error by calling its error manager, which
// must not return; ours jumps back to a plain C-style frame around the single libjpeg call, which
// destroys the coder and returns, and only then C++ raises "LibJpeg error_exit". Nothing is thrown
// through libjpeg's frames, and the jump crosses no frame that holds C++ objects.
// Internal to the raster library: the readers include it, their headers do not.
#pragma once

#include <cstddef> // jpeglib.h needs size_t and FILE declared before it
#include <cstdint>
#include <cstdio>
#include <vector>

#include <csetjmp>
#include <jpeglib.h>

namespace tarvo {

namespace platform {
class TStream;
}

struct TJpegErrorMgr {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// The working memory a decoding may take, and the most an image decoded whole may have: a progressive
// image keeps all its coefficients, and a few bytes of data can claim 65,500 x 65,500 pixels.
constexpr long JpegMemoryLimit = 1L << 30;

// Raises EJpegError "LibJpeg error_exit".
[[noreturn]] void RaiseLibJpegError();

// A decompressor over a block of memory or a stream. Every call that fails has destroyed the coder
// before it raises; the object is then dead and every further call raises again.
class TJpegDecompressor {
public:
    TJpegDecompressor(const uint8_t* Data, size_t Len);
    // The stream stays the caller's; it is read through a 4,096-byte buffer.
    explicit TJpegDecompressor(platform::TStream& Stream);
    ~TJpegDecompressor();
    TJpegDecompressor(const TJpegDecompressor&) = delete;
    TJpegDecompressor& operator=(const TJpegDecompressor&) = delete;

    void ReadHeader();
    // After ReadHeader, with the output colour space chosen in Info().
    void Start();
    // One output line of output_width x output_components bytes.
    void ReadLine(uint8_t* Row);
    // Finishes a started decompression; errors are ignored. The coder is destroyed either way.
    void Finish();

    jpeg_decompress_struct& Info() { return cinfo; }

private:
    struct TStreamSource {
        jpeg_source_mgr pub;
        platform::TStream* Stream;
        bool Failed; // the stream raised: the next fill ends the decoding with an error
        JOCTET Buffer[4096];
    };
    void Init();
    void Destroy();
    [[noreturn]] void Fail();

    TJpegErrorMgr err{};
    jpeg_decompress_struct cinfo{};
    TStreamSource source{};
    bool FAlive = false;
    bool FStarted = false;
    size_t FRowBytes = 0;
    std::vector<uint8_t> FRow; // an output line decoded away from the caller's aligned rows
};

// Codes Height rows of Width pixels, each blue, green, red, with baseline tables at Quality and the
// given JFIF density, into Out (replaced). Raises "LibJpeg error_exit" after destroying the coder.
void JpegEncodeBgr(const uint8_t* Data, uint32_t Width, uint32_t Height, int32_t Quality, uint8_t ResUnit,
                   uint16_t XRes, uint16_t YRes, std::vector<uint8_t>& Out);

} // namespace tarvo
