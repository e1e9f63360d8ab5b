/*
 * Lists the broker's raster sources in a modal table and hands back the one marked active. The
 * records are collected once, in the constructor, and the table rows, the painted flags and Vyber
 * all index the same vector, so a row and its record have to go together. The choice is held in
 * arrr and reaches the caller's pointer only on OK. While the dialog runs, Bezici points to it;
 * that refuses a second chooser and lets the shell window report or cancel the first. Sources
 * closed meanwhile are removed through the message bus.
 */
#include "transform/qt/ActRas.h"

#include "display/DGBroker.h"
#include "display/DgContext.h" // Disp().ShellSettings.English
#include "display/DgData.h" // GDM_GDSCLOSED
#include "foundation/qt/QtForms.h" // window placement
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "raster/DGdsRas.h"
#include "raster/RastrObjA_Base.h"
#include "shell/ShellWindows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

namespace {

constexpr const char* FormSection = "ActRas";
// Column 0 is the row number and 1 to 3 are the flags; the delegate also tests 1 and 2 directly,
// so moving a column means changing it there too.
constexpr int ColAktivni = 1, ColJmeno = 4;

// The flag columns: a square box in the cell (framed only in the active column), crossed when set.
class TFlagDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the dialog's records, not a copy, so a change of the active raster
    // shows at the next repaint without touching the table items.
    TFlagDelegate(const std::vector<TActRasRec>& Zaznamy, QObject* Parent)
        : QStyledItemDelegate(Parent), FZaznamy(Zaznamy) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        const size_t row = static_cast<size_t>(index.row());
        // Zavren erases the record before the table row, so a paint in between may ask for a row
        // past the end.
        if (row >= FZaznamy.size())
            return;
        const TActRasRec& r = FZaznamy[row];
        const bool flag = index.column() == 1 ? r.Aktivni : index.column() == 2 ? r.Transf : r.Posun;
        // The square takes the cell height less 3 pixels at the top and bottom and is centred: a
        // cell 46 wide and 24 high gets a side of 18, placed 14 from the left.
        QRect box = option.rect.adjusted(0, 3, 0, -3);
        const int side = box.height();
        box = QRect(box.left() + (box.width() - side) / 2, box.top(), side, side);
        const bool selected = option.state & QStyle::State_Selected;
        // The view paints its other cells with the same painter, so pen and brush are restored
        // afterwards.
        p->save();
        const QColor c = option.palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText);
        p->setPen(QPen(c, 1));
        p->setBrush(Qt::NoBrush);
        if (index.column() == ColAktivni)
            p->drawRect(box);
        if (flag) {
            const QRect x = box.adjusted(3, 3, -3, -3);
            p->setPen(QPen(c, 2));
            p->drawLine(x.topLeft(), x.bottomRight());
            p->drawLine(x.topRight(), x.bottomLeft());
        }
        p->restore();
    }

private:
    const std::vector<TActRasRec>& FZaznamy;
};

} // namespace

std::vector<TActRasRec> AktRastry(const TGDBroker& Bro, const TGDSource* Aktivni) {
    std::vector<TActRasRec> r;
    for (TGDSource* g : Bro.GDS_L) {
        if (!NabizenyZdroj(*g) || g->SourceType() != "Bitmap Ras")
            continue;
        // The type name is only text; the cast proves that the source really is a TGdsRast before
        // its bitmap is asked for.
        auto* ras = dynamic_cast<TGdsRast*>(g);
        if (!ras)
            continue;
        TActRasRec z;
        // Compared by address, so a null or unlisted Aktivni leaves all the records unmarked.
        z.Aktivni = g == Aktivni;
        // A source without a bitmap is still listed, with both marks off.
        if (const TBaseBitmap* b = ras->Ras()) {
            z.Transf = b->JeTransformace();
            z.Posun = b->JePosun();
        }
        z.Ras = ras;
        z.Jmeno = g->SourceName();
        r.push_back(std::move(z));
    }
    return r;
}

// The raster passed in is the choice from the start, so OK without any click returns it unchanged,
// even when it is not among the listed ones.
TFActRas::TFActRas(TGDBroker& Bro, TGDSource* Ras, QWidget* Owner)
    : QDialog(Owner, Qt::Tool), gdm(AktRastry(Bro, Ras)), arrr(Ras) {
    setObjectName("ActRas");
    const bool en = Disp().ShellSettings.English;
    setWindowTitle(en ? "Rasters" : "Rastry");
    setSizeGripEnabled(true);
    setMinimumSize(320, 120);
    auto* lay = new QVBoxLayout(this);
    Grid1 = new QTableWidget(static_cast<int>(gdm.size()), 5, this);
    Grid1->setHorizontalHeaderLabels(
        {"", QString::fromUtf8(en ? "Active" : "Aktivní"), "Transf", "Posun", en ? "File" : "Soubor"});
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    const int widths[] = {30, 46, 48, 43, 206};
    for (int c = 0; c < 5; ++c)
        Grid1->setColumnWidth(c, widths[c]);
    int nejdelsi = 0;
    for (size_t i = 0; i < gdm.size(); ++i) {
        const int row = static_cast<int>(i);
        Grid1->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        // The flag cells stay empty because the delegate draws them from the records.
        for (int c = 1; c < 4; ++c)
            Grid1->setItem(row, c, new QTableWidgetItem);
        const QString jmeno = QString::fromStdString(gdm[i].Jmeno);
        Grid1->setItem(row, ColJmeno, new QTableWidgetItem(jmeno));
        nejdelsi = std::max(nejdelsi, Grid1->fontMetrics().horizontalAdvance(jmeno + ' '));
    }
    // Replaces the 206 set above: the longest name decides, but at least 240 pixels.
    Grid1->setColumnWidth(ColJmeno, std::max(nejdelsi, 240));
    auto* flags = new TFlagDelegate(gdm, Grid1);
    for (int c = 1; c < 4; ++c)
        Grid1->setItemDelegateForColumn(c, flags);
    // The first row becomes current, whichever raster is active; a single press on its active cell
    // then chooses it.
    if (!gdm.empty())
        Grid1->setCurrentCell(0, ColAktivni);
    lay->addWidget(Grid1);
    auto* dole = new QHBoxLayout;
    BitBtn1 = new QPushButton("OK", this);
    BitBtn2 = new QPushButton(en ? "Cancel" : QString::fromUtf8("Storno"), this);
    dole->addStretch();
    dole->addWidget(BitBtn1);
    dole->addWidget(BitBtn2);
    lay->addLayout(dole);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The first press on another row only selects it, so the double click lets the user choose in
    // one gesture.
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col == ColAktivni)
            Vyber(row);
    });
    // Mouse presses arrive at the viewport and keys at the table itself, so the filter is needed
    // on both.
    Grid1->viewport()->installEventFilter(this);
    Grid1->installEventFilter(this);
    // The pointer form of any_cast yields null for a payload of another type instead of throwing,
    // and such a message is ignored.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == GDM_GDSCLOSED)
            if (const auto* g = std::any_cast<TGDSource*>(&m.LParam); g && *g)
                Zavren(*g);
    });
    ReadWindowPlacement(*this, FormSection, {fpState, fpSize, fpLocation});
}

