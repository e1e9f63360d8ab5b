#include "foundation/qt/ResultFilterBar.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace tarvo {

TResultFilterBar::TResultFilterBar(QWidget* parent, TEdited edited)
    : QWidget(parent), FEdited(std::move(edited)) {
    setObjectName("FilterBar");
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    setVisible(false);
}

void TResultFilterBar::Empty() {
    while (QLayoutItem* item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void TResultFilterBar::Fill(int columns, const std::function<int(int)>& width) {
    Empty();
    for (int c = 0; c < columns; ++c) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString("Filtr%1").arg(c));
        if (width)
            e->setFixedWidth(width(c));
        layout()->addWidget(e);
        connect(e, &QLineEdit::textEdited, this, [this, c](const QString& t) { FEdited(c, t); });
    }
    static_cast<QHBoxLayout*>(layout())->addStretch(1);
}

void TResultFilterBar::ClearTexts() {
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
}

} // namespace tarvo
