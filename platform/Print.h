// Print devices as the print target sees them: the device's capabilities (resolution, physical
// size, offsets, colours, banding), a document of pages and the canvas of the page being printed.
// The program binds its printer; a PDF file is always available as a device.
#pragma once

#include "platform/Color.h"
#include "platform/DeviceCaps.h"
#include "platform/Exception.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QPainter;

namespace tarvo::platform {

class TBitmap;
class TCanvas;

// One document printed as vectors, from its first page on: each page drawn on the painter (its origin the
// printable area's corner, in the device's pixels) or on the canvas over it. End hands the document on; a
// job destroyed without End, also by an exception, is aborted: nothing of it is printed. The job is over
// after End or Abort.
class TPrintJob {
public:
    virtual ~TPrintJob() = default;
    virtual QPainter& Painter() = 0;
    virtual TCanvas& Canvas() = 0;
    // The next page; false when the printer refuses it or the job is over.
    virtual bool NewPage() = 0;
    // What was drawn so far leaves memory (a job that keeps its pages until its end puts it aside); the
    // drawing goes on over it with the painter as it was. Called where the painter holds no saved state.
    // False when the job is over.
    virtual bool Spool() = 0;
    // The bitmap drawn at (X, Y) 1:1 with the painter as it is now, its pixels of the colour Transparent
    // (when given) leaving what is under them. A job that keeps its pages puts what was drawn so far aside
    // (as Spool does) and keeps the bitmap's pixels as they are, rather than coding them into a recording.
    // Called where the painter holds no saved state. False when the job is over.
    virtual bool DrawBitmap(int32_t X, int32_t Y, const TBitmap& Bitmap,
                            std::optional<TColor> Transparent) = 0;
    // False when the document could not be handed on. A page that cannot be played back fails it before
    // anything is handed on; the one step that cannot be undone is the printer's own hand-over.
    // NewPage, Spool, DrawBitmap and End raise EPrintError with the reason when what was drawn cannot be put
    // aside (the job is aborted then).
    virtual bool End() = 0;
    virtual void Abort() = 0;
};

class TPrintDevice {
public:
    virtual ~TPrintDevice() = default;
    virtual const TDeviceCaps& Caps() const = 0;
    // Starts a document with its first page; false when the device refuses.
    virtual bool BeginDoc() = 0;
    // Ends the page and the document; the output is complete afterwards.
    virtual void EndDoc() = 0;
    virtual bool Printing() const = 0;
    // The page's canvas while printing, none otherwise.
    virtual TCanvas* Canvas() = 0;
    // A vector print job titled so in the queue (and in a PDF file's properties); none when the device
    // prints pages as images only or refuses the job.
    virtual std::unique_ptr<TPrintJob> BeginJob(const std::string& title);
};

// The printer the user chose in the printer set-up.
struct TPrinterChoice {
    std::string Name; // "" the system's default printer
    int32_t Copies = 1;
    bool Landscape = false;
    std::string PaperKey; // the page size's key ("A4"), "" the printer's own
};

// The printer that print targets use; none when there is no printer.
struct TPrintContext {
    TPrintDevice* Printer = nullptr; // SetPrinter's, not owned

    void Reset() { Printer = nullptr; }
};
TPrintContext& PrintCtx();

TPrintDevice* Printer();
void SetPrinter(TPrintDevice* Device);

// A device whose pages are raster images of the device's resolution, handed to the output as whole
// pages (PDF writers and printers draw no raster operations themselves).
class TPagePrintDevice : public TPrintDevice {
public:
    const TDeviceCaps& Caps() const override;
    bool BeginDoc() override;
    void EndDoc() override;
    bool Printing() const override { return FPage != nullptr; }
    TCanvas* Canvas() override;

protected:
    // A page of the given printable size in pixels, the physical page around it and the resolution.
    TPagePrintDevice(int32_t PageWidth, int32_t PageHeight, int32_t Dpi);
    ~TPagePrintDevice() override;
    // Hands the finished page image to the output; false when that fails.
    virtual bool OutputPage(const TBitmap& Page) = 0;

    int32_t FPageWidth, FPageHeight, FDpi;
    int32_t FOffsetX = 0, FOffsetY = 0;              // unprintable margins, pixels
    int32_t FPhysicalWidth = 0, FPhysicalHeight = 0; // the whole sheet, pixels

private:
    class TCaps;
    std::unique_ptr<TCaps> FCaps;
    std::unique_ptr<TBitmap> FPage;
};

// A PDF file of pages of WidthMM x HeightMM at Dpi, written through a temporary file and a rename
// when the document ends.
class TPdfPrintDevice : public TPagePrintDevice {
public:
    TPdfPrintDevice(std::string FileName, double WidthMM, double HeightMM, int32_t Dpi);
    // A4 at 300 dpi.
    explicit TPdfPrintDevice(std::string FileName) : TPdfPrintDevice(std::move(FileName), 210, 297, 300) {}
    bool Written() const { return FWritten; }

protected:
    bool OutputPage(const TBitmap& Page) override;

private:
    std::string FFileName;
    double FWidthMM, FHeightMM;
    bool FWritten = false;
};

class EPrintError : public Exception {
public:
    using Exception::Exception;
};

// The printer opened as a text file: lines written one under the other in the font set last, a new
// page when the page is full (platform/qtprint opens them).
class TPrintTextFile {
public:
    virtual ~TPrintTextFile() = default;
    // A family that is not installed falls back to a fixed-pitch one; size in points.
    virtual void SetFont(const std::string& name, int32_t size, bool bold, bool fixedPitch) = 0;
    // Raises EPrintError when the printer refuses.
    virtual void WriteLine(std::string_view utf8) = 0;
    // Ends the document (written then); raises EPrintError when it could not be written. Closing again
    // does nothing; a file left unclosed is closed without raising.
    virtual void Close() = 0;
};

// Saves the bitmap in the format of the file's extension (BMP, PNG, JPG, ...), through a temporary
// file and a rename; false when it cannot be written.
bool SaveBitmapToFile(const TBitmap& Bitmap, const std::string& FileName);

} // namespace tarvo::platform
