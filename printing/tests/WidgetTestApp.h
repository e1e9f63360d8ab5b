// A widget application for one test; the other tests of this folder make their own (a GUI one) per test.
#pragma once

#include <QApplication>

namespace tarvo::test {

struct TWidgetTestApp {
    int argc = 1;
    char name[15] = "printing_tests";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
};

} // namespace tarvo::test
