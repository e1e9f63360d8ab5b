/*
 * Builds and wires the small controls that the tool windows share, and turns typed text into
 * numbers, angles and points. Each filter class installs itself on its widget in the constructor
 * and becomes that widget's child, so it is made with new, needs no pointer kept and goes when the
 * widget goes. Callbacks are moved or copied into the connections, so whatever they capture must
 * live as long as the control. VyberTypPloch and CheckTypedPoint also write to the drawing: the
 * first to its PomPloska, the second to its VertN.
 */
#include "tools/ToolWidgets.h"

#include "cadastre/area/PomPloska.h"
#include "workdrawing/DWorkGds.h"

#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "foundation/qt/QtNumberField.h" // Decimal
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "pointlists/qt/SkcEditQt.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "foundation/DSysUtil_Numbers.h" // GonyZRad, RadZGonu

#include <QCheckBox>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

namespace tarvo {

bool VyberTypPloch(TGdsPoly& g, QWidget& button, int32_t& typPloch) {
    if (!g.Repos())
        return false;
    if (!g.PomPloska)
        g.PomPloska = std::make_unique<TPomPloska>(g);
    // The finder is held through a base pointer, so the cast can fail. On that path, and when
    // SetTypPloch answers false, typPloch and the button's hint keep their old values.
    auto* f = dynamic_cast<TPomPloska*>(g.PomPloska.get());
    if (!f || !f->SetTypPloch())
        return false;
    typPloch = f->TypPloch;
    button.setToolTip(QString::fromStdString(f->Hint()));
    f->Postav();
    return true;
}

double GradsFieldRadians(QLineEdit& field) {
    QString t = field.text().trimmed();
    t.replace(',', '.');
    bool ok = false;
    const double g = t.toDouble(&ok);
    // Empty or unfinished text such as "-" gives 0 but stays in the field, so the user can go on
    // typing.
    if (!ok)
        return 0;
    // Written as a negated "inside" test so that NaN, which fails every comparison, is also reset.
    // 399.9999 passes, 400 does not.
    if (!(g > -400 && g < 400)) {
        // Without the blocker the reset would fire textChanged and run the field's handlers in the
        // middle of this read.
        const QSignalBlocker b(&field);
        field.setText("0.0000");
        return 0;
    }
    return g * RadZGonu;
}

TSmerButtons SmerButtons(QWidget* parent, std::function<void(int32_t kind)> clicked) {
    auto button = [parent, &clicked](const char* text, const char* hint, int32_t kind) {
        auto* b = new QToolButton(parent);
        b->setText(text);
        b->setToolTip(hint);
        // The inner lambda copies clicked: the outer one holds just a reference to the parameter,
        // which is gone once SmerButtons returns.
        QObject::connect(b, &QToolButton::clicked, b, [clicked, kind] { clicked(kind); });
        return b;
    };
    // A braced list is evaluated from left to right, so the buttons are created, and tabbed
    // through, in this order.
    return {button("2B", "Stočení dané dvěma body", 1), button("=", "Stočení rovnoběžně s objektem", 2),
            button("⊥", "Stočení kolmo na objekt", 3)};
}

QCheckBox* FixRotBox(QWidget* parent, std::function<void()> unlocked) {
    auto* c = new QCheckBox("&Uzamčeno", parent);
    c->setChecked(true);
    c->setToolTip("Stočení uzamčeno");
    // Connected after setChecked(true), so building the box does not call unlocked. The callback
    // is called untested and must not be empty, unlike the one of PolohaBox.
    QObject::connect(c, &QCheckBox::toggled, c, [c, unlocked = std::move(unlocked)](bool on) {
        c->setToolTip(on ? "Stočení uzamčeno" : "Stočení neuzamčeno");
        if (!on)
            unlocked();
    });
    return c;
}

QCheckBox* PolohaBox(QWidget* parent, std::function<void(bool on)> toggled) {
    auto* c = new QCheckBox("&Poloha", parent);
    c->setChecked(true);
    c->setToolTip("Povolena změna polohy");
    QObject::connect(c, &QCheckBox::toggled, c, [c, toggled = std::move(toggled)](bool on) {
        c->setToolTip(on ? "Povolena změna polohy" : "Zakázána změna polohy");
        if (toggled)
            toggled(on);
    });
    return c;
}

void OnRotationTyped(QLineEdit& field, std::function<void()> typed) {
    // textChanged also comes from setText, so typed runs for values the program writes, not just
    // for keys. Text that is no number in the range is passed over in silence.
    QObject::connect(&field, &QLineEdit::textChanged, &field, [&field, typed = std::move(typed)] {
        if (ParseValue(field.text(), -399.9999, 399.9999))
            typed();
    });
}

void SetColour(QWidget& w, QPalette::ColorRole role, const QColor& c) {
    QPalette p = w.palette();
    p.setColor(role, c);
    w.setPalette(p);
    // A plain widget paints its Window or Button colour just when it fills its own background. For
    // Base the flag is switched off, as a line edit paints that role itself.
    w.setAutoFillBackground(role == QPalette::Window || role == QPalette::Button);
}

void FieldColour(QWidget& w, const QColor& c) {
    SetColour(w, QPalette::Base, c);
}

TClickFilter::TClickFilter(QWidget& w, std::function<void()> click) : QObject(&w), FClick(std::move(click)) {
    w.installEventFilter(this);
}

bool TClickFilter::eventFilter(QObject* o, QEvent* e) {
    // Null for a panel that is no label: it gets clicks but no sunken frame.
    auto* f = qobject_cast<QLabel*>(o);
    if (e->type() == QEvent::MouseButtonPress) {
        if (f)
            f->setFrameShadow(QFrame::Sunken);
    } else if (e->type() == QEvent::MouseButtonRelease) {
        if (f)
            f->setFrameShadow(QFrame::Raised);
        // Qt sends the release to the widget that took the press, even when the pointer has left
        // it. Testing the position lets the user cancel by dragging off before letting go.
        if (static_cast<QWidget*>(o)->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))
            FClick();
    }
    // The event is watched, not consumed, so the widget still handles it.
    return false;
}

