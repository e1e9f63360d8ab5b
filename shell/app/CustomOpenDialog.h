// The open dialog with controls of the caller's own below the file list (the read-only box of the
// attach dialog, previews of other subsystems).
#pragma once

#include <QFileDialog>

namespace tarvo {

class TCustomOpenDialog : public QFileDialog {
public:
    TCustomOpenDialog(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    // Puts a control in a row of its own under the file list; the dialog does not own it until added.
    void AddControl(QWidget* control);
    void RemoveControl(QWidget* control);
    void SetDialogSize(int width, int height);
};

} // namespace tarvo
