/*
 * Asks for an account and a password in a modal dialog that is built on the stack for each call,
 * so no window remains between calls. The two reference arguments work both ways: their values
 * fill the fields first, and OK overwrites them with what was typed.
 */
#include "shell/app/UserHeslo.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo {

bool TFUserHeslo::Zadej(const std::string& suffix, std::string& user, std::string& password) {
    QDialog d;
    d.setObjectName("FUserHeslo");
    d.setWindowTitle(QString::fromStdString("Zadání uživatele a hesla " + suffix));
    auto* form = new QFormLayout(&d);
    auto* account = new QLineEdit(QString::fromStdString(user), &d);
    auto* secret = new QLineEdit(QString::fromStdString(password), &d);
    secret->setEchoMode(QLineEdit::Password);
    form->addRow("Uživatel", account);
    form->addRow("Heslo", secret);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    buttons->button(QDialogButtonBox::Cancel)->setText("Storno");
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Cancelling or closing the window leaves both arguments as the caller passed them. An empty
    // field is no obstacle to OK and comes back as an empty string.
    if (ExecDialog(d) != QDialog::Accepted)
        return false;
    user = account->text().toStdString();
    password = secret->text().toStdString();
    return true;
}

} // namespace tarvo
