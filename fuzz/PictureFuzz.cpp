// Pictures through the platform's decoders, within the display's size limits, and a scaled copy.
#include "fuzz/FuzzTarget.h"

#include "platform/Bitmap.h"
#include "platform/ImageFile.h"

namespace tarvo::fuzz {
namespace {

void LoadPicture(const uint8_t* data, size_t size) {
    // The name's extension, which the decoders consult first, as a user's file would have it.
    const std::string_view head(reinterpret_cast<const char*>(data), size < 2 ? size : 2);
    const std::string ext = head == "II" || head == "MM" ? ".tif"
                            : head == "BM"               ? ".bmp"
                            : head == "\xFF\xD8"         ? ".jpg"
                                                         : ".png";
    platform::TBitmap bmp;
    if (platform::LoadImageFile(WriteFuzzFile("fuzz" + ext, data, size), bmp, 64 << 20, 16 << 20)) {
        platform::TBitmap small;
        platform::StretchBitmap(bmp, 17, 13, small);
    }
}

std::vector<std::string> PictureSeeds() {
    platform::TBitmap bmp;
    bmp.SetSize(4, 3);
    const std::string name = FuzzFolder() + "/seed.png";
    std::vector<std::string> seeds;
    if (platform::SavePngFile(bmp, name))
        seeds.push_back(ReadFuzzFile(name));
    return seeds;
}

TARVO_FUZZ_TARGET("Picture", LoadPicture, PictureSeeds);

} // namespace
} // namespace tarvo::fuzz
