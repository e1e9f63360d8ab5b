// The size of a pixel: the screen's pixels per inch corrected by the user's factor, and the
// parameters of a screen or printer, with a fixed A4 page at 300 dpi when there is no printer.
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>

namespace tarvo {

namespace platform {
class TDeviceCaps;
}

struct TDevInfContext {
    // Set by the monitor settings; 1.0 at start.
    double ScreenPPICorrection = 1.0;
    // The factor by which cell-table fonts are scaled.
    double FontKoef = 1.0;
    // Corrected pixels per inch (both equal) and millimetres per pixel, from InitScreenPPI: the one
    // screen scale of the program, which the screen fonts of drawings are sized by.
    double ScreenPPIX = 96;
    double ScreenPPIY = 96;
    double ScreenMMPerPixel = 25.4 / 96;
};
TDevInfContext& DevInfCtx();

// Recomputes the values from a screen's pixels per inch and the correction factor; the start-up
// calls it with the screen's resolution. A resolution that is not positive counts as 96.
void InitScreenPPI(double PixelsPerInch);
// The same from the screen in force.
void InitScreenPPI();

#pragma pack(push, 1)

struct TDeviceParam {
    int32_t typ = 0;              // device technology
    int32_t hSize = 0, vSize = 0; // millimetres
    int32_t hRes = 0, vRes = 0;   // pixels
    int32_t hPix = 0, vPix = 0;   // pixels per inch
    int32_t BitCol = 0;           // bits per pixel
    int32_t PalSize = 0;
};

struct TDeviceParam1 {
    int32_t HSize = 0, Vsize = 0; // printable size, millimetres
    int32_t XPixelsPerInchNom = 0, YPixelsPerInchNom = 0;
    int32_t PageWidth = 0, PageHeight = 0;                // printable area, pixels
    int32_t OLeft = 0, OTop = 0, ORight = 0, OBottom = 0; // unprintable margins, pixels
    int32_t NColors = 0;
    int32_t BitsPerPix = 0;
    int32_t FWIDTH = 0, FHEIGHT = 0; // physical page, pixels
};

#pragma pack(pop)

static_assert(sizeof(TDeviceParam) == 36 && sizeof(TDeviceParam1) == 56);
static_assert(offsetof(TDeviceParam1, OLeft) == 24 && offsetof(TDeviceParam1, FWIDTH) == 48);

// All zero without a device.
TDeviceParam GetDeviceParam(const platform::TDeviceCaps* dc);
// Without a device the A4 page at 300 dpi. With one, the right and bottom margins are what the
// physical page leaves beside the printable area (at least 0).
TDeviceParam1 GetDeviceParam1(const platform::TDeviceCaps* dc);
// The same of the program's printer.
TDeviceParam1 PrinterDeviceParam1();
// Its resolution per axis, pixels per inch, at least 1.
platform::TPoint PrinterResolution();

} // namespace tarvo
