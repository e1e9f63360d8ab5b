#include "platform/Bitmap.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace tarvo::platform {

namespace {
QRgb ToQRgb(TColor c) {
    return qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c));
}
} // namespace

struct TBitmap::TImpl {
    QImage Image;
};

TBitmap::TBitmap() : FImpl(std::make_unique<TImpl>()) {}
TBitmap::~TBitmap() = default;

int32_t TBitmap::Width() const {
    return FImpl->Image.width();
}

int32_t TBitmap::Height() const {
    return FImpl->Image.height();
}

void TBitmap::SetSize(int32_t AWidth, int32_t AHeight) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == Width() && AHeight == Height())
        return;
    QImage resized(AWidth, AHeight, QImage::Format_RGB32);
    if (resized.isNull()) {
        FImpl->Image = QImage();
        return;
    }
    resized.fill(ToQRgb(clWhite));
    const QImage& old = FImpl->Image;
    const int32_t w = std::min(AWidth, old.width());
    for (int32_t y = 0; y < std::min(AHeight, old.height()); ++y)
        std::memcpy(resized.scanLine(y), old.constScanLine(y), static_cast<size_t>(w) * sizeof(QRgb));
    FImpl->Image = std::move(resized);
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
