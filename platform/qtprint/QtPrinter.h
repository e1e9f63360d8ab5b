// The system printer as a print device: pages are rendered as images at the device's resolution
// and handed to the printer as whole pages.
#pragma once

#include "platform/Print.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPainter;
class QPrinter;

namespace tarvo::platform {

class TQtPrinterDevice : public TPagePrintDevice {
public:
    // The printer's page at Dpi (the printer may keep a resolution of its own).
    explicit TQtPrinterDevice(std::unique_ptr<QPrinter> Printer, int32_t Dpi = 300);
    ~TQtPrinterDevice() override;
    QPrinter& QtPrinter() { return *FPrinter; }
    // Takes the choice and measures the page again; the device stays the same object (its users keep it).
    // A printer writing a file keeps its file. False when the chosen printer is not there: the system's
    // default one is taken then.
    bool Choose(const TPrinterChoice& c);
    // One print job of Count pages drawn as vectors (text stays text): Page(i, painter) for each, the
    // painter's origin the printable area's corner, in the device's pixels; false when the printer refuses.
    // A job that fails (a refused page, Page raising, which is passed on) is aborted where the printer can
    // abort; a PDF file it cannot abort is removed, but a system queue then gets the pages painted so far,
    // so callers record every page before the job.
    bool PaintPages(int32_t Count, const std::function<void(int32_t, QPainter&)>& Page);
    // A job on the printer; an empty title keeps the printer's own. None when the printer refuses it.
    std::unique_ptr<TPrintJob> BeginJob(const std::string& title) override;

protected:
    bool OutputPage(const TBitmap& Page) override;

private:
    void Measure();

    std::unique_ptr<QPrinter> FPrinter;
    bool FSystem; // a printer of the system, not a file
};

// Sets the printer up as chosen: copies, orientation, page size and, for a printer of the system, the
// chosen one; false when that one is not there (the default one is taken then, when there is one).
bool SetUpPrinter(QPrinter& p, const TPrinterChoice& c, bool system);

// The default printer of the system; none when there is none.
std::unique_ptr<TQtPrinterDevice> DefaultPrinterDevice();

// A printer that writes PDF files (A4 at Dpi until chosen otherwise): each job, and each document of page
// images, first asks askName for the file and is refused when it gives none (nothing drawn, no file). The
// file is written beside the name and takes it when the job ends; a job that does not end leaves a file
// of that name as it was.
std::unique_ptr<TQtPrinterDevice> PdfFilePrinterDevice(std::function<std::optional<std::string>()> askName,
                                                       int32_t Dpi = 300);

} // namespace tarvo::platform
