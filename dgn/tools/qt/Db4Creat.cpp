/*
 * Lets the user define a dBASE IV table, with its fields, index tags and language, and saves it
 * empty. The grid, the index dialog and the imports all work on the one definition in Db, and
 * Refresh brings the controls back in line with it after a change made outside the grid.
 * UpdateButtons then derives from Db and the selected tag what may be pressed. A caller may fill
 * Db before showing the dialog and reads FileName once it has been accepted.
 */
#include "dgn/tools/qt/Db4Creat.h"

#include "dgn/tools/qt/DbfIndex.h"
#include "dgn/tools/qt/StructGrid.h"
#include "foundation/qt/QtFilter.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Exception.h"
#include "shell/ShellDialogs.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo {

TFDb4Create::TFDb4Create(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QString::fromUtf8("Vytvoření tabulky dBASE IV"));
    resize(560, 420);
    auto* top = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    auto* fields = new QWidget(PageControl1);
    auto* fieldsLayout = new QHBoxLayout(fields);
    // The hint line is made before the grid, which takes it by reference, though it is placed
    // below the tabs later.
    LabHint = NewHintLine(this);
    StringGrid1 = new TStructGrid(Db, *LabHint, fields);
    fieldsLayout->addWidget(StringGrid1, 1);
    const TIndexPanel indexes = NewIndexPanel(fields);
    ListBox1 = indexes.List;
    BtnNewIdx = indexes.New;
    BtnEditIdx = indexes.Edit;
    BtnDelIdx = indexes.Del;
    fieldsLayout->addWidget(indexes.Box);
    PageControl1->addTab(fields, QString::fromUtf8("Položky"));

    auto* language = new QWidget(PageControl1);
    auto* languageLayout = new QVBoxLayout(language);
    auto* group = new QButtonGroup(language);
    // Button i stands for Db4Languages[i], and Jazyk and SetJazyk rely on that match. RbJazyk has
    // four slots, so the language table must not grow beyond four without it.
    for (size_t i = 0; i < Db4Languages.size(); ++i) {
        RbJazyk[i] = new QRadioButton(QString::fromUtf8(Db4Languages[i].Name), language);
        group->addButton(RbJazyk[i]);
        languageLayout->addWidget(RbJazyk[i]);
    }
    languageLayout->addStretch();
    RbJazyk[0]->setChecked(true);
    PageControl1->addTab(language, QString::fromUtf8("Jazyk"));
    top->addWidget(PageControl1, 1);
    top->addWidget(LabHint);

    auto* buttons = new QHBoxLayout;
    BtnFromDbf = new QPushButton(QString::fromUtf8("Převzít z DBF"), this);
    BtnFromCrt = new QPushButton(QString::fromUtf8("Vytvořit z CRT"), this);
    BtnSave = new QPushButton(QString::fromUtf8("Uložit"), this);
    BtnCancel = new QPushButton(QString::fromUtf8("Storno"), this);
    buttons->addWidget(BtnFromDbf);
    buttons->addWidget(BtnFromCrt);
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    top->addLayout(buttons);

    // The grid reports edits through a callback member, not a Qt signal. Without it Save and New
    // would not follow what is typed.
    StringGrid1->OnChange = [this] { UpdateButtons(); };
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFDb4Create::UpdateButtons);
    connect(BtnNewIdx, &QPushButton::clicked, this, &TFDb4Create::BtnNewIdxClick);
    connect(BtnEditIdx, &QPushButton::clicked, this, &TFDb4Create::BtnEditIdxClick);
    connect(BtnDelIdx, &QPushButton::clicked, this, &TFDb4Create::BtnDelIdxClick);
    connect(BtnFromDbf, &QPushButton::clicked, this, &TFDb4Create::BtnFromDbfClick);
    connect(BtnFromCrt, &QPushButton::clicked, this, &TFDb4Create::BtnFromCrtClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFDb4Create::BtnSaveClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Db is a member and is destroyed before the QDialog base deletes its child widgets, so a grid
// left to Qt would outlive the rows it refers to. Deleting a child also takes it off its parent's
// list, so it is not deleted twice.
TFDb4Create::~TFDb4Create() {
    delete StringGrid1;
}

uint8_t TFDb4Create::Jazyk() const {
    for (size_t i = 0; i < RbJazyk.size(); ++i)
        if (RbJazyk[i]->isChecked())
            return Db4Languages[i].Byte;
    // Fallback for the case that no button is checked; the constructor checks the first one, which
    // gives the same language.
    return Db4Languages[0].Byte;
}

// The index from Db4LanguageOf is used unchecked and has to lie within RbJazyk. Checking one
// button clears the others, as they share a button group.
void TFDb4Create::SetJazyk(uint8_t LangDriver) {
    RbJazyk[static_cast<size_t>(Db4LanguageOf(LangDriver))]->setChecked(true);
}

// The empty row is added on showing, not in the constructor, because callers may fill Db in
// between. With three rows prepared it becomes row 3, and the cursor waits there on the name
// column.
void TFDb4Create::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    Db.InsertEmpty(Db.RowCount());
    Refresh();
    StringGrid1->GoTo(Db.RowCount() - 1, scName);
    StringGrid1->setFocus();
}

