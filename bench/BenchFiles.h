// A file read in blocks of 4 MiB, for the floors that step through a file by its records' length fields.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::bench {

class TBlockReader {
public:
    explicit TBlockReader(const std::string& name) : FFd(::open(name.c_str(), O_RDONLY)), FBlock(4 << 20) {}
    ~TBlockReader() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TBlockReader(const TBlockReader&) = delete;
    TBlockReader& operator=(const TBlockReader&) = delete;

    // The n bytes at ofs (n at most a block), read with the block that starts there when they are not
    // in the current one; nullptr past the end of the file.
    const char* At(int64_t ofs, int64_t n) {
        if (ofs < FStart || ofs + n > FStart + FLen) {
            const ssize_t got = FFd < 0 ? -1 : ::pread(FFd, FBlock.data(), FBlock.size(), ofs);
            FStart = ofs;
            FLen = got > 0 ? got : 0;
        }
        return ofs + n <= FStart + FLen ? FBlock.data() + (ofs - FStart) : nullptr;
    }

private:
    int FFd;
    std::vector<char> FBlock;
    int64_t FStart = 0, FLen = 0;
};

} // namespace tarvo::bench
