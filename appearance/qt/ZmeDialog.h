// What the change dialogs of the drawing analysis share: the value fields, "Pouze vybrané" and OK / Cancel.
#pragma once

class QCheckBox;
class QDialog;
class QDoubleSpinBox;
class QFormLayout;
class QPushButton;
class QSpinBox;
class QWidget;

namespace tarvo {

// A whole-number field 0 to max.
QSpinBox* ZmeField(QWidget* parent, int max, int value);
// A size field 0.1 to 1310.0 in steps of 0.1.
QDoubleSpinBox* ZmeSize(QWidget* parent, double value);
// "Pouze vybrané", offered when the drawing has selected elements.
QCheckBox* ZmeJenVybrane(QDialog& d, QFormLayout& form, bool anySelected);
// OK and Cancel; the OK button.
QPushButton* ZmeOkCancel(QDialog& d, QFormLayout& form);

} // namespace tarvo
