/*
 * Builds size, whole-buffer transfers and copying on the virtual Read, Write and Seek of a stream.
 */
#include "platform/Stream.h"

#include <algorithm>
#include <vector>

namespace tarvo::platform {

// Moves to the end and back, so the stream must be seekable; the caller finds its position
// unchanged.
int64_t TStream::GetSize() {
    const int64_t pos = Seek(0, TSeekOrigin::soCurrent);
    const int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return size;
}

// A short read raises at once and is not continued; the bytes already read stay consumed.
void TStream::ReadBuffer(void* buffer, int32_t count) {
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, int32_t count) {
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError();
}

int64_t TStream::CopyFrom(TStream& source, int64_t count, int32_t block) {
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // At least 1, so that the loop advances even with a block of 0. 100000 bytes in blocks of
    // 61440 go as 61440 and 38560.
    const int64_t chunk = std::max(block, 1);
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min(count, chunk)));
    for (int64_t left = count; left > 0;) {
        const auto n = static_cast<int32_t>(std::min(left, chunk));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return count;
}

} // namespace tarvo::platform
