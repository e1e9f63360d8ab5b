/*
 * Shows the drawing sources of one map view as rows the user can reorder and switch, and writes
 * them back into the view's parameters on request. RadkyZdroju takes a snapshot of the sources,
 * the window's handlers edit just those copies in Radky, and PouzijRadky carries them over. Vypln
 * rebuilds the grid from Radky, so a grid row and an index into Radky have to mean the same
 * source. A source or the view may go while the window is open, so handlers compare the row's
 * handle before touching its source and ask ViewZije before changing the view. FByl collects
 * whether anything was applied, and closeEvent turns it into a redraw.
 */
#include "appearance/qt/ActGDS.h"

#include "appearance/qt/UVyplneObj.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h" // GdsvHidden, GdsvSnap, GDM_ROTATION
#include "display/DgData.h"
#include "foundation/qt/QtLoops.h" // ExecMenu
#include "jobs/LstBroDS.h" // GDM_RASTERCLOSED
#include "platform/Messages.h"
#include "raster/DGdsRas_Wms.h" // TGdsRasWms
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

using platform::MessageBus;

namespace {

// The guarded pointer becomes null by itself when the window is deleted, so a freed window is
// never returned.
QPointer<TFActGds>& Okno() {
    static QPointer<TFActGds> w;
    return w;
}

QString U(const std::string& s) {
    return QString::fromStdString(s);
}

// The values are grid column numbers; they have to keep the order of the header labels in the
// constructor and of the cells built in Vypln.
enum TSloupec { cPoradi, cVidet, cTyp, cNazev, cSoubor };

// Every repaint sorts the view's list anew, so a source's parameters are looked up where they are used.
TGdsVParam* ParamOf(TGDView& view, const TGDSource* g) {
    // A source that the view does not list has a negative index and gives null; both callers test
    // for it.
    const int32_t i = view.IndexOfGds(g);
    return i < 0 ? nullptr : view.ParView()->GDSV[size_t(i)].get();
}

} // namespace

std::vector<TZdrojRadek> RadkyZdroju(TGDBroker& broker, TGDView& view) {
    std::vector<TZdrojRadek> rows;
    for (TGDSource* g : broker.GDS_L) {
        if (!g || SourceTypeHas(g->SourceType(), "EDIT") || (g->DSFlag & DsfKeepHidden))
            continue;
        TZdrojRadek r;
        r.Gds = g;
        r.Handle = g->GdsHandle();
        r.Index = view.IndexOfGds(g);
        // Index 3 gives Poradi 3; index -1 gives 0xFFFF, which sorts behind the listed sources and
        // is shown as a blank cell.
        r.Poradi = r.Index >= 0 ? uint16_t(r.Index) : uint16_t(0xFFFF);
        // Without parameters both flags keep their default false, so the row shows as neither
        // visible nor snapping.
        if (const TGdsVParam* p = ParamOf(view, g)) {
            r.Videt = !(p->Stat & GdsvHidden);
            r.Najizdet = p->Stat & GdsvSnap;
        }
        // A read-only "Bitmap WMS" becomes " Bitmap". Types that share their first six characters
        // and their writability get the same text, and TypViditelny then switches them together.
        r.Typ = (g->Gds_RO() ? " " : "+") + g->SourceType().substr(0, 6);
        const auto* wms = g->SourceType() == "Bitmap WMS" ? dynamic_cast<const TGdsRasWms*>(g) : nullptr;
        r.Nazev = wms ? "WMS: " + wms->WmsI() : g->SName();
        r.Soubor = g->SourceName();
        rows.push_back(std::move(r));
    }
    // The sort is stable, so the sources outside the view, all with 0xFFFF, keep the broker's
    // order among themselves.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TZdrojRadek& a, const TZdrojRadek& b) { return a.Poradi < b.Poradi; });
    return rows;
}

