// The statement page's tables as Qt models over the plan data, in place, and their cell editors.
#pragma once

#include "geomplan/TvorGP1Tabulky.h"

#include <QAbstractTableModel>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <string>

namespace tarvo {

class TUGpDataObj;

class TGpTableModel : public QAbstractTableModel {
public:
    // data: the plan data while the window has them, else none (an empty table).
    TGpTableModel(TGpTab tab, std::function<TUGpDataObj*()> data, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Land kinds and buildings are dragged as their text out of the old and the new KN table and dropped on
    // the new one, whose row takes the text's codes; an unknown text beeps and changes nothing.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // The tables were rebuilt or changed elsewhere.
    void Obnov();
    TGpTab Tab() const { return FTab; }
    // A committed edit of a column; the window rewrites the table's header.
    std::function<void(int32_t col)> Edited;

private:
    TGpTab FTab;
    std::function<TUGpDataObj*()> FData;
};

// A table view whose drags run through the program's guarded loop.
class TGpTableView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void startDrag(Qt::DropActions actions) override;
};

// Whole numbers 0..2147483647 in at most 11 characters, area codes 0..2 in one; borderless. A value out of
// the range is refused with a message and the editor opens again with what was typed.
class TGpCellEditor : public QStyledItemDelegate {
public:
    TGpCellEditor(std::function<void(const std::string&)> refused, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    std::function<void(const std::string&)> FRefused;
    // The refused text, shown again by the editor that reopens on its cell.
    mutable QPersistentModelIndex FPendingAt;
    mutable QString FPending;
};

} // namespace tarvo
