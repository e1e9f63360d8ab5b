/*
 * Lists the broker's layers in a window, lets the user mark some and closes the marked ones
 * together. TBroGdsList takes a snapshot of the layers and TFBroGds draws it; clicks, keys and
 * popup items change marks in the list, and Refresh copies them to the grid. OK runs Confirm and
 * then closes the window, Cancel only closes it. Closing stores the placement and frees the window
 * later, and its destructor clears the caller's pointer and asks for a redraw if a layer was
 * closed.
 */
#include "jobs/LstBroDS.h"

#include "display/DGBroker.h"
#include "display/DgData.h"
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr uint32_t MsgRedrawAll = 1328; // the main window redraws every view
// Two bits; a source with either of them set is left out of the list.
constexpr uint16_t DsfInternal = 0x0006;
constexpr const char* PlacementSection = "GDSvse\\";

// Counts in QString units, not bytes, so a Czech letter taking two bytes in UTF-8 is not cut in
// half.
std::string Cut(const std::string& s, qsizetype n) {
    return QString::fromStdString(s).left(n).toStdString();
}

void PostMain(uint32_t msg) {
    MessageBus().Post(MessageBus().MainWindow(), msg);
}

} // namespace

// ---- the rows ---------------------------------------------------------------------------------------

TBroGdsList::TBroGdsList(TGDBroker& broker) : FBro(broker) {
    // Walks a copy of the broker's list of pointers; the sources themselves stay the broker's.
    for (TGDSource* g : std::vector<TGDSource*>(broker.GDS_L)) {
        if ((g->DSFlag & DsfInternal) != 0 || SourceTypeHas(g->SourceType(), "EDIT"))
            continue;
        TBroGdsRow r;
        r.Source = g;
        r.Typ = Cut(g->SourceType(), 15);
        // The prefix counts towards the 29 characters, so 24 remain for the name of a WMS source.
        r.Nazev = Cut(g->SourceType() == "Bitmap WMS" ? "WMS: " + g->SName() : g->SName(), 29);
        r.Soubor = g->SourceName();
        Rows.push_back(std::move(r));
    }
    if (Rows.size() == 1)
        Rows[0].Mark = true;
}

void TBroGdsList::Toggle(size_t row) {
    if (row < Rows.size())
        Rows[row].Mark = !Rows[row].Mark;
}

void TBroGdsList::MarkAll(bool mark) {
    for (TBroGdsRow& r : Rows)
        r.Mark = mark;
}

void TBroGdsList::MarkType(const std::string& typ, bool mark) {
    // Typ was cut to 15 characters, so types that agree in their first 15 are marked together.
    for (TBroGdsRow& r : Rows)
        if (r.Typ == typ)
            r.Mark = mark;
}

// The rows are a snapshot: a layer closed elsewhere meanwhile is not freed again.
bool TBroGdsList::Confirm() {
    bool closed = false, raster = false;
    int32_t unmarked = 0;
    for (TBroGdsRow& r : Rows) {
        if (!r.Mark) {
            // Counts rows without a mark, whatever becomes of the marked ones: three rows with two
            // marks give 1 and post GDM_SHOWLASTGDS below.
            ++unmarked;
            continue;
        }
        // Has to come before the source is dereferenced, since the pointer may belong to a layer
        // already freed.
        if (FBro.IndexOf(r.Source) < 0)
            continue;
        // Read before DelGDS, after which the source must not be touched; the row's pointer is
        // then cleared for the same reason.
        const bool wasRaster = r.Source->GdsType() == gds_Ras;
        if (!FBro.DelGDS(r.Source, true))
            continue; // its edits could not be kept: it stays
        raster = raster || wasRaster;
        r.Source = nullptr;
        closed = true;
    }
    if (raster)
        PostMain(GDM_RASTERCLOSED);
    if (unmarked == 1)
        PostMain(GDM_SHOWLASTGDS);
    return closed;
}

// ---- the window -------------------------------------------------------------------------------------

TFBroGds::TFBroGds(TGDBroker& broker, bool english)
    : QWidget(nullptr, Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), FList(broker),
      FGrid(new QTableWidget(this)) {
    setObjectName("FBroGds");
    // The window has no parent and frees itself after close(), so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(english ? "Open files" : "Datové zdroje");
    // The minimum width grows with the screen's resolution: 305 pixels at 96 dpi, 457 at 144 dpi.
    setMinimumSize(305 * logicalDpiX() / 96, 120);
    FGrid->setColumnCount(5);
    FGrid->setHorizontalHeaderLabels({"", english ? "Close" : "Zavři", english ? "Type" : "Typ",
                                      english ? "Name" : "Název", english ? "File name" : "Soubor"});
    FGrid->verticalHeader()->setVisible(false);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Keys arrive at the grid itself but mouse presses at its viewport, so both need the filter.
    FGrid->installEventFilter(this);
    FGrid->viewport()->installEventFilter(this);
    connect(FGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col == 1) {
            FList.Toggle(size_t(row));
            Refresh();
        }
    });
    connect(FGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // For a scroll area the position is given in viewport coordinates, which is what rowAt
        // expects and what the viewport maps to the screen below.
        PopupFor(FGrid->rowAt(p.y()));
        QMenu menu(this);
        const auto items = PopupItems();
        for (size_t i = 0; i < items.size(); ++i)
            menu.addAction(QString::fromStdString(items[i]), this, [this, i] { PopupClick(i); });
        ExecMenu(menu, FGrid->viewport()->mapToGlobal(p));
    });
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton(english ? "Cancel" : "Storno", this);
    connect(ok, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FGrid, 1);
    layout->addLayout(buttons);
    // Fill sets a width from the texts, so the stored placement is read after it; the other way
    // round, Fill would overwrite a restored width.
    Fill();
    const std::string ini = IniFileName();
    if (!ini.empty()) {
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, platform::TMemIniFile(ini), PlacementSection, {fpState, fpSize, fpLocation});
    }
}