bool PouzijRadky(TGDView& view, const std::vector<TZdrojRadek>& rows) {
    bool changed = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TZdrojRadek& r = rows[i];
        // The rows are a snapshot, so the source is looked up again by its handle and has to be
        // the same object; otherwise the row is skipped. A skipped row still uses up its position,
        // which leaves a gap in the weights but not a wrong order.
        TGdsVParam* param = GdsFromHandle(r.Handle) == r.Gds ? ParamOf(view, r.Gds) : nullptr;
        if (!param)
            continue;
        TGdsVParam& p = *param;
        p.Vaha2 = uint16_t(i);
        // Poradi is the position from when the rows were built. With A, B, C at 0, 1, 2 and C
        // dragged to the top, C compares 0 with 2, A 1 with 0 and B 2 with 1, so the view is
        // marked unsorted.
        if (i != r.Poradi) {
            view.GDSSorted = false;
            changed = true;
        }
        // Snapping is written without setting the result: a call that alters nothing else returns
        // false.
        p.Stat = r.Najizdet ? uint16_t(p.Stat | GdsvSnap) : uint16_t(p.Stat & ~GdsvSnap);
        // One flag says visible and the other hidden, so equal values mean that they disagree.
        // Wanted visible (true) with the hidden bit set (true) flips the bit; wanted visible with
        // the bit clear leaves it.
        if (r.Videt == bool(p.Stat & GdsvHidden)) {
            p.Stat ^= GdsvHidden;
            changed = true;
            view.SetJeFit(false);
        }
    }
    return changed;
}

TFActGds::TFActGds(TGDView& view) : QWidget(nullptr, Qt::Tool), FView(&view), FBroker(view.BRO()) {
    setObjectName("FActGds");
    // Closing deletes the window, so nothing may rely on it after close() once control is back in
    // the event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(400, 120);
    auto* top = new QVBoxLayout(this);
    Grid = new QTableWidget(0, 5, this);
    Grid->setHorizontalHeaderLabels({"", QString::fromUtf8("Vidět"), "Typ", QString::fromUtf8("Název"), "Soubor"});
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events arrive at the table's viewport and key events at the table itself, so
    // eventFilter has to watch both.
    Grid->viewport()->installEventFilter(this);
    Grid->installEventFilter(this);
    top->addWidget(Grid, 1);
    auto* panel = new QHBoxLayout;
    ChbNajizdet = new QCheckBox(QString::fromUtf8("Najíždět"), this);
    BtnVlastnosti = new QPushButton(QString::fromUtf8("&Vlastnosti"), this);
    BtnVlastnosti->setToolTip(QString::fromUtf8("Nastavení vlastností vybraného datového zdroje"));
    BtnVyplne = new QPushButton(QString::fromUtf8("Výplně QYO"), this);
    BtnVyplne->hide();
    BtnOK = new QPushButton("OK", this);
    BtnPrekresli = new QPushButton(QString::fromUtf8("Překresli"), this);
    BtnPrekresli->setEnabled(false);
    BtnStorno = new QPushButton("Storno", this);
    for (QWidget* w : std::initializer_list<QWidget*>{ChbNajizdet, BtnVlastnosti, BtnVyplne, BtnOK, BtnPrekresli,
                                                      BtnStorno})
        panel->addWidget(w);
    top->addLayout(panel);
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] { VyberRadek(); });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col == cVidet)
            PrepniViditelnost(row);
    });
    // The signal is clicked, not toggled: VyberRadek sets the box by program when the row changes,
    // and that must not write into a row.
    connect(ChbNajizdet, &QCheckBox::clicked, this, [this](bool on) {
        if (const int r = Grid->currentRow(); r >= 0 && r < int(Radky.size()))
            Radky[size_t(r)].Najizdet = on;
    });
    connect(BtnVlastnosti, &QPushButton::clicked, this, [this] { Vlastnosti(); });
    connect(BtnVyplne, &QPushButton::clicked, this, [this] { Vyplne(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { Ok(); });
    connect(BtnPrekresli, &QPushButton::clicked, this, [this] { Prekresli(); });
    connect(BtnStorno, &QPushButton::clicked, this, [this] { close(); });
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu m;
        const int r = Grid->currentRow();
        m.addAction(QString::fromUtf8("Nový výběr"), this, [this] { VsechnyViditelne(false); });
        m.addAction(QString::fromUtf8("Vybrat vše"), this, [this] { VsechnyViditelne(true); });
        if (r >= 0 && r < int(Radky.size())) {
            const std::string typ = Radky[size_t(r)].Typ;
            m.addAction(U("+ Typ=" + typ), this, [this, typ] { TypViditelny(typ, true); });
            m.addAction(U("- Typ=" + typ), this, [this, typ] { TypViditelny(typ, false); });
            if (BtnVlastnosti->isEnabled())
                m.addAction(QString::fromUtf8("Vlastnosti"), this, [this] { Vlastnosti(); });
        }
        ExecMenu(m, Grid->viewport()->mapToGlobal(at));
    });
    // The fills window is given this receiver's id in Vyplne. The message has to carry a bool,
    // since any_cast throws on another type.
    FReceiver = MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == GDM_FILLSCLOSED)
            VyplneZavreny(std::any_cast<bool>(m.LParam));
    });
    // Without a broker the rows stay empty, and Start then closes the window.
    if (FBroker)
        Radky = RadkyZdroju(*FBroker, view);
    Vypln();
}

