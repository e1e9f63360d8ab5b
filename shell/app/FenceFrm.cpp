/*
 * Connects the fence dialog's controls with the fence input object, which sees the dialog only as
 * a TFenceView. Messages from the bus start an input or change its geometry, while the radius
 * controls call the input directly. The input answers through ShowGeometry and ShowRadius. The
 * place of the window and its radius settings go to the ini file on hiding and closing and come
 * back in the constructor.
 */
#include "shell/app/FenceFrm.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "platform/IniFile.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tarvo {

namespace {
constexpr const char* StorageSection = "FenceEx";

// Pixels given for 96 dpi, scaled to the window's screen and rounded to the nearest: 107 at 120
// dpi is 133.75, so 134. Without a screen the value stays as it is.
int32_t Scaled(const QWidget& w, int32_t pixels) {
    const QScreen* s = w.screen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    return int32_t(pixels * dpi / 96.0 + 0.5);
}

class TFenceShellWindow : public TShellWindow {
public:
    TFenceShellWindow() : FForm(std::make_unique<TFFenceEX>()) { FForm->setObjectName("FFenceEX"); }
    void Show() override { FForm->ShowWindow(true); }
    void Hide() override { FForm->ShowWindow(false); }
    bool Showing() const override { return FForm->isVisible(); }
    platform::TReceiverId Receiver() const override { return FForm->Receiver(); }

private:
    std::unique_ptr<TFFenceEX> FForm;
};
} // namespace

TFFenceEX::TFFenceEX() : FInput(std::make_unique<TFenceInput>(*this)) {
    setWindowTitle("Ohrada s otvory");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* group = new QGroupBox("Geometrie", this);
    auto* radios = new QVBoxLayout(group);
    RgrGeom = new QButtonGroup(this);
    const char* items[] = {"&1 - úsečka", "&2 - oblouk 3 body", "&3 - kruh 3 body",
                           "&4 - kruh střed a poloměr"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(items[i]), group);
        // Button ids are the geometry numbers themselves, so id 1 to 4 can be posted and passed to
        // ShowGeometry unchanged.
        RgrGeom->addButton(b, i + 1);
        radios->addWidget(b);
    }
    RgrGeom->button(1)->setChecked(true);
    CbxRadius = new QCheckBox("Poloměr", this);
    edRadius = new QDoubleSpinBox(this);
    edRadius->setDecimals(2);
    edRadius->setRange(0.01, 999999);
    auto* radius = new QHBoxLayout;
    radius->addWidget(CbxRadius);
    radius->addWidget(edRadius, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(radius);

    // idClicked comes from the user's clicks only, not from setChecked; the post lets the click
    // finish before the input changes its geometry.
    connect(RgrGeom, &QButtonGroup::idClicked, this,
            [this](int id) { platform::MessageBus().Post(FReceiver, GDM_FENCEGEOMCHOSEN, id); });
    connect(CbxRadius, &QCheckBox::clicked, this, [this] { FInput->ApplyRadius(); });
    connect(edRadius, &QDoubleSpinBox::editingFinished, this, [this] { FInput->ApplyRadius(); });

    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    ShowGeometry(1);
    RestoreState();
}

TFFenceEX::~TFFenceEX() {
    // The registered handler holds this, so it must be gone before the members are.
    platform::MessageBus().Unregister(FReceiver);
}

void TFFenceEX::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_FENCEINPUT:
        FInput->Run(int32_t(m.WParam));
        break;
    case GDM_FENCEGEOMCHOSEN:
        FInput->ChangeGeometry(int32_t(m.WParam));
        break;
    case GDM_FENCEPOPUP:
        if (QWidget* main = TQtPlacementTarget::MainForm(); main && parentWidget() != main) {
            // setParent without flags would reset them, and it hides the window, hence the kept
            // flags and the second show. Once the parent is the main window the message does
            // nothing.
            const Qt::WindowFlags flags = windowFlags();
            setParent(main, flags);
            show();
        }
        break;
    default:
        break;
    }
}

void TFFenceEX::ShowWindow(bool show) {
    if (show == isVisible())
        return;
    if (show) {
        QDialog::show();
        platform::MessageBus().Post(FReceiver, GDM_FENCEPOPUP);
    } else {
        // Reached only when the window was visible, so a repeated hide doesn't write the state
        // again.
        SaveState();
        QDialog::hide();
    }
}

void TFFenceEX::ShowGeometry(int32_t geom) {
    if (QAbstractButton* b = RgrGeom->button(geom)) {
        const QSignalBlocker block(RgrGeom);
        b->setChecked(true);
    }
    setFixedHeight(Scaled(*this, geom == 4 ? 133 : 107));
}

bool TFFenceEX::RadiusFixed() const {
    return CbxRadius->isChecked();
}

double TFFenceEX::Radius() const {
    return edRadius->value();
}

// The box rounds to two decimals and holds the value within its range: 12.348 reads back as 12.35,
// and 0 as 0.01.
void TFFenceEX::ShowRadius(double radius) {
    const QSignalBlocker block(edRadius);
    edRadius->setValue(radius);
}

void TFFenceEX::closeEvent(QCloseEvent* e) {
    SaveState();
    FInput->Cancel();
    QDialog::closeEvent(e);
}

void TFFenceEX::SaveState() {
    WriteWindowPlacement(*this, StorageSection, [this](platform::TMemIniFile& ini) {
        ini.WriteBool(StorageSection, "CbxRadius.Checked", CbxRadius->isChecked());
        ini.WriteFloat(StorageSection, "edRadius.Value", edRadius->value());
    });
}

void TFFenceEX::RestoreState() {
    // Without stored values the radius is free and at its minimum. Setting the controls here emits
    // neither clicked nor editingFinished, so ApplyRadius isn't run.
    ReadWindowPlacement(*this, StorageSection, {fpLocation}, [this](const platform::TMemIniFile& ini) {
        CbxRadius->setChecked(ini.ReadBool(StorageSection, "CbxRadius.Checked", false));
        edRadius->setValue(ini.ReadFloat(StorageSection, "edRadius.Value", edRadius->minimum()));
    });
}

std::unique_ptr<TShellWindow> CreateFenceWindow() {
    return std::make_unique<TFenceShellWindow>();
}

} // namespace tarvo
