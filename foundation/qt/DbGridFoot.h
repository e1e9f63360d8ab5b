// A database grid with footers: a table view over a dataset and, below it, one footer cell per column
// that shows the column's aggregate (sum, count, average, minimum or maximum) over all records.
#pragma once

#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <vector>

class QTableView;

namespace tarvo {
namespace platform {
class TDataSet;
enum class TFieldType : uint8_t;
} // namespace platform
class TDataSetModel;

enum class TFooterType : uint8_t { fvtNon = 0, fvtSum = 1, fvtCount = 2, fvtAvg = 3, fvtMin = 4, fvtMax = 5 };

// Integer, large-integer and float fields; the others aggregate as texts.
bool IsNumericField(platform::TFieldType t);
// The aggregate of one field over the dataset's records; null when there is none (no values, or a
// sum or average of a field that holds no numbers). Count counts the values that are not null.
QVariant FooterAggregate(const platform::TDataSet& d, int32_t field, TFooterType type);

class TDbGridFoot : public QWidget {
public:
    explicit TDbGridFoot(QWidget* parent = nullptr);

    QTableView* View() const { return FView; }
    TDataSetModel* Model() const { return FModel; }
    // The dataset shown; every column starts without aggregate.
    void SetDataSet(platform::TDataSet* dataSet);
    platform::TDataSet* DataSet() const;
    // Takes the dataset again (Refresh of the model) and recalculates the totals.
    void Refresh();

    int ColumnCount() const;
    // The dataset field of a grid column, -1 when none.
    int FieldOf(int column) const;
    TFooterType FooterType(int column) const;
    void SetFooterType(int column, TFooterType type);
    // The footer's value as last calculated; null after SetFooterValue(column, {}).
    QVariant FooterValue(int column) const;
    void SetFooterValue(int column, const QVariant& value);
    // The value as the footer cell shows it.
    QString FooterText(int column) const;

    bool ShowFooter() const { return FShowFooter; }
    void SetShowFooter(bool show);
    void CalculateTotals();

private:
    struct TFoot {
        TFooterType Type = TFooterType::fvtNon;
        QVariant Value;
    };
    class TFooterBar;

    void TakeColumns();

    QTableView* FView;
    TDataSetModel* FModel;
    TFooterBar* FBar;
    std::vector<TFoot> FFoot;
    bool FShowFooter = false;
};

} // namespace tarvo
