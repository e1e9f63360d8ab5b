// The data editor's print object: the text's lines wrapped to the page between millimetre margins, a
// header with the title and the page count and a footer with the page number and the print date.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

namespace tarvo {

class TSynEditPrint {
public:
    QString Title;
    QFont Font;
    QStringList Lines;
    // Millimetres from the paper's edges, and between the header or footer and the text.
    double MarginLeft = 20, MarginRight = 20, MarginTop = 20, MarginBottom = 20, HeaderFooterMargin = 2.5;

    // Lays the lines out for the printer's page; at least 1.
    int PageCount(QPrinter& printer);
    // One page (from 1) of the last layout.
    void PrintPage(QPainter& painter, int page) const;
    // The pages from..to as one document; false when the printer refuses it.
    bool Print(QPrinter& printer, int from, int to);

private:
    QStringList FRows; // wrapped
    int FRowsPerPage = 1, FRowHeight = 1, FAscent = 0, FPages = 1;
    double FPxPerMm = 1;
    int FWidth = 0, FHeight = 0; // the paper in the printer's pixels
    QFont FFont;                 // the font at the printer's resolution
    QString FDate;
};

} // namespace tarvo
