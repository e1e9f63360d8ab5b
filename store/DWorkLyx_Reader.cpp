#include "store/DWorkLyx_Reader.h"

#include "platform/Stream.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

void CopyBlocks(platform::TStream& from, int64_t size, std::vector<uint8_t>& block,
                const std::function<void(const uint8_t*, int32_t)>& to) {
    for (int64_t done = 0; done < size;) {
        const int32_t k = int32_t(std::min<int64_t>(size - done, CopyBlock));
        if (block.size() < size_t(k))
            block.resize(size_t(k));
        if (from.Read(block.data(), k) != k)
            throw platform::EReadError("Stream read error");
        to(block.data(), k);
        done += k;
    }
}

TRecReader::TRecReader(platform::TStream& s, int64_t size, int64_t window)
    : FS(s), FSize(size), FWindow(std::max<int64_t>(window, ElemHeadLen)) {}

std::span<const uint8_t> TRecReader::Get(int64_t ofs, int64_t n) {
    if (ofs < 0 || ofs >= FSize || n <= 0)
        return {};
    n = std::min(n, FSize - ofs);
    if (ofs >= FStart && ofs + n <= FStart + FLen)
        return {FBuf.get() + (ofs - FStart), size_t(n)};
    // Keep what the window already holds from ofs on, then fill it to the window size.
    if (ofs >= FStart && ofs < FStart + FLen) {
        const int64_t keep = FStart + FLen - ofs;
        std::memmove(FBuf.get(), FBuf.get() + (ofs - FStart), size_t(keep));
        FLen = keep;
    } else {
        FLen = 0;
    }
    FStart = ofs;
    const int64_t want = std::max(n, std::min(FWindow, FSize - ofs));
    if (FCap < want) {
        auto grown = std::unique_ptr<uint8_t[]>(new uint8_t[size_t(want)]);
        if (FLen > 0)
            std::memcpy(grown.get(), FBuf.get(), size_t(FLen));
        FBuf = std::move(grown);
        FCap = want;
    }
    try {
        FS.Seek(FStart + FLen, platform::TSeekOrigin::soBeginning);
        while (FLen < want) {
            const int32_t k = int32_t(std::min<int64_t>(CopyBlock, want - FLen));
            if (FS.Read(FBuf.get() + FLen, k) != k)
                break;
            FLen += k;
        }
    } catch (const std::exception&) {
        // The data ends where reading failed.
    }
    return {FBuf.get(), size_t(std::min(n, FLen))};
}

TRecStop TRecReader::Next(int64_t ofs, TRecFrame& f) {
    std::span<const uint8_t> s = Get(ofs, ElemHeadLen);
    TByteReader head(s);
    TRecStop stop = ReadRecFrame(head, f);
    f.Offset = size_t(ofs);
    if (stop != TRecStop::PastEnd)
        return stop;
    TElemRecHdr h;
    head.Peek(h);
    s = Get(ofs, int64_t(ElemHeadLen) + h.eh.DLen + h.eh.ALen_);
    TByteReader whole(s);
    stop = ReadRecFrame(whole, f);
    f.Offset = size_t(ofs);
    return stop;
}

} // namespace tarvo
