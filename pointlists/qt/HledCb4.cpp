/*
 * Turns a typed point number into a move of the list's grid. Enter or Tab posts GDM_SEZHLEDEJ to
 * the window's own receiver, Hledej has the list parse the text and sends the number to the grid,
 * and a hit posts the closing message. HledOkno keeps the one window in a QPointer, which empties
 * when the window is destroyed. The list is only borrowed, so Zprava follows the program's
 * messages to switch lists, refresh the title and length limit, or let the list go.
 */
#include "pointlists/qt/HledCb4.h"

#include "display/DGData_S.h"          // TGDSourceS
#include "display/DgData.h"            // GDM_GDSCLOSED
#include "foundation/DSysUtil_Text.h"  // TrimS
#include "pointlists/SezObj0.h"
#include "pointlists/qt/SezLst.h"      // GDM_SEZFIND, GDM_SEZHLEDEJ
#include "pointlists/qt/SkcEdit.h"     // EditSkcSez

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace tarvo {

namespace {

QPointer<TFHledCb4>& HledOkno() {
    static QPointer<TFHledCb4> w;
    return w;
}

// The longest number text of the list's number kind; a list that shows only main numbers takes
// the form without the version digits.
int32_t HledDelkaCisla(TXyzObj0& l) {
    switch (l.TypCis()) {
    case 2:
    case 3:
        return 12;
    case 4:
    case 6:
        return l.GetJenIdx_0() ? 10 : 14;
    case 5:
    case 7:
        return l.GetJenIdx_0() ? 12 : 16;
    default:
        return 10;
    }
}

} // namespace

TFHledCb4::TFHledCb4(QWidget* Owner) : QWidget(Owner, Qt::Tool) {
    setObjectName("FHledCb4");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("HledBod");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("&Hledaný bod", this);
    oeCisBod = new QLineEdit(this);
    oeCisBod->setObjectName("oeCisBod");
    oeCisBod->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), oeCisBod));
    oeCisBod->installEventFilter(this);
    label->setBuddy(oeCisBod);
    layout->addWidget(label);
    layout->addWidget(oeCisBod);
    auto* buttons = new QHBoxLayout;
    BtnStorno = new QPushButton("&Storno", this);
    BtnPrehled = new QPushButton("&Přehled", this);
    BtnPrehled->setToolTip("Přehled bodů");
    BtnSkupina = new QPushButton("S&kupina", this);
    BtnSkupina->setToolTip("Nastavení skupinového čísla bodů");
    for (QPushButton* b : {BtnStorno, BtnPrehled, BtnSkupina}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // Hiding keeps the window, its list and its message receiver alive for the next ShowHledCb4;
    // close() would destroy the window through WA_DeleteOnClose.
    connect(BtnStorno, &QPushButton::clicked, this, [this] { hide(); });
    connect(BtnPrehled, &QPushButton::clicked, this, [this] {
        TXyzObj0* l = Fxyz;
        Zavri();
        if (l)
            l->ShowSezPreh(this, false, true);
    });
    connect(BtnSkupina, &QPushButton::clicked, this, [this] {
        QPointer<QWidget> focus = focusWidget();
        if (Fxyz)
            EditSkcSez(Fxyz, BtnSkupina);
        if (focus)
            focus->setFocus();
    });
    // Registered last, when the controls used by Zprava exist. The callback captures this, so the
    // destructor has to unregister it.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { Zprava(m); },
                                                platform::TOwnerGroup::MainForm);
}

TFHledCb4::~TFHledCb4() {
    platform::MessageBus().Unregister(FReceiver);
    if (HledOkno() == this)
        HledOkno() = nullptr;
}

// The same list returns early, so a half-typed number survives a repeated MsgSezPreh. For another
// list the old text is cleared before the new length limit is set. On null both pointers are
// dropped before close().
void TFHledCb4::SetXYZ(TXyzObj0* Value) {
    if (!Value) {
        Fxyz = nullptr;
        FGds = nullptr;
        close();
        return;
    }
    if (Value == Fxyz)
        return;
    Fxyz = Value;
    FGds = Value->SezGds();
    oeCisBod->clear();
    NastavTitulek();
    NastavDelku();
}

void TFHledCb4::NastavTitulek() {
    if (Fxyz)
        setWindowTitle(QString::fromStdString(TrimS(Fxyz->FLokalita) + "  sk=" + Fxyz->TiskCbSkup()));
}

// QLineEdit cuts text that exceeds a new limit. If a list of kind 4 changes to main numbers only,
// the limit falls from 14 to 10 and a 14-digit text loses its last four digits.
void TFHledCb4::NastavDelku() {
    if (Fxyz)
        oeCisBod->setMaxLength(HledDelkaCisla(*Fxyz));
}

// Posted rather than called, so the running handler finishes before the window closes. The message
// goes to this receiver alone; its number, 3026, is also that of GDM_ASC_POST2.
void TFHledCb4::Zavri() {
    platform::MessageBus().Post(FReceiver, GDM_HLEDZAVRI);
}

