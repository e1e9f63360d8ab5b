/*
 * Runs a small modal dialog that edits the group of one list. SetDxyz loads the list's group into
 * the field, and a text change passes through Platnost, which checks the text, sets the background
 * and the OK button, and posts a message that ends in BarvaPisma for the font colour. The check
 * works on the members ku and na, which BtnOKClick hands to SkcNastav, so a check has to come
 * before storing. EditSkcSez wraps this in one call: load, place, run, then notify the forms.
 */
#include "pointlists/qt/SkcEdit.h"

#include "foundation/DSysUtil_Forms.h" // PlaceFormOnMonitor
#include "foundation/DSysUtil_Text.h"  // TrimS
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SkcEdit.h" // SkcPlatna, SkcNastav
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace tarvo {

namespace {

constexpr int PanelHeight = 24;
constexpr int ItemHeight = 14;
constexpr int MaxRows = 8;

// The element store of the list's drawing when that is a work drawing.
TAbstractRepos* ReposSeznamu(const TXyzObj0& l) {
    // The cast gives null both for a list without a drawing and for a drawing of another class, so
    // callers must expect null.
    auto* g = dynamic_cast<TGdsPoly*>(l.SezGds());
    return g ? g->Repos() : nullptr;
}

void Barva(QWidget& w, QPalette::ColorRole role, const QColor& c) {
    QPalette p = w.palette();
    p.setColor(role, c);
    w.setPalette(p);
}

} // namespace

TFSkcEdit::TFSkcEdit(QWidget* owner) : QDialog(owner) {
    setObjectName("FSkcEdit");
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(QFont("Arial"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(PanelHeight);
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(1, 1, 1, 1);
    panel->setSpacing(1);
    EdSkc = new QLineEdit(Panel1);
    EdSkc->setAlignment(Qt::AlignLeft);
    EdSkc->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9 ]*"), EdSkc));
    Barva(*EdSkc, QPalette::Text, Qt::red);
    JvBitBtn1 = new QToolButton(Panel1);
    JvBitBtn1->setArrowType(Qt::DownArrow);
    JvBitBtn1->setToolTip("Přehled skupin");
    BtnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "", Panel1);
    BtnOK->setDefault(true);
    BtnOK->setToolTip("OK");
    panel->addWidget(EdSkc, 1);
    panel->addWidget(JvBitBtn1);
    panel->addWidget(BtnOK);
    ListBox1 = new QListWidget(this);
    ListBox1->setSortingEnabled(true);
    QFont pevny("Courier New");
    pevny.setStyleHint(QFont::TypeWriter);
    pevny.setFixedPitch(true);
    ListBox1->setFont(pevny);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setVisible(false);
    layout->addWidget(Panel1);
    layout->addWidget(ListBox1, 1);
    // Registered before the signals are connected, because Platnost posts to FReceiver; the
    // destructor takes the registration back, since the handler captures this.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { Zprava(m); });

    connect(EdSkc, &QLineEdit::textChanged, this, [this] { Platnost(); });
    connect(JvBitBtn1, &QToolButton::clicked, this, [this] { JvBitBtn1Click(); });
    connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) {
        EdSkc->setText(QString::fromStdString(TrimS(i->text().toStdString())));
        platform::MessageBus().Post(FReceiver, GDM_SKCFONT);
        // Picking the row that is already in the field emits no textChanged, so the check is run
        // by hand.
        Platnost();
    });
    // click() does nothing on a disabled button, so a double click on a refused group keeps the
    // window open.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { BtnOK->click(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        BtnOKClick();
        accept();
    });
    setFixedWidth(150);
    setFixedHeight(PanelHeight);
}

TFSkcEdit::~TFSkcEdit() {
    platform::MessageBus().Unregister(FReceiver);
}

void TFSkcEdit::SetDxyz(TXyzObj0* Value) {
    if (!Value) {
        Fxyz = nullptr;
        reject();
        return;
    }
    if (Value == Fxyz)
        return;
    Fxyz = Value;
    const TAbstractRepos* r = ReposSeznamu(*Value);
    wPredcisliHdr = r ? r->PredcisliHdr() : 0;
    // The length limit comes before the text, which setText would cut to the old limit, and Fxyz
    // before both, because textChanged runs the check on it.
    EdSkc->setMaxLength(Value->SkcMaxLength());
    EdSkc->setText(QString::fromStdString(Value->TiskCbSkup()));
    // Needed when the new list has the same group text, as textChanged then stays silent.
    Platnost();
}

