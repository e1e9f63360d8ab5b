#include "platform/qtprint/QtPrinter.h"

#include "platform/Bitmap.h"
#include "platform/Canvas_Image.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/qtprint/PainterCanvas.h"

#include <algorithm>
#include <unistd.h>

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

namespace {

// A job written into a file beside the chosen one, which the file replaces when the job ends; the file is
// removed when it does not (the printer's job removes it on abort).
class TReplacingJob final : public TPrintJob {
public:
    TReplacingJob(std::unique_ptr<TPrintJob> job, std::string written, std::string target)
        : FJob(std::move(job)), FWritten(std::move(written)), FTarget(std::move(target)) {}
    ~TReplacingJob() override { Abort(); }
    QPainter& Painter() override { return FJob->Painter(); }
    TCanvas& Canvas() override { return FJob->Canvas(); }
    bool NewPage() override { return FJob->NewPage(); }
    bool End() override {
        if (FOver)
            return false;
        FOver = true;
        if (FJob->End() && ReplaceFile(FWritten, FTarget) == 0)
            return true;
        ::unlink(FWritten.c_str());
        return false;
    }
    void Abort() override {
        if (!FOver)
            FJob->Abort();
        FOver = true;
    }

private:
    std::unique_ptr<TPrintJob> FJob;
    std::string FWritten, FTarget;
    bool FOver = false;
};

class TPdfFilePrinterDevice final : public TQtPrinterDevice {
public:
    TPdfFilePrinterDevice(std::function<std::optional<std::string>()> askName, int32_t dpi)
        : TQtPrinterDevice(PdfPrinter(), dpi), FAskName(std::move(askName)) {}

    std::unique_ptr<TPrintJob> BeginJob(const std::string& title) override {
        const std::optional<std::string> file = FAskName();
        return file ? JobInto(*file, title) : nullptr;
    }
    // A document of page images: its file asked now, written when its page is handed on.
    bool BeginDoc() override {
        const std::optional<std::string> file = FAskName();
        if (!file)
            return false;
        FDocFile = *file;
        return TQtPrinterDevice::BeginDoc();
    }

protected:
    bool OutputPage(const TBitmap& Page) override {
        const std::unique_ptr<TPrintJob> job = JobInto(FDocFile, "");
        if (!job)
            return false;
        job->Painter().drawImage(QRect(0, 0, Page.Width(), Page.Height()), BitmapImage(Page));
        return job->End();
    }

private:
    static std::unique_ptr<QPrinter> PdfPrinter() {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setPageSize(QPageSize(QPageSize::A4));
        return p;
    }

    std::unique_ptr<TPrintJob> JobInto(const std::string& file, const std::string& title) {
        std::string written;
        int err = 0;
        if (!CreateUniqueFile(ExtractFilePath(file), "~", ".pdf", written, err, 0666).Valid())
            return nullptr;
        QtPrinter().setOutputFileName(QString::fromStdString(written));
        std::unique_ptr<TPrintJob> job = TQtPrinterDevice::BeginJob(title);
        if (!job) {
            ::unlink(written.c_str());
            return nullptr;
        }
        return std::make_unique<TReplacingJob>(std::move(job), std::move(written), file);
    }

    std::function<std::optional<std::string>()> FAskName;
    std::string FDocFile;
};

} // namespace

std::unique_ptr<TQtPrinterDevice> PdfFilePrinterDevice(std::function<std::optional<std::string>()> askName,
                                                       int32_t Dpi) {
    return std::make_unique<TPdfFilePrinterDevice>(std::move(askName), Dpi);
}

} // namespace tarvo::platform
