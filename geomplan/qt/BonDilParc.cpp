/*
 * Lets the user enter the area and the bonita code of one part of a parcel, by typing, by
 * dragging, or by measuring the area in the drawing. A change of the area goes through Soucty,
 * which computes the remainder, and then Kontrola, which judges the values and enables OK; that
 * order matters because Kontrola reads the remainder. Leaving a field runs the same checks and
 * steers the focus to the field that needs attention. The result goes to MasterForm as a
 * GDM_AREARESULT message, posted by accept or, with -1, by the destructor when nothing was
 * accepted.
 */
#include "geomplan/qt/BonDilParc.h"

#include "foundation/DSysUtil_Parcels.h" // NParCisToStrParts
#include "foundation/qt/QtLoops.h"       // ExecDrag
#include "geomplan/GpBonity.h"
#include "platform/Format.h"
#include "platform/Sound.h"
#include "workdrawing/DWorkGds_Windows.h" // WorkAppWindow

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Marks a drag of the remainder, so that the area field can tell it from other drags.
constexpr const char* ZbytekMime = "application/x-tarvo-zbytek";

QLabel* Popisek(QWidget* parent, const char* name, const char* text = "") {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    return l;
}

// Eight digits at most, so the value fits an int32_t. Drops must be enabled for the drag events to
// reach eventFilter.
QLineEdit* CiselnePole(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(8);
    e->setValidator(new QIntValidator(0, 99999999, e));
    e->setAcceptDrops(true);
    return e;
}

} // namespace

TFBonDilParc::TFBonDilParc() {
    setObjectName("FBonDilParc");
    setWindowTitle(QString::fromUtf8("Bonitní díl parcely"));
    // close() therefore destroys the dialog, and both OK and Storno end in the destructor; hide()
    // keeps it alive.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QGridLayout;
    left->addWidget(Popisek(this, "", "Celková výměra parcely"), 0, 0);
    StCela = Popisek(this, "StCela");
    left->addWidget(StCela, 0, 1);
    left->addWidget(Popisek(this, "", "Součet výměr bonitních dílů"), 1, 0);
    StSoucet = Popisek(this, "StSoucet");
    left->addWidget(StSoucet, 1, 1);
    left->addWidget(Popisek(this, "", "Zbytek k rozdělení"), 2, 0);
    StZbytek = Popisek(this, "StZbytek");
    // A label takes no focus by default. With click focus it shows up as the next widget in
    // OpustilPlochu, which then does not beep when the user reaches for the remainder.
    StZbytek->setFocusPolicy(Qt::ClickFocus);
    StZbytek->installEventFilter(this);
    left->addWidget(StZbytek, 2, 1);
    LabCisloDilu = Popisek(this, "LabCisloDilu");
    left->addWidget(LabCisloDilu, 3, 0, 1, 2);
    left->addWidget(Popisek(this, "", "Výměra dílu"), 4, 0);
    edVymDilu = CiselnePole(this, "edVymDilu");
    left->addWidget(edVymDilu, 4, 1);
    left->addWidget(Popisek(this, "", "Bonita dílu"), 5, 0);
    edBonita = CiselnePole(this, "edBonita");
    left->addWidget(edBonita, 5, 1);
    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton("OK", this);
    BtnOK->setObjectName("BtnOK");
    BtnStorno = new QPushButton("Storno", this);
    BtnStorno->setObjectName("BtnStorno");
    BtnPlocha = new QPushButton("Plocha", this);
    BtnPlocha->setObjectName("BtnPlocha");
    for (QPushButton* b : {BtnOK, BtnStorno, BtnPlocha}) {
        // Otherwise Enter in a field would also press a button of the dialog; here it is meant to
        // move the focus to the list.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    left->addLayout(buttons, 6, 0, 1, 2);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(Popisek(this, "", "Možné bonity"));
    ListBox1 = new TBonKodList(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setDragEnabled(true);
    right->addWidget(ListBox1);
    layout->addLayout(right);
    for (QLineEdit* e : {edVymDilu, edBonita}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::returnPressed, this, [this] { ListBox1->setFocus(); });
    }
    // Runs the checks of the field being left. FPresun is set while Presun moves the focus itself,
    // and such moves are ignored. The connection is kept so that the destructor can cut it.
    FFokus = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (FPresun)
            return;
        if (old == edVymDilu)
            OpustilPlochu(now);
        else if (old == edBonita)
            OpustilKod(now);
    });
    connect(BtnOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(BtnStorno, &QPushButton::clicked, this, [this] { close(); });
    connect(BtnPlocha, &QPushButton::clicked, this, [this] { Plocha(); });
    Pipni = [] { platform::Beep(); };
    // Returns whether measuring has started; without a drawing or the measuring window it is false
    // and the dialog stays visible.
    MeritPlochu = [](TGdsPoly* drawing, platform::TReceiverId master) {
        auto* plochy =
            drawing ? dynamic_cast<TFLyxPlo1*>(WorkAppWindow(TWinClass::TFLyxPlo1, true)) : nullptr;
        if (plochy)
            plochy->StartMaster(*drawing, master);
        return plochy != nullptr;
    };
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { OnMessage(m); });
}

