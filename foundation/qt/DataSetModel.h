// A Qt table model over a dataset: one column per field shown in grids, one row per record. Views
// follow the dataset when Refresh is called and stand on its current record; while the dataset's
// controls are disabled the model keeps what it showed.
#pragma once

#include "platform/DataSet.h"

#include <QAbstractTableModel>

class QTableView;

#include <map>
#include <string>
#include <vector>

namespace tarvo {

// A value as grids show it (platform::FieldText).
QString FieldValueText(const platform::TFieldValue& v);

class TDataSetModel : public QAbstractTableModel {
public:
    explicit TDataSetModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // The dataset shown; nullptr shows nothing.
    void SetDataSet(platform::TDataSet* dataSet);
    platform::TDataSet* DataSet() const { return FDataSet; }
    // Takes the dataset's fields and records again; false while its controls are disabled.
    bool Refresh();
    // The dataset's current record as a row, -1 when none.
    int CurrentRow() const;
    // The dataset field shown in the column, -1 when none.
    int FieldOf(int column) const;
    // Column titles by field name (without regard to case); a field without one shows its name.
    void SetTitles(std::map<std::string, QString> titles);
    // The fields shown, by name in this order (the dataset's fields missing from it left out); empty
    // shows every visible field.
    void SetColumns(std::vector<std::string> names);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void TakeShape();

    platform::TDataSet* FDataSet = nullptr;
    std::vector<int> FColumns;              // dataset fields of the columns
    std::map<std::string, QString> FTitles; // by upper-cased field name
    std::vector<std::string> FNames;        // SetColumns
    int FRows = 0;
};

// The view's columns whose fields have a display width take that many average characters.
void ApplyDisplayWidths(QTableView& view, const TDataSetModel& model);

} // namespace tarvo
