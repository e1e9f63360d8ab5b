/*
 * Edits the fields and indexes of a new table held in Db and, on saving, has Db build the SQL that
 * the caller picks up after accept. The grid edits Db's rows directly and reports through
 * OnChange, which redraws the index list and the buttons. Code that changes Db by itself calls
 * Refresh, which reloads the grid and then runs the same OnChange. The window itself runs no SQL.
 */
#include "dgn/tools/qt/MdbCreat.h"

#include "dgn/tools/qt/MdbIndex.h"
#include "dgn/tools/qt/StructGrid.h"
#include "foundation/qt/QtLoops.h"
#include "shell/ShellDialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

TFSqlTableCreate::TFSqlTableCreate(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QString::fromUtf8("Vytvoření tabulky "));
    resize(600, 400);
    auto* top = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    LabHint = NewHintLine(this);
    StringGrid1 = new TStructGrid(Db, *LabHint, this);
    StringGrid1->NameMnu = new QMenu(StringGrid1);
    connect(StringGrid1->NameMnu->addAction(QString::fromUtf8("Vložit řá&dek")), &QAction::triggered, this, [this] {
        // A refused insertion leaves the rows as they were, so there is nothing to redraw.
        if (Db.InsertBefore(StringGrid1->CurRow()))
            Refresh();
    });
    connect(StringGrid1->NameMnu->addAction(QString::fromUtf8("&Odstranit řádek")), &QAction::triggered, this,
            [this] {
                Db.DeleteRow(StringGrid1->CurRow());
                Refresh();
            });
    body->addWidget(StringGrid1, 1);
    const TIndexPanel indexes = NewIndexPanel(this);
    ListBox1 = indexes.List;
    BtnNewIdx = indexes.New;
    BtnEditIdx = indexes.Edit;
    BtnDelIdx = indexes.Del;
    body->addWidget(indexes.Box);
    top->addLayout(body, 1);
    top->addWidget(LabHint);
    auto* buttons = new QHBoxLayout;
    BtnSave = new QPushButton(QString::fromUtf8("Uložit"), this);
    BtnCancel = new QPushButton(QString::fromUtf8("Storno"), this);
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    top->addLayout(buttons);

    // The names go into the list in the order of md's definitions, since BtnDelIdxClick uses the
    // list row as the definition's number. Refresh calls this handler directly, so it must always
    // be set.
    StringGrid1->OnChange = [this] {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Db.md.Defs(); ++i)
            names.push_back(Db.md.Def(i).Name.Str());
        ShowIndexNames(*ListBox1, names);
        UpdateButtons();
    };
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFSqlTableCreate::UpdateButtons);
    connect(BtnNewIdx, &QPushButton::clicked, this, &TFSqlTableCreate::BtnNewIdxClick);
    connect(BtnEditIdx, &QPushButton::clicked, this, &TFSqlTableCreate::BtnEditIdxClick);
    connect(BtnDelIdx, &QPushButton::clicked, this, &TFSqlTableCreate::BtnDelIdxClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFSqlTableCreate::BtnSaveClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFSqlTableCreate::~TFSqlTableCreate() {
    // Db is a member and is destroyed before QDialog deletes its child widgets. Left to that, the
    // grid would outlive the rows it refers to.
    delete StringGrid1;
}

void TFSqlTableCreate::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // An empty row is added at the end and the cursor put on its name, ready for typing. In a new
    // table that is row 0.
    Db.InsertEmpty(Db.RowCount());
    Refresh();
    StringGrid1->GoTo(Db.RowCount() - 1, scName);
    StringGrid1->setFocus();
}

void TFSqlTableCreate::Refresh() {
    StringGrid1->Reload();
    StringGrid1->OnChange();
}

void TFSqlTableCreate::UpdateButtons() {
    // An index needs fields to refer to, so a new one is offered under the same condition as
    // saving.
    BtnSave->setEnabled(Db.SaveEnabled());
    BtnNewIdx->setEnabled(Db.SaveEnabled());
    BtnEditIdx->setEnabled(ListBox1->currentRow() >= 0);
    BtnDelIdx->setEnabled(ListBox1->currentRow() >= 0);
}

void TFSqlTableCreate::BtnSaveClick() {
    // The checks run from the grid to the table name, and each failure returns with the window
    // open. jmtab changes only after the name has passed IsSqlName, and it is set before
    // BuildSqlStr so that the statements are built with the new name in place.
    if (!StringGrid1->Check())
        return;
    std::string name = Db.jmtab;
    if (!ShellDialogs().InputQuery("Dotaz", "Jméno tabulky", name) || name.empty())
        return;
    if (!IsSqlName(name)) {
        ShellDialogs().ShowMessage("Chybné jméno tabulky " + name);
        return;
    }
    Db.jmtab = name;
    Db.BuildSqlStr();
    accept();
}

void TFSqlTableCreate::BtnNewIdxClick() {
    if (StringGrid1->Check())
        OpenMdbIndex(*this);
}

void TFSqlTableCreate::BtnEditIdxClick() {
    StringGrid1->Check();
}

void TFSqlTableCreate::BtnDelIdxClick() {
    // The button is enabled only with a row selected, so the number is not negative here.
    Db.md.DeleteIndex(ListBox1->currentRow());
    Refresh();
}

void OpenMdbIndex(TFSqlTableCreate& Editor) {
    TFMdbIndex dialog(Editor.Db, &Editor);
    ExecDialog(dialog);
    // Refresh runs after OK and Storno alike; after Storno it redraws the same definitions.
    Editor.Refresh();
}

} // namespace tarvo
