// The statement page's grid as a Qt model over the plan's statement rows, in place: the 19 columns of a
// row, a text row's text in its start column, and cell edits cut to the field's length.
#pragma once

#include <QAbstractTableModel>

#include <functional>

namespace tarvo {

class TGpDataObj;

class TGpVykazModel : public QAbstractTableModel {
public:
    // plan: the plan while the window has one, else none (an empty grid).
    TGpVykazModel(std::function<TGpDataObj*()> plan, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The part-area columns of a part row tell its graphic area as their hint.
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The statement was rebuilt.
    void Obnov();

private:
    std::function<TGpDataObj*()> FPlan;
};

} // namespace tarvo
