// "Indexy": the index definitions of a new table, one row per indexed field, with the index's flags
// on the panel beside the rows.
#pragma once

#include "dgn/tools/MdbIndex.h"

#include <QDialog>

class QCheckBox;
class QMenu;
class QTableWidget;

namespace tarvo {

class TSqlTableCreate;

class TFMdbIndex : public QDialog {
public:
    TFMdbIndex(TSqlTableCreate& Db, QWidget* Parent = nullptr);

    TSqlTableCreate& db;
    TMdbIndexRows R;

    // The grid anew from the rows, the cursor on Row.
    void Fill(int Row);
    int CurRow() const;
    void InsertRow();
    void DeleteRow();
    void BtnOKClick();

    QTableWidget* Grid = nullptr;
    QCheckBox* CBxPrimary = nullptr;
    QCheckBox* CBxUnique = nullptr;
    QCheckBox* CBxIgnoreNull = nullptr;
    QMenu* RowMnu = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ShowFlags();
    void FlagClicked(uint16_t Flag, bool On);
    bool FFilling = false;
};

} // namespace tarvo
