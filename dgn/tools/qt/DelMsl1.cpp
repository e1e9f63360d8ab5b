/*
 * Lists the drawing's link groups with check boxes and writes a copy of the drawing without the
 * checked ones. The constructor fills FSkupiny and CheckList in the same order, so a row number is
 * also the index of its group, and BtnOKClick relies on that. ShowDelMsl1 runs the dialog modally
 * and stores its position however it ended.
 */
#include "dgn/tools/qt/DelMsl1.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/tools/DelMsl1.h"
#include "dgn/tools/qt/DgnOutName.h"
#include "foundation/qt/QtForms.h" // window placement
#include "foundation/qt/QtLoops.h"
#include "shell/ShellDialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace tarvo {

TFDelMsl1::TFDelMsl1(TDgnObj& aDgn, QWidget* Owner) : QDialog(Owner), Dgn(aDgn) {
    setWindowTitle("Rušení databázových linků");
    auto* lay = new QVBoxLayout(this);
    LabVstup = new QLabel(QString::fromStdString(Dgn.fName), this);
    lay->addWidget(LabVstup);
    QHBoxLayout* out = nullptr;
    OutName = DgnOutRow(this, Dgn.fName, out);
    lay->addLayout(out);
    lay->addWidget(new QLabel(QString("Database ") + "Entity  " + "MaxLink", this));
    CheckList = new QListWidget(this);
    CheckList->setFont(QFont("Monospace"));
    lay->addWidget(CheckList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BtnOK = buttons->button(QDialogButtonBox::Ok);
    lay->addWidget(buttons);

    FSkupiny = DelMslSkupiny(Dgn);
    for (const TDgnDbLnk0& g : FSkupiny) {
        auto* item = new QListWidgetItem(QString::fromStdString(DelMslRadek(g)), CheckList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The name field starts empty, so OK starts disabled; from then on textChanged switches it.
    BtnOK->setEnabled(false);
    connect(OutName, &QLineEdit::textChanged, this,
            [this] { BtnOK->setEnabled(!OutName->text().isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { BtnOKClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ReadWindowPlacement(*this, "DelMsl1", {fpLocation});
}

void TFDelMsl1::BtnOKClick() {
    // DgnOutForOK has already told the user why a name was refused, so the dialog just stays open.
    const auto out = DgnOutForOK(*OutName, Dgn.fName);
    if (!out)
        return;
    // OK can be pressed again after a failed run, and without this the groups of the first try
    // would be collected twice.
    FDbLnk0.clear();
    // With rows 1 and 3 of four checked, FDbLnk0 gets FSkupiny[1] and FSkupiny[3].
    for (int i = 0; i < CheckList->count(); ++i)
        if (CheckList->item(i)->checkState() == Qt::Checked)
            FDbLnk0.push_back(FSkupiny[static_cast<size_t>(i)]);
    nZrus = static_cast<int32_t>(FDbLnk0.size());
    // A failure is shown and leaves the dialog open with its name and checks; accept is reached
    // only when DelMsl returned normally.
    try {
        DelMsl(Dgn, *out, FDbLnk0);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
        return;
    }
    accept();
}

void ShowDelMsl1(TDgnObj* Dgn, QWidget* Owner) {
    if (!Dgn)
        return;
    TFDelMsl1 f(*Dgn, Owner);
    ExecDialog(f);
    WriteWindowPlacement(f, "DelMsl1");
}

} // namespace tarvo
