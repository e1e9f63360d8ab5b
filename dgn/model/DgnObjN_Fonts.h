// Text widths in DGN fonts from the optional width table DGN_FONT.REG: per font a factor and the widths
// of the characters 32 to 126 in 1/10000 of the text height before the factor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

#pragma pack(push, 1)
struct TDgnFontReg {
    uint16_t ID = 0;
    uint16_t nf = 0; // fonts, at most 20
    std::array<uint16_t, 20> fid{};
};
struct TDgnFontPop {
    uint16_t fn = 0;
    double koef = 0;
    std::array<uint16_t, 95> znsz{};
};
#pragma pack(pop)
static_assert(sizeof(TDgnFontReg) == 44 && sizeof(TDgnFontPop) == 200 && offsetof(TDgnFontPop, znsz) == 10);

class TDgnFonty {
public:
    // DGN_FONT.REG from the program folder, then the installation folders; no fonts without it.
    TDgnFonty();
    // The table of that file (a missing or short file gives the fonts it holds whole).
    explicit TDgnFonty(const std::string& RegFile);

    void ListFont(std::vector<std::string>& lst) const;
    // The font number at position 1..nf (its low byte); 0 outside.
    uint8_t GetFontNum(int32_t index) const;
    // Width of the text (UTF-8, measured in the ANSI code page) at height Vel in font fn; Koef gets
    // the font's factor, 1 without fonts.
    double TxWidth(int32_t fn, std::string_view Atx, double Vel, double& Koef);

    TDgnFontReg freg;
    std::vector<TDgnFontPop> fdsc;
    int32_t aFn = -1;
    int32_t ifn = -1; // 1-based record of aFn, 0 without fonts
    double aKoef = 1;

private:
    void Load(const std::string& RegFile);
};

} // namespace tarvo
