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
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"
#include "shell/app/MpChild.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT

#include <QCheckBox>
#include <QGridLayout>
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

constexpr int32_t PreviewMargin = 4; // the preview keeps 8 pixels of the panel free
constexpr int32_t PreviewSize = 216;
const QColor PanelColour(0xF0, 0xCA, 0xA6);

// A paper size typed with either separator; none unless positive.
std::optional<double> SizeFromText(QString text) {
    bool ok = false;
    const double v = text.replace(',', '.').toDouble(&ok);
    return ok && v > 0 && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

TGDBroker* Broker() {
    TMainPom* pom = MainPomPtr();
    return pom ? pom->GDB.get() : nullptr;
}

} // namespace

TFExportEmf::TFExportEmf(TMpChildF_& own)
    : QDialog(TQtPlacementTarget::MainForm()), OldHledPar(Disp().HledGlob.HledPar), Own(&own),
      MF(std::make_unique<platform::TPictureDevice>(FMfR.XWidth, FMfR.YHeight)),
      GDPrinter(std::make_unique<TGDExport>(*MF)), FOwnReceiver(own.Receiver()) {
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
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(rows[i].first), this), 2 + i, 1);
        grid->addWidget(rows[i].second, 2 + i, 2);
        rows[i].second->installEventFilter(this);
    }
    grid->addWidget(Button1, 5, 1, 1, 2);

    connect(OvcSimpleField1, &QLineEdit::editingFinished, this, [this] {
        MessageBus().Post(FReceiver, GDM_SKETCHSCALE, 0, int64_t(OvcSimpleField1->text().toLongLong()));
    });
    connect(edSirka, &QLineEdit::editingFinished, this, [this] { SizeLeft(edSirka, FMfR.XWidth); });
    connect(edVyska, &QLineEdit::editingFinished, this, [this] { SizeLeft(edVyska, FMfR.YHeight); });
    for (QCheckBox* c : {ChBxRastry, ChkxCernoBile})
        connect(c, &QCheckBox::toggled, this, [this] {
            FMfR.IsBlackAndWhite = ChkxCernoBile->isChecked();
            FMfR.Rastry = ChBxRastry->isChecked();
            Render();
        });
    connect(Button1, &QPushButton::clicked, this, [this] { SaveClick(); });

    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
}

TFExportEmf::~TFExportEmf() {
    MessageBus().Unregister(FReceiver);
    GDPrinter.reset();
    MF.reset();
    if (TMainPom* pom = MainPomPtr(); pom && pom->GDB) { // not while the program ends
        static_assert(GDM_SKETCHDONE == GDM_MAPWINFREED,
                      "the map window takes the sketch's end as a freed window");
        MessageBus().Send(FOwnReceiver, GDM_SKETCHDONE, JeUloz ? 1 : 0, this);
        Disp().HledGlob.HledPar = OldHledPar;
        pom->Set_Cursor(-2);
    }
}

void TFExportEmf::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void TFExportEmf::FormShow() {
    JeUloz = false;
    OldHledPar = Disp().HledGlob.HledPar;
    Disp().HledGlob.HledPar = HledVolny;
    ShowFields();
    ChkxCernoBile->setChecked(FMfR.IsBlackAndWhite);
    const TGDBroker* b = Broker();
    TGDView* a = b ? b->GDVA() : nullptr;
    if (a && !a->CTRIsPrinter && a != spGDVA) {
        VScale = JxPrintKoef / FMfR.FVScale;
        PlaceFrame(FMfR.Centr);
        Render();
    }
}

void TFExportEmf::ShowFields() {
    OvcSimpleField1->setText(QString::number(FMfR.FVScale));
    edSirka->setText(OneDecimal(FMfR.XWidth));
    edVyska->setText(OneDecimal(FMfR.YHeight));
}

// The frame

void TFExportEmf::PlaceFrame(const TDPoint& centre) {
    const TGDView* v = Own ? Own->GDV() : nullptr;
    TSketchFrame::PlaceFrame(centre, v ? v->TranAxis : T2DTransf{0, 0, -1, 0, 1, 0}, FMfR.XWidth,
                             FMfR.YHeight);
    FMfR.Centr = centre;
}

