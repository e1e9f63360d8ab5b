// Capabilities of a drawing device (screen or printer), asked by the index numbers of the
// platform's device-capability query.
#pragma once

#include <cstdint>

namespace tarvo::platform {

constexpr int32_t TECHNOLOGY = 2;
constexpr int32_t HORZSIZE = 4; // millimetres
constexpr int32_t VERTSIZE = 6;
constexpr int32_t HORZRES = 8; // pixels
constexpr int32_t VERTRES = 10;
constexpr int32_t BITSPIXEL = 12;
constexpr int32_t PLANES = 14;
constexpr int32_t NUMCOLORS = 24; // -1 for more than 8 bits per pixel
constexpr int32_t RASTERCAPS = 38;
constexpr int32_t LOGPIXELSX = 88;
constexpr int32_t LOGPIXELSY = 90;
constexpr int32_t SIZEPALETTE = 104;
constexpr int32_t PHYSICALWIDTH = 110;
constexpr int32_t PHYSICALHEIGHT = 111;
constexpr int32_t PHYSICALOFFSETX = 112;
constexpr int32_t PHYSICALOFFSETY = 113;

// Bits of RASTERCAPS.
constexpr int32_t RC_BANDING = 2; // the device prints in bands

// Values of TECHNOLOGY.
constexpr int32_t DT_RASDISPLAY = 1;
constexpr int32_t DT_RASPRINTER = 2;

// Millimetres of a number of device pixels at ppi pixels per inch; 0 without a resolution.
double PixelsToMm(int32_t pixels, int32_t ppi);

class TDeviceCaps {
public:
    virtual ~TDeviceCaps() = default;
    // 0 for an index the device does not know.
    virtual int32_t GetDeviceCaps(int32_t index) const = 0;
};

} // namespace tarvo::platform
