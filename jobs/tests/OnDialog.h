// Acts on the modal dialog of the given kind once it is up (the dialog's own loop runs the act).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <functional>

namespace tarvo::test {

template <class TDialog> void OnDialog(std::function<void(TDialog&)> act) {
    QTimer::singleShot(0, [act] {
        auto* d = dynamic_cast<TDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no modal dialog";
        act(*d);
    });
}

} // namespace tarvo::test
