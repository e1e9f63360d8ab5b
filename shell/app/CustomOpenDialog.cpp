/*
 * Appends caller widgets as new bottom rows of the dialog's grid layout, each across all columns.
 */
#include "shell/app/CustomOpenDialog.h"

#include <QGridLayout>

namespace tarvo {

TCustomOpenDialog::TCustomOpenDialog(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter)
    : TCzechFileDialog(parent, caption, dir, filter) {}

void TCustomOpenDialog::AddControl(QWidget* control) {
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(control, grid->rowCount(), 0, 1, grid->columnCount());
}

void TCustomOpenDialog::RemoveControl(QWidget* control) {
    if (layout())
        layout()->removeWidget(control);
    // Leaving the layout does not end the parentage; without a parent the widget is no longer
    // deleted with the dialog.
    control->setParent(nullptr);
}

void TCustomOpenDialog::SetDialogSize(int width, int height) {
    resize(width, height);
}

} // namespace tarvo
