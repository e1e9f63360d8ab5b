/*
 * Shows the layer tree in a tree widget and keeps the two in step by index: FItems[i] belongs to
 * Tree.Nodes[i], and the item carries i back in its NodeRole data. A tick made by the user goes
 * through ItemChanged to the tree, and ShowStates then sets the marks again from the tree's
 * states. The labels describe the layer under the pointer, or the current one when the pointer
 * leaves. EditRasWms runs the window and takes the opacity back however it was closed.
 */
#include "raster/qt/SetRasWmsU.h"

#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtLoops.h"
#include "raster/DGdsRas_Wms.h"

#include "raster/UWmsData.h"
#include "raster/UWmsPom.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {
constexpr int NodeRole = Qt::UserRole + 1;
}

TFSetRasWms::TFSetRasWms(TWmsData& wms, const IWmsUserDef* layer, const std::string& caption, QWidget* Parent)
    : QDialog(Parent), FWms(wms), FLayer(layer) {
    setObjectName("FSetRasWms");
    setWindowTitle(QString::fromStdString(caption));
    // A search for part of the text: "1.3.0" sets the flag, "1.1.1" does not. The flag is only
    // handed on to WmsLayerInfo.
    Verze3 = wms.Version().find("1.3") != std::string::npos;
    EdAlpha = new QDoubleSpinBox(this);
    EdAlpha->setRange(0.1, 1.0);
    EdAlpha->setSingleStep(0.1);
    EdAlpha->setDecimals(1);
    BtnSaveDef = new QPushButton("Vytvořit popisovač (*.wmsi)", this);
    BtnOK = new QPushButton("OK", this);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setHeaderHidden(true);
    TreeView1->setMouseTracking(true);
    TreeView1->viewport()->installEventFilter(this);
    LabNazev = new QLabel(this);
    LabPopis = new QLabel(this);
    LabPopis->setWordWrap(true);
    LabMeritko = new QLabel(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel("Průhlednost:", this));
    bar->addWidget(EdAlpha);
    bar->addWidget(BtnSaveDef);
    bar->addStretch();
    bar->addWidget(BtnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(TreeView1, 1);
    layout->addWidget(LabNazev);
    layout->addWidget(LabPopis);
    layout->addWidget(LabMeritko);
    resize(420, 520);
    ChooseFile = [this](const std::string& folder) {
        TCzechFileDialog d(this, QString(), QString::fromStdString(folder), "Nastavení WMS (*.wmsi)");
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix("WMSI");
        return ExecDialog(d) == QDialog::Accepted && !d.selectedFiles().isEmpty()
                   ? d.selectedFiles().front().toStdString()
                   : std::string();
    };
    connect(BtnSaveDef, &QPushButton::clicked, this, [this] { SaveUserDefinition(); });
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { ItemChanged(item); });
    connect(TreeView1, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem* item, int) { ShowLayerInfo(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { ShowLayerInfo(item); });
    // Comes last because it already writes to the tree widget and the three labels.
    BuildTree();
}

// A parent must stand before its children in Tree.Nodes, since its item is looked up in FItems
// while that list is still growing: node 2 with Parent 0 hangs under FItems[0]. Signals stay
// blocked to the end of the method, so the labels are emptied by a direct call.
void TFSetRasWms::BuildTree() {
    Tree.Build(FWms, false);
    const QSignalBlocker quiet(TreeView1);
    TreeView1->clear();
    FItems.clear();
    for (size_t i = 0; i < Tree.Nodes.size(); ++i) {
        const TWmsTreeNode& n = Tree.Nodes[i];
        auto* item = n.Parent < 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(FItems[size_t(n.Parent)]);
        item->setText(0, QString::fromStdString(n.Text));
        item->setData(0, NodeRole, static_cast<int>(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        FItems.push_back(item);
    }
    ShowStates();
    TreeView1->expandAll();
    ShowLayerInfo(nullptr);
}

// Only state 2 is shown as checked; any other state looks unchecked. Setting a mark emits
// itemChanged, and FShowing keeps ItemChanged from taking that for a click.
void TFSetRasWms::ShowStates() {
    FShowing = true;
    for (size_t i = 0; i < FItems.size(); ++i)
        FItems[i]->setCheckState(0, Tree.Nodes[i].State == 2 ? Qt::Checked : Qt::Unchecked);
    FShowing = false;
}

void TFSetRasWms::ItemChanged(QTreeWidgetItem* item) {
    if (FShowing || !item)
        return;
    const int node = item->data(0, NodeRole).toInt();
    const bool on = item->checkState(0) == Qt::Checked;
    if ((Tree.Nodes[size_t(node)].State == 2) == on)
        return; // the text or another role changed
    // One toggle can change other nodes of the branch as well, so all marks are set again, not
    // just this item's.
    Tree.Toggle(node);
    ShowStates();
}

// A null item gives a null layer, which is passed to WmsLayerInfo like any other; its first three
// lines fill the labels.
void TFSetRasWms::ShowLayerInfo(const QTreeWidgetItem* item) {
    const TWmsLayer* layer =
        item ? Tree.Nodes[size_t(item->data(0, NodeRole).toInt())].Layer : nullptr;
    const auto lines = WmsLayerInfo(layer, Verze3);
    LabNazev->setText(QString::fromStdString(lines[0]));
    LabPopis->setText(QString::fromStdString(lines[1]));
    LabMeritko->setText(QString::fromStdString(lines[2]));
}

// itemEntered comes only when the pointer reaches an item, so leaving the viewport has to be
// caught here to return to the current item. The event is still passed on.
bool TFSetRasWms::eventFilter(QObject* Object, QEvent* Event) {
    if (Object == TreeView1->viewport() && Event->type() == QEvent::Leave)
        ShowLayerInfo(TreeView1->currentItem());
    return QDialog::eventFilter(Object, Event);
}

void TFSetRasWms::SaveUserDefinition() {
    const std::string folder = WmsUserDefDir();
    const std::string file = ChooseFile ? ChooseFile(folder) : std::string();
    if (file.empty())
        return;
    // The file is written before UserDefsChanged is called, so whoever listens can already read
    // the new definition.
    TDSWmsList::SaveUserDef(FLayer, file);
    if (const auto& changed = WmsPomCtx().Ports.UserDefsChanged)
        changed();
}

void EditRasWms(TWmsData& wms, const IWmsUserDef* layer, const std::string& caption, double& xAlpha) {
    TFSetRasWms w(wms, layer, caption);
    // The spin box keeps one decimal between 0.1 and 1.0, so the opacity may come back altered
    // without any editing: 0 passed in returns as 0.1.
    w.EdAlpha->setValue(xAlpha);
    ExecDialog(w);
    xAlpha = w.EdAlpha->value();
    wms.SetIsWmsInfo();
}

void EditRasWmsLayer(TGdsRasWms& Layer, double& xAlpha) {
    EditRasWms(Layer.WMS(), &Layer, Layer.SourceName(), xAlpha);
}

} // namespace tarvo
