/*
 * Closes an owned descriptor at most once and pushes a buffer through write(2) until nothing is
 * left.
 */
#include "platform/FileIo.h"

#include <cerrno>
#include <unistd.h>

namespace tarvo::platform {

int TUniqueFd::Close() {
    int r = FFd >= 0 ? ::close(FFd) : 0;
    FFd = -1;
    return r;
}

bool WriteAll(int fd, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        // A zero return counts as failure, which keeps the loop from spinning.
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

} // namespace tarvo::platform
