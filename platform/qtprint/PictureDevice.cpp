/*
 * Records drawing into a QPicture and replays it onto other painters. BeginDoc creates the
 * picture, its painter and a canvas over that painter; EndDoc drops the last two and keeps the
 * picture, so an existing painter is what marks a recording in progress. Drawing is in page
 * pixels, derived from the paper's millimetres and the resolution, and Play maps them onto a
 * target rectangle. PNG, PDF and SVG output all go through Play and are refused during a
 * recording.
 */
#include "platform/qtprint/PictureDevice.h"

#include "platform/Files.h" // WriteFileAtomic
#include "platform/Path.h"  // ExtractFileExt
#include "platform/qtprint/PainterCanvas.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSvgGenerator>

#include <cmath>

namespace tarvo::platform {

namespace {
constexpr double MMPerInch = 25.4;

// Rounded to the nearest pixel: 210 mm at 600 dpi is 4960.6, so 4961.
int32_t Pixels(double mm, int32_t dpi) {
    return static_cast<int32_t>(std::lround(mm * dpi / MMPerInch));
}

bool IsPdf(const std::string& FileName) {
    const QString ext = QString::fromStdString(ExtractFileExt(FileName)).toLower();
    return ext == ".pdf";
}
} // namespace

TPictureDevice::TPictureDevice(double WidthMM, double HeightMM, int32_t Dpi)
    : TPagePrintDevice(0, 0, Dpi), FWidthMM(0), FHeightMM(0) {
    // The base starts with an empty page because the pixel size is worked out here from the paper,
    // using the resolution the base already holds.
    SetPaper(WidthMM, HeightMM);
}

TPictureDevice::~TPictureDevice() {
    EndDoc();
}

std::unique_ptr<TPictureDevice> TPictureDevice::Record(double WidthMM, double HeightMM, int32_t Dpi,
                                                       const std::function<void(TCanvas&)>& Draw) {
    auto p = std::make_unique<TPictureDevice>(WidthMM, HeightMM, Dpi);
    return p->Record(Draw) ? std::move(p) : nullptr;
}

bool TPictureDevice::Record(const std::function<void(TCanvas&)>& Draw) {
    if (!BeginDoc())
        return false;
    // Ends the recording on every way out. If Draw raises, what it drew until then remains as the
    // picture.
    struct TEnd {
        TPictureDevice& p;
        ~TEnd() { p.EndDoc(); }
    } end{*this};
    Draw(*Canvas());
    return true;
}

std::unique_ptr<TPictureDevice> TPictureDevice::Copy() const {
    auto copy = std::make_unique<TPictureDevice>(FWidthMM, FHeightMM, FDpi);
    if (FPicture)
        copy->FPicture = std::make_unique<QPicture>(*FPicture);
    return copy;
}

bool TPictureDevice::RecordPainting(const std::function<void(QPainter&)>& Draw) {
    // Record has begun the document by the time the lambda runs, so FPainter is set.
    return Record([&](TCanvas&) { Draw(*FPainter); });
}

void TPictureDevice::SetPaper(double WidthMM, double HeightMM) {
    // Play divides by the page size, so changing it in mid-recording would alter the scale of what
    // is already drawn.
    if (Printing())
        return;
    FWidthMM = WidthMM;
    FHeightMM = HeightMM;
    FPageWidth = Pixels(WidthMM, FDpi);
    FPageHeight = Pixels(HeightMM, FDpi);
}

bool TPictureDevice::BeginDoc() {
    if (Printing())
        return false;
    // Built in locals first: when the painter cannot start, the previous picture stays as it was.
    auto picture = std::make_unique<QPicture>();
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(picture.get()))
        return false;
    FPicture = std::move(picture);
    FPainter = std::move(painter);
    FCanvas = std::make_unique<TPainterCanvas>(*FPainter);
    return true;
}

void TPictureDevice::EndDoc() {
    if (!FPainter)
        return;
    // The canvas refers to the painter and the painter writes to the picture, so they go in that
    // order. A second call does nothing.
    FCanvas.reset();
    FPainter->end();
    FPainter.reset();
}

TCanvas* TPictureDevice::Canvas() {
    return FCanvas.get();
}

// A picture replays scaled by its target's resolution over its own; that scaling is taken back.
void TPictureDevice::Play(QPainter& Painter, const QRectF& Target) const {
    if (!FPicture || FPageWidth <= 0 || FPageHeight <= 0)
        return;
    const QPaintDevice* d = Painter.device();
    Painter.save();
    Painter.translate(Target.topLeft());
    // For a page 5000 pixels wide shown at 500, with 96 dpi in the picture and 300 on the target,
    // the factor is 0.1 * 96 / 300 = 0.032; the replay's own 300 / 96 brings it back to 0.1.
    Painter.scale(Target.width() / FPageWidth * FPicture->logicalDpiX() / d->logicalDpiX(),
                  Target.height() / FPageHeight * FPicture->logicalDpiY() / d->logicalDpiY());
    Painter.drawPicture(0, 0, *FPicture);
    Painter.restore();
}

std::string TPictureDevice::PngBytes(int32_t Width, int32_t Height) const {
    if (!FPicture || Printing() || Width <= 0 || Height <= 0)
        return {};
    QImage img(Width, Height, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is encoded.
        QPainter p(&img);
        Play(p, QRectF(0, 0, Width, Height));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !img.save(&buffer, "PNG"))
        return {};
    return std::string(bytes.constData(), size_t(bytes.size()));
}

void TPictureDevice::SaveToFile(const std::string& FileName) const {
    if (!FPicture || Printing())
        throw EPrintError("Nothing to save");
    // The output is built in memory, so an error while drawing leaves an existing file untouched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QRectF page(0, 0, FPageWidth, FPageHeight);
    if (IsPdf(FileName)) {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(FDpi);
        // An exact match keeps a size close to a standard one, such as 209.5 x 297 mm, from being
        // turned into that standard size.
        pdf.setPageSize(
            QPageSize(QSizeF(FWidthMM, FHeightMM), QPageSize::Millimeter, {}, QPageSize::ExactMatch));
        // Without margins the painter's origin is the paper's corner, as page expects.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw EPrintError("PDF");
        Play(painter, page);
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setResolution(FDpi);
        svg.setSize(QSize(FPageWidth, FPageHeight));
        // Makes one drawing unit one page pixel, while size and resolution together give the
        // physical size.
        svg.setViewBox(QRect(0, 0, FPageWidth, FPageHeight));
        QPainter painter;
        if (!painter.begin(&svg))
            throw EPrintError("SVG");
        Play(painter, page);
    }
    // The painter and then the writer have been destroyed with their block, so the buffer holds
    // the finished document.
    WriteFileAtomic(FileName, std::string_view(bytes.constData(), size_t(bytes.size())));
}

} // namespace tarvo::platform
