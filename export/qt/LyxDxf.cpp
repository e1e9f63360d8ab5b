/*
 * Builds the dialog that exports the work drawing to DXF. The first show runs FormShow, which asks
 * for a description, loads it into F and fills the grid, the scale and a proposed output name; if
 * that fails the window closes itself. The output name can then be changed through
 * FilenameEdit1Dialog, and BitBtn1Click checks it and runs F.Export. Start is disabled from the
 * first accepted run onwards, so another export needs a new window.
 */
#include "export/qt/LyxDxf.h"

#include "export/qt/DgnOkno.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "shell/ShellDialogs.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace tarvo {

namespace {

// What a failure that brings no text of its own tells.
constexpr const char* ChybaVystupu = "Výstup do DXF se nezdařil";

// The position of a text is the id of its radio button and later the value of F.XY_kvadrant, so
// reordering the list changes what is exported.
const char* const TypyVystupu[] = {"x=-Y;y=-X 3.kvadrant(standardní DXF) ", "x= Y;y= X 1.kvadrant",
                                   "x= X;y= Y klasický Křovák"};

} // namespace

TFExpLyxDXF::TFExpLyxDXF(QWidget* parent) : QDialog(parent) {
    setObjectName("FExpLyxDXF");
    setWindowTitle("Export AutoCAD DXF");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const TVystupRadky vystup = VystupRadky(*this, *form, [this] { FilenameEdit1Dialog(); });
    stOld = vystup.stOld;
    FilenameEdit1 = vystup.Jmeno;
    layout->addLayout(form);
    LabScale = new QLabel(this);
    LabScale->setObjectName("LabScale");
    layout->addWidget(LabScale);
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName("DBGrid1");
    DgnMrizka(*DBGrid1);
    layout->addWidget(DBGrid1);
    auto* typ = new QGroupBox(QString::fromUtf8("Typ výstupu"), this);
    typ->setObjectName("RgTypSour");
    auto* typy = new QVBoxLayout(typ);
    RgTypSour = new QButtonGroup(typ);
    for (int i = 0; i < int(std::size(TypyVystupu)); ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(TypyVystupu[i]), typ);
        // The id is given explicitly, since QButtonGroup would otherwise number the buttons with
        // negative values. Choosing the second text therefore makes checkedId() return 1.
        RgTypSour->addButton(b, i);
        typy->addWidget(b);
    }
    RgTypSour->button(0)->setChecked(true);
    layout->addWidget(typ);
    const TExportTlacitka t = PridejTlacitkaExportu(*this, *layout, "Button1", [this] { BitBtn1Click(); });
    Button1 = t.Start;
    BtnKon = t.Kon;
    connect(DBGrid1, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { DgnBunkaDoRadku(*item, F, true); });
}

void TFExpLyxDXF::Show() {
    show();
    raise();
}

void TFExpLyxDXF::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Once F holds a description, later shows leave the grid and the output name as the user left
    // them.
    if (e->spontaneous() || F.MaPopis())
        return;
    // Without a description the window has nothing to do: it asks to be closed once it has shown.
    if (!FormShow())
        QTimer::singleShot(0, this, &QWidget::close);
}

void TFExpLyxDXF::SetGds(TGdsPoly* drawing) {
    F.SetGds(drawing);
    // F has already let go of the drawing at this point. A hidden window is not closed, so it
    // stays until it is closed some other way.
    if (!drawing && isVisible())
        close();
}

// Gives false when there is no drawing or repository, when the dialog is cancelled, when loading
// brings an error text and when F reports failure. The controls below stOld are filled after the
// last of these checks.
bool TFExpLyxDXF::FormShow() {
    const TAbstractRepos* r = F.Gds() ? F.Gds()->Repos() : nullptr;
    if (!r)
        return false;
    stOld->setText(QString::fromStdString(r->GetFileName()));
    TFileDialogSpec spec;
    spec.Title = "Popis převodu DXF <-> QYD";
    spec.DefaultExt = "FEX";
    spec.Filter = "*.FEX (*.FEX *.fex)";
    // The drawing's folder when it holds a description.
    spec.InitialDir = SlozkaSPopisem(platform::ExtractFilePath(r->GetFileName()), "*.FEX");
    const std::optional<std::string> fex = ShellDialogs().OpenFileName(spec);
    if (!fex)
        return false;
    // Loading can fail in two ways. An error text is shown here; a plain false from F.NactiPopis
    // leaves nacten false and this method shows nothing. It starts as false so that a load broken
    // off midway does not count as done.
    bool nacten = false;
    if (const std::string chyba = NactiPopisOknem([&] { nacten = F.NactiPopis(*fex); }); !chyba.empty()) {
        ShellDialogs().ShowMessage(chyba);
        return false;
    }
    if (!nacten)
        return false;
    DgnRadkyDoMrizky(*DBGrid1, F, false);
    const std::string navrh = F.NavrhJmena();
    // Set before the save dialog may open, because that dialog works on this field.
    FilenameEdit1->setText(QString::fromStdString(navrh));
    LabScale->setText(QString::fromStdString(F.TextMeritka()));
    // A file of the proposed name is there: the user may pick another at once.
    if (platform::FileExists(navrh))
        FilenameEdit1Dialog();
    return true;
}

void TFExpLyxDXF::FilenameEdit1Dialog() {
    TFileDialogSpec spec;
    spec.Title = "Výstupní soubor *.DXF";
    spec.DefaultExt = "dxf";
    spec.Filter = "AutoCAD DXF (*.dxf *.DXF)";
    VyberVystup(*FilenameEdit1, spec, [this](const std::string& n) { return F.JmenoPovoleno(n); },
                TExpLyxDxf::JmenoVykresu);
}

void TFExpLyxDXF::BitBtn1Click() {
    if (!F.MaPopis() || !Button1->isEnabled())
        return;
    const std::string vystup = FilenameEdit1->text().toStdString();
    // The save dialog has its own check, but the name used here is whatever the field holds now. A
    // refusal returns before Start is disabled, so the user can correct the name and try again.
    if (!F.JmenoPovoleno(vystup)) {
        ShellDialogs().ShowMessage(TExpLyxDxf::JmenoVykresu);
        return;
    }
    // One export per window.
    Button1->setEnabled(false);
    // checkedId() is -1 when no button is checked; that becomes 0, the first orientation.
    F.XY_kvadrant = std::max(RgTypSour->checkedId(), 0);
    const TZapisOknem r = ZapisOknem(
        *this,
        [&] {
            // The cursor object lives inside the lambda, so it is gone before any message below is
            // shown.
            const THourGlass kurzor;
            return F.Export(vystup);
        },
        ChybaVystupu);
    // Done before the result is looked at, so the protocol is handed over after a failed export as
    // well.
    DoProtokolu(F.Protokol);
    if (r.Hotovo) {
        BtnKon->show();
        return;
    }
    // A failure is told; without the header template nothing can be written from this window, which goes.
    ShellDialogs().ShowMessage(r.Chyba ? *r.Chyba : !F.Chyba.empty() ? F.Chyba : std::string(ChybaVystupu));
    // With an error text in r.Chyba the window stays open, but Start remains disabled and the user
    // can just close it.
    if (!r.Chyba)
        close();
}

} // namespace tarvo
