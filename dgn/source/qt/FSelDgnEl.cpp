/*
 * Lets the user describe which elements of a DGN drawing to select and turns the answer into a
 * selection definition. Attaching a drawing marks the levels and types it uses, and the user then
 * changes the marks in a level grid, check lists and spin boxes. A group takes part in the result
 * just when its own check box is on. OK gathers the marks into one TSelDgnVolba, builds the shared
 * definition from it, posts GDM_SELDEFCMD with Cmd to the main window and closes the dialog. The
 * grid widget handles mouse, keys and painting, while the selected levels live in its Grid member.
 */
#include "dgn/source/qt/FSelDgnEl.h"

#include "dgn/model/DgnObjN.h"
#include "display/DgData_SelDef.h" // SharedDefD
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr int32_t SelBunka = 22; // pixels of a grid cell

// A group whose check box shows or hides its content.
QGroupBox* SelSkupina(const QString& title, QWidget* content, QWidget* parent) {
    auto* g = new QGroupBox(title, parent);
    g->setCheckable(true);
    g->setChecked(false);
    auto* l = new QVBoxLayout(g);
    l->addWidget(content);
    // The toggled signal comes with a change of state, so the hidden start is set by hand to match
    // the unchecked box.
    content->setVisible(false);
    QObject::connect(g, &QGroupBox::toggled, content, &QWidget::setVisible);
    return g;
}

void SelZaskrtni(QListWidget* l, int row, bool on) {
    l->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

} // namespace

TDgnLvlGridW::TDgnLvlGridW(QWidget* parent) : QWidget(parent) {
    // Strong focus lets both a click and Tab bring the keyboard here; the custom menu policy turns
    // a right click into the signal that the dialog answers with its menu.
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

QSize TDgnLvlGridW::sizeHint() const {
    return {TDgnLvlGrid::Rozmer * SelBunka + 1, TDgnLvlGrid::Rozmer * SelBunka + 1};
}

QRect TDgnLvlGridW::RectBunky(int32_t Row, int32_t Col) const {
    return {Col * SelBunka, Row * SelBunka, SelBunka, SelBunka};
}

bool TDgnLvlGridW::Bunka(const QPoint& p, int32_t& Row, int32_t& Col) const {
    // Integer division rounds towards zero, so without this test a point at -5 would count as cell
    // 0. Inside the grid the point (50, 30) gives column 50 / 22 = 2 and row 30 / 22 = 1.
    if (p.x() < 0 || p.y() < 0)
        return false;
    Row = p.y() / SelBunka;
    Col = p.x() / SelBunka;
    return Row < TDgnLvlGrid::Rozmer && Col < TDgnLvlGrid::Rozmer;
}

void TDgnLvlGridW::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int32_t r = 0; r < TDgnLvlGrid::Rozmer; ++r)
        for (int32_t c = 0; c < TDgnLvlGrid::Rozmer; ++c) {
            const QRect q = RectBunky(r, c);
            const int32_t l = TDgnLvlGrid::Vrstva(r, c);
            // Level l is kept in bit l - 1. A cell whose level is 0 stands for no level: it is
            // drawn unselected and without a number, and the test of l comes first so that bit -1
            // is not asked for.
            const bool sel = l && Grid.FLvl.test(static_cast<size_t>(l - 1));
            p.fillRect(q, sel ? Qt::black : palette().button().color());
            p.setPen(Qt::gray);
            // A one pixel pen draws the right and bottom edges one pixel outside the rectangle, so
            // it is shrunk to keep the frame within its cell.
            p.drawRect(q.adjusted(0, 0, -1, -1));
            if (l) {
                p.setPen(sel ? Qt::white : Qt::black);
                p.drawText(q, Qt::AlignCenter, QString::number(l));
            }
            if (hasFocus() && r == FRow && c == FCol) {
                p.setPen(Qt::DotLine);
                p.drawRect(q.adjusted(1, 1, -2, -2));
            }
        }
}

void TDgnLvlGridW::mousePressEvent(QMouseEvent* e) {
    int32_t r = 0, c = 0;
    if (e->button() != Qt::LeftButton || !Bunka(e->position().toPoint(), r, c))
        return QWidget::mousePressEvent(e);
    // The clicked cell also becomes the focused one, so the arrow keys and Space go on from there.
    FRow = r;
    FCol = c;
    Grid.Stisk(r, c, e->modifiers() & Qt::ShiftModifier);
    update();
}

