/*
 * Collects the settings for linking a drawing to a database table and passes them to AddMsl when
 * OK is pressed. The constructor builds the controls and copies an existing multi-table link into
 * odbl, which EntityExit uses to keep entity numbers unique and AddMsl receives in the end. The
 * file buttons fill read-only fields, and their handlers finish in TestOK, where the OK button is
 * switched and a message may appear. A newly chosen table also resets i_Text, the index of the
 * text field picked from that table. DgnAddMsl1 runs the dialog and tells success from cancelling
 * by JeOK.
 */
#include "dgn/tools/qt/AddMsl1.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/source/DgnGds.h"
#include "dgn/tools/DbToDgn.h" // DbToDgnTypes
#include "dgn/tools/qt/Db4Creat.h"
#include "dgn/tools/qt/DgnOutName.h"
#include "display/DgData_DbList.h"
#include "display/DgData_Dgx.h" // DbtMultiTable
#include "display/DgData_SelDef.h"
#include "foundation/DbfUtil.h"
#include "foundation/qt/QtFilter.h"
#include "foundation/qt/QtForms.h" // window placement
#include "foundation/qt/QtLoops.h"
#include "platform/Dbf.h"
#include "platform/Path.h"
#include "platform/Sound.h" // Beep
#include "shell/ShellDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <exception>

