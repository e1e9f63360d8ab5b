/*
 * Keeps one sheet of paper on the screen at a changeable zoom and reads off the cursor's place on
 * it. Buttons and typed characters both end in Zmen, which stores the new zoom, measures the
 * sheet, has UpravOkno fit the window and asks for a repaint; the paint box then calls back
 * through MalujPlochu into Maluj. The base class runs this cycle, while a derived class supplies
 * the stored zoom, the sizes, the screen area and the drawing. Those calls are virtual, so the
 * constructor starts none of them and the opening zoom waits for the first showEvent.
 */
#include "printing/qt/PrnPrev0.h"

#include "foundation/DSysUtil_Records.h" // RecordsCtx: the user's decimal separator
#include "foundation/JxDevInf.h"         // GetDeviceParam1
#include "platform/Print.h"
#include "platform/Screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvo {

// The paint box of the printable area: painted by its window, the cursor's position shown as it moves.
class TNahledPlocha : public QWidget {
public:
    TNahledPlocha(TFPrnNahled_& w, QWidget* parent) : QWidget(parent), W(w) {
        setObjectName("pbPreView");
        // Without tracking Qt reports moves only while a button is held, and the position would
        // stand still.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        W.MalujPlochu(p);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        W.LabXY->setText(QString::fromStdString(W.Poloha(e->position().toPoint())));
    }

private:
    TFPrnNahled_& W;
};

TFPrnNahled_::TFPrnNahled_(QWidget* parent)
    : QDialog(parent), Panel1(new QWidget(this)), LabXY(new QLabel("X=0 Y=0", Panel1)),
      Button3(new QPushButton("+", Panel1)), Button4(new QPushButton("-", Panel1)),
      Button1(new QPushButton("x", Panel1)), Button2(new QPushButton("/", Panel1)),
      ScrollBox1(new QScrollArea(this)), pbPreView(new TNahledPlocha(*this, nullptr)) {
    setWindowTitle(QString::fromUtf8("Náhled tisku"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(19);
    LabXY->setObjectName("LabXY");
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(LabXY);
    row->addStretch();
    for (QPushButton* b : {Button3, Button4, Button1, Button2}) {
        b->setFixedSize(15, 16);
        b->setFocusPolicy(Qt::NoFocus); // the keys are the window's
        row->addWidget(b);
    }
    Button3->setObjectName("Button3");
    Button4->setObjectName("Button4");
    Button1->setObjectName("Button1");
    Button2->setObjectName("Button2");
    row->addWidget(new QLabel("( 0..9 )", Panel1));
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    ScrollBox1->setWidgetResizable(false);
    for (QScrollBar* bar : {ScrollBox1->horizontalScrollBar(), ScrollBox1->verticalScrollBar()})
        bar->setTracking(true); // the picture follows the thumb while it is dragged
    auto* sheet = new QWidget;  // the scrolled sheet, the paint boxes on it
    // The paint box was made without a parent because the sheet did not exist yet. From here the
    // scroll area owns the sheet and the sheet owns the box.
    pbPreView->setParent(sheet);
    ScrollBox1->setWidget(sheet);
    connect(Button3, &QPushButton::clicked, this, [this] { Zmen(NahledPlus(Zoom())); });
    connect(Button4, &QPushButton::clicked, this, [this] { Zmen(NahledTlacitkoMinus(Zoom())); });
    connect(Button1, &QPushButton::clicked, this, [this] { Zmen(2 * Zoom()); });
    connect(Button2, &QPushButton::clicked, this, [this] { Zmen(NahledTlacitkoPul(Zoom())); });
}

void TFPrnNahled_::Zmen(double z) {
    // Written as a negation so that NaN is refused too; infinity is above 0 and needs its own
    // test.
    if (!(z > 0) || !std::isfinite(z))
        return;
    // The sizes are worked out from the stored zoom, so the new one has to be set before it can be
    // judged, and put back if refused. R is left alone by a refusal, as the trial sizes are local.
    const double old = Zoom();
    SetZoom(z);
    // A sheet no widget can be that large is no zoom to take.
    if (const TNahledRozmery r = SpocitejRozmery();
        r.w0 + 40 > QWIDGETSIZE_MAX || r.h0 + 40 > QWIDGETSIZE_MAX) {
        SetZoom(old);
        return;
    }
    UpravOkno();
    pbPreView->update();
}

void TFPrnNahled_::Rozmer(int w, int h, bool capW, bool capH, const QRect& area) {
    // A capped side gives the frame's share away so that the outer window just fills the area: an
    // area 1920 wide with 16 pixels of frame leaves a client width of 1904.
    const int frameW = frameGeometry().width() - width(), frameH = frameGeometry().height() - height();
    resize(std::max(capW ? area.width() - frameW : w, 1), std::max(capH ? area.height() - frameH : h, 1));
}

void TFPrnNahled_::NastavScrollBox() {
    // Left disabled on return: UpravOkno enables the box again once the paint boxes are in place.
    // Each zoom change therefore starts again at the sheet's top left corner.
    ScrollBox1->setEnabled(false);
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    ScrollBox1->setGeometry(0, Panel1->height(), width(), std::max(height() - Panel1->height(), 0));
    Panel1->setGeometry(0, 0, width(), Panel1->height());
}

void TFPrnNahled_::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show chooses a zoom; later ones keep the user's.
    if (std::exchange(FOtevreno, true))
        return;
    SetZoom(1);
    const QRect area = Prostor();
    move(area.topLeft());
    pbPreView->move(0, 0);
    R = SpocitejRozmery();
    // Measured at zoom 1, the smaller ratio is the zoom at which the whole sheet fits. With an
    // area of 1920 by 1080 and a sheet of 794 by 1123 pixels, (1080 - 19 - 40) / 1123 = 0.91 wins
    // over 1904 / 794 = 2.40. Empty sizes would divide by 0 and give 1 instead.
    const double f = R.h0 > 0 && R.w0 > 0 ? std::min(double(area.height() - Panel1->height() - 40) / R.h0,
                                                     double(area.width() - 16) / R.w0)
                                          : 1;
    SetZoom(NahledOteviraci(Zoom() * f));
    UpravOkno();
}

void TFPrnNahled_::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Queued, so the key event is finished before the dialog ends.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    const QString text = e->text();
    // Arrows, modifiers and the like carry no text and stay with the dialog. Of a longer text only
    // the first character counts.
    if (text.isEmpty()) {
        QDialog::keyPressEvent(e);
        return;
    }
    Zmen(NahledKlavesa(text.at(0).unicode(), Zoom()));
}

