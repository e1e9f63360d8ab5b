/*
 * Connects and disconnects WMS and WMTS servers as layers of the broker and sets which of them the
 * map shows. The server lists, the lists of open layers in WmsPomCtx and the broker's sources are
 * tied together by address, and FNumOpen mirrors the result in the grids. Selecting a WMS row sets
 * FWms and rebuilds the layer tree, which switches on the default layers of the record. A quick
 * choice connects the servers it needs, goes through the same selection and then shows or hides
 * the open layers; it is applied again when the view changes. Showing the window loads the lists,
 * hiding it saves them.
 */
#include "raster/qt/WmsOpen.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h" // GDM_ROTATION, TGDView
#include "display/DgData.h"        // GDM_GDSCLOSED
#include "foundation/qt/QtLoops.h"
#include "platform/Exception.h"
#include "raster/DGdsRas_Wms.h"
#include "raster/DGdsRas_WmTs.h"
#include "raster/UWmsData.h"
#include "raster/qt/ServerWait.h"
#include "raster/qt/WmsAddSrv.h"
#include "raster/qt/WmsOpen_Rules.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

namespace {

// Numbers for messages this window posts to its own receiver. Being posted, they are handled by
// HandleMessage after the signal that caused them has returned.
constexpr uint32_t MsgSelectNode = 1024; // select the node picked in the default-layer list
constexpr uint32_t MsgAddDefault = 1025;
constexpr uint32_t MsgDelDefault = 1026;
constexpr uint32_t MsgUserDefsChanged = 1411;
// Holds the index into Tree.Nodes, both in the tree's items and in the list of default layers.
constexpr int NodeRole = Qt::UserRole + 1;
const QColor Connected(0, 255, 0); // lime

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The image limits of the grid: whole numbers from 128 to 4096.
class TMaxPixDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* e = new QSpinBox(parent);
        // GridCellChanged checks the same range again before it stores the value, so the two have
        // to change together.
        e->setRange(128, 4096);
        return e;
    }
};

// The menu items of the split buttons: name and caption.
struct TQuickItem {
    const char* Name;
    const char* Caption;
};
// The caption is more than a label: choosing an item makes it the button's text, QuickKey returns
// that text, and DrawnOnTop and the quick rules compare it. A changed caption needs the same
// change there.
constexpr TQuickItem QuickItems[] = {
    {"miZpsDti", "DTM ZPS + DTI"},
    {"miZps", "DTM ZPS"},
    {"miMapaStinovani", "Mapa se stínováním"},
    {"miBremena", "Věcná břemena"},
    {"miLpisDpb", "LPIS půdní bloky"},
    {"miSklonTerenu", "Sklon terénu"},
    {"miOrtoCir", "Ortofoto CIR"},
    {"OrtofotoCIR2", "Ortofoto 2018"},
    {"Ortofoto20151", "Ortofoto 2015"},
    {"Ortofoto20121", "Ortofoto 2012"},
    {"Ortofoto20091", "Ortofoto 2009"},
    {"Ortofoto20061", "Ortofoto 2006"},
    {"Ortofoto20031", "Ortofoto 2003"},
    {"miOrto50leta", "Ortofoto 50. léta"},
    {"miVoj3", "III. vojenské mapování"},
    {"miVoj2", "II. vojenské mapování"},
};

// Whether the layer is moved above the others when it matches the choice.
bool DrawnOnTop(const std::string& key, const std::string& title, double s) {
    if (key == "DTM ZPS")
        return title == "DTM ZPS linie";
    if (key == "DTM ZPS + DTI")
        return title == "DTM TI" || title == "DTM ZPS linie";
    if (key == quick::RuianOrto)
        return title == "RUIAN";
    if (key == "Mapa se stínováním")
        return title == "DMR_5G_stinovani";
    // s is the scale's denominator: at 1:25000 the layer is raised, at 1:5000 it is not.
    if (key == "Ortofoto 50. léta")
        return title == "Ortofoto_hist_roky" && s >= 10000;
    return false;
}

} // namespace

TFWmsOpen::TFWmsOpen(TGDBroker& broker, QWidget* Parent)
    : QDialog(Parent), WmsList(WmsServersFileName()), WmTsList(WmTsServersFileName()), FBroker(broker) {
    setObjectName("FWmsOpen");
    setWindowTitle("Wms");
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(BuildQuickPage(), QString::fromUtf8("Rychlý výběr"));
    PageControl1->addTab(BuildWmsPage(), "WMS");
    PageControl1->addTab(BuildWmTsPage(), "WMTS");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(760, 560);
    // The dialogs are reached through these function members, so a caller can replace them and run
    // the window's logic without a user.
    ShowMessage = [this](const std::string& text) { ExecWarning(this, Q(text)); };
    AskDelete = [this] { return ExecQuestion(this, "Dotaz", "Odstanit server ?"); };
    RunAddServer = [](TFWmsAddSrv& d) {
        ExecDialog(d);
        return d.JeOK;
    };
    // Sets the broker's flag and repeats it for the active view, if there is one.
    WhiteMap = [this] {
        FBroker.CerneOkno = false;
        if (TGDView* v = FBroker.GDVA())
            v->SetCerneOkno(false);
    };
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    InitWmsServerFile(WmsList.FJmIni);
    // The loading fills grids and trees, so the pages have to be built by now. The WMTS list is
    // first read in showEvent.
    LoadWmsList();
    LoadWmsItems();
}

TFWmsOpen::~TFWmsOpen() {
    // The handler captures this and must not be called once the window is gone.
    platform::MessageBus().Unregister(FReceiver);
}