void TFExportEmf::ComputeFrame() {
    PlaceFrame(FrameCentre());
}

int32_t TFExportEmf::GripAt(const TGDView& v, int32_t x, int32_t y) const {
    return FrameGripAt(v, x, y, &v == spGDVA);
}

void TFExportEmf::ViewEvent(const TEventRec& e) {
    const TGDView* v = e.evSender;
    if (!v || !Own || v != Own->GDV())
        return;
    Disp().HledGlob.HledPar = HledVolny;
    if (e.evShift.Empty()) {
        CurT = GripAt(*v, e.evx, e.evy);
        if (TMainPom* pom = MainPomPtr())
            pom->Set_Cursor(GripCursor(CurT));
    }
    switch (e.ev) {
    case GDM_MOUSEDOWN:
        if (e.evButton == platform::mbLeft) {
            if (CurT == 0)
                PlaceFrame(e.evP);
            jedu = true;
        }
        break;
    case GDM_MOUSEMOVE:
        if (jedu && (CurT == 0 || CurT == GripInside))
            PlaceFrame(AddDP(FrameCentre(), SubDP(e.evP, Fxy)));
        break;
    case GDM_MOUSEUP:
        if (jedu) {
            jedu = false;
            if (const TGDBroker* b = Broker(); b && b->RedrawBlocked() == 0) {
                ComputeFrame();
                MessageBus().Post(FReceiver, GDM_SKETCHRENDER);
            }
        }
        break;
    default:
        break;
    }
    Fxy = e.evP;
}

// The page

void TFExportEmf::Render() {
    if (TGDBroker* b = Broker(); b && RenderSketch(*b, *GDPrinter, *MF, FMfR, FMfR.Rastry, 0, NeXor))
        ShowPreview();
}

void TFExportEmf::ShowPreview() {
    const QRect area = Panel1->rect().adjusted(PreviewMargin, PreviewMargin, -PreviewMargin, -PreviewMargin);
    const double aspect = FMfR.XWidth / FMfR.YHeight;
    int32_t w = area.width(), h = int32_t(std::lround(w / aspect));
    if (h > area.height()) {
        h = area.height();
        w = int32_t(std::lround(h * aspect));
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    const QRect r(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
    Image1->setGeometry(r);
    Shape1->setGeometry(r.adjusted(-1, -1, 1, 1));
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        MF->Play(painter, QRectF(0, 0, w, h));
    }
    Image1->setPixmap(QPixmap::fromImage(image));
}

// The fields

void TFExportEmf::SetScale(int64_t scale) {
    const std::optional<int32_t> n = SketchScale(scale);
    if (!n) {
        ShowFields();
        return;
    }
    FMfR.FVScale = *n;
    VScale = JxPrintKoef / FMfR.FVScale;
    ShowFields();
    ComputeFrame();
    Render();
}

void TFExportEmf::SizeLeft(QLineEdit* field, double& value) {
    const std::optional<double> typed = SizeFromText(field->text());
    if (typed && *typed != value) {
        value = *typed;
        ComputeFrame();
        Render();
    }
    field->setText(OneDecimal(value));
}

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
            const int64_t v = int64_t(OvcSimpleField1->text().toLongLong());
            const int64_t next = SketchScaleStep(v, k->key() == Qt::Key_Up);
            OvcSimpleField1->setText(QString::number(next));
            MessageBus().Post(FReceiver, GDM_SKETCHSCALE, 0, next);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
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

void TFExportEmf::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_VIEWEVENT:
        if (const auto* e = std::any_cast<TEventRec*>(&m.LParam); e && *e)
            ViewEvent(**e);
        break;
    case GDM_SKETCHRENDER:
        if (const TGDBroker* b = Broker(); !b || b->RedrawBlocked() == 0)
            Render();
        break;
    case GDM_SKETCHSCALE:
        if (const auto* v = std::any_cast<int64_t>(&m.LParam))
            SetScale(*v);
        break;
    default:
        break;
    }
}

} // namespace tarvo
