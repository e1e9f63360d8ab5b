/*
 * Defines one index of a table being designed, in two steps inside one dialog. The body takes
 * either a single field or an expression, and its OK then locks the body and opens the tag panel,
 * whose own OK stores the index through StoreIndex and closes the dialog. The radio buttons hold
 * the mode, which decides the line edit that is read, filled and checked.
 */
#include "dgn/tools/qt/DbfIndex.h"

#include "dgn/tools/Db4Creat.h"
#include "shell/ShellDialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo {

TFDbfIndex::TFDbfIndex(TDb4Create& Db, int32_t Ind, QWidget* Parent) : QDialog(Parent), db(Db), ind(Ind) {
    setWindowTitle(QString::fromUtf8("Definice indexu"));
    auto* top = new QVBoxLayout(this);
    FBody = new QGroupBox(this);
    auto* grid = new QGridLayout(FBody);
    grid->addWidget(new QLabel(QString::fromUtf8("Seznam dostupných polí"), FBody), 0, 0);
    ListBox1 = new QListWidget(FBody);
    // The list offers what IndexableFields returns, not necessarily the full set of the table's
    // fields.
    for (const std::string& f : db.IndexableFields())
        ListBox1->addItem(QString::fromStdString(f));
    grid->addWidget(ListBox1, 1, 0, 4, 1);
    auto* typ = new QGroupBox(QString::fromUtf8("Typ indexu"), FBody);
    auto* typLayout = new QVBoxLayout(typ);
    RbPole = new QRadioButton(QString::fromUtf8("&Jedno pole"), typ);
    RbVyraz = new QRadioButton(QString::fromUtf8("&Indexový výraz"), typ);
    typLayout->addWidget(RbPole);
    typLayout->addWidget(RbVyraz);
    grid->addWidget(typ, 1, 1);
    auto* labPole = new QLabel(QString::fromUtf8("&Indexované pole"), FBody);
    EdPole = new QLineEdit(FBody);
    // The field is filled by a click in the list and cannot be typed, so it can hold only a listed
    // name or the one from the stored definition.
    EdPole->setReadOnly(true);
    labPole->setBuddy(EdPole);
    auto* labVyraz = new QLabel(QString::fromUtf8("Indexový &výraz"), FBody);
    EdVyraz = new QLineEdit(FBody);
    EdVyraz->setMaxLength(255);
    labVyraz->setBuddy(EdVyraz);
    grid->addWidget(labPole, 2, 1);
    grid->addWidget(EdPole, 3, 1);
    grid->addWidget(labVyraz, 4, 1);
    grid->addWidget(EdVyraz, 5, 0, 1, 2);
    top->addWidget(FBody);

    PnTag = new QGroupBox(QString::fromUtf8(" Zadejte jméno indexu"), this);
    auto* tagLayout = new QHBoxLayout(PnTag);
    EdTag = new QLineEdit(PnTag);
    EdTag->setMaxLength(10);
    BtnTagOK = new QPushButton("OK", PnTag);
    BtnTagStorno = new QPushButton("Storno", PnTag);
    tagLayout->addWidget(EdTag);
    tagLayout->addWidget(BtnTagOK);
    tagLayout->addWidget(BtnTagStorno);
    PnTag->hide();
    top->addWidget(PnTag);

    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton("OK", this);
    BtnStorno = new QPushButton("Storno", this);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnStorno);
    top->addLayout(buttons);

    // A number outside db.md, such as -1, leaves a default definition, and the dialog starts from
    // that.
    TDb4MdxDefRec def;
    if (ind >= 0 && ind < static_cast<int32_t>(db.md.size()))
        def = db.md[static_cast<size_t>(ind)];
    const bool expression = def.Has(ixExpression);
    (expression ? EdVyraz : EdPole)->setText(QString::fromStdString(def.Expr()));
    EdTag->setText(QString::fromStdString(def.Tag()));
    SetExpressionMode(expression);

    // The signals are connected after the controls are filled, so the filling runs no handlers;
    // SetExpressionMode has already set the buttons. One radio button is enough to listen to,
    // since the two exclude each other and a switch toggles both.
    connect(RbPole, &QRadioButton::toggled, this, [this](bool on) { SetExpressionMode(!on); });
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { FieldClick(ListBox1->currentRow()); });
    connect(EdPole, &QLineEdit::textChanged, this, &TFDbfIndex::UpdateButtons);
    connect(EdVyraz, &QLineEdit::textChanged, this, &TFDbfIndex::UpdateButtons);
    connect(EdTag, &QLineEdit::textChanged, this, &TFDbfIndex::UpdateButtons);
    connect(BtnOK, &QPushButton::clicked, this, &TFDbfIndex::BtnOKClick);
    connect(BtnStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnTagOK, &QPushButton::clicked, this, &TFDbfIndex::BtnTagOKClick);
    connect(BtnTagStorno, &QPushButton::clicked, this, &TFDbfIndex::BtnTagStornoClick);
}