void TDgnLvlGridW::mouseMoveEvent(QMouseEvent* e) {
    int32_t r = 0, c = 0;
    // In a move event button() is empty, so the held button is read from buttons(). Points outside
    // the cells are skipped, and the drag goes on when the mouse comes back.
    if ((e->buttons() & Qt::LeftButton) && Bunka(e->position().toPoint(), r, c)) {
        Grid.Tah(r, c);
        update();
    }
}

void TDgnLvlGridW::mouseReleaseEvent(QMouseEvent* e) {
    Grid.Uvolni();
    QWidget::mouseReleaseEvent(e);
}

void TDgnLvlGridW::keyPressEvent(QKeyEvent* e) {
    const int32_t last = TDgnLvlGrid::Rozmer - 1;
    switch (e->key()) {
    case Qt::Key_Space:
        Grid.Prepni(FRow, FCol);
        break;
    case Qt::Key_Left:
        FCol = std::max(0, FCol - 1);
        break;
    case Qt::Key_Right:
        FCol = std::min(last, FCol + 1);
        break;
    case Qt::Key_Up:
        FRow = std::max(0, FRow - 1);
        break;
    case Qt::Key_Down:
        FRow = std::min(last, FRow + 1);
        break;
    default:
        // Other keys go to the base class, which leaves them unhandled so that the dialog can
        // still react to Escape and Enter.
        return QWidget::keyPressEvent(e);
    }
    update();
}

TFSelDgnEl::TFSelDgnEl(QWidget* owner) : QDialog(owner) {
    setObjectName("FSelDgnEl");
    setWindowTitle("Výběr objektů ");
    LstB = new TDgnLvlGridW;
    GbVrstvy = SelSkupina("&Vrstvy", LstB, this);

    SelTypList = new QListWidget;
    SelTypList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list keeps the order of SelTyp, so a row number is also the bit number in TSelTypSet.
    // Sorting or filtering the list would break PouziteTypy and OkClick.
    for (const TSelDgnTyp& t : SelTyp) {
        auto* i = new QListWidgetItem(t.Name, SelTypList);
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(Qt::Unchecked);
    }
    GbTypu = SelSkupina("&Typu", SelTypList, this);

    auto* vl = new QWidget;
    auto* vg = new QGridLayout(vl);
    CbBarva = new QCheckBox("&Barva", vl);
    CbStyl = new QCheckBox("S&tyl", vl);
    CbSila = new QCheckBox("&Síla", vl);
    edBarva = new QSpinBox(vl);
    edBarva->setRange(0, 255);
    edStyl = new QSpinBox(vl);
    edStyl->setRange(0, 9);
    edSila = new QSpinBox(vl);
    edSila->setRange(0, 99);
    int row = 0;
    for (auto [cb, ed] : {std::pair{CbBarva, edBarva}, {CbStyl, edStyl}, {CbSila, edSila}}) {
        vg->addWidget(cb, row, 0);
        vg->addWidget(ed, row++, 1);
        // Each value stays hidden until its own check box is on, and OkClick reads it under the
        // same condition.
        ed->setVisible(false);
        connect(cb, &QCheckBox::toggled, ed, &QWidget::setVisible);
    }
    GbVlastnosti = SelSkupina("Vl&astností", vl, this);

    CbCell = new QCheckBox("Názvy Cell", this);
    CellList = new QListWidget(this);
    connect(CbCell, &QCheckBox::toggled, this, [this](bool on) { NaplnCell(on); });

    OkBtn = new QPushButton("OK", this);
    CancelBtn = new QPushButton("Storno", this);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });

    connect(LstB, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m(this);
        m.addAction("Vyber vše", this, [this] { VyberVse(); });
        m.addAction("Zruš výběr", this, [this] { ZrusVyber(); });
        m.addAction("Použité vrstvy", this, [this] { PouziteVrstvy(); });
        ExecMenu(m, LstB->mapToGlobal(p));
    });
    connect(SelTypList, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m(this);
        m.addAction("Vyber vše", this, [this] { TypyVse(true); });
        m.addAction("Zruš výběr", this, [this] { TypyVse(false); });
        m.addAction("Použité typy", this, [this] { PouziteTypy(); });
        ExecMenu(m, SelTypList->mapToGlobal(p));
    });

    auto* g = new QGridLayout(this);
    g->addWidget(GbVrstvy, 0, 0);
    g->addWidget(GbTypu, 0, 1);
    g->addWidget(GbVlastnosti, 1, 0);
    auto* cells = new QVBoxLayout;
    cells->addWidget(CbCell);
    cells->addWidget(CellList);
    g->addLayout(cells, 1, 1);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(OkBtn);
    b->addWidget(CancelBtn);
    g->addLayout(b, 2, 0, 1, 2);
}

