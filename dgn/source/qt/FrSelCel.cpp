/*
 * Lists the cells of a library in a grid and draws the clicked one on a black panel. CreateView
 * makes the frame's private broker and view, InitCellView fills the list from FGDS, and ShowCell
 * turns a clicked row into a cell index, a range and a zoomed view. FGDS is borrowed: the owner
 * sets it after CreateView and clears it before freeing the source. A drag carries the frame's
 * address and the active cell's name, and the address counts only while the frame stands in the
 * registry of living frames.
 */
#include "dgn/source/qt/FrSelCel.h"

#include "dgn/source/DgnCellGds.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/qt/DataSetModel.h"
#include "foundation/qt/QtLoops.h"
#include "foundation/qt/QtViewControl.h"

#include <QApplication>
#include <QDrag>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace tarvo {

namespace {

constexpr const char* CellDragMime = "application/x-tarvo-cell";
constexpr const char* CellNameMime = "application/x-tarvo-cell-name";
constexpr double PreviewScale = 0.01;
constexpr int PreviewSide = 200;

// The addresses of the frames between their constructor and destructor. DragSource looks a dragged
// address up here before it hands out a pointer, so a frame deleted during a drag is not reached
// through it.
std::set<const TFrSelCel0*>& LivingFrames() {
    static std::set<const TFrSelCel0*> frames;
    return frames;
}

// The list's columns under the field names, the name's as "Název".
class TCellModel : public TDataSetModel {
public:
    using TDataSetModel::TDataSetModel;
    // Only the shown caption changes; the field keeps the name "Name" in the dataset, so lookups
    // by field name are not affected.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        const QVariant h = TDataSetModel::headerData(section, orientation, role);
        return role == Qt::DisplayRole && h.toString() == "Name" ? QVariant("Název") : h;
    }
};

// The list, from which a press of the left button and a move past the drag distance drags the
// active cell's name.
class TCellList : public QTableView {
public:
    TCellList(TFrSelCel0& Frame, QWidget* Parent) : QTableView(Parent), FFrame(Frame) {}

protected:
    // The press is noted and then passed on, so the base class still selects the row that a
    // following drag starts from.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            FPress = e->position().toPoint();
        QTableView::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // The distance is the sum of both axes: 6 pixels right and 4 down count as 10. A shorter
        // move, or one without the left button, stays ordinary mouse handling.
        if (!(e->buttons() & Qt::LeftButton) ||
            (e->position().toPoint() - FPress).manhattanLength() < QApplication::startDragDistance()) {
            QTableView::mouseMoveEvent(e);
            return;
        }
        auto* drag = new QDrag(this);
        // The drag object takes ownership of the mime data, so nothing here frees it.
        drag->setMimeData(FFrame.CellMimeData());
        ExecDrag(*drag, Qt::CopyAction);
    }

private:
    TFrSelCel0& FFrame;
    QPoint FPress;
};

} // namespace

TFrSelCel0::TFrSelCel0(QWidget* Parent) : QFrame(Parent) {
    setObjectName("FrSelCel0");
    LivingFrames().insert(this);
    auto* row = new QHBoxLayout(this);
    FModel = new TCellModel(this);
    SMDBGrid1 = new TCellList(*this, this);
    SMDBGrid1->setObjectName("SMDBGrid1");
    SMDBGrid1->setModel(FModel);
    SMDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SMDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SMDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    SMDBGrid1->verticalHeader()->hide();
    row->addWidget(SMDBGrid1, 1);
    connect(SMDBGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) { ShowCell(i.row()); });

    auto* right = new QVBoxLayout;
    row->addLayout(right);
    PnName = new QLabel(this);
    PnName->setObjectName("PnName");
    right->addWidget(PnName);
    PnBlack = new QWidget(this);
    PnBlack->setObjectName("PnBlack");
    PnBlack->setAutoFillBackground(true);
    QPalette black = PnBlack->palette();
    black.setColor(QPalette::Window, Qt::black);
    PnBlack->setPalette(black);
    // The frame watches the panel's enter and leave events in eventFilter, which saves a widget
    // class just for showing Label1.
    PnBlack->installEventFilter(this);
    auto* panel = new QVBoxLayout(PnBlack);
    panel->setContentsMargins(0, 0, 0, 0);
    PBx = new TQtViewControl(PnBlack);
    PBx->setObjectName("PBx");
    PBx->setFixedSize(PreviewSide, PreviewSide);
    PBx->SetDefaultCursor(Qt::CrossCursor);
    // Without tracking Qt reports moves only while a button is held, and the position in Label1
    // would not follow a plain hover.
    PBx->setMouseTracking(true);
    panel->addWidget(PBx);
    Label1 = new QLabel(PnBlack);
    Label1->setObjectName("Label1");
    Label1->setStyleSheet("color: white");
    Label1->hide();
    panel->addWidget(Label1);
    right->addWidget(PnBlack);
    LabVel = new QLabel("Rozměr", this);
    LabVel->setObjectName("LabVel");
    right->addWidget(LabVel);
}

