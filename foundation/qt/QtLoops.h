// The nested event loops of Qt that a window runs: a dialog's, a context menu's and a drag's. Each
// counts as a frame of the program's loop (platform::TLoopFrame), so that an end of the program or a
// free asked for while it runs waits until it has returned. Nothing else in the libraries runs Qt's
// event loop but the shell's pump (scripts/check-event-loops.sh fails on any other exec()).
#pragma once

#include <QtCore/qnamespace.h>

class QAction;
class QDialog;
class QDrag;
class QMenu;
class QPoint;
class QString;
class QWidget;

namespace tarvo {

// The dialog's result code.
int ExecDialog(QDialog& dialog);
// The chosen action; null when the menu was closed without one.
QAction* ExecMenu(QMenu& menu, const QPoint& at);
Qt::DropAction ExecDrag(QDrag& drag, Qt::DropActions actions);
// A warning box over owner, captioned with its title.
void ExecWarning(QWidget* owner, const QString& text);
// An error box over owner with the caption and an "OK" button.
void ExecError(QWidget* owner, const QString& caption, const QString& text);
// A question with "Yes" and "No" over owner; true for "Yes".
bool ExecQuestion(QWidget* owner, const QString& caption, const QString& text);

} // namespace tarvo
