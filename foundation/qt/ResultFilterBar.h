// The filter bar over a query result's grid: one field per column, named "Filtr<column>", each edit
// reported with its column. The fields stand over their columns and follow them when a column is resized
// or moved and when the grid scrolls sideways, cut where the columns are: not over the row numbers nor the
// scroll bar. Hidden until the user turns filtering on.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QString;
class QTableView;

namespace tarvo {

namespace platform {
class TDataSet;
}

class TResultFilterBar : public QWidget {
public:
    using TEdited = std::function<void(int column, const QString& text)>;
    // The bar over the grid's columns.
    TResultFilterBar(QWidget* parent, QTableView& grid, TEdited edited);
    // New empty fields for the columns.
    void Fill(int columns);
    // No fields.
    void Empty();
    // The fields' texts cleared.
    void ClearTexts();
    // The grid's rows hidden whose record does not pass the filters (by field, platform::ProchaziFiltrem): a
    // row's record is record(row) when given (-1 none, hidden), else the row's number. The rows shown.
    int Filtruj(const platform::TDataSet& d, const std::vector<std::string>& filters,
                const std::function<int32_t(int row)>& record = {}) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Each field over its column's section as the grid shows it now.
    void Place();
    QTableView& FGrid;
    TEdited FEdited;
    QWidget* FFields; // the fields' parent over the header's viewport, which cuts them to it
};

} // namespace tarvo