TFBroGds::~TFBroGds() {
    // FOpen is null for a window not opened through ZobrazZdroje. The comparison keeps a pointer
    // that meanwhile holds another window from being cleared.
    if (FOpen && *FOpen == this)
        *FOpen = nullptr;
    if (byl)
        PostMain(MsgRedrawAll);
}

// Name and file columns as wide as their longest text and a blank, at least 40 and 200 pixels.
void TFBroGds::Fill() {
    FGrid->setRowCount(int(FList.Rows.size()));
    const QFontMetrics fm(FGrid->font());
    int wName = 40, wFile = 200;
    for (size_t i = 0; i < FList.Rows.size(); ++i) {
        const TBroGdsRow& r = FList.Rows[i];
        const int row = int(i);
        FGrid->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        FGrid->setItem(row, 1, new QTableWidgetItem);
        FGrid->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(r.Typ)));
        FGrid->setItem(row, 3, new QTableWidgetItem(QString::fromStdString(r.Nazev)));
        FGrid->setItem(row, 4, new QTableWidgetItem(QString::fromStdString(r.Soubor)));
        wName = std::max(wName, fm.horizontalAdvance(QString::fromStdString(r.Nazev + " ")));
        wFile = std::max(wFile, fm.horizontalAdvance(QString::fromStdString(r.Soubor + " ")));
    }
    const int widths[5] = {30, 31, 49, wName, wFile};
    // With short texts the width is 32 + 30 + 31 + 49 + 40 + 200 + 5 = 387 pixels, the 5 being one
    // pixel for each column.
    int total = 32;
    for (int c = 0; c < 5; ++c) {
        FGrid->setColumnWidth(c, widths[c]);
        total += widths[c] + 1;
    }
    resize(total, height());
    Refresh();
}

void TFBroGds::Refresh() {
    for (size_t i = 0; i < FList.Rows.size(); ++i)
        if (QTableWidgetItem* it = FGrid->item(int(i), 1))
            it->setText(FList.Rows[i].Mark ? "X" : "");
}

void TFBroGds::Start() {
    if (FList.Rows.empty())
        close();
    else
        show();
}

void TFBroGds::BitBtn1Click() {
    // Confirm stands on the left so that it runs even when byl is already true.
    byl = FList.Confirm() || byl;
    close();
}

void TFBroGds::BitBtn2Click() {
    close();
}

// A click below the last row gives -1, which leaves out the two type items. The type is remembered
// here for the captions and for PopupClick, so this runs before both.
void TFBroGds::PopupFor(int row) {
    FPopupRow = row >= 0 && size_t(row) < FList.Rows.size() ? row : -1;
    sTyp = FPopupRow >= 0 ? FList.Rows[size_t(FPopupRow)].Typ : std::string();
}

// The order is fixed: PopupClick receives the index of an item and its cases 0 to 3 follow this
// list.
std::vector<std::string> TFBroGds::PopupItems() const {
    std::vector<std::string> items = {"Vybrat vše", "Nový výběr"};
    if (FPopupRow >= 0) {
        items.push_back("+ Typ=" + sTyp);
        items.push_back("- Typ=" + sTyp);
    }
    return items;
}

void TFBroGds::PopupClick(size_t item) {
    switch (item) {
    case 0:
        FList.MarkAll(true);
        break;
    case 1:
        FList.MarkAll(false);
        break;
    case 2:
    case 3:
        if (FPopupRow >= 0)
            FList.MarkType(sTyp, item == 2);
        break;
    default:
        break;
    }
    Refresh();
}

// Reached from OK, Cancel, the title bar and an empty list alike, so the placement is stored in
// each case. Without an INI name nothing is read or written.
void TFBroGds::closeEvent(QCloseEvent* event) {
    const std::string ini = IniFileName();
    if (!ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, PlacementSection);
        f.UpdateFile();
    }
    QWidget::closeEvent(event);
}

// A press on the mark of the selected row, Space on a mark and Ctrl+A mark rows.
bool TFBroGds::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FGrid->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const int row = FGrid->rowAt(int(me->position().y())), col = FGrid->columnAt(int(me->position().x()));
        // The filter runs before the grid moves its current row, so a first press on another row
        // only selects it and the next one toggles the mark. The press is passed on for the grid's
        // own handling.
        if (col == 1 && row >= 0 && row == FGrid->currentRow()) {
            FList.Toggle(size_t(row));
            Refresh();
        }
    } else if (watched == FGrid && event->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Space && FGrid->currentColumn() == 1 && FGrid->currentRow() >= 0) {
            FList.Toggle(size_t(FGrid->currentRow()));
            Refresh();
            // Returning true keeps the key from the grid, which would otherwise apply its own
            // selection handling to it.
            return true;
        }
        if (ke->key() == Qt::Key_A && (ke->modifiers() & Qt::ControlModifier)) {
            FList.MarkAll(true);
            Refresh();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ZobrazZdroje(TGDBroker& broker, TFBroGds*& open, bool english) {
    if (open)
        return false;
    auto* w = new TFBroGds(broker, english);
    // Keeps the address of the caller's variable, which therefore has to live at least as long as
    // the window. Both pointers are set before Start, because an empty list makes Start close the
    // window at once.
    w->FOpen = &open;
    open = w;
    w->Start();
    return false;
}

} // namespace tarvo
