/*
 * Builds the dialog that exports the work drawing to DIKAT and offers two runs over the same
 * settings. showEvent takes the command guard, lets F load its own description without asking the
 * user, and fills the controls and the grid from F. Both buttons go through Spust, which copies
 * the options into F and calls the chosen method of F inside DgnSpust. The guard is released when
 * the window closes, or in the destructor at the latest.
 */
#include "export/qt/LyxDikat.h"

#include "export/qt/DgnOkno.h"
#include "shell/ShellDialogs.h"
#include "shell/UActLst.h" // TCmdStateGuard

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo {

TFQydDikat::TFQydDikat(QWidget* parent) : QDialog(parent) {
    setObjectName("FQydDikat");
    setWindowTitle("QYD -> DIKAT");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    DgnKnihovna(*this, *form, JmCel, edLibScale);
    layout->addLayout(form);
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName("DBGrid1");
    DgnMrizka(*DBGrid1);
    layout->addWidget(DBGrid1);
    ChBxPozem =
        DgnVolba(*this, *layout, "ChBxPozem", "Parcelní čísla pro POZEM", "Upraví parcelní čísla se šipkou");
    ChBxSkupPozem =
        DgnVolba(*this, *layout, "ChBxSkupPozem", ".**()\"\"!!", "Vyjádření skupiny parcel pro POZEM ");
    // The group option starts ticked but greyed, because ChBxPozem starts unticked. The toggled
    // handler below changes just its enabled state, so its tick survives switching ChBxPozem off
    // and on.
    ChBxSkupPozem->setChecked(true);
    ChBxSkupPozem->setEnabled(false);
    DgnFiltry(*this, *layout, CBxGpPotvr, CBxOrMapa, CBxZrusQYD);
    LabChyba = new QLabel(this);
    LabChyba->setObjectName("LabChyba");
    layout->addWidget(LabChyba);
    auto* tlacitka = new QHBoxLayout;
    Button1 = new QPushButton(QString::fromUtf8("PČB,oměrky"), this);
    Button1->setObjectName("Button1");
    Button1->setToolTip(QString::fromUtf8("Export popisu čísel bodů a oměrek"));
    BtnOK = new QPushButton("OK", this);
    BtnOK->setObjectName("BtnOK");
    BitBtn1 = new QPushButton("Cancel", this);
    BitBtn1->setObjectName("BitBtn1");
    tlacitka->addWidget(Button1);
    tlacitka->addStretch();
    tlacitka->addWidget(BtnOK);
    tlacitka->addWidget(BitBtn1);
    layout->addLayout(tlacitka);
    connect(ChBxPozem, &QCheckBox::toggled, this, [this](bool on) { ChBxSkupPozem->setEnabled(on); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
    connect(DBGrid1, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { DgnBunkaDoRadku(*item, F, false); });
}

TFQydDikat::~TFQydDikat() {
    // Needed when the window is destroyed without a close event; after closeEvent the pointer is
    // already empty and the reset does nothing.
    OldECmd.reset();
}

void TFQydDikat::Show() {
    show();
    raise();
}

void TFQydDikat::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A restore by the window system also arrives here as a show event; it must leave the user's
    // entries as they are.
    if (e->spontaneous())
        return;
    // Unlike the DGN window, the guard is taken before the description is tried, so the commands
    // are held even when loading fails. The test keeps the existing guard when the window was
    // hidden and is shown again.
    if (!OldECmd)
        OldECmd = std::make_unique<TCmdStateGuard>(DgnPovolenePrikazy(), true);
    // A description F already holds is not loaded again. Success is judged afterwards by
    // F.MaPopis(), while chyba carries just the text to show once the controls are set.
    const std::string chyba = F.MaPopis() ? std::string() : NactiPopisOknem([this] { F.FormShow(); });
    JmCel->setText(QString::fromStdString(F.JmCel));
    edLibScale->setValue(F.LibScale);
    BtnOK->setEnabled(F.MaPopis());
    // Without its description the window can only be closed.
    LabChyba->setText(F.MaPopis() ? QString() : QString::fromUtf8(TQydDgn::NeniPopis));
    DgnRadkyDoMrizky(*DBGrid1, F);
    if (!chyba.empty())
        ShellDialogs().ShowMessage(chyba);
}

void TFQydDikat::closeEvent(QCloseEvent* e) {
    OldECmd.reset();
    QDialog::closeEvent(e);
}

// The argument is a pointer to a member of TQydDikat and is called on F, so both buttons share one
// path. With &TQydDikat::Button1Click the lambda runs F.Button1Click(). A further kind of run
// needs a method of that same signature: no arguments and a bool result.
void TFQydDikat::Spust(bool (TQydDikat::*click)()) {
    F.Pozem = ChBxPozem->isChecked();
    // The group option is read even while greyed: with ChBxPozem off and the tick untouched, F
    // gets Pozem false and SkupPozem true.
    F.SkupPozem = ChBxSkupPozem->isChecked();
    DgnSpust(*this, F, {JmCel, edLibScale, CBxGpPotvr, CBxOrMapa, CBxZrusQYD},
             [this, click] { return (F.*click)(); });
}

void TFQydDikat::BtnOKClick() {
    // Checked here too, since the method is public and can be reached without the button.
    if (F.MaPopis())
        Spust(&TQydDikat::BtnOKClick);
}

void TFQydDikat::Button1Click() {
    Spust(&TQydDikat::Button1Click);
}

} // namespace tarvo
