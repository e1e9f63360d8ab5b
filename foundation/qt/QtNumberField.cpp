#include "foundation/qt/QtNumberField.h"

#include "foundation/DSysUtil_Records.h" // RecordsCtx: the decimal separator

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tarvo {

QString OneDecimal(double v) {
    return QString::number(v, 'f', 1).replace('.', QChar(RecordsCtx().DecimalSepW));
}

QLineEdit* NewOneDecimalEdit(QWidget* parent, int digits, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString("^\\d{0,%1}([.,]\\d?)?$").arg(digits)), e));
    return e;
}

} // namespace tarvo
