/*
 * Builds the fields and rows that the change dialogs share and wires the parts that depend on each
 * other. The widgets get Qt parents, so callers hold plain pointers and free nothing. TZmeSize is
 * just a set of such pointers: the caller creates the widgets, ZmeSizeRows lays them out and links
 * height with width, and Show fits them to the mode.
 */
#include "appearance/qt/ZmeDialog.h"

#include "appearance/pickers/SetTypC.h" // VyberTypCary
#include "display/GdsResFont.h"          // GdsFontLib
#include "foundation/qt/QtForms.h"       // MakeSpinBox

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace tarvo {

QSpinBox* ZmeField(QWidget* parent, int max, int value) {
    return MakeSpinBox(parent, 0, max, value);
}

QSpinBox* ZmeBarva(QWidget* parent, uint8_t colour) {
    QSpinBox* e = ZmeField(parent, 255, colour);
    e->setToolTip(QString::fromUtf8("Barva čáry"));
    return e;
}

QComboBox* ZmeChoice(QWidget* parent, std::initializer_list<const char*> items, int current) {
    auto* c = new QComboBox(parent);
    for (const char* i : items)
        c->addItem(QString::fromUtf8(i));
    // Needed even for -1, because a combo box makes its first added item current by itself.
    c->setCurrentIndex(current);
    return c;
}

void ZmeSizeRows(QFormLayout& form, const char* label, const TZmeSize& size) {
    form.addRow(QString::fromUtf8(label), size.Mode);
    form.addRow(QString::fromUtf8(">"), size.Upper);
    form.addRow(QString::fromUtf8("<"), size.Lower);
    form.addRow(QString::fromUtf8("&Výška"), size.Height);
    form.addRow(QString::fromUtf8("Šíř&ka"), size.Width);
    form.addRow(size.Shoda);
    // The struct is captured by value, so the caller's own may go out of scope. The two links do
    // not loop: with "Shoda" on, a height of 5.0 sets the width to 5.0, which sets the height to
    // 5.0 again, and an unchanged value sends no signal.
    QObject::connect(size.Height, &QDoubleSpinBox::valueChanged, size.Width, [size](double v) {
        if (size.Shoda->isChecked())
            size.Width->setValue(v);
    });
    QObject::connect(size.Width, &QDoubleSpinBox::valueChanged, size.Height, [size](double v) {
        if (size.Shoda->isChecked())
            size.Height->setValue(v);
    });
}

// ZmeSizeRows does not connect this to the mode, so the dialog calls it at the start and after a
// change of mode.
void TZmeSize::Show() const {
    const int mode = Mode->currentIndex();
    for (QWidget* w : std::initializer_list<QWidget*>{Height, Width, Shoda})
        w->setVisible(mode != 0);
    Upper->setEnabled(mode == 2);
    Lower->setEnabled(mode == 3);
}

QDoubleSpinBox* ZmeNumber(QWidget* parent, double limit, int decimals) {
    auto* e = new QDoubleSpinBox(parent);
    e->setRange(-limit, limit);
    e->setDecimals(decimals);
    return e;
}

QDoubleSpinBox* ZmeSize(QWidget* parent, double value) {
    auto* e = new QDoubleSpinBox(parent);
    e->setRange(0.1, 1310.0);
    e->setDecimals(1);
    e->setSingleStep(0.1);
    // Set after the range, which clamps it: 0 becomes 0.1.
    e->setValue(value);
    return e;
}

void ZmeFontRow(QDialog& d, QFormLayout& form, QCheckBox*& box, QComboBox*& fonts) {
    box = new QCheckBox(QString::fromUtf8("Font"), &d);
    fonts = new QComboBox(&d);
    if (TGdsResFont* lib = GdsFontLib()) {
        std::vector<std::pair<std::string, int32_t>> list;
        lib->ListFont(list, 1, true);
        // The number is kept as item data, which ZmeFont reads back; the text is only for display.
        for (const auto& [name, number] : list)
            fonts->addItem(QString::number(number) + "  " + QString::fromStdString(name), number);
    }
    // Without a library or fonts the list is empty and the box cannot be ticked by the user.
    box->setEnabled(fonts->count() > 0);
    form.addRow(box, fonts);
}

int32_t ZmeFont(const QCheckBox* box, const QComboBox* fonts) {
    return box->isChecked() && fonts->currentIndex() >= 0 ? fonts->currentData().toInt() : -1;
}

QCheckBox* ZmeJenVybrane(QDialog& d, QFormLayout& form, bool anySelected) {
    auto* c = new QCheckBox(QString::fromUtf8("Pouze vybrané"), &d);
    c->setEnabled(anySelected);
    form.addRow(c);
    return c;
}

QPushButton* ZmeOkCancel(QDialog& d, QFormLayout& form) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    form.addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Returned so that the dialog can enable or disable OK itself.
    return buttons->button(QDialogButtonBox::Ok);
}

TTypCaryLink::TTypCaryLink(QWidget* parent, QSpinBox* style)
    : QLabel(QString::fromUtf8("&Typ čáry"), parent), FStyle(style) {
    // The buddy gives the label's Alt+T shortcut a target: it moves the focus to the style field.
    setBuddy(style);
}

void TTypCaryLink::enterEvent(QEnterEvent* e) {
    setStyleSheet("color: blue");
    QLabel::enterEvent(e);
}

void TTypCaryLink::leaveEvent(QEvent* e) {
    setStyleSheet("color: black");
    QLabel::leaveEvent(e);
}

void TTypCaryLink::mouseReleaseEvent(QMouseEvent* e) {
    // The chooser starts from the field's value and opens 15 pixels below the label's top; its
    // result goes straight into the field.
    FStyle->setValue(VyberTypCary(FStyle->value(), mapToGlobal(QPoint(0, 15))));
    QLabel::mouseReleaseEvent(e);
}

} // namespace tarvo
