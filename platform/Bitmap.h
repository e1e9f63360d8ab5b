// Off-screen image of a view: 32 bits per pixel, drawn without antialiasing so that XOR overlays
// erase themselves exactly.
#pragma once

#include "platform/Color.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class QImage;

namespace tarvo::platform {

class TCanvas;
class TDeviceCaps;

// What the canvas of a bitmap reports: the capabilities of the screen it is made for. The program
// binds the screen's (not owned); none restores the headless screen, which has the size and pixels
// per inch of Screen() and 32 bits per pixel.
const TDeviceCaps& BitmapDeviceCaps();
void SetBitmapDeviceCaps(const TDeviceCaps* Caps);

class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int32_t Width() const;
    int32_t Height() const;
    // Keeps the pixels that both sizes share; new pixels are white. Negative sizes count as 0.
    void SetSize(int32_t AWidth, int32_t AHeight);
    void SetWidth(int32_t AWidth) { SetSize(AWidth, Height()); }
    void SetHeight(int32_t AHeight) { SetSize(Width(), AHeight); }

    // Fills the part of R that lies in the bitmap. The top byte of the colour (palette-relative
    // colours) is ignored: the bitmap holds true colours.
    void FillRect(const TRect& R, TColor Color);
    // Becomes W x H pixels of 24-bit blue, green, red rows: Top is the first row from the top, Line
    // the bytes from a row to the next.
    void AssignBgr24(int32_t W, int32_t H, const uint8_t* Top, ptrdiff_t Line);
    // Black outside the bitmap.
    TColor Pixel(int32_t X, int32_t Y) const;
    // Row Y of 32-bit pixels (blue, green, red, unused), for drawing that writes whole rows in place;
    // rows lie BytesPerLine apart. Null outside the bitmap.
    uint8_t* ScanLine(int32_t Y);
    ptrdiff_t BytesPerLine() const;
    const TDeviceCaps& DeviceCaps() const { return BitmapDeviceCaps(); }
    // Draws on the bitmap; the same canvas for the bitmap's whole life, across size changes.
    TCanvas& Canvas();

private:
    friend QImage& BitmapImage(TBitmap& Bitmap);
    friend const QImage& BitmapImage(const TBitmap& Bitmap);

    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace tarvo::platform
