/*
 * Unpacks a zlib stream through a fixed buffer and tests each piece against the limit before
 * appending it, so out never exceeds Limit.
 */
#include "platform/Inflate.h"

#include <zlib.h>

#include <limits>
#include <memory>

namespace tarvo::platform {

TInflate InflateLimited(std::span<const uint8_t> z, size_t Limit, std::string& out, std::string* Why) {
    out.clear();
    const auto damaged = [&](const char* what) {
        if (Why)
            *Why = what;
        return TInflate::Damaged;
    };
    // avail_in is a uInt, which could not hold a longer size.
    if (z.size() > std::numeric_limits<uInt>::max())
        return damaged("input too large");
    z_stream s{};
    if (inflateInit(&s) != Z_OK)
        return damaged("inflateInit");
    // Frees zlib's state on every return below.
    const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&s, inflateEnd);
    s.next_in = const_cast<Bytef*>(z.data());
    s.avail_in = uInt(z.size());
    char chunk[65536];
    for (;;) {
        s.next_out = reinterpret_cast<Bytef*>(chunk);
        s.avail_out = sizeof chunk;
        const int rc = inflate(&s, Z_NO_FLUSH);
        const size_t n = sizeof chunk - s.avail_out;
        // out.size() never passes Limit, so the subtraction cannot wrap. With Limit 100 and 90
        // bytes held, 10 more fit and 11 are TooLarge; out then keeps the earlier pieces.
        if (n > Limit - out.size())
            return TInflate::TooLarge;
        out.append(chunk, n);
        if (rc == Z_STREAM_END)
            return TInflate::Done;
        // With room for output, a stream that cannot go on is damaged or cut short.
        if (rc != Z_OK)
            return damaged(s.msg ? s.msg : rc == Z_BUF_ERROR ? "unexpected end of data" : "error");
    }
}

} // namespace tarvo::platform
