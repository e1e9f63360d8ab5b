/*
 * Turns a table of texts into printed pages or export files. Measure works out column widths, row
 * heights and the list of pages for one device, and PaintPage draws a single page from that
 * layout, so both need the same resolution. Printers and PDF go through PaintTableReport, and PNG
 * goes through PageImages with the same two steps. CSV and HTML skip the layout and take the texts
 * directly.
 */
#include "printing/qt/TableReport.h"

#include "platform/AnsiCodec.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Print.h"
#include "platform/Utf8.h"
#include "printing/DataSetManager.h" // CsvLine

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace tarvo {

namespace {

// PaddingMM counts on both sides of a column, and RowGap is a factor on the font's height.
constexpr double MarginMM = 10, PaddingMM = 1.5, RowGap = 1.35;
constexpr int32_t PdfDpi = 300, PngDpi = 150;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QFont ReportFont(double points, bool bold) {
    QFont f("Arial");
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// One page: the columns [FirstCol, EndCol) of the rows [FirstRow, EndRow), the heading on the first.
struct TPage {
    size_t FirstCol, EndCol, FirstRow, EndRow;
    bool Title;
};

// The report measured for one device: column widths, row heights and the pages, in device pixels.
struct TLayout {
    double PxMM = 1, Width = 0, Height = 0;
    double RowHeight = 0, HeadHeight = 0, TitleHeight = 0;
    std::vector<double> Widths;
    std::vector<TPage> Pages;
};

TLayout Measure(const TTableReport& r, QPaintDevice& device) {
    TLayout l;
    // Pixels per millimetre: at 300 dpi 300 / 25.4 = 11.81, so a 10 mm margin takes about 118
    // pixels.
    l.PxMM = device.logicalDpiX() / 25.4;
    l.Width = device.width() - 2 * MarginMM * l.PxMM;
    l.Height = device.height() - 2 * MarginMM * l.PxMM;
    // The metrics are bound to the device; screen metrics would give widths that do not match the
    // painted text.
    const QFontMetricsF body(ReportFont(9, false), &device), head(ReportFont(9, true), &device);
    const QFontMetricsF title(ReportFont(10, true), &device);
    l.RowHeight = body.height() * RowGap;
    l.HeadHeight = head.height() * RowGap;
    l.TitleHeight = r.Title.empty() ? 0 : title.height() * (RowGap + 0.5);
    const double padding = 2 * PaddingMM * l.PxMM;
    for (size_t c = 0; c < r.Captions.size(); ++c) {
        double w = head.horizontalAdvance(Q(r.Captions[c]));
        for (const auto& row : r.Rows)
            if (c < row.size())
                w = std::max(w, body.horizontalAdvance(Q(row[c])));
        // Capped at the usable width, so even the widest column fits on a page; PaintPage shortens
        // the texts that then do not fit.
        l.Widths.push_back(std::min(w + padding, l.Width));
    }
    // Bands of columns that fit the width, each printed down all rows.
    const auto rowsOn = [&](bool title) {
        // At least one row per page, or the row loop below would not advance. With a height of
        // 1000, captions 50, title 80 and rows 40, a page takes 950 / 40 = 23 rows, the titled one
        // 870 / 40 = 21.
        return std::max<size_t>(
            1, size_t((l.Height - l.HeadHeight - (title ? l.TitleHeight : 0)) / l.RowHeight));
    };
    size_t first = 0;
    // Both loops test at the end, so a report without rows, or even without columns, still gets a
    // page.
    do {
        size_t end = first;
        double used = 0;
        // The first column of a band is taken unconditionally, so the band is not empty. With a
        // width of 100, columns of 40, 50 and 30 split into 40 + 50 and 30.
        while (end < l.Widths.size() && (end == first || used + l.Widths[end] <= l.Width))
            used += l.Widths[end++];
        size_t row = 0;
        do {
            const bool title = l.Pages.empty() && !r.Title.empty();
            const size_t rowEnd = std::min(r.Rows.size(), row + rowsOn(title));
            l.Pages.push_back({first, end, row, rowEnd, title});
            row = rowEnd;
        } while (row < r.Rows.size());
        first = end;
    } while (first < l.Widths.size());
    return l;
}

// Expects a layout measured at the painter's resolution; rows and columns outside the page's
// ranges are not touched.
void PaintPage(const TTableReport& r, const TLayout& l, const TPage& page, QPainter& p) {
    const double left = MarginMM * l.PxMM;
    double y = MarginMM * l.PxMM;
    if (page.Title) {
        QFont f = ReportFont(10, true);
        f.setUnderline(true);
        p.setFont(f);
        p.drawText(QRectF(left, y, l.Width, l.TitleHeight), Qt::AlignLeft | Qt::AlignTop, Q(r.Title));
        y += l.TitleHeight;
    }
    QPen grey(QColor(0x80, 0x80, 0x80));
    // Half a point as device pixels: 0.5 / 72 inch is 0.176 mm, about 2 pixels at 300 dpi.
    grey.setWidthF(0.5 / 72 * 25.4 * l.PxMM);
    double x = left;
    p.setFont(ReportFont(9, true));
    for (size_t c = page.FirstCol; c < page.EndCol; ++c) {
        const QRectF cell(x, y, l.Widths[c], l.HeadHeight);
        p.setPen(Qt::black);
        p.drawText(cell, Qt::AlignCenter, Q(r.Captions[c]));
        p.setPen(grey);
        p.drawLine(cell.topLeft(), cell.bottomLeft());
        p.drawLine(cell.topRight(), cell.bottomRight());
        x += l.Widths[c];
    }
    y += l.HeadHeight;
    // The caption loop leaves the pen grey, so it is set back before the values are drawn.
    p.setPen(Qt::black);
    p.setFont(ReportFont(9, false));
    const QFontMetricsF body(p.font(), p.device());
    for (size_t row = page.FirstRow; row < page.EndRow; ++row, y += l.RowHeight) {
        x = left;
        for (size_t c = page.FirstCol; c < page.EndCol; x += l.Widths[c], ++c) {
            // A row with fewer texts than captions gets blank cells instead of a read past its
            // end.
            const QString text = c < r.Rows[row].size() ? Q(r.Rows[row][c]) : QString();
            p.drawText(QRectF(x, y, l.Widths[c], l.RowHeight), Qt::AlignCenter,
                       body.elidedText(text, Qt::ElideRight, l.Widths[c]));
        }
    }
}

// The device's own margins are zero because Measure and PaintPage already keep MarginMM free;
// otherwise the margin would count twice.
void SetA4(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

std::string PdfBytes(const TTableReport& r) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer before its bytes are copied out.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(PdfDpi);
        if (!PaintTableReport(r, pdf))
            throw platform::EPrintError("PDF");
    }
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// The pages as pictures on white paper.
std::vector<QImage> PageImages(const TTableReport& r) {
    // A4 in whole pixels at 150 dpi: 1240 by 1753.
    const QSize a4(int(210 / 25.4 * PngDpi), int(297 / 25.4 * PngDpi));
    QImage probe(a4, QImage::Format_RGB32);
    // Gives the image its resolution, from which both Measure and the point sizes of the fonts are
    // scaled.
    probe.setDotsPerMeterX(int(PngDpi / 0.0254));
    probe.setDotsPerMeterY(int(PngDpi / 0.0254));
    const TLayout l = Measure(r, probe);
    std::vector<QImage> pages;
    for (const TPage& page : l.Pages) {
        // The copy keeps the size and resolution of the probe, whose pixels were never set, hence
        // the white fill.
        QImage img = probe.copy();
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        PaintPage(r, l, page, p);
        pages.push_back(std::move(img));
    }
    return pages;
}

std::string Png(const QImage& img) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// The lines are joined as UTF-8 and converted to the ANSI code page once, at the end.
std::string Csv(const TTableReport& r) {
    std::string out = CsvLine(r.Captions, {}, ';', '"');
    for (const auto& row : r.Rows)
        out += CsvLine(row, {}, ';', '"');
    return platform::AnsiCodec().FromUtf8(out);
}

// Titles, captions and values are escaped, so a value "a<b" is written as "a&lt;b" and cannot
// break the table.
std::string Html(const TTableReport& r) {
    QString out = "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>" +
                  Q(r.Title).toHtmlEscaped() + "</title></head><body>\r\n";
    if (!r.Title.empty())
        out += "<h3><u>" + Q(r.Title).toHtmlEscaped() + "</u></h3>\r\n";
    out += "<table border=\"1\" cellspacing=\"0\">\r\n<tr>";
    for (const auto& c : r.Captions)
        out += "<th>" + Q(c).toHtmlEscaped() + "</th>";
    out += "</tr>\r\n";
    for (const auto& row : r.Rows) {
        out += "<tr>";
        for (const auto& v : row)
            out += "<td align=\"center\">" + Q(v).toHtmlEscaped() + "</td>";
        out += "</tr>\r\n";
    }
    out += "</table>\r\n</body></html>\r\n";
    return out.toStdString();
}

} // namespace

bool PaintTableReport(const TTableReport& r, QPagedPaintDevice& device) {
    // Set before the painter begins, so that the first page already has this layout.
    SetA4(device);
    QPainter p;
    if (!p.begin(&device))
        return false;
    p.setRenderHint(QPainter::Antialiasing);
    const TLayout l = Measure(r, device);
    for (size_t i = 0; i < l.Pages.size(); ++i) {
        // Beginning to paint opens the first page, so a new one is asked for only from the second
        // on.
        if (i && !device.newPage())
            return false;
        PaintPage(r, l, l.Pages[i], p);
    }
    return p.end();
}

// Measures on a PDF writer that is never painted on, at the same resolution as PdfBytes, so the
// count matches the exported PDF.
int32_t TableReportPages(const TTableReport& r) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(PdfDpi);
    SetA4(pdf);
    return int32_t(Measure(r, pdf).Pages.size());
}

void SaveTableReport(const TTableReport& r, const std::string& fileName) {
    const std::string ext = platform::UpperCaseUtf8(platform::ExtractFileExt(fileName));
    if (ext == ".PDF") {
        platform::WriteFileAtomic(fileName, PdfBytes(r));
    } else if (ext == ".CSV") {
        platform::WriteFileAtomic(fileName, Csv(r));
    } else if (ext == ".HTM" || ext == ".HTML") {
        platform::WriteFileAtomic(fileName, Html(r));
    } else if (ext == ".PNG") {
        const std::vector<QImage> pages = PageImages(r);
        // Each picture is a write of its own: when one fails, the pages before it are already on
        // disk. With several pages the plain file name is not written.
        for (size_t i = 0; i < pages.size(); ++i)
            platform::WriteFileAtomic(
                pages.size() == 1 ? fileName
                                  : platform::ChangeFileExt(fileName, "_" + std::to_string(i + 1) + ".png"),
                Png(pages[i]));
    } else {
        throw platform::EPrintError("Neznámý formát exportu: " + fileName);
    }
}

} // namespace tarvo
