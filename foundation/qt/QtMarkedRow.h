// List rows with the selection mark: the check mark before the selected row's text, as the feature lists
// draw them.
#pragma once

#include <QStyledItemDelegate>

namespace tarvo {

class TMarkedRowDelegate : public QStyledItemDelegate {
public:
    // The mark's 14 pixels from MarkX, the text from TextX; with Highlight the selected row takes the
    // highlight colours, else every row is the box colour with black text.
    TMarkedRowDelegate(int MarkX, int TextX, bool Highlight, QObject* parent);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int FMarkX, FTextX;
    bool FHighlight;
};

} // namespace tarvo