TFActGds::~TFActGds() {
    // Unregistered first, because the registered handler captures this window.
    MessageBus().Unregister(FReceiver);
    if (FVyplne) {
        FVyplne->hide();
        FVyplne->deleteLater();
    }
}

// Okno is cleared here and not left to the deletion, which comes later: a request in between would
// still find the closing window and open nothing.
void TFActGds::closeEvent(QCloseEvent* e) {
    // Closed, the window is freed: another request makes a new one. What was applied is shown by every form,
    // unless the program is ending.
    if (Okno() == this)
        Okno() = nullptr;
    const TMainPom* pom = MainPomPtr();
    if (FByl && ViewZije() && !(pom && pom->Koncim)) {
        MessageBus().PostToAllForms(GDM_ROTATION, 0, FView);
        FView->Invalidate();
    }
    // Cleared so that a further close event does not post the redraw again.
    FByl = false;
    QWidget::closeEvent(e);
}

bool TFActGds::ViewZije() const {
    // The program's broker that the view was in, and the view still in it.
    const TMainPom* pom = MainPomPtr();
    // The order matters: the stored broker pointer is first compared with the program's current
    // one and dereferenced only when they match. The view is looked up by address, without being
    // touched.
    return FBroker && pom && pom->GDB.get() == FBroker && FBroker->HasView(FView);
}

void TFActGds::Vypln() {
    Grid->setRowCount(int(Radky.size()));
    for (int i = 0; i < int(Radky.size()); ++i) {
        const TZdrojRadek& r = Radky[size_t(i)];
        // The number shown is the position at the time of the snapshot, so after a drag it still
        // tells where the row came from.
        const QString cells[] = {r.Poradi == 0xFFFF ? QString() : QString::number(r.Poradi),
                                 r.Videt ? "X" : "", U(r.Typ), U(r.Nazev), U(r.Soubor)};
        for (int c = 0; c < 5; ++c) {
            auto* it = new QTableWidgetItem(cells[c]);
            if (c == cVidet)
                it->setTextAlignment(Qt::AlignCenter);
            // The table owns the item and deletes the one it replaces, so refilling does not leak.
            Grid->setItem(i, c, it);
        }
    }
    Grid->resizeColumnsToContents();
    Grid->setColumnWidth(cSoubor, std::max(Grid->columnWidth(cSoubor), 200));
}

void TFActGds::Start() {
    if (Radky.empty()) {
        close();
        return;
    }
    setWindowTitle(U("Datové zdroje v okně " + FView->ViewName));
    // Choosing the first cell fires currentCellChanged, and VyberRadek thereby sets the box and
    // the buttons for that row.
    Grid->setCurrentCell(0, cVidet);
    show();
    raise();
}