QWidget* TFWmsOpen::BuildQuickPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    struct TButton {
        const char* Name;
        const char* Caption;
    };
    // The object name of these buttons is their key in the quick rules, as QuickKey returns it;
    // the caption is free text here.
    const TButton plain[] = {{quick::Kn, "ČUZK KN"},
                             {quick::Orto, "Ortofoto"},
                             {quick::KnOrto, "ČÚZK KN + ortofoto"},
                             {quick::Zabaged, "Bodové pole"},
                             {quick::Zm, "Základní mapa ČR"},
                             {quick::RuianOrto, "RÚIAN + ortofoto"},
                             {quick::Nic, "Vypnout WMS"}};
    // at counts on through both loops: seven plain buttons take places 0 to 6, so the two split
    // buttons land in the third row, second and third column.
    int at = 0;
    for (const TButton& b : plain) {
        auto* button = new QPushButton(QString::fromUtf8(b.Caption), page);
        button->setObjectName(b.Name);
        button->setMinimumSize(200, 56);
        connect(button, &QPushButton::clicked, this, [this, button] { QuickChoice(button); });
        QuickButtons.push_back(button);
        grid->addWidget(button, at / 3, at % 3);
        ++at;
        if (std::string(b.Name) == quick::Nic)
            butVyberNic = button;
    }
    QuickMenu = new QMenu(this);
    for (const TQuickItem& item : QuickItems) {
        QAction* a = QuickMenu->addAction(QString::fromUtf8(item.Caption));
        a->setObjectName(item.Name);
        // Choosing a menu item just relabels the button whose arrow opened the menu; the servers
        // are connected by a click on the button itself. The ampersands are removed because the
        // text serves as the key.
        connect(a, &QAction::triggered, this, [this, a] {
            if (FMenuButton)
                FMenuButton->setText(a->text().remove('&'));
        });
    }
    for (auto [name, caption] : {std::pair{"butVyberVlastni1", "DTM ZPS + DTI"},
                                 std::pair{"butVyberVlastni2", "Ortofoto 50. léta"}}) {
        auto* button = new QToolButton(page);
        button->setObjectName(name);
        button->setText(QString::fromUtf8(caption));
        // A click on the button's body makes the choice, while its arrow opens the menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setMinimumSize(200, 56);
        // The shared menu opens from the arrow of the button that asked for it.
        connect(QuickMenu, &QMenu::aboutToShow, button, [this, button] {
            if (button->isDown())
                FMenuButton = button;
        });
        button->setMenu(QuickMenu);
        connect(button, &QToolButton::clicked, this, [this, button] { QuickChoice(button); });
        QuickButtons.push_back(button);
        grid->addWidget(button, at / 3, at % 3);
        ++at;
        (std::string(name) == "butVyberVlastni1" ? butVyberVlastni1 : butVyberVlastni2) = button;
    }
    return page;
}

QWidget* TFWmsOpen::BuildWmsPage() {
    auto* page = new QWidget(this);
    TBPripojit = new QPushButton("??????", page);
    TBPripojit->setShortcut(Qt::Key_F2);
    TBAddServer = new QPushButton(QString::fromUtf8("Nový"), page);
    TBdelServer = new QPushButton(QString::fromUtf8("Zrušit"), page);
    BtnOK = new QPushButton("OK", page);
    Lst1 = new QTableWidget(0, 8, page);
    Lst1->setHorizontalHeaderLabels({"N", QString::fromUtf8("Jméno"), "Max.X", "Max.Y", "Transp.",
                                     QString::fromUtf8("Černé"), "Perokresba", "URL"});
    Lst1->verticalHeader()->hide();
    Lst1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lst1->setSelectionMode(QAbstractItemView::SingleSelection);
    Lst1->horizontalHeader()->setStretchLastSection(true);
    // An item view does not own its delegate, so the table is made its parent, and one delegate
    // serves both columns.
    auto* maxPix = new TMaxPixDelegate(Lst1);
    Lst1->setItemDelegateForColumn(2, maxPix);
    Lst1->setItemDelegateForColumn(3, maxPix);
    TreeView1 = new QTreeWidget(page);
    TreeView1->setHeaderHidden(true);
    // Without mouse tracking itemEntered would come just while a mouse button is held, and the
    // layer's description would not follow the pointer.
    TreeView1->setMouseTracking(true);
    // The viewport receives the Leave event and the tree itself the key presses, so both are
    // filtered.
    TreeView1->viewport()->installEventFilter(this);
    TreeView1->installEventFilter(this);
    LstDefLvl = new QListWidget(page);
    BtnAddDef = new QPushButton(">", page);
    BtnDelDef = new QPushButton("<", page);
    LabNazev = new QLabel(page);
    LabPopis = new QLabel(page);
    LabPopis->setWordWrap(true);
    LabMeritko = new QLabel(page);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {TBPripojit, TBAddServer, TBdelServer})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(BtnOK);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(BtnAddDef);
    arrows->addWidget(BtnDelDef);
    arrows->addStretch();
    auto* defaults = new QVBoxLayout;
    defaults->addWidget(new QLabel(QString::fromUtf8("Vrstvy aktivní po připojení k serveru"), page));
    defaults->addWidget(LstDefLvl);
    auto* layers = new QHBoxLayout;
    layers->addWidget(TreeView1, 2);
    layers->addLayout(arrows);
    layers->addLayout(defaults, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(Lst1, 1);
    layout->addLayout(layers, 2);
    layout->addWidget(LabNazev);
    layout->addWidget(LabPopis);
    layout->addWidget(LabMeritko);
    connect(TBPripojit, &QPushButton::clicked, this, [this] { TBPripojitClick(); });
    connect(TBAddServer, &QPushButton::clicked, this, [this] { TBAddServerClick(); });
    connect(TBdelServer, &QPushButton::clicked, this, [this] { TBdelServerClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        // JeOK lets hideEvent save the changed list; closing the window without it leaves the file
        // alone.
        JeOK = true;
        close();
    });
    // Moving between the columns of one row does not rebuild the tree, and neither does filling
    // the grid. SelectWmsRow counts rows from 1, with 0 for no server.
    connect(Lst1, &QTableWidget::currentCellChanged, this, [this](int row, int, int oldRow, int) {
        if (!FFilling && row != oldRow)
            SelectWmsRow(row + 1);
    });
    connect(Lst1, &QTableWidget::cellChanged, this, [this](int row, int column) { GridCellChanged(row, column); });
    connect(Lst1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // The row is selected before connecting, since TBPripojitClick works on iWms.
        if (row + 1 != iWms + 1)
            SelectWmsRow(row + 1);
        TBPripojitClick();
    });
    connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { TreeItemChanged(item); });
    connect(TreeView1, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem* item, int) { ShowLayerInfo(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        ShowLayerInfo(item);
        UpdateArrowButtons();
    });
    auto postNode = [this](uint32_t msg) {
        // The message carries the index of the current node, and without a current item nothing is
        // posted.
        if (QTreeWidgetItem* item = TreeView1->currentItem())
            platform::MessageBus().Post(FReceiver, msg, item->data(0, NodeRole).toInt());
    };
    connect(BtnAddDef, &QPushButton::clicked, this, [postNode] { postNode(MsgAddDefault); });
    connect(BtnDelDef, &QPushButton::clicked, this, [postNode] { postNode(MsgDelDefault); });
    connect(LstDefLvl, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        platform::MessageBus().Post(FReceiver, MsgSelectNode, item->data(NodeRole).toInt());
    });
    return page;
}

