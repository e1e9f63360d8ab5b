// The settings of an open WMS layer: which of the server's layers are drawn (a tree whose branches switch
// together, taking effect at once), the layer's opacity, and saving the layer as a user definition.
#pragma once

#include "raster/qt/WmsLayerTree.h"

#include <QDialog>

#include <functional>
#include <string>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo {

class IWmsUserDef;
class TGdsRasWms;
class TWmsData;

class TFSetRasWms : public QDialog {
public:
    // Caption: the layer's source name, the server's address.
    TFSetRasWms(TWmsData& wms, const IWmsUserDef* layer, const std::string& caption, QWidget* Parent = nullptr);

    // "Vytvořit popisovač (*.wmsi)": the file chosen, then the user definition written.
    void SaveUserDefinition();
    // The save dialog in the user definitions' folder; an empty name when cancelled. Tests replace it.
    std::function<std::string(const std::string& folder)> ChooseFile;

    bool Verze3 = false;
    TWmsLayerTree Tree;

    QTreeWidget* TreeView1 = nullptr;
    QDoubleSpinBox* EdAlpha = nullptr; // opacity 0.1 to 1.0
    QPushButton* BtnSaveDef = nullptr;
    QPushButton* BtnOK = nullptr;
    QLabel* LabNazev = nullptr;
    QLabel* LabPopis = nullptr;
    QLabel* LabMeritko = nullptr;

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override;

private:
    void BuildTree();
    void ItemChanged(QTreeWidgetItem* item);
    void ShowLayerInfo(const QTreeWidgetItem* item);
    void ShowStates();

    TWmsData& FWms;
    const IWmsUserDef* FLayer;
    std::vector<QTreeWidgetItem*> FItems; // by node
    bool FShowing = false;                // check marks being set by the program
};

// Shows the window modally with the layer's opacity; afterwards the opacity is taken back and whether a
// chosen layer answers feature-information requests is found again.
void EditRasWms(TWmsData& wms, const IWmsUserDef* layer, const std::string& caption, double& xAlpha);
// The same for a WMS layer of the map, captioned with its address: the layer's properties.
void EditRasWmsLayer(TGdsRasWms& Layer, double& xAlpha);

} // namespace tarvo
