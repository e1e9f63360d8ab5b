// The magnifier's plain rules: what a wheel turn over it does, the scale of a scale item and the
// scale kept in the settings.
#pragma once

#include "platform/Controls.h" // TShiftState
#include "platform/Types.h"    // TPoint

#include <array>
#include <cstdint>
#include <string_view>

namespace tarvo {

// GDM_WHEELCMD: posted by the magnifier to itself; 1 zoom out, 2 zoom in, 3 pan by the offsets.
constexpr uint32_t GDM_WHEELCMD = 8801;

struct TLupaWheel {
    bool Handled = false;
    uint16_t Post = 0;      // the GDM_WHEELCMD to post, 0 none
    bool Offsets = false;   // Kx, Ky are the next pan
    int32_t Kx = 0, Ky = 0;
};

class TLupaRules {
public:
    static constexpr int32_t DefaultScale = 50; // "MER_LUPY" without a value
    static constexpr std::array<std::string_view, 10> ScaleItems{"pm50",   "pm100",  "pm150",  "pm200",
                                                                 "pm250",  "pm500",  "pm1000", "pm2000",
                                                                 "pm2500", "pm5000"};

    // Without Shift, Ctrl and Alt the wheel zooms (a turn of 0 does nothing); Ctrl alone pans by the
    // pointer's offset from the client's centre (halfW, halfH); any other shift state is left to the
    // window.
    static TLupaWheel Wheel(platform::TShiftState shift, int32_t delta, platform::TPoint client, int32_t halfW,
                            int32_t halfH);
    // The number after an item name's first two characters ("pm500" is 500); 0 when it does not read.
    static int32_t ScaleOfItem(std::string_view itemName);
    // The denominator kept for a scale factor: rounded 1 / factor, the default for a factor of 0.
    static int32_t StoredScale(double scaleFactor);
    // The scale factor of a kept denominator; one not above 0 gives the default's.
    static double ScaleFactor(int32_t stored);
};

} // namespace tarvo