QWidget* TFWmsOpen::BuildWmTsPage() {
    auto* page = new QWidget(this);
    TbPripWmTs = new QPushButton("??????", page);
    // Both server pages use F2. The button of the page that is not shown is hidden, and Qt does
    // not trigger its shortcut.
    TbPripWmTs->setShortcut(Qt::Key_F2);
    BtnOKWmTs = new QPushButton("OK", page);
    LstWmTs = new QTableWidget(0, 5, page);
    LstWmTs->setHorizontalHeaderLabels({"N", QString::fromUtf8("Jméno"), "Layer", "URL", QString::fromUtf8("Adresář")});
    LstWmTs->verticalHeader()->hide();
    LstWmTs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstWmTs->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstWmTs->setSelectionMode(QAbstractItemView::SingleSelection);
    LstWmTs->horizontalHeader()->setStretchLastSection(true);
    auto* bar = new QHBoxLayout;
    bar->addWidget(TbPripWmTs);
    bar->addStretch();
    bar->addWidget(BtnOKWmTs);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(LstWmTs, 1);
    connect(TbPripWmTs, &QPushButton::clicked, this, [this] { TbPripWmTsClick(); });
    connect(BtnOKWmTs, &QPushButton::clicked, this, [this] {
        JeOK = true;
        close();
    });
    connect(LstWmTs, &QTableWidget::currentCellChanged, this, [this](int row, int, int oldRow, int) {
        if (!FFilling && row != oldRow)
            SelectWmTsRow(row + 1);
    });
    connect(LstWmTs, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // As on the WMS page, the row becomes the selected server before it is connected or
        // disconnected.
        SelectWmTsRow(row + 1);
        TbPripWmTsClick();
    });
    return page;
}

// Lists.

void TFWmsOpen::LoadWmsList() {
    TWmsPomContext& ctx = WmsPomCtx();
    FOpenUrl.clear();
    JeOK = false;
    WmsListChanged = false;
    iWms = -1;
    // These pointers, the tree and its items refer to the list and the connections as they were,
    // so they are dropped before the list is read again.
    FWms = nullptr;
    FRegRec = nullptr;
    Tree.Clear();
    TreeView1->clear();
    FItems.clear();
    LstDefLvl->clear();
    FMojeVerze = ReadWmsServerList(WmsList);
    for (size_t i = 0; i < WmsList.Count(); ++i) {
        TWebServerReg& rec = WmsList[i];
        // A layer that the broker has under the server's address but the open list lacks is taken
        // over here. The server then counts as connected, however its layer was opened.
        if (const int32_t g = FBroker.FindSourceName(rec.FURL); g >= 0 && ctx.WmsOpenList.IndexOfURL(rec.FURL) < 0)
            if (auto* layer = dynamic_cast<TGdsRasWms*>(FBroker.GDS_L[size_t(g)]))
                ActInd = ctx.WmsOpenList.AddItem(layer);
        rec.FNumOpen = ctx.WmsOpenList.IndexOfURL(rec.FURL) >= 0 ? 1 : 0;
    }
    // The grid comes before the selection, because the current row is read from it. No current row
    // is -1 and selects the first server; an empty list passes 0.
    FillWmsGrid();
    SelectWmsRow(WmsList.Count() > 0 ? std::max(Lst1->currentRow(), 0) + 1 : 0);
    // Taken after layers were taken over, so that hideEvent sees just what changes from here on.
    FOpenUrl = ctx.WmsOpenList.ListOfURL();
}

void TFWmsOpen::LoadWmTsList() {
    TWmsPomContext& ctx = WmsPomCtx();
    // The selection is cleared before the list is read, then the layers found open are taken over
    // as in LoadWmsList.
    iWmTs = ActIndT = -1;
    ReadWmTsServerList(WmTsList);
    for (size_t i = 0; i < WmTsList.Count(); ++i) {
        TWebServerReg& rec = WmTsList[i];
        if (const int32_t g = FBroker.FindSourceName(rec.FURL); g >= 0 && ctx.WmTsOpenList.IndexOfURL(rec.FURL) < 0)
            if (auto* layer = dynamic_cast<TGdsRasWmTs*>(FBroker.GDS_L[size_t(g)]))
                ActIndT = ctx.WmTsOpenList.AddItem(layer);
        rec.FNumOpen = ctx.WmTsOpenList.IndexOfURL(rec.FURL) >= 0 ? 1 : 0;
    }
    // Tab 2 is the WMTS page; without such servers it is hidden.
    PageControl1->setTabVisible(2, WmTsList.Count() > 0);
    FillWmTsGrid();
    SelectWmTsRow(WmTsList.Count() > 0 ? std::max(LstWmTs->currentRow(), 0) + 1 : 0);
}

void TFWmsOpen::SaveServerList() {
    LabNazev->setText("   ... ukládám nastavení ...");
    // repaint draws at once. An ordinary update would wait for the event loop, which does not run
    // during the writing.
    LabNazev->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The version read from the list is written back, but at least 1.
    WriteWmsServerList(WmsList, std::max(FMojeVerze, 1));
    QApplication::restoreOverrideCursor();
    LabNazev->clear();
}