// The result of StrToCb decides. With -1 the group in the title is refreshed, the other windows
// are told and the box restarts at "1". With 0 the box shows the number as the list prints it and
// the grid is asked to find it. Any other result leaves the text for correction.
void TFHledCb4::Hledej() {
    if (!Fxyz)
        return;
    TXyzObj0& l = *Fxyz;
    TCisloBoduKM cb;
    const int32_t r = l.StrToCb(cb, oeCisBod->text().toStdString(), false);
    if (r == -1) {
        NastavTitulek();
        platform::MessageBus().SendToAllForms(GDM_SEZSKUPINA, 0, Fxyz);
        oeCisBod->setText("1");
        oeCisBod->setFocus();
    } else if (r == 0) {
        oeCisBod->setText(QString::fromStdString(l.TiskCisBod(cb)));
        const platform::TReceiverId grid =
            l.SezGds() && SezObjHooks().GridReceiver ? SezObjHooks().GridReceiver(*l.SezGds()) : 0;
        if (grid != 0) {
            // The grid gets a pointer to the local cb, which is valid only during this Send; a
            // receiver must not keep it.
            TCisloBoduKM* p = &cb;
            FNasel = platform::MessageBus().Send(grid, GDM_SEZFIND, 0, p) != 0;
            if (FNasel)
                Zavri();
        }
    } else if (isVisible()) {
        oeCisBod->setFocus();
    }
}

// On a screen 1920 wide, a window 300 wide at left 1700 would end at 2000, so it moves to 1920 -
// 300 - 2 = 1618. The bottom edge is not limited.
void TFHledCb4::Umisti(const QWidget& SezOkno) {
    const QRect list = SezOkno.frameGeometry();
    int left = list.left();
    int top = list.top();
    const QScreen* screen = SezOkno.screen() ? SezOkno.screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 0;
    if (screenWidth > 0 && left + frameGeometry().width() > screenWidth)
        left = screenWidth - frameGeometry().width() - 2;
    move(std::max(left, 0), std::max(top, 0));
}

void TFHledCb4::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!Fxyz) {
        if (SezUi().ShowMessageCentred)
            SezUi().ShowMessageCentred("Seznam souřadnic je uzavřen");
        Zavri();
        return;
    }
    oeCisBod->setFocus();
}

bool TFHledCb4::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        raise();
    return QWidget::event(e);
}

// Enter and Tab search; of the other keys with a character only the digits and Backspace go in.
bool TFHledCb4::eventFilter(QObject* o, QEvent* e) {
    if (o == oeCisBod && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const int key = k->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            FNasel = false;
            platform::MessageBus().Post(FReceiver, GDM_SEZHLEDEJ);
            return true;
        }
        const QString t = k->text();
        // Keys without text, such as the arrows, and control characters below the space pass on to
        // the field. Pasted text is not seen here as characters, so the validator checks it.
        if (!t.isEmpty() && t[0] >= QChar(' ') && !t[0].isDigit())
            return true;
    }
    return QWidget::eventFilter(o, e);
}

// The any_cast gives null unless the message holds exactly a TXyzObj0*, so other payloads never
// match, nor does anything while the window has no list.
bool TFHledCb4::JeMujSeznam(const std::any& a) const {
    const auto* l = std::any_cast<TXyzObj0*>(&a);
    return Fxyz && l && *l == Fxyz;
}

void TFHledCb4::Zprava(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_SEZHLEDEJ:
        Hledej();
        break;
    case GDM_HLEDZAVRI:
        close();
        break;
    case GDM_SEZSKUPINA:
        if (JeMujSeznam(m.LParam)) {
            NastavTitulek();
            oeCisBod->setText("1");
            if (isVisible()) {
                oeCisBod->setFocus();
                oeCisBod->selectAll();
            }
        }
        break;
    case MsgSezPreh:
        if (const auto* l = std::any_cast<TXyzObj0*>(&m.LParam); l && *l)
            SetXYZ(*l);
        break;
    case GDM_SEZCHANGE:
        if (JeMujSeznam(m.LParam))
            NastavDelku();
        break;
    case GDM_SEZDIGIT:
        if (JeMujSeznam(m.LParam))
            NastavTitulek();
        break;
    case GDM_GDSCLOSED:
        // The list's layer is going: the window must not keep the list.
        // The list itself is freed before the closing is announced: only its layer is compared.
        if (const auto* g = std::any_cast<TGDSource*>(&m.LParam);
            JeMujSeznam(m.LParam) || (g && Fxyz && *g && *g == FGds))
            SetXYZ(nullptr);
        break;
    default:
        break;
    }
}

TFHledCb4* HledCb4Okno() {
    return HledOkno().data();
}

TFHledCb4& ShowHledCb4(TXyzObj0& List, const QWidget& SezOkno, QWidget* Owner) {
    if (!HledOkno())
        HledOkno() = new TFHledCb4(Owner);
    TFHledCb4& w = *HledOkno();
    // The list is set before show(), because showEvent closes a window that has none.
    w.SetXYZ(&List);
    w.Umisti(SezOkno);
    w.show();
    w.raise();
    w.activateWindow();
    return w;
}

} // namespace tarvo
