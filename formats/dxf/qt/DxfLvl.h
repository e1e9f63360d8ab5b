// The layer window of a DXF layer: its layers with their switches for one view, its blocks, text
// styles and line types, each on a tab. It edits a copy of the switches, taken back only on OK.
#pragma once

#include "formats/dxf/DxfLvl.h"

#include <QDialog>

#include <memory>

class QListWidget;
class QMenu;
class QTabWidget;
class QTableWidget;

namespace tarvo {

class TFDxfLvl : public QDialog {
public:
    TFDxfLvl(const TGdsDxf& Gds, const TDxfParLvl& Switches, QWidget* Parent = nullptr);
    ~TFDxfLvl() override;

    // The switches as the window holds them.
    const TDxfParLvl& Switches() const { return Model.Flvl; }
    void VypniAll();
    void ZapniAll();

    QTabWidget* PageControl1 = nullptr;
    QTableWidget* LstH = nullptr;
    QListWidget* ListBlock = nullptr;
    QListWidget* ListTxStyl = nullptr;
    QListWidget* ListLType = nullptr;
    QMenu* PopupMenu1 = nullptr;

private:
    void FillGrid();
    void TakeChecks();

    TDxfLvlModel Model;
};

// Binds the window as the layer editor of every DXF layer (the program's start-up).
void BindDxfLvlWindow();

} // namespace tarvo