void TFWmsOpen::FillWmsGrid() {
    // Filling sends cellChanged and currentCellChanged. The flag keeps the handlers from storing
    // the cells back and from selecting a server in the middle of it.
    FFilling = true;
    const int keep = Lst1->currentRow();
    // An empty list still gets one row, with blank cells that cannot be edited; rec is null for
    // it.
    Lst1->setRowCount(std::max<int>(int(WmsList.Count()), 1));
    for (int r = 0; r < Lst1->rowCount(); ++r) {
        auto* rec = size_t(r) < WmsList.Count() ? WmsList.Item<TWmsServerRegRec>(size_t(r)) : nullptr;
        auto cell = [&](int c, const QString& text, bool editable) {
            auto* item = new QTableWidgetItem(text);
            item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
            // The table owns the item and deletes the one that was in the cell before.
            Lst1->setItem(r, c, item);
            return item;
        };
        auto check = [&](int c, bool on) {
            // The text of a check cell stays locked and its box can still be ticked, since the two
            // are separate flags.
            QTableWidgetItem* item = cell(c, QString(), false);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        };
        if (!rec) {
            for (int c = 0; c < Lst1->columnCount(); ++c)
                cell(c, QString(), false);
            continue;
        }
        cell(0, QString::number(r + 1), false);
        cell(1, Q(rec->FTitle), false);
        cell(2, QString::number(rec->FMaxPixW), true);
        cell(3, QString::number(rec->FMaxPixH), true);
        check(4, rec->FTransparent);
        check(5, rec->FCernePozadi);
        check(6, rec->FPerokresba);
        cell(7, Q(rec->FURL), false)->setToolTip(Q(rec->FURL));
        // FNumOpen has to be current here, as the colour of a connected server depends on it
        // alone.
        if (rec->FNumOpen > 0)
            for (int c = 0; c < Lst1->columnCount(); ++c)
                Lst1->item(r, c)->setBackground(Connected);
    }
    // The same row becomes current again if it still exists; after a deletion at the end there may
    // be none.
    if (keep >= 0 && keep < Lst1->rowCount())
        Lst1->setCurrentCell(keep, 1);
    FFilling = false;
}

void TFWmsOpen::FillWmTsGrid() {
    FFilling = true;
    const int keep = LstWmTs->currentRow();
    LstWmTs->setRowCount(std::max<int>(int(WmTsList.Count()), 1));
    for (int r = 0; r < LstWmTs->rowCount(); ++r) {
        auto* rec = size_t(r) < WmTsList.Count() ? WmTsList.Item<TWmTsServerRegRec>(size_t(r)) : nullptr;
        // The blank row of an empty list goes through the same cells with empty texts.
        const QString texts[] = {rec ? QString::number(r + 1) : QString(), rec ? Q(rec->FTitle) : QString(),
                                 rec ? Q(rec->FLayer) : QString(), rec ? Q(rec->FURL) : QString(),
                                 rec ? Q(rec->FDir) : QString()};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            if (c >= 3)
                item->setToolTip(texts[c]);
            if (rec && rec->FNumOpen > 0)
                item->setBackground(Connected);
            LstWmTs->setItem(r, c, item);
        }
    }
    if (keep >= 0 && keep < LstWmTs->rowCount())
        LstWmTs->setCurrentCell(keep, 1);
    FFilling = false;
}

void TFWmsOpen::GridCellChanged(int row, int column) {
    // Changes made by the program and edits in the blank row of an empty list are ignored.
    if (FFilling || row < 0 || size_t(row) >= WmsList.Count())
        return;
    auto* rec = WmsList.Item<TWmsServerRegRec>(size_t(row));
    const QTableWidgetItem* item = Lst1->item(row, column);
    if (!rec || !item)
        return;
    const bool on = item->checkState() == Qt::Checked;
    switch (column) {
    case 2:
    case 3: {
        bool ok = false;
        const int v = item->text().toInt(&ok);
        // Text that is not a number or lies outside 128 to 4096 leaves the record as it was.
        if (ok && v >= 128 && v <= 4096)
            (column == 2 ? rec->FMaxPixW : rec->FMaxPixH) = v;
        return;
    }
    case 4:
        rec->FTransparent = on;
        break;
    case 5:
        rec->FCernePozadi = on;
        break;
    case 6:
        rec->FPerokresba = on;
        break;
    default:
        return;
    }
    WmsListChanged = true;
}

void TFWmsOpen::SelectWmsRow(int32_t row) {
    TWmsPomContext& ctx = WmsPomCtx();
    // Turns the grid's row, counted from 1, into an index: row 3 gives 2, and 0 or a row past the
    // end gives -1, no server.
    iWms = row >= 1 && size_t(row) <= WmsList.Count() ? row - 1 : -1;
    FWms = nullptr;
    FWmsLayer = nullptr;
    if (iWms < 0) {
        TBPripojit->setText("??????");
        TBPripojit->setEnabled(false);
    } else {
        const TWebServerReg& rec = WmsList[size_t(iWms)];
        TBPripojit->setEnabled(true);
        const int32_t open = ctx.WmsOpenList.IndexOfURL(rec.FURL);
        TBPripojit->setText(Q((open < 0 ? "Připojit " : "Odpojit ") + rec.FTitle));
        // FWms and FWmsLayer are set for a connected server alone, so for the others
        // BuildLayerTree leaves the tree empty.
        if (open >= 0) {
            ActInd = open;
            if (auto* layer = dynamic_cast<TGdsRasWms*>(ctx.WmsOpenList[size_t(open)])) {
                FWms = &layer->WMS();
                FWmsLayer = layer;
            }
        }
    }
    // Must follow the choice of FWms, and the arrow buttons must follow the tree, whose current
    // item they read.
    BuildLayerTree();
    UpdateArrowButtons();
}

void TFWmsOpen::SelectWmTsRow(int32_t row) {
    // Counts rows as SelectWmsRow does; a WMTS server has no layer tree to rebuild.
    iWmTs = row >= 1 && size_t(row) <= WmTsList.Count() ? row - 1 : -1;
    if (iWmTs < 0) {
        TbPripWmTs->setText("??????");
        TbPripWmTs->setEnabled(false);
        return;
    }
    const TWebServerReg& rec = WmTsList[size_t(iWmTs)];
    const int32_t open = WmsPomCtx().WmTsOpenList.IndexOfURL(rec.FURL);
    if (open >= 0)
        ActIndT = open;
    TbPripWmTs->setEnabled(true);
    TbPripWmTs->setText(Q((open < 0 ? "Připojit " : "Odpojit ") + rec.FTitle));
}

// Connecting.

