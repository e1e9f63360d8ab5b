// Number fields of the forms, shown with the user's decimal separator; millimetres typed with '.' or ','.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace tarvo {

// The value with the given number of decimals and the user's decimal separator.
QString Decimal(double v, int decimals);
// The value with one decimal and the user's decimal separator.
QString OneDecimal(double v);
// A field of at most maxLength characters that takes up to digits whole digits and one decimal.
QLineEdit* NewOneDecimalEdit(QWidget* parent, int digits, int maxLength);

} // namespace tarvo
