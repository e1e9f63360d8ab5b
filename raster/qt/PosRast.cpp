/*
 * Turns mouse events from the map and typed numbers into the parameters KlP, and those into the
 * transform FKl that is set on the raster. Clicks move the stage kept in MainPomPort from 0
 * through 1 to 2, while the fields write into the same KlP; live changes go through Apply, which
 * computes, marks, sets the raster and asks for a redraw. Showing the window takes a copy of the
 * raster's placement in FKl0 and FKlP0, and closing puts that copy back unless Ok has set Uloz.
 */
#include "raster/qt/PosRast.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DClasses.h"         // TEBits
#include "platform/Format.h"
#include "platform/Path.h"
#include "raster/RasterOwner.h"
#include "raster/qt/RasWinHost.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/MainPomPort.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

using platform::Format;
using platform::MessageBus;

namespace {

constexpr const char* ShiftStorage = "PosRas";
constexpr uint16_t CmdRasPosun = 234;
constexpr uint32_t GDM_APPLYONCE = 3059; // the window to itself after showing a shifted raster
constexpr uint16_t StatShifted = 99;
// One threshold serves three quantities in Ok: the distance moved, the rotation in radians and the
// scale's difference from 1. A scale of 1.000005 counts as unchanged, 1.0001 as changed.
constexpr double Changed = 1e-5;

QString Num(double v) {
    return QText(platform::FloatToFixed(v, 3));
}

// On false x keeps its value, so a caller must either skip the field or preset x.
bool Number(const QLineEdit* e, double& x) {
    return FieldNumber(e->text(), x);
}

} // namespace

// Returns the pointer by reference, so that ShowPosRast can fill and the destructor clear the same
// variable.
TFPosRast*& ThePosRast() {
    static TFPosRast* window = nullptr;
    return window;
}

void ShowPosRast(IRasterOwner* Ras) {
    if (!Ras || !Ras->Ras() || ThePosRast())
        return;
    // The window frees itself on close, so it must come from new. The raster has to be set before
    // show(), because showEvent sets nothing up without one.
    auto* w = new TFPosRast;
    ThePosRast() = w;
    w->SetGdsRas(Ras);
    w->show();
}