void TFSelDgnEl::SetDgn(TDgnObj* Dgn) {
    FDgn = Dgn;
    // Unchecking sends toggled just when the box was checked, so the names of the previous drawing
    // are also cleared by a direct call. With a null drawing the level and type marks stay as they
    // were.
    CbCell->setChecked(false);
    NaplnCell(false);
    if (!FDgn)
        return;
    PouziteVrstvy();
    PouziteTypy();
}

void TFSelDgnEl::VyberVse() {
    LstB->Grid.FLvl.reset();
    // Bits 0 to 62 are levels 1 to 63.
    for (size_t i = 0; i < 63; ++i)
        LstB->Grid.FLvl.set(i);
    LstB->update();
}

void TFSelDgnEl::ZrusVyber() {
    LstB->Grid.FLvl.reset();
    LstB->update();
}

void TFSelDgnEl::PouziteVrstvy() {
    if (FDgn)
        LstB->Grid.FLvl = tarvo::PouziteVrstvy(*FDgn);
    LstB->update();
}

void TFSelDgnEl::TypyVse(bool Check) {
    for (int i = 0; i < SelTypList->count(); ++i)
        SelZaskrtni(SelTypList, i, Check);
}

void TFSelDgnEl::PouziteTypy() {
    if (!FDgn)
        return;
    const TSelTypSet s = tarvo::PouziteTypy(*FDgn);
    for (int i = 0; i < SelTypList->count(); ++i)
        SelZaskrtni(SelTypList, i, s.test(static_cast<size_t>(i)));
}

void TFSelDgnEl::NaplnCell(bool On) {
    // The list is rebuilt from nothing, so switching the names off and on again loses the marks
    // made in it.
    CellList->clear();
    if (!On || !FDgn)
        return;
    for (const std::string& n : NazvyCell(*FDgn)) {
        auto* i = new QListWidgetItem(QString::fromStdString(n), CellList);
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(Qt::Unchecked);
    }
}

void TFSelDgnEl::OkClick() {
    TSelDgnVolba v;
    // A group that is off leaves its part of v as constructed. A group that is on with nothing
    // marked still hands over its empty set, which is a different answer from a group that is off.
    if (GbVrstvy->isChecked())
        v.Vrstvy = LstB->Grid.FLvl;
    if (GbTypu->isChecked()) {
        TSelTypSet t;
        for (int i = 0; i < SelTypList->count(); ++i)
            t.set(static_cast<size_t>(i), SelTypList->item(i)->checkState() == Qt::Checked);
        v.Typy = t;
    }
    if (GbVlastnosti->isChecked()) {
        v.Vlastnosti = true;
        if (CbBarva->isChecked())
            v.Barva = edBarva->value();
        if (CbStyl->isChecked())
            v.Styl = edStyl->value();
        if (CbSila->isChecked())
            v.Sila = edSila->value();
    }
    if (CbCell->isChecked()) {
        std::vector<std::string> n;
        for (int i = 0; i < CellList->count(); ++i)
            if (CellList->item(i)->checkState() == Qt::Checked)
                n.push_back(CellList->item(i)->text().toStdString());
        v.Cell = std::move(n);
    }
    // The definition is written before the message is posted, so a handler of the message finds
    // the new one. The message is posted even when there is no shared definition to fill.
    if (TSelDefParam* d = SharedDefD())
        SestavSelDef(v, *d);
    platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_SELDEFCMD, Cmd);
    accept();
}

TFSelDgnEl& SharedSelDgnEl(QWidget* Owner) {
    // The pointer becomes null when the dialog is destroyed, for example together with its owner,
    // and the next call then makes a new one. While the dialog exists, Owner is ignored.
    static QPointer<TFSelDgnEl> shared;
    if (!shared)
        shared = new TFSelDgnEl(Owner);
    return *shared;
}

} // namespace tarvo
