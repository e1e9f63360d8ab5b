/*
 * Keeps the shared screen scale in DevInfCtx and turns device capabilities into plain page and
 * pixel figures. The scale is recomputed as a whole by InitScreenPPI, so a new correction factor
 * takes effect only after another call. Printer figures pass from the current printer through
 * GetDeviceParam1, whose fixed page stands in for a missing device, so callers need no check of
 * their own.
 */
#include "foundation/JxDevInf.h"

#include "platform/DeviceCaps.h"
#include "platform/Print.h"
#include "platform/Screen.h"

#include <algorithm>

namespace tarvo {

using namespace platform;

void InitScreenPPI(double PixelsPerInch) {
    // Written as a negation so that a NaN also falls back to 96.
    if (!(PixelsPerInch > 0))
        PixelsPerInch = 96;
    // With 96 and a correction of 1.25 the scale is 120 pixels per inch, about 0.212 mm per pixel.
    DevInfCtx().ScreenPPIX = DevInfCtx().ScreenPPIY = PixelsPerInch * DevInfCtx().ScreenPPICorrection;
    DevInfCtx().ScreenMMPerPixel = 25.4 / DevInfCtx().ScreenPPIX;
}

void InitScreenPPI() {
    InitScreenPPI(Screen().PixelsPerInch());
}

TDeviceParam GetDeviceParam(const TDeviceCaps* dc) {
    TDeviceParam p;
    if (!dc)
        return p;
    p.typ = dc->GetDeviceCaps(TECHNOLOGY);
    p.hSize = dc->GetDeviceCaps(HORZSIZE);
    p.vSize = dc->GetDeviceCaps(VERTSIZE);
    p.hRes = dc->GetDeviceCaps(HORZRES);
    p.vRes = dc->GetDeviceCaps(VERTRES);
    p.hPix = dc->GetDeviceCaps(LOGPIXELSX);
    p.vPix = dc->GetDeviceCaps(LOGPIXELSY);
    p.BitCol = dc->GetDeviceCaps(BITSPIXEL);
    p.PalSize = dc->GetDeviceCaps(SIZEPALETTE);
    return p;
}

namespace {
// Each limit belongs to the smaller depth: 256 colours give 8 bits, 257 give 16, and 2 or fewer
// give 1.
int32_t BitsForColors(int32_t colors) {
    if (colors > 16777216)
        return 32;
    if (colors > 65536)
        return 24;
    if (colors > 256)
        return 16;
    if (colors > 2)
        return 8;
    return 1;
}
} // namespace

TDeviceParam1 GetDeviceParam1(const TDeviceCaps* dc) {
    TDeviceParam1 p;
    if (!dc) {
        p.FWIDTH = 2481, p.FHEIGHT = 3507;
        p.HSize = 203, p.Vsize = 278;
        p.XPixelsPerInchNom = p.YPixelsPerInchNom = 300;
        p.PageWidth = 2400, p.PageHeight = 3285;
        p.OLeft = 35, p.OTop = 50, p.ORight = 46, p.OBottom = 172;
        p.NColors = 16, p.BitsPerPix = 8;
        return p;
    }
    p.FWIDTH = dc->GetDeviceCaps(PHYSICALWIDTH);
    p.FHEIGHT = dc->GetDeviceCaps(PHYSICALHEIGHT);
    p.HSize = dc->GetDeviceCaps(HORZSIZE);
    p.Vsize = dc->GetDeviceCaps(VERTSIZE);
    p.XPixelsPerInchNom = dc->GetDeviceCaps(LOGPIXELSX);
    p.YPixelsPerInchNom = dc->GetDeviceCaps(LOGPIXELSY);
    p.PageWidth = dc->GetDeviceCaps(HORZRES);
    p.PageHeight = dc->GetDeviceCaps(VERTRES);
    p.OLeft = dc->GetDeviceCaps(PHYSICALOFFSETX);
    p.OTop = dc->GetDeviceCaps(PHYSICALOFFSETY);
    // The fixed page above obeys the same sums: 2481 - 35 - 2400 = 46 and 3507 - 50 - 3285 = 172.
    p.ORight = std::max(0, p.FWIDTH - p.OLeft - p.PageWidth);
    p.OBottom = std::max(0, p.FHEIGHT - p.OTop - p.PageHeight);
    const int32_t colors = dc->GetDeviceCaps(NUMCOLORS);
    // A device with more than 8 bits per pixel reports -1 here, which is stored as 0 colours and
    // 24 bits.
    if (colors == -1) {
        p.NColors = 0, p.BitsPerPix = 24;
    } else {
        p.NColors = colors, p.BitsPerPix = BitsForColors(colors);
    }
    return p;
}

TDeviceParam1 PrinterDeviceParam1() {
    const platform::TPrintDevice* printer = platform::Printer();
    return GetDeviceParam1(printer ? &printer->Caps() : nullptr);
}

platform::TPoint PrinterResolution() {
    const TDeviceParam1 p = PrinterDeviceParam1();
    // At least 1, so that a caller can divide by it.
    return {std::max(1, p.XPixelsPerInchNom), std::max(1, p.YPixelsPerInchNom)};
}

} // namespace tarvo