TFBonDilParc::~TFBonDilParc() {
    // The fields go after this destructor and move the focus on their way.
    disconnect(FFokus);
    platform::MessageBus().Unregister(FReceiver);
    // Tells the master that the dialog ended without a result; after OK the values are already
    // posted and this must not follow them.
    if (!BylOK)
        platform::MessageBus().Post(MasterForm, GDM_AREARESULT, -1, int64_t(-1));
}

// An empty or unreadable field counts as 0.
int32_t TFBonDilParc::Cislo(const QLineEdit* e) const {
    return e->text().trimmed().toInt();
}

// Fills the fields once. The dialog is shown again after measuring, and without the guard
// showEvent would overwrite what the user has entered meanwhile.
void TFBonDilParc::Start() {
    if (BylStart)
        return;
    BylStart = true;
    BylOK = false;
    int32_t ku = 0;
    uint8_t dil = 0, typ = 0;
    const std::string cislo = NParCisToStrParts(WPKnN.ci2.ccN, ku, dil, typ);
    setWindowTitle(
        QString::fromStdString(platform::Format("Bonitní díl parcely %d:%d-%s", {ku, int32_t(typ), cislo})));
    StCela->setText(QString::number(WPKnN.VYMERA));
    edBonita->setText(QString::number(Bon));
    edVymDilu->setText(QString::number(Plo));
    Soucty();
    LabCisloDilu->setText(QString::fromUtf8(Plo != 0 ? "Oprava dílu" : "Nový díl"));
    Kontrola();
}

// Zbytek is more than a text on the label: Kontrola judges it and a drag of the label carries it,
// so this must run after a change of the area.
void TFBonDilParc::Soucty() {
    const int32_t plocha = Cislo(edVymDilu);
    StSoucet->setText(QString::number(BonDilSoucet(plocha, SumDil, Plo)));
    Zbytek = BonDilZbytek(WPKnN.VYMERA, Plo, SumDil, plocha);
    StZbytek->setText(QString::number(Zbytek));
}

// Result 0 enables OK. Of the others, the callers answer 1 by going to the area field and 2 by
// going to the code field.
int32_t TFBonDilParc::Kontrola() {
    const int32_t v = BonDilKontrola(Zbytek, Cislo(edVymDilu), MaklNaDil, Cislo(edBonita));
    BtnOK->setEnabled(v == 0);
    return v;
}

// The sums are refreshed in any case, but leaving for Storno or Plocha skips the check, as it
// would pull the focus away from the button. MaklNaDil is set before Kontrola because the check
// takes it into account.
void TFBonDilParc::OpustilPlochu(QWidget* next) {
    Soucty();
    if (next == BtnStorno || next == BtnPlocha)
        return;
    MaklNaDil = true;
    PoKontrole(Kontrola(), edVymDilu, 2, edBonita, next != StZbytek);
}

void TFBonDilParc::OpustilKod(QWidget* next) {
    if (next == BtnStorno)
        return;
    PoKontrole(Kontrola(), edBonita, 1, edVymDilu, next != ListBox1);
}

// Chooses the next focus: OK for 0, the other field if v is the result that concerns only that
// one, otherwise back to the field just left. Example: leaving the area with v = 2 goes to
// edBonita, with v = 1 it returns to edVymDilu.
void TFBonDilParc::PoKontrole(int32_t v, QWidget* pole, int32_t jenJine, QWidget* jine, bool pipnout) {
    if (v != 0 && pipnout)
        Pipni();
    Presun(v == 0 ? static_cast<QWidget*>(BtnOK) : v == jenJine ? jine : pole);
}

// setFocus triggers focusChanged at once; without the flag the leave handlers would run again from
// inside their own move.
void TFBonDilParc::Presun(QWidget* cil) {
    FPresun = true;
    cil->setFocus();
    FPresun = false;
}

void TFBonDilParc::PretazenKod() {
    const QListWidgetItem* item = ListBox1->currentItem();
    if (!item)
        return;
    // The code is taken from the item's user data, not from its displayed text.
    edBonita->setText(QString::number(item->data(Qt::UserRole).toInt()));
    const int32_t v = Kontrola();
    if (v == 0)
        BtnOK->setFocus();
    else if (v == 1)
        edVymDilu->setFocus();
}

void TFBonDilParc::PretazenZbytek() {
    // The remainder is read before the field changes; Soucty then computes a new one from the new
    // area.
    edVymDilu->setText(QString::number(Zbytek));
    PoPretazeniPlochy();
}

