/*
 * Calibrates the size of a screen pixel against a ruler. A change of the percentage goes straight
 * into the shared DevInfCtx factor, InitScreenPPI is run, and the controls and the picture are
 * laid out again from the new pixel size. OK simply closes and leaves the factor in force, while
 * reject puts back the one remembered in ScrPrev. The drawing and the controls share the centre
 * that resizeEvent computes.
 */
#include "jobs/NastScr.h"

#include "foundation/JxDevInf.h" // DevInfCtx, InitScreenPPI
#include "platform/Format.h"

#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace tarvo {

TFSetMonitor::TFSetMonitor(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), edRozmer(new QDoubleSpinBox(this)),
      BtnOK(new QPushButton("OK", this)), btnStorno(new QPushButton("Storno", this)),
      btnOriginal(new QPushButton(QString::fromUtf8("Výchozí"), this)),
      ScrPrev(DevInfCtx().ScreenPPICorrection) {
    setObjectName("FSetMonitor");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    edRozmer->setDecimals(1);
    edRozmer->setSingleStep(0.5);
    edRozmer->setRange(50, 200);
    // Set before the signals are connected: the box rounds to one decimal and clamps to 50 to 200,
    // and merely opening the window must not write that altered value into the factor.
    edRozmer->setValue(ScrPrev * 100);
    edRozmer->setToolTip(
        QString::fromUtf8("Šipkami nahoru/dolů můžete měnit procentuální hodnotu velikosti pixelu.\n"));
    BtnOK->setToolTip(QString::fromUtf8("Potvrdí nastavenou hodnotu velikosti pixelu"));
    btnStorno->setToolTip(QString::fromUtf8("Vrátí provedené změny zpět"));
    btnOriginal->setToolTip(QString::fromUtf8("Nastaví výchozí hodnotu velikosti pixelu"));
    BtnOK->setDefault(true); // Enter in the percentage applies it and closes
    connect(edRozmer, &QDoubleSpinBox::valueChanged, this, [this] { PouzijRozmer(); });
    connect(edRozmer, &QDoubleSpinBox::editingFinished, this, [this] { PouzijRozmer(); });
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnStorno, &QPushButton::clicked, this, &TFSetMonitor::reject);
    connect(btnOriginal, &QPushButton::clicked, this, [this] { edRozmer->setValue(100); });
    setWindowState(Qt::WindowMaximized);
    edRozmer->setFocus();
}

int32_t TFSetMonitor::Polomer5cm() {
    // 50 mm divided by the pixel size: at 0.25 mm per pixel the radius is 200 pixels. The pixel
    // size must be above zero.
    return int32_t(std::lround(50 / DevInfCtx().ScreenMMPerPixel));
}

QString TFSetMonitor::TextVelikosti() {
    // PPI is 25.4 mm per inch over the pixel size, so 0.254 mm reads as PPI 100.
    const double mm = DevInfCtx().ScreenMMPerPixel;
    return QString::fromStdString(
        platform::Format("Velikost bodu obrazovky je %0.3f mm (PPI %0.1f).", {mm, 25.4 / mm}));
}

void TFSetMonitor::PouzijRozmer() {
    // The factor has to be stored before InitScreenPPI runs, and both precede the repaint, which
    // reads ScreenMMPerPixel again.
    DevInfCtx().ScreenPPICorrection = edRozmer->value() / 100;
    InitScreenPPI();
    RozmistiOvladace();
    update();
}

void TFSetMonitor::obnovitPuvodni() {
    // InitScreenPPI has to follow here too, or the values derived from the trial factor would stay
    // in force.
    DevInfCtx().ScreenPPICorrection = ScrPrev;
    InitScreenPPI();
}

void TFSetMonitor::reject() {
    obnovitPuvodni();
    QDialog::reject();
}

void TFSetMonitor::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    x0 = width() / 2;
    y0 = height() / 2;
    RozmistiOvladace();
}

void TFSetMonitor::mousePressEvent(QMouseEvent* e) {
    QDialog::mousePressEvent(e);
    update();
}

void TFSetMonitor::RozmistiOvladace() {
    // The order matters: the buttons hang below the percentage box, and the two outer ones are
    // placed from the position of BtnOK.
    edRozmer->adjustSize();
    edRozmer->move(x0 - edRozmer->width() / 2, y0 + edRozmer->height() + 15);
    const int top = edRozmer->y() + edRozmer->height() + 15;
    BtnOK->move(x0 - BtnOK->width() / 2, top);
    btnStorno->move(BtnOK->x() + BtnOK->width() + 10, top);
    btnOriginal->move(BtnOK->x() - 10 - btnOriginal->width(), top);
}

void TFSetMonitor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    const int w = width() - 1, h = height() - 1;
    p.drawLine(0, 0, w, h);
    p.drawLine(w, 0, 0, h);
    const QFontMetrics fm(font());
    // Texts are placed by their top-left corner.
    const auto text = [&](int x, int y, const QString& t) { p.drawText(x, y + fm.ascent(), t); };
    // Read anew at each paint so the picture follows the percentage. With a radius of 200 the
    // circles have 200, 400 and 600 pixels, each in a square twice as wide.
    const int r = Polomer5cm();
    for (int k = 1; k <= 3; ++k) {
        const int kr = k * r;
        p.drawEllipse(QPoint(x0, y0), kr, kr);
        p.drawRect(x0 - kr, y0 - kr, 2 * kr, 2 * kr);
        const QString cm = QString::number(5 * k) + "cm";
        text(x0 - kr + 4, y0, "-" + cm);
        text(x0 + kr + 4, y0, cm);
    }
    // The accented capital gives a line height with room for the caron; the two lines are stacked
    // upwards from the top of the smallest circle.
    const int th = fm.boundingRect(QString::fromUtf8("Ě")).height() + 2;
    text(x0 - r, y0 - r - th, QString::fromUtf8("Změna se projeví až při dalším spuštění programu"));
    text(x0 - r, y0 - r - 2 * th, TextVelikosti());
}

} // namespace tarvo
