// A SID library test container opened through the C interface, every level's size asked, the georeference
// tags read and windows of each level decoded, one across the image's edge.
#include "fuzz/FuzzTarget.h"

#include "lumora/lumora.h"
#include "lumora/tests/TestContainer.h"

#include <algorithm>

namespace tarvo::fuzz {
namespace {

void ReadLumora(const uint8_t* data, size_t size) {
    LumoraNavigator* h = Lumora_OpenFile(WriteFuzzFile("image.sid", data, size).c_str());
    if (!h)
        return;
    const int32_t bands = Lumora_GetColorSpace(h) == 3 ? 1 : 3;
    std::vector<char> text(LUMORA_TAG_TEXT_SIZE);
    for (const char* tag : {"IMAGE::XY_ORIGIN", "IMAGE::X_RESOLUTION", "IMAGE::Y_RESOLUTION", "T"}) {
        int32_t cols = 0, rows = 0;
        Lumora_GetTagValue(h, tag, text.data(), &cols, &rows);
    }
    const int32_t levels = Lumora_GetNumLevels(h);
    for (int32_t level = 0; level <= levels; ++level) {
        int32_t width = 0, height = 0;
        Lumora_GetDimensionsAtLevel(h, &width, &height, level);
        const int32_t w = std::min(width, 64) + 2, ht = std::min(height, 64) + 2;
        std::vector<uint8_t> buf(size_t(w) * size_t(ht) * size_t(bands));
        Lumora_GetData(h, -1, -1, w, ht, level, buf.data());
        Lumora_GetData(h, width - 1, height - 1, w, ht, level, buf.data());
    }
    Lumora_DestroyHandle(h);
}

// A grey image of three levels, the middle one deflated, with integer, real and text tags, and a colour
// image with a corrupt level.
std::vector<std::string> LumoraSeeds() {
    using namespace lumora::test;
    TestContainer grey;
    grey.Code = 3;
    grey.Levels = {PatternLevel(20, 9, 1, 0), PatternLevel(10, 5, 1, 1), PatternLevel(5, 3, 1, 2)};
    grey.Levels[1].Deflate = true;
    grey.Tags = {{"IMAGE::XY_ORIGIN", KindDouble, 2, 1, {}, {-750000.5, -1040000.25}, {}},
                 {"IMAGE::X_RESOLUTION", KindSingle, 1, 1, {}, {0.25}, {}},
                 {"T", KindText, 2, 2, {}, {}, {"a", "bc", "", "d"}},
                 {"IMAGE::Y_RESOLUTION", KindInteger, 1, 1, {-2}, {}, {}}};
    TestContainer colour;
    colour.Code = 2;
    colour.Background = {1, 2, 3};
    colour.Levels = {PatternLevel(7, 6, 3, 5), PatternLevel(4, 3, 3, 6)};
    colour.Levels[0].Deflate = true;
    colour.Levels[1].Corrupt = true;
    colour.Tags = {{"T", KindOther, 1, 1, {7}, {}, {}}};
    return {grey.Bytes(), colour.Bytes()};
}

TARVO_FUZZ_TARGET("Lumora", ReadLumora, LumoraSeeds);

} // namespace
} // namespace tarvo::fuzz
