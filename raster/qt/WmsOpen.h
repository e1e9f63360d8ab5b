// "Wms", the map-service dialog: the quick choices of ready-made layer combinations, the configured WMS
// servers with their layer trees and default layers, and the WMTS servers. It connects servers as layers
// of the broker and disconnects them; one dialog serves the whole run.
#pragma once

#include "raster/UWmsPom.h" // TWmxObjectList
#include "raster/qt/WmsLayerTree.h"

#include "platform/Messages.h" // TReceiverId

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo {

class TFWmsAddSrv;
class TGDBroker;
class TGdsRasWms;
class TWmsData;

class TFWmsOpen : public QDialog {
public:
    explicit TFWmsOpen(TGDBroker& broker, QWidget* Parent = nullptr);
    ~TFWmsOpen() override;

    // The server lists read again; open layers of the broker that the lists lack are taken in.
    void LoadWmsList();
    void LoadWmTsList();
    void SaveServerList();
    // The grid's row (1 the first server) becomes the selected server; its layer tree is built.
    void SelectWmsRow(int32_t row);
    void SelectWmTsRow(int32_t row);
    // Connects the server of the record; false with the error shown.
    bool PripojWms(int32_t index);
    // The open layer of the record, connected when it is not; none for an empty address.
    TGdsRasWms* OpenWms(int32_t index);
    void DisconnectWms(int32_t index);
    // The record of the cadastral office's server (its current address, else the former), or the
    // test's negative result; the cadastral layer is looked up among the open ones first.
    int32_t IndexWmsCUZK();
    // The buttons' commands.
    void TBPripojitClick();
    void TbPripWmTsClick();
    void TBAddServerClick();
    void TBdelServerClick();
    // Applies the quick choice of the button; none re-evaluates the remembered one at the view's scale.
    void QuickChoice(QAbstractButton* sender);
    // Forgets the remembered choice when the visible layers no longer show it.
    void ZavrenRastr();
    // The user definitions (".wmsi") of the data folder, by file name.
    void LoadWmsItems();
    const std::vector<std::string>& UserDefItems() const { return FUserDefItems; }
    // The key of a quick choice: the button's name, the split buttons' caption.
    std::string QuickKey(const QAbstractButton* b) const;
    // 1 divided by the first view's scale factor, 500000 without a view.
    double ActViewScale() const;
    platform::TReceiverId Receiver() const { return FReceiver; }

    // Message texts, the deletion question, the add-server dialog and the white map; tests replace them.
    std::function<void(const std::string&)> ShowMessage;
    std::function<bool()> AskDelete;
    std::function<bool(TFWmsAddSrv&)> RunAddServer;
    std::function<void()> WhiteMap;

    bool JeOK = false;
    bool Verze3 = false;
    bool WmsListChanged = false;
    double LastQuickScale = -1;
    int32_t FMojeVerze = 0;
    int32_t iWms = -1, iWmTs = -1;
    int32_t ActInd = -1, ActIndT = -1;
    TWmsData* FWms = nullptr;         // the selected server's open layer's data
    TGdsRasWms* FWmsLayer = nullptr; // and that layer
    TWmsServerRegRec* FRegRec = nullptr;
    std::string FOpenUrl;
    QAbstractButton* butVybrane = nullptr;
    TWmxObjectList WmsList, WmTsList;
    TWmsLayerTree Tree;

    QTabWidget* PageControl1 = nullptr;
    // Quick choices: the seven plain buttons and the two split buttons, by their names.
    std::vector<QAbstractButton*> QuickButtons;
    QToolButton* butVyberVlastni1 = nullptr;
    QToolButton* butVyberVlastni2 = nullptr;
    QMenu* QuickMenu = nullptr;
    QAbstractButton* butVyberNic = nullptr;
    QTableWidget* Lst1 = nullptr;
    QPushButton* TBPripojit = nullptr;
    QPushButton* TBAddServer = nullptr;
    QPushButton* TBdelServer = nullptr;
    QPushButton* BtnOK = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QListWidget* LstDefLvl = nullptr;
    QPushButton* BtnAddDef = nullptr;
    QPushButton* BtnDelDef = nullptr;
    QLabel* LabNazev = nullptr;
    QLabel* LabPopis = nullptr;
    QLabel* LabMeritko = nullptr;
    QTableWidget* LstWmTs = nullptr;
    QPushButton* TbPripWmTs = nullptr;
    QPushButton* BtnOKWmTs = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* Object, QEvent* Event) override;

private:
    QWidget* BuildQuickPage();
    QWidget* BuildWmsPage();
    QWidget* BuildWmTsPage();
    void HandleMessage(platform::TMessage& m);
    void FillWmsGrid();
    void FillWmTsGrid();
    void GridCellChanged(int row, int column);
    void BuildLayerTree();
    void ShowStates();
    void TreeItemChanged(QTreeWidgetItem* item);
    void ShowLayerInfo(const QTreeWidgetItem* item);
    void UpdateArrowButtons();
    // Adds (or removes) the titles of the node's branch to the record's default layers.
    void ChangeDefaults(int32_t node, bool add);
    void FillDefaults();
    void ForgetQuick();
    void ToTop(TGDSource* g);
    TGDSource* OpenWmTsLayer(int32_t index);

    TGDBroker& FBroker;
    platform::TReceiverId FReceiver = 0;
    std::vector<QTreeWidgetItem*> FItems; // by node
    std::vector<std::string> FUserDefItems;
    bool FFilling = false; // the program fills the grid or sets check marks
    QToolButton* FMenuButton = nullptr; // the split button whose menu was opened last
};

} // namespace tarvo
