// Print and export target: stands in for a window when a view draws onto a printer page or another
// export surface. It reads the printer's resolution, page and margins, gives the view its transform,
// clip rectangle and raster strip height, and keeps the part of the page that is used.
#pragma once

#include "foundation/SIGLIB_Transf.h"
#include "platform/Canvas.h" // TCopyMode
#include "platform/Types.h"

#include <cstdint>
#include <memory>

namespace tarvo {

namespace platform {
class TBitmap;
class TPrintDevice;
} // namespace platform

class TGDBroker;
class TGDView;

// Output kinds of a target; the printing code uses further values.
constexpr int32_t OutPrinter = 0;
constexpr int32_t OutNoCanvas = 2;
constexpr int32_t OutPrinterParams = 3;

class TGDExport {
public:
    // Raises "Printer=???" without a usable printer (platform::Printer()).
    TGDExport();
    // A target on the given device (an export surface) in place of the printer; the same error when the
    // device has no usable page.
    explicit TGDExport(platform::TPrintDevice& Device);
    virtual ~TGDExport() = default;
    TGDExport(const TGDExport&) = delete;
    TGDExport& operator=(const TGDExport&) = delete;

    // Reads the parameters of the target's device, or of the printer; false without one.
    bool GetPrinterParameters();
    // Metres to device pixels: the view's TranUnits.
    T2DTransf GetDeviceTran() const;
    // The used part of the page in pixels; without a sub-view the whole page becomes one.
    platform::TRect GetClipRect();
    double XPixelsToMM(int32_t Pixls) const;
    double YPixelsToMM(int32_t Pixls) const;
    int32_t XMMToPixels(double MM) const;
    int32_t YMMToPixels(double MM) const;
    double HPixelsForInch_E() const { return XPixelsPerInchNom * XCorrection; }
    double VPixelsForInch_E() const { return YPixelsPerInchNom * YCorrection; }
    double DPageWidth() const { return XPixelsToMM(PageWidth); }
    double DPageHeight() const { return YPixelsToMM(PageHeight); }
    // The printer the parameters were read from.
    platform::TPrintDevice* Device() const { return FDevice; }

    TGDView* v0 = nullptr; // the screen view the output is made from
    int32_t OutDevice = OutPrinter;
    int32_t XPixelsPerInchNom = 0;
    int32_t YPixelsPerInchNom = 0;
    double HSize = 0; // printable area, millimetres
    double VSize = 0;
    int32_t OLeft = 0; // unprintable margins, pixels
    int32_t ORight = 0;
    int32_t OTop = 0;
    int32_t OBottom = 0;
    int32_t StripHeight = 0; // rows of one raster strip
    int32_t PageWidth = 0;   // printable area, pixels
    int32_t PageHeight = 0;
    int32_t BitsPerPix = 0;
    int32_t NColors = 0;
    double XCorrection = 1;
    double YCorrection = 1;
    double SubViewOfsetX = 0; // the used part of the page, millimetres
    double SubViewOfsetY = 0;
    double SubViewSizeX = 0;
    double SubViewSizeY = 0;
    bool SubViewDefined = false;

private:
    platform::TPrintDevice* FDevice = nullptr;
    bool FOwnDevice = false; // a device given at creation, not the printer
};

// A print view on a target for the time of one rendering: it joins the broker of the source view (which
// stays the broker's active view), and goes again also on a failure, with the broker's XOR switch as it was
// and the source view active when it is still there.
class TPrintViewScope {
public:
    TPrintViewScope(TGDBroker& Broker, TGDExport& Target, TGDView* Source);
    ~TPrintViewScope();
    TPrintViewScope(const TPrintViewScope&) = delete;
    TPrintViewScope& operator=(const TPrintViewScope&) = delete;
    TGDView& View() const { return *FView; }

private:
    TGDBroker& FBroker;
    std::unique_ptr<TGDView> FView;
    TGDView* FSource;
    bool FXor;
};

// The raster pass of print targets: rasters draw in strips into the printer raster bitmap, which
// then goes onto the page.
class TPrnRasterPass {
public:
    TPrnRasterPass();
    ~TPrnRasterPass();
    // Frees the printer raster bitmap left from before.
    void Begin(TGDView& View);
    int32_t StripHeight(TGDView& View) const;
    // Before a raster source draws: the pass stands for the view; its bitmaps are made as a raster first
    // asks for them, so that a band no raster draws into costs none.
    void Prepare(TGDView& View);
    // Between Prepare and the end of the pass.
    bool Active() const { return FActive; }
    // After all strips: the bitmap onto the view's canvas with Rop when a raster drew into it, then freed.
    // White areas of the rasters leave what is under them on a white page (SRCAND), black ones on a
    // black page (SRCPAINT). While the pass keeps its bitmap it stays for TakeBitmap instead.
    void End(TGDView& View, platform::TCopyMode Rop);
    // The passes from now keep a bitmap a raster drew into rather than copying it onto the canvas.
    void KeepBitmap(bool Keep) { FKeep = Keep; }
    // The bitmap the last kept pass's rasters drew into; none when none drew.
    std::unique_ptr<platform::TBitmap> TakeBitmap();
    void Free();
    // The bitmap a raster source draws into, made (of the view's background) at the first ask, which
    // counts as drawing; none outside a pass.
    platform::TBitmap* Bitmap();
    // Its mask, made black at the first ask; none outside a pass.
    platform::TBitmap* MaskBitmap();

private:
    std::unique_ptr<platform::TBitmap> Bmp;
    std::unique_ptr<platform::TBitmap> Mask;
    platform::TRect FClip;
    bool FActive = false;
    bool FBlack = false;
    bool FDrawn = false; // a raster drew into the bitmap
    bool FKeep = false;
    std::unique_ptr<platform::TBitmap> FKept;
};

// The printer raster bitmap and its mask while a print target draws its rasters (none otherwise):
// raster sources draw into them (asking for the bitmap counts as drawing, so a raster asks only when it has
// pixels for the strip), and the view then copies the bitmap onto the page.
platform::TBitmap* PrnRasterBitmap();
platform::TBitmap* PrnRasterMask();

} // namespace tarvo
