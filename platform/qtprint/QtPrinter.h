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

class TQtJob;

class TQtPrinterDevice : public TPagePrintDevice {
public:
    // The printer's page at Dpi (the printer may keep a resolution of its own).
    explicit TQtPrinterDevice(std::unique_ptr<QPrinter> Printer, int32_t Dpi = 300);
    ~TQtPrinterDevice() override;
    QPrinter& QtPrinter() { return *FPrinter; }
    // Takes the choice and measures the page again; the device stays the same object (its users keep it).
    // A printer writing a file keeps its file. False when the chosen printer is not there: the system's
    // default one is taken then. During a job the choice waits until the job is over.
    bool Choose(const TPrinterChoice& c);
    // One print job of Count pages drawn as vectors (text stays text): Page(i, painter) for each, the
    // painter's origin the printable area's corner, in the device's pixels; false when the printer refuses.
    // False when no job was begun (the printer is busy, no file was chosen for it): nothing printed. A job
    // that fails prints nothing: Page raising is passed on, a page or the document the printer refuses
    // raises EPrintError.
    bool PaintPages(int32_t Count, const std::function<void(int32_t, QPainter&)>& Page);
    // A job on the printer; an empty title keeps the printer's own. Its pages are kept until End, which
    // prints them, so that an aborted job reaches no printer: each finished page and each spooled part
    // in a temporary file of the program's folder in the user's cache (UserCacheDir, on disk; the
    // temporary folder when that cannot be made or written), removed when the job is over. None when the
    // printer refuses it or is busy with another job or a document of page images. A job outliving the device
    // is aborted.
    std::unique_ptr<TPrintJob> BeginJob(const std::string& title) override;
    // Refused while a job holds the printer.
    bool BeginDoc() override;
    // No job and no document of page images holds the printer.
    bool Free() const { return !FJob && !Printing(); }
    // The folder a job's pages go to when the user's cache cannot take them: the program's private
    // temporary folder; none, no such folder.
    void SetTempFolder(std::string Folder) { FTempFolder = std::move(Folder); }
    const std::string& TempFolder() const { return FTempFolder; }
    // The user's cache folder for a job's pages: the one given (empty, none), else UserCacheDir of the
    // environment at the time.
    void SetCacheFolder(std::string Folder) { FCacheFolder = std::move(Folder); }
    std::string CacheFolder() const;

protected:
    bool OutputPage(const TBitmap& Page) override;
    // The job that holds the printer from now on: one wrapping the job StartJob gave, which the device then
    // aborts when it goes first.
    void HoldJob(TPrintJob& job) { FJob = &job; }
    // BeginJob without asking whether the printer is free. A direct job draws straight into the printer and
    // puts nothing aside: for a printer whose output nobody gets before the job ends.
    std::unique_ptr<TPrintJob> StartJob(const std::string& title, bool direct = false);

private:
    friend class TQtJob;
    void Measure();
    bool Apply(const TPrinterChoice& c);
    void JobOver();

    std::unique_ptr<QPrinter> FPrinter;
    bool FSystem;                           // a printer of the system, not a file
    TPrintJob* FJob = nullptr;              // the job holding the printer
    std::optional<TPrinterChoice> FPending; // chosen during the job
    std::string FTempFolder;
    std::optional<std::string> FCacheFolder;
};

// Sets the printer up as chosen: copies, orientation, page size and, for a printer of the system, the
// chosen one; false when that one is not there (the default one is taken then, when there is one).
bool SetUpPrinter(QPrinter& p, const TPrinterChoice& c, bool system);

// A printer for one job as the program's printer is set up (its printer or file, page and copies); a PDF
// printer on A4 when the program's printer is none of Qt's.
std::unique_ptr<QPrinter> NewJobPrinter();

// The default printer of the system; none when there is none.
std::unique_ptr<TQtPrinterDevice> DefaultPrinterDevice();

// A printer that writes PDF files (A4 at Dpi until chosen otherwise): each job, and each document of page
// images, first asks askName for the file and is refused when it gives none (nothing drawn, no file). The
// file is written beside the name and takes it when the job ends; a job that does not end leaves a file
// of that name as it was. As nobody gets the file before then, a job draws straight into it and puts
// nothing aside. A file that cannot be made or put in place raises EFCreateError with its name
// and the reason. The printer holds no file name between jobs.
std::unique_ptr<TQtPrinterDevice> PdfFilePrinterDevice(std::function<std::optional<std::string>()> askName,
                                                       int32_t Dpi = 300);

} // namespace tarvo::platform
