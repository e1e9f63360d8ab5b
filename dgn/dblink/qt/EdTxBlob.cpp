/*
 * Edits one text in a single memo that holds either plain characters or a rich document. The check
 * box says which, and Text, LoadFile and SaveFile all go by it, so the box and the memo's content
 * must be changed together. EditTextField leads the whole course: it sets the box from the
 * column's text, fills the memo, runs the dialog and writes the text back after OK. Placement and
 * the state of the box are kept in the ini file from one use to the next.
 */
#include "dgn/dblink/qt/EdTxBlob.h"

#include "dgn/dblink/DmDbDat1.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtForms.h"
#include "foundation/qt/QtLoops.h"
#include "foundation/qt/RtfText.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "shell/ShellDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>

namespace tarvo {

namespace {

constexpr const char* EdMemoStorage = "EdMemo";
constexpr const char* FileFilter = "Text files (*.TXT);;RichText files (*.RTF);;All files (*)";

// Reads rich text into the memo; a text the reader refuses is shown as an error and leaves the memo.
bool ReadRichText(const std::string& rtf, QTextEdit& memo) {
    // Only ERtfError is turned into a message and false; any other exception goes on to the
    // caller.
    try {
        RtfToDocument(rtf, *memo.document());
        return true;
    } catch (const ERtfError& e) {
        ShellDialogs().ShowError(e.Message());
        return false;
    }
}

} // namespace

std::string LineCountText(int32_t n) {
    // The number itself decides, not its last digit: 3 takes the second form, while 0, 5 and 22
    // take the third.
    const char* word = n == 1 ? "řádek" : n >= 2 && n <= 4 ? "řádky" : "řádků";
    return std::to_string(n) + " " + word;
}

TFStrEditDlg::TFStrEditDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("FStrEditDlg");
    setMinimumSize(360, 150);
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    LineCount = new QLabel("0 lines", this);
    PlainTextCheck = new QCheckBox("Pouze text", this);
    PlainTextCheck->setChecked(true);
    top->addWidget(LineCount);
    top->addStretch();
    top->addWidget(PlainTextCheck);
    root->addLayout(top);
    Memo = new QTextEdit(this);
    Memo->setFont(QFont("Courier New"));
    // Pasted text loses its formatting in rich mode too.
    Memo->setAcceptRichText(false);
    root->addWidget(Memo, 1);
    auto* bottom = new QHBoxLayout;
    SaveBtn = new QPushButton("&Ulož...", this);
    LoadBtn = new QPushButton("&Načti...", this);
    // Hidden until EditTextField finds that the table can be modified.
    LoadBtn->hide();
    OkBtn = new QPushButton("OK", this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton("Storno", this);
    bottom->addWidget(SaveBtn);
    bottom->addWidget(LoadBtn);
    bottom->addStretch();
    bottom->addWidget(OkBtn);
    bottom->addWidget(CancelBtn);
    root->addLayout(bottom);
    resize(421, 295);

    connect(Memo, &QTextEdit::textChanged, this, [this] { UpdateStatus(); });
    // The clicked signal comes from the user and not from setChecked. Code can therefore set the
    // box without converting the memo's content.
    connect(PlainTextCheck, &QCheckBox::clicked, this, [this] { PlainTextCheckClick(); });
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(LoadBtn, &QPushButton::clicked, this, [this] { FileOpen(); });

    // Read after the default size is set, so that a stored placement wins. Without an ini file the
    // defaults stay.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, EdMemoStorage, {fpSize, fpLocation});
        PlainTextCheck->setChecked(f.ReadBool(EdMemoStorage, "PlainText", true));
    }
}

TFStrEditDlg::~TFStrEditDlg() = default;

void TFStrEditDlg::SetText(const std::string& text) {
    QSignalBlocker block(PlainTextCheck);
    // A refused rich text is shown as its codes, so that nothing of it is lost.
    if (PlainTextCheck->isChecked() || !ReadRichText(text, *Memo)) {
        // The box has to follow the memo: left unticked, Text would wrap the shown codes in RTF a
        // second time.
        PlainTextCheck->setChecked(true);
        Memo->setPlainText(QString::fromStdString(text));
    }
    UpdateStatus();
}