// Both fields are set before the check, so it judges the dragged pair and not a mix of new area
// and old code.
void TFBonDilParc::PretazenRadek(int32_t vymera, int32_t kod) {
    edVymDilu->setText(QString::number(vymera));
    edBonita->setText(QString::number(kod));
    PoPretazeniPlochy();
}

void TFBonDilParc::PoPretazeniPlochy() {
    MaklNaDil = true;
    Soucty();
    if (const int32_t v = Kontrola(); v == 0)
        BtnOK->setFocus();
    else if (v == 2)
        edBonita->setFocus();
}

void TFBonDilParc::Plocha() {
    // Hidden rather than closed, since closing would destroy the dialog and its receiver before
    // the measured area arrives.
    if (MeritPlochu && MeritPlochu(Gds, FReceiver))
        hide();
}

void TFBonDilParc::OnMessage(platform::TMessage& m) {
    if (m.Msg != GDM_AREARESULT || m.WParam < 0)
        return;
    show();
    edVymDilu->setText(QString::number(m.WParam));
    // With the focus here, leaving the field refreshes the sums and runs the check on the measured
    // area.
    edVymDilu->setFocus();
}

// Checks again because typing alone does not rerun Kontrola, so the state of the OK button may be
// older than the text.
void TFBonDilParc::accept() {
    Soucty();
    if (Kontrola() != 0)
        return;
    platform::MessageBus().Post(MasterForm, GDM_AREARESULT, Cislo(edVymDilu), int64_t(Cislo(edBonita)));
    // Must be set before close(), which leads to the destructor that posts -1 unless this flag is
    // set.
    BylOK = true;
    close();
}

void TFBonDilParc::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Start();
    edVymDilu->setFocus();
}

// Drags the selected cells of a view as a copy, with the view as the drag's source. Nothing
// happens without a selection or when the model supplies no data. The QDrag takes ownership of the
// data.
void KopirujTazenim(QAbstractItemView& view) {
    const QModelIndexList vybrane =
        view.selectionModel() ? view.selectionModel()->selectedIndexes() : QModelIndexList{};
    QMimeData* m = vybrane.isEmpty() ? nullptr : view.model()->mimeData(vybrane);
    if (!m)
        return;
    auto* drag = new QDrag(&view);
    drag->setMimeData(m);
    ExecDrag(*drag, Qt::CopyAction);
}

bool TFBonDilParc::eventFilter(QObject* o, QEvent* e) {
    // The remainder is dragged onto the area field once the mouse has moved far enough.
    if (o == StZbytek && e->type() == QEvent::MouseButtonPress) {
        FStiskZbytku = static_cast<QMouseEvent*>(e)->position().toPoint();
        return true;
    }
    if (o == StZbytek && e->type() == QEvent::MouseMove) {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (!(m->buttons() & Qt::LeftButton) || FStiskZbytku.x() < 0 ||
            (m->position().toPoint() - FStiskZbytku).manhattanLength() < QApplication::startDragDistance())
            return false;
        // Forgets the press, so further mouse moves start no second drag until the button is
        // pressed again.
        FStiskZbytku = {-1, -1};
        auto* drag = new QDrag(StZbytek);
        auto* mime = new QMimeData;
        mime->setData(ZbytekMime, QByteArray::number(Zbytek));
        drag->setMimeData(mime);
        ExecDrag(*drag, Qt::CopyAction);
        return true;
    }
    if ((o != edVymDilu && o != edBonita) || (e->type() != QEvent::DragEnter && e->type() != QEvent::Drop))
        return QDialog::eventFilter(o, e);
    auto* d = static_cast<QDropEvent*>(e);
    const QObject* zdroj = d->source();
    // Item views may report either themselves or their viewport as the source of a drag, so both
    // are compared.
    const bool zBdp = GridBdp && (zdroj == GridBdp || zdroj == GridBdp->viewport());
    // The code field accepts drags from the list of codes only; the area field accepts the
    // remainder or a row of GridBdp.
    const bool prijme = o == edBonita ? zdroj == ListBox1 || zdroj == ListBox1->viewport()
                                      : d->mimeData()->hasFormat(ZbytekMime) || zBdp;
    if (!prijme) {
        // The event is also swallowed, or the line edit would handle the drag itself and could
        // insert foreign text.
        e->ignore();
        return true;
    }
    d->acceptProposedAction();
    if (e->type() == QEvent::Drop) {
        // The values come from the source's current item or row or from Zbytek, not from the
        // dragged data. A grid row holds the code in column 0 and the area in column 1 and fills
        // both fields.
        if (o == edBonita)
            PretazenKod();
        else if (!zBdp)
            PretazenZbytek();
        else if (const int row = GridBdp->currentRow();
                 row >= 0 && GridBdp->item(row, 0) && GridBdp->item(row, 1))
            PretazenRadek(GridBdp->item(row, 1)->text().toInt(), GridBdp->item(row, 0)->text().toInt());
    }
    return true;
}

} // namespace tarvo