void TFActGds::VyberRadek() {
    const int r = Grid->currentRow();
    const bool valid = r >= 0 && r < int(Radky.size());
    ChbNajizdet->setChecked(valid && Radky[size_t(r)].Najizdet);
    // ZdrojZije also checks the range, so it has to stand before the indexing. The source needs a
    // properties dialog or a parameter editor, and had to be in the view when the rows were built.
    BtnVlastnosti->setEnabled(ZdrojZije(r) && (Radky[size_t(r)].Gds->SetGdsPar || Radky[size_t(r)].Gds->FeatProc1()) &&
                              Radky[size_t(r)].Index >= 0);
    BtnVyplne->setVisible(ZdrojZije(r) && Radky[size_t(r)].Gds->SourceType() == "DKMO");
}

void TFActGds::Vyplne() {
    const int r = Grid->currentRow();
    // One fills window at a time: a second request is ignored until the first has really been
    // deleted.
    if (!ZdrojZije(r) || FVyplne)
        return;
    FVyplne = new TFVyplnObj(FReceiver);
    FVyplne->SetFGds(Radky[size_t(r)].Gds);
    FVyplne->move(pos());
    hide();
    FVyplne->show();
}

TFVyplnObj* TFActGds::VyplneOkno() const {
    return FVyplne.data();
}

// Answers the message that the fills window has closed. The deletion is deferred, and FVyplne
// becomes null only when it happens.
void TFActGds::VyplneZavreny(bool ok) {
    if (isHidden())
        show();
    if (FVyplne)
        FVyplne->deleteLater();
    if (ok)
        MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
}

void TFActGds::PresunRadek(int from, int to) {
    const int n = int(Radky.size());
    if (from < 0 || from >= n || to < 0 || to >= n)
        return;
    // Neighbours are swapped step by step so that the rows between keep their order. Moving 0 to 2
    // in A, B, C gives B, A, C and then B, C, A; one direct swap would give C, B, A.
    for (int i = from; i != to; i += to > from ? 1 : -1)
        std::swap(Radky[size_t(i)], Radky[size_t(i + (to > from ? 1 : -1))]);
    Vypln();
    Grid->setCurrentCell(to, cPoradi);
}

void TFActGds::PrepniViditelnost(int row) {
    // Also catches the row -1 that the space key passes when no cell is current.
    if (row < 0 || row >= int(Radky.size()))
        return;
    Radky[size_t(row)].Videt = !Radky[size_t(row)].Videt;
    Grid->item(row, cVidet)->setText(Radky[size_t(row)].Videt ? "X" : "");
    BtnPrekresli->setEnabled(true);
}

void TFActGds::VsechnyViditelne(bool on) {
    for (TZdrojRadek& r : Radky)
        r.Videt = on;
    Vypln();
}

void TFActGds::TypViditelny(const std::string& typ, bool on) {
    for (TZdrojRadek& r : Radky)
        if (r.Typ == typ)
            r.Videt = on;
    Vypln();
}

bool TFActGds::ZdrojZije(int r) const {
    return r >= 0 && r < int(Radky.size()) && GdsFromHandle(Radky[size_t(r)].Handle) == Radky[size_t(r)].Gds;
}

void TFActGds::Vlastnosti() {
    const int r = Grid->currentRow();
    if (!ZdrojZije(r))
        return;
    // The dialog's event loop may delete this window, so the guard is tested before any member is
    // touched again.
    QPointer<TFActGds> self(this);
    // The source's own dialog runs the loop: a close asked meanwhile waits until it returns.
    FVlastnosti = true;
    // The source's editor of its view parameters, else its own properties.
    TGDSource& g = *Radky[size_t(r)].Gds;
    const bool changed = g.FeatProc1() ? ViewZije() && EditViewParams(*FView, g) : g.SetGdsParam(1, 0);
    if (!self)
        return;
    FVlastnosti = false;
    if (FZavrit) {
        close();
        return;
    }
    // The source may have been closed while its dialog ran.
    if (!ZdrojZije(r))
        return;
    Grid->setCurrentCell(r, cVidet);
    if (changed) {
        // These properties are changed already, without Pouzij, so the redraw is due on closing
        // even after Storno.
        FByl = true;
        BtnPrekresli->setEnabled(true);
    }
}

