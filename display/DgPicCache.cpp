#include "display/DgPicCache.h"
#include "display/DgContext.h"

#include "platform/Bitmap.h"

namespace tarvo {

std::shared_ptr<const platform::TBitmap> TPictureCache::Get(const std::string& FileName) {
    platform::TFileStamp stamp;
    const bool exists = platform::GetFileStamp(FileName, stamp);
    for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
        if (it->Name != FileName)
            continue;
        if (exists && it->Stamp == stamp) {
            FEntries.splice(FEntries.begin(), FEntries, it);
            return it->Picture;
        }
        FKeptPixels -= it->Pixels;
        FEntries.erase(it);
        break;
    }
    if (!exists)
        return nullptr;
    auto pic = std::make_shared<platform::TBitmap>();
    ++FDecodes;
    TEntry e{FileName, stamp, nullptr, 0};
    if (platform::LoadImageFile(FileName, *pic, MaxBytes, MaxPixels)) {
        e.Pixels = int64_t(pic->Width()) * pic->Height();
        e.Picture = std::move(pic);
    }
    FKeptPixels += e.Pixels;
    FEntries.push_front(std::move(e));
    Trim();
    return FEntries.front().Picture;
}

void TPictureCache::Trim() {
    while (FEntries.size() > 1 && (FKeptPixels > MaxKeptPixels || FEntries.size() > MaxKeptFiles)) {
        FKeptPixels -= FEntries.back().Pixels;
        FEntries.pop_back();
    }
}

void TPictureCache::Clear() {
    FEntries.clear();
    FKeptPixels = 0;
    FDecodes = 0;
}

TPictureCache& GdsPictures() {
    return Disp().Pictures;
}

} // namespace tarvo
