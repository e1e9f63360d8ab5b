#include "platform/qtprint/QtPrinter.h"

#include "platform/Bitmap.h"
#include "platform/Canvas_Image.h"
#include "platform/qtprint/PainterCanvas.h"

#include <algorithm>

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tarvo::platform {

namespace {
// The resolution asked for, before the page is measured.
std::unique_ptr<QPrinter> WithResolution(std::unique_ptr<QPrinter> p, int32_t dpi) {
    p->setResolution(dpi);
    return p;
}
} // namespace

TQtPrinterDevice::TQtPrinterDevice(std::unique_ptr<QPrinter> Printer, int32_t Dpi)
    : TPagePrintDevice(0, 0, 0), FPrinter(WithResolution(std::move(Printer), Dpi)),
      FSystem(FPrinter->outputFormat() == QPrinter::NativeFormat) {
    Measure();
}

void TQtPrinterDevice::Measure() {
    const int32_t dpi = FPrinter->resolution();
    const QPageLayout layout = FPrinter->pageLayout();
    const QRect paint = layout.paintRectPixels(dpi);
    const QRect full = layout.fullRectPixels(dpi);
    FPageWidth = paint.width();
    FPageHeight = paint.height();
    FDpi = dpi;
    FOffsetX = paint.left() - full.left();
    FOffsetY = paint.top() - full.top();
    FPhysicalWidth = full.width();
    FPhysicalHeight = full.height();
}

TQtPrinterDevice::~TQtPrinterDevice() = default;

bool TQtPrinterDevice::Choose(const TPrinterChoice& c) {
    const int32_t dpi = FPrinter->resolution();
    const bool found = SetUpPrinter(*FPrinter, c, FSystem);
    FPrinter->setResolution(dpi); // another printer may bring its own
    Measure();
    return found;
}

bool SetUpPrinter(QPrinter& p, const TPrinterChoice& c, bool system) {
    bool found = true;
    if (system) {
        // A name Qt does not know would turn the printer into a PDF writer without a file.
        QString name = QString::fromStdString(c.Name);
        found = name.isEmpty() || QPrinterInfo::availablePrinterNames().contains(name);
        if (!found || name.isEmpty())
            name = QPrinterInfo::defaultPrinterName();
        if (!name.isEmpty())
            p.setPrinterName(name);
    }
    p.setCopyCount(std::max(c.Copies, 1));
    p.setPageOrientation(c.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!c.PaperKey.empty())
        for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
            const QPageSize size(static_cast<QPageSize::PageSizeId>(id));
            if (size.key() == QString::fromStdString(c.PaperKey)) {
                p.setPageSize(size);
                break;
            }
        }
    return found;
}

// The painter's origin is the printable area's corner.
bool TQtPrinterDevice::OutputPage(const TBitmap& Page) {
    QPainter painter;
    if (!painter.begin(FPrinter.get()))
        return false;
    painter.drawImage(QRect(0, 0, Page.Width(), Page.Height()), BitmapImage(Page));
    return painter.end();
}

namespace {

// One painter on the printer for the whole document.
class TQtPrintJob final : public TPrintJob {
public:
    explicit TQtPrintJob(QPrinter& printer) : FPrinter(printer), FCanvas(FPainter) {}
    ~TQtPrintJob() override { Abort(); }
    TQtPrintJob(const TQtPrintJob&) = delete;
    TQtPrintJob& operator=(const TQtPrintJob&) = delete;

    bool Begin() {
        FOver = !FPainter.begin(&FPrinter);
        return !FOver;
    }
    QPainter& Painter() override { return FPainter; }
    TCanvas& Canvas() override { return FCanvas; }
    bool NewPage() override { return !FOver && FPrinter.newPage(); }
    bool End() override {
        if (FOver)
            return false;
        FOver = true;
        return FPainter.end();
    }
    // A queue is not sent the pages drawn so far; a file the printer cannot abort is removed once ended.
    void Abort() override {
        if (FOver)
            return;
        FOver = true;
        if (FPrinter.abort())
            return;
        FPainter.end();
        if (const QString f = FPrinter.outputFileName(); !f.isEmpty())
            QFile::remove(f);
    }

private:
    QPrinter& FPrinter;
    QPainter FPainter;
    TPainterCanvas FCanvas;
    bool FOver = true;
};

} // namespace

std::unique_ptr<TPrintJob> TQtPrinterDevice::BeginJob(const std::string& title) {
    if (!title.empty())
        FPrinter->setDocName(QString::fromStdString(title));
    auto job = std::make_unique<TQtPrintJob>(*FPrinter);
    if (!job->Begin())
        return nullptr;
    return job;
}

bool TQtPrinterDevice::PaintPages(int32_t Count, const std::function<void(int32_t, QPainter&)>& Page) {
    const std::unique_ptr<TPrintJob> job = BeginJob("");
    if (!job)
        return false;
    for (int32_t i = 0; i < Count; ++i) {
        if (i > 0 && !job->NewPage())
            return false; // destroyed unended, the job aborts
        Page(i, job->Painter());
    }
    return job->End();
}

std::unique_ptr<TQtPrinterDevice> DefaultPrinterDevice() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<TQtPrinterDevice>(std::make_unique<QPrinter>(info));
}

} // namespace tarvo::platform
