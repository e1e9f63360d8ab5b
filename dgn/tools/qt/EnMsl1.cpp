/*
 * Collects a function, the parcel-text columns, link data and file names in a dialog, then runs
 * the link pass, the register check or the .dgx update on an open drawing. ShowEnMsl1 drives it:
 * it restores the settings, prepares the controls, shows the window and handles events until FStat
 * is no longer zero, then saves the settings. Changes in the controls lead to Validate, which
 * decides whether OK is available, and BtnOKClick copies the controls into parameter structures
 * for the passes. A bus message about the closed drawing nulls Dgn and closes the dialog, so
 * handlers test Dgn before using it.
 */
#include "dgn/tools/qt/EnMsl1.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/source/DgnGds.h"
#include "dgn/tools/qt/DgnOutName.h"
#include "dgn/tools/qt/DgnPcFr.h"
#include "display/DgData.h" // GDM_KATUZE, GDM_GDSCLOSED
#include "foundation/DSysUtil_Files.h"
#include "foundation/PrehledKU.h"
#include "foundation/qt/QtFilter.h"
#include "foundation/qt/QtForms.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellLoop.h" // ProgramEndRequested

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace tarvo {

namespace {

// Set by ShowEnMsl1 and cleared by the dialog's destructor; it owns nothing.
TFEnMsl1* GEnMsl1 = nullptr;

// The position of a caption becomes its button's id, which Funkce() returns and the code compares
// with the EnMsl constants, so the order here must follow their values.
const char* const FunkceCaptions[] = {"&Pouze MSLINK",           "&MSLINK + kontrola na SPI",
                                      "Pouze &kontrola na SPI",  "Parc. čís.->map.list do &TXT",
                                      "&LV na mapových listech", "Popis parc.čísel do DG&X"};

// The busy cursor for the length of a run, also when it fails.
struct TBusy {
    TBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusy() { QApplication::restoreOverrideCursor(); }
};

// Trimming makes an entry of blanks count as empty, both in Validate and where a default name is
// filled in.
std::string Text(const QLineEdit* e) {
    return e->text().trimmed().toStdString();
}

// A file row: the label, the entry and its chooser button.
QLineEdit* FileRow(QWidget* parent, QVBoxLayout* into, const char* caption, QLabel** label,
                   const std::function<void()>& choose) {
    auto* row = new QHBoxLayout;
    auto* l = new QLabel(caption, parent);
    auto* e = new QLineEdit(parent);
    l->setBuddy(e);
    auto* b = new QToolButton(parent);
    b->setText("...");
    QObject::connect(b, &QToolButton::clicked, parent, choose);
    row->addWidget(e);
    row->addWidget(b);
    into->addWidget(l);
    into->addLayout(row);
    // Only a caller that changes the caption later asks for the label; RGroup1Click does so with
    // LabNyspa.
    if (label)
        *label = l;
    return e;
}

} // namespace

// Kod and Stat are kept as references and written when the dialog ends, so both must outlive it.
TFEnMsl1::TFEnMsl1(TGdsDgn& D, int32_t& Kod, int32_t& Stat, QWidget* Parent)
    : QDialog(Parent), Dgn(&D), FKATUZE_KOD(Kod), FStat(Stat) {
    setObjectName("FEnMsl1");
    setWindowTitle("Vytvoření linků pro KN");
    Build();
    // Registered after Build because HandleMessage writes to controls that Build creates.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
}

TFEnMsl1::~TFEnMsl1() {
    // The receiver captures this, so it has to leave the bus before the object goes.
    platform::MessageBus().Unregister(FReceiver);
    // Compared first, so that destroying a dialog ShowEnMsl1 did not open leaves the pointer to
    // the open one alone.
    if (GEnMsl1 == this)
        GEnMsl1 = nullptr;
}

void TFEnMsl1::Build() {
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    LabVstup = new QLabel(this);
    form->addRow("Vstupní DGN", LabVstup);
    QHBoxLayout* outRow = nullptr;
    FilenameEdit1 = DgnOutRow(this, Dgn->SourceName(), outRow, "&Výstupní DGN");
    FilenameEdit1->setObjectName("FilenameEdit1");
    top->addLayout(form);
    top->addLayout(outRow);

    const TDgnLinkRow link = DgnLinkRow(this, "Kó&d kat.území", 0, 999999);
    ComboBox1 = link.Typ;
    edEntity = link.Entity;
    edKATUZE_KOD = link.Third;
    BtnKatuze = new QPushButton("Vyber", this);
    link.Row->addWidget(BtnKatuze);
    top->addLayout(link.Row);

    auto* funkce = new QGroupBox("Funkce programu", this);
    auto* fl = new QVBoxLayout(funkce);
    RGroup1 = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        RbFunkce[size_t(i)] = new QRadioButton(FunkceCaptions[i], funkce);
        RGroup1->addButton(RbFunkce[size_t(i)], i);
        fl->addWidget(RbFunkce[size_t(i)]);
    }
    RbFunkce[EnMslKontrola1]->setChecked(true);
    top->addWidget(funkce);

    PageControl = new QTabWidget(this);
    FrDgnPc1 = new TFrDgnPc(DgnPcFrameCfg(), true, PageControl);
    FrDgnPc1->setObjectName("FrDgnPc1");
    PageControl->addTab(FrDgnPc1, "Vlastnosi textů");
    auto* spi = new QWidget(PageControl);
    auto* sl = new QVBoxLayout(spi);
    auto* merRow = new QHBoxLayout;
    cbxMer = new QComboBox(spi);
    cbxMer->addItems({"1 : 5000", "1 : 2000", "1 : 1000", "1 : 500"});
    // The index itself is passed on as p.Mer, from 0 for 1 : 5000 to 3 for 1 : 500; the default 2
    // is 1 : 1000.
    cbxMer->setCurrentIndex(2);
    auto* merLabel = new QLabel("&Měřítko mapových listů", spi);
    merLabel->setBuddy(cbxMer);
    merRow->addWidget(merLabel);
    merRow->addWidget(cbxMer);
    sl->addLayout(merRow);
    CbxDbRel = new QCheckBox("DGX s relativní cestou k databazi KN ", spi);
    CbxDbRel->setChecked(true);
    sl->addWidget(CbxDbRel);
    NtbTypDB = new QTabWidget(spi);
    auto* dbf = new QWidget(NtbTypDB);
    auto* dl = new QVBoxLayout(dbf);
    NYSPAFilename = FileRow(dbf, dl, "&Soubor NYSPA???.DBF", &LabNyspa, [this] { ChooseNyspa(); });
    NtbTypDB->addTab(dbf, "DBF (starý formát)");
    auto* mdb = new QWidget(NtbTypDB);
    auto* ml = new QVBoxLayout(mdb);
    MdbFilename = FileRow(mdb, ml, "Databáze KN MDB", nullptr, [this] { ChooseMdb(); });
    NtbTypDB->addTab(mdb, "MDB (nový formát)");
    sl->addWidget(NtbTypDB);
    PrnFilename = FileRow(spi, sl, "&Protokol", nullptr, [this] { ChooseProtokol(); });
    PageControl->addTab(spi, "Databáze SPI");
    top->addWidget(PageControl);

    Errkec = new QLabel(this);
    Errkec->setObjectName("Errkec");
    top->addWidget(Errkec);
    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton("OK", this);
    BitBtn2 = new QPushButton("Storno", this);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BitBtn2);
    top->addLayout(buttons);

    // The signals are connected last, when every control that Validate reads exists; the initial
    // values set above therefore trigger nothing.
    for (QLineEdit* e : {FilenameEdit1, NYSPAFilename, MdbFilename, PrnFilename, edKATUZE_KOD})
        connect(e, &QLineEdit::textChanged, this, [this] { Validate(); });
    connect(edEntity, &QLineEdit::editingFinished, this, [this] { EntityExit(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { Validate(); });
    connect(NtbTypDB, &QTabWidget::currentChanged, this, [this] { Validate(); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { Validate(); });
    // idClicked comes from the user's clicks, not from setChecked. Code that checks a button
    // itself must call RGroup1Click afterwards, as Prepare does after RestoreSettings.
    connect(RGroup1, &QButtonGroup::idClicked, this, [this] { RGroup1Click(); });
    connect(BtnKatuze, &QPushButton::clicked, this, [this] { BtnKatuzeClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

int32_t TFEnMsl1::Funkce() const {
    // checkedId is -1 when no button is checked; that is taken as function 0.
    return std::max(0, RGroup1->checkedId());
}

void TFEnMsl1::RestoreSettings() {
    ReadWindowPlacement(*this, EnMslSection, {}, [this](const platform::TMemIniFile& ini) {
        const TEnMslSettings s = ReadEnMslSettings(ini);
        RbFunkce[size_t(s.RGroup1)]->setChecked(true);
        TDgnPcModel& m = FrDgnPc1->Model;
        // Assigning Checked in the model runs no click handling, so DvoClick, and GroupClick
        // below, are called by hand. The pairs come before the groups because a group is ticked
        // only if its box is enabled at that point.
        for (int32_t first : PcPairs)
            if (s.Dvo[size_t(first)]) {
                m.Dvo[size_t(first)].Checked = true;
                m.DvoClick(first);
            }
        for (int32_t g = 1; g <= 9; ++g) {
            // A stored level of 0 stands for no level and shows as an empty field; 12 shows as
            // "12".
            m.G[size_t(g)].Lvl = s.Lvl[size_t(g)] ? std::to_string(s.Lvl[size_t(g)]) : std::string();
            if (s.CBx[size_t(g)] && m.G[size_t(g)].Box.Enabled) {
                m.G[size_t(g)].Box.Checked = true;
                m.GroupClick(g);
            }
        }
        // The model was changed directly, so the controls show the restored values only after this
        // call.
        FrDgnPc1->Refresh();
        CbxDbRel->setChecked(s.Dgx1);
        Db = s.Db;
        DgnFolder = s.Dgn;
    });
}

// Reads the model rather than the frame's controls. It runs after the window has ended in
// whichever way, so a cancelled dialog also keeps its choices.
void TFEnMsl1::SaveSettings() {
    WriteWindowPlacement(*this, EnMslSection, [this](platform::TMemIniFile& ini) {
        TEnMslSettings s;
        s.RGroup1 = Funkce();
        const TDgnPcModel& m = FrDgnPc1->Model;
        for (int32_t first : PcPairs)
            s.Dvo[size_t(first)] = m.Dvo[size_t(first)].Checked;
        for (int32_t g = 1; g <= 9; ++g) {
            s.CBx[size_t(g)] = m.G[size_t(g)].Box.Checked;
            s.Lvl[size_t(g)] = TDgnPcModel::FieldValue(m.G[size_t(g)].Lvl);
        }
        s.Db = Db;
        s.Dgn = DgnFolder;
        s.Dgx1 = CbxDbRel->isChecked();
        WriteEnMslSettings(ini, s);
    });
}

// Runs after RestoreSettings and before the window is shown. Its last step, RGroup1Click, applies
// the restored function to the pages and ends in Validate, which reads the result RunTest has just
// left in the model.
void TFEnMsl1::Prepare() {
    const std::string in = Dgn ? Dgn->SourceName() : std::string();
    BtnKatuze->setEnabled(PrehledKU().Connected());
    LabVstup->setText(QString::fromStdString(in));
    // An output name that means the input drawing itself is dropped, so the user has to enter
    // another one.
    if (SameDgnFile(Text(FilenameEdit1), in))
        FilenameEdit1->clear();
    PrnFilename->clear();
    PageControl->setCurrentIndex(0);
    edKATUZE_KOD->setText(FKATUZE_KOD > 0 ? QString::number(FKATUZE_KOD) : QString());
    FrDgnPc1->OnChange = [this] { Validate(); };
    FrDgnPc1->Model.RunTest();
    RGroup1Click();
}

// Judges the inputs and the text frame together: OK needs both. The message about incomplete
// inputs has priority, and the frame's error text appears only once the inputs are complete.
void TFEnMsl1::Validate() {
    TEnMslInputs in;
    in.Funkce = Funkce();
    in.Mdb = NtbTypDB->currentIndex() == 1;
    in.Out = !Text(FilenameEdit1).empty();
    // Only the register file on the visible database tab counts; a name left on the other tab does
    // not satisfy the test.
    in.Db = !Text(in.Mdb ? MdbFilename : NYSPAFilename).empty();
    in.Prn = !Text(PrnFilename).empty();
    // toInt gives 0 for an empty or non-numeric entry, so 0 stands for no area code.
    in.Katuze = edKATUZE_KOD->text().toInt();
    std::string msg;
    const bool complete = EnMslComplete(in, msg);
    BtnOK->setEnabled(complete && FrDgnPc1->OK());
    Errkec->setText(QString::fromStdString(complete ? FrDgnPc1->ErrTx() : msg));
}

void TFEnMsl1::RGroup1Click() {
    const int32_t f = Funkce();
    // The page is changed before its neighbour is disabled below, so the user is never left on a
    // disabled page.
    if (f == EnMslPouze) {
        PageControl->setCurrentIndex(0);
        NtbTypDB->setCurrentIndex(1);
    }
    // With the link pass alone the texts' page cannot be left.
    PageControl->setTabEnabled(1, f != EnMslPouze);
    LabNyspa->setText(f == EnMslLvListy ? "&Soubor NYSPA???,NYSUV???,NYSKATAL,NYSOBORG.DBF"
                                        : "&Soubor NYSPA???.DBF");
    // Called directly because the tab changes above raise their signal only when the index really
    // changes.
    Validate();
}

void TFEnMsl1::EntityExit() {
    // The precision pads with zeros to three digits: entity 7 gives "007" and so Kont007.txt and
    // Nyspa007.dbf, while 1234 stays "1234". An empty entity counts as 0 and gives "000".
    const std::string n = platform::Format("%-3.3d", {edEntity->text().toInt()});
    // Only empty fields are filled, so a name the user chose survives a later change of the
    // entity.
    if (Text(PrnFilename).empty())
        PrnFilename->setText(QString::fromStdString("Kont" + n + ".txt"));
    if (Text(NYSPAFilename).empty())
        NYSPAFilename->setText(QString::fromStdString("Nyspa" + n + ".dbf"));
    Validate();
}

void TFEnMsl1::ChooseNyspa() {
    const auto name = ShellDialogs().OpenFileName(
        {"Soubor parcel NYSPAxxx", QtFilter("Soubor NYSPA|NYSPA*.DBF"), Db, Text(NYSPAFilename), "DBF"});
    if (!name)
        return;
    // The folder is remembered for the next choice and stored with the settings; the MDB chooser
    // starts from the folder of its current entry instead.
    Db = platform::ExtractFilePath(*name);
    NYSPAFilename->setText(QString::fromStdString(*name));
}

void TFEnMsl1::ChooseMdb() {
    const auto name =
        ShellDialogs().OpenFileName({"Databáze KN", QtFilter("Databaze MDB|*.MDB|Pracovní databáze|*.sqlite"),
                                     platform::ExtractFilePath(Text(MdbFilename)), Text(MdbFilename), "MDB"});
    if (name)
        MdbFilename->setText(QString::fromStdString(*name));
}

void TFEnMsl1::ChooseProtokol() {
    std::string current = Text(PrnFilename);
    // Without an entry the dialog suggests KontParc.txt beside the drawing; once the drawing is
    // closed there is no suggestion.
    if (current.empty() && Dgn)
        current = platform::ExtractFilePath(Dgn->SourceName()) + "KontParc.txt";
    const auto name = ShellDialogs().SaveFileName(
        {"Protokol", QtFilter("Protokol|*.TXT"), platform::ExtractFilePath(current), current, "TXT"});
    if (name)
        PrnFilename->setText(QString::fromStdString(*name));
}

void TFEnMsl1::BtnKatuzeClick() {
    // Set before the selection starts, since HandleMessage accepts an area code only while this
    // flag is set.
    GetZadanoKATUZE = true;
    PrehledKU().VyberKATUZE_(0);
}

// GDM_KATUZE is used once per request: the flag is cleared on acceptance, so codes announced for
// other reasons do not overwrite the entry. The any_cast calls give null for a payload of another
// type, and such a message is ignored.
void TFEnMsl1::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_KATUZE) {
        const auto* kod = std::any_cast<int32_t>(&m.LParam);
        if (!GetZadanoKATUZE || !kod)
            return;
        GetZadanoKATUZE = false;
        edKATUZE_KOD->setText(QString::number(*kod));
        Validate();
    } else if (m.Msg == GDM_GDSCLOSED) {
        if (const auto* g = std::any_cast<TGDSource*>(&m.LParam); g && Dgn && *g == Dgn) {
            // Nulled before close() so that handlers still running during the closing find no
            // drawing. GDM_GDSCLOSED for any other source changes nothing.
            Dgn = nullptr; // nothing more is done to a drawing that is gone
            close();
        }
    }
}

// Gathers the controls into p and link, runs the chosen pass, and closes only when it succeeded.
// An exception is shown and leaves FStat and the caller's area code as they were, so the dialog
// stays open for another attempt.
void TFEnMsl1::BtnOKClick() {
    if (!Dgn)
        return;
    const int32_t f = Funkce();
    TSpiTstPar p;
    p.Masky = FrDgnPc1->Masky();
    p.SetSkup = FrDgnPc1->SetSkup();
    for (int32_t first : PcPairs)
        p.Gra[size_t(first)] = FrDgnPc1->Model.Gra[size_t(first)].Checked;
    // Derived from p.Gra, so it must follow the loop that fills it. The link pass gets the same
    // masks and increments as the check, which keeps the two in step.
    p.x_Sk = RegisterIncrements(p.Gra);
    p.Mdb = NtbTypDB->currentIndex() == 1;
    p.Register = Text(p.Mdb ? MdbFilename : NYSPAFilename);
    p.Protokol = Text(PrnFilename);
    p.Mer = cbxMer->currentIndex();
    p.CbxDbRel = CbxDbRel->isChecked();
    p.Entity = edEntity->text().toStdString();
    p.Katuze = edKATUZE_KOD->text().toInt();
    p.Funkce = f;
    TEnMslLink link;
    link.Masky = p.Masky;
    link.x_Sk = p.x_Sk;
    link.DbTyp = DgnLinkType(*ComboBox1);
    link.Enum = static_cast<uint16_t>(edEntity->text().toInt());
    const std::string in = Dgn->SourceName();
    BtnOK->setEnabled(false);
    try {
        // Declared inside the try block, so an exception restores the cursor before the handler
        // shows its message.
        TBusy busy;
        TSpiTstStav stav;
        if (f == EnMslPouze || f == EnMslKontrola1) {
            const auto out = DgnOutForOK(*FilenameEdit1, in);
            if (!out)
                return;
            // The links go into the output file, and the check that may follow is given that
            // file's name, so this pass must come first.
            EnMslLinkPass(Dgn->DgnF(), *out, link);
            DgnFolder = platform::ExtractFilePath(*out);
            if (f == EnMslKontrola1)
                SpiTst(&Dgn->DgnF(), *out, p, stav);
        } else if (f == EnMslDgx) {
            // The .dgx update takes a register only from the MDB tab; a DBF name is cleared.
            if (!p.Mdb)
                p.Register.clear();
            EnMslDgxUpdate(in, p);
        } else {
            // The remaining functions write no output drawing; they run on the input, and p.Funkce
            // tells SpiTst which one is wanted.
            SpiTst(&Dgn->DgnF(), in, p, stav);
        }
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
        return;
    }
    FStat = 1;
    // The only place where the caller's area code is written, so Storno leaves it unchanged.
    FKATUZE_KOD = p.Katuze;
    close();
}

void TFEnMsl1::BitBtn2Click() {
    // closeEvent raises this to 1, which ends the wait in ShowEnMsl1. After a successful run the
    // value goes from 1 to 2 instead.
    FStat = 0;
    close();
}

void TFEnMsl1::closeEvent(QCloseEvent* e) {
    // Also covers closing by the window frame or by the loss of the drawing, where no button has
    // set FStat.
    ++FStat;
    QDialog::closeEvent(e);
}

TFEnMsl1* OpenEnMsl1() {
    return GEnMsl1;
}

void ShowEnMsl1(TGdsDgn* Dgn, int32_t& Kod, QWidget* Owner) {
    if (!Dgn)
        return;
    // The wait below keeps handling events, so this function can be entered again while the dialog
    // is open; the second call only raises the window.
    if (GEnMsl1) {
        GEnMsl1->raise();
        return;
    }
    // Declared before the dialog, which holds a reference to it, and so destroyed after it.
    int32_t stat = 0;
    auto w = std::make_unique<TFEnMsl1>(*Dgn, Kod, stat, Owner);
    GEnMsl1 = w.get();
    w->RestoreSettings();
    w->Prepare();
    w->show();
    platform::WaitEvents([&] { return stat != 0 || ProgramEndRequested(); });
    // The window object still exists here, whether the wait ended by closing or by the program's
    // end; w deletes it on return.
    w->SaveSettings();
}

} // namespace tarvo
