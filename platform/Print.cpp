/*
 * Prints pages as raster images and saves bitmaps to files. BeginDoc creates a bitmap of the
 * page's pixel size, callers draw on its canvas, and EndDoc hands it to the device's OutputPage,
 * which for PDF draws it into a one-page file. The capabilities object reads the device's own
 * fields, so the sizes it reports match the page. Files are written through QSaveFile, so a failed
 * write leaves an existing file untouched.
 */
#include "platform/Print.h"

#include "platform/Bitmap.h"
#include "platform/Canvas_Image.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace tarvo::platform {

double PixelsToMm(int32_t pixels, int32_t ppi) {
    // An inch is 25.4 mm, so 1200 pixels at 300 ppi are 101.6 mm. An unknown resolution gives 0
    // instead of a division by zero.
    return ppi > 0 ? pixels * 25.4 / ppi : 0;
}

namespace {
int32_t Millimetres(int32_t pixels, int32_t dpi) {
    // Rounds to the nearest: 2480 pixels at 300 dpi are 209.97 mm and report as 210, where
    // truncation would give 209.
    return int32_t(std::lround(PixelsToMm(pixels, dpi)));
}
} // namespace

TPrintDevice* Printer() {
    return PrintCtx().Printer;
}

void SetPrinter(TPrintDevice* Device) {
    PrintCtx().Printer = Device;
}

std::unique_ptr<TPrintJob> TPrintDevice::BeginJob(const std::string&) {
    return nullptr;
}

// Page devices

class TPagePrintDevice::TCaps : public TDeviceCaps {
public:
    // Created while the device is still being constructed, so it may only keep the reference here.
    // Values are read at each query, so margins or sheet sizes a derived class sets later are
    // seen.
    explicit TCaps(const TPagePrintDevice& d) : D(d) {}
    int32_t GetDeviceCaps(int32_t index) const override {
        // A sheet size left at 0 falls back to the printable size.
        const int32_t physW = D.FPhysicalWidth > 0 ? D.FPhysicalWidth : D.FPageWidth;
        const int32_t physH = D.FPhysicalHeight > 0 ? D.FPhysicalHeight : D.FPageHeight;
        switch (index) {
        case TECHNOLOGY:
            return DT_RASPRINTER;
        case HORZSIZE:
            return Millimetres(D.FPageWidth, D.FDpi);
        case VERTSIZE:
            return Millimetres(D.FPageHeight, D.FDpi);
        case HORZRES:
            return D.FPageWidth;
        case VERTRES:
            return D.FPageHeight;
        case BITSPIXEL:
            return 24;
        case PLANES:
            return 1;
        case NUMCOLORS:
            // The GetDeviceCaps convention for devices with more than 8 bits per pixel.
            return -1;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return D.FDpi;
        case PHYSICALWIDTH:
            return physW;
        case PHYSICALHEIGHT:
            return physH;
        case PHYSICALOFFSETX:
            return D.FOffsetX;
        case PHYSICALOFFSETY:
            return D.FOffsetY;
        default:
            return 0; // RASTERCAPS: no banding, the page is one image
        }
    }
    const TPagePrintDevice& D;
};

TPagePrintDevice::TPagePrintDevice(int32_t PageWidth, int32_t PageHeight, int32_t Dpi)
    : FPageWidth(PageWidth), FPageHeight(PageHeight), FDpi(Dpi), FCaps(std::make_unique<TCaps>(*this)) {}

// Defined here because TCaps and TBitmap are incomplete types in the header, and the unique_ptr
// members need them complete to delete them.
TPagePrintDevice::~TPagePrintDevice() = default;

const TDeviceCaps& TPagePrintDevice::Caps() const {
    return *FCaps;
}

bool TPagePrintDevice::BeginDoc() {
    // An open document is not restarted; its page stays as drawn.
    if (FPage || FPageWidth <= 0 || FPageHeight <= 0)
        return false;
    FPage = std::make_unique<TBitmap>();
    FPage->SetSize(FPageWidth, FPageHeight);
    return true;
}

void TPagePrintDevice::EndDoc() {
    if (!FPage)
        return;
    // Moved out first, so Printing is false and Canvas gives null during output, and the page is
    // freed even if OutputPage throws.
    std::unique_ptr<TBitmap> page = std::move(FPage);
    OutputPage(*page);
}

TCanvas* TPagePrintDevice::Canvas() {
    return FPage ? &FPage->Canvas() : nullptr;
}

// PDF

TPdfPrintDevice::TPdfPrintDevice(std::string FileName, double WidthMM, double HeightMM, int32_t Dpi)
    : TPagePrintDevice(int32_t(std::lround(WidthMM / 25.4 * Dpi)),
                       int32_t(std::lround(HeightMM / 25.4 * Dpi)), Dpi),
      FFileName(std::move(FileName)), FWidthMM(WidthMM), FHeightMM(HeightMM) {}

bool TPdfPrintDevice::OutputPage(const TBitmap& Page) {
    QSaveFile file(QString::fromStdString(FFileName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        // The block ends the painter and then the writer before commit, since the PDF is completed
        // only when they finish.
        QPdfWriter writer(&file);
        writer.setResolution(FDpi);
        writer.setPageSize(QPageSize(QSizeF(FWidthMM, FHeightMM), QPageSize::Millimeter));
        // Without margins the painter's origin is the corner of the sheet, and at FDpi one bitmap
        // pixel is one device unit. A4 at 300 dpi is 2480 x 3508 pixels.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.drawImage(QRect(0, 0, Page.Width(), Page.Height()), BitmapImage(Page));
    }
    FWritten = file.commit();
    return FWritten;
}

bool SaveBitmapToFile(const TBitmap& Bitmap, const std::string& FileName) {
    const QImage& image = BitmapImage(Bitmap);
    // Checked before the file is opened, so an empty bitmap creates nothing.
    if (image.isNull())
        return false;
    const QString name = QString::fromStdString(FileName);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // "Plan.PNG" gives "png"; a name without an extension is saved as BMP.
    const QByteArray format = QFileInfo(name).suffix().toLower().toLatin1();
    // Returning without commit discards the temporary file.
    if (!image.save(&file, format.isEmpty() ? "bmp" : format.constData()))
        return false;
    return file.commit();
}

} // namespace tarvo::platform
