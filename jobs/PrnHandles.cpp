/*
 * Builds the two printer handles from whatever CurrentPrinterSource yields, by default the
 * program's own printer read through its Qt device. A missing value stands for "no printer" all
 * along the path and ends as a null device mode.
 */
#include "jobs/PrnHandles.h"

#include "platform/Print.h"
#include "platform/qtprint/QtPrinter.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

namespace tarvo {
namespace {

std::optional<TCurrentPrinter> ProgramPrinter() {
    auto* qt = dynamic_cast<platform::TQtPrinterDevice*>(platform::Printer());
    if (!qt)
        return std::nullopt;
    const QPrinter& prn = qt->QtPrinter();
    if (prn.outputFormat() != QPrinter::NativeFormat)
        return std::nullopt; // a PDF file stands in for a printer
    TCurrentPrinter p;
    p.Device = prn.printerName().toStdString();
    p.Driver = QPrinterInfo::printerInfo(prn.printerName()).makeAndModel().toStdString();
    p.DevMode.DeviceName = p.Device;
    p.DevMode.PaperSize = prn.pageLayout().pageSize().name().toStdString();
    p.DevMode.Landscape = prn.pageLayout().orientation() == QPageLayout::Landscape;
    p.DevMode.Copies = prn.copyCount();
    return p;
}

// Counts UTF-16 units, not bytes: "č" is two bytes in UTF-8 but one unit here, and a character
// beyond the basic plane counts as two.
size_t Characters(const std::string& utf8) {
    return size_t(QString::fromStdString(utf8).size());
}

} // namespace

// Returned by reference, so assigning to the result replaces the source for every later call.
std::function<std::optional<TCurrentPrinter>()>& CurrentPrinterSource() {
    static std::function<std::optional<TCurrentPrinter>()> source = ProgramPrinter;
    return source;
}

size_t DevNamesSize(const TCurrentPrinter& p) {
    // With "Laser", "Drv" and an empty port: 8 + 2 * (6 + 4 + 1) = 30 bytes.
    return 8 + 2 * (Characters(p.Device) + 1 + Characters(p.Driver) + 1 + Characters(p.Port) + 1);
}

void GetPrinterHandles(TDevModeHandle& devMode, TDevNamesHandle& devNames) {
    const std::function<std::optional<TCurrentPrinter>()>& source = CurrentPrinterSource();
    // Calling an empty std::function would throw, so a cleared source counts as no printer.
    const std::optional<TCurrentPrinter> p = source ? source() : std::nullopt;
    devMode = p ? std::make_unique<TDevMode>(p->DevMode) : nullptr;
    if (!devMode)
        return;
    devNames = std::make_unique<std::vector<uint8_t>>(DevNamesSize(*p), uint8_t(0));
}

} // namespace tarvo
