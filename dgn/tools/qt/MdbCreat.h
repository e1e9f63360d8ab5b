// "Vytvoření tabulky ": the fields and indexes of a new table of a work database, turned into the
// CREATE TABLE field list and the CREATE INDEX statements its caller runs.
#pragma once

#include "dgn/tools/MdbCreat.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace tarvo {

class TStructGrid;

class TFSqlTableCreate : public QDialog {
public:
    explicit TFSqlTableCreate(QWidget* Parent = nullptr);
    // The grid goes before the rows it shows.
    ~TFSqlTableCreate() override;

    TSqlTableCreate Db; // fd, md, jmtab and SqlStr
    void Refresh();

    void BtnSaveClick();
    void BtnNewIdxClick();
    void BtnEditIdxClick();
    void BtnDelIdxClick();

    TStructGrid* StringGrid1 = nullptr;
    QLabel* LabHint = nullptr;
    QListWidget* ListBox1 = nullptr; // the indexes
    QPushButton* BtnNewIdx = nullptr;
    QPushButton* BtnEditIdx = nullptr;
    QPushButton* BtnDelIdx = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void UpdateButtons();
};

// The index editor over the editor's definitions, modal; the index list redrawn.
void OpenMdbIndex(TFSqlTableCreate& Editor);

} // namespace tarvo
