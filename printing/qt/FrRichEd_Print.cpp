// The frame's printing: the document laid out as on the screen, drawn page by page into the page
// rectangle, which the page look's left and top margins move.
#include "printing/qt/FrRichEd.h"

#include "foundation/qt/QtLoops.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include <cmath>
#include <memory>

namespace tarvo {

namespace {

constexpr double LayoutDpi = 96; // the document's layout pixels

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

bool TFrRichEdit::ShowPrintDialog(QPrinter& job) {
    QPrintDialog dialog(&job, this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection);
    return ExecDialog(dialog) == QDialog::Accepted;
}

void TFrRichEdit::FilePrint() {
    QPrinter job(QPrinter::HighResolution);
    if (!PrintDialog(job))
        return;
    const TPageRectScope kept(Editor->PageRect);
    Editor->PageRect = QRect();
    if (FVzhledStr.JeVzhled) {
        // Printer pixels from the printable area's corner; the right and bottom stay at its edges.
        const QRect printable = job.pageLayout().paintRectPixels(job.resolution());
        const int left =
            static_cast<int>(std::nearbyint(job.logicalDpiX() / 25.4 * FVzhledStr.OL)) - printable.left();
        const int top =
            static_cast<int>(std::nearbyint(job.logicalDpiY() / 25.4 * FVzhledStr.OH)) - printable.top();
        Editor->PageRect = QRect(QPoint(left, top), QPoint(printable.width(), printable.height()));
    }
    job.setDocName(QString::fromStdString(FFileName));
    PrintDocument(job, Editor->PageRect);
}

// The whole document, whatever range the dialog offered; an empty rectangle is the whole printable page.
void TFrRichEdit::PrintDocument(QPrinter& job, const QRect& pageRect) const {
    const QRect area = pageRect.isEmpty()
                           ? QRect(QPoint(0, 0), job.pageLayout().paintRectPixels(job.resolution()).size())
                           : pageRect;
    const double scale = job.resolution() / LayoutDpi;
    const std::unique_ptr<QTextDocument> doc(Editor->document()->clone());
    doc->setDocumentMargin(0);
    const QSizeF page(area.width() / scale, area.height() / scale);
    doc->setPageSize(page);
    QPainter painter(&job);
    const int pages = doc->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            job.newPage();
        painter.save();
        painter.translate(area.topLeft());
        painter.scale(scale, scale);
        painter.translate(0, -i * page.height());
        doc->drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
        painter.restore();
    }
}

} // namespace tarvo
