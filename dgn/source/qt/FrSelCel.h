// The cell list and preview of a cell library: the cells of the preview source listed with their
// descriptions and kinds, the clicked cell drawn to scale on a black panel with its size, the world
// position under the mouse, and a cell name dragged out of the list to other windows.
#pragma once

#include "platform/DataSet.h"

#include <QFrame>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QMimeData;
class QTableView;

namespace tarvo {

class TDataSetModel;
class TGDBroker;
class TGDSCelZnb_;
class TGDView;
class TQtViewControl;

class TFrSelCel0 : public QFrame {
public:
    explicit TFrSelCel0(QWidget* Parent = nullptr);
    // Frees the preview view, then its broker (the sources on it are their owners' to free first).
    ~TFrSelCel0() override;

    // The private broker on a black background and its view "CELL" at 1:100 about (0, 0).
    void CreateView();
    // The current source's cells into the list.
    void InitCellView();
    // The cell of the list's row: its size, and the view zoomed to it.
    void ShowCell(int Row);

    // What a drag out of the list carries: this frame and the active cell's name.
    QMimeData* CellMimeData() const;
    // The living picker frame a drag comes from; none for any other drag.
    static TFrSelCel0* DragSource(const QMimeData* Data);
    // The name of the cell a drag of this frame carries.
    static std::string DraggedCell(const QMimeData* Data);

    QLabel* PnName = nullptr;
    QWidget* PnBlack = nullptr;
    TQtViewControl* PBx = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LabVel = nullptr;
    QTableView* SMDBGrid1 = nullptr;
    platform::TDataSet ZnClDataset;
    std::unique_ptr<TGDBroker> GDB;
    std::unique_ptr<TGDView> GDV;
    TGDSCelZnb_* FGDS = nullptr; // the source shown; its owner frees it
    // The name of the active cell, which a drag carries; the owning window binds it.
    std::function<std::string()> ActiveCellName;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TDataSetModel* FModel = nullptr;
};

} // namespace tarvo
