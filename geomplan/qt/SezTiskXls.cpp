/*
 * Asks for the kind of print list and an output file, then hands the coordinate list to one of
 * four export functions. The choice of a radio button enables Start and shows the plan's options;
 * Start asks for the file name, runs the export and closes the window unless the export throws.
 * Whether the list's selected points or a given set of label records are written depends on
 * SetTiskPCB having been called before Start. The window keeps references to the list and the
 * records, which must live as long as it does.
 */
#include "geomplan/qt/SezTiskXls.h"

#include "foundation/qt/QtLoops.h" // ExecDialog
#include "geomplan/SezTiskXls.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "shell/ShellDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QApplication>
#include <QVBoxLayout>

namespace tarvo {

TFSezTiskXls::TFSezTiskXls(TXyzObj0& List, QWidget* Parent) : QDialog(Parent), FXYZ(List) {
    setWindowTitle("Export Excel");
    auto* lay = new QVBoxLayout(this);
    auto* box = new QGroupBox("XLS pro tisk", this);
    auto* boxLay = new QVBoxLayout(box);
    RadioGroup1 = new QButtonGroup(this);
    // The ids follow the order of the captions, 0 and then 1. RadioGroup1Click, BtnStartClick and
    // SezTiskXlsPcb test these numbers, so the captions cannot be reordered alone.
    int32_t id = 0;
    for (const char* t : {"&ZPMZ", "&Geometrický plán"}) {
        auto* b = new QRadioButton(QString::fromUtf8(t), box);
        RadioGroup1->addButton(b, id++);
        boxLay->addWidget(b);
    }
    lay->addWidget(box);

    PanGP = new QWidget(this);
    auto* gp = new QVBoxLayout(PanGP);
    auto* row = new QHBoxLayout;
    LabGpZpmz = new QLabel(QString::fromUtf8("Číslo nového ZPMZ"), PanGP);
    row->addWidget(LabGpZpmz);
    edGpZpmz = new QSpinBox(PanGP);
    edGpZpmz->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // A list of the 15-digit kind numbers its survey records with five digits.
    edGpZpmz->setRange(0, FXYZ.SezTyp() > ss_qyd2 ? 89999 : 9999);
    row->addWidget(edGpZpmz);
    gp->addLayout(row);
    CBxKec = new QCheckBox(QString::fromUtf8("Poznámka -§ 50 odst. 1 a) KZ"), PanGP);
    CBxKec->setToolTip(QString::fromUtf8(
        "Zaměřené souřadnice bodů na dosavadní hranici parcel budou pro katastr upraveny na dosavadní "
        "hranici danou lomovými body s kódem kvality vyšším než 3, protože tato hranice nebyla "
        "zpřesněna; vyžaduje listinu prokazující souhlas vlastníků (§ 50 odst. 1 a) katastrálního zákona)."));
    gp->addWidget(CBxKec);
    PanGP->setVisible(false);
    lay->addWidget(PanGP);

    BtnStart = new QPushButton("Start", this);
    // No radio button is checked at first and checkedId() is -1, so there would be no kind to
    // export.
    BtnStart->setEnabled(false);
    lay->addWidget(BtnStart);

    const std::string dir = platform::ExtractFilePath(FXYZ.FileName());
    // The folder is captured as a copy of the text, so the function does not reach back to the
    // list. A cancelled dialog gives no value, which becomes the empty string BtnStartClick tests.
    VyberVystup = [dir](const std::string& navrh) {
        TFileDialogSpec spec;
        spec.Title = "Výstupní soubor XLS";
        spec.Filter = "Excel XLSX (*.xlsx)";
        spec.InitialDir = dir;
        spec.FileName = navrh;
        spec.DefaultExt = "xlsx";
        return ShellDialogs().SaveFileName(spec).value_or(std::string());
    };
    Message = [](const std::string& text) { ShellDialogs().ShowMessage(text); };
    // idClicked comes from a click, also one made by click(), but not from setChecked; code that
    // presets the kind has to use click().
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    connect(BtnStart, &QPushButton::clicked, this, [this] { BtnStartClick(); });
}

void TFSezTiskXls::RadioGroup1Click() {
    BtnStart->setEnabled(RadioGroup1->checkedId() >= 0);
    PanGP->setVisible(RadioGroup1->checkedId() == 1);
}

void TFSezTiskXls::SetTiskPCB(TFile_Rec& Value, bool APoznamky) {
    // Just the address is kept; a non-null fs is what switches BtnStartClick to the label records.
    fs = &Value;
    FPoznamka = APoznamky;
}

void TFSezTiskXls::BtnStartClick() {
    const bool gp = RadioGroup1->checkedId() == 1;
    std::string vystup = VyberVystup(gp ? "SezTiskGP.xlsx" : "SezTiskZMPZ.xlsx");
    if (vystup.empty()) {
        close();
        return;
    }
    // A name without an extension gets one, "plan" becoming "plan.xlsx"; a name that has any
    // extension stays as given.
    if (platform::ExtractFileExt(vystup).empty())
        vystup += ".xlsx";
    try {
        if (fs && gp)
            XlsPcbGP(FXYZ, *fs, FPoznamka, vystup, CBxKec->isChecked());
        else if (fs)
            XlsPcbZpmz(FXYZ, *fs, FPoznamka, SezTiskZpmzSablona, vystup);
        else if (gp)
            XlsSezGP(FXYZ, vystup, CBxKec->isChecked(), edGpZpmz->value());
        else
            XlsSezZpmz(FXYZ, SezTiskZpmzSablona, vystup);
    } catch (const std::exception& e) {
        Message(e.what()); // the window stays open for another try
        return;
    }
    close();
}

void SezTiskXls(TXyzObj0& List) {
    TFSezTiskXls w(List, QApplication::activeWindow());
    ExecDialog(w);
}

void SezTiskXlsPcb(TXyzObj0& List, TFile_Rec& Zaznamy, bool GP, bool Poznamky) {
    TFSezTiskXls w(List, QApplication::activeWindow());
    // Clicked while still enabled, as click() does nothing on a disabled button. The click also
    // enables Start and shows or hides the plan's panel.
    w.RadioGroup1->button(GP ? 1 : 0)->click();
    for (QAbstractButton* b : w.RadioGroup1->buttons())
        b->setEnabled(false);
    // The labels carry their printed numbers: the plan's survey-record number is not asked.
    w.LabGpZpmz->hide();
    w.edGpZpmz->hide();
    w.SetTiskPCB(Zaznamy, Poznamky);
    ExecDialog(w);
}

} // namespace tarvo
