/*
 * Decodes picture files into bitmaps through Qt, encodes bitmaps as PNG and makes nearest-pixel
 * scaled copies. PictureFileBytes decodes through LoadImageFile first, so the same limits hold
 * even for a JPEG whose file bytes are then passed on as they are. StretchBitmap is
 * StretchBitmapPart with the whole picture as the part. Calls share no state here: results go to
 * the caller's bitmap, string or stamp.
 */
#include "platform/ImageFile.h"

#include "platform/Bitmap.h"
#include "platform/Canvas_Image.h" // BitmapImage
#include "platform/Exception.h"
#include "platform/Files.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <vector>

#include <sys/stat.h>

namespace tarvo::platform {

bool LoadImageFile(const std::string& FileName, TBitmap& Bmp, int64_t MaxBytes, int64_t MaxPixels) {
    const QString name = QString::fromStdString(FileName);
    const QFileInfo info(name);
    if (!info.isFile() || info.size() > MaxBytes)
        return false;
    QImageReader reader(name);
    const QSize size = reader.size(); // from the header, before decoding
    // A picture whose size the reader cannot tell is refused too. The product is taken in 64 bits:
    // 50000 x 50000 is 2500000000, past a 32-bit int.
    if (!size.isValid() || int64_t(size.width()) * size.height() > MaxPixels)
        return false;
    QImage img;
    // The decoded image is measured again, as only its own size is certain to be what Bmp would
    // hold.
    if (!reader.read(&img) || img.isNull() || int64_t(img.width()) * img.height() > MaxPixels)
        return false;
    Bmp.SetSize(img.width(), img.height());
    BitmapImage(Bmp) = img.convertToFormat(BitmapImage(Bmp).format());
    return true;
}

std::string PictureFileBytes(const std::string& FileName, int64_t MaxBytes, int64_t MaxPixels, int32_t* Width,
                             int32_t* Height) {
    TBitmap bmp;
    if (!LoadImageFile(FileName, bmp, MaxBytes, MaxPixels))
        return {};
    if (Width)
        *Width = bmp.Width();
    if (Height)
        *Height = bmp.Height();
    // Width and Height are set by now, so an empty result from here on still leaves them changed.
    if (QImageReader(QString::fromStdString(FileName)).format() == "jpeg") {
        std::string bytes;
        int err = 0;
        return ReadFileInto(FileName, bytes, err, size_t(MaxBytes)) == TReadFail::None ? bytes
                                                                                       : std::string();
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !BitmapImage(bmp).save(&buffer, "PNG"))
        return {};
    return std::string(png.constData(), size_t(png.size()));
}

bool SavePngFile(const TBitmap& Bmp, const std::string& FileName) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Encoding into memory first means that a failure here never touches the file.
    if (!buffer.open(QIODevice::WriteOnly) || !BitmapImage(Bmp).save(&buffer, "PNG"))
        return false;
    try {
        WriteFileAtomic(FileName, std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const Exception&) {
        return false;
    }
    return true;
}

bool GetFileStamp(const std::string& FileName, TFileStamp& Stamp) {
    struct stat st {};
    if (::stat(FileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    Stamp.Size = int64_t(st.st_size);
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    Stamp.TimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

void StretchBitmap(const TBitmap& Src, int32_t W, int32_t H, TBitmap& Dst) {
    W = std::max(W, 1);
    H = std::max(H, 1);
    StretchBitmapPart(Src, W, H, 0, 0, W, H, Dst);
}

// Target pixel t of n takes source pixel (2t + 1) * m / 2n of m: the one under its centre.
void StretchBitmapPart(const TBitmap& Src, int64_t W, int64_t H, int64_t Left, int64_t Top, int32_t Width,
                       int32_t Height, TBitmap& Dst) {
    const QImage& src = BitmapImage(Src);
    // Comparing Left with W - Width avoids a sum that could overflow. Passing these tests also
    // means W >= Width > 0, so sourceOf never divides by zero; the same holds for H.
    if (src.isNull() || Width <= 0 || Height <= 0 || Left < 0 || Top < 0 || Left > W - Width ||
        Top > H - Height) {
        Dst.SetSize(0, 0);
        return;
    }
    // Pixels are read as 32-bit values below, so any other format is converted once; an RGB32
    // source is shared, not copied.
    const QImage from =
        src.format() == QImage::Format_RGB32 ? src : src.convertToFormat(QImage::Format_RGB32);
    auto sourceOf = [](int64_t t, int64_t n, int64_t m) {
        // From 2 source pixels to 4 target ones, t = 0, 1, 2, 3 give 2/8, 6/8, 10/8, 14/8, so
        // sources 0, 0, 1, 1. The products are 128-bit because W and H may be any 64-bit size.
        const __int128 s = (__int128(2) * t + 1) * m / (__int128(2) * n);
        return int32_t(std::min<__int128>(s, m - 1));
    };
    // The source columns are the same for every row, so they are worked out once.
    std::vector<int32_t> columns(static_cast<size_t>(Width));
    for (int32_t x = 0; x < Width; ++x)
        columns[size_t(x)] = sourceOf(Left + x, W, from.width());
    Dst.SetSize(Width, Height);
    QImage& dst = BitmapImage(Dst);
    for (int32_t y = 0; y < Height; ++y) {
        const auto* s =
            reinterpret_cast<const QRgb*>(from.constScanLine(sourceOf(Top + y, H, from.height())));
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(y));
        for (int32_t x = 0; x < Width; ++x)
            d[x] = 0xFF000000u | s[columns[size_t(x)]];
    }
}

} // namespace tarvo::platform
