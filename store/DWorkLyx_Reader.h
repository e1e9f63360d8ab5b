// Sequential reading of the records of a drawing file through one window of its bytes that moves
// forward (and grows for a record longer than it), so that memory does not grow with the file.
// Bounded reads only; a read error ends the data as if the file ended there.
#pragma once

#include "store/DWorkLyx.h" // TRecFrame, TRecStop

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tarvo {

namespace platform {
class TStream;
}

// Copies move blocks of this size; files are read through a window of FileWindow.
constexpr int32_t CopyBlock = 1 << 20;
constexpr int64_t FileWindow = 4 << 20;

// Copies size bytes from the stream's position in blocks of CopyBlock through the caller's work buffer;
// raises EReadError when the stream ends early.
void CopyBlocks(platform::TStream& from, int64_t size, std::vector<uint8_t>& block,
                const std::function<void(const uint8_t*, int32_t)>& to);

class TRecReader {
public:
    TRecReader(platform::TStream& s, int64_t size, int64_t window);

    // Up to n bytes at ofs (fewer at the end of the data); valid until the next call.
    std::span<const uint8_t> Get(int64_t ofs, int64_t n);
    // The record at ofs by the framing rules of the file.
    TRecStop Next(int64_t ofs, TRecFrame& f);

private:
    platform::TStream& FS;
    int64_t FSize;
    int64_t FWindow;
    std::unique_ptr<uint8_t[]> FBuf; // not zero-filled: only the FLen bytes read are used
    int64_t FCap = 0;
    int64_t FStart = 0; // file offset of FBuf[0]
    int64_t FLen = 0;   // valid bytes in FBuf
};

} // namespace tarvo
