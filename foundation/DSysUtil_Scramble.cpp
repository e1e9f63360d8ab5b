#include "foundation/DSysUtil_Scramble.h"

#include "platform/Exception.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/random.h>

namespace tarvo {

namespace {

void SystemRandom(std::span<uint8_t> buffer) {
    size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = getrandom(buffer.data() + done, buffer.size() - done, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw platform::Exception("Náhodná čísla nejsou k dispozici");
        }
        done += static_cast<size_t>(n);
    }
}

} // namespace

void RandomFill(std::span<uint8_t> buffer, uint8_t low, uint8_t high) {
    if (low > high)
        std::swap(low, high);
    const unsigned range = unsigned(high) - low + 1;
    // Bytes at or above the largest multiple of the range are drawn again, so that every value of
    // the range is equally likely.
    const unsigned limit = 256 - 256 % range;
    std::array<uint8_t, 64> pool{};
    size_t used = pool.size();
    for (uint8_t& b : buffer) {
        for (;;) {
            if (used == pool.size()) {
                SystemRandom(pool);
                used = 0;
            }
            const unsigned v = pool[used++];
            if (v < limit) {
                b = static_cast<uint8_t>(low + v % range);
                break;
            }
        }
    }
    std::memset(pool.data(), 0, pool.size());
}

void XorBuf(std::span<const uint8_t> data, std::span<uint8_t> target, std::span<const uint8_t> key) {
    if (key.empty() || target.size() < data.size())
        return;
    for (size_t i = 0; i < data.size(); ++i)
        target[i] = data[i] ^ key[i % key.size()];
}

} // namespace tarvo
