/*
 * Paints text lines top to bottom with one painter, moving down by the font's line spacing and
 * counting pages; returns 0 when the painter cannot start on the printer.
 */
#include "platform/qtprint/PrintReport.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace tarvo::platform {

int32_t PaintTextReport(QPrinter& printer, const std::vector<std::string>& utf8Lines) {
    QPainter painter(&printer);
    if (!painter.isActive())
        return 0;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    painter.setFont(font);
    const QFontMetrics m(font, &printer);
    const int32_t height = printer.pageRect(QPrinter::DevicePixel).toRect().height();
    int32_t pages = 1, y = 0;
    for (const std::string& line : utf8Lines) {
        // At height 100 and spacing 30, lines start at 0, 30 and 60 and the fourth opens a page;
        // an overtall line still prints at y 0.
        if (y > 0 && y + m.lineSpacing() > height) {
            printer.newPage();
            ++pages;
            y = 0;
        }
        painter.drawText(0, y + m.ascent(), QString::fromStdString(line));
        y += m.lineSpacing();
    }
    return pages;
}

} // namespace tarvo::platform