namespace tarvo {

namespace {

// Adds a caption with a read-only edit and a "..." button to the form. The edit is returned and
// the button comes back through the reference. As nobody can type into the edit, its text changes
// only when a click handler sets it after its own checks.
QLineEdit* Soubor(QWidget* parent, QFormLayout* f, const char* caption, QToolButton*& button) {
    auto* row = new QHBoxLayout;
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    button = new QToolButton(parent);
    button->setText("...");
    row->addWidget(e);
    row->addWidget(button);
    f->addRow(caption, row);
    return e;
}

} // namespace

TDgnObj& TFAddMsl1::Obj() const {
    return Dgn.DgnF();
}

TFAddMsl1::TFAddMsl1(TGdsDgn& aDgn, QWidget* Owner) : QDialog(Owner), Dgn(aDgn) {
    setWindowTitle("Vytvoření Mslinků");
    auto* lay = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    LabVstup = new QLabel(QString::fromStdString(Obj().fName), this);
    f->addRow(LabVstup);
    QHBoxLayout* out = nullptr;
    OutName = DgnOutRow(this, Obj().fName, out);
    f->addRow(out);
    CbTyp = new QComboBox(this);
    // Items go in the order of DbToDgnTypes, because BtnOKClick uses the combo's index directly as
    // an index into that table.
    for (const TDbToDgnType& t : DbToDgnTypes)
        CbTyp->addItem(QString::fromUtf8(t.Name.data(), int(t.Name.size())));
    f->addRow("&Typ databáze", CbTyp);
    EdEnum = new QSpinBox(this);
    // The upper limit is the largest uint16_t, so the cast in BtnOKClick loses nothing. Zero can
    // be entered, but EntityExit treats it as a number still to be filled in.
    EdEnum->setRange(0, 65535);
    EdEnum->setValue(1);
    f->addRow("Číslo &entity", EdEnum);
    EdMapID = new QSpinBox(this);
    EdMapID->setRange(0, 99999999);
    f->addRow("Číslo &výkresu", EdMapID);
    auto* op = new QGroupBox("Typ operace", this);
    auto* ol = new QHBoxLayout(op);
    RbNova = new QRadioButton("Nová tabulka", op);
    RbRevize = new QRadioButton("Revize tabulky", op);
    RbNova->setChecked(true);
    ol->addWidget(RbNova);
    ol->addWidget(RbRevize);
    f->addRow(op);
    // A local pointer is enough here, as this button is never switched later. BtnStara is a member
    // because RevizeChange enables and disables it.
    QToolButton* bNova = nullptr;
    EdNova = Soubor(this, f, "&Nová databázová tabulka", bNova);
    EdStara = Soubor(this, f, "&Stávající databázová tabulka", BtnStara);
    BtnZaloz = new QPushButton("Založ DBF", this);
    f->addRow(BtnZaloz);
    lay->addLayout(f);
    auto* txt = new QGroupBox("Propojit textovou entitu", this);
    auto* tl = new QVBoxLayout(txt);
    LabNelze = new QLabel("Nelze propojit", txt);
    BtnPolozka = new QPushButton("Vybrat položku tabulky", txt);
    ListPolozky = new QListWidget(txt);
    ListPolozky->setEnabled(false);
    tl->addWidget(LabNelze);
    tl->addWidget(BtnPolozka);
    tl->addWidget(ListPolozky);
    lay->addWidget(txt);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BtnOK = buttons->button(QDialogButtonBox::Ok);
    lay->addWidget(buttons);

    // On show: a text field only for a selection by levels of texts alone.
    const TSelDefParam* def = SharedDefD();
    const bool text = def && AddMslLzeText(*def);
    // Either the button and list or the label is shown, never both. The button stays disabled
    // until Zvoleno runs, since there is no table to pick a field from yet.
    BtnPolozka->setVisible(text);
    BtnPolozka->setEnabled(false);
    LabNelze->setVisible(!text);
    ListPolozky->setVisible(text);
    // For a missing link or one of another kind odbl keeps its defaults, and EntityExit then has
    // no numbers to compare with.
    if (TGdsDbLink* l = Dgn.DbLink(); l && l->IDbt() == DbtMultiTable) {
        odbl.jeOldMulti = true;
        odbl.Hide = l->GetHidPol();
        // Entries have the form number=table and are split at the first equals sign: "12=BODY.DBF"
        // becomes the pair 12 and "BODY.DBF". An entry without the sign is skipped.
        for (const std::string& e : l->EntityToTable())
            if (const size_t eq = e.find('='); eq != std::string::npos)
                odbl.Tabulky.emplace_back(std::atoi(e.substr(0, eq).c_str()), e.substr(eq + 1));
    }

    // Signals are connected after the controls have their starting values, so no handler runs
    // while the dialog is half built.
    connect(OutName, &QLineEdit::textChanged, this, [this] { TestOK(); });
    // editingFinished comes on Enter or loss of focus, not on each keystroke. Typing 12 is
    // therefore not tested at the intermediate 1.
    connect(EdEnum, &QSpinBox::editingFinished, this, [this] { EntityExit(); });
    // One connection serves both radio buttons: they share a group box and exclude each other, so
    // choosing either one toggles RbRevize.
    connect(RbRevize, &QRadioButton::toggled, this, [this] { RevizeChange(); });
    connect(bNova, &QToolButton::clicked, this, [this] { NovaTabulkaClick(); });
    connect(BtnStara, &QToolButton::clicked, this, [this] { StaraTabulkaClick(); });
    connect(BtnZaloz, &QPushButton::clicked, this, [this] { ZalozDbfClick(); });
    connect(BtnPolozka, &QPushButton::clicked, this, [this] { VybratPolozkuClick(); });
    connect(ListPolozky, &QListWidget::currentRowChanged, this, [this](int row) { PolozkaClick(row); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { BtnOKClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Called by hand to set the first state of the old table's controls and of OK, because no
    // signal has fired yet. It needs the controls made above.
    RevizeChange();
    ReadWindowPlacement(*this, "AddMsl1", {fpLocation});
}

// The decision is left to AddMslLzeOK, which gets the current contents of the controls and may
// return a message. Since this runs after almost any change, a message equal to the previous one
// is not shown again. An empty message in between clears Msg, so the same text can then appear
// once more.
void TFAddMsl1::TestOK() {
    std::string msg;
    BtnOK->setEnabled(AddMslLzeOK(OutName->text().toStdString(), EdEnum->value(),
                                  EdNova->text().toStdString(), RbRevize->isChecked(),
                                  EdStara->text().toStdString(), msg));
    if (!msg.empty() && msg != Msg)
        ShellDialogs().ShowMessage(msg);
    Msg = msg;
}

void TFAddMsl1::EntityExit() {
    const int32_t e = EdEnum->value();
    // A revision revises an entity the link knows; a new table must take a number of its own.
    if (odbl.jeOldMulti && !RbRevize->isChecked())
        for (const auto& entry : odbl.Tabulky)
            if (entry.first == e)
                EdEnum->setValue(0);
    // Catches both a typed zero and a clash the loop has just turned into zero. With entities 3
    // and 5 in the link, entering 5 for a new table gives 0, a beep and the focus back in the box;
    // for a revision 5 stays. setValue does not raise editingFinished, so this handler is not
    // entered again.
    if (EdEnum->value() == 0) {
        platform::Beep();
        EdEnum->setFocus();
    }
    TestOK();
}

// Serves the radio buttons, the constructor and StaraTabulkaClick. The old table's name stays in
// its disabled field when the user switches to a new table, so it is checked again on switching
// back.
void TFAddMsl1::RevizeChange() {
    const bool r = RbRevize->isChecked();
    EdStara->setEnabled(r);
    BtnStara->setEnabled(r);
    if (r && !EdStara->text().isEmpty()) {
        // Nothing filled into p is read here; the call is made for the exception that reports an
        // unsuitable table. After the error is shown TestOK still runs and decides about the OK
        // button.
        TAddMslPozice p;
        try {
            AddMslKontrola(EdStara->text().toStdString(), p);
        } catch (const std::exception& e) {
            ShellDialogs().ShowError(e.what());
        }
    }
    TestOK();
}

// Must follow each change of EdNova: i_Text is a field index in the previous table and would point
// to a different field in the new one.
void TFAddMsl1::Zvoleno() {
    i_Text = -1;
    ListPolozky->clear();
    ListPolozky->setEnabled(false);
    // isVisibleTo asks whether the button was hidden on purpose, whatever the state of the
    // dialog's own window. It thus reflects the constructor's choice between button and label.
    if (BtnPolozka->isVisibleTo(this))
        BtnPolozka->setEnabled(true);
    TestOK();
}

// For a revision the chosen file is created as an empty copy of the old table. Otherwise an
// existing file is taken as it is, and for a missing one the user is offered a .crt description to
// build it from.
void TFAddMsl1::NovaTabulkaClick() {
    const std::string start = platform::ExtractFilePath(Obj().fName);
    const auto name = ShellDialogs().SaveFileName(
        {"", QtFilter("Tabulka Dbf|*.Dbf"), start, EdNova->text().toStdString(), "DBF", true});
    if (!name)
        return;
    try {
        if (RbRevize->isChecked()) {
            // The revised table: empty, with the old table's structure.
            if (!KopirujDbfPrazdnou(*name, EdStara->text().toStdString()))
                return;
        } else if (!platform::FileExists(*name)) {
            const auto crt = ShellDialogs().OpenFileName(
                {"", QtFilter("Popis DBD a MDX  (*.crt)|*.crt"), start, "", "CRT"});
            if (crt) {
                TXbaseStruct s;
                if (s.LoadFromCRT(*crt))
                    s.SaveAsDbf(*name, 0);
            }
        }
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
        return;
    }
    // Reached only when no step above failed or was refused, so an early return keeps the earlier
    // table name and its picked field.
    EdNova->setText(QString::fromStdString(*name));
    Zvoleno();
}

void TFAddMsl1::StaraTabulkaClick() {
    const auto name = ShellDialogs().OpenFileName(
        {"Otevření stávající tabulky", QtFilter("Tabulka Dbf|*.Dbf"), platform::ExtractFilePath(Obj().fName),
         EdStara->text().toStdString(), "DBF"});
    if (!name || !platform::FileExists(*name))
        return;
    EdStara->setText(QString::fromStdString(*name));
    // A change of EdStara's text is connected to nothing, so the check of the table and the update
    // of OK have to be started from here.
    RevizeChange();
}

// The editor saves the table itself and only the file name is taken over. An accepted editor with
// an empty name counts as cancelled.
void TFAddMsl1::ZalozDbfClick() {
    TFDb4Create f(this);
    if (ExecDialog(f) != QDialog::Accepted || f.FileName.empty())
        return;
    EdNova->setText(QString::fromStdString(f.FileName));
    Zvoleno();
}

void TFAddMsl1::VybratPolozkuClick() {
    ListPolozky->clear();
    const std::string n = EdNova->text().toStdString();
    if (n.empty() || !platform::FileExists(n))
        return;
    try {
        const platform::TDbfTable t(n);
        // All fields are listed, whatever their type, so that a list row equals the field's index
        // in the table. PolozkaClick depends on this and does the type test itself.
        for (int32_t i = 0; i < t.FieldCount(); ++i)
            ListPolozky->addItem(QString::fromStdString(t.Field(i).Name));
        ListPolozky->setEnabled(true);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

// Accepts only character fields, type C. With a numeric field in row 0 and a character field in
// row 1, clicking row 1 sets i_Text to 1, while clicking row 0 leaves it at -1 and removes the
// selection. A table that can't be read ends the same way, without a message.
void TFAddMsl1::PolozkaClick(int Row) {
    i_Text = -1;
    if (Row < 0)
        return;
    try {
        const platform::TDbfTable t(EdNova->text().toStdString());
        if (Row < t.FieldCount() && t.Field(Row).Type == 'C')
            i_Text = Row;
    } catch (const std::exception&) {
    }
    // This raises currentRowChanged again with -1, and the test for a negative row at the top ends
    // that second call.
    if (i_Text < 0)
        ListPolozky->setCurrentRow(-1);
}

void TFAddMsl1::BtnOKClick() {
    TAddMslVolba v;
    v.MapID = EdMapID->value();
    v.Enum = static_cast<uint16_t>(EdEnum->value());
    // An empty combo reports index -1, which becomes 0 here so that the cast to size_t cannot turn
    // it into a huge index.
    v.DbTyp = DbToDgnTypes[static_cast<size_t>(std::max(0, CbTyp->currentIndex()))].LinkType;
    v.Revize = RbRevize->isChecked();
    v.NovaTabulka = EdNova->text().toStdString();
    v.StaraTabulka = EdStara->text().toStdString();
    v.i_Text = i_Text;
    // Without a usable output name the dialog stays open and nothing has been written yet.
    const auto out = DgnOutForOK(*OutName, Obj().fName);
    if (!out)
        return;
    JmDgn = *out;
    try {
        AddMsl(Obj(), JmDgn, v, odbl);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
        return;
    }
    // Set only after AddMsl has returned without an exception. JmDgn is already filled before that
    // call, so it must not be taken as a result unless JeOK is true.
    JeOK = true;
    accept();
}

std::string DgnAddMsl1(TGdsDgn* Dgn, QWidget* Owner) {
    if (!Dgn)
        return {};
    TFAddMsl1 f(*Dgn, Owner);
    ExecDialog(f);
    // The window placement is stored after cancelling as well as after OK. A null drawing returns
    // earlier, before any dialog exists.
    WriteWindowPlacement(f, "AddMsl1");
    return f.JeOK ? f.JmDgn : std::string();
}

} // namespace tarvo
