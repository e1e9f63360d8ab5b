// The preview of a table report.
#pragma once

#include "printing/qt/TableReport.h"

#include <QPrintPreviewDialog>

#include <string>

namespace tarvo {

// The preview of a table report: Qt's print preview (A4 portrait; without a printer it prints into a PDF
// file) with one more action, "Export", writing the report as PDF, CSV, HTML or PNG pages.
class TReportPreview : public QPrintPreviewDialog {
public:
    TReportPreview(TTableReport report, QPrinter* printer, QWidget* parent);
    // Writes the report under the name (its kind by the extension); a failure is shown.
    void Export(const std::string& fileName);

    QAction* acExport;

private:
    TTableReport FReport;
};

} // namespace tarvo
