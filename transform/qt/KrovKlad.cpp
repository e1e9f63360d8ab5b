/*
 * A tool window for picking a map sheet by its 1:50000 name, by its designation, by a click in the
 * small picture or by a mouse press in a drawing view. Picks by position go through ListMapy and
 * Ukaz, which refills the input widgets; FPlni is set meanwhile so that their change signals are
 * not taken for input. Typing and the combo box call only Prekresli, which renews the picture and
 * the scale label. The buttons broadcast a zoom to the sheet or insert it into the open drawing.
 */
#include "transform/qt/KrovKlad.h"

#include "display/DGBroker.h"      // TEventRec
#include "foundation/qt/QtForms.h" // TypedAt
#include "platform/Bitmap.h"
#include "platform/Canvas_Image.h" // BitmapImage
#include "platform/Sound.h"
#include "shell/ShellMessages.h" // GDM_ZOOMRECT
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT
#include "workdrawing/MainPomPort.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// One size serves the bitmap, the label and the conversion of clicks; if they differed, a click
// would pick a place other than the one shown.
constexpr int PaintW = 176, PaintH = 128;

} // namespace

TFKrovKlad::TFKrovKlad(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("FKrovKlad");
    setWindowTitle(QString::fromUtf8("Rohy listů  Křovák"));
    auto* layout = new QVBoxLayout(this);
    auto* radek = new QHBoxLayout;
    CbxJm50 = new QComboBox(this);
    CbxJm50->setObjectName("CbxJm50");
    // Each item carries its Row as data, because its position in the combo box follows the list by
    // name; lookups go through findData and itemData, never the index.
    for (const TListSM5Item& n : SeznamListuSM5PodleJmena())
        CbxJm50->addItem(QString::fromStdString(n.Jmeno), n.Row);
    radek->addWidget(CbxJm50);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText("50");
    SpeedButton1->setToolTip(QString::fromUtf8("Nastaví okno na zvolený list 1 : 50000"));
    radek->addWidget(SpeedButton1);
    layout->addLayout(radek);
    auto* list = new QHBoxLayout;
    meList = new QLineEdit(this);
    meList->setObjectName("meList");
    // The four backslashes reach Qt as two, which the mask reads as one literal backslash: digit,
    // dash, digit, backslash, three digits, with an underscore for each blank.
    meList->setInputMask("0-0\\\\999;_");
    meList->installEventFilter(this);
    list->addWidget(meList);
    SbtnOkno = new QToolButton(this);
    SbtnOkno->setObjectName("SbtnOkno");
    SbtnOkno->setText("[ ]");
    SbtnOkno->setToolTip(QString::fromUtf8("Nastaví okno na zvolený list mapy"));
    list->addWidget(SbtnOkno);
    lbMer = new QLabel(this);
    lbMer->setObjectName("lbMer");
    list->addWidget(lbMer);
    layout->addLayout(list);
    PaintBox1 = new QLabel(this);
    PaintBox1->setObjectName("PaintBox1");
    PaintBox1->setFixedSize(PaintW, PaintH);
    PaintBox1->installEventFilter(this);
    // With this policy the actions added to the label form its context menu by themselves.
    PaintBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const int mer : {5000, 2000, 1000, 500}) {
        auto* a = new QAction(QString::fromStdString("1:" + std::to_string(mer)), PaintBox1);
        // The point is passed again unchanged and only the scale differs, so the menu switches to
        // the sheet of that scale at the same place.
        connect(a, &QAction::triggered, this, [this, mer] { ListMapy(K.Op, uint16_t(mer)); });
        PaintBox1->addAction(a);
    }
    layout->addWidget(PaintBox1);
    auto* tlacitka = new QHBoxLayout;
    // The last value is the type handed to VlozDoQYD: 1 for the frame, 2 for the description, 3
    // for both.
    const std::tuple<QPushButton**, const char*, const char*, int32_t> vloz[] = {
        {&BtnDoQYD, "BtnDoQYD", "Rám+Popis", 3},
        {&BtnDoQYDR, "BtnDoQYDR", "Rám", 1},
        {&BtnDoQYDP, "BtnDoQYDP", "Popis", 2}};
    for (const auto& [b, name, caption, tag] : vloz) {
        *b = new QPushButton(QString::fromUtf8(caption), this);
        (*b)->setObjectName(name);
        (*b)->setToolTip(QString::fromUtf8("Vložit do QYD"));
        (*b)->setEnabled(false);
        connect(*b, &QPushButton::clicked, this, [this, tag = tag] { VlozDoQYD(tag); });
        tlacitka->addWidget(*b);
    }
    layout->addLayout(tlacitka);
    // The signals are connected only now: adding the first item to an empty combo box makes it
    // current, which would otherwise count as a choice by the user.
    connect(meList, &QLineEdit::textChanged, this, [this] { meListChange(); });
    connect(CbxJm50, &QComboBox::currentIndexChanged, this, [this](int i) { CbxJm50Change(i); });
    // The limits are read at the time of the click, so the zoom goes to the sheet valid then.
    connect(SbtnOkno, &QToolButton::clicked, this,
            [this] { platform::MessageBus().SendToAllForms(GDM_ZOOMRECT, 1000, K.LimList); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { platform::MessageBus().SendToAllForms(GDM_ZOOMRECT, 1000, K.LimList50); });
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    Ukaz();
}

