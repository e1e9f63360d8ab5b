/*
 * Builds the dialog that exports the work drawing to OBR. The constructor loads the installation
 * data FInst, SetGds combines it with a drawing into the exporter F, and Show fills the controls
 * from F. SetGds therefore has to come before Show, which does nothing while F is empty. Start
 * passes the output name and the options to F, and its result lines end up in ListBox1.
 */
#include "export/qt/LyxObr.h"

#include "export/drawing/LyxDxf.h"     // TExpLyxDxf::JmenoVykresu
#include "export/qt/DgnOkno.h"          // SpustExport, DoProtokolu, VyberVystup
#include "foundation/qt/QtFilter.h"
#include "platform/Path.h" // FileExists
#include "shell/ShellDialogs.h" // TFileDialogSpec
#include "workdrawing/DWorkGds.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>

namespace tarvo {

TFExpLyxObr::TFExpLyxObr(QWidget* parent) : QDialog(parent) {
    setObjectName("FExpLyxObr");
    setWindowTitle("Export Kartol OBR");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const TVystupRadky vystup = VystupRadky(*this, *form, [this] { VyberVystup(); });
    stOld = vystup.stOld;
    FilenameEdit1 = vystup.Jmeno;
    layout->addLayout(form);
    LabScale = new QLabel(this);
    LabScale->setObjectName("LabScale");
    QFont tucne = LabScale->font();
    tucne.setBold(true);
    LabScale->setFont(tucne);
    layout->addWidget(LabScale);

    auto* kat = new QHBoxLayout;
    ChBxkAT2 = new QCheckBox(QString::fromUtf8("Nestandardní vrstva pro parcely"), this);
    ChBxkAT2->setObjectName("ChBxkAT2");
    edKat2 = new QSpinBox(this);
    edKat2->setObjectName("edKat2");
    // The range must be set before the value: a new spin box takes 0 to 99, so -101 set first
    // would be cut to 0, and the later range would then move it to -1.
    edKat2->setRange(-127, -1);
    edKat2->setValue(-101);
    labKat2 = new QLabel(QString::fromUtf8("(-1 až -127)"), this);
    labKat2->setObjectName("labKat2");
    kat->addWidget(ChBxkAT2);
    kat->addWidget(edKat2);
    kat->addWidget(labKat2);
    kat->addStretch();
    layout->addLayout(kat);
    const auto ChBxkAT2Click = [this] {
        labKat2->setEnabled(ChBxkAT2->isChecked());
        edKat2->setEnabled(ChBxkAT2->isChecked());
    };
    // The box starts unticked and sends no signal for that, so this call greys the number and its
    // label at the start.
    ChBxkAT2Click();
    connect(ChBxkAT2, &QCheckBox::toggled, this, ChBxkAT2Click);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    layout->addWidget(ListBox1);
    const TExportTlacitka t = PridejTlacitkaExportu(*this, *layout, "Button1", [this] { BitBtn1Click(); });
    Button1 = t.Start;
    BtnKon = t.Kon;

    try {
        // The exception is caught so that the window is still constructed. FInst then stays empty,
        // JeChyba() reports it, SetGds creates no exporter and Show leaves the window hidden.
        FInst = std::make_unique<TObrInstalace>();
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

// Members are destroyed in reverse order of declaration, so F goes before the FInst it was built
// from. Keep that order in the class.
TFExpLyxObr::~TFExpLyxObr() = default;

void TFExpLyxObr::SetGds(TGdsPoly* drawing) {
    FGds = drawing;
    // A new exporter is made for each drawing set. F is empty without a drawing or without FInst,
    // and the other methods test F alone; a filled F also means FGds is not null.
    F = drawing && FInst ? std::make_unique<TExpLyxObr>(*drawing, *FInst) : nullptr;
    if (!drawing && isVisible())
        close();
}

void TFExpLyxObr::Show() {
    // The controls are filled here and not in a show event, so the window has to be opened through
    // this method. Each call puts the proposed name back over whatever was in the output field.
    if (!F)
        return;
    BtnKon->hide();
    stOld->setText(QString::fromStdString(FGds->SourceName()));
    const std::string navrh = F->NavrhJmena();
    FilenameEdit1->setText(QString::fromStdString(navrh));
    LabScale->setText(QString::fromStdString(F->Meritko()));
    show();
    raise();
    // A file of the proposed name is there: the user may pick another at once.
    if (platform::FileExists(navrh))
        VyberVystup();
}

void TFExpLyxObr::VyberVystup() {
    // The name check passed on below uses F, so F must exist. The shared function of the same name
    // is called with its namespace, because inside the class this method hides it.
    if (!F)
        return;
    TFileDialogSpec spec;
    spec.Title = "Výstupní soubor *.OBR";
    spec.DefaultExt = "obr";
    spec.Filter = QtFilter("OBR|*.obr");
    ::tarvo::VyberVystup(*FilenameEdit1, spec, [this](const std::string& n) { return F->JmenoPovoleno(n); },
                         TExpLyxDxf::JmenoVykresu);
}

void TFExpLyxObr::BitBtn1Click() {
    if (!F || !Button1->isEnabled())
        return;
    const std::string vystup = FilenameEdit1->text().toStdString();
    TExpObrVolby v;
    v.Kat2 = ChBxkAT2->isChecked();
    // The number is passed even when the box is unticked; Kat2 tells whether it was asked for.
    // Ticking the box and leaving the default gives Kat2 true and Kat2Hodnota -101.
    v.Kat2Hodnota = edKat2->value();
    // One run per window, whatever it comes to.
    SpustExport(*this, *Button1, *BtnKon, *ListBox1, vystup,
                [&](std::vector<std::string>& radky) { F->Export(vystup, v, radky); }, true);
    // Read after the run, since F's findings come from it, and without asking whether the run
    // succeeded.
    DoProtokolu(F->Nalez().Protokol);
}

} // namespace tarvo
