// Decoded pictures of image elements, kept by file name so that a redraw decodes a file once. A kept
// picture is dropped when its file's size or time changes; the cache holds a bounded number of
// pixels and drops the pictures used longest ago first.
#pragma once

#include "platform/ImageFile.h" // TFileStamp

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace tarvo {

namespace platform {
class TBitmap;
}

class TPictureCache {
public:
    // Files above MaxBytes and pictures above MaxPixels are refused before they are decoded.
    int64_t MaxBytes = int64_t(256) << 20;
    int64_t MaxPixels = int64_t(64) << 20;
    // Pixels and files kept at most; the picture asked for last is always kept.
    int64_t MaxKeptPixels = int64_t(128) << 20;
    size_t MaxKeptFiles = 256;

    // The picture of the file; none when there is no file or it cannot be decoded, which is kept too
    // until the file changes.
    std::shared_ptr<const platform::TBitmap> Get(const std::string& FileName);
    void Clear();
    // Files decoded so far.
    int64_t Decodes() const { return FDecodes; }

private:
    struct TEntry {
        std::string Name;
        platform::TFileStamp Stamp;
        std::shared_ptr<const platform::TBitmap> Picture;
        int64_t Pixels = 0;
    };
    void Trim();

    std::list<TEntry> FEntries; // the one used last first
    int64_t FKeptPixels = 0;
    int64_t FDecodes = 0;
};

// The display core's cache, which image elements of every source draw from.
TPictureCache& GdsPictures();

} // namespace tarvo
