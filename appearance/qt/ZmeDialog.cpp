#include "appearance/qt/ZmeDialog.h"

#include "appearance/pickers/SetTypC.h" // VyberTypCary

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace tarvo {

QSpinBox* ZmeField(QWidget* parent, int max, int value) {
    auto* e = new QSpinBox(parent);
    e->setRange(0, max);
    e->setValue(value);
    return e;
}

QDoubleSpinBox* ZmeSize(QWidget* parent, double value) {
    auto* e = new QDoubleSpinBox(parent);
    e->setRange(0.1, 1310.0);
    e->setDecimals(1);
    e->setSingleStep(0.1);
    e->setValue(value);
    return e;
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
    return buttons->button(QDialogButtonBox::Ok);
}

TTypCaryLink::TTypCaryLink(QWidget* parent, QSpinBox* style)
    : QLabel(QString::fromUtf8("&Typ čáry"), parent), FStyle(style) {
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
    FStyle->setValue(VyberTypCary(FStyle->value(), mapToGlobal(QPoint(0, 15))));
    QLabel::mouseReleaseEvent(e);
}

} // namespace tarvo
