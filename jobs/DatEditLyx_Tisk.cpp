#include "jobs/DatEditLyx_Tisk.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace tarvo {
namespace {

// The line broken into rows no wider than width (at least one character each).
void Zalom(const QString& line, const QFontMetrics& m, int width, QStringList& rows) {
    if (line.isEmpty()) {
        rows.append(QString());
        return;
    }
    int from = 0;
    while (from < line.size()) {
        int n = 1, w = m.horizontalAdvance(line[from]);
        while (from + n < line.size() && w + m.horizontalAdvance(line[from + n]) <= width)
            w += m.horizontalAdvance(line[from + n++]);
        rows.append(line.mid(from, n));
        from += n;
    }
}

} // namespace

int TSynEditPrint::PageCount(QPrinter& printer) {
    printer.setFullPage(true); // the margins count from the paper's edges
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    FWidth = paper.width();
    FHeight = paper.height();
    FPxPerMm = printer.resolution() / 25.4;
    FFont = Font;
    FFont.setPointSizeF(Font.pointSizeF() > 0 ? Font.pointSizeF() : 9);
    const QFontMetrics m(FFont, &printer);
    FRowHeight = std::max(1, m.lineSpacing());
    FAscent = m.ascent();
    const int textWidth = std::max(1, FWidth - int((MarginLeft + MarginRight) * FPxPerMm));
    const int body = FHeight - int((MarginTop + MarginBottom + 2 * HeaderFooterMargin) * FPxPerMm) - 2 * FRowHeight;
    FRowsPerPage = std::max(1, body / FRowHeight);
    FRows.clear();
    for (const QString& line : Lines)
        Zalom(line, m, textWidth, FRows);
    FPages = std::max<int>(1, int((FRows.size() + FRowsPerPage - 1) / FRowsPerPage));
    FDate = QDateTime::currentDateTime().toString("dd.MM.yyyy h:mm:ss");
    return FPages;
}

void TSynEditPrint::PrintPage(QPainter& p, int page) const {
    p.setFont(FFont);
    p.setPen(Qt::black);
    const int left = int(MarginLeft * FPxPerMm), right = FWidth - int(MarginRight * FPxPerMm);
    const int top = int(MarginTop * FPxPerMm), bottom = FHeight - int(MarginBottom * FPxPerMm);
    const QRect header(left, top, right - left, FRowHeight), footer(left, bottom - FRowHeight, right - left, FRowHeight);
    p.drawText(header, Qt::AlignHCenter | Qt::AlignTop, "Title :" + Title);
    p.drawText(header, Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8("Celkem stránek :%1").arg(FPages));
    p.drawText(footer, Qt::AlignLeft | Qt::AlignTop, QString("Strana :%1 ").arg(page));
    p.drawText(footer, Qt::AlignRight | Qt::AlignTop, "Datum tisku:" + FDate);
    int y = top + FRowHeight + int(HeaderFooterMargin * FPxPerMm) + FAscent;
    const qsizetype first = qsizetype(page - 1) * FRowsPerPage;
    for (qsizetype i = first; i < std::min<qsizetype>(FRows.size(), first + FRowsPerPage); ++i, y += FRowHeight)
        p.drawText(left, y, FRows[i]);
}

bool TSynEditPrint::Print(QPrinter& printer, int from, int to) {
    PageCount(printer);
    from = std::clamp(from, 1, FPages);
    to = std::clamp(to, from, FPages);
    QPainter p;
    if (!p.begin(&printer))
        return false;
    for (int page = from; page <= to; ++page) {
        if (page > from)
            printer.newPage();
        PrintPage(p, page);
    }
    return p.end();
}

} // namespace tarvo
