/*
 * Edits a private copy of a command-to-shortcut list and hands it back only after OK. The buttons
 * call the public operations, which act on the selected row, change FKeys through Odeber and
 * Prirad, and rebuild the list with Napln. Each list item carries its index into FKeys, so the
 * list has to be rebuilt after a change before Vybrany is asked again. Two rules hold the data
 * together: a command keeps at least one row, and a new row goes next to the command's other rows.
 */
#include "jobs/KeyBindingDialog.h"

#include "foundation/qt/QtLoops.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

QString KeyCommandName(const QAction* a) {
    // Works on the copy that text() returns, so the action keeps its accelerator: "&Uložit" is
    // listed as "Uložit".
    return a->text().remove('&').trimmed();
}

QString KeyText(const QKeySequence& k) {
    return k.isEmpty() ? QStringLiteral("<none>") : k.toString(QKeySequence::NativeText);
}

TKeyBindingDialog::TKeyBindingDialog(QWidget* owner, TEdKeyBindings keys, TEdKeyBindings defaults)
    : QDialog(owner), KeyList(new QTreeWidget(this)), FKeys(std::move(keys)), FDefaults(std::move(defaults)) {
    setObjectName("dlgKeyBindings");
    setWindowTitle(QString::fromUtf8("Horké klávesy"));
    KeyList->setHeaderLabels({QString::fromUtf8("Příkaz"), QString::fromUtf8("Klávesová zkratka")});
    KeyList->setRootIsDecorated(false);
    KeyList->setSelectionBehavior(QAbstractItemView::SelectRows);
    KeyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("Poznámka: Pro stejný příkaz můžete přiřadit"), this));
    layout->addWidget(new QLabel(QString::fromUtf8("klávesovou zkratku vícenásobně"), this));
    layout->addWidget(KeyList);
    auto* row = new QHBoxLayout;
    // Each button joins the row in the order of the calls below. The lambda uses row only during
    // construction; click is copied into the connection.
    const auto button = [&](const char* caption, auto click) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        connect(b, &QPushButton::clicked, this, click);
        row->addWidget(b);
    };
    button("&Přidat", [this] {
        // An empty sequence stands for a cancelled box as well as for OK with nothing typed; in
        // both cases the row is left as it is.
        if (const QKeySequence k = ZadejKlavesu(); !k.isEmpty())
            Pridat(k);
    });
    button("&Upravit", [this] {
        if (const QKeySequence k = ZadejKlavesu(); !k.isEmpty())
            Upravit(k);
    });
    button("&Zrušit", [this] { Zrusit(); });
    button("&Smazat vše", [this] { SmazatVse(); });
    button("&Obnovit", [this] { Obnovit(); });
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    Napln(0);
}

int TKeyBindingDialog::Vybrany() const {
    const QTreeWidgetItem* item = KeyList->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Rebuilds the list from FKeys and selects the row with index select. An index outside the list,
// such as -1 for an empty one, leaves the selection unset.
void TKeyBindingDialog::Napln(int select) {
    KeyList->clear();
    for (size_t i = 0; i < FKeys.size(); ++i) {
        auto* item = new QTreeWidgetItem(KeyList, {KeyCommandName(FKeys[i].Command), KeyText(FKeys[i].Key)});
        item->setData(0, Qt::UserRole, int(i));
        if (int(i) == select)
            KeyList->setCurrentItem(item);
    }
}

// A command whose last shortcut goes stays listed without one; the index of the next row.
size_t TKeyBindingDialog::Odeber(size_t i) {
    QAction* command = FKeys[i].Command;
    // With rows Copy Ctrl+C, Copy Ctrl+Ins and Paste Ctrl+V, removing row 0 erases it and returns
    // 0, where Copy Ctrl+Ins now stands. Removing the Paste row only empties its key and returns
    // the index after it.
    if (std::count_if(FKeys.begin(), FKeys.end(), [&](const TEdKeyBinding& k) { return k.Command == command; }) > 1) {
        FKeys.erase(FKeys.begin() + std::ptrdiff_t(i));
        return i;
    }
    FKeys[i].Key = QKeySequence();
    return i + 1;
}

// A shortcut does one thing: it is taken from any other row that has it; the command's empty row
// takes it, else it joins the command's rows.
void TKeyBindingDialog::Prirad(QAction* command, const QKeySequence& key) {
    // The step comes from Odeber because an erased row pulls the next one into place j; a plain j
    // + 1 would skip it. Example: Ctrl+V given to Copy in the rows Copy Ctrl+C, Paste Ctrl+V
    // empties the Paste row, finds no empty Copy row and inserts one before the first, giving Copy
    // Ctrl+V, Copy Ctrl+C, Paste without a key.
    for (size_t j = 0; j < FKeys.size();)
        j = FKeys[j].Key == key ? Odeber(j) : j + 1;
    auto at = std::find(FKeys.begin(), FKeys.end(), TEdKeyBinding{command, {}});
    if (at != FKeys.end())
        at->Key = key;
    else
        at = FKeys.insert(std::find_if(FKeys.begin(), FKeys.end(), [&](const TEdKeyBinding& k) { return k.Command == command; }),
                          {command, key});
    Napln(int(at - FKeys.begin()));
}

void TKeyBindingDialog::Pridat(const QKeySequence& key) {
    if (const int i = Vybrany(); i >= 0)
        Prirad(FKeys[size_t(i)].Command, key);
}

void TKeyBindingDialog::Upravit(const QKeySequence& key) {
    const int i = Vybrany();
    if (i < 0)
        return;
    // Fetched before Odeber, which may erase row i. If the command has further rows, the changed
    // shortcut comes back as the first of them, not in its old place; a lone row is emptied and
    // filled again.
    QAction* command = FKeys[size_t(i)].Command;
    Odeber(size_t(i));
    Prirad(command, key);
}

void TKeyBindingDialog::Zrusit() {
    const int i = Vybrany();
    if (i < 0)
        return;
    Odeber(size_t(i));
    // Erasing the last of 5 rows leaves 4, so index 4 is brought back to 3. A row that was only
    // emptied stays selected.
    Napln(std::min(i, int(FKeys.size()) - 1));
}

void TKeyBindingDialog::SmazatVse() {
    TEdKeyBindings none;
    // Comparing with the last collected command is enough only while the rows of one command are
    // adjacent, which is why Prirad inserts beside them.
    for (const TEdKeyBinding& k : FKeys)
        if (none.empty() || none.back().Command != k.Command)
            none.push_back({k.Command, {}});
    FKeys = std::move(none);
    Napln(0);
}

void TKeyBindingDialog::Obnovit() {
    FKeys = FDefaults;
    Napln(0);
}

QKeySequence TKeyBindingDialog::ZadejKlavesu() {
    QDialog box(this);
    box.setWindowTitle(QString::fromUtf8("Klávesová zkratka"));
    auto* edit = new QKeySequenceEdit(&box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    return ExecDialog(box) == QDialog::Accepted ? edit->keySequence() : QKeySequence();
}

bool EditKeyBindings(QWidget* owner, TEdKeyBindings& keys, const TEdKeyBindings& defaults) {
    // The dialog takes copies, so a cancel leaves keys untouched. OK replaces the list only; the
    // shortcuts set on the QActions themselves are not changed here.
    TKeyBindingDialog dialog(owner, keys, defaults);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return false;
    keys = dialog.Keys();
    return true;
}

} // namespace tarvo