TKeyFilter::TKeyFilter(QWidget& w, std::function<bool(QEvent::Type, int)> key)
    : QObject(&w), FKey(std::move(key)) {
    w.installEventFilter(this);
}

bool TKeyFilter::eventFilter(QObject*, QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    // A key held with any modifier goes to the field without FKey being asked.
    return k->modifiers() == Qt::NoModifier && FKey(e->type(), k->key());
}

std::function<bool(QEvent::Type, int)> EnterMovesTo(QWidget* next, std::function<void()> apply) {
    return [next, apply = std::move(apply)](QEvent::Type t, int key) {
        if (t != QEvent::KeyPress || (key != Qt::Key_Return && key != Qt::Key_Enter))
            return false;
        // The value is taken before the focus moves, so whatever reacts to the focus change
        // already finds it applied.
        apply();
        next->setFocus();
        return true;
    };
}

TBodDropFilter::TBodDropFilter(QWidget& w, std::function<bool()> takes, std::function<void()> dropped)
    : QObject(&w), FTakes(std::move(takes)), FDropped(std::move(dropped)) {
    w.installEventFilter(this);
}

bool TBodDropFilter::eventFilter(QObject*, QEvent* e) {
    if (e->type() != QEvent::DragEnter && e->type() != QEvent::DragMove && e->type() != QEvent::Drop)
        return false;
    // The cast holds for all three types: Qt derives the drag-enter and drag-move events from
    // QDropEvent.
    auto* d = static_cast<QDropEvent*>(e);
    if (!d->mimeData()->hasFormat("application/x-tarvo-sezlst-point") || !FTakes())
        return false;
    // Enter and move events must be accepted too, or Qt never delivers the drop. Returning true
    // then keeps the field from inserting the dragged data as text.
    d->acceptProposedAction();
    if (e->type() == QEvent::Drop)
        FDropped();
    return true;
}

TEnterFilter::TEnterFilter(QWidget& w, std::function<void()> entered)
    : QObject(&w), FEntered(std::move(entered)) {
    w.installEventFilter(this);
}