bool TFDbfIndex::ExpressionMode() const {
    return RbVyraz->isChecked();
}

// Called from the toggled signal, this checks a button that is already checked, which sends no
// further signal, so the two do not call each other endlessly.
void TFDbfIndex::SetExpressionMode(bool On) {
    (On ? RbVyraz : RbPole)->setChecked(true);
    EdPole->setEnabled(!On);
    EdVyraz->setEnabled(On);
    QLineEdit* active = On ? EdVyraz : EdPole;
    active->setFocus();
    active->selectAll();
    UpdateButtons();
}

// In field mode a click replaces the field. In expression mode selected text is cut out and the
// name added at the end: with "A+B" and the B selected, a click on C gives "A+C".
void TFDbfIndex::FieldClick(int Row) {
    if (Row < 0 || Row >= ListBox1->count())
        return;
    const QString name = ListBox1->item(Row)->text();
    if (!ExpressionMode()) {
        EdPole->setText(name);
        return;
    }
    QString text = EdVyraz->text();
    if (EdVyraz->hasSelectedText())
        text.remove(EdVyraz->selectionStart(), EdVyraz->selectedText().size());
    EdVyraz->setText(text + name);
}

void TFDbfIndex::UpdateButtons() {
    BtnOK->setEnabled(!(ExpressionMode() ? EdVyraz : EdPole)->text().isEmpty());
    BtnTagOK->setEnabled(!EdTag->text().isEmpty());
}

// The field's name is proposed as the tag when none is there, cut to the ten characters EdTag
// takes: CISLO_BODU_A gives CISLO_BODU. An existing tag is kept, and an expression gets no
// proposal, so its tag must be typed before the panel's OK is enabled.
void TFDbfIndex::BtnOKClick() {
    if (EdTag->text().isEmpty() && !ExpressionMode())
        EdTag->setText(EdPole->text().left(10));
    FBody->setEnabled(false);
    BtnOK->setEnabled(false);
    BtnStorno->setEnabled(false);
    PnTag->show();
    EdTag->setFocus();
    UpdateButtons();
}

// When StoreIndex refuses, its message is shown and the tag panel stays open with the entries
// unchanged, so they can be corrected.
void TFDbfIndex::BtnTagOKClick() {
    std::string error;
    const QLineEdit* expr = ExpressionMode() ? EdVyraz : EdPole;
    if (!db.StoreIndex(ind, EdTag->text().toStdString(), expr->text().toStdString(), ExpressionMode(), error)) {
        ShellDialogs().ShowMessage(error);
        return;
    }
    accept();
}

// Goes back to the first step without closing the dialog; the tag typed so far stays in its field.
void TFDbfIndex::BtnTagStornoClick() {
    PnTag->hide();
    FBody->setEnabled(true);
    BtnStorno->setEnabled(true);
    UpdateButtons();
}

} // namespace tarvo