void TFPrnNahled_::MalujPlochu(QPainter& p) {
    setWindowTitle(
        QString::fromStdString(NahledTitulek(Zoom(), RecordsCtx().UserFormatSettings.DecimalSeparator)));
    p.fillRect(pbPreView->rect(), Qt::white);
    Maluj(p);
}

// The sheet-only preview

TFPrnNahled0::TFPrnNahled0(QWidget* parent) : TFPrnNahled_(parent) {
    // setWindowFlags replaces the whole set, so the present flags are carried over; otherwise the
    // base constructor's stay-on-top would be lost.
    setWindowFlags((windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)) |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    setPalette(pal);
    ScrollBox1->horizontalScrollBar()->setSingleStep(21);
    ScrollBox1->verticalScrollBar()->setSingleStep(16);
}

TNahledRozmery TFPrnNahled0::SpocitejRozmery() const {
    const platform::TPrintDevice* printer = platform::Printer();
    return NahledRozmery(GetDeviceParam1(printer ? &printer->Caps() : nullptr),
                         platform::Screen().PixelsPerInch(), Scale, Hmax);
}

QRect TFPrnNahled0::Prostor() const {
    return QRect(0, 0, platform::Screen().Width(), platform::Screen().Height());
}

void TFPrnNahled0::UpravOkno() {
    R = SpocitejRozmery();
    const QRect screen = Prostor();
    const int h = R.h0 + Panel1->height();
    Rozmer(R.w0, h, screen.width() < R.w0, screen.height() < h, screen);
    NastavScrollBox();
    const bool bars =
        ScrollBox1->horizontalScrollBar()->isVisible() || ScrollBox1->verticalScrollBar()->isVisible();
    const int s = bars ? 1 : 0;
    pbPreView->setUpdatesEnabled(false);
    pbPreView->setGeometry(R.l0, R.t0, R.w + 20 * s, R.h + 20 * s);
    // QRect::right() is the last column inside, hence the 1: a box at 24 and 700 wide ends at 723
    // and needs a sheet 724 wide.
    ScrollBox1->widget()->resize(pbPreView->geometry().right() + 1, pbPreView->geometry().bottom() + 1);
    pbPreView->setUpdatesEnabled(true);
    ScrollBox1->setEnabled(true);
}

std::string TFPrnNahled0::Poloha(const QPoint& at) const {
    // Millimetres per screen pixel at the zoom. At 96 pixels per inch and zoom 0.5 it is 0.529, so
    // x = 100 with l0 = 10 gives 110 * 0.529 = 58.2 mm before MinPgLeft is added.
    const double k = 25.4 / platform::Screen().PixelsPerInch() / Scale;
    return NahledPoloha((at.x() + R.l0) * k + MinPgLeft, (at.y() + R.t0) * k + MinPgTop);
}

void TFPrnNahled0::Maluj(QPainter& p) {
    // With no procedure set the box stays white from MalujPlochu.
    if (DrawPreView)
        DrawPreView(pbPreView, p, Scale, R.l0, R.t0);
}

} // namespace tarvo
