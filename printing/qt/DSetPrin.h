// The table print of the dataset manager: the holder of the report (its heading and the dataset it
// prints) and the print preview, from which the user prints or exports the report.
#pragma once

#include "printing/qt/TableReport.h"

#include <string>

class QWidget;

namespace tarvo {

namespace platform {
class TDataSet;
}

class TFdSetPrin {
public:
    // The heading of the print; the title band shows exactly when it is not empty.
    const std::string& ReportHeader() const { return FReportHeader; }
    void SetReportHeader(const std::string& header) { FReportHeader = header; }
    bool TitleVisible() const { return !FReportHeader.empty(); }

    platform::TDataSet* fDataSet = nullptr;

    // The report of fDataSet: one row per record, one column per shown field headed by its caption, the
    // texts as the grids show them. Reads under the progress "Čtu data" (when the program's reporter has
    // a gauge); an abort (Esc) stops the reading, Terminated then tells so.
    TTableReport frxReport1BeforePrint();
    bool Terminated = false;

private:
    std::string FReportHeader;
};

// The manager's holder of the report.
TFdSetPrin& DSetPrin();

// The result-output port's print: PrintCurrentTable of the calling window, with the summary when there is
// one.
void PrintResultTable(QWidget* form, platform::TDataSet& data, const std::string& summary);

} // namespace tarvo
