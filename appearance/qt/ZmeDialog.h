// What the change dialogs of the drawing analysis share: the value fields, "Pouze vybrané" and OK / Cancel.
#pragma once

#include <QLabel>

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

// "&Typ čáry": a link, blue under the mouse, whose click opens the line-type chooser below it for the style
// field.
class TTypCaryLink : public QLabel {
public:
    TTypCaryLink(QWidget* parent, QSpinBox* style);

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QSpinBox* FStyle;
};

} // namespace tarvo
