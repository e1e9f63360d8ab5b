/*
 * Runs the modal dialog that collects an output name, a link type, an entity number and the text
 * conditions, then hands them to RadniMsl together with the source drawing. ShowRadniMsl opens it.
 * Changes of the output name or of the conditions page lead to Validate, which decides whether OK
 * can be pressed, and BtnOKClick does the work and closes the dialog.
 */
#include "dgn/tools/qt/RadniMsl.h"

#include "dgn/source/DgnGds.h"
#include "dgn/tools/RadniMsl.h"
#include "dgn/tools/qt/DgnOutName.h"
#include "dgn/tools/qt/DgnPcFr.h"
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "shell/ShellDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo {

TFRadniMsl::TFRadniMsl(TGdsDgn& D, QWidget* Parent) : QDialog(Parent), Dgn(D) {
    setObjectName("FRadniMsl");
    setWindowTitle("Vytvoření linků RADNÍ ");
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    LabVstup = new QLabel(QString::fromStdString(Dgn.SourceName()), this);
    form->addRow("Vstupní soubor", LabVstup);
    top->addLayout(form);
    QHBoxLayout* outRow = nullptr;
    // DgnOutRow returns the edit and passes its layout back through outRow, so it must run before
    // outRow is added.
    FilenameEdit1 = DgnOutRow(this, Dgn.SourceName(), outRow);
    top->addLayout(outRow);
    const TDgnLinkRow link = DgnLinkRow(this, "&Map ID", 1, 65535);
    ComboBox1 = link.Typ;
    edEntity = link.Entity;
    edMapID = link.Third;
    top->addLayout(link.Row);
    PageControl = new QTabWidget(this);
    FrDgnPc1 = new TFrDgnPc(DgnPcRadniCfg(), false, PageControl);
    PageControl->addTab(FrDgnPc1, "Vlastnosi textů");
    auto* spi = new QWidget(PageControl);
    auto* sl = new QFormLayout(spi);
    NYSPAFilename = new QLineEdit(spi);
    PrnFilename = new QLineEdit(spi);
    sl->addRow("&Soubor NYSPA???.DBF", NYSPAFilename);
    sl->addRow("&Protokol", PrnFilename);
    PageControl->addTab(spi, "Databáze SPI");
    // The register's page takes no part in the work: it cannot be reached.
    PageControl->setTabEnabled(1, false);
    top->addWidget(PageControl);
    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton("OK", this);
    BitBtn2 = new QPushButton("Storno", this);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BitBtn2);
    top->addLayout(buttons);

    // Connected after the widgets exist, because Validate dereferences BtnOK, FilenameEdit1 and
    // FrDgnPc1.
    connect(FilenameEdit1, &QLineEdit::textChanged, this, [this] { Validate(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FrDgnPc1->OnChange = [this] { Validate(); };
    FrDgnPc1->Model.RunTest();
}

void TFRadniMsl::Validate() {
    // The name is trimmed first, so a field holding just blanks counts as empty and keeps OK
    // disabled.
    BtnOK->setEnabled(!FilenameEdit1->text().trimmed().isEmpty() && FrDgnPc1->OK());
}

void TFRadniMsl::BtnOKClick() {
    BtnOK->setEnabled(false);
    const auto out = DgnOutForOK(*FilenameEdit1, Dgn.SourceName());
    if (!out)
        return;
    const uint16_t typ = DgnLinkType(*ComboBox1);
    try {
        // toInt gives 0 for an empty or non-numeric entity, and that 0 is what gets passed on.
        RadniMsl(Dgn.DgnF(), *out, FrDgnPc1->Model, typ, static_cast<uint16_t>(edEntity->text().toInt()));
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
    accept();
}

void ShowRadniMsl(TGdsDgn* Dgn, QWidget* Owner) {
    if (!Dgn)
        return;
    TFRadniMsl f(*Dgn, Owner);
    // Sets the opening state of OK by hand, as the signals report later changes alone.
    f.Validate();
    ExecDialog(f);
}

} // namespace tarvo
