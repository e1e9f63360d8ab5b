// Answers the modal window that the code under test opens: Act runs on it once it is the active modal
// window of type T; a modal window still open after five seconds is closed, so that a test never
// waits without end. Made before the call that opens the window, kept until it returns.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace tarvo::test {

template <class T> class TModalAnswer {
public:
    explicit TModalAnswer(std::function<void(T&)> act) {
        FAct.setSingleShot(true);
        QObject::connect(&FAct, &QTimer::timeout, [act, this] {
            if (auto* w = dynamic_cast<T*>(QApplication::activeModalWidget())) {
                Seen = true;
                act(*w);
            } else if (auto* d = dynamic_cast<QDialog*>(QApplication::activeModalWidget())) {
                d->reject(); // another window than asked for
            }
        });
        FAct.start(0);
        FGiveUp.setSingleShot(true);
        QObject::connect(&FGiveUp, &QTimer::timeout, [] {
            if (auto* d = dynamic_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        FGiveUp.start(5000);
    }
    // The window of type T was open and answered.
    bool Seen = false;

private:
    QTimer FAct, FGiveUp;
};

} // namespace tarvo::test
