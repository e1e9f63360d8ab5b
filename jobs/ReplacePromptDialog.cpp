/*
 * Shows the found text and its replacement and turns the button pressed into a TReplaceAnswer.
 * Each button ends the dialog with a distinct result code, which Ask maps after the modal loop
 * returns. Ask sets both texts on every call, so one dialog object can serve a whole run of
 * replacements.
 */
#include "jobs/ReplacePromptDialog.h"

#include "foundation/qt/QtLoops.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Must differ from each other and from QDialog::Rejected (0) and Accepted (1), because Ask tells
// the four buttons apart by the result alone.
constexpr int rSkip = 10, rAll = 11;

// Gives both texts the same white background, which sets them off from the plain labels beside
// them.
QLabel* StaticText(QWidget* owner) {
    auto* l = new QLabel(owner);
    l->setAutoFillBackground(true);
    l->setStyleSheet("background: white");
    return l;
}

} // namespace

TdlgReplacePrompt::TdlgReplacePrompt(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), StSearch(StaticText(this)),
      StReplace(StaticText(this)), btnOk(new QPushButton("&Ano", this)), btnSkip(new QPushButton("&Ne", this)),
      btnAll(new QPushButton("Ano &všem", this)), btnCancel(new QPushButton("&Storno", this)) {
    setObjectName("dlgReplacePrompt");
    setWindowTitle("Dotaz");
    auto* grid = new QGridLayout;
    auto* l1 = new QLabel("Nahradit", this);
    auto* l2 = new QLabel("za", this);
    l1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(l1, 0, 0);
    grid->addWidget(StSearch, 0, 1);
    grid->addWidget(l2, 1, 0);
    grid->addWidget(StReplace, 1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnOk, btnSkip, btnAll, btnCancel})
        buttons->addWidget(b);
    // Enter answers "Ano" unless another button has the focus.
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnSkip, &QPushButton::clicked, this, [this] { done(rSkip); });
    connect(btnAll, &QPushButton::clicked, this, [this] { done(rAll); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The dialog resizes itself to the texts, which may differ in length from one question to the
    // next.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TReplaceAnswer TdlgReplacePrompt::Ask(const std::string& found, const std::string& replacement) {
    StSearch->setText(QString::fromStdString(found));
    StReplace->setText(QString::fromStdString(replacement));
    switch (ExecDialog(*this)) {
    case QDialog::Accepted:
        return TReplaceAnswer::Replace;
    case rSkip:
        return TReplaceAnswer::Skip;
    case rAll:
        return TReplaceAnswer::ReplaceAll;
    // Storno, Esc and the close box all arrive here as Rejected, so a closed window is never taken
    // for consent.
    default:
        return TReplaceAnswer::Cancel;
    }
}

} // namespace tarvo