TFPosRast::TFPosRast(QWidget* Parent) : TRasToolWindow(ShiftStorage, Parent) {
    const bool en = Disp().ShellSettings.English;
    kec1 = en ? "Raster movement " : "Posun rastru ";
    kec2 = en ? " is movement" : " je posunut";
    setWindowTitle(QText(kec1));

    auto field = [this] {
        auto* e = new QLineEdit(this);
        e->installEventFilter(this);
        return e;
    };
    GBxXY0 = new QGroupBox(en ? "Origin point " : QString::fromUtf8("Poloha počátku  x  "), this);
    edY0 = field();
    edX0 = field();
    ChBx0 = new QCheckBox(GBxXY0);
    GBxXYN = new QGroupBox(en ? "Target point " : QString::fromUtf8("Nová poloha počátku +  "), this);
    edYN = field();
    edXN = field();
    ChBxN = new QCheckBox(GBxXYN);
    GBxParam = new QGroupBox(en ? "Transformation params" : "Parametry transformace", this);
    edDY = field();
    edDX = field();
    edRota = new QDoubleSpinBox(this);
    edRota->setRange(-400, 400);
    edRota->setDecimals(4);
    // Without keyboard tracking valueChanged comes when the entry is finished, not after each
    // digit, so half-typed numbers are not applied to the raster.
    edRota->setKeyboardTracking(false);
    edScale = new QDoubleSpinBox(this);
    edScale->setRange(0, 1000);
    edScale->setDecimals(4);
    edScale->setSingleStep(0.001);
    edScale->setKeyboardTracking(false);
    BtnZrus = new QPushButton(en ? "Clear movement" : QString::fromUtf8("Zrušit posun"), this);
    BitBtn1 = new QPushButton("OK", this);

    auto pair = [](QGroupBox* g, QLineEdit* y, QLineEdit* x, QCheckBox* c) {
        auto* l = new QFormLayout(g);
        l->addRow("Y", y);
        l->addRow("X", x);
        l->addRow(c);
    };
    pair(GBxXY0, edY0, edX0, ChBx0);
    pair(GBxXYN, edYN, edXN, ChBxN);
    auto* p = new QFormLayout(GBxParam);
    p->addRow("D&Y", edDY);
    p->addRow("D&X", edDX);
    p->addRow(en ? "Rotation" : "&Rotace", edRota);
    p->addRow(en ? "Scale" : QString::fromUtf8("&Měřítko"), edScale);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnZrus);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(GBxXY0);
    all->addWidget(GBxXYN);
    all->addWidget(GBxParam);
    all->addLayout(buttons);
    // The groups must paint their own background, or the Window colour set by Highlight would not
    // show.
    for (QGroupBox* g : {GBxXY0, GBxXYN, GBxParam})
        g->setAutoFillBackground(true);
    GBxXYN->installEventFilter(this);

    // A typed shift moves the new place and leaves the origin: with XYold.X at 100, typing 2.5
    // gives XYnew.X = 102.5. Text that is no number changes nothing. setText does not emit
    // editingFinished, so filling the fields from code does not come back here.
    connect(edDX, &QLineEdit::editingFinished, this, [this] {
        if (double v = 0; Number(edDX, v)) {
            KlP.XYnew.X = KlP.XYold.X + v;
            edXN->setText(Num(KlP.XYnew.X));
            Apply();
        }
    });
    connect(edDY, &QLineEdit::editingFinished, this, [this] {
        if (double v = 0; Number(edDY, v)) {
            KlP.XYnew.Y = KlP.XYold.Y + v;
            edYN->setText(Num(KlP.XYnew.Y));
            Apply();
        }
    });
    connect(edX0, &QLineEdit::editingFinished, this, [this] {
        if (double v = 0; Number(edX0, v))
            KlP.XYold.X = v;
    });
    connect(edY0, &QLineEdit::editingFinished, this, [this] {
        if (double v = 0; Number(edY0, v))
            KlP.XYold.Y = v;
    });
    // A rotation or scale typed before the origin is picked has no effect.
    connect(edRota, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        // FSetting marks a value set by code. Without this test the box, which rounds to four
        // decimals, would write its rounded value over the exact one in KlP.
        if (FSetting || Stat() == 0)
            return;
        // The box shows gon and KlP keeps radians: 100 gon is stored as about 1.5708.
        KlP.RotMer.X = v / GonyZRad;
        Apply();
    });
    connect(edScale, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (FSetting || Stat() == 0)
            return;
        KlP.RotMer.Y = v;
        Apply();
    });
    connect(ChBxN, &QCheckBox::clicked, this, [this] { BackToNewPlace(); });
    connect(BtnZrus, &QPushButton::clicked, this, [this] { ZrusPosun(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Ok(); });

    if (RasWinHost().GetEnabledFn)
        OldECmd = RasWinHost().GetEnabledFn();
}

TFPosRast::~TFPosRast() {
    Frrr = nullptr;
    if (ThePosRast() == this)
        ThePosRast() = nullptr;
    if (OldECmd && RasWinHost().SetEnabledFn) {
        OldECmd->SelectAll();
        RasWinHost().SetEnabledFn(*OldECmd);
    }
}

// The stage lives in the shared MainPomPort, not in the window, so Reset has to set it back to 0
// for a new input.
uint16_t TFPosRast::Stat() const {
    return MainPomPort().aC.Stat;
}

void TFPosRast::SetStat(uint16_t Value) {
    MainPomPort().aC.Stat = Value;
}

// Each group starts from the window's own palette, so the group highlighted before falls back to
// the plain colour. A null Group leaves none highlighted.
void TFPosRast::Highlight(QGroupBox* Group) {
    for (QGroupBox* g : {GBxXY0, GBxXYN, GBxParam}) {
        QPalette p = palette();
        p.setColor(QPalette::Window, g == Group ? p.color(QPalette::ToolTipBase) : p.color(QPalette::Window));
        g->setPalette(p);
    }
}

