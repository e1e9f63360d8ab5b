// A borderless, always-on-top hint label that a window shows beside one of its list rows.
#pragma once

#include <QLabel>

class QPoint;

namespace tarvo {

class TFMujHint : public QLabel {
public:
    enum class TResult { Hidden, New, Same };

    explicit TFMujHint(QWidget* parent = nullptr);
    // The text at the screen point; what the text made of the window.
    TResult ShowHint(const QPoint& At, const QString& Text);
    // The text right of the control at the row (left of it where the desktop ends), the focus back to it.
    TResult ShowHint(QWidget& Control, int RowTop, const QString& Text);

private:
    TResult SetText(const QString& Text);
    void Place(TResult r, const QPoint& At);
};

} // namespace tarvo
