/*
 * Computes one aggregate per grid column by walking the dataset's records, and paints the results
 * in a bar under the table view. FFoot holds a type and a value for each column and has to match
 * the model's column count, which SetDataSet and Refresh see to. Setting a type calculates nothing
 * by itself: CalculateTotals turns types into values, and the bar reads them as text when it
 * paints. The bar keeps no geometry of its own but asks the view's header for it at each paint.
 */
#include "foundation/qt/DbGridFoot.h"

#include "foundation/qt/DataSetModel.h"
#include "platform/DataSet.h"

#include <QHeaderView>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace tarvo {

namespace {

// Empty for all but the three number types, which keeps texts, dates and flags out of sums and
// averages. An int64_t beyond 2^53 is rounded to the nearest double.
std::optional<double> NumberOf(const platform::TFieldValue& v) {
    if (const auto* i = std::get_if<int32_t>(&v))
        return *i;
    if (const auto* l = std::get_if<int64_t>(&v))
        return static_cast<double>(*l);
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    return std::nullopt;
}

// Values of other fields compare as their texts (dates as yyyymmdd so that they order by time).
QVariant Comparable(const platform::TFieldValue& v) {
    if (auto n = NumberOf(v))
        return *n;
    if (const auto* s = std::get_if<std::string>(&v))
        return QString::fromStdString(*s);
    if (const auto* b = std::get_if<bool>(&v))
        return *b;
    // 5 March 2024 becomes "20240305"; the fixed widths make text order and time order agree.
    if (const auto* d = std::get_if<platform::TDate>(&v))
        return QString::asprintf("%04d%02d%02d", d->Year, d->Month, d->Day);
    return {};
}

// Values that cannot be ordered count as not less, so FooterAggregate then keeps the best it
// already has.
bool Less(const QVariant& a, const QVariant& b) {
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

} // namespace

bool IsNumericField(platform::TFieldType t) {
    using platform::TFieldType;
    return t == TFieldType::ftInteger || t == TFieldType::ftFloat || t == TFieldType::ftLargeint;
}

QVariant FooterAggregate(const platform::TDataSet& d, int32_t field, TFooterType type) {
    if (!d.Active() || field < 0 || field >= d.FieldCount() || type == TFooterType::fvtNon)
        return {};
    // One pass gathers what all the types need. For the values 5, null and 2 the count is 2, the
    // sum 7, the average 3.5, the minimum 2 and the maximum 5.
    double sum = 0;
    int32_t count = 0, numbers = 0;
    QVariant best;
    for (int32_t r = 0; r < d.RecordCount(); ++r) {
        const platform::TFieldValue& v = d.Value(r, field);
        if (std::holds_alternative<std::monostate>(v))
            continue;
        ++count;
        if (auto n = NumberOf(v)) {
            sum += *n;
            ++numbers;
        }
        const QVariant c = Comparable(v);
        if (!best.isValid() || (type == TFooterType::fvtMin ? Less(c, best) : Less(best, c)))
            best = c;
    }
    switch (type) {
    case TFooterType::fvtSum:
        return numbers ? QVariant(sum) : QVariant();
    case TFooterType::fvtCount:
        return count;
    case TFooterType::fvtAvg:
        return numbers ? QVariant(sum / numbers) : QVariant();
    case TFooterType::fvtMin:
    case TFooterType::fvtMax:
        return best;
    case TFooterType::fvtNon:
        break;
    }
    return {};
}

// The footer row: one cell under each column of the view, following its widths and scrolling.
class TDbGridFoot::TFooterBar : public QWidget {
public:
    explicit TFooterBar(TDbGridFoot* grid) : QWidget(grid), FGrid(grid) {
        setFixedHeight(fontMetrics().height() + 6);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        const QHeaderView* h = FGrid->View()->horizontalHeader();
        // Section positions are relative to the header's viewport, while the bar spans the whole
        // grid, so the view's frame and the row header are added.
        const int x0 = FGrid->View()->frameWidth() + FGrid->View()->verticalHeader()->width();
        for (int c = 0; c < FGrid->ColumnCount(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            const QRect cell(x0 + h->sectionViewportPosition(c), 0, h->sectionSize(c), height());
            p.setPen(palette().mid().color());
            // drawRect with a thin pen reaches one pixel past the width and height, hence the -1.
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.setPen(palette().buttonText().color());
            p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignRight, FGrid->FooterText(c));
        }
    }

private:
    TDbGridFoot* FGrid;
};

TDbGridFoot::TDbGridFoot(QWidget* parent)
    : QWidget(parent), FView(new QTableView(this)), FModel(new TDataSetModel(this)),
      FBar(new TFooterBar(this)) {
    FView->setModel(FModel);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(FView);
    box->addWidget(FBar);
    FBar->hide();
    // Column widths and the scroll position are read only while painting, so a change of either
    // must repaint the bar.
    connect(FView->horizontalHeader(), &QHeaderView::sectionResized, FBar, qOverload<>(&QWidget::update));
    connect(FView->horizontalScrollBar(), &QScrollBar::valueChanged, FBar, qOverload<>(&QWidget::update));
}

void TDbGridFoot::SetDataSet(platform::TDataSet* dataSet) {
    FModel->SetDataSet(dataSet);
    // This drops the types too, so SetFooterType has to be called after SetDataSet.
    FFoot.assign(static_cast<size_t>(FModel->columnCount()), TFoot{});
    FBar->update();
}

platform::TDataSet* TDbGridFoot::DataSet() const {
    return FModel->DataSet();
}

void TDbGridFoot::Refresh() {
    if (!FModel->Refresh())
        return;
    // Columns keep their types by position, and added ones start without an aggregate. The resize
    // must come before CalculateTotals, which indexes FFoot by column.
    FFoot.resize(static_cast<size_t>(FModel->columnCount()));
    if (FShowFooter)
        CalculateTotals();
}

int TDbGridFoot::ColumnCount() const {
    return FModel->columnCount();
}

int TDbGridFoot::FieldOf(int column) const {
    return FModel->FieldOf(column);
}

TFooterType TDbGridFoot::FooterType(int column) const {
    return column >= 0 && column < static_cast<int>(FFoot.size()) ? FFoot[size_t(column)].Type
                                                                  : TFooterType::fvtNon;
}

void TDbGridFoot::SetFooterType(int column, TFooterType type) {
    if (column >= 0 && column < static_cast<int>(FFoot.size()))
        FFoot[size_t(column)].Type = type;
}

QVariant TDbGridFoot::FooterValue(int column) const {
    return column >= 0 && column < static_cast<int>(FFoot.size()) ? FFoot[size_t(column)].Value : QVariant();
}

void TDbGridFoot::SetFooterValue(int column, const QVariant& value) {
    if (column >= 0 && column < static_cast<int>(FFoot.size()))
        FFoot[size_t(column)].Value = value;
    FBar->update();
}

QString TDbGridFoot::FooterText(int column) const {
    const QVariant v = FooterValue(column);
    if (!v.isValid())
        return {};
    // Three decimals, then trailing zeros and a bare point are cut: 12.5 goes from "12.500" to
    // "12.5", and 100 from "100.000" to "100".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 3).remove(QRegularExpression("\\.?0+$"));
    return v.toString();
}

void TDbGridFoot::SetShowFooter(bool show) {
    // Values stay as last calculated; Refresh skips the totals while the footer is hidden.
    FShowFooter = show;
    FBar->setVisible(show);
}

void TDbGridFoot::CalculateTotals() {
    const platform::TDataSet* d = DataSet();
    // This replaces values put in by SetFooterValue as well; a column of type fvtNon becomes null.
    for (int c = 0; c < ColumnCount(); ++c)
        FFoot[size_t(c)].Value = d ? FooterAggregate(*d, FieldOf(c), FFoot[size_t(c)].Type) : QVariant();
    FBar->update();
}

} // namespace tarvo
