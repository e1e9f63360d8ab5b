// The points of a text point list as a six-column table: "N", "Číslo", "Y", "X", "Z", "KK".
#pragma once

#include <QAbstractTableModel>

#include <cstdint>

namespace tarvo {

class TTmpSezObj;

class TTxtSezModel : public QAbstractTableModel {
public:
    // LocalNumbers: the coordinates with the user's decimal separator, else with a point.
    explicit TTxtSezModel(bool LocalNumbers, QObject* Parent = nullptr);
    // The list shown (not owned); none shows no rows.
    void SetList(const TTmpSezObj* List);
    const TTmpSezObj* List() const { return FList; }

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
    const TTmpSezObj* FList = nullptr;
    bool FLocalNumbers;
};

} // namespace tarvo
