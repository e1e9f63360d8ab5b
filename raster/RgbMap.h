// What the raster information window decides without its widgets: the raster's kind, the palette its grid
// shows, and what OK writes into the raster and whether the layer must be drawn again.
#pragma once

#include "platform/Color.h"
#include "raster/RasHdrA.h" // RGBQUAD

#include <array>
#include <cstdint>

namespace tarvo {

class TBaseBitmap;

enum class TRasDruh : uint8_t { Tiled, Geo, Sid, Other };
TRasDruh RasDruh(const TBaseBitmap& Ras);

// The colours a 4- or 8-bit raster's grid shows: the header's count of used colours, or 2 to the bit count
// when it gives none (at most 256); 0 below 3 colours.
int32_t PaletteCount(const TBaseBitmap& Ras);

// The window's state: taken from the raster when it is shown, then changed by the user.
struct TRgbMapStav {
    // As shown.
    bool Invertuj0 = false;       // the header's inversion
    TColor OrigColor = 0;         // palette colour 1 of a two-colour raster
    bool JeRgbMap = false;        // the tiled raster's RGB map switch
    int32_t FOrigTranspMode = -1; // a TGeoBitmap's transparency mode, else -1
    bool Transp0 = false;         // "Transparentně" as shown
    int32_t Od0 = 200;            // the threshold as shown
    // As the user left it.
    bool Invert1 = false;  // "Zobrazuj inverzně" of a two-colour raster
    bool Invert24 = false; // "Zobrazuj inverzně" beside the brightness
    int32_t Jas = 0;       // the brightness slider
    bool Transp = false;   // "Transparentně"
    bool LineChanged = false;
    TColor LineColor = 0; // "Barva line"
    int32_t Od = 200;     // the threshold
    bool maluj = false;   // the colour-table editor applied a palette
};

// The state a raster shows first.
TRgbMapStav RgbMapStav(TBaseBitmap& Ras);
// OK: the user's choices into the raster; true when the layer must be drawn again.
bool RgbMapOK(TBaseBitmap& Ras, const TRgbMapStav& S);

} // namespace tarvo
