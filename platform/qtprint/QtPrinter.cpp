#include "platform/qtprint/QtPrinter.h"

#include "platform/Bitmap.h"
#include "platform/Canvas_Image.h"
#include "platform/Canvas_Qt.h" // ToRgb
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Stream.h"
#include "platform/qtprint/PainterCanvas.h"

#include <algorithm>
#include <unistd.h>
#include <zlib.h>

#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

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

namespace {
// A chosen printer of the system is there ("" the default one).
bool Available(const QString& name) {
    return name.isEmpty() || QPrinterInfo::availablePrinterNames().contains(name);
}
} // namespace

bool TQtPrinterDevice::Choose(const TPrinterChoice& c) {
    if (!FJob)
        return Apply(c);
    FPending = c; // the job's pages are measured for the printer as it is
    return !FSystem || Available(QString::fromStdString(c.Name));
}

bool TQtPrinterDevice::Apply(const TPrinterChoice& c) {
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
        found = Available(name);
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

// The document's pages recorded until End prints them: a queue of the system prints whatever a painter on
// it was given, also of a job it is told to abort, so nothing reaches the printer before the job ends. Each
// finished part of a page (a new page, a spool) goes to a temporary file, so that the job holds one part in
// memory however large the paper; the file goes with the job.
// What the printer's jobs share: the device they hold, the painter and its canvas, whether they are over.
class TQtJob : public TPrintJob {
public:
    QPainter& Painter() override { return FPainter; }
    TCanvas& Canvas() override { return FCanvas; }
    void Abort() override {
        if (FOver)
            return;
        if (FPainter.isActive())
            FPainter.end();
        Over();
    }

protected:
    explicit TQtJob(TQtPrinterDevice& device) : FDevice(&device), FCanvas(FPainter) { device.FJob = this; }
    // The printer is free again.
    virtual void Over() {
        FOver = true;
        std::exchange(FDevice, nullptr)->JobOver();
    }

    TQtPrinterDevice* FDevice; // none once over
    QPainter FPainter;
    TPainterCanvas FCanvas;
    bool FOver = false;
};

class TQtPrintJob final : public TQtJob {
    // A page recorded for the printer. Its painter sees the printer's page (size and resolution), so that
    // text is measured as it prints.
    class TRecordedPage final : public QPicture {
    public:
        explicit TRecordedPage(const QPaintDevice& printer)
            : FMetrics{printer.width(),        printer.height(),      printer.widthMM(),
                       printer.heightMM(),     printer.logicalDpiX(), printer.logicalDpiY(),
                       printer.physicalDpiX(), printer.physicalDpiY()} {}
        // Played from the painter's origin; false when the recording could not be read back whole.
        // QPicture scales from its own resolution to the one recorded, which the page has already.
        bool Play(QPainter& p) {
            p.save();
            p.scale(double(QPicture::metric(PdmDpiX)) / FMetrics[4],
                    double(QPicture::metric(PdmDpiY)) / FMetrics[5]);
            const bool played = play(&p);
            p.restore();
            return played;
        }

    protected:
        int metric(PaintDeviceMetric m) const override {
            static constexpr PaintDeviceMetric kept[] = {PdmWidth,        PdmHeight,      PdmWidthMM,
                                                         PdmHeightMM,     PdmDpiX,        PdmDpiY,
                                                         PdmPhysicalDpiX, PdmPhysicalDpiY};
            for (size_t i = 0; i < std::size(kept); ++i)
                if (kept[i] == m)
                    return FMetrics[i];
            return QPicture::metric(m);
        }

    private:
        std::array<int, 8> FMetrics;
    };

    // What a printer's painter keeps over a new page, handed from one recorded page's painter to the next.
    struct TPainterState {
        explicit TPainterState(const QPainter& p)
            : Pen(p.pen()), Brush(p.brush()), Background(p.background()), Font(p.font()),
              World(p.worldTransform()), BrushOrigin(p.brushOrigin()), Clip(p.clipPath()),
              Opacity(p.opacity()), Hints(p.renderHints()), Mode(p.compositionMode()),
              BackgroundMode(p.backgroundMode()), Direction(p.layoutDirection()), Clipping(p.hasClipping()) {}
        void Set(QPainter& p) const {
            p.setPen(Pen);
            p.setBrush(Brush);
            p.setBackground(Background);
            p.setFont(Font);
            p.setWorldTransform(World);
            p.setBrushOrigin(BrushOrigin);
            if (Clipping)
                p.setClipPath(Clip);
            p.setOpacity(Opacity);
            p.setRenderHints(Hints);
            p.setCompositionMode(Mode);
            p.setBackgroundMode(BackgroundMode);
            p.setLayoutDirection(Direction);
        }
        QPen Pen;
        QBrush Brush, Background;
        QFont Font;
        QTransform World;
        QPoint BrushOrigin;
        QPainterPath Clip;
        qreal Opacity;
        QPainter::RenderHints Hints;
        QPainter::CompositionMode Mode;
        Qt::BGMode BackgroundMode;
        Qt::LayoutDirection Direction;
        bool Clipping;
    };

public:
    explicit TQtPrintJob(TQtPrinterDevice& device) : TQtJob(device) {}
    ~TQtPrintJob() override { Abort(); }
    TQtPrintJob(const TQtPrintJob&) = delete;
    TQtPrintJob& operator=(const TQtPrintJob&) = delete;

    bool Begin() { return AddPart(true); }
    bool NewPage() override { return NextPart(true); }
    bool Spool() override { return NextPart(false); }
    bool DrawBitmap(int32_t X, int32_t Y, const TBitmap& Bitmap, std::optional<TColor> Transparent) override {
        const QImage& image = BitmapImage(Bitmap);
        if (image.isNull())
            return !FOver;
        return NextPart(false, [&](const TPainterState& painter) {
            return PutImageAside(image, {X, Y},
                                 Transparent ? std::optional(ToRgb(*Transparent)) : std::nullopt, painter);
        });
    }
    bool End() override {
        if (FOver)
            return false;
        if (const std::string failed = PutAside(); !failed.empty()) {
            Over();
            throw EPrintError(failed);
        }
        const bool printed = Print(FDevice->QtPrinter());
        Over();
        return printed;
    }

private:
    // An image put aside as its pixels, with where and how the painter drew it then.
    struct TImagePart {
        QPoint At;
        int Width, Height;
        QImage::Format Format;
        uLong Crc; // of the pixels: nothing checks them else as the recordings' own header does
        std::optional<QRgb> Transparent;
        QTransform World;
        QPainterPath Clip;
        bool Clipping;
    };
    // A part put aside: its bytes in the spool file, whether it begins a page, and for an image its place.
    struct TPart {
        qint64 Size;
        bool NewPage;
        std::optional<TImagePart> Image;
    };

    bool AddPart(bool newPage) {
        FPart = std::make_unique<TRecordedPage>(FDevice->QtPrinter());
        FNewPage = newPage;
        return FPainter.begin(FPart.get());
    }
    // The part drawn so far into the spool file, then what between puts aside after it (what went wrong,
    // else ""), and the next part begun with the painter as it was.
    bool NextPart(bool newPage, const std::function<std::string(const TPainterState&)>& between = {}) {
        if (FOver)
            return false;
        const TPainterState state(FPainter);
        std::string failed = PutAside();
        if (failed.empty() && between)
            failed = between(state);
        if (!failed.empty()) {
            Abort();
            throw EPrintError(failed);
        }
        if (!AddPart(newPage)) {
            Abort();
            return false;
        }
        state.Set(FPainter);
        return true;
    }
    // The part drawn so far into the spool file; what went wrong, else "".
    std::string PutAside() {
        FPainter.end();
        if (!FSpool && !OpenSpool(FSpoolWhy))
            return Format("Dočasný soubor tisku nelze vytvořit: %s", {FSpoolWhy});
        const qint64 size = FPart->size();
        if (const std::string failed = Write(FPart->data(), size); !failed.empty())
            return failed;
        FParts.push_back({size, FNewPage, std::nullopt});
        FPart.reset();
        return {};
    }
    // The image's pixels into the spool file as they are, 32 bits each.
    std::string PutImageAside(const QImage& image, QPoint at, std::optional<QRgb> transparent,
                              const TPainterState& painter) {
        const QImage pixels = image.depth() == 32 ? image : image.convertToFormat(QImage::Format_RGB32);
        const qint64 size = pixels.sizeInBytes();
        if (const std::string failed = Write(reinterpret_cast<const char*>(pixels.constBits()), size);
            !failed.empty())
            return failed;
        FParts.push_back({size, false,
                          TImagePart{at, pixels.width(), pixels.height(), pixels.format(), Crc(pixels),
                                     transparent, painter.World, painter.Clip, painter.Clipping}});
        return {};
    }
    std::string Write(const char* data, qint64 size) {
        if (FSpool->write(data, size) != size || !FSpool->flush()) // the file's errors show at a flush
            return Format("Dočasný soubor tisku %s nelze zapsat: %s",
                          {FSpoolFolder.toStdString(), FSpool->errorString().toStdString()});
        return {};
    }
    // The spool file in the program's folder of the user's cache, on disk (the system's temporary folder
    // may be held in memory), else in the device's temporary folder; else why not, folder by folder.
    bool OpenSpool(std::string& why) {
        why.clear();
        const auto add = [&why](const std::string& text) { why += (why.empty() ? "" : "; ") + text; };
        if (const std::string cache = FDevice->CacheFolder(); cache.empty())
            add("složka mezipaměti není určena");
        else if (SpoolIn(cache, add))
            return true;
        if (FDevice->TempFolder().empty()) {
            add("dočasná složka není určena");
            return false;
        }
        return SpoolIn(FDevice->TempFolder(), add);
    }
    // The spool file in the folder, which is made private when missing; false (and why) when it cannot be.
    bool SpoolIn(const std::string& folder, const std::function<void(const std::string&)>& why) {
        if (!ForceDirectories(folder, 0700)) {
            why(folder + ": " + std::strerror(errno));
            return false;
        }
        auto file = std::make_unique<QTemporaryFile>(
            QString::fromStdString(IncludeTrailingPathDelimiter(folder)) + "tarvo-print-XXXXXX");
        if (!file->open()) {
            why(folder + ": " + file->errorString().toStdString());
            return false;
        }
        FSpool = std::move(file);
        FSpoolFolder = QString::fromStdString(folder);
        return true;
    }
    // A recorded picture is kept encoded and read back through the image reader, whose allocation limit
    // would refuse a page-sized picture at the printer's resolution.
    struct TNoImageLimit {
        TNoImageLimit() : Kept(QImageReader::allocationLimit()) { QImageReader::setAllocationLimit(0); }
        ~TNoImageLimit() { QImageReader::setAllocationLimit(Kept); }
        TNoImageLimit(const TNoImageLimit&) = delete;
        TNoImageLimit& operator=(const TNoImageLimit&) = delete;
        int Kept;
    };
    // The parts played in their order, one in memory at a time. A part that fails aborts the printer before
    // the painter ends: a queue of the system would take the pages played so far.
    bool Print(QPrinter& printer) const {
        const TNoImageLimit unlimited;
        if (!FSpool->flush() || !FSpool->seek(0))
            return false;
        QPainter out;
        if (!out.begin(&printer))
            return false;
        for (size_t i = 0; i < FParts.size(); ++i)
            if ((i > 0 && FParts[i].NewPage && !printer.newPage()) || !PlayPart(FParts[i], printer, out)) {
                printer.abort();
                return false;
            }
        return out.end();
    }
    // The next part of the spool file; false when it cannot be read back whole.
    bool PlayPart(const TPart& p, const QPrinter& printer, QPainter& out) const {
        if (p.Image)
            return PlayImage(p.Size, *p.Image, out);
        const QByteArray bytes = FSpool->read(p.Size);
        if (bytes.size() != p.Size)
            return false;
        TRecordedPage part(printer);
        part.setData(bytes.constData(), uint(bytes.size()));
        return part.Play(out);
    }
    static uLong Crc(const QImage& image) {
        return crc32_z(crc32_z(0, nullptr, 0), image.constBits(), size_t(image.sizeInBytes()));
    }
    // The image part read back whole and as it was written, and drawn as the painter drew then.
    bool PlayImage(qint64 size, const TImagePart& i, QPainter& out) const {
        QImage image(i.Width, i.Height, i.Format);
        if (image.isNull() || image.sizeInBytes() != size ||
            FSpool->read(reinterpret_cast<char*>(image.bits()), size) != size || Crc(image) != i.Crc)
            return false;
        if (i.Transparent)
            KeyOut(image, *i.Transparent);
        out.save();
        out.setWorldTransform(i.World);
        if (i.Clipping)
            out.setClipPath(i.Clip);
        out.drawImage(i.At, image);
        out.restore();
        return true;
    }
    // The spool file is removed.
    void Over() override {
        FPart.reset();
        FParts.clear();
        FSpool.reset();
        TQtJob::Over();
    }

    std::unique_ptr<TRecordedPage> FPart; // the part being drawn
    bool FNewPage = true;                 // it begins a page
    std::unique_ptr<QTemporaryFile> FSpool;
    QString FSpoolFolder;
    std::string FSpoolWhy;
    std::vector<TPart> FParts;
};

// A job drawn straight into the printer, for one whose output nobody gets before the job ends: nothing is
// put aside, and an aborted job leaves its output for its owner to drop.
class TQtDirectJob final : public TQtJob {
public:
    explicit TQtDirectJob(TQtPrinterDevice& device) : TQtJob(device) {}
    ~TQtDirectJob() override { Abort(); }
    TQtDirectJob(const TQtDirectJob&) = delete;
    TQtDirectJob& operator=(const TQtDirectJob&) = delete;

    bool Begin() { return FPainter.begin(&FDevice->QtPrinter()); }
    bool NewPage() override { return !FOver && FDevice->QtPrinter().newPage(); }
    bool Spool() override { return !FOver; }
    bool DrawBitmap(int32_t X, int32_t Y, const TBitmap& Bitmap, std::optional<TColor> Transparent) override {
        if (FOver)
            return false;
        const QImage& image = BitmapImage(Bitmap);
        if (image.isNull())
            return true;
        // An image of its own over the bitmap's pixels: the PDF writer writes an image it was given before
        // only once, and a bitmap is drawn again with other pixels.
        QImage own(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
        if (Transparent)
            KeyOut(own, ToRgb(*Transparent));
        FPainter.drawImage(QPoint(X, Y), own);
        return true;
    }
    bool End() override {
        if (FOver)
            return false;
        const bool ended = FPainter.end();
        Over();
        return ended;
    }
};

std::string TQtPrinterDevice::CacheFolder() const {
    return FCacheFolder ? *FCacheFolder : UserCacheDir();
}

TQtPrinterDevice::~TQtPrinterDevice() {
    FPending.reset();
    if (FJob)
        FJob->Abort();
}

void TQtPrinterDevice::JobOver() {
    FJob = nullptr;
    if (FPending)
        Apply(*std::exchange(FPending, std::nullopt));
}

std::unique_ptr<TPrintJob> TQtPrinterDevice::BeginJob(const std::string& title) {
    return Free() ? StartJob(title) : nullptr;
}

std::unique_ptr<TPrintJob> TQtPrinterDevice::StartJob(const std::string& title, bool direct) {
    if (!title.empty())
        FPrinter->setDocName(QString::fromStdString(title));
    const auto begun = [](auto job) -> std::unique_ptr<TPrintJob> {
        if (!job->Begin())
            return nullptr;
        return job;
    };
    return direct ? begun(std::make_unique<TQtDirectJob>(*this))
                  : begun(std::make_unique<TQtPrintJob>(*this));
}

bool TQtPrinterDevice::BeginDoc() {
    return Free() && TPagePrintDevice::BeginDoc();
}

bool TQtPrinterDevice::PaintPages(int32_t Count, const std::function<void(int32_t, QPainter&)>& Page) {
    const std::unique_ptr<TPrintJob> job = BeginJob("");
    if (!job)
        return false;
    for (int32_t i = 0; i < Count; ++i) {
        if (i > 0 && !job->NewPage())
            throw EPrintError("Tiskárna odmítla další stránku"); // destroyed unended, the job aborts
        Page(i, job->Painter());
    }
    if (!job->End())
        throw EPrintError("Tisk se nezdařil");
    return true;
}

std::unique_ptr<TQtPrinterDevice> DefaultPrinterDevice() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<TQtPrinterDevice>(std::make_unique<QPrinter>(info));
}

namespace {

// The chosen file's stand-in beside it, which the printer writes into; Take puts it in the file's place,
// else it is removed. The printer is left without a file either way, so that nothing else writes into the
// stand-in.
class TFileBeside {
public:
    TFileBeside(QPrinter& printer, std::string target) : FPrinter(printer), FTarget(std::move(target)) {
        int err = 0;
        if (!CreateUniqueFile(ExtractFilePath(FTarget), "~", ".pdf", FWritten, err, 0666).Valid())
            throw EFCreateError(Format("Cannot create file \"%s\". %s", {FTarget, OsErrorText(err)}));
        FPrinter.setOutputFileName(QString::fromStdString(FWritten));
    }
    ~TFileBeside() { Drop(); }
    TFileBeside(const TFileBeside&) = delete;
    TFileBeside& operator=(const TFileBeside&) = delete;

    // The PDF writer does not check its writes: a stand-in cut short (a full disk) has no end of file and
    // is dropped, the chosen file left as it was.
    void Take() {
        Release();
        const std::string written = std::exchange(FWritten, std::string());
        if (const int err = Whole(written) ? ReplaceFile(written, FTarget) : EIO; err != 0) {
            ::unlink(written.c_str());
            throw EFCreateError(Format("Cannot create file \"%s\". %s", {FTarget, OsErrorText(err)}));
        }
    }
    void Drop() {
        if (FWritten.empty())
            return;
        Release();
        ::unlink(std::exchange(FWritten, std::string()).c_str());
    }

private:
    // The file ends with a PDF's end-of-file marker.
    static bool Whole(const std::string& file) {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? std::streamoff(in.tellg()) : 0;
        if (size <= 0)
            return false;
        const std::streamoff tail = std::min<std::streamoff>(size, 32);
        std::string end(size_t(tail), '\0');
        in.seekg(size - tail);
        return in.read(end.data(), tail) && end.find("%%EOF") != std::string::npos;
    }
    // An empty name would turn the printer into one of the system.
    void Release() {
        FPrinter.setOutputFileName(QString());
        FPrinter.setOutputFormat(QPrinter::PdfFormat);
    }
    QPrinter& FPrinter;
    std::string FTarget, FWritten;
};

// A job written into its file's stand-in, which takes the file's place when the job ends.
class TReplacingJob final : public TPrintJob {
public:
    TReplacingJob(std::unique_ptr<TFileBeside> file, std::unique_ptr<TPrintJob> job)
        : FFile(std::move(file)), FJob(std::move(job)) {}
    ~TReplacingJob() override { Abort(); }
    QPainter& Painter() override { return FJob->Painter(); }
    TCanvas& Canvas() override { return FJob->Canvas(); }
    bool NewPage() override { return FJob->NewPage(); }
    bool Spool() override { return FJob->Spool(); }
    bool DrawBitmap(int32_t X, int32_t Y, const TBitmap& Bitmap, std::optional<TColor> Transparent) override {
        return FJob->DrawBitmap(X, Y, Bitmap, Transparent);
    }
    bool End() override {
        if (FOver)
            return false;
        FOver = true;
        if (!FJob->End()) {
            FFile->Drop();
            return false;
        }
        FFile->Take();
        return true;
    }
    void Abort() override {
        if (FOver)
            return;
        FOver = true;
        FJob->Abort();
        FFile->Drop();
    }

private:
    std::unique_ptr<TFileBeside> FFile;
    std::unique_ptr<TPrintJob> FJob;
    bool FOver = false;
};

class TPdfFilePrinterDevice final : public TQtPrinterDevice {
public:
    TPdfFilePrinterDevice(std::function<std::optional<std::string>()> askName, int32_t dpi)
        : TQtPrinterDevice(PdfPrinter(), dpi), FAskName(std::move(askName)) {}

    std::unique_ptr<TPrintJob> BeginJob(const std::string& title) override {
        if (!Free())
            return nullptr;
        const std::optional<std::string> file = FAskName();
        return file ? JobInto(*file, title) : nullptr;
    }
    // A document of page images: its file asked now, written when its page is handed on.
    bool BeginDoc() override {
        if (!Free())
            return false;
        const std::optional<std::string> file = FAskName();
        if (!file)
            return false;
        FDocFile = *file;
        return TQtPrinterDevice::BeginDoc();
    }

protected:
    bool OutputPage(const TBitmap& Page) override {
        TFileBeside file(QtPrinter(), FDocFile);
        if (!TQtPrinterDevice::OutputPage(Page))
            return false;
        file.Take();
        return true;
    }

private:
    static std::unique_ptr<QPrinter> PdfPrinter() {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setPageSize(QPageSize(QPageSize::A4));
        return p;
    }

    std::unique_ptr<TPrintJob> JobInto(const std::string& file, const std::string& title) {
        auto beside = std::make_unique<TFileBeside>(QtPrinter(), file);
        std::unique_ptr<TPrintJob> job = StartJob(title, true);
        if (!job)
            return nullptr;
        // A device that goes first aborts the whole job, so that the stand-in goes while the printer is
        // there.
        auto whole = std::make_unique<TReplacingJob>(std::move(beside), std::move(job));
        HoldJob(*whole);
        return whole;
    }

    std::function<std::optional<std::string>()> FAskName;
    std::string FDocFile;
};

} // namespace

std::unique_ptr<TQtPrinterDevice> PdfFilePrinterDevice(std::function<std::optional<std::string>()> askName,
                                                       int32_t Dpi) {
    return std::make_unique<TPdfFilePrinterDevice>(std::move(askName), Dpi);
}

std::unique_ptr<QPrinter> NewJobPrinter() {
    auto job = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (auto* qt = dynamic_cast<TQtPrinterDevice*>(Printer())) {
        const QPrinter& prn = qt->QtPrinter();
        // A file name given switches a job to PDF, an empty one to the system printer: the format goes last.
        if (!prn.outputFileName().isEmpty())
            job->setOutputFileName(prn.outputFileName());
        if (prn.outputFormat() == QPrinter::NativeFormat)
            job->setPrinterName(prn.printerName());
        job->setOutputFormat(prn.outputFormat());
        job->setPageLayout(prn.pageLayout());
        job->setCopyCount(prn.copyCount());
    } else {
        job->setOutputFormat(QPrinter::PdfFormat);
        job->setPageSize(QPageSize(QPageSize::A4));
    }
    return job;
}

} // namespace tarvo::platform
