// "Vytvoření tabulky dBASE IV": the grid of a new table's fields, its index tags and language, the
// structure taken over from a table or read from a structure file, and the empty table saved.
#pragma once

#include "dgn/tools/Db4Creat.h"

#include <QDialog>

#include <array>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarvo {

class TStructGrid;

class TFDb4Create : public QDialog {
public:
    explicit TFDb4Create(QWidget* Parent = nullptr);
    // The grid goes before the rows it shows.
    ~TFDb4Create() override;

    TDb4Create Db;        // fd, nDef and md; callers may fill them before showing the editor
    std::string FileName; // the table saved

    uint8_t Jazyk() const;
    void SetJazyk(uint8_t LangDriver);
    // The grid, the index list and the buttons after the rows or tags changed.
    void Refresh();

    void BtnSaveClick();
    void BtnFromDbfClick();
    void BtnFromCrtClick();
    void BtnNewIdxClick();
    void BtnEditIdxClick();
    void BtnDelIdxClick();

    QTabWidget* PageControl1 = nullptr;
    TStructGrid* StringGrid1 = nullptr;
    QLabel* LabHint = nullptr;
    QListWidget* ListBox1 = nullptr; // the index tags
    QPushButton* BtnNewIdx = nullptr;
    QPushButton* BtnEditIdx = nullptr;
    QPushButton* BtnDelIdx = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnFromDbf = nullptr;
    QPushButton* BtnFromCrt = nullptr;
    QPushButton* BtnCancel = nullptr;
    std::array<QRadioButton*, 4> RbJazyk{};

protected:
    void showEvent(QShowEvent* Event) override;

private:
    // After an import: a row to type into and the cursor on the first name.
    void Imported();
    void UpdateButtons();
};

// The index dialog over the editor's definition Ind (-1 a new tag), modal; the index list redrawn.
void OpenDbfIndex(TFDb4Create& Editor, int32_t Ind);

} // namespace tarvo
