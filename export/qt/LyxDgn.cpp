/*
 * Builds the dialog that exports the work drawing to DGN and hands its choices to F, which does
 * the export. Showing the window leads to showEvent, where ZvolPopis finds a description file and
 * F loads it; the command guard is taken and OK enabled once F holds one. Grid edits go to F's
 * rows as they are made, while the options are copied into F when OK is pressed. OldECmd is held
 * from that first successful show until the window closes or is destroyed. The placement and the
 * last description folder pass from one window to the next through the ini file.
 */
#include "export/qt/LyxDgn.h"

#include "export/qt/DgnOkno.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"
#include "shell/UActLst.h" // TCmdStateGuard
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* SekceQydDgn = "Qyd_Dgn";
constexpr const char* KlicSlozky = "OpenDialog1.InitialDir";
// The position in this list is the value: BtnOKClick casts the combo index to TPlotVolba, so the
// order here must follow that enum. Picking the third text gives index 2 and so TPlotVolba(2).
const char* const Ploty[] = {"Všechny", "Pouze viditelné", "Pouze neviditelné", "Žádné "};

} // namespace

TFQydDgn::TFQydDgn(QWidget* parent) : QDialog(parent) {
    setObjectName("FQydDgn");
    setWindowTitle("QYD -> DGN");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    DgnKnihovna(*this, *form, JmCel, edLibScale);
    CbxPlot = new QComboBox(this);
    CbxPlot->setObjectName("CbxPlot");
    for (const char* p : Ploty)
        CbxPlot->addItem(QString::fromUtf8(p));
    auto* plot = new QLabel(QString::fromUtf8("&Ploty"), this);
    plot->setBuddy(CbxPlot);
    form->addRow(plot, CbxPlot);
    layout->addLayout(form);
    CBxStyl = DgnVolba(*this, *layout, "CBxStyl", "Styly čar dle popisu převodu", nullptr);
    CbxRozloz = DgnVolba(*this, *layout, "CbxRozloz", "Rozlož polyline", nullptr);
    CBxFinal = DgnVolba(*this, *layout, "CBxFinal", "Parcelní čísla pro FINAL", nullptr);
    DgnFiltry(*this, *layout, CBxGpPotvr, CBxOrMapa, CBxZrusQYD);
    LabFed = new QLabel(this);
    LabFed->setObjectName("LabFed");
    layout->addWidget(LabFed);
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName("DBGrid1");
    DgnMrizka(*DBGrid1);
    layout->addWidget(DBGrid1);
    auto* tlacitka = new QHBoxLayout;
    BtnOK = new QPushButton("OK", this);
    BtnOK->setObjectName("BtnOK");
    BitBtn2 = new QPushButton("Cancel", this);
    BitBtn2->setObjectName("BitBtn2");
    tlacitka->addStretch();
    tlacitka->addWidget(BtnOK);
    tlacitka->addWidget(BitBtn2);
    layout->addLayout(tlacitka);
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
    connect(CBxStyl, &QCheckBox::toggled, this, [this] { CBxStylClick(); });
    connect(DBGrid1, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { DgnBunkaDoRadku(*item, F, true); });
    // toggled is not sent for the state a check box starts in, so the first tooltip is set by
    // hand.
    CBxStylClick();
    // With no ini file the window keeps its default placement and FOpenDir stays empty, which
    // makes ZvolPopis look for a starting folder itself.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, SekceQydDgn, {fpSize, fpLocation});
        FOpenDir = f.ReadString(SekceQydDgn, KlicSlozky, "");
    }
}

TFQydDgn::~TFQydDgn() {
    // closeEvent has normally released the guard already, and a second reset does nothing. This
    // one covers a window destroyed without being closed, for example by its parent.
    OldECmd.reset();
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, SekceQydDgn);
        f.WriteString(SekceQydDgn, KlicSlozky, FOpenDir);
        // The placement and the folder are first set in the ini object and then written out
        // together, so this call has to stay last.
        f.UpdateFile();
    }
}

void TFQydDgn::Show() {
    show();
    raise();
}

void TFQydDgn::CBxStylClick() {
    CBxStyl->setToolTip(QString::fromUtf8(CBxStyl->isChecked()
                                              ? "Styl čáry v DGN nezávisí na stylu čáry ve QYD"
                                              : "Styl čáry v DGN bude odvozen od stylu čáry ve QYD"));
}

