// A window that asks a server and waits for the answer: the wait runs the event loop while the answer
// comes beside it, so the window's controls take no input meanwhile and the wait cursor shows. The
// window itself stays enabled, so that a dialog opened from it meanwhile (a folder to choose) is too.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace tarvo {

class TServerWait {
public:
    explicit TServerWait(QWidget& Window) {
        for (QWidget* c : Window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isWindow() && c->isEnabled()) {
                c->setEnabled(false);
                FControls.emplace_back(c);
            }
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TServerWait() {
        QApplication::restoreOverrideCursor();
        for (const QPointer<QWidget>& c : FControls)
            if (c)
                c->setEnabled(true);
    }
    TServerWait(const TServerWait&) = delete;
    TServerWait& operator=(const TServerWait&) = delete;

private:
    std::vector<QPointer<QWidget>> FControls;
};

} // namespace tarvo
