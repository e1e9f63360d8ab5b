/*
 * Runs the export dialog on top of the shared sketch frame: fields and map events change the
 * settings in FMfR, the frame is computed from them, and Render draws the page into the picture MF
 * through GDPrinter and scales it down for the preview. Saving writes that same picture, so the
 * file holds what was last rendered. Scale changes travel as messages to the dialog's own
 * receiver, while paper sizes are applied directly. The broker is looked up at each use, because
 * it may already be gone when the program ends.
 */
#include "shell/app/ExportEmf.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h" // HledVolny
#include "display/DGBroker_Export.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DSysUtil_Records.h" // RecordsCtx: the decimal separator
#include "foundation/qt/QtForms.h"       // TQtPlacementTarget
#include "foundation/qt/QtNumberField.h" // OneDecimal, NewOneDecimalEdit
#include "platform/Exception.h"
#include "platform/Path.h"
#include "platform/qtprint/PictureDevice.h"
#include "printing/qt/OknoEmf.h" // SketchImage
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"
#include "shell/app/MpChild.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT
#include "workdrawing/MainPomPort.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr int32_t PreviewMargin = 4; // the preview keeps 8 pixels of the panel free
// With the margin of 4 on each side, 216 leaves a square of 208 pixels for the page image.
constexpr int32_t PreviewSize = 216;
const QColor PanelColour(0xF0, 0xCA, 0xA6);

// A paper size typed with either separator; none unless positive.
std::optional<double> SizeFromText(QString text) {
    bool ok = false;
    const double v = text.replace(',', '.').toDouble(&ok);
    return ok && v > 0 && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// Null when there is no main data module; the callers that dereference the result test it first.
TGDBroker* Broker() {
    TMainPom* pom = MainPomPtr();
    return pom ? pom->GDB.get() : nullptr;
}

} // namespace

// GDPrinter is built on *MF, so MF has to be declared before it in the class: members are
// initialised in the order of declaration, not of this list.
TFExportEmf::TFExportEmf(TMpChildF_& own)
    : QDialog(TQtPlacementTarget::MainForm()), Own(&own),
      MF(std::make_unique<platform::TPictureDevice>(FMfR.XWidth, FMfR.YHeight)),
      GDPrinter(std::make_unique<TGDExport>(*MF)), FOwnReceiver(own.Receiver()) {
    // The snap mode is remembered before the frame can change it; ViewEvent switches it to
    // HledVolny while the dialog works.
    OldHledPar = Disp().HledGlob.HledPar;
    setObjectName("FExportEmf");
    setWindowTitle("Export SVG/PDF");
    setAttribute(Qt::WA_DeleteOnClose);
    VScale = JxPrintKoef / FMfR.FVScale;

    auto* grid = new QGridLayout(this);
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedSize(PreviewSize, PreviewSize);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, PanelColour);
    Panel1->setPalette(pal);
    Shape1 = new QFrame(Panel1);
    Shape1->setObjectName("Shape1");
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(1);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName("Image1");
    grid->addWidget(Panel1, 0, 0, 7, 1);

    ChBxRastry = new QCheckBox("Rastry", this);
    ChBxRastry->setObjectName("ChBxRastry");
    ChkxCernoBile = new QCheckBox(QString::fromUtf8("Černobíle"), this);
    ChkxCernoBile->setObjectName("ChkxCernoBile");
    OvcSimpleField1 = new QLineEdit(this);
    OvcSimpleField1->setObjectName("OvcSimpleField1");
    OvcSimpleField1->setMaxLength(11);
    OvcSimpleField1->setValidator(new QIntValidator(OvcSimpleField1));
    edSirka = NewOneDecimalEdit(this, 5, 7);
    edSirka->setObjectName("edSirka");
    edVyska = NewOneDecimalEdit(this, 5, 7);
    edVyska->setObjectName("edVyska");
    Button1 = new QPushButton(QString::fromUtf8("Ulož"), this);
    Button1->setObjectName("Button1");
    Button1->setAutoDefault(false);
    grid->addWidget(ChBxRastry, 0, 1, 1, 2);
    grid->addWidget(ChkxCernoBile, 1, 1, 1, 2);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Měřítko 1:", OvcSimpleField1}, {"Šířka [mm]:", edSirka}, {"Výška[mm]:", edVyska}};
    // The three fields share one event filter, which handles Enter, the arrow keys and the decimal
    // separator.
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(rows[i].first), this), 2 + i, 1);
        grid->addWidget(rows[i].second, 2 + i, 2);
        rows[i].second->installEventFilter(this);
    }
    grid->addWidget(Button1, 5, 1, 1, 2);

    // The scale is posted, not applied here, so the handling runs later from SketchMessage. Text
    // that is no number is sent as 0.
    connect(OvcSimpleField1, &QLineEdit::editingFinished, this, [this] {
        MessageBus().Post(FReceiver, GDM_SKETCHSCALE, 0, int64_t(OvcSimpleField1->text().toLongLong()));
    });
    // SizeLeft gets the setting by reference, so one method serves the width and the height.
    connect(edSirka, &QLineEdit::editingFinished, this, [this] { SizeLeft(edSirka, FMfR.XWidth); });
    connect(edVyska, &QLineEdit::editingFinished, this, [this] { SizeLeft(edVyska, FMfR.YHeight); });
    for (QCheckBox* c : {ChBxRastry, ChkxCernoBile})
        connect(c, &QCheckBox::toggled, this, [this] {
            FMfR.IsBlackAndWhite = ChkxCernoBile->isChecked();
            FMfR.Rastry = ChBxRastry->isChecked();
            Render();
        });
    connect(Button1, &QPushButton::clicked, this, [this] { SaveClick(); });

    // The broker is fetched anew for each message and may be null by then.
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { SketchMessage(m, Broker()); });
}

