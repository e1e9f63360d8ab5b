// "Horké klávesy": the editor of the data editor's key bindings, one row per command and shortcut.
// A command may have several shortcuts; the bindings live only as long as the program runs.
#pragma once

#include "jobs/OptionsDialog.h"

#include <QDialog>

class QTreeWidget;

namespace tarvo {

class TKeyBindingDialog : public QDialog {
public:
    TKeyBindingDialog(QWidget* owner, TEdKeyBindings keys, TEdKeyBindings defaults);

    const TEdKeyBindings& Keys() const { return FKeys; }
    QTreeWidget* KeyList;

    // On the selected row: a further shortcut of its command, another shortcut for the row, the row's
    // shortcut removed; then all shortcuts removed, and the first ones back.
    void Pridat(const QKeySequence& key);
    void Upravit(const QKeySequence& key);
    void Zrusit();
    void SmazatVse();
    void Obnovit();

private:
    // The shortcut typed into a small box; empty when it was cancelled.
    QKeySequence ZadejKlavesu();
    int Vybrany() const; // the binding of the selected row, -1 without one
    size_t Odeber(size_t i);
    void Prirad(QAction* command, const QKeySequence& key);
    void Napln(int select);

    TEdKeyBindings FKeys, FDefaults;
};

// A row's texts: the command's caption without its accelerator, the shortcut or "<none>".
QString KeyCommandName(const QAction* a);
QString KeyText(const QKeySequence& k);

// Shows the editor over keys; on OK keys holds the edited bindings and true is returned.
bool EditKeyBindings(QWidget* owner, TEdKeyBindings& keys, const TEdKeyBindings& defaults);

} // namespace tarvo
