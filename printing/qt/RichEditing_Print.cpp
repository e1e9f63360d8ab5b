// The rich-text editors' printing: the document laid out as on the screen, drawn page by page into the page
// rectangle, which the page look's left and top margins move.
#include "printing/qt/RichEditing.h"

#include "foundation/qt/QtLoops.h"
#include "platform/Print.h"
#include "platform/qtprint/QtPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace tarvo {

namespace {

// Puts the editor's page rectangle back however printing ends.
class TPageRectScope {
public:
    explicit TPageRectScope(QRect& rect) : FRect(rect), FKept(rect) {}
    ~TPageRectScope() { FRect = FKept; }

private:
    QRect& FRect;
    QRect FKept;
};

} // namespace

std::unique_ptr<QTextDocument> PrintLayout(const QTextDocument& doc, const QSizeF& page) {
    std::unique_ptr<QTextDocument> layout(doc.clone());
    layout->setDocumentMargin(0);
    if (page.height() > 0)
        layout->setPageSize(page);
    else
        layout->setTextWidth(page.width());
    return layout;
}

// The layout moves a line that would cross a page's end onto the next page.
double FirstPageBottom(const QTextDocument& layout) {
    const double end = layout.pageSize().height() > 0 ? layout.pageSize().height() : 1e300;
    double bottom = 0;
    QAbstractTextDocumentLayout* l = layout.documentLayout();
    for (QTextBlock b = layout.begin(); b.isValid(); b = b.next()) {
        const double top = l->blockBoundingRect(b).top();
        const QTextLayout* lines = b.layout();
        for (int i = 0; i < lines->lineCount(); ++i)
            if (const double lineBottom = top + lines->lineAt(i).rect().bottom(); lineBottom <= end)
                bottom = std::max(bottom, lineBottom);
    }
    return bottom;
}

bool TRichEditing::ShowPrintDialog(QPrinter& job) {
    QPrintDialog dialog(&job, &FWindow);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection);
    return ExecDialog(dialog) == QDialog::Accepted;
}

// Through the program's printer (its choice, or a PDF file when there is none) and its print job, so that
// a refused or failed print reaches the error display.
void TRichEditing::FilePrint() {
    std::unique_ptr<QPrinter> job = platform::NewJobPrinter();
    if (!PrintDialog(*job))
        return;
    const TPageRectScope kept(Editor->PageRect);
    const int dpi = job->resolution();
    const QRect printable = job->pageLayout().paintRectPixels(dpi);
    Editor->PageRect = QRect();
    if (const TVzhledStrRec look = PrintLook(); look.JeVzhled) {
        // Printer pixels from the printable area's corner; the right and bottom stay at its edges.
        const int left =
            static_cast<int>(std::nearbyint(job->logicalDpiX() / 25.4 * look.OL)) - printable.left();
        const int top =
            static_cast<int>(std::nearbyint(job->logicalDpiY() / 25.4 * look.OH)) - printable.top();
        Editor->PageRect = QRect(QPoint(left, top), QPoint(printable.width(), printable.height()));
    }
    platform::TQtPrinterDevice device(std::move(job), dpi);
    const std::unique_ptr<platform::TPrintJob> printJob = device.BeginJob(FFileName);
    if (!printJob)
        throw platform::EPrintError("Tisk se nezdařil");
    PrintDocument(*printJob, dpi, printable.size(), Editor->PageRect);
    if (!printJob->End())
        throw platform::EPrintError("Tisk se nezdařil");
}

// The whole document, whatever range the dialog offered; an empty rectangle is the whole printable page.
void TRichEditing::PrintDocument(platform::TPrintJob& job, int dpi, const QSize& printable,
                                 const QRect& pageRect) const {
    const QRect area = pageRect.isEmpty() ? QRect(QPoint(0, 0), printable) : pageRect;
    const double scale = dpi / LayoutDpi;
    const QSizeF page(area.width() / scale, area.height() / scale);
    const std::unique_ptr<QTextDocument> doc = PrintLayout(*Editor->document(), page);
    QPainter& painter = job.Painter();
    const int pages = doc->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !job.NewPage())
            throw platform::EPrintError("Tisk se nezdařil");
        painter.save();
        painter.translate(area.topLeft());
        painter.scale(scale, scale);
        painter.translate(0, -i * page.height());
        doc->drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
        painter.restore();
    }
}

} // namespace tarvo
