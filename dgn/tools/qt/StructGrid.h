// The field grid of the table-structure editors: a row-number column and the four cells of each row
// of a TStructRows, edited under its rules (the characters a cell takes, Enter moving on, Arrow
// Up/Down, Ctrl+Insert, Ctrl+Delete, rows exchanged by dragging their number), with the type menu on
// the space key or the right button over a type cell and the hint of the current cell in a label.
#pragma once

#include <QTableView>

#include <functional>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace tarvo {

class TStructRows;
class TStructModel;

class TStructGrid : public QTableView {
public:
    TStructGrid(TStructRows& Rows, QLabel& HintLine, QWidget* Parent);

    // The rows changed outside the grid.
    void Reload();
    // The cursor onto a row's cell (a TStructCol), the cell's hint shown.
    void GoTo(int32_t Row, int32_t Col);
    int32_t CurRow() const;
    int32_t CurCol() const;
    // Validation with the cursor on the faulty cell and its message in the hint line.
    bool Check();

    // The type menu of the current row (its items write the type and move on as Enter does), and the
    // menu of the name column when one is given.
    QMenu* TypeMnu = nullptr;
    QMenu* NameMnu = nullptr;
    // After every change of the rows (the buttons' states).
    std::function<void()> OnChange;
    // Enter in the current cell.
    void MoveOnEnter();
    // The open cell editor; none while no cell is edited.
    QLineEdit* Editor() const;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;

private:
    void Changed();
    void ShowHint();
    void PopupMenu(QMenu* Menu);
    void ChooseType(const std::string& Type);

    TStructRows& FRows;
    QLabel& FHint;
    TStructModel* FModel;
    int FDragRow = -1;
};

// The hint line under a structure grid.
QLabel* NewHintLine(QWidget* Parent);

// The index list beside a structure grid with its buttons "Vytvořit...", "Upravit..." and "Zrušit".
struct TIndexPanel {
    QGroupBox* Box = nullptr;
    QListWidget* List = nullptr;
    QPushButton* New = nullptr;
    QPushButton* Edit = nullptr;
    QPushButton* Del = nullptr;
};
TIndexPanel NewIndexPanel(QWidget* Parent);
// The list shows the names, its current row kept where it can be.
void ShowIndexNames(QListWidget& List, const std::vector<std::string>& Names);

} // namespace tarvo
