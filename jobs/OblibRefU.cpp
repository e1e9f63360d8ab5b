/*
 * Edits a list of file names and returns it with the chosen line. The list widget itself holds the
 * data while the dialog is open: Novy and Zrusit change its items and Entries reads them back.
 * NastavOblibene copies the result to the caller after OK, so a cancelled dialog changes nothing
 * there.
 */
#include "jobs/OblibRefU.h"

#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/Utf8.h" // SameTextUtf8

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

TFOblibRef::TFOblibRef(std::vector<std::string> entries, TOblibRefOpen open, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowCloseButtonHint), ListBox1(new QListWidget(this)),
      BtnNovy(new QPushButton(QString::fromUtf8("Nový"), this)),
      BtnZrusit(new QPushButton(QString::fromUtf8("Zrušit"), this)), BtnOK(new QPushButton("OK", this)),
      FOpen(std::move(open)) {
    setObjectName("FOblibRef");
    setWindowTitle(QString::fromUtf8("Oblíbené referenční výkresy"));
    for (const std::string& e : entries)
        ListBox1->addItem(QString::fromStdString(e));
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    connect(BtnNovy, &QPushButton::clicked, this, [this] { Novy(); });
    connect(BtnZrusit, &QPushButton::clicked, this, [this] { Zrusit(); });
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnNovy);
    buttons->addWidget(BtnZrusit);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    auto* all = new QVBoxLayout(this);
    all->addWidget(ListBox1, 1);
    all->addLayout(buttons);
    PovolZrusit();
}

std::vector<std::string> TFOblibRef::Entries() const {
    std::vector<std::string> v;
    for (int i = 0; i < ListBox1->count(); ++i)
        v.push_back(ListBox1->item(i)->text().toStdString());
    return v;
}

// Has to be called after each change in the number of items, since nothing else updates the
// button.
void TFOblibRef::PovolZrusit() {
    BtnZrusit->setEnabled(ListBox1->count() > 0);
}

void TFOblibRef::Novy() {
    // FOpen must hold a callable, as calling an empty std::function throws. A cancelled choice and
    // an empty name both leave the list alone.
    const std::optional<std::string> file = FOpen();
    if (!file || file->empty())
        return;
    const std::vector<std::string> v = Entries();
    // A name that SameTextUtf8 finds equal to a listed one is not added again.
    if (std::none_of(v.begin(), v.end(), [&](const std::string& e) { return platform::SameTextUtf8(e, *file); }))
        ListBox1->addItem(QString::fromStdString(*file));
    PovolZrusit();
}

void TFOblibRef::Zrusit() {
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item)
        return;
    if (ExecQuestion(this, "Dotaz", QString::fromUtf8("Opravdu chcete odstranit") + "\n" + item->text() + "?")) {
        // Deleting an item also takes it out of its list widget, so the count is already lower
        // when PovolZrusit reads it.
        delete item;
        PovolZrusit();
    }
}

bool NastavOblibene(std::vector<std::string>& entries, int32_t& index, TOblibRefOpen open) {
    TFOblibRef f(entries, std::move(open), TQtPlacementTarget::MainForm());
    if (ExecDialog(f) != QDialog::Accepted)
        return false;
    entries = f.Entries();
    // currentRow is -1 without a selection, which becomes 0. An emptied list also gives 0, so the
    // caller has to check entries before using the index.
    index = std::max(f.ListBox1->currentRow(), 0);
    return true;
}

} // namespace tarvo
