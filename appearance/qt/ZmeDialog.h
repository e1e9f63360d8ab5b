// What the change dialogs of the drawing analysis share: the value fields, "Pouze vybrané" and OK / Cancel.
#pragma once

#include <QLabel>

#include <cstdint>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QFormLayout;
class QPushButton;
class QSpinBox;
class QWidget;

namespace tarvo {

// A whole-number field 0 to max.
QSpinBox* ZmeField(QWidget* parent, int max, int value);
// The colour field 0 to 255 ("Barva čáry").
QSpinBox* ZmeBarva(QWidget* parent, uint8_t colour);
// A number field from -limit to limit with the decimals.
QDoubleSpinBox* ZmeNumber(QWidget* parent, double limit, int decimals);
// A size field 0.1 to 1310.0 in steps of 0.1.
QDoubleSpinBox* ZmeSize(QWidget* parent, double value);
// A list of the items, the one given current (-1 none).
QComboBox* ZmeChoice(QWidget* parent, std::initializer_list<const char*> items, int current = 0);
// The size rows under the label: the mode, the upper and lower limits, the height and the width, and "Shoda"
// with which the height and the width follow each other.
struct TZmeSize {
    QComboBox* Mode;
    QDoubleSpinBox *Upper, *Lower, *Height, *Width;
    QCheckBox* Shoda;
    // The panel by the mode: height and width shown unless 0, the upper limit for 2, the lower for 3.
    void Show() const;
};
void ZmeSizeRows(QFormLayout& form, const char* label, const TZmeSize& size);
// The "Font" row: the box and the fonts of the vector-font library, each by its number (the box offered only
// with fonts).
void ZmeFontRow(QDialog& d, QFormLayout& form, QCheckBox*& box, QComboBox*& fonts);
// The font chosen when the box is ticked, else -1.
int32_t ZmeFont(const QCheckBox* box, const QComboBox* fonts);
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
