// The pixel-line helpers of the readers and the tiled raster.
#include "raster/RastrObjA.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {
namespace {

// Lookup table that mirrors the bits within a byte: bit b moves to bit 7 - b, so 0x06 becomes
// 0x60. The constexpr object below has it built at compile time, so the line loops pay one lookup
// per byte.
struct TBitReverse {
    uint8_t T[256];
    constexpr TBitReverse() : T() {
        for (int i = 0; i < 256; ++i) {
            int r = 0;
            for (int b = 0; b < 8; ++b)
                if (i & (1 << b))
                    r |= 0x80 >> b;
            T[i] = static_cast<uint8_t>(r);
        }
    }
};
constexpr TBitReverse BitReverse;

// Turns an ink amount v, scaled by f, into a light level: v = 100 with f = 1.5 gives 256 - 150 =
// 106. The clamp matters because f can push the product past 256.
uint8_t CmykComponent(int32_t v, double f) {
    if (v == 0)
        return 255;
    return static_cast<uint8_t>(std::clamp<long>(256 - std::lround(v * f), 0, 255));
}

} // namespace

int32_t BitsPerPixelOf(TImageFormat ImageFormat) {
    switch (ImageFormat) {
    case ifBlackWhite:
        return 1;
    case ifGray16:
    case ifColor16:
        return 4;
    case ifGray256:
    case ifColor256:
        return 8;
    case ifTrueColor:
        return 24;
    }
    // Reached only by a value outside the listed formats, so a caller never gets a depth of 0.
    throw EInvalidGraphic("Bad ImageFormat");
}

int32_t ScanLineBytes(int32_t Width, int32_t BitsPerPixel) {
    // Rounds the bits up to whole 32-bit words: 10 pixels of 24 bits are 240 bits, 8 words, 32
    // bytes. The product is taken in 64 bits so that a wide line does not overflow before the
    // division.
    return static_cast<int32_t>((static_cast<int64_t>(Width) * BitsPerPixel + 31) / 32 * 4);
}

uint8_t RgbToGray(uint8_t R, uint8_t G, uint8_t B) {
    if (R == G && G == B)
        return R;
    // The weights add up to 256, so the shift by 8 keeps the result within 0..255; pure red gives
    // 19635 >> 8 = 76.
    return static_cast<uint8_t>((77 * R + 150 * G + 29 * B) >> 8);
}

// Count is in source bytes, so Target needs 8, 4 or 2 times as many for 1, 2 or 4 bits, with the
// highest bits first. Invert affects 1-bit samples only.
void ConvertSampleLine(const uint8_t* Source, uint8_t* Target, int32_t Count, int32_t Photometric,
                       int32_t BitsPerSample, bool Invert) {
    switch (BitsPerSample) {
    case 1:
        std::memset(Target, 0, static_cast<size_t>(std::max(Count, 0)) * 8);
        for (int32_t i = 0; i < Count; ++i) {
            const uint8_t b = Invert ? static_cast<uint8_t>(~Source[i]) : Source[i];
            for (int k = 0; k < 8; ++k)
                Target[8 * i + k] = (b >> (7 - k)) & 1;
        }
        return;
    case 2:
        for (int32_t i = 0; i < Count; ++i)
            for (int k = 0; k < 4; ++k)
                Target[4 * i + k] = (Source[i] >> (6 - 2 * k)) & 3;
        return;
    case 4:
        for (int32_t i = 0; i < Count; ++i) {
            Target[2 * i] = Source[i] >> 4;
            Target[2 * i + 1] = Source[i] & 15;
        }
        return;
    }
    if (Photometric == 2) {
        for (int32_t i = 0; i + 2 < Count; i += 3) {
            // Source[i] is read after Target[i] is written, so the two lines must not be the same
            // buffer; SwapRedBlue does the exchange in place.
            Target[i] = Source[i + 2];
            Target[i + 1] = Source[i + 1];
            Target[i + 2] = Source[i];
        }
    } else if (Photometric == 5) {
        for (int32_t i = 0, o = 0; i + 3 < Count; i += 4, o += 3)
            CmykToBgr(Source[i], Source[i + 1], Source[i + 2], Source[i + 3], Target + o);
    } else if (Count > 0) {
        std::memmove(Target, Source, static_cast<size_t>(Count));
    }
}

void ExpandBitsToBytes(const uint8_t* Source, uint8_t* Target, int32_t Count, bool Invert) {
    for (int32_t i = 0; i < Count; ++i) {
        // Inverting comes before the zero test, so an inverted 0xFF takes the short path.
        const uint8_t b = Invert ? static_cast<uint8_t>(~Source[i]) : Source[i];
        if (b == 0) {
            std::memset(Target + 8 * i, 0, 8);
            continue;
        }
        for (int k = 0; k < 8; ++k)
            if (b & (0x80 >> k))
                Target[8 * i + k] = 1;
    }
}

// Count is in bytes, not pixels; an incomplete last triple stays as it is.
void SwapRedBlue(uint8_t* Line, int32_t Count) {
    for (int32_t i = 0; i + 2 < Count; i += 3)
        std::swap(Line[i], Line[i + 2]);
}

void CmykToBgr(uint8_t C, uint8_t M, uint8_t Y, uint8_t K, uint8_t* Bgr) {
    if (K == 255) {
        Bgr[0] = Bgr[1] = Bgr[2] = 0;
        return;
    }
    // K = 0 is handled apart because C and M may be 0 too, which would divide zero by zero.
    const double f = K == 0 ? 1.0 : 1.0 + 1.75 * K / (C + M + K);
    Bgr[0] = CmykComponent(Y, f);
    Bgr[1] = CmykComponent(M, f);
    Bgr[2] = CmykComponent(C, f);
}

void ReverseBitsCopy(const uint8_t* Source, uint8_t* Target, int32_t Count) {
    for (int32_t i = 0; i < Count; ++i)
        Target[i] = BitReverse.T[Source[i]];
}

// Reversing the bytes and then the bits in each mirrors the whole line: C0 01 becomes 80 03.
// Padding bits at the end of the line therefore come out at its start.
void MirrorBitLine(uint8_t* Line, int32_t Count) {
    if (Count <= 0)
        return;
    std::reverse(Line, Line + Count);
    for (int32_t i = 0; i < Count; ++i)
        Line[i] = BitReverse.T[Line[i]];
}

// Capacity is the room in Target on entry and the number of bytes written on return. Decoding
// stops at whichever ends first, source or room.
void DecodeRunLength(const uint8_t* Source, uint8_t* Target, int32_t SourceLength, int32_t& Capacity) {
    int32_t in = 0, out = 0;
    while (in < SourceLength) {
        const uint8_t b = Source[in++];
        if (b >= 128) {
            if (in >= SourceLength)
                break;
            const int32_t n = std::min(256 - b, Capacity - out);
            std::memset(Target + out, Source[in++], static_cast<size_t>(std::max(n, 0)));
            out += std::max(n, 0);
        } else {
            // A literal run cut short by the end of the source copies what is there.
            const int32_t n = std::min({b + 1, Capacity - out, SourceLength - in});
            std::memcpy(Target + out, Source + in, static_cast<size_t>(std::max(n, 0)));
            out += std::max(n, 0);
            in += b + 1;
        }
        if (out >= Capacity)
            break;
    }
    Capacity = out;
}

// Sets the identity map, in which each channel value yields itself.
void InitRgbMap(TRGBMapCol& Map) {
    for (int32_t i = 0; i < 256; ++i)
        Map.R[i] = Map.G[i] = Map.B[i] = static_cast<uint8_t>(i);
}

} // namespace tarvo