bool TFWmsOpen::PripojWms(int32_t index) {
    if (index < 0 || size_t(index) >= WmsList.Count())
        return false;
    auto* rec = WmsList.Item<TWmsServerRegRec>(size_t(index));
    std::unique_ptr<TGdsRasWms> made;
    std::string error;
    try {
        // The wait ends with the try block, so it is over before a message about a failure is
        // shown.
        const TServerWait wait(*this);
        made = CreateDS<TGdsRasWms>(&FBroker, &FBroker, false, *rec);
    } catch (const platform::Exception& e) {
        error = e.what();
    }
    // A failure with an empty text still gets a message of its own. Failure returns false and
    // leaves the open list and FNumOpen untouched.
    if (!made) {
        ShowMessage(error.empty() ? "Neočekávaná chyba při spouštění WMS služby." : error);
        return false;
    }
    if (!made->ErrText().empty()) {
        // A server that reports an error draws nothing: its layer goes at once.
        const std::string text = made->ErrText();
        // The error text was copied first, because the layer that holds it is deleted here.
        FBroker.DelGDS(FBroker.InsertComponent(std::move(made)), true);
        ShowMessage(text);
        return false;
    }
    // From here the broker owns the layer; the open list and this window keep plain pointers,
    // which GDM_GDSCLOSED clears.
    auto* layer = static_cast<TGdsRasWms*>(FBroker.InsertComponent(std::move(made)));
    platform::MessageBus().processPendingMessages();
    ActInd = WmsPomCtx().WmsOpenList.AddItem(layer);
    ++rec->FNumOpen;
    return true;
}

TGdsRasWms* TFWmsOpen::OpenWms(int32_t index) {
    // Returns the open layer of the server or connects it now; null for a wrong index, an empty
    // address or a failed connection.
    if (index < 0 || size_t(index) >= WmsList.Count() || WmsList[size_t(index)].FURL.empty())
        return nullptr;
    TDSWmsList& open = WmsPomCtx().WmsOpenList;
    const std::string url = WmsList[size_t(index)].FURL;
    if (const int32_t i = open.IndexOfURL(url); i >= 0)
        return dynamic_cast<TGdsRasWms*>(open[size_t(i)]);
    if (!PripojWms(index))
        return nullptr;
    iWms = index;
    SelectWmsRow(index + 1);
    // PripojWms has set ActInd to the new layer's place in the open list.
    return dynamic_cast<TGdsRasWms*>(open[size_t(ActInd)]);
}

void TFWmsOpen::DisconnectWms(int32_t index) {
    if (index < 0 || size_t(index) >= WmsList.Count())
        return;
    TWebServerReg& rec = WmsList[size_t(index)];
    TDSWmsList& open = WmsPomCtx().WmsOpenList;
    if (const int32_t i = open.IndexOfURL(rec.FURL); i >= 0) {
        TGDSource* layer = open[size_t(i)];
        // The layer leaves the open list before it is deleted. The GDM_GDSCLOSED handler then does
        // not find it there and does not select rows in the middle of this method.
        open.DeleteItem(size_t(i));
        FBroker.DelGDS(layer, true); // its end forgets it as the selected server's layer
    }
    // The count does not go below 0, even for a server that was not open.
    rec.FNumOpen = std::max(rec.FNumOpen - 1, 0);
}

int32_t TFWmsOpen::IndexWmsCUZK() {
    TWmsPomContext& ctx = WmsPomCtx();
    ctx.WmsOpenList.IndexOfWmsCUZK0();
    // The current address is looked up first and the old one if the list lacks it; a negative
    // result means neither is there.
    const int32_t i = TestServerUrl(WmsList, ctx.CuzkWmsUrl);
    return i < 0 ? TestServerUrl(WmsList, ctx.CuzkWmsUrlOld) : i;
}

void TFWmsOpen::TBPripojitClick() {
    if (iWms < 0 || size_t(iWms) >= WmsList.Count())
        return;
    // The index is kept in a local, so the rest works on the same server whatever happens to the
    // selection while the layer opens or closes.
    const int32_t index = iWms;
    if (WmsPomCtx().WmsOpenList.IndexOfURL(WmsList[size_t(index)].FURL) >= 0) {
        DisconnectWms(index);
    } else if (!PripojWms(index)) {
        // A failed connection changes neither the list nor the grid, but the quick choice is given
        // up as after success: the user has started to pick servers by hand.
        ForgetQuick();
        return;
    }
    // Renews the button's caption and the tree for the new state, then the grid its colours.
    SelectWmsRow(index + 1);
    FillWmsGrid();
    ForgetQuick();
}

TGDSource* TFWmsOpen::OpenWmTsLayer(int32_t index) {
    // The index is not checked here; the caller passes one that lies inside WmTsList.
    auto* rec = WmTsList.Item<TWmTsServerRegRec>(size_t(index));
    std::unique_ptr<TGdsRasWmTs> made;
    try {
        const TServerWait wait(*this);
        // Any failure of this step that is a platform exception is shown and gives null, with
        // nothing registered.
        made = CreateDS<TGdsRasWmTs>(&FBroker, *rec);
    } catch (const platform::Exception& e) {
        ShowMessage(e.what());
        return nullptr;
    }
    TGDSource* layer = FBroker.InsertComponent(std::move(made));
    ActIndT = WmsPomCtx().WmTsOpenList.AddItem(layer);
    ++rec->FNumOpen;
    platform::MessageBus().processPendingMessages();
    return layer;
}

void TFWmsOpen::TbPripWmTsClick() {
    if (iWmTs < 0 || size_t(iWmTs) >= WmTsList.Count())
        return;
    const int32_t index = iWmTs;
    TWebServerReg& rec = WmTsList[size_t(index)];
    TDSWmxList& open = WmsPomCtx().WmTsOpenList;
    if (const int32_t i = open.IndexOfURL(rec.FURL); i >= 0) {
        TGDSource* layer = open[size_t(i)];
        // Taken off the list first and deleted after, as in DisconnectWms.
        open.DeleteItem(size_t(i));
        FBroker.DelGDS(layer, true);
        rec.FNumOpen = std::max(rec.FNumOpen - 1, 0);
    } else {
        OpenWmTsLayer(index);
    }
    // Runs after a failed connection too and then shows the server still as not connected.
    FillWmTsGrid();
    SelectWmTsRow(index + 1);
    ForgetQuick();
}

