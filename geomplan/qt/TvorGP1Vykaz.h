// The statement page's grid as a Qt model over the plan's statement rows, in place: the 19 columns of a
// row, a text row's text in its start column, and cell edits cut to the field's edit length.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>

class QTableView;

namespace tarvo {

class TBunkyGridu;
class TGpDataObj;

class TGpVykazModel : public QAbstractTableModel {
public:
    // plan: the plan while the window has one, else none (an empty grid).
    TGpVykazModel(std::function<TGpDataObj*()> plan, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The cells as the pages show them; the part-area columns also tell the graphic area in hundredths as
    // their hint.
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The statement was rebuilt.
    void Obnov();
    TGpDataObj* Plan() const { return FPlan(); }
    // The row's kind (0-4, 99 a text row) and a text row's start column; -1 outside the rows.
    int32_t Druh(int32_t row) const;
    int32_t StartTextu(int32_t row) const;
    // The characters an edit of the cell keeps; 0 outside the rows.
    int32_t DelkaEditu(int32_t row, int32_t col) const;

private:
    // The plan when the index is one of its rows, else none.
    TGpDataObj* PlanRadku(const QModelIndex& index) const;
    std::function<TGpDataObj*()> FPlan;
};

// Draws a statement cell as the printed form has it: the column borders (dotted inside an area, wide at
// the parcel blocks and the right edge), the lines of the row's kind, the text in the font and alignment
// of the layout's template cell of the row's kind (text rows: of the first template row).
class TGpVykazDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The editor holds no more than the field keeps.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The statement's heading above the grid, drawn by the layout and shifted with the grid's scrolling.
class TGpHlavicka : public QWidget {
public:
    TGpHlavicka(std::function<TGpDataObj*()> plan, QWidget* parent);
    // The layout's x of the grid's first visible column, and where the grid's cells start in this box.
    int32_t HdrPosX = 0;
    int32_t Okraj = 0;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::function<TGpDataObj*()> FPlan;
};

// The grid and its heading fitted to the layout at its pixels and scale: the heading's height is the first
// template row's top, the rows are that row's pitch, the columns the widths of its cells.
void SirkySloupcu(QTableView& grid, TGpHlavicka& hdr, TBunkyGridu& layout);

// The preview sheet "Náhled": the page of the paper with its printable area and the recorded statement page
// (the plan's MF) drawn there, at the screen's millimetres.
class TGpNahled : public QWidget {
public:
    TGpNahled(std::function<TGpDataObj*()> plan, QWidget* parent);
    // The sheet's size changed with the printer's page.
    void Obnov();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // Preview pixels of the millimetres.
    double Px(double mm) const;
    std::function<TGpDataObj*()> FPlan;
};

// The grid's text rows span from their start column to the right edge.
void SpojTextoveRadky(QTableView& grid, const TGpVykazModel& model);

} // namespace tarvo