void TFPosRast::Caption() {
    TBaseBitmap* ras = Ras();
    if (!ras)
        return;
    const std::string file = platform::ExtractFileName(ras->GetFileName());
    const std::string ext = platform::ExtractFileExt(file);
    setWindowTitle(QText(kec1 + file.substr(0, file.size() - ext.size()) + (ras->JePosun() ? kec2 : "")));
}

void TFPosRast::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    TBaseBitmap* ras = Ras();
    // A window can be shown more than once, for instance after being hidden. A second pass would
    // take the already shifted state as the one to return to and would discard the input.
    if (FShown || !ras)
        return;
    FShown = true;
    if (RasWinHost().DisabledAllFn)
        RasWinHost().DisabledAllFn();
    FKl0 = ras->PosRot();
    FKlP0 = ras->PosRotDef();
    Caption();
    BylPosun = ras->JePosun();
    // Reset comes before the stored values are loaded, since it clears KlP and sets the stage to
    // 0; the branch below then overrides both.
    Reset();
    if (BylPosun) {
        FKl = FKl0;
        KlP = FKlP0;
        ShowValues();
        GBxXY0->setEnabled(false);
        GBxParam->setEnabled(false);
        Highlight(nullptr);
        ChBx0->setChecked(true);
        ChBx0->hide();
        ChBxN->setChecked(false);
        ChBxN->setEnabled(false);
        // ViewEvent has no branch for a move or press at this stage, so the mouse cannot alter an
        // existing shift until ZrusPosun resets the window.
        SetStat(StatShifted);
        // Posted rather than called, so Apply runs only when the message is delivered, after this
        // handler.
        MessageBus().Post(Receiver(), GDM_APPLYONCE);
    }
}

void TFPosRast::Reset() {
    TBaseBitmap* ras = Ras();
    if (ras)
        FKl = ras->PosRot();
    KlP = {};
    // An empty parameter set would have scale 0; 1 is the neutral value, and the one Ok compares
    // with.
    KlP.RotMer.Y = 1;
    ShowValues();
    GBxXY0->setEnabled(true);
    Highlight(GBxXY0);
    edYN->setEnabled(false);
    edXN->setEnabled(false);
    GBxParam->setEnabled(false);
    ChBx0->setChecked(false);
    ChBx0->show();
    ChBxN->setEnabled(true);
    Uloz = false;
    StartRot = false;
    edY0->setFocus();
    SetStat(0);
    DeleteMarks();
}

void TFPosRast::ShowPositions(bool Old, bool New) {
    if (Old) {
        edY0->setText(Num(KlP.XYold.Y));
        edX0->setText(Num(KlP.XYold.X));
    }
    if (New) {
        edYN->setText(Num(KlP.XYnew.Y));
        edXN->setText(Num(KlP.XYnew.X));
    }
}

void TFPosRast::ShowValues() {
    ShowPositions(true, true);
    edDX->setText(Num(KlP.XYnew.X - KlP.XYold.X));
    edDY->setText(Num(KlP.XYnew.Y - KlP.XYold.Y));
    // Only the spin boxes need the guard: setValue emits valueChanged, while setText on the line
    // fields does not emit editingFinished.
    FSetting = true;
    edRota->setValue(KlP.RotMer.X * GonyZRad);
    edScale->setValue(KlP.RotMer.Y);
    FSetting = false;
}

// Moves the origin to zero, rotates and scales there, then moves the result to the new place. The
// origin therefore lands on XYnew whatever the rotation and scale. With origin (100, 200), new
// place (110, 205), no rotation and scale 1, every point moves by 10 in X and 5 in Y. The shift
// fields are refreshed from the same values.
void TFPosRast::Compute() {
    // The scale box allows 0, which would collapse the raster to a point, so 0 is computed as 1.
    // KlP itself keeps the 0.
    const double scale = KlP.RotMer.Y == 0 ? 1 : KlP.RotMer.Y;
    FKl = ComposeTransf(T2DTransfShift(KlP.XYnew.X, KlP.XYnew.Y),
                        ComposeTransf(T2DTransfRotScale(KlP.RotMer.X, scale),
                                      T2DTransfShift(-KlP.XYold.X, -KlP.XYold.Y)));
    edDX->setText(Num(KlP.XYnew.X - KlP.XYold.X));
    edDY->setText(Num(KlP.XYnew.Y - KlP.XYold.Y));
}

