// A report of text lines, one band a line, painted onto a printer's pages (the print preview's pages too).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QPrinter;

namespace tarvo::platform {

// The lines one under the other in a fixed-pitch font onto the printer's pages, a new page when one is
// full; the number of pages.
int32_t PaintTextReport(QPrinter& printer, const std::vector<std::string>& utf8Lines);

} // namespace tarvo::platform
