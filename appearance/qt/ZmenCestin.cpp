/*
 * Previews how a group's texts read under a chosen source code page and changes no text itself.
 * The choice selects a recoding table through Table, and Nahled rebuilds the list with it at the
 * start and on each new choice. The caller learns the result from Table and VsechnyTexty.
 */
#include "appearance/qt/ZmenCestin.h"

#include "appearance/qt/ZmeDialog.h" // ZmeChoice

#include "appearance/LyxAnal.h" // PrekodujText

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace tarvo {

TFZmeCestin::TFZmeCestin(std::vector<std::string> texts, QWidget* parent) : QDialog(parent), sl(std::move(texts)) {
    setWindowTitle(QString::fromUtf8("Změna kódování češtiny"));
    auto* top = new QVBoxLayout(this);
    LbTexty = new QListWidget(this);
    top->addWidget(LbTexty);
    auto* row = new QHBoxLayout;
    CbZdroj = ZmeChoice(this, {"Windows CP 1250", "Iso 8859 2  Unix Latin2", "Dos Latin2", "Dos Kameničtí"});
    row->addWidget(CbZdroj);
    row->addWidget(new QLabel("-->", this));
    row->addWidget(new QLabel("Windows CP 1250", this));
    top->addLayout(row);
    ChbVse = new QCheckBox(QString::fromUtf8("Všechny texty ve výkrese"), this);
    top->addWidget(ChbVse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    top->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(CbZdroj, &QComboBox::currentIndexChanged, this, [this] { Nahled(); });
    Nahled();
}

const TRecodeTable* TFZmeCestin::Table() const {
    // The cases follow the order of the items given to CbZdroj. The first item, or nothing chosen,
    // gives null, meaning no recoding. The tables are not the caller's to delete.
    switch (CbZdroj->currentIndex()) {
    case 1:
        return &TabCzIso();
    case 2:
        return &TabCzDosLatin2;
    case 3:
        return &TabCzKamenicky;
    default:
        return nullptr;
    }
}

bool TFZmeCestin::VsechnyTexty() const {
    return ChbVse->isChecked();
}

// Always recodes from the untouched texts in sl, never from the list, so trying one code page
// after another does not stack conversions.
void TFZmeCestin::Nahled() {
    LbTexty->clear();
    const TRecodeTable* t = Table();
    for (const std::string& s : sl)
        LbTexty->addItem(QString::fromStdString(t ? PrekodujText(*t, s) : s));
}

} // namespace tarvo