void TFPosRast::Apply() {
    if (TGDSpom* s = Disp().SpomGlob) {
        // The pointer is taken by reference, so a mark created on the first call is kept in k1 or
        // k2 and only moved afterwards. Without SpomGlob there are no marks, but the raster is
        // still transformed.
        auto mark = [s](TGDSpomEl*& k, const TDPoint& p, double rot) {
            if (k)
                k->CentrToXY(p);
            else
                k = s->AddPunkt(p, 5, 6, rot, 13, 2, 0, 0);
        };
        mark(k1, KlP.XYold, 0.785);
        mark(k2, KlP.XYnew, 0);
    }
    Compute();
    if (Frrr)
        Frrr->SetPosRot(FKl, KlP);
    if (RasWinHost().EnableResetTransf)
        RasWinHost().EnableResetTransf(true);
    PostMain(GDM_REDRAWALL);
}

void TFPosRast::DeleteMarks() {
    if (TGDSpom* s = Disp().SpomGlob) {
        s->DelElem_(k1);
        s->DelElem_(k2);
    }
    // The elements are gone, so the pointers must be cleared; the next Apply then creates new
    // marks instead of moving deleted ones.
    k1 = k2 = nullptr;
}

void TFPosRast::OwnMessage(platform::TMessage& m) {
    if (m.Msg == GDM_APPLYONCE)
        Apply();
}

void TFPosRast::ViewEvent(const TEventRec& e) {
    const uint16_t stat = Stat();
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        if (stat == 0) {
            // Until the origin is picked both points follow the pointer, so the shift stays zero
            // and nothing is applied.
            KlP.XYold = KlP.XYnew = e.evP;
            ShowPositions(true, true);
        } else if (stat == 1) {
            // The raster follows the pointer here: each move is applied at once, before the place
            // is confirmed by a click.
            KlP.XYnew = e.evP;
            ShowPositions(false, true);
            Apply();
        } else if (stat == 2 && StartRot) {
            // The rotation is the azimuth from the new place to the pointer, not the angle dragged
            // since the press, so the raster turns to that direction on the first move.
            KlP.RotMer.X = AzimuthDP(KlP.XYnew, e.evP);
            FSetting = true;
            edRota->setValue(KlP.RotMer.X * GonyZRad);
            FSetting = false;
            Apply();
        }
        break;
    case GDM_MOUSEDOWN:
        if (!e.evShift.Contains(platform::ssLeft))
            break;
        if (stat == 0) {
            // Presses take evP_id where moves take evP. Only the origin is fixed here; XYnew keeps
            // its last value until the next move or press.
            KlP.XYold = e.evP_id;
            ShowPositions(true, false);
            SetStat(1);
            GBxXY0->setEnabled(false);
            ChBx0->hide();
            edYN->setEnabled(true);
            edXN->setEnabled(true);
            GBxParam->setEnabled(true);
            ChBxN->setChecked(true);
            Highlight(GBxXYN);
        } else if (stat == 1) {
            KlP.XYnew = e.evP_id;
            ShowPositions(false, true);
            edYN->setEnabled(false);
            edXN->setEnabled(false);
            ChBxN->setChecked(false);
            Highlight(GBxParam);
            SetStat(2);
            Apply();
        } else if (stat == 2) {
            // Reached only by a press made in stage 2. The press that fixes the new place takes
            // the branch above, so it does not start turning the raster.
            StartRot = true;
        }
        break;
    case GDM_MOUSEUP:
        StartRot = false;
        break;
    default:
        break;
    }
}

// Goes back from rotation to placing, keeping the rotation and scale already set. At any other
// stage it does nothing, so it can be called from the checkbox and from a press on the group
// alike.
void TFPosRast::BackToNewPlace() {
    if (Stat() != 2)
        return;
    SetStat(1);
    Highlight(GBxXYN);
    ChBxN->setChecked(true);
}