bool TEnterFilter::eventFilter(QObject*, QEvent* e) {
    if (e->type() == QEvent::Enter)
        FEntered();
    return false;
}

QListWidget* PickList(const char* name, int count, int current, const QPoint& at,
                      const std::function<QIcon(int)>& icon, std::function<void(int)> picked) {
    auto* list = new QListWidget;
    list->setObjectName(name);
    // Closing destroys the list, also when a click outside dismisses the popup and picked is never
    // called, so a caller must not rely on the returned pointer for long.
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->setWindowFlags(Qt::Popup);
    for (int i = 0; i < count; ++i) {
        auto* item = new QListWidgetItem(QString::number(i), list);
        if (icon)
            item->setIcon(icon(i));
    }
    // A current number beyond the list selects the nearest row: 12 in a list of 5 selects row 4,
    // and -1 selects row 0.
    list->setCurrentRow(std::clamp(current, 0, count - 1));
    auto take = [list, picked = std::move(picked)](QListWidgetItem* item) {
        // The row is read before the list closes. The deletion is deferred to the event loop, so
        // the captured picked can still run after close().
        const int row = list->row(item);
        list->close();
        picked(row);
    };
    QObject::connect(list, &QListWidget::itemClicked, list, take);
    QObject::connect(list, &QListWidget::itemActivated, list, take);
    list->resize(120, 200);
    list->move(at);
    list->show();
    return list;
}

std::optional<double> ParseValue(const QString& text, double lo, double hi) {
    QString t = text.trimmed();
    t.replace(',', '.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || v < lo || v > hi)
        return std::nullopt;
    return v;
}

namespace {

QChar DecimalSep() {
    return QChar(RecordsCtx().DecimalSepW);
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent, int maxLength, int decimals) : QLineEdit(parent), Decimals(decimals) {
    setMaxLength(maxLength);
    // textEdited comes from the user's typing and not from setText, so SetValue does not pass
    // through here.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QChar sep = DecimalSep(), other = sep == ',' ? QChar('.') : QChar(',');
        if (!t.contains(other))
            return;
        // setText moves the cursor to the end. One character replaces one, so the old position
        // still fits.
        const int at = cursorPosition();
        setText(QString(t).replace(other, sep));
        setCursorPosition(at);
        // Emitted by hand so that other listeners get the corrected text. The nested call finds no
        // foreign separator left and returns, which ends the recursion.
        emit textEdited(text());
    });
}

void TNumEdit::SetValue(double v) {
    setText(Decimal(v, Decimals));
}

TTypedPoint CheckTypedPoint(TGdsPoly& g, TCisBodEdit& field, TCisloBoduKM& cb, int32_t& index) {
    TAbstractRepos* r = g.Repos();
    if (!r || !r->XSezObj)
        return TTypedPoint::Invalid;
    TXyzObj0& list = *r->XSezObj;
    const QColor base = QPalette().color(QPalette::Base);
    // Three outcomes: -1 means that just a group was chosen, any other nonzero value that the text
    // is no point number, 0 that cb holds the number. index is written just in the last case.
    const int32_t rc = list.StrToCb(cb, field.Text(), false);
    if (rc == -1) {
        FieldColour(field, base);
        field.setText("1");
        field.setFocus();
        return TTypedPoint::Group;
    }
    if (rc != 0) {
        FieldColour(field, Qt::red);
        if (field.isVisible())
            field.setFocus();
        return TTypedPoint::Invalid;
    }
    FieldColour(field, base);
    field.setText(QString::fromStdString(list.TiskCisBod(cb)));
    index = list.FindBod(cb);
    if (index < 0) {
        FieldColour(field, Qt::yellow);
        field.setFocus();
        return TTypedPoint::NotInList;
    }
    // VertN is replaced even when the answer will be NoXY. Both bits of the mask must be set:
    // StatQ 7 gives Found, StatQ 2 or 4 gives NoXY.
    g.VertN = list.GetObjVert(cb);
    platform::MessageBus().processPendingMessages();
    return (g.VertN.StatQ & 6) == 6 ? TTypedPoint::Found : TTypedPoint::NoXY;
}

} // namespace tarvo
