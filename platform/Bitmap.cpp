#include "platform/Bitmap.h"

#include "platform/Canvas_Image.h"
#include "platform/DeviceCaps.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Screen.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace tarvo::platform {

namespace {
QRgb ToQRgb(TColor c) {
    return qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

class THeadlessScreenCaps : public TDeviceCaps {
public:
    int32_t GetDeviceCaps(int32_t index) const override {
        const TScreenSet& s = Screen();
        const int32_t ppi = s.PixelsPerInch();
        auto millimetres = [ppi](int32_t pixels) {
            return ppi > 0 ? (pixels * 254 + ppi * 5) / (ppi * 10) : 0;
        };
        switch (index) {
        case TECHNOLOGY:
            return DT_RASDISPLAY;
        case HORZSIZE:
            return millimetres(s.Width());
        case VERTSIZE:
            return millimetres(s.Height());
        case HORZRES:
            return s.Width();
        case VERTRES:
            return s.Height();
        case BITSPIXEL:
            return 32;
        case PLANES:
            return 1;
        case NUMCOLORS:
            return -1;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return ppi;
        default:
            return 0;
        }
    }
};

const TDeviceCaps*& BoundCaps() {
    static const TDeviceCaps* caps = nullptr;
    return caps;
}
} // namespace

const TDeviceCaps& BitmapDeviceCaps() {
    static const THeadlessScreenCaps headless;
    return BoundCaps() ? *BoundCaps() : headless;
}

void SetBitmapDeviceCaps(const TDeviceCaps* Caps) {
    BoundCaps() = Caps;
}

// The sizes are kept apart: a bitmap of width 0 keeps its height, but has no image.
struct TBitmap::TImpl {
    QImage Image;
    int32_t Width = 0;
    int32_t Height = 0;
    TImageCanvas Canvas{Image};
};

TBitmap::TBitmap() : FImpl(std::make_unique<TImpl>()) {}
TBitmap::~TBitmap() = default;

TCanvas& TBitmap::Canvas() {
    return FImpl->Canvas;
}

QImage& BitmapImage(TBitmap& Bitmap) {
    return Bitmap.FImpl->Image;
}

const QImage& BitmapImage(const TBitmap& Bitmap) {
    return Bitmap.FImpl->Image;
}

int32_t TBitmap::Width() const {
    return FImpl->Width;
}

int32_t TBitmap::Height() const {
    return FImpl->Height;
}

void TBitmap::SetSize(int32_t AWidth, int32_t AHeight) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == Width() && AHeight == Height())
        return;
    QImage resized;
    if (AWidth > 0 && AHeight > 0) {
        resized = QImage(AWidth, AHeight, QImage::Format_RGB32);
        if (resized.isNull())
            throw Exception(Format("Bitmap %dx%d: not enough memory", {AWidth, AHeight}));
        resized.fill(ToQRgb(clWhite));
        const QImage& old = FImpl->Image;
        const int32_t w = std::min(AWidth, old.width());
        for (int32_t y = 0; y < std::min(AHeight, old.height()); ++y)
            std::memcpy(resized.scanLine(y), old.constScanLine(y), static_cast<size_t>(w) * sizeof(QRgb));
    }
    FImpl->Image = std::move(resized);
    FImpl->Width = AWidth;
    FImpl->Height = AHeight;
}

uint8_t* TBitmap::ScanLine(int32_t Y) {
    QImage& img = FImpl->Image;
    return Y < 0 || Y >= img.height() ? nullptr : img.scanLine(Y);
}

ptrdiff_t TBitmap::BytesPerLine() const {
    return static_cast<ptrdiff_t>(FImpl->Image.bytesPerLine());
}

void TBitmap::AssignBgr24(int32_t W, int32_t H, const uint8_t* Top, ptrdiff_t Line) {
    if (W <= 0 || H <= 0 || !Top) {
        SetSize(0, 0);
        return;
    }
    const QImage rows(Top, W, H, static_cast<qsizetype>(Line), QImage::Format_BGR888);
    QImage image = rows.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        throw Exception(Format("Bitmap %dx%d: not enough memory", {W, H}));
    FImpl->Image = std::move(image);
    FImpl->Width = W;
    FImpl->Height = H;
}

void TBitmap::FillRect(const TRect& R, TColor Color) {
    QImage& img = FImpl->Image;
    const int32_t left = std::max(R.Left, 0), right = std::min(R.Right, img.width());
    const int32_t top = std::max(R.Top, 0), bottom = std::min(R.Bottom, img.height());
    const QRgb c = ToQRgb(Color);
    for (int32_t y = top; y < bottom && left < right; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(line + left, line + right, c);
    }
}

TColor TBitmap::Pixel(int32_t X, int32_t Y) const {
    const QImage& img = FImpl->Image;
    if (!img.valid(X, Y))
        return clBlack;
    const QRgb c = img.pixel(X, Y);
    return MakeColor(static_cast<uint8_t>(qRed(c)), static_cast<uint8_t>(qGreen(c)),
                     static_cast<uint8_t>(qBlue(c)));
}

} // namespace tarvo::platform