bool TFPosRast::eventFilter(QObject* Object, QEvent* Event) {
    if (Object == GBxXYN && Event->type() == QEvent::MouseButtonPress) {
        BackToNewPlace();
    } else if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (Object == edDX) {
                // The key is consumed, so the line field does not see Return itself. Moving the
                // focus away makes it emit editingFinished, and that applies the typed shift.
                edRota->setFocus();
                return true;
            }
            if (Object == edDY) {
                edDX->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(Object, Event);
}

void TFPosRast::ZrusPosun() {
    if (!Frrr)
        return;
    Frrr->ResetPosRot();
    if (RasWinHost().EnableResetTransf)
        RasWinHost().EnableResetTransf(false);
    PostMain(GDM_REDRAWALL);
    // The transform is read again after ResetPosRot, so that FKl matches the raster before the
    // input starts anew.
    if (TBaseBitmap* ras = Frrr->Ras())
        FKl = ras->PosRot();
    Reset();
    Caption();
}

void TFPosRast::Ok() {
    if (!Frrr)
        return;
    // Must be set before close(), or closeEvent would put the old placement back over the accepted
    // one.
    Uloz = true;
    BitBtn1->setEnabled(false);
    Compute();
    Frrr->SetPosRot(FKl, KlP);
    const TBaseBitmap* ras = Frrr->Ras();
    const bool changed = DistDP(KlP.XYold, KlP.XYnew) >= Changed || std::fabs(KlP.RotMer.X) >= Changed ||
                         std::fabs(KlP.RotMer.Y - 1) >= Changed;
    if (changed) {
        if (!ras || !ras->JePosun()) {
            Frrr->PisProtokol(2);
        } else {
            // Compute has just written both fields, so they read back as the shift rounded to
            // three decimals. The rotation is written in gon.
            double dx = 0, dy = 0;
            Number(edDX, dx);
            Number(edDY, dy);
            MainPomPort().AddPrn(1, Frrr->SourceName() + " - lokální posun rastru");
            MainPomPort().AddPrn(1, Format("DY=%0.2fm DX=%0.2fm fi=%0.4fg kx=%0.4fx",
                                           {dy, dx, KlP.RotMer.X * GonyZRad, KlP.RotMer.Y}));
        }
    } else if (BylPosun) {
        // The parameters are neutral although the raster came in shifted, as after ZrusPosun
        // followed by OK; the removal goes into the protocol too.
        Frrr->PisProtokol(2);
    }
    close();
}

void TFPosRast::closeEvent(QCloseEvent* Event) {
    SavePlacement();
    // Frrr is null when the raster's layer has been freed, and then there is nothing to put back.
    if (!Uloz && Frrr)
        Frrr->SetPosRot(FKl0, FKlP0);
    // The end of the command is posted only while this command is still the current one, so that
    // another command started meanwhile is not ended.
    if (MainPomPort().Cmd == CmdRasPosun)
        PostMain(GDM_ENDCMD, 1, CmdRasPosun);
    PostMain(GDM_REDRAWALL);
    DeleteMarks();
    QWidget::closeEvent(Event);
}

// The block is 166 bytes, zeroed first. The head carries two type bytes at 4 and 5 and the 16-bit
// value -1 at 6. Six doubles follow from byte 64, X before Y, and fill 48 bytes; the other 54
// bytes of the record stay zero. Values are copied in the machine's own byte order.
std::vector<uint8_t> TFPosRast::GetSaveData() const {
    std::vector<uint8_t> out(64 + 102, 0);
    out[4] = tr_posrotmer;
    out[5] = trs_user;
    const int16_t noRows = -1;
    std::memcpy(out.data() + 6, &noRows, 2);
    const double body[6] = {KlP.XYold.X, KlP.XYold.Y, KlP.XYnew.X, KlP.XYnew.Y, KlP.RotMer.X, KlP.RotMer.Y};
    std::memcpy(out.data() + 64, body, sizeof body);
    return out;
}

} // namespace tarvo
