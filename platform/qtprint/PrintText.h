// Text files on the system printer or into a PDF file, whose text stays text.
#pragma once

#include "platform/Print.h"

#include <memory>
#include <string>

namespace tarvo::platform {

// The system's default printer; none when there is none.
std::unique_ptr<TPrintTextFile> OpenPrinterTextFile();
// An A4 PDF file, written whole when closed (through the atomic writer).
std::unique_ptr<TPrintTextFile> OpenPdfTextFile(const std::string& fileName);

} // namespace tarvo::platform
