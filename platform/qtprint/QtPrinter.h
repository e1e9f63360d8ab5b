// The system printer as a print device: pages are rendered as images at the device's resolution
// and handed to the printer as whole pages.
#pragma once

#include "platform/Print.h"

#include <memory>

class QPrinter;

namespace tarvo::platform {

class TQtPrinterDevice : public TPagePrintDevice {
public:
    // The printer's page at Dpi (the printer may keep a resolution of its own).
    explicit TQtPrinterDevice(std::unique_ptr<QPrinter> Printer, int32_t Dpi = 300);
    ~TQtPrinterDevice() override;
    QPrinter& QtPrinter() { return *FPrinter; }

protected:
    bool OutputPage(const TBitmap& Page) override;

private:
    std::unique_ptr<QPrinter> FPrinter;
};

// The default printer of the system; none when there is none.
std::unique_ptr<TQtPrinterDevice> DefaultPrinterDevice();

} // namespace tarvo::platform
