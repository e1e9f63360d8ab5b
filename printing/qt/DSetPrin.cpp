/*
 * Copies a dataset's visible fields into a table report in memory, then shows that copy in a print
 * preview that can also export it. PrintResultTable sets the manager's form and picks one of the
 * two PrintCurrentTable overloads; both end in Preview, which fills the shared holder, has it read
 * the rows and runs the dialog. The holder needs its dataset and heading before
 * frxReport1BeforePrint is called. After the reading, painting and export work from the copied
 * texts alone.
 */
#include "printing/qt/DSetPrin.h"

#include "printing/qt/ReportPreview.h"

#include "foundation/DPomUtil.h"
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtLoops.h"
#include "platform/DataSet.h"
#include "platform/DataSetText.h"
#include "platform/Path.h"
#include "printing/DataSetManager.h"

#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>

#include <optional>

namespace tarvo {

TTableReport TFdSetPrin::frxReport1BeforePrint() {
    TTableReport report;
    report.Title = FReportHeader;
    // Cleared before the null check, so an earlier aborted run leaves no trace. Without a dataset
    // the report has its title but no columns or rows.
    Terminated = false;
    if (!fDataSet)
        return report;
    platform::TDataSet& d = *fDataSet;
    // Keeps the indexes of the visible fields in step with Captions. With four fields and field 1
    // hidden it holds 0, 2, 3, and each row gets three texts in that order.
    std::vector<int32_t> fields;
    for (int32_t f = 0; f < d.FieldCount(); ++f)
        if (d.FieldVisible(f)) {
            fields.push_back(f);
            report.Captions.push_back(d.Field(f).Label());
        }
    std::optional<TProgressRun> progress;
    if (ProgressList().Gauge())
        progress.emplace("Čtu data", d.RecordCount());
    report.Rows.reserve(size_t(d.RecordCount()));
    for (int32_t r = 0; r < d.RecordCount(); ++r) {
        if (ProgressList().Abort) {
            // The flag outlives this call, so it is cleared here; left set, it would stop the next
            // reading at its first record. Rows already read stay in the report.
            ProgressList().Abort = 0;
            Terminated = true;
            break;
        }
        auto& row = report.Rows.emplace_back();
        for (int32_t f : fields)
            row.push_back(platform::FieldDisplayText(d.Field(f), d.Value(r, f)));
        if (progress)
            progress->Step();
    }
    return report;
}

TFdSetPrin& DSetPrin() {
    static TFdSetPrin holder;
    return holder;
}

TReportPreview::TReportPreview(TTableReport report, QPrinter* printer, QWidget* parent)
    : QPrintPreviewDialog(printer, parent), acExport(new QAction("Export", this)),
      FReport(std::move(report)) {
    setWindowTitle("Náhled tisku");
    // The preview asks for painting again whenever its pages must be redrawn, so the dialog keeps
    // the report as a member.
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { PaintTableReport(FReport, *p); });
    if (auto* bar = findChild<QToolBar*>())
        bar->addAction(acExport);
    connect(acExport, &QAction::triggered, this, [this] {
        std::string file =
            SaveFileNameCz(this, "Export", {}, "PDF (*.pdf);;CSV (*.csv);;HTML (*.html);;PNG (*.png)")
                .toStdString();
        if (file.empty())
            return;
        // The chosen filter is not consulted: "list" becomes "list.pdf" under any filter, while
        // "list.csv" stays as typed.
        if (platform::ExtractFileExt(file).empty())
            file += ".pdf";
        Export(file);
    });
}

void TReportPreview::Export(const std::string& fileName) {
    try {
        SaveTableReport(FReport, fileName);
    } catch (const std::exception& e) {
        ExecWarning(this, QString::fromStdString(e.what()));
    }
}

namespace {

// The report of the manager's holder in the preview; without a printer the preview prints into a PDF file.
void Preview(platform::TDataSet& d, const std::string& heading, QWidget* parent) {
    TFdSetPrin& holder = DSetPrin();
    holder.fDataSet = &d;
    holder.SetReportHeader(heading);
    TTableReport report;
    {
        platform::TDisableControlsGuard controls(d);
        // The record position is put back after the reading, unless it lies outside the records,
        // as in an empty dataset.
        const int32_t at = d.RecNo();
        report = holder.frxReport1BeforePrint();
        if (at >= 0 && at < d.RecordCount())
            d.SetRecNo(at);
    }
    QPrinter printer(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    TReportPreview preview(std::move(report), &printer, parent);
    ExecDialog(preview);
}

} // namespace

void TDataSetManager::PrintCurrentTable(platform::TDataSet& d, const std::string& heading) {
    FSumary.clear();
    const QPointer<QWidget> form = Form;
    const bool shown = form && form->isVisible();
    platform::TDisableControlsGuard controls(d);
    // The calling window comes back also when the preview fails.
    struct TShowAgain {
        // Refers to the caller's local QPointer, which is declared earlier and so outlives this
        // guard. It turns null if the window is deleted during the preview.
        const QPointer<QWidget>& Form;
        bool Shown;
        ~TShowAgain() {
            if (!Form)
                return;
            Form->setEnabled(true);
            if (Shown)
                Form->show();
        }
    } showAgain{form, shown};
    if (form) {
        form->setEnabled(false);
        form->hide();
    }
    // The calling window is hidden by now, so the preview gets no parent.
    Preview(d, heading, nullptr);
}

void TDataSetManager::PrintCurrentTable(platform::TDataSet& d, const std::string& summary,
                                        const std::string& heading) {
    FSumary = summary;
    const QPointer<QWidget> form = Form;
    Preview(d, heading, form);
    if (form)
        form->setEnabled(true);
}

void PrintResultTable(QWidget* form, platform::TDataSet& d, const std::string& summary) {
    TDataSetManager& m = DataSetManager();
    m.Form = form;
    if (summary.empty())
        m.PrintCurrentTable(d, {});
    else
        m.PrintCurrentTable(d, summary, {});
}

} // namespace tarvo
