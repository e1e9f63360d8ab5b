/*
 * Sums the lengths and areas of picked objects and shows the first, the latest and the total. Show
 * starts from zero, each Pridej call adds or subtracts one object, and FObjekty remembers the
 * objects taken until Clear empties it. The sums are kept as doubles and rounded only for display,
 * while the clipboard buttons copy the displayed text. A hide that does not come from the window
 * system also ends the measuring command.
 */
#include "jobs/app/MerLenAr.h"

#include "foundation/DSysUtil_Forms.h"   // FormsCtx
#include "foundation/qt/QtForms.h"       // ReadWindowPlacement
#include "foundation/qt/QtNumberField.h" // Decimal: the user's decimal separator
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "shell/ShellContext.h"       // MainSettings
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cstring>

namespace tarvo {

namespace {

constexpr std::string_view MerLenArSekce = "MerLenAr\\";

QString Delka(double d) {
    return Decimal(d, 3);
}

} // namespace

TFMerLenAr::TFMerLenAr(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("FMerLenAr");
    setWindowTitle("Delka a plocha objektu");
    auto* grid = new QGridLayout(this);
    auto value = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    auto sum = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(true);
        return e;
    };
    stD0 = value("stD0"), stP0 = value("stP0"), stDi = value("stDi"), stPi = value("stPi");
    // The sums are read-only edits and not labels, so that their text can be selected.
    stDsum = sum("stDsum"), stPsum = sum("stPsum");
    LabCount = new QLabel("0", this);
    LabCount->setObjectName("LabCount");
    LabPlo = new QLabel("Plocha [m2]", this);
    LabPlo->setObjectName("LabPlo");
    // Lengths stand in column 1 and areas in column 2, with each copy button under its own sum.
    grid->addWidget(new QLabel(QString::fromUtf8("Délka [m]"), this), 0, 1);
    grid->addWidget(LabPlo, 0, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("První"), this), 1, 0);
    grid->addWidget(stD0, 1, 1);
    grid->addWidget(stP0, 1, 2);
    grid->addWidget(new QLabel("Poslední", this), 2, 0);
    grid->addWidget(stDi, 2, 1);
    grid->addWidget(stPi, 2, 2);
    grid->addWidget(new QLabel("Suma", this), 3, 0);
    grid->addWidget(stDsum, 3, 1);
    grid->addWidget(stPsum, 3, 2);
    sbDelky = new QToolButton(this);
    sbDelky->setObjectName("sbDelky");
    sbDelky->setText("C");
    sbDelky->setToolTip(QString::fromUtf8("Suma délek do schránky"));
    sbPlochy = new QToolButton(this);
    sbPlochy->setObjectName("sbPlochy");
    sbPlochy->setText("C");
    sbPlochy->setToolTip(QString::fromUtf8("Suma ploch do schránky"));
    grid->addWidget(sbDelky, 4, 1, Qt::AlignRight);
    grid->addWidget(sbPlochy, 4, 2, Qt::AlignRight);
    auto* row = new QHBoxLayout;
    rbPlus = new QRadioButton("Plus", this);
    rbPlus->setObjectName("rbPlus");
    // Both radio buttons share a parent and so exclude each other. Plus is the starting sign, and
    // Clear leaves the user's choice alone.
    rbPlus->setChecked(true);
    rbMinus = new QRadioButton(QString::fromUtf8("Mínus"), this);
    rbMinus->setObjectName("rbMinus");
    btnNuluj = new QPushButton("Nuluj", this);
    btnNuluj->setObjectName("btnNuluj");
    row->addWidget(rbPlus);
    row->addWidget(rbMinus);
    row->addWidget(new QLabel(QString::fromUtf8("Počet:"), this));
    row->addWidget(LabCount);
    row->addStretch();
    row->addWidget(btnNuluj);
    grid->addLayout(row, 5, 0, 1, 3);
    connect(btnNuluj, &QPushButton::clicked, this, [this] { Clear(); });
    connect(sbPlochy, &QToolButton::clicked, this, [this] { SumaPlochDoSchranky(); });
    connect(sbDelky, &QToolButton::clicked, this, [this] { SumaDelekDoSchranky(); });
    ReadWindowPlacement(*this, MerLenArSekce, {});
}

// Takes square metres: 12345.6 becomes 12345.6 / 10000, shown as 1.2346, when hectares are set,
// and stays 12345.6 otherwise.
QString TFMerLenAr::Area(double a) const {
    return MainSettings().PlochyHa ? Decimal(a / 10000, 4) : Decimal(a, 1);
}

void TFMerLenAr::Show() {
    // The unit setting may have changed since the last showing, so the heading is renewed before
    // the window appears.
    LabPlo->setText(MainSettings().PlochyHa ? "Plocha [ha]" : "Plocha [m2]");
    Clear();
    show();
    raise();
}

void TFMerLenAr::Clear() {
    FSumDelka = FSumPlocha = 0;
    FCount = 0;
    // Forgetting the objects lets them be picked again for the next sum.
    FObjekty.clear();
    for (QLabel* l : {stD0, stP0, stDi, stPi})
        l->clear();
    stDsum->clear();
    stPsum->clear();
    LabCount->setText("0");
}

void TFMerLenAr::Pridej(const TObjSelect& o, double area, double length) {
    int64_t id = 0;
    // The bytes are copied because Data need not be an int64_t; it must hold at least eight bytes.
    // Two objects of one source that agree in these bytes count as the same.
    std::memcpy(&id, &o.Data, sizeof id);
    // insert reports a known key by false. This comes before any label or sum is touched, so a
    // repeated pick leaves the window as it was.
    if (!FObjekty.insert({o.Source, id}).second) {
        platform::Beep();
        return;
    }
    stDi->setText(Delka(length));
    stPi->setText(Area(area));
    // The first object sets the sums whatever the sign button says. With Minus checked, lengths 10
    // and then 4 give 10 - 4 = 6, not -14.
    if (FCount == 0) {
        stD0->setText(stDi->text());
        stP0->setText(stPi->text());
        FSumDelka = length;
        FSumPlocha = area;
    } else {
        const double sign = rbPlus->isChecked() ? 1 : -1;
        FSumDelka += sign * length;
        FSumPlocha += sign * area;
    }
    ++FCount;
    LabCount->setText(QString::number(FCount));
    // Rounding only the total keeps errors from piling up: three lengths of 1.0004 show 3.001,
    // where adding the rounded values would give 3.000.
    stDsum->setText(Delka(FSumDelka));
    stPsum->setText(Area(FSumPlocha));
}

// The text goes out as shown: rounded, with the user's decimal separator, and empty when nothing
// has been added since Clear.
void TFMerLenAr::SumaPlochDoSchranky() {
    stPsum->selectAll();
    QApplication::clipboard()->setText(stPsum->text());
}

void TFMerLenAr::SumaDelekDoSchranky() {
    stDsum->selectAll();
    QApplication::clipboard()->setText(stDsum->text());
}

// A hide by the user ends the measuring command; its own end hides the window with the command already
// gone, so no other command is ended.
void TFMerLenAr::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (e->spontaneous())
        return; // minimised or unmapped: the command goes on
    // Placement is stored only for a real hide, as a minimise has returned above.
    WriteWindowPlacement(*this, MerLenArSekce);
    // Nothing is posted while the main form is being destroyed. Otherwise the message carries
    // MerLenArCmd, so that its handler can tell which command is meant.
    if (!FormsCtx().MainFormDestroying)
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{MerLenArCmd});
    if (OnHide)
        OnHide();
}

} // namespace tarvo
