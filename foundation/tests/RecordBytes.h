// Test helper: stored records written byte by byte, little-endian, independently of the record types.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tarvo::test {

class TBytes {
public:
    TBytes& U8(uint8_t v) {
        FBytes.push_back(v);
        return *this;
    }
    TBytes& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
    TBytes& I32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        return U16(u & 0xFFFF).U16(u >> 16);
    }
    // A short string: length byte, the text, zeros up to the capacity.
    TBytes& Short(std::string_view s, size_t capacity) {
        U8(static_cast<uint8_t>(s.size()));
        for (size_t i = 0; i < capacity; ++i)
            U8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return FBytes; }

    template <class R> R As() const {
        R r;
        if (FBytes.size() != sizeof r)
            throw std::logic_error("the bytes do not fill the record");
        std::memcpy(&r, FBytes.data(), sizeof r);
        return r;
    }

private:
    std::vector<uint8_t> FBytes;
};

template <class R> std::vector<uint8_t> BytesOf(const R& r) {
    std::vector<uint8_t> b(sizeof r);
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

} // namespace tarvo::test
