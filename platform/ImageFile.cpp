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

namespace tarvo::platform {

bool LoadImageFile(const std::string& FileName, TBitmap& Bmp, int64_t MaxBytes, int64_t MaxPixels) {
    const QString name = QString::fromStdString(FileName);
    const QFileInfo info(name);
    if (!info.isFile() || info.size() > MaxBytes)
        return false;
    QImageReader reader(name);
    const QSize size = reader.size(); // from the header, before decoding
    if (!size.isValid() || int64_t(size.width()) * size.height() > MaxPixels)
        return false;
    QImage img;
    if (!reader.read(&img) || img.isNull() || int64_t(img.width()) * img.height() > MaxPixels)
        return false;
    Bmp.SetSize(img.width(), img.height());
    BitmapImage(Bmp) = img.convertToFormat(BitmapImage(Bmp).format());
    return true;
}

bool SavePngFile(const TBitmap& Bmp, const std::string& FileName) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !BitmapImage(Bmp).save(&buffer, "PNG"))
        return false;
    try {
        WriteFileAtomic(FileName, std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const Exception&) {
        return false;
    }
    return true;
}

void StretchBitmap(const TBitmap& Src, int32_t W, int32_t H, TBitmap& Dst) {
    W = std::max(W, 1);
    H = std::max(H, 1);
    Dst.SetSize(W, H);
    BitmapImage(Dst) = BitmapImage(Src)
                           .scaled(W, H, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                           .convertToFormat(BitmapImage(Dst).format());
}

} // namespace tarvo::platform