std::string TFStrEditDlg::Text() const {
    return PlainTextCheck->isChecked() ? Memo->toPlainText().toStdString() : DocumentToRtf(*Memo->document());
}

void TFStrEditDlg::UpdateStatus() {
    // An empty document still has one block, so it is counted as 0 separately. Text ending in a
    // line break counts the empty last line: "a" and a break give 2.
    const int32_t n = Memo->document()->isEmpty() ? 0 : Memo->document()->blockCount();
    LineCount->setText(QString::fromStdString(LineCountText(n)));
}

void TFStrEditDlg::PlainTextCheckClick() {
    // The same content in the other mode: RTF codes shown as text, or read as rich text.
    if (PlainTextCheck->isChecked()) {
        // The box already has its new state here. Plain "abc" unticked stays "abc" as a document,
        // and ticking again shows that document's RTF codes, not the bare "abc".
        Memo->setPlainText(QString::fromStdString(DocumentToRtf(*Memo->document())));
    } else {
        const std::string text = Memo->toPlainText().toStdString();
        if (IsRtfText(text) && !ReadRichText(text, *Memo))
            PlainTextCheck->setChecked(true);
    }
    UpdateStatus();
}

void TFStrEditDlg::LoadFile(const std::string& fileName) {
    // The table enters edit state before the file is read, so if that throws, the memo is
    // untouched.
    if (OnLoad)
        OnLoad();
    const std::string bytes = platform::ReadWholeFile(fileName);
    // In plain mode an RTF file is shown as its codes. In rich mode a refused one leaves the memo
    // as it was.
    if (!PlainTextCheck->isChecked() && IsRtfText(bytes))
        ReadRichText(bytes, *Memo);
    else
        Memo->setPlainText(QString::fromUtf8(bytes));
    UpdateStatus();
}

void TFStrEditDlg::SaveFile(const std::string& fileName) const {
    // The box decides the content, not the file's suffix: rich mode writes RTF.
    platform::WriteFileAtomic(fileName, Text());
}

void TFStrEditDlg::FileOpen() {
    const QString f = OpenFileNameCz(this, "Load text file", {}, FileFilter);
    if (!f.isEmpty())
        LoadFile(f.toStdString());
}

void TFStrEditDlg::SaveBtnClick() {
    TCzechFileDialog d(this, "Save as", {}, FileFilter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix("TXT");
    if (ExecDialog(d) == QDialog::Accepted && !d.selectedFiles().isEmpty())
        SaveFile(d.selectedFiles().front().toStdString());
}

void TFStrEditDlg::hideEvent(QHideEvent* event) {
    // Runs after OK and Storno alike, so placement and mode are stored even when the text is
    // dropped.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, EdMemoStorage);
        f.WriteBool(EdMemoStorage, "PlainText", PlainTextCheck->isChecked());
        f.UpdateFile();
    }
    QDialog::hideEvent(event);
}

bool EditTextField(TDgnTable& Table, const std::string& FieldName) {
    const int32_t field = Table.FindField(FieldName);
    if (field < 0)
        return false;
    TFStrEditDlg d(QApplication::activeWindow());
    const std::string text = Table.Text(field);
    // Must come before SetText, which reads the text according to the box.
    if (IsRtfText(text))
        d.PlainTextCheck->setChecked(false);
    d.SetText(text);
    const bool modifiable = !Table.ReadOnly();
    d.LoadBtn->setVisible(modifiable);
    d.OnLoad = [&Table] { Table.Edit(); };
    d.Memo->setFocus();
    d.setWindowTitle(QString::fromStdString("Sloupec: " + FieldName));
    if (ExecDialog(d) != QDialog::Accepted)
        return false;
    // Loading a file may already have begun the edit through OnLoad, so Edit is called only from
    // Browse. If the table is still not in Edit afterwards, the new text is dropped and the result
    // is false.
    if (Table.State() == TDgnTable::TState::Browse)
        Table.Edit();
    if (Table.State() != TDgnTable::TState::Edit)
        return false;
    Table.SetFieldText(field, d.Text());
    return true;
}

} // namespace tarvo
