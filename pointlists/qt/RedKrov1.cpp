/*
 * Edits a reduction object live, so changes take effect before OK is pressed. showEvent remembers
 * the settings and fills the fields, and Prepocet writes the fields into the reduction and shows
 * the resulting scale value. Typing and view events both end in Prepocet, while the check box sets
 * its switch directly. closeEvent puts the remembered settings back unless OK was pressed. The
 * reduction is held by reference and must outlive the window.
 */
#include "pointlists/qt/RedKrov1.h"

#include "display/DGBroker.h"         // TEventRec
#include "foundation/qt/QtForms.h"    // EnterMovesFocus
#include "platform/Format.h"
#include "transform/RedDel.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>


namespace tarvo {

namespace {

constexpr double RedHMin = -11000, RedHMax = 9000;

QLineEdit* RedPole(QWidget* parent, double lo, double hi) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(8);
    e->setAlignment(Qt::AlignRight);
    auto* v = new QDoubleValidator(lo, hi, 3, e);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    e->setValidator(v);
    return e;
}

// A decimal comma is read as a point; an empty field is 0.
double RedHodnota(const QLineEdit& e) {
    const QString t = e.text().trimmed().replace(',', '.');
    return t.isEmpty() ? 0 : t.toDouble();
}

QString RedText(double v) {
    // The match has to reach the end of the text, so zeros before the decimal point stay: 300.000
    // becomes "300" and 1250.500 becomes "1250.5".
    return QString::fromStdString(platform::Format("%0.3f", {v})).remove(QRegularExpression("\\.?0+$"));
}

} // namespace

TFRedKrov1::TFRedKrov1(TRedDel& Red, QWidget* Owner) : QWidget(Owner, Qt::Tool), FRed(Red) {
    setObjectName("FRedKrov1");
    setWindowTitle("Red. SJTSK");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    RedY = RedPole(this, -1e7, 1e7);
    RedX = RedPole(this, -1e7, 1e7);
    RedZ = RedPole(this, RedHMin, RedHMax);
    RedY->setObjectName("RedY");
    RedX->setObjectName("RedX");
    RedZ->setObjectName("RedZ");
    form->addRow("&Y.0 =", RedY);
    form->addRow("&X.0 =", RedX);
    auto* hRow = new QHBoxLayout;
    hRow->addWidget(RedZ, 1);
    CbNulHor = new QCheckBox(this);
    CbNulHor->setToolTip("Redukce na nulový horizont");
    hRow->addWidget(CbNulHor);
    auto* hLabel = new QLabel("&H.0 =", this);
    hLabel->setBuddy(RedZ);
    form->addRow(hLabel, hRow);
    layout->addLayout(form);
    LabRed = new QLabel(this);
    LabRed->setObjectName("LabRed");
    LabRed->setAlignment(Qt::AlignCenter);
    layout->addWidget(LabRed);
    BtnOK = new QPushButton("OK", this);
    layout->addWidget(BtnOK);

    for (QLineEdit* e : {RedY, RedX, RedZ}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::editingFinished, this, [this] { Prepocet(); });
    }
    connect(CbNulHor, &QCheckBox::toggled, this, [this](bool on) { FRed.SetRedNulHor(on); });
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        // Set before close(), because closeEvent reads it to decide whether to restore.
        FOK = true;
        close();
    });
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { Zprava(m); });
}

TFRedKrov1::~TFRedKrov1() {
    platform::MessageBus().Unregister(FReceiver);
}

void TFRedKrov1::Prepocet() {
    // SetXYZ takes X before Y, the reverse of the order of the fields in the window.
    FRed.SetXYZ(RedHodnota(*RedX), RedHodnota(*RedY), RedHodnota(*RedZ));
    // One kilometre is 1e6 millimetres, so a ratio of 0.00005 shows as 50.00 [mm/km].
    LabRed->setText(QString::fromStdString(platform::Format("%0.2f [mm/km]", {FRed.NulH() * 1e6})));
}

void TFRedKrov1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The settings are saved before Prepocet runs below, since it overwrites the reduction with
    // the values of the fields.
    XY00 = FRed.XY0();
    Z00 = FRed.Z0();
    zap = FRed.RedNulHor();
    FOK = false;
    RedY->setText(RedText(XY00.Y));
    RedX->setText(RedText(XY00.X));
    RedZ->setText(RedText(Z00));
    {
        // Without the blocker, setChecked could emit toggled and write to the reduction while the
        // window is only being filled.
        const QSignalBlocker b(CbNulHor);
        CbNulHor->setChecked(zap);
    }
    Prepocet();
    RedY->setFocus();
}

void TFRedKrov1::closeEvent(QCloseEvent* e) {
    if (!FOK) {
        FRed.SetXYZ(XY00.X, XY00.Y, Z00);
        FRed.SetRedNulHor(zap);
    }
    QWidget::closeEvent(e);
}

// Enter in a field goes on to the next control.
bool TFRedKrov1::eventFilter(QObject* o, QEvent* e) {
    return EnterMovesFocus(o, e) || QWidget::eventFilter(o, e);
}

void TFRedKrov1::Zprava(platform::TMessage& m) {
    if (m.Msg != GDM_VIEWEVENT || !isVisible())
        return;
    const auto* p = std::any_cast<TEventRec*>(&m.LParam);
    if (!p || !*p || !(*p)->evShift.Contains(platform::ssLeft))
        return;
    // Setting text from code does not emit editingFinished, so Prepocet is called explicitly. The
    // height field keeps its value, as only Y and X are taken from the event.
    RedY->setText(RedText((*p)->evP.Y));
    RedX->setText(RedText((*p)->evP.X));
    Prepocet();
}

} // namespace tarvo