void TFSkcEdit::CenterControl(QWidget* Control) {
    if (!Control)
        return;
    QPoint p;
    if (Control->isWindow()) {
        const QRect g = Control->frameGeometry();
        // Example: a window at left 100 and 800 wide with an editor 150 wide gives 100 + 400 - 75
        // = 425.
        p = {g.left() + g.width() / 2 - width() / 2, g.top() + g.height() / 2 - height() / 2};
    } else {
        p = Control->mapToGlobal(QPoint(0, 0));
    }
    TQtPlacementTarget target(this);
    PlaceFormOnMonitor(target, {p.x(), p.y()});
}

void TFSkcEdit::showEvent(QShowEvent* e) {
    ListBox1->clear();
    // Cleared before NastavVysku, which reads it, so that every show starts with the overview
    // folded.
    JeVelky = false;
    NastavVysku();
    setWindowTitle(QString::fromStdString("Skupina [" + (Fxyz ? TrimS(Fxyz->FLokalita) : std::string()) + "]"));
    FZmena = false;
    EdSkc->setMaxLength(Fxyz && Fxyz->SezTyp() == ss_qy15 ? 11 : 8);
    QDialog::showEvent(e);
    raise();
    activateWindow();
}

void TFSkcEdit::Zprava(platform::TMessage& m) {
    // A changed group (1225) changes nothing here: the field keeps what the user typed.
    if (m.Msg == GDM_SKCFONT)
        BarvaPisma();
}

bool TFSkcEdit::EdSkcIsValid() {
    return Fxyz && SkcPlatna(*Fxyz, EdSkc->text().toStdString(), EdSkc->maxLength(), ku, na);
}

void TFSkcEdit::Platnost() {
    const bool ok = EdSkcIsValid();
    Barva(*EdSkc, QPalette::Base, ok ? Qt::white : Qt::yellow);
    BtnOK->setEnabled(ok);
    platform::MessageBus().Post(FReceiver, GDM_SKCFONT);
}

// Red for a group outside the drawing's own prefix: a warning, OK stays possible.
void TFSkcEdit::BarvaPisma() {
    if (!Fxyz)
        return;
    TCisloBoduKM cb;
    // A point part is added so that the group can be parsed as a full number: "69300012" becomes
    // "693000120001".
    const std::string t = TrimS(EdSkc->text().toStdString()) + "0001";
    const bool cizi = Fxyz->StrToCb(cb, t, true) != 0 || Fxyz->Predcisli(cb) != wPredcisliHdr;
    Barva(*EdSkc, QPalette::Text, cizi ? Qt::red : Qt::black);
}

// Toggles the overview. The rows are read anew at every opening, so they follow changes in the
// list.
void TFSkcEdit::JvBitBtn1Click() {
    ListBox1->clear();
    JeVelky = !JeVelky;
    if (JeVelky && Fxyz) {
        std::vector<std::string> s;
        if (Fxyz->SezTyp() == ss_qy15)
            Fxyz->PrehledSkupinM(s);
        else
            Fxyz->PrehledSkupin(s);
        for (const std::string& r : s)
            ListBox1->addItem(QString::fromStdString(r));
    }
    NastavVysku();
}

void TFSkcEdit::NastavVysku() {
    ListBox1->setVisible(JeVelky);
    const int rows = std::min(ListBox1->count(), MaxRows);
    for (int i = 0; i < ListBox1->count(); ++i)
        ListBox1->item(i)->setSizeHint(QSize(0, ItemHeight));
    // With 3 groups the height is 3 * 14 + 24 + 4 = 70; 20 groups stop at 8 rows, 8 * 14 + 28 =
    // 140, and the rest scrolls.
    setFixedHeight(JeVelky ? rows * ItemHeight + PanelHeight + 4 : PanelHeight);
}

// Checks once more so that ku and na belong to the text now in the field. If SkcNastav fails,
// FZmena stays false.
void TFSkcEdit::BtnOKClick() {
    if (!Fxyz || !EdSkcIsValid())
        return;
    if (!SkcNastav(*Fxyz, ku, na))
        return;
    FZmena = true;
    // The drawing's NahCbD is brought in line with the NovCbD that the list has after SkcNastav.
    if (TAbstractRepos* r = ReposSeznamu(*Fxyz))
        r->DefLyxParMX.NahCbD = Fxyz->NovCbD;
}

bool EditSkcSez(TXyzObj0* Value, QWidget* Control) {
    TFSkcEdit f(TQtPlacementTarget::MainForm());
    f.SetDxyz(Value);
    f.CenterControl(Control);
    bool ok = ExecDialog(f) == QDialog::Accepted;
    if (ok)
        platform::MessageBus().PostToAllForms(GDM_SEZSKUPINA, 0, Value);
    return ok;
}

} // namespace tarvo
