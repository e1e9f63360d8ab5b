/*
 * Compresses a long run of one letter with zlib and hands whole, extended, cut and altered streams
 * to InflateLimited, checking the result code, the output and the reason text.
 */
#include "platform/Inflate.h"

#include <zlib.h>

#include <gtest/gtest.h>

namespace tarvo::platform {
namespace {

std::string Deflated(const std::string& text) {
    uLongf len = compressBound(uLong(text.size()));
    std::string z(len, '\0');
    // compress2 takes len as the room available and sets it to the bytes written, so the resize
    // below must use the new value.
    compress2(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(text.data()),
              uLong(text.size()), 9);
    z.resize(len);
    return z;
}

std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(Inflate, WithinTheLimitPastItAndDamaged) {
    const std::string text(200000, 'a');
    const std::string z = Deflated(text);
    std::string out, why;
    EXPECT_EQ(InflateLimited(Bytes(z), text.size(), out), TInflate::Done) << "exactly the limit";
    EXPECT_EQ(out, text);
    EXPECT_EQ(InflateLimited(Bytes(z + "trailing"), text.size(), out), TInflate::Done)
        << "bytes after the end";
    EXPECT_EQ(InflateLimited(Bytes(z), text.size() - 1, out), TInflate::TooLarge);
    EXPECT_EQ(InflateLimited(Bytes(z.substr(0, z.size() / 2)), text.size(), out, &why), TInflate::Damaged);
    EXPECT_EQ(why, "unexpected end of data") << "cut short";
    std::string bad = z;
    // Flipping this bit changes the 16-bit zlib header by 8192, which is no multiple of 31, so the
    // header's own check fails.
    bad[0] ^= 0x20;
    EXPECT_EQ(InflateLimited(Bytes(bad), text.size(), out, &why), TInflate::Damaged);
    EXPECT_FALSE(why.empty()) << "zlib's own description";
    EXPECT_EQ(InflateLimited(Bytes(Deflated("")), 0, out), TInflate::Done);
    EXPECT_EQ(out, "");
}

} // namespace
} // namespace tarvo::platform