void TFWmsOpen::TBAddServerClick() {
    TFWmsAddSrv d(WmsList, this);
    d.move(mapToGlobal(QPoint(0, 0)));
    if (!RunAddServer || !RunAddServer(d))
        return;
    // The record is made for the place it gets: with five servers in the list the new one has
    // index 5.
    auto rec = std::make_unique<TWmsServerRegRec>(&WmsList, int32_t(WmsList.Count()));
    rec->FURL = d.Url();
    rec->FTitle = d.Title();
    // The probe leaves 0 when it found no limit, and the record then keeps its default.
    if (d.wMaxPixW > 0)
        rec->FMaxPixW = d.wMaxPixW;
    if (d.wMaxPixH > 0)
        rec->FMaxPixH = d.wMaxPixH;
    WmsList.Add(std::move(rec));
    WmsListChanged = true;
    FillWmsGrid();
}

void TFWmsOpen::TBdelServerClick() {
    if (iWms < 0 || size_t(iWms) >= WmsList.Count() || !AskDelete || !AskDelete())
        return;
    const int32_t index = iWms;
    // Disconnected while the record still exists, since its address is what finds the open layer.
    DisconnectWms(index);
    WmsList.Delete(size_t(index));
    // A deletion is kept even when the window is later closed without OK, because hideEvent then
    // finds both flags set.
    JeOK = true;
    WmsListChanged = true;
    FillWmsGrid();
    // The server that moved into the gap is selected, or the last one: deleting index 4 of five
    // gives min(4, 3) + 1 = row 4. With nothing left it is 0.
    SelectWmsRow(WmsList.Count() > 0 ? std::min<int32_t>(index, int32_t(WmsList.Count()) - 1) + 1 : 0);
}

// The layer tree.

