/*
 * Shows a modal list with one tick box per file name and turns the ticked rows into indexes. Rows
 * are added in the order of the caller's vector, so a row number is also the index into that
 * vector.
 */
#include "shell/app/VyberGdsPoly.h"

#include "foundation/qt/QtLoops.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

TFVyberGdsPolyM::TFVyberGdsPolyM(const std::string& prompt, const std::vector<std::string>& files, QWidget* parent)
    : QDialog(parent), FList(new QListWidget(this)) {
    setWindowTitle(QString::fromStdString(prompt));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString(prompt), this));
    for (const std::string& f : files) {
        auto* item = new QListWidgetItem(QString::fromStdString(f), FList);
        // The flag only lets the user change the tick; it is the state set next, even Unchecked,
        // that makes Qt draw the box.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(FList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText("Storno");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// With three files and the first and last ticked the result is {0, 2}. A row that is merely
// highlighted does not count.
std::vector<int32_t> TFVyberGdsPolyM::Chosen() const {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < FList->count(); ++i)
        if (FList->item(i)->checkState() == Qt::Checked)
            out.push_back(i);
    return out;
}

// An empty result means Storno or OK with nothing ticked; the caller cannot tell the two apart.
std::vector<int32_t> VyberGdsPolyM(const std::string& prompt, const std::vector<std::string>& files) {
    TFVyberGdsPolyM form(prompt, files);
    return ExecDialog(form) == QDialog::Accepted ? form.Chosen() : std::vector<int32_t>{};
}

} // namespace tarvo
