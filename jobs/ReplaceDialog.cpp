/*
 * Extends the find dialog with a replacement text, a prompt switch and a replace-all button,
 * placed into the layout that the base constructor has already built. RunReplaceDialog fills in
 * the find text, runs the dialog and copies the controls into the request only when it was
 * accepted or closed by replace-all.
 */
#include "jobs/ReplaceDialog.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"

#include "foundation/DSysUtil_Files.h" // IniFileNameN
#include "jobs/MRUCombo.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

TdlgReplace::TdlgReplace(QWidget* owner)
    : TdlgFind(owner, true), cbReplaceText(new TMRUComboBox(this)),
      cbPrompt(new QCheckBox("&Dotaz před nahrazením", this)), btnReplaceAll(new QPushButton("Nahradit &vše", this)) {
    cbReplaceText->SetIniSection("ED_REPLACE_TEXT");
    cbReplaceText->SetIniFile(IniFileNameN());
    // The unchecked casts depend on TdlgFind: its layout must be a vertical box whose first item
    // is the grid, with row 1 free for the replacement text.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    auto* grid = static_cast<QGridLayout*>(layout->itemAt(0)->layout());
    grid->addWidget(new QLabel("Na&hradit: ", this), 1, 0);
    grid->addWidget(cbReplaceText, 1, 1);
    // Inserting at count() - 1 puts the check box just above the last item of the base layout.
    layout->insertWidget(layout->count() - 1, cbPrompt);
    if (auto* buttons = findChild<QDialogButtonBox*>())
        buttons->addButton(btnReplaceAll, QDialogButtonBox::ActionRole);
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { done(mrReplaceAll); });
}

void TdlgReplace::FormClose() {
    TdlgFind::FormClose();
    cbReplaceText->WriteList();
}

int32_t RunReplaceDialog(TEdSearchRequest& request, bool hideRegularExpr) {
    TdlgReplace dialog;
    dialog.cbFindText->setEditText(QString::fromStdString(request.FindText));
    dialog.cbRegularExpr->setVisible(!hideRegularExpr);
    const int result = ExecDialog(dialog);
    // A cancelled dialog leaves the request exactly as the caller passed it.
    if (result != QDialog::Accepted && result != mrReplaceAll)
        return 0;
    request.FindText = dialog.cbFindText->currentText().toStdString();
    request.ReplaceText = dialog.cbReplaceText->currentText().toStdString();
    request.RegularExpr = dialog.cbRegularExpr->isChecked();
    // The options are built anew from the controls, so flags the caller had set before are not
    // kept.
    request.Options = dialog.SwitchOptions() | ssoReplace;
    if (dialog.cbPrompt->isChecked())
        request.Options |= ssoPrompt;
    if (result == mrReplaceAll)
        request.Options |= ssoReplaceAll;
    return result == mrReplaceAll ? mrReplaceAll : 1;
}

} // namespace tarvo
