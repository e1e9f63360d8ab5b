/*
 * Shows a short text in a small window of its own beside a control. Both ShowHint forms first set
 * the text, which also fixes the size, and then place the window according to the result. Same
 * lets an unchanged hint stay up without flicker.
 */
#include "appearance/pickers/MujHint.h"

#include <QGuiApplication>
#include <QScreen>

namespace tarvo {

TFMujHint::TFMujHint(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setMargin(1);
}

TFMujHint::TResult TFMujHint::SetText(const QString& Text) {
    // A new label's text is empty, so a first call with an empty text also ends as Hidden.
    if (Text == text()) {
        if (Text.isEmpty()) {
            hide();
            return TResult::Hidden;
        }
        return TResult::Same;
    }
    // Hidden before the text changes, so the new text never appears at the old place.
    hide();
    setText(Text);
    if (Text.isEmpty())
        return TResult::Hidden;
    const QSize r = fontMetrics().size(Qt::TextSingleLine, Text);
    resize(r.width() + 4, r.height() + 4);
    return TResult::New;
}

void TFMujHint::Place(TResult r, const QPoint& At) {
    // An unchanged text is still moved when its point differs or the window was hidden meanwhile.
    if (r == TResult::Hidden || (r == TResult::Same && isVisible() && pos() == At))
        return;
    hide();
    move(At);
    show();
}

TFMujHint::TResult TFMujHint::ShowHint(const QPoint& At, const QString& Text) {
    const TResult r = SetText(Text);
    Place(r, At);
    return r;
}

TFMujHint::TResult TFMujHint::ShowHint(QWidget& Control, int RowTop, const QString& Text) {
    const TResult r = SetText(Text);
    QPoint at = Control.mapToGlobal(QPoint(Control.width() - 1, RowTop + 1));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Uses the width SetText has just set. For a control 200 wide at x 1000 and a hint 120 wide,
    // 1199 becomes 878, and the hint ends just left of the control.
    if (screen && at.x() + width() > screen->virtualGeometry().right())
        at.setX(at.x() - (Control.width() + width() + 1));
    Place(r, at);
    // Done for a hidden result too, so the control has the focus after every call.
    Control.setFocus();
    return r;
}

} // namespace tarvo