void TFDb4Create::Refresh() {
    StringGrid1->Reload();
    std::vector<std::string> tags;
    for (const TDb4MdxDefRec& def : Db.md)
        tags.push_back(def.Tag());
    ShowIndexNames(*ListBox1, tags);
    // Comes last because the enabling of Edit and Delete depends on the current row of the list
    // that was just rebuilt.
    UpdateButtons();
}

void TFDb4Create::UpdateButtons() {
    BtnSave->setEnabled(Db.SaveEnabled());
    // A new index needs fields to refer to, so it is tied to the same condition as saving.
    BtnNewIdx->setEnabled(Db.SaveEnabled());
    const bool tag = ListBox1->currentRow() >= 0;
    BtnEditIdx->setEnabled(tag);
    BtnDelIdx->setEnabled(tag);
}

void TFDb4Create::Imported() {
    Db.InsertEmpty(Db.RowCount());
    Refresh();
    // After an import the cursor goes to the first field, not to the added empty row, and its cell
    // editor is opened. GoTo must come first, since edit works on the current index.
    StringGrid1->GoTo(0, scName);
    StringGrid1->edit(StringGrid1->currentIndex());
}

void TFDb4Create::BtnSaveClick() {
    // The grid may refuse its contents here, before the user is asked for a file name.
    if (!StringGrid1->Check())
        return;
    const auto name = ShellDialogs().SaveFileName(
        {"Založení tabulky dBASE IV", QtFilter("DBF|*.DBF"), {}, {}, "DBF"});
    if (!name)
        return;
    try {
        Db.SaveTable(*name, Jazyk());
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowMessage(e.what());
        return;
    }
    // Set only after the table has been written. On an error the dialog stays open with the
    // definition intact for another try.
    FileName = *name;
    accept();
}

void TFDb4Create::BtnFromDbfClick() {
    const auto name =
        ShellDialogs().OpenFileName({"Vzorová tabulka dBASE IV", QtFilter("soubor dBASE IV|*.dbf"), {}, {}, "dbf"});
    if (!name)
        return;
    try {
        // TakeOver loads the structure and returns the language byte of the sample table, which
        // selects the matching radio button. If it throws, Imported is skipped.
        SetJazyk(Db.TakeOver(*name));
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowMessage(e.what());
        return;
    }
    Imported();
}

void TFDb4Create::BtnFromCrtClick() {
    const auto name = ShellDialogs().OpenFileName(
        {"Popis tabulky dBASE IV", QtFilter("Popis dBASE IV *.CRT|*.CRT"), {}, {}, "CRT"});
    // Unlike the takeover from a table, this brings no language, so the radio button chosen before
    // stays.
    if (name && Db.LoadCrt(*name))
        Imported();
}

void TFDb4Create::BtnNewIdxClick() {
    if (StringGrid1->Check())
        OpenDbfIndex(*this, -1);
}

void TFDb4Create::BtnEditIdxClick() {
    // The list row doubles as the index in Db.md, because Refresh hands over the tags in that
    // order.
    if (ListBox1->currentRow() >= 0 && StringGrid1->Check())
        OpenDbfIndex(*this, ListBox1->currentRow());
}

void TFDb4Create::BtnDelIdxClick() {
    // The button is enabled only while a tag is selected, so a click does not bring -1 here.
    Db.DeleteIndex(ListBox1->currentRow());
    Refresh();
}

void OpenDbfIndex(TFDb4Create& Editor, int32_t Ind) {
    TFDbfIndex dialog(Editor.Db, Ind, &Editor);
    ExecDialog(dialog);
    // Redrawn after cancelling too, as the dialog's result is not examined.
    Editor.Refresh();
}

} // namespace tarvo
