// The seven functions of the C interface over the decoders. Every function catches everything: a
// failure gives the neutral result (NULL, 0, -1, zero sizes), and only decoding says why in the log.
#include "Log.h"
#include "Navigator.h"
#include "lumora.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace tarvo::lumora {

LumoraNavigator* NewNavigator(std::unique_ptr<Image> image) {
    auto* nav = new LumoraNavigator;
    nav->Img = std::move(image);
    return nav;
}

namespace {

// The first bytes of the file; false when it cannot be read (missing, a folder, no rights).
bool ReadHead(const char* path, std::string& head) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    char buf[16];
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    head.assign(buf, n);
    return !failed;
}

// One value of a tag as its text, tab not included; to_chars keeps '.' under every locale.
std::string TagValueText(const Tag& tag, size_t i) {
    char buf[400]; // the longest fixed double: 309 digits, sign, point and 6 decimals
    std::to_chars_result r{};
    switch (tag.Kind) {
    case TagKind::Integer:
        r = std::to_chars(buf, buf + sizeof buf, tag.Integers[i]);
        break;
    case TagKind::Single:
        r = std::to_chars(buf, buf + sizeof buf, double(float(tag.Reals[i])), std::chars_format::fixed, 6);
        break;
    case TagKind::Double:
        r = std::to_chars(buf, buf + sizeof buf, tag.Reals[i], std::chars_format::fixed, 6);
        break;
    case TagKind::Text:
        return std::string(tag.Texts[i].c_str()); // as "%s": up to a zero byte
    case TagKind::Other:
        return "?";
    }
    return std::string(buf, r.ptr);
}

// The tag's rows that fit whole, the zero included, into LUMORA_TAG_TEXT_SIZE bytes.
int32_t WriteTagText(const Tag& tag, char* text) {
    const size_t room = LUMORA_TAG_TEXT_SIZE - 1;
    size_t len = 0;
    int32_t rows = 0;
    std::string row;
    for (uint32_t r = 0; r < tag.Rows; ++r) {
        row.clear();
        for (uint32_t c = 0; c < tag.Cols && len + row.size() <= room; ++c) {
            row += TagValueText(tag, size_t(r) * tag.Cols + c);
            row += '\t';
        }
        row += '\n';
        if (len + row.size() > room)
            break;
        std::memcpy(text + len, row.data(), row.size());
        len += row.size();
        ++rows;
    }
    text[len] = 0;
    return rows;
}

} // namespace
} // namespace tarvo::lumora

using namespace tarvo::lumora;

extern "C" {

LumoraNavigator* Lumora_OpenFile(const char* path) noexcept {
    try {
        const auto& decoders = Decoders();
        std::string head;
        if (!path || !ReadHead(path, head))
            return nullptr;
        for (const auto& d : decoders)
            if (d->Claims(head)) {
                std::unique_ptr<Image> image = d->Open(path);
                return image ? NewNavigator(std::move(image)) : nullptr;
            }
    } catch (...) {
    }
    return nullptr;
}

int32_t Lumora_GetNumLevels(LumoraNavigator* handle) noexcept {
    try {
        return handle ? handle->Img->Levels() : 0;
    } catch (...) {
        return 0;
    }
}

int32_t Lumora_GetColorSpace(LumoraNavigator* handle) noexcept {
    try {
        if (!handle)
            return -1;
        const int32_t code = handle->Img->ColorSpace();
        return code == 0 || code == 2 || code == 3 ? code : -1;
    } catch (...) {
        return -1;
    }
}

int32_t Lumora_GetDimensionsAtLevel(LumoraNavigator* handle, int32_t* width, int32_t* height,
                                    int32_t level) noexcept {
    LevelSize size;
    int32_t result = 0;
    try {
        if (handle) {
            size = handle->Img->Size(level);
            result = 1;
        }
    } catch (...) {
        size = {};
    }
    if (width)
        *width = size.Width;
    if (height)
        *height = size.Height;
    return result;
}

int32_t Lumora_GetTagValue(LumoraNavigator* handle, const char* tag, char* text, int32_t* cols,
                           int32_t* rows) noexcept {
    if (text)
        *text = 0;
    if (cols)
        *cols = 0;
    if (rows)
        *rows = 0;
    try {
        const Tag* t = handle && tag && text ? handle->Img->FindTag(tag) : nullptr;
        if (!t)
            return 0;
        const int32_t written = WriteTagText(*t, text);
        if (cols)
            *cols = int32_t(std::min<uint32_t>(t->Cols, INT32_MAX));
        if (rows)
            *rows = written;
        return 1;
    } catch (...) {
        if (text)
            *text = 0;
        if (cols)
            *cols = 0;
        if (rows)
            *rows = 0;
        return 0;
    }
}

int32_t Lumora_GetData(LumoraNavigator* handle, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t level, uint8_t* buffer) noexcept {
    if (!handle || !buffer)
        return 0;
    try {
        Image& image = *handle->Img;
        handle->Level = level;
        handle->Window = {x, y, width, height};
        if (level < 0 || level >= image.Levels())
            throw DecodeError("level " + std::to_string(level) + " is not in the image");
        if (width <= 0 || height <= 0)
            return 1;
        const int bands = image.ColorSpace() == 3 ? 1 : 3;
        const size_t stride = size_t(width) * bands;
        const std::array<uint8_t, 3> bg = image.Background();
        for (int32_t r = 0; r < height; ++r) {
            uint8_t* row = buffer + size_t(r) * stride;
            if (bands == 1)
                std::memset(row, bg[0], stride);
            else
                for (int32_t c = 0; c < width; ++c)
                    std::memcpy(row + size_t(c) * 3, bg.data(), 3);
        }
        // The part of the window inside the level, in 64 bits: x + width may pass INT32_MAX.
        const LevelSize size = image.Size(level);
        const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
        const int64_t x1 = std::min<int64_t>(int64_t(x) + width, size.Width);
        const int64_t y1 = std::min<int64_t>(int64_t(y) + height, size.Height);
        if (x0 < x1 && y0 < y1)
            image.Decode(level, {int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)}, bands,
                         buffer + size_t(y0 - y) * stride + size_t(x0 - x) * bands, stride);
        return 1;
    } catch (const std::exception& e) {
        LogLine("Error decompressing image: ", e.what());
    } catch (...) {
        LogLine("Error decompressing image: ", "unknown error");
    }
    return 0;
}

void Lumora_DestroyHandle(LumoraNavigator* handle) noexcept {
    delete handle; // the image's destructor closes its file and does not throw
}

} // extern "C"
