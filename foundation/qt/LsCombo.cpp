/*
 * Fills a combo box with numbered entries and draws each as its number beside a sample of its dash
 * pattern. The popup's delegate and the closed field share DrawLsItem, which gets the pixel runs
 * from LsDashRuns. FTypcary holds the selected position, not the entry number, and FFilling
 * silences Changed while the code itself moves the selection.
 */
#include "foundation/qt/LsCombo.h"

#include "foundation/DLibType_Styles.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <cmath>

namespace tarvo {

namespace {

constexpr int LsCodeRole = Qt::UserRole;

class TLsItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        const bool selected = o.state & QStyle::State_Selected;
        p->save();
        p->fillRect(o.rect, o.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        p->setFont(o.font);
        DrawLsItem(*p, o.rect, i.data(Qt::DisplayRole).toString(), i.data(LsCodeRole).toInt(), selected);
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        // The 4 extra pixels match the 2 that DrawLsItem leaves at the top and at the bottom.
        return QSize(QStyledItemDelegate::sizeHint(o, i).width(), o.fontMetrics.height() + 4);
    }
};

} // namespace

// Runs are half-open, while right is inclusive. Elements are distances from the start of the
// period, not lengths: with FaktorDelky 0.25, k is 5, so elements 2 and 3 from x0 = 20 draw 20 to
// 30, skip to 35 and start over there. A code without a pattern gives one solid run.
std::vector<std::pair<int, int>> LsDashRuns(int32_t Code, int x0, int right) {
    const int k = int(std::lround(1.0 / StylesCtx().FaktorDelky)) + 1;
    const TStylCary* styl = Code > 0 ? StylCary(Code) : nullptr;
    const int n = styl ? std::min<int>(styl->Pocet & 0xFFFF, int(styl->Prvky.size())) : 0;
    std::vector<std::pair<int, int>> runs;
    const auto segment = [&](int from, int to) {
        if (to > from)
            runs.emplace_back(from, to);
    };
    if (n == 0) {
        segment(x0, right + 1);
        return runs;
    }
    bool draw = true;
    int cur = x0;
    for (int start = x0; start <= right; start = cur) {
        for (int j = 0; j < n; ++j) {
            int to = start + int(std::lround(k * double(styl->Prvky[size_t(j)])));
            // Each element advances at least one pixel, so the outer loop always ends.
            if (to <= cur)
                to = cur + 1;
            if (draw)
                segment(cur, std::min(to, right + 1));
            cur = to;
            draw = !draw;
        }
    }
    return runs;
}

void DrawLsItem(QPainter& p, const QRect& R, const QString& Text, int32_t Code, bool Selected) {
    // The inner rectangle: 2 pixels in at the left, top and bottom, 3 at the right.
    const int innerRight = R.right() + 1 - 3;
    const int y = R.top() + 2 + (R.height() - 4) / 2;
    const QColor ink = Selected ? Qt::white : Qt::black;
    p.setPen(QPen(ink, 1));
    // Room for two digits is kept whatever the text, so the samples of all rows start at the same
    // x in one font.
    const int x0 = R.left() + p.fontMetrics().horizontalAdvance(QStringLiteral("99")) + 5;
    // The pattern repeats from x0 while a period starts inside the sample.
    for (const auto& [from, to] : LsDashRuns(Code, x0, innerRight - 1))
        p.drawLine(from, y, to - 1, y);
    p.drawText(QRect(R.left() + 2, R.top(), R.width() - 2, R.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Text);
}

TLsComboBox::TLsComboBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new TLsItemDelegate(this));
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { Changed(); });
    connect(this, &QComboBox::activated, this, [this](int) {
        if (OnClick)
            OnClick(*this);
    });
    Fill();
}

void TLsComboBox::Fill() {
    // clear, addItem and setCurrentIndex all move the current index; the flag keeps these moves
    // from reaching OnChange.
    FFilling = true;
    clear();
    for (int32_t i = 0; i < PocetTypuCary; ++i) {
        const uint16_t code = KodTypuCary(i);
        // Skipped codes make positions and entry numbers differ: if entry 2 is left out, entry 3
        // sits at position 2, which EntryAt and PositionOf translate.
        if (code <= PocetStyluCary())
            addItem(QString::number(i), int(code));
    }
    if (count() > 0)
        setCurrentIndex(FTypcary >= 0 && FTypcary < count() ? FTypcary : 0);
    FFilling = false;
}

int32_t TLsComboBox::EntryAt(int32_t Position) const {
    return Position >= 0 && Position < count() ? itemText(Position).toInt() : -1;
}

int32_t TLsComboBox::PositionOf(int32_t Entry) const {
    return findText(QString::number(Entry));
}

void TLsComboBox::SetTypcary(int32_t Value) {
    // With nothing selected, even an equal value goes on, so that the selection is really made.
    if (currentIndex() >= 0 && Value == FTypcary)
        return;
    FTypcary = Value;
    // The flag stops Changed from reporting this move, so OnChange runs once, from here.
    FFilling = true;
    setCurrentIndex(Value);
    FFilling = false;
    if (OnChange)
        OnChange(*this);
}

void TLsComboBox::Changed() {
    if (FFilling)
        return;
    const int32_t pos = currentIndex();
    if (pos < 0 || pos == FTypcary)
        return;
    // Stored before the call, so that the handler already sees the new position.
    FTypcary = pos;
    if (OnChange)
        OnChange(*this);
}

void TLsComboBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionComboBox o;
    initStyleOption(&o);
    o.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, o);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, this);
    const int i = currentIndex();
    if (i >= 0)
        DrawLsItem(p, field, itemText(i), itemData(i, LsCodeRole).toInt(), false);
}

} // namespace tarvo
