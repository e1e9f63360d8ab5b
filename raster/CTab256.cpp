/*
 * Moves colours between a 256-colour palette and a 768-byte table that holds them one place
 * further on, and keeps that table in a file. Two copies work together: Pal256 is the one edited,
 * OldPal the state to compare with or return to. Taking a palette, loading a file or blackening
 * the table sets both, while SetRgb touches Pal256 alone, which is how a difference arises.
 */
#include "raster/CTab256.h"

#include "platform/Exception.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tarvo {

void TbcToPalette(const TTbcTable& Table, std::array<RGBQUAD, 256>& Palette) {
    for (int k = 0; k < 256; ++k) {
        const uint8_t* t = Table.data() + 3 * k;
        // Entry 0 goes to colour (0 + 255) % 256 = 255 and entry 1 to 256 % 256 = 0.
        Palette[(k + 255) % 256] = RGBQUAD{t[0], t[1], t[2], 0};
    }
}

void TCTab256::FromPalette(const std::array<RGBQUAD, 256>& Palette, int32_t Count) {
    NColor = Count;
    // With 256 colours the loop fills entries 1 to 255 from colours 0 to 254. With 16 it stops at
    // entry 16, and entries 17 to 255 keep their former bytes.
    const int32_t n = std::clamp(Count, 0, 255);
    for (int32_t k = 0; k < n; ++k)
        SetRgb(k + 1, Palette[k].Red, Palette[k].Green, Palette[k].Blue);
    SetRgb(0, Palette[255].Red, Palette[255].Green, Palette[255].Blue);
    OldPal = Pal256;
}

// Colours 0..254 at most from entries 1..255, colour 255 from entry 0: no 257th entry is read.
void TCTab256::ToPalette(std::array<RGBQUAD, 256>& Palette) const {
    const int32_t n = std::clamp(NColor, 0, 255);
    auto put = [&](int32_t colour, int32_t entry) {
        const uint8_t* t = Pal256.data() + 3 * entry;
        Palette[size_t(colour)].Blue = t[0];
        Palette[size_t(colour)].Green = t[1];
        Palette[size_t(colour)].Red = t[2];
    };
    for (int32_t k = 0; k < n; ++k)
        put(k, k + 1);
    put(255, 0);
}

bool TCTab256::Load(const std::string& FileName) {
    std::string bytes;
    int err = 0;
    if (platform::ReadFileInto(FileName, bytes, err, 769) != platform::TReadFail::None)
        throw platform::Exception("Chyba čtení " + FileName + ": " + std::strerror(err));
    if (bytes.size() != 768)
        return false;
    std::memcpy(Pal256.data(), bytes.data(), 768);
    OldPal = Pal256;
    return true;
}

void TCTab256::Save(const std::string& FileName) const {
    platform::WriteFileAtomic(FileName, std::string_view(reinterpret_cast<const char*>(Pal256.data()), 768));
}

void TCTab256::Zaloz() {
    Pal256.fill(0);
    OldPal = Pal256;
}

void TCTab256::Rgb(int32_t Entry, uint8_t& R, uint8_t& G, uint8_t& B) const {
    // An entry out of range is clamped, so 300 reads entry 255.
    const uint8_t* t = Pal256.data() + 3 * std::clamp(Entry, 0, 255);
    B = t[0], G = t[1], R = t[2];
}

void TCTab256::SetRgb(int32_t Entry, uint8_t R, uint8_t G, uint8_t B) {
    uint8_t* t = Pal256.data() + 3 * std::clamp(Entry, 0, 255);
    t[0] = B, t[1] = G, t[2] = R;
}

std::string TCTab256::LabelOf(int32_t Entry) {
    // Entry 1 gives "0" and entry 255 gives "254".
    return Entry == 0 ? "P" : std::to_string(Entry - 1);
}

} // namespace tarvo
