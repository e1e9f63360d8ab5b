// The handle behind the C interface: one open image and the window the last decoding placed.
#pragma once

#include "Decoder.h"
#include "lumora.h"

#include <memory>

struct LumoraNavigator {
    std::unique_ptr<tarvo::lumora::Image> Img;
    int32_t Level = 0;
    tarvo::lumora::PixelWindow Window;
};

namespace tarvo::lumora {

// The handle of an image that is already open (Lumora_OpenFile's own last step).
LumoraNavigator* NewNavigator(std::unique_ptr<Image> image);

} // namespace tarvo::lumora
