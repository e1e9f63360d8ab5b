/*
 * Builds a small dialog whose list widget is itself the store of the lines: SetLines replaces its
 * items, Lines reads their texts back, and Uloz writes what Lines returns.
 */
#include "cadastre/register/qt/InfoList.h"

#include "foundation/DStream_TxFile.h" // WriteTextLines
#include "foundation/qt/QtFileDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

TFInfoList::TFInfoList(QWidget* parent) : QDialog(parent), FList(new QListWidget(this)) {
    setWindowTitle(QString::fromUtf8("Přehled"));
    // Closing deletes the dialog, so it has to be created with new and its pointer must not be
    // used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    FList->setFont(QFont("Monospace"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* save = buttons->addButton(QString::fromUtf8("Uložit"), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, [this] {
        const QString name = SaveFileNameCz(this, QString::fromStdString(SaveTitle), {}, "*.txt|*.txt");
        // An empty name writes nothing. The extension test ignores case, so "a.TXT" is kept as it
        // is, while "a" becomes "a.txt".
        if (!name.isEmpty())
            Uloz((name.endsWith(".txt", Qt::CaseInsensitive) ? name : name + ".txt").toStdString());
    });
    auto* box = new QVBoxLayout(this);
    box->addWidget(FList);
    box->addWidget(buttons);
    resize(520, 400);
}

void TFInfoList::SetLines(const std::vector<std::string>& lines) {
    FList->clear();
    for (const std::string& l : lines)
        FList->addItem(QString::fromStdString(l));
}

std::vector<std::string> TFInfoList::Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < FList->count(); ++i)
        lines.push_back(FList->item(i)->text().toStdString());
    return lines;
}

void TFInfoList::Uloz(const std::string& fileName) const {
    WriteTextLines(fileName, Lines());
}

} // namespace tarvo
