/*
 * Paints a list row in full by itself: background, check mark, then the text, without calling the
 * base delegate. Selection shows through the mark, and through colours only when highlighting is
 * on.
 */
#include "foundation/qt/QtMarkedRow.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace tarvo {

TMarkedRowDelegate::TMarkedRowDelegate(int MarkX, int TextX, bool Highlight, QObject* parent)
    : QStyledItemDelegate(parent), FMarkX(MarkX), FTextX(TextX), FHighlight(Highlight) {}

void TMarkedRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const bool lit = selected && FHighlight;
    p->save();
    p->fillRect(option.rect, lit ? option.palette.highlight() : option.palette.base());
    if (selected) {
        QStyleOptionViewItem check = option;
        // The mark is centred in the row's height: in a row 20 high it starts (20 - 14) / 2 = 3
        // below the top.
        check.rect =
            QRect(option.rect.left() + FMarkX, option.rect.top() + (option.rect.height() - 14) / 2, 14, 14);
        // The row's own state is replaced, so the mark is drawn ticked and enabled even in a
        // disabled or unfocused list.
        check.state = QStyle::State_Enabled | QStyle::State_On;
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, p);
    }
    p->setPen(lit          ? option.palette.highlightedText().color()
              : FHighlight ? option.palette.text().color()
                           : QColor(Qt::black));
    p->drawText(option.rect.adjusted(FTextX, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                index.data().toString());
    // Gives the view's painter back with the pen it came with, for the rows painted after this
    // one.
    p->restore();
}

} // namespace tarvo
