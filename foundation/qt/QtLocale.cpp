/*
 * Turns Qt's system locale into the library's format settings, and makes either decimal key of an
 * edit type that edit's own separator. The settings are read afresh at each call and handed out by
 * value. The key filter works separately, from the locale of the widget it watches.
 */
#include "foundation/qt/QtLocale.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QWidget>

namespace tarvo {

namespace {
char16_t First(const QString& s, char16_t def) {
    return s.isEmpty() ? def : static_cast<char16_t>(s.front().unicode());
}

// The separator of a date pattern: its first character that is not a pattern letter or a blank.
char16_t DateSeparatorOf(const QString& pattern) {
    // "d. M. yyyy" gives '.', "yyyy-MM-dd" gives '-'; a pattern of letters and blanks alone falls
    // through to '/'.
    for (const QChar c : pattern)
        if (!c.isLetter() && !c.isSpace())
            return static_cast<char16_t>(c.unicode());
    return u'/';
}
class TDesetinnyOddelovac final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString own = static_cast<QWidget*>(o)->locale().decimalPoint();
        // The edit's own separator passes untouched. This also ends the resend below: the swapped
        // event comes back through this filter with the own text and goes on to the edit.
        if ((k->text() != "." && k->text() != ",") || k->text() == own)
            return false;
        QKeyEvent swapped(QEvent::KeyPress, own == "," ? Qt::Key_Comma : Qt::Key_Period, k->modifiers(), own);
        QCoreApplication::sendEvent(o, &swapped);
        return true;
    }
};
} // namespace

void DesetinnyOddelovac(QWidget& Edit) {
    // The edit is the filter's parent, so the filter is deleted with it.
    Edit.installEventFilter(new TDesetinnyOddelovac(&Edit));
}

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
    // A decimal comma would make "1,5" ambiguous in a list, so the list then separates with ';'.
    f.ListSeparator = f.DecimalSeparator == u',' ? u';' : u',';
    return f;
}

} // namespace tarvo
