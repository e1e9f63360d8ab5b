/*
 * Formats numbers with the library's decimal separator and builds edits that limit what can be
 * typed.
 */
#include "foundation/qt/QtNumberField.h"

#include "foundation/DSysUtil_Records.h" // RecordsCtx: the decimal separator

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tarvo {

QString Decimal(double v, int decimals) {
    // QString::number writes '.' without digit grouping, so only the decimal point is replaced.
    return QString::number(v, 'f', decimals).replace('.', QChar(RecordsCtx().DecimalSepW));
}

QString OneDecimal(double v) {
    return Decimal(v, 1);
}

QLineEdit* NewOneDecimalEdit(QWidget* parent, int digits, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    // With digits 3, "123,4", "12." and an empty field pass, "1234" does not.
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString("^\\d{0,%1}([.,]\\d?)?$").arg(digits)), e));
    return e;
}

} // namespace tarvo
