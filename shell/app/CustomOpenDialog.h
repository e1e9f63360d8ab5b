// The open dialog with controls of the caller's own below the file list (the read-only box of the
// attach dialog, previews of other subsystems); Qt's own dialog, as the controls need.
#pragma once

#include "foundation/qt/QtFileDialog.h"

namespace tarvo {

class TCustomOpenDialog : public TCzechFileDialog {
public:
    TCustomOpenDialog(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    // Puts a control in a row of its own under the file list; the dialog does not own it until added.
    void AddControl(QWidget* control);
    void RemoveControl(QWidget* control);
    void SetDialogSize(int width, int height);
};

} // namespace tarvo
