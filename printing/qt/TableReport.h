// The table report: a heading, one column per caption and one row of texts per record, laid out on A4
// portrait pages with 10 mm margins in Arial 9 pt; column captions bold and centred between grey
// verticals on every page, values centred; the heading (Arial 10 pt bold, underlined) on the first page
// only when there is one. Columns that do not fit the page's width go on further pages, after all rows
// of the columns before them. The report goes onto any paged device (a printer, a PDF), or out as a PDF,
// CSV (";", the program's ANSI code page), HTML or PNG pages file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QPagedPaintDevice;

namespace tarvo {

struct TTableReport {
    std::string Title;
    std::vector<std::string> Captions;
    std::vector<std::vector<std::string>> Rows; // as many texts as captions
};

// Paints every page onto the device, which is set to A4 portrait without margins; false when the device
// cannot be painted on.
bool PaintTableReport(const TTableReport& report, QPagedPaintDevice& device);
// The number of pages the report takes.
int32_t TableReportPages(const TTableReport& report);
// By the name's extension (any case): ".pdf" a PDF document, ".csv" delimited text, ".htm"/".html" an HTML
// table, ".png" one picture per page (with more than one page "name_1.png", "name_2.png", ...). Every
// file is written whole or not at all; raises EFCreateError and the like, EPrintError for another
// extension.
void SaveTableReport(const TTableReport& report, const std::string& fileName);

} // namespace tarvo
