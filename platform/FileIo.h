// Small POSIX file helpers: an owning file descriptor and a complete write.
#pragma once

#include <cstddef>

namespace tarvo::platform {

class TUniqueFd {
public:
    explicit TUniqueFd(int fd = -1) : FFd(fd) {}
    ~TUniqueFd() { Close(); }
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;

    int Get() const { return FFd; }
    bool Valid() const { return FFd >= 0; }
    // The result of close(2); 0 when nothing was open.
    int Close();

private:
    int FFd;
};

// Writes all n bytes, retrying interrupted and short writes; false on failure.
bool WriteAll(int fd, const void* data, size_t n);

} // namespace tarvo::platform
