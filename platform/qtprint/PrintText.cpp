/*
 * Lays lines of text out on pages through a painter that stays active from the first line to the
 * close. The shared base keeps the painter, the font and the vertical position, while each derived
 * class supplies its device through Paged(). Closing ends the painter; the PDF variant collects
 * its output in memory and only then hands the bytes to WriteFileAtomic.
 */
#include "platform/qtprint/PrintText.h"

#include "platform/Files.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tarvo::platform {

namespace {

// Lines on any paged device; the painter's origin is the printable area's corner.
class TPainterTextFile : public TPrintTextFile {
public:
    // Each device ends the painter in its own destructor, while the device is still there.
    void SetFont(const std::string& name, int32_t size, bool bold, bool fixedPitch) override {
        QFont f(QString::fromStdString(name), size, bold ? QFont::Bold : QFont::Normal);
        f.setStyleHint(QFont::TypeWriter);
        // When the font found is not an exact match, fixed pitch is requested even if the caller
        // passed false, so that a substitute keeps columns aligned.
        f.setFixedPitch(fixedPitch || !QFontInfo(f).exactMatch());
        FFont = f;
        if (FPainter.isActive())
            FPainter.setFont(f);
    }

    void WriteLine(std::string_view utf8) override {
        Begin();
        // Measured anew for each line, since SetFont may change the font in mid-document.
        const QFontMetrics m(FFont, &Device());
        if (FY + m.height() > Device().height() && FY > 0) {
            if (!Paged().newPage())
                throw EPrintError("Tiskárna odmítla další stránku");
            FY = 0;
        }
        FPainter.drawText(0, FY + m.ascent(), QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        FY += m.height();
    }

protected:
    virtual QPagedPaintDevice& Paged() = 0;
    QPaintDevice& Device() { return Paged(); }
    // The document starts with its first line, in the font set before.
    void Begin() {
        if (FPainter.isActive())
            return;
        if (!FPainter.begin(&Paged()))
            throw EPrintError("Tiskárnu nelze otevřít");
        FPainter.setFont(FFont);
        FPainter.setPen(Qt::black);
    }
    // True as well when no painter is active, so the destructor's call after a Close has nothing
    // left to do.
    bool End() { return !FPainter.isActive() || FPainter.end(); }

    QPainter FPainter;
    QFont FFont; // set before the document starts, too
    int FY = 0;
};

class TPrinterTextFile : public TPainterTextFile {
public:
    explicit TPrinterTextFile(const QPrinterInfo& info) : FPrinter(info) {}
    ~TPrinterTextFile() override { End(); }
    void Close() override {
        if (!End())
            throw EPrintError("Tisk se nezdařil");
    }

private:
    QPagedPaintDevice& Paged() override { return FPrinter; }
    QPrinter FPrinter;
};

class TPdfTextFile : public TPainterTextFile {
public:
    explicit TPdfTextFile(std::string fileName) : FFileName(std::move(fileName)), FWriter(&FBuffer) {
        FBuffer.open(QIODevice::WriteOnly);
        FWriter.setPageSize(QPageSize(QPageSize::A4));
        FWriter.setResolution(300);
    }
    // Without a Close no file is written: the bytes go with the buffer.
    ~TPdfTextFile() override { End(); }
    void Close() override {
        if (FClosed)
            return;
        // Set before the work, so a Close that threw is not retried by a second call, which just
        // returns.
        FClosed = true;
        Begin(); // an empty document is one empty page
        if (!End())
            throw EPrintError("Soubor nelze vytvořit " + FFileName);
        // Read only after End, because the PDF is completed when its painter ends.
        const QByteArray& bytes = FBuffer.data();
        WriteFileAtomic(FFileName, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    }

private:
    QPagedPaintDevice& Paged() override { return FWriter; }
    std::string FFileName;
    // Declared before FWriter, which writes into it: built first, destroyed last.
    QBuffer FBuffer;
    QPdfWriter FWriter;
    bool FClosed = false;
};

} // namespace

std::unique_ptr<TPrintTextFile> OpenPrinterTextFile() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<TPrinterTextFile>(info);
}

std::unique_ptr<TPrintTextFile> OpenPdfTextFile(const std::string& fileName) {
    // The name is first used in Close, so a path that cannot be written shows up there, not here.
    return std::make_unique<TPdfTextFile>(fileName);
}

} // namespace tarvo::platform