// The receiver goes first, so that no message can reach an object half taken down. GDPrinter draws
// on *MF and must be freed before it.
TFExportEmf::~TFExportEmf() {
    MessageBus().Unregister(FReceiver);
    GDPrinter.reset();
    MF.reset();
    static_assert(GDM_SKETCHDONE == GDM_MAPWINFREED,
                  "the map window takes the sketch's end as a freed window");
    if (Broker()) // not while the program ends
        CloseSketch(FOwnReceiver, this, -2);
}

void TFExportEmf::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void TFExportEmf::FormShow() {
    // Runs at each show event, not only at the first.
    ShowSketch(Broker());
    ChkxCernoBile->setChecked(FMfR.IsBlackAndWhite);
}

void TFExportEmf::ShowFields() {
    OvcSimpleField1->setText(QString::number(FMfR.FVScale));
    edSirka->setText(OneDecimal(FMfR.XWidth));
    edVyska->setText(OneDecimal(FMfR.YHeight));
}

// The frame

const TGDView* TFExportEmf::AxisView() {
    return Own ? Own->GDV() : nullptr;
}

// The pixel is turned into map coordinates by the view's own transformation. The last argument
// tells whether this is the view that the sketch is taken from.
int32_t TFExportEmf::GripAt(const TGDView& v, int32_t x, int32_t y) {
    return FrameGripAt(v, TransformDP(v.CanToWorld, {double(x), double(y)}), &v == SketchView(Broker()));
}

void TFExportEmf::ViewEvent(const TEventRec& e) {
    if (!e.evSender || !Own || e.evSender != Own->GDV())
        return;
    // Snapping would pull the frame to nearby map elements, so free search is restored before the
    // event is handled, if something else changed the mode meanwhile.
    if (Disp().HledGlob.HledPar != HledVolny)
        MainPomPort().SetSnap(HledVolny);
    SketchViewEvent(e);
}

// The page

void TFExportEmf::Render() {
    // The preview is refreshed only when RenderSketch reports success; otherwise the former image
    // stays.
    if (TGDBroker* b = Broker(); b && RenderSketch(*b, *GDPrinter, *MF, FMfR.Rastry, 0))
        ShowPreview();
}

// Centres the page image in the panel's free square and puts the outline one pixel outside it. An
// image of 208 x 147 lies at x = 4 and y = 4 + (208 - 147) / 2 = 34, and the outline at 3, 33 with
// 210 x 149.
void TFExportEmf::ShowPreview() {
    const QRect area = Panel1->rect().adjusted(PreviewMargin, PreviewMargin, -PreviewMargin, -PreviewMargin);
    const QImage image = SketchImage(*MF, area.size());
    const QRect r(area.x() + (area.width() - image.width()) / 2,
                  area.y() + (area.height() - image.height()) / 2, image.width(), image.height());
    Image1->setGeometry(r);
    Shape1->setGeometry(r.adjusted(-1, -1, 1, 1));
    Image1->setPixmap(QPixmap::fromImage(image));
}

// The fields

void TFExportEmf::SizeLeft(QLineEdit* field, double& value) {
    // "12,5" and "12.5" both give 12.5. Empty text, "0" or "-3" give nothing, so the stored value
    // stays and is written back to the field. The frame is computed before the page is drawn, as
    // the page is cut out by it.
    const std::optional<double> typed = SizeFromText(field->text());
    if (typed && *typed != value) {
        value = *typed;
        ComputeFrame();
        Render();
    }
    field->setText(OneDecimal(value));
}

// Enter walks from the scale to the width, the height and the save button. Returning true swallows
// the key, and the loss of focus then raises editingFinished, which applies the typed value.
bool TFExportEmf::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == OvcSimpleField1) {
        if (enter) {
            edSirka->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            // PostScaleStep returns the new scale, so the field shows it without waiting for the
            // posted message.
            const int64_t v = int64_t(OvcSimpleField1->text().toLongLong());
            OvcSimpleField1->setText(QString::number(PostScaleStep(v, k->key() == Qt::Key_Up)));
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // The cast holds because the filter is installed on the three line edits only.
    auto* field = static_cast<QLineEdit*>(watched);
    if (enter) {
        (field == edSirka ? static_cast<QWidget*>(edVyska) : Button1)->setFocus();
        return true;
    }
    // Either separator types the program's own.
    if (k->text() == "." || k->text() == ",") {
        field->insert(QString(QChar(RecordsCtx().DecimalSepW)));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The bit is set before the dialog opens, so it stays set when the user cancels there. JeUloz
// becomes true only after the file was written, and a failed write is shown before the window
// closes.
void TFExportEmf::SaveClick() {
    FMfR.stat |= 1;
    const TFileDialogSpec spec{"Export SVG/PDF", "SVG (*.svg);;PDF (*.pdf)", FInitialDir, "", "svg"};
    if (const std::optional<std::string> name = ShellDialogs().SaveFileName(spec)) {
        FInitialDir = platform::ExtractFilePath(*name);
        try {
            MF->SaveToFile(*name);
            JeUloz = true;
        } catch (const platform::Exception&) {
            ShellDialogs().ShowMessage("Soubor " + *name + " nelze uložit.");
        }
    }
    close();
}

} // namespace tarvo