void TFActGds::Pouzij() {
    if (!ViewZije())
        return;
    // PouzijRadky stands on the left on purpose: with FByl first, the short circuit would skip
    // applying the rows once something had been applied.
    FByl = PouzijRadky(*FView, Radky) || FByl;
    if (TMainPom* pom = MainPomPtr())
        pom->SetIsWmsFeatureInfoX();
}

void TFActGds::Ok() {
    for (QWidget* b : std::initializer_list<QWidget*>{BtnOK, BtnPrekresli, BtnStorno, BtnVlastnosti})
        b->setEnabled(false);
    Pouzij();
    MessageBus().Post(MessageBus().MainWindow(), GDM_RASTERCLOSED);
    // The redraw of the view is left to closeEvent, which posts it when FByl is set.
    close();
}

void TFActGds::Prekresli() {
    for (QWidget* b : std::initializer_list<QWidget*>{BtnOK, BtnPrekresli, BtnStorno})
        b->setEnabled(false);
    Pouzij();
    if (ViewZije()) {
        MessageBus().PostToAllForms(GDM_ROTATION, 0, FView);
        MessageBus().Post(MessageBus().MainWindow(), GDM_RASTERCLOSED);
        FView->Invalidate();
    }
    // BtnPrekresli stays disabled until another change enables it.
    for (QWidget* b : std::initializer_list<QWidget*>{BtnOK, BtnStorno})
        b->setEnabled(true);
}

bool TFActGds::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Taken before the table sees them, because it would use both keys for its own selection.
        if (k->key() == Qt::Key_Space || (k->key() == Qt::Key_A && (k->modifiers() & Qt::ControlModifier))) {
            keyPressEvent(const_cast<QKeyEvent*>(k));
            return true;
        }
    }
    if (watched != Grid->viewport())
        return QWidget::eventFilter(watched, event);
    // The filter runs before the table moves its current row, so the first press on another row
    // only chooses it and the next one on its visibility cell switches it.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(event);
        const QModelIndex at = Grid->indexAt(m->position().toPoint());
        // A press on the visibility of the row already chosen switches it.
        if (at.isValid() && at.column() == cVidet && at.row() == Grid->currentRow())
            PrepniViditelnost(at.row());
        FTazeny = at.isValid() && at.column() == cPoradi ? at.row() : -1;
    } else if (event->type() == QEvent::MouseMove && FTazeny >= 0) {
        const QModelIndex at = Grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // The dragged row follows the pointer one crossing at a time; FTazeny takes the new row so
        // that the next move starts from there.
        if (at.isValid() && at.row() != FTazeny) {
            PresunRadek(FTazeny, at.row());
            FTazeny = at.row();
        }
        // Swallowed, so that the table does not change its selection during the drag.
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        FTazeny = -1;
    }
    return QWidget::eventFilter(watched, event);
}

void TFActGds::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space)
        PrepniViditelnost(Grid->currentRow());
    else if (e->key() == Qt::Key_A && (e->modifiers() & Qt::ControlModifier))
        VsechnyViditelne(true);
    else
        QWidget::keyPressEvent(e);
}

bool ZobrazZdrojeOkna(TGDView& view) {
    // An open window is left as it is, even when the request is for another view.
    if (!Okno()) {
        Okno() = new TFActGds(view);
        // With no rows Start closes the window at once and Okno is null again, so it must not be
        // used after this call.
        Okno()->Start();
    }
    return false;
}

void TFActGds::Zavri() {
    if (FVlastnosti)
        FZavrit = true;
    else
        close();
}

void ZavriZdrojeOkna() {
    if (Okno())
        Okno()->Zavri();
}

TFActGds* ActGdsOkno() {
    return Okno().data();
}

} // namespace tarvo
