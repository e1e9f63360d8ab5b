#include "jobs/FindDialog.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"

#include "foundation/DSysUtil_Files.h" // IniFileName, IniFileNameN
#include "jobs/MRUCombo.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* OptionsSection = "Ed_FindOptions";
constexpr const char* FindNextName = "dlgFindNext";

QGroupBox* Group(QWidget* owner, const char* caption, std::initializer_list<QWidget*> items) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), owner);
    auto* layout = new QVBoxLayout(box);
    for (QWidget* w : items)
        layout->addWidget(w);
    return box;
}

} // namespace

TdlgFind::TdlgFind(QWidget* owner) : TdlgFind(owner, false) {}

TdlgFind::TdlgFind(QWidget* owner, bool replace)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), cbFindText(new TMRUComboBox(this)),
      cbMatchCase(new QCheckBox("&Rozlišuj velká písmena", this)),
      cbWholeWord(new QCheckBox("&Pouze celá slova", this)),
      cbRegularExpr(new QCheckBox("Reg&ulární výrazy", this)), rbForward(new QRadioButton("Vpře&d", this)),
      rbBackward(new QRadioButton("&Zpět", this)), rbGlobal(new QRadioButton("V &celém textu", this)),
      rbSelectedOnly(new QRadioButton("&Vybraný text", this)),
      rbFromCursor(new QRadioButton(replace ? "Od  &kurzoru" : "Od &kurzoru", this)),
      rbEntireScope(new QRadioButton("&Od počátku textu", this)),
      gbOptions(Group(this, " Možnosti ", {cbMatchCase, cbWholeWord, cbRegularExpr})),
      gbDirection(Group(this, replace ? " Směr hledání " : " Směr hledání", {rbForward, rbBackward})),
      gbScope(Group(this, " Rozsah  ", {rbGlobal, rbSelectedOnly})),
      gbPosition(Group(this, replace ? " Pozice " : " Pozice  ", {rbFromCursor, rbEntireScope})) {
    setObjectName(replace ? "dlgReplace" : "dlgFind");
    setWindowTitle(replace ? "Nahradit text" : "Hledej text");
    cbFindText->SetIniSection(replace ? "ED_REPLACE_FIND" : "ED_FIND_TEXT");
    cbFindText->SetIniFile(IniFileNameN());

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("&Najít:", this), 0, 0);
    grid->addWidget(cbFindText, 0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    for (QGroupBox* box : {gbOptions, gbDirection, gbScope, gbPosition})
        layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(this);
    auto* btnFind = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    btnFind->setDefault(true);
    buttons->addButton("&Storno", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    rbForward->setChecked(true);
    rbGlobal->setChecked(true);
    rbFromCursor->setChecked(true);
    const std::string iniName = IniFileName();
    if (!iniName.empty()) {
        platform::TMemIniFile ini(iniName);
        auto read = [&](QAbstractButton* b, const char* key) {
            b->setChecked(ini.ReadBool(OptionsSection, key, b->isChecked()));
        };
        read(cbMatchCase, "cbMatchCase");
        read(cbWholeWord, "cbWholeWord");
        read(cbRegularExpr, "cbRegularExpr");
        read(rbBackward, "rbBackward");
        read(rbForward, "rbForward");
        read(rbSelectedOnly, "rbSelectedOnly");
        read(rbGlobal, "rbGlobal");
        read(rbEntireScope, "rbEntireScope");
        read(rbFromCursor, "rbFromCursor");
    }
}

TdlgFind::~TdlgFind() = default;

void TdlgFind::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TdlgFind::accept() {
    if (!OnFindNext) {
        QDialog::accept();
        return;
    }
    const QString text = cbFindText->currentText();
    cbFindText->AddItemToList(text);
    OnFindNext(text.toStdString());
}

void TdlgFind::FormClose() {
    cbFindText->WriteList();
    const std::string iniName = IniFileName();
    // The find-next mode shows fixed switches; the saved ones stay for the editors.
    if (iniName.empty() || OnFindNext)
        return;
    platform::TMemIniFile ini(iniName);
    auto write = [&](QAbstractButton* b, const char* key) { ini.WriteBool(OptionsSection, key, b->isChecked()); };
    write(cbMatchCase, "cbMatchCase");
    write(cbWholeWord, "cbWholeWord");
    write(rbBackward, "rbBackward");
    write(rbEntireScope, "rbEntireScope");
    write(rbForward, "rbForward");
    write(rbFromCursor, "rbFromCursor");
    write(rbGlobal, "rbGlobal");
    write(rbSelectedOnly, "rbSelectedOnly");
    write(cbRegularExpr, "cbRegularExpr");
    ini.UpdateFile();
}

TSynSearchOptions TdlgFind::SwitchOptions() const {
    TSynSearchOptions o = 0;
    if (cbMatchCase->isChecked())
        o |= ssoMatchCase;
    if (cbWholeWord->isChecked())
        o |= ssoWholeWord;
    if (rbBackward->isChecked())
        o |= ssoBackwards;
    if (rbSelectedOnly->isChecked())
        o |= ssoSelectedOnly;
    if (rbEntireScope->isChecked())
        o |= ssoEntireScope;
    return o;
}

bool RunFindDialog(TEdSearchRequest& request, bool hideRegularExpr) {
    TdlgFind dialog;
    dialog.cbFindText->setEditText(QString::fromStdString(request.FindText));
    dialog.cbRegularExpr->setVisible(!hideRegularExpr);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return false;
    request.FindText = dialog.cbFindText->currentText().toStdString();
    request.RegularExpr = dialog.cbRegularExpr->isChecked();
    request.Options = dialog.SwitchOptions();
    return true;
}

TdlgFind* OpenFindNext(QWidget* owner, std::function<void(const std::string&)> onFind) {
    auto* dialog = owner->findChild<TdlgFind*>(FindNextName, Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new TdlgFind(owner);
        dialog->setObjectName(FindNextName);
        for (QGroupBox* box : {dialog->gbOptions, dialog->gbDirection, dialog->gbScope, dialog->gbPosition})
            box->hide();
        for (QCheckBox* off : {dialog->cbMatchCase, dialog->cbWholeWord, dialog->cbRegularExpr})
            off->setChecked(false);
        for (QRadioButton* on : {dialog->rbForward, dialog->rbGlobal, dialog->rbFromCursor})
            on->setChecked(true);
    }
    dialog->OnFindNext = std::move(onFind);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

} // namespace tarvo
