// The DGN element filter "Výběr objektů ": levels, element types, colour, weight, style and cell names
// of a drawing; its OK makes them the selection definition of DGN drawings and tells the main form.
#pragma once

#include "dgn/source/SelDgnEl.h"

#include <QDialog>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tarvo {

class TDgnObj;

// The level grid: cell (row, column) shows level row * 8 + column + 1, white on black when selected.
class TDgnLvlGridW : public QWidget {
public:
    explicit TDgnLvlGridW(QWidget* parent = nullptr);
    TDgnLvlGrid Grid;
    // The cell under a point of the widget; false outside the cells.
    bool Bunka(const QPoint& p, int32_t& Row, int32_t& Col) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QRect RectBunky(int32_t Row, int32_t Col) const;
    int32_t FRow = 0, FCol = 0; // the focused cell
};

class TFSelDgnEl : public QDialog {
public:
    explicit TFSelDgnEl(QWidget* owner = nullptr);

    // Attaches the drawing: its used levels selected, its used types checked.
    void SetDgn(TDgnObj* Dgn);
    TDgnObj* Dgn() const { return FDgn; }
    int32_t Cmd = 0; // posted with the message on OK

    // The grid's and the type list's menus.
    void VyberVse();
    void ZrusVyber();
    void PouziteVrstvy();
    void TypyVse(bool Check);
    void PouziteTypy();
    void OkClick();

    TDgnLvlGridW* LstB = nullptr;
    QListWidget* SelTypList = nullptr;
    QGroupBox* GbVrstvy = nullptr;
    QGroupBox* GbTypu = nullptr;
    QGroupBox* GbVlastnosti = nullptr;
    QCheckBox* CbBarva = nullptr;
    QCheckBox* CbStyl = nullptr;
    QCheckBox* CbSila = nullptr;
    QSpinBox* edBarva = nullptr;
    QSpinBox* edStyl = nullptr;
    QSpinBox* edSila = nullptr;
    QCheckBox* CbCell = nullptr;
    QListWidget* CellList = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void NaplnCell(bool On);
    TDgnObj* FDgn = nullptr;
};

// The one filter of the program, which the linkage editor and the DGN commands share; made on first
// use with the owner.
TFSelDgnEl& SharedSelDgnEl(QWidget* Owner);

} // namespace tarvo
