// A virtual grid: it holds no texts but paints every cell from its owner's data and edits a cell through
// the editor its owner asks for (a check box, a text of limited length, a number of limited digits), loaded
// from and stored back to the owner's data. The first FixedRows rows are header cells with centred texts.
// The editor of the current cell is always shown; Enter moves to the next cell, Tab between cells.
#pragma once

#include <QPointer>
#include <QTableView>

#include <functional>

namespace tarvo {

class TKGrid : public QTableView {
public:
    struct TCell {
        QString Text;
        bool HasCheck = false, Checked = false; // painted as a check box
    };
    enum class TEditorKind { None, Check, Text, Number };
    struct TEditor {
        TEditorKind Kind = TEditorKind::None;
        int MaxLength = 0; // characters of a text, digits of a number; 0 no limit
    };

    explicit TKGrid(QWidget* parent = nullptr);

    void SetColCount(int cols);
    void SetRowCount(int rows);
    int RowCount() const;
    // The owner's data changed: the grid paints again.
    void Invalidate();
    int FixedRows = 1;

    // The cell's content (col, row).
    std::function<TCell(int col, int row)> OnDrawCell;
    // The editor of a cell; none by default.
    std::function<TEditor(int col, int row)> OnEditorCreate;
    // The editor's value from the owner's data: a bool for a check box, a text, a number (qint64).
    std::function<QVariant(int col, int row)> OnEditorDataFromGrid;
    // The editor's value back to the owner's data.
    std::function<void(int col, int row, const QVariant& value)> OnEditorDataToGrid;

    // Moves to the cell and shows its editor when it has one.
    void FocusCell(int col, int row);
    // The open editor (a QCheckBox or a QLineEdit), none when the cell has none.
    QWidget* Editor() const { return FEditor; }
    // Stores the open editor's value and closes it.
    void EditorMode(bool on);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class TKGridDelegate;
    class TModel;
    TModel* FModel;
    QPointer<QWidget> FEditor;
};

} // namespace tarvo
