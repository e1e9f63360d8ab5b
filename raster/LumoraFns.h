// The SID library's seven functions as the SID raster object calls them. The program's start-up fills
// the table with the library the program links; until then every SID file is refused, as with a library
// that has no SID decoder.
#pragma once

#include "lumora/lumora.h"

namespace tarvo {

struct TLumoraFns {
    decltype(&Lumora_OpenFile) OpenFile;
    decltype(&Lumora_GetNumLevels) GetNumLevels;
    decltype(&Lumora_GetColorSpace) GetColorSpace;
    decltype(&Lumora_GetDimensionsAtLevel) GetDimensionsAtLevel;
    decltype(&Lumora_GetTagValue) GetTagValue;
    decltype(&Lumora_GetData) GetData;
    decltype(&Lumora_DestroyHandle) DestroyHandle;
};

TLumoraFns& LumoraFns();
// Puts back the table that refuses every file.
void ResetLumoraFns();

} // namespace tarvo