// PBx is a Qt child and dies later, in the base destructor, so it can still be told here. The view
// goes before the broker it was added to.
TFrSelCel0::~TFrSelCel0() {
    LivingFrames().erase(this);
    FGDS = nullptr;
    if (PBx)
        PBx->RaiseDestroy();
    FreeGdv(std::move(GDV));
    GDB.reset();
}

void TFrSelCel0::CreateView() {
    GDB = std::make_unique<TGDBroker>();
    GDB->CerneOkno = true;
    GDB->IncRedrawBlocked();
    // GDV is looked up at each call, not captured: the control exists before the view and outlives
    // it, and gets no image in both spans.
    PBx->FrontImage = [this]() -> const platform::TBitmap* { return GDV ? GDV->WinBMP.get() : nullptr; };
    GDV = std::make_unique<TGDView>(PBx);
    GDV->SetCerneOkno(true);
    GDV->ForceScale = true;
    GDV->ViewName = "CELL";
    GDB->AddGDV(GDV.get());
    GDV->StredOkna({0, 0});
    GDV->SetScale(PreviewScale);
    GDB->DecRedrawBlocked();
    GDB->WatchMessage = [this](TEventRec& e) {
        Label1->setText(QString::asprintf("%0.1f %0.1f", e.evP.X, e.evP.Y));
    };
}

// Without a source the list shows the dataset as it stands, which is how the owner empties the
// list after a failed load.
void TFrSelCel0::InitCellView() {
    if (FGDS)
        FGDS->InitDbCellView(ZnClDataset);
    FModel->SetDataSet(&ZnClDataset);
    FModel->Refresh();
    // The index column is hidden, not dropped, because ShowCell reads the cell's index from that
    // field.
    if (const int f = ZnClDataset.FindField("Index"); f >= 0)
        for (int c = 0; c < FModel->columnCount(); ++c)
            SMDBGrid1->setColumnHidden(c, FModel->FieldOf(c) == f);
}

// The old size is cleared before the checks, so a row that cannot be shown leaves no size of an
// earlier cell behind.
void TFrSelCel0::ShowCell(int Row) {
    LabVel->clear();
    const int f = ZnClDataset.Active() ? ZnClDataset.FindField("Index") : -1;
    if (!FGDS || !GDV || f < 0 || Row < 0 || Row >= ZnClDataset.RecordCount())
        return;
    ZnClDataset.SetRecNo(Row);
    TDRect b;
    InitDRectEmpty(b);
    FGDS->GetCellData(ZnClDataset.AsInteger(f), b);
    if (b.X1 > b.X2)
        return; // a cell without a range: nothing to size or zoom to
    const double dx = b.X2 - b.X1, dy = b.Y2 - b.Y1;
    LabVel->setText(QString::asprintf("Rozměr : %0.1f x %0.1f", dx, dy));
    // The margin is a tenth of the longer side, the same on all four sides. A cell of 5 x 10 gives
    // d = 1 and a view of 7 x 12; a vertical line of length 10 still gets a width of 2.
    const double d = std::max(std::fabs(dx * 0.1), std::fabs(dy * 0.1));
    GDV->SubView({b.X1 - d, b.Y1 - d, b.X2 + d, b.Y2 + d});
    FGDS->SetView(GDV.get());
    // FQScale is read after SubView, so the factor belongs to the zoomed view and not to the
    // previous cell's.
    FGDS->MerFaktor = GDV->FQScale * FGDS->GdsScale();
    GDV->SetMapColor(&PaletteCtx().MapColors);
    GDB->ReDraw();
    GDB->CyclicReDraw();
}

// The address travels as decimal text. The caller owns the result until it hands it to a drag;
// without a bound ActiveCellName the name is empty.
QMimeData* TFrSelCel0::CellMimeData() const {
    auto* m = new QMimeData;
    m->setData(CellDragMime, QByteArray::number(reinterpret_cast<quintptr>(this)));
    m->setData(CellNameMime, QByteArray::fromStdString(ActiveCellName ? ActiveCellName() : std::string()));
    return m;
}

TFrSelCel0* TFrSelCel0::DragSource(const QMimeData* Data) {
    if (!Data || !Data->hasFormat(CellDragMime))
        return nullptr;
    bool ok = false;
    // The number is only compared with the registry, not dereferenced, so an address that matches
    // no living frame ends as none.
    const auto p = reinterpret_cast<const TFrSelCel0*>(Data->data(CellDragMime).toULongLong(&ok));
    return ok && LivingFrames().count(p) ? const_cast<TFrSelCel0*>(p) : nullptr;
}

// Empty is also the answer for a picker drag that had no active cell; DragSource tells the two
// apart.
std::string TFrSelCel0::DraggedCell(const QMimeData* Data) {
    return DragSource(Data) ? Data->data(CellNameMime).toStdString() : std::string();
}

bool TFrSelCel0::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == PnBlack && Event->type() == QEvent::Enter)
        Label1->show();
    else if (Watched == PnBlack && Event->type() == QEvent::Leave)
        Label1->hide();
    return QFrame::eventFilter(Watched, Event);
}

} // namespace tarvo
