/*
 * Edits the four page margins of a look record in a small modal dialog. EditPageLook copies the
 * values into the spin boxes, runs the dialog and copies them back only when it is accepted,
 * returning the dialog's result either way.
 */
#include "printing/qt/VzhledStr.h"

#include "foundation/qt/QtForms.h" // TQtPlacementTarget::MainForm
#include "foundation/qt/QtLoops.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The caption's "&" letter moves the focus to the box, as the form row ties the two together.
QDoubleSpinBox* AddMillimetres(QFormLayout& form, const char* name, const char* caption) {
    auto* box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setDecimals(1);
    box->setRange(0, 999.9);
    box->setSuffix(" mm");
    form.addRow(QString::fromUtf8(caption), box);
    return box;
}

class TFVzledStr : public QDialog {
public:
    explicit TFVzledStr(QWidget* parent = nullptr);

    // Public so that EditPageLook can pair the boxes with the record's fields.
    QDoubleSpinBox *Nahore, *Dole, *Vlevo, *Vpravo;
    QPushButton *OkButton, *CancelButton;
};

TFVzledStr::TFVzledStr(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("Vzhled stránky"));
    auto* pages = new QTabWidget;
    auto* margins = new QWidget;
    auto* form = new QFormLayout(margins);
    Nahore = AddMillimetres(*form, "Nahore", "&Nahoře");
    Dole = AddMillimetres(*form, "Dole", "&Dole");
    Vlevo = AddMillimetres(*form, "Vlevo", "V&levo");
    Vpravo = AddMillimetres(*form, "Vpravo", "V&pravo");
    pages->addTab(margins, "Okraje");
    OkButton = new QPushButton("OK");
    OkButton->setObjectName("OkButton");
    CancelButton = new QPushButton("Storno");
    CancelButton->setObjectName("CancelButton");
    // Makes Enter confirm the dialog.
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pages);
    main->addLayout(buttons);
}

} // namespace

int EditPageLook(TVzhledStrRec& look) {
    TFVzledStr dialog;
    // Placed relative to the main form: one at (100, 200) puts the dialog at (150, 230). Without a
    // main form the default placement stays.
    if (const QWidget* main = TQtPlacementTarget::MainForm())
        dialog.move(main->frameGeometry().topLeft() + QPoint(50, 30));
    // One table serves both directions, so a box cannot be loaded from one field and stored to
    // another.
    const std::pair<QDoubleSpinBox*, double*> fields[] = {{dialog.Nahore, &look.OH},
                                                          {dialog.Dole, &look.OD},
                                                          {dialog.Vlevo, &look.OL},
                                                          {dialog.Vpravo, &look.OP}};
    // The box rounds to one decimal and limits to its range, so 12.34 becomes 12.3 and 1200
    // becomes 999.9; confirming writes these values back even if nothing was edited.
    for (const auto& [box, value] : fields)
        box->setValue(*value);
    const int result = ExecDialog(dialog);
    // Any other ending leaves the whole record untouched, JeVzhled included.
    if (result != QDialog::Accepted)
        return result;
    for (const auto& [box, value] : fields)
        *value = box->value();
    look.JeVzhled = true;
    return result;
}

} // namespace tarvo
