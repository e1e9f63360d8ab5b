/*
 * Wraps each blocking Qt call in a loop frame that lives exactly as long as the call. The message
 * boxes are built on the stack and go through ExecDialog, so they are counted the same way.
 */
#include "foundation/qt/QtLoops.h"

#include "platform/Messages.h"

#include <QDialog>
#include <QDrag>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace tarvo {

int ExecDialog(QDialog& dialog) {
    // Must be a named local declared before exec: its destructor then closes the frame after the
    // nested loop has returned.
    const platform::TLoopFrame frame;
    return dialog.exec();
}

QAction* ExecMenu(QMenu& menu, const QPoint& at) {
    const platform::TLoopFrame frame;
    return menu.exec(at);
}

Qt::DropAction ExecDrag(QDrag& drag, Qt::DropActions actions) {
    const platform::TLoopFrame frame;
    return drag.exec(actions);
}

void ExecWarning(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Warning, owner ? owner->windowTitle() : QString(), text, QMessageBox::Ok, owner);
    ExecDialog(box);
}

void ExecError(QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    // Replaces the text that Qt or a translation gave the button.
    box.button(QMessageBox::Ok)->setText("OK");
    ExecDialog(box);
}

bool ExecQuestion(QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setWindowModality(Qt::ApplicationModal);
    // Any result but Yes counts as no.
    return ExecDialog(box) == QMessageBox::Yes;
}

} // namespace tarvo