TFActRas::~TFActRas() {
    // The handler captures this dialog, so it has to be off the bus before the members are gone.
    platform::MessageBus().Unregister(FReceiver);
    WriteWindowPlacement(*this, FormSection);
}

// A source freed while the chooser shows is no longer offered, nor returned.
void TFActRas::Zavren(const TGDSource* g) {
    // The pointer is only compared, never followed. With the choice cleared, OK returns null
    // unless another raster is chosen.
    if (arrr == g)
        arrr = nullptr;
    for (size_t i = 0; i < gdm.size(); ++i)
        if (gdm[i].Ras == g) {
            // The rows after the removed one get new numbers: with the second of four closed, 3
            // and 4 become 2 and 3.
            gdm.erase(gdm.begin() + static_cast<std::ptrdiff_t>(i));
            Grid1->removeRow(static_cast<int>(i));
            for (int row = static_cast<int>(i); row < Grid1->rowCount(); ++row)
                Grid1->item(row, 0)->setText(QString::number(row + 1));
            return;
        }
}

void TFActRas::Vyber(int32_t Row) {
    // An empty table reports -1 as its current row, which ends here.
    if (Row < 0 || static_cast<size_t>(Row) >= gdm.size())
        return;
    for (TActRasRec& r : gdm)
        r.Aktivni = false;
    gdm[static_cast<size_t>(Row)].Aktivni = true;
    arrr = gdm[static_cast<size_t>(Row)].Ras;
    // No table item has changed, so the view would not repaint the crosses by itself.
    Grid1->viewport()->update();
}

// A press in the active column of the row already selected, or the space key in that column, chooses it.
bool TFActRas::eventFilter(QObject* Object, QEvent* Event) {
    // The filter sees the press before the table does, so currentRow is still the old row: the
    // first press selects, the next one chooses. The event then goes on to the table as usual.
    if (Object == Grid1->viewport() && Event->type() == QEvent::MouseButtonPress) {
        const QModelIndex i = Grid1->indexAt(static_cast<QMouseEvent*>(Event)->position().toPoint());
        if (i.isValid() && i.column() == ColAktivni && i.row() == Grid1->currentRow())
            Vyber(i.row());
    } else if (Object == Grid1 && Event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space) {
        if (Grid1->currentColumn() == ColAktivni)
            Vyber(Grid1->currentRow());
        // The space key is consumed in every column, so the table never applies its own meaning to
        // it.
        return true;
    }
    return QDialog::eventFilter(Object, Event);
}

namespace {

// The chooser while it runs.
TFActRas*& Bezici() {
    static TFActRas* w = nullptr;
    return w;
}

class TActRasShellWindow : public TActRasWindow {
public:
    // The chooser needs the broker and the raster: it runs only through VyberAktRastr.
    void Show() override {}
    // Ends the modal loop as Cancel does, so the waiting VyberAktRastr returns false and leaves
    // the caller's raster alone.
    void Hide() override {
        if (TFActRas* w = Bezici())
            w->reject();
    }
    bool Showing() const override { return Bezici() != nullptr; }
    bool VyberAktRastr(TGDBroker& Bro, TGDSource*& Ras) override {
        // The qualification is needed: the bare name would find this method and call it without
        // end.
        const bool ok = tarvo::VyberAktRastr(Bro, Ras);
        // Called after OK, after Cancel and also when a chooser was already running.
        if (OnHide)
            OnHide();
        return ok;
    }
};

} // namespace

bool VyberAktRastr(TGDBroker& Bro, TGDSource*& Raster) {
    if (Bezici())
        return false;
    TFActRas w(Bro, Raster, TQtPlacementTarget::MainForm());
    // Points to a local object, so it is cleared as soon as the loop ends.
    Bezici() = &w;
    const bool ok = ExecDialog(w) == QDialog::Accepted;
    Bezici() = nullptr;
    if (ok)
        Raster = w.Vybrany();
    return ok;
}

void RegisterActRasWindow(TShellWindows& Windows) {
    Windows.Register(TWinClass::TFActRas, [] { return std::make_unique<TActRasShellWindow>(); });
}

} // namespace tarvo