void TFWmsOpen::BuildLayerTree() {
    // New items and check marks would send signals while Tree and FItems do not match yet.
    const QSignalBlocker quiet(TreeView1);
    Tree.Clear();
    TreeView1->clear();
    FItems.clear();
    LstDefLvl->clear();
    FRegRec = nullptr;
    if (!FWms) {
        ShowLayerInfo(nullptr);
        return;
    }
    // ShowLayerInfo needs this to tell scale hints from scale numbers.
    Verze3 = FWms->Version().find("1.3") != std::string::npos;
    Tree.Build(*FWms, true);
    for (size_t i = 0; i < Tree.Nodes.size(); ++i) {
        const TWmsTreeNode& n = Tree.Nodes[i];
        // A parent precedes its children in Tree.Nodes, so its item exists by now. FItems[i]
        // belongs to Nodes[i], and the message handling and ShowStates depend on that.
        auto* item = n.Parent < 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(FItems[size_t(n.Parent)]);
        item->setText(0, Q(n.Text));
        item->setData(0, NodeRole, int(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        FItems.push_back(item);
    }
    FRegRec = iWms >= 0 ? WmsList.Item<TWmsServerRegRec>(size_t(iWms)) : nullptr;
    if (!Tree.Nodes.empty() && FRegRec) {
        // The record's default layers are switched on, the rest of the tree off.
        const auto isDefault = [this](int32_t n) {
            const TWmsLayer* l = Tree.Nodes[size_t(n)].Layer;
            // A group layer without a name does not count as a default, even if its title is in
            // the record.
            return l && !l->FName.empty() &&
                   std::find(FRegRec->FDefLvl.begin(), FRegRec->FDefLvl.end(), l->FTitle) != FRegRec->FDefLvl.end();
        };
        // The states Build took from the active-layer list are replaced here. Selecting a
        // connected server again therefore puts the branch of node 0 back to the record's defaults
        // and drops what was switched by hand.
        Tree.SetBranchState(0, 1);
        if (isDefault(0)) {
            Tree.SetBranchState(0, 2);
        } else {
            // A default layer switches on its whole branch, so its descendants are on even if
            // their titles are not listed.
            for (const int32_t n : Tree.Branch(0))
                if (n != 0 && isDefault(n))
                    Tree.SetBranchState(n, 2);
        }
        FillDefaults();
        // Until this call the change is in the tree alone; now the server's active list takes it
        // over.
        Tree.ApplyNodeStates(0);
    }
    ShowStates();
    TreeView1->expandAll();
    // The active layers are settled by now, so the layer's limits are set from the final choice.
    if (FWmsLayer)
        FWmsLayer->SetLimRas();
    ShowLayerInfo(nullptr);
}

void TFWmsOpen::FillDefaults() {
    LstDefLvl->clear();
    if (!FRegRec)
        return;
    for (const std::string& title : FRegRec->FDefLvl) {
        auto* item = new QListWidgetItem(Q(title), LstDefLvl);
        // Defaults are stored by title. If several layers share one, the first in document order
        // is the one a click in the list selects.
        for (size_t n = 0; n < Tree.Nodes.size(); ++n)
            if (Tree.Nodes[n].Layer && Tree.Nodes[n].Layer->FTitle == title) {
                item->setData(NodeRole, int(n));
                break;
            }
    }
}

void TFWmsOpen::ShowStates() {
    // setCheckState sends itemChanged, which TreeItemChanged would otherwise take for a click.
    FFilling = true;
    for (size_t i = 0; i < FItems.size(); ++i)
        FItems[i]->setCheckState(0, Tree.Nodes[i].State == 2 ? Qt::Checked : Qt::Unchecked);
    FFilling = false;
}

void TFWmsOpen::TreeItemChanged(QTreeWidgetItem* item) {
    if (FFilling || !item)
        return;
    const int node = item->data(0, NodeRole).toInt();
    // itemChanged also comes when the mark has not changed. Once the mark and the state differ,
    // flipping the node in Toggle brings it to what the user ticked.
    if ((Tree.Nodes[size_t(node)].State == 2) == (item->checkState(0) == Qt::Checked))
        return;
    Tree.Toggle(node);
    // Toggle changed the whole branch, so the marks of the descendants are renewed as well.
    ShowStates();
    UpdateArrowButtons();
}

void TFWmsOpen::ShowLayerInfo(const QTreeWidgetItem* item) {
    // Without an item WmsLayerInfo gets null and returns the bare captions.
    const TWmsLayer* layer = item ? Tree.Nodes[size_t(item->data(0, NodeRole).toInt())].Layer : nullptr;
    const auto lines = WmsLayerInfo(layer, Verze3);
    LabNazev->setText(Q(lines[0]));
    LabPopis->setText(Q(lines[1]));
    LabMeritko->setText(Q(lines[2]));
}

void TFWmsOpen::UpdateArrowButtons() {
    const QTreeWidgetItem* item = TreeView1->currentItem();
    // FRegRec is null for a server that is not connected, and then there is no list of defaults to
    // change.
    if (Tree.Nodes.empty() || !item || !FRegRec) {
        BtnAddDef->setEnabled(false);
        BtnDelDef->setEnabled(false);
        return;
    }
    const TWmsLayer* layer = Tree.Nodes[size_t(item->data(0, NodeRole).toInt())].Layer;
    const std::string title = layer ? layer->FTitle : std::string();
    const auto& def = FRegRec->FDefLvl;
    const bool listed = std::find(def.begin(), def.end(), title) != def.end();
    // Exactly one of the two arrows is enabled: a listed title can be removed, another can be
    // added.
    BtnAddDef->setEnabled(!listed);
    BtnDelDef->setEnabled(listed);
    for (int i = 0; i < LstDefLvl->count(); ++i)
        if (LstDefLvl->item(i)->text() == Q(title))
            LstDefLvl->setCurrentRow(i);
}

void TFWmsOpen::ChangeDefaults(int32_t node, bool add) {
    if (!FRegRec)
        return;
    auto& def = FRegRec->FDefLvl;
    // Branch gives nothing for an index outside the tree, so a message posted before the tree was
    // rebuilt cannot reach past its end. Otherwise the node and its descendants are all added or
    // removed.
    for (const int32_t n : Tree.Branch(node)) {
        const TWmsLayer* layer = Tree.Nodes[size_t(n)].Layer;
        if (!layer)
            continue;
        // The title is the key, so adding a layer whose title is listed already makes no second
        // entry.
        const auto at = std::find(def.begin(), def.end(), layer->FTitle);
        if (add && at == def.end())
            def.push_back(layer->FTitle);
        else if (!add && at != def.end())
            def.erase(at);
    }
    WmsListChanged = true;
    FillDefaults();
    UpdateArrowButtons();
}

// Quick choices.

std::string TFWmsOpen::QuickKey(const QAbstractButton* b) const {
    if (!b)
        return {};
    // The split buttons change their meaning with the menu, so their key is the caption shown; the
    // other buttons have a fixed object name.
    if (b == butVyberVlastni1 || b == butVyberVlastni2)
        return b->text().toStdString();
    return b->objectName().toStdString();
}

double TFWmsOpen::ActViewScale() const {
    // Without a view, or with a scale that is not positive, the rules are given 1:500000.
    if (FBroker.GDV.empty() || FBroker.GDV.front()->FQScale <= 0)
        return 500000;
    // FQScale 0.0001 gives the denominator 10000.
    return 1 / FBroker.GDV.front()->FQScale;
}

void TFWmsOpen::ForgetQuick() {
    // From then on a change of the view does not apply a choice again, until a quick button is
    // clicked.
    butVybrane = nullptr;
}

void TFWmsOpen::ToTop(TGDSource* g) {
    const int32_t id = g->ID_REG();
    std::vector<std::pair<TGDView*, int32_t>> shown;
    // The visibility is noted for the views before the layer is taken out, because it has to be
    // put back after the new registration.
    for (TGDView* v : FBroker.GDV)
        shown.emplace_back(v, v->DS_GetVisible(id));
    // Registered anew, the layer ends last in the broker's and every view's list: drawn above the rest.
    FBroker.DelGDS(g, false);
    FBroker.AddGDS(g);
    // A negative value is neither on nor off and is not restored. The layer's identifier is read
    // again, now that it is registered anew.
    for (auto [v, visible] : shown)
        if (visible >= 0)
            v->DS_SetVisible(g->ID_REG(), visible == 1);
}

void TFWmsOpen::QuickChoice(QAbstractButton* sender) {
    TWmsPomContext& ctx = WmsPomCtx();
    // Without a sender the last choice is applied again, for the view's new scale; if there is
    // none, nothing happens.
    QAbstractButton* button = sender ? sender : butVybrane;
    if (!button)
        return;
    const bool wasVisible = isVisible();
    if (sender)
        hide();
    butVybrane = button;
    const std::string key = QuickKey(button);
    // After a click, a choice that does not depend on the scale gets 0, which spares the look at
    // the view.
    const double scale = !sender || TWmsQuickRules::UsesScale(key) ? ActViewScale() : 0;
    if (!sender) {
        // The view may report a change that keeps its scale, and then the layers are right
        // already.
        if (scale == LastQuickScale)
            return;
        LastQuickScale = scale;
    }
    // For the switch-off key no server is connected; the walk over the open layers below then
    // decides what is hidden.
    if (key != quick::Nic) {
        for (size_t i = 0; i < WmsList.Count(); ++i) {
            if (!TWmsQuickRules::QuickChoiceMatch(key, WmsList[i].FTitle, scale))
                continue;
            // A server that is open already is used as it is. The first failed connection ends the
            // choice: the window comes back if it was shown, and the choice is forgotten, so a
            // change of the view does not try again.
            if (ctx.WmsOpenList.IndexOfURL(WmsList[i].FURL) < 0 && !PripojWms(int32_t(i))) {
                if (wasVisible) {
                    show();
                    butVyberNic->setFocus();
                }
                ForgetQuick();
                return;
            }
            // Needed for more than the display: it builds the server's tree, and this activates
            // the default layers of its record.
            SelectWmsRow(int32_t(i) + 1);
        }
    }
    if ((key == "DTM ZPS" || key == "DTM ZPS + DTI") && WhiteMap)
        WhiteMap();
    // Walked over a snapshot: moving a layer to the top re-registers it.
    const std::vector<TGDSource*> open = [&ctx] {
        std::vector<TGDSource*> v;
        for (size_t i = 0; i < ctx.WmsOpenList.Count(); ++i)
            v.push_back(ctx.WmsOpenList[i]);
        return v;
    }();
    for (TGDSource* g : open) {
        auto* layer = dynamic_cast<TGdsRasWms*>(g);
        if (!layer)
            continue;
        const std::string& title = layer->WmsName();
        // Raised for every choice, before it is known whether the layer will be shown. Layers
        // raised later in the walk end above it.
        if (title == "CUZK_KN")
            ToTop(layer);
        // The matching layers are shown and the other open WMS layers hidden in the views,
        // including those connected by hand; hiding keeps them connected.
        if (TWmsQuickRules::QuickChoiceMatch(key, title, scale)) {
            if (DrawnOnTop(key, title, scale))
                ToTop(layer);
            FBroker.DS_SetAllGdvVisible(layer->ID_REG(), true);
        } else {
            FBroker.DS_SetAllGdvVisible(layer->ID_REG(), false);
        }
    }
    FillWmsGrid();
    const bool kn = (key == quick::Kn || key == quick::KnOrto) && ctx.CuzkWmsSource;
    // One of the two ports is called, if it is set, so that the mark outside this window agrees
    // with the choice.
    if (const auto& mark = kn ? ctx.Ports.CheckKnWMS : ctx.Ports.UncheckKnWMS)
        mark();
    // Applying a choice again after a view change must not close a window the user has open.
    if (sender) {
        JeOK = true;
        close();
    }
}

void TFWmsOpen::ZavrenRastr() {
    TGDView* view = FBroker.GDVA();
    if (!butVybrane || !view)
        return;
    const double scale = ActViewScale();
    const std::string key = QuickKey(butVybrane);
    // The number of layers the choice should show at this scale; the loop counts those that are
    // visible in the active view.
    const int32_t expected = TWmsQuickRules::ExpectedLayers(key, scale);
    int32_t count = 0;
    const TDSWmsList& open = WmsPomCtx().WmsOpenList;
    for (size_t i = 0; i < open.Count(); ++i) {
        auto* layer = dynamic_cast<TGdsRasWms*>(open[i]);
        if (!layer || view->DS_GetVisible(layer->ID_REG()) != 1)
            continue;
        // A visible layer that does not belong to the choice means the user has changed the set.
        if (!TWmsQuickRules::QuickChoiceMatch(key, layer->WmsName(), scale)) {
            ForgetQuick();
            return;
        }
        ++count;
    }
    // If two layers are expected and one has been closed, the count is 1 and the choice is
    // forgotten. Otherwise the next change of the view would connect the closed server again.
    if (count != expected)
        ForgetQuick();
}

// User definitions.

void TFWmsOpen::LoadWmsItems() {
    FUserDefItems.clear();
    const QDir dir(Q(WmsUserDefDir()));
    // A file that both patterns match is entered once, thanks to the search before adding.
    for (const QString& name : dir.entryList({"*.wmsi", "*.WMSI"}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (std::find(FUserDefItems.begin(), FUserDefItems.end(), name.toStdString()) == FUserDefItems.end())
            FUserDefItems.push_back(name.toStdString());
}

// Showing and messages.

void TFWmsOpen::showEvent(QShowEvent* e) {
    // Loading also takes the snapshot of open addresses that hideEvent compares, and clears JeOK.
    LoadWmsList();
    LoadWmTsList();
    WmsListChanged = false;
    // The window opens on the quick page. If it is there already, the button of the last choice
    // gets the focus, or the switch-off button.
    if (PageControl1->currentIndex() != 0)
        PageControl1->setCurrentIndex(0);
    else if (butVybrane)
        butVybrane->setFocus();
    else
        butVyberNic->setFocus();
    QDialog::showEvent(e);
}

void TFWmsOpen::hideEvent(QHideEvent* e) {
    // The map is redrawn if the set of open servers differs from the one at loading. The message
    // is posted, so the drawing comes after the window has gone.
    if (WmsPomCtx().WmsOpenList.ListOfURL() != FOpenUrl)
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
    // Both are needed: changes without JeOK are not written, and OK without changes leaves the
    // file as it is.
    if (JeOK && WmsListChanged)
        SaveServerList();
    QDialog::hideEvent(e);
}

bool TFWmsOpen::eventFilter(QObject* Object, QEvent* Event) {
    // While the mouse moves over the tree, the labels describe the layer under it; when it leaves,
    // they return to the current one.
    if (Object == TreeView1->viewport() && Event->type() == QEvent::Leave)
        ShowLayerInfo(TreeView1->currentItem());
    if (Object == TreeView1 && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space) {
        // Space goes through Toggle and so switches the whole branch. The key is swallowed,
        // because the tree would otherwise flip the check mark itself a second time.
        if (QTreeWidgetItem* item = TreeView1->currentItem()) {
            Tree.Toggle(item->data(0, NodeRole).toInt());
            ShowStates();
            UpdateArrowButtons();
        }
        return true;
    }
    return QDialog::eventFilter(Object, Event);
}

void TFWmsOpen::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case MsgSelectNode:
        // The tree may have been rebuilt after the message was posted, so the index is checked.
        if (m.WParam >= 0 && size_t(m.WParam) < FItems.size())
            TreeView1->setCurrentItem(FItems[size_t(m.WParam)]);
        UpdateArrowButtons();
        break;
    case MsgAddDefault:
    case MsgDelDefault:
        ChangeDefaults(int32_t(m.WParam), m.Msg == MsgAddDefault);
        break;
    case GDM_ROTATION:
        // A null sender means the view has changed and the last quick choice is to be applied for
        // its scale.
        QuickChoice(nullptr);
        break;
    case GDM_GDSCLOSED: {
        // The layer is being freed: only its address is compared, nothing of it is called.
        const auto* g = std::any_cast<TGDSource*>(&m.LParam);
        TWmsPomContext& ctx = WmsPomCtx();
        if (!g || !*g)
            break;
        bool listed = false;
        // Layers closed elsewhere in the program are cleared from the lists here; those this
        // window closes were taken out beforehand.
        for (TDSWmxList* list : {static_cast<TDSWmxList*>(&ctx.WmsOpenList), &ctx.WmTsOpenList})
            if (const int32_t i = list->IndexOf(*g); i >= 0) {
                list->DeleteItem(size_t(i));
                listed = true;
            }
        if (*g == FWmsLayer) {
            // FWms belongs to the layer, so both are dropped together. BuildLayerTree then empties
            // the tree, whose nodes point to the layers of that server.
            FWmsLayer = nullptr;
            FWms = nullptr;
            BuildLayerTree();
        }
        // A hidden window needs no refresh, since showEvent loads both lists again. With no server
        // selected, -1 + 1 passes 0.
        if (listed && isVisible()) {
            SelectWmsRow(iWms + 1);
            SelectWmTsRow(iWmTs + 1);
        }
        break;
    }
    case MsgUserDefsChanged:
        LoadWmsItems();
        break;
    default:
        break;
    }
}

} // namespace tarvo
