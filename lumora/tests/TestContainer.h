// Writes the library's test container, byte by byte as its layout says, for the tests and the fuzz seeds.
#pragma once

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tarvo::lumora::test {

enum : uint8_t { KindInteger = 1, KindSingle = 2, KindDouble = 3, KindText = 4, KindOther = 5 };

struct ContainerLevel {
    uint32_t Width = 0;
    uint32_t Height = 0;
    std::vector<uint8_t> Pixels; // top row first; grey one byte, else red, green, blue
    bool Deflate = false;
    bool Corrupt = false;
};

struct ContainerTag {
    std::string Name;
    uint8_t Kind = KindInteger;
    uint32_t Cols = 0;
    uint32_t Rows = 0;
    std::vector<int64_t> Integers; // integer and other
    std::vector<double> Reals;     // single and double
    std::vector<std::string> Texts;
};

struct TestContainer {
    uint32_t Version = 1;
    int32_t Code = 3;
    std::array<uint8_t, 3> Background{}; // blue, green, red
    std::vector<ContainerLevel> Levels;
    std::vector<ContainerTag> Tags;

    std::string Bytes() const {
        std::string out = "LUMTEST1";
        U32(out, Version);
        U32(out, uint32_t(Levels.size()));
        U32(out, uint32_t(Code));
        out.append(reinterpret_cast<const char*>(Background.data()), 3);
        for (const ContainerLevel& l : Levels) {
            U32(out, l.Width);
            U32(out, l.Height);
        }
        U32(out, uint32_t(Tags.size()));
        for (const ContainerTag& t : Tags) {
            U16(out, uint16_t(t.Name.size()));
            out += t.Name;
            out += char(t.Kind);
            U32(out, t.Cols);
            U32(out, t.Rows);
            for (int64_t v : t.Integers)
                U64(out, uint64_t(v));
            for (double d : t.Reals) {
                uint64_t bits;
                std::memcpy(&bits, &d, 8);
                U64(out, bits);
            }
            for (const std::string& s : t.Texts) {
                U16(out, uint16_t(s.size()));
                out += s;
            }
        }
        for (const ContainerLevel& l : Levels) {
            std::string data(l.Pixels.begin(), l.Pixels.end());
            if (l.Deflate) {
                uLongf n = compressBound(uLong(data.size()));
                std::string z(n, '\0');
                compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(data.data()),
                         uLong(data.size()));
                data = z.substr(0, n);
            }
            U32(out, (l.Deflate ? 1u : 0u) | (l.Corrupt ? 2u : 0u));
            U32(out, uint32_t(data.size()));
            out += data;
        }
        return out;
    }

    static void U16(std::string& out, uint16_t v) {
        out += char(v & 0xFF);
        out += char(v >> 8);
    }
    static void U32(std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += char((v >> (8 * i)) & 0xFF);
    }
    static void U64(std::string& out, uint64_t v) {
        for (int i = 0; i < 8; ++i)
            out += char((v >> (8 * i)) & 0xFF);
    }
};

// A level whose pixel bytes follow a pattern that differs per position and band.
inline ContainerLevel PatternLevel(uint32_t width, uint32_t height, int bands, uint8_t seed) {
    ContainerLevel l{width, height, {}, false, false};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (int b = 0; b < bands; ++b)
                l.Pixels.push_back(uint8_t(seed + 17 * y + 5 * x + 71 * b));
    return l;
}

} // namespace tarvo::lumora::test
