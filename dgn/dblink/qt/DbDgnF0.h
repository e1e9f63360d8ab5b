// "DbDgn": the record window of a drawing database link, a small window on top that lists the columns of
// the current row as "Položka"/"Hodnota" pairs, edits them when the link is writable, opens URL columns,
// edits long texts in the text field editor and shows the record's element in the map.
#pragma once

#include "dgn/dblink/DgnDbLnk.h"

#include <QDialog>

#include <string>

class QAction;
class QMenu;
class QTableWidget;
class QToolButton;

namespace tarvo {

class TDmDgn1;

class TFDbDgn0 : public QDialog, public TDgnRecordWindow {
public:
    TFDbDgn0(TDgnDbLink& link, QWidget* parent = nullptr);
    ~TFDbDgn0() override;

    void Show() override;
    void Hide() override { hide(); }
    void RemoveFromOwner() override { setParent(nullptr); }
    void Free() override { deleteLater(); }

    void SetEntNum(TDmDgn1& dm) override;
    void OnChangeData(TDmDgn1& dm) override;
    void OnUpdateData(TDmDgn1& dm) override;
    void SetRead_Only(bool Value) override;
    bool Read_Only() const { return FReadOnly; }

    // Cell (column, row) of the grid becomes current: its field decides the URL button and the copy text.
    void SetTypCell(int32_t col, int32_t row);
    void BtnZobrazClick();
    void SbURLClick();
    void pmSkryteClick();
    void PopupMenu1Popup();
    // A double click on the value of a memo row opens the text field editor.
    void DrGridDblClick(int32_t row, int32_t col);

    QWidget* Panel1;
    QToolButton *SbURL, *BtnZobraz;
    QWidget *DBNav1, *DBNav0;
    QToolButton *NavEdit, *NavPost, *NavCancel, *NavFirst, *NavPrior, *NavNext, *NavLast;
    QTableWidget* LstB;
    QMenu* PopupMenu1;
    QAction *pmCopy, *pmSkryte;
    bool JeBlob = false, JeUrl = false;
    int32_t nRow = 0;
    std::string CopyValue;
    TDmDgn1* dm1;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill();
    void FitHeight();
    void CommitCell(int32_t row, int32_t col);
    void Move(int how);
    int32_t RowHeight() const;

    TDgnDbLink& FLink;
    bool FReadOnly = true;
    bool JeResize = false;
    bool FFilling = false;
};

// The link's record and search windows made by this library.
void BindDgnDbLinkWindows();

} // namespace tarvo
