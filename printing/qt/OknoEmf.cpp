/*
 * Renders a piece of the map into one small paper picture and shows it scaled down in a fixed
 * panel beside the scale box. GDPrinter draws into MF, RenderSketch fills that pair from the main
 * broker, and ShowPreview turns the result into pixels. Finished scale entries are not applied in
 * place but posted to the window's own receiver, whose handler runs SketchMessage. The broker is
 * fetched anew at each use, since it can be gone while the window still lives.
 */
#include "printing/qt/OknoEmf.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Export.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "platform/qtprint/PictureDevice.h"
#include "printing/qt/OLEEd.h" // PrintQtCtx
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"       // MainPomPtr
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QImage>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr int32_t PreviewSize = 200;
constexpr int32_t ClipLeft = 10; // the sketch's left strip of device pixels stays empty
constexpr int32_t MaxScale = 100000000;

// Null without a main form, and also when the form has no broker, so callers test the result or
// pass it on as possibly null.
TGDBroker* MainBroker() {
    TMainPom* pom = MainPomPtr();
    return pom ? pom->GDB.get() : nullptr;
}

} // namespace

// The full width is tried first; when the height then overflows, the height rules instead. With
// paper of 62 x 52, an area of 200 x 200 gives 200 x 168, while 200 x 100 would need 168 lines and
// so becomes 119 x 100.
QImage SketchImage(const platform::TPictureDevice& MF, const QSize& Area) {
    const double aspect = MF.WidthMM() / MF.HeightMM();
    int32_t w = Area.width(), h = int32_t(std::lround(w / aspect));
    if (h > Area.height()) {
        h = Area.height();
        w = int32_t(std::lround(h * aspect));
    }
    // A very flat or narrow picture can round to 0 pixels, and QPainter cannot paint on an image
    // of no size.
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    MF.Play(painter, QRectF(0, 0, image.width(), image.height()));
    return image;
}

TFOknoEmf::TFOknoEmf(platform::TReceiverId aOwn)
    : QWidget(TQtPlacementTarget::MainForm(), Qt::Tool), Own(aOwn) {
    // The order matters: the picture takes its size from the frame, and the export device is built
    // on the picture. MF is declared before GDPrinter, so on destruction the device goes before
    // the picture it refers to.
    FMfR.XWidth = 62;
    FMfR.YHeight = 52;
    MF = std::make_unique<platform::TPictureDevice>(FMfR.XWidth, FMfR.YHeight);
    GDPrinter = std::make_unique<TGDExport>(*MF);
    VScale = JxPrintKoef / FMfR.FVScale;
    setObjectName("FOknoEmf");
    setWindowTitle(QString::fromUtf8("Mísropisný náčrt"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* grid = new QGridLayout(this);
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedSize(PreviewSize, PreviewSize);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName("Image1");
    grid->addWidget(Panel1, 0, 0, 4, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Měřítko 1:"), this), 0, 1);
    OvcSimpleField1 = new QLineEdit(QString::number(FMfR.FVScale), this);
    OvcSimpleField1->setObjectName("OvcSimpleField1");
    OvcSimpleField1->setValidator(new QIntValidator(1, MaxScale, OvcSimpleField1));
    OvcSimpleField1->installEventFilter(this);
    grid->addWidget(OvcSimpleField1, 0, 2);
    ChBxRastry = new QCheckBox("Rastry", this);
    ChBxRastry->setObjectName("ChBxRastry");
    grid->addWidget(ChBxRastry, 1, 1, 1, 2);
    Button1 = new QPushButton(QString::fromUtf8("Uložit"), this);
    Button1->setObjectName("Button1");
    grid->addWidget(Button1, 2, 1, 1, 2);

    // With the validator in place editingFinished comes only for an acceptable text, so the posted
    // number lies between 1 and MaxScale.
    connect(OvcSimpleField1, &QLineEdit::editingFinished, this, [this] {
        MessageBus().Post(FReceiver, GDM_SKETCHSCALE, 0, int64_t(OvcSimpleField1->text().toLongLong()));
    });
    connect(ChBxRastry, &QCheckBox::clicked, this, [this] { VykresliNacrt(); });
    connect(Button1, &QPushButton::clicked, this, [this] { SaveClick(); });
    // The handler captures this window, so the registration must not outlive it; the destructor
    // ends it first of all.
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { SketchMessage(m, MainBroker()); });
}

TFOknoEmf::~TFOknoEmf() {
    MessageBus().Unregister(FReceiver);
    // A newer sketch window may already have taken the reference, and then it must stay.
    if (PrintQtCtx().OknoEmf == this)
        PrintQtCtx().OknoEmf = nullptr;
    spGDVA = nullptr;
}

void TFOknoEmf::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    FormShow();
}

void TFOknoEmf::closeEvent(QCloseEvent* e) {
    if (MainBroker()) // not while the program ends
        CloseSketch(Own, this, platform::crDefault);
    QWidget::closeEvent(e);
}

void TFOknoEmf::FormShow() {
    ShowSketch(MainBroker());
}

void TFOknoEmf::ShowFields() {
    OvcSimpleField1->setText(QString::number(FMfR.FVScale));
}

const TGDView* TFOknoEmf::AxisView() {
    const TGDBroker* b = MainBroker();
    const TGDView* v = SketchView(b);
    return v ? v : b ? b->GDVA() : nullptr;
}

void TFOknoEmf::VykresliNacrt() {
    TGDBroker* b = MainBroker();
    if (!MF || !b)
        return;
    const THourGlass wait;
    if (RenderSketch(*b, *GDPrinter, *MF, ChBxRastry->isChecked(), ClipLeft)) {
        // The rotation and the preview change only after a successful rendering; otherwise both
        // still belong to the previous picture.
        spRot = VRotation;
        ShowPreview();
    }
}

void TFOknoEmf::ShowPreview() {
    const QImage image = SketchImage(*MF, Panel1->contentsRect().size());
    const QRect area = Panel1->contentsRect();
    // The image fills the panel's inner area in at least one direction; the rest is split evenly,
    // so 40 spare pixels put it 20 down.
    Image1->setGeometry(area.x() + (area.width() - image.width()) / 2,
                        area.y() + (area.height() - image.height()) / 2, image.width(), image.height());
    Image1->setPixmap(QPixmap::fromImage(image));
}

void TFOknoEmf::ViewEvent(const TEventRec& e) {
    const TGDBroker* b = MainBroker();
    if (b && e.evBroker == b && e.evSender && !e.evSender->CTRIsPrinter)
        SketchViewEvent(e);
}

void TFOknoEmf::SaveClick() {
    // Both marks are set before close(), because closeEvent passes this window to CloseSketch at
    // once.
    FMfR.stat |= 1;
    JeUloz = true;
    close();
}

// The filter sees an event before the box does, so on losing focus the box already finds the
// restored scale in place of the refused text.
bool TFOknoEmf::eventFilter(QObject* watched, QEvent* event) {
    // Left with a number the field does not take, it shows the scale again (the number is not taken).
    if (watched == OvcSimpleField1 && event->type() == QEvent::FocusOut &&
        !OvcSimpleField1->hasAcceptableInput())
        ShowFields();
    if (watched != OvcSimpleField1 || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Moving the focus away makes the box finish its editing, which posts the scale. The key
        // is swallowed so that the box does not finish a second time for the same Enter.
        Button1->setFocus();
        return true;
    }
    if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
        // The step starts from the typed text even if it has not been finished yet; an empty box
        // counts as 0.
        PostScaleStep(OvcSimpleField1->text().toLongLong(), k->key() == Qt::Key_Up);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvo
