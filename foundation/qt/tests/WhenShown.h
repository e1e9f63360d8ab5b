// For a window that runs its own loop while the test waits on the call that showed it: the test acts on the
// first visible top-level window of the class once it shows, once, polled every few milliseconds for as long
// as this object lives.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tarvo::test {

template <class T> class TWhenShown {
public:
    explicit TWhenShown(std::function<void(T&)> act) : FAct(std::move(act)) {
        QObject::connect(&FPoll, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<T*>(w); d && d->isVisible() && !FDone) {
                    FDone = true;
                    FPoll.stop();
                    FAct(*d);
                    return;
                }
        });
        FPoll.start(5);
    }
    TWhenShown(const TWhenShown&) = delete;
    TWhenShown& operator=(const TWhenShown&) = delete;
    // Whether the window showed and the test acted on it.
    bool Done() const { return FDone; }

private:
    QTimer FPoll;
    std::function<void(T&)> FAct;
    bool FDone = false;
};

} // namespace tarvo::test
