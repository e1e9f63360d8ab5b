/*
 * Shows a modal list of drawing sources and gives back the one whose line is current when it
 * closes. The lines stand in the order of the caller's list, so a row number indexes that list
 * directly.
 */
#include "appearance/qt/SelGds.h"

#include "foundation/qt/QtLoops.h" // ExecDialog
#include "platform/Format.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace tarvo {

std::string SelGdsRadek(const TBroGdsDesc& d) {
    return platform::Format("%7s %s", {d.typ, d.nazev});
}

TFSelGds::TFSelGds(const std::vector<TBroGdsDesc>& Desc) {
    setObjectName("FSelGds");
    setWindowTitle(QString::fromUtf8("Vyběr zdroje dat"));
    auto* l = new QVBoxLayout(this);
    List = new QListWidget(this);
    QFont fixed("Courier New");
    fixed.setStyleHint(QFont::TypeWriter);
    List->setFont(fixed);
    for (const TBroGdsDesc& d : Desc)
        List->addItem(QString::fromStdString(SelGdsRadek(d)));
    l->addWidget(List);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    l->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(List, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

TGDSource* VyberZdrojDat(const std::vector<TBroGdsDesc>& Desc, const std::string& Caption) {
    if (Desc.empty())
        return nullptr;
    TFSelGds d(Desc);
    d.setWindowTitle(QString::fromStdString(Caption));
    d.List->setCurrentRow(0);
    ExecDialog(d);
    const int row = d.List->currentRow();
    // With no current row (-1) the first source is given; it exists, because an empty list has
    // already returned above.
    return row >= 0 && size_t(row) < Desc.size() ? Desc[size_t(row)].gds : Desc.front().gds;
}

} // namespace tarvo