TFKrovKlad::~TFKrovKlad() {
    // The registered handler captures this window and must not be called once it is destroyed.
    platform::MessageBus().Unregister(FReceiver);
}

void TFKrovKlad::Show() {
    show();
    raise();
}

void TFKrovKlad::ListMapy(const TDPoint& p, uint16_t scale) {
    // On false the widgets keep what they show.
    if (K.ListMapy(p, scale))
        Ukaz();
}

void TFKrovKlad::SetJeQYD(bool on) {
    FjeQYD = on;
    for (QPushButton* b : {BtnDoQYD, BtnDoQYDR, BtnDoQYDP})
        b->setEnabled(on);
}

void TFKrovKlad::Ukaz() {
    // Both setters emit their change signals at once; without the flag the handlers would treat
    // the refill as new input.
    FPlni = true;
    // An index of -1 leaves the combo box with nothing selected; findData gives the same for a row
    // that is not in it.
    CbxJm50->setCurrentIndex(K.Row50 < 0 ? -1 : CbxJm50->findData(K.Row50));
    meList->setText(QString::fromStdString(K.Text));
    FPlni = false;
    Prekresli();
}

void TFKrovKlad::Prekresli() {
    platform::TBitmap obraz;
    obraz.SetSize(PaintW, PaintH);
    obraz.FillRect({0, 0, PaintW, PaintH}, platform::clWhite);
    K.Kresli(obraz.Canvas(), PaintW, PaintH);
    PaintBox1->setPixmap(QPixmap::fromImage(platform::BitmapImage(obraz)));
    lbMer->setText(QString::fromStdString(K.TextMeritka()));
}

void TFKrovKlad::meListChange() {
    if (FPlni)
        return;
    // Text that bypassed the key filter (pasted, set) obeys the same quarter rule: refused, it gives way to
    // the last designation taken.
    if (!QuartersShownAccepted(meList->displayText().toStdString())) {
        platform::Beep();
        // Putting the old text back emits textChanged again, and the flag stops that nested call.
        FPlni = true;
        meList->setText(QString::fromStdString(K.Text));
        FPlni = false;
        return;
    }
    K.ZeTextu(meList->text().toStdString());
    // Not Ukaz: setting the text again would move the cursor to the end while the user is typing.
    Prekresli();
}

void TFKrovKlad::CbxJm50Change(int index) {
    // Index -1 means that no item is selected, so there is no row to read.
    if (FPlni || index < 0)
        return;
    K.ZvolList50(CbxJm50->itemData(index).toInt());
    Prekresli();
}

void TFKrovKlad::VlozDoQYD(int32_t Typ) {
    // The drawing is asked for at the time of the click; without one, or with the flag off,
    // nothing is inserted.
    if (TGdsPoly* q = MainPomPort().wQyd(); FjeQYD && q)
        q->VlozListKrov1(Typ);
}

bool TFKrovKlad::eventFilter(QObject* o, QEvent* e) {
    if (o == meList && e->type() == QEvent::KeyPress) {
        // Arrow keys give no text and Backspace a control character, so neither meets the test for
        // one printable character and editing keys pass through.
        const QString t = static_cast<QKeyEvent*>(e)->text();
        const TTypedAt at = TypedAt(*meList);
        // A digit beyond the three quarters is refused as one out of its range.
        if (t.size() == 1 && t[0].isPrint() &&
            (at.Pos >= int32_t(at.Shown.size()) || !QuarterKeyAccepted(at.Shown, at.Pos, t[0].toLatin1()))) {
            platform::Beep();
            // Swallowed here, the key never reaches the edit and the text stays as it was.
            return true;
        }
    }
    if (o == PaintBox1 && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove)) {
        const auto* m = static_cast<QMouseEvent*>(e);
        // A move event reports no single button, only the set held down, so the two cases ask
        // differently. Dragging with the left button thus keeps picking sheets along the way.
        const bool left = e->type() == QEvent::MouseButtonPress ? m->button() == Qt::LeftButton
                                                                : (m->buttons() & Qt::LeftButton) != 0;
        const QPoint p = m->position().toPoint();
        if (left)
            if (const std::optional<TDPoint> bod = K.BodObrazku(p.x(), p.y(), PaintW, PaintH))
                ListMapy(*bod, uint16_t(K.FMer));
    }
    return QWidget::eventFilter(o, e);
}

void TFKrovKlad::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Brings the insert buttons in line with the stored flag each time the window appears.
    SetJeQYD(FjeQYD);
}

void TFKrovKlad::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (OnHide)
        OnHide();
}

void TFKrovKlad::HandleMessage(platform::TMessage& m) {
    // A hidden window must not follow the presses made in the views.
    if (m.Msg != GDM_VIEWEVENT || !isVisible())
        return;
    const auto* e = std::any_cast<TEventRec*>(&m.LParam);
    // Both the cast and the pointer it holds are tested, since the message may carry another type
    // or a null event.
    if (e && *e && (*e)->ev == GDM_MOUSEDOWN)
        ListMapy((*e)->evP, uint16_t(K.FMer));
}

} // namespace tarvo
