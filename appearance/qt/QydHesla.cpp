/*
 * Enters the two passwords of a drawing, or checks the one that an opening asks for, with the same
 * dialog. ZadejHesla and TestujHesla set the fields up and run it, and FKontrola tells done which
 * of the two jobs is under way. In both, done decides whether OK may close the dialog: entry needs
 * matching pairs, a check needs the right password within three tries. Typed texts and the checked
 * records are wiped or cleared after use.
 */
#include "appearance/qt/QydHesla.h"

#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "foundation/qt/QtForms.h"      // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"      // ExecDialog
#include "shell/ShellDialogs.h"
#include "store/DWorkObj_Hooks.h" // hesloOdmitnuto

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace tarvo {

namespace {

// Limits what can be typed in each of the four fields, in characters of the text, not bytes of its
// UTF-8 form.
constexpr int MaxZnaku = 22;

QLineEdit* Heslo(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(MaxZnaku);
    return e;
}

// The typed text as UTF-8; the caller wipes it after use, the temporary bytes are wiped here.
std::string Text(const QLineEdit* e) {
    QByteArray utf8 = e->text().toUtf8();
    std::string text(utf8.constData(), static_cast<size_t>(utf8.size()));
    SmazHeslo(utf8.data(), static_cast<size_t>(utf8.size()));
    return text;
}

// Overwrites the bytes before the clear, which alone would leave them in the string's memory.
void Smaz(std::string& s) {
    SmazHeslo(s.data(), s.size());
    s.clear();
}

// The record of the field's text when OK was pressed, else one without a password; no copy of the text stays.
bool Vytvor(const QLineEdit* e, bool ok, THesloVyk& rec) {
    // Without OK the text is empty, but CreateHeslo still runs, so both cases go the same way.
    std::string utf8 = ok ? Text(e) : std::string();
    std::string ansi = Utf8ToAnsi(utf8);
    const bool set = CreateHeslo(ansi, rec);
    Smaz(utf8);
    Smaz(ansi);
    return set;
}

} // namespace

TFQydHesla::TFQydHesla(QWidget* parent) : QDialog(parent) {
    setObjectName("FQydHesla");
    setWindowTitle("Hesla");
    auto* form = new QFormLayout(this);
    EdOtevreni = Heslo(this);
    EdOtevreni2 = Heslo(this);
    EdEditace = Heslo(this);
    EdEditace2 = Heslo(this);
    form->addRow(QString::fromUtf8("&Otevření výkresu"), EdOtevreni);
    LabKontrola1 = new QLabel(QString::fromUtf8("Kontrolní zadání hesla"), this);
    form->addRow(LabKontrola1, EdOtevreni2);
    form->addRow(QString::fromUtf8("&Editace výkresu"), EdEditace);
    LabKontrola2 = new QLabel(QString::fromUtf8("Kontrolní zadání hesla"), this);
    form->addRow(LabKontrola2, EdEditace2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TFQydHesla::ZadejHesla(THesloVyk& open, THesloVyk& edit) {
    FKontrola = false;
    // A check before may have left only its one field.
    for (QWidget* w : std::initializer_list<QWidget*>{EdOtevreni2, EdEditace2, LabKontrola1, LabKontrola2})
        w->show();
    for (QLineEdit* f : {EdOtevreni, EdOtevreni2, EdEditace, EdEditace2}) {
        f->clear();
        f->setEnabled(true);
    }
    const bool ok = ExecDialog(*this) == Accepted;
    // Closed without OK, neither password stays.
    const bool o = Vytvor(EdOtevreni, ok, open);
    // Both records are made before the results are joined: with the two calls inside the || a set
    // opening password would leave the editing record unmade.
    const bool e = Vytvor(EdEditace, ok, edit);
    for (QLineEdit* f : {EdOtevreni, EdOtevreni2, EdEditace, EdEditace2})
        f->clear();
    return o || e;
}

int32_t TFQydHesla::TestujHesla(bool readOnly, const THesloVyk& open, const THesloVyk& edit) {
    // The answer may need no password; then Prijato is returned and no dialog appears.
    FK = KontrolaHesel(open, edit, readOnly);
    if (FK.Dotaz == THesloDotaz::Nic)
        return FK.Prijato;
    FKontrola = true;
    FOpen = open;
    FEdit = edit;
    Pokusy = 0;
    // Only the field asked for, empty.
    for (QWidget* w : std::initializer_list<QWidget*>{EdOtevreni2, EdEditace2, LabKontrola1, LabKontrola2})
        w->hide();
    EdOtevreni->clear();
    EdEditace->clear();
    EdOtevreni->setEnabled(FK.Dotaz == THesloDotaz::Otevreni);
    EdEditace->setEnabled(FK.Dotaz == THesloDotaz::Editace);
    (FK.Dotaz == THesloDotaz::Otevreni ? EdOtevreni : EdEditace)->setFocus();
    // Accepted comes only from a right password in done; cancelling and the third wrong entry both
    // give hesloOdmitnuto.
    const int32_t r = ExecDialog(*this) == Accepted ? FK.Prijato : hesloOdmitnuto;
    // Nothing of the check stays once it ends.
    FKontrola = false;
    SmazHeslo(&FOpen, sizeof FOpen);
    SmazHeslo(&FEdit, sizeof FEdit);
    EdOtevreni->clear();
    EdEditace->clear();
    return r;
}

// Accept and reject both end here. Returning without QDialog::done keeps the dialog open; a result
// other than Accepted closes it at once, with no test of the fields.
void TFQydHesla::done(int r) {
    if (r != Accepted) {
        QDialog::done(r);
        return;
    }
    if (FKontrola) {
        QLineEdit* e = FK.Dotaz == THesloDotaz::Otevreni ? EdOtevreni : EdEditace;
        std::string text = Text(e);
        const bool prijato = HesloPrijato(FK, FOpen, FEdit, text);
        Smaz(text);
        e->clear();
        if (prijato) {
            QDialog::done(r);
            return;
        }
        // A wrong entry twice keeps the dialog; the third refuses the opening.
        QApplication::beep();
        // Pokusy starts at 0 in TestujHesla: wrong entries 1 and 2 return to the dialog, entry 3
        // ends it as Rejected.
        if (++Pokusy >= 3)
            QDialog::done(Rejected);
        return;
    }
    const std::string neshoda = "\nse neshoduje s kontrolnim zadáním";
    if (EdOtevreni->text() != EdOtevreni2->text()) {
        ShellDialogs().ShowMessage("Heslo pro otevření výkresu " + neshoda);
        return;
    }
    if (EdEditace->text() != EdEditace2->text()) {
        ShellDialogs().ShowMessage("Heslo pro editaci výkresu " + neshoda);
        return;
    }
    // The question comes only when a password was typed. An answer other than Yes empties the four
    // fields and the dialog still ends accepted, so ZadejHesla makes its records from empty texts.
    if ((!EdOtevreni->text().isEmpty() || !EdEditace->text().isEmpty()) &&
        ShellDialogs().MessageDlg(this, "Upozornění", "Opravdu chcete do výkresu vložit hesla ?",
                                  TMsgDlgType::mtWarning, mbYes | mbNo) != mrYes)
        for (QLineEdit* f : {EdOtevreni, EdOtevreni2, EdEditace, EdEditace2})
            f->clear();
    QDialog::done(r);
}

int32_t TestujHeslaDialogem(const THesloVyk& open, const THesloVyk& edit, bool readOnly) {
    TFQydHesla d(TQtPlacementTarget::MainForm());
    return d.TestujHesla(readOnly, open, edit);
}

} // namespace tarvo