// Returns an empty string when there is nothing to load: the dialog was cancelled, or in the
// own-map mode there is no main object, drawing or repository. The own-map mode opens no dialog
// and leaves FOpenDir alone.
std::string TFQydDgn::ZvolPopis() {
    TGdsPoly* q = F.Gds();
    if (JeVlastMap) {
        const TMainPom* pom = MainPomPtr();
        return pom && q && q->Repos() ? pom->GetVlasMapFileName(q->Repos()->GetFileName()) : std::string();
    }
    TFileDialogSpec spec;
    spec.Title = "Popis převodu DGN <-> QYD";
    spec.DefaultExt = "FED";
    spec.Filter = "*.FED,*.TXT (*.FED *.TXT *.fed *.txt)";
    const TMainPom* pom = MainPomPtr();
    // The folder of the last pick wins; before any pick SlozkaSPopisem chooses one, starting from
    // the data path and the "*.FED" mask.
    spec.InitialDir =
        !FOpenDir.empty() ? FOpenDir : SlozkaSPopisem(pom ? pom->DataPath : std::string(), "*.FED");
    const std::optional<std::string> name = ShellDialogs().OpenFileName(spec);
    if (!name)
        return {};
    // Reached after a real pick, so a cancelled dialog does not disturb the remembered folder.
    FOpenDir = platform::ExtractFilePath(*name);
    return *name;
}

void TFQydDgn::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, such as a restore from the minimised
    // state. They must not ask for the description again or reset the controls.
    if (e->spontaneous())
        return;
    CbxPlot->setCurrentIndex(0);
    std::string chyba;
    // A description already in F is kept, so hiding the window and showing it again asks nothing.
    // After a cancelled choice F still has none, and the next show asks again.
    if (!F.MaPopis()) {
        const std::string fed = ZvolPopis();
        // The file is picked before this call, so the wrapper covers the loading alone. Its error
        // text is kept in chyba and shown at the end, when the controls already match F.
        chyba = NactiPopisOknem([&] {
            if (!fed.empty() && F.NactiPopis(fed))
                LabFed->setText(QString::fromStdString(fed));
        });
    }
    if (F.MaPopis()) {
        // Hide() does not release the guard, so a second show may find it still held. Without this
        // test a new guard would be built while the old one is alive, and the old one's release
        // would follow.
        if (!OldECmd)
            OldECmd = std::make_unique<TCmdStateGuard>(DgnPovolenePrikazy(), true);
        // These three controls are reloaded from F on each show, so a change not yet passed to F
        // by OK is lost when the window is hidden and shown again.
        JmCel->setText(QString::fromStdString(F.JmCel));
        edLibScale->setValue(F.LibScale);
        CBxStyl->setChecked(F.StylyDlePopisu);
    } else {
        // OK asks for a description: without one nothing is exported.
        LabFed->setText(QString::fromUtf8(TQydDgn::NeniPopis));
    }
    BtnOK->setEnabled(F.MaPopis());
    DgnRadkyDoMrizky(*DBGrid1, F);
    if (!chyba.empty())
        ShellDialogs().ShowMessage(chyba);
}

void TFQydDgn::closeEvent(QCloseEvent* e) {
    // FormClose: the commands come back at once, the window itself goes when its loop runs again.
    OldECmd.reset();
    QDialog::closeEvent(e);
}

void TFQydDgn::BtnOKClick() {
    // The method is public and can be called without the button, so the disabled state of BtnOK is
    // not enough.
    if (!F.MaPopis())
        return;
    F.StylyDlePopisu = CBxStyl->isChecked();
    F.RozlozPoly = CbxRozloz->isChecked();
    // The index is -1 when nothing is selected; the clamp turns that into 0, the first choice, and
    // keeps the cast within the four entries.
    F.Ploty = TPlotVolba(std::clamp(CbxPlot->currentIndex(), 0, 3));
    F.Final = CBxFinal->isChecked();
    DgnSpust(*this, F, {JmCel, edLibScale, CBxGpPotvr, CBxOrMapa, CBxZrusQYD},
             [this] { return F.BtnOKClick(); });
}

} // namespace tarvo
