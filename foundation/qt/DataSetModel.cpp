/*
 * Shows a dataset as table rows and columns in two parts: a shape (the list of fields behind the
 * columns and a row count) taken at one moment, and cell values read from the dataset at the time
 * of each call. TakeShape is the one place that rebuilds the shape, and its callers bracket it
 * with beginResetModel and endResetModel so that views drop their old indexes. As the dataset can
 * change between two such calls, data checks its row and field against it again.
 */
#include "foundation/qt/DataSetModel.h"

#include <QTableView>

#include "platform/DataSet.h"
#include "platform/DataSetText.h"
#include "platform/Utf8.h"

#include <QString>

#include <algorithm>

namespace tarvo {

QString FieldValueText(const platform::TFieldValue& v) {
    return QString::fromStdString(platform::FieldText(v));
}

void TDataSetModel::SetDataSet(platform::TDataSet* dataSet) {
    beginResetModel();
    FDataSet = dataSet;
    TakeShape();
    endResetModel();
}

bool TDataSetModel::Refresh() {
    // Leaving before the reset lets the views keep their selection as well as their rows.
    if (FDataSet && FDataSet->ControlsDisabled())
        return false;
    beginResetModel();
    TakeShape();
    endResetModel();
    return true;
}

void TDataSetModel::TakeShape() {
    FColumns.clear();
    FRows = 0;
    if (!FDataSet || !FDataSet->Active())
        return;
    if (FNames.empty()) {
        for (int32_t f = 0; f < FDataSet->FieldCount(); ++f)
            if (FDataSet->FieldVisible(f))
                FColumns.push_back(f);
    } else {
        // The order of FNames decides the column order, and a name given twice makes two columns
        // of the same field.
        for (const std::string& name : FNames)
            if (const int32_t f = FDataSet->FindField(name); f >= 0)
                FColumns.push_back(f);
    }
    FRows = FDataSet->RecordCount();
}

void TDataSetModel::SetColumns(std::vector<std::string> names) {
    beginResetModel();
    FNames = std::move(names);
    TakeShape();
    endResetModel();
}

int TDataSetModel::CurrentRow() const {
    // FRows is the count of the last TakeShape, so a record added since then has no row yet: with
    // FRows 3, a RecNo of 3 gives -1 until the next Refresh.
    if (!FDataSet || !FDataSet->Active() || FDataSet->RecNo() >= FRows)
        return -1;
    return FDataSet->RecNo();
}

int TDataSetModel::FieldOf(int column) const {
    return column >= 0 && column < static_cast<int>(FColumns.size()) ? FColumns[column] : -1;
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FRows;
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    // Rows read before the dataset changed shape are not read past its records.
    if (role != Qt::DisplayRole || !FDataSet || !FDataSet->Active() || !index.isValid() ||
        index.row() >= FDataSet->RecordCount() || FieldOf(index.column()) >= FDataSet->FieldCount())
        return {};
    const int32_t f = FieldOf(index.column());
    return QString::fromStdString(
        platform::FieldDisplayText(FDataSet->Field(f), FDataSet->Value(index.row(), f)));
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!FDataSet || FieldOf(section) < 0 || FieldOf(section) >= FDataSet->FieldCount())
        return {};
    const platform::TFieldDef& f = FDataSet->Field(FieldOf(section));
    const auto title = FTitles.find(platform::UpperCaseUtf8(f.Name));
    return title != FTitles.end() ? title->second : QString::fromStdString(f.Label());
}

void TDataSetModel::SetTitles(std::map<std::string, QString> titles) {
    FTitles.clear();
    // Names are folded to upper case here because headerData looks them up in that form.
    for (auto& [name, title] : titles)
        FTitles[platform::UpperCaseUtf8(name)] = std::move(title);
    // Without columns the range stays 0 to 0 instead of ending at -1.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(columnCount() - 1, 0));
}

void ApplyDisplayWidths(QTableView& view, const TDataSetModel& model) {
    const platform::TDataSet* d = model.DataSet();
    if (!d || !d->Active())
        return;
    const int chars = view.fontMetrics().averageCharWidth();
    // A DisplayWidth of 10 with characters 7 pixels wide gives 10 * 7 + 8 = 78 pixels; a column
    // whose field has no width keeps the one it had.
    for (int c = 0; c < model.columnCount(); ++c)
        if (const int f = model.FieldOf(c); f >= 0 && d->Field(f).DisplayWidth > 0)
            view.setColumnWidth(c, d->Field(f).DisplayWidth * chars + 8);
}

} // namespace tarvo
