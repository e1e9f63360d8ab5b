#include "foundation/qt/QtLocale.h"

#include <QLocale>

namespace tarvo {

namespace {
char16_t First(const QString& s, char16_t def) {
    return s.isEmpty() ? def : static_cast<char16_t>(s.front().unicode());
}

// The separator of a date pattern: its first character that is not a pattern letter or a blank.
char16_t DateSeparatorOf(const QString& pattern) {
    for (const QChar c : pattern)
        if (!c.isLetter() && !c.isSpace())
            return static_cast<char16_t>(c.unicode());
    return u'/';
}
} // namespace

TFormatSettings TQtLocaleProvider::UserFormatSettings() const {
    const QLocale l = QLocale::system();
    TFormatSettings f;
    f.DecimalSeparator = First(l.decimalPoint(), u'.');
    f.ThousandSeparator = First(l.groupSeparator(), u',');
    f.ShortDateFormat = l.dateFormat(QLocale::ShortFormat).toStdString();
    f.LongDateFormat = l.dateFormat(QLocale::LongFormat).toStdString();
    f.ShortTimeFormat = l.timeFormat(QLocale::ShortFormat).toStdString();
    f.LongTimeFormat = l.timeFormat(QLocale::LongFormat).toStdString();
    f.DateSeparator = DateSeparatorOf(l.dateFormat(QLocale::ShortFormat));
    f.ListSeparator = f.DecimalSeparator == u',' ? u';' : u',';
    return f;
}

} // namespace tarvo
